// The placeholders menu: its groups, the skin's variables with their icons, the Cloner
// submenu by the nearest enclosing cloner, and insertion into the text dialog.
#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "support/skintestutil.h"
#include "support/widgetstesting.h"
#include "widgets/placeholdersmenu.h"
#include "widgets/zvhtmledit.h"
#include "widgets/zvmultilineinputdialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// One placeholder: key is the part between "$(" and ")", description is the label in front of it.
// Both point to string literals, which live as long as the program, so nothing has to free them.
struct Row
{
    const char *key;
    const char *description;
};

// The groups as the project's start-up routine fills them.
const QList<QList<Row>> groups = {
    { { "b", "bytes loaded" },
      { "t", "bytes total" },
      { "B", "kilo bytes loaded" },
      { "T", "kilo bytes total" },
      { "p", "percentage loaded" } },
    { { "ap", "current pan angle" },
      { "at", "current tilt angle" },
      { "az", "current zoom" },
      { "col", "current column" },
      { "row", "current row" },
      { "state", "current state" } },
    { { "hs", "hotspot title" },
      { "hd", "hotspot description" },
      { "hu", "hotspot URL" },
      { "ht", "hotspot target" },
      { "hc", "hotspot custom image url" },
      { "hid", "hotspot id" },
      { "hSid", "hotspot skin id" },
      { "r", "player base path" } },
    { { "ut", "user data title" },
      { "ud", "user data description" },
      { "ua", "user data author" },
      { "ue", "user data date/time" },
      { "uc", "user data copyright" },
      { "us", "user data source" },
      { "ui", "user data information" },
      { "uo", "user data comment" } },
    {},
    { { "cols", "columns" }, { "rows", "rows" }, { "states", "states" } },
};

// Keeps the order of the rows, because the submenus are later compared with the groups entry by
// entry.
QStringList keys(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &row : rows)
        out << QString::fromLatin1(row.key);
    return out;
}

// Fills the vocabulary that the menus read. The name map gives each key its description, while the
// lists decide which keys a submenu shows and in what order. It has to run before the first menu
// is built.
void installVocabulary()
{
    // A vocabulary that is already installed is left as it is.
    if (zvProjectVocabularyInstalled())
        return;
    ZvProjectVocabulary vocabulary;
    vocabulary.placeholderMap.insert(PlaceholderHotspotTitle, "hs");
    for (const QList<Row> &group : groups)
        for (const Row &row : group)
            vocabulary.placeholderNameMap.insert(row.key, row.description);
    // The cloner keys have descriptions here but no rows in groups, whose fifth entry is empty
    // because the Cloner submenu starts out empty.
    vocabulary.placeholderNameMap.insert("ctag", "cloner tag/id");
    vocabulary.placeholderNameMap.insert("ctitle", "cloner title");
    vocabulary.placeholderNameMap.insert("cdesc", "cloner description");
    // This key has a name but is in none of the lists. groups() compares the Position entries
    // exactly, so the test fails if a name alone is enough to create an entry.
    vocabulary.placeholderNameMap.insert("af", "current field of view");
    vocabulary.loadingPlaceholderList = keys(groups[0]);
    vocabulary.positionPlaceholderList = keys(groups[1]);
    vocabulary.hotspotsPlaceholderList = keys(groups[2]);
    vocabulary.userdataPlaceholderList = keys(groups[3]);
    vocabulary.objectPlaceholderList = keys(groups[5]);
    vocabulary.hotspotsClonerPlaceholderList = { "ctag", "ctitle", "cdesc" };
    // Translations have no "cdesc", so this list is one shorter than the hotspots one.
    // cloner_data() expects two entries against three.
    vocabulary.translationsClonerPlaceholderList = { "ctag", "ctitle" };
    zvInstallProjectVocabulary(vocabulary);
}

// Returns an empty skin ready for elements and variables. The model is handed its own shared
// pointer in a second step, since that pointer can't exist before the object does.
QSharedPointer<SkinModel2> newModel()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    return model;
}

// T picks the concrete element type, while the result is the base type so that it can serve as the
// parent of the next element. The cast to Skin shares the reference count with the caller's
// pointer.
template <typename T>
QSharedPointer<SkinElement> add(const QSharedPointer<SkinModel2> &model, const QSharedPointer<SkinElement> &parent,
                                const QString &id)
{
    return addNew<T>(model.staticCast<Skin>(), parent, id);
}

