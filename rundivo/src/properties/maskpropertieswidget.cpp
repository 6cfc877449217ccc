/*
 * Edits the mask settings of the project and the reuse flags of the active mask polygon. The
 * settings go through m_fields: updateValues shows the stored state, and slotPropertyEdited
 * compares it with the widgets and hands a record to the controller. The reuse boxes take another
 * path: slotReuseMask writes the polygon itself and passes its earlier state along with it.
 * copyMask replaces reuse in one dimension by real copies, all within one undo macro. While
 * updateValues fills the widgets, m_updating keeps their signals from being taken for edits.
 */
#include "properties/maskpropertieswidget.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/model/zvobjectproject.h"
#include "properties/propertiesmessagebox.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QUuid>
#include <QVBoxLayout>

#include <memory>

namespace {

QPushButton *iconButton(QWidget *parent, const QString &name, const QString &icon, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    // In a dialog, a push button is an auto-default button unless told otherwise, and Enter in the
    // feather field could press it.
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

} // namespace

MaskPropertiesWidget::MaskPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    auto *layout = new QVBoxLayout(this);
    m_header.build(this, layout, tr("Enable"));
    layout->addSpacing(10);

    auto *featherRow = new QHBoxLayout;
    featherRow->addWidget(new QLabel(tr("Feather:"), this));
    m_feather = new QSpinBox(this);
    m_feather->setObjectName(QStringLiteral("feather"));
    m_feather->setRange(0, 1000);
    m_feather->setWrapping(false);
    featherRow->addWidget(m_feather);
    featherRow->addStretch();
    layout->addLayout(featherRow);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(tr("Color:"), this));
    m_color = new ZvColorButton;
    m_color->setParent(this);
    m_color->setObjectName(QStringLiteral("color"));
    // A mask colour is picked without transparency.
    m_color->setUseAlpha(false);
    colorRow->addWidget(m_color);
    colorRow->addWidget(m_eyedropper.build(this, tr("Pick a mask color from the image.")));
    colorRow->addStretch();
    layout->addLayout(colorRow);
    layout->addSpacing(10);

    m_borderGroup = new QGroupBox(tr("Mask from Border"), this);
    auto *borders = new QGridLayout(m_borderGroup);
    m_top = new QCheckBox(tr("Top"), m_borderGroup);
    m_left = new QCheckBox(tr("Left"), m_borderGroup);
    m_right = new QCheckBox(tr("Right"), m_borderGroup);
    m_bottom = new QCheckBox(tr("Bottom"), m_borderGroup);
    m_top->setObjectName(QStringLiteral("top"));
    m_left->setObjectName(QStringLiteral("left"));
    m_right->setObjectName(QStringLiteral("right"));
    m_bottom->setObjectName(QStringLiteral("bottom"));
    borders->addWidget(m_top, 0, 1);
    borders->addWidget(m_left, 1, 0);
    borders->addWidget(m_right, 1, 2);
    borders->addWidget(m_bottom, 2, 1);
    // The borders are ticked before their signals are connected further down, so loading them does
    // not count as an edit.
    if (const ZvObjectProjectSPtr current = project()) {
        const RdvConfigObjectMasks *masks = current->config->imageProcessing->masks;
        m_top->setChecked(masks->maskTop());
        m_left->setChecked(masks->maskLeft());
        m_right->setChecked(masks->maskRight());
        m_bottom->setChecked(masks->maskBottom());
    }
    layout->addWidget(m_borderGroup);
    layout->addSpacing(10);

    m_polygonGroup = new QGroupBox(tr("Active Polygon"), this);
    auto *reuse = new QVBoxLayout(m_polygonGroup);
    // Builds one row with a reuse box and its copy button. The last two parameters are references
    // to member pointers, so the call also sets the members. The name ends both object names:
    // "Rows" gives "reuseRows" and "copyRows".
    const auto addReuse = [&](const QString &name, const QString &text, const QString &tip, QCheckBox *&box,
                              QPushButton *&copy) {
        auto *row = new QHBoxLayout;
        box = new QCheckBox(text, m_polygonGroup);
        box->setObjectName(QStringLiteral("reuse") + name);
        copy = iconButton(m_polygonGroup, QStringLiteral("copy") + name, QStringLiteral(":/images/copy_mask.png"), tip);
        row->addWidget(box);
        row->addStretch();
        row->addWidget(copy);
        reuse->addLayout(row);
    };
    addReuse(QStringLiteral("Columns"), tr("Reuse in all columns"), tr("Copy mask to all columns."), m_reuseColumns,
             m_copyColumns);
    addReuse(QStringLiteral("Rows"), tr("Reuse in all rows"), tr("Copy mask to all rows."), m_reuseRows, m_copyRows);
    addReuse(QStringLiteral("States"), tr("Reuse in all states"), tr("Copy mask to all states."), m_reuseStates,
             m_copyStates);
    layout->addWidget(m_polygonGroup);
    layout->addStretch();

    // The eyedropper stays enabled while masking is off; the polygon group also needs a polygon.
    m_header.setSwitched({ m_feather, m_color, m_borderGroup });
    // In the order of comparison: the last field that differs names the edit.
    m_fields.bindSwitch(MasksEnable, tr("Enable Masks"), tr("Disable Masks"), m_header.enable(), &ZvObjectMasks::enable,
                        &RdvConfigObjectMasks::enable);
    // If several fields differ at once, the later entry names the edit: a changed feather together
    // with a changed top border goes out as "Modify Mask Top Border".
    m_fields.bind(MasksFeather, tr("Modify Masks Feather"), m_feather, &ZvObjectMasks::feather,
                  &RdvConfigObjectMasks::feather);
    m_fields.bind(MasksColor, tr("Modify Masks Color"), m_color, &ZvObjectMasks::color, &RdvConfigObjectMasks::color);
    m_fields.bind(MasksTop, tr("Modify Mask Top Border"), m_top, &ZvObjectMasks::top, &RdvConfigObjectMasks::maskTop);
    m_fields.bind(MasksBottom, tr("Modify Mask Bottom Border"), m_bottom, &ZvObjectMasks::bottom,
                  &RdvConfigObjectMasks::maskBottom);
    m_fields.bind(MasksLeft, tr("Modify Mask Left Border"), m_left, &ZvObjectMasks::left,
                  &RdvConfigObjectMasks::maskLeft);
    m_fields.bind(MasksRight, tr("Modify Mask Right Border"), m_right, &ZvObjectMasks::right,
                  &RdvConfigObjectMasks::maskRight);

    // These signals also fire when code changes a widget, so slotPropertyEdited relies on
    // m_updating to tell a refresh from a user's edit.
    connect(m_header.enable(), &QCheckBox::stateChanged, this, &MaskPropertiesWidget::slotPropertyEdited);
    connect(m_feather, &QSpinBox::valueChanged, this, &MaskPropertiesWidget::slotPropertyEdited);
    connect(m_color, &ZvColorButton::signalColorChanged, this, &MaskPropertiesWidget::slotPropertyEdited);
    connect(m_eyedropper.button(), &QPushButton::toggled, this, &MaskPropertiesWidget::slotEyedropperToggled);
    for (QCheckBox *border : { m_top, m_bottom, m_left, m_right })
        connect(border, &QCheckBox::stateChanged, this, &MaskPropertiesWidget::slotPropertyEdited);
    // clicked comes from the user and not from setChecked, so showing another polygon's flags does
    // not write them back.
    for (QCheckBox *box : { m_reuseColumns, m_reuseRows, m_reuseStates })
        connect(box, &QCheckBox::clicked, this, &MaskPropertiesWidget::slotReuseMask);
    for (QPushButton *copy : { m_copyColumns, m_copyRows, m_copyStates })
        connect(copy, &QPushButton::pressed, this, &MaskPropertiesWidget::slotCopyMask);

    updateControls();
    // updateControls returns early when there is no project. This call does not need one, so the
    // polygon group starts out disabled in either case.
    setActiveMaskElement({});
    if (const ZvObjectProjectSPtr current = project())
        connect(current.data(), &ZvObjectProject::masksChanged, this, &MaskPropertiesWidget::updateValues);
}

