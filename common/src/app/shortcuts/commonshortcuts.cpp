/*
 * Describes the skin editor's shortcuts in one constant table and hands them to a shortcut
 * registry. Each row carries an untranslated name and, where given, a default key and a
 * description. registerCommonShortcuts walks the rows in order, looks up the key and description
 * in the translation catalogue, and passes the result on under an id that does not depend on the
 * language. A row without a description gets one from descriptionFromName. No state is kept here
 * besides a compiled pattern, so adding a shortcut means adding a row.
 */
#include "app/shortcuts/commonshortcuts.h"

#include "app/shortcuts/zvglobalshortcuts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// A row holds plain pointers to string literals, which live as long as the program, so nothing is
// copied or freed. QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it
// as it is; the lookup comes later, at registration, and must use the same context, "Skin Editor",
// or it finds no translation.
struct CommonShortcut
{
    // Does double duty: it ends the shortcut's id, and it is the source of the label when
    // description is null. Renaming a row therefore changes its id, and may change its label and
    // the text the catalogue is asked for.
    const char *name;
    // Source text for the catalogue, not a finished key: a translation may name a different key,
    // and the translated text is what gets parsed.
    const char *key;         // nullptr: no default key
    // Needed wherever splitting the name would give the wrong label: "HideCanvas" would become
    // "Hide Canvas" instead of "Hide In Canvas", and "ElementSvg" would become "Element Svg"
    // instead of "Element SVG".
    const char *description; // nullptr: made from the name
};

