/*
 * Drives the tree with synthetic mouse and key events and compares the result with the model's
 * selection, flags and element order, the undo stack and the saved skin. Tests start from the same
 * five rows; a row number is turned into a point, and a press, moves and a release at such points
 * make up a drag. Menus, dialogs and platform drags, which would otherwise block, are answered by
 * handlers installed beforehand. Selecting, hiding, locking and collapsing leave the undo stack
 * alone, while renaming, colouring, deleting and moving add steps. The menu and drag handlers are
 * set through static calls, so a test clears those it set by hand.
 */
#include "support/skinroundtrip.h"
#include "support/skintreetesting.h"
#include "support/widgetstesting.h"

#include "skin/actions/skinelementaction.h"
#include "skineditor/tables/actionstable.h"
#include "skineditor/tables/skinpropertiestexts.h"

#include <QResizeEvent>

#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>

// Rows, top first: c, b (expanded, children b2 then b1), a.
struct EditFixture : TreeFixture
{
    EditFixture()
    {
        // New elements go to the end of their parent's children, and the last child is shown on
        // top. Root's children a, b, c therefore read c, b, a down the tree, and index 0 is the
        // lowest row among siblings.
        a = add<SkinElementContainer>(model, model->root, QStringLiteral("a"));
        b = add<SkinElementContainer>(model, model->root, QStringLiteral("b"));
        b1 = add<SkinElementContainer>(model, b, QStringLiteral("b1"));
        b2 = add<SkinElementContainer>(model, b, QStringLiteral("b2"));
        c = add<SkinElementContainer>(model, model->root, QStringLiteral("c"));
        model->update();
    }
    // Sends the press straight to the tree, past focus and shortcuts. A test that cares about
    // shortcuts uses QTest::keyClick instead, as deleteKeys does.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(tree, &event);
    }
    // Gives the ids in the order the selection holds them, which need not be row order: a row
    // added with Ctrl comes last, wherever it stands in the tree.
    QStringList selectedIds() const
    {
        QStringList ids;
        for (const SkinElementSPtr &e : qAsConst(model->selection))
            ids << e->id;
        return ids;
    }
    SkinElementSPtr a, b, b1, b2, c;
};

class TestSkinTreeEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void clickSelection();
    void controlOnActiveOfThree();
    void iconColumn();
    void keysMoveThroughRows();
    void expansionKeysAndFocus();
    void deleteKeys();
    void renameElement();
    void renameLimits_data();
    void renameLimits();
    void renameSound();
    void colourTags();
    void contextMenuEntries();
    void dragThreshold();
    void dropZones_data();
    void dropZones();
    void dropRefusedOnDraggedRows();
    void dropAfterLastRow();
    void rearrangeIsOneStep();
    void autoScroll();
    void elementAndSoundDrags();
    void elementDragOntoActionsTable();
    void nothingWithoutDocument();
};

void TestSkinTreeEditing::clickSelection()
{
    EditFixture f;
    QSignalSpy selectionChanged(f.tree, &SkinTree::signalSelectionChanged);
    f.click(f.row(0));
    QCOMPARE(f.model->activeElement, f.c);
    QCOMPARE(f.selectedIds(), QStringList{ "c" });
    // Shift extends downwards from the anchor, in row order.
    f.click(f.row(2), Qt::ShiftModifier);
    // The range runs from row 0 to row 2 and takes in the nested b2, since it counts visible rows
    // and not siblings. The anchor c stays the active element.
    QCOMPARE(f.selectedIds(), (QStringList{ "c", "b", "b2" }));
    QCOMPARE(f.model->activeElement, f.c);
    // and upwards from a new anchor
    f.click(f.row(4));
    f.click(f.row(2), Qt::ShiftModifier);
    QCOMPARE(f.selectedIds(), (QStringList{ "b2", "b1", "a" }));
    QCOMPARE(f.model->activeElement, f.a);
    // Ctrl+Shift acts as Ctrl: it toggles one row.
    f.click(f.row(0), Qt::ControlModifier | Qt::ShiftModifier);
    // c is the top row but was toggled in last, so it stands at the end of the list.
    QCOMPARE(f.selectedIds(), (QStringList{ "b2", "b1", "a", "c" }));
    f.click(f.row(0), Qt::ControlModifier);
    QCOMPARE(f.selectedIds(), (QStringList{ "b2", "b1", "a" }));
    // Six clicks so far and six signals: one for each click, however many rows it selects or
    // drops.
    QCOMPARE(selectionChanged.count(), 6);
    // Shift with no active element selects from the stored anchor and makes the row active.
    f.model->deselect();
    f.click(f.row(1), Qt::ShiftModifier);
    QCOMPARE(f.model->activeElement, f.b);
    QVERIFY(f.model->selection.contains(f.b));
    QVERIFY(f.stack()->count() == 0);
}

