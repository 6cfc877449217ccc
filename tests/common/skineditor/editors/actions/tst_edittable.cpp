// The element list table base: the target lists it gathers for the action editor, its
// context menu through the modal seam, and hover highlighting.
#include "actioneditortestutil.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// Drives a TestEditTable over a skin model and checks the id lists that slotUpdateEditTable()
// gathers, the menu that showContextMenu() opens, and the highlight that mouse moves leave in the
// model. The tests set table state such as rowCount, hoverRow and selectedRows directly, then
// compare the entries caught by a MenuAnswerer, the emitted signals or the calls recorded in
// table.calls. After a change to the active element or the sounds, slotUpdateEditTable() has to
// run again before the lists are read.
class TestEditTable2 : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points the QStandardPaths locations at test folders, so a run does not touch the
    // user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void listsTargetsOfTheSkin()
    {
        ActionFixture f;
        // The active element decides whether "_self" and "_parent" enter setValueTargetIds, so it
        // is set before the lists are built.
        f.model->activeElement = f.inExternal;
        TestEditTable table(f.model);
        table.slotUpdateEditTable();

        // The two fixed names lead the list and stay out of the sorting, which is why the order
        // check starts at index 2.
        QCOMPARE(table.targetIds.mid(0, 2), QStringList({ "_self", "_parent" }));
        QStringList sorted = table.targetIds.mid(2);
        QStringList expected = sorted;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sorted, expected);
        QVERIFY(table.targetIds.contains(QStringLiteral("inNested")));
        QCOMPARE(table.soundTargetIds, QStringList({ "_main", "_background", "_videopanorama", "snd1", "snd2" }));
        // Media: the sounds, then videos of a file and Lottie elements breadth first.
        QCOMPARE(table.mediaTargetIds, table.soundTargetIds + QStringList({ "videoFile", "lottie" }));
        // The comparison above shows that videoYt is missing from mediaTargetIds. It comes back in
        // visibilityMediaIds, which is the media list followed by the external videos.
        QCOMPARE(table.externalVideoIds, QStringList({ "videoYt" }));
        QCOMPARE(table.visibilityMediaIds, table.mediaTargetIds + QStringList({ "videoYt" }));
        QCOMPARE(table.variableNames, QStringList({ "vText", "vNum", "vBool", "vHot" }));
        // The active text accepts a set value, and so does its external parent.
        QCOMPARE(table.setValueTargetIds.mid(0, 2), QStringList({ "_self", "_parent" }));
        QVERIFY(table.setValueTargetIds.contains(QStringLiteral("pdf")));
        QVERIFY(!table.setValueTargetIds.contains(QStringLiteral("templ1")));
        // Breadth first: the top clones' texts come after every top-level element.
        QVERIFY(table.setValueTargetIds.indexOf(QStringLiteral("clonerB")) <
                table.setValueTargetIds.indexOf(QStringLiteral("inA")));
        // With the check before it this gives clonerB, inA, inNested: the deeper an element lies,
        // the later it comes. Unlike targetIds, this list follows the tree and not the alphabet.
        QVERIFY(table.setValueTargetIds.indexOf(QStringLiteral("inA")) <
                table.setValueTargetIds.indexOf(QStringLiteral("inNested")));

        // A parent that is the root is never "_parent".
        f.model->activeElement = f.text;
        table.slotUpdateEditTable();
        // The text can still set its own value, so "_self" stays first although "_parent" is gone.
        QCOMPARE(table.setValueTargetIds.first(), QStringLiteral("_self"));
        QVERIFY(!table.setValueTargetIds.contains(QStringLiteral("_parent")));
    }

    void sortsIdsAndKeepsFixedSoundsOnce()
    {
        QSharedPointer<SkinModel2> model = newModel();
        // The ids go in unsorted and in mixed case. Compared by character code (65, 97, 98) they
        // must come out as "A", "a", "b".
        for (const char *id : { "b", "A", "a" })
            add<SkinElementText>(model, model->root, QString::fromLatin1(id));
        TestEditTable table(model);
        table.slotUpdateEditTable();
        QCOMPARE(table.targetIds, QStringList({ "_self", "_parent", "A", "a", "b" }));
        QCOMPARE(table.soundTargetIds, QStringList({ "_main", "_background", "_videopanorama" }));
        // Three texts give three value targets. The test sets no active element, so "_self" is not
        // among them.
        QVERIFY(table.setValueTargetIds.size() == 3 && !table.setValueTargetIds.contains("_self"));

        auto *sound = new SkinSound(model);
        // A skin sound that bears a fixed name must not add a second entry, so the list keeps its
        // three names.
        sound->id = QStringLiteral("_main");
        model->sounds.append(sound);
        table.slotUpdateEditTable();
        QCOMPARE(table.soundTargetIds, QStringList({ "_main", "_background", "_videopanorama" }));
        // The model has no videos or Lottie elements, so the media list is just the sound list.
        QCOMPARE(table.mediaTargetIds, table.soundTargetIds);
    }

    // Each row gives the table's item kind, the clipboard text, the row under the mouse and the
    // expected entries, with "|" for a separator. The table has two data rows, so -1 is the
    // header, 0 and 1 are data rows and 2 is the add row. An empty list means that no menu may
    // open.
    void contextMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("entries");

        const QString actions = QStringLiteral("<actions><action/></actions>");
        const QString logic = QStringLiteral("<logicblock><expression/></logicblock>");
        const QString modifiers = QStringLiteral("<modifiers/>");
        // The menu of a data row in an action table when the clipboard holds nothing it can paste.
        const QStringList rowMenu = { "Copy", "Cut", "|", "Insert Action Above", "Delete All Actions" };
        // The header gets no menu, even though the clipboard would fit.
        QTest::newRow("header") << "Action" << actions << -1 << QStringList();
        QTest::newRow("add row, actions") << "Action" << actions << 2 << QStringList({ "Paste" });
        // The add row has nothing to copy or cut, so without a fitting clipboard no entry is left.
        QTest::newRow("add row, text") << "Action"
                                       << "plain" << 2 << QStringList();
        QTest::newRow("row, logic block") << "Action" << logic << 0
                                          << QStringList({ "Copy", "Cut", "|", "Paste Action Filter", "|",
                                                           "Insert Action Above", "Delete All Actions" });
        // The filter entry belongs to actions: the same logic block that gives "Paste Action
        // Filter" above gives no paste entry for modifiers.
        QTest::newRow("modifiers, logic block")
            << "Modifier" << logic << 0
            << QStringList({ "Copy", "Cut", "|", "Insert Modifier Above", "Delete All Modifiers" });
        QTest::newRow("actions, modifiers root") << "Action" << modifiers << 1 << rowMenu;
        QTest::newRow("modifiers, own root")
            << "Modifier" << modifiers << 1
            << QStringList({ "Copy", "Cut", "|", "Paste", "|", "Insert Modifier Above", "Delete All Modifiers" });
        // The root tag fits, but the inner tag is not closed. The root name alone is therefore not
        // enough to offer Paste.
        QTest::newRow("broken xml") << "Action"
                                    << "<actions><a></actions>" << 1 << rowMenu;
    }

    void contextMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, clipboard);
        QFETCH(int, row);
        QFETCH(QStringList, entries);
        ActionFixture f;
        TestEditTable table(f.model, item);
        table.rowCount = 2;
        // A value that matches none of the tested rows, so the last check proves that opening the
        // menu sets hoverRow from the mouse position.
        table.hoverRow = 5;
        // The entries depend on the clipboard, so it is filled before the menu opens.
        QApplication::clipboard()->setText(clipboard);
        MenuAnswerer chooser;
        // The header takes the first row height, so row r begins at (r + 1) * rowHeight, and 3
        // pixels more land inside it. Row -1 gives y = 3, in the header.
        table.showContextMenu(QPoint(20, (row + 1) * table.rowHeight + 3));
        QCOMPARE(chooser.entries, entries);
        QCOMPARE(chooser.shown, entries.isEmpty() ? 0 : 1);
        QCOMPARE(table.hoverRow, row);
    }

    // Each row names the entry to choose and the one event it must cause, written as text. The
    // selection is dropped by the entries that take rows away, Cut and Delete All, and kept by the
    // others.
    void menuEntriesEmit_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("clearsSelection");
        QTest::newRow("copy") << "Copy"
                              << "cut false" << false;
        QTest::newRow("cut") << "Cut"
                             << "cut true" << true;
        QTest::newRow("paste") << "Paste"
                               << "paste" << false;
        QTest::newRow("insert") << "Insert Action Above"
                                << "insert 1" << false;
        QTest::newRow("delete all") << "Delete All Actions"
                                    << "delete false" << true;
    }

    void menuEntriesEmit()
    {
        QFETCH(QString, entry);
        QFETCH(QString, signal);
        QFETCH(bool, clearsSelection);
        ActionFixture f;
        TestEditTable table(f.model);
        table.rowCount = 3;
        table.selectedRows = { 0, 1 };
        QStringList seen;
        // Signals are noted as text with their argument, so one list comparison checks which one
        // came, how often and with what value.
        connect(&table, &EditTable::signalCutCopy, this,
                [&seen](bool cut) { seen << QStringLiteral("cut %1").arg(cut ? "true" : "false"); });
        connect(&table, &EditTable::signalPaste, this, [&seen]() { seen << QStringLiteral("paste"); });
        connect(&table, &EditTable::signalDeleteActionsModifiers, this,
                [&seen](bool modifiers) { seen << QStringLiteral("delete %1").arg(modifiers ? "true" : "false"); });
        QSignalSpy selection(&table, &ZvEditTable::selectionChanged);
        // Without a pasteable clipboard the "paste" row would find no Paste entry to choose.
        QApplication::clipboard()->setText(QStringLiteral("<actions/>"));
        MenuAnswerer chooser(entry);
        // This y lies in row 1, below the header and row 0, hence the expected "insert 1".
        table.showContextMenu(QPoint(20, 2 * table.rowHeight + 3));
        // Inserting shows up as a recorded call and not as one of the connected signals, so both
        // sources are joined before the comparison.
        seen += table.calls;
        QCOMPARE(seen, QStringList({ signal }));
        QCOMPARE(table.selectedRows.isEmpty(), clearsSelection);
        // Cut and Delete All empty the selection without announcing it through selectionChanged.
        QCOMPARE(selection.count(), 0);
    }

    void hoverHighlights()
    {
        ActionFixture f;
        TestEditTable table(f.model);
        table.rowCount = 2;
        table.resize(300, 100);
        table.updateTableHeight();
        // An old highlight is put in first, so the move has something to clear.
        f.model->targetHighlightElement = f.text;
        auto move = [&table](int x, int y) {
            QMouseEvent event(QEvent::MouseMove, QPointF(x, y), table.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&table, &event);
        };
        const int y = table.rowHeight + 3;
        // Two pixels past the width of column 0 is column 1, so the recorded call reads row 0,
        // column 1.
        move(table.leftMargin + table.columns.at(0)->width + 2, y);
        QCOMPARE(table.calls, QStringList({ "highlight 0 1" }));
        QVERIFY(!f.model->targetHighlightElement);

        // The right margin hits no column.
        table.calls.clear();
        f.model->targetHighlightElement = f.text;
        move(table.width() - table.rightMargin, y);
        QVERIFY(table.calls.isEmpty());
        QVERIFY(!f.model->targetHighlightElement);

        // A row being dragged leaves the highlight alone.
        f.model->targetHighlightElement = f.text;
        table.rowDragging = true;
        move(table.leftMargin + 2, y);
        QVERIFY(table.calls.isEmpty());
        QCOMPARE(f.model->targetHighlightElement, f.text);
        table.rowDragging = false;
        // Resizing a column blocks hovering just as dragging a row does.
        table.columnResizing = true;
        table.resizeColumn = 0;
        move(table.leftMargin + 2, y);
        QVERIFY(table.calls.isEmpty());
        QCOMPARE(f.model->targetHighlightElement, f.text);
        table.columnResizing = false;

        // Leaving clears it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&table, &leave);
        QVERIFY(!f.model->targetHighlightElement);
        QCOMPARE(table.hoverRow, -1);
    }

    void hoverWithoutDocumentDoesNothing()
    {
        ActionFixture f;
        auto *table = new TestEditTable(f.model);
        table->rowCount = 2;
        table->resize(300, 100);
        // This strong reference keeps the highlighted element alive after the model is gone.
        QSharedPointer<SkinElement> keep = f.text;
        f.model->targetHighlightElement = keep;
        // The fixture's references are dropped first and this copy last, so the model dies at a
        // known point while the table still exists.
        QSharedPointer<SkinModel2> model = f.model;
        f.model.reset();
        f.root.reset();
        model.reset(); // the fixture's elements keep only weak links to it
        // A marker value: a leave event with a model present would set -1, so 0 at the end proves
        // that both handlers returned early.
        table->hoverRow = 0;
        QMouseEvent event(QEvent::MouseMove, QPointF(20, 30), table->mapToGlobal(QPointF(20, 30)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table, &event);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(table, &leave);
        QVERIFY(table->calls.isEmpty());
        QCOMPARE(table->hoverRow, 0);
        table->slotUpdateEditTable();
        QVERIFY(table->targetIds.isEmpty());
        delete table;
    }
};

QTEST_MAIN(TestEditTable2)
#include "tst_edittable.moc"
