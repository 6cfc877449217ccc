// The condition table and its cell editors: cell texts, the trigger menu, structural edits,
// the clipboard, and what each editor offers and writes back.
#include "logictestutil.h"

#include "commonwidgets/zvmodalseam.h"
#include "skineditor/editors/logic/logicedittable.h"
#include "widgets/edittablecombobox.h"
#include "widgets/edittabledoublespinbox.h"
#include "widgets/edittablelineedit.h"
#include "widgets/placeholdersmenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One element's block with one expression, shown in a table.
struct Fixture
{
    // Members are destroyed in reverse order of declaration: first the window, which deletes its
    // child table, then expression, block, element and last the model. The table therefore never
    // outlives the data it shows. Keep the model first and the window below the shared pointers
    // when adding members.
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> element;
    QSharedPointer<SkinElementLogicBlock> block;
    QSharedPointer<SkinElementLogicExpression> expression;
    QWidget window;
    LogicEditTable *table = nullptr;

    // With ofVariable the block belongs to the model's first variable instead of the text element,
    // which decides whether the mouse and active triggers are offered.
    explicit Fixture(bool ofVariable = false)
    {
        // Runs for every Fixture on top of initTestCase, so the helper has to tolerate repeated
        // calls.
        installLogicVocabulary();
        element = add<SkinElementText>(model, model->root, QStringLiteral("text"));
        // The order of these four variables matters, because tests reach their menu entries by
        // position: 0 is name, 1 is count, 2 is flag and 3 is spot. Insert a new one at the end
        // and update the expected menu lists.
        addVariable(model, QStringLiteral("name"), VariableTypeText, QString());
        addVariable(model, QStringLiteral("count"), VariableTypeNumber);
        addVariable(model, QStringLiteral("flag"), VariableTypeBoolean, QStringLiteral("true"));
        SkinVariable *spot = addVariable(model, QStringLiteral("spot"), VariableTypeHotspot, QString());
        // The hotspot property type is set by hand here; the icon check in triggerMenu compares
        // against the icon for exactly this type.
        spot->propertyType = VariablePropertyTypeHotspot;
        block.reset(ofVariable ? new SkinElementLogicBlock(model->variables.first())
                               : new SkinElementLogicBlock(element, LogicPropertyAlpha));
        expression.reset(new SkinElementLogicExpression(block.data(), block->logicProperty));
        // The same expression object is shared by the block's list, the fixture and later the
        // table, so an edit made through the table shows up directly in expression->conditions.
        block->expressions.append(expression);
        table = new LogicEditTable(model, &window);
        window.resize(600, 300);
        // No layout is involved; the fixed geometry gives the tests stable coordinates for cells
        // and context menu positions.
        table->setGeometry(0, 0, 600, 200);
    }
    // Appends a condition and hands the expression to the table again, so that its rows include
    // the new one. The returned reference names the condition itself and not a slot of the list,
    // so it stays usable after further calls, as in clickIntoOtherCellWritesOldRow.
    SkinElementLogicCondition &addCondition(SkinElementLogicTrigger trigger, const QString &value = QStringLiteral("0"))
    {
        condition(expression, trigger, value);
        table->setExpression(expression);
        return *expression->conditions.last();
    }
    // Compare values in condition order. Tests give each row its own value, so this list shows at
    // once which rows moved, vanished or arrived.
    QStringList values() const
    {
        QStringList out;
        for (const auto &c : expression->conditions)
            out << c->compareValue;
        return out;
    }
};

// Delivers the event straight to the editor and returns after it was handled. The write-back on
// leaving an editor can thus be tested without an active window or a real focus change.
void focusOut(QWidget *editor)
{
    QFocusEvent event(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(editor, &event);
}

// Texts of the menu's own entries, with submenus appearing under their titles. Separators are left
// out, so a position in this list equals the position in actions() only if no separator comes
// before it.
QStringList entryTexts(const QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            out << action->text();
    }
    return out;
}

QStringList boxTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Item data as numbers, in box order. An item without data would read as 0 and look like the
// comparison with value 0.
QList<int> boxData(const QComboBox *box)
{
    QList<int> out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i).toInt();
    return out;
}

// Records the context menus the table opens and answers with the entry of the given text.
struct MenuRecorder
{
    // One list of entry texts for each menu opened, in order of opening. An unchanged size proves
    // that no menu appeared.
    QList<QStringList> menus;
    // Text of the entry to pick. Left empty it matches no entry that has a text, and the handler
    // then answers null, as if nothing had been chosen.
    QString choose;
    MenuRecorder()
    {
        // The handler is shared by the whole process and captures this object by address. Use one
        // recorder at a time and don't copy it.
        ZvModalSeam::setMenuHandler([this](QMenu *menu) -> QAction * {
            menus << entryTexts(menu);
            for (QAction *action : menu->actions()) {
                if (action->text() == choose)
                    return action;
            }
            return nullptr;
        });
    }
    // Removing the handler is essential: it would otherwise point to a destroyed recorder when a
    // later test opens a menu.
    ~MenuRecorder() { ZvModalSeam::setMenuHandler({}); }
};

// Well-formed XML with the root name the table accepts and depth nested elements inside. Depth 2
// gives conditions around a, a and their two closing tags.
QString deepText(int depth)
{
    return QStringLiteral("<conditions>") + QString(QStringLiteral("<a>")).repeated(depth) +
           QString(QStringLiteral("</a>")).repeated(depth) + QStringLiteral("</conditions>");
}

} // namespace

// The test runner calls each private slot, and pairs a slot with the one of the same name plus
// _data, running it once per row. Tests build a new table each time, so no selection or editor
// carries over; the clipboard and the menu handler are process-wide, so a test that depends on
// them sets them itself.
class TestLogicEditTable : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the first test, which also covers triggerMenuWithoutVariables, where no Fixture
    // installs the vocabulary.
    void initTestCase() { installLogicVocabulary(); }
    void cellTexts_data();
    void cellTexts();
    void operatorOnlyBeforeLast();
    void triggerMenu();
    void triggerMenuWithoutVariables();
    void mouseAndActiveForVariableBlocks();
    void plusAppendsDefault();
    void rearrange_data();
    void rearrange();
    void copyInSelectionOrder();
    void cutEmitsOnce();
    void pasteForeignChildAsDefaults();
    void contextMenus();
    void selectionFollowsConditions();
    void hostileClipboards_data();
    void hostileClipboards();

    void comparisonLists_data();
    void comparisonLists();
    void comparisonOutsideList();
    void valueEditors_data();
    void valueEditors();
    void suffixDoesNotLinger();
    void triggerChoice_data();
    void triggerChoice();
    void sameTriggerDoesNothing();
    void otherVariableResetsValue();
    void writeBack_data();
    void writeBack();
    void clickIntoOtherCellWritesOldRow();
    void noContextMenuInEditors();
    void placeholderIntoOpenSpinBox();
    void operationCell();
};

