// The viewing parameters panel: codes, undo texts and merging, Set, Reset and Go To, the two
// units of the maximum zoom, cross limits, defaults of missing keys, rows shown by the grid,
// and the default view kept inside the grid.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "properties/dockwidgetproperties.h"
#include "properties/viewingparameterspropertieswidget.h"
#include "widgets/zvcollapseheader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionGroupBox>
#include <QToolButton>

// Exercises the viewing parameters panel inside the properties dock, from a key press or click
// through to the undo step, its numeric code and the stored control section. make() builds the
// fixture, can replace the control section by given XML, opens all sections of the panel and takes
// the snapshot in m_before. Tests that then write to the configuration directly have to call
// updateValues() so the fields follow, and take a new snapshot if they compare after undo.
class TestViewingParametersPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void codes_data();
    void codes();
    void columnStepsMerge();
    void setAndReset();
    void zoomUnit();
    void zoomOff();
    void panCrossLimit();
    void missingKeys();
    void rowsFollowGrid();
    void defaultViewInsideGrid();
    void centreShownAsStored();

private:
    void make(int columns = 8, int rows = 1, const QString &control = QString());
    // Matches object name and type together; null means that no such child exists. codes() relies
    // on this by asking for a plain QWidget first and finding the kind afterwards.
    template <typename T> T *field(const char *name) const { return m_panel->findChild<T *>(QLatin1String(name)); }
    RdvConfigObjectControl *control() const { return m_fixture->project->config->control; }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<DockWidgetProperties> m_dock;
    // Belongs to the dock's contents, so it is stale once m_dock has been reset, until make() sets
    // it again.
    ViewingParametersPropertiesWidget *m_panel = nullptr;
    QString m_before;
};

void TestViewingParametersPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestViewingParametersPropertiesWidget::make(int columns, int rows, const QString &control)
{
    // Dock before fixture, since the dock holds on to the fixture's controller.
    m_dock.reset();
    m_fixture.reset(new PropertiesFixture(columns, rows, 6));
    // Tests for null and not for empty: a null string keeps the fixture's own section, while an
    // empty but non-null one clears it.
    if (!control.isNull()) {
        // Replace the control section by the one given.
        QDomNode node = m_fixture->project->config->control->node;
        while (node.hasChildNodes())
            node.removeChild(node.firstChild());
        QDomDocument document;
        // The wrapping element gives the fragment the single root that an XML document needs; only
        // its children are used.
        document.setContent(QStringLiteral("<control>") + control + QStringLiteral("</control>"));
        // importNode makes a copy owned by the project's document. The source child stays where it
        // was, so nextSibling still leads to the next one.
        for (QDomNode child = document.documentElement().firstChild(); !child.isNull(); child = child.nextSibling())
            node.appendChild(node.ownerDocument().importNode(child, true));
    }
    m_dock.reset(new DockWidgetProperties(m_fixture->controller, nullptr));
    m_dock->setActivePanel(PanelViewingParameters, true);
    m_dock->resize(500, 900);
    m_dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dock.data()));
    m_panel = qobject_cast<ViewingParametersPropertiesWidget *>(m_dock->panel(PanelViewingParameters));
    QVERIFY(m_panel);
    // Solo mode is switched off before the loop opens each header, so that the fields of all
    // sections can be reached at the same time.
    m_panel->setSoloMode(false);
    for (ZvCollapseHeader *header : m_panel->headers())
        m_panel->openPropertiesHeader(header);
    // Cleared before the snapshot, so that neither building the panel nor opening its sections
    // counts as an edit.
    m_fixture->controller->clearUndoStack();
    m_before = m_fixture->text();
}

void TestViewingParametersPropertiesWidget::cleanup()
{
    m_dock.reset();
    m_fixture.reset();
}