void MaskPropertiesWidget::setActiveMaskElement(QSharedPointer<ZvObjectElementMaskPoly> polygon)
{
    m_polygon = polygon;
    // The group needs both a polygon and masking switched on. updateControls applies the same rule
    // when the enable box changes the state, so the two must stay in step.
    m_polygonGroup->setEnabled(m_polygon && m_header.enable()->isChecked());
}

void MaskPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const RdvConfigObjectMasks *masks = current->config->imageProcessing->masks;
    // Set before the first widget is filled and cleared after the last, because a spin box or
    // check box reports each change at once.
    m_updating = true;
    m_fields.show(*masks);
    // Without an active polygon the reuse boxes keep their last state; the group around them is
    // disabled then.
    if (m_polygon) {
        m_reuseColumns->setChecked(m_polygon->reuseColumn);
        m_reuseRows->setChecked(m_polygon->reuseRow);
        m_reuseStates->setChecked(m_polygon->reuseState);
    }
    updateControls();
    m_updating = false;
}

void MaskPropertiesWidget::updateControls()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const bool on = m_header.updateSwitched();
    m_polygonGroup->setEnabled(on && m_polygon);
    // With a single row there is nowhere to reuse or copy to, so these controls disappear, and the
    // same goes for states. The column controls stay visible whatever the number of columns.
    m_reuseRows->setVisible(current->rows >= 2);
    m_copyRows->setVisible(current->rows >= 2);
    m_reuseStates->setVisible(current->states >= 2);
    m_copyStates->setVisible(current->states >= 2);
}

