#include "core/zvrun.h"
#include "paneltesting.h"
#include "viewertesting.h"

#include "support/projecttesting.h"
#include "support/threadtimes.h"

#include "camera/zvcameracontrol.h"
#include "capture/zvturntablesequence.h"
#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/undo/zvobjectcrop.h"
#include "viewer/panel/zvobjectviewer.h"
#include "viewer/panel/zvobjectviewerwindow.h"
#include "widgets/zvswitchwidget.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>
#include <QUndoStack>

namespace {

// A camera that writes down every call.
class RecordingCamera : public ZvCameraControl
{
public:
    bool inLiveView() override { return live; }
    void startLiveView() override
    {
        calls << QStringLiteral("start");
        live = true;
    }
    void stopLiveView() override
    {
        calls << QStringLiteral("stop");
        live = false;
    }
    bool setSaveToRam(bool on) override
    {
        calls << QStringLiteral("ram %1").arg(on);
        return true;
    }
    int takeImage() override
    {
        calls << QStringLiteral("take");
        return 0;
    }
    bool live = false;
    QStringList calls;
};

QToolButton *buttonWithTip(QWidget *panel, const QString &tip)
{
    const QList<QToolButton *> buttons = panel->findChildren<QToolButton *>();
    for (QToolButton *b : buttons)
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}

QSpinBox *boxAfter(QWidget *panel, const QString &labelText)
{
    const QList<QLabel *> labels = panel->findChildren<QLabel *>();
    for (QLabel *l : labels) {
        if (l->text() != labelText)
            continue;
        QWidget *parent = l->parentWidget();
        auto *layout = parent->layout();
        const int i = layout->indexOf(l);
        return qobject_cast<QSpinBox *>(layout->itemAt(i + 1)->widget());
    }
    return nullptr;
}

// The switch beside a tool button, in the same row.
ZvSwitchWidget *switchOf(QWidget *panel, const QString &tip)
{
    QToolButton *button = buttonWithTip(panel, tip);
    const QList<ZvSwitchWidget *> switches = panel->findChildren<ZvSwitchWidget *>();
    for (ZvSwitchWidget *s : switches)
        if (qAbs(s->mapTo(panel, QPoint(0, s->height() / 2)).y() -
                 button->mapTo(panel, QPoint(0, button->height() / 2)).y()) < 4)
            return s;
    return nullptr;
}

void clickSwitch(ZvSwitchWidget *s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(2, 2)); }

// Long enough for a decode on a loaded two-core machine.
constexpr int LoadTimeout = 30000;

// The window's wiring of the panel to the controller and to the project.
void wire(ZvObjectViewer *panel, ZvObjectProjectController *c)
{
    ZvObjectProject *p = c->project().data();
    QObject::connect(p, &ZvObjectProject::objectProjectChanged, panel, &ZvObjectViewer::projectChanged);
    QObject::connect(p, &ZvObjectProject::cropChanged, panel, &ZvObjectViewer::updateCrop);
    QObject::connect(p, &ZvObjectProject::transformationsChanged, panel, &ZvObjectViewer::updateTransformations);
    QObject::connect(p, &ZvObjectProject::guidesChanged, panel, &ZvObjectViewer::updateGuides, Qt::DirectConnection);
    QObject::connect(p, &ZvObjectProject::masksChanged, panel, &ZvObjectViewer::updateMaskPolys);
    QObject::connect(p, &ZvObjectProject::currentViewChanged, panel, &ZvObjectViewer::updateCurrentView);
    QObject::connect(c->undoStack(), &QUndoStack::indexChanged, panel, &ZvObjectViewer::undoRedo);
    QObject::connect(panel, &ZvObjectViewer::signalModifyCrop, c, &ZvObjectProjectController::slotModifyCrop);
    QObject::connect(panel, &ZvObjectViewer::signalModifyCropObject, c,
                     &ZvObjectProjectController::slotModifyCropObject);
    QObject::connect(panel, &ZvObjectViewer::signalModifyLevels, c, &ZvObjectProjectController::slotModifyLevels);
    QObject::connect(panel, &ZvObjectViewer::signalModifySharpen, c, &ZvObjectProjectController::slotModifySharpen);
    QObject::connect(panel, &ZvObjectViewer::signalModifyMasks, c, &ZvObjectProjectController::slotModifyMasks);
    QObject::connect(panel, &ZvObjectViewer::signalEnableTransformations, c,
                     &ZvObjectProjectController::slotEnableTransformations);
    QObject::connect(panel, &ZvObjectViewer::signalCreateObjectElement, c,
                     &ZvObjectProjectController::slotCreateObjectElement);
    QObject::connect(panel, &ZvObjectViewer::signalBeginUndoMacro, c, &ZvObjectProjectController::slotBeginUndoMacro);
    QObject::connect(panel, &ZvObjectViewer::signalEndUndoMacro, c, &ZvObjectProjectController::slotEndUndoMacro);
    QObject::connect(panel, &ZvObjectViewer::signalModifyIndividualTransform, c,
                     [c](QString text, int x, int y, int row, int column, int state, bool mergable) {
                         c->slotModifyIndividualTransform(text, x, y, column, row, state, mergable);
                     });
}

} // namespace

class TestZvObjectViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsAndSettings();
    void iconsAreShipped();
    void hintSwitches();
    void contextMenu();
    void projectChangedResets();
    void opensAtStartView_data();
    void opensAtStartView();
    void toolExclusion();
    void activeElementFollowsList();
    void switchTexts_data();
    void switchTexts();
    void cropSwitchSizesTheCrop();
    void leavingTransformation();
    void testShotAndLiveView();
    void navigationBoxes();
    void steppingWrapsAndNudges();
    void reloadsMergePerTick();
    void outsidePictureOverOlderLoad_data();
    void outsidePictureOverOlderLoad();
    void animationBoxReloadsFrameZero();
    void missingFirstImageThenFit();
    void fitRule_data();
    void fitRule();
    void fitTooLarge();
    void fitCentres_data();
    void fitCentres();
    void relays();
    void autoCropAndWarning();
    void autoCropLargeGrid();
    void dewobbleWarning_data();
    void dewobbleWarning();
    void helperCells_data();
    void helperCells();
    void oneModeAtATime();
    void keyHeldStepping();

