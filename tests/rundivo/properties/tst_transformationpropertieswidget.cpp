// The transformation panel: which groups show, Enable, merged offset steps per image and per
// row and state, 3D codes, the mode buttons driven by focus and clicks, and the anchor-image
// range that follows the grid.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "properties/dockwidgetproperties.h"
#include "properties/focusspinbox.h"
#include "properties/transformationpropertieswidget.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// Runs the transformation panel inside a real DockWidgetProperties window and compares what the
// user sees with the stored configuration and the undo stack. Each test calls make(), which builds
// a fresh fixture and dock, empties the undo stack and keeps the project text in m_before. Edits
// then go through step() or mouse clicks, and the tests that record steps for a whole edit
// sequence undo them and compare with that text. m_panel is borrowed from the dock, so it is valid
// only between make() and cleanup().
class TestTransformationPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void visibility_data();
    void visibility();
    void enable();
    void individualStepsMerge();
    void dewobbleStepsMerge();
    void transform3d();
    void modeButtons();
    void anchorRange();

private:
    void make(int columns = 8, int rows = 1, bool model = false, bool enabled = true);
    // Looks a widget up by object name and type together; a wrong name or a wrong T gives null,
    // not an error.
    template <typename T> T *field(const char *name) const { return m_panel->findChild<T *>(QLatin1String(name)); }
    RdvConfigObjectTransform *transform() const { return m_fixture->project->config->imageProcessing->transform; }
    void step(const char *name, int times = 1, Qt::Key key = Qt::Key_Up);

    // Members are destroyed in reverse order, so the dock goes before the fixture whose controller
    // it was given, and the scope goes last.
    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<DockWidgetProperties> m_dock;
    TransformationPropertiesWidget *m_panel = nullptr;
    QString m_before;
};

void TestTransformationPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestTransformationPropertiesWidget::make(int columns, int rows, bool model, bool enabled)
{
    // The old dock was built on the old fixture's controller, so it has to go before the fixture
    // is replaced.
    m_dock.reset();
    m_fixture.reset(new PropertiesFixture(columns, rows, 6));
    // Input type and Enable are written straight to the configuration before the dock exists, so
    // the panel is filled from them and no undo step stands for them.
    if (model)
        m_fixture->project->config->input->setInputType(InputType3dModel);
    m_fixture->project->config->imageProcessing->transform->setEnable(enabled);
    m_dock.reset(new DockWidgetProperties(m_fixture->controller, nullptr));
    m_dock->setActivePanel(PanelTransformation, true);
    m_dock->resize(500, 900);
    m_dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dock.data()));
    // Qt gives a widget the keyboard focus only in the active window, and both step() and the mode
    // button test depend on focus.
    m_dock->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dock.data()));
    m_panel = qobject_cast<TransformationPropertiesWidget *>(m_dock->panel(PanelTransformation));
    QVERIFY(m_panel);
    // Anything recorded while the dock was set up is dropped before the snapshot, so step counts
    // start at zero and m_before is the state that a full undo must reach.
    m_fixture->controller->clearUndoStack();
    m_before = m_fixture->text();
}

void TestTransformationPropertiesWidget::cleanup()
{
    m_dock.reset();
    m_fixture.reset();
}

// Focuses the named widget once and sends the key the given number of times, one press per spin
// step. The lookup is by QWidget, so integer and decimal boxes both work.
void TestTransformationPropertiesWidget::step(const char *name, int times, Qt::Key key)
{
    QWidget *box = field<QWidget>(name);
    box->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(box, key);
}

void TestTransformationPropertiesWidget::visibility_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("photoShown");
    QTest::addColumn<bool>("rowShown");
    QTest::newRow("photographs, two rows") << false << true << 2 << true << true;
    QTest::newRow("photographs, one row") << false << true << 1 << true << false;
    QTest::newRow("photographs, Enable off") << false << false << 2 << true << false;
    QTest::newRow("3D model") << true << true << 2 << false << false;
    QTest::newRow("3D model, Enable off") << true << false << 1 << false << false;
}

