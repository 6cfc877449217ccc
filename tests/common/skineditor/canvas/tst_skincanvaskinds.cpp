/*
 * Paints single elements of each kind on a canvas and checks the pixels. Each picture test places
 * elements in a CanvasFixture, sets their fields and takes a picture with shot. Shapes are probed
 * at chosen pixels, text is compared with a QTextDocument drawn here, and placeholder tiles with a
 * blend worked out per pixel. The tests on long text go further and check the paint cache: that
 * limiting the layout changes no pixel, that its cost stays bounded and that its keys go when
 * their text goes. The fields are written directly, so a test that edits between shots relies on
 * the next paint noticing the change.
 */
#include "support/skincanvastesting.h"
#include "support/testsettings.h"

#include "app/core/zvmarkdown.h"
#include "imagehelpers/zvimagehelpers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// Opaque white, the background of the canvas in these tests unless the colour setting says
// otherwise.
const QRgb white = qRgb(255, 255, 255);

// Places a text without border, left aligned and black, which are the terms on which referenceText
// draws. A test changes one property at a time from there.
QSharedPointer<SkinElement> textElement(CanvasFixture &f, const QString &text, QRect box)
{
    QSharedPointer<SkinElement> e =
        f.place<SkinElementText>(QStringLiteral("t"), box.x(), box.y(), box.width(), box.height());
    auto &t = as<SkinElementText>(e);
    t.text = text;
    t.m_borderWidth = 0;
    t.textAlign = 0;
    t.textColor = Qt::black;
    return e;
}

// Filled by position in braces, so a new field belongs at the end; anywhere else it would shift
// the values the callers pass.
struct Reference
{
    QString content;
    bool html = false;
    int pixelSize = 14;
    QSize box;
    // Distance in pixels from the top of the box, used for vertical alignment.
    int shift = 0;
    QColor colour = Qt::black;
};

// The text as a QTextDocument in the same font draws it, on white.
QImage referenceText(const Reference &r, double *documentHeight = nullptr)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(r.pixelSize);
    QTextDocument document;
    // A QTextDocument has a margin of its own by default, which would move the text off the
    // corner.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    if (r.html)
        document.setHtml(r.content);
    else
        document.setPlainText(r.content);
    // The width has to be known before the height is read or the text is drawn, as alignment and
    // layout depend on it.
    document.setTextWidth(r.box.width());
    // The colour goes in as a character format over the whole document, after the content is set,
    // because setting the content replaces what was there.
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(r.colour);
    all.mergeCharFormat(format);
    if (documentHeight)
        *documentHeight = document.size().height();
    // The same format as crop returns; images of different formats do not compare equal.
    QImage image(r.box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, r.shift);
    document.drawContents(&painter, QRectF(0, 0, r.box.width(), r.box.height()));
    return image;
}

// Converts to the reference's format, without which equal pixels would still fail the comparison.
QImage crop(const QImage &shot, QRect box)
{
    return shot.copy(box).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// True at the first pixel that is not exactly white, so a faint edge of a letter is enough.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != white)
                return true;
        }
    }
    return false;
}

