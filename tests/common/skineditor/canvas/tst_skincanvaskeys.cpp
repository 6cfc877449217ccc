/*
 * Drives the canvas with key presses, mouse gestures and its context menu, and checks what reaches
 * the model, the undo stack and the view. CanvasEditing supplies the model, controller, canvas and
 * window, and takes gesture points in skin units. checkSkinUndoRoundTrip wraps an edit and checks
 * the number and the texts of the undo steps it makes. Menus are answered by CanvasMenuAnswerer,
 * which stands in for a user through ZvModalSeam, so no test waits on an open menu. Most cases
 * turn on state: what is selected, whether a gesture is under way and whether Space is held.
 */
#include "support/skincanvaseditingtesting.h"

#include "commonwidgets/zvmodalseam.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Answers the canvas's menu: records its entries (submenus with their state) and chooses the
// entry at path ("Align Elements/Left Edges"), if any.
class CanvasMenuAnswerer
{
public:
    // The handler captures this, so the object must stay in place and alive while a menu may open.
    // It is global to ZvModalSeam, which means one answerer at a time: a second would replace the
    // first.
    explicit CanvasMenuAnswerer(const QString &choose = QString())
    {
        ZvModalSeam::setMenuHandler([this, choose](QMenu *menu) -> QAction * {
            ++shown;
            // entries describes the latest menu, while shown keeps counting across menus.
            entries.clear();
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator()) {
                    entries << QStringLiteral("|");
                    continue;
                }
                // A submenu is recorded as one entry with its items in brackets, for example
                // "Match Size of Elements (off) [Width,Height,Both]". One level is read; a menu
                // inside a submenu would appear by its text alone.
                if (QMenu *sub = action->menu()) {
                    QStringList inner;
                    for (QAction *item : sub->actions()) {
                        inner << (item->isSeparator() ? QStringLiteral("|") : item->text());
                        // An item in a submenu is addressed by title and text, so "Left Edges"
                        // under Align and under Distribute stay distinct.
                        if (sub->title() + QLatin1Char('/') + item->text() == choose)
                            chosen = item;
                    }
                    entries << QStringLiteral("%1%2 [%3]")
                                   .arg(sub->title(), sub->isEnabled() ? QString() : QStringLiteral(" (off)"),
                                        inner.join(QLatin1Char(',')));
                    continue;
                }
                entries << action->text();
                if (action->text() == choose)
                    chosen = action;
            }
            // Null when nothing matched, which stands for a menu closed without a choice.
            return chosen;
        });
    }
    // Clears the global handler, which would otherwise go on using a destroyed object.
    ~CanvasMenuAnswerer() { ZvModalSeam::setMenuHandler({}); }
    int shown = 0;
    QStringList entries;
};

} // namespace