// Photograph groups show whenever the input is not a 3D model, even with Enable off. The row
// offset group also needs Enable on and more than one row: two rows with Enable off expect
// photoShown true and rowShown false.
void TestTransformationPropertiesWidget::visibility()
{
    QFETCH(bool, model);
    QFETCH(bool, enabled);
    QFETCH(int, rows);
    QFETCH(bool, photoShown);
    QFETCH(bool, rowShown);
    make(8, rows, model, enabled);
    // isVisibleTo asks whether the widget would show if the panel did, so the result does not
    // depend on the state of the dock around it.
    const auto shown = [this](const char *name) { return field<QWidget>(name)->isVisibleTo(m_panel); };
    QCOMPARE(shown("individualBox"), photoShown);
    QCOMPARE(shown("dewobbleBox"), photoShown);
    QCOMPARE(shown("rowOffsetBox"), rowShown);
    QCOMPARE(shown("translationBox"), model);
    QCOMPARE(shown("rotationBox"), model);
    QCOMPARE(shown("scale"), model);
    // Enable is checked on hidden groups too: in the 3D model rows individualBox is hidden, yet
    // its enabled state must still match.
    for (const char *name : { "individualBox", "dewobbleBox", "translationBox", "rotationBox", "scale" })
        QCOMPARE(field<QWidget>(name)->isEnabled(), enabled);
    QCOMPARE(m_fixture->stack()->count(), 0); // filling sends nothing
}

