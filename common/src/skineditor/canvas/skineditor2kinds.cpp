// The look of each element kind on the canvas.
#include "skineditor/canvas/skineditor2.h"

#include "app/core/zvmarkdown.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skin/skinnumbers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

using SkinNumbers::truncToInt;

namespace {

// Draws skin elements on the canvas at their own position plus an offset. Text takes the longest
// path: the box is narrowed by borders, rounding and padding, the text is trimmed to what can show
// there, and a QTextDocument is fetched through m_cache or laid out anew. Buttons and SVG elements
// pick their look by displayState, while external, PDF, Lottie, video and code elements show
// placeholder pictures. Markers call back into paintSkinElement for the clones they name.
int fontWeightOf(SkinElementTextWeight weight, int current)
{
    switch (weight) {
    case ElementTextWeightNormal:
    case ElementTextWeight300:
    case ElementTextWeight400:
    case ElementTextWeight500: return 400;
    case ElementTextWeightBold:
    case ElementTextWeight600:
    case ElementTextWeight700: return 700;
    case ElementTextWeightBolder:
    case ElementTextWeight800:
    case ElementTextWeight900: return 900;
    case ElementTextWeightLighter:
    case ElementTextWeight100:
    case ElementTextWeight200: return 100;
    case ElementTextWeightInherit: return current;
    }
    return current;
}

// An align outside 0 to 3 gives an empty alignment. That is not equal to Qt::AlignLeft, so
// shownPart then keeps long unwrapped lines whole.
Qt::Alignment horizontalAlignment(int align)
{
    switch (align) {
    case 0: return Qt::AlignLeft;
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    case 3: return Qt::AlignJustify;
    default: return Qt::Alignment();
    }
}

// A formatted value starts with "<!-- /" and holds the end of its marker comment.
bool isMarkdown(const QString &text)
{
    // Both tests matter: paintSkinElementText later takes the position of the closing mark and
    // adds 3, with no check for a mark that is not found.
    return text.startsWith(QLatin1String("<!-- /")) && text.contains(QLatin1String("-->"));
}

// The fewest lines a wrapped paragraph can take: a line holds one run without a break that
// is longer than perLine, or runs of perLine characters at most and the trailing spaces of
// the last of them.
qsizetype wrappedLines(QStringView paragraph, qsizetype perLine)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph.data(), paragraph.size());
    qsizetype last = 0;
    qsizetype overlong = 0;
    qsizetype rest = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        if (at - last > perLine)
            ++overlong;
        else
            rest += at - last;
        last = at;
    }
    // Twice perLine bounds a line of short runs: perLine characters, then the trailing spaces of a
    // last run that is itself no longer than perLine. With perLine 10 and runs of 25, 8, 9 and 7,
    // one run is overlong and 24 / 20 adds 1, which makes 2. An empty paragraph counts as 1.
    return std::max<qsizetype>(1, overlong + rest / (2 * perLine));
}

// How much of a text a box can show at most: lines, each at least half the font's height
// (fallback fonts of other scripts may set a line lower than the font's own), a few more kept so
// that the last shown line breaks as in the whole text; characters a line, none advancing by
// less than an eighth of the font's size.
struct TextRoom
{
    // The floors of 1.0 and 0.25 keep the divisors from nearing zero for tiny fonts. For a 16
    // pixel font with a height of 20, a box of 200 by 100 gives 100 / 10 + 3 = 13 lines of 200 / 2
    // + 2 = 102 characters. The font needs its size set in pixels, as pixelSize() gives -1
    // otherwise.
    TextRoom(const QFont &font, int width, int height)
        : lines(qsizetype(height / std::max(1.0, QFontMetricsF(font).height() * 0.5)) + 3)
        , perLine(qsizetype(width / std::max(0.25, font.pixelSize() / 8.0)) + 2)
    {
    }
    qsizetype characters() const { return lines * (perLine + 1); }

    qsizetype lines;
    qsizetype perLine;
};

