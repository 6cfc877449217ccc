/*
 * Covers the SVG side of ZvSkinColors: which colours it reads from attributes, style attributes
 * and style sheets, and how it writes changed ones back into the document. Several tests are
 * driven by tables whose rows give an SVG body or a text and the expected result. collect() puts
 * the SVG into a skin and lets the constructor read it; rewrite() goes on from there, sets new
 * colours on entries and runs parseXmlDocument() in writing mode on a freshly parsed document. The
 * last test passes a written file to outside tools and looks at the pixels.
 */
#include "skincolorstestutil.h"

#include "skin/elements/skinelementsvg.h"

#include <QDomDocument>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The size of 30 by 10 holds the three squares of renderedColours(). arg() replaces %1 in the
// template once, so a percent sign in the body, as in 50%, is kept.
QString svgText(const QString &body)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"10\">%1</svg>").arg(body);
}

// Non-master entries as "keyword key", in collection order.
QStringList entries(const ZvSkinColors &colors)
{
    QStringList lines;
    for (auto it = colors.colors.constBegin(); it != colors.colors.constEnd(); ++it) {
        if (it.value()->category != ColorCategoryMaster)
            lines.append(skinColorCategoryMap.value(it.value()->category) + QLatin1Char(' ') + it.key());
    }
    return lines;
}

// Holds the skin for as long as the colours are in use: ZvSkinColors does not keep it alive, and
// parseXmlDocument() is called with the element.
struct Fixture
{
    QSharedPointer<SkinModel2> model;
    QSharedPointer<SkinElement> element;
    QSharedPointer<ZvSkinColors> colors;
};

Fixture collect(const QString &svg, const QString &over = QString(), const QString &active = QString())
{
    Fixture f;
    f.model = newModel();
    f.element = add<SkinElementSvg>(f.model, f.model->root, QStringLiteral("svg"));
    auto *e = static_cast<SkinElementSvg *>(f.element.data());
    e->normalSvg = svg.toUtf8();
    e->overSvg = over.toUtf8();
    e->activeSvg = active.toUtf8();
    // The three states are filled before this, since the constructor reads them. A state that is
    // not given becomes an empty byte array.
    f.colors.reset(new ZvSkinColors(QSharedPointer<ZvSkinController>(), f.model));
    return f;
}

// Gives the entry of category found with colour from the new colour and writes the document.
QString rewrite(const QString &svg, const QList<std::tuple<SkinColorCategory, QColor, QColor>> &changes,
                bool *changed = nullptr)
{
    Fixture f = collect(svg);
    for (const auto &change : changes) {
        ZvSkinColor *entry = entryOf(*f.colors, std::get<0>(change), std::get<1>(change));
        // A missing entry returns a message in place of the document, which shows up when a caller
        // prints the result of a failed check. The changed flag is not set then.
        if (!entry)
            return QStringLiteral("no entry %1 %2")
                .arg(int(std::get<0>(change)))
                .arg(std::get<1>(change).name(QColor::HexArgb));
        entry->newColor = std::get<2>(change);
    }
    QDomDocument doc;
    // Passing false turns namespace processing off, so tag and attribute names stay as written.
    doc.setContent(svg.toUtf8(), false);
    // With true the call writes the new colours into doc, and the result says whether the document
    // was changed.
    const bool result = f.colors->parseXmlDocument(doc, f.element, true);
    if (changed)
        *changed = result;
    // An indent of -1 adds no line breaks or spaces, so the tests can search for exact fragments.
    return doc.toString(-1);
}

QColor translucent(int r, int g, int b, int a) { return QColor(r, g, b, a); }

// As an opacity of the document reads: the alpha as a fraction.
QColor withOpacity(int r, int g, int b, float opacity)
{
    // QColor keeps 16 bits per channel: setAlphaF(0.5) stores about 32768, while an alpha of 128
    // is stored as 128 * 257 = 32896. The two are unequal, so an entry read from an opacity of 0.5
    // has to be looked up with this helper.
    QColor c(r, g, b);
    c.setAlphaF(opacity);
    return c;
}

} // namespace

class TestZvSkinColorsSvg : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void statesRead();
    void colorText_data();
    void colorText();
    void styleValue_data();
    void styleValue();
    void writing_data();
    void writing();
    void paintServerKept();
    void unchangedDocument();
    void renderedColours();
};

