// The Hotspot List dock and the hotspot panel in a real project window: creating a hotspot in
// the dock brings its panel forward, an edit in the panel shows in the list, the active element
// chosen elsewhere selects the row, and undo takes every step back.
#include "support/windowtesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "hotspot/zvcommonhspropswidget.h"
#include "hotspotlist/dockwidgethotspotlist.h"
#include "hotspotlist/hotspotstable.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "properties/dockwidgetproperties.h"
#include "properties/hotspotpropertieswidget.h"
#include "viewer/panel/zvobjectviewer.h"
#include "viewer/zvobjectimageviewer.h"
#include "viewer/zvobjectimagewidget.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUndoStack>

class TestHotspotWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_scope = std::make_unique<TestSettingsScope>();
        initObjectConfigMaps();
    }
    void createEditSelectUndo();
    void createThenOneClickPlaces();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
};

void TestHotspotWindow::createEditSelectUndo()
{
    Seam seam;
    std::unique_ptr<DlgObjectMainWindow> w(new DlgObjectMainWindow);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *list = qobject_cast<DockWidgetHotspotList *>(w->dock(QStringLiteral("hotspotlist")));
    QVERIFY(list);
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    w->openHotspotList();
    QVERIFY(list->isVisible());
    const ZvObjectProjectSPtr project = w->objectProject();
    QUndoStack *stack = w->controller()->undoStack();
    QCOMPARE(list->hotspotsTable->rowCount, 0);

    // The point button: one step, the new row selected, the hotspot panel in front.
    QTest::mouseClick(list->pointButton, Qt::LeftButton);
    auto point = project->activeElement.objectCast<ZvObjectElementPointHotspot>();
    QVERIFY(point);
    QCOMPARE(point->id, QStringLiteral("Point01"));
    QCOMPARE(list->hotspotsTable->selectedRows, QList<int>{ 0 });
    QCOMPARE(properties->currentPanel(), PanelHotspot);
    auto *panel = properties->findChild<HotspotPropertiesWidget *>();
    QVERIFY(panel);
    QCOMPARE(panel->activeHotspot, point.objectCast<ZvObjectElementHotspot>());
    QCOMPARE(panel->linkEditor->idEdit->text(), QStringLiteral("Point01"));

    // A title typed in the panel shows in the list.
    QLineEdit *title = panel->linkEditor->titleEdit->lineEdit;
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Front"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(point->title, QStringLiteral("Front"));
    QCOMPARE(list->hotspotsTable->getValueForRowColumn(0, 2), QStringLiteral("Front"));

    // A polygon, then the point made active elsewhere (as the viewer does): its row is selected
    // and the panel follows.
    QTest::mouseClick(list->polygonButton, Qt::LeftButton);
    QCOMPARE(list->hotspotsTable->selectedRows, QList<int>{ 1 });
    QVERIFY(project->activeElement.objectCast<ZvObjectElementPolyHotspot>());
    project->setActiveObjectElement(point);
    QCOMPARE(list->hotspotsTable->selectedRows, QList<int>{ 0 });
    QCOMPARE(panel->activeHotspot, point.objectCast<ZvObjectElementHotspot>());

    QStringList steps;
    for (int i = 0; i < stack->count(); ++i)
        steps << stack->text(i);
    QCOMPARE(steps, QStringList({ "Create Point Hotspot", "Modify Hotspot", "Create Polygon Hotspot" }));
    while (stack->canUndo())
        stack->undo();
    QVERIFY(project->elements.isEmpty());
    QCOMPARE(list->hotspotsTable->rowCount, 0);
    QVERIFY(list->hotspotsTable->selectedRows.isEmpty());
    QVERIFY(seam.seen.isEmpty());
}

// After "Create Point Hotspot" the status bar says what a click does, and one click on the
// picture places the hotspot; a double-click out of habit places it too and keeps it active.
void TestHotspotWindow::createThenOneClickPlaces()
{
    Seam seam;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(file));
    std::unique_ptr<DlgObjectMainWindow> w(new DlgObjectMainWindow);
    w->resize(1400, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->loadDroppedImages({ file }, 0);
    const ZvObjectProjectSPtr project = w->objectProject();
    QTRY_VERIFY(w->viewer()->shownFrontImage());
    QUndoStack *stack = w->controller()->undoStack();

    auto *list = qobject_cast<DockWidgetHotspotList *>(w->dock(QStringLiteral("hotspotlist")));
    QVERIFY(list);
    w->openHotspotList();
    QTest::mouseClick(list->pointButton, Qt::LeftButton);
    auto point = project->activeElement.objectCast<ZvObjectElementPointHotspot>();
    QVERIFY(point);
    QCOMPARE(w->viewer()->tool(), ViewerToolPointHotspots);
    QStatusBar *bar = w->statusBar();
    QVERIFY2(bar->currentMessage().startsWith(QStringLiteral("Click on the picture to place")),
             qPrintable(bar->currentMessage()));
    // A status tip passing over it leaves it in place afterwards.
    QStatusTipEvent tip(QStringLiteral("Create a new project"));
    QApplication::sendEvent(w.get(), &tip);
    QStatusTipEvent gone{ QString() };
    QApplication::sendEvent(w.get(), &gone);
    QVERIFY(bar->currentMessage().startsWith(QStringLiteral("Click on the picture to place")));

    ZvObjectImageWidget *image = w->viewer()->imageViewer()->getImageWidget();
    // A point on the picture, once the window has laid out its docks.
    QTRY_VERIFY(image->isVisible() && image->width() > 100 && image->height() > 100);
    const QPoint centre(image->imageOffsetX + 30, image->imageOffsetY + 30);
    QTest::mouseClick(image, Qt::LeftButton, {}, centre);
    QCOMPARE(point->positions.size(), 1);
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Place Point Hotspot"));
    QVERIFY(QRect(0, 0, 400, 300).contains(QPoint(point->positions[0]->x, point->positions[0]->y)));
    QVERIFY2(bar->currentMessage().startsWith(QStringLiteral("Drag the hotspot")), qPrintable(bar->currentMessage()));

    // Placed again by a double-click out of habit: one place, and the hotspot stays active.
    stack->undo();
    QCOMPARE(point->positions.size(), 0);
    // As a desktop delivers it: press, release, then the double-click in place of a second press.
    QTest::mousePress(image, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(image, Qt::LeftButton, {}, centre);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(centre), QPointF(image->mapToGlobal(centre)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &twice);
    QCOMPARE(point->positions.size(), 1);
    QCOMPARE(project->activeElement, point.objectCast<ZvObjectElement>());
    QVERIFY(seam.seen.isEmpty());
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    TestHotspotWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotspotwindow.moc"