private:
    std::unique_ptr<ProjectTestScope> scope;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ZvObjectProjectController> controller;
    std::unique_ptr<RecordingWindow> window;
    std::unique_ptr<ZvObjectViewer> panel;

    ZvObjectViewer *makePanel(int columns = 1, int rows = 1, int states = 1);
    void grid(int columns, int rows = 1, int states = 1)
    {
        prepare(*controller->project(), columns, rows, states);
        prepared = true;
    }
    bool prepared = false;
    QString writeImage(int index, QSize size);
};

void TestZvObjectViewer::initTestCase()
{
    scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
    qRegisterMetaType<ZvObjectElementSPtr>("ZvObjectElementSPtr");
    qRegisterMetaType<ObjectViewerTool>("ObjectViewerTool");
    qRegisterMetaType<ZvObjectCrop *>("ZvObjectCrop*");
}

void TestZvObjectViewer::init()
{
    QSettings().clear();
    dir = std::make_unique<QTemporaryDir>();
    window = std::make_unique<RecordingWindow>();
    controller = std::make_unique<ZvObjectProjectController>();
    prepared = false;
}

void TestZvObjectViewer::cleanup()
{
    panel.reset();
    controller.reset();
    window.reset();
    ZvModalSeam::setMenuHandler({});
}

ZvObjectViewer *TestZvObjectViewer::makePanel(int columns, int rows, int states)
{
    if (!prepared)
        grid(columns, rows, states);
    controller->clearUndoStack();
    panel = std::make_unique<ZvObjectViewer>(controller->project(), window.get());
    wire(panel.get(), controller.get());
    panel->resize(1000, 800);
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel.get()))
        qWarning("the viewer panel was not exposed");
    return panel.get();
}

QString TestZvObjectViewer::writeImage(int index, QSize size)
{
    return addTestImage(*controller->project(), index, dir->filePath(QStringLiteral("img%1.png").arg(index)),
                        testPicture(size.width(), size.height()));
}

void TestZvObjectViewer::iconsAreShipped()
{
    // Every picture the panel, its rulers' corner button and its switches name.
    for (const char *name : { "Tool_Crop",
                              "Tool_Levels",
                              "Tool_Sharpen",
                              "Tool_Mask",
                              "Tool_Transform",
                              "Tool_PointHS",
                              "Tool_PolyHS",
                              "Tool_show",
                              "Tool_hide",
                              "Tool_show_dark",
                              "Tool_hide_dark",
                              "add_ruler",
                              "capture",
                              "liveview",
                              "warning",
                              "displaymode_normal",
                              "displaymode_highlights",
                              "rulers",
                              "rulers_off",
                              "viewer_ghosths",
                              "viewer_ghosths_off",
                              "switch_on",
                              "switch_off" }) {
        const QString path = QStringLiteral(":/images/%1.png").arg(QLatin1String(name));
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }
}

void TestZvObjectViewer::defaultsAndSettings()
{
    ZvObjectViewer *p = makePanel();
    QToolButton *ruler = buttonWithTip(p, QStringLiteral("Toggle Ruler"));
    QToolButton *hints = buttonWithTip(p, QStringLiteral("Toggle Point Hotspot Hints"));
    QVERIFY(ruler && hints);
    QVERIFY(!ruler->isChecked());
    QVERIFY(!hints->isChecked());
    const QList<QAction *> hintActions = hints->menu()->actions();
    QCOMPARE(hintActions.size(), 2);
    QVERIFY(hintActions[0]->isChecked() && hintActions[1]->isChecked());
    auto *zoom = p->findChild<QComboBox *>();
    QCOMPARE(zoom->count(), 11);
    QCOMPARE(zoom->itemText(0), QStringLiteral("Fit"));
    QCOMPARE(zoom->itemData(0).toDouble(), 0.0);
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
    QCOMPARE(p->tool(), ViewerToolNone);
    QVERIFY(buttonWithTip(p, QStringLiteral("Take a test shot."))->isHidden());

    // The keys as the panel writes them.
    ruler->setChecked(true);
    QCOMPARE(QSettings().value(QStringLiteral("imageprocessing/showrulers")).toBool(), true);
    QToolButton *pointTool = buttonWithTip(p, QStringLiteral("Point Hotspots"));
    auto *row = pointTool->parentWidget()->layout();
    Q_UNUSED(row);
    const QList<QToolButton *> all = p->findChildren<QToolButton *>();
    QToolButton *visibility = nullptr;
    for (QToolButton *b : all)
        if (b->toolTip().isEmpty() && b->iconSize() == QSize(24, 24) &&
            qAbs(b->mapTo(p, QPoint()).y() - pointTool->mapTo(p, QPoint()).y()) < pointTool->height())
            visibility = b;
    QVERIFY(visibility);
    visibility->click();
    QCOMPARE(QSettings().value(QStringLiteral("viewer/showpoinths")).toBool(), false);
    visibility->click();
    QCOMPARE(QSettings().value(QStringLiteral("viewer/showpoinths")).toBool(), true);
}

