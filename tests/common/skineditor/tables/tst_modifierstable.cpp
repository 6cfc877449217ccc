// The modifiers table and the modifier dialog: the lists the dialog offers, what it opens and
// commits, and every edit carried to the real controller as one undo step.
#include "tabletestutil.h"

#include "config/klvconfigskinelementmodifier.h"
#include "skineditor/tables/modifierstable.h"
#include "skineditor/tables/skinpropertiestexts.h"

#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QtTest>

namespace {

using ModifierSPtr = QSharedPointer<SkinElementModifier>;

// Drives the modifiers table and its dialog against a live model and controller. An edit leaves
// the table as a signal, the controller turns it into an undo command, and the model's change
// signal makes the table read the element again. A test opens a row or sends mouse events while a
// ModifierAnswer stands ready to fill in the dialog, so the answerer must exist before the row is
// opened. The expected step count and undo text go to checkSkinUndoRoundTrip, and later checks
// rely on the edit being in place when it returns.
struct ModifiersFixture : EditorFixture
{
    // Both initializers use members of the base fixture, which is constructed first; el also has
    // to exist before the constructor body selects it.
    SkinElementSPtr el = add<SkinElementText>(model, model->root, QStringLiteral("el"));
    ModifiersTable *table = new ModifiersTable(model, &window);

    // The table only emits its edits, so without these connections a confirmed dialog would leave
    // both the element and the undo stack as they were.
    ModifiersFixture()
    {
        QObject::connect(table, &ModifiersTable::signalCreateModifier, controller,
                         &ZvSkinController::slotCreateModifier);
        QObject::connect(table, &ModifiersTable::signalModifyModifier, controller,
                         &ZvSkinController::slotModifyModifier);
        QObject::connect(table, &ModifiersTable::signalRearrangeModifier, controller,
                         &ZvSkinController::slotRearrangeModifier);
        QObject::connect(table, &ModifiersTable::signalDeleteModifier, controller,
                         &ZvSkinController::slotDeleteModifier);
        QObject::connect(table, &EditTable::signalBeginUndoMacro, controller, &ZvSkinController::slotBeginUndoMacro);
        QObject::connect(table, &EditTable::signalEndUndoMacro, controller, &ZvSkinController::slotEndUndoMacro);
        // Closes the loop: after a command, its undo or its redo, the rows are rebuilt from the
        // element, which is what row() then reads.
        QObject::connect(model.data(), &SkinModel2::changed, table, &ModifiersTable::slotUpdateEditTable);
        model->selection = { el };
        table->setElement(el);
        // The mouse tests work out positions from the table's width and row height, so it gets its
        // size before any event is sent.
        resizeTable(table, 412);
    }

    // Appends straight to the element's list, past the controller, so preparing rows leaves the
    // undo stack empty and a test can count its own steps from zero. No change signal is raised
    // here, hence the second setElement to show the new row.
    ModifierSPtr addModifier(int type, int source, float factor = 1, float offset = 0)
    {
        ModifierSPtr modifier(new SkinElementModifier(el));
        modifier->type = SkinElementModifierType(type);
        modifier->source = SkinElementModifierSource(source);
        modifier->factor = factor;
        modifier->offset = offset;
        el->modifiers.append(modifier);
        table->setElement(el);
        return modifier;
    }

    // Gives the cells in column order: type, source, factor, offset. A row past the last modifier
    // gives four empty strings.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << table->getValueForRowColumn(r, c);
        return cells;
    }

    // Opens row r as a double click does, answering the dialog with answer.
    void open(int r)
    {
        // The row counts as edited just while the dialog is up, and -1 means none. A row equal to
        // the number of modifiers asks for a new one, so open(0) creates on an empty element and
        // modifies on a filled one.
        table->editRow = r;
        table->openEditor(r);
        table->editRow = -1;
    }
};

// Keeps label and stored value together and in box order, so one comparison catches a moved entry
// as well as a label tied to the wrong value.
QList<QPair<QString, int>> items(const QComboBox *box)
{
    QList<QPair<QString, int>> list;
    for (int i = 0; i < box->count(); ++i)
        list.append({ box->itemText(i), box->itemData(i).toInt() });
    return list;
}

