#pragma once

#include "skineditor/controller/skinmembertable.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QVariant>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class QTextEdit;
class SkinProperties;
class ZvAnchorWidget;
class ZvColorButton;

// The fields of one group of the skin properties panel as one table: for each field its widget
// and the element member it edits (the member table's row of its code). The table wires the
// widget to the panel, shows the selection's values in it (empty or partly checked where the
// selected elements differ) and sends its value on a carrier of the member's kind as one edit,
// which carries the controller's undo text ("Modify Element ..."), as every field edit does.
class SkinFieldTable
{
public:
    using Code = SkinPropertyCodes::PropertiesElements;
    // Edited carriers and their codes, in sending order.
    using Edits = QList<QPair<SkinElementSPtr, Code>>;
    // Sends edits: each as its own step, or (oneStep) all as one undo step.
    using Send = std::function<void(const Edits &edits, bool oneStep)>;
    using EditsOf = std::function<Edits(const SkinElement &active, const QSharedPointer<Skin> &skin)>;

    // How a check box shows values that differ: it turns three-state, or only shows partly
    // checked (a two-state box, as some groups have it).
    enum class Mixed { Tristate, PartlyChecked };
    // Whether a value the active element already has is sent.
    enum class Sends { Always, Changes };

    struct Field
    {
        Field(QObject *widget, Code code, std::function<QVariant()> take,
              std::function<void(bool, const QVariant &)> show, Sends sends = Sends::Always);

        QObject *widget = nullptr;
        const SkinMemberRow *row = nullptr;
        // The widget's value as the member takes it; invalid while the widget holds none
        // (a combo box without a current item): nothing is sent.
        std::function<QVariant()> take;
        // Shows the reference's value; agree false: the selected elements differ. Empty: the
        // group shows it.
        std::function<void(bool agree, const QVariant &value)> show;
        Sends sends = Sends::Always;
        // Writes the widget's value into the carrier itself (a field of several members), in
        // place of writing what take gives (which then only says whether there is a value).
        std::function<void(SkinElement &carrier)> fill;
        // Whether the active element takes an edit of the field beyond being of the member's
        // kind; empty: it does.
        std::function<bool(const SkinElement &active)> accepts;
        // A changed value that must pass a check before it is sent (the check tells why not).
        std::function<bool(const SkinElement &active)> checks;
        // A field of several codes (a split row, a unit choice): the edits its value makes on the
        // active element, in place of the one member's; oneStep: they are one undo step.
        EditsOf edits;
        bool oneStep = false;
    };

    explicit SkinFieldTable(SkinProperties *panel);

    void add(Field field);

    // What of a combo box is the value: its current item's data, its current index or (an
    // editable one) its text.
    enum class Item { Data, Index, Text };

    // A field of one of the usual widgets (spin boxes, line and text edits, check boxes with a
    // Mixed, combo boxes with an Item, colour buttons, anchor widgets, a text field with a
    // Sends); signal is the widget's change signal the panel listens to.
    template <typename Widget, typename Signal, typename... How>
    void add(Widget *widget, Signal signal, Code code, How... how)
    {
        wire(widget, signal);
        addField(widget, code, how...);
    }

    // A field the table shows but does not send: its edits go through a rule of the group
    // (a unit change that converts values).
    template <typename Widget, typename... How> void addShown(Widget *widget, Code code, How... how)
    {
        addField(widget, code, how...);
    }

    // Connects a widget's change signal to the panel's field handling.
    template <typename Widget, typename Signal> void wire(Widget *widget, Signal signal) const
    {
        SkinProperties *panel = m_panel;
        QObject::connect(widget, signal, m_context, [panel, widget]() { changed(panel, widget); });
    }

    // Shows a number, also in a box whose text was emptied for differing values; differing:
    // an empty box.
    static void showNumber(QSpinBox *box, bool agree, int value);
    static void showNumber(QDoubleSpinBox *box, bool agree, double value);

    // Whether the shown elements of the member's kind agree with the first on code's member.
    static bool agree(const QList<SkinElementSPtr> &elements, Code code);
    // A carrier of code's member holding value.
    static QPair<SkinElementSPtr, Code> carried(const QSharedPointer<Skin> &skin, Code code, const QVariant &value);
    // Adds the edit of code to value when the active element holds another value.
    static void addChange(Edits &edits, const SkinElement &active, const QSharedPointer<Skin> &skin, Code code,
                          const QVariant &value);

    // Makes widget's field one of several codes (see Field::edits).
    void setEdits(const QObject *widget, EditsOf edits, bool oneStep);

    bool owns(const QObject *widget) const;
    // Sends the edit of widget's field, when the active element is of the member's kind and
    // the field holds a value; false when widget is none of the table's.
    bool send(const QObject *widget, const SkinElement &active, const QSharedPointer<Skin> &skin,
              const Send &send) const;
    // Shows the values of the shown elements (the first is the reference) in the fields whose
    // member the reference has; the others of that kind decide whether they agree.
    void show(const QList<SkinElementSPtr> &elements) const;

private:
    static void changed(SkinProperties *panel, QWidget *widget);
    void addField(QSpinBox *box, Code code);
    void addField(QDoubleSpinBox *box, Code code);
    void addField(QLineEdit *edit, Code code, Sends sends = Sends::Always);
    void addField(QTextEdit *edit, Code code, Sends sends = Sends::Always);
    void addField(QCheckBox *box, Code code, Mixed mixed);
    void addField(QComboBox *combo, Code code, Item item);
    void addField(ZvColorButton *button, Code code);
    void addField(ZvAnchorWidget *widget, Code code);
    void add(QObject *widget, Code code, std::function<QVariant()> take,
             std::function<void(bool, const QVariant &)> show, Sends sends = Sends::Always);

    SkinProperties *m_panel;
    QObject *m_context;
    std::vector<Field> m_fields;
};

// One group of the panel: its fields' table and the rules around them.
class SkinFieldGroup
{
public:
    using Code = SkinFieldTable::Code;

    explicit SkinFieldGroup(SkinProperties *panel)
        : panel(panel)
        , fields(panel)
    {
    }
    virtual ~SkinFieldGroup() = default;
    SkinFieldGroup(const SkinFieldGroup &) = delete;
    SkinFieldGroup &operator=(const SkinFieldGroup &) = delete;

    const SkinFieldTable &table() const { return fields; }
    // Shows the shown elements' values.
    virtual void show(const QList<SkinElementSPtr> &elements) { fields.show(elements); }

protected:
    // The reference (first) shown element as kind T; null when it is of another kind.
    template <typename T> static const T *reference(const QList<SkinElementSPtr> &elements)
    {
        return dynamic_cast<const T *>(elements.first().data());
    }

    SkinProperties *panel;
    SkinFieldTable fields;
};