// The name column holds a variable or a placeholder name depending on the trigger, and is empty
// for the others. An empty iconTip means that no warning icon is expected.
void TestLogicEditTable::cellTexts_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("triggerText");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("iconTip");
    // The fixture defines no variable called score, so the trigger cell keeps the name but carries
    // the warning icon and its tip.
    QTest::newRow("missing variable") << int(LogicTriggerVariable) << "score"
                                      << "1"
                                      << "*score"
                                      << "1"
                                      << "This variable is invalid.";
    QTest::newRow("known variable") << int(LogicTriggerVariable) << "count"
                                    << "1"
                                    << "*count"
                                    << "1" << QString();
    QTest::newRow("placeholder") << int(LogicTriggerPlaceholder) << "$(hs)"
                                 << "x"
                                 << "hotspot title: $(hs)"
                                 << "x" << QString();
    // A placeholder without a known description is still listed: the description before the colon
    // is empty and the raw placeholder follows.
    QTest::newRow("unknown placeholder") << int(LogicTriggerPlaceholder) << "$(zz)"
                                         << "x"
                                         << ": $(zz)"
                                         << "x" << QString();
    QTest::newRow("viewer mode 0") << int(LogicTriggerViewMode) << ""
                                   << "0"
                                   << "Viewer Mode"
                                   << "Rotate Mode" << QString();
    QTest::newRow("viewer mode 1") << int(LogicTriggerViewMode) << ""
                                   << "1"
                                   << "Viewer Mode"
                                   << "Move Mode" << QString();
    // Text that is no mode number is shown like mode 1, so just the "0" row yields the rotate
    // text.
    QTest::newRow("viewer mode abc") << int(LogicTriggerViewMode) << ""
                                     << "abc"
                                     << "Viewer Mode"
                                     << "Move Mode" << QString();
    QTest::newRow("browser 6") << int(LogicTriggerBrowser) << ""
                               << "6"
                               << "Browser"
                               << "Oculus Browser" << QString();
    // A number outside the known systems shows an empty cell. The editor treats the same value
    // differently and offers it as an extra entry, see "os 9" in valueEditors_data.
    QTest::newRow("os 9") << int(LogicTriggerOs) << ""
                          << "9"
                          << "Operating System"
                          << "" << QString();
    QTest::newRow("poly mode -1") << int(LogicTriggerPolyMode) << ""
                                  << "-1"
                                  << "Poly Mode"
                                  << "Disabled" << QString();
    QTest::newRow("sounds -1") << int(LogicTriggerSoundsPermitted) << ""
                               << "-1"
                               << "Sounds Permitted"
                               << "Unknown" << QString();
    QTest::newRow("sounds 0") << int(LogicTriggerSoundsPermitted) << ""
                              << "0"
                              << "Sounds Permitted"
                              << "Not Permitted" << QString();
    // Here -1 reads as unknown and 0 as not permitted, while a number beyond the known ones, such
    // as 5, falls to permitted.
    QTest::newRow("sounds 5") << int(LogicTriggerSoundsPermitted) << ""
                              << "5"
                              << "Sounds Permitted"
                              << "Permitted" << QString();
    QTest::newRow("true") << int(LogicTriggerMouseOver) << ""
                          << "true"
                          << "Mouse Over"
                          << "true" << QString();
    QTest::newRow("false") << int(LogicTriggerFullscreen) << ""
                           << "false"
                           << "Fullscreen"
                           << "false" << QString();
    // Truth values are shown with the spelling that is stored; upper case is not normalised.
    QTest::newRow("TRUE stays") << int(LogicTriggerFullscreen) << ""
                                << "TRUE"
                                << "Fullscreen"
                                << "TRUE" << QString();
    QTest::newRow("markup shown as written") << int(LogicTriggerHost) << ""
                                             << "<b>x</b>"
                                             << "Host"
                                             << "<b>x</b>" << QString();
}

void TestLogicEditTable::cellTexts()
{
    QFETCH(int, trigger);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, triggerText);
    QFETCH(QString, valueText);
    QFETCH(QString, iconTip);
    Fixture f;
    // The names are filled in after the table received the expression. The cell texts must
    // therefore come from the live condition and not from a copy taken in setExpression.
    SkinElementLogicCondition &c = f.addCondition(SkinElementLogicTrigger(trigger), value);
    c.variableName = trigger == LogicTriggerVariable ? name : QString();
    c.placeholderName = trigger == LogicTriggerPlaceholder ? name : QString();
    QCOMPARE(f.table->getValueForRowColumn(0, 0), triggerText);
    QCOMPARE(f.table->getValueForRowColumn(0, 1), QStringLiteral("="));
    QCOMPARE(f.table->getValueForRowColumn(0, 2), valueText);
    // Filled by the call below but not compared; the test looks at the icon's presence and its
    // tip.
    Qt::Alignment alignment;
    QString tip;
    QPixmap *icon = f.table->getIconForRowColumn(0, 0, alignment, tip);
    // Icon and tip have to agree: a null icon goes with an empty tip, a real icon with an
    // explanation.
    QCOMPARE(icon != nullptr, !iconTip.isEmpty());
    QCOMPARE(tip, iconTip);
    QCOMPARE(c.compareValue, value); // showing never changes the value
}

void TestLogicEditTable::operatorOnlyBeforeLast()
{
    Fixture f;
    // The operator joins a condition to the next one, so a single row shows none although Or is
    // stored in it.
    f.addCondition(LogicTriggerPlayerWidth).logicOperator = LogicOperatorOr;
    QCOMPARE(f.table->getValueForRowColumn(0, 3), QString());
    f.addCondition(LogicTriggerPlayerHeight).logicOperator = LogicOperatorOr;
    // The first row now has a successor and its stored Or appears; hiding it earlier did not reset
    // it. The new last row hides its own operator in turn.
    QCOMPARE(f.table->getValueForRowColumn(0, 3), QStringLiteral("Or"));
    QCOMPARE(f.table->getValueForRowColumn(1, 3), QString());
    QCOMPARE(f.table->getValueForRowColumn(1, 1), QStringLiteral("="));
}