void TestZvObjectViewer::hintSwitches()
{
    QSettings().setValue(QStringLiteral("viewer/pointhshintscol"), false);
    QSettings().setValue(QStringLiteral("viewer/pointhshintsrow"), false);
    ZvObjectViewer *p = makePanel();
    QToolButton *hints = buttonWithTip(p, QStringLiteral("Toggle Point Hotspot Hints"));
    QAction *rows = hints->menu()->actions()[0];
    QAction *columns = hints->menu()->actions()[1];
    QVERIFY(!rows->isChecked() && !columns->isChecked());
    hints->setChecked(true);
    QVERIFY(rows->isChecked() && columns->isChecked());
    QCOMPARE(QSettings().value(QStringLiteral("viewer/pointhshintscol")).toBool(), true);
    QCOMPARE(QSettings().value(QStringLiteral("viewer/pointhshintsrow")).toBool(), true);

    // Unchecking both directions switches the hints off.
    rows->trigger();
    QVERIFY(hints->isChecked());
    columns->trigger();
    QVERIFY(!hints->isChecked());
    QCOMPARE(QSettings().value(QStringLiteral("viewer/pointhshintscol")).toBool(), false);
    QCOMPARE(QSettings().value(QStringLiteral("viewer/pointhshintsrow")).toBool(), false);
}

void TestZvObjectViewer::contextMenu()
{
    ZvObjectViewer *p = makePanel();
    QStringList shown;
    ZvModalSeam::setMenuHandler([&shown](QMenu *menu) -> QAction * {
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        shown << texts.join(QLatin1Char('|'));
        return nullptr;
    });
    emit p->imageViewer()->signalDontShowContextMenu();
    emit p->customContextMenuRequested(QPoint(10, 10));
    QVERIFY(shown.isEmpty());
    emit p->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(shown, QStringList{ QStringLiteral("Undo|Redo|-|Go to Default View|Set Default View") });
}

void TestZvObjectViewer::projectChangedResets()
{
    grid(4);
    writeImage(0, QSize(2000, 1600));
    ZvObjectViewer *p = makePanel(4);
    QTRY_VERIFY_WITH_TIMEOUT(p->shownFrontImage() && p->shownFrontImage()->width() == 2000, LoadTimeout);
    buttonWithTip(p, QStringLiteral("Crop Tool"))->click();
    QCOMPARE(p->tool(), ViewerToolCrop);
    p->setCurrentView(2, 0, 0);
    p->findChild<QComboBox *>()->setCurrentIndex(9);

    emit controller->project()->objectProjectChanged();
    QCOMPARE(p->tool(), ViewerToolNone);
    QCOMPARE(controller->project()->currentColumn, 0);
    QTRY_COMPARE_WITH_TIMEOUT(p->shownFrontKey().column, 0, LoadTimeout);
    // The first real image is fitted again.
    QTRY_VERIFY_WITH_TIMEOUT(p->findChild<QComboBox *>()->currentIndex() < 7, LoadTimeout);
}

void TestZvObjectViewer::opensAtStartView_data()
{
    QTest::addColumn<QList<int>>("start"); // column, row, state stored
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("inside the grid") << QList<int>{ 3, 1, 1 } << QList<int>{ 3, 1, 1 };
    QTest::newRow("beyond the grid: kept inside") << QList<int>{ 9, 5, 4 } << QList<int>{ 4, 2, 1 };
}

// A project opens at its start view, where the player and the Overview begin.
void TestZvObjectViewer::opensAtStartView()
{
    QFETCH(QList<int>, start);
    QFETCH(QList<int>, shown);
    ZvObjectViewer *p = makePanel(5, 3, 2);
    RdvConfigObjectControl *control = controller->project()->config->control;
    control->setStartColumn(start[0]);
    control->setStartRow(start[1]);
    control->setStartState(start[2]);
    emit controller->project()->objectProjectChanged();
    const ZvObjectProject *project = controller->project().data();
    QCOMPARE((QList<int>{ project->currentColumn, project->currentRow, project->currentState }), shown);
    QCOMPARE(boxAfter(p, QStringLiteral("Column:"))->value(), shown[0]);
    QCOMPARE(boxAfter(p, QStringLiteral("Row:"))->value(), shown[1]);
}

void TestZvObjectViewer::toolExclusion()
{
    ZvObjectViewer *p = makePanel();
    QToolButton *crop = buttonWithTip(p, QStringLiteral("Crop Tool"));
    QToolButton *levels = buttonWithTip(p, QStringLiteral("Levels Tool"));
    crop->click();
    QCOMPARE(p->imageViewer()->viewerMode, ViewerModeCrop);
    QSignalSpy tools(p, &ZvObjectViewer::viewerToolChanged);
    QSignalSpy turnOff(p, &ZvObjectViewer::signalTurnOffTransformModes);
    window->calls.clear();
    levels->click();
    QCOMPARE(tools.size(), 2);
    QCOMPARE(tools[0][0].value<ObjectViewerTool>(), ViewerToolNone);
    QCOMPARE(tools[1][0].value<ObjectViewerTool>(), ViewerToolLevels);
    QVERIFY(levels->isChecked() && !crop->isChecked());
    QCOMPARE(window->calls, QStringList{ QStringLiteral("properties") });
    QCOMPARE(p->imageViewer()->viewerMode, ViewerModeNormal);

    // Clicking the checked button clears tool, mode and element, and opens nothing.
    auto hotspot = ZvObjectElementSPtr(new ZvObjectElementPointHotspot());
    controller->project()->activeElement = hotspot;
    window->calls.clear();
    tools.clear();
    levels->click();
    QCOMPARE(p->tool(), ViewerToolNone);
    QVERIFY(!levels->isChecked());
    QVERIFY(!controller->project()->activeElement);
    QVERIFY(window->calls.isEmpty());
    QCOMPARE(tools.size(), 1);
}

