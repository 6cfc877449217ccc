/*
 * Edits the viewing parameters of an object project in three groups: default view with zoom,
 * viewing limits and control. updateValues() copies the config into the widgets, and the value
 * widgets report back to one slot, slotViewingParametersEdited(). That slot does not ask which
 * widget changed; it compares the widgets with the config and sends a record with the differences
 * to the controller. The m_updating flag is shared by the methods that set widgets from code,
 * because their change signals would otherwise look like edits. The Reset and Set buttons use it
 * to fold several changes into one step.
 */
#include "properties/viewingparameterspropertieswidget.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvviewingparameters.h"
#include "properties/propswidgets.h"
#include "widgets/zvcollapseheader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Returns the widget it was given, so creation, naming and assignment fit in one expression. The
// text is read as Latin-1, so names should be plain ASCII.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Puts the widgets side by side in a holder without margins, which becomes their parent. The
// stretch at the end keeps them on the left instead of spreading them over the grid cell.
QWidget *rowOf(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return holder;
}

// Creates a spin box with its limits, precision and suffix in place before the caller connects it,
// so the setup itself causes no edit.
QDoubleSpinBox *doubleBox(QWidget *parent, const char *name, double minimum, double maximum, int decimals,
                          const QString &suffix = {})
{
    auto *box = named(new QDoubleSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setSingleStep(1);
    box->setSuffix(suffix);
    // A typed number is one edit, taken on Return or when the field is left.
    box->setKeyboardTracking(false);
    return box;
}

// Compares with a relative tolerance of one part in 1e12, which absorbs rounding noise. For 50 and
// 50.000000000001 the left side is about 1 and the right side 50, so they are equal. Zero equals
// only zero, since the smaller magnitude is then 0.
bool fuzzyEqual(double a, double b) { return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)); }

// What the box shows for a stored value: clamped to its range and rounded to its decimals.
bool showsStored(const QDoubleSpinBox *box, double stored)
{
    // With two decimals the scale is 100, so a stored 123.456 becomes 12345.6, rounds to 12346 and
    // is expected as 123.46. A stored 120 in a box limited to 99 is expected as 99. Neither counts
    // as an edit.
    const double scale = std::pow(10.0, box->decimals());
    const double shown = std::round(std::clamp(stored, box->minimum(), box->maximum()) * scale) / scale;
    return fuzzyEqual(box->value(), shown);
}

// Integer version: the fraction is cut off and the result clamped. With four columns the range is
// 0 to 3, so a stored 7 is shown as 3 and still counts as unchanged.
bool showsStored(const QSpinBox *box, double stored)
{
    return box->value() == std::clamp(int(std::trunc(stored)), box->minimum(), box->maximum());
}

} // namespace