// Answers the modifier dialog: lets change adjust it, then presses OK; seen keeps what it showed.
struct ModifierAnswer
{
    // Declared ahead of answerer, whose callback writes to it, so it is built first and destroyed
    // last. It stays empty if no modifier dialog came up.
    QStringList seen;
    DialogAnswerer answerer;
    // The callback holds this, so the object has to stay where it was made; the tests keep it as a
    // local variable for as long as a dialog may open.
    explicit ModifierAnswer(const std::function<void(ModifierEditor *)> &change = {}, bool ok = true)
        : answerer([this, change, ok](QDialog *dialog) {
            auto *editor = qobject_cast<ModifierEditor *>(dialog);
            if (!editor)
                return int(QDialog::Rejected);
            // Read before change runs, so it holds what the dialog opened with and not what the
            // test typed.
            seen =
                QStringList({ editor->windowTitle(), editor->typeBox->currentText(), editor->sourceBox->currentText(),
                              editor->factorBox->text(), editor->offsetBox->text() });
            // An empty std::function tests as false; calling it would throw.
            if (change)
                change(editor);
            if (!ok) {
                editor->reject();
                return int(QDialog::Rejected);
            }
            // Calling the slot by name goes through the meta-object, which reaches it whatever its
            // C++ access. The result is then read back from the editor, so the caller gets the
            // code that accept itself set.
            QMetaObject::invokeMethod(editor, "accept");
            return editor->result();
        })
    {
    }
};

// Picks by stored value, not by position, as the two differ: Move X is value 5 but the second
// entry. For a value not in the box findData gives -1, which clears the choice.
void select(QComboBox *box, int data) { box->setCurrentIndex(box->findData(data)); }

} // namespace

