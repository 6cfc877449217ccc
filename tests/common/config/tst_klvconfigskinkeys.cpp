// Keys of the skin root, its sounds, variables, files and colours, and of
// actions, modifiers, logic blocks, expressions and conditions.
#include "config/klvconfigskin.h"
#include "config/klvconfigskinelementaction.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "config/klvconfigskinelementmodifier.h"
#include "config/klvconfigskinexternalfile.h"
#include "config/klvconfigskinexternalizedcolor.h"
#include "config/klvconfigskinexternalizedsubcolor.h"
#include "config/klvconfigskinlocalfile.h"
#include "config/klvconfigskinsound.h"
#include "config/klvconfigskinvariable.h"

#include <QDomDocument>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A node of the named class over a fresh element of its own document.
struct Scratch
{
    // Declared before node so that it is destroyed after it: members go in reverse order, and the
    // node holds an element that belongs to this document.
    QDomDocument doc;
    // Stays null when the class name matches none of the branches below. The tests dereference it
    // without a check, so a class name used in a data table needs a branch in the constructor.
    std::unique_ptr<ZvConfigNode> node;

    // The element is attached to the document before the node is built on it. QDomElement is a
    // shared handle, so the node, setKey and keyElement all work on the same root element, and a
    // change made through one is visible to the others.
    explicit Scratch(const QString &cls)
    {
        // The tag is "node" whatever the class, so the tests cover the child keys and do not
        // depend on the real tag name of a skin element.
        QDomElement e = doc.createElement(QStringLiteral("node"));
        doc.appendChild(e);
        if (cls == QLatin1String("skin"))
            node = std::make_unique<KlvConfigSkin>(e);
        else if (cls == QLatin1String("sound"))
            node = std::make_unique<KlvConfigSkinSound>(e);
        else if (cls == QLatin1String("variable"))
            node = std::make_unique<KlvConfigSkinVariable>(e);
        else if (cls == QLatin1String("externalfile"))
            node = std::make_unique<KlvConfigSkinExternalFile>(e);
        else if (cls == QLatin1String("localfile"))
            node = std::make_unique<KlvConfigSkinLocalFile>(e);
        else if (cls == QLatin1String("externalizedcolor"))
            node = std::make_unique<KlvConfigSkinExternalizedColor>(e);
        else if (cls == QLatin1String("subcolor"))
            node = std::make_unique<KlvConfigSkinExternalizedSubColor>(e);
        else if (cls == QLatin1String("action"))
            node = std::make_unique<KlvConfigSkinElementAction>(e);
        else if (cls == QLatin1String("modifier"))
            node = std::make_unique<KlvConfigSkinElementModifier>(e);
        else if (cls == QLatin1String("logicblock"))
            node = std::make_unique<KlvConfigSkinElementLogic>(e);
        else if (cls == QLatin1String("expression"))
            node = std::make_unique<KlvConfigSkinElementLogicExpression>(e);
        else if (cls == QLatin1String("condition"))
            node = std::make_unique<KlvConfigSkinElementLogicCondition>(e);
    }
    // Plants raw text behind the node's back, as if it had been loaded from a file. It appends and
    // does not replace: a second call with the same key leaves two elements, of which keyElement
    // finds the first. An empty text still creates the element, which is how the tests tell an
    // empty key from a missing one.
    void setKey(const QString &key, const QString &text)
    {
        QDomElement e = doc.createElement(key);
        e.appendChild(doc.createTextNode(text));
        doc.documentElement().appendChild(e);
    }
    // Looks at direct children of the root only. For a missing key it returns a null element whose
    // text() is also empty, so a test that cares about the difference has to check isNull() as
    // well.
    QDomElement keyElement(const QString &key) const { return doc.documentElement().firstChildElement(key); }
};

using Getter = std::function<int(ZvConfigNode *)>;
using Setter = std::function<void(ZvConfigNode *, int)>;

