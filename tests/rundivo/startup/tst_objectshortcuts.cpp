// The project window's shortcut table in a registry of its own, with a private settings store.

#include "app/shortcuts/zvglobalshortcuts.h"
#include "startup/objectshortcuts.h"
#include "support/apptesting.h"
#include "system/zvgeneralsettings.h"

#include <QScopedPointer>
#include <QtTest>

class TestObjectShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tableInOrder();
    void defaultKeys_data();
    void defaultKeys();
    void storedKeyWins();

private:
    // A start-up: read the stored keys, then register.
    ZvGlobalShortcuts *start();

    QScopedPointer<TestSettingsScope> m_settings;
    // Declared after the settings scope, so it is destroyed before it: members go in reverse
    // order, and the registry never outlives the store it was filled from.
    QScopedPointer<ZvGlobalShortcuts> m_registry;
};

void TestObjectShortcuts::initTestCase() { m_settings.reset(new TestSettingsScope); }

void TestObjectShortcuts::init()
{
    // The old registry goes first, so that nothing it might still write can land in the store
    // after the clearing. QtTest calls init() before each test function and data row, so each one
    // starts without stored keys.
    m_registry.reset();
    QSettings().clear();
}

ZvGlobalShortcuts *TestObjectShortcuts::start()
{
    m_registry.reset(new ZvGlobalShortcuts);
    // The stored keys have to be known before the items are registered, which is the order
    // storedKeyWins() relies on. The returned registry belongs to m_registry and is valid until
    // the next start() or init().
    m_registry->readShortcutsFromRegistry();
    registerShortcuts(m_registry.data());
    return m_registry.data();
}

void TestObjectShortcuts::tableInOrder()
{
    // The order counts, since the loop below compares by position: a shortcut added to the
    // program's table must be entered here at the same place, not just at the end.
    const QList<QPair<QString, QString>> table = {
        { "Main_NewProject", "New Project" },
        { "Main_OpenProject", "Open Project" },
        { "Main_SaveProject", "Save Project" },
        { "Main_SaveProjectAs", "Save Project As" },
        { "Main_CloseWindow", "Close Window" },
        { "Main_ZoomIn", "Zoom In" },
        { "Main_ZoomOut", "Zoom Out" },
        { "Main_ZoomFit", "Zoom Fit" },
        { "Main_Zoom100", "Zoom 100%" },
        { "Main_PrevColumn", "Previous Column" },
        { "Main_NextColumn", "Next Column" },
        { "Main_PrevRow", "Previous Row" },
        { "Main_NextRow", "Next Row" },
        { "Main_PrevState", "Previous State" },
        { "Main_NextState", "Next State" },
        { "Main_ShowRuler", "Show Ruler" },
        { "Main_SaveDefault", "Save as Default" },
        { "Main_ResetDefault", "Reset Default" },
        { "Main_SaveTemplate", "Save as Template" },
        { "Main_SaveDroplet", "Save as Droplet" },
        { "Main_Settings", "Settings" },
        { "Main_Help", "Help" },
        { "Main_Deselect", "Deselect All" },
        { "Main_GoDefaultView", "Go to Default View" },
        { "Main_SetDefaultView", "Set Default View" },
        { "Main_SkinEditor", "Skin Editor" },
        { "Main_Capture", "Capture" },
        { "Main_WebServer", "Web Server" },
        { "Main_CloudBrowser", "Cloud Browser" },
        { "Main_CloudDashboard", "Cloud Dashboard" },
        { "Main_CloudLogin", "Cloud Login" },
        { "Main_CloudLogout", "Cloud Logout" },
        { "Main_HidePanels", "Hide Panels" },
        { "Main_CaptureLog", "Capture Log" },
        { "Main_Properties", "Properties" },
        { "Main_LightTable", "Light Table" },
        { "Main_HotspotsList", "Hotspots List" },
        { "Main_Input", "Input" },
        { "Main_Output", "Output" },
        { "Main_History", "History" },
        { "Main_Overview", "Overview" },
        { "Main_ViewerSettings", "Viewer Settings" },
        { "Main_WindowStateStandard", "Window State Standard" },
        { "Main_WindowStateSave", "Window State Save" },
        { "Main_WindowStateDelete", "Window State Delete" },
    };
    const QList<ShortcutItem *> items = start()->shortcutList;
    // The 45 entries above and 84 of the skin editor make 129 items, at 0 to 44 and 45 to 128.
    // Comparing the size first also keeps the indexes of both loops within the list.
    QCOMPARE(items.size(), table.size() + 84);
    for (int i = 0; i < table.size(); ++i) {
        QCOMPARE(items[i]->id, table[i].first);
        QCOMPARE(items[i]->description, table[i].second);
        QCOMPARE(items[i]->category, QStringLiteral("Main Menu"));
        QCOMPARE(items[i]->categoryId, QStringLiteral("Main/Viewer"));
        QCOMPARE(items[i]->singleKey, 0);
    }
    // The skin editor's table follows.
    for (int i = table.size(); i < items.size(); ++i)
        QVERIFY2(items[i]->id.startsWith("SkinEditor_") && items[i]->categoryId == "SkinEditor",
                 qPrintable(items[i]->id));
    QCOMPARE(m_registry->categories, QStringList({ "Main Menu", "Skin Editor" }));
}

