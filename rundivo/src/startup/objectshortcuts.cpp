/*
 * Turns a constant table into entries of the shortcut registry. registerShortcuts walks the table
 * from top to bottom, defaultKey settles each row's default key, and the translated description
 * goes along with it; the common shortcuts follow at the end. The table holds source texts that
 * are merely marked for translation, and they are looked up during the call. The translators must
 * therefore be installed before it, and a language chosen later does not change what was handed
 * over.
 */
#include "startup/objectshortcuts.h"

#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/zvglobalshortcuts.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

// One row of the table, made of plain pointers and an enum value, so that no string or key
// sequence object has to be built before the application runs. The two key fields are
// alternatives: defaultKey tries the key text first, then the standard key, and otherwise leaves
// the action without a default.
struct ObjectShortcut
{
    // Handed to the registry untranslated, so it is the same in every language. Renaming one means
    // renaming it wherever the project window asks for it. Keep it within Latin-1, as it is read
    // that way.
    const char *id;
    const char *key; // a key text; nullptr: the standard key, or none when that is Unknown too
    // Looked at only when key is null. Rows that have a key text carry noStandardKey here.
    QKeySequence::StandardKey standardKey;
    // Source text for the context "Main Menu". The marking macro in the table and the translate
    // call must name the same context, or the lookup fails and the English text appears.
    const char *description;
};

// Marks a row without a standard key. Together with a null key it means no default at all, as for
// Main_SaveDefault, which users can still give a key of their own.
constexpr QKeySequence::StandardKey noStandardKey = QKeySequence::UnknownKey;