void TestLogicEditTable::triggerMenu()
{
    Fixture f;
    const QList<QMenu *> submenus = f.table->triggerMenu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList titles;
    // Separators are not filtered here. One between the groups would add an empty title and fail
    // the comparison, and the positional lookup of entry 7 below depends on there being none.
    for (QAction *action : f.table->triggerMenu->actions())
        titles << action->text();
    QCOMPARE(titles,
             (QStringList{ "Player", "Mouse", "View", "Project", "State", "Advanced", "Variables", "Placeholders" }));
    QCOMPARE(entryTexts(f.table->playerMenu),
             (QStringList{ "Player Width", "Player Height", "Player Aspect Ratio", "Fullscreen", "Viewer Mode",
                           "Poly Mode", "Is Mobile", "Has Touch", "Language" }));
    QCOMPARE(entryTexts(f.table->mouseMenu),
             (QStringList{ "Mouse Over", "Mouse Down", "Mouse Over Parent", "Mouse Down Parent" }));
    QCOMPARE(entryTexts(f.table->viewMenu),
             (QStringList{ "Pan", "Tilt", "Zoom", "Column", "Row", "State", "Auto Rotating" }));
    QCOMPARE(entryTexts(f.table->projectMenu), (QStringList{ "Columns Count", "Rows Count", "States Count", "Has Zoom",
                                                             "Point Hotspots Count", "Translations Count" }));
    QCOMPARE(entryTexts(f.table->stateMenu), (QStringList{ "Loading", "Loading Tiles", "Active" }));
    QCOMPARE(entryTexts(f.table->advancedMenu),
             (QStringList{ "Host", "Operating System", "Browser", "Browser Theme" }));
    QCOMPARE(entryTexts(f.table->variablesMenu), (QStringList{ "*name", "*count", "*flag", "*spot" }));
    // Each entry carries its trigger number as data. Position 2 is the aspect ratio, the third
    // entry in the list above.
    QCOMPARE(f.table->playerMenu->actions().at(2)->data().toInt(), int(LogicTriggerPlayerAspectRatio));

    // Icons by the variable's source.
    const QList<QAction *> variables = f.table->variablesMenu->actions();
    // Icons have no equality operator, so both are rendered at the same size and compared as
    // images.
    QCOMPARE(variables.at(3)->icon().pixmap(16).toImage(),
             PlaceholdersMenu::getVariableIcon(VariablePropertyTypeHotspot).pixmap(16).toImage());
    // Qt can hide icons in menus depending on platform or application settings, so the entry has
    // to ask for its icon explicitly.
    QVERIFY(variables.at(3)->isIconVisibleInMenu());

    // Placeholders are nested one level deeper than the other groups: entry 7 opens a menu of
    // categories, and each category inspected here opens its own menu of placeholders.
    QMenu *placeholders = f.table->triggerMenu->actions().at(7)->menu();
    QCOMPARE(entryTexts(placeholders->actions().at(0)->menu()).first(), QStringLiteral("hotspot title: $(hs)"));
    QCOMPARE(entryTexts(placeholders->actions().at(1)->menu()).last(), QStringLiteral("user data comment: $(uo)"));

    // A snapshot: a variable added later is not offered.
    addVariable(f.model, QStringLiteral("later"), VariableTypeText);
    // The model now holds five variables, but this menu was filled when the table was constructed
    // and still has four entries.
    QCOMPARE(f.table->variablesMenu->actions().size(), 4);
    Q_UNUSED(submenus);
}

void TestLogicEditTable::triggerMenuWithoutVariables()
{
    QSharedPointer<SkinModel2> model = newModel();
    // Declared before both tables, so it is destroyed after them. A table on the stack must detach
    // from its parent before the parent deletes its children.
    QWidget parent;
    LogicEditTable table(model, &parent);
    // An empty model still gets one entry, disabled and without a variable behind it, instead of
    // an empty submenu.
    QCOMPARE(table.variablesMenu->actions().size(), 1);
    QCOMPARE(table.variablesMenu->actions().first()->text(), QStringLiteral("<none defined>"));
    QVERIFY(!table.variablesMenu->actions().first()->isEnabled());

    // A name with markup or "&" is shown as written.
    addVariable(model, QStringLiteral("<b>v</b>&w"), VariableTypeText);
    LogicEditTable named(model, &parent);
    QAction *entry = named.variablesMenu->actions().first();
    // In menu texts a single ampersand marks a shortcut key and a doubled one is drawn as a
    // literal ampersand. The doubling is undone here, so that what the user would see is compared.
    QCOMPARE(entry->text().replace(QStringLiteral("&&"), QStringLiteral("&")), QStringLiteral("*<b>v</b>&w"));
}

void TestLogicEditTable::mouseAndActiveForVariableBlocks()
{
    Fixture forVariable(true);
    // The block's owner is known to the table only through the expression, so the entries are
    // switched in setExpression and not at construction.
    forVariable.table->setExpression(forVariable.expression);
    QVERIFY(!forVariable.table->mouseMenu->isEnabled());
    QVERIFY(!forVariable.table->activeAction->isEnabled());

    Fixture forElement;
    forElement.table->setExpression(forElement.expression);
    QVERIFY(forElement.table->mouseMenu->isEnabled());
    QVERIFY(forElement.table->activeAction->isEnabled());

    // A filter expression belongs to a plain list plus an element instead of a logic block. It
    // counts as belonging to an element, so mouse and active triggers stay available.
    QList<QSharedPointer<SkinElementLogicExpression>> filter;
    QSharedPointer<SkinElementLogicExpression> filterExpression(
        new SkinElementLogicExpression(&filter, forElement.element));
    forElement.table->setExpression(filterExpression);
    QVERIFY(forElement.table->mouseMenu->isEnabled());
    QVERIFY(forElement.table->activeAction->isEnabled());
}

void TestLogicEditTable::plusAppendsDefault()
{
    Fixture f;
    f.table->setExpression(f.expression);
    // Created after setExpression, so the count covers just the edit made by the add row.
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    // The row index equal to rowCount is the add row. With no conditions yet this is index 0, and
    // the call appends a condition instead of opening an editor.
    f.table->openEditor(f.table->rowCount);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(f.table->rowCount, 1);
    QCOMPARE(f.table->getValueForRowColumn(0, 0), QStringLiteral("Player Width"));
    QCOMPARE(f.table->getValueForRowColumn(0, 1), QStringLiteral("="));
    QCOMPARE(f.table->getValueForRowColumn(0, 2), QStringLiteral("0"));
    QCOMPARE(f.table->getValueForRowColumn(0, 3), QString());
    // The operator cell is empty because the row is the last one, yet And is stored already and
    // will show once another condition follows.
    QCOMPARE(f.expression->conditions.first()->logicOperator, LogicOperatorAnd);
}

// The target is a gap between rows, counted before the row is taken out. With a, b, c, target 3 is
// the gap after c, so moving row 0 there gives b, c, a.
void TestLogicEditTable::rearrange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("first to end") << 0 << 3 << QStringList{ "b", "c", "a" };
    QTest::newRow("last to front") << 2 << 0 << QStringList{ "c", "a", "b" };
    // Gap 2 lies directly behind row 1, so b lands where it was. The test still expects one edit
    // signal for this move.
    QTest::newRow("unchanged") << 1 << 2 << QStringList{ "a", "b", "c" };
}

void TestLogicEditTable::rearrange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    Fixture f;
    for (const QString &value : { "a", "b", "c" })
        f.addCondition(LogicTriggerHost, value);
    // Selected rows are kept as indices, which could name other conditions after a move; the test
    // expects the selection to be dropped.
    f.table->selectedRows = { 1 };
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->rearrangeElement(from, to);
    QCOMPARE(f.values(), order);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(f.table->rowCount, 3);
    QVERIFY(f.table->selectedRows.isEmpty());
}