// The skin editor window asks for these ids; the order is the order on the settings page.
const CommonShortcut commonShortcuts[] = {
    { "NewFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+N"), nullptr },
    { "OpenFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+O"), nullptr },
    { "SaveFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+S"), nullptr },
    { "SaveAsFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+S"), nullptr },
    { "CloseWindow", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+W"), nullptr },
    { "NewWindow", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+N"), nullptr },
    { "Find", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+F"), nullptr },
    { "FindWarnings", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+F"), nullptr },
    { "FindElementUsage", nullptr, nullptr },
    { "RenameElement", nullptr, nullptr },
    { "HideCanvas", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+H"),
      QT_TRANSLATE_NOOP("Skin Editor", "Hide In Canvas") },
    { "LockCanvas", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+L"), QT_TRANSLATE_NOOP("Skin Editor", "Lock In Canvas") },
    { "RevealCanvas", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Reveal In Canvas") },
    { "RevealTree", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Reveal In Tree") },
    { "ExpandElement", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+E"), nullptr },
    { "AlignTop", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Align Top Edges") },
    { "AlignVertCenter", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Align Vertical Center") },
    { "AlignBottom", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Align Bottom Edges") },
    { "AlignLeft", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Align Left Edges") },
    { "AlignHorCenter", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Align Horizontal Center") },
    { "AlignRight", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Align Right Edges") },
    { "DistributeTop", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Top Edges") },
    { "DistributeVertCenter", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Vertical Center") },
    { "DistributeBottom", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Bottom Edges") },
    { "DistributeLeft", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Left Edges") },
    { "DistributeHorCenter", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Horizontal Center") },
    { "DistributeRight", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Right Edges") },
    { "CenterHorizontal", nullptr, nullptr },
    { "CenterVertical", nullptr, nullptr },
    { "MatchWidth", nullptr, nullptr },
    { "MatchHeight", nullptr, nullptr },
    { "MatchBoth", nullptr, nullptr },
    { "ComponentSkin", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Component From Skin") },
    { "ComponentSelection", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Component From Selection") },
    { "ZoomIn", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl++"), nullptr },
    { "ZoomOut", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+-"), nullptr },
    { "ZoomFit", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+0"), nullptr },
    { "Zoom100", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+1"), QT_TRANSLATE_NOOP("Skin Editor", "Zoom 100%") },
    { "OffCanvas", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+O"),
      QT_TRANSLATE_NOOP("Skin Editor", "Show Off-Canvas Elements") },
    { "SnapGrid", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+G"), QT_TRANSLATE_NOOP("Skin Editor", "Snap To Grid") },
    { "SnapGuides", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+U"),
      QT_TRANSLATE_NOOP("Skin Editor", "Snap To Guides") },
    { "ToggleToolbar", nullptr, nullptr },
    // Some desktops keep Ctrl+Alt+T, Alt+Tab and Alt+Shift+Tab for themselves; users change them on the
    // settings page.
    { "DetachTree", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+T"),
      QT_TRANSLATE_NOOP("Skin Editor", "Detach Tree View") },
    { "DetachProperties", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+P"),
      QT_TRANSLATE_NOOP("Skin Editor", "Detach Properties View") },
    { "ToggleProperties", QT_TRANSLATE_NOOP("Skin Editor", "Alt+Tab"),
      QT_TRANSLATE_NOOP("Skin Editor", "Toggle Properties View") },
    { "ToggleTree", QT_TRANSLATE_NOOP("Skin Editor", "Alt+Shift+Tab"),
      QT_TRANSLATE_NOOP("Skin Editor", "Toggle Tree View") },
    { "CompactTree", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+T"),
      QT_TRANSLATE_NOOP("Skin Editor", "Compact Tree View") },
    { "PropertiesSolo", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+P"),
      QT_TRANSLATE_NOOP("Skin Editor", "Properties Solo Mode") },
    { "ShowActions", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+A"), nullptr },
    { "ShowModifiers", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+M"), nullptr },
    { "StateNormal", nullptr, nullptr },
    { "StateHover", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "State Mouse Over") },
    { "StateActive", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "State Selected") },
    { "LiveUpdateOnSave", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Live Update On Save Only") },
    { "RaiseMainWindow", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+K"),
      QT_TRANSLATE_NOOP("Skin Editor", "Bring Main Window Forward") },
    { "BgWhite", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Background White") },
    { "BgBlack", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Background Black") },
    { "BgGray", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Background Gray") },
    { "BgCustom", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Background Custom") },
    { "LivePreview", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+L"), nullptr },
    { "Help", nullptr, nullptr },
    { "SupportPackage", nullptr, nullptr },
    { "ColorTool", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+C"), nullptr },
    { "Translations", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Generate Translations Template") },
    { "Components", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+X"),
      QT_TRANSLATE_NOOP("Skin Editor", "Components Toolbox") },
    { "GenerateOutput", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+G"), nullptr },
    { "ElementSelect", nullptr, nullptr },
    { "ElementContainer", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+K"), nullptr },
    { "ElementRectangle", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+R"), nullptr },
    { "ElementText", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+T"), nullptr },
    { "ElementImage", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+I"), nullptr },
    { "ElementButton", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+B"), nullptr },
    { "ElementSvg", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+G"), QT_TRANSLATE_NOOP("Skin Editor", "Element SVG") },
    { "ElementLottie", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Element Lottie Animation") },
    { "ElementPdf", nullptr, QT_TRANSLATE_NOOP("Skin Editor", "Element PDF") },
    { "ElementExternal", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+E"), nullptr },
    // Ctrl+R belongs to ElementRectangle, and every other free key may be wanted later: no default.
    { "ElementScrollArea", nullptr, nullptr },
    { "ElementCloner", nullptr, nullptr },
    { "ElementTimer", nullptr, nullptr },
    { "ElementHotspot", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+P"), nullptr },
    { "ElementVideo", nullptr, nullptr },
    { "ElementSeekbar", nullptr, nullptr },
    { "ElementCode", nullptr, nullptr },
    { "Sound", nullptr, nullptr },
};

// "FindElementUsage" gives "Find Element Usage".
QString descriptionFromName(const char *name)
{
    // Matches a small ASCII letter directly followed by a capital. Digits and runs of capitals
    // give no match, so "Zoom100" would stay in one piece, which is why that row brings its own
    // text. The pattern is static, so it is built on the first call and reused for later rows.
    static const QRegularExpression wordStart(QStringLiteral("([a-z])([A-Z])"));
    // Both captured letters are put back with a space between them. "SaveAsFile" matches at "eA"
    // and "sF" and becomes "Save As File"; a single word such as "Help" comes back unchanged.
    return QString::fromLatin1(name).replace(wordStart, QStringLiteral("\\1 \\2"));
}

} // namespace

// Translations are looked up during this call, so the translators must be installed before it.
// Changing the language afterwards does not alter the keys and texts already handed over.
void registerCommonShortcuts(ZvGlobalShortcuts *shortcuts)
{
    // Without a registry there is nothing to fill, and the call does nothing.
    if (!shortcuts)
        return;
    // The category has its own context, "Shortcut Category", apart from the "Skin Editor" context
    // of the rows, so a catalogue needs an entry in each. Without one, translate returns the
    // English text.
    const QString category = QCoreApplication::translate("Shortcut Category", "Skin Editor");
    // Stays the same in every language, unlike the category text beside it.
    const QString categoryId = QStringLiteral("SkinEditor");
    // Goes through the array from first to last, which keeps the table's order, and takes the
    // length from the array itself.
    for (const CommonShortcut &row : commonShortcuts) {
        // Translated first, parsed second, and parsed as native text because a translation may use
        // the local names of the modifiers. In "Ctrl++" the last plus is the key itself. A row
        // without a key yields an empty sequence and is still registered, so the action exists
        // with no key assigned.
        const QKeySequence key =
            row.key ? QKeySequence(QCoreApplication::translate("Skin Editor", row.key), QKeySequence::NativeText)
                    : QKeySequence();
        // Derived descriptions go through the catalogue too, under the text they show.
        const QString description =
            row.description ? QCoreApplication::translate("Skin Editor", row.description)
                            : QCoreApplication::translate("Skin Editor", qPrintable(descriptionFromName(row.name)));
        // The id is the fixed prefix plus the untranslated name, for example "SkinEditor_NewFile".
        // Code that looks up one of these shortcuts has to use the whole id, prefix included.
        shortcuts->addShortcutKeySequence(QStringLiteral("SkinEditor_") + QLatin1String(row.name), key, description,
                                          category, categoryId);
    }
}