// One keyword-valued key with its expected readings. Values are held as int and nodes as the base
// pointer so that keys of different classes and enum types fit into one table.
struct EnumCase
{
    const char *cls;
    const char *key;
    // Reading expected when the key element does not exist.
    int missing;
    // Reading expected when the element exists but its text is no known keyword. It can differ
    // from missing: a variable without propertytype reads 3, one with an unknown propertytype
    // reads 0.
    int fallback;
    const char *keyword; // written for value
    int value;
    Getter get;
    Setter set;
};

// Expands to two lambdas with a comma between them, which fill the get and set members at the end
// of an EnumCase initializer. The static_cast is not checked at run time, so Cls has to be the
// class that Scratch builds for the cls string of the same row; a mismatch is undefined behaviour.
#define ACCESS(Cls, getter, setter, Type)                                                                              \
    [](ZvConfigNode *n) { return int(static_cast<Cls *>(n)->getter()); },                                              \
        [](ZvConfigNode *n, int v) { static_cast<Cls *>(n)->setter(Type(v)); }

// The table is built on the first call and lives until the program ends, so keywordKeys can hold a
// reference to one of its rows while it runs.
const QList<EnumCase> &enumCases()
{
    // Keywords are listed exactly as they are stored in files, including spellings such as
    // "tooglevisible" and "maouseup". Tidying them up would break the test: "mouseup", for one, is
    // not a keyword and reads as 0.
    static const QList<EnumCase> cases = {
        { "variable", "type", 1, 1, "boolean", 2, ACCESS(KlvConfigSkinVariable, type, setType, SkinVariableType) },
        { "variable", "propertytype", 3, 0, "animation", 2,
          ACCESS(KlvConfigSkinVariable, propertyType, setPropertyType, SkinVariablePropertyType) },
        { "externalfile", "filetype", 1, 1, "js", 0,
          ACCESS(KlvConfigSkinExternalFile, fileType, setFileType, SkinExternalFileType) },
        { "subcolor", "colorcategory", 0, 0, "scrollareaborderlb", 17,
          ACCESS(KlvConfigSkinExternalizedSubColor, colorCategory, setColorCategory, SkinColorCategory) },
        { "action", "type", 0, 0, "tooglevisible", 43,
          ACCESS(KlvConfigSkinElementAction, actionType, setActionType, SkinElementActionType) },
        { "action", "source", 0, 0, "maouseup", 7,
          ACCESS(KlvConfigSkinElementAction, actionSource, setActionSource, SkinElementActionSource) },
        { "action", "actiontransitiontimingfunction", 3, 3, "step", 5,
          ACCESS(KlvConfigSkinElementAction, actionTransitionTimingFunction, setActionTransitionTimingFunction,
                 SkinElementTimingFunction) },
        { "modifier", "type", 0, 0, "scaley", 4,
          ACCESS(KlvConfigSkinElementModifier, type, setType, SkinElementModifierType) },
        { "modifier", "source", 0, 0, "roll", 12,
          ACCESS(KlvConfigSkinElementModifier, source, setSource, SkinElementModifierSource) },
        { "logicblock", "logicproperty", 0, 0, "alpha", 5,
          ACCESS(KlvConfigSkinElementLogic, logicProperty, setLogicProperty, SkinElementLogicProperty) },
        { "logicblock", "transitiontimingfunction", 0, 0, "easein", 2,
          ACCESS(KlvConfigSkinElementLogic, transitionTimingFunction, setTransitionTimingFunction,
                 SkinElementTimingFunction) },
        { "condition", "logictrigger", 0, 0, "visited", 13,
          ACCESS(KlvConfigSkinElementLogicCondition, logicTrigger, setLogicTrigger, SkinElementLogicTrigger) },
        { "condition", "logiccomparison", 0, 0, "greater", 2,
          ACCESS(KlvConfigSkinElementLogicCondition, logicComparison, setLogicComparison, SkinElementLogicComparison) },
        { "condition", "logicoperator", 0, 0, "or", 1,
          ACCESS(KlvConfigSkinElementLogicCondition, logicOperator, setLogicOperator, SkinElementLogicOperator) },
    };
    return cases;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for the slot of the same name. The tests build their own Scratch nodes, so no document content
// passes from one test or row to the next.
class TestKlvConfigSkinKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void plainKeys_data();
    void plainKeys();
    void propertyOrder_data();
    void propertyOrder();
    void keywordKeys_data();
    void keywordKeys();
    void keywordSpellingsOfOldFiles_data();
    void keywordSpellingsOfOldFiles();
    void noKeywordWritesEmptyText();
    void builtInStylesheet();
    void emptyStylesheetIsNotStored();
    void skinElementIdsList();
    void floatsNarrowedAndUnparsable();
};