void TestZvObjectViewer::activeElementFollowsList()
{
    ZvObjectViewer *p = makePanel();
    ZvObjectProject *project = controller->project().data();
    QObject::connect(project, &ZvObjectProject::activeObjectElementChanged, p,
                     &ZvObjectViewer::activeObjectElementChanged);
    auto hotspot = ZvObjectElementSPtr(new ZvObjectElementPointHotspot());
    project->setActiveObjectElement(hotspot);
    QCOMPARE(p->tool(), ViewerToolPointHotspots);
    QVERIFY(buttonWithTip(p, QStringLiteral("Point Hotspots"))->isChecked());
    QCOMPARE(window->calls.last(), QStringLiteral("hotspots"));
    project->setActiveObjectElement({});
    QCOMPARE(p->tool(), ViewerToolPointHotspots);

    // Masks keeps an active mask; Point hotspots clears it.
    p->setCurrentTool(ViewerToolNone);
    auto mask = ZvObjectElementSPtr(new ZvObjectElementMaskPoly());
    project->activeElement = mask;
    buttonWithTip(p, QStringLiteral("Masks Tool"))->click();
    QCOMPARE(project->activeElement, mask);
    buttonWithTip(p, QStringLiteral("Point Hotspots"))->click();
    QVERIFY(!project->activeElement);
}

void TestZvObjectViewer::switchTexts_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("onText");
    QTest::addColumn<QString>("offText");
    QTest::newRow("crop") << "Crop Tool"
                          << "Enable Crop"
                          << "Disable Crop";
    QTest::newRow("levels") << "Levels Tool"
                            << "Enable Levels"
                            << "Disabel Levels";
    QTest::newRow("sharpen") << "Sharpen Tool"
                             << "Enable Sharpen"
                             << "Disable Sharpen";
    QTest::newRow("masks") << "Masks Tool"
                           << "Enable Masks"
                           << "Disable Masks";
    QTest::newRow("transform") << "Transformation Tool"
                               << "Enable Transformations"
                               << "Disable Transformations";
}

void TestZvObjectViewer::switchTexts()
{
    QFETCH(QString, tool);
    QFETCH(QString, onText);
    QFETCH(QString, offText);
    ZvObjectViewer *p = makePanel();
    ZvSwitchWidget *s = switchOf(p, tool);
    QVERIFY(s);
    QVERIFY(!s->isOn());
    QUndoStack *stack = controller->undoStack();
    clickSwitch(s);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->command(0)->text(), onText);
    QCOMPARE(stack->command(0)->childCount(), 0);
    QVERIFY(s->isOn());
    clickSwitch(s);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->command(1)->text(), offText);
    QVERIFY(!s->isOn());

    // Undo sets the switch back from the project, without a new request.
    stack->undo();
    QVERIFY(s->isOn());
    stack->undo();
    QVERIFY(!s->isOn());
    QCOMPARE(stack->count(), 2);
    stack->redo();
    QVERIFY(s->isOn());
}

void TestZvObjectViewer::cropSwitchSizesTheCrop()
{
    grid(1);
    writeImage(0, QSize(300, 200));
    ZvObjectViewer *p = makePanel();
    ZvObjectProject *project = controller->project().data();
    project->config->imageProcessing->crop->setWidth(0);
    project->config->imageProcessing->crop->setXpos(7);
    // The user sees the picture before switching the tool on; the window's thread decodes none.
    QTRY_VERIFY_WITH_TIMEOUT(p->shownFrontImage() && !p->loadInFlight(), LoadTimeout);
    const QRect whole = project->getCropRect({});
    QCOMPARE(whole.size(), QSize(300, 200));
    QSignalSpy spy(p, &ZvObjectViewer::signalModifyCropObject);
    clickSwitch(switchOf(p, QStringLiteral("Crop Tool")));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(project->config->imageProcessing->crop->width(), whole.width());
    QCOMPARE(project->config->imageProcessing->crop->height(), whole.height());
    // The whole picture: a left edge kept from before would reach past the picture.
    QCOMPARE(project->config->imageProcessing->crop->xpos(), 0);
    QCOMPARE(project->config->imageProcessing->crop->ypos(), 0);
    QVERIFY(whole.width() > 0 && whole.height() > 0);
    QVERIFY(project->config->imageProcessing->crop->enable());
}

void TestZvObjectViewer::leavingTransformation()
{
    ZvObjectViewer *p = makePanel();
    buttonWithTip(p, QStringLiteral("Transformation Tool"))->click();
    auto *alpha = p->findChild<QSlider *>();
    QVERIFY(alpha->isVisibleTo(p));
    QCOMPARE(p->imageViewer()->viewerMode, ViewerModeDewobble);
    const int compositions = p->counters().helperCompositions;
    QSignalSpy turnOff(p, &ZvObjectViewer::signalTurnOffTransformModes);
    buttonWithTip(p, QStringLiteral("Crop Tool"))->click();
    QVERIFY(!alpha->isVisibleTo(p));
    QVERIFY(turnOff.size() >= 1);
    QCOMPARE(p->counters().helperCompositions, compositions + 1);
}

void TestZvObjectViewer::testShotAndLiveView()
{
    ZvObjectViewer *p = makePanel();
    ZvObjectProject *project = controller->project().data();
    QToolButton *shot = buttonWithTip(p, QStringLiteral("Take a test shot."));
    QToolButton *live = buttonWithTip(p, QStringLiteral("Toggle liveview."));
    QSignalSpy log(p, &ZvObjectViewer::addCaptureLogMsg);

    // A sequence without a camera: hidden, and a trigger says so.
    ZvTurntableSequence empty({}, { nullptr }, nullptr);
    project->setCaptureSequence(&empty);
    QVERIFY(shot->isHidden() && live->isHidden());
    QMetaObject::invokeMethod(p, "takeShot");
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0][0].toString(), QStringLiteral("Trigger: No camera connected!"));
    QCOMPARE(log[0][1].toBool(), false);

    RecordingCamera camera;
    camera.live = true;
    ZvTurntableSequence sequence({}, { &camera }, nullptr);
    QSettings().setValue(QStringLiteral("capture/shoottoram"), true);
    project->setCaptureSequence(&sequence);
    QVERIFY(!shot->isHidden() && !live->isHidden());
    shot->click();
    QCOMPARE(camera.calls, (QStringList{ QStringLiteral("stop"), QStringLiteral("ram 1"), QStringLiteral("take") }));
    camera.calls.clear();
    live->click();
    live->click();
    QCOMPARE(camera.calls, (QStringList{ QStringLiteral("start"), QStringLiteral("stop") }));
    project->setCaptureSequence(nullptr);
}