void TestZvSkinColorsSvg::reading_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default black fill") << "<rect width='5' height='5'/>" << QStringList{ "svgfill #ff000000" };
    // A body that starts with <svg is used as it is by reading(). The shapes inherit red from the
    // root, so no default black is recorded.
    QTest::newRow("fill on the svg root")
        << "<svg xmlns='http://www.w3.org/2000/svg' fill='red'><rect/><g><rect/></g></svg>"
        << QStringList{ "svgfill #ffff0000" };
    // Half of 255 rounds to 128, hex 80, here on the default black fill.
    QTest::newRow("fill-opacity alone") << "<rect fill-opacity='0.5'/>" << QStringList{ "svgfill #80000000" };
    QTest::newRow("fill none, stroke") << "<path fill='none' stroke='#00f'/>" << QStringList{ "svgstroke #ff0000ff" };
    QTest::newRow("gradient reference")
        << "<defs><linearGradient id='g'><stop offset='0' stop-color='#00ff00'/></linearGradient></defs>"
           "<circle fill='url(#g)'/>"
        << QStringList{ "svgfill #ff000000", "svgstopcolor #ff00ff00" };
    // The stroke comes first because entries are ordered by their #AARRGGBB key: ff00ff00 sorts
    // before ffff0000, whatever the order in the style.
    QTest::newRow("style fill and stroke")
        << "<rect style='fill: #F00;stroke:#00ff00'/>" << QStringList{ "svgstroke #ff00ff00", "svgfill #ffff0000" };
    QTest::newRow("style rgb() names nothing") << "<rect style='fill:rgb(255,0,0)'/>" << QStringList();
    QTest::newRow("fill:red;stroke:blue")
        << "<rect style='fill:red;stroke:blue'/>" << QStringList{ "svgstroke #ff0000ff" };
    QTest::newRow("red as last declaration")
        << "<rect style='stroke:blue;fill:red'/>" << QStringList{ "svgstroke #ff0000ff", "svgfill #ffff0000" };
    QTest::newRow("style sheet with opacity")
        << "<style type='text/css'>.a{fill:#abc;fill-opacity:0.25}</style><rect class='a'/>"
        << QStringList{ "svgfill #40aabbcc" };
    QTest::newRow("style sheet without opacity")
        << "<style type='text/css'>.a { stroke: #123456 } .s{stop-color:#00ff00}</style><rect class='a'/>"
        << QStringList{ "svgstopcolor #ff00ff00", "svgstroke #ff123456" };
    // A rule that is never closed is not read, so #0f0 is missing from the result.
    QTest::newRow("style sheet rule without closing brace")
        << "<style type='text/css'>.a{fill:#f00} .b{fill:#0f0</style>" << QStringList{ "svgfill #ffff0000" };
    QTest::newRow("style element of another type") << "<style>.a{fill:#f00}</style><rect class='a'/>" << QStringList();
    QTest::newRow("50% in a style") << "<rect style='fill:#f00;fill-opacity:50%'/>"
                                    << QStringList{ "svgfill #ffff0000" };
    QTest::newRow("50% in a style sheet")
        << "<style type='text/css'>.a{fill:#f00;fill-opacity:50%}</style>" << QStringList{ "svgfill #ffff0000" };
    QTest::newRow("50% in an attribute") << "<rect fill='#f00' fill-opacity='50%'/>"
                                         << QStringList{ "svgfill #00ff0000" };
    // The word inherit is no number, so alpha stays ff. The scan must still move past it to reach
    // the stroke behind it and the next rule.
    QTest::newRow("opacity inherit does not stall")
        << "<rect style='fill:#f00;fill-opacity:inherit;stroke:#00f'/>"
           "<style type='text/css'>.a{fill:#0f0;fill-opacity:inherit}.b{stroke:#ff0}</style>"
        << QStringList{ "svgstroke #ff0000ff", "svgfill #ff00ff00", "svgfill #ffff0000", "svgstroke #ffffff00" };
    QTest::newRow("flood and lighting") << "<filter><feFlood flood-color='#010203' "
                                           "flood-opacity='0'/><feDiffuseLighting lighting-color='white'/></filter>"
                                        << QStringList{ "svgfloodcolor #00010203", "svglightingcolor #ffffffff" };
    // A class can bring its fill from a style sheet, so a shape with a class gets no default
    // black, even when no sheet is there.
    QTest::newRow("class keeps the default off") << "<rect class='x'/>" << QStringList();
}