// The part of a plain text that can show in a box: lines past its bottom are left out. Each
// paragraph takes a line at least. A line that does not wrap keeps what fits the width, unless
// its alignment or direction places it by its whole length.
QString shownPart(const QString &text, const TextRoom &room, bool wrap, bool leftAligned)
{
    if (text.size() <= room.characters())
        return text;
    const qsizetype perLine = room.perLine;

    QString part;
    qsizetype from = 0;
    qsizetype left = room.lines;
    while (left > 0 && from < text.size()) {
        if (wrap) {
            // Widened while runs too long for a line leave the part short of the box.
            for (qsizetype cap = left * perLine * 2;; cap *= 2) {
                // The one character beyond cap shows whether a newline follows right after it or
                // the text ends there. With left 3 and perLine 10, cap starts at 60, and short
                // runs make 60 / 20 = 3 lines of it, so one round does. An unbroken run counts as
                // one line however long, so cap then doubles until enough lines or the paragraph's
                // end are found.
                const QStringView window = QStringView(text).mid(from, cap + 1);
                const qsizetype newline = window.indexOf(QLatin1Char('\n'));
                const bool whole = newline >= 0 || window.size() <= cap;
                const QStringView kept = window.left(newline >= 0 ? newline : std::min(window.size(), cap));
                const qsizetype taken = wrappedLines(kept, perLine);
                if (whole || taken >= left) {
                    part += kept;
                    // A paragraph cut short has already filled the box, so the count drops to 0
                    // and nothing follows it.
                    left = whole ? left - taken : 0;
                    from += kept.size() + 1;
                    break;
                }
            }
        } else {
            qsizetype end = text.indexOf(QLatin1Char('\n'), from);
            if (end < 0)
                end = text.size();
            const QStringView line = QStringView(text).mid(from, end - from);
            const bool cut = line.size() > perLine && leftAligned && !line.left(perLine).isRightToLeft();
            part += cut ? line.left(perLine) : line;
            --left;
            from = end + 1;
        }
        // Puts a newline back only where the text had one. After a text of one letter and a
        // newline, from is 2 and equals the size, so the empty last paragraph survives; after the
        // letter alone, from is 2 against a size of 1.
        if (left > 0 && from <= text.size())
            part += QLatin1Char('\n');
    }
    // Nothing left out: the text itself, which its key knows again.
    return part.size() == text.size() ? text : part;
}

// Keeps each line's shaped glyphs, which a layout otherwise drops and shapes anew on every draw.
void keepShapes(QTextDocument *document)
{
    // Reaches only the blocks that exist at the call, so callers set the content first, and the
    // width afterwards so that the layout runs with the cache on.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}

// Fills a document with a formatted text, laid out at width: with limit, only blocks enough
// to reach past a box of height, widened until they do.
void setMarkdown(QTextDocument *document, QStringView body, const TextRoom &room, int width, int height, bool limit)
{
    const double reach = height + QFontMetricsF(document->defaultFont()).height();
    // Each round converts and lays out the text from its start again, so growing by 4 keeps the
    // rounds few: 1339 characters, then 5356, then 21424. The loop relies on markdownBlocksEnd
    // giving body.size() once from is large enough, or on the height being reached before that.
    for (qsizetype from = room.characters();; from *= 4) {
        const qsizetype cut = limit ? markdownBlocksEnd(body, from) : body.size();
        document->setHtml(markdownToHtml(body.left(cut).toString()));
        keepShapes(document);
        document->setTextWidth(width);
        if (cut == body.size() || document->size().height() > reach)
            return;
    }
}

} // namespace

void SkinEditor2::paintStatePicture(const QImage &picture, const SkinElement &element, QPainter *painter, QPoint offset)
{
    if (picture.isNull())
        return;
    // The size is one less than the element's: at x 10 with offset 5 and width 100, the picture is
    // drawn from 15 with width 99. It is stretched to that size whatever its own proportions.
    const QRectF target(truncToInt(element.x() + float(offset.x())), truncToInt(element.y() + float(offset.y())),
                        truncToInt(element.w() - 1), truncToInt(element.h() - 1));
    painter->drawImage(target, picture);
}