void TestZvObjectViewer::navigationBoxes()
{
    ZvObjectViewer *p = makePanel(36);
    QSpinBox *column = boxAfter(p, QStringLiteral("Column:"));
    QVERIFY(column->isVisibleTo(p));
    QVERIFY(!boxAfter(p, QStringLiteral("Row:"))->isVisibleTo(p));
    QVERIFY(!boxAfter(p, QStringLiteral("State:"))->isVisibleTo(p));
    QVERIFY(!boxAfter(p, QStringLiteral("Animation:"))->isVisibleTo(p));
    QCOMPARE(column->maximum(), 35);
    p->changeRow(1);
    QCOMPARE(controller->project()->currentRow, 0);
    p->changeState(1);
    QCOMPARE(controller->project()->currentState, 0);
}

void TestZvObjectViewer::steppingWrapsAndNudges()
{
    ZvObjectViewer *p = makePanel(36, 3);
    p->changeColumn(-1);
    QCOMPARE(controller->project()->currentColumn, 35);
    p->changeColumn(1);
    QCOMPARE(controller->project()->currentColumn, 0);
    // Vertical wrap off (the default): the rows stop at the ends, as in the player.
    p->changeRow(-1);
    QCOMPARE(controller->project()->currentRow, 0);
    p->changeRow(1);
    p->changeRow(1);
    p->changeRow(1);
    QCOMPARE(controller->project()->currentRow, 2);
    p->changeRow(-2);
    p->changeRow(-1);
    QCOMPARE(controller->project()->currentRow, 0);
    controller->project()->config->control->setWrapVertical(true);
    p->undoRedo();
    p->changeRow(-1);
    QCOMPARE(controller->project()->currentRow, 2);

    p->setCurrentTool(ViewerToolCrop);
    p->changeColumn(-1);
    QCOMPARE(p->imageViewer()->counters.lastRectMove, QPoint(-1, 0));
    p->changeRow(1);
    QCOMPARE(p->imageViewer()->counters.lastRectMove, QPoint(0, -1));
    QCOMPARE(controller->project()->currentColumn, 0);
    QCOMPARE(controller->project()->currentRow, 2);
}

void TestZvObjectViewer::reloadsMergePerTick()
{
    grid(4);
    for (int i = 0; i < 4; ++i)
        writeImage(i, QSize(64, 48));
    ZvObjectViewer *p = makePanel(4);
    QTRY_VERIFY(p->shownFrontImage() && !p->loadInFlight());
    const int loads = p->counters().loadsStarted;
    p->changeColumn(1);
    p->changeColumn(1);
    QTRY_COMPARE(p->shownFrontKey().column, 2);
    QTRY_VERIFY(!p->loadInFlight());
    QCOMPARE(p->counters().loadsStarted, loads + 1);
}

void TestZvObjectViewer::outsidePictureOverOlderLoad_data()
{
    QTest::addColumn<bool>("loadRunning");
    // The change was made, its load waits for the next tick.
    QTest::newRow("load asked") << false;
    // The load was on the worker when the picture came.
    QTest::newRow("load running") << true;
}

void TestZvObjectViewer::outsidePictureOverOlderLoad()
{
    QFETCH(bool, loadRunning);
    grid(3);
    for (int i = 0; i < 3; ++i)
        writeImage(i, QSize(64, 48));
    ZvObjectViewer *p = makePanel(3);
    QTRY_VERIFY(p->shownFrontImage() && !p->loadInFlight());
    const int applied = p->counters().loadsApplied;
    // Every worker held: the load stays started and unfinished until the gate opens.
    QThreadPool *pool = zvJobPool(ZvJobKind::Background);
    const auto gate = std::make_shared<QSemaphore>();
    const int workers = pool->maxThreadCount();
    for (int i = 0; i < workers; ++i)
        pool->start([gate] { gate->acquire(); });
    auto openGate = qScopeGuard([gate, workers] { gate->release(workers); });
    p->changeColumn(1);
    if (loadRunning)
        QTRY_VERIFY(p->loadInFlight());
    // A live-view frame or a new shot, shown while the project's picture is made again.
    auto frame = QSharedPointer<ZvImage>::create(32, 16, ZvImageFormat8, ZvColor(1, 0, 0, 1));
    p->setImage(frame);
    openGate.dismiss();
    gate->release(workers);
    QTRY_COMPARE(p->counters().loadsApplied, applied + 1);
    QCOMPARE(p->shownFrontKey().column, 1);
    QCOMPARE(p->imageViewer()->image, frame);
    // A change made after the frame shows the project again.
    p->changeColumn(1);
    QTRY_COMPARE(p->counters().loadsApplied, applied + 2);
    QCOMPARE(p->imageViewer()->image, p->shownFrontImage());
    QCOMPARE(p->shownFrontImage()->width(), 64);
}

void TestZvObjectViewer::animationBoxReloadsFrameZero()
{
    grid(1);
    writeImage(0, QSize(64, 48));
    ZvObjectViewer *p = makePanel();
    controller->project()->init(1, 1, 1, 3);
    p->undoRedo();
    QTRY_VERIFY(p->shownFrontImage() && !p->loadInFlight());
    const int loads = p->counters().loadsStarted;
    QSpinBox *animation = boxAfter(p, QStringLiteral("Animation:"));
    QVERIFY(animation->isVisibleTo(p));
    animation->setValue(2);
    QTRY_COMPARE(p->counters().loadsStarted, loads + 1);
    QCOMPARE(p->shownFrontKey().animation, 0);
    QCOMPARE(controller->project()->currentColumn, 0);
}