void TestZvSkinColorsSvg::reading()
{
    QFETCH(QString, body);
    QFETCH(QStringList, expected);
    Fixture f = collect(body.startsWith(QLatin1String("<svg")) ? body : svgText(body));
    QCOMPARE(entries(*f.colors), expected);
}

void TestZvSkinColorsSvg::statesRead()
{
    const QString red = svgText(QStringLiteral("<rect fill='#f00'/>"));
    const QString green = svgText(QStringLiteral("<rect fill='#0f0'/>"));
    const QString blue = svgText(QStringLiteral("<rect fill='#00f'/>"));
    // The temporary Fixture lives until the end of the full expression, so the collection still
    // exists while entries() runs.
    QCOMPARE(entries(*collect(red, QString(), blue).colors), (QStringList{ "svgfill #ff0000ff", "svgfill #ffff0000" }));
    QCOMPARE(entries(*collect(red, green, blue).colors),
             (QStringList{ "svgfill #ff0000ff", "svgfill #ff00ff00", "svgfill #ffff0000" }));
    // The text "<svg" is not well-formed and yields no entry, but the active state is still read.
    QCOMPARE(entries(*collect(QStringLiteral("<svg"), QString(), blue).colors), QStringList{ "svgfill #ff0000ff" });
}

void TestZvSkinColorsSvg::colorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("length");
    // The length counts the characters of the colour without the blanks around it: #F00 gives 4.
    QTest::newRow("short hex") << " #F00 " << QColor(255, 0, 0) << 4;
    QTest::newRow("hex and more") << "#00ff00;stroke:#123" << QColor(0, 255, 0) << 7;
    // With eight digits alpha comes first: 80 is 128, then red ff. The length of 9 includes the #
    // and ends before the brace.
    QTest::newRow("argb") << "#80ff0000}" << QColor(255, 0, 0, 128) << 9;
    QTest::newRow("keyword last") << "red" << QColor(Qt::red) << 3;
    QTest::newRow("keyword followed") << "red;stroke:blue" << QColor() << 3;
    QTest::newRow("long keyword followed") << "orange;x" << QColor(255, 165, 0) << 6;
    QTest::newRow("function") << "rgb(255,0,0)" << QColor() << 3;
    QTest::newRow("empty") << "" << QColor() << 0;
}

void TestZvSkinColorsSvg::colorText()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(int, length);
    // No row expects -1, so the length check fails unless the function sets it, for empty text
    // too.
    int got = -1;
    QCOMPARE(ZvSkinColors::colorFromColorString(text, got), color);
    QCOMPARE(got, length);
}

void TestZvSkinColorsSvg::styleValue_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("result");
    QTest::newRow("replace in the middle") << "fill:red;stroke:blue"
                                           << "fill"
                                           << "fill:#00ff00;stroke:blue";
    // The blanks around the old value go with it: " red " is replaced as a whole.
    QTest::newRow("replace at the end") << "stroke:blue;fill: red "
                                        << "fill"
                                        << "stroke:blue;fill:#00ff00";
    QTest::newRow("append") << "stroke:blue"
                            << "fill"
                            << "stroke:blue; fill:#00ff00";
    // The separator is put in front of the first declaration too; CSS allows the empty declaration
    // this leaves before it.
    QTest::newRow("append to empty") << ""
                                     << "fill"
                                     << "; fill:#00ff00";
}

void TestZvSkinColorsSvg::styleValue()
{
    QFETCH(QString, style);
    QFETCH(QString, property);
    QFETCH(QString, result);
    ZvSkinColors::styleStringSetColorValue(style, property, QStringLiteral("#00ff00"));
    QCOMPARE(style, result);
}

