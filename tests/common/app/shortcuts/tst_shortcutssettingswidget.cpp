// The keyboard-shortcut page driven as a user would, offscreen, with a small "Main Menu" table
// registered before the skin editor's. Every dialog, file chooser and warning is answered
// through the modal seam.

#include "app/gui/zvapplication.h"
#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/shortcutsinglekeyedit.h"
#include "app/shortcuts/shortcutssettingswidget.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "commonwidgets/zvmodalseam.h"
#include "support/apptesting.h"

#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedPointer>
#include <QTableWidget>
#include <QtTest>

namespace {

// The application object of the tests, holding its own registry.
class TestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    // There is no main window in these tests, so code that asks the application for one gets null.
    QWidget *mainAppWindow() override { return nullptr; }
    // Null between a reset of the registry and the end of startRegistry(), so nothing may ask for
    // shortcuts in that gap.
    ZvGlobalShortcuts *globalShortcuts() override { return registry.data(); }
    // Owned here, and its destructor writes the store. Each reset() is therefore also a save, and
    // the moment it happens matters.
    QScopedPointer<ZvGlobalShortcuts> registry;
};

// The cast holds because main() points zvApp at a TestApplication before any test runs.
TestApplication *testApp() { return static_cast<TestApplication *>(zvApp); }

const QString mainMenu = QStringLiteral("Main Menu");

// A start-up: read the store, register the small main table, then the skin editor's.
void startRegistry()
{
    // This must come before the new registry reads. The reset() at the end of this function would
    // delete the old one too, but only after the new one had read a store that lacked the last
    // changes.
    testApp()->registry.reset(); // writes the store, as at exit
    auto *shortcuts = new ZvGlobalShortcuts;
    // Reading comes before registering so that the stored overrides are known when the items are
    // added. An item then starts with its override as the current key and the key given here as
    // its default.
    shortcuts->readShortcutsFromRegistry();
    const QString id = QStringLiteral("Main/Viewer");
    shortcuts->addShortcutKeySequence("Main_New", QKeySequence("Ctrl+N"), "New Project", mainMenu, id);
    shortcuts->addShortcutKeySequence("Main_Open", QKeySequence("Ctrl+O"), "Open", mainMenu, id);
    // The one single-key item of this table. Its value is a plain key code, and it gets a
    // different editor from the sequence items.
    shortcuts->addShortcutKey("Main_Grid", Qt::Key_G, "Show Grid", mainMenu, id);
    // Held here so that recordedSequences() can give the same keys to a skin editor item, which
    // has another category id.
    shortcuts->addShortcutKeySequence("Main_Rulers", QKeySequence("Ctrl+Shift+F5"), "Show Rulers", mainMenu, id);
    // An item with no default at all. Its cell is empty and its context menu has nothing to
    // remove.
    shortcuts->addShortcutKeySequence("Main_Keyless", QKeySequence(), "Keyless", mainMenu, id);
    // Registered second, which makes "Skin Editor" row 1 of the category table.
    registerCommonShortcuts(shortcuts);
    testApp()->registry.reset(shortcuts);
}

// Fetched anew at each use, because startRegistry() deletes the previous registry and a kept
// pointer would dangle.
ZvGlobalShortcuts *registry() { return testApp()->registry.data(); }