// Looks for an exact colour, so blended edge pixels do not count. The bounds are inclusive, as
// QRect has them, and the area must lie inside the image.
bool contains(const QImage &image, QRect area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TestSkinCanvasKinds : public QObject
{
    Q_OBJECT

private slots:
    void statePictures_data();
    void statePictures();
    void textDefaultFont();
    void textMarkdown();
    void textPaddingLeavesNoRoom();
    void textVerticalAlignment_data();
    void textVerticalAlignment();
    void textColourOpaque();
    void textLimitSamePixels_data();
    void textLimitSamePixels();
    void textLimitBoundsLayout_data();
    void textLimitBoundsLayout();
    void longTextEditedInPlaceRepaints();
    void longTextKeyGoesWithItsText();
    void seekbar();
    void placeholderTiles_data();
    void placeholderTiles();
    void svgKeepsItsAspect();
    void svgThatDoesNotLoad();
    void hotspotTemplate();
    void nodeMarker();
    void markerNamingItself();
    void timerText_data();
    void timerText();
    void timerColour();
};

void TestSkinCanvasKinds::statePictures_data()
{
    QTest::addColumn<bool>("svg");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("shown");
    // Buttons and SVG elements share one table since they fall back alike: pressed uses the active
    // picture, else the one for over, else the normal one.
    for (bool svg : { false, true }) {
        const char *kind = svg ? "svg" : "button";
        QTest::addRow("%s normal", kind) << svg << 0 << true << true << QColor(Qt::red);
        QTest::addRow("%s over", kind) << svg << 1 << true << true << QColor(Qt::green);
        QTest::addRow("%s over missing", kind) << svg << 1 << false << true << QColor(Qt::red);
        QTest::addRow("%s pressed", kind) << svg << 2 << true << true << QColor(Qt::blue);
        // No active picture, so pressed shows green, the one for over; with that gone too the next
        // row ends at red.
        QTest::addRow("%s pressed, no active", kind) << svg << 2 << true << false << QColor(Qt::green);
        QTest::addRow("%s pressed, neither", kind) << svg << 2 << false << false << QColor(Qt::red);
    }
}

void TestSkinCanvasKinds::statePictures()
{
    QFETCH(bool, svg);
    QFETCH(int, state);
    QFETCH(bool, over);
    QFETCH(bool, active);
    QFETCH(QColor, shown);
    CanvasFixture f;
    if (svg) {
        const QSharedPointer<SkinElement> e = f.place<SkinElementSvg>(QStringLiteral("s"), 100, 100, 40, 20);
        as<SkinElementSvg>(e).normalSvg = solidSvg(40, 20, QStringLiteral("#ff0000"));
        if (over)
            as<SkinElementSvg>(e).overSvg = solidSvg(40, 20, QStringLiteral("#00ff00"));
        if (active)
            as<SkinElementSvg>(e).activeSvg = solidSvg(40, 20, QStringLiteral("#0000ff"));
    } else {
        const QSharedPointer<SkinElement> e = f.place<SkinElementButton>(QStringLiteral("b"), 100, 100, 40, 20);
        const auto picture = [](bool present, QColor colour) {
            // A missing picture is an empty one in its place, so the list keeps three entries and
            // the position still tells the state.
            return present ? skinPicture(solidPicture(QSize(4, 4), colour)) : skinPicture(QImage());
        };
        as<SkinElementButton>(e).images = { picture(true, Qt::red), picture(over, Qt::green),
                                            picture(active, Qt::blue) };
    }
    // 0 is normal, 1 is over and 2 is pressed.
    f.canvas->displayState = state;
    const QImage shot = f.shot();
    QCOMPARE(px(shot, 100, 100), shown.rgb());
    QCOMPARE(px(shot, 120, 110), shown.rgb());
    if (!svg) {
        // One unit narrower and lower than the box.
        QCOMPARE(px(shot, 138, 118), shown.rgb());
        QCOMPARE(px(shot, 139, 110), white);
        QCOMPARE(px(shot, 120, 119), white);
    }
}

void TestSkinCanvasKinds::textDefaultFont()
{
    CanvasFixture f;
    const QRect box(100, 100, 200, 40);
    const QSharedPointer<SkinElement> e = textElement(f, QStringLiteral("Hg 14 px"), box);
    as<SkinElementText>(e).defaultFont = true;
    // A size that must be ignored while the default font is on, which draws at 14 pixels.
    as<SkinElementText>(e).fontSize = 40;
    const QImage shown = crop(f.shot(), box);
    QVERIFY(hasInk(shown));
    QCOMPARE(shown, referenceText({ QStringLiteral("Hg 14 px"), false, 14, box.size() }));
    as<SkinElementText>(e).defaultFont = false;
    // The same element at its own size once the default font is off.
    QCOMPARE(crop(f.shot(), box), referenceText({ QStringLiteral("Hg 14 px"), false, 40, box.size() }));
}

void TestSkinCanvasKinds::textMarkdown()
{
    CanvasFixture f;
    const QRect box(100, 100, 200, 40);
    // The leading comment marks the text as Markdown and is not drawn itself.
    const QSharedPointer<SkinElement> e = textElement(f, QStringLiteral("<!-- /md -->**b**"), box);
    const QImage bold = crop(f.shot(), box);
    QCOMPARE(bold, referenceText({ markdownToHtml(QStringLiteral("**b**")), true, 14, box.size() }));
    as<SkinElementText>(e).text = QStringLiteral("**b**");
    const QImage literal = crop(f.shot(), box);
    QCOMPARE(literal, referenceText({ QStringLiteral("**b**"), false, 14, box.size() }));
    // Without the mark the asterisks are drawn as they stand. This line makes sure that the two
    // references really differ.
    QVERIFY(bold != literal);
}

void TestSkinCanvasKinds::textPaddingLeavesNoRoom()
{
    CanvasFixture f;
    const QRect box(100, 100, 100, 20);
    const QSharedPointer<SkinElement> e = textElement(f, QStringLiteral("Hidden"), box);
    // 10 above and 10 below use up the height of 20, so nothing is drawn.
    as<SkinElementText>(e).padding = 10;
    QVERIFY(!hasInk(crop(f.shot(), box)));
    as<SkinElementText>(e).padding = 0;
    // The same text without padding, which proves that the blank picture came from the padding.
    QVERIFY(hasInk(crop(f.shot(), box)));
}

void TestSkinCanvasKinds::textVerticalAlignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<double>("factor"); // of the room left below the document
    QTest::newRow("top") << QStringLiteral("Mid") << 0 << 0.0;
    QTest::newRow("middle") << QStringLiteral("Mid") << 1 << 0.5;
    QTest::newRow("bottom") << QStringLiteral("Mid") << 2 << 1.0;
    // Nine lines of 14 pixels need more than the 100 of the box. Alignment to the bottom would
    // then hide the start, so the text begins at the top.
    QTest::newRow("taller than the box: from the top, cut") << QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9") << 2 << 0.0;
}

