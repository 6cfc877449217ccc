// The properties dock: which panel follows the viewer's tool, the active element and
// output, the tabs, solo mode and the eyedropper relay.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "properties/croppropertieswidget.h"
#include "properties/dockwidgetproperties.h"
#include "properties/levelspropertieswidget.h"
#include "properties/maskpropertieswidget.h"
#include "properties/objectpropertieswidget.h"
#include "properties/outputpropertieswidget.h"
#include "properties/projectpropertieswidget.h"
#include "properties/viewingparameterspropertieswidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

Q_DECLARE_METATYPE(PropertiesPanel)

class TestDockWidgetProperties : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void viewerTools_data();
    void viewerTools();
    void projectChangedKeepsTab();
    void activeElements();
    void activeOutput();
    void currentPanelAgain();
    void tabClick();
    void soloMode();
    void sampledColours();
    void eyedropperOffOnHide_data();
    void eyedropperOffOnHide();
    void closedFloatingWithEyedropperOn_data();
    void closedFloatingWithEyedropperOn();

private:
    QString title() const { return m_dock->panelTitleLabel()->text(); }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<DockWidgetProperties> m_dock;
};

void TestDockWidgetProperties::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestDockWidgetProperties::init()
{
    m_fixture.reset(new PropertiesFixture);
    m_dock.reset(new DockWidgetProperties(m_fixture->controller, nullptr));
    m_dock->resize(400, 700);
    m_dock->show();
}

void TestDockWidgetProperties::cleanup()
{
    m_dock.reset();
    m_fixture.reset();
}

void TestDockWidgetProperties::construction()
{
    QCOMPARE(m_dock->objectName(), QStringLiteral("dockWidgetProperties"));
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(m_dock->currentPanel(), PanelProject);
    QCOMPARE(title(), QStringLiteral(" - Project"));
    QCOMPARE(m_dock->shownWidget(), m_dock->objectProperties());
    QTabWidget *tabs = m_dock->objectProperties()->tabWidget();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentWidget(), m_dock->panel(PanelProject));
    QCOMPARE(tabs->tabToolTip(1), QStringLiteral("User Data"));
    QVERIFY(tabs->tabText(1).isEmpty());
    QVERIFY(!tabs->tabIcon(2).isNull());
    // Panels beyond the three tabs are made on first use.
    for (PropertiesPanel id : { PanelHotspot, PanelOutput, PanelCrop, PanelLevels, PanelSharpen, PanelMasks,
                                PanelTransformation, PanelCapture })
        QVERIFY2(!m_dock->panel(id), qPrintable(QString::number(id)));
}

void TestDockWidgetProperties::viewerTools_data()
{
    QTest::addColumn<QList<int>>("tools");
    QTest::addColumn<PropertiesPanel>("panel");
    QTest::addColumn<QString>("title");
    QTest::newRow("crop") << QList<int>{ ViewerToolCrop } << PanelCrop << " - Crop";
    QTest::newRow("levels then none") << QList<int>{ ViewerToolLevels, ViewerToolNone } << PanelLevels << " - Levels";
    QTest::newRow("crop then none") << QList<int>{ ViewerToolCrop, ViewerToolNone } << PanelProject << " - Project";
    QTest::newRow("sharpen then none") << QList<int>{ ViewerToolSharpen, ViewerToolNone } << PanelProject
                                       << " - Project";
    QTest::newRow("masks") << QList<int>{ ViewerToolMasks } << PanelMasks << " - Masks";
    QTest::newRow("transformation") << QList<int>{ ViewerToolTransformation } << PanelTransformation
                                    << " - Transformation";
    // No active element: the hotspot tools show the project.
    QTest::newRow("point hotspots") << QList<int>{ ViewerToolCrop, ViewerToolPointHotspots } << PanelProject
                                    << " - Project";
    QTest::newRow("polygon hotspots") << QList<int>{ ViewerToolLevels, ViewerToolPolyHotspots } << PanelProject
                                      << " - Project";
}

void TestDockWidgetProperties::viewerTools()
{
    QFETCH(QList<int>, tools);
    QFETCH(PropertiesPanel, panel);
    QFETCH(QString, title);
    for (int tool : tools)
        m_dock->currentViewerToolChanged(ObjectViewerTool(tool));
    QCOMPARE(m_dock->currentPanel(), panel);
    QCOMPARE(this->title(), title);
    QVERIFY(m_dock->shownWidget()->isVisible());
}

void TestDockWidgetProperties::projectChangedKeepsTab()
{
    QTabBar *bar = m_dock->objectProperties()->tabWidget()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(m_dock->currentPanel(), PanelViewingParameters);
    QCOMPARE(title(), QStringLiteral(" - Viewing Parameters"));
    m_dock->currentViewerToolChanged(ViewerToolCrop);
    QCOMPARE(title(), QStringLiteral(" - Crop"));

    m_dock->projectChanged();
    QCOMPARE(m_dock->currentPanel(), PanelGeneral);
    QCOMPARE(m_dock->shownWidget(), m_dock->objectProperties());
    QCOMPARE(m_dock->objectProperties()->tabWidget()->currentIndex(), 2);
    QCOMPARE(title(), QStringLiteral(" - Viewing Parameters"));
}

