/*
 * Shows the transformations of a project and sends user changes to the controller. For a 3D model
 * these are translation, rotation and scale; for other input they are whole-number offsets of the
 * current grid position and its row. updateValues fills the fields from the config when the
 * transformations or the current view change, and slotPropertyEdited compares all fields of the
 * active kind with the config to find out what was edited. Four buttons switch viewer modes of
 * which at most one is on. m_updating is shared by both paths and mutes slotPropertyEdited and
 * modeToggled.
 */
#include "properties/transformationpropertieswidget.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransform3d.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/model/zvobjectproject.h"
#include "properties/focusspinbox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Gives null if the project, its config or the image processing part is missing, so callers need
// one test before they read the transform.
RdvConfigObjectTransform *transformOf(const ZvObjectProjectSPtr &project)
{
    return project && project->config && project->config->imageProcessing ? project->config->imageProcessing->transform
                                                                          : nullptr;
}

// The tolerance is relative to the smaller magnitude: 100 and 100.01 differ, as 0.01 * 1e12 is far
// above 100. Against 0 the right side is 0, so only an exact 0 is equal.
bool fuzzyEqual(double a, double b) { return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)); }

// A stored value outside the field's range shows clamped and counts as unchanged: the
// stored value goes out again instead of the clamped one.
int takeInt(const QSpinBox *box, int stored)
{
    // With a range of -10000 to 10000, a stored 12000 shows as 10000. As long as the box says
    // 10000 the result is 12000; once the user sets 9999, the result is 9999.
    return box->value() == std::clamp(stored, box->minimum(), box->maximum()) ? stored : box->value();
}

// Repeats what the box does to a stored value, clamping and rounding, to tell whether the user
// changed it. With two decimals a stored 1.23456 becomes 123.456, then 123, then 1.23; if the box
// shows 1.23, the full 1.23456 is returned and no precision is lost.
double takeDouble(const QDoubleSpinBox *box, double stored)
{
    const double scale = std::pow(10.0, box->decimals());
    const double shown = std::round(std::clamp(stored, box->minimum(), box->maximum()) * scale) / scale;
    return fuzzyEqual(box->value(), shown) ? stored : box->value();
}

// Translation X, Y, Z, then rotation X, Y, Z, then scale. The field arrays in updateValues and
// slotPropertyEdited use the same order and must change with it. The initial values stand for a
// model without stored data: no shift, no turn, scale 1.
struct Stored3d
{
    std::array<double, 7> values{ 0, 0, 0, 0, 0, 0, 1 };
};

Stored3d stored3d(const RdvConfigObjectTransform *transform)
{
    Stored3d stored;
    const RdvConfigObjectTransform3D *model = transform ? transform->transform3d : nullptr;
    if (!model)
        return stored;
    // This assignment overwrites all seven entries, so it has to come before rotation and scale
    // are filled in.
    if (model->translation)
        stored.values = { model->translation->x(), model->translation->y(), model->translation->z(), 0, 0, 0, 1 };
    if (model->rotation) {
        stored.values[3] = model->rotation->x();
        stored.values[4] = model->rotation->y();
        stored.values[5] = model->rotation->z();
    }
    stored.values[6] = model->scale();
    return stored;
}

} // namespace