void TestLogicEditTable::copyInSelectionOrder()
{
    Fixture f;
    for (const QString &value : { "a", "b", "c", "d" })
        f.addCondition(LogicTriggerHost, value);
    // The last row displays no operator, so a stored Or is used to prove that copying takes it
    // from the condition and not from the cell.
    f.expression->conditions.at(3)->logicOperator = LogicOperatorOr;
    // Chosen out of row order on purpose: d has to come before b on the clipboard.
    f.table->selectedRows = { 3, 1 };
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->cutCopyConditions(false);
    // Copying leaves the conditions alone and so reports no edit, but it does clear the selection.
    QCOMPARE(edited.count(), 0);
    QVERIFY(f.table->selectedRows.isEmpty());
    // The exact text matters, including indentation and final line break. Conditions without a
    // variable or placeholder name write no element for it.
    QCOMPARE(clipboardText(), QStringLiteral("<conditions>\n"
                                             "  <condition>\n"
                                             "    <logictrigger>host</logictrigger>\n"
                                             "    <logiccomparison>equal</logiccomparison>\n"
                                             "    <comparevalue>d</comparevalue>\n"
                                             "    <logicoperator>or</logicoperator>\n"
                                             "  </condition>\n"
                                             "  <condition>\n"
                                             "    <logictrigger>host</logictrigger>\n"
                                             "    <logiccomparison>equal</logiccomparison>\n"
                                             "    <comparevalue>b</comparevalue>\n"
                                             "    <logicoperator>and</logicoperator>\n"
                                             "  </condition>\n"
                                             "</conditions>\n"));

    // Pasted into another expression, in that order, at the end.
    Fixture other;
    other.addCondition(LogicTriggerPan, QStringLiteral("5"));
    QSignalSpy pasted(other.table, &LogicEditTable::signalEdited);
    other.table->pasteConditions();
    QCOMPARE(pasted.count(), 1);
    QCOMPARE(other.values(), (QStringList{ "5", "d", "b" }));
    // Compares the conditions by content, so trigger, value and the Or that no cell displayed have
    // all survived the trip through the clipboard.
    QCOMPARE(*other.expression->conditions.at(1), *f.expression->conditions.at(3));
    QCOMPARE(other.table->rowCount, 3);
}

void TestLogicEditTable::cutEmitsOnce()
{
    Fixture f;
    for (const QString &value : { "a", "b", "c", "d" })
        f.addCondition(LogicTriggerHost, value);
    // Two rows with a gap between them expose index mistakes. Removing 0 first turns a, b, c, d
    // into b, c, d, where index 2 is d and no longer c.
    f.table->selectedRows = { 0, 2 };
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->cutCopyConditions(true);
    // One signal for the whole cut, not one for each removed row; listeners see the finished
    // state.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(f.values(), (QStringList{ "b", "d" }));
    QCOMPARE(f.table->rowCount, 2);
    QVERIFY(f.table->selectedRows.isEmpty());
    QVERIFY(clipboardText().contains(QStringLiteral("<comparevalue>c</comparevalue>")));
}

void TestLogicEditTable::pasteForeignChildAsDefaults()
{
    Fixture f;
    // The root has three children: a foreign element, loose text and a condition with an unknown
    // trigger. Text is skipped and each element becomes a condition, hence two of them.
    setClipboard(QStringLiteral("<conditions><other/>text<condition><logictrigger>nosuch</logictrigger>"
                                "<variablename>v</variablename></condition></conditions>"));
    f.table->setExpression(f.expression);
    f.table->pasteConditions();
    QCOMPARE(f.expression->conditions.size(), 2);
    // Defaults as the skin reader gives them: an absent compare value reads as empty.
    SkinElementLogicCondition defaults;
    defaults.compareValue.clear();
    QCOMPARE(*f.expression->conditions.at(0), defaults);
    // An unknown trigger name falls back to the player width, while the other fields of that
    // condition are still read.
    QCOMPARE(f.expression->conditions.at(1)->logicTrigger, LogicTriggerPlayerWidth);
    QCOMPARE(f.expression->conditions.at(1)->variableName, QStringLiteral("v"));
}

void TestLogicEditTable::contextMenus()
{
    Fixture f;
    f.addCondition(LogicTriggerHost, QStringLiteral("a"));
    f.addCondition(LogicTriggerHost, QStringLiteral("b"));
    // Vertical layout with two conditions: the header spans 0 to h, row 0 h to 2h, row 1 2h to 3h
    // and the add row 3h to 4h. Adding h / 2 aims at the middle of a row.
    const int h = f.table->rowHeight;
    MenuRecorder recorder;
    // Element names are case-sensitive, so this root with a capital letter does not count as
    // pasteable.
    setClipboard(QStringLiteral("<Conditions><condition/></Conditions>"));
    f.table->showContextMenu(QPoint(50, h / 2));         // header
    f.table->showContextMenu(QPoint(50, 4 * h + h / 2)); // below the add row
    QVERIFY(recorder.menus.isEmpty());
    f.table->showContextMenu(QPoint(50, 3 * h + h / 2)); // add row, no paste: nothing
    QVERIFY(recorder.menus.isEmpty());
    f.table->showContextMenu(QPoint(50, 2 * h + h / 2)); // row 1
    QCOMPARE(recorder.menus.last(), (QStringList{ "Copy", "Cut" }));
    // A right click on a row outside the selection selects it before the menu opens, so the
    // commands act on the row under the mouse.
    QCOMPARE(f.table->selectedRows, QList<int>{ 1 });

    setClipboard(QStringLiteral("<conditions><condition/></conditions>"));
    f.table->showContextMenu(QPoint(50, 3 * h + h / 2));
    // The add row has no condition to copy or cut, so pasting is its one command.
    QCOMPARE(recorder.menus.last(), QStringList{ "Paste" });

    // A right click on a selected row keeps the selection and copies both.
    f.table->selectedRows = { 0, 1 };
    // The recorder now returns the Copy action, so the table carries out the command after the
    // menu closes.
    recorder.choose = QStringLiteral("Copy");
    f.table->showContextMenu(QPoint(50, 2 * h + h / 2));
    QCOMPARE(recorder.menus.last(), (QStringList{ "Copy", "Cut", "Paste" }));
    // The search text ends in a bracket and so does not match the root element. The clipboard set
    // above has no match either, so the two hits come from the copy.
    QCOMPARE(clipboardText().count(QStringLiteral("<condition>")), 2);
}

void TestLogicEditTable::selectionFollowsConditions()
{
    Fixture f;
    for (const QString &value : { "a", "b", "c", "d" })
        f.addCondition(LogicTriggerHost, value);
    f.table->selectedRows = { 1, 3 };
    // Rows b and d were selected as 1 and 3. Deleting row 0 moves them up by one, and the
    // selection must become 0 and 2 to keep naming them.
    f.table->deleteElement(0);
    QCOMPARE(f.table->selectedRows, (QList<int>{ 0, 2 }));
    f.table->cutCopyConditions(false);
    QVERIFY(clipboardText().contains(QStringLiteral("<comparevalue>b</comparevalue>")));
    QVERIFY(clipboardText().contains(QStringLiteral("<comparevalue>d</comparevalue>")));

    // A selection naming rows past the end reads none of them.
    f.table->selectedRows = { 7, 1 };
    f.table->cutCopyConditions(true);
    QCOMPARE(f.values(), (QStringList{ "b", "d" }));
}

// Each text must be refused as a whole, both by the paste itself and by the check that decides
// whether Paste is offered.
void TestLogicEditTable::hostileClipboards_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not xml") << QStringLiteral("conditions, but no XML <");
    // More than 20 million characters, and a QString needs two bytes for each, so this row also
    // costs the test itself noticeable memory.
    QTest::newRow("20 MB of text") << QString(20 * 1024 * 1024, QLatin1Char('x'));
    QTest::newRow("nesting 10000") << deepText(10000);
    // Well-formed and with the right root, and a foreign child alone would be accepted as a
    // default condition. What gets this text refused is its depth.
    QTest::newRow("nesting 300") << deepText(300);
}