// Qt Test calls this slot once before the first test function, so the maps are set up before a
// keyword is read or written.
void TestKlvConfigSkinKeys::initTestCase() { initConfigMaps(); }

// Each row describes one key through five stages: the default without the element, the stored
// text, the value read from it, and the text that value is written back as. The default and value
// columns are QVariant so that ints, strings, booleans, floats and colours can share one table.
void TestKlvConfigSkinKeys::plainKeys_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("written"); // text the value is written as

    // Streams the values in the order of the addColumn calls above; the two must be changed
    // together. The row name is built as class.property, for example "skin.width", and so can be
    // used to run a single row.
    auto row = [](const char *cls, const char *property, const char *key, const QVariant &def, const char *stored,
                  const QVariant &value, const char *written) {
        QTest::addRow("%s.%s", cls, property)
            << QString::fromLatin1(cls) << QString::fromLatin1(property) << QString::fromLatin1(key) << def
            << QString::fromLatin1(stored) << value << QString::fromLatin1(written);
    };
    row("skin", "width", "width", 640, "1024", 1024, "1024");
    row("skin", "height", "height", 480, "768", 768, "768");
    row("skin", "marginLeft", "marginleft", 0, "-3", -3, "-3");
    row("skin", "marginRight", "marginright", 0, "4", 4, "4");
    row("skin", "marginTop", "margintop", 0, "5", 5, "5");
    row("skin", "marginBottom", "marginbottom", 0, "6", 6, "6");
    row("skin", "grid", "grid", 1, "8", 8, "8");
    row("skin", "language", "language", QString(), "de", QStringLiteral("de"), "de");
    row("skin", "skinNotes", "skinnotes", QString(), "n", QStringLiteral("n"), "n");
    row("skin", "version", "version", 0, "5", 5, "5");
    row("sound", "id", "id", QString(), "s1", QStringLiteral("s1"), "s1");
    row("sound", "filename", "filename", QString(), "snd_0.mp3", QStringLiteral("snd_0.mp3"), "snd_0.mp3");
    row("sound", "loop", "loop", 1, "-1", -1, "-1");
    row("sound", "frame", "frame", 3000, "12", 12, "12");
    row("sound", "level", "level", 1.0, "0.75", 0.75, "0.75");
    row("variable", "name", "name", QString(), "v", QStringLiteral("v"), "v");
    row("variable", "initValue", "initvalue", QString(), "0", QStringLiteral("0"), "0");
    row("variable", "description", "description", QString(), "d", QStringLiteral("d"), "d");
    // Booleans are stored as numbers, and the rows use values other than 0 and 1 on purpose. Here
    // "2" reads as true and is written back as "1", so the original number is not kept; -1, 3 and
    // -4 further down behave the same way.
    row("variable", "expose", "expose", false, "2", true, "1");
    row("externalfile", "url", "url", QString(), "https://a/b.js", QStringLiteral("https://a/b.js"), "https://a/b.js");
    row("localfile", "fileName", "filename", QString(), "a.png", QStringLiteral("a.png"), "a.png");
    row("localfile", "binFileName", "binfilename", QString(), "__cb_0.png", QStringLiteral("__cb_0.png"), "__cb_0.png");
    row("externalizedcolor", "title", "title", QString(), "t", QStringLiteral("t"), "t");
    row("externalizedcolor", "withAlpha", "withalpha", false, "-1", true, "1");
    // Two text forms of one colour. The stored form puts alpha first: 0x80 is 128, followed by red
    // ff. The written form is the plain colour, a comma and alpha in decimal. As plainKeys reads
    // again after writing, the getter has to understand both.
    row("subcolor", "color", "color", QColor(255, 255, 255), "#80ff0000", QColor(255, 0, 0, 128), "#ff0000,128");
    row("action", "actionValue", "actionvalue", QString(), "u", QStringLiteral("u"), "u");
    row("action", "actionValue2", "actionvalue2", QString(), "w", QStringLiteral("w"), "w");
    row("action", "actionTarget", "actiontarget", QString(), "t", QStringLiteral("t"), "t");
    row("action", "actionTransitionTime", "actiontransitiontime", -1, "250", 250, "250");
    row("action", "actionTransitionDelay", "actiontransitiondelay", 0, "100", 100, "100");
    row("action", "actionVariableName", "actionvariablename", QString(), "v", QStringLiteral("v"), "v");
    row("modifier", "offset", "offset", 0.0f, "-12.5", -12.5f, "-12.5");
    // 0.1f is not the same number as the double 0.1, hence the f suffix. The written text has to
    // be the short "0.1" and not the long digits that appear when the float is widened to double,
    // 0.10000000149.
    row("modifier", "factor", "factor", 1.0f, "0.1", 0.1f, "0.1");
    row("logicblock", "transitionEnabled", "transitionenabled", false, "3", true, "1");
    row("logicblock", "transitionTime", "transitiontime", 1000, "300", 300, "300");
    row("logicblock", "transitionDelay", "transitiondelay", 0, "50", 50, "50");
    row("logicblock", "additiveMode", "additivemode", false, "-4", true, "1");
    row("expression", "newValue", "newvalue", QString(), "x", QStringLiteral("x"), "x");
    row("condition", "compareValue", "comparevalue", QString(), "3", QStringLiteral("3"), "3");
    row("condition", "variableName", "variablename", QString(), "v", QStringLiteral("v"), "v");
    row("condition", "placeholderName", "placeholdername", QString(), "$(hdg)", QStringLiteral("$(hdg)"), "$(hdg)");
}