void TestSkinCanvasKinds::textVerticalAlignment()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(double, factor);
    CanvasFixture f;
    const QRect box(100, 100, 200, 100);
    const QSharedPointer<SkinElement> e = textElement(f, text, box);
    as<SkinElementText>(e).textAlignVert = align;
    double height = 0;
    // Drawn once just to measure the document's height; the picture is dropped.
    referenceText({ text, false, 14, box.size() }, &height);
    // A document 16 high leaves 84: the middle shifts by 42 and the bottom by 84. A fraction is
    // cut, and a text that fills the box does not shift.
    const int shift = height < box.height() ? int((box.height() - height) * factor) : 0;
    QCOMPARE(crop(f.shot(), box), referenceText({ text, false, 14, box.size(), shift }));
}

void TestSkinCanvasKinds::textColourOpaque()
{
    CanvasFixture f;
    const QRect box(100, 100, 200, 40);
    const QSharedPointer<SkinElement> e = textElement(f, QStringLiteral("Colour"), box);
    // The alpha of 100 is ignored: the reference is drawn in full red.
    as<SkinElementText>(e).textColor = QColor(255, 0, 0, 100);
    const QImage shown = crop(f.shot(), box);
    QCOMPARE(shown, referenceText({ QStringLiteral("Colour"), false, 14, box.size(), 0, QColor(255, 0, 0) }));
    // A pure red pixel exists only if the colour was not blended with the white behind it.
    QVERIFY(contains(shown, shown.rect(), qRgb(255, 0, 0)));
}

void TestSkinCanvasKinds::seekbar()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> e = f.place<SkinElementSeekbar>(QStringLiteral("s"), 100, 100, 200, 20);
    auto &bar = as<SkinElementSeekbar>(e);
    bar.m_borderWidth = 0;
    bar.backgroundColor = Qt::yellow;
    bar.playbackProgressColor = Qt::blue;
    bar.downloadProgressColor = Qt::green;
    // Off at first, as the playhead would cover the border between the two colours.
    bar.playheadEnabled = false;
    QImage shot = f.shot();
    const QRgb blue = QColor(Qt::blue).rgb();
    const QRgb green = QColor(Qt::green).rgb();
    // 0.2 x 199 truncated: 39 each.
    QCOMPARE(px(shot, 100, 110), blue);
    QCOMPARE(px(shot, 138, 110), blue);
    QCOMPARE(px(shot, 139, 110), green);
    QCOMPARE(px(shot, 177, 110), green);
    QCOMPARE(px(shot, 178, 110), QColor(Qt::yellow).rgb());

    bar.playheadEnabled = true;
    bar.playheadColor = Qt::red;
    shot = f.shot();
    // A circle of 19 centred at one fifth of the width and half the height.
    QCOMPARE(px(shot, 140, 110), QColor(Qt::red).rgb());
    QCOMPARE(px(shot, 132, 110), QColor(Qt::red).rgb());
    QCOMPARE(px(shot, 148, 110), QColor(Qt::red).rgb());
    QCOMPARE(px(shot, 129, 110), blue);
}