void MaskPropertiesWidget::setSampledColor(QColor, QColor displayed)
{
    // The colour as displayed is used here, not the unprocessed one. An edit follows only if pick
    // returns true.
    if (m_eyedropper.pick(m_color, displayed))
        slotPropertyEdited();
}

void MaskPropertiesWidget::slotPropertyEdited()
{
    const ZvObjectProjectSPtr current = project();
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    // A change made by updateValues ends here, as does one that arrives when the project or
    // controller is gone.
    if (!current || !owner || m_updating)
        return;
    const RdvConfigObjectMasks *stored = current->config->imageProcessing->masks;
    // Held by unique_ptr so that the return without a difference frees it; release() then gives it
    // up to the controller.
    auto record = std::make_unique<ZvObjectMasks>(current);
    const auto edit = m_fields.compare(*stored, *record);
    if (!edit)
        return;
    owner->slotModifyMasks(edit.text, record.release(), edit.code);
}

void MaskPropertiesWidget::pushReuse(const QSharedPointer<ZvObjectElementMaskPoly> &before, const QString &text)
{
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!owner)
        return;
    // One step carries one code. State is tested first, then row, and column is what remains, so
    // if state and column both differed the step would carry the state code. m_polygon must be set
    // and already hold the new flags; slotReuseMask sees to both.
    ObjectElementProperty code = ElementMaskReuseColumn;
    if (m_polygon->reuseState != before->reuseState)
        code = ElementMaskReuseState;
    else if (m_polygon->reuseRow != before->reuseRow)
        code = ElementMaskReuseRow;
    owner->slotModifyObjectElement(text, before, m_polygon, code);
}

void MaskPropertiesWidget::slotReuseMask()
{
    if (m_updating || !m_polygon || !project())
        return;
    // The clone has to be taken before the flags are written, since it is the state that pushReuse
    // compares with and hands to the controller as the old one.
    auto before = m_polygon->cloneElement().objectCast<ZvObjectElementMaskPoly>();
    m_polygon->reuseColumn = m_reuseColumns->isChecked();
    m_polygon->reuseRow = m_reuseRows->isChecked();
    m_polygon->reuseState = m_reuseStates->isChecked();
    pushReuse(before, tr("Modify Mask Polygon"));
}

void MaskPropertiesWidget::slotCopyMask()
{
    // The three copy buttons share this slot and sender() tells them apart. Columns is the
    // fallback, so a direct call, for which sender() is null, copies to columns.
    if (sender() == m_copyRows)
        copyMask(Rows);
    else if (sender() == m_copyStates)
        copyMask(States);
    else
        copyMask(Columns);
}