// Ties each field to its code and undo text. Codes 1, 5 and 7 are not in this table: setAndReset()
// covers 1, zoomOff() covers 5 and zoomUnit() covers 7.
void TestViewingParametersPropertiesWidget::codes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("column") << "startColumn" << 2 << "Modify Default Column";
    QTest::newRow("row") << "startRow" << 3 << "Modify Default Row";
    QTest::newRow("state") << "startState" << 4 << "Modify Default State";
    QTest::newRow("zoom default") << "zoomDefault" << 6 << "Modify Default Zoom";
    QTest::newRow("zoom max") << "zoomMax" << 8 << "Modify Maximum Zoom";
    QTest::newRow("center x") << "centerX" << 9 << "Modify Center X";
    QTest::newRow("center y") << "centerY" << 10 << "Modify Center Y";
    QTest::newRow("auto move") << "autoMove" << 11 << "Modify Auto Move Mode";
    QTest::newRow("pan min") << "panMin" << 12 << "Modify Pan Minimum";
    QTest::newRow("pan max") << "panMax" << 13 << "Modify Pan Maximum";
    QTest::newRow("tilt min") << "tiltMin" << 14 << "Modify Tilt Minimum";
    QTest::newRow("tilt max") << "tiltMax" << 15 << "Modify Tilt Maximum";
    QTest::newRow("control type") << "controlType" << 16 << "Modify Control Type";
    QTest::newRow("wrap h") << "wrapHorizontal" << 17 << "Modify Horizontal Wrap";
    QTest::newRow("reverse h") << "reverseHorizontal" << 18 << "Modify Horizontal Reverse";
    QTest::newRow("wrap v") << "wrapVertical" << 19 << "Modify Vertical Wrap";
    QTest::newRow("reverse v") << "reverseVertical" << 20 << "Modify Vertical Reverse";
    QTest::newRow("swap") << "swap" << 21 << "Modify Swap Horizontal/Vertical";
}

// Makes one user edit per row and expects exactly one step with the listed text and code, which
// undo must reverse completely.
void TestViewingParametersPropertiesWidget::codes()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, text);
    make(8, 3);
    // Room for a step down as well: pan 0..360 and tilt 0..90 are at the ends of the fields.
    control()->setPanMax(300);
    control()->setTiltMin(-10);
    control()->setTiltMax(80);
    // The state field needs somewhere to go: it starts at 0, and the init call below gives the
    // project a second state.
    control()->setStartState(0);
    QVERIFY(m_fixture->project->init(8, 3, 2, 1));
    // The values above bypassed the panel and came after the snapshot in make(), so the fields,
    // the undo stack and m_before are all brought up to date here. With the old snapshot the undo
    // check would compare against the wrong text.
    m_panel->updateValues();
    m_fixture->controller->clearUndoStack();
    m_before = m_fixture->text();

    QWidget *widget = field<QWidget>(name.toLatin1().constData());
    QVERIFY(widget);
    // The kind of widget decides the gesture: a check box is clicked on its indicator, a combo box
    // moves to its next entry, and what remains is a spin box that steps up.
    if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Up);
    }
    QCOMPARE(m_fixture->steps(), QStringList{ text });
    QCOMPARE(m_fixture->code(0), code);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestViewingParametersPropertiesWidget::columnStepsMerge()
{
    make();
    auto *column = field<QSpinBox>("startColumn");
    column->setFocus();
    QTest::keyClick(column, Qt::Key_Up);
    QTest::keyClick(column, Qt::Key_Up);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Default Column") });
    // The fixture starts at column 1, so two presses give 3, and one undo step covers both.
    QCOMPARE(control()->startColumn(), 3);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestViewingParametersPropertiesWidget::setAndReset()
{
    make(8, 2);
    // Starts from column 0, so that Set has a change of column to record.
    control()->setStartColumn(0);
    m_panel->updateValues();
    m_fixture->controller->clearUndoStack();
    m_fixture->project->setCurrentView(5, 1, 0);
    // The label follows setCurrentView by itself, with no updateValues call.
    QCOMPARE(field<QLabel>("currentColumn")->text(), QStringLiteral("5"));
    QTest::mouseClick(field<QToolButton>("set"), Qt::LeftButton);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Default View") });
    QCOMPARE(m_fixture->code(0), 1);
    QCOMPARE(control()->startColumn(), 5);
    QCOMPARE(control()->startRow(), 1);

    // Only the column differs from the stored default now, 5 against 6 with row 1 unchanged. Set
    // then uses the column's own code 2 in place of the code 1 for a whole view.
    m_fixture->project->setCurrentView(6, 1, 0);
    QTest::mouseClick(field<QToolButton>("set"), Qt::LeftButton);
    QCOMPARE(m_fixture->code(1), 2);

    // Reset changes column 6 and row 1 back to 0, two values at once, so the code is 1 again. It
    // also moves the current view there, not just the stored default.
    QTest::mouseClick(field<QToolButton>("reset"), Qt::LeftButton);
    QCOMPARE(m_fixture->code(2), 1);
    QCOMPARE(m_fixture->project->currentColumn, 0);
    QCOMPARE(m_fixture->project->currentRow, 0);
    QCOMPARE(control()->startColumn(), 0);
    QCOMPARE(control()->startRow(), 0);
    QCOMPARE(control()->startState(), 0);
}

void TestViewingParametersPropertiesWidget::zoomUnit()
{
    // The fixture keeps 3 px and a factor of 4; start from the factor.
    make();
    control()->setZoomMaxUnit(ZoomMaxUnitFactor);
    m_panel->updateValues();
    // Taken again because the unit was set after make() made its snapshot.
    m_before = m_fixture->text();
    auto *maximum = field<QDoubleSpinBox>("zoomMax");
    QCOMPARE(maximum->value(), 4.0);
    QCOMPARE(maximum->minimum(), 1.0);
    auto *pixels = field<QRadioButton>("pixels");
    QTest::mouseClick(pixels, Qt::LeftButton, {}, QPoint(5, pixels->height() / 2));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Maximum Zoom Unit") });
    QCOMPARE(m_fixture->code(0), 7);
    // Switching the unit changes range, decimals, suffix and value together. Factor and pixels are
    // stored separately, so the field goes from 4 to 3 while the stored factor stays 4.
    QCOMPARE(maximum->minimum(), 0.1);
    QCOMPARE(maximum->maximum(), 99.0);
    QCOMPARE(maximum->decimals(), 1);
    QCOMPARE(maximum->suffix(), QStringLiteral("px"));
    QCOMPARE(maximum->value(), 3.0);
    QCOMPARE(control()->zoomMax(), 4.0);

    maximum->setFocus();
    QTest::keyClick(maximum, Qt::Key_Up);
    QCOMPARE(m_fixture->code(1), 8);
    // The press raises the pixel value from 3 to 4. The factor also reads 4, but that is its old
    // value, left alone by an edit in the other unit.
    QCOMPARE(control()->zoomMaxPixels(), 4.0);
    QCOMPARE(control()->zoomMax(), 4.0);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestViewingParametersPropertiesWidget::zoomOff()
{
    make();
    auto *zoom = field<QGroupBox>("zoom");
    // The check box of a group box is painted by the style and is no widget of its own, so the
    // style is asked for its rectangle. The title and sub-controls go into the option because the
    // layout is worked out from them.
    QStyleOptionGroupBox option;
    option.initFrom(zoom);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.text = zoom->title();
    const QRect check = zoom->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, zoom);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, check.center());
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Allow Zoom") });
    QCOMPARE(m_fixture->code(0), 5);
    // With zoom off, every field that depends on it has to be disabled; the name is passed along
    // so a failure says which one was not.
    for (const char *name : { "zoomDefault", "factor", "pixels", "zoomMax", "centerX", "centerY", "autoMove" })
        QVERIFY2(!field<QWidget>(name)->isEnabled(), name);
}

