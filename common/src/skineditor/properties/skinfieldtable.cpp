/*
 * Ties each widget of a properties group to one element member, in both directions. Showing reads
 * the member from the first selected element and hands the widget that value, along with whether
 * the other elements agree. Sending writes the widget's value into a carrier and passes carrier
 * and code to the caller's callback; the active element is only read and compared. The addField
 * overloads supply the take and show functions that fit each kind of widget.
 */
#include "skineditor/properties/skinfieldtable.h"

#include "skin/skinelement.h"
#include "skineditor/properties/skinproperties.h"
#include "widgets/fieldtable.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>

SkinFieldTable::Field::Field(QObject *widget, Code code, std::function<QVariant()> take,
                             std::function<void(bool, const QVariant &)> show, Sends sends)
    : widget(widget)
    , row(skinMemberRow(code))
    , take(std::move(take))
    , show(std::move(show))
    , sends(sends)
{
}

// The panel is also kept as a plain QObject, because the wire template needs a connection context
// where the panel's class is only declared. Destroying the panel ends these connections.
SkinFieldTable::SkinFieldTable(SkinProperties *panel)
    : m_panel(panel)
    , m_context(panel)
{
}

void SkinFieldTable::changed(SkinProperties *panel, QWidget *widget) { panel->propertyModified(widget); }

void SkinFieldTable::add(Field field)
{
    // send and show dereference the row unchecked, so a field's code must have one.
    Q_ASSERT(field.row);
    m_fields.push_back(std::move(field));
}

void SkinFieldTable::add(QObject *widget, Code code, std::function<QVariant()> take,
                         std::function<void(bool, const QVariant &)> show, Sends sends)
{
    add(Field{ widget, code, std::move(take), std::move(show), sends });
}

namespace {

// Compares with the first element only and passes over elements without the member: x values 10,
// 10, 20 disagree, and a single element agrees with itself. The list must not be empty.
bool agreeOn(const SkinMemberRow &row, const QList<SkinElementSPtr> &elements)
{
    const SkinElement &ref = *elements.first();
    return std::all_of(elements.cbegin() + 1, elements.cend(),
                       [&row, &ref](const SkinElementSPtr &e) { return !row.holds(*e) || row.same(*e, ref); });
}

} // namespace

bool SkinFieldTable::agree(const QList<SkinElementSPtr> &elements, Code code)
{
    return !elements.isEmpty() && agreeOn(*skinMemberRow(code), elements);
}

void SkinFieldTable::setEdits(const QObject *widget, EditsOf edits, bool oneStep)
{
    for (Field &field : m_fields) {
        if (field.widget == widget) {
            field.edits = edits;
            field.oneStep = oneStep;
        }
    }
}

bool SkinFieldTable::owns(const QObject *widget) const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [widget](const Field &f) { return f.widget == widget; });
}

// The result says whether the widget belongs to this table, not whether an edit went out: an
// element of another kind, an invalid or unchanged value and a failed check also end in true.
bool SkinFieldTable::send(const QObject *widget, const SkinElement &active, const QSharedPointer<Skin> &skin,
                          const Send &send) const
{
    const auto field =
        std::find_if(m_fields.cbegin(), m_fields.cend(), [widget](const Field &f) { return f.widget == widget; });
    if (field == m_fields.cend())
        return false;
    const SkinMemberRow &row = *field->row;
    if (!row.holds(active) || (field->accepts && !field->accepts(active)))
        return true;
    const QVariant value = field->take ? field->take() : QVariant(true);
    if (!value.isValid())
        return true;
    // This path bypasses fill, sends and checks, so the edits function itself has to leave out
    // members that did not change, as addChange does.
    if (field->edits) {
        const Edits edits = field->edits(active, skin);
        if (!edits.isEmpty())
            send(edits, field->oneStep);
        return true;
    }
    const SkinElementSPtr carrier = row.carrier(skin);
    if (field->fill)
        field->fill(*carrier);
    else
        row.write(*carrier, value);
    // Compared only after the write, so that both values are in the member's own form. The check
    // comes later still, so with Changes an unchanged value does not reach it.
    if (field->sends == Sends::Changes && row.same(active, *carrier))
        return true;
    if (field->checks && !field->checks(active))
        return true;
    send({ { carrier, row.code } }, false);
    return true;
}

QPair<SkinElementSPtr, SkinFieldTable::Code> SkinFieldTable::carried(const QSharedPointer<Skin> &skin, Code code,
                                                                     const QVariant &value)
{
    const SkinMemberRow &row = *skinMemberRow(code);
    const SkinElementSPtr carrier = row.carrier(skin);
    row.write(*carrier, value);
    return { carrier, code };
}

// With 10 in the active element, a value of 10 adds nothing and 12 appends a carrier. If the list
// stays empty, send makes no step.
void SkinFieldTable::addChange(Edits &edits, const SkinElement &active, const QSharedPointer<Skin> &skin, Code code,
                               const QVariant &value)
{
    const auto edit = carried(skin, code, value);
    if (!skinMemberRow(code)->same(active, *edit.first))
        edits.append(edit);
}