void TestSkinCanvasKinds::placeholderTiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("behind");
    // The colour expected where the tile is transparent. Here it is the canvas's black, while
    // video and code put white underneath.
    QTest::newRow("pdf") << int(SkinCanvasCache::PlaceholderPdf) << QColor(Qt::black);
    QTest::newRow("external") << int(SkinCanvasCache::PlaceholderExternal) << QColor(Qt::black);
    QTest::newRow("lottie") << int(SkinCanvasCache::PlaceholderLottie) << QColor(Qt::black);
    QTest::newRow("video: white behind") << int(SkinCanvasCache::PlaceholderVideo) << QColor(Qt::white);
    QTest::newRow("code") << int(SkinCanvasCache::PlaceholderCode) << QColor(Qt::white);
}

void TestSkinCanvasKinds::placeholderTiles()
{
    QFETCH(int, kind);
    QFETCH(QColor, behind);
    CanvasFixture f;
    // A canvas that is not white tells elements that let it show through from those that paint
    // white first.
    QSettings().setValue(QStringLiteral("skineditor/canvasbgcolor"), QStringLiteral("black"));
    // A corner that is no multiple of 64 reveals tiles laid out from the canvas's origin instead
    // of from the box.
    const QRect box(33, 47, 150, 100);
    QSharedPointer<SkinElement> e;
    switch (kind) {
    case SkinCanvasCache::PlaceholderPdf:
        e = f.place<SkinElementPdf>(QStringLiteral("e"), box.x(), box.y(), box.width(), box.height());
        as<SkinElementPdf>(e).m_borderWidth = 0;
        break;
    case SkinCanvasCache::PlaceholderExternal:
        e = f.place<SkinElementExternal>(QStringLiteral("e"), box.x(), box.y(), box.width(), box.height());
        as<SkinElementExternal>(e).m_borderWidth = 0;
        // This kind has a background of its own, set to black to match its row.
        as<SkinElementExternal>(e).backgroundColor = Qt::black;
        break;
    case SkinCanvasCache::PlaceholderLottie:
        e = f.place<SkinElementLottie>(QStringLiteral("e"), box.x(), box.y(), box.width(), box.height());
        break;
    case SkinCanvasCache::PlaceholderVideo:
        e = f.place<SkinElementVideo>(QStringLiteral("e"), box.x(), box.y(), box.width(), box.height());
        break;
    default: e = f.place<SkinElementCode>(QStringLiteral("e"), box.x(), box.y(), box.width(), box.height()); break;
    }
    const QImage shot = f.shot();
    // The picture is in device pixels, so on a scaled display all positions below are multiplied
    // by this ratio.
    const qreal d = f.canvas->devicePixelRatioF();
    QCOMPARE(shot.width(), int(640 * d));
    // Converted to unmultiplied colours, which the blend below expects.
    const QImage tile = zvHiDPIPixmap(f.canvas, SkinCanvasCache::placeholderPath(SkinCanvasCache::Placeholder(kind)),
                                      QSize(64, 64), false)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(tile.size(), QSize(64, 64) * d);
    // Every device pixel of the box but its outline is the tile from the box's corner over
    // what shows behind it.
    int compared = 0;
    // Leaves out two units along each side, where the outline is drawn.
    for (int y = int(2 * d); y < int((box.height() - 2) * d); ++y) {
        for (int x = int(2 * d); x < int((box.width() - 2) * d); ++x) {
            // The tile repeats from the corner: with a 64 wide tile, column 70 of the box shows
            // column 6.
            const QRgb t = tile.pixel(x % tile.width(), y % tile.height());
            const int a = qAlpha(t);
            // Blends by alpha with rounding: 200 at alpha 128 over 0 gives (25600 + 127) / 255 =
            // 100.
            const auto over = [a](int top, int bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
            const QRgb expected =
                qRgb(over(qRed(t), behind.red()), over(qGreen(t), behind.green()), over(qBlue(t), behind.blue()));
            const QRgb actual = shot.pixel(int(box.x() * d) + x, int(box.y() * d) + y);
            // Up to 2 levels off per channel are allowed, since painting may round differently
            // from this formula.
            QVERIFY2(
                qAbs(qRed(actual) - qRed(expected)) <= 2 && qAbs(qGreen(actual) - qGreen(expected)) <= 2 &&
                    qAbs(qBlue(actual) - qBlue(expected)) <= 2,
                qPrintable(QStringLiteral("%1,%2: %3 for %4").arg(x).arg(y).arg(actual, 8, 16).arg(expected, 8, 16)));
            ++compared;
        }
    }
    // Keeps the test from passing on an empty loop. At a ratio of 1 it compares 146 x 96 = 14016
    // pixels.
    QVERIFY(compared > 10000);
}

void TestSkinCanvasKinds::svgKeepsItsAspect()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> e = f.place<SkinElementSvg>(QStringLiteral("s"), 100, 100, 100, 100);
    // A 20 by 10 picture in a 100 by 100 box grows five times to 100 by 50 and is centred, so it
    // covers 125 to 174 down the canvas and leaves white bands above and below.
    as<SkinElementSvg>(e).normalSvg = solidSvg(20, 10, QStringLiteral("#0000ff"));
    const QImage shot = f.shot();
    const QRgb blue = qRgb(0, 0, 255);
    QCOMPARE(px(shot, 150, 110), white);
    QCOMPARE(px(shot, 150, 124), white);
    QCOMPARE(px(shot, 101, 126), blue);
    QCOMPARE(px(shot, 150, 150), blue);
    QCOMPARE(px(shot, 198, 173), blue);
    QCOMPARE(px(shot, 150, 190), white);
}