TransformationPropertiesWidget::TransformationPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller,
                                                               QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    const ZvObjectProjectSPtr current = project();
    m_layout = new QVBoxLayout;

    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("enable"));
    // Set before the signal is connected: slotPropertyEdited reads nearly all the other fields,
    // and their pointers are not filled yet.
    if (const RdvConfigObjectTransform *transform = transformOf(current))
        m_enable->setChecked(transform->enable());
    connect(m_enable, &QCheckBox::stateChanged, this, &TransformationPropertiesWidget::slotPropertyEdited);
    auto *enableRow = new QHBoxLayout;
    enableRow->addWidget(m_enable);
    enableRow->addStretch();
    m_layout->addLayout(enableRow);
    m_layout->addSpacing(10);

    // The fields and buttons are created as children of the panel. Once the row is part of a group
    // box's layout, Qt makes them children of that box, so updateControls can hide or disable the
    // whole group through the box.
    const auto xyRow = [this](QWidget *parent, FocusSpinBox *x, FocusSpinBox *y, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("X:"), parent));
        row->addWidget(x);
        row->addSpacing(10);
        row->addWidget(new QLabel(tr("Y:"), parent));
        row->addWidget(y);
        row->addStretch();
        row->addWidget(button);
        return row;
    };

    m_individualBox = new QGroupBox(tr("Individual Offset"), this);
    m_individualBox->setObjectName(QStringLiteral("individualBox"));
    m_individualX = offsetBox("individualX");
    m_individualY = offsetBox("individualY");
    m_individualMode = modeButton("individualMode", tr("Toggle individual offset mode in viewer."));
    m_individualBox->setLayout(xyRow(m_individualBox, m_individualX, m_individualY, m_individualMode));
    m_layout->addWidget(m_individualBox);

    m_dewobbleBox = new QGroupBox(tr("Dewobble"), this);
    m_dewobbleBox->setObjectName(QStringLiteral("dewobbleBox"));
    auto *dewobble = new QVBoxLayout(m_dewobbleBox);
    m_anchorImage = offsetBox("anchorImage");
    // Holds only 0 until updateValues sets the range from the number of columns. With wrapping,
    // stepping up from the last column leads back to 0.
    m_anchorImage->setRange(0, 0);
    m_anchorImage->setWrapping(true);
    auto *anchorForm = new QFormLayout;
    auto *anchorRow = new QHBoxLayout;
    anchorRow->addWidget(m_anchorImage);
    anchorRow->addStretch();
    anchorForm->addRow(tr("Anchor Image:"), anchorRow);
    dewobble->addLayout(anchorForm);
    dewobble->addSpacing(10);
    dewobble->addWidget(new QLabel(tr("Offset Major:"), m_dewobbleBox));
    m_majorX = offsetBox("majorX");
    m_majorY = offsetBox("majorY");
    m_majorMode = modeButton("majorMode", tr("Toggle dewobble major axis mode in viewer."));
    dewobble->addLayout(xyRow(m_dewobbleBox, m_majorX, m_majorY, m_majorMode));
    dewobble->addWidget(new QLabel(tr("Offset Minor:"), m_dewobbleBox));
    m_minorX = offsetBox("minorX");
    m_minorY = offsetBox("minorY");
    m_minorMode = modeButton("minorMode", tr("Toggle dewobble minor axis mode in viewer."));
    dewobble->addLayout(xyRow(m_dewobbleBox, m_minorX, m_minorY, m_minorMode));
    m_layout->addWidget(m_dewobbleBox);

    m_rowOffsetBox = new QGroupBox(tr("Row Offset"), this);
    m_rowOffsetBox->setObjectName(QStringLiteral("rowOffsetBox"));
    m_rowX = offsetBox("rowX");
    m_rowY = offsetBox("rowY");
    m_rowOffsetMode = modeButton("rowOffsetMode", tr("Toggle row offset mode in viewer."));
    m_rowOffsetBox->setLayout(xyRow(m_rowOffsetBox, m_rowX, m_rowY, m_rowOffsetMode));
    m_layout->addWidget(m_rowOffsetBox);

    for (FocusSpinBox *box : { m_individualX, m_individualY })
        connect(box, &FocusSpinBox::focusIn, this, &TransformationPropertiesWidget::slotToggleIndTransform);
    // The anchor image has no mode button of its own, so focusing it switches on the major axis
    // mode.
    for (FocusSpinBox *box : { m_anchorImage, m_majorX, m_majorY })
        connect(box, &FocusSpinBox::focusIn, this, &TransformationPropertiesWidget::slotToggleDewobbleMajor);
    for (FocusSpinBox *box : { m_minorX, m_minorY })
        connect(box, &FocusSpinBox::focusIn, this, &TransformationPropertiesWidget::slotToggleDewobbleMinor);
    for (FocusSpinBox *box : { m_rowX, m_rowY })
        connect(box, &FocusSpinBox::focusIn, this, &TransformationPropertiesWidget::slotToggleRowOffset);
    // Uses toggled and not clicked, because the focus slots above switch the buttons with
    // setChecked, which does not emit clicked.
    connect(m_individualMode, &QPushButton::toggled, this, &TransformationPropertiesWidget::slotIndTransformMode);
    connect(m_majorMode, &QPushButton::toggled, this, &TransformationPropertiesWidget::slotDewobbleMajorMode);
    connect(m_minorMode, &QPushButton::toggled, this, &TransformationPropertiesWidget::slotDewobbleMinorMode);
    connect(m_rowOffsetMode, &QPushButton::toggled, this, &TransformationPropertiesWidget::slotRowOffsetMode);

    add3dGroupBox(m_translationBox, tr("Translation"), m_translationX, m_translationY, m_translationZ, -10000, 10000,
                  "translation");
    add3dGroupBox(m_rotationBox, tr("Rotation"), m_rotationX, m_rotationY, m_rotationZ, -180, 180, "rotation");
    m_layout->addSpacing(10);
    m_scaleLabel = new QLabel(tr("Scale:"), this);
    m_scale = new QDoubleSpinBox(this);
    m_scale->setObjectName(QStringLiteral("scale"));
    m_scale->setRange(0.001, 10000);
    m_scale->setSingleStep(1);
    m_scale->setDecimals(2);
    connect(m_scale, &QDoubleSpinBox::valueChanged, this, &TransformationPropertiesWidget::slotPropertyEdited);
    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(m_scaleLabel);
    scaleRow->addWidget(m_scale);
    scaleRow->addStretch();
    m_layout->addLayout(scaleRow);
    m_layout->addStretch();
    setLayout(m_layout);

    updateValues();
    // The offsets shown belong to the current row, column and state, so a change of view needs a
    // refresh just as a change of the data does.
    if (current) {
        connect(current.data(), &ZvObjectProject::transformationsChanged, this,
                &TransformationPropertiesWidget::updateValues);
        connect(current.data(), &ZvObjectProject::currentViewChanged, this,
                &TransformationPropertiesWidget::updateValues);
    }
}