// Works through the Qt property system by name, so it covers the property declarations as well as
// the getters and setters behind them. A misspelt property name gives an invalid QVariant and
// fails at the first comparison.
void TestKlvConfigSkinKeys::plainKeys()
{
    QFETCH(QString, cls);
    QFETCH(QString, property);
    QFETCH(QString, key);
    QFETCH(QVariant, def);
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    QFETCH(QString, written);
    const QByteArray name = property.toLatin1();

    Scratch missing(cls);
    QCOMPARE(missing.node->property(name), def);

    Scratch present(cls);
    present.setKey(key, stored);
    QCOMPARE(present.node->property(name), value);

    // Write, then read back; booleans end up as 1 and 0.
    QVERIFY(present.node->setProperty(name, present.node->property(name)));
    QCOMPARE(present.keyElement(key).text(), written);
    QCOMPARE(present.node->property(name), value);
    // Going back to the default is checked by reading only. Whether the element is then removed,
    // emptied or holds the default as text is left open here.
    QVERIFY(present.node->setProperty(name, def));
    QCOMPARE(present.node->property(name), def);
}

// Lists the complete set of properties a class declares itself, in declaration order. Adding,
// removing or moving a property in one of these classes means changing its list. Keyword-valued
// keys such as a variable's type do not appear because they are no properties; keywordKeys covers
// them through their accessors.
void TestKlvConfigSkinKeys::propertyOrder_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("skin") << "skin"
                          << QStringList{ "width",        "height", "marginLeft", "marginRight",        "marginTop",
                                          "marginBottom", "grid",   "language",   "embeddedStylesheet", "skinNotes",
                                          "version" };
    QTest::newRow("sound") << "sound" << QStringList{ "id", "filename", "loop", "frame", "level" };
    QTest::newRow("variable") << "variable" << QStringList{ "name", "initValue", "description", "expose" };
    QTest::newRow("action") << "action"
                            << QStringList{ "actionValue",          "actionValue2",          "actionTarget",
                                            "actionTransitionTime", "actionTransitionDelay", "actionVariableName" };
    QTest::newRow("modifier") << "modifier" << QStringList{ "offset", "factor" };
    QTest::newRow("logicblock") << "logicblock"
                                << QStringList{ "transitionEnabled", "transitionTime", "transitionDelay",
                                                "additiveMode" };
    QTest::newRow("condition") << "condition" << QStringList{ "compareValue", "variableName", "placeholderName" };
    QTest::newRow("subcolor") << "subcolor" << QStringList{ "color", "skinElements" };
}