void SkinEditor2::paintSkinElementButton(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const auto &button = static_cast<const SkinElementButton &>(element);
    const auto picture = [&button](int index) {
        const QSharedPointer<ZvSkinImage> image = button.images.value(index);
        return image ? image->qImage() : QImage();
    };
    QImage chosen = picture(0);
    if (displayState == 1) {
        if (!picture(1).isNull())
            chosen = picture(1);
    } else if (displayState == 2) {
        // State 2 falls back to picture 1, then to picture 0. If that is null too,
        // paintStatePicture draws nothing.
        if (!picture(2).isNull())
            chosen = picture(2);
        else if (!picture(1).isNull())
            chosen = picture(1);
    }
    paintStatePicture(chosen, element, painter, offset);
}

void SkinEditor2::paintSkinElementImage(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const auto &image = static_cast<const SkinElementImage &>(element);
    const QSharedPointer<ZvSkinImage> normal = image.images.value(0);
    paintStatePicture(normal ? normal->qImage() : QImage(), element, painter, offset);
}

void SkinEditor2::paintSkinElementText(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const auto &text = static_cast<const SkinElementText &>(element);
    paintSkinElementRectangle(element, painter, offset);

    QFont font;
    font.setStyleHint(QFont::SansSerif);
    if (text.defaultFont) {
        font.setPixelSize(14);
    } else {
        // QFont refuses a pixel size of zero or less, and TextRoom divides by the pixel size,
        // hence the floor of 1. With defaultFont set, fontSize and fontWeight are not read.
        font.setPixelSize(std::max(1, text.fontSize));
        font.setWeight(QFont::Weight(fontWeightOf(text.fontWeight, font.weight())));
    }

    int insets[4]; // top, right, bottom, left
    if (!text.splitBorderRadius && !text.splitBorderWidth) {
        const int inset = std::max(text.borderRadius / 2, text.borderWidth());
        std::fill(insets, insets + 4, inset);
    } else {
        int r[4];
        for (int i = 0; i < 4; ++i)
            r[i] = text.splitBorderRadius ? text.borderRadiusSplitValues.value(i) : text.borderRadius;
        // Corners run clockwise from the top left, and each side takes the larger of its border
        // and half of either radius it touches. Radii 20, 8, 0, 0 with borders of 2 give 10 at the
        // top, 4 at the right, 2 at the bottom and 10 at the left.
        insets[0] = std::max({ r[0] / 2, r[1] / 2, text.borderWidthTop() });
        insets[1] = std::max({ r[1] / 2, r[2] / 2, text.borderWidthRight() });
        insets[2] = std::max({ r[2] / 2, r[3] / 2, text.borderWidthBottom() });
        insets[3] = std::max({ r[3] / 2, r[0] / 2, text.borderWidthLeft() });
    }
    int paddings[4];
    for (int i = 0; i < 4; ++i)
        paddings[i] = text.splitPadding ? text.paddingSplitValues.value(i) : text.padding;

    const QRect box = element.rect().translated(offset);
    const int left = box.left() + insets[3] + paddings[3];
    const int top = box.top() + insets[0] + paddings[0];
    const int width = box.width() - insets[1] - insets[3] - paddings[1] - paddings[3];
    const int height = box.height() - insets[0] - insets[2] - paddings[0] - paddings[2];
    // The rectangle is already drawn, so an element too small for its insets and paddings still
    // shows its box. A negative width must not go further, as QTextDocument takes -1 to mean no
    // set width.
    if (height < 1 || width < 1)
        return;

    // Text is drawn opaque whatever alpha the element's colour has. colour.name() leaves alpha out
    // of the key, which is enough because alpha is fixed here.
    QColor colour = text.textColor.isValid() ? text.textColor : QColor(Qt::black);
    colour.setAlpha(255);
    const bool markdown = isMarkdown(text.text);
    const TextRoom room(font, width, height);
    // A plain text lays out only what can show; a formatted one is cut into blocks as it is
    // laid out, as its markup may refer ahead.
    const QString shown =
        markdown || !m_cache.textLimit()
            ? text.text
            : shownPart(text.text, room, text.wordWrap, horizontalAlignment(text.textAlign) == Qt::AlignLeft);
    // A setting newly read by the lambda below has to join this key, or texts differing only in it
    // would share one document. The height joins for formatted text alone, where setMarkdown uses
    // it; for plain text it acts through shown, which is trimmed to the box.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|")
                            .arg(font.toString())
                            .arg(width)
                            .arg(markdown ? height : 0)
                            .arg(text.textAlign)
                            .arg(text.wordWrap ? 1 : 0)
                            .arg(colour.name())
                            .arg(markdown ? 1 : 0) +
                        m_cache.textKey(&element, shown);
    QTextDocument *document = m_cache.textDocument(key, [&]() {
        auto *made = new QTextDocument();
        // QTextDocument has a margin of 4 by default, which would push the text inward and narrow
        // the width it wraps at.
        made->setDocumentMargin(0);
        made->setDefaultFont(font);
        QTextOption option;
        option.setAlignment(horizontalAlignment(text.textAlign));
        option.setWrapMode(text.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        made->setDefaultTextOption(option);
        if (markdown) {
            const qsizetype end = shown.indexOf(QLatin1String("-->"));
            setMarkdown(made, QStringView(shown).mid(end + 3), room, width, height, m_cache.textLimit());
        } else {
            made->setPlainText(shown);
            keepShapes(made);
            made->setTextWidth(width);
        }
        // Merged after the content is in, so the element's colour replaces colours set by the
        // markup, while bold, italics and sizes stay.
        QTextCursor all(made);
        all.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setForeground(colour);
        all.mergeCharFormat(format);
        return made;
    });

    const double documentHeight = document->size().height();
    int shift = 0;
    // Value 1 centres and other nonzero values align to the bottom: a document 40 high in a box of
    // 100 moves down by 60 * 0.5 = 30, or by 60. One as tall as the box or taller stays at the
    // top, so that its start shows.
    if (text.textAlignVert != 0 && documentHeight < height)
        shift = truncToInt(text.textAlignVert == 1 ? (height - documentHeight) * 0.5 : height - documentHeight);
    const Qt::BGMode mode = painter->backgroundMode();
    // In opaque mode the painter would fill behind the glyphs and cover the element's rectangle.
    // The caller's mode is put back below, and the translation is undone.
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->translate(left, top + shift);
    document->drawContents(painter, QRectF(0, 0, width, height));
    painter->translate(-left, -(top + shift));
    painter->setBackgroundMode(mode);
}

void SkinEditor2::paintSkinElementExternal(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const auto &external = static_cast<const SkinElementExternal &>(element);
    // Painter state acts on later draws only, so the background is set before paintRectangle runs.
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setBackground(QBrush(external.backgroundColor, Qt::SolidPattern));
    setPlaceholderBrush(element, offset, painter, placeholderPicture(SkinCanvasCache::PlaceholderExternal));
    paintRectangle(element, painter, offset);
}

void SkinEditor2::paintSkinElementSeekbar(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const auto &bar = static_cast<const SkinElementSeekbar &>(element);
    paintSkinElementRectangle(element, painter, offset);
    const QRect box = element.rect().translated(offset);
    const int L = box.left();
    const int T = box.top();
    const int W = box.width();
    const int H = box.height();
    const int bl = bar.borderWidthLeft();
    const int bt = bar.borderWidthTop();
    const int br = bar.borderWidthRight();
    const int bb = bar.borderWidthBottom();
    const int bv = bar.borderWidthVertCombined();
    const int R = bar.borderRadius;
    const int ir = R > 0 ? R - bar.borderWidth() : 0;
    painter->setPen(Qt::NoPen);

    // The preview shows about a fifth of the bar as played. With W 253, a right border of 2 and an
    // inner radius ir of 8, the width is 0.2 * 250 + 8 = 58, the 8 making room for the rounded
    // end.
    const int playbackWidth = truncToInt(0.2 * (W - br - 1) + ir);
    const int barHeight = H - bb - bv / 2 - 1;
    const QRect playback(L + bl, T + bt, playbackWidth, barHeight);
    painter->setBrush(bar.playbackProgressColor);
    if (R > 0)
        painter->drawRoundedRect(playback, ir, ir);
    else
        painter->drawRect(playback);
    painter->setBrush(bar.downloadProgressColor);
    // Starts ir before the end of the playback part and is drawn over it, so the two meet in a
    // straight edge. In the example above it begins 50 after the left border and is 50 wide.
    painter->drawRect(QRect(playback.left() + playbackWidth - ir, T + bt, playbackWidth - ir, barHeight));

    if (bar.playheadEnabled) {
        const int hi = truncToInt(element.h());
        // A playheadSize below the height with borders is replaced: for a height of 15 and borders
        // of 2 together, sizes under 17 become 16, while 24 stays 24.
        const int d = bar.playheadSize >= hi + bv ? bar.playheadSize : hi + bv - 1;
        painter->setBrush(bar.playheadColor);
        painter->drawEllipse(QRect(truncToInt(L + bl + 0.2 * W - (d / 2)), truncToInt(T + 0.5 * H - 0.5 * d), d, d));
    }
}

QPixmap SkinEditor2::placeholderPicture(SkinCanvasCache::Placeholder kind) { return m_cache.placeholder(kind, this); }

void SkinEditor2::paintSkinElementPdf(const SkinElement &element, QPainter *painter, QPoint offset)
{
    setPlaceholderBrush(element, offset, painter, placeholderPicture(SkinCanvasCache::PlaceholderPdf));
    paintRectangle(element, painter, offset);
}

void SkinEditor2::paintSkinElementSvg(SkinElement &element, QPainter *painter, QPoint offset)
{
    auto &svg = static_cast<SkinElementSvg &>(element);
    QByteArray data = svg.normalSvg;
    if (displayState == 1) {
        if (!svg.overSvg.isEmpty())
            data = svg.overSvg;
    } else if (displayState == 2) {
        if (!svg.activeSvg.isEmpty())
            data = svg.activeSvg;
        else if (!svg.overSvg.isEmpty())
            data = svg.overSvg;
    }
    if (data.isEmpty())
        return;
    QSvgRenderer *renderer = m_cache.svgRenderer(data);
    if (!renderer->isValid())
        return;
    QRect r = element.rect().translated(offset);
    const QRectF viewBox = renderer->viewBoxF();
    const int viewWidth = int(viewBox.width());
    const int viewHeight = int(viewBox.height());
    // The sides were cut to whole numbers, so a view box of 24.9 by 12.5 gives 24 / 12 = 2. A side
    // below 1 becomes 0 and skips the fitting, which also avoids a division by zero.
    if (viewWidth > 0 && viewHeight > 0)
        svg.adjustSvgRect(r, double(viewWidth) / double(viewHeight));
    renderer->render(painter, QRectF(r));
}

void SkinEditor2::paintSkinElementLottie(const SkinElement &element, QPainter *painter, QPoint offset)
{
    setPlaceholderBrush(element, offset, painter, placeholderPicture(SkinCanvasCache::PlaceholderLottie));
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(element.rect().translated(offset));
}

void SkinEditor2::paintWhitePlaceholder(const SkinElement &element, QPainter *painter, QPoint offset,
                                        SkinCanvasCache::Placeholder kind)
{
    // A picture with a transparent ground shows white behind it, as the opaque background asks;
    // a texture brush alone would leave the canvas showing through.
    const QRect box = element.rect().translated(offset);
    // drawRect with a pen of 1 covers one pixel more than the rectangle's size, so a box 100 wide
    // takes an outline of 99 to keep the line inside.
    const QRect outline(box.left(), box.top(), box.width() - 1, box.height() - 1);
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setBackground(QBrush(Qt::white, Qt::SolidPattern));
    painter->fillRect(outline, Qt::white);
    setPlaceholderBrush(element, offset, painter, placeholderPicture(kind));
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(outline);
}

void SkinEditor2::paintSkinElementVideo(const SkinElement &element, QPainter *painter, QPoint offset)
{
    paintWhitePlaceholder(element, painter, offset, SkinCanvasCache::PlaceholderVideo);
}

void SkinEditor2::paintSkinElementCode(const SkinElement &element, QPainter *painter, QPoint offset)
{
    paintWhitePlaceholder(element, painter, offset, SkinCanvasCache::PlaceholderCode);
}

void SkinEditor2::paintSkinElementHotspot(const SkinElement &element, QPainter *painter, QPoint offset)
{
    // The mark has a fixed size, 14 across with arms reaching 10 each way, and the element's width
    // and height are not read. The lines come last so that the white circles do not cover them.
    const int X = truncToInt(element.x() + float(offset.x()));
    const int Y = truncToInt(element.y() + float(offset.y()));
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::white);
    painter->drawEllipse(QRect(X - 7, Y - 7, 14, 14));
    painter->drawEllipse(QRect(X - 4, Y - 4, 8, 8));
    painter->drawLine(X - 10, Y, X + 10, Y);
    painter->drawLine(X, Y - 10, X, Y + 10);
}