void TestDockWidgetProperties::activeElements()
{
    ZvObjectElementSPtr point, poly, mask;
    for (const ZvObjectElementSPtr &element : std::as_const(m_fixture->project->elements)) {
        if (qobject_cast<ZvObjectElementPointHotspot *>(element.data()))
            point = element;
        else if (qobject_cast<ZvObjectElementPolyHotspot *>(element.data()))
            poly = element;
        else if (qobject_cast<ZvObjectElementMaskPoly *>(element.data()))
            mask = element;
    }
    QVERIFY(point && poly && mask);

    m_fixture->project->activeElement = mask;
    m_dock->activeObjectElementChanged(mask);
    QCOMPARE(m_dock->currentPanel(), PanelMasks);
    m_fixture->project->activeElement.reset();
    m_dock->activeObjectElementChanged({});
    QCOMPARE(m_dock->currentPanel(), PanelMasks);

    m_dock->currentViewerToolChanged(ViewerToolCrop);
    m_dock->activeObjectElementChanged({});
    QCOMPARE(m_dock->currentPanel(), PanelProject);

    QSignalSpy changes(m_dock.data(), &DockWidgetProperties::signalActivePanelChanged);
    m_fixture->project->activeElement = point;
    m_dock->activeObjectElementChanged(point);
    QCOMPARE(m_dock->currentPanel(), PanelHotspot);
    QCOMPARE(title(), QStringLiteral(" - Point Hotspot"));
    m_fixture->project->activeElement = poly;
    m_dock->activeObjectElementChanged(poly);
    QCOMPARE(m_dock->currentPanel(), PanelHotspot);
    QCOMPARE(title(), QStringLiteral(" - Polygon Hotspot"));
    QCOMPARE(changes.count(), 1); // the second hotspot changed the title only
}

void TestDockWidgetProperties::activeOutput()
{
    RdvConfigObjectOutputItem *html = m_fixture->project->config->output->items.value(0);
    QVERIFY(html);
    m_dock->activeOutputChanged(html, false);
    QCOMPARE(m_dock->currentPanel(), PanelProject); // not asked to show, not shown
    m_dock->activeOutputChanged(html, true);
    QCOMPARE(m_dock->currentPanel(), PanelOutput);
    QCOMPARE(title(), QStringLiteral(" - Web Output"));
    auto *output = qobject_cast<OutputPropertiesWidget *>(m_dock->panel(PanelOutput));
    QCOMPARE(output->activeOutput(), html);

    m_dock->activeOutputChanged({}, true);
    QCOMPARE(m_dock->currentPanel(), PanelProject);
    m_dock->activeOutputChanged(html, true);
    QCOMPARE(m_dock->currentPanel(), PanelOutput);
}

void TestDockWidgetProperties::currentPanelAgain()
{
    m_dock->currentViewerToolChanged(ViewerToolSharpen);
    QSignalSpy changes(m_dock.data(), &DockWidgetProperties::signalActivePanelChanged);
    m_dock->setActivePanel(PanelSharpen, true);
    m_dock->currentViewerToolChanged(ViewerToolSharpen);
    QCOMPARE(changes.count(), 0);
    m_dock->setActivePanel(PanelLevels, true);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<PropertiesPanel>(), PanelLevels);
}