void TestSkinCanvasKinds::svgThatDoesNotLoad()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> e = f.place<SkinElementSvg>(QStringLiteral("s"), 100, 100, 100, 100);
    // Cut off on purpose so that it cannot be parsed.
    as<SkinElementSvg>(e).normalSvg = QByteArrayLiteral("<svg><rect");
    // Placed after the broken picture to show that painting goes on past it.
    const QSharedPointer<SkinElement> after = f.place<SkinElementRectangle>(QStringLiteral("r"), 300, 100, 50, 50);
    as<SkinElementRectangle>(after).backgroundColor = Qt::blue;
    const QImage shot = f.shot();
    QCOMPARE(px(shot, 150, 150), white);
    QCOMPARE(px(shot, 320, 120), qRgb(0, 0, 255));
}

void TestSkinCanvasKinds::hotspotTemplate()
{
    CanvasFixture f;
    // A hotspot has no size of its own; the drawing is fixed and centred on its position.
    f.place<SkinElementHotspot>(QStringLiteral("h"), 200, 200, 0, 0);
    const QImage shot = f.shot();
    const QRgb black = qRgb(0, 0, 0);
    // The cross 20 across, the circles white between its arms.
    QCOMPARE(px(shot, 191, 200), black);
    QCOMPARE(px(shot, 209, 200), black);
    QCOMPARE(px(shot, 200, 191), black);
    QCOMPARE(px(shot, 200, 209), black);
    QCOMPARE(px(shot, 200, 213), white);
    QCOMPARE(px(shot, 207, 200 - 4), white);
    // The row 5 above the centre meets the outer circle twice and the vertical arm.
    int crossings = 0;
    // Counts where a run of black begins by comparing each pixel with its left neighbour, so a
    // line two pixels thick still counts once.
    for (int x = 190; x < 211; ++x)
        crossings += px(shot, x, 195) == black && px(shot, x - 1, 195) != black;
    QCOMPARE(crossings, 3);
}

void TestSkinCanvasKinds::nodeMarker()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> clone = f.place<SkinElementRectangle>(QStringLiteral("clone"), 0, 0, 40, 20);
    clone->anchor = 4;
    clone->setX(500);
    clone->setY(50);
    as<SkinElementRectangle>(clone).backgroundColor = Qt::blue;
    // The marker is a point without size and draws a copy of the element named in normalCloneId.
    const QSharedPointer<SkinElement> marker = f.place<SkinElementMarker>(QStringLiteral("m"), 300, 300, 0, 0);
    as<SkinElementMarker>(marker).normalCloneId = QStringLiteral("clone");
    // The original is selected, not the marker, and both its own frame and the one round the copy
    // must appear.
    f.model->selectElement(clone);
    const QImage shot = f.shot();
    const QRgb blue = qRgb(0, 0, 255);
    // The box (42 by 22 with its border) centred on the marker.
    QCOMPARE(px(shot, 282, 292), blue);
    QCOMPARE(px(shot, 318, 308), blue);
    QCOMPARE(px(shot, 279, 300), qRgb(0, 0, 0));
    QCOMPARE(px(shot, 320, 300), qRgb(0, 0, 0));
    QCOMPARE(px(shot, 278, 300), white);
    // Selected: the copy framed in pink, the original in red.
    QCOMPARE(px(shot, 277, 305), qRgb(255, 175, 175));
    QCOMPARE(px(shot, clone->selectRect(false).left(), 60), qRgb(255, 0, 0));
}

