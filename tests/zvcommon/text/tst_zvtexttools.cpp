/*
 * Qt Test slots pin the exact output of free text helpers: escaping for JSON, HTML, XML and URLs,
 * filename patterns, size texts, shortening, console output with carriage returns, and small
 * validity checks. A slot whose name ends in _data fills a table of rows, and the slot of the same
 * name then runs once per row, fetching the columns by name and type. Helpers that edit their
 * argument are given a local string, which is compared afterwards. main() fixes the locale before
 * it creates the application object, because size texts contain separators that depend on it.
 */
#include "text/zvtexttools.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

// Slots share their names with the functions they test, so calls need the leading "::". Without
// it, name lookup inside a member finds the slot and stops there.
class TstZvTextTools : public QObject
{
    Q_OBJECT
private slots:
    void escapeJson_data();
    void escapeJson();
    void escapeJsonStaysInsideLiteral();
    void encodeHtmlEntities_data();
    void encodeHtmlEntities();
    void encodeXmlEntities_data();
    void encodeXmlEntities();
    void removeHtmlTags_data();
    void removeHtmlTags();
    void percentEncode_data();
    void percentEncode();
    void urlSafeString_data();
    void urlSafeString();
    void sanitizeCssCalcString_data();
    void sanitizeCssCalcString();
    void srcIntend();
    void expandPatternFilename_data();
    void expandPatternFilename();
    void formattedSize_data();
    void formattedSize();
    void shortenString_data();
    void shortenString();
    void shortenStringToFitWidth();
    void shortenFilePath_data();
    void shortenFilePath();
    void zvReplaceChunk_data();
    void zvReplaceChunk();
    void zvParseCR_data();
    void zvParseCR();
    void json_data();
    void json();
    void checkBrackets_data();
    void checkBrackets();
    void useDefault();
    void targetString();
    void parseTargetString_data();
    void parseTargetString();
};

void TstZvTextTools::escapeJson_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("plain") << "abc XYZ 09" << QByteArray("abc XYZ 09");
    QTest::newRow("e-acute") << QString(QChar(0xe9)) << QByteArray("\\xe9");
    QTest::newRow("euro") << QString(QChar(0x20ac)) << QByteArray("\\u20ac");
    QTest::newRow("tab") << "\t" << QByteArray("\\t");
    QTest::newRow("lf cr") << "\n\r" << QByteArray("\\n\\r");
    QTest::newRow("quote") << "\"" << QByteArray("\\\"");
    QTest::newRow("apostrophe") << "'" << QByteArray("\\'");
    // Escaping the solidus breaks up "</", the sequence at which an HTML parser would end a script
    // block even inside a string literal.
    QTest::newRow("solidus") << "</script>" << QByteArray("<\\/script>");
    QTest::newRow("backslash") << "\\" << QByteArray("\\\\");
    QTest::newRow("control") << QString(QChar(1)) << QByteArray("\\x01");
    // 127 is the one control code that passes unescaped, which is why the range check in
    // escapeJsonStaysInsideLiteral() allows everything below 128.
    QTest::newRow("delete") << QString(QChar(127)) << QByteArray("\x7f");
    QTest::newRow("nbsp") << QString(QChar(0xa0)) << QByteArray("\\xa0");
    QTest::newRow("line separator") << QString(QChar(0x2028)) << QByteArray("\\u2028");
    // QString holds U+1F600 as two code units, and each is escaped by itself: 0xF600 above 0x10000
    // splits into 0xd83d and 0xde00.
    QTest::newRow("astral") << QString::fromUcs4(U"\U0001F600") << QByteArray("\\ud83d\\ude00");
}

void TstZvTextTools::escapeJson()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(::escapeJson(input), expected);
    // encodeJson() must give the same characters as a QString. The expected bytes are all ASCII,
    // so fromLatin1() converts them without loss.
    QCOMPARE(::encodeJson(input), QString::fromLatin1(expected));
}

