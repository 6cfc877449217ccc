// Placeholder texts: each scope's keywords, quoting, numbering of markers and events.
#include "support/skinscripttestutil.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/resources/skinvariable.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"

#include <QtTest>

// The events column of evaluation_data() holds this type, and QtTest needs a metatype for the type
// of a column.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// One small skin with an element for each non-root scope and a generator built over it. The
// constructor does the whole setup in order: variables and elements first, then the generator,
// then the scope kinds.
struct Fixture
{
    Fixture()
    {
        skin = newSkin();
        skin->embeddedStylesheet.clear();
        // A variable marked as user data is read through getNodeUserdataPropValue(), while the
        // plain one below goes through getVariableValue(); the rows at the end of
        // evaluation_data() test both.
        auto *user = new SkinVariable;
        user->name = QStringLiteral("myvar");
        user->propertyType = VariablePropertyTypeUserData;
        skin->variables.append(user);
        auto *plain = new SkinVariable;
        // The quote and the space are deliberate: the name ends up inside a single-quoted
        // JavaScript string, where the quote has to come out as \'.
        plain->name = QStringLiteral("a'b c");
        skin->variables.append(plain);
        hotspot = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("ht"));
        cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("cl"));
        static_cast<SkinElementCloner *>(cloner.data())->clonerSource = ElementClonerSourceNodes;
        templ = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("tp"));
        markAsCloneTemplate(skin, templ);
        generator.reset(new JavaScriptSkin(skin, QStringLiteral("images"), false));
        generator->project = project;
        // The scopes fetched below are dereferenced without a check, so the elements' bases have
        // to exist by now.
        generator->createSkinElements();
        // The kinds are set by hand, and they decide what a keyword turns into: $(hs) gives
        // player._(me.hotspot.title) in the hotspot's scope but me.zvUserdata.title in the
        // template's.
        generator->findBase(hotspot)->scopeKind = JavaScriptSkinBase::HotspotClass;
        generator->findBase(cloner)->scopeKind = JavaScriptSkinBase::CloneClass;
        generator->findBase(templ)->scopeKind = JavaScriptSkinBase::CloneTemplateClass;
    }
    // Maps the scope column to a scope: 1 hotspot, 2 cloner, 3 clone template. 0 and all other
    // numbers mean the root scope.
    JavaScriptSkinBase *scope(int kind) const
    {
        switch (kind) {
        case 1: return generator->findBase(hotspot);
        case 2: return generator->findBase(cloner);
        case 3: return generator->findBase(templ);
        default: return generator->rootScope;
        }
    }
    QSharedPointer<TestProject> project = QSharedPointer<TestProject>::create();
    QSharedPointer<Skin> skin;
    QSharedPointer<SkinElement> hotspot, cloner, templ;
    // Declared last, so it is destroyed first, before the elements, the skin and the project it
    // works on.
    QScopedPointer<JavaScriptSkin> generator;
};

// Keeps order and duplicates, so a comparison also fails when an event is listed twice or in
// another place.
QList<int> ints(const QList<PlayerEvent> &events)
{
    QList<int> out;
    for (PlayerEvent e : events)
        out << int(e);
    return out;
}

} // namespace

class TestSkinText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void evaluation_data();
    void evaluation();
    void singleQuotes();
    void manyMarkers();
    void plainReplacement();
};