void TestSkinCanvasKinds::markerNamingItself()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> marker = f.place<SkinElementMarker>(QStringLiteral("m"), 300, 300, 0, 0);
    // Drawing its own target would never end, so the marker has to notice itself. The other name
    // matches no element, and a plain cross is drawn instead.
    as<SkinElementMarker>(marker).normalCloneId = QStringLiteral("m");
    as<SkinElementMarker>(marker).activeCloneId = QStringLiteral("nothing");
    const QImage shot = f.shot();
    const QRgb black = qRgb(0, 0, 0);
    QCOMPARE(px(shot, 297, 300), black);
    // The arms reach 20 to the right and down; one pixel further, and between the arms, it is
    // white.
    QCOMPARE(px(shot, 320, 300), black);
    QCOMPARE(px(shot, 300, 320), black);
    QCOMPARE(px(shot, 321, 300), white);
    QCOMPARE(px(shot, 310, 310), white);
}

void TestSkinCanvasKinds::textLimitSamePixels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("alignVert");
    // 45 characters repeated 400 times make a paragraph of 18000, far more than a box of 300 by
    // 180 can show.
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(400);
    QString lines;
    for (int i = 0; i < 3000; ++i)
        lines += QStringLiteral("line %1 of many\n").arg(i);
    // Alignment is 0 left, 1 centred, 2 right and 3 justified; the last column is 0 top, 1 middle
    // and 2 bottom.
    QTest::newRow("short") << QStringLiteral("Hg short") << false << 0 << 0;
    QTest::newRow("short centred low") << QStringLiteral("Hg\nshort") << true << 1 << 2;
    QTest::newRow("one long paragraph wrapped") << words << true << 0 << 0;
    QTest::newRow("one long paragraph justified") << words << true << 3 << 1;
    QTest::newRow("one long line") << words << false << 0 << 0;
    QTest::newRow("one long line right") << words << false << 2 << 0;
    // Aligned to the bottom but taller than the box, so it has to start at the top. The shortened
    // text must still count as too tall, or it would slide down.
    QTest::newRow("many lines") << lines << false << 0 << 2;
    QTest::newRow("many lines wrapped") << lines << true << 1 << 0;
    QTest::newRow("long lines") << (words + QLatin1Char('\n')).repeated(20) << false << 0 << 0;
    // Words of 300 letters offer few places to wrap, so a cut cannot count on a space being near.
    QTest::newRow("unbroken words") << (QString(300, QLatin1Char('w')) + QLatin1Char(' ')).repeated(60) << true << 0
                                    << 0;
    const QString address = QStringLiteral("https://example.org/") + QString(1500, QLatin1Char('x'));
    QTest::newRow("long address, then lines") << address + QLatin1Char('\n') + lines << true << 0 << 0;
    QTest::newRow("one unbroken word, then more")
        << QString(20000, QLatin1Char('w')) + QStringLiteral(" end ") + words << true << 0 << 0;
    // The letter runs from right to left, so the first characters lie at the right end of the line
    // and leaving out the end does not mean leaving out the right side.
    QTest::newRow("right to left") << QString(QChar(0x05d0)).repeated(30000) << false << 0 << 0;
    const QString md = QStringLiteral("<!-- /md -->");
    const QString paragraph = QStringLiteral("Some **bold** and *slanted* words, `code` too. ").repeated(6);
    QTest::newRow("formatted paragraphs") << md + (paragraph + QStringLiteral("\n\n")).repeated(200) << true << 0 << 0;
    QTest::newRow("formatted paragraphs unwrapped centred")
        << md + (paragraph + QStringLiteral("\n\n")).repeated(200) << false << 1 << 2;
    QTest::newRow("formatted headings, code and quotes")
        << md + (QStringLiteral(
                     "## Part\n\n```\ncode line\n\n  indented\n```\n\n> quoted\n\ntext\n\n1. one\n2. two\n\n"))
                    .repeated(300)
        << true << 0 << 0;
    // Blank lines between the items make one long list, so there is no plain paragraph at which to
    // cut until the end.
    QTest::newRow("formatted loose list")
        << md + QStringLiteral("- item\n\n").repeated(1500) + QStringLiteral("end\n") << true << 0 << 0;
    QTest::newRow("formatted list after a paragraph")
        << md + (paragraph + QStringLiteral("\n\n- one\n- two\n\n- three\n\n")).repeated(100) << true << 0 << 0;
    // The first words are a link whose definition is the last line. A cut that loses the
    // definition would draw the brackets as text.
    QTest::newRow("formatted link defined at the end")
        << md + QStringLiteral("[a link][r] ") + (paragraph + QStringLiteral("\n\n")).repeated(200) +
               QStringLiteral("[r]: https://example.org\n")
        << true << 0 << 0;
    // Each link shows one letter but takes over 3000 characters to write. The length of the source
    // says little about the height, and alignment to the bottom makes a wrong height visible.
    QTest::newRow("formatted, short to see, long to read, low")
        << md + (QStringLiteral("[a](https://example.org/") + QString(3000, QLatin1Char('x')) + QStringLiteral(")\n\n"))
                    .repeated(4)
        << true << 0 << 2;
}