// Whatever the text, the escaped form neither ends a literal nor breaks out of a script block.
void TstZvTextTools::escapeJsonStaysInsideLiteral()
{
    // The range covers all ASCII, Latin-1 and the line separators U+2028 and U+2029, and stops
    // well before the surrogates at 0xd800.
    QString all;
    for (int c = 0; c < 0x3000; ++c)
        all += QChar(c);
    all += QStringLiteral("</script><!--");
    const QByteArray escaped = ::escapeJson(all);
    // char may be signed, so a byte such as 0xe9 would compare as negative. The cast makes both
    // limits work on 0 to 255.
    for (const char ch : escaped)
        QVERIFY(uchar(ch) >= 32 && uchar(ch) < 128);
    QVERIFY(!escaped.contains("</"));
    // Every quote and line break is preceded by an odd run of backslashes.
    for (int i = 0; i < escaped.size(); ++i) {
        const char ch = escaped.at(i);
        QVERIFY(ch != '\n' && ch != '\r');
        if (ch == '"' || ch == '\'') {
            int slashes = 0;
            // Backslashes pair up from the left: in \" the single one escapes the quote, while in
            // \\" the two form an escaped backslash and the quote would end the literal. An odd
            // count therefore means the quote is escaped.
            for (int j = i - 1; j >= 0 && escaped.at(j) == '\\'; --j)
                ++slashes;
            QVERIFY2(slashes % 2 == 1, qPrintable(QString::number(i)));
        }
    }
}

void TstZvTextTools::encodeHtmlEntities_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    // Tab, line feed and carriage return each become one space so that words stay apart, whereas
    // other control characters vanish without a replacement.
    QTest::newRow("tab between letters") << "a\tb"
                                         << "a b";
    QTest::newRow("lf cr") << "a\nb\rc"
                           << "a b c";
    QTest::newRow("lt e-acute gt") << QString("<") + QChar(0xe9) + ">"
                                   << "&lt;&#233;&gt;";
    QTest::newRow("control dropped") << QString("a") + QChar(1) + "b"
                                     << "ab";
    // The surrogate pair has to be joined before it is written: 0x1F600 is 128512. Two references
    // to the halves would not name a valid character.
    QTest::newRow("astral one reference") << QString::fromUcs4(U"x\U0001F600y") << "x&#128512;y";
    // The apostrophe becomes the numeric &#39; here, while encodeXmlEntities() writes &apos; for
    // it.
    QTest::newRow("markup") << "<a href=\"x\" title='t'>&</a>"
                            << "&lt;a href=&quot;x&quot; title=&#39;t&#39;&gt;&amp;&lt;/a&gt;";
    QTest::newRow("ascii kept") << "/\\ ~"
                                << "/\\ ~";
    QTest::newRow("delete kept") << QString(QChar(127)) << QString(QChar(127));
    QTest::newRow("script") << "<script>alert(1)</script>"
                            << "&lt;script&gt;alert(1)&lt;/script&gt;";
}

void TstZvTextTools::encodeHtmlEntities()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(::encodeHtmlEntities(input), expected);
}

void TstZvTextTools::encodeXmlEntities_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("onlyNonAscii");
    QTest::addColumn<QString>("expected");
    const QString anchor = QString("<a href='x.html'>") + QChar(0xe9) + "</a>";
    // With the flag set, existing markup passes through and just the character above ASCII turns
    // into a reference (0xe9 is 233). With it clear, the same anchor becomes plain text.
    QTest::newRow("anchor flag set") << anchor << true << "<a href='x.html'>&#233;</a>";
    QTest::newRow("anchor flag clear") << anchor << false << "&lt;a href=&apos;x.html&apos;&gt;&#233;&lt;/a&gt;";
    QTest::newRow("quote amp") << "\"&\"" << false << "&quot;&amp;&quot;";
    QTest::newRow("quote amp flag set") << "\"&\"" << true << "\"&\"";
    // Unlike encodeHtmlEntities(), the XML variant neither turns a tab into a space nor drops
    // control characters.
    QTest::newRow("control kept") << "a\tb\x01" << false << "a\tb\x01";
    QTest::newRow("astral") << QString::fromUcs4(U"\U0001F600") << false << "&#128512;";
    QTest::newRow("astral flag set") << QString::fromUcs4(U"\U0001F600") << true << "&#128512;";
}

void TstZvTextTools::encodeXmlEntities()
{
    QFETCH(QString, input);
    QFETCH(bool, onlyNonAscii);
    QFETCH(QString, expected);
    QCOMPARE(::encodeXmlEntities(input, onlyNonAscii), expected);
}