// The static_cast has no run-time check; it holds because the element was created as a
// SkinElementCloner one line earlier.
QSharedPointer<SkinElement> addCloner(const QSharedPointer<SkinModel2> &model,
                                      const QSharedPointer<SkinElement> &parent, const QString &id,
                                      SkinElementClonerSource source)
{
    QSharedPointer<SkinElement> cloner = add<SkinElementCloner>(model, parent, id);
    static_cast<SkinElementCloner *>(cloner.data())->clonerSource = source;
    return cloner;
}

// Appends at the end, so the order of the calls is the order in which variables() expects the menu
// entries.
void addVariable(const QSharedPointer<SkinModel2> &model, const QString &name, SkinVariablePropertyType type)
{
    auto *variable = new SkinVariable;
    variable->name = name;
    variable->propertyType = type;
    model->variables.append(variable);
}

// Joins the visible label and the stored data, so one comparison covers both what the user reads
// and what gets inserted, as in "bytes loaded: $(b) => $(b)".
QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions())
        out << action->text() + " => " + action->data().toString();
    return out;
}

// QIcon has no comparison operator, so icons are compared by their pixels, brought to one
// requested size and one format.
QImage iconImage(const QIcon &icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

// Builds the menu from small skins made in memory, then reads its submenus back through their
// actions. The vocabulary and settings from initTestCase() are shared, while each test makes its
// own model and menu. The Cloner tests set the active element first and then call
// enableClonerPlaceholders(), because the submenu is filled by that call. The last test follows a
// triggered entry into the editors of the text dialog.
class TestPlaceholdersMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void groups();
    void variables();
    void documentGone();
    void cloner_data();
    void cloner();
    void clonerWithoutActiveElement();
    void signalling();
    void insertIntoDialog();

private:
    // The scoped pointer deletes the settings together with the test object, so no
    // cleanupTestCase() is needed.
    QScopedPointer<TestSettingsScope> m_settings;
};

void TestPlaceholdersMenu::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    installVocabulary();
}

void TestPlaceholdersMenu::groups()
{
    PlaceholdersMenu menu(newModel());
    QStringList titles;
    for (const QAction *action : menu.actions())
        titles << action->text();
    QCOMPARE(titles, (QStringList{ "Loading", "Position", "Hotspots", "User Data", "Cloner", "Object", "Variables" }));
    // The same order as the titles above and as the groups list; the loop uses one index for all
    // three.
    const QList<QMenu *> submenus{ menu.loadingMenu, menu.positionMenu, menu.hotspotsMenu, menu.userDataMenu,
                                   menu.clonerMenu,  menu.objectMenu,   menu.variablesMenu };
    for (int i = 0; i < submenus.size(); ++i) {
        QCOMPARE(menu.actions().at(i)->menu(), submenus.at(i));
        QStringList expected;
        // The leading :: is needed because inside this method the plain name groups means the
        // method itself. value() returns an empty list for an index past the end, so Variables at
        // 6 is expected to be empty just like Cloner at 4.
        for (const Row &row : ::groups.value(i))
            expected << QStringLiteral("%1: $(%2) => $(%2)").arg(QString::fromLatin1(row.description), row.key);
        QCOMPARE(texts(submenus.at(i)), expected);
        // The entries belong to the outer menu, not to the submenu that shows them. QMenu::clear()
        // deletes only actions that the cleared menu owns, so clearing a submenu would take such
        // entries out without deleting them.
        for (QAction *action : submenus.at(i)->actions())
            QCOMPARE(action->parent(), &menu);
    }
    QCOMPARE(texts(menu.hotspotsMenu).first(), QString("hotspot title: $(hs) => $(hs)"));
    // Cloner waits for enableClonerPlaceholders; an empty skin gives an empty, enabled Variables menu.
    QVERIFY(menu.clonerMenu->isEnabled());
    QVERIFY(menu.variablesMenu->isEnabled());
    QVERIFY(menu.variablesMenu->isEmpty());
}