// Records the texts of the boxes the seam is asked to run; file choosers get answer.
struct SeamRecorder
{
    // One entry per dialog, in the order they ran. A chooser followed by a warning gives two
    // entries, the chooser's title first.
    QStringList texts;
    QString answer; // a path for file choosers; empty cancels them
    SeamRecorder()
    {
        // The handler captures this, so the recorder has to stay in place for as long as the
        // handler is set.
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                // Title and text in one string, for example "Warning: This shortcut cannot be
                // empty.", so that a single comparison covers both.
                texts << box->windowTitle() + QStringLiteral(": ") + box->text();
                return int(QMessageBox::Ok);
            }
            // The title is recorded before the answer is looked at, so a cancelled chooser leaves
            // its trace as well.
            if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
                texts << chooser->windowTitle();
                if (answer.isEmpty())
                    return int(QDialog::Rejected);
                // The path has to be selected before Accepted is returned, since the dialog itself
                // carries the user's choice.
                chooser->selectFile(answer);
                return int(QDialog::Accepted);
            }
            // A dialog of another kind is refused and recorded by class name, so it shows up in
            // the comparison of texts and does not pass unnoticed.
            texts << QString::fromLatin1(dialog->metaObject()->className());
            return int(QDialog::Rejected);
        });
    }
    // Takes back the handler, whose captured pointer dies with this object.
    ~SeamRecorder() { ZvModalSeam::setHandler({}); }
};

} // namespace