void TestLogicEditTable::hostileClipboards()
{
    QFETCH(QString, text);
    Fixture f;
    f.addCondition(LogicTriggerHost, QStringLiteral("a"));
    setClipboard(text);
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->pasteConditions();
    // A refused paste has to leave no trace: no signal and no added condition.
    QCOMPARE(edited.count(), 0);
    QCOMPARE(f.expression->conditions.size(), 1);
    MenuRecorder recorder;
    // With one condition the add row begins at twice the row height. Paste would be its only
    // entry, so no menu opening means that the clipboard was not accepted.
    f.table->showContextMenu(QPoint(50, 2 * f.table->rowHeight + 2));
    QCOMPARE(recorder.menus.size(), 0);
}

// ----- cell editors ---------------------------------------------------------------------------

void TestLogicEditTable::comparisonLists_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("comparisons");
    // Values of the comparison enumeration in the order the box offers them, which is not
    // ascending: position 3 holds 5, lower or equal.
    const QList<int> numbers{ 0, 1, 4, 5, 2, 3 };
    const QList<int> texts{ 0, 1, 6, 7, 9, 8, 10 };
    QTest::newRow("numbers") << int(LogicTriggerPan) << QString() << numbers;
    // Tags have no equal or unequal. That is why choosing this trigger in triggerChoice ends with
    // comparison 6 and not 0.
    QTest::newRow("tags") << int(LogicTriggerTags) << QString() << QList<int>{ 6, 7 };
    QTest::newRow("browser") << int(LogicTriggerBrowser) << QString() << QList<int>{ 0, 1 };
    QTest::newRow("projection") << int(LogicTriggerProjection) << QString() << QList<int>{ 0, 1 };
    QTest::newRow("host") << int(LogicTriggerHost) << QString() << QList<int>{ 0, 1, 6, 7, 8 };
    QTest::newRow("language") << int(LogicTriggerLanguage) << QString() << QList<int>{ 0, 1, 6, 7, 9, 8 };
    QTest::newRow("node id") << int(LogicTriggerNodeId) << QString() << QList<int>{ 0, 1, 10 };
    QTest::newRow("cloner tag") << int(LogicTriggerClonerTag) << QString() << QList<int>{ 0, 1, 10 };
    QTest::newRow("text variable") << int(LogicTriggerVariable) << "name" << texts;
    QTest::newRow("number variable") << int(LogicTriggerVariable) << "count" << numbers;
    // Placeholders differ by name: this one counts as a number and gets the numeric list, the next
    // one is treated as text.
    QTest::newRow("numeric placeholder") << int(LogicTriggerPlaceholder) << "$(hD1)" << numbers;
    QTest::newRow("other placeholder") << int(LogicTriggerPlaceholder) << "$(hs)" << texts;
    // An empty list stands for a cell without a comparison editor, not for a box without entries.
    QTest::newRow("truth") << int(LogicTriggerMouseOver) << QString() << QList<int>{};
    QTest::newRow("viewer mode") << int(LogicTriggerViewMode) << QString() << QList<int>{};
    QTest::newRow("poly mode") << int(LogicTriggerPolyMode) << QString() << QList<int>{};
    QTest::newRow("hotspot variable") << int(LogicTriggerVariable) << "spot" << QList<int>{};
    QTest::newRow("missing variable") << int(LogicTriggerVariable) << "gone" << QList<int>{};
}

void TestLogicEditTable::comparisonLists()
{
    QFETCH(int, trigger);
    QFETCH(QString, name);
    QFETCH(QList<int>, comparisons);
    Fixture f;
    // isVisible is false for a child as long as its window is hidden, so without this call each
    // visibility check for an opened editor would fail.
    f.window.show();
    SkinElementLogicCondition &c = f.addCondition(SkinElementLogicTrigger(trigger));
    // Both names are set because the trigger decides which of them is read.
    c.variableName = name;
    c.placeholderName = name;
    f.table->editCell(0, 1);
    QCOMPARE(f.table->comparisonBox->isVisible(), !comparisons.isEmpty());
    if (!comparisons.isEmpty())
        QCOMPARE(boxData(f.table->comparisonBox), comparisons);
}

void TestLogicEditTable::comparisonOutsideList()
{
    Fixture f;
    f.window.show();
    SkinElementLogicCondition &c = f.addCondition(LogicTriggerPlayerWidth);
    // A text comparison on a numeric trigger, as loaded data might contain. The box can't show it
    // and must not replace it silently.
    c.logicComparison = LogicComparisonContain;
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->editCell(0, 1);
    // No current entry is better than a wrong one: with index 0 the cell would claim equality, and
    // leaving it could write that.
    QCOMPARE(f.table->comparisonBox->currentIndex(), -1);
    focusOut(f.table->comparisonBox);
    QCOMPARE(c.logicComparison, LogicComparisonContain);
    QCOMPARE(edited.count(), 0);
    // Changing the index is enough to write the comparison and emit one signal; no focus change is
    // needed.
    f.table->comparisonBox->setCurrentIndex(3); // "<="
    QCOMPARE(c.logicComparison, LogicComparisonLowerEqual);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(f.table->comparisonBox->itemText(1), QString(QChar(0x2260)));
}