// Whatever part is left out lies past the box: the limited text paints as the whole one.
void TestSkinCanvasKinds::textLimitSamePixels()
{
    QFETCH(QString, text);
    QFETCH(bool, wrap);
    QFETCH(int, align);
    QFETCH(int, alignVert);
    CanvasFixture f;
    const QRect box(20, 20, 300, 180);
    const QSharedPointer<SkinElement> e = textElement(f, text, box);
    auto &t = as<SkinElementText>(e);
    t.wordWrap = wrap;
    t.textAlign = align;
    t.textAlignVert = alignVert;
    const QImage limited = crop(f.shot(), box);
    // Two blank pictures would also be equal, so there must be something drawn.
    QVERIFY(hasInk(limited));
    // The second picture lays out the whole text and serves as the reference.
    f.canvas->paintCache().setTextLimit(false);
    QCOMPARE(limited, crop(f.shot(), box));
}

void TestSkinCanvasKinds::textLimitBoundsLayout_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QSize>("size");
    QTest::newRow("words wrapped") << QString() << QStringLiteral("lorem ipsum ") << true << QSize(300, 180);
    QTest::newRow("one line") << QString() << QStringLiteral("lorem ipsum ") << false << QSize(300, 180);
    QTest::newRow("lines") << QString() << QStringLiteral("lorem ipsum\n") << false << QSize(300, 180);
    QTest::newRow("lines wrapped") << QString() << QStringLiteral("lorem ipsum dolor sit amet\n") << true
                                   << QSize(300, 180);
    // A part of the text longer than a short text kept as its own key.
    QTest::newRow("words wrapped, a big box") << QString() << QStringLiteral("lorem ipsum ") << true << QSize(700, 500);
    QTest::newRow("formatted paragraphs")
        << QStringLiteral("<!-- /md -->") << QStringLiteral("lorem *ipsum*\n\n") << true << QSize(300, 180);
    QTest::newRow("formatted paragraphs unwrapped")
        << QStringLiteral("<!-- /md -->") << QStringLiteral("lorem **ipsum** dolor\n\n") << false << QSize(300, 180);
}

// The characters laid out for a text depend on its box, not on its length.
void TestSkinCanvasKinds::textLimitBoundsLayout()
{
    QFETCH(QString, head);
    QFETCH(QString, unit);
    QFETCH(bool, wrap);
    QFETCH(QSize, size);
    const QRect box(QPoint(20, 20), size);
    qint64 laidOut[2] = {};
    // The shortest unit has 12 characters, which gives 1.2 million and 4.8 million.
    const int repeats[2] = { 100000, 400000 }; // about 1 and 5 MB
    for (int i = 0; i < 2; ++i) {
        // A new canvas for each length, so the second run finds nothing cached by the first.
        CanvasFixture f;
        const QSharedPointer<SkinElement> e = textElement(f, head + unit.repeated(repeats[i]), box);
        as<SkinElementText>(e).wordWrap = wrap;
        // The counter keeps running, so the cost is taken as a difference.
        const qint64 before = f.canvas->paintCache().laidOutCharacters();
        QVERIFY(hasInk(crop(f.shot(), box)));
        laidOut[i] = f.canvas->paintCache().laidOutCharacters() - before;
        f.canvas->update();
        f.shot();
        // A repaint lays out nothing anew.
        QCOMPARE(f.canvas->paintCache().laidOutCharacters() - before, laidOut[i]);
    }
    // Above 0 shows that the counter works. Below 100000 is less than a tenth of even the shorter
    // text.
    QVERIFY2(laidOut[0] > 0 && laidOut[0] < 100000, qPrintable(QString::number(laidOut[0])));
    // Four times the text must cost exactly the same, which rules out a slow growth that the limit
    // above would let pass.
    QCOMPARE(laidOut[1], laidOut[0]);
}

