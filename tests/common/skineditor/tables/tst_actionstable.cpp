// The actions table: cell texts and warnings, hover marks on the canvas, drops of elements and
// sounds, and every edit carried to the real controller as one undo step.
#include "tabletestutil.h"

#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/editors/actions/actioneditor.h"
#include "skineditor/editors/actions/actionfiltereditor.h"
#include "skineditor/tables/actionstable.h"
#include "skineditor/tables/modifierstable.h"
#include "widgets/zvcategoriescombobox.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

using ActionSPtr = QSharedPointer<SkinElementAction>;

// A document with el inside box and other beside box, and a table showing the actions of el. The
// tests edit through the table and read the outcome from the model and from the undo stack.
struct ActionsFixture : EditorFixture
{
    // Members are initialised in the order they are declared, after those of the base: box needs
    // the model, and el needs box. The nesting makes "_parent" of el resolve to box and not to the
    // root.
    SkinElementSPtr box = add<SkinElementContainer>(model, model->root, QStringLiteral("box"));
    SkinElementSPtr el = add<SkinElementText>(model, box, QStringLiteral("el"));
    SkinElementSPtr other = add<SkinElementText>(model, model->root, QStringLiteral("other"));
    ActionsTable *table = new ActionsTable(model, &window);

    ActionsFixture()
    {
        // One id is not ASCII, so a sound drop also shows that the id is decoded as UTF-8.
        for (const QString &id : { QStringLiteral("Klänge"), QStringLiteral("snd") }) {
            auto *sound = new SkinSound(model);
            sound->id = id;
            model->sounds.append(sound);
        }
        // One variable of each of three types. The name "missing" used by the tests is left out on
        // purpose, so that it counts as invalid.
        const QList<QPair<QString, SkinVariableType>> variables = { { QStringLiteral("vNum"), VariableTypeNumber },
                                                                    { QStringLiteral("vBool"), VariableTypeBoolean },
                                                                    { QStringLiteral("v"), VariableTypeText } };
        for (const auto &entry : variables) {
            auto *variable = new SkinVariable();
            variable->name = entry.first;
            variable->type = entry.second;
            model->variables.append(variable);
        }
        // As the properties panel wires it.
        QObject::connect(table, &ActionsTable::signalCreateAction, controller, &ZvSkinController::slotCreateAction);
        QObject::connect(table, &ActionsTable::signalModifyAction, controller, &ZvSkinController::slotModifyAction);
        QObject::connect(table, &ActionsTable::signalRearrangeAction, controller,
                         &ZvSkinController::slotRearrangeAction);
        QObject::connect(table, &ActionsTable::signalDeleteAction, controller, &ZvSkinController::slotDeleteAction);
        // An edit made of several controller calls is bracketed by these two signals; without them
        // it would not end up as one undo step.
        QObject::connect(table, &EditTable::signalBeginUndoMacro, controller, &ZvSkinController::slotBeginUndoMacro);
        QObject::connect(table, &EditTable::signalEndUndoMacro, controller, &ZvSkinController::slotEndUndoMacro);
        // Undo and redo change the model without the table, so this connection is what keeps
        // rowCount in step with the actions.
        QObject::connect(model.data(), &SkinModel2::changed, table, &ActionsTable::slotUpdateEditTable);
        model->activeElement = el;
        model->selection = { el };
        // cellPoint() reads the column widths, and those are set by the resize event, so this has
        // to come before any mouse event is sent.
        resizeTable(table, 412);
    }

    // Puts an action straight into el, past the controller, so the undo stack stays empty and a
    // test counts only its own steps. Type and source are plain ints because the data tables give
    // them as numbers.
    ActionSPtr addAction(int type, const QString &target = QString(), const QString &value = QString(),
                         const QString &value2 = QString(), int source = ActionSourceClick)
    {
        ActionSPtr action(new SkinElementAction(el));
        action->actionType = SkinElementActionType(type);
        action->actionSource = SkinElementActionSource(source);
        action->actionTarget = target;
        action->actionValue = value;
        action->actionValue2 = value2;
        el->actions.append(action);
        // The list was changed without a signal from the model, so the table is given its element
        // again to pick up the new row.
        table->setElement(el);
        return action;
    }