void TestKlvConfigSkinKeys::propertyOrder()
{
    QFETCH(QString, cls);
    QFETCH(QStringList, names);
    Scratch s(cls);
    // metaObject() is virtual, so the base pointer still yields the description of the concrete
    // class.
    const QMetaObject *mo = s.node->metaObject();
    QStringList actual;
    // Starting at propertyOffset() leaves out inherited properties, such as objectName from
    // QObject.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        actual << QString::fromLatin1(mo->property(i).name());
    QCOMPARE(actual, names);
}

void TestKlvConfigSkinKeys::keywordKeys_data()
{
    // The column carries an index into enumCases() and not the case itself, since a column type
    // has to be known to Qt's meta-type system and an int already is.
    QTest::addColumn<int>("row");
    for (int i = 0; i < enumCases().size(); ++i)
        QTest::addRow("%s.%s", enumCases().at(i).cls, enumCases().at(i).key) << i;
}

void TestKlvConfigSkinKeys::keywordKeys()
{
    QFETCH(int, row);
    const EnumCase &c = enumCases().at(row);
    const QString cls = QString::fromLatin1(c.cls);
    const QString key = QString::fromLatin1(c.key);

    Scratch missing(cls);
    QCOMPARE(c.get(missing.node.get()), c.missing);

    Scratch present(cls);
    present.setKey(key, QString::fromLatin1(c.keyword));
    QCOMPARE(c.get(present.node.get()), c.value);

    // Covers an unknown word, an empty element and the keyword in capitals. The last shows that
    // matching is case-sensitive: "JS" as filetype gives the fallback 1, while "js" gives 0.
    for (const QString &text : { QStringLiteral("bogus"), QString(), QString::fromLatin1(c.keyword).toUpper() }) {
        Scratch other(cls);
        other.setKey(key, text);
        QCOMPARE(c.get(other.node.get()), c.fallback);
    }

    // Starts without the key, so the setter has to create the element as well as fill in the
    // keyword.
    Scratch written(cls);
    c.set(written.node.get(), c.value);
    QCOMPARE(written.keyElement(key).text(), QString::fromLatin1(c.keyword));
    QCOMPARE(c.get(written.node.get()), c.value);
}

// Two stored spellings can lead to one value, but a value is written in one spelling: "dectivate"
// reads as 18 and comes back as "deactivate". Unknown text reads as 0 and is replaced by "none" on
// writing, so the old text is lost at that point.
void TestKlvConfigSkinKeys::keywordSpellingsOfOldFiles_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("rewritten");
    QTest::newRow("dectivate") << "dectivate" << 18 << "deactivate";
    QTest::newRow("deactivate") << "deactivate" << 18 << "deactivate";
    QTest::newRow("maouseup") << "maouseup" << 7 << "maouseup";
    QTest::newRow("mouseup is no keyword") << "mouseup" << 0 << "none";
    QTest::newRow("Dectivate") << "Dectivate" << 0 << "none";
}

void TestKlvConfigSkinKeys::keywordSpellingsOfOldFiles()
{
    QFETCH(QString, stored);
    QFETCH(int, source);
    QFETCH(QString, rewritten);
    Scratch s(QStringLiteral("action"));
    s.setKey(QStringLiteral("source"), stored);
    auto *action = static_cast<KlvConfigSkinElementAction *>(s.node.get());
    QCOMPARE(int(action->actionSource()), source);
    // Sets the value it already has. The setter must not skip equal values, or "dectivate" would
    // stay in the file unchanged.
    action->setActionSource(action->actionSource());
    QCOMPARE(s.keyElement(QStringLiteral("source")).text(), rewritten);

    // Both spellings of the toggle actions read; the stored one is written.
    const QList<QPair<QString, int>> toggles = { { "togglefullscreen", 13 }, { "tooglefullscreen", 13 },
                                                 { "toggleposition", 18 },   { "toogleposition", 18 },
                                                 { "toggleautorotate", 27 }, { "toogleautorotate", 27 },
                                                 { "togglevisible", 43 },    { "tooglevisible", 43 } };
    for (const auto &t : toggles) {
        // A new node for each spelling, because setKey appends: on a shared one the first type
        // element would keep being the one read.
        Scratch a(QStringLiteral("action"));
        a.setKey(QStringLiteral("type"), t.first);
        auto *node = static_cast<KlvConfigSkinElementAction *>(a.node.get());
        QCOMPARE(int(node->actionType()), t.second);
        node->setActionType(node->actionType());
        // The prefix is enough to tell the spellings apart. "togglevisible" reads as 43 and must
        // come back starting with "toogle", so the text has really been rewritten.
        QVERIFY(a.keyElement(QStringLiteral("type")).text().startsWith(QLatin1String("toogle")));
    }
}

