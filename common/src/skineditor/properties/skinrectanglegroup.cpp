// "Rectangle": the background and the split rows (border width, radius and colour, the image
// border radius, and the text's padding, whose row the text group builds).

#include "skin/elements/skinelementabstractrectangle.h"
#include "skin/elements/skinelementrectangle.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "skineditor/properties/skinfieldgroups.h"
#include "skineditor/properties/skinproperties.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QColor>

using namespace SkinPropertyCodes;

namespace {

using Mixed = SkinFieldTable::Mixed;

// The values of a split as one list of its value type.
template <typename V> QList<V> splitValues(const SplitValuesWidget *split)
{
    QList<V> values;
    for (int k = 0; k < 4; ++k)
        values << split->splitValue(k).value<V>();
    return values;
}

// The indices in which the other elements' four values differ from the reference's, every
// occurrence in element order.
template <typename V> QList<int> differingSplits(const QList<SkinElementSPtr> &elements, const SkinMemberRow &row)
{
    const QList<V> ref = row.read(*elements.first()).template value<QList<V>>();
    QList<int> indices;
    for (int i = 1; i < elements.size(); ++i) {
        if (!row.holds(*elements.at(i)))
            continue;
        const QList<V> other = row.read(*elements.at(i)).template value<QList<V>>();
        for (int k = 0; k < 4; ++k) {
            if (other.value(k) != ref.value(k))
                indices << k;
        }
    }
    return indices;
}

template <typename V> void showValues(SplitValuesWidget *split, const QVariant &values)
{
    split->setSplitValueList(values.value<QList<V>>());
}

} // namespace

// A split row: its single value, its mode and its four values, each a code; an edit sends those
// of them that changed, each as its own step.
template <typename V>
void RectangleGroup::addSplit(SplitValuesWidget *split, Code single, Code mode, Code values, bool wired)
{
    // Four values side by side need more than the narrowest column gives.
    split->wrapInTwoRows();
    if (wired) {
        fields.wire(split, &SplitValuesWidget::valueModeChanged);
        fields.wire(split, &SplitValuesWidget::singleValueChanged);
        fields.wire(split, &SplitValuesWidget::splitValueChanged);
    }
    SkinFieldTable::Field field{ split, mode, {}, {} };
    field.edits = [split, single, mode, values](const SkinElement &active, const QSharedPointer<Skin> &skin) {
        SkinFieldTable::Edits edits;
        SkinFieldTable::addChange(edits, active, skin, single, split->singleValue().value<V>());
        SkinFieldTable::addChange(edits, active, skin, mode, split->splitValueMode());
        SkinFieldTable::addChange(edits, active, skin, values, QVariant::fromValue(splitValues<V>(split)));
        return edits;
    };
    fields.add(std::move(field));
    splits.push_back({ split, single, mode, values, &differingSplits<V>, &showValues<V> });
}

RectangleGroup::RectangleGroup(SkinProperties *panel, QGridLayout *)
    : SkinFieldGroup(panel)
{
    fields.add(panel->backgroundCheck, &QCheckBox::stateChanged, ElementBackgroundEnabled, Mixed::Tristate);
    fields.add(panel->backgroundColorButton, &ZvColorButton::signalColorChanged, ElementBackgroundColor);
    addSplit<int>(panel->imageBorderRadiusSplit, ElementImageBorderRadius, ElementSplitImageBorderRadius,
                  ElementImageBorderRadiusSplitValues);
    addSplit<int>(panel->borderWidthSplit, ElementBorderWidth, ElementSplitBorderWidth, ElementBorderWidthSplitValues);
    addSplit<int>(panel->borderRadiusSplit, ElementBorderRadius, ElementSplitBorderRadius,
                  ElementBorderRadiusSplitValues);
    addSplit<QColor>(panel->borderColorSplit, ElementBorderColor, ElementSplitBorderColor,
                     ElementBorderColorSplitValues);
    // The text group wires its padding row.
    addSplit<int>(panel->paddingSplit, ElementPadding, ElementSplitPadding, ElementPaddingSplitValues, false);
}

void RectangleGroup::showSplit(const Split &split, const QList<SkinElementSPtr> &elements)
{
    const SkinMemberRow &single = *skinMemberRow(split.single);
    const SkinElement &ref = *elements.first();
    if (!single.holds(ref)) {
        // A row of another kind shows one default value, where the group shows the row at all.
        const bool rectangle = dynamic_cast<const SkinElementAbstractRectangle *>(&ref);
        if (split.single == ElementImageBorderRadius || (split.single == ElementBorderRadius && rectangle)) {
            split.widget->setSingleValue(0);
            split.widget->setSplitValueMode(false);
            split.widget->setSplitValueList(QList<int>{ 0, 0, 0, 0 });
        }
        return;
    }
    if (SkinFieldTable::agree(elements, split.single))
        split.widget->setSingleValue(single.read(ref));
    else
        split.widget->clearSingleValue();
    split.widget->setSplitValueMode(skinMemberRow(split.mode)->read(ref).toBool());
    const SkinMemberRow &values = *skinMemberRow(split.values);
    const QList<int> differing = split.differing(elements, values);
    if (differing.isEmpty())
        split.showValues(split.widget, values.read(ref));
    for (int index : differing)
        split.widget->clearSplitValue(index);
}

void RectangleGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    if (dynamic_cast<const SkinElementAbstractRectangle *>(elements.first().data()))
        panel->slotBackgroundEnabled();
    for (const Split &split : splits) {
        showSplit(split, elements);
        if (split.widget == panel->borderWidthSplit &&
            dynamic_cast<const SkinElementAbstractRectangle *>(elements.first().data()))
            panel->slotRectangleBorder();
    }
}
