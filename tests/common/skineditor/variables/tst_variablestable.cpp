// The skin variables table wired to a real skin controller: adding, naming, typing and valuing
// variables, sources, exposure, the logic block dialog, the context menu and the row moves, each
// edit one undo step that gives the skin back byte for byte.
#include "variablestestutil.h"

#include "support/modalrecorder.h"
#include "support/skinroundtrip.h"
#include "support/skinscripttestutil.h"
#include "support/widgetstesting.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/logiceditor.h"
#include "skineditor/editors/logic/logicedittable.h"
#include "widgets/edittablecombobox.h"
#include "widgets/edittabledoublespinbox.h"
#include "widgets/edittablelineedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QSignalSpy>
#include <QtTest>

// Lets the enum travel through QVariant, which the test tables' columns and QFETCH use. It has to
// stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(SkinVariableType)

namespace {

// Counts the times a widget is raised.
class RaiseCounter : public QObject
{
public:
    int raised = 0;

protected:
    // Works only on widgets it is installed on. Qt sends ZOrderChange to a widget whose place in
    // the stacking order changes, which raise() brings about.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++raised;
        // False passes the event on, so the watched widget behaves as it would without the
        // counter.
        return false;
    }
};

// Finishes an open cell editor the way leaving it does.
void leave(QWidget *editor)
{
    // An editor that is not open is skipped, so the caller may run through every editor after
    // opening a single cell.
    if (editor->isVisible())
        sendFocus(editor, QEvent::FocusOut, Qt::MouseFocusReason);
}

} // namespace