void TestSkinTreeEditing::controlOnActiveOfThree()
{
    EditFixture f;
    f.click(f.row(4));                      // a active
    f.click(f.row(0), Qt::ControlModifier); // c
    f.click(f.row(2), Qt::ControlModifier); // b2
    QCOMPARE(f.model->activeElement, f.a);
    f.click(f.row(4), Qt::ControlModifier);
    QCOMPARE(f.selectedIds(), (QStringList{ "c", "b2" }));
    // the earliest remaining row becomes active
    QCOMPARE(f.model->activeElement, f.c);
}

void TestSkinTreeEditing::iconColumn()
{
    EditFixture f;
    const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
    f.click(f.row(0));
    f.click(f.row(4), Qt::ControlModifier); // c and a selected
    // An unselected row changes alone.
    f.click(f.row(1, 10));
    QVERIFY(!f.b->guiVisible);
    QVERIFY(f.c->guiVisible && f.a->guiVisible);
    // A click on a selected row gives every selected row the clicked row's new value.
    f.a->guiVisible = false;
    // c was visible, so the click makes the new value hidden and both rows get it. a was hidden
    // beforehand; toggling each row by itself would have made it visible again.
    f.click(f.row(0, 10));
    QVERIFY(!f.c->guiVisible);
    QVERIFY(!f.a->guiVisible);
    // Alt-click locks; a plain click on a locked row unlocks it and keeps its eye.
    f.click(f.row(2, 10), Qt::AltModifier);
    QVERIFY(f.b2->guiLocked);
    QVERIFY(f.b2->guiVisible);
    f.click(f.row(2, 10));
    QVERIFY(!f.b2->guiLocked);
    QVERIFY(f.b2->guiVisible);
    // The triangle collapses b.
    f.click(f.row(1, 30));
    QVERIFY(!f.b->guiTreeExpanded);
    // With b collapsed, b2 and b1 no longer take up rows, so a moves up from row 4 to row 2.
    QCOMPARE(f.tree->findElement(0, f.row(2).y()), f.a);
    QCOMPARE(f.selectedIds(), (QStringList{ "c", "a" }));
    QCOMPARE(f.stack()->count(), 0);
    // Only the editor flags change in the file.
    const auto withoutFlags = [](const QByteArray &xml) {
        QString text = QString::fromUtf8(xml);
        // The back reference ties the closing tag to the opening one, and the leading white space
        // goes too, so a removed flag leaves no blank line that would spoil the comparison.
        text.remove(QRegularExpression(QStringLiteral("\\s*<(guihide|guilock|guitreeclose)>[^<]*</\\1>")));
        return text;
    };
    const QByteArray xmlBefore = before.value(QStringLiteral("skin.xml"));
    const QByteArray xmlAfter = savedSkinMembers(f.model).value(QStringLiteral("skin.xml"));
    // The first check shows that the flags reach the file at all; without it the second would also
    // pass if nothing had been saved.
    QVERIFY(xmlAfter != xmlBefore);
    QCOMPARE(withoutFlags(xmlAfter), withoutFlags(xmlBefore));
}

void TestSkinTreeEditing::keysMoveThroughRows()
{
    EditFixture f;
    f.click(f.row(0));
    QStringList visited;
    // Five rows and six presses: the fifth wraps round to c and the sixth shows that walking goes
    // on normally from there.
    for (int i = 0; i < 6; ++i) {
        f.key(Qt::Key_Down);
        visited << f.model->activeElement->id;
    }
    // Down walks the expanded subtree and wraps from the last row to the top row.
    QCOMPARE(visited, (QStringList{ "b", "b2", "b1", "a", "c", "b" }));
    visited.clear();
    f.click(f.row(0));
    for (int i = 0; i < 3; ++i) {
        f.key(Qt::Key_Up);
        visited << f.model->activeElement->id;
    }
    // Up on the top row wraps to the lowest top-level row; Up below an expanded element goes to
    // the lowest visible row of its subtree.
    QCOMPARE(visited, (QStringList{ "a", "b1", "b2" }));
}

void TestSkinTreeEditing::expansionKeysAndFocus()
{
    EditFixture f;
    QSignalSpy focus(f.tree, &SkinTree::signalFocusCanvas);
    // Row 1 is b, the one element with children, so its flag shows what each key does.
    f.click(f.row(1));
    f.key(Qt::Key_Left);
    QVERIFY(!f.b->guiTreeExpanded);
    f.key(Qt::Key_Right);
    QVERIFY(f.b->guiTreeExpanded);
    f.key(Qt::Key_Space);
    QVERIFY(!f.b->guiTreeExpanded);
    f.key(Qt::Key_Tab);
    QCOMPARE(focus.count(), 1);
    // Shift+Tab must not ask for the canvas focus, so the count stays at 1.
    f.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focus.count(), 1);
}