void TestKlvConfigSkinKeys::noKeywordWritesEmptyText()
{
    // Modifier 0 has no keyword: nothing is created in a new element, and an
    // existing one is emptied (which reads as 0 again).
    Scratch fresh(QStringLiteral("modifier"));
    auto *modifier = static_cast<KlvConfigSkinElementModifier *>(fresh.node.get());
    modifier->setType(ModifierTypeNone);
    modifier->setSource(ModifierSourceNone);
    QVERIFY(!fresh.doc.documentElement().hasChildNodes());

    Scratch rotate(QStringLiteral("modifier"));
    rotate.setKey(QStringLiteral("type"), QStringLiteral("rotate"));
    rotate.setKey(QStringLiteral("source"), QStringLiteral("none"));
    auto *rotated = static_cast<KlvConfigSkinElementModifier *>(rotate.node.get());
    QCOMPARE(int(rotated->type()), int(ModifierTypeRotate));
    QCOMPARE(int(rotated->source()), int(ModifierSourceNone));
    rotated->setType(ModifierTypeNone);
    // Checked before the text, because a removed element would also give an empty text. The
    // element has to stay in place and lose only its content.
    QVERIFY(!rotate.keyElement(QStringLiteral("type")).isNull());
    QCOMPARE(rotate.keyElement(QStringLiteral("type")).text(), QString());
    QCOMPARE(int(rotated->type()), int(ModifierTypeNone));

    // The property type: missing "none" (3), capitalised "None" 0.
    Scratch variable(QStringLiteral("variable"));
    auto *v = static_cast<KlvConfigSkinVariable *>(variable.node.get());
    // Read once before the key is added and once after it through the same node. The second result
    // differs, so the getter has to look into the document on each call and may not cache the
    // value.
    QCOMPARE(int(v->propertyType()), int(VariablePropertyTypeNone));
    variable.setKey(QStringLiteral("propertytype"), QStringLiteral("None"));
    QCOMPARE(int(v->propertyType()), int(VariablePropertyTypeUserData));
}

void TestKlvConfigSkinKeys::builtInStylesheet()
{
    const QString css = KlvConfigSkin::defaultEmbeddedStylesheet();
    // The 11 lines hold 231 characters and are joined by 10 line breaks, which makes 241. There is
    // no line break at the end; one would add an empty last entry to the split below. The double
    // space before h2 is part of the expected text.
    QCOMPARE(css.size(), 241);
    const QStringList lines = css.split(QLatin1Char('\n'));
    QCOMPARE(lines, QStringList({ ".zvskin {", "  font-family: Verdana, Arial, Helvetica, sans-serif;",
                                  "  font-size: 14px;", "  line-height: normal;", "}",
                                  ".zvmarkdown p,.zvmarkdown h1,.zvmarkdown  h2,.zvmarkdown h3,.zvmarkdown h4 {",
                                  "  margin-top: 0px", "}", ".zvmarkdown {", "  white-space:normal", "}" }));

    Scratch s(QStringLiteral("skin"));
    auto *skin = static_cast<KlvConfigSkin *>(s.node.get());
    // With no embeddedstylesheet element under the root, the getter returns the built-in text.
    QCOMPARE(skin->embeddedStylesheet(), css);
    // A root without values: everything at its default.
    QCOMPARE(skin->width(), 640);
    QCOMPARE(skin->height(), 480);
    QCOMPARE(skin->grid(), 1);
    QCOMPARE(skin->version(), 0);
}