void TestZvObjectViewer::missingFirstImageThenFit()
{
    ZvObjectViewer *p = makePanel(2);
    auto *zoom = p->findChild<QComboBox *>();
    QTRY_VERIFY(p->shownFrontImage() && !p->loadInFlight());
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
    writeImage(1, QSize(1600, 1200));
    p->changeColumn(1);
    QTRY_COMPARE_WITH_TIMEOUT(p->shownFrontKey().column, 1, LoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(zoom->currentIndex() < 7, LoadTimeout);
}

void TestZvObjectViewer::fitRule_data()
{
    QTest::addColumn<QSize>("viewer");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("index");
    QTest::newRow("50%") << QSize(620, 520) << QSize(1000, 800) << 5;
    QTest::newRow("400%") << QSize(620, 520) << QSize(100, 80) << 10;
    QTest::newRow("100% exact is not inside") << QSize(1040, 840) << QSize(1000, 800) << 6;
    QTest::newRow("none fits") << QSize(1600, 1000) << QSize(20000, 10000) << 0;
}

void TestZvObjectViewer::fitRule()
{
    QFETCH(QSize, viewer);
    QFETCH(QSize, image);
    QFETCH(int, index);
    QCOMPARE(ZvObjectViewer::fitIndex(viewer, image, 20), index);
}

void TestZvObjectViewer::fitTooLarge()
{
    // Not even 10 % fits: the largest zoom that fits, the box on "Fit".
    const float z = ZvObjectViewer::fitZoom(QSize(1600, 1000), QSize(20000, 10000), 20);
    QVERIFY(z > 0.07f && z < 0.078f);
    QVERIFY(1560 > z * 20000 && 960 > z * 10000);

    // The same in the panel, with a strip too wide for 10 % of its viewer.
    grid(1);
    writeImage(0, QSize(12000, 100));
    ZvObjectViewer *p = makePanel();
    QTRY_VERIFY_WITH_TIMEOUT(p->shownFrontImage() && p->shownFrontImage()->width() == 12000, LoadTimeout);
    auto *zoom = p->findChild<QComboBox *>();
    QCOMPARE(zoom->currentIndex(), 0);
    const float expected = ZvObjectViewer::fitZoom(p->imageViewer()->contentsRect().size(), QSize(12000, 100),
                                                   p->imageViewer()->getMargin());
    QCOMPARE(p->imageViewer()->zoom, expected);
    zoom->setCurrentIndex(7);
    zoom->setCurrentIndex(0);
    QCOMPARE(p->imageViewer()->zoom, expected);
}

// The bounding box of the pixels of a shot that pass keep.
template <typename Keep> QRect pixelsWhere(const QImage &shot, Keep keep)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (keep(QColor(shot.pixel(x, y))))
                box |= QRect(x, y, 1, 1);
    return box;
}

void TestZvObjectViewer::fitCentres_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("zoom"); // the zoom box after Zoom to Fit
    QTest::newRow("wide") << QSize(2400, 500) << QString();
    QTest::newRow("tall") << QSize(500, 2400) << QString();
    QTest::newRow("smaller than the view: enlarged to the largest step") << QSize(120, 90) << QStringLiteral("400%");
    QTest::newRow("too wide for every step: Fit") << QSize(24000, 300) << QStringLiteral("Fit");
}

// Zoom to Fit shows the whole picture in the middle of the view; a click lands on the picture
// point shown under it, so a hotspot placed by a click sits on the marker the user clicked.
// A resize keeps the picture in the middle, and refits where the box stays on "Fit".
void TestZvObjectViewer::fitCentres()
{
    QFETCH(QSize, picture);
    QFETCH(QString, zoom);
    grid(1);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    const QPoint marker(picture.width() * 3 / 4, picture.height() / 4);
    const int half = qMax(3, qMin(picture.width() / 100, picture.height() / 8));
    QPainter(&image).fillRect(QRect(marker - QPoint(half, half), marker + QPoint(half, half)), QColor(40, 200, 40));
    QVERIFY(!addTestImage(*controller->project(), 0, dir->filePath(QStringLiteral("pic.png")), image).isEmpty());
    ZvObjectViewer *p = makePanel();
    QTRY_VERIFY_WITH_TIMEOUT(p->shownFrontImage() && p->shownFrontImage()->width() == picture.width(), LoadTimeout);
    auto *box = p->findChild<QComboBox *>();
    ZvObjectImageViewer *viewer = p->imageViewer();
    ZvObjectImageWidget *w = viewer->getImageWidget();
    const auto isPicture = [](const QColor &c) {
        return (c.red() > 150 || c.green() > 150) && c.blue() < 90 && qAbs(c.red() - c.green()) > 100;
    };

    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            p->zoom100();
            p->zoomFit();
        } else {
            const QSize before = w->size();
            panel->resize(panel->size() + QSize(300, 160));
            QTRY_VERIFY(w->width() >= before.width() + 300 && w->height() >= before.height() + 160);
        }
        const QString step = QStringLiteral("%1, round %2").arg(QLatin1String(QTest::currentDataTag())).arg(round);
        if (!zoom.isEmpty())
            QCOMPARE(box->currentText(), zoom);
        QVERIFY(viewer->horizontalBar()->isHidden() && viewer->verticalBar()->isHidden());
        QTRY_VERIFY(!w->screenPicture().isNull());
        const QImage shot = grabWidget(*viewer);
        const QRect shown = pixelsWhere(shot, isPicture);
        const double z = viewer->zoom;
        // All of it, in the middle (a last column or row partly covered may not count as seen).
        QVERIFY2(qAbs(shown.width() - picture.width() * z) <= 2 && qAbs(shown.height() - picture.height() * z) <= 2,
                 qPrintable(step));
        QVERIFY2(qAbs(shown.left() - (shot.width() - 1 - shown.right())) <= 2, qPrintable(step));
        QVERIFY2(qAbs(shown.top() - (shot.height() - 1 - shown.bottom())) <= 2, qPrintable(step));
        // Fitted: inside the margin, and the next step would not be.
        const int m = viewer->getMargin();
        QVERIFY2(shown.left() >= m - 1 && shown.top() >= m - 1, qPrintable(step));
        const int index = box->currentIndex();
        if (round == 0 && index > 0 && index < box->count() - 1) {
            const double next = box->itemData(index + 1).toDouble() / z;
            QVERIFY2(shown.width() * next > shot.width() - 2 * m || shown.height() * next > shot.height() - 2 * m,
                     qPrintable(step));
        }
    }

    // A click on the marker as seen places the active hotspot on the marker.
    auto hotspot = QSharedPointer<ZvObjectElementPointHotspot>::create();
    emit viewer->signalCreateObjectElement(QStringLiteral("New Hotspot"), hotspot);
    QCOMPARE(controller->project()->activeElement, ZvObjectElementSPtr(hotspot));
    p->setCurrentTool(ViewerToolPointHotspots);
    const QRect seen = pixelsWhere(grabWidget(*viewer),
                                   [](const QColor &c) { return c.green() > 150 && c.red() < 90 && c.blue() < 90; });
    QVERIFY(!seen.isEmpty());
    QTest::mouseClick(w, Qt::LeftButton, {}, seen.center());
    QCOMPARE(hotspot->positions.size(), 1);
    const QPoint placed(hotspot->positions[0]->x, hotspot->positions[0]->y);
    // Two and a half screen pixels: the marker's seen centre and the click's whole pixel.
    const double tolerance = 2.5 / viewer->zoom + 1;
    QVERIFY2(qAbs(placed.x() - marker.x()) <= tolerance && qAbs(placed.y() - marker.y()) <= tolerance,
             qPrintable(QStringLiteral("placed at %1, %2; marker at %3, %4")
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(marker.x())
                            .arg(marker.y())));
}