void TestObjectShortcuts::defaultKeys_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("zoom in") << "Main_ZoomIn" << QKeySequence(Qt::CTRL | Qt::Key_Plus);
    QTest::newRow("zoom out") << "Main_ZoomOut" << QKeySequence(Qt::CTRL | Qt::Key_Minus);
    QTest::newRow("previous column") << "Main_PrevColumn" << QKeySequence(Qt::Key_Left);
    QTest::newRow("next column") << "Main_NextColumn" << QKeySequence(Qt::Key_Right);
    // Down leads to the previous row and Up to the next one; Page Down and Page Up go the same way
    // for the states.
    QTest::newRow("previous row") << "Main_PrevRow" << QKeySequence(Qt::Key_Down);
    QTest::newRow("next row") << "Main_NextRow" << QKeySequence(Qt::Key_Up);
    QTest::newRow("previous state") << "Main_PrevState" << QKeySequence(Qt::Key_PageDown);
    QTest::newRow("next state") << "Main_NextState" << QKeySequence(Qt::Key_PageUp);
    QTest::newRow("show ruler") << "Main_ShowRuler" << QKeySequence(Qt::CTRL | Qt::Key_U);
    // The same key as for the ruler: the registry has to keep both defaults as they are and must
    // not drop one as a duplicate.
    QTest::newRow("set default view") << "Main_SetDefaultView" << QKeySequence(Qt::CTRL | Qt::Key_U);
    QTest::newRow("hide panels") << "Main_HidePanels" << QKeySequence(Qt::ALT | Qt::Key_Tab);
    QTest::newRow("capture") << "Main_Capture" << QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_C);
    QTest::newRow("window state") << "Main_WindowStateStandard" << QKeySequence(Qt::ALT | Qt::Key_1);
    // In the rows with an empty sequence the shortcut must still be registered, only without a
    // key.
    QTest::newRow("settings: none") << "Main_Settings" << QKeySequence();
    QTest::newRow("web server: none") << "Main_WebServer" << QKeySequence();
    QTest::newRow("cloud logout: none") << "Main_CloudLogout" << QKeySequence();
    QTest::newRow("droplet: none") << "Main_SaveDroplet" << QKeySequence();
}

void TestObjectShortcuts::defaultKeys()
{
    QFETCH(QString, id);
    QFETCH(QKeySequence, key);
    ZvGlobalShortcuts *registry = start();
    // Comes first because the item is dereferenced below. With an empty store the key in force and
    // the default must be the same.
    QVERIFY(registry->shortcutItem(id));
    QCOMPARE(registry->shortcutKeySequence(id), key);
    QCOMPARE(registry->shortcutItem(id)->defaultKeySequence, key);
}

void TestObjectShortcuts::storedKeyWins()
{
    QVariantMap stored;
    // One key replaced, one given to a shortcut that has none by default, and one taken away. The
    // empty sequence for the capture must win over its default Shift+Alt+C, so an empty stored key
    // is not the same as no stored key.
    stored.insert("Main_ZoomIn", QKeySequence("Ctrl+Shift+Z"));
    stored.insert("Main_Settings", QKeySequence("Ctrl+,"));
    stored.insert("Main_Capture", QKeySequence()); // removed by the user
    zvSetGeneralSetting("shortcuts", stored);
    ZvGlobalShortcuts *registry = start();
    QCOMPARE(registry->shortcutKeySequence("Main_ZoomIn"), QKeySequence("Ctrl+Shift+Z"));
    // The stored key changes the key in force only; the default stays known beside it.
    QCOMPARE(registry->shortcutItem("Main_ZoomIn")->defaultKeySequence, QKeySequence("Ctrl++"));
    QCOMPARE(registry->shortcutKeySequence("Main_Settings"), QKeySequence("Ctrl+,"));
    QCOMPARE(registry->shortcutKeySequence("Main_Capture"), QKeySequence());
    // Not in the stored map, so it keeps its default.
    QCOMPARE(registry->shortcutKeySequence("Main_ZoomOut"), QKeySequence("Ctrl+-"));
}

QTEST_MAIN(TestObjectShortcuts)
#include "tst_objectshortcuts.moc"