void TstZvTextTools::removeHtmlTags_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // A tag needs at least one character between its brackets. After the lone "<" the ">" would
    // have to be that character, and no second ">" follows, so the pair stays.
    QTest::newRow("bold and lone pair") << "a <b>bold</b> <> c"
                                        << "a bold <> c";
    QTest::newRow("attributes") << "<p class=\"x\">text</p>"
                                << "text";
    // Here the first ">" counts as the tag's content and the second one closes it, so all of "<>>"
    // is removed.
    QTest::newRow("gt as first character") << "x<>>y"
                                           << "xy";
    QTest::newRow("unclosed") << "a < b"
                              << "a < b";
    // A line break directly after "<" prevents a match, but one further inside the tag, as in the
    // next row, does not.
    QTest::newRow("line break after lt") << "a<\nb>c"
                                         << "a<\nb>c";
    QTest::newRow("tag across lines") << "a<b\nc>d"
                                      << "ad";
}

void TstZvTextTools::removeHtmlTags()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(::removeHtmlTags(input), expected);
}

void TstZvTextTools::percentEncode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unreserved") << "aZ09-._~"
                                << "aZ09-._~";
    // The solidus stays, so a whole relative path can be encoded in one call without losing its
    // folders.
    QTest::newRow("solidus kept") << "videos/clip 1.mp4"
                                  << "videos/clip%201.mp4";
    QTest::newRow("reserved") << "a?b#c&d=e%f"
                              << "a%3Fb%23c%26d%3De%25f";
    // Encoding works on UTF-8 bytes, not on code units: U+00E9 is the two bytes C3 A9, so it gives
    // two escapes with upper-case digits.
    QTest::newRow("utf8 upper hex") << QString(QChar(0xe9)) << "%C3%A9";
    QTest::newRow("quote") << "'\""
                           << "%27%22";
}

void TstZvTextTools::percentEncode()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(::percentEncode(input), expected);
}

void TstZvTextTools::urlSafeString_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "My Tour-1"
                           << "My Tour-1";
    // Reserved characters are dropped, not encoded. The percent sign goes too, but the "c" after
    // it stays because no escape sequence is recognised.
    QTest::newRow("reserved") << "a!*'();:@&=+$,/?#[]b%c"
                              << "abc";
    QTest::newRow("non-ascii kept") << QString("Caf") + QChar(0xe9) << QString("Caf") + QChar(0xe9);
}

void TstZvTextTools::urlSafeString()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(::urlSafeString(input), expected);
}

void TstZvTextTools::sanitizeCssCalcString_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // The operator at the end gets a space on both sides even if one is there already, hence the
    // two spaces before the minus.
    QTest::newRow("trailing minus") << "calc(100% -"
                                    << "calc(100%  - ";
    QTest::newRow("trailing plus") << "calc(10%+"
                                   << "calc(10% + ";
    QTest::newRow("spaced inside") << "calc(100% - 50px)"
                                   << "calc(100% - 50px)";
    // An operator with an operand behind it is left alone, spaced or not. Only an unfinished
    // expression that ends in one is changed.
    QTest::newRow("unspaced inside") << "calc(10%+50px)"
                                     << "calc(10%+50px)";
    QTest::newRow("negative operand") << "calc(50% + -20px)"
                                      << "calc(50% + -20px)";
    QTest::newRow("not calc") << "50px-"
                              << "50px-";
    QTest::newRow("case sensitive") << "CALC(1px+"
                                    << "CALC(1px+";
    QTest::newRow("empty") << QString() << QString();
}

void TstZvTextTools::sanitizeCssCalcString()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(::sanitizeCssCalcString(input), expected);
}

void TstZvTextTools::srcIntend()
{
    const QStringList lines{ "a", "", "b" };
    // The second argument is the number of tabs put before each line, and empty lines get them as
    // well.
    QCOMPARE(::srcIntend(lines, 2), QStringList({ "\t\ta", "\t\t", "\t\tb" }));
    QCOMPARE(::srcIntend(lines, 0), lines);
    // A negative depth acts like zero and returns the lines unchanged.
    QCOMPARE(::srcIntend(lines, -3), lines);
}