TransformationPropertiesWidget::~TransformationPropertiesWidget()
{
    // A focused field must not send its last edit into a half-destroyed panel.
    m_updating = true;
    // QWidget's destructor deletes the children after this class's own part is gone. Cutting their
    // connections now keeps signals sent during that time from calling slots of this panel.
    for (QObject *child : findChildren<QWidget *>())
        child->disconnect(this);
}

FocusSpinBox *TransformationPropertiesWidget::offsetBox(const char *name)
{
    auto *box = new FocusSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(-10000, 10000);
    box->setSingleStep(1);
    // Connected after the range is set, so that the setup cannot call slotPropertyEdited.
    connect(box, &QSpinBox::valueChanged, this, &TransformationPropertiesWidget::slotPropertyEdited);
    return box;
}

QPushButton *TransformationPropertiesWidget::modeButton(const char *name, const QString &toolTip)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/images/actions/tool.png")));
    button->setCheckable(true);
    // Keeps the Return key in a dialog from toggling a mode while the user types an offset.
    button->setDefault(false);
    button->setAutoDefault(false);
    button->setToolTip(toolTip);
    button->setStyleSheet(
        QStringLiteral("QPushButton:checked { background:#3B4533; border:1px solid #73b233; border-radius: 2px; }"));
    return button;
}

void TransformationPropertiesWidget::add3dGroupBox(QGroupBox *&box, const QString &title, QDoubleSpinBox *&x,
                                                   QDoubleSpinBox *&y, QDoubleSpinBox *&z, double minimum,
                                                   double maximum, const char *name)
{
    box = new QGroupBox(title, this);
    box->setObjectName(QLatin1String(name) + QStringLiteral("Box"));
    auto *row = new QHBoxLayout(box);
    // Addresses of the caller's member pointers, so the loop can fill all three. The object names
    // come from the same index: "rotation" gives rotationX, rotationY and rotationZ in a box named
    // rotationBox.
    QDoubleSpinBox **fields[] = { &x, &y, &z };
    const QString axes[] = { QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z") };
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            row->addSpacing(10);
        row->addWidget(new QLabel(axes[i] + QLatin1Char(':'), box));
        auto *field = new QDoubleSpinBox(box);
        field->setObjectName(QLatin1String(name) + axes[i]);
        field->setRange(minimum, maximum);
        field->setSingleStep(1);
        field->setDecimals(2);
        connect(field, &QDoubleSpinBox::valueChanged, this, &TransformationPropertiesWidget::slotPropertyEdited);
        row->addWidget(field);
        *fields[i] = field;
    }
    row->addStretch();
    m_layout->addWidget(box);
}

void TransformationPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    const RdvConfigObjectTransform *transform = transformOf(current);
    if (!transform)
        return;
    // Covers the range change below as well as the setValue calls. If the grid shrinks to 12
    // columns, the range becomes 0 to 11 and a shown anchor of 20 jumps to 11; without the flag
    // that would go out as an edit.
    m_updating = true;
    m_enable->setChecked(transform->enable());
    // The anchor image is a column of the grid as it is now.
    m_anchorImage->setRange(0, std::max(0, current->columns - 1));
    if (current->inputType() == InputType3dModel) {
        if (transform->transform3d) {
            const Stored3d stored = stored3d(transform);
            QDoubleSpinBox *fields[] = { m_translationX, m_translationY, m_translationZ, m_rotationX,
                                         m_rotationY,    m_rotationZ,    m_scale };
            for (int i = 0; i < 7; ++i)
                fields[i]->setValue(stored.values[size_t(i)]);
        }
    } else {
        const RdvConfigObjectTransformIndividual *individual = transform->getIndividualTransformByRowColumnState(
            current->currentRow, current->currentColumn, current->currentState);
        // A position without an entry shows 0. slotPropertyEdited assumes the same 0 for a missing
        // entry, so merely viewing such a position does not count as a change.
        m_individualX->setValue(individual ? individual->offX() : 0);
        m_individualY->setValue(individual ? individual->offY() : 0);
        const RdvConfigObjectTransformDewobble *dewobble =
            transform->getDewobbleTransformByRowState(current->currentRow, current->currentState);
        m_anchorImage->setValue(dewobble ? dewobble->anchorImage() : 0);
        m_majorX->setValue(dewobble ? dewobble->majorOffX() : 0);
        m_majorY->setValue(dewobble ? dewobble->majorOffY() : 0);
        m_minorX->setValue(dewobble ? dewobble->minorOffX() : 0);
        m_minorY->setValue(dewobble ? dewobble->minorOffY() : 0);
        m_rowX->setValue(dewobble ? dewobble->rowOffX() : 0);
        m_rowY->setValue(dewobble ? dewobble->rowOffY() : 0);
    }
    // Comes after the check box is set, since the fields are enabled by its state and not by the
    // config.
    updateControls();
    m_updating = false;
}

void TransformationPropertiesWidget::updateControls()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const bool enabled = m_enable->isChecked();
    const bool model = current->inputType() == InputType3dModel;
    for (QWidget *widget : { m_individualBox, m_dewobbleBox }) {
        widget->setVisible(!model);
        widget->setEnabled(enabled);
    }
    // The row offset needs at least two rows. Unlike the other groups, which stay visible but
    // greyed out, it disappears when the transformations are switched off.
    m_rowOffsetBox->setVisible(!model && enabled && current->rows >= 2);
    m_rowOffsetBox->setEnabled(enabled);
    for (QWidget *widget : { static_cast<QWidget *>(m_translationBox), static_cast<QWidget *>(m_rotationBox),
                             static_cast<QWidget *>(m_scaleLabel), static_cast<QWidget *>(m_scale) }) {
        widget->setVisible(model);
        widget->setEnabled(enabled);
    }
}

// Serves all fields, so it does not know which one changed and finds out by comparing with the
// config. Each call sends at most one edit: the check box is looked at first, then either the 3D
// values, or the individual offset and after it the dewobble values.
void TransformationPropertiesWidget::slotPropertyEdited()
{
    const ZvObjectProjectSPtr current = project();
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    const RdvConfigObjectTransform *transform = transformOf(current);
    if (!transform || !owner || m_updating)
        return;

    if (m_enable->isChecked() != transform->enable()) {
        owner->slotEnableTransformations(m_enable->isChecked() ? tr("Enable Transformations")
                                                               : tr("Disable Transformations"),
                                         m_enable->isChecked());
        return;
    }

    if (current->inputType() == InputType3dModel) {
        const Stored3d stored = stored3d(transform);
        QDoubleSpinBox *fields[] = { m_translationX, m_translationY, m_translationZ, m_rotationX,
                                     m_rotationY,    m_rotationZ,    m_scale };
        double values[7];
        Transform3DProperty code = Transform3DNone;
        for (int i = 0; i < 7; ++i) {
            // The loop goes on after the first difference, because the call below needs all seven
            // values. Untouched fields give back their stored value, so a new scale does not round
            // the translation.
            values[i] = takeDouble(fields[i], stored.values[size_t(i)]);
            // The first field that differs names the edit. The code is its index plus one, so
            // rotation Y at index 4 gets 5; the enum must keep the order of the array, and the
            // text chosen below by <= depends on that order too.
            if (code == Transform3DNone && !fuzzyEqual(values[i], stored.values[size_t(i)]))
                code = Transform3DProperty(i + 1);
        }
        if (code == Transform3DNone)
            return;
        const QString text = code <= Transform3DTranslationZ ? tr("Modify 3D Translation")
                             : code <= Transform3DRotationZ  ? tr("Modify 3D Rotation")
                                                             : tr("Modify 3D Scale");
        owner->slotModify3dTransform(text, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                     code);
        return;
    }

    const int column = current->currentColumn;
    const int row = current->currentRow;
    const int state = current->currentState;
    const RdvConfigObjectTransformIndividual *individual =
        transform->getIndividualTransformByRowColumnState(row, column, state);
    const int storedX = individual ? individual->offX() : 0;
    const int storedY = individual ? individual->offY() : 0;
    const int x = takeInt(m_individualX, storedX);
    const int y = takeInt(m_individualY, storedY);
    if (x != storedX || y != storedY) {
        // The column goes before the row here, while the lookup above takes the row first. Both
        // are int, so the compiler would not notice a swap.
        owner->slotModifyIndividualTransform(tr("Modify Individual Offset"), x, y, column, row, state, true);
        return;
    }

    const RdvConfigObjectTransformDewobble *dewobble = transform->getDewobbleTransformByRowState(row, state);
    // The same order as the fields array below and the arguments of slotModifyDewobbleTransform; a
    // change in one of them needs the others changed too.
    const int stored[7] = { dewobble ? dewobble->anchorImage() : 0, dewobble ? dewobble->majorOffX() : 0,
                            dewobble ? dewobble->majorOffY() : 0,   dewobble ? dewobble->minorOffX() : 0,
                            dewobble ? dewobble->minorOffY() : 0,   dewobble ? dewobble->rowOffX() : 0,
                            dewobble ? dewobble->rowOffY() : 0 };
    const FocusSpinBox *fields[7] = { m_anchorImage, m_majorX, m_majorY, m_minorX, m_minorY, m_rowX, m_rowY };
    int values[7];
    bool differs = false;
    for (int i = 0; i < 7; ++i) {
        // Each value is taken even after a difference is found, since the edit carries all seven
        // and unchanged ones must go out as stored.
        values[i] = takeInt(fields[i], stored[i]);
        differs = differs || values[i] != stored[i];
    }
    if (differs)
        owner->slotModifyDewobbleTransform(tr("Modify Dewobble"), values[0], values[1], values[2], values[3], values[4],
                                           values[5], values[6], row, state, true);
}