// Each row gives a text and what it must become in one scope. The evaluation is a JavaScript
// expression; the format is the same text with %1, %2 and so on in place of the placeholders; the
// arguments are the expressions those markers stand for, in marker order.
void TestSkinText::evaluation_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("evaluation");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("events");

    const QString pan = QStringLiteral("player.getPanN().toFixed(1)");
    const QString tilt = QStringLiteral("player.getTilt().toFixed(1)");
    // Even an empty text yields a pair of quotes, because the result has to stand as an expression
    // after "var x=".
    QTest::newRow("empty") << 0 << "" << false << "\"\""
                           << "\"\"" << QStringList() << QList<int>();
    QTest::newRow("no placeholder") << 0 << "a \"b\"\n"
                                    << false << "\"a \\\"b\\\"\\n\""
                                    << "\"a \\\"b\\\"\\n\"" << QStringList() << QList<int>();
    // With the script flag on, the prefix is dropped whatever its case, the blanks around the code
    // go too, and nothing is quoted. The next row has the flag off, so the same kind of prefix is
    // plain text.
    QTest::newRow("script") << 0 << "JavaScript:  1+2 " << true << "1+2"
                            << "1+2" << QStringList() << QList<int>();
    QTest::newRow("script flag off") << 0 << "javascript:x" << false << "\"javascript:x\""
                                     << "\"javascript:x\"" << QStringList() << QList<int>();
    QTest::newRow("pan") << 0 << "Pan: $(ap)" << false << "\"Pan: \"+" + pan << "\"Pan: %1\"" << QStringList({ pan })
                         << QList<int>({ 12 });
    // No empty literals are put around a lone placeholder in the evaluation, yet the format is
    // still a quoted string.
    QTest::newRow("alone") << 0 << "$(ap)" << false << pan << "\"%1\"" << QStringList({ pan }) << QList<int>({ 12 });
    // Neighbouring placeholders keep an empty literal between them. Both report event 12, which is
    // listed once.
    QTest::newRow("two") << 0 << "$(ap)$(at)" << false << pan + "+\"\"+" + tilt << "\"%1%2\""
                         << QStringList({ pan, tilt }) << QList<int>({ 12 });
    // $(ap) and $ap are two spellings of one placeholder, so they share marker %1 and one
    // argument, while the evaluation repeats the expression.
    QTest::newRow("twice") << 0 << "$(ap) and $ap" << false << pan + "+\" and \"+" + pan << "\"%1 and %1\""
                           << QStringList({ pan }) << QList<int>({ 12 });
    // Markers are numbered by position in the text: tilt comes first here and gets %1. The slash
    // is escaped in the evaluation and in the format.
    QTest::newRow("tilt first") << 0 << "$(at)/$(ap)" << false << tilt + "+\"\\/\"+" + pan << "\"%1\\/%2\""
                                << QStringList({ tilt, pan }) << QList<int>({ 12 });
    // Guards the order of replacement: if $col were replaced first, it would match inside $cols
    // and leave a stray "s".
    QTest::newRow("cols before col") << 0 << "$cols $col" << false << "player.getColumnsCount()+\" \"+player.getX()"
                                     << "\"%1 %2\"" << QStringList({ "player.getColumnsCount()", "player.getX()" })
                                     << QList<int>({ 11, 12 });
    QTest::newRow("root hotspot") << 0 << "$(hs)" << false << "player.hotspot.title"
                                  << "\"%1\"" << QStringList({ "player.hotspot.title" }) << QList<int>({ 33 });
    QTest::newRow("class hotspot") << 1 << "$(hs)" << false << "player._(me.hotspot.title)"
                                   << "\"%1\"" << QStringList({ "player._(me.hotspot.title)" }) << QList<int>({ 11 });
    // The number after the colon sets the decimals; the next row leaves it out and gets one
    // decimal.
    QTest::newRow("km 3") << 1 << "$(hDk:3)" << false << "(Number(me.hotspot.distance * 0.001)).toFixed(3)"
                          << "\"%1\"" << QStringList({ "(Number(me.hotspot.distance * 0.001)).toFixed(3)" })
                          << QList<int>({ 11 });
    QTest::newRow("km") << 1 << "$(hDk)" << false << "(Number(me.hotspot.distance * 0.001)).toFixed(1)"
                        << "\"%1\"" << QStringList({ "(Number(me.hotspot.distance * 0.001)).toFixed(1)" })
                        << QList<int>({ 11 });
    // The argument is the evaluation without its outermost quotes, so it closes and reopens the
    // string around me.zvNodeId.
    QTest::newRow("clone url") << 2 << "$(hu)" << false << "\"{\"+me.zvNodeId+\"}\""
                               << "\"%1\"" << QStringList({ "{\"+me.zvNodeId+\"}" }) << QList<int>();
    QTest::newRow("clone tag") << 2 << "#$ctag" << false << "\"#\"+me.zvTag"
                               << "\"#%1\"" << QStringList({ "me.zvTag" }) << QList<int>({ 28 });
    QTest::newRow("template title") << 3 << "$(hs)" << false << "me.zvUserdata.title"
                                    << "\"%1\"" << QStringList({ "me.zvUserdata.title" }) << QList<int>();
    QTest::newRow("user title") << 0 << "$(ut)" << false << "player._(me.zvUserdata.title)"
                                << "\"%1\"" << QStringList({ "player._(me.zvUserdata.title)" }) << QList<int>({ 11 });
    QTest::newRow("altitude") << 0 << "$(alt:2)" << false << "(me.zvUserdata.altitude).toFixed(2)"
                              << "\"%1\"" << QStringList({ "(me.zvUserdata.altitude).toFixed(2)" })
                              << QList<int>({ 11 });
    QTest::newRow("user variable in clone")
        << 2 << "$(*myvar)" << false << "player.getNodeUserdataPropValue(me.zvUserdata.nodeid, 'myvar')"
        << "\"%1\"" << QStringList({ "player.getNodeUserdataPropValue(me.zvUserdata.nodeid, 'myvar')" })
        << QList<int>({ 100, 11 });
    // An unknown variable ends the replacement: the known $(*myvar) after it stays text as well,
    // and both stars come out as semicolons.
    QTest::newRow("unknown variable stops") << 0 << "$(*nosuchvar) $(*myvar)" << false << "\"$(;nosuchvar) $(;myvar)\""
                                            << "\"$(;nosuchvar) $(;myvar)\"" << QStringList() << QList<int>();
    QTest::newRow("hostile variable name")
        << 0 << "$(*a'b c)" << false
        << "player.getVariableValue('a\\'b c', " + JavaScriptSkinBase::getHotspotIdStringForState() + ")"
        << "\"%1\""
        << QStringList(
               { "player.getVariableValue('a\\'b c', " + JavaScriptSkinBase::getHotspotIdStringForState() + ")" })
        << QList<int>({ 100 });
}