using PatternMap = QMap<QChar, QVariant>;

void TstZvTextTools::expandPatternFilename_data()
{
    QTest::addColumn<PatternMap>("patterns");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Keys are lower case. The case of the letter in the pattern selects the form of the value, so
    // one entry serves both %c and %C.
    const PatternMap tiles{ { 'c', 0 }, { 'l', 2 }, { 'y', 12 }, { 'x', 5 } };
    // An upper-case letter adds one to an int, and the zeros before it set the width to their
    // count plus one. %00Y with y = 12 gives 13, padded to three places as 013, and %00X with x =
    // 5 gives 006.
    QTest::newRow("tile name") << tiles << "t_%C_%L_%00Y_%00X.jpg"
                               << "t_1_3_013_006.jpg";
    QTest::newRow("lower case") << tiles << "%c/%l/%y_%x"
                                << "0/2/12_5";
    // A letter without an entry counts as 0 and is still consumed. Zeros in the pattern pad that 0
    // in the usual way, so %00q gives 000.
    QTest::newRow("missing letter") << tiles << "a%qb"
                                    << "a0b";
    QTest::newRow("missing letter two zeros") << tiles << "a%00qb"
                                              << "a000b";
    // "%%" is no escape for a percent sign: the second one is taken as the pattern letter, has no
    // entry and gives 0.
    QTest::newRow("double percent") << tiles << "a%%b"
                                    << "a0b";
    // A "%" with nothing behind it also gives 0, so the function must not read past the end of the
    // text.
    QTest::newRow("final percent") << tiles << "ab%"
                                   << "ab0";
    QTest::newRow("final percent with zeros") << tiles << "ab%00"
                                              << "ab000";
    // Values other than int are handled as text, character by character: the upper-case form turns
    // "a" into "A" and moves the digit "9" to the next character code, which is ":".
    QTest::newRow("upper text") << PatternMap{ { 's', QString("a9") } } << "%S"
                                << "A:";
    QTest::newRow("lower text") << PatternMap{ { 's', QString("a9") } } << "%s"
                                << "a9";
    // A qint64 takes the text route as well, so 19 becomes "2:" and not 20 as an int would.
    QTest::newRow("int64 upper") << PatternMap{ { 'n', QVariant(qint64(19)) } } << "%0N"
                                 << "2:";
    QTest::newRow("int64 padded") << PatternMap{ { 'n', QVariant(qint64(7)) } } << "%000n"
                                  << "0007";
    // Padding treats the value as plain text: "-5" is filled to three characters on the left,
    // which puts the zero before the sign.
    QTest::newRow("negative padded before sign") << PatternMap{ { 'v', -5 } } << "%00v"
                                                 << "0-5";
    QTest::newRow("wide letter") << tiles << QString("a%") + QChar(0x4e2d) + "b"
                                 << "a0b";
    QTest::newRow("no pattern") << tiles << "plain.jpg"
                                << "plain.jpg";
    // A value holding "%" is inserted as it is and the search goes on after it.
    QTest::newRow("percent in value") << PatternMap{ { 'p', QString("50%x") }, { 'x', 1 } } << "%p_%x"
                                      << "50%x_1";
    // After the first replacement the text is "%%p". A search restarted at the beginning would
    // read "%%" as a pattern and give "0p", so it must go on behind the inserted value.
    QTest::newRow("percent value alone") << PatternMap{ { 'p', QString("%") } } << "%p%p"
                                         << "%%";
}

void TstZvTextTools::expandPatternFilename()
{
    QFETCH(PatternMap, patterns);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // The function edits its second argument in place, so it works on a copy of the fetched input.
    QString text = input;
    ::expandPatternFilename(patterns, text);
    QCOMPARE(text, expected);
}