    // Adds a filter of one expression with one condition on the variable. The name is not checked,
    // which lets a test build a filter on a variable that does not exist.
    void addFilter(const ActionSPtr &action, const QString &variable)
    {
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(&action->filterExpressions, el));
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = LogicTriggerVariable;
        condition->variableName = variable;
        expression->conditions.append(condition);
        action->filterExpressions.append(expression);
    }

    // Five actions on el, told apart by their values.
    void addFive()
    {
        // The values run from "0" to "4" in row order, so a list of values shows at once which
        // action was moved or removed.
        for (int i = 0; i < 5; ++i)
            addAction(ActionTypeHide, QStringLiteral("other"), QString::number(i));
    }

    // The values in list order. After row 0 of the five is dragged to row 2 this gives 1, 2, 0, 3,
    // 4.
    QStringList values() const
    {
        QStringList list;
        // as_const keeps the loop from detaching the shared list.
        for (const ActionSPtr &action : std::as_const(el->actions))
            list << action->actionValue;
        return list;
    }
};

// Answers the action editor: lets change adjust it, then presses OK.
DialogAnswerer confirmAction(const std::function<void(ActionEditor *)> &change = {})
{
    // change is captured by value because the answerer is returned and outlives the parameter. Its
    // default is an empty function, and calling that would throw, hence the test before the call.
    return DialogAnswerer([change](QDialog *dialog) {
        auto *editor = qobject_cast<ActionEditor *>(dialog);
        // A dialog of another class is cancelled, so an unexpected one shows up as a missing edit
        // and does not block the test.
        if (!editor)
            return int(QDialog::Rejected);
        if (change)
            change(editor);
        editor->accept();
        return editor->result();
    });
}

// Fills the editor with a click trigger, the entry whose data is 44, and a valid target. The tests
// look for action type 44 afterwards to tell the new action from the five Hide actions.
void makeTriggerClick(ActionEditor *editor)
{
    editor->cbSource->setCurrentIndex(editor->cbSource->findData(int(ActionSourceClick)));
    editor->cbAction->setCurrentIndex(editor->cbAction->findData(44));
    editor->cbTarget->setEditText(QStringLiteral("other"));
}

} // namespace

class TestActionsTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so no test depends on another one
    // having filled the maps.
    void initTestCase() { initConfigMaps(); }

    // Columns 0 to 3 hold the trigger, the type, the values and the target. Each row sets up one
    // action and names the one cell to compare.
    void cellTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("filterVariable");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");

        // Both additions to the trigger text together: the star for the filter, and the watched
        // variable after the slash. The click row below has neither.
        QTest::newRow("variable changed, filtered") << 34 << 19 << ""
                                                    << ""
                                                    << "other"
                                                    << "v" << 0 << "Variable Changed* / v";
        QTest::newRow("click") << 34 << 3 << ""
                               << ""
                               << "other"
                               << "" << 0 << "Mouse Click";
        QTest::newRow("type name") << 34 << 3 << ""
                                   << ""
                                   << "other"
                                   << "" << 1 << "Hide Element";
        // For a variable action the first value is the operation, shown by name, and the second is
        // the operand: "1" and "5" give "Add(+) / 5".
        QTest::newRow("number variable") << 62 << 3 << "1"
                                         << "5"
                                         << "vNum"
                                         << "" << 2 << "Add(+) / 5";
        // An operation that is not a number is shown like operation 0, which the true/false row
        // below shows as "Set(=)".
        QTest::newRow("operation not a number") << 62 << 3 << "x"
                                                << "5"
                                                << "vNum"
                                                << "" << 2 << "Set(=) / 5";
        QTest::newRow("true/false variable") << 62 << 3 << "0"
                                             << "true"
                                             << "vBool"
                                             << "" << 2 << "Set(=) / true";
        // The second value is shown by name where it has one, as 3 does here. The next two rows
        // use 7 and -1, which have none and must appear as plain numbers.
        QTest::newRow("default view, linear") << 10 << 3 << "2"
                                              << "3"
                                              << ""
                                              << "" << 2 << "2 / Linear";
        QTest::newRow("default view, 7") << 10 << 3 << "2"
                                         << "7"
                                         << ""
                                         << "" << 2 << "2 / 7";
        QTest::newRow("default view, -1") << 10 << 3 << "2"
                                          << "-1"
                                          << ""
                                          << "" << 2 << "2 / -1";
        // With no second value the separator is left out too: "0.5", not "0.5 / ".
        QTest::newRow("empty second value") << 31 << 3 << "0.5"
                                            << ""
                                            << "other"
                                            << "" << 2 << "0.5";
        QTest::newRow("target of a targeted type") << 34 << 3 << ""
                                                   << ""
                                                   << "other"
                                                   << "" << 3 << "other";
        // The action does carry a target here, but its type does not use one, so the cell must
        // stay empty.
        QTest::newRow("target of an untargeted type") << 7 << 3 << "http://x"
                                                      << ""
                                                      << "other"
                                                      << "" << 3 << "";
        QTest::newRow("no fifth column") << 34 << 3 << ""
                                         << ""
                                         << "other"
                                         << "" << 4 << "";
    }

    void cellTexts()
    {
        QFETCH(int, type);
        QFETCH(int, source);
        QFETCH(QString, value);
        QFETCH(QString, value2);
        QFETCH(QString, target);
        QFETCH(QString, filterVariable);
        QFETCH(int, column);
        QFETCH(QString, text);
        ActionsFixture f;
        const ActionSPtr action = f.addAction(type, target, value, value2, source);
        // addAction() does not take the watched variable. It is set afterwards on the shared
        // action, and the table sees it because it holds the same object.
        if (source == ActionSourceVariableChanged)
            action->actionVariableName = QStringLiteral("v");
        if (!filterVariable.isEmpty())
            f.addFilter(action, filterVariable);
        QCOMPARE(f.table->getValueForRowColumn(0, column), text);
        // The Target column is what the document reports.
        QCOMPARE(f.table->getValueForRowColumn(0, 3), f.model->getActionTargetString(action));
        // There is one action, so row 1 is past the end; the table must answer with an empty text
        // and not read beyond the list.
        QCOMPARE(f.table->getValueForRowColumn(1, 0), QString());
    }

    // An empty tool tip stands for no warning. Most faulty setups have a valid twin, so that a
    // warning shown all the time would fail as well.
    void warnings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("filterVariable");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("toolTip");

        QTest::newRow("invalid target") << 34 << 3 << "nope"
                                        << ""
                                        << "" << 3 << "The target element of this action is invalid.";
        // "_parent" is not the id of any element; it is resolved relative to el and gives box.
        QTest::newRow("valid target") << 34 << 3 << "_parent"
                                      << ""
                                      << "" << 3 << "";
        // For this type the target names a variable, so the warning appears in the target column
        // but speaks of a variable.
        QTest::newRow("set missing variable") << 62 << 3 << "missing"
                                              << ""
                                              << "" << 3 << "This action uses an invalid variable.";
        // Here the variable belongs to the trigger, so the warning moves to column 0 although the
        // target is valid.
        QTest::newRow("changed missing variable") << 34 << 19 << "other"
                                                  << "missing"
                                                  << "" << 0 << "This action uses an invalid variable.";
        QTest::newRow("changed variable") << 34 << 19 << "other"
                                          << "v"
                                          << "" << 0 << "";
        QTest::newRow("filter on missing variable")
            << 34 << 3 << "other"
            << ""
            << "missing" << 0 << "This action has an action filter with an invalid variable.";
        QTest::newRow("filter on a variable") << 34 << 3 << "other"
                                              << ""
                                              << "vNum" << 0 << "";
        // Both the target and the filter are wrong here, and still the type column shows nothing:
        // each warning belongs to its own column.
        QTest::newRow("no icon in the type column") << 34 << 3 << "nope"
                                                    << ""
                                                    << "missing" << 1 << "";
    }

    void warnings()
    {
        QFETCH(int, type);
        QFETCH(int, source);
        QFETCH(QString, target);
        QFETCH(QString, variable);
        QFETCH(QString, filterVariable);
        QFETCH(int, column);
        QFETCH(QString, toolTip);
        ActionsFixture f;
        const ActionSPtr action = f.addAction(type, target, QStringLiteral("0"), QString(), source);
        // Set in every row; where the source does not watch a variable it is just empty.
        action->actionVariableName = variable;
        if (!filterVariable.isEmpty())
            f.addFilter(action, filterVariable);
        // Both are filled in by the call. Only the tip is compared; the alignment is there because
        // the signature needs it.
        Qt::Alignment alignment;
        QString tip;
        const QPixmap *icon = f.table->getIconForRowColumn(0, column, alignment, tip);
        QCOMPARE(tip, toolTip);
        // An icon and a tip must come together or not at all. The icon is compared by address
        // below, so it has to be the table's own pixmap and not a copy.
        QCOMPARE(icon != nullptr, !toolTip.isEmpty());
        if (icon)
            QCOMPARE(icon, &f.table->warningPixmap);
    }

    // Moves the mouse over targets that resolve in different ways: the parent, the element itself,
    // a plain id, and an id that matches nothing.
    void hoverMarksTheTarget()
    {
        ActionsFixture f;
        f.addAction(ActionTypeHide, QStringLiteral("_parent"));
        f.addAction(ActionTypeHide, QStringLiteral("nope"));
        f.addAction(ActionTypeHide, QStringLiteral("other"));
        f.addAction(ActionTypeHide, QStringLiteral("$self"));

        sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 0, 3));
        QCOMPARE(f.model->targetHighlightElement, f.box);
        sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 3, 3));
        QCOMPARE(f.model->targetHighlightElement, f.el);
        sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 2, 3));
        QCOMPARE(f.model->targetHighlightElement, f.other);
        // The move before this one left other marked, so a null pointer here proves that an
        // unknown target clears the old mark and does not merely fail to set a new one.
        sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 1, 3));
        QVERIFY(f.model->targetHighlightElement.isNull());
        // Marks other again, then moves along the same row to the trigger column: only the target
        // column marks an element.
        sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 2, 3));
        sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 2, 0));
        QVERIFY(f.model->targetHighlightElement.isNull());
        // The mark is set once more so that the leave event has something to clear.
        sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 2, 3));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.table, &leave);
        QVERIFY(f.model->targetHighlightElement.isNull());
        // Marking is display state only and must not leave anything to undo.
        QCOMPARE(f.stack()->count(), 0);
    }

    // The type decides what a row takes: an element, a sound or nothing. Each pairing is tried
    // with an id that exists, so a refusal comes from the type or the format and not from the id.
    void drops_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("sound on an element target") << 34 << "kalvero/skinsound"
                                                    << "snd" << false;
        QTest::newRow("element on play media") << 46 << "kalvero/skinelement"
                                               << "other" << false;
        QTest::newRow("sound on play media") << 46 << "kalvero/skinsound"
                                             << "Klänge" << true;
        QTest::newRow("element on set alpha") << 31 << "kalvero/skinelement"
                                              << "other" << true;
        QTest::newRow("element on hide") << 34 << "kalvero/skinelement"
                                         << "other" << true;
        QTest::newRow("element on an untargeted type") << 7 << "kalvero/skinelement"
                                                       << "other" << false;
        QTest::newRow("other format") << 34 << "text/plain"
                                      << "other" << false;
    }

    void drops()
    {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        ActionsFixture f;
        // Row 0 is a bystander that must keep its target; the drop goes to row 1, which has the
        // type under test. The value "0.5" is there to show that a drop replaces the target alone.
        f.addAction(ActionTypeHide, QStringLiteral("box"));
        f.addAction(type, QStringLiteral("before"), QStringLiteral("0.5"));
        QMimeData mime;
        mime.setData(format, id.toUtf8());
        const QPoint onRow1 = cellPoint(*f.table, 1, 1);

        QDragEnterEvent enter(onRow1, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.table, &enter);
        // Entering is judged by the format alone, since the row under the mouse may still change.
        // The move is judged by the row, so a sound over a Hide action is accepted on entering and
        // refused on moving.
        QCOMPARE(enter.isAccepted(), format.startsWith(QLatin1String("kalvero/")));
        QDragMoveEvent move(onRow1, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.table, &move);
        QCOMPARE(move.isAccepted(), accepted);

        const ActionSPtr before = f.el->actions.at(1);
        // The drop is sent even where the move was refused, so the drop handler has to refuse by
        // itself: no undo step and no changed target.
        checkSkinUndoRoundTrip(
            f.model, f.stack(),
            [&]() {
                QDropEvent drop(onRow1, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(f.table, &drop);
            },
            accepted ? 1 : 0, accepted ? QStringList({ "Modify Action" }) : QStringList());
        // A failed check inside a helper returns from the helper only, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.el->actions.at(1)->actionTarget, accepted ? id : QStringLiteral("before"));
        QCOMPARE(f.el->actions.at(1)->actionValue, QStringLiteral("0.5"));
        QCOMPARE(f.el->actions.at(0)->actionTarget, QStringLiteral("box"));
        QCOMPARE(f.el->actions.size(), 2);
    }

    void dropOutsideTheRowsDoesNothing()
    {
        ActionsFixture f;
        f.addAction(ActionTypeHide, QStringLiteral("box"));
        QMimeData mime;
        mime.setData(QStringLiteral("kalvero/skinelement"), QByteArray("other"));
        // With one action these points lie in the header, on the add row (row 1), and far below
        // the rows.
        for (const QPoint &point : { QPoint(50, 3), cellPoint(*f.table, 1, 1), cellPoint(*f.table, 5, 1) }) {
            QDragEnterEvent enter(point, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.table, &enter);
            // The format is right, so entering is accepted even at these points; it is the move
            // that must be refused.
            QVERIFY(enter.isAccepted());
            QDragMoveEvent move(point, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.table, &move);
            QVERIFY(!move.isAccepted());
            QDropEvent drop(point, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.table, &drop);
        }
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.el->actions.first()->actionTarget, QStringLiteral("box"));
    }

    // Opens the editor in two ways, by the button of the add row and by a double click, and then
    // cancels it once.
    void addRowCreatesAndRowModifies()
    {
        ActionsFixture f;
        f.addFive();
        QVERIFY(showActive(&f.window));
        // Installed after the window is shown, so that only what happens from here on is counted.
        RaiseCounter raised(&f.window);
        {
            auto answer = confirmAction(makeTriggerClick);
            // Five actions make row 5 the add row, and below the header that starts at 6 *
            // rowHeight. The x is the middle of the right margin.
            const QPoint addButton(f.table->width() - f.table->rightMargin / 2, 6 * f.table->rowHeight + 5);
            checkSkinUndoRoundTrip(f.model, f.stack(),
                                   [&]() { sendMouseAt(f.table, QEvent::MouseButtonPress, addButton); }, 1,
                                   { "Create Action" });
            QCOMPARE(answer.dialogs, QStringList({ "ActionEditor" }));
        }
        QCOMPARE(f.el->actions.size(), 6);
        QCOMPARE(int(f.el->actions.last()->actionType), 44);
        QCOMPARE(f.table->rowCount, 6);
        // Closing the editor must have raised the window exactly once, also after the undo and
        // redo of the round trip.
        QCOMPARE(raised.count, 1);

        // A double click on row 3, confirmed unchanged: row 3 is replaced, nothing else.
        const QList<ActionSPtr> before = f.el->actions;
        {
            auto answer = confirmAction();
            checkSkinUndoRoundTrip(f.model, f.stack(),
                                   [&]() {
                                       // The order in which Qt delivers a double click: press,
                                       // release, then the double click in place of a second
                                       // press.
                                       sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, 3, 1));
                                       sendMouseAt(f.table, QEvent::MouseButtonRelease, cellPoint(*f.table, 3, 1));
                                       sendMouseAt(f.table, QEvent::MouseButtonDblClick, cellPoint(*f.table, 3, 1));
                                   },
                                   1, { "Modify Action" });
            QCOMPARE(answer.dialogs, QStringList({ "ActionEditor" }));
        }
        // The comparison is by pointer: confirming puts a new action object into row 3 even though
        // nothing was edited, and the other rows keep theirs. The copied list keeps the old
        // objects alive, so no address can be reused.
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(f.el->actions.at(i) == before.at(i), i != 3);

        // Cancel changes nothing.
        DialogAnswerer cancel([](QDialog *) { return int(QDialog::Rejected); });
        f.table->editRow = 2;
        f.table->openEditor(2);
        f.table->editRow = -1;
        // The two steps are the creation and the modification from above; the cancelled editor
        // adds none.
        QCOMPARE(f.stack()->count(), 2);
    }

    // Choosing the first entry, type none, turns a confirmed edit into a deletion.
    void typeNoneDeletesTheRow()
    {
        ActionsFixture f;
        f.addFive();
        auto answer = confirmAction([](ActionEditor *editor) { editor->cbAction->setCurrentIndex(0); });
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   // editRow is set by hand because openEditor() is called
                                   // directly here, without the mouse event that would come before
                                   // it.
                                   f.table->editRow = 1;
                                   f.table->openEditor(1);
                                   f.table->editRow = -1;
                               },
                               1, { "Delete Action" });
        QCOMPARE(f.values(), QStringList({ "0", "2", "3", "4" }));
        // On the add row nothing is made.
        f.table->editRow = f.table->rowCount;
        // Four rows are left, so this opens index 4, the add row. The same answerer still picks
        // type none, and with no action to delete the edit must vanish without a step.
        f.table->openEditor(f.table->rowCount);
        f.table->editRow = -1;
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.el->actions.size(), 4);
    }

    // The counterpart of the test above: an editor confirmed as it opened must keep the action's
    // type, and must not end in the deletion that type none causes.
    void keptTypeIsModifiedNotDeleted()
    {
        ActionsFixture f;
        f.addAction(ActionTypeChangeProjection, QString(), QStringLiteral("4"), QStringLiteral("1.5"));
        auto answer = confirmAction();
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   f.table->editRow = 0;
                                   f.table->openEditor(0);
                                   f.table->editRow = -1;
                               },
                               1, { "Modify Action" });
        QCOMPARE(int(f.el->actions.first()->actionType), int(ActionTypeChangeProjection));
        QCOMPARE(f.el->actions.first()->actionValue, QStringLiteral("4"));
    }

    // The new action has to be created and also placed at the clicked row, yet the user gets a
    // single step to undo.
    void insertAboveIsOneStep()
    {
        ActionsFixture f;
        f.addFive();
        {
            MenuAnswerer menu(QStringLiteral("Insert Action Above"));
            auto answer = confirmAction(makeTriggerClick);
            checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.table->showContextMenu(cellPoint(*f.table, 2, 1)); },
                                   1, { "Create Action" });
        }
        QCOMPARE(f.el->actions.size(), 6);
        // The new action takes index 2 and the old rows 2, 3 and 4 move down by one, so the values
        // from index 3 on are 2, 3, 4.
        QCOMPARE(int(f.el->actions.at(2)->actionType), 44);
        QCOMPARE(f.values().mid(3), QStringList({ "2", "3", "4" }));
        // Row editing must be over again, or the next edit would be taken for this row.
        QCOMPARE(f.table->editRow, -1);

        // Cancelled: no step at all, not even an empty one.
        MenuAnswerer menu(QStringLiteral("Insert Action Above"));
        DialogAnswerer cancel([](QDialog *) { return int(QDialog::Rejected); });
        f.table->showContextMenu(cellPoint(*f.table, 2, 1));
        // The one step is from the insertion above. The index is compared as well, because an
        // undone step would still be counted.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->index(), 1);
        QCOMPARE(f.el->actions.size(), 6);
    }

    // Drags row 0 down by its left margin. The distance is two full rows, so the action lands at
    // index 2.
    void rowDragRearranges()
    {
        ActionsFixture f;
        f.addFive();
        const int y0 = f.table->rowHeight + 5;
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   sendMouseAt(f.table, QEvent::MouseButtonPress, QPoint(5, y0));
                                   // sendMouseAt() reports no held button on a move, so the table
                                   // has to remember the drag from the press.
                                   sendMouseAt(f.table, QEvent::MouseMove, QPoint(5, y0 + 2 * f.table->rowHeight));
                                   sendMouseAt(f.table, QEvent::MouseButtonRelease,
                                               QPoint(5, y0 + 2 * f.table->rowHeight));
                               },
                               1, { "Rearrange Action" });
        QCOMPARE(f.values(), QStringList({ "1", "2", "0", "3", "4" }));
    }

    void selectionOrderAndDelete()
    {
        ActionsFixture f;
        f.addFive();
        // Clicks with Ctrl, out of row order on purpose: the selection must come back in the order
        // of the clicks, as 3, 0, 2.
        for (int row : { 3, 0, 2 }) {
            sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, row, 1), Qt::ControlModifier);
            sendMouseAt(f.table, QEvent::MouseButtonRelease, cellPoint(*f.table, row, 1), Qt::ControlModifier);
        }
        QCOMPARE(f.table->getSelectedActions(),
                 QList<ActionSPtr>({ f.el->actions.at(3), f.el->actions.at(0), f.el->actions.at(2) }));

        // 2 * rowHeight + 5 lies in row 1, which is not selected. The button deletes the row it
        // belongs to and leaves the selected ones, so only the value "1" goes.
        const QPoint deleteButton(f.table->width() - f.table->rightMargin / 2, 2 * f.table->rowHeight + 5);
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { sendMouseAt(f.table, QEvent::MouseButtonPress, deleteButton); }, 1,
                               { "Delete Action" });
        QCOMPARE(f.values(), QStringList({ "0", "2", "3", "4" }));

        // Another element clears the selection.
        f.table->setElement(f.other);
        // other has no actions, so the row count falls to zero as well. A null element is allowed
        // too and also gives an empty table.
        QVERIFY(f.table->getSelectedActions().isEmpty());
        QCOMPARE(f.table->rowCount, 0);
        f.table->setElement(SkinElementSPtr());
        QCOMPARE(f.table->rowCount, 0);
    }

    // Copies a filter in one dialog and pastes it from the table's context menu into two selected
    // actions.
    void pasteActionFilterThroughTheController()
    {
        ActionsFixture f;
        f.addFive();
        // The fixture leaves this signal unconnected, so the test wires the paste to the
        // controller itself.
        QObject::connect(f.table, &EditTable::signalPaste, f.controller, [&f]() { f.controller->slotPaste(false); });

        // A filter of one expression, copied in the filter dialog.
        QList<QSharedPointer<SkinElementLogicExpression>> filter;
        // The expression gets a pointer to the list that will hold it, so the list is declared
        // first and lives until the end of the test.
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(&filter, f.el));
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = LogicTriggerVariable;
        condition->variableName = QStringLiteral("vBool");
        expression->conditions.append(condition);
        filter.append(expression);
        {
            // The dialog is destroyed at the end of this block, so what it copied has to outlive
            // it for the paste to work.
            ActionFilterEditor dialog(f.model, &filter, f.el, &f.window);
            dialog.btnCopy->click();
        }

        for (int row : { 3, 1 }) {
            sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, row, 1), Qt::ControlModifier);
            sendMouseAt(f.table, QEvent::MouseButtonRelease, cellPoint(*f.table, row, 1), Qt::ControlModifier);
        }
        // Nothing here passes the table's selection on, so it is put into the fake window by hand
        // for the controller to find.
        f.window.actionSelection = f.table->getSelectedActions();
        MenuAnswerer menu(QStringLiteral("Paste Action Filter"));
        // Two actions change, but the paste has to be one step on the stack.
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.table->showContextMenu(cellPoint(*f.table, 1, 1)); }, 1,
                               { "Paste Action Filter" });
        // Only the selected rows 1 and 3 receive the expression; the clicked row is one of them,
        // so the other rows show that the selection decides.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f.el->actions.at(i)->filterExpressions.size(), i == 1 || i == 3 ? 1 : 0);
        QCOMPARE(f.el->actions.at(3)->filterExpressions.first()->conditions.first()->variableName,
                 QStringLiteral("vBool"));
    }

    // moc records parameter types as they are spelled, so these texts change when a signal names
    // another alias or the full template, even though the code would still compile. Connections
    // made by name depend on the spelling.
    void signalsNameTheSharedPointers()
    {
        const auto signatures = [](const QMetaObject &meta) {
            QStringList list;
            // methodOffset() is where the methods of the class itself begin, so inherited ones are
            // not listed.
            for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
                list << QString::fromLatin1(meta.method(i).methodSignature());
            return list;
        };
        const QStringList actions = signatures(ActionsTable::staticMetaObject);
        QVERIFY(actions.contains("signalCreateAction(SkinElementSPtr,SkinElementActionSPtr)"));
        QVERIFY(actions.contains("signalModifyAction(SkinElementSPtr,SkinElementActionSPtr,int)"));
        QVERIFY(actions.contains("signalRearrangeAction(SkinElementSPtr,SkinElementActionSPtr,int)"));
        QVERIFY(actions.contains("signalDeleteAction(SkinElementSPtr,SkinElementActionSPtr)"));
        QVERIFY(actions.contains("slotSendCommitAction(SkinElementActionSPtr)"));
        const QStringList modifiers = signatures(ModifiersTable::staticMetaObject);
        QVERIFY(modifiers.contains("signalCreateModifier(SkinElementSPtr,SkinElementModifierSPtr)"));
        QVERIFY(modifiers.contains(
            "signalModifyModifier(SkinElementSPtr,SkinElementModifierSPtr,SkinElementModifierSPtr)"));
        QVERIFY(modifiers.contains("signalRearrangeModifier(SkinElementSPtr,SkinElementModifierSPtr,int)"));
        QVERIFY(modifiers.contains("signalDeleteModifier(SkinElementSPtr,SkinElementModifierSPtr)"));
        QVERIFY(modifiers.contains("slotSendCommitModifier(SkinElementModifierSPtr)"));
        QVERIFY(signatures(ModifierEditor::staticMetaObject).contains("signalCommitModifier(SkinElementModifierSPtr)"));
        QVERIFY(signatures(ActionEditor::staticMetaObject).contains("signalCommitAction(SkinElementActionSPtr)"));
    }

    // Destroys the document while the table still shows an element of it. It does not use the
    // fixture, whose own model member would keep the document alive.
    void documentGoneLeavesTheTableQuiet()
    {
        auto *window = new FakeSkinEditorWindow();
        QSharedPointer<SkinModel2> model = newModel();
        SkinElementSPtr el = add<SkinElementText>(model, model->root, QStringLiteral("el"));
        ActionSPtr action(new SkinElementAction(el));
        action->actionType = ActionTypeHide;
        action->actionSource = ActionSourceClick;
        action->actionTarget = QStringLiteral("el");
        el->actions.append(action);
        auto *table = new ActionsTable(model, window);
        table->setElement(el);
        QCOMPARE(table->rowCount, 1);
        QWeakPointer<SkinModel2> weak = model;
        model.clear();
        // Null means that clearing the local pointer released the last owner, so neither the table
        // nor the window holds the model.
        QVERIFY(weak.isNull());
        // The table keeps its element alive, nothing else.
        QCOMPARE(table->getValueForRowColumn(0, 3), QString());
        // The target can no longer be looked up without the model, so there must be neither a text
        // nor a warning.
        Qt::Alignment alignment;
        QString tip;
        QVERIFY(!table->getIconForRowColumn(0, 3, alignment, tip));
        // A hover and a refresh are the calls that would still arrive late; with the model gone
        // they must do nothing and not crash.
        sendMouseAt(table, QEvent::MouseMove, QPoint(300, 30));
        table->slotUpdateEditTable();
        QWeakPointer<SkinElement> weakElement = el;
        // From here on the table is the last owner of the element, so deleting the table must free
        // it.
        el.clear();
        delete table;
        QVERIFY(weakElement.isNull());
        // The action is still held here, but its link back to the element is weak. A strong one
        // would form a cycle with the element's action list, and neither would ever be freed.
        QCOMPARE(action->element.toStrongRef(), SkinElementSPtr());
        // The table went first, so the window has no pointer to it left when it deletes its
        // children.
        delete window;
    }
};

// Makes a main() with a QApplication, which the widgets need, and runs the private slots. The moc
// output is included below because a class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestActionsTable)
#include "tst_actionstable.moc"
