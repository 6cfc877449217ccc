// Builds the actions of a button through the actions table as a user would: a Hide action
// whose filter is made in the filter dialog, and a second Hide action retargeted by a drop;
// then writes the skin's "skin.js" for the browser check:
//   zvwritefilterscript <folder>   <folder>/skin.js: "btn" hides "panel" on click while the
//                                  True/False variable "open" is true, and always hides "dropped"
#include "../tabletestutil.h"
#include "support/skinscripttestutil.h"

#include "skin/elements/skinelementrectangle.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/editors/actions/actioneditor.h"
#include "skineditor/editors/actions/actionfiltereditor.h"
#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/logicedittable.h"
#include "skineditor/tables/actionstable.h"
#include "widgets/zvcategoriescombobox.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextStream>

namespace {

// Gives 1, so that main can report a problem and leave with a failing exit code in one return
// statement.
int fail(const QString &why)
{
    QTextStream(stderr) << why << '\n';
    return 1;
}

// The filter dialog: one condition "open" is true in its one expression, then OK.
int buildFilter(ActionFilterEditor *dialog)
{
    // The result goes back to the handler in main as the dialog's answer, so each early exit here
    // reads as a cancelled filter dialog.
    if (dialog->blocks.size() != 1)
        return QDialog::Rejected;
    LogicEditTable *conditions = dialog->blocks.first()->conditionTable;
    // The index one past the last row is the add row. Opening it makes the condition that is then
    // edited as row 0, and that must exist before a variable can be picked for it.
    conditions->openEditor(conditions->rowCount);
    conditions->editCell(0, 0);
    for (QAction *action : conditions->variablesMenu->actions()) {
        if (action->text() == QLatin1String("*open"))
            action->trigger();
    }
    // value(0) gives a null pointer on an empty list instead of asserting. This check also catches
    // a menu without the wanted entry, since the loop above then triggers nothing.
    const QSharedPointer<SkinElementLogicCondition> condition = conditions->expression->conditions.value(0);
    if (!condition || condition->variableName != QLatin1String("open"))
        return QDialog::Rejected;
    // The comparison and the value are written straight into the condition; only the variable goes
    // through the menu.
    condition->logicComparison = LogicComparisonEqual;
    condition->compareValue = QStringLiteral("true");
    // click() runs its slots before it returns, so the result read next is already the one OK has
    // set.
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    return dialog->result();
}

// The action dialog: a click hides target; withFilter runs the filter dialog first.
int buildAction(ActionEditor *editor, const QString &target, bool withFilter)
{
    // Entries are found by their data, not by position, so reordering a list does not matter. An
    // entry that is gone gives -1 and would select nothing.
    editor->cbSource->setCurrentIndex(editor->cbSource->findData(int(ActionSourceClick)));
    editor->cbAction->setCurrentIndex(editor->cbAction->findData(ActionEditor::categoryOfType(ActionTypeHide)));
    editor->cbType->setCurrentIndex(editor->cbType->findData(int(ActionTypeHide)));
    editor->cbTarget->setEditText(target);
    // The filter has to be made before accept() hands the action over. The dialog opened here goes
    // through the handler in main again, nested in the current call, and ends in buildFilter.
    if (withFilter)
        editor->openFilterEditor();
    editor->accept();
    return editor->result();
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before that. With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return fail(QStringLiteral("usage: zvwritefilterscript <folder>"));
    EditorFixture f;
    // The variable starts as false, so in the written skin a click leaves "panel" alone until
    // something sets "open" to true.
    auto *open = new SkinVariable();
    open->name = QStringLiteral("open");
    open->type = VariableTypeBoolean;
    open->initValue = QStringLiteral("false");
    f.model->variables.append(open);
    const SkinElementSPtr button = add<SkinElementRectangle>(f.model, f.model->root, QStringLiteral("btn"));
    add<SkinElementRectangle>(f.model, f.model->root, QStringLiteral("panel"));
    add<SkinElementRectangle>(f.model, f.model->root, QStringLiteral("dropped"));

    // The table only emits what it wants done; the controller changes the document. The changed
    // signal refreshes the table, and the loop below relies on that for an up-to-date rowCount.
    auto *table = new ActionsTable(f.model, &f.window);
    QObject::connect(table, &ActionsTable::signalCreateAction, f.controller, &ZvSkinController::slotCreateAction);
    QObject::connect(table, &ActionsTable::signalModifyAction, f.controller, &ZvSkinController::slotModifyAction);
    QObject::connect(f.model.data(), &SkinModel2::changed, table, &ActionsTable::slotUpdateEditTable);
    f.model->activeElement = button;
    table->setElement(button);

    // Counts action dialogs only; the filter dialog nested in the first one does not advance it.
    int actionRuns = 0;
    ZvModalSeam::setHandler([&](QDialog *dialog) {
        if (auto *filter = qobject_cast<ActionFilterEditor *>(dialog))
            return buildFilter(filter);
        if (auto *editor = qobject_cast<ActionEditor *>(dialog)) {
            // The first action gets "panel" and a filter. The second gets "nobody", which names no
            // element here, so the later check can pass only if the drop has replaced it.
            const bool first = actionRuns++ == 0;
            return buildAction(editor, first ? QStringLiteral("panel") : QStringLiteral("nobody"), first);
        }
        return int(QDialog::Rejected);
    });
    // Each pass opens the add row: index 0 at first, then 1 once the first action exists. editRow
    // names the row being edited while the editor runs, and -1 means none.
    for (int i = 0; i < 2; ++i) {
        table->editRow = table->rowCount;
        table->openEditor(table->rowCount);
        table->editRow = -1;
    }
    ZvModalSeam::setHandler({});
    // The size is tested first, so first() is never called on an empty list.
    if (button->actions.size() != 2 || button->actions.first()->filterExpressions.size() != 1)
        return fail(QStringLiteral("the dialogs gave %1 actions").arg(button->actions.size()));

    QMimeData mime;
    mime.setData(QStringLiteral("kalvero/skinelement"), QByteArray("dropped"));
    // As a drag from the tree arrives: enter, move, drop.
    const QPoint onRow1(50, 2 * table->rowHeight + 5);
    // The header takes the first rowHeight, so row 1 starts at 2 * rowHeight. The three events
    // share one QMimeData, which they only point to, so it has to outlive them.
    QDragEnterEvent enter(onRow1, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &enter);
    QDragMoveEvent move(onRow1, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &move);
    QDropEvent drop(onRow1, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &drop);
    if (button->actions.at(1)->actionTarget != QLatin1String("dropped"))
        return fail(QStringLiteral("the drop did not retarget the action"));

    // The cast shares ownership with the fixture's model. A script that could not be written ends
    // in exit code 1, like the other failures.
    JavaScriptSkin generator(f.model.staticCast<Skin>(), QStringLiteral("images"), false);
    return writeSkinScript(generator, QString::fromLocal8Bit(argv[1]), QStringLiteral("skin.js")) ? 0 : 1;
}