void TstZvTextTools::formattedSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "0 B";
    QTest::newRow("999") << qint64(999) << "999 B";
    // Units step by 1000, not 1024. From kB upwards the number is limited to five characters,
    // which leaves fewer decimals as it grows.
    QTest::newRow("1000") << qint64(1000) << "1.000 kB";
    QTest::newRow("1234567") << qint64(1234567) << "1.235 MB";
    // 12.345678 is first rounded to 12.346 and then cut to five characters, giving 12.34. Rounding
    // straight to two decimals would give 12.35.
    QTest::newRow("12345678 truncates") << qint64(12345678) << "12.34 MB";
    QTest::newRow("123456789") << qint64(123456789) << "123.4 MB";
    // Rounding to three decimals reaches the next thousand before the cut.
    QTest::newRow("rounds up") << qint64(999999999) << "1,000 MB";
    QTest::newRow("gigabytes") << qint64(5000000000LL) << "5.000 GB";
    QTest::newRow("terabytes") << qint64(2500000000000LL) << "2.500 TB";
    // TB is the largest unit, so 1000 of them are not carried into a further one. The comma is the
    // group separator of the pinned locale.
    QTest::newRow("1000 TB") << qint64(1000000000000000LL) << "1,000 TB";
    // Negative sizes are not scaled and print as plain bytes.
    QTest::newRow("negative") << qint64(-5) << "-5 B";
}

void TstZvTextTools::formattedSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(::formattedSize(bytes), expected);
}

void TstZvTextTools::shortenString_data()
{
    const QString ellipsis(QChar(0x2026));
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("maxLen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "short" << 5 << "short";
    // The ellipsis counts towards the limit, so 11 characters remain: "The quick b". The cut then
    // moves back to the last space, which also drops that space.
    QTest::newRow("sentence") << "The quick brown fox jumps" << 12 << "The quick" + ellipsis;
    QTest::newRow("no space") << "abcdef" << 3 << "ab" + ellipsis;
    // Eight characters remain, "ab cdefg". Going back to the space at index 2 would lose most of
    // them, so the word is cut instead.
    QTest::newRow("space too early") << "ab cdefghijkl" << 9 << "ab cdefg" + ellipsis;
    QTest::newRow("one") << "abc" << 1 << ellipsis;
    QTest::newRow("zero") << "abc" << 0 << QString();
}

void TstZvTextTools::shortenString()
{
    QFETCH(QString, input);
    QFETCH(int, maxLen);
    QFETCH(QString, expected);
    const QString result = ::shortenString(input, maxLen);
    QCOMPARE(result, expected);
    // A length cannot be negative, so qMax() keeps the bound meaningful if a row with a negative
    // limit is added.
    QVERIFY(result.size() <= qMax(0, maxLen));
}

void TstZvTextTools::shortenStringToFitWidth()
{
    QImage image(400, 50, QImage::Format_ARGB32);
    // The painter supplies the font metrics for the measurement; the test itself draws nothing on
    // the image.
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    const QString original = QStringLiteral("A rather long label that does not fit in a narrow column");
    const int width = 120;

    QString text = original;
    ::shortenStringToFitWidth(text, width, &painter);
    QVERIFY(text.endsWith(QChar(0x2026)));
    QVERIFY(painter.fontMetrics().horizontalAdvance(text) <= width);
    // chopped(1) removes the ellipsis. What is left must be an unchanged beginning of the original
    // text. The exact cut is not compared because it depends on the font that is installed.
    QVERIFY(original.startsWith(text.chopped(1)));

    QString fits = QStringLiteral("Short");
    ::shortenStringToFitWidth(fits, width, &painter);
    QCOMPARE(fits, QStringLiteral("Short"));
}

void TstZvTextTools::shortenFilePath_data()
{
    const QString ellipsis(QChar(0x2026));
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("maxLen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "/a/b.txt" << 40 << "/a/b.txt";
    // The start of the path and the file name stay, and folders before the name are kept while
    // they fit. The result has 36 characters; keeping "Documents/" too would make it 46, above the
    // limit of 40.
    QTest::newRow("five folders") << "/home/alexander/Documents/Projects/Summer/panorama.jpg" << 40
                                  << "/home/" + ellipsis + "/Projects/Summer/panorama.jpg";
    QTest::newRow("one folder left out") << "/home/alexander/Projects/Summer/panorama.jpg" << 40
                                         << "/home/" + ellipsis + "/Projects/Summer/panorama.jpg";
    // A relative path keeps two leading folders where an absolute one keeps one, as the empty part
    // before its first solidus takes a place. The result has 34 characters, and "spring/" would
    // raise it to 41 with 38 allowed.
    QTest::newRow("relative") << "work/tours/2024/spring/garden/image_0001.tif" << 38
                              << "work/tours/" + ellipsis + "/garden/image_0001.tif";
    // When the file name alone is too long, it is cut at its end: 3 characters of folder, 16 of
    // the name and the ellipsis make 20.
    QTest::newRow("long file name") << "/a/" + QString(50, 'x') << 20 << "/a/" + QString(16, 'x') + ellipsis;
    QTest::newRow("no folder") << QString(30, 'y') << 10 << QString(9, 'y') + ellipsis;
}

void TstZvTextTools::shortenFilePath()
{
    QFETCH(QString, input);
    QFETCH(int, maxLen);
    QFETCH(QString, expected);
    const QString result = ::shortenFilePath(input, maxLen);
    QCOMPARE(result, expected);
    QVERIFY(result.size() <= maxLen);
}

void TstZvTextTools::zvReplaceChunk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("single line") << "abcdef"
                                 << "XY"
                                 << "XYcdef";
    // Writing starts after the last line feed and replaces one character per character of the
    // chunk. Earlier lines and the uncovered rest of the last line stay.
    QTest::newRow("last line only") << "abc\ndef"
                                    << "X"
                                    << "abc\nXef";
    // A chunk longer than the last line extends it, so no part of the chunk is lost.
    QTest::newRow("longer chunk") << "abc\nde"
                                  << "WXYZ"
                                  << "abc\nWXYZ";
    QTest::newRow("empty line") << "abc\n"
                                << "XY"
                                << "abc\nXY";
}

void TstZvTextTools::zvReplaceChunk()
{
    QFETCH(QString, text);
    QFETCH(QString, chunk);
    QFETCH(QString, expected);
    ::zvReplaceChunk(text, chunk);
    QCOMPARE(text, expected);
}

void TstZvTextTools::zvParseCR_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("expected");
    // Output before the first carriage return is appended to the current text. Overwriting through
    // zvReplaceChunk()'s rule begins with the piece after one.
    QTest::newRow("no cr appended") << "log\n"
                                    << "more\nlines"
                                    << "log\nmore\nlines";
    QTest::newRow("cr overwrites new line") << "first\n"
                                            << "abcdef\rXY"
                                            << "first\nXYcdef";
    QTest::newRow("progress lines") << ""
                                    << "10%\r20%\r30%"
                                    << "30%";
    // A carriage return by itself erases nothing, as on a terminal. The empty pieces have no
    // effect, and "X" replaces just the "a".
    QTest::newRow("empty pieces") << "abc"
                                  << "\r\rX\r"
                                  << "Xbc";
    // "done" covers the first four characters of "working 10%" and leaves "doneing 10%". The line
    // feed then starts a new line after the whole old one, where "N" later replaces the "n" of
    // "next".
    QTest::newRow("line feed starts new line") << ""
                                               << "working 10%\rdone\nnext\rN"
                                               << "doneing 10%\nNext";
}