void TestZvObjectViewer::relays()
{
    ZvObjectViewer *p = makePanel();
    ZvObjectProject *project = controller->project().data();
    QUndoStack *stack = controller->undoStack();
    project->config->imageProcessing->crop->setEnable(true);
    emit p->imageViewer()->signalCropChanged(1, 2, 30, 40, CropMouse);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->command(0)->text(), QStringLiteral("Modify Crop"));

    QSignalSpy created(p, &ZvObjectViewer::signalCreateObjectElement);
    auto hotspot = ZvObjectElementSPtr(new ZvObjectElementPointHotspot());
    emit p->imageViewer()->signalCreateObjectElement(QStringLiteral("New Hotspot"), hotspot);
    QCOMPARE(created.size(), 1);
    QCOMPARE(created[0][2].toBool(), true);
    QCOMPARE(project->activeElement, hotspot);
}

void TestZvObjectViewer::autoCropAndWarning()
{
    grid(3);
    writeImage(0, QSize(1000, 800));
    ZvObjectViewer *p = makePanel(3);
    QTRY_VERIFY(p->shownFrontImage() && p->shownFrontImage()->width() == 1000);
    ZvObjectProject *project = controller->project().data();
    setIndividualOffset(*project, 0, 0, 0, 10, -5);
    setIndividualOffset(*project, 0, 1, 0, -20, 0);
    project->config->imageProcessing->transform->setEnable(false);
    p->checkCropBounds();
    QVERIFY(!p->isCropWarningShown());
    QCOMPARE(p->calculateAutoCrop(QRect(0, 0, 1000, 800)), QRect(0, 0, 1000, 800));

    project->config->imageProcessing->transform->setEnable(true);
    QCOMPARE(p->calculateAutoCrop(QRect(0, 0, 1000, 800)), QRect(QPoint(20, 5), QPoint(989, 799)));
    p->checkCropBounds();
    QVERIFY(p->isCropWarningShown());

    QUndoStack *stack = controller->undoStack();
    QMetaObject::invokeMethod(p, "autoCrop");
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->command(0)->text(), QStringLiteral("Auto Crop"));
    const RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    QCOMPARE(QRect(crop->xpos(), crop->ypos(), crop->width(), crop->height()), QRect(20, 5, 970, 795));
    QVERIFY(!crop->enable());
    QVERIFY(p->isCropWarningShown());

    // With cropping on, the auto-cropped rectangle clears the warning; undo brings it back.
    clickSwitch(switchOf(p, QStringLiteral("Crop Tool")));
    QVERIFY(!p->isCropWarningShown());
    stack->undo();
    QVERIFY(p->isCropWarningShown());
    QVERIFY(!switchOf(p, QStringLiteral("Crop Tool"))->isOn());
    stack->redo();
    QVERIFY(switchOf(p, QStringLiteral("Crop Tool"))->isOn());
}

void TestZvObjectViewer::autoCropLargeGrid()
{
    // 72 x 10 x 4 with an offset on every image: it runs on every crop and offset change.
    grid(72, 10, 4);
    writeImage(0, QSize(100, 80));
    ZvObjectViewer *p = makePanel(72, 10, 4);
    QTRY_VERIFY(p->shownFrontImage() && !p->loadInFlight());
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 72; ++c)
                setIndividualOffset(*controller->project(), r, c, s, c % 9 - 4, r % 5 - 2);
    QElapsedTimer clock;
    const ThreadTimes before = ThreadTimes::now();
    clock.start();
    const QRect a = p->calculateAutoCrop(QRect(0, 0, 100, 80));
    const qint64 ms = answerableMs(clock.elapsed(), before, ThreadTimes::now());
    QCOMPARE(a, QRect(QPoint(4, 2), QPoint(95, 77)));
    QVERIFY2(ms < 200, qPrintable(QString::number(ms)));
}

void TestZvObjectViewer::dewobbleWarning_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("warning");
    QTest::newRow("30/20") << 30 << 20 << true;
    QTest::newRow("40/20") << 40 << 20 << false;
    QTest::newRow("minor 0") << 30 << 0 << false;
}