// One row per kind of value cell. The stored value matters as well as the trigger, since text that
// is no number turns a spin box into a line edit.
void TestLogicEditTable::valueEditors_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("editor"); // spin, line, box or none
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("shown");      // current text (spin: its value text without suffix)
    QTest::addColumn<QList<double>>("spin"); // decimals, minimum, maximum
    QTest::addColumn<QString>("suffix");
    const QStringList none;
    QTest::newRow("player width") << int(LogicTriggerPlayerWidth) << ""
                                  << "640"
                                  << "spin" << none << "640" << QList<double>{ 0, 0, 1000000 } << "";
    // The stored 400 exceeds the range, so the box shows its maximum of 360. The condition keeps
    // 400 until the editor is left, see writeBack.
    QTest::newRow("pan 400") << int(LogicTriggerPan) << ""
                             << "400"
                             << "spin" << none << "360.00" << QList<double>{ 2, -360, 360 } << "";
    QTest::newRow("tilt") << int(LogicTriggerTilt) << ""
                          << "10"
                          << "spin" << none << "10.00" << QList<double>{ 2, -90, 90 } << "";
    QTest::newRow("fov") << int(LogicTriggerFov) << ""
                         << "60"
                         << "spin" << none << "60.00" << QList<double>{ 2, 1, 179 } << "";
    QTest::newRow("zoom") << int(LogicTriggerZoom) << ""
                          << "2"
                          << "spin" << none << "2.00" << QList<double>{ 2, 1, 99 } << "";
    QTest::newRow("view state") << int(LogicTriggerViewState) << ""
                                << "3"
                                << "spin" << none << "3.00" << QList<double>{ 2, 1, 100 } << "";
    QTest::newRow("aspect ratio") << int(LogicTriggerPlayerAspectRatio) << ""
                                  << "1.5"
                                  << "spin" << none << "1.50" << QList<double>{ 2, 0.01, 100 } << "";
    QTest::newRow("hotspot x") << int(LogicTriggerHotspotXPos) << ""
                               << "50"
                               << "spin" << none << "50.00" << QList<double>{ 2, 0, 100 } << "%";
    // A numeric trigger may hold a placeholder instead of a number. A spin box would lose that
    // text, so the line edit opens.
    QTest::newRow("number as text") << int(LogicTriggerPlayerWidth) << ""
                                    << "$(x)"
                                    << "line" << none << "$(x)" << QList<double>{} << "";
    // Text other than true selects false in the box, and leaving the box then stores false, as the
    // end of valueEditors checks.
    QTest::newRow("truth abc") << int(LogicTriggerMouseOver) << ""
                               << "abc"
                               << "box" << QStringList{ "true", "false" } << "false" << QList<double>{} << "";
    QTest::newRow("truth true") << int(LogicTriggerMouseOver) << ""
                                << "true"
                                << "box" << QStringList{ "true", "false" } << "true" << QList<double>{} << "";
    QTest::newRow("viewer mode") << int(LogicTriggerViewMode) << ""
                                 << "1"
                                 << "box" << QStringList{ "Rotate Mode", "Move Mode" } << "Move Mode" << QList<double>{}
                                 << "";
    QTest::newRow("poly mode") << int(LogicTriggerPolyMode) << ""
                               << "3"
                               << "box"
                               << QStringList{ "Always Hidden", "Always Visible", "Show Current", "Show All",
                                               "Disabled" }
                               << "Show All" << QList<double>{} << "";
    // Entries are not sorted by stored number: 0 stands for Unknown at the end of the list, so a
    // box index can't be used as the value.
    QTest::newRow("os") << int(LogicTriggerOs) << ""
                        << "0"
                        << "box" << QStringList{ "Windows", "MacOS", "Linux", "iOS", "Android", "iPadOS", "Unknown" }
                        << "Unknown" << QList<double>{} << "";
    // An unknown number is appended as its own entry and selected. Without it the box would have
    // to show some other system and write that on leaving.
    QTest::newRow("os 9") << int(LogicTriggerOs) << ""
                          << "9"
                          << "box"
                          << QStringList{ "Windows", "MacOS", "Linux", "iOS", "Android", "iPadOS", "Unknown", "9" }
                          << "9" << QList<double>{} << "";
    QTest::newRow("browser 6") << int(LogicTriggerBrowser) << ""
                               << "6"
                               << "box"
                               << QStringList{ "Chrome",  "Firefox",       "Safari", "Edge", "Internet Explorer",
                                               "Unknown", "Oculus Browser" }
                               << "Oculus Browser" << QList<double>{} << "";
    QTest::newRow("theme") << int(LogicTriggerBrowserTheme) << ""
                           << "1"
                           << "box" << QStringList{ "Light", "Dark" } << "Dark" << QList<double>{} << "";
    // The stored number starts at -1 while the box index starts at 0, so the value 0 is the second
    // entry.
    QTest::newRow("sounds") << int(LogicTriggerSoundsPermitted) << ""
                            << "0"
                            << "box" << QStringList{ "Unknown", "Not Permitted", "Permitted" } << "Not Permitted"
                            << QList<double>{} << "";
    QTest::newRow("host") << int(LogicTriggerHost) << ""
                          << "example.org"
                          << "line" << none << "example.org" << QList<double>{} << "";
    QTest::newRow("tags") << int(LogicTriggerTags) << ""
                          << "a,b"
                          << "line" << none << "a,b" << QList<double>{} << "";
    QTest::newRow("cloner tag") << int(LogicTriggerClonerTag) << ""
                                << "t1"
                                << "line" << none << "t1" << QList<double>{} << "";
    // Projection has a comparison list but no value editor; the cell simply does not open.
    QTest::newRow("projection") << int(LogicTriggerProjection) << ""
                                << "4"
                                << "none" << none << "" << QList<double>{} << "";
    QTest::newRow("text variable") << int(LogicTriggerVariable) << "name"
                                   << "hi"
                                   << "line" << none << "hi" << QList<double>{} << "";
    QTest::newRow("number variable") << int(LogicTriggerVariable) << "count"
                                     << "2.5"
                                     << "spin" << none << "2.50" << QList<double>{ 2, -1000000, 1000000 } << "";
    QTest::newRow("number variable as text") << int(LogicTriggerVariable) << "count"
                                             << "$(*name)"
                                             << "line" << none << "$(*name)" << QList<double>{} << "";
    QTest::newRow("flag variable") << int(LogicTriggerVariable) << "flag"
                                   << "false"
                                   << "box" << QStringList{ "true", "false" } << "false" << QList<double>{} << "";
    // The variable exists, but its hotspot type has no value editor, so it behaves like the
    // missing variable below.
    QTest::newRow("hotspot variable") << int(LogicTriggerVariable) << "spot"
                                      << "x"
                                      << "none" << none << "" << QList<double>{} << "";
    QTest::newRow("missing variable") << int(LogicTriggerVariable) << "gone"
                                      << "x"
                                      << "none" << none << "" << QList<double>{} << "";
    QTest::newRow("alt") << int(LogicTriggerPlaceholder) << "$(alt)"
                         << "20000"
                         << "spin" << none << "10000.00" << QList<double>{ 2, -10000, 10000 } << "";
    QTest::newRow("hdg") << int(LogicTriggerPlaceholder) << "$(hdg)"
                         << "-10"
                         << "spin" << none << "-10.00" << QList<double>{ 2, -360, 360 } << "";
    // An x in place of the digit used in comparisonLists_data still gets the numeric range.
    QTest::newRow("hD numeric") << int(LogicTriggerPlaceholder) << "$(hDx)"
                                << "5"
                                << "spin" << none << "5.00" << QList<double>{ 2, 0, 999999 } << "";
    QTest::newRow("text placeholder") << int(LogicTriggerPlaceholder) << "$(hs)"
                                      << "Title"
                                      << "line" << none << "Title" << QList<double>{} << "";
}

void TestLogicEditTable::valueEditors()
{
    QFETCH(int, trigger);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, editor);
    QFETCH(QStringList, entries);
    QFETCH(QString, shown);
    QFETCH(QList<double>, spin);
    QFETCH(QString, suffix);
    Fixture f;
    f.window.show();
    SkinElementLogicCondition &c = f.addCondition(SkinElementLogicTrigger(trigger), value);
    c.variableName = name;
    c.placeholderName = name;
    // The spy starts before the editor opens, since filling it, even with a clamped value, must
    // not count as an edit.
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->editCell(0, 2);
    QCOMPARE(f.table->valueSpinBox->isVisible(), editor == QLatin1String("spin"));
    QCOMPARE(f.table->valueLineEdit->isVisible(), editor == QLatin1String("line"));
    QCOMPARE(f.table->valueBox->isVisible(), editor == QLatin1String("box"));
    QCOMPARE(edited.count(), 0);
    if (editor == QLatin1String("spin")) {
        QCOMPARE(f.table->valueSpinBox->decimals(), int(spin.at(0)));
        QCOMPARE(f.table->valueSpinBox->minimum(), spin.at(1));
        QCOMPARE(f.table->valueSpinBox->maximum(), spin.at(2));
        QCOMPARE(f.table->valueSpinBox->suffix(), suffix);
        // cleanText leaves the suffix out, so a percentage can be compared as the bare number
        // 50.00.
        QCOMPARE(f.table->valueSpinBox->cleanText(), shown);
        // Both flags are set while the spin box is open; writeBack checks that leaving the editor
        // clears them again.
        QVERIFY(f.table->numberEditor);
        QVERIFY(f.table->spinBoxShown);
    } else if (editor == QLatin1String("line")) {
        QCOMPARE(f.table->valueLineEdit->text(), shown);
    } else if (editor == QLatin1String("box")) {
        QCOMPARE(boxTexts(f.table->valueBox), entries);
        QCOMPARE(f.table->valueBox->currentText(), shown);
        QVERIFY(!f.table->valueBox->isEditable());
        // Leaving a box without a choice writes nothing but what it shows.
        focusOut(f.table->valueBox);
        // The row with abc is the exception: its box shows false, so false is written. In the
        // other box rows the shown entry matches the stored value, which therefore stays.
        QCOMPARE(c.compareValue, value == QLatin1String("abc") ? QStringLiteral("false") : value);
    }
}