void TestZvSkinColorsSvg::writing_data()
{
    QTest::addColumn<QString>("body");
    // Stored as int and cast back to SkinColorCategory in writing(). The rows use 30 for fill, 31
    // for stroke and 32 for stop colour.
    QTest::addColumn<int>("category");
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    // Fragments of the written document (attribute order is the DOM's own).
    QTest::addColumn<QStringList>("expected");
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    QTest::newRow("attributes") << "<rect fill='#ff0000'/>" << 30 << red << blue
                                << QStringList{ "fill=\"#0000ff\"", "fill-opacity=\"1\"" };
    // The shape has no fill of its own and counts as default black, so the new colour is added as
    // attributes. The opacity 128/255 is written as 0.501961.
    QTest::newRow("default black gets attributes")
        << "<rect/>" << 30 << QColor(Qt::black) << translucent(0, 0, 255, 128)
        << QStringList{ "fill=\"#0000ff\"", "fill-opacity=\"0.501961\"" };
    QTest::newRow("style, opacity before fill")
        << "<rect style='fill-opacity:0.5;fill:#ff0000;stroke-width:2'/>" << 30 << withOpacity(255, 0, 0, 0.5f) << blue
        << QStringList{ "<rect style=\"fill-opacity:1;fill:#0000ff;stroke-width:2\"/>" };
    // The name stroke must not match inside stroke-width. The style has no stroke-opacity, so one
    // is appended.
    QTest::newRow("style, stroke leaves its width")
        << "<rect style='fill:#ff0000;stroke:#00ff00;stroke-width:2'/>" << 31 << QColor(0, 255, 0) << blue
        << QStringList{ "<rect style=\"fill:#ff0000;stroke:#0000ff;stroke-width:2; stroke-opacity:1\"/>" };
    QTest::newRow("style sheet, translucent fill after a short one")
        << "<style type='text/css'>.a{fill:#f00;stroke:#00f}</style>" << 30 << red << translucent(0, 0, 255, 128)
        << QStringList{ "<style type=\"text/css\">.a{fill:#0000ff;fill-opacity:0.501961;stroke:#00f}</style>" };
    // The fill-opacity of .a must not be taken for that of .b. The second rule gets its own,
    // 51/255 = 0.2.
    QTest::newRow("style sheet, second rule gets the opacity")
        << "<style type='text/css'>.a{fill:#f00;fill-opacity:0.5}.b{fill:#0f0}</style>" << 30 << QColor(0, 255, 0)
        << translucent(0, 255, 0, 51)
        << QStringList{
               "<style type=\"text/css\">.a{fill:#f00;fill-opacity:0.5}.b{fill:#00ff00;fill-opacity:0.2;}</style>"
           };
    QTest::newRow("style sheet, declared opacity replaced")
        << "<style type='text/css'>.a{fill: #f00 ; fill-opacity: 0.5 }</style>" << 30 << withOpacity(255, 0, 0, 0.5f)
        << QColor(0, 0, 255, 51)
        << QStringList{ "<style type=\"text/css\">.a{fill: #0000ff ; fill-opacity: 0.2 }</style>" };
    // The value ends at the closing brace, so the added declaration brings a semicolon before and
    // after it.
    QTest::newRow("style sheet, last declaration without ;")
        << "<style type='text/css'>.a{stroke:#00f;fill:#f00}</style>" << 30 << red << translucent(0, 0, 255, 128)
        << QStringList{ "<style type=\"text/css\">.a{stroke:#00f;fill:#0000ff;fill-opacity:0.501961;}</style>" };
    QTest::newRow("style sheet, opacity inherit replaced")
        << "<style type='text/css'>.a{fill:#f00;fill-opacity:inherit}</style>" << 30 << red
        << translucent(0, 0, 255, 128)
        << QStringList{ "<style type=\"text/css\">.a{fill:#0000ff;fill-opacity:0.501961}</style>" };
    QTest::newRow("style sheet, stop colour")
        << "<style type='text/css'>.s{stop-color:#0f0}</style>" << 32 << QColor(0, 255, 0) << blue
        << QStringList{ "<style type=\"text/css\">.s{stop-color:#0000ff}</style>" };
}

void TestZvSkinColorsSvg::writing()
{
    QFETCH(QString, body);
    QFETCH(int, category);
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(QStringList, expected);
    bool changed = false;
    const QString written = rewrite(svgText(body), { { SkinColorCategory(category), from, to } }, &changed);
    for (const QString &fragment : expected)
        QVERIFY2(written.contains(fragment), qPrintable(written));
    QVERIFY(changed);
}