void TestZvObjectViewer::dewobbleWarning()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, warning);
    ZvObjectViewer *p = makePanel(36);
    RdvConfigObjectTransform *t = controller->project()->config->imageProcessing->transform;
    RdvConfigObjectTransformDewobble *d = t->getDewobbleTransformByRowState(0, 0);
    if (!d)
        d = t->addNewDewobbleTransform(0, 0);
    d->setMajorOffX(major);
    d->setMinorOffX(minor);
    p->showWarnings(true, false);
    p->checkDewobbleValues(0, 0);
    QCOMPARE(p->isDewobbleWarningShown(), warning);
    QVERIFY(!p->isCropWarningShown());
}

void TestZvObjectViewer::helperCells_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QPoint>("front"); // column, row
    QTest::addColumn<QPoint>("back");
    QTest::newRow("major, anchor 5") << 1 << 5 << 0 << 0 << QPoint(5, 0) << QPoint(23, 0);
    QTest::newRow("minor, anchor 5") << 2 << 5 << 0 << 0 << QPoint(14, 0) << QPoint(32, 0);
    QTest::newRow("minor, anchor 30") << 2 << 30 << 0 << 0 << QPoint(3, 0) << QPoint(21, 0);
    QTest::newRow("row offset at row 0") << 3 << 0 << 4 << 0 << QPoint(4, 0) << QPoint(4, 2);
    QTest::newRow("individual at column 0") << 0 << 0 << 0 << 1 << QPoint(0, 1) << QPoint(35, 1);
}

void TestZvObjectViewer::helperCells()
{
    QFETCH(int, mode);
    QFETCH(int, anchor);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QPoint, front);
    QFETCH(QPoint, back);
    ZvObjectViewer *p = makePanel(36, 3);
    RdvConfigObjectTransform *t = controller->project()->config->imageProcessing->transform;
    RdvConfigObjectTransformDewobble *d = t->getDewobbleTransformByRowState(row, 0);
    if (!d)
        d = t->addNewDewobbleTransform(row, 0);
    d->setAnchorImage(anchor);
    switch (mode) {
    case 0: p->toggleIndividualTransformMode(true); break;
    case 1: p->toggleDewobbleMajorMode(true); break;
    case 2: p->toggleDewobbleMinorMode(true); break;
    case 3: p->toggleRowOffsetMode(true); break;
    }
    ZvObjectViewer::CellKey f;
    ZvObjectViewer::CellKey b;
    p->helperCells(column, row, 0, f, b);
    QCOMPARE(QPoint(f.column, f.row), front);
    QCOMPARE(QPoint(b.column, b.row), back);
}

void TestZvObjectViewer::oneModeAtATime()
{
    grid(3);
    for (int i = 0; i < 3; ++i)
        writeImage(i, QSize(64, 48));
    ZvObjectViewer *p = makePanel(3);
    QTRY_VERIFY(p->shownFrontImage() && !p->loadInFlight());
    p->toggleDewobbleMajorMode(true);
    p->toggleRowOffsetMode(true);
    ZvObjectViewer::CellKey f;
    ZvObjectViewer::CellKey b;
    p->helperCells(1, 0, 0, f, b);
    QCOMPARE(f.column, 1); // not the anchor: the major mode is off
    QCOMPARE(p->imageViewer()->dewobbleType, DewobbleRowOffset);
    p->toggleRowOffsetMode(false);

    // The individual mode reuses the shown image when its key names the cell.
    QTRY_VERIFY(!p->loadInFlight());
    const auto shown = p->shownFrontImage();
    p->toggleIndividualTransformMode(true);
    QTRY_COMPARE(p->shownBackKey().column, -1); // its back key stays unchanged
    QTRY_VERIFY(!p->loadInFlight());
    QCOMPARE(p->shownFrontImage(), shown);
}

void TestZvObjectViewer::keyHeldStepping()
{
    // 36 columns stepped as a held key does (30 ms auto-repeat): the GUI thread
    // never stalls and the last column is shown within a tick and its load.
    grid(36);
    for (int i = 0; i < 36; ++i)
        writeImage(i, QSize(1200, 800));
    ZvObjectViewer *p = makePanel(36);
    QTRY_VERIFY(p->shownFrontImage() && !p->loadInFlight());
    const int appliedBefore = p->counters().loadsApplied;
    const int startedBefore = p->counters().loadsStarted;
    QElapsedTimer clock;
    qint64 worst = 0;
    qint64 worstWall = 0;
    QTimer probe;
    qint64 last = 0;
    ThreadTimes lastTimes;
    probe.setInterval(5);
    clock.start();
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        const qint64 now = clock.elapsed();
        const ThreadTimes times = ThreadTimes::now();
        worst = qMax(worst, answerableMs(now - last, lastTimes, times) - 5);
        worstWall = qMax(worstWall, now - last - 5);
        last = now;
        lastTimes = times;
    });
    last = clock.elapsed();
    lastTimes = ThreadTimes::now();
    probe.start();
    for (int i = 0; i < 35; ++i) {
        p->changeColumn(1);
        QTest::qWait(30);
    }
    const qint64 lastPress = clock.elapsed();
    QTRY_COMPARE(p->shownFrontKey().column, 35);
    QTRY_VERIFY(!p->loadInFlight());
    const qint64 shownAfter = clock.elapsed() - lastPress;
    probe.stop();
    const int started = p->counters().loadsStarted - startedBefore;
    qInfo("worst stall %lld ms (%lld ms on the clock), last press to image %lld ms, loads %d", worst, worstWall,
          shownAfter, started);
    QVERIFY2(worst < 150, qPrintable(QString::number(worst)));
    // At most one load per 200 ms tick (a coarse timer may fire 5 % early), however long
    // a busy machine makes the presses take.
    QVERIFY2(started <= clock.elapsed() / 190 + 1, qPrintable(QString::number(started)));
    // Images were shown while the key was held, not only the last one.
    QVERIFY(p->counters().loadsApplied - appliedBefore > 2);
}

QTEST_MAIN(TestZvObjectViewer)
#include "tst_zvobjectviewer.moc"
