#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;
class ZvColorButton;

// The value a field shows, as an edit record holds it (a combo box: its current item's data).
bool fieldValue(const QCheckBox *box);
bool fieldValue(const QGroupBox *box);
int fieldValue(const QSpinBox *box);
double fieldValue(const QDoubleSpinBox *box);
int fieldValue(const QComboBox *box);
QColor fieldValue(const ZvColorButton *button);

// Shows a stored value in a field (a combo box: the item with that data, none when no item has it;
// a colour button: without its change signal).
void showFieldValue(QCheckBox *box, bool value);
void showFieldValue(QSpinBox *box, int value);
void showFieldValue(QDoubleSpinBox *box, double value);
void showFieldValue(QComboBox *box, int value);
void showFieldValue(ZvColorButton *button, const QColor &value);

// An edit as the undo stack gets it: its property code and undo text; false when nothing
// changed (code 0).
template <typename Code> struct FieldEdit
{
    Code code{};
    QString text;
    explicit operator bool() const { return int(code) != 0; }
};

// The fields of a property panel as one table: for each field the code and undo text of an
// edit of it, how its value reaches the edit record, how the stored value comes back to it,
// and when the two differ. The table's order is the order of comparison: when one edit
// changes several fields (a pick, or several changes gathered between two timer ticks), the
// last differing field names it.
//
// Stored is the settings node the panel shows, Record what the panel sends (an edit record or
// an edited copy of the node), Code the panel's property codes, 0 meaning none.
template <typename Stored, typename Record, typename Code> class FieldTable
{
public:
    using Edit = FieldEdit<Code>;

    using Differs = std::function<bool(const Stored &, const Record &)>;
    using Take = std::function<void(Record &)>;
    using Show = std::function<void(const Stored &)>;

    struct Field
    {
        Code code{};
        std::function<QString(const Record &)> text;
        Differs differs;
        // Writes the field's value into the record.
        Take take;
        // Shows the stored value in the field.
        Show show;
        // A changed value the field does not accept: the field shows the stored value again and
        // nothing is sent, whatever else changed.
        std::function<bool(const Record &)> refuses;
    };

    void add(Field field) { m_fields.push_back(std::move(field)); }

    void add(Code code, const QString &text, Differs differs, Take take = {}, Show show = {})
    {
        add(Field{ code, fixed(text), std::move(differs), std::move(take), std::move(show), {} });
    }

    // A field of a panel whose edits all carry the same text.
    void add(Code code, Differs differs, Take take) { add(code, QString(), std::move(differs), std::move(take)); }

    // A field whose widget value goes to the record's member and whose stored value is read
    // with getter; they differ when same says they are not the same.
    template <typename Widget, typename Value, typename Getter, typename Same = std::equal_to<>>
    void bind(Code code, const QString &text, Widget *widget, Value Record::*member, Getter getter, Same same = {})
    {
        add(Field{
            code, fixed(text), differsBy(member, getter, same), taker(widget, member), shower(widget, getter), {} });
    }

    // The step's switch: its undo text says whether the edit turned it on or off.
    template <typename Widget, typename Getter>
    void bindSwitch(Code code, const QString &onText, const QString &offText, Widget *widget, bool Record::*member,
                    Getter getter)
    {
        add(Field{ code,
                   [member, onText, offText](const Record &record) { return record.*member ? onText : offText; },
                   differsBy(member, getter, std::equal_to<>()),
                   taker(widget, member),
                   shower(widget, getter),
                   {} });
    }

    // Makes the field of code refuse a changed value as refuses says (see Field::refuses).
    void setRefuses(Code code, std::function<bool(const Record &)> refuses)
    {
        for (Field &field : m_fields) {
            if (field.code == code)
                field.refuses = refuses;
        }
    }

    // Shows the stored values, in table order.
    void show(const Stored &stored) const
    {
        for (const Field &field : m_fields) {
            if (field.show)
                field.show(stored);
        }
    }

    // Fills the whole record from the fields.
    void take(Record &record) const
    {
        for (const Field &field : m_fields) {
            if (field.take)
                field.take(record);
        }
    }

    // Fills the whole record from the fields, then names the edit by the last field that differs
    // from stored; a reset (reset's code not 0) is named reset and compares nothing.
    Edit compare(const Stored &stored, Record &record, const Edit &reset = {}) const
    {
        take(record);
        return reset ? reset : changed(stored, record);
    }

    // Names the edit of a filled record by the last field that differs from stored.
    Edit changed(const Stored &stored, const Record &record) const
    {
        Edit edit;
        for (const Field &field : m_fields) {
            if (!field.differs(stored, record))
                continue;
            if (field.refuses && field.refuses(record)) {
                if (field.show)
                    field.show(stored);
                return {};
            }
            edit = { field.code, field.text ? field.text(record) : QString() };
        }
        return edit;
    }

    // Writes into copy (a copy of stored) only the fields that differ from stored, named by the
    // last of them. A field compares what it shows, so the copy keeps every other stored value as
    // it is.
    Edit writeChanged(const Stored &stored, Record &copy) const
    {
        Edit edit;
        for (const Field &field : m_fields) {
            if (!field.differs(stored, copy))
                continue;
            field.take(copy);
            edit = { field.code, field.text ? field.text(copy) : QString() };
        }
        return edit;
    }

private:
    static std::function<QString(const Record &)> fixed(const QString &text)
    {
        if (text.isEmpty())
            return {};
        return [text](const Record &) { return text; };
    }
    template <typename Value, typename Getter, typename Same>
    static Differs differsBy(Value Record::*member, Getter getter, Same same)
    {
        return [member, getter, same](const Stored &stored, const Record &record) {
            return !same((stored.*getter)(), record.*member);
        };
    }
    template <typename Widget, typename Value> static Take taker(Widget *widget, Value Record::*member)
    {
        return [widget, member](Record &record) { record.*member = fieldValue(widget); };
    }
    template <typename Widget, typename Getter> static Show shower(Widget *widget, Getter getter)
    {
        return [widget, getter](const Stored &stored) { showFieldValue(widget, (stored.*getter)()); };
    }

    std::vector<Field> m_fields;
};