ViewingParametersPropertiesWidget::ViewingParametersPropertiesWidget(
    QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : PropsPanel(controller, parent)
{
    // Must exist before setupPanels(), which adds the Factor and Pixels buttons to it.
    m_unitGroup = new QButtonGroup(this);
    m_unitGroup->setExclusive(true);
    setupPanels();
    // Fills the widgets after all panels are built, since updateValues() writes to widgets of the
    // three groups without null checks.
    updateValues();
    if (const ZvObjectProjectSPtr project = m_project.toStrongRef()) {
        // A change of the current view only refreshes the labels of the current position. The
        // three signals below reload the fields from the config.
        connect(project.data(), &ZvObjectProject::currentViewChanged, this,
                &ViewingParametersPropertiesWidget::viewerChanged);
        connect(project.data(), &ZvObjectProject::objectProjectChanged, this,
                &ViewingParametersPropertiesWidget::updateValues);
        connect(project.data(), &ZvObjectProject::viewingParametersUpdated, this,
                &ViewingParametersPropertiesWidget::updateValues);
        connect(project.data(), &ZvObjectProject::inputModified, this,
                &ViewingParametersPropertiesWidget::updateValues);
    }
}

ViewingParametersPropertiesWidget::~ViewingParametersPropertiesWidget()
{
    // A focused field must not send its last edit into a half-destroyed panel.
    m_updating = true;
    // The child widgets are deleted later by the base class, when this class's members no longer
    // exist and the flag above can protect nothing. Cutting their connections to the panel now
    // keeps late signals from reaching its slots.
    for (QObject *child : findChildren<QWidget *>())
        child->disconnect(this);
}

// The groups appear in the order of these calls, and the final stretch keeps them at the top when
// the panel is taller than its content.
void ViewingParametersPropertiesWidget::setupPanels()
{
    addDefaultViewPanel();
    addViewingLimitsPanel();
    addControlPanel();
    m_layout->addStretch();
}

// Creates a collapsible section and returns the empty grid of its content widget. Callers get that
// widget back through grid->parentWidget() and use it as the parent of their controls.
QGridLayout *ViewingParametersPropertiesWidget::addGroup(const QString &title)
{
    auto *content = new QWidget(this);
    auto *grid = new QGridLayout(content);
    auto *header = new ZvCollapseHeader(title, content, this);
    m_layout->addWidget(header);
    m_layout->addWidget(content);
    header->show();
    addPropertiesHeader(header, false);
    return grid;
}

// Lays out the default position next to the current one, then the zoom box, and connects the
// controls last, after their ranges and texts are set.
void ViewingParametersPropertiesWidget::addDefaultViewPanel()
{
    QGridLayout *grid = addGroup(tr("Default View"));
    QWidget *c = grid->parentWidget();
    grid->setColumnStretch(3, 2);

    grid->addWidget(new QLabel(tr("Default"), c), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(tr("Current"), c), 0, 2, Qt::AlignHCenter);
    m_startColumn = named(new QSpinBox(c), "startColumn");
    m_currentColumn = named(new QLabel(c), "currentColumn");
    grid->addWidget(new QLabel(tr("Column:"), c), 1, 0);
    grid->addWidget(m_startColumn, 1, 1);
    grid->addWidget(m_currentColumn, 1, 2, Qt::AlignRight);
    m_rowLabel = named(new QLabel(tr("Row:"), c), "rowLabel");
    m_startRow = named(new QSpinBox(c), "startRow");
    m_currentRow = named(new QLabel(c), "currentRow");
    grid->addWidget(m_rowLabel, 2, 0);
    grid->addWidget(m_startRow, 2, 1);
    grid->addWidget(m_currentRow, 2, 2, Qt::AlignRight);
    m_stateLabel = named(new QLabel(tr("State:"), c), "stateLabel");
    m_startState = named(new QSpinBox(c), "startState");
    m_currentState = named(new QLabel(c), "currentState");
    grid->addWidget(m_stateLabel, 3, 0);
    grid->addWidget(m_startState, 3, 1);
    grid->addWidget(m_currentState, 3, 2, Qt::AlignRight);

    // Captures the content widget by value and is used only within this method, for the three
    // buttons below.
    const auto toolButton = [c](const QString &text, const QString &tip, const char *name) {
        auto *button = named(new QToolButton(c), name);
        button->setText(text);
        button->setToolTip(tip);
        return button;
    };
    QToolButton *reset = toolButton(tr("Reset"), tr("Reset default view"), "reset");
    QToolButton *goTo = toolButton(tr("Go To"), tr("Go to default view"), "goTo");
    QToolButton *set = toolButton(tr("Set"), tr("Apply current view as default view"), "set");
    grid->addWidget(reset, 4, 0, Qt::AlignRight);
    grid->addWidget(goTo, 4, 1, Qt::AlignRight);
    grid->addWidget(set, 4, 2, Qt::AlignRight);
    grid->addItem(new QSpacerItem(10, 10), 5, 0);

    m_zoom = named(new QGroupBox(tr("Zoom"), c), "zoom");
    // The check box in the group's title is the allow-zoom setting itself; Qt also disables the
    // controls inside the group while it is unchecked.
    m_zoom->setCheckable(true);
    auto *zoomGrid = new QGridLayout(m_zoom);
    m_zoomDefault = doubleBox(m_zoom, "zoomDefault", 1, 99, 2);
    zoomGrid->addWidget(new QLabel(tr("Default:"), m_zoom), 0, 0);
    zoomGrid->addWidget(rowOf(m_zoom, { m_zoomDefault }), 0, 1);
    m_factor = named(new QRadioButton(tr("Factor"), m_zoom), "factor");
    m_pixels = named(new QRadioButton(tr("Pixels"), m_zoom), "pixels");
    // The two radio buttons join one group so that a single buttonClicked connection covers both
    // and only one can be checked.
    m_unitGroup->addButton(m_factor);
    m_unitGroup->addButton(m_pixels);
    zoomGrid->addWidget(new QLabel(tr("Max Zoom in:"), m_zoom), 1, 0);
    zoomGrid->addWidget(rowOf(m_zoom, { m_factor, m_pixels }), 1, 1, 1, 2);
    // These limits are provisional: slotMaxZoomUnitChanged() sets range and suffix again for the
    // unit in use.
    m_zoomMax = doubleBox(m_zoom, "zoomMax", 1, 99, 1);
    zoomGrid->addWidget(new QLabel(tr("Maximum:"), m_zoom), 2, 0);
    zoomGrid->addWidget(rowOf(m_zoom, { m_zoomMax }), 2, 1);
    // Pixels from the picture's centre; stored values may have fractions, shown as stored.
    m_centerX = doubleBox(m_zoom, "centerX", -9999, 9999, 2);
    m_centerY = doubleBox(m_zoom, "centerY", -9999, 9999, 2);
    for (QDoubleSpinBox *box : { m_centerX, m_centerY })
        box->setSingleStep(10);
    zoomGrid->addWidget(new QLabel(tr("Center:"), m_zoom), 3, 0);
    zoomGrid->addWidget(rowOf(m_zoom, { m_centerX, m_centerY }), 3, 1);
    m_autoMove = named(new QCheckBox(tr("Auto move mode"), m_zoom), "autoMove");
    zoomGrid->addWidget(new QLabel(tr("Move:"), m_zoom), 4, 0);
    zoomGrid->addWidget(m_autoMove, 4, 1);
    grid->addWidget(m_zoom, 6, 0, 1, 4);

    // These boxes are not made by doubleBox(), so keyboard tracking is switched off here as well.
    // With it on, typing 12 would report 1 and then 12 as two edits.
    for (QSpinBox *box : { m_startColumn, m_startRow, m_startState }) {
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this, &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    }
    for (QDoubleSpinBox *box : { m_zoomDefault, m_zoomMax, m_centerX, m_centerY })
        connect(box, &QDoubleSpinBox::valueChanged, this,
                &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    connect(m_zoom, &QGroupBox::toggled, this, &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    // Unlike a toggled signal, buttonClicked is not emitted when updateValues() calls
    // setChecked(), and one click gives one call although two buttons change state.
    connect(m_unitGroup, &QButtonGroup::buttonClicked, this,
            &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    connect(m_autoMove, &QCheckBox::stateChanged, this,
            &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    connect(reset, &QToolButton::clicked, this, &ViewingParametersPropertiesWidget::slotResetViewingParams);
    connect(goTo, &QToolButton::clicked, this, &ViewingParametersPropertiesWidget::slotGotoViewingParams);
    connect(set, &QToolButton::clicked, this, &ViewingParametersPropertiesWidget::slotSetViewingParams);
}

// Creates the pan and tilt limits with their full ranges. updateValues() later narrows each box so
// that a minimum cannot pass its maximum.
void ViewingParametersPropertiesWidget::addViewingLimitsPanel()
{
    QGridLayout *grid = addGroup(tr("Viewing Limits"));
    QWidget *c = grid->parentWidget();
    const QString degree = QStringLiteral("\u00b0");
    m_panMin = doubleBox(c, "panMin", 0, 360, 2, degree);
    m_panMax = doubleBox(c, "panMax", 0, 360, 2, degree);
    m_tiltMin = doubleBox(c, "tiltMin", -90, 90, 2, degree);
    m_tiltMax = doubleBox(c, "tiltMax", -90, 90, 2, degree);
    grid->addWidget(new QLabel(tr("Pan Range:"), c), 0, 0);
    grid->addWidget(rowOf(c, { m_panMin, new QLabel(QStringLiteral(" - "), c), m_panMax }), 0, 1);
    grid->addWidget(new QLabel(tr("Tilt Range:"), c), 1, 0);
    grid->addWidget(rowOf(c, { m_tiltMin, new QLabel(QStringLiteral(" - "), c), m_tiltMax }), 1, 1);
    for (QDoubleSpinBox *box : { m_panMin, m_panMax, m_tiltMin, m_tiltMax })
        connect(box, &QDoubleSpinBox::valueChanged, this,
                &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
}

// Builds the control type list and the wrap, reverse and swap check boxes. The combo box is filled
// before it is connected, because adding the first item changes the current index and would be
// reported as an edit.
void ViewingParametersPropertiesWidget::addControlPanel()
{
    QGridLayout *grid = addGroup(tr("Control"));
    QWidget *c = grid->parentWidget();
    grid->setRowStretch(6, 2);
    grid->setColumnStretch(5, 2);
    m_controlType = named(new QComboBox(c), "controlType");
    m_controlType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each entry carries its enum value as item data. Reading and selecting both go through that
    // data, so the order of the list can change without altering what is stored.
    for (ObjectControlType type : { ControlTypeGrabber, ControlTypeAbsolute, ControlTypeJoystick })
        m_controlType->addItem(objectControlTypeName.value(type), int(type));
    grid->addWidget(new QLabel(tr("Type:"), c), 0, 0);
    grid->addWidget(rowOf(c, { m_controlType }), 0, 1, 1, 2);
    m_wrapHorizontal = named(new QCheckBox(tr("wrap"), c), "wrapHorizontal");
    m_reverseHorizontal = named(new QCheckBox(tr("reverse"), c), "reverseHorizontal");
    m_wrapVertical = named(new QCheckBox(tr("wrap"), c), "wrapVertical");
    m_reverseVertical = named(new QCheckBox(tr("reverse"), c), "reverseVertical");
    m_swap = named(new QCheckBox(tr("horizontal/vertical"), c), "swap");
    grid->addWidget(new QLabel(tr("Horizontal:"), c), 1, 0);
    grid->addWidget(m_wrapHorizontal, 1, 1, 1, 2);
    grid->addWidget(m_reverseHorizontal, 2, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Vertical:"), c), 3, 0);
    grid->addWidget(m_wrapVertical, 3, 1, 1, 2);
    grid->addWidget(m_reverseVertical, 4, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Swap:"), c), 5, 0);
    grid->addWidget(m_swap, 5, 1, 1, 2);
    connect(m_controlType, &QComboBox::currentIndexChanged, this,
            &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    for (QCheckBox *box : { m_wrapHorizontal, m_reverseHorizontal, m_wrapVertical, m_reverseVertical, m_swap })
        connect(box, &QCheckBox::stateChanged, this, &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
}

// Copies the config into the widgets. It also runs after an edit, when the project reports updated
// parameters, and so brings the ranges and the zoom unit in line with what was stored.
void ViewingParametersPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // The setters below emit change signals into slotViewingParametersEdited(), which would
    // compare half-filled widgets with the config. The flag blocks that, and any return added
    // further down has to clear it first.
    m_updating = true;
    setEnabled(bool(project->config));
    if (!project->config) {
        m_updating = false;
        return;
    }
    const RdvConfigObjectControl *control = project->config->control;
    // The default view lies inside the grid.
    m_startColumn->setRange(0, std::max(0, project->columns - 1));
    // Rows count from 0, so 5 rows give the range 0 to 4. With no rows the upper limit is max(0,
    // -1), which is 0, and the range stays valid. The ranges are set before the values because
    // setValue() clamps to the current range.
    m_startRow->setRange(0, std::max(0, project->rows - 1));
    m_startState->setRange(0, std::max(0, project->states - 1));
    m_startColumn->setValue(control->startColumn());
    const bool rows = project->rows > 1;
    m_startRow->setValue(control->startRow());
    // With a single row there is nothing to choose, so the label and both row fields are hidden,
    // though the value is still loaded and compared. The casts give the list one element type.
    for (QWidget *widget : { static_cast<QWidget *>(m_rowLabel), static_cast<QWidget *>(m_startRow),
                             static_cast<QWidget *>(m_currentRow) })
        widget->setVisible(rows);
    const bool states = project->states > 1;
    m_startState->setValue(control->startState());
    for (QWidget *widget : { static_cast<QWidget *>(m_stateLabel), static_cast<QWidget *>(m_startState),
                             static_cast<QWidget *>(m_currentState) })
        widget->setVisible(states);

    m_zoom->setChecked(control->allowZoom());
    setDoubleSpinBoxNewValue(m_zoomDefault, control->zoomDefault());
    // The unit has to be checked before slotMaxZoomUnitChanged() is called, because that method
    // reads the radio button to choose the range and the stored number.
    if (control->zoomMaxUnit() != ZoomMaxUnitFactor)
        m_pixels->setChecked(true);
    else
        m_factor->setChecked(true);
    slotMaxZoomUnitChanged();
    setDoubleSpinBoxNewValue(m_centerX, control->centerX());
    setDoubleSpinBoxNewValue(m_centerY, control->centerY());
    m_autoMove->setChecked(control->autoMoveMode());

    // Widen first so that the stored values fit, then narrow to the cross limits.
    m_panMin->setRange(0, 360);
    // The ranges still hold the limits of the previous values. If the pan minimum had been capped
    // at 90 and the config now says 120, setting it without widening would show 90.
    m_panMax->setRange(0, 360);
    m_tiltMin->setRange(-90, 90);
    m_tiltMax->setRange(-90, 90);
    setDoubleSpinBoxNewValue(m_panMin, control->panMin());
    setDoubleSpinBoxNewValue(m_panMax, control->panMax());
    setDoubleSpinBoxNewValue(m_tiltMin, control->tiltMin());
    setDoubleSpinBoxNewValue(m_tiltMax, control->tiltMax());
    // For a stored pan range of 30 to 200 the minimum box now accepts 0 to 200 and the maximum box
    // 30 to 360. The limits come from the config, so they follow once an edit has been stored and
    // this method runs again.
    m_panMin->setMaximum(control->panMax());
    m_panMax->setMinimum(control->panMin());
    m_tiltMin->setMaximum(control->tiltMax());
    m_tiltMax->setMinimum(control->tiltMin());

    // findData() gives -1 for a type that is not in the list, which leaves the combo box without a
    // selection; the edit slot skips that state.
    m_controlType->setCurrentIndex(m_controlType->findData(int(control->controlType())));
    m_wrapHorizontal->setChecked(control->wrapHorizontal());
    m_reverseHorizontal->setChecked(control->reverseHorizontal());
    m_wrapVertical->setChecked(control->wrapVertical());
    m_reverseVertical->setChecked(control->reverseVertical());
    m_swap->setChecked(control->swapVerticalHorizontal());
    m_updating = false;
}

// One spin box serves two stored numbers, a factor and a pixel value, and this method switches it
// between them. It changes range and value without setting m_updating itself, so it relies on
// updateValues(), its caller, to hold back the change signals.
void ViewingParametersPropertiesWidget::slotMaxZoomUnitChanged()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    const RdvConfigObjectControl *control = project->config->control;
    if (m_factor->isChecked()) {
        m_zoomMax->setRange(1, 99);
        m_zoomMax->setDecimals(1);
        m_zoomMax->setSuffix(QString());
        m_zoomMax->setValue(control->zoomMax());
    } else {
        // The range goes first here too, so that the pixel value is clamped to the limits of its
        // own unit and not to those of the factor.
        m_zoomMax->setRange(0.1, 99);
        m_zoomMax->setDecimals(1);
        m_zoomMax->setSuffix(QStringLiteral("px"));
        m_zoomMax->setValue(control->zoomMaxPixels());
    }
}

// Common end of the value widgets' signals and of Reset and Set. It checks the fields one after
// another against the config, copies differing ones into a record and sends that as one step.
void ViewingParametersPropertiesWidget::slotViewingParametersEdited()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (m_updating || !project || !project->config)
        return;
    const RdvConfigObjectControl *control = project->config->control;
    // Starts as the stored record: a field that shows its stored value (clamped to the
    // field's range) keeps that value, so an edit never writes what the user did not touch.
    auto record = std::make_unique<ZvViewingParameters>(project);
    ViewingParametersProperty code = VpNone;
    QString text;
    // Remembers which property names the step. A later call replaces an earlier one, so when
    // several fields differ, the last check that matches decides both code and text.
    const auto found = [&code, &text](ViewingParametersProperty property, const QString &undoText) {
        code = property;
        text = undoText;
    };

    // Counts how many parts of the position differ, because Set and Reset can change up to three
    // at once while a typed edit changes one.
    int viewChanges = 0;
    if (!showsStored(m_startRow, control->startRow())) {
        record->startRow = m_startRow->value();
        found(VpStartRow, tr("Modify Default Row"));
        ++viewChanges;
    }
    if (!showsStored(m_startColumn, control->startColumn())) {
        record->startColumn = m_startColumn->value();
        found(VpStartColumn, tr("Modify Default Column"));
        ++viewChanges;
    }
    if (!showsStored(m_startState, control->startState())) {
        record->startState = m_startState->value();
        found(VpStartState, tr("Modify Default State"));
        ++viewChanges;
    }
    // If Set moves the default from row 0, column 0 to row 1, column 5, the count is 2 and the
    // step is named after the whole view instead of the column. This has to follow the three
    // position checks directly, so that it does not replace the name of a later match.
    if (viewChanges > 1)
        found(VpDefaultView, tr("Modify Default View"));

    if (m_zoom->isChecked() != control->allowZoom()) {
        record->allowZoom = m_zoom->isChecked();
        found(VpAllowZoom, tr("Modify Allow Zoom"));
    }
    if (!showsStored(m_zoomDefault, control->zoomDefault())) {
        record->zoomDefault = m_zoomDefault->value();
        found(VpZoomDefault, tr("Modify Default Zoom"));
    }
    const ZoomMaxUnit unit = m_factor->isChecked() ? ZoomMaxUnitFactor : ZoomMaxUnitPixels;
    // When the unit has just been switched, the box still shows the number of the old unit.
    // Comparing it with the other unit's stored value would report a change the user did not make,
    // so the maximum is checked only if the unit is the stored one.
    if (unit != control->zoomMaxUnit()) {
        record->zoomMaxUnit = unit;
        found(VpZoomMaxUnit, tr("Modify Maximum Zoom Unit"));
    } else {
        const double stored = unit == ZoomMaxUnitPixels ? control->zoomMaxPixels() : control->zoomMax();
        if (!showsStored(m_zoomMax, stored)) {
            record->zoomMax = m_zoomMax->value();
            found(VpZoomMax, tr("Modify Maximum Zoom"));
        }
    }
    // The centre fields show two decimals, so a stored 10.004 appears as 10.00 and is left alone
    // in the record with its full precision.
    if (!showsStored(m_centerX, control->centerX())) {
        record->centerX = m_centerX->value();
        found(VpCenterX, tr("Modify Center X"));
    }
    if (!showsStored(m_centerY, control->centerY())) {
        record->centerY = m_centerY->value();
        found(VpCenterY, tr("Modify Center Y"));
    }
    if (m_autoMove->isChecked() != control->autoMoveMode()) {
        record->autoMoveMode = m_autoMove->isChecked();
        found(VpAutoMoveMode, tr("Modify Auto Move Mode"));
    }
    // No check for crossed limits is needed at this point: updateValues() has bounded each box by
    // the stored value of its partner.
    if (!showsStored(m_panMin, control->panMin())) {
        record->panMin = m_panMin->value();
        found(VpPanMin, tr("Modify Pan Minimum"));
    }
    if (!showsStored(m_panMax, control->panMax())) {
        record->panMax = m_panMax->value();
        found(VpPanMax, tr("Modify Pan Maximum"));
    }
    if (!showsStored(m_tiltMin, control->tiltMin())) {
        record->tiltMin = m_tiltMin->value();
        found(VpTiltMin, tr("Modify Tilt Minimum"));
    }
    if (!showsStored(m_tiltMax, control->tiltMax())) {
        record->tiltMax = m_tiltMax->value();
        found(VpTiltMax, tr("Modify Tilt Maximum"));
    }
    // Without a selection currentData() is invalid and toInt() yields 0, which would be read as a
    // control type, so a negative index is excluded first.
    if (m_controlType->currentIndex() >= 0 && m_controlType->currentData().toInt() != int(control->controlType())) {
        record->controlType = ObjectControlType(m_controlType->currentData().toInt());
        found(VpControlType, tr("Modify Control Type"));
    }
    // The field parameter is a reference into the record, so it is written only when the box
    // differs from the stored flag. It goes through found() like the checks above, and a flag
    // therefore takes precedence over them in naming the step.
    const auto flag = [&](QCheckBox *box, bool stored, bool &field, ViewingParametersProperty property,
                          const QString &undoText) {
        if (box->isChecked() != stored) {
            field = box->isChecked();
            found(property, undoText);
        }
    };
    flag(m_wrapHorizontal, control->wrapHorizontal(), record->wrapHorizontal, VpWrapHorizontal,
         tr("Modify Horizontal Wrap"));
    flag(m_reverseHorizontal, control->reverseHorizontal(), record->reverseHorizontal, VpReverseHorizontal,
         tr("Modify Horizontal Reverse"));
    flag(m_wrapVertical, control->wrapVertical(), record->wrapVertical, VpWrapVertical, tr("Modify Vertical Wrap"));
    flag(m_reverseVertical, control->reverseVertical(), record->reverseVertical, VpReverseVertical,
         tr("Modify Vertical Reverse"));
    flag(m_swap, control->swapVerticalHorizontal(), record->swapVerticalHorizontal, VpSwapVerticalHorizontal,
         tr("Modify Swap Horizontal/Vertical"));

    // Nothing differs from what the config would show, for example after Reset on a default view
    // that is already 0, 0, 0. No step is sent and the unique_ptr frees the record.
    if (code == VpNone)
        return;
    // Ownership leaves the unique_ptr only inside this branch; if the controller is gone,
    // release() is not reached and the record is freed on return.
    if (const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef())
        controller->slotModifyViewingParameters(record.release(), code, text);
}

// Shows the current position with the same zero-based numbers as the default boxes, so the two
// columns of the panel can be compared directly. It touches labels only and needs no m_updating
// guard.
void ViewingParametersPropertiesWidget::viewerChanged()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    m_currentColumn->setText(QString::number(project->currentColumn));
    m_currentRow->setText(QString::number(project->currentRow));
    m_currentState->setText(QString::number(project->currentState));
}

// Goes to the position shown in the boxes, not the one in the config. Reset depends on this, as it
// calls here before its new values are stored.
void ViewingParametersPropertiesWidget::slotGotoViewingParams()
{
    if (const ZvObjectProjectSPtr project = m_project.toStrongRef())
        project->setCurrentView(m_startColumn->value(), m_startRow->value(), m_startState->value());
}

void ViewingParametersPropertiesWidget::slotResetViewingParams()
{
    // Three setValue() calls would otherwise send up to three separate edits. With the flag set
    // they pass silently, and the explicit call at the end compares the boxes once and sends one
    // step.
    m_updating = true;
    m_startRow->setValue(0);
    m_startColumn->setValue(0);
    m_startState->setValue(0);
    // Runs while the flag is still set, so signals caused by moving the view cannot start an edit
    // before the final comparison.
    slotGotoViewingParams();
    m_updating = false;
    slotViewingParametersEdited();
}

// Takes the current view as the new default: the boxes are filled under the flag, then stored with
// one call as in Reset. The view itself does not move.
void ViewingParametersPropertiesWidget::slotSetViewingParams()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    m_updating = true;
    m_startColumn->setValue(project->currentColumn);
    m_startRow->setValue(project->currentRow);
    m_startState->setValue(project->currentState);
    m_updating = false;
    slotViewingParametersEdited();
}