// Each test builds its own fixture, so no element, selection or undo step passes from one to the
// next. The config maps are the exception: they are set up once, ahead of the first test.
class TestModifiersTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initConfigMaps(); }

    // The file holds a clamp element that the dialog has no field for. Changing the factor must
    // carry it over to the modifier that is saved.
    void editKeepsWhatTheReaderDoesNotKnow()
    {
        ModifiersFixture f;
        QDomDocument file;
        file.setContent(
            QStringLiteral("<modifier><type>rotate</type><source>tilt</source><clamp>1</clamp></modifier>"));
        KlvConfigSkinElementModifier read(file.documentElement());
        ModifierSPtr stored(new SkinElementModifier(f.el));
        stored->loadCfg(&read, true);
        f.el->modifiers.append(stored);
        f.table->setElement(f.el);
        ModifierAnswer answer([](ModifierEditor *editor) { editor->factorBox->setValue(2.5); });
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.open(0); }, 1, { "Modify Modifier" });
        // An edit puts a new object in the list instead of changing the old one, so a pointer
        // taken before the edit no longer matches. This is also why clamp has to be copied across.
        QVERIFY(f.el->modifiers.first() != stored);
        QDomDocument saved;
        // saveCfg needs an element to write into; without this root documentElement() would be
        // null.
        saved.appendChild(saved.createElement(QStringLiteral("modifier")));
        KlvConfigSkinElementModifier written(saved.documentElement());
        f.el->modifiers.first()->saveCfg(&written);
        QCOMPARE(written.readValueString("factor", QString()), QStringLiteral("2.5"));
        QCOMPARE(written.readValueString("clamp", QString()), QStringLiteral("1"));
    }

    // The numbers are the values kept in the modifier, and the order on screen is deliberately not
    // numeric: Scale (2) follows Move Y (6), and Tilt (4) comes before cos(Pan) (3). Sorting the
    // boxes by value would fail here.
    void dialogListsInOrder()
    {
        ModifiersFixture f;
        ModifierEditor editor(0, f.table);
        const QList<QPair<QString, int>> types = { { "None", 0 },    { "Move X", 5 },  { "Move Y", 6 }, { "Scale", 2 },
                                                   { "Scale X", 3 }, { "Scale Y", 4 }, { "Rotate", 1 } };
        QCOMPARE(items(editor.typeBox), types);
        const QList<QPair<QString, int>> sources = { { "None", 0 },     { "Pan", 1 },       { "Pan North", 2 },
                                                     { "Tilt", 4 },     { "FoV", 6 },       { "Roll", 12 },
                                                     { "cos(Pan)", 3 }, { "cos(Tilt)", 5 }, { "tan(FoV)", 7 },
                                                     { "Zoom", 8 },     { "Mouse X", 9 },   { "Mouse Y", 10 },
                                                     { "Loading", 11 } };
        QCOMPARE(items(editor.sourceBox), sources);
        // Types run from 0 to 6 and sources from 0 to 12, so 7 and 13 are the first values without
        // a text. The lookup answers them with an empty string.
        QCOMPARE(SkinPropertyTexts::getModifierTypeString(7), QString());
        QCOMPARE(SkinPropertyTexts::getModifierSourceString(13), QString());
    }

    void newModifierUnchangedAddsNothing()
    {
        ModifiersFixture f;
        RaiseCounter raised(&f.window);
        ModifierAnswer answer;
        f.open(0);
        // A new modifier starts as None and None with factor 1 and offset 0. The factor field
        // shows three decimals and the offset field one.
        QCOMPARE(answer.seen, QStringList({ "Modifier Settings", "None", "None", "1.000", "0.0" }));
        QCOMPARE(f.stack()->count(), 0);
        QVERIFY(f.el->modifiers.isEmpty());
        QCOMPARE(raised.count, 1);
    }

    void newModifierIsCreated()
    {
        ModifiersFixture f;
        ModifierAnswer answer([](ModifierEditor *editor) {
            select(editor->typeBox, 1);
            select(editor->sourceBox, 1);
            editor->factorBox->setValue(0.5);
            editor->offsetBox->setValue(90);
        });
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.open(0); }, 1, { "Create Modifier" });
        QCOMPARE(f.table->rowCount, 1);
        // The table prints both numbers with two decimals, whatever the dialog's fields use: 0.5
        // reads 0.50 here and 0.500 there.
        QCOMPARE(f.row(0), QStringList({ "Rotate", "Pan", "0.50", "90.00" }));
        QCOMPARE(f.row(1), QStringList({ "", "", "", "" }));
    }

    // Confirming the dialog commits what its fields hold, not what was stored. The factor 1234 is
    // cut to the field's top of 999 and the offset 12.34 is rounded to 12.3, so pressing OK
    // without touching anything still makes a Modify step.
    void storedValuesOpenWithinTheFields()
    {
        ModifiersFixture f;
        // The source behind this enumerator is the one listed as Zoom; the table shows the
        // unrounded values because just the dialog limits them.
        f.addModifier(ModifierTypeScale, ModifierSourceInvTanFov, 1234.0f, 12.34f);
        QCOMPARE(f.row(0), QStringList({ "Scale", "Zoom", "1234.00", "12.34" }));
        ModifierAnswer answer;
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.open(0); }, 1, { "Modify Modifier" });
        QCOMPARE(answer.seen, QStringList({ "Modifier Settings", "Scale", "Zoom", "999.000", "12.3" }));
        QCOMPARE(f.el->modifiers.first()->offset, 12.3f);
        QCOMPARE(f.el->modifiers.first()->factor, 999.0f);
    }

    // Each row starts from Rotate by Tilt (1 and 4) with factor 1. Setting either the type or the
    // source to None (0) deletes the modifier, leaving one of two; a new factor alone keeps both.
    void editsOfARow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("source");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<int>("remaining");
        QTest::newRow("type none") << 0 << 4 << 1.0 << "Delete Modifier" << 1;
        QTest::newRow("source none") << 1 << 0 << 1.0 << "Delete Modifier" << 1;
        QTest::newRow("factor") << 1 << 4 << 2.5 << "Modify Modifier" << 2;
    }

    void editsOfARow()
    {
        QFETCH(int, type);
        QFETCH(int, source);
        QFETCH(double, factor);
        QFETCH(QString, undoText);
        QFETCH(int, remaining);
        ModifiersFixture f;
        // These pointers tell a replaced modifier from an untouched one after the edit.
        const ModifierSPtr first = f.addModifier(ModifierTypeRotate, ModifierSourceTilt);
        const ModifierSPtr second = f.addModifier(ModifierTypeMoveX, ModifierSourcePan);
        ModifierAnswer answer([&](ModifierEditor *editor) {
            select(editor->typeBox, type);
            select(editor->sourceBox, source);
            editor->factorBox->setValue(factor);
        });
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.open(0); }, 1, { undoText });
        QCOMPARE(f.el->modifiers.size(), remaining);
        // Whether row 0 was deleted or replaced, the second modifier must stay the same object and
        // stay last.
        QCOMPARE(f.el->modifiers.last(), second);
        if (remaining == 2) {
            QVERIFY(f.el->modifiers.first() != first);
            QCOMPARE(f.row(0), QStringList({ "Rotate", "Tilt", "2.50", "0.00" }));
        }
    }

    void insertAboveIsOneStep()
    {
        ModifiersFixture f;
        f.addModifier(ModifierTypeRotate, ModifierSourceTilt);
        f.addModifier(ModifierTypeMoveX, ModifierSourcePan);
        {
            // The menu opens first and its entry then opens the dialog, so both answerers are set
            // up beforehand. The block ends their life before the loop below installs its own.
            MenuAnswerer menu(QStringLiteral("Insert Modifier Above"));
            ModifierAnswer answer([](ModifierEditor *editor) {
                select(editor->typeBox, 6);
                select(editor->sourceBox, 9);
            });
            checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.table->showContextMenu(cellPoint(*f.table, 0, 1)); },
                                   1, { "Create Modifier" });
        }
        // Values 6 and 9 are Move Y and Mouse X. The new modifier takes index 0 and pushes Rotate
        // down to row 1.
        QCOMPARE(f.row(0), QStringList({ "Move Y", "Mouse X", "1.00", "0.00" }));
        QCOMPARE(f.row(1).first(), QStringLiteral("Rotate"));

        // Cancelled, or confirmed as None: no step at all.
        for (bool ok : { false, true }) {
            MenuAnswerer menu(QStringLiteral("Insert Modifier Above"));
            ModifierAnswer answer({}, ok);
            f.table->showContextMenu(cellPoint(*f.table, 0, 1));
            // One step and three modifiers are what the insertion above left behind, so the same
            // counts in both rounds mean that nothing was added.
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(f.el->modifiers.size(), 3);
        }
    }

    void dragDeleteAndSelection()
    {
        ModifiersFixture f;
        const ModifierSPtr a = f.addModifier(ModifierTypeRotate, ModifierSourceTilt);
        const ModifierSPtr b = f.addModifier(ModifierTypeMoveX, ModifierSourcePan);
        const ModifierSPtr c = f.addModifier(ModifierTypeMoveY, ModifierSourceRoll);
        // The heading takes the first rowHeight pixels, so this is five pixels into row 0; adding
        // two row heights lands in row 2.
        const int y0 = f.table->rowHeight + 5;
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   sendMouseAt(f.table, QEvent::MouseButtonPress,
                                               QPoint(5, y0 + 2 * f.table->rowHeight));
                                   sendMouseAt(f.table, QEvent::MouseMove, QPoint(5, y0));
                                   sendMouseAt(f.table, QEvent::MouseButtonRelease, QPoint(5, y0));
                               },
                               1, { "Rearrange Modifier" });
        // The last row was dropped on the first: a, b, c becomes c, a, b.
        QCOMPARE(f.el->modifiers, QList<ModifierSPtr>({ c, a, b }));

        for (int row : { 2, 0 }) {
            sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, row, 1), Qt::ControlModifier);
            sendMouseAt(f.table, QEvent::MouseButtonRelease, cellPoint(*f.table, row, 1), Qt::ControlModifier);
        }
        // After the drag, row 2 holds b and row 0 holds c. The selection comes back in the order
        // of the clicks, b before c, not in row order.
        QCOMPARE(f.table->getSelectedModifiers(), QList<ModifierSPtr>({ b, c }));

        // With the heading counted, this height falls in row 1, which holds a. The button deletes
        // the modifier of its own row even though b and c are the ones selected.
        const QPoint deleteButton(f.table->width() - f.table->rightMargin / 2, 2 * f.table->rowHeight + 5);
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { sendMouseAt(f.table, QEvent::MouseButtonPress, deleteButton); }, 1,
                               { "Delete Modifier" });
        QCOMPARE(f.el->modifiers, QList<ModifierSPtr>({ c, b }));
    }

    void cutThroughTheController()
    {
        ModifiersFixture f;
        const ModifierSPtr a = f.addModifier(ModifierTypeRotate, ModifierSourceTilt);
        f.addModifier(ModifierTypeMoveX, ModifierSourcePan);
        const ModifierSPtr c = f.addModifier(ModifierTypeMoveY, ModifierSourceRoll);
        // The panel's tables show the active element's lists.
        f.model->activeElement = f.el;
        QObject::connect(f.table, &EditTable::signalCutCopy, f.controller, &ZvSkinController::slotCutCopy);
        sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, 1, 1));
        sendMouseAt(f.table, QEvent::MouseButtonRelease, cellPoint(*f.table, 1, 1));
        // The fixture does not connect the table's selection to the window, so the test hands it
        // over before the cut.
        f.window.modifierSelection = f.table->getSelectedModifiers();
        MenuAnswerer menu(QStringLiteral("Cut"));
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.table->showContextMenu(cellPoint(*f.table, 1, 1)); }, 1,
                               { "Cut Modifier" });
        QCOMPARE(f.el->modifiers, QList<ModifierSPtr>({ a, c }));
        // Row numbers from before the cut would point at other modifiers now, so the selection
        // must be empty.
        QVERIFY(f.table->selectedRows.isEmpty());
    }

    // Moving over a cell in any of the four columns must clear a highlight that was set before.
    void hoverMarksNothing()
    {
        ModifiersFixture f;
        f.addModifier(ModifierTypeRotate, ModifierSourceTilt);
        f.model->setTargetHighlightElement(f.el);
        for (int column = 0; column < 4; ++column) {
            sendMouseAt(f.table, QEvent::MouseMove, cellPoint(*f.table, 0, column));
            QVERIFY(f.model->targetHighlightElement.isNull());
            // Set again so that the next column has something to clear; otherwise its check would
            // pass on the result of this one.
            f.model->setTargetHighlightElement(f.el);
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestModifiersTable)
#include "tst_modifierstable.moc"