// Each test makes its own fixture, so step counts start at 0. The columns are 0 name, 1 type, 2
// initial value, 3 expose, 4 description and 5 source. Cell editors send their edits to the
// controller, whose undo stack the tests read back through stack().
class TestVariablesTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initConfigMaps();
        installPlaceholders();
    }

    // One click has to do it all: create the variable, select its row and open the name editor
    // with the default name ready to be typed over.
    void addingOnAnEmptySkin()
    {
        VariablesFixture f;
        QCOMPARE(f.table->rowCount, 0);
        QCOMPARE(f.table->height(), 2 * f.table->rowHeight + 2); // header and add row
        // The titles fill the first row height, so with no variables the add row's middle is at
        // 1.5 row heights, and its icon sits in the right margin.
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   // The add icon of the add row.
                                   QTest::mouseClick(
                                       f.table, Qt::LeftButton, Qt::NoModifier,
                                       QPoint(f.table->width() - f.table->rightMargin / 2, f.table->rowHeight * 3 / 2));
                               },
                               1, { QStringLiteral("Create Variable") });
        // A failed check inside the helper returns only from the helper. Without this stop,
        // first() below could run on an empty list.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.model->variables.size(), 1);
        const SkinVariable *variable = f.model->variables.first();
        QCOMPARE(variable->name, QStringLiteral("var1"));
        QCOMPARE(variable->type, VariableTypeNumber);
        QCOMPARE(variable->initValue, QStringLiteral("0"));
        // The new row is selected without a further click.
        QCOMPARE(f.table->selectedRows, QList<int>{ 0 });
        QVERIFY(f.table->nameEdit->isVisible());
        // The editor must cover its cell exactly.
        QCOMPARE(f.table->nameEdit->geometry(), f.table->cellRect(0, 0));
        QCOMPARE(f.table->nameEdit->selectedText(), QStringLiteral("var1"));

        // The default name skips the names in use: var2 between var1 and var3.
        QTest::keyClick(f.table->nameEdit, Qt::Key_Return);
        // Return on the unchanged default name ends the edit without a second step.
        QCOMPARE(f.stack()->count(), 1);
        // add() puts a variable into the skin without an undo step, which is why tests can arrange
        // rows and still expect a count of 0.
        f.add(QStringLiteral("var3"));
        QCOMPARE(f.table->getUniqueVariableName(), QStringLiteral("var2"));
    }

    // A stored name of "v" says that the edit leaves the variable alone; names() branches on it.
    // The warning is separate, since some names are turned down without a word.
    void names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("warning");
        // Spaces are taken out before the name is checked, so "my var" passes as "myvar" while a
        // hyphen is refused.
        QTest::newRow("spaces removed") << "my var"
                                        << "myvar"
                                        << "";
        QTest::newRow("hyphen") << "my-var"
                                << "v"
                                << "Variable names may only contain letters, digits and _.";
        // Letters outside ASCII count as forbidden characters too.
        QTest::newRow("umlaut") << QStringLiteral("m\u00e4x") << "v"
                                << "Variable names may only contain letters, digits and _.";
        QTest::newRow("taken") << "other"
                               << "v"
                               << "Variable names must be unique!";
        // Names are compared with their case, so "Other" may stand beside "other".
        QTest::newRow("taken in another case is free") << "Other"
                                                       << "Other"
                                                       << "";
        QTest::newRow("empty") << ""
                               << "v"
                               << "";
        // Nothing is left once the spaces are gone, so this ends like the empty name: the old one
        // stays and no box appears.
        QTest::newRow("only spaces") << "   "
                                     << "v"
                                     << "";
        QTest::newRow("unchanged") << "v"
                                   << "v"
                                   << "";
    }

    void names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, warning);
        VariablesFixture f;
        SkinVariable *variable = f.add(QStringLiteral("v"));
        f.add(QStringLiteral("other"));
        // Takes note of the message boxes, so their text, icon and parent can be compared after
        // the edit.
        ModalRecorder boxes;
        // Shared by both branches: opens the name cell, checks that it was filled from the
        // variable, then types and confirms.
        const auto type = [&]() {
            f.table->editCell(0, 0);
            QCOMPARE(f.table->nameEdit->text(), QStringLiteral("v"));
            f.table->nameEdit->setText(typed);
            QTest::keyClick(f.table->nameEdit, Qt::Key_Return);
        };
        if (stored == QLatin1String("v")) {
            type();
            QCOMPARE(f.stack()->count(), 0);
            // Comparing the pointers shows that the variable was not exchanged for an equal copy
            // either.
            QCOMPARE(f.model->variables.first(), variable);
            QCOMPARE(variable->name, QStringLiteral("v"));
        } else {
            checkSkinUndoRoundTrip(f.model, f.stack(), type, 1, { QStringLiteral("Modify Variable") });
            // Read from the skin again and not through the earlier pointer, so the check holds
            // even if the edit has put another object in its place.
            QCOMPARE(f.model->variables.first()->name, stored);
        }
        QCOMPARE(boxes.boxes.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty()) {
            QCOMPARE(boxes.boxes.first().text, warning);
            QCOMPARE(boxes.boxes.first().icon, QMessageBox::Warning);
            // The box has to belong to the table. The cast gives both sides of the comparison the
            // same type.
            QCOMPARE(boxes.boxes.first().parent, static_cast<QObject *>(f.table));
        }
    }

    // "stored" is the text kept in the variable and "shown" the text of its cell; numbers are
    // reformatted and the other types are shown as stored.
    void initValueCells_data()
    {
        QTest::addColumn<SkinVariableType>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << VariableTypeNumber << "5"
                                      << "5";
        // A whole value loses its decimals, whatever its stored spelling.
        QTest::newRow("negative whole") << VariableTypeNumber << "-3.0"
                                        << "-3";
        QTest::newRow("half") << VariableTypeNumber << "2.5"
                              << "2.50";
        // Whether a number is whole is decided before rounding: 1.999 is not, so it keeps two
        // decimals and reads "2.00" rather than "2".
        QTest::newRow("rounds to two decimals") << VariableTypeNumber << "1.999"
                                                << "2.00";
        // Text that does not parse as a number is shown as 0.
        QTest::newRow("no number") << VariableTypeNumber << "abc"
                                   << "0";
        QTest::newRow("text") << VariableTypeText << "a b"
                              << "a b";
        QTest::newRow("truth") << VariableTypeBoolean << "true"
                               << "true";
        QTest::newRow("hotspot") << VariableTypeHotspot << "h1"
                                 << "h1";
    }

    void initValueCells()
    {
        QFETCH(SkinVariableType, type);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        VariablesFixture f;
        f.add(QStringLiteral("v"), type, stored);
        QCOMPARE(f.table->getValueForRowColumn(0, 2), shown);
        // The type cell shows the name from the shared map, not the number of the enum.
        QCOMPARE(f.table->getValueForRowColumn(0, 1), variableTypeName.value(type));
    }

    // The old value is not converted. The variable gets the new type's default: "0", an empty text
    // or "false".
    void switchingTheType_data()
    {
        QTest::addColumn<SkinVariableType>("from");
        QTest::addColumn<QString>("value");
        QTest::addColumn<SkinVariableType>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("truth to number") << VariableTypeBoolean << "true" << VariableTypeNumber << "0";
        QTest::newRow("truth to text") << VariableTypeBoolean << "true" << VariableTypeText << "";
        QTest::newRow("text to truth") << VariableTypeText << "x" << VariableTypeBoolean << "false";
        // Even "7", which would do as a text, is dropped.
        QTest::newRow("number to text") << VariableTypeNumber << "7" << VariableTypeText << "";
    }

    void switchingTheType()
    {
        QFETCH(SkinVariableType, from);
        QFETCH(QString, value);
        QFETCH(SkinVariableType, to);
        QFETCH(QString, expected);
        VariablesFixture f;
        f.add(QStringLiteral("v"), from, value);
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   f.table->editCell(0, 1);
                                   QVERIFY(f.table->typeBox->isVisible());
                                   // The entry is found by the type stored with it, not by its
                                   // position. Changing the index is enough to send the edit; no
                                   // Return is needed.
                                   f.table->typeBox->setCurrentIndex(f.table->typeBox->findData(int(to)));
                               },
                               1, { QStringLiteral("Modify Variable") });
        // Type and value were expected in one step, so a single undo brings back both.
        QCOMPARE(f.model->variables.first()->type, to);
        QCOMPARE(f.model->variables.first()->initValue, expected);
    }

    // The value column has an editor for each type. The spin box and the true/false box send their
    // edit as soon as the value changes, while the text fields wait for Return.
    void editingInitValues()
    {
        VariablesFixture f;
        f.add(QStringLiteral("n"), VariableTypeNumber, QStringLiteral("5"));
        f.add(QStringLiteral("b"), VariableTypeBoolean, QStringLiteral("false"));
        f.add(QStringLiteral("t"), VariableTypeText, QStringLiteral("a"));
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() {
            f.table->editCell(0, 2);
            f.table->numberValueSpinBox->setValue(2.5);
        });
        // The spin box's value is stored with two decimals, so 2.5 becomes "2.50".
        QCOMPARE(f.model->variables.at(0)->initValue, QStringLiteral("2.50"));
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() {
            f.table->editCell(1, 2);
            // The box must open on the stored value; if it opened on another, choosing "true"
            // might change nothing.
            QCOMPARE(f.table->booleanValueBox->currentData().toString(), QStringLiteral("false"));
            f.table->booleanValueBox->setCurrentIndex(f.table->booleanValueBox->findData(QStringLiteral("true")));
        });
        QCOMPARE(f.model->variables.at(1)->initValue, QStringLiteral("true"));
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() {
            f.table->editCell(2, 2);
            // The quotes go into the skin as typed, without escapes.
            f.table->textValueEdit->setText(QStringLiteral("say \"hi\""));
            QTest::keyClick(f.table->textValueEdit, Qt::Key_Return);
        });
        QCOMPARE(f.model->variables.at(2)->initValue, QStringLiteral("say \"hi\""));
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() {
            // Column 4 is the description, edited in the same way as a text value.
            f.table->editCell(2, 4);
            f.table->descriptionEdit->setText(QStringLiteral("<img src=x>"));
            QTest::keyClick(f.table->descriptionEdit, Qt::Key_Return);
        });
        QCOMPARE(f.stack()->text(f.stack()->index() - 1), QStringLiteral("Modify Variable"));
        // Texts of the skin are cell text as written, never markup.
        QCOMPARE(f.table->getValueForRowColumn(2, 4), QStringLiteral("<img src=x>"));
    }

    // Spin box steps of one value are one step; a rename before them stays a step of its own.
    void renameThenValueAreTwoSteps()
    {
        VariablesFixture f;
        f.add(QStringLiteral("v"), VariableTypeNumber, QStringLiteral("5"));
        f.table->editCell(0, 0);
        f.table->nameEdit->setText(QStringLiteral("speed"));
        QTest::keyClick(f.table->nameEdit, Qt::Key_Return);
        f.table->editCell(0, 2);
        // Two steps up, from 5 to 6 and on to 7, each sending an edit of its own.
        f.table->numberValueSpinBox->stepUp();
        f.table->numberValueSpinBox->stepUp();
        QCOMPARE(f.model->variables.first()->initValue, QStringLiteral("7.00"));
        // Three edits leave two steps: the rename, and both value changes merged.
        QCOMPARE(f.stack()->count(), 2);
        f.stack()->undo();
        QCOMPARE(f.model->variables.first()->name, QStringLiteral("speed"));
        // One undo takes back both spin steps and restores the stored text "5", not "5.00", while
        // the new name stays.
        QCOMPARE(f.model->variables.first()->initValue, QStringLiteral("5"));
        f.stack()->undo();
        QCOMPARE(f.model->variables.first()->name, QStringLiteral("v"));
    }

    // Opening a cell fills its editor; leaving it unchanged must not edit the variable.
    void openingAndLeavingCellsChangesNothing()
    {
        VariablesFixture f;
        f.add(QStringLiteral("n"), VariableTypeNumber, QStringLiteral("5"));
        f.add(QStringLiteral("half"), VariableTypeNumber, QStringLiteral("2.5"));
        f.add(QStringLiteral("t"), VariableTypeText, QStringLiteral("x"));
        f.add(QStringLiteral("b"), VariableTypeBoolean, QStringLiteral("true"));
        // Neither "true" nor "false", so opening the cell must not tidy it into one of the two.
        f.add(QStringLiteral("odd"), VariableTypeBoolean, QStringLiteral("yes"));
        // A variable of the hotspot type; its type cell must open and close without changing it to
        // another type.
        f.add(QStringLiteral("h"), VariableTypeHotspot, QStringLiteral("spot"), VariablePropertyTypeHotspot);
        const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
        // Opening the source cell brings up a dialog, which is turned down so the loop can go on.
        DialogAnswerer chooser([](QDialog *) { return int(QDialog::Rejected); });
        const QList<QWidget *> editors = { f.table->nameEdit,           f.table->typeBox,
                                           f.table->numberValueSpinBox, f.table->booleanValueBox,
                                           f.table->textValueEdit,      f.table->descriptionEdit };
        for (int row = 0; row < f.table->rowCount; ++row) {
            // Column 3 is left out because it holds a checkbox, not an editor.
            for (int column : { 0, 1, 2, 4, 5 }) {
                f.table->editCell(row, column);
                for (QWidget *editor : editors)
                    leave(editor);
                // Checked after every cell, so a failure names the row, the column and the step
                // that slipped in.
                QVERIFY2(
                    f.stack()->count() == 0,
                    qPrintable(QStringLiteral("row %1, column %2: %3").arg(row).arg(column).arg(f.stack()->text(0))));
            }
        }
        // Catches a change to the skin that came without an undo step.
        QCOMPARE(savedSkinMembers(f.model), before);
        QCOMPARE(f.model->variables.at(5)->type, VariableTypeHotspot);
        QCOMPARE(f.model->variables.at(0)->initValue, QStringLiteral("5"));
    }

    // The checkbox has three states: 0 is off, 1 is on and -1 is no checkbox at all.
    void expose()
    {
        VariablesFixture f;
        f.add(QStringLiteral("skin"));
        f.add(QStringLiteral("data"), VariableTypeNumber, QStringLiteral("0"), VariablePropertyTypeUserData);
        QCOMPARE(f.table->getCheckboxValueForRowColumn(0, 3), 0);
        // A variable whose source is the project's user data cannot be exposed, so its cell has no
        // box.
        QCOMPARE(f.table->getCheckboxValueForRowColumn(1, 3), -1);
        QCOMPARE(f.table->getCheckboxValueForRowColumn(0, 2), -1);
        // The first click switches on, the second off. Each has to be a step of its own and may
        // not merge with the one before.
        for (int press = 0; press < 2; ++press) {
            checkSkinUndoRoundTrip(
                f.model, f.stack(),
                [&]() { QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.cellCenter(0, 3)); }, 1,
                { QStringLiteral("Modify Variable") });
            QCOMPARE(f.table->getCheckboxValueForRowColumn(0, 3), press == 0 ? 1 : 0);
        }
        const int steps = f.stack()->count();
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.cellCenter(1, 3));
        // A click on a cell without a checkbox reaches neither the stack nor the variable.
        QCOMPARE(f.stack()->count(), steps);
        QVERIFY(!f.model->variables.at(1)->expose);
    }

    // The click on the source cell blocks until the dialog closes, so the answer has to be in
    // place before the click is made.
    void sourceChooser()
    {
        VariablesFixture f;
        f.add(QStringLiteral("v"));
        Qt::Alignment alignment;
        QString tip;
        // The skin's own variables, the default source, carry no icon. The two extra arguments are
        // filled in by the table when there is one.
        QVERIFY(!f.table->getIconForRowColumn(0, 5, alignment, tip));
        QStringList offered;
        QString title;
        DialogAnswerer answer([&](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            // Any other dialog is turned down instead of left open; the check on the dialog names
            // then reports it.
            if (!input)
                return int(QDialog::Rejected);
            title = input->windowTitle() + QLatin1Char('/') + input->labelText();
            offered = input->comboBoxItems();
            // A marker in the same list: the exact comparison below also fails if the box accepts
            // free text.
            if (input->isComboBoxEditable())
                offered << QStringLiteral("editable");
            input->setTextValue(QStringLiteral("Hotspots"));
            return int(QDialog::Accepted);
        });
        checkSkinUndoRoundTrip(
            f.model, f.stack(),
            [&]() { QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.cellCenter(0, 5)); }, 1,
            { QStringLiteral("Modify Variable") });
        QCOMPARE(answer.dialogs, QStringList{ QStringLiteral("QInputDialog") });
        QCOMPARE(title, QStringLiteral("Variable Source/Source"));
        QCOMPARE(offered, QStringList({ "Skin", "User Data", "Hotspots", "Animation" }));
        QCOMPARE(f.model->variables.first()->propertyType, VariablePropertyTypeHotspot);
        // The table returns a pointer to one of its own pixmaps, so the addresses can be compared.
        QCOMPARE(f.table->getIconForRowColumn(0, 5, alignment, tip), &f.table->hotspotIcon);
        QCOMPARE(tip, QStringLiteral("Hotspot"));
        QCOMPARE(alignment, Qt::AlignHCenter);
        // The change of source takes away the checkbox that skin variables have.
        QCOMPARE(f.table->getCheckboxValueForRowColumn(0, 3), -1);

        // Choosing the current source again sends nothing; so does cancelling.
        f.table->editSource(f.model->variables.first());
        QCOMPARE(f.stack()->count(), 1);
        DialogAnswerer cancel([](QDialog *dialog) {
            // Picks another source and then cancels, so the table has to go by the dialog's result
            // and not by its text.
            qobject_cast<QInputDialog *>(dialog)->setTextValue(QStringLiteral("Animation"));
            return int(QDialog::Rejected);
        });
        f.table->editSource(f.model->variables.first());
        QCOMPARE(f.stack()->count(), 1);
    }

    void sourceIcons()
    {
        VariablesFixture f;
        f.add(QStringLiteral("u"), VariableTypeText, QString(), VariablePropertyTypeUserData);
        f.add(QStringLiteral("a"), VariableTypeText, QString(), VariablePropertyTypeAnimation);
        Qt::Alignment alignment;
        QString tip;
        QCOMPARE(f.table->getIconForRowColumn(0, 5, alignment, tip), &f.table->userDataIcon);
        QCOMPARE(tip, QStringLiteral("User Data"));
        QCOMPARE(f.table->getIconForRowColumn(1, 5, alignment, tip), &f.table->animationIcon);
        QCOMPARE(tip, QStringLiteral("Animation"));
        // A picture missing from the resources would give a null pixmap and no error, so each one
        // is checked.
        for (const QPixmap *icon :
             { &f.table->userDataIcon, &f.table->hotspotIcon, &f.table->animationIcon, &f.table->logicIcon,
               &f.table->logicActiveIcon, &f.table->logicAdditiveIcon, &f.table->warningIcon })
            QVERIFY(!icon->isNull());
        // Measured in device-independent pixels, so the size also holds on a screen with a higher
        // pixel ratio.
        QCOMPARE(f.table->warningIcon.deviceIndependentSize(), QSizeF(14, 14));
        QVERIFY(!QIcon(QStringLiteral(":/images/actions/search.png")).pixmap(16).isNull());
    }

    // A picture of the table with every source and a warning, kept in the build folder.
    void screenshot()
    {
        VariablesFixture f;
        SkinVariable *skin = f.add(QStringLiteral("counter"), VariableTypeNumber, QStringLiteral("2.5"));
        skin->expose = true;
        skin->description = QStringLiteral("Clicks so far");
        f.add(QStringLiteral("title"), VariableTypeText, QStringLiteral("Welcome"), VariablePropertyTypeUserData);
        f.add(QStringLiteral("visited"), VariableTypeBoolean, QStringLiteral("false"), VariablePropertyTypeHotspot);
        f.add(QStringLiteral("frame"), VariableTypeNumber, QStringLiteral("3"), VariablePropertyTypeAnimation);
        // Builds a logic block from the outside in: it names its variable, the expression names
        // the block and the condition names the expression. Only then are they put into each
        // other's lists.
        QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(skin));
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(block.data(), LogicPropertyVariable));
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = LogicTriggerVariable;
        // No variable of the skin has this name, which is what earns the row its warning.
        condition->variableName = QStringLiteral("missing");
        expression->conditions.append(condition);
        block->expressions.append(expression);
        skin->logicBlock = block;
        // Has to follow the attaching of the block, because the warnings are worked out from the
        // blocks the variables hold at this moment.
        f.model->generateVariableWarnings();
        f.table->resize(640, f.table->height());
        const QImage picture = f.table->grab().toImage();
        // Four variables, the titles and the add row make six row heights. With a height of 20,
        // say, that is 122 pixels, times the screen's ratio.
        QCOMPARE(picture.height(), int((4 + 2) * f.table->rowHeight + 2) * int(picture.devicePixelRatio()));
        QVERIFY(picture.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/variablestable.png")));
    }

    void insertAboveIsOneStep()
    {
        VariablesFixture f;
        for (const char *name : { "a", "b", "c", "d", "e" })
            f.add(QString::fromLatin1(name));
        // Must exist before the request is sent, since it picks the entry while the menu is open.
        MenuAnswerer menu(QStringLiteral("Insert Variable Above"));
        // Asks for the menu on row 2, "c". The new variable takes index 2 and "c" moves to 3;
        // creating and placing it must show as one step, not as a create and a move.
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { emit f.table->customContextMenuRequested(f.cellCenter(2, 1)); }, 1,
                               { QStringLiteral("Create Variable") });
        QCOMPARE(menu.shown, 1);
        QCOMPARE(f.model->variables.size(), 6);
        QCOMPARE(f.model->variables.at(2)->name, QStringLiteral("var1"));
        QCOMPARE(f.model->variables.at(3)->name, QStringLiteral("c"));
        // Selection and name editor go to the inserted row, not to the end of the table.
        QCOMPARE(f.table->selectedRows, QList<int>{ 2 });
        QVERIFY(f.table->nameEdit->isVisible());
        QCOMPARE(f.table->nameEdit->geometry(), f.table->cellRect(2, 0));
        QCOMPARE(f.table->nameEdit->selectedText(), QStringLiteral("var1"));
    }

    void rowMovesAndDeletion()
    {
        VariablesFixture f;
        for (const char *name : { "a", "b", "c", "d" })
            f.add(QString::fromLatin1(name));
        // Reports the index moved from and the index moved to, counted in the list as it stands
        // after the move.
        QSignalSpy moves(f.table, &VariablesTable::signalRearrangeVariable);
        const int h = f.table->rowHeight;
        // The handle is at the left edge and row 0 has its middle at 1.5 row heights. With four
        // rows the add row has its middle at 5.5. Dropping there means the end of the list, so the
        // target is index 3 and not 4.
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   // Row 0 by its handle, dropped on the add row below the last row.
                                   QTest::mousePress(f.table, Qt::LeftButton, Qt::NoModifier, QPoint(4, h + h / 2));
                                   // A first move away from the pressed row before the one that
                                   // reaches the target, as a real drag would send them.
                                   QTest::mouseMove(f.table, QPoint(4, 3 * h));
                                   QTest::mouseMove(f.table, QPoint(4, 5 * h + h / 2));
                                   QTest::mouseRelease(f.table, Qt::LeftButton, Qt::NoModifier,
                                                       QPoint(4, 5 * h + h / 2));
                               },
                               1, { QStringLiteral("Rearrange Variable") });
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first(), QVariantList({ 0, 3 }));
        QCOMPARE(f.model->variables.last()->name, QStringLiteral("a"));
        // Called without the mouse, and it puts "a" back on top, so the deletion below starts from
        // a, b, c, d.
        f.table->rearrangeElement(3, 0);
        QCOMPARE(moves.last(), QVariantList({ 3, 0 }));
        QCOMPARE(f.model->variables.first()->name, QStringLiteral("a"));

        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   // At 2.5 row heights the click meets row 1, "b", on the delete
                                   // icon in the right margin.
                                   QTest::mouseClick(
                                       f.table, Qt::LeftButton, Qt::NoModifier,
                                       QPoint(f.table->width() - f.table->rightMargin / 2, 2 * h + h / 2));
                               },
                               1, { QStringLiteral("Delete Variable") });
        QCOMPARE(f.model->variables.size(), 3);
        QCOMPARE(f.table->rowCount, 3);
        // "c" has moved up into the place of "b".
        QCOMPARE(f.model->variables.at(1)->name, QStringLiteral("c"));
    }

    // One variable goes through creating, cancelling and deleting a logic block. The icon in its
    // value cell follows the state of the block.
    void logicBlockDialog()
    {
        VariablesFixture f;
        SkinVariable *variable = f.add(QStringLiteral("v"));
        Qt::Alignment alignment;
        QString tip;
        QCOMPARE(f.table->getIconForRowColumn(0, 2, alignment, tip), &f.table->logicIcon);
        QCOMPARE(tip, QStringLiteral("Edit Logic Block"));
        RaiseCounter raises;
        // Watches the editor window, which the table has to bring back to the front once the
        // dialog is closed.
        f.window.installEventFilter(&raises);
        // Set while the dialog is open and read after it has closed, where a failed check can end
        // the test itself.
        bool creating = false;
        DialogAnswerer answer([&](QDialog *dialog) {
            auto *editor = qobject_cast<LogicEditor *>(dialog);
            if (!editor)
                return int(QDialog::Rejected);
            // A dialog for a new block, for this very variable and with the editor window as its
            // parent.
            creating = editor->newBlock && editor->variable == variable && editor->parent() == &f.window;
            LogicEditTable *conditions = editor->exprBlocks.first()->conditionTable;
            // The index behind the last row is the add row, so this gives the block a first
            // condition before the dialog is accepted.
            conditions->openEditor(conditions->rowCount);
            editor->accept();
            return int(QDialog::Accepted);
        });
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   const QRect cell = f.table->cellRect(0, 2);
                                   // The icon's position is relative to its cell. Five pixels
                                   // further in, the click hits the icon and not the value beside
                                   // it, which has an editor of its own.
                                   const int iconX = cell.left() + f.table->getIconXPosForRowColumn(0, 2);
                                   QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier,
                                                     QPoint(iconX + 5, cell.center().y()));
                               },
                               1, { QStringLiteral("Create Logic Block for Variable") });
        QCOMPARE(answer.dialogs, QStringList{ QStringLiteral("LogicEditor") });
        QVERIFY(creating);
        // At least one, since a single return to the front may send more than one event.
        QVERIFY(raises.raised >= 1);
        QVERIFY(f.model->variables.first()->logicBlock);
        QCOMPARE(f.table->getIconForRowColumn(0, 2, alignment, tip), &f.table->logicActiveIcon);
        // Set directly on the block, without a step, just to see the third icon; it is set back
        // below so the later checks start from the block as it was created.
        f.model->variables.first()->logicBlock->additiveMode = true;
        QCOMPARE(f.table->getIconForRowColumn(0, 2, alignment, tip), &f.table->logicAdditiveIcon);
        f.model->variables.first()->logicBlock->additiveMode = false;

        // Cancel leaves the block; Delete removes it in one step.
        const int raisedBefore = raises.raised;
        {
            DialogAnswerer cancel([](QDialog *dialog) {
                dialog->reject();
                return int(QDialog::Rejected);
            });
            // Calls the handler directly, since the click on the icon itself has been covered
            // above.
            f.table->iconClicked(0, 2);
        }
        QCOMPARE(f.stack()->count(), 1);
        // The window comes back to the front after a cancelled dialog too.
        QVERIFY(raises.raised > raisedBefore);
        DialogAnswerer remove([&](QDialog *dialog) {
            auto *editor = qobject_cast<LogicEditor *>(dialog);
            creating = editor->newBlock;
            editor->buttonClicked(editor->deleteButton);
            return int(QDialog::Rejected);
        });
        // Deleting goes through the dialog's own button. The variable stays and loses its block in
        // a single step.
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.table->iconClicked(0, 2); }, 1,
                               { QStringLiteral("Remove Logic Block for Variable") });
        // For a variable that has a block, the dialog must open as an edit and not as a new block.
        QVERIFY(!creating);
        QVERIFY(!f.model->variables.first()->logicBlock);
    }

    void warningIcon()
    {
        VariablesFixture f;
        SkinVariable *variable = f.add(QStringLiteral("v"));
        f.add(QStringLiteral("w"));
        QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(variable));
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(block.data(), LogicPropertyVariable));
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = LogicTriggerVariable;
        // Only "v" and "w" exist, so the condition points at nothing.
        condition->variableName = QStringLiteral("missing");
        expression->conditions.append(condition);
        block->expressions.append(expression);
        // Attached before the warnings are generated; a block that no variable holds would not be
        // looked at.
        variable->logicBlock = block;
        f.model->generateVariableWarnings();
        Qt::Alignment alignment;
        QString tip;
        QCOMPARE(f.table->getIconForRowColumn(0, 0, alignment, tip), &f.table->warningIcon);
        QCOMPARE(tip, QStringLiteral("This variable has a logic block with invalid variables."));
        QCOMPARE(alignment, Qt::AlignRight);
        // "w" has no logic block and must stay without a warning, so the icon is decided for each
        // row.
        QVERIFY(!f.table->getIconForRowColumn(1, 0, alignment, tip));
    }

    void contextMenu()
    {
        VariablesFixture f;
        f.add(QStringLiteral("v"));
        f.add(QStringLiteral("w"));
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The clipboard outlives single tests, so it starts with a known text that holds no
        // variables.
        clipboard->setText(QStringLiteral("<skin/>"));
        {
            MenuAnswerer menu;
            emit f.table->customContextMenuRequested(QPoint(20, 5)); // the titles
            QCOMPARE(menu.shown, 0);
            // With two variables, row 2 is the add row. Paste is the only entry it can offer, so
            // without variables on the clipboard no menu opens.
            emit f.table->customContextMenuRequested(f.cellCenter(2, 0)); // the add row, no variables to paste
            QCOMPARE(menu.shown, 0);
            // An outer element named "variables" is enough for Paste to be offered.
            clipboard->setText(QStringLiteral("<variables><variable/></variables>"));
            emit f.table->customContextMenuRequested(f.cellCenter(2, 0));
            QCOMPARE(menu.entries, QStringList{ QStringLiteral("Paste") });
            emit f.table->customContextMenuRequested(f.cellCenter(1, 1));
            // A "|" in the list stands for a separator line.
            QCOMPARE(menu.entries, QStringList({ "Copy", "Cut", "Paste", "|", "Insert Variable Above",
                                                 "Delete All Variables", "|", "Find Usage", "Rename" }));
            // Four requests so far and two menus: the titles and the first try on the add row
            // opened none.
            QCOMPARE(menu.shown, 2);
            clipboard->setText(QStringLiteral("<skin/>"));
            // What the clipboard holds is looked at anew each time a menu opens, so Paste is gone
            // again.
            emit f.table->customContextMenuRequested(f.cellCenter(0, 1));
            QVERIFY(!menu.entries.contains(QStringLiteral("Paste")));
        }
        QSignalSpy cutCopy(f.table, &VariablesTable::signalCutCopy);
        for (const QString &entry : { QStringLiteral("Find Usage"), QStringLiteral("Rename"), QStringLiteral("Copy"),
                                      QStringLiteral("Cut") }) {
            MenuAnswerer menu(entry);
            emit f.table->customContextMenuRequested(f.cellCenter(1, 1));
        }
        // Both entries end in the same window call; the flag is false for Find Usage and true for
        // Rename.
        QCOMPARE(f.window.calls, QStringList({ QStringLiteral("findVariableUsage w false"),
                                               QStringLiteral("findVariableUsage w true") }));
        QCOMPARE(cutCopy.size(), 2);
        // The signal's argument tells the two apart: false for Copy, true for Cut.
        QCOMPARE(cutCopy.at(0).first().toBool(), false);
        QCOMPARE(cutCopy.at(1).first().toBool(), true);
        // Both variables go in one step, so one undo brings them back together.
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   MenuAnswerer menu(QStringLiteral("Delete All Variables"));
                                   emit f.table->customContextMenuRequested(f.cellCenter(0, 1));
                               },
                               1, { QStringLiteral("Delete Variables") });
        QCOMPARE(f.table->rowCount, 0);
    }

    // Copy, cut and paste reach the controller's clipboard slots the way the panel forwards them.
    void clipboardThroughTheController()
    {
        VariablesFixture f;
        f.add(QStringLiteral("v"));
        f.add(QStringLiteral("w"));
        // The fixture leaves these two signals unconnected, so the test has to forward them.
        QObject::connect(f.table, &VariablesTable::signalCutCopy, f.controller, &ZvSkinController::slotCutCopy);
        QObject::connect(f.table, &VariablesTable::signalPaste, f.controller,
                         [&]() { f.controller->slotPaste(false); });
        f.table->selectRow(1);
        // The skin owns the variable, so the shared pointer gets a deleter that does nothing; the
        // usual one would delete it a second time.
        f.window.variableSelection = { QSharedPointer<SkinVariable>(f.model->variables.at(1), [](SkinVariable *) {}) };
        // Requests the menu on row 1, "w", and picks the given entry; each call brings its own
        // answer for one menu.
        const auto choose = [&](const QString &entry) {
            MenuAnswerer menu(entry);
            emit f.table->customContextMenuRequested(f.cellCenter(1, 1));
        };
        choose(QStringLiteral("Copy"));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("<variables")));
        // Copying reads the skin and must not leave a step.
        QCOMPARE(f.stack()->count(), 0);
        checkSkinUndoRoundTrip(
            f.model, f.stack(), [&]() { choose(QStringLiteral("Paste")); }, 1);
        QCOMPARE(f.model->variables.size(), 3);
        // The copy is appended at the end, and since "w" is taken it is renamed to "w_1".
        QCOMPARE(f.model->variables.last()->name, QStringLiteral("w_1"));
        // Taken from the skin again, so the selection holds the variable that is at index 1 now,
        // after the paste was undone and redone.
        f.window.variableSelection = { QSharedPointer<SkinVariable>(f.model->variables.at(1), [](SkinVariable *) {}) };
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { choose(QStringLiteral("Cut")); }, 1,
                               { QStringLiteral("Cut Variable") });
        QCOMPARE(f.model->variables.size(), 2);
    }

    void openEditorFollowsAResize()
    {
        VariablesFixture f;
        f.add(QStringLiteral("v"));
        f.table->resize(500, 200);
        f.table->editCell(0, 4);
        QCOMPARE(f.table->descriptionEdit->geometry(), f.table->cellRect(0, 4));
        // Columns further right move as the table widens, so a growing x tells that the open
        // editor has followed.
        const int before = f.table->descriptionEdit->x();
        f.table->resize(800, 200);
        // Polls, as the editor need not move within the resize call itself.
        QTRY_VERIFY(f.table->descriptionEdit->x() > before);
        // The position alone would not do: the editor has to match the width of the cell as well,
        // and stay open.
        QCOMPARE(f.table->descriptionEdit->geometry(), f.table->cellRect(0, 4));
        QVERIFY(f.table->descriptionEdit->isVisible());
    }

    // A table whose skin has gone answers with empty values and sends nothing, so calls that come
    // late find it harmless.
    void goneDocument()
    {
        VariablesFixture f;
        f.add(QStringLiteral("v"));
        QSignalSpy created(f.table, &VariablesTable::signalCreateVariable);
        // Clears only the table's own pointer; the fixture still holds the skin.
        f.table->skinModel.clear();
        QCOMPARE(f.table->getValueForRowColumn(0, 0), QString());
        QCOMPARE(f.table->getCheckboxValueForRowColumn(0, 3), -1);
        QCOMPARE(f.table->getUniqueVariableName(), QString());
        QVERIFY(f.table->getSelectedVariables().isEmpty());
        // Index 1 is the add row. This call and the next are the two ways to create a variable,
        // and without a skin neither may send the signal.
        f.table->openEditor(1);
        f.table->insertElement(0);
        QCOMPARE(created.size(), 0);
    }
};

// Supplies main(); the moc output included after it belongs to the Q_OBJECT class declared above
// in this source file.
QTEST_MAIN(TestVariablesTable)
#include "tst_variablestable.moc"