void TstZvTextTools::zvParseCR()
{
    QFETCH(QString, current);
    QFETCH(QString, output);
    QFETCH(QString, expected);
    QCOMPARE(::zvParseCR(current, output), expected);
}

void TstZvTextTools::json_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("document");
    QTest::addColumn<bool>("object");
    QTest::newRow("object") << "{\"a\": 1}" << true << true;
    // An array is a valid document but not an object, the one case here in which the two checks
    // differ.
    QTest::newRow("array") << "[1, 2]" << true << false;
    QTest::newRow("broken") << "{\"a\": }" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("unicode") << QString("{\"k\": \"") + QChar(0xe9) + "\"}" << true << true;
}

void TstZvTextTools::json()
{
    QFETCH(QString, text);
    QFETCH(bool, document);
    QFETCH(bool, object);
    QCOMPARE(::validJsonString(text), document);
    QCOMPARE(::validJsonObject(text), object);
}

void TstZvTextTools::checkBrackets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("balanced") << "f(a) { g(b); }" << true;
    // The check compares the counts of opening and closing brackets, not their order or nesting.
    QTest::newRow("order ignored") << ")(}{" << true;
    QTest::newRow("round missing") << "f(a { }" << false;
    QTest::newRow("curly missing") << "f(a) { " << false;
    QTest::newRow("empty") << "" << true;
}