void SkinFieldTable::show(const QList<SkinElementSPtr> &elements) const
{
    if (elements.isEmpty())
        return;
    const SkinElement &ref = *elements.first();
    for (const Field &field : m_fields) {
        const SkinMemberRow &row = *field.row;
        // A field whose member the first element lacks keeps what it showed, even if later
        // elements have the member.
        if (!row.holds(ref))
            continue;
        if (field.show)
            field.show(agreeOn(row, elements), row.read(ref));
    }
}

namespace {

template <typename Box, typename Value> void showBoxNumber(Box *box, bool agree, Value value)
{
    // clear() empties the text but leaves the value. Stepping first moves the value off the old
    // one, so that typing the old number counts as a change: below the maximum, 5 becomes 6, the
    // text goes empty, and a typed 5 emits valueChanged.
    if (!agree) {
        box->stepUp();
        box->clear();
    } else if (box->text().isEmpty() || box->value() != value) {
        // An emptied box may hold the very number to show, so an empty text forces the write even
        // when the values are equal.
        box->Box::setValue(value);
    }
}

} // namespace

void SkinFieldTable::showNumber(QSpinBox *box, bool agree, int value) { showBoxNumber(box, agree, value); }

void SkinFieldTable::showNumber(QDoubleSpinBox *box, bool agree, double value) { showBoxNumber(box, agree, value); }

void SkinFieldTable::addField(QSpinBox *box, Code code)
{
    add(
        box, code, [box]() { return QVariant(fieldValue(box)); },
        [box](bool agree, const QVariant &value) { showNumber(box, agree, value.toInt()); });
}

void SkinFieldTable::addField(QDoubleSpinBox *box, Code code)
{
    add(
        box, code, [box]() { return QVariant(fieldValue(box)); },
        [box](bool agree, const QVariant &value) { showNumber(box, agree, value.toDouble()); });
}

void SkinFieldTable::addField(QLineEdit *edit, Code code, Sends sends)
{
    add(
        edit, code, [edit]() { return QVariant(edit->text()); },
        [edit](bool agree, const QVariant &value) {
            const QString shown = agree ? value.toString() : QString();
            // setText moves the cursor and drops the undo history, so a field that already shows
            // the text is left alone.
            if (edit->text() != shown)
                edit->setText(shown);
        },
        sends);
}

void SkinFieldTable::addField(QTextEdit *edit, Code code, Sends sends)
{
    add(
        edit, code, [edit]() { return QVariant(edit->toPlainText()); },
        [edit](bool agree, const QVariant &value) {
            const QString shown = agree ? value.toString() : QString();
            if (edit->toPlainText() != shown)
                edit->setPlainText(shown);
        },
        sends);
}

void SkinFieldTable::addField(QCheckBox *box, Code code, Mixed mixed)
{
    // A partly checked box counts as unchecked for what is sent.
    add(
        box, code, [box]() { return QVariant(box->checkState() == Qt::Checked); },
        [box, mixed](bool agree, const QVariant &value) {
            if (mixed == Mixed::Tristate)
                box->setTristate(!agree);
            if (agree)
                box->setChecked(value.toBool());
            else
                box->setCheckState(Qt::PartiallyChecked);
        });
}

void SkinFieldTable::addField(QComboBox *combo, Code code, Item item)
{
    if (item == Item::Text) {
        add(
            combo, code, [combo]() { return QVariant(combo->currentText()); },
            [combo](bool agree, const QVariant &value) { combo->setEditText(agree ? value.toString() : QString()); });
        return;
    }
    const bool data = item == Item::Data;
    add(
        combo, code,
        [combo, data]() {
            if (combo->currentIndex() < 0)
                return QVariant();
            return QVariant(data ? fieldValue(combo) : combo->currentIndex());
        },
        [combo, data](bool agree, const QVariant &value) {
            // With item data 0, 2, 5 the value 2 selects index 1, while 3 is not found and leaves
            // the box without a current item, from which nothing is sent.
            const int index = data ? combo->findData(value.toInt()) : value.toInt();
            combo->setCurrentIndex(agree && index >= 0 && index < combo->count() ? index : -1);
        });
}

void SkinFieldTable::addField(ZvColorButton *button, Code code)
{
    add(
        button, code, [button]() { return QVariant(fieldValue(button)); },
        [button](bool agree, const QVariant &value) {
            if (agree)
                showFieldValue(button, value.value<QColor>());
            else
                button->setColor(QColor(), true);
        });
}

void SkinFieldTable::addField(ZvAnchorWidget *widget, Code code)
{
    add(
        widget, code, [widget]() { return QVariant(widget->currentId()); },
        [widget](bool agree, const QVariant &value) { widget->setCurrentId(agree ? value.toInt() : -1); });
}