void TestSkinTreeEditing::deleteKeys()
{
    EditFixture f;
    auto *sound = new SkinSound(f.model);
    sound->id = QStringLiteral("bell");
    f.model->sounds.append(sound);
    f.model->update();
    f.click(f.row(0));
    // With the window's shortcut for the same key in place, one press deletes once.
    QAction shortcut(&f.window);
    shortcut.setShortcut(QKeySequence(Qt::Key_Delete));
    f.window.addAction(&shortcut);
    int shortcutRuns = 0;
    QObject::connect(&shortcut, &QAction::triggered, [&] { ++shortcutRuns; });
    f.window.show();
    f.tree->setFocus();
    // keyClick offers the key as a shortcut override before sending the press. The tree has to
    // claim it there, or the window's action would run instead; the count of zero runs checks
    // that.
    QTest::keyClick(f.tree, Qt::Key_Delete);
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->text(0), QStringLiteral("Delete Element \"c\""));
    QCOMPARE(shortcutRuns, 0);
    // A sound selected in the tree is deleted, not the elements.
    f.click(f.row(0));
    const int soundRow = (f.tree->currentElementsBottom() + 5) / f.tree->treeRowHeight();
    Q_UNUSED(soundRow);
    // The first sound row begins 5 pixels and one row height below the elements, so at the normal
    // height of 36 this point is 5 + 36 + 10 = 51 pixels below them, 10 into the row.
    f.click(QPoint(100, f.tree->currentElementsBottom() + 5 + f.tree->treeRowHeight() + 10));
    QCOMPARE(f.tree->activeSoundShown(), sound);
    QTest::keyClick(f.tree, Qt::Key_Backspace);
    QCOMPARE(f.stack()->count(), 2);
    QCOMPARE(f.stack()->text(1), QStringLiteral("Delete Sound"));
    QVERIFY(f.model->sounds.isEmpty());
}

void TestSkinTreeEditing::renameElement()
{
    EditFixture f;
    f.click(f.row(0));
    // The id text begins at x 76, as the check on the editor's position shows, so x 80 falls on
    // the text. A double click at 380 in the last part of the test misses it.
    f.mouse(QEvent::MouseButtonDblClick, QPoint(80, f.row(0).y()));
    f.mouse(QEvent::MouseButtonRelease, QPoint(80, f.row(0).y()));
    QLineEdit *editor = f.tree->idLineEdit();
    // The window is not shown in this test, so isVisible() stays false even for an open editor.
    // isHidden() tells whether the editor itself was hidden, and the later checks rely on it.
    QVERIFY(editor->isVisible() || !editor->isHidden());
    QCOMPARE(editor->text(), QStringLiteral("c"));
    QCOMPARE(editor->x(), 30 + 20 + 26);
    // the same id sends nothing
    emit editor->editingFinished();
    QCOMPARE(f.stack()->count(), 0);
    f.mouse(QEvent::MouseButtonDblClick, QPoint(80, f.row(0).y()));
    checkSkinUndoRoundTrip(f.model, f.stack(),
                           [&] {
                               editor->setText(QStringLiteral("renamed"));
                               // Return makes QLineEdit emit editingFinished, the signal sent by
                               // hand above, and the rename has to come out as exactly one step.
                               QTest::keyClick(editor, Qt::Key_Return);
                           },
                           1, { QStringLiteral("Modify Element") });
    QCOMPARE(f.c->id, QStringLiteral("renamed"));
    QVERIFY(editor->isHidden());
    // A double click beside the id text opens no editor.
    f.mouse(QEvent::MouseButtonDblClick, QPoint(380, f.row(4).y()));
    QVERIFY(editor->isHidden());
}

void TestSkinTreeEditing::renameLimits_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("50") << QString(50, QLatin1Char('x')) << true;
    QTest::newRow("51") << QString(51, QLatin1Char('x')) << false;
    QTest::newRow("line feed") << QStringLiteral("a\nb") << false;
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << true;
    QTest::newRow("empty") << QString() << true;
}

void TestSkinTreeEditing::renameLimits()
{
    QFETCH(QString, id);
    QFETCH(bool, accepted);
    EditFixture f;
    // A refused id opens a modal dialog that would hold up the test, so it is answered with Ok.
    // The number of dialogs then tells refusal from acceptance.
    DialogAnswerer answerer([](QDialog *) { return int(QMessageBox::Ok); });
    f.mouse(QEvent::MouseButtonDblClick, QPoint(80, f.row(0).y()));
    f.tree->idLineEdit()->setText(id);
    emit f.tree->idLineEdit()->editingFinished();
    // The empty id is accepted and differs from c, so it makes a step like any other new id. A
    // refused one leaves the stack empty and the old id in place.
    QCOMPARE(f.stack()->count(), accepted ? 1 : 0);
    QCOMPARE(answerer.dialogs.size(), accepted ? 0 : 1);
    QCOMPARE(f.c->id, accepted ? id : QStringLiteral("c"));
}