void TestViewingParametersPropertiesWidget::panCrossLimit()
{
    make();
    typeAndEnter(field<QDoubleSpinBox>("panMin"), QStringLiteral("30"));
    QCOMPARE(control()->panMin(), 30.0);
    // The new minimum of 30 becomes the lower limit of panMax, so the two cannot cross. Moving
    // that limit must not record a step of its own, hence the count of 1.
    QCOMPARE(field<QDoubleSpinBox>("panMax")->minimum(), 30.0);
    QCOMPARE(m_fixture->stack()->count(), 1);
    QCOMPARE(m_fixture->code(0), 12);
}

void TestViewingParametersPropertiesWidget::missingKeys()
{
    make(8, 1, QString(QLatin1String("")));
    // With no keys stored, the fields have to show defaults: wrap and auto move on, 360 for the
    // pan maximum and 90 for the tilt maximum.
    QVERIFY(field<QCheckBox>("wrapHorizontal")->isChecked());
    QVERIFY(field<QCheckBox>("autoMove")->isChecked());
    QCOMPARE(field<QDoubleSpinBox>("panMax")->value(), 360.0);
    QCOMPARE(field<QDoubleSpinBox>("tiltMax")->value(), 90.0);
    // The label stays blank until a current view is set, which happens at the end of this test.
    QCOMPARE(field<QLabel>("currentColumn")->text(), QString());
    // A maximum in pixels never set shows 2.
    auto *pixels = field<QRadioButton>("pixels");
    // Clicking a radio button that is already checked changes nothing, so the unit is moved to the
    // factor first to make the click on pixels a real switch.
    if (pixels->isChecked())
        QTest::mouseClick(field<QRadioButton>("factor"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(pixels, Qt::LeftButton, {}, QPoint(5, pixels->height() / 2));
    QCOMPARE(field<QDoubleSpinBox>("zoomMax")->value(), 2.0);
    // The unit clicks above may have left steps. They are cleared so that the final count shows
    // only whether changing the view records anything.
    m_fixture->controller->clearUndoStack();
    m_fixture->project->setCurrentView(2, 0, 0);
    QCOMPARE(field<QLabel>("currentColumn")->text(), QStringLiteral("2"));
    QCOMPARE(m_fixture->stack()->count(), 0);
}

void TestViewingParametersPropertiesWidget::rowsFollowGrid()
{
    make(8, 1);
    // With one row and one state, only the column field has a choice to offer, so the row and
    // state fields are hidden.
    QVERIFY(field<QSpinBox>("startColumn")->isVisibleTo(m_panel));
    QVERIFY(!field<QSpinBox>("startRow")->isVisibleTo(m_panel));
    QVERIFY(!field<QLabel>("rowLabel")->isVisibleTo(m_panel));
    QVERIFY(!field<QSpinBox>("startState")->isVisibleTo(m_panel));
    QVERIFY(m_fixture->project->init(8, 2, 1, 1));
    // Sent by hand after the grid has grown to two rows; the panel shows the row field and its
    // label in answer, without an undo step.
    emit m_fixture->project->inputModified(false);
    QVERIFY(field<QSpinBox>("startRow")->isVisibleTo(m_panel));
    QVERIFY(field<QLabel>("rowLabel")->isVisibleTo(m_panel));
    QCOMPARE(m_fixture->stack()->count(), 0);
}

void TestViewingParametersPropertiesWidget::defaultViewInsideGrid()
{
    make(120, 1);
    m_fixture->project->setCurrentView(110, 0, 0);
    QTest::mouseClick(field<QToolButton>("set"), Qt::LeftButton);
    QCOMPARE(control()->startColumn(), 110);
    // Columns count from 0, so a grid of 120 ends at 119.
    QCOMPARE(field<QSpinBox>("startColumn")->maximum(), 119);

    // Stored outside the grid: shown clamped, kept by edits of other fields.
    control()->setStartColumn(150);
    m_panel->updateValues();
    QCOMPARE(field<QSpinBox>("startColumn")->value(), 119);
    QTest::mouseClick(field<QCheckBox>("swap"), Qt::LeftButton, {}, QPoint(5, 5));
    // Only the last step is compared, because Set has already recorded one before it.
    QCOMPARE(m_fixture->steps().last(), QStringLiteral("Modify Swap Horizontal/Vertical"));
    QCOMPARE(control()->startColumn(), 150);
}

// Fractions of the stored centre are shown, and showing them records nothing; a typed fraction
// is stored as typed.
void TestViewingParametersPropertiesWidget::centreShownAsStored()
{
    // Centre values are given as XML, so the test starts from fractions that are read from the
    // document and not typed.
    make(8, 1, QStringLiteral("<centerx>0.1</centerx><centery>-0.05</centery>"));
    auto *x = field<QDoubleSpinBox>("centerX");
    auto *y = field<QDoubleSpinBox>("centerY");
    QVERIFY(x && y);
    // The expected text is built with the locale, as the decimal separator in the field depends on
    // it; the same goes for the text typed below.
    QCOMPARE(x->text(), QLocale().toString(0.1, 'f', 2));
    QCOMPARE(y->text(), QLocale().toString(-0.05, 'f', 2));
    QCOMPARE(m_fixture->stack()->count(), 0);
    typeAndEnter(x, QLocale().toString(12.25, 'f', 2));
    QCOMPARE(control()->centerX(), 12.25);
    // Typing x must leave y at its exact fraction, and the single step below confirms that no
    // change to y was recorded.
    QCOMPARE(control()->centerY(), -0.05);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Center X") });
}
QTEST_MAIN(TestViewingParametersPropertiesWidget)
#include "tst_viewingparameterspropertieswidget.moc"