// One spin box serves all numeric cells, so each opening has to set suffix and range anew.
// Otherwise the pan cell would inherit the percent sign and the range from 0 to 100.
void TestLogicEditTable::suffixDoesNotLinger()
{
    Fixture f;
    f.window.show();
    f.addCondition(LogicTriggerHotspotYPos, QStringLiteral("10"));
    f.addCondition(LogicTriggerPan, QStringLiteral("10"));
    f.table->editCell(0, 2);
    QCOMPARE(f.table->valueSpinBox->suffix(), QStringLiteral("%"));
    // Leaves the first cell properly before the next opens, so that its pending value goes to row
    // 0.
    focusOut(f.table->valueSpinBox);
    f.table->editCell(1, 2);
    QCOMPARE(f.table->valueSpinBox->suffix(), QString());
    QCOMPARE(f.table->valueSpinBox->minimum(), -360.0);

    // Language offers the codes and keeps typed text.
    SkinElementLogicCondition &language = f.addCondition(LogicTriggerLanguage, QStringLiteral("xx-Custom"));
    f.table->editCell(2, 2);
    QVERIFY(f.table->valueBox->isEditable());
    QVERIFY(f.table->valueBox->findText(QStringLiteral("de")) >= 0);
    QCOMPARE(f.table->valueBox->currentText(), QStringLiteral("xx-Custom"));
    // In an editable box this replaces the typed text, even though yy was not picked from the
    // list; leaving the box stores it as it stands.
    f.table->valueBox->setCurrentText(QStringLiteral("yy"));
    focusOut(f.table->valueBox);
    QCOMPARE(language.compareValue, QStringLiteral("yy"));
}

// The start is always player width, greater, 5. Each row gives the comparison and value expected
// after switching to another trigger.
void TestLogicEditTable::triggerChoice_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QString>("value");
    QTest::newRow("mouse over") << int(LogicTriggerMouseOver) << 0 << "true";
    // Equality is not available for tags, so the first entry of their own list becomes the
    // comparison.
    QTest::newRow("tags") << int(LogicTriggerTags) << 6 << "";
    // Starting at 0 would lie below the zoom range, whose minimum is 1.
    QTest::newRow("zoom") << int(LogicTriggerZoom) << 0 << "1";
    QTest::newRow("aspect ratio") << int(LogicTriggerPlayerAspectRatio) << 0 << "1";
    // The one row where the old 5 survives; the comparison is reset all the same.
    QTest::newRow("view state keeps") << int(LogicTriggerViewState) << 0 << "5";
    QTest::newRow("host") << int(LogicTriggerHost) << 0 << "";
    QTest::newRow("poly mode") << int(LogicTriggerPolyMode) << 0 << "0";
    QTest::newRow("browser") << int(LogicTriggerBrowser) << 0 << "1";
    QTest::newRow("sounds") << int(LogicTriggerSoundsPermitted) << 0 << "-1";
    QTest::newRow("pan") << int(LogicTriggerPan) << 0 << "0";
}

void TestLogicEditTable::triggerChoice()
{
    QFETCH(int, chosen);
    QFETCH(int, comparison);
    QFETCH(QString, value);
    Fixture f;
    f.window.show();
    SkinElementLogicCondition &c = f.addCondition(LogicTriggerPlayerWidth, QStringLiteral("5"));
    c.logicComparison = LogicComparisonGreater;
    f.table->editCell(0, 0);
    // The menu is still open when editCell returns, so the test can go on and trigger an entry
    // itself.
    QVERIFY(f.table->triggerMenu->isVisible());
    QAction *entry = nullptr;
    // Searches the submenus too. Entries that open a submenu are passed over, because missing data
    // reads as 0 and could be taken for a trigger number.
    for (QAction *action : f.table->triggerMenu->findChildren<QAction *>()) {
        if (action->data().toInt() == chosen && !action->menu())
            entry = action;
    }
    // Tags, for example, is in none of the menus listed in triggerMenu. An entry made by the
    // table's own helper is wired like the regular ones.
    if (!entry) // triggers the menu does not offer
        entry = f.table->addTriggerActionToMenu(f.table->triggerMenu, SkinElementLogicTrigger(chosen), QString());
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    entry->trigger();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(int(c.logicTrigger), chosen);
    QCOMPARE(int(c.logicComparison), comparison);
    QCOMPARE(c.compareValue, value);
}

void TestLogicEditTable::sameTriggerDoesNothing()
{
    Fixture f;
    // Value and comparison both differ from the defaults, so an unwanted reset would be visible.
    SkinElementLogicCondition &c = f.addCondition(LogicTriggerPan, QStringLiteral("33"));
    c.logicComparison = LogicComparisonGreater;
    // Makes row 0 the row that the menu entries act on.
    f.table->editCell(0, 0);
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->viewMenu->actions().at(0)->trigger(); // Pan
    QCOMPARE(edited.count(), 0);
    QCOMPARE(c.compareValue, QStringLiteral("33"));
    QCOMPARE(c.logicComparison, LogicComparisonGreater);
}

void TestLogicEditTable::otherVariableResetsValue()
{
    Fixture f;
    SkinElementLogicCondition &c = f.addCondition(LogicTriggerVariable, QStringLiteral("7"));
    c.variableName = QStringLiteral("count");
    f.table->editCell(0, 0);
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->variablesMenu->actions().at(1)->trigger(); // the same variable
    QCOMPARE(edited.count(), 0);
    // The trigger stays a variable, but 7 makes no sense for a truth value. Changing the variable
    // therefore resets the value to one that fits the new type, here true, and to empty text for
    // name below.
    f.table->variablesMenu->actions().at(2)->trigger(); // flag
    QCOMPARE(edited.count(), 1);
    QCOMPARE(c.variableName, QStringLiteral("flag"));
    QCOMPARE(c.compareValue, QStringLiteral("true"));
    f.table->variablesMenu->actions().at(0)->trigger(); // name (text)
    QCOMPARE(c.variableName, QStringLiteral("name"));
    QCOMPARE(c.compareValue, QString());

    // A variable gone since the menu was built changes only trigger and comparison.
    c.logicTrigger = LogicTriggerPan;
    c.compareValue = QStringLiteral("9");
    // takeAt hands the variable over to the caller, so it has to be deleted here. The menu keeps
    // its four entries, so action 1 still stands for count although the model's index 1 is now
    // flag.
    delete f.model->variables.takeAt(1); // count
    f.table->variablesMenu->actions().at(1)->trigger();
    QCOMPARE(c.logicTrigger, LogicTriggerVariable);
    // The lookup finds no variable called count, so name and value stay as they were while the
    // trigger has already changed.
    QCOMPARE(c.variableName, QStringLiteral("name"));
    QCOMPARE(c.compareValue, QStringLiteral("9"));

    // Placeholders take the name from the entry; numeric ones start at "0.0".
    QAction *hs = f.table->triggerMenu->actions().at(7)->menu()->actions().at(0)->menu()->actions().at(0);
    hs->trigger();
    QCOMPARE(c.placeholderName, QStringLiteral("$(hs)"));
    QCOMPARE(c.compareValue, QString());
}

