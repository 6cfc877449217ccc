/*
 * Ties the widgets of the skin settings and of the active sound to the values they edit. Each
 * constructor fills a table with one row per widget; show() runs the rows to fill the widgets, and
 * a widget's signal goes to the panel. send() then looks the widget up, takes its value and hands
 * the edit to the controller. The widgets must exist in the panel before a group is made.
 */
#include "skineditor/properties/skinaccessorgroups.h"

#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinproperties.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvtextedit.h"

#include <QLineEdit>
#include <QSpinBox>

using namespace SkinPropertyCodes;

template <typename Target, typename Code, typename Take>
template <typename Widget, typename Signal>
void SkinAccessorTable<Target, Code, Take>::wire(SkinProperties *panel, Widget *widget, Signal signal)
{
    // The body needs the complete SkinProperties, which the header only declares, so it stands
    // here beside the constructors that add rows. The panel is the context object: the connection
    // ends with it.
    QObject::connect(widget, signal, panel, [panel, widget]() { panel->propertyModified(widget); });
}

namespace {

void showNumber(QSpinBox *spin, int value) { spin->setValue(value); }

void showText(QLineEdit *edit, const QString &text)
{
    // Setting a text moves the cursor to the end, so an equal text is left alone.
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

SkinSettingsGroup::SkinSettingsGroup(SkinProperties *panel)
    : fields(panel)
{
    // One entry per number field. The lambdas capture nothing and so convert to plain function
    // pointers, and int() gives the differing members one type.
    const struct
    {
        QSpinBox *spin;
        CanvasProperties code;
        int (*stored)(const SkinModel2 &);
    } numbers[] = {
        { panel->canvasWidthSpin, CanvasWidth, [](const SkinModel2 &d) { return int(d.windowWidth()); } },
        { panel->canvasHeightSpin, CanvasHeight, [](const SkinModel2 &d) { return int(d.windowHeight()); } },
        { panel->gridSpin, CanvasGrid, [](const SkinModel2 &d) { return int(d.grid); } },
        { panel->marginTopSpin, CanvasMarginTop, [](const SkinModel2 &d) { return int(d.marginTop); } },
        { panel->marginBottomSpin, CanvasMarginBottom, [](const SkinModel2 &d) { return int(d.marginBottom); } },
        { panel->marginLeftSpin, CanvasMarginLeft, [](const SkinModel2 &d) { return int(d.marginLeft); } },
        { panel->marginRightSpin, CanvasMarginRight, [](const SkinModel2 &d) { return int(d.marginRight); } },
    };
    for (const auto &number : numbers) {
        // Copied out of the entry because the table is local to the constructor, while the row's
        // functions run long after it.
        QSpinBox *spin = number.spin;
        const auto stored = number.stored;
        fields.add(
            spin, &QSpinBox::valueChanged, number.code,
            [spin, stored](const SkinModel2 &document) { showNumber(spin, stored(document)); },
            [spin]() { return QVariant(spin->value()); });
    }
    ZvLanguageSelector *language = panel->languageSelector;
    // The settings command keeps an emptied text as one blank: that is "Auto Detect" too.
    fields.add(
        language, &ZvLanguageSelector::languageSelected, CanvasLanguage,
        [language](const SkinModel2 &document) { language->setCurLanguage(document.language.trimmed()); },
        [language]() { return QVariant(language->curLanguage()); });
    QLineEdit *stylesheet = panel->stylesheetEdit;
    fields.add(
        stylesheet, &QLineEdit::editingFinished, CanvasStylesheet,
        [stylesheet](const SkinModel2 &document) {
            // A stylesheet of one blank shows as empty; a text with more in it shows unchanged.
            showText(stylesheet,
                     document.embeddedStylesheet == QLatin1String(" ") ? QString() : document.embeddedStylesheet);
        },
        [stylesheet]() { return QVariant(stylesheet->text()); });
    ZvTextEdit *notes = panel->skinNotesEdit;
    fields.add(
        notes, &ZvTextEdit::editingFinished, CanvasSkinNotes,
        [notes](const SkinModel2 &document) {
            // setPlainText() drops the cursor position and the undo history, so it runs just for a
            // changed text.
            if (notes->toPlainText() != document.skinNotes)
                notes->setPlainText(document.skinNotes);
        },
        [notes]() { return QVariant(notes->toPlainText()); });
}

bool SkinSettingsGroup::send(const QObject *widget, ZvSkinController &controller) const
{
    const auto *row = fields.row(widget);
    if (!row)
        return false;
    const QVariant value = row->take();
    // The type of the value picks the overload: spin boxes give an int, and the other fields go as
    // text.
    if (value.typeId() == QMetaType::Int)
        controller.slotModifySkinSettings(value.toInt(), row->code);
    else
        controller.slotModifySkinSettings(value.toString(), row->code);
    return true;
}

SoundGroup::SoundGroup(SkinProperties *panel)
    : panel(panel)
    , fields(panel)
{
    QLineEdit *id = panel->soundIdEdit;
    fields.add(
        id, &QLineEdit::textEdited, SoundId, [id](const SkinSound &sound) { showText(id, sound.id); },
        [id](SkinSound &copy) { copy.id = id->text(); });
    ZvDoubleSpinBox *level = panel->soundLevelSpin;
    fields.add(
        level, &QDoubleSpinBox::valueChanged, SoundLevel,
        [level](const SkinSound &sound) { level->setValue(sound.level); },
        [level](SkinSound &copy) { copy.level = float(level->value()); });
    QSpinBox *loop = panel->soundLoopSpin;
    fields.add(
        loop, &QSpinBox::valueChanged, SoundLoop, [loop](const SkinSound &sound) { loop->setValue(sound.loop); },
        [loop](SkinSound &copy) { copy.loop = loop->value(); });
}

bool SoundGroup::send(const QObject *widget, SkinSound &sound, ZvSkinController &controller) const
{
    const auto *row = fields.row(widget);
    if (!row)
        return false;
    // The sound itself is not changed here. The controller gets it together with a full copy in
    // which one field is new. A member left out of this list would lose its value with the edit.
    auto *copy = new SkinSound(panel->document().staticCast<Skin>());
    copy->id = sound.id;
    copy->level = sound.level;
    copy->frame = sound.frame;
    copy->loop = sound.loop;
    copy->data = sound.data;
    row->take(*copy);
    controller.slotModifySound(&sound, copy, row->code);
    return true;
}