// These four slots only switch a mode on. If it is on already, setChecked emits nothing, so moving
// from X to Y within a group leaves the mode alone.
void TransformationPropertiesWidget::slotToggleIndTransform() { m_individualMode->setChecked(true); }
void TransformationPropertiesWidget::slotToggleDewobbleMajor() { m_majorMode->setChecked(true); }
void TransformationPropertiesWidget::slotToggleDewobbleMinor() { m_minorMode->setChecked(true); }
void TransformationPropertiesWidget::slotToggleRowOffset() { m_rowOffsetMode->setChecked(true); }

// Switches the other modes off and reports the new state of this button. Unchecking another button
// calls this method again through its toggled signal, but the flag ends that call at once. So if
// the individual mode is on and the major one is pressed, the only signal sent is
// toggleDewobbleMajorMode(true). Pressing the active button again sends its signal with false and
// leaves no mode on.
void TransformationPropertiesWidget::modeToggled(QPushButton *button,
                                                 void (TransformationPropertiesWidget::*signal)(bool))
{
    if (m_updating)
        return;
    m_updating = true;
    for (QPushButton *other : { m_individualMode, m_majorMode, m_minorMode, m_rowOffsetMode }) {
        if (other != button)
            other->setChecked(false);
    }
    emit(this->*signal)(button->isChecked());
    m_updating = false;
}

// This slot and the three after it pair a button with its signal; modeToggled reads the state from
// the button, so the bool of toggled is not needed.
void TransformationPropertiesWidget::slotIndTransformMode()
{
    modeToggled(m_individualMode, &TransformationPropertiesWidget::toggleIndividualTransformMode);
}

void TransformationPropertiesWidget::slotDewobbleMajorMode()
{
    modeToggled(m_majorMode, &TransformationPropertiesWidget::toggleDewobbleMajorMode);
}

void TransformationPropertiesWidget::slotDewobbleMinorMode()
{
    modeToggled(m_minorMode, &TransformationPropertiesWidget::toggleDewobbleMinorMode);
}

void TransformationPropertiesWidget::slotRowOffsetMode()
{
    modeToggled(m_rowOffsetMode, &TransformationPropertiesWidget::toggleRowOffsetMode);
}

void TransformationPropertiesWidget::turnOffTransformModes()
{
    // With the flag set modeToggled returns early, so the buttons go off without any of the mode
    // signals being sent.
    m_updating = true;
    for (QPushButton *button : { m_individualMode, m_majorMode, m_minorMode, m_rowOffsetMode })
        button->setChecked(false);
    m_updating = false;
}

void TransformationPropertiesWidget::focusDewobbleAnchorImage()
{
    // Blocks focusIn while the focus is set, so that this call does not switch on the major axis
    // mode as a click into the field would. The block ends with the method, and later edits are
    // reported as usual.
    const QSignalBlocker blocker(m_anchorImage);
    m_anchorImage->setFocus(Qt::OtherFocusReason);
}
