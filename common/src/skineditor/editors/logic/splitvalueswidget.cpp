/*
 * Lays out one single field and four split fields, built as spin boxes or colour buttons by the
 * value type given to the constructor, and shows one of the two sets at a time. Values set from
 * outside pass through showValue, which blocks the field's signals, so they do not come back as
 * edits. A user's edit reaches slotSingleValueChanged or slotSplitValueChanged and leaves as a
 * signal; split edits are also stored in m_splitValues under the field's index. That index, 0 to
 * 3, ties together the icon, the field and the stored value. Switching the mode changes visibility
 * and copies nothing between the two sets.
 */
#include "skineditor/editors/logic/splitvalueswidget.h"

#include "imagehelpers/zvimagehelpers.h"
#include "widgets/zvcolorbutton.h"

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The position here is the split index that setSplitValue and splitValueChanged use, so reordering
// the icons would label the wrong values.
const char *const sideIcons[] = { ":/images/valueT.png", ":/images/valueR.png", ":/images/valueB.png",
                                  ":/images/valueL.png" };
const char *const cornerIcons[] = { ":/images/valueTL.png", ":/images/valueTR.png", ":/images/valueBR.png",
                                    ":/images/valueBL.png" };

} // namespace

SplitValuesWidget::SplitValuesWidget(ValueType valueType, SplitType splitType, QWidget *parent)
    : QWidget(parent)
    , m_valueType(valueType)
    , m_splitType(splitType)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);

    // Both slots take no arguments, so the differing signals of the two field kinds can connect to
    // them; the slots read the new value from the field itself.
    auto makeField = [this](bool split) -> QWidget * {
        if (m_valueType == IntegerValue) {
            auto *spinBox = new QSpinBox();
            connect(spinBox, &QSpinBox::valueChanged, this,
                    split ? &SplitValuesWidget::slotSplitValueChanged : &SplitValuesWidget::slotSingleValueChanged);
            return spinBox;
        }
        auto *button = new ZvColorButton();
        connect(button, &ZvColorButton::signalColorChanged, this,
                split ? &SplitValuesWidget::slotSplitValueChanged : &SplitValuesWidget::slotSingleValueChanged);
        return button;
    };

    QWidget *single = makeField(false);
    // One of these two casts gives null. The other methods test singleSpinBox to tell the two
    // kinds of widget apart.
    singleSpinBox = qobject_cast<QSpinBox *>(single);
    singleColorButton = qobject_cast<ZvColorButton *>(single);
    layout->addWidget(single);

    for (int index = 0; index < 4; ++index) {
        // Four entries exist from the start, 0 or an invalid colour, so reading an index from 0 to
        // 3 works before any value has been set.
        m_splitValues.append(m_valueType == IntegerValue ? QVariant(0) : QVariant(QColor()));
        auto *label = new QLabel();
        layout->addWidget(label);
        label->hide();
        iconLabels.append(label);
        QWidget *field = makeField(true);
        layout->addWidget(field);
        if (auto *spinBox = qobject_cast<QSpinBox *>(field))
            splitSpinBoxes.append(spinBox);
        else
            splitColorButtons.append(static_cast<ZvColorButton *>(field));
        // Hidden here to match m_splitMode, which starts as false.
        field->hide();
    }
    layout->addSpacing(5);

    toggleButton = new QPushButton();
    toggleButton->setIcon(QIcon(QStringLiteral(":/images/valuesSplit.png")));
    toggleButton->setToolTip(tr("Toggle Single Value / Separate Values"));
    toggleButton->setDefault(false);
    // In a dialog an auto-default button is pressed by Enter, so confirming a number in a spin box
    // could otherwise switch the mode.
    toggleButton->setAutoDefault(false);
    connect(toggleButton, &QPushButton::clicked, this, &SplitValuesWidget::slotValueModeToggled);
    layout->addWidget(toggleButton);

    const char *const *icons = m_splitType == SideSplit ? sideIcons : cornerIcons;
    for (int index = 0; index < 4; ++index)
        iconLabels.at(index)->setPixmap(zvHiDPIPixmap(this, QString::fromLatin1(icons[index]), QSize(16, 16), false));
}