void TestDockWidgetProperties::tabClick()
{
    QSignalSpy changes(m_dock.data(), &DockWidgetProperties::signalActivePanelChanged);
    QTabBar *bar = m_dock->objectProperties()->tabWidget()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(m_dock->currentPanel(), PanelUserData);
    QCOMPARE(title(), QStringLiteral(" - User Data"));
    QCOMPARE(changes.count(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(m_dock->currentPanel(), PanelProject);
    QCOMPARE(changes.count(), 2);
}

void TestDockWidgetProperties::soloMode()
{
    QCOMPARE(m_dock->soloMode(), true);
    auto *project = qobject_cast<PropsPanel *>(m_dock->panel(PanelProject));
    auto *viewing = qobject_cast<PropsPanel *>(m_dock->panel(PanelViewingParameters));
    QVERIFY(project->soloMode());
    m_dock->activeOutputChanged(m_fixture->project->config->output->items.value(0), true);
    auto *output = qobject_cast<PropsPanel *>(m_dock->panel(PanelOutput));
    QVERIFY(output->soloMode());

    emit output->signalToggleSoloMode(false);
    QVERIFY(!project->soloMode());
    QVERIFY(!viewing->soloMode());
    QVERIFY(!output->soloMode());
    m_dock.reset();
    QCOMPARE(QSettings().value(DockWidgetProperties::soloModeKey()).toBool(), false);

    DockWidgetProperties later(m_fixture->controller, nullptr);
    QVERIFY(!later.soloMode());
    QVERIFY(!qobject_cast<PropsPanel *>(later.panel(PanelProject))->soloMode());
    emit qobject_cast<PropsPanel *>(later.panel(PanelViewingParameters))->signalToggleSoloMode(true);
    QVERIFY(qobject_cast<PropsPanel *>(later.panel(PanelProject))->soloMode());
}

namespace {

QPushButton *eyedropper(QWidget *panel)
{
    return panel ? panel->findChild<QPushButton *>(QStringLiteral("eyedropper")) : nullptr;
}

} // namespace

void TestDockWidgetProperties::sampledColours()
{
    const QColor original(200, 120, 60);
    const QColor processed(10, 220, 30);
    // No panel with an eyedropper made yet: a sample makes none and changes nothing.
    m_dock->setSampledColor(original, processed);
    for (PropertiesPanel id : { PanelCrop, PanelLevels, PanelMasks })
        QVERIFY(!m_dock->panel(id));
    QCOMPARE(m_fixture->stack()->count(), 0);

    // The crop panel with its eyedropper on takes the processed colour as one step; the
    // panels not made stay unmade.
    m_dock->setActivePanel(PanelCrop);
    QSignalSpy modes(m_dock.data(), &DockWidgetProperties::signalEyedropperMode);
    eyedropper(m_dock->panel(PanelCrop))->click();
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes.at(0).at(0).toBool(), true);
    m_dock->setSampledColor(original, processed);
    QCOMPARE(m_fixture->project->config->imageProcessing->crop->bgColor(), processed);
    QCOMPARE(m_fixture->stack()->count(), 1);
    QVERIFY(!m_dock->panel(PanelLevels));
    QVERIFY(!m_dock->panel(PanelMasks));

    // The levels panel takes over: the crop panel's eyedropper went off with it and its colour
    // stays; levels reads the unprocessed colour.
    m_dock->setActivePanel(PanelLevels);
    eyedropper(m_dock->panel(PanelLevels))->click();
    const int before = m_fixture->stack()->count();
    m_dock->setSampledColor(QColor(255, 200, 150), QColor(0, 0, 255));
    QCOMPARE(m_fixture->project->config->imageProcessing->crop->bgColor(), processed);
    QCOMPARE(m_fixture->stack()->count(), before + 1);
    const QString step = m_fixture->steps().last();
    QCOMPARE(step, QStringLiteral("Pick Neutral Color"));
}

void TestDockWidgetProperties::eyedropperOffOnHide_data()
{
    QTest::addColumn<PropertiesPanel>("panel");
    QTest::newRow("crop") << PanelCrop;
    QTest::newRow("levels") << PanelLevels;
    QTest::newRow("masks") << PanelMasks;
}

void TestDockWidgetProperties::eyedropperOffOnHide()
{
    QFETCH(PropertiesPanel, panel);
    m_dock->setActivePanel(panel);
    QPushButton *button = eyedropper(m_dock->panel(panel));
    QVERIFY(button);
    QSignalSpy modes(m_dock.data(), &DockWidgetProperties::signalEyedropperMode);
    button->setChecked(true);
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes.last().at(0).toBool(), true);
    // Another panel hides this one: the viewer is told the eyedropper is off, and the button shows it.
    m_dock->setActivePanel(PanelProject);
    QVERIFY(!m_dock->panel(panel)->isVisible());
    QCOMPARE(modes.size(), 2);
    QCOMPARE(modes.last().at(0).toBool(), false);
    QVERIFY(!button->isChecked());
    // Hidden with the eyedropper off, nothing more is sent.
    m_dock->setActivePanel(panel);
    m_dock->setActivePanel(PanelProject);
    QCOMPARE(modes.size(), 2);
}

void TestDockWidgetProperties::closedFloatingWithEyedropperOn_data() { eyedropperOffOnHide_data(); }

// The dock here is a window of its own, as a floating one is: its base destructor closes it and
// hides the panel. The panel's "eyedropper off" must not reach the dock being destroyed.
void TestDockWidgetProperties::closedFloatingWithEyedropperOn()
{
    QFETCH(PropertiesPanel, panel);
    m_dock->setActivePanel(panel);
    QPushButton *button = eyedropper(m_dock->panel(panel));
    QVERIFY(button);
    button->setChecked(true);
    QVERIFY(m_dock->isWindow() && m_dock->isVisible());
    QSignalSpy modes(m_dock.data(), &DockWidgetProperties::signalEyedropperMode);
    m_dock.reset();
    QCOMPARE(modes.size(), 0);
}

QTEST_MAIN(TestDockWidgetProperties)
#include "tst_dockwidgetproperties.moc"