void TestSkinTreeEditing::renameSound()
{
    EditFixture f;
    auto *sound = new SkinSound(f.model);
    sound->id = QStringLiteral("bell");
    f.model->sounds.append(sound);
    f.model->update();
    const int y = f.tree->currentElementsBottom() + 5 + f.tree->treeRowHeight() + 18;
    // The sound's id begins at 30 + 61 = 91, where the editor is expected, and the click falls 5
    // pixels into it. The y is the middle of the first sound row.
    f.mouse(QEvent::MouseButtonDblClick, QPoint(30 + 61 + 5, y));
    QVERIFY(!f.tree->idLineEdit()->isHidden());
    QCOMPARE(f.tree->idLineEdit()->x(), 91);
    checkSkinUndoRoundTrip(f.model, f.stack(),
                           [&] {
                               // Three spaces make a valid id for a sound and are stored as they
                               // are, without trimming.
                               f.tree->idLineEdit()->setText(QStringLiteral("   "));
                               emit f.tree->idLineEdit()->editingFinished();
                           },
                           1, { QStringLiteral("Modify Sound") });
    QCOMPARE(f.model->sounds.first()->id, QStringLiteral("   "));
}

void TestSkinTreeEditing::colourTags()
{
    EditFixture f;
    f.click(f.row(0));
    f.click(f.row(4), Qt::ControlModifier);
    const auto chooseColour = [](const QString &entry) {
        // Returning an action answers the menu as if the user had picked it; null picks nothing.
        // The colours sit one level down, so entries without a submenu are passed over.
        ZvModalSeam::setMenuHandler([entry](QMenu *menu) -> QAction * {
            for (QAction *action : menu->actions()) {
                if (!action->menu())
                    continue;
                for (QAction *colour : action->menu()->actions())
                    if (colour->text() == entry)
                        return colour;
            }
            return nullptr;
        });
    };
    chooseColour(QStringLiteral("Orange"));
    // Row 0 belongs to the selection, so the right-click leaves both rows selected and the colour
    // goes to c and a in a single step.
    checkSkinUndoRoundTrip(f.model, f.stack(), [&] { f.tree->showContextMenu(f.row(0)); }, 1,
                           { QStringLiteral("Modify Element") });
    QCOMPARE(f.c->highlightColor, QColor(255, 165, 0));
    QCOMPARE(f.a->highlightColor, QColor(255, 165, 0));
    QVERIFY(!f.b->highlightColor.isValid());
    chooseColour(QStringLiteral("No Color"));
    f.tree->showContextMenu(f.row(0));
    ZvModalSeam::setMenuHandler({});
    QCOMPARE(f.stack()->count(), 2);
    // No Color stores an invalid QColor, which is how an element without a tag is told from a
    // coloured one.
    QVERIFY(!f.c->highlightColor.isValid());
    QVERIFY(!f.a->highlightColor.isValid());
}

void TestSkinTreeEditing::contextMenuEntries()
{
    EditFixture f;
    QSignalSpy selectionChanged(f.tree, &SkinTree::signalSelectionChanged);
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    {
        MenuAnswerer menu;
        // A right-click on an unselected row selects it first.
        f.tree->showContextMenu(f.row(4));
        QCOMPARE(f.selectedIds(), QStringList{ "a" });
        QCOMPARE(selectionChanged.count(), 1);
        // A bar in the list stands for a separator. The order is compared as well, so a moved
        // entry fails here just like a missing one.
        QCOMPARE(menu.entries, (QStringList{ "Copy", "Cut", "|", "Hide in Canvas", "Lock in Canvas", "|",
                                             "Reveal in Canvas", "Find Element Usage...", "Rename Element...",
                                             "Assign Color", "|", "Create Component from Selection" }));
    }
    addSkinAction(f.a, ActionSourceClick, ActionTypeNone);
    auto *scroll = add<SkinElementScrollarea>(f.model, f.model->root, QStringLiteral("s")).data();
    Q_UNUSED(scroll);
    f.model->update();
    QGuiApplication::clipboard()->setText(QStringLiteral("<actions><action/></actions>"));
    {
        MenuAnswerer menu(QStringLiteral("Delete All Actions"));
        // The scroll area s was added last and took the top row, which moves a from row 4 to row
        // 5.
        f.tree->showContextMenu(f.row(5));
        QCOMPARE(menu.entries,
                 (QStringList{ "Copy", "Cut", "|", "Hide in Canvas", "Lock in Canvas", "|", "Reveal in Canvas",
                               "Find Element Usage...", "Rename Element...", "Assign Color", "|", "Paste Action", "|",
                               "Delete All Actions", "|", "Create Component from Selection" }));
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(f.a->actions.isEmpty());
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("<skin><a/><b/></skin>"));
    {
        MenuAnswerer menu(QStringLiteral("Expand Element"));
        f.tree->showContextMenu(f.row(0));
        QVERIFY(menu.entries.contains(QStringLiteral("Paste Elements")));
        QVERIFY(menu.entries.contains(QStringLiteral("Expand Element")));
        // Choosing the entry makes s the model's expanded element and also has the window
        // deselect.
        QCOMPARE(f.model->expandElement->id, QStringLiteral("s"));
        QVERIFY(f.window.calls.contains(QStringLiteral("deselect")));
    }
    // The window's shared commands run the window's handlers.
    {
        MenuAnswerer menu(QStringLiteral("Copy"));
        // Ends the expansion from the block above before a row is addressed again, so that row 1
        // is counted in the full tree.
        f.model->setExpandElement({});
        f.tree->showContextMenu(f.row(1));
        QVERIFY(f.window.calls.contains(QStringLiteral("action Copy")));
    }
    QGuiApplication::clipboard()->clear();
}