// A negative typed value means that nothing is typed and the editor is just opened and left.
void TestLogicEditTable::writeBack_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("signalCount");
    QTest::newRow("12.5") << int(LogicTriggerPan) << "0" << 12.5 << "12.5" << 1;
    // Numbers are written in short general notation, so a million becomes 1e+06 and not 1000000.
    QTest::newRow("1e+06") << int(LogicTriggerPlayerWidth) << "0" << 1000000.0 << "1e+06" << 1;
    // Opening and leaving is enough to change the condition: the box clamps 400 to 360, and the
    // differing text is stored with one signal.
    QTest::newRow("pan 400 stored as 360") << int(LogicTriggerPan) << "400" << -1.0 << "360" << 1;
    // Old and new are compared as text. 5.0 and 5 are the same number, but the rewritten text
    // differs, so an edit is reported.
    QTest::newRow("5.0 equals 5 as text only") << int(LogicTriggerPan) << "5.0" << 5.0 << "5" << 1;
    QTest::newRow("unchanged") << int(LogicTriggerPan) << "5" << 5.0 << "5" << 0;
}

void TestLogicEditTable::writeBack()
{
    QFETCH(int, trigger);
    QFETCH(QString, stored);
    QFETCH(double, typed);
    QFETCH(QString, written);
    QFETCH(int, signalCount);
    Fixture f;
    f.window.show();
    SkinElementLogicCondition &c = f.addCondition(SkinElementLogicTrigger(trigger), stored);
    f.table->editCell(0, 2);
    if (typed >= 0)
        f.table->valueSpinBox->setValue(typed);
    // Created after the typing, so the count covers what leaving the editor does.
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    focusOut(f.table->valueSpinBox);
    QCOMPARE(c.compareValue, written);
    QCOMPARE(edited.count(), signalCount);
    QVERIFY(!f.table->spinBoxShown);
    QVERIFY(!f.table->numberEditor);
}

void TestLogicEditTable::clickIntoOtherCellWritesOldRow()
{
    Fixture f;
    SkinElementLogicCondition &first = f.addCondition(LogicTriggerHost, QStringLiteral("a"));
    SkinElementLogicCondition &second = f.addCondition(LogicTriggerHost, QStringLiteral("b"));
    f.window.show();
    f.window.activateWindow();
    // The test relies on real focus changes, which need an active window; without one hasFocus
    // would be false.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.table->editCell(0, 2);
    QVERIFY(f.table->valueLineEdit->hasFocus());
    f.table->valueLineEdit->setText(QStringLiteral("typed"));
    // The click takes the focus from the open editor. Its text must be written while the table
    // still remembers row 0; if editRow changed first, the text would land in the second
    // condition.
    QTest::mouseClick(f.table, Qt::LeftButton, {}, f.table->cellRect(1, 2).center());
    QCOMPARE(first.compareValue, QStringLiteral("typed"));
    QCOMPARE(second.compareValue, QStringLiteral("b"));
    QCOMPARE(f.table->editRow, 1);
}

void TestLogicEditTable::noContextMenuInEditors()
{
    Fixture f;
    f.addCondition(LogicTriggerHost, QStringLiteral("a"));
    f.addCondition(LogicTriggerPan, QStringLiteral("1"));
    f.window.show();
    MenuRecorder recorder;
    for (int row : { 0, 1 }) {
        f.table->editCell(row, 2);
        // The cast gives both branches a common type, as a line edit and a spin box pointer do not
        // convert to each other.
        QWidget *editor = row == 0 ? static_cast<QWidget *>(f.table->valueLineEdit) : f.table->valueSpinBox;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(editor, &event);
        QVERIFY(editor->isVisible());
    }
    // Two checks are needed: the recorder sees menus the table opens through the handler, while
    // the popup query catches an editor's built-in menu that bypasses it.
    QCOMPARE(recorder.menus.size(), 0);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestLogicEditTable::placeholderIntoOpenSpinBox()
{
    Fixture f;
    f.window.show();
    SkinElementLogicCondition &c = f.addCondition(LogicTriggerPan, QStringLiteral("10"));
    f.table->editCell(0, 2);
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->slotInsertPlaceholder(QStringLiteral("$(ap)"));
    // A number box can't hold a placeholder, so the text goes straight into the condition and the
    // box closes. Its old 10 must not be written back afterwards.
    QCOMPARE(c.compareValue, QStringLiteral("$(ap)"));
    QCOMPARE(edited.count(), 1);
    QVERIFY(!f.table->valueSpinBox->isVisible());

    // Without a spin box the text waits for the editor's own write-back.
    SkinElementLogicCondition &host = f.addCondition(LogicTriggerHost, QStringLiteral("h"));
    f.table->editCell(1, 2);
    f.table->slotInsertPlaceholder(QStringLiteral("$(hs)"));
    // The line edit has the new text, but the condition keeps h until the editor is left.
    QCOMPARE(host.compareValue, QStringLiteral("h"));
    focusOut(f.table->valueLineEdit);
    QCOMPARE(host.compareValue, QStringLiteral("$(hs)"));
}

void TestLogicEditTable::operationCell()
{
    Fixture f;
    f.window.show();
    SkinElementLogicCondition &first = f.addCondition(LogicTriggerHost, QStringLiteral("a"));
    f.addCondition(LogicTriggerHost, QStringLiteral("b"));
    // The last row has no following condition to join, so its operator cell does not open.
    f.table->editCell(1, 3);
    QVERIFY(!f.table->operationBox->isVisible());
    QSignalSpy edited(f.table, &LogicEditTable::signalEdited);
    f.table->editCell(0, 3);
    QVERIFY(f.table->operationBox->isVisible());
    QCOMPARE(edited.count(), 0);
    // Entry 1 is Or; as with the comparison box, changing the index writes at once.
    f.table->operationBox->setCurrentIndex(1);
    QCOMPARE(first.logicOperator, LogicOperatorOr);
    QCOMPARE(edited.count(), 1);

    // Truth values, Viewer Mode and Poly Mode open no comparison editor.
    f.addCondition(LogicTriggerMouseOver, QStringLiteral("true"));
    f.table->editCell(2, 1);
    QVERIFY(!f.table->comparisonBox->isVisible());
}

// Supplies main with an application object, which widgets require. The include below it is needed
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLogicEditTable)
#include "tst_logicedittable.moc"