void TestSkinText::evaluation()
{
    QFETCH(int, scope);
    QFETCH(QString, text);
    QFETCH(bool, script);
    QFETCH(QString, evaluation);
    QFETCH(QString, format);
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, events);
    // Made anew for each row, so that no marker, event or scope state carries over from the row
    // before.
    Fixture fixture;
    SkinText skinText(text);
    fixture.scope(scope)->fullEvaluationString(&skinText, script);
    QCOMPARE(skinText.evaluation, evaluation);
    QCOMPARE(skinText.format, format);
    QCOMPARE(skinText.arguments, arguments);
    QCOMPARE(ints(skinText.events), events);
    // Matching strings could still be bad JavaScript, so the expression is also put into a
    // statement and checked; an empty answer means it was accepted.
    const QString check = nodeCheck(QStringLiteral("var x=") + skinText.evaluation + QStringLiteral(";"), true);
    QVERIFY2(check.isEmpty(), qPrintable(check));
}

void TestSkinText::singleQuotes()
{
    Fixture fixture;
    // The text brings its own single quotes, so the expressions are spliced in with '+ and +'
    // instead of double quotes.
    SkinText text(QStringLiteral("'x$(ap)y$ap'"));
    text.singleQuotes = true;
    fixture.generator->rootScope->evaluationString(&text);
    QCOMPARE(text.evaluation, QStringLiteral("'x'+player.getPanN().toFixed(1)+'y'+player.getPanN().toFixed(1)+''"));
    // The text ends in a placeholder, which leaves +'' at the end; this call takes that empty
    // literal off.
    text.cleanEvString();
    QCOMPARE(text.evaluation, QStringLiteral("'x'+player.getPanN().toFixed(1)+'y'+player.getPanN().toFixed(1)"));
}

void TestSkinText::manyMarkers()
{
    // Twelve placeholders: markers past nine keep their whole number.
    Fixture fixture;
    QString source;
    const QStringList keys = { "ut", "ud", "ua", "ue", "uc", "us", "ui", "uo", "ap", "at", "af", "az" };
    for (const QString &key : keys)
        source += QStringLiteral("[$(%1)]").arg(key);
    SkinText text(source);
    fixture.generator->rootScope->fullEvaluationString(&text, false);
    QCOMPARE(text.arguments.size(), 12);
    QString expected = QStringLiteral("\"");
    // arg() fills the %1 inside "%%1" and leaves the first percent sign, so i = 12 gives "[%12]".
    for (int i = 1; i <= 12; ++i)
        expected += QStringLiteral("[%%1]").arg(i);
    expected += QLatin1Char('"');
    QCOMPARE(text.format, expected);
    QCOMPARE(text.arguments.at(0), QStringLiteral("player._(me.zvUserdata.title)"));
    QCOMPARE(text.arguments.at(8), QStringLiteral("player.getPanN().toFixed(1)"));
    // Index 11 belongs to marker %12. Reading that marker as %1 followed by a 2 would mix it up
    // with the first argument.
    QCOMPARE(text.arguments.at(11), QStringLiteral("player.getZoom().toFixed(2)"));
}

void TestSkinText::plainReplacement()
{
    // Both spellings of "ab" are replaced, but $(abc) is a longer name and has to stay whole.
    QString text = QStringLiteral("$ab $(ab) $(abc)");
    replacePlaceholder(text, QStringLiteral("ab"), QStringLiteral("X"));
    QCOMPARE(text, QStringLiteral("X X $(abc)"));
    // The %1 at position 0 belongs to %12 and does not count; the real one stands at 4, after "%12
    // ". With no real one the answer is -1.
    QCOMPARE(indexOfMarker(QStringLiteral("%12 %1"), 1), 4);
    QCOMPARE(indexOfMarker(QStringLiteral("%12"), 1), -1);
}

QTEST_GUILESS_MAIN(TestSkinText)
#include "tst_skintext.moc"
