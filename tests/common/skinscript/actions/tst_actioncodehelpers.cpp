// The small helpers of the action code: number readers, colours, transitions, paths, proxy
// clauses, parent borders and the value-and-unit reader of margins.
#include "support/skinscripttestutil.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementrectangle.h"
#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskinbase.h"

#include <QtTest>

// Qt Test calls a slot whose name ends in _data before its namesake and runs the namesake once per
// row; slots without a table run once.
class TestActionCodeHelpers : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void colors();
    void transitions();
    void paths_data();
    void paths();
    void proxyClauses_data();
    void proxyClauses();
    void parentBorders();
    void valueAndUnit_data();
    void valueAndUnit();
};

void TestActionCodeHelpers::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("intOk");
    QTest::addColumn<double>("real");
    QTest::addColumn<bool>("isFloat");
    QTest::newRow("quoted") << "\"42\"" << 42 << true << 42.0 << true;
    QTest::newRow("plain") << "42" << 42 << true << 42.0 << true;
    QTest::newRow("fraction") << "4.2" << 0 << false << 4.2 << true;
    // 3000000000 is above the int limit of 2147483647, so the int reader fails with 0 while the
    // double reader still gives 3e9.
    QTest::newRow("beyond 32 bits") << "3000000000" << 0 << false << 3e9 << true;
    QTest::newRow("decimal comma quoted") << "\"1,5\"" << 0 << false << 1.5 << true;
    QTest::newRow("word") << "abc" << 0 << false << 0.0 << false;
    // One quote character is both the first and the last of the text, so it must not count as a
    // surrounding pair.
    QTest::newRow("lone quote") << "\"" << 0 << false << 0.0 << false;
    QTest::newRow("negative") << "\"-7\"" << -7 << true << -7.0 << true;
    // QString's own number parsing accepts "inf"; the helpers must refuse it, or the word would
    // end up in script as a number.
    QTest::newRow("not finite") << "inf" << 0 << false << 0.0 << false;
}

void TestActionCodeHelpers::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(bool, intOk);
    QFETCH(double, real);
    QFETCH(bool, isFloat);
    // The flag starts as the opposite of the expected result, so a reader that forgets to write it
    // fails the row.
    bool ok = !intOk;
    QCOMPARE(strToInt(text, &ok), integer);
    QCOMPARE(ok, intOk);
    // The flag pointer is optional; without it a failed read shows only as 0.
    QCOMPARE(strToInt(text), integer);
    QCOMPARE(strToFloat(text), real);
    QCOMPARE(isStrFloat(text), isFloat);
}

void TestActionCodeHelpers::colors()
{
    QCOMPARE(cssRgbaColor(QColor(255, 255, 255)), QStringLiteral("rgba(255,255,255,1)"));
    QCOMPARE(cssRgbaColor(QColor(0, 0, 0, 0)), QStringLiteral("rgba(0,0,0,0)"));
    // Alpha is written as a fraction: 128 / 255 = 0.50196..., which six significant digits round
    // to 0.501961.
    QCOMPARE(cssRgbaColor(QColor(1, 2, 3, 128)), QStringLiteral("rgba(1,2,3,0.501961)"));
    QCOMPARE(scriptNumber(1.0 / 3), QStringLiteral("0.333333"));
    // Six significant digits apply to large values too: 1234567 has seven digits, so it turns into
    // exponent form and loses the last one.
    QCOMPARE(scriptNumber(1234567), QStringLiteral("1.23457e+06"));
}

void TestActionCodeHelpers::transitions()
{
    // The parentheses around the list keep its commas from being read as separators of macro
    // arguments.
    QCOMPARE(
        addTransition(QStringLiteral("me._a"), QStringLiteral("500ms"), QStringLiteral("ease"), QStringLiteral("0ms")),
        (QStringList{ "if (player.transitionsDisabled) {", "\tme._a.style.transition='none';", "} else {",
                      "\tme._a.style.transition='all 500ms ease 0ms';", "}" }));
    JavaScriptSkinBase scope(nullptr);
    // The wait is the transition time plus 50 ms, here 500 + 50 = 550. The code saves me in that
    // because the callback runs later, when me may stand for something else.
    QCOMPARE(scope.getUpdatePositionAfterTransitionCode(QStringLiteral("me._a"), 500),
             (QStringList{ "var that = me;", "var el = me._a;",
                           "setTimeout(function() {me = that; el.zvUpdatePosition();}, 550);" }));
    // A transition time of 0 still leaves the 50 ms wait.
    QCOMPARE(scope.getUpdatePositionAfterTransitionCode(QStringLiteral("e"), 0).last(),
             QStringLiteral("setTimeout(function() {me = that; el.zvUpdatePosition();}, 50);"));
    QCOMPARE(scope.getUpdateSizeAfterTransitionCode(QStringLiteral("me._a"), 1000),
             QStringList{ "setTimeout(function() {skin.updateSize(me._a);}, 1050);" });
}

void TestActionCodeHelpers::paths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("absolute");
    // The text is script source, so a literal comes with its quotes. Of these rows only the quoted
    // text without a leading slash, dot or scheme counts as relative; an expression counts as
    // absolute because its value is unknown here.
    QTest::newRow("relative literal") << "\"img/a.png\"" << false;
    QTest::newRow("rooted literal") << "\"/img/a.png\"" << true;
    QTest::newRow("dot literal") << "\"./a.png\"" << true;
    QTest::newRow("address") << "\"https://example.org/a.png\"" << true;
    QTest::newRow("expression") << "basePath + \"a.png\"" << true;
}