void TestSkinTreeEditing::dragThreshold()
{
    EditFixture f;
    const QPoint start = f.row(4);
    // The distance counts for each axis by itself. Moving 5 along both is longer than 6 along one,
    // yet it starts no drag, while 6 upwards does.
    for (const QPoint &move : { QPoint(5, 0), QPoint(0, -5), QPoint(5, 5) }) {
        f.mouse(QEvent::MouseButtonPress, start);
        f.mouse(QEvent::MouseMove, start + move);
        QVERIFY2(!f.tree->isDragActive(), qPrintable(QStringLiteral("%1,%2").arg(move.x()).arg(move.y())));
        f.mouse(QEvent::MouseButtonRelease, start + move);
    }
    f.mouse(QEvent::MouseButtonPress, start);
    f.mouse(QEvent::MouseMove, start + QPoint(0, -6));
    QVERIFY(f.tree->isDragActive());
    // the dragged row is selected alone
    QCOMPARE(f.selectedIds(), QStringList{ "a" });
    f.mouse(QEvent::MouseButtonRelease, start + QPoint(0, -6));
    QVERIFY(!f.tree->isDragActive());
    // No drag from the icon column or the triangle zone.
    for (int x : { 10, 25, 30 }) {
        // The move of 40 pixels is far beyond the threshold, so if no drag starts, it is because
        // of where the press was made.
        f.mouse(QEvent::MouseButtonPress, f.row(1, x));
        f.mouse(QEvent::MouseMove, f.row(1, x) + QPoint(0, 40));
        QVERIFY(!f.tree->isDragActive());
        f.mouse(QEvent::MouseButtonRelease, f.row(1, x) + QPoint(0, 40));
    }
}

void TestSkinTreeEditing::dropZones_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("index");
    // Rows: c, b, b2, b1, a; the pressed row is c, the drag goes down.
    for (bool compact : { false, true }) {
        // Positions in the table: 0 is the upper edge of a row, 1 its inside, 2 its lower edge and
        // 3 the space below the last row. Both row heights use the same offsets, so 2 pixels from
        // the top is still the edge and 5 is already inside.
        const int R = compact ? 24 : 36;
        const char *size = compact ? "24 " : "36 ";
        // At height 36 this is y 38. c goes directly above b, which is where it was, so root's
        // children stay a, b, c and its index is 2.
        QTest::newRow(QByteArray(size).append("top of b").constData()) << compact << R + 2 << "b" << 0 << "root" << 2;
        QTest::newRow(QByteArray(size).append("into b").constData()) << compact << R + 5 << "b" << 1 << "b" << -1;
        // The lower edge of an expanded row counts as the upper edge of its first visible child.
        // At height 36, y 69 is still on b but gives b2 as target, and c ends above b2 as the
        // third child of b.
        QTest::newRow(QByteArray(size).append("bottom of b").constData())
            << compact << 2 * R - 3 << "b2" << 0 << "b" << 2;
        QTest::newRow(QByteArray(size).append("into b1").constData())
            << compact << 3 * R + R / 2 << "b1" << 1 << "b1" << -1;
        // The lower edge of a and the space below it differ in position, 2 and 3, but lead to the
        // same place: index 0 in root, the lowest row.
        QTest::newRow(QByteArray(size).append("bottom of a").constData())
            << compact << 5 * R - 3 << "a" << 2 << "root" << 0;
        QTest::newRow(QByteArray(size).append("after last").constData())
            << compact << 5 * R + 2 << "a" << 3 << "root" << 0;
    }
}