void SkinEditor2::paintSkinElementMarker(SkinElement &element, QPainter *painter, bool showSelection, QPoint offset,
                                         float scale, bool markerPreview)
{
    // In a preview a marker draws neither its cross nor its clones, so the nesting stops here. The
    // clones below are painted with the last argument true for that reason.
    if (markerPreview)
        return;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->root)
        return;
    const auto &marker = static_cast<const SkinElementMarker &>(element);
    const float mx = element.x();
    const float my = element.y();
    const int X = truncToInt(mx + float(offset.x()));
    const int Y = truncToInt(my + float(offset.y()));
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::white);
    painter->drawLine(X - 3, Y, X + 20, Y);
    painter->drawLine(X, Y - 3, X, Y + 20);

    for (const QString &id : { marker.normalCloneId, marker.activeCloneId }) {
        if (id.isEmpty())
            continue;
        const QSharedPointer<SkinElement> clone = document->root->findElement(id, false);
        if (!clone || clone.data() == &element)
            continue;
        // The anchor counts through a grid of 3 by 3, row by row: 5 is column 2, row 1, the middle
        // of the right side. For a width of 100 and borders of 2, column 1 gives 2 + 50 = 52 and
        // column 2 gives 100 + 4 = 104.
        const int column = clone->anchor % 3;
        const int row = clone->anchor / 3;
        int ax = 0, ay = 0;
        if (column == 1)
            ax = truncToInt(float(clone->borderWidthLeft()) + 0.5f * clone->w());
        else if (column == 2)
            ax = truncToInt(clone->w() + float(clone->borderWidthLeft() + clone->borderWidthRight()));
        if (row == 1)
            ay = truncToInt(float(clone->borderWidthTop()) + 0.5f * clone->h());
        else if (row == 2)
            ay = truncToInt(clone->h() + float(clone->borderWidthTop() + clone->borderWidthBottom()));
        // An offset that brings the clone's anchor point onto the marker. With the marker at x
        // 300, the clone at x 40 and ax 52, it is 208: the clone lands at 248, and 248 + 52 is 300
        // again.
        const QPoint at(truncToInt(mx - clone->x() - float(ax) + float(offset.x())),
                        truncToInt(my - clone->y() - float(ay) + float(offset.y())));
        paintSkinElement(painter, clone, showSelection, at, scale, true);
    }
}

void SkinEditor2::paintSkinElementTimer(const SkinElement &element, QPainter *painter, QPoint offset)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const auto &timer = static_cast<const SkinElementTimer &>(element);
    const bool selected = document->selection.contains(element.self.toStrongRef());
    painter->setPen(selected ? QColor(255, 0, 0) : QColor(192, 192, 192));
    // TextDontClip lets a label longer than 100 pixels run on past the rectangle. The element's
    // own size plays no part.
    painter->drawText(QRect(truncToInt(element.x() + float(offset.x() + 5)),
                            truncToInt(element.y() + float(offset.y() + 5)), 100, 12),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      timerText(timer.timeout));
}