void TstZvTextTools::checkBrackets()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    if (!expected) {
        // The round pair decides which message is expected. Each failing row has just one kind of
        // mismatch, so the other branch can assume the curly one.
        const bool round = text.count('(') != text.count(')');
        // This has to come before the call. QTest also fails the row if the announced message does
        // not appear, so the debug output is tested along with the result.
        QTest::ignoreMessage(QtDebugMsg, round ? "( ) brackets don't match" : "{ } brackets don't match");
    }
    QCOMPARE(::checkBrackets(text), expected);
}

void TstZvTextTools::useDefault()
{
    QCOMPARE(::useDefault("x", "fallback"), QStringLiteral("x"));
    QCOMPARE(::useDefault("", "fallback"), QStringLiteral("fallback"));
    QCOMPARE(::useDefault(QString(), "fallback"), QStringLiteral("fallback"));
    // A single space counts as content; the text is not trimmed before the test for emptiness.
    QCOMPARE(::useDefault(" ", "fallback"), QStringLiteral(" "));
}

void TstZvTextTools::targetString()
{
    QCOMPARE(::getTargetStringFromPanTiltFov(10, -5.5, 90), QStringLiteral("10.0/-5.5/90.0"));
    // Values are rounded to one decimal without wrapping the angle: 359.96 becomes 360.0, not 0.0.
    QCOMPARE(::getTargetStringFromPanTiltFov(0.04, 359.96, 1.24), QStringLiteral("0.0/360.0/1.2"));
    double pan = 0, tilt = 0, fov = 0;
    // The round trip returns the same numbers because the inputs have at most one decimal, so
    // formatting drops nothing.
    QVERIFY(::getPanTiltFovFromTargetString(::getTargetStringFromPanTiltFov(12.5, -30, 75.3), pan, tilt, fov));
    QCOMPARE(pan, 12.5);
    QCOMPARE(tilt, -30.0);
    QCOMPARE(fov, 75.3);
}

void TstZvTextTools::parseTargetString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("fov");
    QTest::newRow("signs and leading point") << "-1.5/+2/.5" << true << -1.5 << 2.0 << 0.5;
    QTest::newRow("integers") << "10/20/30" << true << 10.0 << 20.0 << 30.0;
    // Rejected rows expect 7, 8 and 9, the values the variables hold before the call. This shows
    // that a failed parse leaves the output arguments untouched.
    QTest::newRow("two numbers") << "1/2" << false << 7.0 << 8.0 << 9.0;
    QTest::newRow("letter") << "1/2/x" << false << 7.0 << 8.0 << 9.0;
    // The whole text must match, so even one space after the third number makes it invalid.
    QTest::newRow("trailing text") << "1/2/3 " << false << 7.0 << 8.0 << 9.0;
    QTest::newRow("trailing point") << "1/2/3." << false << 7.0 << 8.0 << 9.0;
    // The decimal separator is the point, whatever a user's locale would use.
    QTest::newRow("comma") << "1,5/2/3" << false << 7.0 << 8.0 << 9.0;
}

void TstZvTextTools::parseTargetString()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(double, fov);
    // These must agree with the numbers in the rejected rows of parseTargetString_data().
    double p = 7, t = 8, f = 9;
    QCOMPARE(::getPanTiltFovFromTargetString(text, p, t, f), ok);
    QCOMPARE(p, pan);
    QCOMPARE(t, tilt);
    QCOMPARE(f, fov);
}

int main(int argc, char **argv)
{
    // QLocale::system() follows the environment; pin it so sizes read the same everywhere.
    qputenv("LC_ALL", "C");
    // LC_ALL takes precedence over LANG, so this second setting is a fallback. Both come before
    // the application object, which may already read the locale.
    qputenv("LANG", "C");
    // Fonts and their metrics need a QGuiApplication, which must exist for as long as the tests
    // run.
    QGuiApplication app(argc, argv);
    TstZvTextTools test;
    // qExec() returns the number of failed tests, so a failure gives the program a non-zero exit
    // status.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvtexttools.moc"