void TestPlaceholdersMenu::variables()
{
    QSharedPointer<SkinModel2> model = newModel();
    addVariable(model, "score", VariablePropertyTypeHotspot);
    addVariable(model, "plain", VariablePropertyTypeNone);
    addVariable(model, "author", VariablePropertyTypeUserData);
    addVariable(model, "spin", VariablePropertyTypeAnimation);
    PlaceholdersMenu menu(model);
    QCOMPARE(texts(menu.variablesMenu),
             (QStringList{ "Variable - score: $(*score) => $(*score)", "Variable - plain: $(*plain) => $(*plain)",
                           "Variable - author: $(*author) => $(*author)", "Variable - spin: $(*spin) => $(*spin)" }));
    const QList<QAction *> entries = menu.variablesMenu->actions();
    // Matches the entries by index: hotspot, no type, user data, animation. The second one is
    // expected to have no icon.
    const QStringList icons{ ":/images/Tool_PointHS.png", "", ":/images/Toolbar_UserData.png",
                             ":/images/Toolbar_Animation.png" };
    for (int i = 0; i < entries.size(); ++i) {
        QVERIFY(entries[i]->isIconVisibleInMenu());
        if (icons[i].isEmpty()) {
            QVERIFY(entries[i]->icon().isNull());
        } else {
            // If the resource were missing, both icons would render as empty images and compare
            // equal, so the file is first shown to load.
            QVERIFY2(!QImage(icons[i]).isNull(), qPrintable(icons[i]));
            QCOMPARE(iconImage(entries[i]->icon()), iconImage(QIcon(icons[i])));
        }
    }
    // A type value without an icon of its own gives a null icon.
    QVERIFY(PlaceholdersMenu::getVariableIcon(SkinVariablePropertyType(9)).isNull());
    // The three drawings differ from each other.
    QVERIFY(QImage(icons[0]) != QImage(icons[2]));
    QVERIFY(QImage(icons[2]) != QImage(icons[3]));

    // A refill follows the document's current order.
    model->variables.move(3, 0);
    menu.initVariablesPlaceholders();
    QCOMPARE(menu.variablesMenu->actions().first()->data().toString(), QString("$(*spin)"));
    // Still 4 entries: the refill replaces the old ones. Appending to them would give 8.
    QCOMPARE(menu.variablesMenu->actions().size(), 4);
}

void TestPlaceholdersMenu::documentGone()
{
    QSharedPointer<SkinModel2> model = newModel();
    addVariable(model, "score", VariablePropertyTypeHotspot);
    PlaceholdersMenu menu(model);
    // Gives up the test's only pointer to the document. The refill that follows must neither crash
    // nor empty the submenu, which keeps the entry it already had.
    model.reset();
    menu.initVariablesPlaceholders();
    QCOMPARE(texts(menu.variablesMenu), QStringList{ "Variable - score: $(*score) => $(*score)" });
    // A menu can also be built without a document. Variables is then empty, but the fixed groups
    // come from the vocabulary, so the eight hotspot rows are still there.
    PlaceholdersMenu none{ QSharedPointer<SkinModel2>() };
    QVERIFY(none.variablesMenu->isEmpty());
    QCOMPARE(none.hotspotsMenu->actions().size(), 8);
}