void TestTransformationPropertiesWidget::enable()
{
    make(8, 1, false, false);
    auto *box = field<QCheckBox>("enable");
    // The click lands 5 pixels from the left edge, on the check indicator, since the widget may be
    // wider than its text. Two clicks must stay two steps and not merge.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(m_fixture->steps(),
             (QStringList{ QStringLiteral("Enable Transformations"), QStringLiteral("Disable Transformations") }));
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestTransformationPropertiesWidget::individualStepsMerge()
{
    make();
    // setCurrentView takes the column first, while the individual transform getter below takes
    // row, column, state: view (2, 0, 0) is read back as (0, 2, 0).
    m_fixture->project->setCurrentView(2, 0, 0); // the fixture's offset 4, 5
    QCOMPARE(field<QSpinBox>("individualX")->value(), 4);
    step("individualX", 5);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Individual Offset") });
    const RdvConfigObjectTransformIndividual *stored = transform()->getIndividualTransformByRowColumnState(0, 2, 0);
    // Five presses take x from 4 to 9 within one step, and y keeps its 5 because an edit of one
    // field must not lose the other.
    QCOMPARE(stored->offX(), 9);
    QCOMPARE(stored->offY(), 5);
    // Another image starts a new step.
    m_fixture->project->setCurrentView(3, 0, 0);
    QCOMPARE(field<QSpinBox>("individualX")->value(), 0);
    step("individualY", 2, Qt::Key_Down);
    QCOMPARE(m_fixture->steps().size(), 2);
    QCOMPARE(transform()->getIndividualTransformByRowColumnState(0, 3, 0)->offY(), -2);
    // Both steps are undone here, which also has to remove whatever was stored for image 3.
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestTransformationPropertiesWidget::dewobbleStepsMerge()
{
    make(8, 2);
    QCOMPARE(field<QSpinBox>("majorX")->value(), 1);
    // Two different fields of the same row and state merge into one step: majorX goes from 1 to 4,
    // rowY from 0 to 2, and the anchor image stays 2.
    step("majorX", 3);
    step("rowY", 2);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Dewobble") });
    const RdvConfigObjectTransformDewobble *stored = transform()->getDewobbleTransformByRowState(0, 0);
    QCOMPARE(stored->majorOffX(), 4);
    QCOMPARE(stored->rowOffY(), 2);
    QCOMPARE(stored->anchorImage(), 2);
    // Moving to row 1 ends the merging, so a single press on minorX gives a second step.
    m_fixture->project->setCurrentView(0, 1, 0);
    step("minorX", 1);
    QCOMPARE(m_fixture->steps().size(), 2);
    QVERIFY(transform()->getDewobbleTransformByRowState(1, 0));
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    // Row 1 got its entry only through the edit, so undo must remove the entry itself and not just
    // reset its values.
    QVERIFY(!transform()->getDewobbleTransformByRowState(1, 0));
}

void TestTransformationPropertiesWidget::transform3d()
{
    make(8, 1, true);
    // The first press is checked alone for its code; the three that follow must join the same
    // step, which leaves rotationY at 4.
    step("rotationY", 1);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify 3D Rotation") });
    QCOMPARE(m_fixture->code(0), 5);
    step("rotationY", 3);
    QCOMPARE(m_fixture->steps().size(), 1);
    step("scale", 1);
    QCOMPARE(m_fixture->steps(),
             (QStringList{ QStringLiteral("Modify 3D Rotation"), QStringLiteral("Modify 3D Scale") }));
    QCOMPARE(m_fixture->code(1), 7);
    // All seven values travel: the stored translation x of 1 and scale are kept.
    QCOMPARE(field<QDoubleSpinBox>("translationX")->value(), 1.0);
    QCOMPARE(field<QDoubleSpinBox>("rotationY")->value(), 4.0);
    QCOMPARE(field<QDoubleSpinBox>("scale")->value(), 2.5);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestTransformationPropertiesWidget::modeButtons()
{
    make(8, 2);
    // The first four spies listen to the panel, the last to the dock, which has to pass the
    // panel's signal on.
    QSignalSpy individual(m_panel, &TransformationPropertiesWidget::toggleIndividualTransformMode);
    QSignalSpy major(m_panel, &TransformationPropertiesWidget::toggleDewobbleMajorMode);
    QSignalSpy minor(m_panel, &TransformationPropertiesWidget::toggleDewobbleMinorMode);
    QSignalSpy row(m_panel, &TransformationPropertiesWidget::toggleRowOffsetMode);
    QSignalSpy relayed(m_dock.data(), &DockWidgetProperties::signalToggleDewobbleMinorMode);

    field<QSpinBox>("individualX")->setFocus(Qt::TabFocusReason);
    QVERIFY(field<QPushButton>("individualMode")->isChecked());
    QCOMPARE(individual.count(), 1);
    // takeFirst empties the spy, so each later count covers only signals sent since then.
    QCOMPARE(individual.takeFirst().at(0).toBool(), true);

    field<QSpinBox>("minorX")->setFocus(Qt::TabFocusReason);
    QVERIFY(field<QPushButton>("minorMode")->isChecked());
    QVERIFY(!field<QPushButton>("individualMode")->isChecked());
    // Moving the focus to minorX unchecks the individual button without a signal of its own; only
    // the newly chosen mode reports.
    QCOMPARE(individual.count(), 0);
    QCOMPARE(minor.count(), 1);
    QCOMPARE(minor.takeFirst().at(0).toBool(), true);
    QCOMPARE(relayed.count(), 1);

    // A click on the checked button reports false.
    QTest::mouseClick(field<QPushButton>("minorMode"), Qt::LeftButton);
    QCOMPARE(minor.count(), 1);
    QCOMPARE(minor.takeFirst().at(0).toBool(), false);

    // Row offset by click, then the viewer leaves the tool: nothing is reported.
    QTest::mouseClick(field<QPushButton>("rowOffsetMode"), Qt::LeftButton);
    QCOMPARE(row.count(), 1);
    m_dock->turnOffTransformModes();
    QVERIFY(!field<QPushButton>("rowOffsetMode")->isChecked());
    QCOMPARE(row.count(), 1);

    // The warning's link moves the focus to the anchor image without a mode.
    m_dock->focusDewobbleAnchorImage();
    QVERIFY(field<QSpinBox>("anchorImage")->hasFocus());
    // The major spy has listened since the start, so zero means no action in this test switched
    // that mode on.
    QCOMPARE(major.count(), 0);
    QVERIFY(!field<QPushButton>("majorMode")->isChecked());
    QCOMPARE(m_fixture->stack()->count(), 0);
}

void TestTransformationPropertiesWidget::anchorRange()
{
    make(36, 1);
    auto *anchor = field<QSpinBox>("anchorImage");
    QCOMPARE(anchor->minimum(), 0);
    QCOMPARE(anchor->maximum(), 35);
    // Written past the panel, so updateValues has to load 35 into the field before the key press.
    transform()->getDewobbleTransformByRowState(0, 0)->setAnchorImage(35);
    m_panel->updateValues();
    // The box wraps at both ends: up from 35 gives 0, and down from 0 gives 35 again.
    step("anchorImage", 1);
    QCOMPARE(anchor->value(), 0);
    QCOMPARE(transform()->getDewobbleTransformByRowState(0, 0)->anchorImage(), 0);
    step("anchorImage", 1, Qt::Key_Down);
    QCOMPARE(anchor->value(), 35);
    QVERIFY(m_fixture->project->init(24, 1, 1, 1));
    // The signal is sent by hand after the grid shrinks to 24 columns; the panel answers it by
    // lowering the maximum to 23.
    emit m_fixture->project->transformationsChanged();
    QCOMPARE(anchor->maximum(), 23);
}

QTEST_MAIN(TestTransformationPropertiesWidget)
#include "tst_transformationpropertieswidget.moc"