QVariant SplitValuesWidget::singleValue() const
{
    if (singleSpinBox)
        return singleSpinBox->value();
    return singleColorButton->color();
}

bool SplitValuesWidget::valueSet(const QVariant &value) const
{
    // Colours ignore the argument: a valid colour in the shown mode counts as set. In split mode
    // one valid colour among the four is enough.
    if (m_valueType == ColorValue) {
        if (!m_splitMode)
            return singleColorButton->color().isValid();
        for (const QVariant &split : m_splitValues) {
            if (split.value<QColor>().isValid())
                return true;
        }
        return false;
    }
    if (value.isNull())
        return false;
    // Compared as an integer, so a default given as the text "12" is treated as 12.
    const QVariant compared(value.toInt());
    if (!m_splitMode)
        return m_singleValue != compared;
    // One differing value is enough: 0, 0, 5, 0 compared with 0 gives true.
    for (const QVariant &split : m_splitValues) {
        if (split != compared)
            return true;
    }
    return false;
}

void SplitValuesWidget::showValue(QWidget *field, const QVariant &value)
{
    // Without the blocker, setting a value would run the change slots and be reported as if the
    // user had edited it.
    const QSignalBlocker blocker(field);
    if (auto *spinBox = qobject_cast<QSpinBox *>(field))
        spinBox->setValue(value.toInt());
    else if (auto *button = qobject_cast<ZvColorButton *>(field))
        button->setColor(value.value<QColor>(), false);
}

void SplitValuesWidget::setSingleValue(const QVariant &value)
{
    // The value is kept as given, while a spin box gets it through toInt: a null value stays null
    // here and the box is asked to show 0.
    m_singleValue = value;
    showValue(singleSpinBox ? static_cast<QWidget *>(singleSpinBox) : singleColorButton, value);
}

void SplitValuesWidget::setSplitValue(const QVariant &value, int index)
{
    // The index must be 0 to 3; it is not checked here.
    m_splitValues[index] = value;
    showValue(m_valueType == IntegerValue ? static_cast<QWidget *>(splitSpinBoxes.at(index))
                                          : splitColorButtons.at(index),
              value);
}

void SplitValuesWidget::setSplitValueList(const QList<int> &values)
{
    // A list that is too short changes nothing, rather than updating some of the fields. Entries
    // after the fourth are ignored.
    if (values.size() < 4)
        return;
    for (int index = 0; index < 4; ++index)
        setSplitValue(values.at(index), index);
}

void SplitValuesWidget::setSplitValueList(const QList<QColor> &values)
{
    if (values.size() < 4)
        return;
    for (int index = 0; index < 4; ++index)
        setSplitValue(values.at(index), index);
}

void SplitValuesWidget::setSplitValueMode(bool splitMode)
{
    m_splitMode = splitMode;
    // The icon shows the mode a click leads to, not the current one.
    toggleButton->setIcon(
        QIcon(splitMode ? QStringLiteral(":/images/valuesSingle.png") : QStringLiteral(":/images/valuesSplit.png")));
    (singleSpinBox ? static_cast<QWidget *>(singleSpinBox) : singleColorButton)->setVisible(!splitMode);
    for (int index = 0; index < 4; ++index) {
        iconLabels.at(index)->setVisible(splitMode);
        if (m_valueType == IntegerValue)
            splitSpinBoxes.at(index)->setVisible(splitMode);
        else
            splitColorButtons.at(index)->setVisible(splitMode);
    }
}

void SplitValuesWidget::setRange(int minimum, int maximum)
{
    if (!singleSpinBox)
        return;
    // A spin box starts with the range 0 to 99 and clamps what it is given, so the range belongs
    // before the values: 150 set earlier is shown as 99, and widening the range afterwards does
    // not bring it back.
    singleSpinBox->setRange(minimum, maximum);
    for (QSpinBox *spinBox : qAsConst(splitSpinBoxes))
        spinBox->setRange(minimum, maximum);
}