// Each test runs against an emptied store, a fresh registry and a fresh page from init(). The
// tests act on the page's two tables and buttons, then compare three places that must agree: the
// cell text, the registry's current key and its storedShortcuts map.
class TestShortcutsSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    // Made once before the first init(), which already clears QSettings, and kept until the test
    // object goes.
    void initTestCase() { m_scope.reset(new TestSettingsScope); }

    void init()
    {
        // The old registry has to go before the store is cleared. Its destructor writes, so if it
        // were left to startRegistry() the overrides of the previous test would land in the
        // emptied store and be read back.
        testApp()->registry.reset();
        QSettings().clear();
        startRegistry();
        // The page comes after the registry because it fills its tables from the registered items.
        // It stays the same object when a test calls startRegistry() again.
        m_page.reset(new ShortcutsSettingsWidget(nullptr));
        m_page->resize(700, 500);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.data()));
        // The tables are told apart by their order among the page's children: categories first,
        // shortcuts second. A table added ahead of them would shift both indexes.
        m_categories = m_page->findChildren<QTableWidget *>().at(0);
        m_table = m_page->findChildren<QTableWidget *>().at(1);
        // Guards that order, since the shortcut table is the one with a description and a key
        // column. A failure here makes QtTest skip the test function.
        QCOMPARE(m_table->columnCount(), 2);
    }

    // Deletes the page while its registry still exists, and with it the two tables that
    // m_categories and m_table point to.
    void cleanup() { m_page.reset(); }

    // The page as a user first sees it; a screenshot is kept beside the test's build.
    void categoriesAndFirstCategoryShown()
    {
        QCOMPARE(m_categories->rowCount(), 2);
        QCOMPARE(m_categories->item(0, 0)->text(), mainMenu);
        QCOMPARE(m_categories->item(1, 0)->text(), QStringLiteral("Skin Editor"));
        // The first category is current without a click, so the shortcut table is already filled.
        QCOMPARE(m_categories->currentRow(), 0);
        QCOMPARE(m_categories->horizontalHeaderItem(0)->text(), QStringLiteral("Category"));
        QCOMPARE(columnTexts(0), QStringList({ "New Project", "Open", "Show Grid", "Show Rulers", "Keyless" }));
        // Column 1 shows sequences and the single key alike as text, and an item without a key as
        // an empty string.
        QCOMPARE(columnTexts(1), QStringList({ "Ctrl+N", "Ctrl+O", "G", "Ctrl+Shift+F5", "" }));
        // The cell carries the shortcut's id under WhatsThisRole. This links a row to its registry
        // item without relying on the visible text.
        QCOMPARE(m_table->item(2, 0)->data(Qt::WhatsThisRole).toString(), QStringLiteral("Main_Grid"));
        // A description can be neither selected nor edited. A key cell can be selected but has no
        // edit flag, because its editor is put in by the page on a double click and not by the
        // view.
        QVERIFY(!(m_table->item(0, 0)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEditable)));
        QVERIFY(m_table->item(0, 1)->flags() & Qt::ItemIsSelectable);
        QVERIFY(!(m_table->item(0, 1)->flags() & Qt::ItemIsEditable));

        // Choosing another category refills the same table, so m_table stays valid while its rows
        // and items are replaced.
        m_categories->setCurrentCell(1, 0);
        QCOMPARE(m_table->rowCount(), 84);
        QCOMPARE(m_table->item(0, 0)->text(), QStringLiteral("New File"));
        // The same keys as "New Project" in the main table. Two categories may share keys when
        // their category ids differ.
        QCOMPARE(m_table->item(0, 1)->text(), QStringLiteral("Ctrl+N"));
        QCOMPARE(m_table->item(83, 0)->text(), QStringLiteral("Sound"));

        // The screenshot: the chosen category row drawn in the selection colour.
        const QImage shot = m_page->grab().toImage();
        shot.save(QStringLiteral("shortcutspage.png"));
        const QRect row = m_categories->visualItemRect(m_categories->item(1, 0));
        // Four pixels in from the right edge, away from the left-aligned text, so that the sampled
        // pixel is background. The item rectangle is in viewport coordinates and has to be mapped
        // to the page that was grabbed.
        const QPoint inRow = m_categories->viewport()->mapTo(m_page.data(), QPoint(row.right() - 4, row.center().y()));
        // The grabbed image counts device pixels. At a ratio of 2, the page point (100, 50) is the
        // image pixel (200, 100).
        const qreal ratio = shot.devicePixelRatio();
        const QColor seen(shot.pixel(qRound(inRow.x() * ratio), qRound(inRow.y() * ratio)));
        const QColor highlight = m_categories->palette().color(QPalette::Active, QPalette::Highlight);
        // The differences of the three channels are added and must stay below 12. Channels that
        // are off by 2, 3 and 2 give 7 and pass, while one that is off by 12 fails.
        QVERIFY2(qAbs(seen.red() - highlight.red()) + qAbs(seen.green() - highlight.green()) +
                         qAbs(seen.blue() - highlight.blue()) <
                     12,
                 qPrintable(seen.name() + " for " + highlight.name()));
    }

    void doubleClickOnDescriptionOpensNoEditor()
    {
        // The signal is emitted directly, which reaches the page's slot without working out a
        // mouse position. Column 0 must open nothing in either cell, and column 1 opens the
        // sequence editor.
        emit m_table->cellDoubleClicked(1, 0);
        QVERIFY(!m_table->cellWidget(1, 0));
        QVERIFY(!m_table->cellWidget(1, 1));
        emit m_table->cellDoubleClicked(1, 1);
        QVERIFY(qobject_cast<QKeySequenceEdit *>(m_table->cellWidget(1, 1)));
        // The page goes with the editor still open (cleanup), as when the settings dialog closes.
    }

    void backspaceRemovesTheKey()
    {
        QKeySequenceEdit *editor = openSequenceEditor(1);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // The sequence editor finishes only after a delay of about a second from the last key, so
        // the test polls for the editor's disappearance.
        QTRY_VERIFY_WITH_TIMEOUT(!m_table->cellWidget(1, 1), 3000);
        QCOMPARE(m_table->item(1, 1)->text(), QString());
        QVERIFY(registry()->shortcutKeySequence("Main_Open").isEmpty());
        // A removal is stored as an entry with an empty sequence. Without the entry, the next
        // start would fall back to the default Ctrl+O.
        QVERIFY(registry()->storedShortcuts.contains("Main_Open"));
        startRegistry(); // the next start
        QVERIFY(registry()->shortcutKeySequence("Main_Open").isEmpty());
        // The default survives beside the empty override, so it can still be restored.
        QCOMPARE(registry()->shortcutItem("Main_Open")->defaultKeySequence, QKeySequence("Ctrl+O"));
    }

    void recordedSequences_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("row");
        QTest::addColumn<QKeySequence>("typed");
        QTest::addColumn<QString>("warning"); // empty: accepted

        // Row 1 is "Main_Open", and Ctrl+N belongs to "Main_New" with the same id "Main/Viewer".
        QTest::newRow("taken in the same category id")
            << 0 << 1 << QKeySequence("Ctrl+N")
            << "Warning: This shortcut is already taken by another action (Main Menu/New Project).";
        // Ctrl+O is held in both categories. The warning must name the holder in the skin editor,
        // not the "Open" item that was registered earlier under another category id.
        QTest::newRow("taken in the skin editor")
            << 1 << 0 << QKeySequence("Ctrl+O")
            << "Warning: This shortcut is already taken by another action (Skin Editor/Open File).";
        // "Main_Rulers" holds these keys, but under the id "Main/Viewer", so the skin editor item
        // may take them.
        QTest::newRow("main key in the skin editor") << 1 << 60 << QKeySequence("Ctrl+Shift+F5") << "";
        QTest::newRow("free key") << 0 << 1 << QKeySequence("Ctrl+Shift+F6") << "";
    }

    void recordedSequences()
    {
        QFETCH(int, category);
        QFETCH(int, row);
        QFETCH(QKeySequence, typed);
        QFETCH(QString, warning);
        SeamRecorder seam;
        m_categories->setCurrentCell(category, 0);
        // Read from the key cell after the category has changed, because the rows now belong to
        // that category.
        const QString id = m_table->item(row, 1)->data(Qt::WhatsThisRole).toString();
        const QKeySequence before = registry()->shortcutKeySequence(id);
        // A snapshot for the last check: neither an accepted nor a refused sequence may change the
        // keys of another item.
        const QString otherKeys = keysOfAllButOne(id);

        QKeySequenceEdit *editor = openSequenceEditor(row);
        // Only the first key combination of the sequence is typed, which is enough because each
        // data row has just one.
        QTest::keyClick(editor, typed[0].key(), typed[0].keyboardModifiers());
        // The editor closes in both cases. A refused sequence is dropped and the user has to open
        // the cell again.
        QTRY_VERIFY_WITH_TIMEOUT(!m_table->cellWidget(row, 1), 3000);
        if (warning.isEmpty()) {
            QVERIFY2(seam.texts.isEmpty(), qPrintable(seam.texts.join('\n')));
            QCOMPARE(registry()->shortcutKeySequence(id), typed);
            QCOMPARE(m_table->item(row, 1)->text(), typed.toString(QKeySequence::NativeText));
            // An accepted change goes into the override map at once, as a QKeySequence value.
            QCOMPARE(registry()->storedShortcuts.value(id).value<QKeySequence>(), typed);
        } else {
            QCOMPARE(seam.texts, QStringList({ warning }));
            QCOMPARE(registry()->shortcutKeySequence(id), before);
            QCOMPARE(m_table->item(row, 1)->text(), before.toString(QKeySequence::NativeText));
            // The store was empty at the start of the test, so an entry here could only come from
            // the refused edit.
            QVERIFY(registry()->storedShortcuts.isEmpty());
        }
        QCOMPARE(keysOfAllButOne(id), otherKeys);
    }

    void singleKeyEditor()
    {
        SeamRecorder seam;
        ShortcutSingleKeyEdit *editor = openSingleKeyEditor();
        QCOMPARE(editor->text(), QStringLiteral("G"));
        // The old key is preselected, so the next key typed replaces it and is not added to it.
        QCOMPARE(editor->selectedText(), QStringLiteral("G"));

        // A key with a modifier is refused while it is being typed. Unlike a refused sequence, it
        // leaves the editor open with its old text.
        QTest::keyClick(editor, Qt::Key_A, Qt::ShiftModifier);
        QCOMPARE(seam.texts,
                 QStringList({ "Warning: Only single keys without modifiers are allowed for this shortcut." }));
        QCOMPARE(m_table->cellWidget(2, 1), editor);
        QCOMPARE(editor->text(), QStringLiteral("G"));
        QVERIFY(!editor->keyPressed);

        // Emptied: refused, and the key stays.
        seam.texts.clear();
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Return confirms the emptied field. The warning comes at this point, the editor closes
        // and "G" stays in force, as a single-key item must have a key.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(seam.texts, QStringList({ "Warning: This shortcut cannot be empty." }));
        QVERIFY(!m_table->cellWidget(2, 1));
        QCOMPARE(registry()->shortcutKey("Main_Grid"), int(Qt::Key_G));
        QCOMPARE(m_table->item(2, 1)->text(), QStringLiteral("G"));

        // "O" is no sequence of this category: taken only by a one-character sequence.
        seam.texts.clear();
        editor = openSingleKeyEditor();
        QTest::keyClick(editor, Qt::Key_H);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY2(seam.texts.isEmpty(), qPrintable(seam.texts.join('\n')));
        QCOMPARE(registry()->shortcutKey("Main_Grid"), int(Qt::Key_H));
        // A single key is stored as an int, not as a QKeySequence. A reader of the map has to
        // expect both types.
        QCOMPARE(registry()->storedShortcuts.value("Main_Grid"), QVariant(int(Qt::Key_H)));
        QCOMPARE(m_table->item(2, 1)->text(), QStringLiteral("H"));

        // Shift alone, then Return, confirms nothing new.
        editor = openSingleKeyEditor();
        // A modifier pressed alone counts as no key, so the Return that follows closes the editor
        // with "H" unchanged and without a warning.
        QTest::keyClick(editor, Qt::Key_Shift);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!m_table->cellWidget(2, 1));
        QCOMPARE(registry()->shortcutKey("Main_Grid"), int(Qt::Key_H));
        QVERIFY(seam.texts.isEmpty());
    }

    // An open editor goes when another cell becomes current; its edit is dropped.
    void switchingCellsWithAnEditorOpen()
    {
        QKeySequenceEdit *sequenceEditor = openSequenceEditor(0);
        // Turns null when the widget is destroyed, which shows that the editor is really deleted
        // and not just taken out of the cell.
        QPointer<QWidget> guard(sequenceEditor);
        QTest::keyClick(sequenceEditor, Qt::Key_F8);
        // The cell is free at once, but the widget may be deleted later from the event loop. The
        // check on guard therefore polls.
        m_table->setCurrentCell(3, 1);
        QVERIFY(!m_table->cellWidget(0, 1));
        QTRY_VERIFY(!guard);
        ShortcutSingleKeyEdit *keyEditor = openSingleKeyEditor();
        guard = keyEditor;
        QTest::keyClick(keyEditor, Qt::Key_Z);
        // The table is refilled for the other category. An editor left at row 2 would now sit on a
        // skin editor item.
        m_categories->setCurrentCell(1, 0); // another category while the editor is open
        QCOMPARE(m_table->rowCount(), 84);
        QVERIFY(!m_table->cellWidget(2, 1));
        QTRY_VERIFY(!guard);
        QTest::qWait(1300); // past the sequence editor's own finishing delay
        // F8 was typed but not yet finished when the editor went. Were its delayed end still
        // handled, "Main_New" would now be F8. Likewise Z was never confirmed with Return.
        QCOMPARE(registry()->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+N"));
        QCOMPARE(registry()->shortcutKey("Main_Grid"), int(Qt::Key_G));
        QVERIFY(registry()->storedShortcuts.isEmpty());
    }

    void contextMenu()
    {
        SeamRecorder seam;
        // Keyless: only "Restore Default".
        QCOMPARE(menuTexts(4, QString()), QStringList({ "Restore Default" }));
        // A single key offers no "Remove Shortcut", in line with its editor, which refuses an
        // empty key.
        QCOMPARE(menuTexts(2, QString()), QStringList({ "Restore Default" })); // single key
        QCOMPARE(menuTexts(1, "Remove Shortcut"), QStringList({ "Remove Shortcut", "Restore Default" }));
        QCOMPARE(m_table->item(1, 1)->text(), QString());
        QVERIFY(registry()->shortcutKeySequence("Main_Open").isEmpty());
        // Once the key is removed, the entry for removing it is gone too.
        QCOMPARE(menuTexts(1, QString()), QStringList({ "Restore Default" }));

        // Restore Default, with the default free and then taken.
        menuTexts(1, "Restore Default");
        QCOMPARE(registry()->shortcutKeySequence("Main_Open"), QKeySequence("Ctrl+O"));
        QCOMPARE(m_table->item(1, 1)->text(), QStringLiteral("Ctrl+O"));
        // Restoring erases the override and does not store the default as one, so the map is empty
        // again.
        QVERIFY(registry()->storedShortcuts.isEmpty());
        registry()->modifyShortcutKeySequence("Main_New", QKeySequence("F9"));
        // Changed in the registry directly, which sets keys without a check for conflicts.
        // "Main_Open" now holds Ctrl+N, the default of "Main_New", so restoring row 0 must be
        // refused and F9 stays.
        registry()->modifyShortcutKeySequence("Main_Open", QKeySequence("Ctrl+N"));
        menuTexts(0, "Restore Default");
        QCOMPARE(seam.texts,
                 QStringList({ "Warning: The default shortcut is already taken by another action (Main Menu/Open)." }));
        QCOMPARE(registry()->shortcutKeySequence("Main_New"), QKeySequence("F9"));
        QVERIFY(registry()->storedShortcuts.contains("Main_New"));
    }

    void restoreDefaults()
    {
        registry()->modifyShortcutKeySequence("Main_New", QKeySequence("F9"));
        // No item has this id, yet the registry records it. It stands for an override of an action
        // that is not registered in this run.
        registry()->modifyShortcutKeySequence("Elsewhere_Kept", QKeySequence("F4"));
        findButton("Restore Defaults")->click();
        QCOMPARE(m_table->item(0, 1)->text(), QStringLiteral("Ctrl+N"));
        // The reset drops the overrides of registered items only, so the unknown id keeps its
        // entry.
        QCOMPARE(registry()->storedShortcuts.keys(), QStringList({ "Elsewhere_Kept" }));
    }

    void exportAndImport()
    {
        QTemporaryDir folder;
        SeamRecorder seam;
        const QString unchanged = folder.filePath("unchanged.ini");
        const QString changed = folder.filePath("changed.ini");

        // Cancelled choosers change nothing.
        findButton("Save Shortcuts")->click();
        findButton("Load Shortcuts")->click();
        // One title per chooser and nothing else: cancelling raises no warning.
        QCOMPARE(seam.texts, QStringList({ "Save INI File", "Load INI File" }));
        QVERIFY(QDir(folder.path()).isEmpty());

        seam.answer = unchanged;
        findButton("Save Shortcuts")->click();
        {
            // Read in a block of its own, so this QSettings object is gone before the page loads
            // the same file further down.
            const QSettings file(unchanged, QSettings::IniFormat);
            QCOMPARE(file.allKeys(), QStringList({ "shortcuts" }));
            // An export without overrides still writes a map, though an empty one. The import
            // needs this to tell it from a file that has no shortcuts.
            QCOMPARE(file.value("shortcuts").metaType().id(), int(QMetaType::QVariantMap));
            QVERIFY(file.value("shortcuts").toMap().isEmpty());
        }

        // Changed keys travel through a file into the next start.
        registry()->modifyShortcutKeySequence("Main_New", QKeySequence("Ctrl+Shift+F7"));
        registry()->modifyShortcutKey("Main_Grid", Qt::Key_Y);
        registry()->modifyShortcutKeySequence("SkinEditor_Help", QKeySequence("F1"));
        seam.answer = changed;
        findButton("Save Shortcuts")->click();
        // Only the three changed keys are exported, not the whole table, so an import leaves the
        // other keys alone.
        QVERIFY(QSettings(changed, QSettings::IniFormat).value("shortcuts").toMap().size() == 3);

        // Importing the empty map clears the overrides; the keys shown stay until the next start.
        seam.answer = unchanged;
        findButton("Load Shortcuts")->click();
        // The import replaces the map in memory and the one in the store together.
        QVERIFY(registry()->storedShortcuts.isEmpty());
        QVERIFY(storedMap().isEmpty());
        // An import sets the keys of the ids in the map. An empty map names none, so "Main_New"
        // keeps its current key until a new registry starts from the default.
        QCOMPARE(m_table->item(0, 1)->text(), QStringLiteral("Ctrl+Shift+F7"));
        startRegistry();
        QCOMPARE(registry()->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+N"));

        // A second registry takes the changed file.
        seam.answer = changed;
        findButton("Load Shortcuts")->click();
        // These ids are in the map, so their keys change at once, without a new start.
        QCOMPARE(registry()->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+Shift+F7"));
        QCOMPARE(registry()->shortcutKey("Main_Grid"), int(Qt::Key_Y));
        QCOMPARE(registry()->shortcutKeySequence("SkinEditor_Help"), QKeySequence("F1"));
        // The page dates from init() but must show the keys of the registry that replaced the
        // first one.
        QCOMPARE(m_table->item(0, 1)->text(), QStringLiteral("Ctrl+Shift+F7"));
        QCOMPARE(m_table->item(2, 1)->text(), QStringLiteral("Y"));
        // Another start proves that the imported keys reached the store and not just the running
        // registry.
        startRegistry();
        QCOMPARE(registry()->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+Shift+F7"));
        QVERIFY(seam.texts.filter("Warning").isEmpty());
    }

    // Files that hold no shortcuts warn and keep every override; a folder cannot take an export.
    void importAndExportFailures_data()
    {
        QTest::addColumn<QByteArray>("content"); // written as the file; "folder" makes a folder
        QTest::addColumn<QString>("warning");
        QTest::newRow("no shortcuts key") << QByteArray("[General]\nother=1\n") << "holds no keyboard shortcuts";
        // The key exists but its value reads back as text, which is not a map of ids to keys.
        QTest::newRow("not a map") << QByteArray("[General]\nshortcuts=Ctrl+N\n") << "holds no keyboard shortcuts";
        // In this file the key is "shortcuts/Main_New" inside a group. There is no value called
        // "shortcuts" itself, so it is refused as well.
        QTest::newRow("a group") << QByteArray("[shortcuts]\nMain_New=F2\n") << "holds no keyboard shortcuts";
        QTest::newRow("unreadable") << QByteArray("folder") << "cannot be read";
    }

    void importAndExportFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        QTemporaryDir folder;
        const QString path = folder.filePath("bad.ini");
        if (content == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeTestFile(path, content));
        registry()->modifyShortcutKeySequence("Main_New", QKeySequence("Ctrl+Shift+F7"));
        // The override is now both in memory and in the store, so a loss in either place shows in
        // the checks below.
        registry()->writeShortcutsToRegistry();

        SeamRecorder seam;
        seam.answer = path;
        findButton("Load Shortcuts")->click();
        // The chooser's title and exactly one warning, which is why the warning is looked up at
        // index 1.
        QCOMPARE(seam.texts.size(), 2);
        QVERIFY2(seam.texts.at(1).contains(warning), qPrintable(seam.texts.at(1)));
        QCOMPARE(registry()->storedShortcuts.keys(), QStringList({ "Main_New" }));
        QCOMPARE(storedMap().keys(), QStringList({ "Main_New" }));
        QCOMPARE(registry()->shortcutKeySequence("Main_New"), QKeySequence("Ctrl+Shift+F7"));

        // An export onto a folder is reported.
        const QString target = folder.filePath("taken.ini");
        // A folder already has the name chosen for the export, so no file can be written there.
        QVERIFY(QDir().mkpath(target));
        seam.texts.clear();
        seam.answer = target;
        findButton("Save Shortcuts")->click();
        QCOMPARE(seam.texts.size(), 2);
        QVERIFY2(seam.texts.at(1).contains("could not be written"), qPrintable(seam.texts.at(1)));
    }

private:
    // Reads through a new QSettings object, independent of the map the registry holds in memory.
    static QVariantMap storedMap() { return QSettings().value("general/shortcuts").toMap(); }

    // Needs an item in every cell of the column, as an unset cell would give a null pointer.
    QStringList columnTexts(int column) const
    {
        QStringList texts;
        for (int row = 0; row < m_table->rowCount(); ++row)
            texts << m_table->item(row, column)->text();
        return texts;
    }

    QString keysOfAllButOne(const QString &id) const
    {
        QStringList keys;
        for (const ShortcutItem *item : registry()->shortcutList) {
            // Takes both the sequence and the single key of each item, so a change of either kind
            // alters the result.
            if (item->id != id)
                keys << item->keySequence.toString() + QString::number(item->key);
        }
        return keys.join('|');
    }

    QKeySequenceEdit *openSequenceEditor(int row)
    {
        // The cell is made current before the editor opens, because a change of the current cell
        // closes an open editor.
        m_table->setCurrentCell(row, 1);
        emit m_table->cellDoubleClicked(row, 1);
        auto *editor = qobject_cast<QKeySequenceEdit *>(m_table->cellWidget(row, 1));
        if (editor)
            editor->setFocus();
        return editor;
    }

    // Works on row 2, the "Main_Grid" item, so the main category has to be the one shown. Returns
    // null if the cell holds another kind of editor or none.
    ShortcutSingleKeyEdit *openSingleKeyEditor()
    {
        m_table->setCurrentCell(2, 1);
        emit m_table->cellDoubleClicked(2, 1);
        return qobject_cast<ShortcutSingleKeyEdit *>(m_table->cellWidget(2, 1));
    }

    // The whole label must match. The callers click the result without checking for null, so their
    // texts have to follow the page's labels.
    QPushButton *findButton(const QString &text) const
    {
        for (QPushButton *button : m_page->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // Opens the context menu over the shortcut cell of row, returns its entries and picks choice
    // (none: the menu closes without a choice).
    QStringList menuTexts(int row, const QString &choice)
    {
        QStringList texts;
        bool opened = false;
        // Queued before the signal, because the page's slot does not return until the menu has
        // closed. The timer fires inside the menu's own event loop, while the locals captured by
        // reference are still alive.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            opened = true;
            QAction *pick = nullptr;
            for (QAction *action : menu->actions()) {
                texts << action->text();
                if (action->text() == choice)
                    pick = action;
            }
            if (pick) {
                // Making the entry active and pressing Return triggers it as a user would and also
                // closes the menu, which lets the waiting slot go on.
                menu->setActiveAction(pick);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                // An empty choice matches no entry. The menu still has to be closed here, or the
                // slot would wait for ever.
                menu->close();
            }
        });
        // In viewport coordinates, as the signal's position is expected to be for a scrolling
        // view.
        const QPoint pos = m_table->visualItemRect(m_table->item(row, 1)).center();
        emit m_table->customContextMenuRequested(pos);
        // Marks that no popup was found, so that the caller's comparison fails with a readable
        // text and not with an empty list.
        if (!opened)
            texts << QStringLiteral("(no menu)");
        return texts;
    }

    // Declared first and so destroyed last, after a page that might still be there.
    QScopedPointer<TestSettingsScope> m_scope;
    QScopedPointer<ShortcutsSettingsWidget> m_page;
    // Both tables belong to the page and are valid only from init() to cleanup().
    QTableWidget *m_categories = nullptr;
    QTableWidget *m_table = nullptr;
};

// Written out because the application object has to be a TestApplication, which the QtTest main
// macros would not create.
int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    TestShortcutsSettingsWidget test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int result = QTest::qExec(&test, argc, argv);
    // The registry writes the store when it is deleted. This has to happen while test, which holds
    // the settings scope, still exists; app is destroyed after test and would delete the registry
    // too late.
    app.registry.reset();
    return result;
}

#include "tst_shortcutssettingswidget.moc"