class TestSkinCanvasKeys : public QObject
{
    Q_OBJECT

private slots:
    // The deltas are in skin units, so the same numbers must hold at every zoom; a step measured
    // in screen pixels would fail at 50% and 400%.
    void arrowsMoveTheSelection_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("50%") << 0.5;
        QTest::newRow("100%") << 1.0;
        QTest::newRow("400%") << 4.0;
    }
    void arrowsMoveTheSelection()
    {
        QFETCH(double, zoom);
        CanvasEditing f;
        f.canvas->zoom = zoom;
        // With a grid of 10 a plain arrow must still move by 1 and not snap to the grid.
        f.model->grid = 10;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        f.select({ a });
        // The steps come in opposite pairs, so the element ends where it began.
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QPoint delta;
        } steps[] = { { Qt::Key_Left, Qt::NoModifier, { -1, 0 } }, { Qt::Key_Left, Qt::ShiftModifier, { -10, 0 } },
                      { Qt::Key_Right, Qt::NoModifier, { 1, 0 } }, { Qt::Key_Right, Qt::ShiftModifier, { 10, 0 } },
                      { Qt::Key_Up, Qt::NoModifier, { 0, -1 } },   { Qt::Key_Up, Qt::ShiftModifier, { 0, -10 } },
                      { Qt::Key_Down, Qt::NoModifier, { 0, 1 } },  { Qt::Key_Down, Qt::ShiftModifier, { 0, 10 } } };
        for (const auto &step : steps) {
            const QPoint before = box(a).topLeft();
            checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.key(step.key, step.modifiers); }, 1,
                                   { QStringLiteral("Move Element \"a\"") });
            // A failed check inside the helper returns from the helper only, so the loop has to
            // stop by itself.
            if (QTest::currentTestFailed())
                return;
            // Holds only because the round trip ends with the change applied again, not undone.
            QCOMPARE(box(a).topLeft() - before, step.delta);
        }
        // Each auto-repeat is one step.
        const int count = f.stack()->count();
        f.key(Qt::Key_Right, Qt::NoModifier, true);
        f.key(Qt::Key_Right, Qt::NoModifier, true);
        f.key(Qt::Key_Right, Qt::NoModifier, true);
        // The count grows by three, so consecutive moves are not merged into one undo step.
        QCOMPARE(f.stack()->count(), count + 3);
    }

    void arrowsWithoutSelectionScrollTheView()
    {
        CanvasEditing f;
        f.canvas->zoom = 4.0;
        // Setting the zoom field alone does not resize the widget; this call does, and the scroll
        // bars get their range from that size.
        f.canvas->slotUpdateEditor();
        f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        f.show();
        f.canvas->setFocus();
        QScrollBar *bar = f.area->horizontalScrollBar();
        // Guards the test itself: without any range the bar could not move and the check below
        // would say nothing.
        QVERIFY(bar->maximum() > 0);
        const int before = bar->value();
        QTest::keyClick(f.canvas, Qt::Key_Right);
        QVERIFY(bar->value() > before);
        // Scrolling is a matter of the view and leaves no undo step.
        QCOMPARE(f.stack()->count(), 0);

        // With a selection the view stays and the element moves.
        auto a = f.model->root->children.first();
        // The same key on the same canvas; the selection alone decides whether it scrolls or
        // moves.
        f.select({ a });
        const int kept = bar->value();
        QTest::keyClick(f.canvas, Qt::Key_Right);
        QCOMPARE(bar->value(), kept);
        QCOMPARE(f.stack()->count(), 1);
    }

    void deleteBackspaceAndTab()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 10, 10, 50, 50);
        auto b = f.rect(QStringLiteral("b"), 100, 10, 50, 50);
        auto c = f.rect(QStringLiteral("c"), 200, 10, 50, 50);
        // Two elements go in one step with a general text, whereas the single element further down
        // is named in its step.
        f.select({ a, b });
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.key(Qt::Key_Delete); }, 1,
                               { QStringLiteral("Delete Elements") });
        f.select({ c });
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.key(Qt::Key_Backspace); }, 1,
                               { QStringLiteral("Delete Element \"c\"") });
        // With nothing selected Delete must not push an empty step.
        f.model->deselect();
        const int count = f.stack()->count();
        f.key(Qt::Key_Delete);
        QCOMPARE(f.stack()->count(), count);

        // Counts both presses below: the first is sent as an event before the window is shown, the
        // second is typed with the canvas focused.
        QSignalSpy focusTree(f.canvas, &SkinEditor2::signalFocusTree);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(f.canvas, &tab);
        QCOMPARE(focusTree.size(), 1);
        QVERIFY(tab.isAccepted());
        // Tab reaches the canvas instead of moving the focus.
        f.show();
        f.canvas->setFocus();
        QTest::keyClick(f.canvas, Qt::Key_Tab);
        QCOMPARE(focusTree.size(), 2);
        // Qt would by default use Tab to move on to the next widget, which would take the focus
        // away.
        QVERIFY(f.canvas->hasFocus());
    }

    void spaceHandAndPanning()
    {
        CanvasEditing f;
        f.canvas->zoom = 4.0;
        f.canvas->slotUpdateEditor();
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        // The element is selected and lies under the later press, so only the held Space keeps
        // that press from moving it.
        f.select({ a });
        f.key(Qt::Key_Space);
        QVERIFY(f.canvas->spaceHeld);
        QCOMPARE(f.canvas->cursor().shape(), Qt::OpenHandCursor);
        // Auto-repeat: no flicker back to the arrow.
        f.key(Qt::Key_Space, Qt::NoModifier, true, QEvent::KeyRelease);
        QCOMPARE(f.canvas->cursor().shape(), Qt::OpenHandCursor);
        // A key held down can arrive as release and press pairs marked as auto-repeat. Neither
        // half may end or restart the Space state.
        f.key(Qt::Key_Space, Qt::NoModifier, true);
        QCOMPARE(f.canvas->cursor().shape(), Qt::OpenHandCursor);
        // Hovering over a handle while Space is held keeps the open hand.
        f.move(QPoint(300, 300));
        QCOMPARE(f.canvas->cursor().shape(), Qt::OpenHandCursor);

        QSignalSpy pan(f.canvas, &SkinEditor2::signalRequestMoveCanvas);
        f.press(QPoint(110, 110));
        QVERIFY(f.canvas->panning);
        QCOMPARE(f.canvas->cursor().shape(), Qt::ClosedHandCursor);
        f.move(QPoint(105, 102));
        QCOMPARE(pan.size(), 1);
        // The distance is the press point minus the current point, times the zoom: (110 - 105) x 4
        // is 20 and (110 - 102) x 4 is 32. Dragging left therefore scrolls right.
        QCOMPARE(pan.at(0).at(0).toInt(), 20);
        QCOMPARE(pan.at(0).at(1).toInt(), 32);
        // Releasing Space mid-pan keeps the closed hand until the mouse is released.
        f.key(Qt::Key_Space, Qt::NoModifier, false, QEvent::KeyRelease);
        // The key state and the pan are tracked apart: Space is up, yet the pan goes on to the
        // mouse release.
        QVERIFY(!f.canvas->spaceHeld);
        QCOMPARE(f.canvas->cursor().shape(), Qt::ClosedHandCursor);
        f.release(QPoint(105, 102));
        QCOMPARE(f.canvas->cursor().shape(), Qt::ArrowCursor);
        // Panning changes neither the element nor the undo stack.
        QCOMPARE(box(a).topLeft(), QPoint(100, 100));
        QCOMPARE(f.stack()->count(), 0);
    }

    void keysAreHeldDuringADrag()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        // Stands in for the editor's undo command. Its application-wide context lets it fire
        // whatever has the focus, so during a drag the canvas has to hold it back.
        auto *undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), f.window.get());
        undo->setContext(Qt::ApplicationShortcut);
        int undos = 0;
        QObject::connect(undo, &QShortcut::activated, [&]() {
            ++undos;
            f.stack()->undo();
        });
        f.show();
        f.canvas->setFocus();
        f.key(Qt::Key_Right);
        // No selection, so the arrow made no edit.
        QCOMPARE(f.stack()->count(), 0);
        f.select({ a });
        QTest::keyClick(f.canvas, Qt::Key_Right);
        QCOMPARE(f.stack()->count(), 1);
        // The shortcut works outside a drag.
        QTest::keyClick(f.canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undos, 1);
        QCOMPARE(box(a).topLeft(), QPoint(100, 100));
        QTest::keyClick(f.canvas, Qt::Key_Right);
        // The undo left a step to redo; the new move replaces it, so the index is 1 again and a is
        // at 101,100.
        QCOMPARE(f.stack()->index(), 1);

        f.press(QPoint(110, 110));
        f.move(QPoint(140, 130));
        // Undo, delete and move would each change the element under the mouse, so all three must
        // be swallowed while the button is down.
        QTest::keyClick(f.canvas, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(f.canvas, Qt::Key_Delete);
        QTest::keyClick(f.canvas, Qt::Key_Left);
        QCOMPARE(undos, 1);
        QCOMPARE(f.stack()->index(), 1);
        QCOMPARE(f.model->root->children.size(), 1);
        // The start at 101,100 plus the drag of 30,20, with nothing added by the Left key.
        QCOMPARE(box(a).topLeft(), QPoint(131, 120));
        // Escape is the one key that acts: it takes the drag back, and the release does nothing.
        QTest::keyClick(f.canvas, Qt::Key_Escape);
        QCOMPARE(box(a).topLeft(), QPoint(101, 100));
        // The button is still down after Escape, so this move must not pick the drag up again.
        f.move(QPoint(150, 140));
        f.release(QPoint(150, 140));
        QCOMPARE(box(a).topLeft(), QPoint(101, 100));
        QCOMPARE(f.stack()->index(), 1);
        // The cancelled drag added no step, and the earlier arrow move is still on the stack.
        QCOMPARE(f.stack()->count(), 1);
        // After the cancel the keys work again, and so does the next drag.
        QTest::keyClick(f.canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undos, 2);
        QCOMPARE(box(a).topLeft(), QPoint(100, 100));
        f.press(QPoint(110, 110));
        f.move(QPoint(140, 130));
        QTest::keyClick(f.canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undos, 2);
        f.release(QPoint(140, 130));
        QCOMPARE(box(a).topLeft(), QPoint(130, 120));
        // The undone arrow move is replaced by the drag, which leaves a single step again.
        QCOMPARE(f.stack()->index(), 1);
        QCOMPARE(f.stack()->text(0), QStringLiteral("Move Element \"a\""));
    }

    // Escape mid-gesture, whatever has the focus: the skin, the selection and the undo stack
    // are as before the press, the tool stays, the release does nothing; the same gesture
    // afterwards has its usual effect.
    void escapeCancelsAGesture_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("selectedAfter");
        const int select = SkinEditorTools::ToolSelect;
        // a: 100,100, 64 by 50 (10% of the skin's width); b: 200,100, 50 by 50.
        QTest::newRow("move an unselected element")
            << select << "b" << QPoint(110, 110) << QPoint(140, 130) << 1 << "a";
        QTest::newRow("move the selection") << select << "a b" << QPoint(110, 110) << QPoint(143, 129) << 1 << "a b";
        // Takes the left edge at half height and pulls it out by 23: 64 + 23 is 87 of 640, no
        // whole percentage. Cancelling has to restore the width in its percent unit as well as the
        // position.
        QTest::newRow("resize a percent width") << select << "a" << QPoint(100, 125) << QPoint(77, 125) << 1 << "a";
        // A rubber band changes the selection alone, hence no undo step even when it completes.
        QTest::newRow("rubber band") << select << "b" << QPoint(300, 300) << QPoint(90, 90) << 0 << "a b";
        // The expected name is still number 1 although an earlier draw was cancelled, so a
        // cancelled draw must not use up a number.
        QTest::newRow("draw a rectangle")
            << int(SkinEditorTools::ToolRectangle) << "b" << QPoint(300, 300) << QPoint(350, 340) << 1 << "Rectangle 1";
        // The container encloses both elements, and the whole operation still has to count as a
        // single step.
        QTest::newRow("draw a container over elements")
            << int(SkinEditorTools::ToolContainer) << "" << QPoint(5, 5) << QPoint(400, 400) << 1 << "Container 1";
        QTest::newRow("place a hotspot") << int(SkinEditorTools::ToolHotspot) << "b" << QPoint(300, 300)
                                         << QPoint(320, 310) << 1 << "Hotspot 1";
    }
    void escapeCancelsAGesture()
    {
        QFETCH(int, tool);
        QFETCH(QString, selected);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, steps);
        QFETCH(QString, selectedAfter);
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 10, 50);
        // The width of 10 becomes 10 percent, which is 64 units in the 640 wide window once the
        // model is updated.
        as<SkinElementRectangle>(a).wUnit = ElementUnitPercent;
        auto b = f.rect(QStringLiteral("b"), 200, 100, 50, 50);
        f.model->update();
        QList<QSharedPointer<SkinElement>> selection;
        for (const QString &id : selected.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            selection << (id == QStringLiteral("a") ? a : b);
        if (!selection.isEmpty())
            f.select(selection);
        // Everything below is compared with this text, so any leftover in the document shows up,
        // not just a changed position.
        const QByteArray before = f.skinXml();
        const QSharedPointer<SkinElement> activeBefore = f.model->activeElement;
        QSignalSpy reset(f.canvas, &SkinEditor2::signalResetTool);
        // Set directly, so that a signal counted by the spy can only come from the gesture.
        f.canvas->currentTool = SkinEditorTools::ElementTool(tool);

        f.press(from);
        // A first move to half way gets the gesture properly started before the end point is
        // reached.
        f.move((from + to) / 2);
        f.move(to);
        // Sent to the scroll area: the canvas need not have the focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.area, &escape);
        // All three gesture flags are checked for each row, whichever of them the tool used.
        QVERIFY(!f.canvas->dragRectVisible);
        QVERIFY(!f.canvas->movingElements);
        QVERIFY(!f.canvas->resizingElement);
        QCOMPARE(f.skinXml(), before);
        QCOMPARE(ids(f.model->selection), selected);
        QCOMPARE(f.model->activeElement, activeBefore);
        // The mouse moves on and is released after the cancel; neither may revive the gesture or
        // commit it.
        f.move(to + QPoint(7, 3));
        f.release(to + QPoint(7, 3));
        QCOMPARE(f.skinXml(), before);
        QCOMPARE(ids(f.model->selection), selected);
        QCOMPARE(f.model->activeElement, activeBefore);
        QCOMPARE(f.stack()->count(), 0);
        // A finished drawing may reset the tool, a cancelled one must not.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(f.canvas->currentTool, SkinEditorTools::ElementTool(tool));

        // The same gesture again without Escape, which proves that the points would have had an
        // effect and that the cancel left nothing blocked.
        f.drag(from, to);
        QCOMPARE(f.stack()->count(), steps);
        QCOMPARE(ids(f.model->selection), selectedAfter);
        // The rubber band, with 0 steps, is exempt because it leaves the document as it was.
        QVERIFY(steps == 0 || f.skinXml() != before);
    }

    void contextMenu_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("entries");
        const QString edges = QStringLiteral("Top Edges,Vertical Centers,Bottom Edges,|,Left Edges,Horizontal "
                                             "Centers,Right Edges");
        // Builds the full expected list. The arguments are the parts that depend on how many
        // elements are selected.
        const auto menu = [&](const QString &alignState, const QString &distributeState, const QString &centre,
                              const QString &matchState) {
            return QStringList{ QStringLiteral("Cut"),
                                QStringLiteral("Copy"),
                                QStringLiteral("|"),
                                QStringLiteral("Lock in Canvas"),
                                QStringLiteral("Hide in Canvas"),
                                QStringLiteral("|"),
                                QStringLiteral("Reveal in Tree"),
                                QStringLiteral("Reveal in Canvas"),
                                QStringLiteral("|"),
                                QStringLiteral("Align Elements%1 [%2]").arg(alignState, edges),
                                QStringLiteral("Distribute Elements%1 [%2]").arg(distributeState, edges),
                                QStringLiteral("%1 [Horizontal,Vertical]").arg(centre),
                                QStringLiteral("Match Size of Elements%1 [Width,Height,Both]").arg(matchState),
                                QStringLiteral("|"),
                                QStringLiteral("Create Component from Selection") };
        };
        const QString off = QStringLiteral(" (off)");
        // Aligning and matching sizes need two elements, distributing needs three. The submenus
        // below their number stay in the menu but are disabled, and centring works from one
        // element, with its title in the singular.
        QTest::newRow("one") << 1 << menu(off, off, QStringLiteral("Center Element in Canvas"), off);
        QTest::newRow("two") << 2 << menu(QString(), off, QStringLiteral("Center Elements in Canvas"), QString());
        QTest::newRow("three") << 3
                               << menu(QString(), QString(), QStringLiteral("Center Elements in Canvas"), QString());
    }
    void contextMenu()
    {
        QFETCH(int, count);
        QFETCH(QStringList, entries);
        CanvasEditing f;
        QList<QSharedPointer<SkinElement>> elements;
        for (int i = 0; i < count; ++i)
            elements << f.rect(QStringLiteral("e%1").arg(i), 10 + 100 * i, 10 + 30 * i, 50 + 10 * i, 40);
        f.select(elements);
        CanvasMenuAnswerer menu;
        // Goes in through the signal Qt emits for a custom context menu, so the canvas's
        // connection to it is tested too.
        emit f.canvas->customContextMenuRequested(QPoint(20, 20));
        QCOMPARE(menu.shown, 1);
        QCOMPARE(menu.entries, entries);
    }

    void noMenuWithoutSelection()
    {
        CanvasEditing f;
        f.rect(QStringLiteral("a"), 10, 10, 50, 50);
        CanvasMenuAnswerer menu;
        // A right click: no gesture, no selection change, no menu.
        f.press(QPoint(20, 20), Qt::NoModifier, Qt::RightButton);
        f.release(QPoint(20, 20), Qt::NoModifier, Qt::RightButton);
        // Called directly as well: the missing selection, not a missing signal, is what keeps the
        // menu away.
        f.canvas->showContextMenu(QPoint(20, 20));
        QCOMPARE(menu.shown, 0);
        QVERIFY(f.model->selection.isEmpty());
    }

    void menuEntryIsOneControllerStep()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 10, 10, 50, 40);
        auto b = f.rect(QStringLiteral("b"), 100, 60, 80, 40);
        // The window's align commands, as the editor window wires them.
        for (int i = 0; i < f.window->alignActions.size(); ++i) {
            // Has to match the order of alignActions, which is also the order in the menu: top,
            // vertical centre, bottom, left, horizontal centre, right. An action beyond these six
            // would read past the array.
            const int edges[] = { ZvSkinController::Top,  ZvSkinController::VertCenter, ZvSkinController::Bottom,
                                  ZvSkinController::Left, ZvSkinController::HorCenter,  ZvSkinController::Right };
            // The edge is copied into the lambda because the array ends with each pass of the
            // loop.
            QObject::connect(f.window->alignActions.at(i), &QAction::triggered, f.controller.data(),
                             [&f, edge = edges[i]]() {
                                 f.controller->slotAlignElements(ZvSkinController::AlignDistributePosition(edge));
                             });
        }
        // a is made the active element, and its left edge at 10 is where b ends up.
        f.select({ a, b }, a);
        CanvasMenuAnswerer menu(QStringLiteral("Align Elements/Left Edges"));
        checkSkinUndoRoundTrip(
            f.model, f.stack(), [&]() { f.canvas->showContextMenu(QPoint(20, 20)); }, 1);
        QCOMPARE(int(b->x()), 10);
        // Shows that the choice ran the window's own action, so the menu does not edit the model
        // by another route.
        QVERIFY(f.window->calls.contains(QStringLiteral("action Left Edges")));
    }
};

QTEST_MAIN(TestSkinCanvasKeys)
#include "tst_skincanvaskeys.moc"