void TestSkinTreeEditing::dropZones()
{
    QFETCH(bool, compact);
    QFETCH(int, y);
    QFETCH(QString, target);
    QFETCH(int, position);
    QFETCH(QString, parent);
    QFETCH(int, index);
    EditFixture f;
    f.tree->setCompactMode(compact);
    f.mouse(QEvent::MouseButtonPress, f.row(0));
    f.mouse(QEvent::MouseMove, QPoint(200, y));
    QVERIFY(f.tree->isDragActive());
    // Target and position are read while the drag is still active, before the release carries it
    // out.
    QCOMPARE(f.tree->currentDropTarget()->id, target);
    QCOMPARE(f.tree->currentDropPosition(), position);
    f.mouse(QEvent::MouseButtonRelease, QPoint(200, y));
    QCOMPARE(f.stack()->count(), 1);
    // c is where the drop said
    const SkinElementSPtr newParent = f.c->parent.toStrongRef();
    QCOMPARE(newParent == f.model->root ? QStringLiteral("root") : newParent->id, parent);
    // An index of -1 marks a drop into an element, where the row becomes the last child and so
    // shows on top of the others.
    if (index >= 0)
        QCOMPARE(int(newParent->children.indexOf(f.c)), index);
    else
        QCOMPARE(newParent->children.last(), f.c);
}

void TestSkinTreeEditing::dropRefusedOnDraggedRows()
{
    EditFixture f;
    // b is dragged: dropping into b2 (its child) or onto b sends nothing.
    for (int y : { 2 * 36 + 18, 36 + 8 }) {
        // b is pressed at y 54. The first drop, at y 90, is the middle of its child b2, which
        // would put b inside its own subtree; the second, at y 44, is inside b itself. The drag
        // starts in both cases, so the refusal comes at the release.
        f.mouse(QEvent::MouseButtonPress, f.row(1));
        f.mouse(QEvent::MouseMove, QPoint(200, y));
        QVERIFY(f.tree->isDragActive());
        f.mouse(QEvent::MouseButtonRelease, QPoint(200, y));
        QCOMPARE(f.stack()->count(), 0);
    }
    QCOMPARE(f.b->parent.toStrongRef(), f.model->root);
}

void TestSkinTreeEditing::dropAfterLastRow()
{
    EditFixture f;
    // The last row is a (selected itself) and b1 (nested) in turn.
    f.click(f.row(4));
    f.click(f.row(2), Qt::ControlModifier);
    // a is already selected, so the press keeps b2 in the selection and both rows are dragged.
    f.mouse(QEvent::MouseButtonPress, f.row(4));
    f.mouse(QEvent::MouseMove, QPoint(200, 5 * 36 + 3));
    QCOMPARE(f.tree->currentDropPosition(), 3);
    f.mouse(QEvent::MouseButtonRelease, QPoint(200, 5 * 36 + 3));
    QCOMPARE(f.stack()->count(), 1);
    // The dragged rows become the lowest top-level rows.
    QCOMPARE(f.b2->parent.toStrongRef(), f.model->root);
    QCOMPARE(f.model->root->children.first(), f.a);
    // The dragged rows keep their order: b2 was above a and still is, since a higher index means a
    // higher row.
    QCOMPARE(f.model->root->children.at(1), f.b2);

    // Here the last row is a child of b. A drop below it must still go to root and not into b, the
    // parent of that row.
    EditFixture g;
    g.a->setParent(g.b, 0); // rows: c, b, b2, b1, a (a nested last in b)
    g.model->update();
    QCOMPARE(g.tree->lastRow(), g.a);
    g.mouse(QEvent::MouseButtonPress, g.row(0));
    g.mouse(QEvent::MouseMove, QPoint(200, 5 * 36 + 3));
    g.mouse(QEvent::MouseButtonRelease, QPoint(200, 5 * 36 + 3));
    QCOMPARE(g.model->root->children.first(), g.c);
}

void TestSkinTreeEditing::rearrangeIsOneStep()
{
    EditFixture f;
    f.click(f.row(0));
    f.click(f.row(4), Qt::ControlModifier);
    int layouts = 0;
    QObject::connect(f.model.data(), &SkinModel2::changed, [&] { ++layouts; });
    checkSkinUndoRoundTrip(f.model, f.stack(),
                           [&] {
                               layouts = 0;
                               // Pressing a selected row must not shrink the selection to that
                               // row, or a would stay behind and only c would move into b2.
                               f.mouse(QEvent::MouseButtonPress, f.row(0));
                               f.mouse(QEvent::MouseMove, QPoint(200, 2 * 36 + 18));
                               f.mouse(QEvent::MouseButtonRelease, QPoint(200, 2 * 36 + 18));
                           },
                           1, { QStringLiteral("Rearrange Elements") });
    QCOMPARE(f.c->parent.toStrongRef(), f.b2);
    QCOMPARE(f.a->parent.toStrongRef(), f.b2);
    Q_UNUSED(layouts);
}