void MaskPropertiesWidget::copyMask(Dimension dimension)
{
    const ZvObjectProjectSPtr current = project();
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!current || !owner || !m_polygon)
        return;
    // Both tables are indexed by dimension, so their entries must stay in the order of columns,
    // rows, states. QT_TR_NOOP only marks the texts for translation; the tr() calls below look
    // them up at run time.
    static const char *const questions[] = {
        QT_TR_NOOP("This will create a copy of the mask in every column.\nAre you sure?"),
        QT_TR_NOOP("This will create a copy of the mask in every row.\nAre you sure?"),
        QT_TR_NOOP("This will create a copy of the mask in every state.\nAre you sure?")
    };
    static const char *const macros[] = { QT_TR_NOOP("Copy mask to columns"), QT_TR_NOOP("Copy mask to rows"),
                                          QT_TR_NOOP("Copy mask to states") };
    // The question comes before the macro is opened, so any answer other than Yes leaves the
    // project and the undo history as they were.
    if (propertiesMessageBox(this, QMessageBox::Warning, tr("Copy Mask"), tr(questions[dimension]),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;

    // The copies take the place of the reuse flag, so the polygon shows once per cell.
    const QSharedPointer<ZvObjectElementMaskPoly> source = m_polygon;
    // From here to slotEndUndoMacro there is no return, so the macro is closed on every path.
    // Clearing the flag and creating the copies are undone together.
    owner->slotBeginUndoMacro(tr(macros[dimension]));
    // A reference into the polygon, so that assigning to flag changes the polygon itself.
    bool &flag = dimension == Columns ? source->reuseColumn : dimension == Rows ? source->reuseRow : source->reuseState;
    // The flag is cleared before the loop clones the polygon, so the copies carry it cleared as
    // well. If they kept it, each copy would again appear across the whole dimension.
    if (flag) {
        auto before = source->cloneElement().objectCast<ZvObjectElementMaskPoly>();
        flag = false;
        const ObjectElementProperty code = dimension == Columns ? ElementMaskReuseColumn
                                           : dimension == Rows  ? ElementMaskReuseRow
                                                                : ElementMaskReuseState;
        owner->slotModifyObjectElement(tr("Modify Hotspot"), before, source, code);
    }
    // With 4 columns and the polygon in column 1, copies are made for columns 0, 2 and 3. With a
    // count of 1 the loop creates nothing.
    const int count = dimension == Columns ? current->columns : dimension == Rows ? current->rows : current->states;
    const int own = dimension == Columns ? source->column : dimension == Rows ? source->row : source->state;
    for (int index = 0; index < count; ++index) {
        if (index == own)
            continue;
        // Cloned from source rather than m_polygon, so a change of the active polygon while
        // elements are being created cannot alter what is copied.
        auto copy = source->cloneElement().objectCast<ZvObjectElementMaskPoly>();
        // Each copy needs an id of its own, or it could not be told from the polygon it was cloned
        // from. Only the chosen coordinate is changed next; a copy to another column keeps its row
        // and state.
        copy->id = QUuid::createUuid().toString(QUuid::WithBraces);
        (dimension == Columns ? copy->column : dimension == Rows ? copy->row : copy->state) = index;
        owner->slotCreateObjectElement(tr("Create Mask Polygon"), copy, true);
    }
    owner->slotEndUndoMacro();
}

void MaskPropertiesWidget::slotEyedropperToggled(bool on)
{
    // The button's state is recorded first, so a listener that answers the signal with a sample
    // finds the eyedropper already in the new mode.
    m_eyedropper.setOn(on);
    emit signalEyedropperMode(on);
}

void MaskPropertiesWidget::hideEvent(QHideEvent *event)
{
    // Hiding the panel ends a pick in progress. Listeners hear of it only if end() returns true,
    // so an ordinary hide sends no signal.
    if (m_eyedropper.end())
        emit signalEyedropperMode(false);
    ZvObjectWidget::hideEvent(event);
}