// Each row describes a nesting of elements and the state of the Cloner submenu that it must lead
// to. "enabled" and "entries" are separate columns because the submenu can be enabled and still
// empty.
void TestPlaceholdersMenu::cloner_data()
{
    QTest::addColumn<QList<int>>("chain"); // sources from the outermost cloner in; -1 a container
    // True makes the innermost element of the chain the active one; false puts a text element
    // inside it and makes that active.
    QTest::addColumn<bool>("activeIsLast");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("entries");

    const QStringList hotspots{ "$(ctag)", "$(ctitle)", "$(cdesc)" };
    QTest::newRow("hotspots cloner") << QList<int>{ ElementClonerSourceHotspots } << false << true << hotspots;
    QTest::newRow("translations cloner") << QList<int>{ ElementClonerSourceTranslations } << false << true
                                         << QStringList{ "$(ctag)", "$(ctitle)" };
    // Table and floor-plan cloners enable the submenu without adding entries, while a nodes cloner
    // leaves it disabled.
    QTest::newRow("table cloner") << QList<int>{ ElementClonerSourceTable } << false << true << QStringList();
    QTest::newRow("floor-plan cloner") << QList<int>{ ElementClonerSourceFloorplans } << false << true << QStringList();
    QTest::newRow("nodes cloner") << QList<int>{ ElementClonerSourceNodes } << false << false << QStringList();
    QTest::newRow("no cloner") << QList<int>{ -1 } << false << false << QStringList();
    // The search starts at the parent of the active element. A cloner that is itself active
    // doesn't count, and above this one there is only the root.
    QTest::newRow("cloner itself") << QList<int>{ ElementClonerSourceHotspots } << true << false << QStringList();
    // The nearest cloner decides alone. The inner nodes cloner disables the submenu, although the
    // outer hotspots cloner would have filled it.
    QTest::newRow("inner nodes in outer hotspots")
        << QList<int>{ ElementClonerSourceHotspots, ElementClonerSourceNodes } << false << false << QStringList();
    QTest::newRow("inner hotspots in outer nodes")
        << QList<int>{ ElementClonerSourceNodes, ElementClonerSourceHotspots } << false << true << hotspots;
    // A container is no cloner, so the search passes through it to the translations cloner above.
    QTest::newRow("container between") << QList<int>{ ElementClonerSourceTranslations, -1 } << false << true
                                       << QStringList{ "$(ctag)", "$(ctitle)" };
    // The active table cloner is skipped as the starting point, so the hotspots cloner around it
    // supplies the three entries.
    QTest::newRow("inner cloner itself in outer hotspots")
        << QList<int>{ ElementClonerSourceHotspots, ElementClonerSourceTable } << true << true << hotspots;
}

void TestPlaceholdersMenu::cloner()
{
    QFETCH(QList<int>, chain);
    QFETCH(bool, activeIsLast);
    QFETCH(bool, enabled);
    QFETCH(QStringList, entries);

    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> parent = model->root;
    // Each element becomes the parent of the next. For { Translations, -1 } level0 is a cloner
    // under the root, level1 a container inside it, and parent ends at level1, where the text
    // element is then added.
    for (int i = 0; i < chain.size(); ++i) {
        const QString id = QStringLiteral("level%1").arg(i);
        parent = chain[i] < 0 ? add<SkinElementContainer>(model, parent, id)
                              : addCloner(model, parent, id, SkinElementClonerSource(chain[i]));
    }
    model->activeElement = activeIsLast ? parent : add<SkinElementText>(model, parent, "text");

    PlaceholdersMenu menu(model);
    // Reads the active element at the time of the call, so it has to come after the assignment
    // above. The constructor alone leaves the submenu empty.
    menu.enableClonerPlaceholders(model);
    QCOMPARE(menu.clonerMenu->isEnabled(), enabled);
    QStringList data;
    for (const QAction *action : menu.clonerMenu->actions())
        data << action->data().toString();
    QCOMPARE(data, entries);
    if (!entries.isEmpty())
        QCOMPARE(menu.clonerMenu->actions().first()->text(), QString("cloner tag/id: $(ctag)"));
}

void TestPlaceholdersMenu::clonerWithoutActiveElement()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> cloner = addCloner(model, model->root, "c", ElementClonerSourceHotspots);
    model->activeElement = add<SkinElementText>(model, cloner, "t");
    PlaceholdersMenu menu(model);
    menu.enableClonerPlaceholders(model);
    QCOMPARE(menu.clonerMenu->actions().size(), 3);
    // A QPointer turns null when its object is destroyed, so it can tell a deleted action from one
    // that was merely taken out of the submenu.
    QPointer<QAction> old = menu.clonerMenu->actions().first();
    // The text element stays in the skin; it just isn't active any more. Without an active element
    // the submenu must be emptied and disabled, not left as it was.
    model->activeElement.reset();
    menu.enableClonerPlaceholders(model);
    QVERIFY(menu.clonerMenu->isEmpty());
    QVERIFY(!menu.clonerMenu->isEnabled());
    QVERIFY(old.isNull()); // the entries went with the refill
    // And back inside: enabled and filled again.
    model->activeElement = model->root->children.first()->children.first();
    // The first child of the root is the cloner and its first child is the text, so the same
    // element as at the start is active again. The earlier disabling must not stick.
    menu.enableClonerPlaceholders(model);
    QVERIFY(menu.clonerMenu->isEnabled());
    QCOMPARE(menu.clonerMenu->actions().size(), 3);
}