void TestKlvConfigSkinKeys::emptyStylesheetIsNotStored()
{
    Scratch s(QStringLiteral("skin"));
    auto *skin = static_cast<KlvConfigSkin *>(s.node.get());
    // Setting an empty text on a root without the element creates nothing, so the getter still
    // sees a missing key and keeps returning the built-in stylesheet.
    skin->setEmbeddedStylesheet(QString());
    QVERIFY(s.keyElement(QStringLiteral("embeddedstylesheet")).isNull());
    QCOMPARE(skin->embeddedStylesheet(), KlvConfigSkin::defaultEmbeddedStylesheet());

    // Once stored, an emptied element reads as empty.
    skin->setEmbeddedStylesheet(QStringLiteral(".a{}"));
    // The same call as above with a different outcome: the element now exists, so it is emptied
    // and the default no longer applies. What decides is whether the element is there, not whether
    // its text is empty.
    skin->setEmbeddedStylesheet(QString());
    QCOMPARE(skin->embeddedStylesheet(), QString());
}

void TestKlvConfigSkinKeys::skinElementIdsList()
{
    Scratch s(QStringLiteral("subcolor"));
    auto *sub = static_cast<KlvConfigSkinExternalizedSubColor *>(s.node.get());
    QCOMPARE(sub->skinElements(), QStringList());
    sub->setSkinElements({ QStringLiteral("a"), QStringLiteral("b") });
    // The list is stored as one skinelements element per id, not as one element with joined text,
    // so two ids give two elements. Their order is the order of the list.
    QCOMPARE(s.doc.documentElement().elementsByTagName(QStringLiteral("skinelements")).size(), 2);
    QCOMPARE(sub->skinElements(), QStringList({ "a", "b" }));
    // An empty list removes the elements altogether, unlike a stylesheet or modifier type, whose
    // element stays behind empty.
    sub->setSkinElements({});
    QVERIFY(s.keyElement(QStringLiteral("skinelements")).isNull());
    QCOMPARE(sub->skinElements(), QStringList());

    // The word "none" is an explicit absence of colour and reads as an invalid QColor. A missing
    // color element reads as white instead, as the subcolor row of plainKeys_data expects.
    s.setKey(QStringLiteral("color"), QStringLiteral("none"));
    QVERIFY(!sub->color().isValid());
}

void TestKlvConfigSkinKeys::floatsNarrowedAndUnparsable()
{
    Scratch s(QStringLiteral("modifier"));
    s.setKey(QStringLiteral("factor"), QStringLiteral("abc"));
    auto *modifier = static_cast<KlvConfigSkinElementModifier *>(s.node.get());
    // Text that is no number reads as 0, not as the default 1 that a missing factor has. A damaged
    // factor therefore does not behave like an absent one.
    QCOMPARE(modifier->factor(), 0.0f);
    // Floats are written with six significant digits. 1234567 has seven, so it is rounded and
    // switches to exponent form; reading it back would give 1234570.
    modifier->setOffset(1234567.0f);
    QCOMPARE(s.keyElement(QStringLiteral("offset")).text(), QStringLiteral("1.23457e+06"));

    // The timing-function defaults follow the map's keywords.
    Scratch a(QStringLiteral("action"));
    // The same kind of key has a different default in each class: a missing timing function is
    // ease-out (3) for an action and ease (0) for a logic block, in line with the missing column
    // of enumCases().
    Scratch l(QStringLiteral("logicblock"));
    QCOMPARE(int(static_cast<KlvConfigSkinElementAction *>(a.node.get())->actionTransitionTimingFunction()),
             int(TimingFunctionEaseOut));
    QCOMPARE(int(static_cast<KlvConfigSkinElementLogic *>(l.node.get())->transitionTimingFunction()),
             int(TimingFunctionEase));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file and its generated code needs the
// full class definition.
QTEST_GUILESS_MAIN(TestKlvConfigSkinKeys)
#include "tst_klvconfigskinkeys.moc"