void TestActionCodeHelpers::paths()
{
    QFETCH(QString, text);
    QFETCH(bool, absolute);
    QCOMPARE(isAbsPath(text), absolute);
}

void TestActionCodeHelpers::proxyClauses_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("lines");
    const QString call = QStringLiteral("me._b.onclick();");
    QTest::newRow("every hotspot") << "*" << QStringList{ call };
    QTest::newRow("by url") << "{node2}" << QStringList{ "if (event.url=='{node2}') {", "\t" + call, "}" };
    // A leading # selects a pattern and is dropped from it; the rest goes into RegExp and is
    // tested against the id, not the url.
    QTest::newRow("by pattern") << "#^hs[0-9]+$"
                                << QStringList{ "var pat=new RegExp('^hs[0-9]+$', '');", "if (pat.test(event.id)) {",
                                                "\t" + call, "}" };
    QTest::newRow("by id") << "hs1" << QStringList{ "if (event.id=='hs1') {", "\t" + call, "}" };
    // Outside text in a literal: escaped, so it cannot end the literal.
    QTest::newRow("hostile id") << "a'b\\c\nd" << QStringList{ "if (event.id=='a\\'b\\\\c\\nd') {", "\t" + call, "}" };
    // The id is #a\d' as typed. The backslash is doubled and the quote escaped, so script reads
    // the literal back as a\d' and RegExp gets the intended pattern.
    QTest::newRow("hostile pattern") << "#a\\d'"
                                     << QStringList{ "var pat=new RegExp('a\\\\d\\'', '');",
                                                     "if (pat.test(event.id)) {", "\t" + call, "}" };
}

void TestActionCodeHelpers::proxyClauses()
{
    QFETCH(QString, id);
    QFETCH(QStringList, lines);
    QCOMPARE(addProxyClause(id, QStringLiteral("me._b.onclick();")), lines);
    // An empty report means the clause parses as script, which the comparison of texts alone does
    // not prove.
    QCOMPARE(nodeCheck(lines.join('\n'), true), QString());
}

void TestActionCodeHelpers::parentBorders()
{
    QSharedPointer<Skin> skin = newSkin();
    auto container = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("c"));
    auto image = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("i"));
    auto rectangle = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("r"));
    // The pointer refers to the same element that is the parent in the tree, so a later change of
    // the width shows in the next helper call.
    auto *r = static_cast<SkinElementRectangle *>(rectangle.data());
    r->m_borderWidth = 5;
    const auto inContainer = addNew<SkinElementContainer>(skin, container);
    const auto inImage = addNew<SkinElementContainer>(skin, image);
    const auto inRectangle = addNew<SkinElementContainer>(skin, rectangle);
    for (const auto &child : { inContainer, inImage }) {
        QCOMPARE(getElementParentBorderX(child), 0);
        QCOMPARE(getElementParentOfsY(child), 0);
    }
    QCOMPARE(getElementParentBorderX(inRectangle), 5);
    QCOMPARE(getElementParentBorderY(inRectangle), 5);
    // The offset is half the border, rounded up and negated: for 5 that is (5 + 1) / 2 = 3, so -3.
    QCOMPARE(getElementParentOfsX(inRectangle), -3);
    QCOMPARE(getElementParentOfsY(inRectangle), -3);
    // Odd and even widths pin the rounding: 3 and 4 both give -2, and 0 gives no offset. The first
    // pair names its type so that the others can be plain braces.
    for (const auto &[width, offset] : { std::pair{ 1, -1 }, { 2, -1 }, { 3, -2 }, { 4, -2 }, { 0, 0 } }) {
        r->m_borderWidth = width;
        QCOMPARE(getElementParentOfsX(inRectangle), offset);
    }
    // A null element is allowed and has no parent border.
    QCOMPARE(getElementParentBorderX(QSharedPointer<SkinElement>()), 0);
}

void TestActionCodeHelpers::valueAndUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("unit");
    QTest::newRow("pixels") << "12px" << 12 << "px";
    QTest::newRow("bare") << "12" << 12 << "px";
    // Blanks around the number are dropped, and a missing unit, as in the row before, becomes px.
    QTest::newRow("percent") << " 30 %" << 30 << "%";
    QTest::newRow("negative percent") << "-5%" << -5 << "%";
    QTest::newRow("empty") << "" << 0 << "px";
    QTest::newRow("word") << "wide" << 0 << "px";
    // A fraction is not cut to 1; the whole text counts as unreadable and gives 0 with px.
    QTest::newRow("fraction") << "1.5px" << 0 << "px";
}

void TestActionCodeHelpers::valueAndUnit()
{
    QFETCH(QString, text);
    // The start value 99 is in no row, so a text that cannot be read must actively reset the value
    // to 0.
    int value = 99;
    QString unit;
    parseValAndUnitFromString(text, value, unit);
    QTEST(value, "value");
    QTEST(unit, "unit");
}

QTEST_GUILESS_MAIN(TestActionCodeHelpers)
#include "tst_actioncodehelpers.moc"