void TestPlaceholdersMenu::signalling()
{
    PlaceholdersMenu menu(newModel());
    QSignalSpy spy(&menu, &PlaceholdersMenu::insertPlaceholder);
    // Index 2 of the user data group, after "ut" and "ud", is "ua". The signal carries the whole
    // "$(ua)", ready to be inserted.
    menu.userDataMenu->actions().at(2)->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QString("$(ua)"));
    // A direct call, or a sender that is no entry, emits nothing.
    QVERIFY(QMetaObject::invokeMethod(&menu, "slotEmitInsertPlaceholder"));
    QTimer timer;
    // Here the slot does have a sender, but it is a timer and not a menu entry. The string-based
    // connect looks the slot up by name at run time, so renaming the slot would not be noticed by
    // the compiler.
    connect(&timer, SIGNAL(timeout()), &menu, SLOT(slotEmitInsertPlaceholder()));
    timer.setSingleShot(true);
    timer.start(0);
    // A timer of 0 ms fires only once the event loop runs, so without this wait the count would be
    // checked before the slot was called.
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);
    // The declared order of the meta-object methods.
    const QMetaObject *meta = menu.metaObject();
    // methodOffset() is where the class's own methods begin, so those inherited from QMenu are
    // left out. moc lists signals before slots, each in declared order; adding, renaming or moving
    // one changes this list.
    QStringList methods;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        methods << QString::fromLatin1(meta->method(i).name());
    QCOMPARE(methods, (QStringList{ "insertPlaceholder", "initVariablesPlaceholders", "slotEmitInsertPlaceholder" }));
}

void TestPlaceholdersMenu::insertIntoDialog()
{
    QSharedPointer<SkinModel2> model = newModel();
    addVariable(model, "score", VariablePropertyTypeNone);
    QSharedPointer<SkinElement> cloner = addCloner(model, model->root, "c", ElementClonerSourceHotspots);
    // Must be set before addPlaceholdersMenuButton(), because the Cloner submenu is filled during
    // that call.
    model->activeElement = add<SkinElementText>(model, cloner, "t");

    ZvMultiLineInputDialog dialog(nullptr, "Enter Text", "Text:", "ab", false, false);
    dialog.addPlaceholdersMenuButton(model);
    QVERIFY(dialog.placeholdersButton);
    QCOMPARE(dialog.placeholdersButton->toolTip(), QString("Insert Placeholder"));
    QCOMPARE(dialog.placeholdersButton->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(dialog.placeholdersButton->menu(), dialog.placeholdersMenu());
    QVERIFY(!dialog.placeholdersButton->icon().isNull());
    QCOMPARE(dialog.buttonRow->itemAt(0)->widget(), dialog.placeholdersButton);
    // The Cloner submenu was filled for the active element at once.
    QCOMPARE(dialog.placeholdersMenu()->clonerMenu->actions().size(), 3);

    // textCursor() returns a copy, so moving it has no effect on the editor until it is set again.
    // Position 1 lies between "a" and "b", which gives "a$(hs)b".
    QTextCursor cursor = dialog.plainTextEdit->textCursor();
    cursor.setPosition(1);
    dialog.plainTextEdit->setTextCursor(cursor);
    dialog.placeholdersMenu()->hotspotsMenu->actions().first()->trigger();
    QCOMPARE(dialog.plainTextEdit->toPlainText(), QString("a$(hs)b"));

    // Tab 1 holds the visual editor, which by now has taken over "a$(hs)b" from the plain one.
    dialog.tabs->setCurrentIndex(1);
    QTextCursor visual = dialog.htmlEdit->textEdit->textCursor();
    visual.setPosition(1);
    dialog.htmlEdit->textEdit->setTextCursor(visual);
    dialog.placeholdersMenu()->variablesMenu->actions().first()->trigger();
    QCOMPARE(dialog.htmlEdit->textEdit->toPlainText(), QString("a$(*score)$(hs)b"));
    // The entry goes to the editor of the current tab alone, so the plain text still lacks
    // "$(*score)".
    QCOMPARE(dialog.plainTextEdit->toPlainText(), QString("a$(hs)b"));
}

QTEST_MAIN(TestPlaceholdersMenu)
#include "tst_placeholdersmenu.moc"