// A long text stands for itself in the cache by a fingerprint kept until the text changes,
// however it changes.
void TestSkinCanvasKinds::longTextEditedInPlaceRepaints()
{
    const QRect box(20, 20, 300, 180);
    const QString before = QStringLiteral("<!-- /md -->Aa ") + QStringLiteral("filler ").repeated(1000);
    QString after = before;
    // The mark is 12 characters long, so this replaces the first visible letter and turns "Aa"
    // into "Wa".
    after[12] = QLatin1Char('W');
    CanvasFixture fresh;
    textElement(fresh, after, box);
    const QImage expected = crop(fresh.shot(), box);

    CanvasFixture f;
    const QSharedPointer<SkinElement> e = textElement(f, before, box);
    // Shows that the changed letter can be seen; otherwise a stale picture would pass below.
    QVERIFY(crop(f.shot(), box) != expected);
    // The edit keeps the length, so a key built on the length alone would go on serving the old
    // picture.
    as<SkinElementText>(e).text[12] = QLatin1Char('W');
    f.canvas->update();
    QCOMPARE(crop(f.shot(), box), expected);
    // Now the length changes but the picture does not, as a space at the end leaves no mark.
    as<SkinElementText>(e).text = after + QLatin1Char(' ');
    f.canvas->update();
    QCOMPARE(crop(f.shot(), box), expected);
}

// The cache keeps no long text that nothing else holds: an element gone leaves with its text.
void TestSkinCanvasKinds::longTextKeyGoesWithItsText()
{
    CanvasFixture f;
    // Formatted and of megabytes, as such a text is keyed by its owner.
    const QString md = QStringLiteral("<!-- /md -->");
    QSharedPointer<SkinElement> gone =
        textElement(f, md + QStringLiteral("gone ").repeated(250000), QRect(20, 20, 200, 100));
    const QSharedPointer<SkinElement> kept = f.place<SkinElementText>(QStringLiteral("k"), 20, 200, 200, 100);
    as<SkinElementText>(kept).text = md + QStringLiteral("kept ").repeated(250000);
    f.shot();
    // One key for each of the two texts after the first paint.
    QCOMPARE(f.canvas->paintCache().textKeyCount(), 2);
    QVERIFY(f.model->root->removeElement(gone));
    // Watches the element without holding it. Once the test lets go, any owner left over, the
    // cache included, would keep it alive.
    const QWeakPointer<SkinElement> watch = gone;
    gone.reset();
    QVERIFY(watch.isNull());
    // A new text for the remaining element has to replace its key, not add a second one.
    as<SkinElementText>(kept).text = md + QStringLiteral("more ").repeated(250000);
    f.shot();
    // Two old texts are gone and one new text is there, so a cache that kept either old key would
    // report more than 1.
    QCOMPARE(f.canvas->paintCache().textKeyCount(), 1);
}

void TestSkinCanvasKinds::timerText_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    // 65400 ms is 1 minute, 5 seconds and 400 ms. The last part has three digits, the others two.
    QTest::newRow("65 400") << 65400 << QStringLiteral("01:05:400");
    QTest::newRow("600 000") << 600000 << QStringLiteral("10:00:000");
    QTest::newRow("5") << 5 << QStringLiteral("00:00:005");
    QTest::newRow("0") << 0 << QStringLiteral("00:00:000");
    QTest::newRow("59 999") << 59999 << QStringLiteral("00:59:999");
    QTest::newRow("10 050") << 10050 << QStringLiteral("00:10:050");
    // There is no field for hours, so the minutes run on past 59.
    QTest::newRow("an hour") << 3600000 << QStringLiteral("60:00:000");
}

void TestSkinCanvasKinds::timerText()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(SkinEditor2::timerText(ms), text);
}

void TestSkinCanvasKinds::timerColour()
{
    CanvasFixture f;
    const QSharedPointer<SkinElement> timer = f.place<SkinElementTimer>(QStringLiteral("t"), 100, 100, 150, 30);
    // A strip inside the timer's upper left part where its digits are drawn, clear of the outline.
    const QRect text(105, 105, 100, 12);
    QImage shot = f.shot();
    // Light grey until selected, with no red in the strip. Both colours are matched exactly, so a
    // fully covered pixel has to be present.
    QVERIFY(contains(shot, text, qRgb(192, 192, 192)));
    QVERIFY(!contains(shot, text, qRgb(255, 0, 0)));
    // Selecting is the only change between the two pictures, so the red comes from the selection.
    f.model->selectElement(timer);
    shot = f.shot();
    QVERIFY(contains(shot, text, qRgb(255, 0, 0)));
}

QTEST_MAIN(TestSkinCanvasKinds)
#include "tst_skincanvaskinds.moc"