void SplitValuesWidget::clearSingleValue()
{
    if (singleSpinBox) {
        const QSignalBlocker blocker(singleSpinBox);
        // Removes the text from the field; m_singleValue keeps its last value.
        singleSpinBox->clear();
    } else {
        singleColorButton->setColor(QColor(), true);
    }
}

void SplitValuesWidget::clearSplitValue(int index)
{
    if (m_valueType == IntegerValue) {
        const QSignalBlocker blocker(splitSpinBoxes.at(index));
        splitSpinBoxes.at(index)->clear();
    } else {
        splitColorButtons.at(index)->setColor(QColor(), true);
    }
}

void SplitValuesWidget::setEditable(bool editable)
{
    m_editable = editable;
    if (m_valueType == IntegerValue) {
        singleSpinBox->setEnabled(editable);
        for (QSpinBox *spinBox : qAsConst(splitSpinBoxes))
            spinBox->setEnabled(editable);
    } else {
        singleColorButton->setEditable(editable);
        for (ZvColorButton *button : qAsConst(splitColorButtons))
            button->setEditable(editable);
    }
    updateToggleButton();
}

void SplitValuesWidget::setLocked(bool locked)
{
    // Locking hides the toggle and leaves the fields as they are, unlike setEditable(false), which
    // also stops editing in them.
    m_locked = locked;
    updateToggleButton();
}

void SplitValuesWidget::wrapInTwoRows()
{
    // The widgets stay children of this widget when their row goes.
    delete layout();
    // A widget takes a new layout only when it has none, so the row must be deleted first.
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(0, 0, 0, 0);
    // The single field and the first value are never shown together.
    grid->addWidget(singleSpinBox ? static_cast<QWidget *>(singleSpinBox) : singleColorButton, 0, 0, 1, 2,
                    Qt::AlignLeft);
    for (int index = 0; index < 4; ++index) {
        QWidget *field = m_valueType == IntegerValue ? static_cast<QWidget *>(splitSpinBoxes.at(index))
                                                     : splitColorButtons.at(index);
        // Each value takes two columns, icon then field: index 3 goes to row 1, columns 2 and 3.
        grid->addWidget(iconLabels.at(index), index / 2, (index % 2) * 2);
        grid->addWidget(field, index / 2, (index % 2) * 2 + 1);
    }
    // Column 4 is the first one free beside the two pairs.
    grid->addWidget(toggleButton, 0, 4, Qt::AlignTop);
}

void SplitValuesWidget::updateToggleButton() { toggleButton->setVisible(m_editable && !m_locked); }

void SplitValuesWidget::slotValueModeToggled()
{
    // The mode is switched before the signal, so receivers asking splitValueMode get the new one.
    setSplitValueMode(!m_splitMode);
    emit valueModeChanged(m_splitMode);
}

void SplitValuesWidget::slotSingleValueChanged() { emit singleValueChanged(singleValue()); }

void SplitValuesWidget::slotSplitValueChanged()
{
    // The four fields share this slot, and the sender's place in the list gives the index. The
    // cast pointer is only compared; a sender that is not in the list leaves the index at -1 and
    // is ignored.
    QObject *field = sender();
    int index = -1;
    QVariant value;
    if (m_valueType == IntegerValue) {
        index = splitSpinBoxes.indexOf(static_cast<QSpinBox *>(field));
        if (index >= 0)
            value = splitSpinBoxes.at(index)->value();
    } else {
        index = splitColorButtons.indexOf(static_cast<ZvColorButton *>(field));
        if (index >= 0)
            value = splitColorButtons.at(index)->color();
    }
    if (index < 0)
        return;
    // Stored before the signal, so a receiver that calls splitValue already reads the new value.
    m_splitValues[index] = value;
    emit splitValueChanged(m_splitValues.at(index), index);
}
