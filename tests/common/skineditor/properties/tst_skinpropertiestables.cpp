/*
 * Drives the tables of the properties panel by emitting their signals or setting their selected
 * rows, then reads the outcome from the undo stack, the model, the fake window and the tables' row
 * counts. Edits travel from a table signal to the controller, which pushes a named undo step, and
 * the changed model flows back into the tables. The first three tests use the shared fixture,
 * which is built before the selection is made. The last one wires up its own model, controller,
 * window and panel around a project with two properties.
 */
#include "common/skineditor/variables/variablestestutil.h"
#include "propertiestestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementrectangle.h"
#include "skineditor/tables/actionstable.h"
#include "skineditor/tables/externalfilestable.h"
#include "skineditor/tables/modifierstable.h"
#include "skineditor/variables/custompropertiestable.h"
#include "skineditor/variables/variablestable.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

// The tables of the panel: their edits reach the controller, and the controller's cut reads
// what they have selected.
class TestSkinPropertiesTables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, so the empty handler is in place for all of
    // them.
    void initTestCase() { ZvModalSeam::setHandler({}); }

    // Each edit is expected to push exactly one step, so the index passed to text() is the edit's
    // position in the sequence. An edit inserted here shifts the indices of those after it.
    void tableEditsReachTheController()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        f.build();
        f.select({ e });
        SkinProperties *p = f.panel;
        auto action = QSharedPointer<SkinElementAction>::create(e);
        emit p->actionsTable->signalCreateAction(e, action);
        QCOMPARE(f.stack()->text(0), QString("Create Action"));
        auto modifier = QSharedPointer<SkinElementModifier>::create(e);
        emit p->modifiersTable->signalCreateModifier(e, modifier);
        QCOMPARE(f.stack()->text(1), QString("Create Modifier"));
        emit p->modifiersTable->signalDeleteModifier(e, modifier);
        QCOMPARE(f.stack()->text(2), QString("Delete Modifier"));
        auto *variable = new SkinVariable();
        variable->name = "v";
        emit p->variablesTable->signalCreateVariable(variable);
        QCOMPARE(f.stack()->text(3), QString("Create Variable"));
        // A search is no edit: the window records the call and the stack does not grow, so the
        // external file added next still lands at index 4.
        emit p->variablesTable->signalFindVariable(variable, false);
        QCOMPARE(f.window.calls.last(), QString("findVariableUsage v false"));
        auto *file = new SkinExternalFile();
        emit p->externalFilesTable->signalAddExternalFile(file, &f.model->externalFiles);
        QCOMPARE(f.stack()->text(4), QString("Add External File"));
        // The tables show the one element and the skin's lists.
        QCOMPARE(p->actionsTable->rowCount, 1);
        QCOMPARE(p->variablesTable->rowCount, 1);
        QCOMPARE(p->externalFilesTable->rowCount, 1);
        // With no element selected the actions table has nothing to list, though the action still
        // belongs to the element.
        f.select({});
        QCOMPARE(p->actionsTable->rowCount, 0);
    }

    // Cut in the actions table and in the variables table reach the same controller call,
    // which takes what the panel's tables have selected.
    void cutFromTheTables()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        // Two actions, so that cutting row 1 must leave one behind and a cut that took the whole
        // list would show.
        for (int i = 0; i < 2; ++i)
            e->actions << QSharedPointer<SkinElementAction>::create(e);
        auto *variable = new SkinVariable();
        variable->name = "v";
        f.model->variables << variable;
        f.build();
        // The window is the controller's host, as in the editor; the fixture keeps the controller.
        f.controller->setParent(&f.window);
        // A QObject deletes its children, so the window would delete a controller that the fixture
        // also holds. The guard is declared after the fixture and therefore runs before the
        // fixture is torn down, also when a failed check returns early.
        const auto unparent = qScopeGuard([&f]() { f.controller->setParent(nullptr); });
        f.select({ e });
        SkinProperties *p = f.panel;
        p->actionsTable->selectedRows = { 1 };
        QCOMPARE(p->getSelectedActions(), QList<QSharedPointer<SkinElementAction>>({ e->actions.at(1) }));
        QVERIFY(p->getSelectedModifiers().isEmpty());
        // The selection is copied into the window by hand before the cut signal, so it must be set
        // first.
        f.window.actionSelection = p->getSelectedActions();
        emit p->actionsTable->signalCutCopy(true);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Cut Action"));
        QCOMPARE(e->actions.size(), 1);

        // Drops the action and element selection so that the second cut has only the variable to
        // take.
        f.window.actionSelection.clear();
        f.model->deselect();
        p->variablesTable->selectRow(0);
        const QList<QSharedPointer<SkinVariable>> variables = p->getSelectedVariables();
        QCOMPARE(variables.size(), 1);
        QCOMPARE(variables.first().data(), variable);
        f.window.variableSelection = variables;
        emit p->variablesTable->signalCutCopy(true);
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(f.stack()->text(1), QString("Cut Variable"));
        QVERIFY(f.model->variables.isEmpty());
        // Undoes just the last step, the variable cut; the action cut stays applied.
        f.stack()->undo();
        QCOMPARE(f.model->variables.size(), 1);
    }

    // Announcing a variable through the model must clear the element selection, open the variables
    // group and select the matching row. The second of two variables is used, so the expected row
    // 1 cannot be mistaken for a default of 0.
    void variableSelectedElsewhere()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        for (const char *name : { "a", "b" }) {
            auto *variable = new SkinVariable();
            variable->name = name;
            f.model->variables << variable;
        }
        f.build();
        f.select({ e });
        emit f.model->variableSelected(f.model->variables.at(1));
        QVERIFY(f.model->selection.isEmpty());
        QVERIFY(f.panel->groupHeader(SkinProperties::GroupVariables)->isOpen());
        QCOMPARE(f.panel->variablesTable->selectedRows, QList<int>({ 1 }));
    }

    // Selected project properties become variables in one step; the block hides once none remain.
    void customPropertiesBecomeVariables()
    {
        QSharedPointer<PropertiesProject> project(new PropertiesProject);
        project->define("speed", VariableTypeNumber, "How fast", VariablePropertyTypeHotspot, "5");
        project->define("title", VariableTypeText, "Title", VariablePropertyTypeUserData, "t");
        QSharedPointer<SkinModel2> model = newModel();
        QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
        FakeSkinEditorWindow window(project);
        auto *panel = new SkinProperties(controller, model, &window, nullptr);
        // This connection keeps the custom properties table current: later row counts, also after
        // undo, rely on it. The direct call below fills the panel the first time.
        QObject::connect(model.data(), &SkinModel2::changed, panel, &SkinProperties::slotUpdateProperties);
        panel->slotUpdateProperties();
        QCOMPARE(panel->customPropertiesTable->rowCount, 2);
        // isHidden() reads the widget's own hidden flag, so it works although the panel is never
        // shown; isVisible() would be false here.
        QVERIFY(!panel->addCustomPropertiesButton->isHidden());
        {
            // Clicking with no row selected must raise one message box and push no step. The
            // answerer lives only in this block, so the second click runs without it.
            DialogAnswerer answer([](QDialog *) { return int(QMessageBox::Ok); });
            panel->addCustomPropertiesButton->click();
            QCOMPARE(answer.dialogs, QStringList({ "QMessageBox" }));
            QCOMPARE(controller->undoStack->count(), 0);
        }
        // Rows are picked as 1, 0, and the variables are expected as title, speed, the reverse of
        // the order in which the properties were defined.
        panel->customPropertiesTable->selectedRows = { 1, 0 };
        panel->addCustomPropertiesButton->click();
        QCOMPARE(controller->undoStack->count(), 1);
        QCOMPARE(controller->undoStack->text(0), QString("Add Custom Property Variables"));
        QCOMPARE(model->variables.size(), 2);
        QCOMPARE(model->variables.at(0)->name, QString("title"));
        QCOMPARE(model->variables.at(1)->name, QString("speed"));
        QCOMPARE(model->variables.at(1)->initValue, QString("5"));
        QCOMPARE(model->variables.at(1)->propertyType, VariablePropertyTypeHotspot);
        QCOMPARE(panel->customPropertiesTable->rowCount, 0);
        QVERIFY(panel->addCustomPropertiesButton->isHidden());
        // Both variables came from one step, so a single undo removes both and their properties
        // are offered again.
        controller->undoStack->undo();
        QVERIFY(model->variables.isEmpty());
        QCOMPARE(panel->customPropertiesTable->rowCount, 2);
        QVERIFY(!panel->addCustomPropertiesButton->isHidden());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSkinPropertiesTables)
#include "tst_skinpropertiestables.moc"