// A paint that names no colour reads as black but is never overwritten.
void TestZvSkinColorsSvg::paintServerKept()
{
    const QString svg = svgText(QStringLiteral(
        "<defs><linearGradient id='g'><stop offset='0' stop-color='#00ff00'/></linearGradient></defs>"
        "<circle fill='url(#g)'/><rect fill='currentColor'/><rect stroke='inherit' fill='#000'/><rect/>"));
    const QString written = rewrite(svg, { { ColorCategorySvgFill, QColor(Qt::black), QColor(Qt::red) },
                                           { ColorCategorySvgStroke, QColor(Qt::black), QColor(Qt::blue) } });
    QVERIFY2(written.contains(QLatin1String("<circle fill=\"url(#g)\"/>")), qPrintable(written));
    QVERIFY2(written.contains(QLatin1String("<rect fill=\"currentColor\"/>")), qPrintable(written));
    QVERIFY2(written.contains(QLatin1String("stroke=\"inherit\"")), qPrintable(written));
    // Two fills turn red: the written #000 and the default black of the last rect. The circle and
    // the currentColor rect keep their paint.
    QCOMPARE(written.count(QLatin1String("fill=\"#ff0000\"")), 2);
}

void TestZvSkinColorsSvg::unchangedDocument()
{
    // Starts at the opposite of the expected value, so the first check depends on rewrite()
    // setting it.
    bool changed = true;
    const QString svg = svgText(QStringLiteral("<rect fill='#ff0000'/>"));
    rewrite(svg, { { ColorCategorySvgFill, QColor(Qt::red), QColor(Qt::red) } }, &changed);
    QVERIFY(!changed);
    rewrite(svgText(QStringLiteral("<style type='text/css'>.a{fill:#f00}</style>")),
            { { ColorCategorySvgFill, QColor(Qt::red), QColor(Qt::red) } }, &changed);
    QVERIFY(!changed);
}

// Written documents are well-formed and show the new colours when rendered.
void TestZvSkinColorsSvg::renderedColours()
{
    QTemporaryDir dir;
    // Three squares of 10 pixels cover the three places a fill can stand in: attribute, style
    // attribute and style sheet class.
    const QString body = QStringLiteral("<style type='text/css'>.c{fill:#00f}</style>"
                                        "<rect x='0' width='10' height='10' fill='#ff0000'/>"
                                        "<rect x='10' width='10' height='10' style='fill:#00ff00'/>"
                                        "<rect x='20' width='10' height='10' class='c'/>");
    const QString written =
        rewrite(svgText(body), { { ColorCategorySvgFill, QColor(255, 0, 0), QColor(255, 128, 0) },
                                 { ColorCategorySvgFill, QColor(0, 255, 0), QColor(128, 0, 128) },
                                 { ColorCategorySvgFill, QColor(0, 0, 255), QColor(0, 255, 255, 128) } });
    const QString path = dir.filePath(QStringLiteral("written.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(written.toUtf8());
    // Closing flushes the buffered text to disk before the outside tools open the file.
    file.close();

    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path });
    // waitForFinished() also returns false when the program could not be started, so xmllint and
    // rsvg-convert both have to be installed.
    QVERIFY(xmllint.waitForFinished(30000));
    QCOMPARE(xmllint.exitCode(), 0);

    const QString png = dir.filePath(QStringLiteral("written.png"));
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), { QStringLiteral("-o"), png, path });
    QVERIFY(rsvg.waitForFinished(30000));
    QCOMPARE(rsvg.exitCode(), 0);
    const QImage image = QImage(png).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(30, 10));
    // The samples lie in the middle of the squares, at x = 5, 15 and 25, away from blended edges.
    QCOMPARE(image.pixelColor(5, 5), QColor(255, 128, 0));
    QCOMPARE(image.pixelColor(15, 5), QColor(128, 0, 128));
    const QColor cyan = image.pixelColor(25, 5);
    // The square is cyan at about half alpha. Renderers commonly work with premultiplied colour,
    // and turning it back at alpha 128 can shift a channel by a step or two, hence the tolerance.
    QVERIFY(cyan.red() <= 2);
    QVERIFY(cyan.green() >= 253 && cyan.blue() >= 253);
    QVERIFY(qAbs(cyan.alpha() - 128) <= 1);
}

QTEST_GUILESS_MAIN(TestZvSkinColorsSvg)
#include "tst_zvskincolorssvg.moc"
