// The shortcut registry against a private settings store, and the skin editor's table in it.

#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "support/apptesting.h"
#include "support/cataloguetesting.h"

#include <QScopedPointer>
#include <QTranslator>
#include <QtTest>

namespace {

// The category has a name for display and an id for conflicts. Lookups by category use the name,
// while the check for taken keys goes by the id.
const QString mainMenu = QStringLiteral("Main Menu");
const QString mainId = QStringLiteral("Main/Viewer");

// The product's side as a start-up would make it: read, then register.
ZvGlobalShortcuts *makeRegistry(bool withCommon = true)
{
    // The caller owns the result. Deleting it writes the store, so where the owner's scope ends
    // decides when the overrides are saved.
    auto *shortcuts = new ZvGlobalShortcuts;
    // The overrides have to be in memory before the items are added, or each item would start with
    // its default.
    shortcuts->readShortcutsFromRegistry();
    shortcuts->addShortcutKeySequence(QStringLiteral("Main_New"), QKeySequence(QStringLiteral("Ctrl+N")),
                                      QStringLiteral("New Project"), mainMenu, mainId);
    shortcuts->addShortcutKeySequence(QStringLiteral("Main_Open"), QKeySequence(QStringLiteral("Ctrl+O")),
                                      QStringLiteral("Open"), mainMenu, mainId);
    // A sequence of one plain character. Together with the single key G below, it lets conflicts()
    // test clashes between the two kinds of item.
    shortcuts->addShortcutKeySequence(QStringLiteral("Main_Axis"), QKeySequence(QStringLiteral("A")),
                                      QStringLiteral("Show Axis"), mainMenu, mainId);
    shortcuts->addShortcutKey(QStringLiteral("Main_Grid"), Qt::Key_G, QStringLiteral("Show Grid"), mainMenu, mainId);
    // No default key. It shares its empty sequence with any item whose key was removed, and this
    // must not count as a conflict.
    shortcuts->addShortcutKeySequence(QStringLiteral("Main_Keyless"), QKeySequence(), QStringLiteral("Keyless"),
                                      mainMenu, mainId);
    if (withCommon)
        registerCommonShortcuts(shortcuts);
    return shortcuts;
}

// Opens the settings anew, so it shows what was written and not what a registry holds in memory.
QVariantMap storedMap() { return QSettings().value(QStringLiteral("general/shortcuts")).toMap(); }

} // namespace