void TestSkinTreeEditing::autoScroll()
{
    EditFixture f;
    for (int i = 0; i < 40; ++i)
        add<SkinElementContainer>(f.model, f.model->root, QStringLiteral("e%1").arg(i));
    f.model->update();
    f.area->resize(400, 300);
    f.window.show();
    f.area->verticalScrollBar()->setValue(600);
    QCOMPARE(f.tree->scrollOffset(), 600);
    // Mouse points are in tree coordinates, so the scroll offset is added: with the bar at 600, y
    // 750 is the middle of a viewport about 300 high.
    const QPoint start(200, 600 + 150);
    f.mouse(QEvent::MouseButtonPress, start);
    // 10 pixels below the viewport's upper edge, which is near enough to start scrolling upwards.
    f.mouse(QEvent::MouseMove, QPoint(200, 600 + 10));
    QVERIFY(f.tree->isScrollTimerActive());
    QTRY_VERIFY_WITH_TIMEOUT(f.area->verticalScrollBar()->value() <= 550, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(f.area->verticalScrollBar()->value() <= 500, 1000);
    const int upTo = f.area->verticalScrollBar()->value();
    // Scrolling goes in steps of 50 from 600, so the bar comes to rest on multiples of 50. The
    // value varies with timing, and the following moves are therefore placed relative to it.
    QCOMPARE(upTo % 50, 0);
    // the middle band stops it
    f.mouse(QEvent::MouseMove, QPoint(200, upTo + 150));
    QVERIFY(!f.tree->isScrollTimerActive());
    // downwards
    f.mouse(QEvent::MouseMove, QPoint(200, upTo + 290));
    QVERIFY(f.tree->isScrollTimerActive());
    QTRY_VERIFY_WITH_TIMEOUT(f.area->verticalScrollBar()->value() >= upTo + 50, 1000);
    f.mouse(QEvent::MouseButtonRelease, QPoint(200, upTo + 150));
    QVERIFY(!f.tree->isScrollTimerActive());
}

void TestSkinTreeEditing::elementAndSoundDrags()
{
    EditFixture f;
    // The letters outside ASCII show that the id travels in the mime data as UTF-8; another
    // encoding would not read back the same.
    f.c->id = QStringLiteral("Glöckchen✓");
    auto *sound = new SkinSound(f.model);
    sound->id = QStringLiteral("Glöckchen✓");
    f.model->sounds.append(sound);
    f.model->update();
    QStringList formats;
    QList<QByteArray> payloads;
    // The handler takes the place of the platform drag, which would block, and notes what the drag
    // carries. Qt::IgnoreAction reports that nobody took it.
    ZvModalSeam::setDragHandler([&](QDrag *drag) {
        formats << drag->mimeData()->formats();
        for (const QString &format : drag->mimeData()->formats())
            payloads << drag->mimeData()->data(format);
        return Qt::IgnoreAction;
    });
    // A row drag that leaves the tree to the side becomes a drag of the element.
    f.mouse(QEvent::MouseButtonPress, f.row(0));
    f.mouse(QEvent::MouseMove, f.row(0) + QPoint(0, 20));
    // The first move starts the drag within the tree; crossing the left edge then turns it into a
    // platform drag. The single format expected below means that this happens once.
    f.mouse(QEvent::MouseMove, QPoint(-20, f.row(0).y()));
    f.mouse(QEvent::MouseButtonRelease, QPoint(-20, f.row(0).y()));
    QCOMPARE(formats, QStringList{ "kalvero/skinelement" });
    QCOMPARE(QString::fromUtf8(payloads.value(0)), QStringLiteral("Glöckchen✓"));
    QCOMPARE(f.stack()->count(), 0);
    // A sound row drag carries the sound's id.
    formats.clear();
    payloads.clear();
    const QPoint soundRow(120, f.tree->currentElementsBottom() + 5 + 36 + 18);
    f.mouse(QEvent::MouseButtonPress, soundRow);
    // 30 pixels sideways are enough for a sound, with the pointer still inside the tree, while an
    // element row has to leave it. In a move event no button has just changed, so the held one is
    // given in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(soundRow + QPoint(30, 0)), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.tree, &move);
    QCOMPARE(formats, QStringList{ "kalvero/skinsound" });
    QCOMPARE(QString::fromUtf8(payloads.value(0)), QStringLiteral("Glöckchen✓"));
    QCOMPARE(f.model->activeSound, sound);
    f.mouse(QEvent::MouseButtonRelease, soundRow + QPoint(30, 0));
    // No drag leaves from the icon column or the triangle zone.
    formats.clear();
    for (int x : { 10, 30 }) {
        f.mouse(QEvent::MouseButtonPress, f.row(1, x));
        f.mouse(QEvent::MouseMove, f.row(1, x) + QPoint(0, 20));
        f.mouse(QEvent::MouseMove, QPoint(-20, f.row(1).y()));
        f.mouse(QEvent::MouseButtonRelease, QPoint(-20, f.row(1).y()));
    }
    QVERIFY(formats.isEmpty());
    // The handler refers to the two lists of this test, so it has to go before they do.
    ZvModalSeam::setDragHandler({});
}

void TestSkinTreeEditing::elementDragOntoActionsTable()
{
    EditFixture f;
    f.c->id = QStringLiteral("Glöckchen✓");
    // The actions table of a, with one action that takes an element target.
    const QSharedPointer<SkinElementAction> action = addSkinAction(f.a, ActionSourceClick, SkinElementActionType(16));
    // Protects the bare number 16: if that type stopped taking an element target, the test would
    // fail here and not in the drop, where the cause is harder to see.
    QVERIFY(SkinPropertyTexts::hasActionElementTarget(action->actionType));
    ActionsTable table(f.model, &f.window);
    // The table only signals the change. This connection takes it to the controller, which makes
    // the undo step expected below.
    QObject::connect(&table, &ActionsTable::signalModifyAction, f.controller.data(),
                     &ZvSkinController::slotModifyAction);
    table.setElement(f.a);
    table.resize(400, 200);
    // Qt holds back the resize event of a widget that is not shown, so it is sent by hand for the
    // table to lay itself out before the drop.
    QResizeEvent resize(table.size(), QSize());
    QApplication::sendEvent(&table, &resize);
    const QPoint onRow(150, table.rowHeight + table.rowHeight / 2);
    // The tree's drag, handed to the table as the platform would drop it.
    ZvModalSeam::setDragHandler([&](QDrag *drag) {
        // Enter, move and drop follow in the platform's order, since QApplication passes the later
        // two to the widget that accepted the enter. A refused move ends the drag without a drop.
        QDragEnterEvent enter(onRow, Qt::LinkAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&table, &enter);
        QDragMoveEvent move(onRow, Qt::LinkAction | Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&table, &move);
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(QPointF(onRow), Qt::LinkAction | Qt::MoveAction, drag->mimeData(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&table, &drop);
        return drop.dropAction();
    });
    checkSkinUndoRoundTrip(f.model, f.stack(),
                           [&] {
                               f.mouse(QEvent::MouseButtonPress, f.row(0));
                               f.mouse(QEvent::MouseMove, f.row(0) + QPoint(0, 20));
                               // 30 pixels past the right edge, where elementAndSoundDrags leaves
                               // on the left. The handler, and with it the whole drop on the
                               // table, runs during this move.
                               f.mouse(QEvent::MouseMove, QPoint(f.tree->width() + 30, f.row(0).y()));
                               f.mouse(QEvent::MouseButtonRelease, QPoint(f.tree->width() + 30, f.row(0).y()));
                           },
                           1, { QStringLiteral("Modify Action") });
    // Cleared before the table it refers to goes out of scope.
    ZvModalSeam::setDragHandler({});
    QCOMPARE(f.a->actions.first()->actionTarget, QStringLiteral("Glöckchen✓"));
}

void TestSkinTreeEditing::nothingWithoutDocument()
{
    auto *f = new EditFixture();
    SkinTree *tree = f->tree;
    // A second reference keeps the controller alive when the fixture lets go of its own, so the
    // tree loses the document while the controller object still exists.
    QSharedPointer<ZvSkinController> controller = f->controller;
    f->model.reset();
    f->controller.reset();
    // the controller still holds nothing of the document
    f->mouse(QEvent::MouseButtonPress, f->row(0));
    // The move covers two rows, enough to start a drag if a row had been pressed, so the release
    // goes through the drop path with no document behind it.
    f->mouse(QEvent::MouseMove, f->row(2));
    f->mouse(QEvent::MouseButtonRelease, f->row(2));
    f->mouse(QEvent::MouseButtonDblClick, f->row(0, 80));
    f->key(Qt::Key_Delete);
    f->key(Qt::Key_Down);
    tree->showContextMenu(f->row(0));
    tree->slotUpdateTree();
    tree->revealElement({});
    QVERIFY(tree->findElement(0, 10).isNull());
    (void)tree->grab();
    // The fixture was made with new so that it can be destroyed here, while the local reference
    // still holds the controller.
    delete f;
}

QTEST_MAIN(TestSkinTreeEditing)
#include "tst_skintreeediting.moc"