// The project window asks for these ids; the order is the order on the settings page.
// Navigation lies on the arrow and page keys: the previous row and state on Down and Page Down.
const ObjectShortcut objectShortcuts[] = {
    { "Main_NewProject", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+N"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "New Project") },
    { "Main_OpenProject", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+O"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Open Project") },
    { "Main_SaveProject", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+S"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Save Project") },
    { "Main_SaveProjectAs", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Shift+S"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Save Project As") },
    { "Main_CloseWindow", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+W"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Close Window") },
    { "Main_ZoomIn", QT_TRANSLATE_NOOP("Main Menu", "Ctrl++"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Zoom In") },
    { "Main_ZoomOut", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+-"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Zoom Out") },
    { "Main_ZoomFit", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+0"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Zoom Fit") },
    { "Main_Zoom100", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+1"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Zoom 100%") },
    { "Main_PrevColumn", nullptr, QKeySequence::MoveToPreviousChar, QT_TRANSLATE_NOOP("Main Menu", "Previous Column") },
    { "Main_NextColumn", nullptr, QKeySequence::MoveToNextChar, QT_TRANSLATE_NOOP("Main Menu", "Next Column") },
    { "Main_PrevRow", nullptr, QKeySequence::MoveToNextLine, QT_TRANSLATE_NOOP("Main Menu", "Previous Row") },
    { "Main_NextRow", nullptr, QKeySequence::MoveToPreviousLine, QT_TRANSLATE_NOOP("Main Menu", "Next Row") },
    { "Main_PrevState", nullptr, QKeySequence::MoveToNextPage, QT_TRANSLATE_NOOP("Main Menu", "Previous State") },
    { "Main_NextState", nullptr, QKeySequence::MoveToPreviousPage, QT_TRANSLATE_NOOP("Main Menu", "Next State") },
    // Shared with Main_SetDefaultView; the project window keeps the key for one action only.
    { "Main_ShowRuler", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+U"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Show Ruler") },
    { "Main_SaveDefault", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Save as Default") },
    { "Main_ResetDefault", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Reset Default") },
    { "Main_SaveTemplate", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Save as Template") },
    { "Main_SaveDroplet", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Save as Droplet") },
    { "Main_Settings", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Settings") },
    { "Main_Help", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Help") },
    { "Main_Deselect", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Shift+A"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Deselect All") },
    { "Main_GoDefaultView", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Shift+U"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Go to Default View") },
    { "Main_SetDefaultView", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+U"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Set Default View") },
    { "Main_SkinEditor", QT_TRANSLATE_NOOP("Main Menu", "Ctrl+K"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Skin Editor") },
    { "Main_Capture", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+C"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Capture") },
    { "Main_WebServer", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Web Server") },
    { "Main_CloudBrowser", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Cloud Browser") },
    { "Main_CloudDashboard", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Cloud Dashboard") },
    { "Main_CloudLogin", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Cloud Login") },
    // Registered so that users see and may set it; no action of the window takes it yet.
    { "Main_CloudLogout", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Cloud Logout") },
    // Many Linux desktops keep Alt+Tab for themselves; users change it on the settings page.
    { "Main_HidePanels", QT_TRANSLATE_NOOP("Main Menu", "Alt+Tab"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Hide Panels") },
    { "Main_CaptureLog", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Capture Log") },
    { "Main_Properties", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+P"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Properties") },
    { "Main_LightTable", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+T"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Light Table") },
    { "Main_HotspotsList", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+L"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Hotspots List") },
    { "Main_Input", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+I"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Input") },
    { "Main_Output", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+O"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Output") },
    { "Main_History", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+H"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "History") },
    { "Main_Overview", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+V"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Overview") },
    { "Main_ViewerSettings", QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+S"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Viewer Settings") },
    { "Main_WindowStateStandard", QT_TRANSLATE_NOOP("Main Menu", "Alt+1"), noStandardKey,
      QT_TRANSLATE_NOOP("Main Menu", "Window State Standard") },
    { "Main_WindowStateSave", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Window State Save") },
    { "Main_WindowStateDelete", nullptr, noStandardKey, QT_TRANSLATE_NOOP("Main Menu", "Window State Delete") },
};

// Key texts pass through the catalogue, so a translation may change a default key.
QKeySequence defaultKey(const ObjectShortcut &row)
{
    // With no translation the text comes back as it stands, so "Ctrl+N" becomes Ctrl+N; in
    // "Ctrl++" the last plus is the key itself. The native format also understands modifier names
    // as Qt translates them, which a translated key text may use.
    if (row.key)
        return QKeySequence(QCoreApplication::translate("Main Menu", row.key), QKeySequence::NativeText);
    // The platform's binding decides the key, and where it has several, this constructor takes the
    // first. For Main_PrevRow, key is null and the standard key is MoveToNextLine, which gives the
    // Down key.
    if (row.standardKey != noStandardKey)
        return QKeySequence(row.standardKey);
    // An empty sequence is a valid result, not an error: the caller registers the row all the
    // same, so Main_Help and its like are listed without a key.
    return QKeySequence();
}

} // namespace

// Adds the table's rows and then the common shortcuts to the registry, which stays the caller's.
// Nothing is returned, and the rows are not compared with each other or with entries already
// there.
void registerShortcuts(ZvGlobalShortcuts *shortcuts)
{
    // Leaves before the common shortcuts as well, so a null registry gets neither group.
    if (!shortcuts)
        return;
    // The heading uses a translation context of its own, "Shortcut Category", although the
    // descriptions' context happens to be spelled like this text. One lookup serves all rows.
    const QString category = QCoreApplication::translate("Shortcut Category", "Main Menu");
    // The untranslated partner of the heading above: code that needs to recognise the category can
    // compare this in any language.
    const QString categoryId = QStringLiteral("Main/Viewer");
    // Table order is registration order, so moving a row moves its entry. Two rows may share a
    // default, as the two with Ctrl+U do, and both are passed on unchanged.
    for (const ObjectShortcut &row : objectShortcuts) {
        shortcuts->addShortcutKeySequence(QLatin1String(row.id), defaultKey(row),
                                          QCoreApplication::translate("Main Menu", row.description), category,
                                          categoryId);
    }
    // Comes after the loop so that the common entries follow the whole table.
    registerCommonShortcuts(shortcuts);
}