// Each test builds its registry in a scoped pointer on an emptied store. Some let it go out of
// scope and build another, which stands for a restart; others fill the store by hand first.
class TestZvGlobalShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_scope.reset(new TestSettingsScope); }
    // Runs after the previous test's registry has been deleted and has written its overrides, so
    // these do not reach the next test.
    void init() { QSettings().clear(); }

    void defaultsFromEmptyStore()
    {
        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
        QCOMPARE(shortcuts->shortcutKeySequence("Main_Open"), QKeySequence("Ctrl+O"));
        QCOMPARE(shortcuts->shortcutKey("Main_Grid"), int(Qt::Key_G));
        QCOMPARE(shortcuts->shortcutKeySequence("SkinEditor_NewFile"), QKeySequence("Ctrl+N"));
        QVERIFY(shortcuts->shortcutKeySequence("Main_Keyless").isEmpty());
        // An unknown id is no error: it gives an empty sequence, key 0 or a null item, depending
        // on the call.
        QVERIFY(shortcuts->shortcutKeySequence("Nobody").isEmpty());
        QCOMPARE(shortcuts->shortcutKey("Nobody"), 0);
        QVERIFY(!shortcuts->shortcutItem("Nobody"));
        // Defaults are not overrides, so registering the whole table leaves the map empty.
        QVERIFY(shortcuts->storedShortcuts.isEmpty());
        // The list keeps the order and the map finds by id. Equal sizes mean that no id was
        // registered twice.
        QCOMPARE(shortcuts->shortcutList.size(), shortcuts->shortcutMap.size());
    }

    // What one run stores, the next run reads: a change, a removal, a reset.
    void overridesSurviveARestart()
    {
        {
            QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
            shortcuts->modifyShortcutKeySequence("Main_Open", QKeySequence("Ctrl+Shift+F9"));
            // An empty sequence is a removal and must be stored, or Ctrl+S would be back after the
            // restart.
            shortcuts->modifyShortcutKeySequence("SkinEditor_SaveFile", QKeySequence());
            shortcuts->modifyShortcutKeySequence("Main_New", QKeySequence("F2"));
            shortcuts->modifyShortcutKey("Main_Grid", Qt::Key_H);
            // Returns 1 when there was a change to undo. The second call finds the item at its
            // default and returns 0.
            QCOMPARE(shortcuts->resetDefault("Main_New"), 1);
            QCOMPARE(shortcuts->resetDefault("Main_New"), 0);
            QCOMPARE(shortcuts->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+N"));
        } // the destructor writes the store
        const QVariantMap stored = storedMap();
        // QVariantMap sorts its keys, hence the alphabetical order. "Main_New" is missing because
        // its reset dropped the F2 override.
        QCOMPARE(stored.keys(), QStringList({ "Main_Grid", "Main_Open", "SkinEditor_SaveFile" }));

        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
        QCOMPARE(shortcuts->shortcutKeySequence("Main_Open"), QKeySequence("Ctrl+Shift+F9"));
        QVERIFY(shortcuts->shortcutKeySequence("SkinEditor_SaveFile").isEmpty());
        // The stored removal replaces the current sequence only and leaves the default as
        // registered.
        QCOMPARE(shortcuts->shortcutItem("SkinEditor_SaveFile")->defaultKeySequence, QKeySequence("Ctrl+S"));
        QCOMPARE(shortcuts->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+N"));
        QCOMPARE(shortcuts->shortcutKey("Main_Grid"), int(Qt::Key_H));
    }

    // Stores written by hand or by older versions: text sequences, ints, and values of other types.
    void storedValueTypes()
    {
        QVariantMap map;
        // Text is accepted and parsed as a sequence.
        map.insert("Main_Open", QStringLiteral("Ctrl+Shift+K"));
        map.insert("Main_Grid", int(Qt::Key_J));
        map.insert("SkinEditor_NewFile", QVariant::fromValue(QKeySequence("Ctrl+M")));
        // Dropped for its type, although the bytes spell a valid sequence. The string list and the
        // double below are dropped in the same way.
        map.insert("Main_New", QByteArray("Ctrl+Q"));
        map.insert("SkinEditor_Find", QStringList({ "Ctrl+F" }));
        map.insert("SkinEditor_OpenFile", 2.5);
        // Kept although no item has this id, because reading takes place before anything is
        // registered.
        map.insert("Unregistered", QStringLiteral("F5"));
        QSettings().setValue("general/shortcuts", map);

        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
        // Only entries of an accepted type are left, so the dropped ones will not be written back
        // either.
        QCOMPARE(shortcuts->storedShortcuts.keys(),
                 QStringList({ "Main_Grid", "Main_Open", "SkinEditor_NewFile", "Unregistered" }));
        QCOMPARE(shortcuts->shortcutKeySequence("Main_Open"), QKeySequence("Ctrl+Shift+K"));
        QCOMPARE(shortcuts->shortcutKey("Main_Grid"), int(Qt::Key_J));
        QCOMPARE(shortcuts->shortcutKeySequence("SkinEditor_NewFile"), QKeySequence("Ctrl+M"));
        QCOMPARE(shortcuts->shortcutItem("SkinEditor_NewFile")->defaultKeySequence, QKeySequence("Ctrl+N"));
        // Dropped values leave the default.
        QCOMPARE(shortcuts->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+N"));
        QCOMPARE(shortcuts->shortcutKeySequence("SkinEditor_OpenFile"), QKeySequence("Ctrl+O"));
    }

    void conflicts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sequence"); // portable text; empty: test the single key below
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("other"); // empty: not taken

        // Each row asks whether the item id could take the given key, and other names the item
        // that already holds it.
        QTest::newRow("first item's key") << "Main_Open"
                                          << "Ctrl+N" << 0 << "Main_New";
        // The item itself is left out of the search, so confirming its present key is no conflict.
        QTest::newRow("own key") << "Main_Open"
                                 << "Ctrl+O" << 0 << "";
        QTest::newRow("other category id") << "SkinEditor_Help"
                                           << "Ctrl+Shift+F9" << 0 << "";
        // "Main_Open" also holds Ctrl+O and was registered earlier. The item found must be the one
        // with the same category id.
        QTest::newRow("main key in skin editor") << "SkinEditor_Help"
                                                 << "Ctrl+O" << 0 << "SkinEditor_OpenFile";
        QTest::newRow("free key") << "Main_Open"
                                  << "Ctrl+Shift+F9" << 0 << "";
        // "Main_Keyless" has an empty sequence too, yet an empty one is never taken. Otherwise
        // only one item could be without a key.
        QTest::newRow("empty sequence") << "Main_Open"
                                        << "" << 0 << "";
        // The key code of A clashes with the sequence "A" of "Main_Axis". The next row tests the
        // reverse, the sequence "G" against a single key.
        QTest::newRow("single key meets sequence") << "Main_Grid"
                                                   << "" << int(Qt::Key_A) << "Main_Axis";
        QTest::newRow("sequence meets single key") << "Main_Open"
                                                   << "G" << 0 << "Main_Grid";
        QTest::newRow("single key free") << "Main_Grid"
                                         << "" << int(Qt::Key_Z) << "";
        // Key 0 means no key and is never taken, as with the empty sequence.
        QTest::newRow("key 0") << "Main_Grid"
                               << "" << 0 << "";
    }

    void conflicts()
    {
        QFETCH(QString, id);
        QFETCH(QString, sequence);
        QFETCH(int, key);
        QFETCH(QString, other);
        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
        ShortcutItem *item = shortcuts->shortcutItem(id);
        QVERIFY(item);
        // Preset to null so that a check that finds nothing compares as an empty id below.
        ShortcutItem *found = nullptr;
        // The kind of the item picks the check. For "Main_Grid" the sequence column is ignored,
        // and for the others the key column is.
        const bool taken = item->singleKey
                               ? shortcuts->shortcutKeyTaken(key, item, &found)
                               : shortcuts->shortcutKeySequenceTaken(
                                     QKeySequence::fromString(sequence, QKeySequence::PortableText), item, &found);
        QCOMPARE(taken, !other.isEmpty());
        // Checks the reported item as well as the answer, since the warnings shown to the user
        // name it.
        QCOMPARE(found ? found->id : QString(), other);
    }

    void categoriesInOrderOfRegistration()
    {
        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
        // Each name appears once, at the place of its first registration, and not in alphabetical
        // order.
        QCOMPARE(shortcuts->categories, QStringList({ "Main Menu", "Skin Editor" }));
        const QList<ShortcutItem *> main = shortcuts->shortcutsPerCategory("Main Menu");
        QStringList ids;
        for (const ShortcutItem *item : main)
            ids << item->id;
        QCOMPARE(ids, QStringList({ "Main_New", "Main_Open", "Main_Axis", "Main_Grid", "Main_Keyless" }));
        // The name is compared with regard to case, and an unknown category gives an empty list.
        QVERIFY(shortcuts->shortcutsPerCategory("main menu").isEmpty());
    }

    void resetDefaultsKeepsUnregisteredIds()
    {
        QVariantMap map;
        // An override of an action that is not registered in this run. A reset must not throw it
        // away.
        map.insert("Unregistered", QVariant::fromValue(QKeySequence("F5")));
        QSettings().setValue("general/shortcuts", map);
        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
        shortcuts->modifyShortcutKeySequence("Main_Open", QKeySequence("F6"));
        shortcuts->modifyShortcutKey("Main_Grid", Qt::Key_K);
        shortcuts->resetDefaults();
        // The overrides of the two registered items are gone, and "Unregistered" is still there to
        // be written.
        QCOMPARE(shortcuts->storedShortcuts.keys(), QStringList({ "Unregistered" }));
        QCOMPARE(shortcuts->shortcutKeySequence("Main_Open"), QKeySequence("Ctrl+O"));
        QCOMPARE(shortcuts->shortcutKey("Main_Grid"), int(Qt::Key_G));
    }

    // Re-reading applies what the store names and leaves the rest alone.
    void updateFromStore()
    {
        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry());
        // Changed in memory only; the store does not know of it when it is overwritten below.
        shortcuts->modifyShortcutKeySequence("Main_Open", QKeySequence("F6"));
        QVariantMap map;
        map.insert("Main_New", QVariant::fromValue(QKeySequence("F7")));
        map.insert("Main_Grid", int(Qt::Key_X));
        QSettings().setValue("general/shortcuts", map);
        shortcuts->updateShortcutsFromRegistry();
        // The map is replaced as a whole, not merged, so the F6 entry is no longer in it.
        QCOMPARE(shortcuts->storedShortcuts, map);
        QCOMPARE(shortcuts->shortcutKeySequence("Main_New"), QKeySequence("F7"));
        QCOMPARE(shortcuts->shortcutKey("Main_Grid"), int(Qt::Key_X));
        // The current key still stays at F6, because only ids named in the store are set again.
        // With no override left, the next start would give Ctrl+O.
        QCOMPARE(shortcuts->shortcutKeySequence("Main_Open"), QKeySequence("F6"));
    }

    void skinEditorTable()
    {
        // Starts with the main table alone, so that the call below is the one that adds the skin
        // editor's items.
        QScopedPointer<ZvGlobalShortcuts> shortcuts(makeRegistry(false));
        registerCommonShortcuts(shortcuts.data());
        const QList<ShortcutItem *> items = shortcuts->shortcutsPerCategory("Skin Editor");
        QCOMPARE(items.size(), 84);
        QCOMPARE(items.first()->id, QStringLiteral("SkinEditor_NewFile"));
        // The fixed positions pin the order of the table. An item inserted ahead of them shifts
        // the indexes here and the row numbers used in the test of the settings page.
        QCOMPARE(items.at(8)->id, QStringLiteral("SkinEditor_FindElementUsage"));
        QCOMPARE(items.at(8)->description, QStringLiteral("Find Element Usage"));
        QCOMPARE(items.at(37)->description, QStringLiteral("Zoom 100%"));
        QCOMPARE(items.at(61)->description, QStringLiteral("Support Package"));
        QCOMPARE(items.at(76)->id, QStringLiteral("SkinEditor_ElementScrollArea"));
        QCOMPARE(items.last()->id, QStringLiteral("SkinEditor_Sound"));
        int withDefault = 0;
        for (const ShortcutItem *item : items) {
            QCOMPARE(item->categoryId, QStringLiteral("SkinEditor"));
            QVERIFY(!item->singleKey);
            QVERIFY(!item->description.isEmpty());
            // The store is empty, so a difference would come from the registration itself.
            QCOMPARE(item->keySequence, item->defaultKeySequence);
            if (!item->defaultKeySequence.isEmpty())
                ++withDefault;
        }
        // The other 45 of the 84 items have no default and are offered only for the user to
        // assign.
        QCOMPARE(withDefault, 39);
        QVERIFY(shortcuts->shortcutKeySequence("SkinEditor_Sound").isEmpty());
        QVERIFY(shortcuts->shortcutKeySequence("SkinEditor_ElementScrollArea").isEmpty());
        // Compared as a key combination, because in the text "Ctrl++" the plus sign is both
        // separator and key.
        QCOMPARE(shortcuts->shortcutKeySequence("SkinEditor_ZoomIn")[0],
                 QKeyCombination(Qt::ControlModifier, Qt::Key_Plus));
        QCOMPARE(shortcuts->shortcutKeySequence("SkinEditor_ZoomOut")[0],
                 QKeyCombination(Qt::ControlModifier, Qt::Key_Minus));
        // The default holds Key_Tab with Shift, not Key_Backtab, which Qt usually reports when
        // Shift+Tab is pressed.
        QCOMPARE(shortcuts->shortcutKeySequence("SkinEditor_ToggleTree"),
                 QKeySequence(Qt::AltModifier | Qt::ShiftModifier | Qt::Key_Tab));

        // No default meets another in the table.
        for (ShortcutItem *item : items) {
            // Every item is checked against the others of its category id. Items without a default
            // pass, since an empty sequence is never taken. On a clash, other supplies the second
            // name for the message.
            ShortcutItem *other = nullptr;
            QVERIFY2(!shortcuts->shortcutKeySequenceTaken(item->defaultKeySequence, item, &other),
                     qPrintable(item->id + " meets " + (other ? other->id : QString())));
        }
    }

    // Default keys go through the catalogue, so a language may give other keys.
    void catalogueChangesDefaultKeys()
    {
        QTemporaryDir folder;
        // Each entry gives context, source text and translation. The key "Ctrl+N" is looked up
        // like any label, and the category name has a context of its own.
        makeCatalogue(folder.path(), "keys", "de",
                      { { "Skin Editor", "Ctrl+N", "Ctrl+Shift+F11" },
                        { "Skin Editor", "Lock In Canvas", "Sperren" },
                        { "Shortcut Category", "Skin Editor", "Skin-Editor" } });
        QTranslator translator;
        QVERIFY(translator.load("keys", folder.path()));
        // Has to be installed before registration, because the texts and default keys are
        // translated at that moment.
        QCoreApplication::installTranslator(&translator);
        QScopedPointer<ZvGlobalShortcuts> shortcuts(new ZvGlobalShortcuts);
        registerCommonShortcuts(shortcuts.data());
        // Removed before the checks, which shows that the registry keeps the translated results
        // and does not look them up again.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shortcuts->shortcutKeySequence("SkinEditor_NewFile"), QKeySequence("Ctrl+Shift+F11"));
        QCOMPARE(shortcuts->shortcutItem("SkinEditor_LockCanvas")->description, QStringLiteral("Sperren"));
        // The displayed name follows the language while categoryId does not, so the conflict rules
        // stay the same in every language.
        QCOMPARE(shortcuts->categories, QStringList({ "Skin-Editor" }));
        QCOMPARE(shortcuts->shortcutItem("SkinEditor_LockCanvas")->categoryId, QStringLiteral("SkinEditor"));
    }

private:
    // Lives as long as the test object, so it covers each registry the tests create and delete.
    QScopedPointer<TestSettingsScope> m_scope;
};

// The standard main is enough here, since the tests create their registries themselves and do not
// go through the application object.
QTEST_MAIN(TestZvGlobalShortcuts)
#include "tst_zvglobalshortcuts.moc"
