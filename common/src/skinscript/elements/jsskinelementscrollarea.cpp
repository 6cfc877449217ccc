/*
 * Generates the browser script of a scroll area: a content div inside the element, up to two
 * scrollbars with thumb and track, and the handlers that move them. getInitCreateCode writes the
 * divs and the scroll functions; getEvents writes the size pass that measures the content, shows
 * or hides the bars and sets the visible shares. Both meet in zv fields on the script element,
 * such as zvHPercentVisible and zvScrollPosX. Scroll distances are in bar pixels, not content
 * pixels. The bar code is written for the horizontal axis and turned by text replacement, while
 * the size pass spells out both axes.
 */
#include "skinscript/elements/jsskinelementscrollarea.h"
#include "skinscript/actions/actioncodehelpers.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"

#include "skin/elements/skinelementscrollarea.h"
#include "text/zvtexttools.h"

namespace {

// Gives null when the element is unset or of another type; the callers test for it and then return
// what they have so far.
const SkinElementScrollarea *areaOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementScrollarea *>(element.data());
}

// Lines of a template with a tab count; every "%1" is the script id.
class Writer
{
public:
    // Both arguments are kept as references, so the list and the id have to outlive the writer.
    // Other code may append to the same list between calls; the lines then stand in the order of
    // the calls.
    Writer(QStringList &lines, const QString &id)
        : m_lines(lines)
        , m_id(id)
    {
    }
    Writer &operator()(int tabs, const char *text)
    {
        QString line = QString(tabs, QLatin1Char('\t')) + QLatin1String(text);
        line.replace(QStringLiteral("%1"), m_id);
        m_lines << line;
        return *this;
    }
    // "%2" is the second value.
    Writer &operator()(int tabs, const char *text, const QString &second)
    {
        QString line = QString(tabs, QLatin1Char('\t')) + QLatin1String(text);
        line.replace(QStringLiteral("%1"), m_id);
        line.replace(QStringLiteral("%2"), second);
        m_lines << line;
        return *this;
    }

private:
    QStringList &m_lines;
    const QString &m_id;
};

// The horizontal form of a template turned vertical.
QString vertical(QString text)
{
    // The pairs are applied in this order and also match inside longer names: zvScrollPosX turns
    // zvScrollPosXPercent into zvScrollPosYPercent, and zvScrollByX covers zvScrollByXSmooth. A
    // horizontal name used in a turned template needs a pair here, or the vertical code would read
    // or write horizontal state. Names without a pair, such as percentScrolled, stay the same in
    // both forms and are local to their function.
    static const QList<QPair<QString, QString>> pairs = { { "elHorScrollBg", "elVertScrollBg" },
                                                          { "elHorScrollFg", "elVertScrollFg" },
                                                          { "__horScrollBg", "__vertScrollBg" },
                                                          { "__horScrollFg", "__vertScrollFg" },
                                                          { "_hscrollbg", "_vscrollbg" },
                                                          { "_hscrollfg", "_vscrollfg" },
                                                          { "zvScrollPosX", "zvScrollPosY" },
                                                          { "zvDragLastX", "zvDragLastY" },
                                                          { "zvDragInertiaX", "zvDragInertiaY" },
                                                          { "zvScrollByX", "zvScrollByY" },
                                                          { "diffX", "diffY" },
                                                          { "clientX", "clientY" },
                                                          { "zvScrollWidth", "zvScrollHeight" },
                                                          { "offsetX", "offsetY" },
                                                          { "rect.left", "rect.top" },
                                                          { "deltaX", "deltaY" },
                                                          { "zvHPercentVisible", "zvVPercentVisible" },
                                                          { "zvHorScrollVisible", "zvVertScrollVisible" },
                                                          { "offsetLeft", "offsetTop" },
                                                          { "offsetWidth", "offsetHeight" },
                                                          { "style.left", "style.top" },
                                                          { "zvContentWidth", "zvContentHeight" },
                                                          { "zvContentLeftOffset", "zvContentTopOffset" },
                                                          { "scrollCurrX", "scrollCurrY" } };
    for (const auto &p : pairs)
        text.replace(p.first, p.second);
    return text;
}

QStringList verticalLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out << vertical(line);
    return out;
}

} // namespace

QMap<QString, QString> JsSkinElementScrollarea::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementAbstractRectangle::getCssProperties();
    // Clipping does not depend on a mask flag here: scrolling moves the content by its left and
    // top, and what leaves the area has to be cut off.
    css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    return css;
}

QStringList JsSkinElementScrollarea::getInitCode() { return JsSkinElementAbstractRectangle::getInitCode(); }

QStringList JsSkinElementScrollarea::getLoadedCode()
{
    if (!element)
        return {};
    return { QStringLiteral("me._%1.zvUpdatePosition();").arg(element->uid) };
}

QMap<QString, QString> JsSkinElementScrollarea::getContentCssProperties()
{
    QMap<QString, QString> css;
    const SkinElementScrollarea *e = areaOf(element);
    if (!e)
        return css;
    const float w = e->w();
    const float h = e->h();
    const float m = e->getAutoMaxX();
    const float n = e->getAutoMaxY();
    const auto px = [](float value) { return scriptNumber(double(value)) + QStringLiteral("px"); };
    css.insert(QStringLiteral("position"), QStringLiteral("absolute"));
    // The alignment is a cell number in a grid of three by three, counted row by row: 5 gives
    // column 2 and row 1, so right and vertically centred.
    const int column = e->alignment % 3;
    const int row = e->alignment / 3;
    if (column == 2 && w > m && e->innerWidthUnit != ElementUnitRawCss) {
        css.insert(QStringLiteral("right"), QStringLiteral("0px"));
    } else if (column == 1 && w > m && e->innerWidthUnit != ElementUnitRawCss) {
        // Half the content width is taken back from the middle: with an area of 300 and a content
        // of 200, left is 150 and the margin -100, which leaves 50 on each side. Content at least
        // as wide as the area goes to the last branch and starts at the left edge, so its
        // beginning stays in reach. Raw CSS widths go there too, since m does not describe them.
        css.insert(QStringLiteral("left"), QStringLiteral("50%"));
        css.insert(QStringLiteral("margin-left"), px(m * -0.5f));
    } else {
        css.insert(QStringLiteral("left"), QStringLiteral("0px"));
    }
    if (row == 2 && h > n && e->innerHeightUnit != ElementUnitRawCss) {
        css.insert(QStringLiteral("bottom"), QStringLiteral("0px"));
    } else if (row == 1 && h > n && e->innerHeightUnit != ElementUnitRawCss) {
        css.insert(QStringLiteral("top"), QStringLiteral("50%"));
        css.insert(QStringLiteral("margin-top"), px(n * -0.5f));
    } else {
        css.insert(QStringLiteral("top"), QStringLiteral("0px"));
    }
    // The inner width decides overflow-y and the inner height overflow-x.
    if (e->innerWidthUnit == ElementUnitAuto) {
        css.insert(QStringLiteral("overflow-y"), QStringLiteral("visible"));
        css.insert(QStringLiteral("width"), px(m));
    } else {
        css.insert(QStringLiteral("overflow-y"), QStringLiteral("hidden"));
        css.insert(QStringLiteral("width"), e->innerWidthUnit == ElementUnitRawCss
                                                ? encodeJson(e->innerWidthCss)
                                                : px(m + float(e->borderWidthLeft())));
    }
    if (e->innerHeightUnit == ElementUnitAuto) {
        css.insert(QStringLiteral("overflow-x"), QStringLiteral("visible"));
        css.insert(QStringLiteral("height"), px(n));
    } else {
        css.insert(QStringLiteral("overflow-x"), QStringLiteral("hidden"));
        css.insert(QStringLiteral("height"), e->innerHeightUnit == ElementUnitRawCss
                                                 ? encodeJson(e->innerHeightCss)
                                                 : px(n + float(e->borderWidthTop())));
    }
    return css;
}

namespace {

// Stands in for the script id while templates are built. None of the replacement pairs contains
// it, so vertical() leaves it alone.
const QString idMark = QStringLiteral("\x01");

// Appends the glide after a release: every 50 ms the speed shrinks to 65 percent and is then
// applied, until it is below 1. A speed of 10 gives about 6.5, 4.2, 2.7, 1.8, 1.2 and 0.75, so the
// glide ends with the sixth step, after 300 ms. The check follows the scroll call, so the last
// small step is still applied.
void inertiaX(QStringList &lines, const QString &id)
{
    Writer w(lines, id);
    w(2, "let inertiaInterval = setInterval(function() {")(3, "me._%1.zvDragInertiaX *= 0.65;")(
        3, "me._%1.zvScrollByX(me._%1.zvDragInertiaX);")(3, "if (Math.abs(me._%1.zvDragInertiaX) < 1.0) {")(
        4, "clearInterval(inertiaInterval);")(3, "}")(3, "}, 50);");
}

// Templates are turned vertical before the script id goes in, so no id is ever rewritten.
QStringList withId(QStringList lines, const QString &id)
{
    for (QString &line : lines)
        line.replace(idMark, id);
    return lines;
}

// Writes the drag handlers of the content div and binds them through the script variable els,
// which must still be the content div when this code runs. The handlers are stored on the div
// because removeEventListener needs the same function object that was added. Both axes are in the
// template, so it is not turned.
void contentDrag(QStringList &lines, const QString &id)
{
    Writer w(lines, id);
    // The release is caught on the document while a drag lasts, so a release outside the content ends it.
    w(0, "me._%1__content.mousetouchend = e => {")(1, "let inertiaInterval = setInterval(function() {")(
        2, "me._%1.zvDragInertiaX *= 0.65;")(2, "me._%1.zvDragInertiaY *= 0.65;")(
        2, "me._%1.zvScrollByX(me._%1.zvDragInertiaX);")(2, "me._%1.zvScrollByY(me._%1.zvDragInertiaY);")(
        2, "if (Math.abs(me._%1.zvDragInertiaX) < 1.0 && Math.abs(me._%1.zvDragInertiaY) < 1.0) {")(
        3, "clearInterval(inertiaInterval);")(2, "}")(2, "}, 50);")(
        1, "document.removeEventListener('mouseup', me._%1__content.mousetouchend);")(
        1, "me._%1__content.onmousemove = null;")(
        1, "document.removeEventListener('touchend', me._%1__content.mousetouchend);")(
        1, "me._%1__content.ontouchmove = null;")(
        1, "document.removeEventListener('pointerup', me._%1__content.mousetouchend);")(
        1, "me._%1__content.onpointermove = null;")(1, "setTimeout(function() { me._%1.zvIsDragging = false; }, 100);")(
        0, "}");
    // zvIsDragging turns true only beyond 10 pixels from the start on one axis, so a slightly
    // shaky click is no drag; the release keeps it true for another 100 ms, so a click event that
    // follows can still see it. The distance is multiplied by the visible share to get bar pixels
    // and negated because thumb and content move in opposite directions. With content 400, bar 200
    // and thumb 100, 40 pixels to the right move the thumb 20 to the left, which shifts the
    // content by 40, as far as the pointer.
    w(0, "me._%1__content.mousetouchmove = e => {")(1, "e = e || window.event;")(1, "e.preventDefault();")(
        1, "var t = e.touches;")(1, "var eventX = t ? t[0].clientX : e.clientX;")(
        1, "var eventY = t ? t[0].clientY : e.clientY;")(
        1, "if (Math.abs(eventX - me._%1.zvDragStartX) > 10 || Math.abs(eventY - me._%1.zvDragStartY) > 10) "
           "me._%1.zvIsDragging = true;")(1, "var diffX = (eventX - me._%1.zvDragLastX) * me._%1.zvHPercentVisible;")(
        1, "var diffY = (eventY - me._%1.zvDragLastY) * me._%1.zvVPercentVisible;")(
        1, "me._%1.zvDragInertiaX = -diffX;")(1, "me._%1.zvDragInertiaY = -diffY;")(1, "me._%1.zvDragLastX = eventX;")(
        1, "me._%1.zvDragLastY = eventY;")(1, "me._%1.zvScrollByX(-diffX);")(1, "me._%1.zvScrollByY(-diffY);")(0, "}");
    // Last and start position are set together, so the first move is measured from this press and
    // not from an older drag. Pointer and mouse events have no touches list, hence the fallback to
    // the event's own clientX and clientY. onpointermove copies ontouchmove and so has to be set
    // after it.
    w(0, "me._%1__content.mousetouchstart = e => {")(1, "e = e || window.event;")(1, "var t = e.touches;")(
        1, "me._%1.zvDragLastX = me._%1.zvDragStartX = t ? t[0].clientX : e.clientX;")(
        1, "me._%1.zvDragLastY = me._%1.zvDragStartY = t ? t[0].clientY : e.clientY;")(
        1, "document.addEventListener('mouseup', me._%1__content.mousetouchend);")(
        1, "document.addEventListener('touchend', me._%1__content.mousetouchend);")(
        1, "me._%1__content.onmousemove = me._%1__content.mousetouchmove;")(
        1, "me._%1__content.ontouchmove = me._%1__content.mousetouchmove;")(
        1, "if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {")(
        2, "document.addEventListener('pointerup', me._%1__content.mousetouchend);")(
        2, "me._%1__content.onpointermove = me._%1__content.ontouchmove;")(1, "}")(0, "}");
    w(0, "els.onmousedown = me._%1__content.mousetouchstart;")(0,
                                                               "els.ontouchstart = me._%1__content.mousetouchstart;")(
        0, "if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {")(
        1, "els.onpointerdown = me._%1__content.mousetouchstart;")(0, "}");
}

} // namespace

void JsSkinElementScrollarea::addInertiaXCode(QStringList &lines)
{
    if (element)
        inertiaX(lines, element->uid);
}

void JsSkinElementScrollarea::addInertiaYCode(QStringList &lines)
{
    if (!element)
        return;
    // The template is built with the mark, turned, and only then given the id. addInertiaXCode
    // turns nothing and can use the id at once.
    QStringList x;
    inertiaX(x, idMark);
    lines << withId(verticalLines(x), element->uid);
}

void JsSkinElementScrollarea::addContentDragCode(QStringList &lines)
{
    if (element)
        contentDrag(lines, element->uid);
}

QStringList JsSkinElementScrollarea::getInitCreateCode()
{
    // The base code goes first: the lines built here use the script variable el and expect it to
    // be this element.
    QStringList created = JsSkinElementAbstractRectangle::getInitCreateCode();
    const SkinElementScrollarea *e = areaOf(element);
    if (!e)
        return created;
    QStringList lines;
    const QString &id = idMark;
    Writer w(lines, id);
    const QString type = typeKeyword();
    // Two ways of adding lines are mixed from here on. The writer puts the id mark in for "%1",
    // while in the class name texts "%1" is the type keyword, filled by arg(). Both append to the
    // same list, so the script keeps the order of these statements.
    w(0, "els=me._%1__content=document.createElement('div');");
    lines << QStringLiteral("els.className='zvskin zvskin_subelement zvskin_%1';").arg(type)
          << QStringLiteral("el.zvContent=els;") << QStringLiteral("el.appendChild(els);");
    // Until the size pass has run, both flags are false and both shares 1.0, and either is enough
    // to make the scroll functions return at once. An axis without a scrollbar relies on this too:
    // its functions are still written, but its flag is never set, so they do not touch bar divs
    // that were not created.
    lines << QStringLiteral("el.zvHorScrollVisible = false;") << QStringLiteral("el.zvVertScrollVisible = false;")
          << QStringLiteral("el.zvContentLeftOffset = 0;") << QStringLiteral("el.zvContentTopOffset = 0;")
          << QStringLiteral("el.zvContentWidth = 0;") << QStringLiteral("el.zvContentHeight = 0;")
          << QStringLiteral("el.zvDragInertiaX = 0;") << QStringLiteral("el.zvDragInertiaY = 0;")
          << QStringLiteral("el.zvVPercentVisible = 1.0;") << QStringLiteral("el.zvHPercentVisible = 1.0;")
          << QStringLiteral("el.zvIsDragging = false;");
    lines << QStringLiteral("hs ='';") << cssPropertyLines(getContentCssProperties());
    lines << QStringLiteral("hs+=\"") + innerCSS() + QStringLiteral("\";") << QStringLiteral("els.style.cssText=hs;");

    QStringList byX;
    Writer x(byX, id);
    // The position starts from offsetLeft, the thumb's place in whole pixels, and is limited to
    // the free way on the bar: with a bar of 200 and a thumb of 50 it stays between 0 and 150. The
    // guard has to remain the second line of this list, since the smooth form copies it by index.
    x(0, "me._%1.zvScrollByX = function(diffX) {")(
        1, "if(!me._%1.zvHorScrollVisible || diffX == 0 || me._%1.zvHPercentVisible >= 1.0) return;")(
        1, "me._%1.zvScrollPosX = (me._%1__horScrollFg.offsetLeft + diffX);")(
        1, "me._%1.zvScrollPosX = Math.max(me._%1.zvScrollPosX, 0);")(
        1, "me._%1.zvScrollPosX = Math.min(me._%1.zvScrollPosX, me._%1__horScrollBg.offsetWidth - "
           "me._%1__horScrollFg.offsetWidth);");
    QStringList tail;
    Writer t(tail, id);
    // Shared by the direct and the smooth form. The thumb's share of its free way is applied to
    // the hidden part of the content: with a content of 400, half of it visible, and the thumb at
    // 50 of 100, left becomes -(400 * 0.5 * 0.5) = -100 pixels plus the offset.
    // zvScrollPosXPercent instead relates the thumb to the whole bar; the size pass uses it to put
    // the thumb back after a resize.
    t(1, "me._%1__horScrollFg.style.left = me._%1.zvScrollPosX + 'px';")(
        1, "let percentScrolled = me._%1.zvScrollPosX / (me._%1__horScrollBg.offsetWidth - "
           "me._%1__horScrollFg.offsetWidth);")(
        1, "me._%1__content.style.left = -(Math.round((me._%1.zvContentWidth * (1.0 - me._%1.zvHPercentVisible)) * "
           "percentScrolled)) + me._%1.zvContentLeftOffset + 'px';")(
        1, "me._%1.zvScrollPosXPercent = (me._%1__horScrollFg.offsetLeft / me._%1__horScrollBg.offsetWidth);");
    byX << tail << QStringLiteral("}");
    QStringList smoothX;
    Writer s(smoothX, id);
    s(0, "me._%1.zvScrollByXSmooth = function(diffX) {");
    smoothX << byX.at(1);
    // The distance is split over 25 ticks of 10 ms, so a diffX of 50 moves 2 pixels per tick for
    // about 250 ms. zvScrollPosX keeps the fractions: steps of 0.4 would get lost if each one
    // began at offsetLeft. The run ends when the distance is used up or the thumb reaches an end
    // of the bar.
    s(1, "var scrollPerInterval = diffX / 25;")(1, "var scrollCurrX = 0;")(1, "var id = setInterval(function() {")(
        2, "scrollCurrX += scrollPerInterval;")(2, "me._%1.zvScrollPosX += scrollPerInterval;")(
        2, "if (diffX > 0 && (scrollCurrX >= diffX || me._%1.zvScrollPosX >= me._%1__horScrollBg.offsetWidth - "
           "me._%1__horScrollFg.offsetWidth)) {")(
        3, "me._%1.zvScrollPosX = Math.min(me._%1.zvScrollPosX, me._%1__horScrollBg.offsetWidth - "
           "me._%1__horScrollFg.offsetWidth);")(3, "clearInterval(id);")(2, "}")(
        2, "if (diffX < 0 && (scrollCurrX <= diffX || me._%1.zvScrollPosX <= 0)) {")(
        3, "me._%1.zvScrollPosX = Math.max(me._%1.zvScrollPosX, 0);")(3, "clearInterval(id);")(2, "}");
    // Stands inside the interval and after the end checks, so the tick that stops the run still
    // draws the limited position.
    smoothX << tail;
    s(1, "}, 10);")(0, "}");
    lines << byX << smoothX;
    // Turning also renames the functions themselves, to zvScrollByY and zvScrollByYSmooth.
    QStringList byY = verticalLines(byX);
    QStringList smoothY = verticalLines(smoothX);
    lines << byY << smoothY;

    const QString bar = QString::number(e->scrollbarsWidth);
    // A negative posX lies before the visible part, so positions count from its corner. The part
    // that sticks out is converted to bar pixels and rounded away from zero, so that rounding does
    // not stop the scroll short. With posX 280, width 50, clientWidth 300, a visible vertical bar
    // of 10 and a share of 0.5, it is 330 - 290 = 40 and the thumb moves by 20. An item already in
    // view causes no scroll.
    w(0, "me._%1.zvScrollIntoView = function(posX, posY, width, height) {")(1, "if (me._%1.zvHorScrollVisible) {")(
        2, "if (posX < 0) {")(3, "var diffX = Math.floor(posX * me._%1.zvHPercentVisible);")(
        3, "me._%1.zvScrollByXSmooth(diffX);")(
        2, "} else if (posX + width > me._%1.clientWidth - (me._%1.zvVertScrollVisible ? %2 : 0)) {",
        bar)(3,
             "var diffX = Math.ceil(((posX + width) - (me._%1.clientWidth - (me._%1.zvVertScrollVisible ? %2 : 0))) * "
             "me._%1.zvHPercentVisible);",
             bar)(3, "me._%1.zvScrollByXSmooth(diffX);")(2, "}")(1, "}")(1, "if (me._%1.zvVertScrollVisible) {")(
        2, "if (posY < 0) {")(3, "var diffY = Math.floor(posY * me._%1.zvVPercentVisible);")(
        3, "me._%1.zvScrollByYSmooth(diffY);")(
        2, "} else if (posY + height > me._%1.clientHeight - (me._%1.zvHorScrollVisible ? %2 : 0)) {",
        bar)(3,
             "var diffY = Math.ceil(((posY + height) - (me._%1.clientHeight - (me._%1.zvHorScrollVisible ? %2 : 0))) * "
             "me._%1.zvVPercentVisible);",
             bar)(3, "me._%1.zvScrollByYSmooth(diffY);")(2, "}")(1, "}")(0, "}");
    // els still names the content div here, as the drag code needs; the bars below use variables
    // of their own.
    contentDrag(lines, id);

    const QString width = scriptNumber(double(e->w()));
    const QString height = scriptNumber(double(e->h()));
    const QString fg = cssRgbaColor(e->scrollbarForeground);
    const QString bg = cssRgbaColor(e->scrollbarBackground);
    // Bar parts start with hidden visibility and appear when the size pass sets it to inherit.
    // Place and size are arguments because vertical() has no pairs for these CSS texts, so each
    // axis makes its own calls.
    const auto barStyle = [](const char *var, const char *place, const QString &bw, const QString &bh,
                             const QString &color) {
        return QLatin1String(var) + QStringLiteral(".style.cssText = 'position: absolute; ") + QLatin1String(place) +
               QStringLiteral("; visibility: hidden; width: ") + bw + QStringLiteral("px; height: ") + bh +
               QStringLiteral("px; background-color: ") + color + QStringLiteral("; pointer-events: auto;';");
    };
    // Thumb, track and wheel handlers, written for the horizontal bar and turned for the vertical one.
    QStringList handlers;
    Writer b(handlers, id);
    // Stopping the event keeps a press on the thumb from bubbling to the track, its parent, which
    // would scroll by a thumb width as well. Move and release are taken on the document, so the
    // drag goes on when the pointer leaves the narrow bar. Unlike in the content drag, the
    // distance is neither scaled nor negated, as it already is in bar pixels.
    b(0, "elHorScrollFg.onmousedown = function(e) {")(
        1, "if (player.getOS() == 1 && navigator.maxTouchPoints > 0) return;")(1, "e = e || window.event;")(
        1, "e.preventDefault();")(1, "e.stopPropagation();")(1, "me._%1.zvDragLastX = e.clientX;")(
        1, "document.onmouseup = function() {");
    // Lands inside the onmouseup function that the lines before left open, because both write to
    // the same list; the next call closes it.
    inertiaX(handlers, id);
    b(2, "document.onmouseup = null;")(2, "document.onmousemove = null;")(1, "}")(
        1, "document.onmousemove = function(e) {")(2, "e = e || window.event;")(2, "e.preventDefault();")(
        2, "var diffX = e.clientX - me._%1.zvDragLastX;")(2, "me._%1.zvDragInertiaX = diffX;")(
        2, "me._%1.zvDragLastX = e.clientX;")(2, "me._%1.zvScrollByX(diffX);")(1, "}")(0, "}");
    // Serves touch events and, where the test on getOS() and touch points holds, pointer events
    // too; in that case the mouse handler above returns at once. The pointer handlers on the
    // document are copies of the touch ones, so each copy has to follow the assignment it reads.
    b(0, "elHorScrollFg.ontouchstart = function(e) {")(1, "e = e || window.event;")(1, "e.preventDefault();")(
        1, "e.stopPropagation();")(1, "var t = e.touches;")(1, "me._%1.zvDragLastX = t ? t[0].clientX : e.clientX;")(
        1, "document.ontouchend = function() {");
    inertiaX(handlers, id);
    // The release clears all four document handlers, whichever kind of event ended the drag, so no
    // move handler stays behind.
    b(2, "document.ontouchend = null;")(2, "document.ontouchmove = null;")(2, "document.onpointerup = null;")(
        2, "document.onpointermove = null;")(1, "}")(1, "if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {")(
        2, "document.onpointerup = document.ontouchend;")(1, "}")(1, "document.ontouchmove = function(e) {")(
        2, "e = e || window.event;")(2, "e.preventDefault();")(2, "var t = e.touches;")(
        2, "var diffX = (t ? t[0].clientX : e.clientX) - me._%1.zvDragLastX;")(2, "me._%1.zvDragInertiaX = diffX;")(
        2, "me._%1.zvDragLastX = t ? t[0].clientX : e.clientX;")(2, "me._%1.zvScrollByX(diffX);")(1, "}")(
        1, "if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {")(
        2, "document.onpointermove = document.ontouchmove;")(1, "}")(0, "}")(
        0, "if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {")(
        1, "elHorScrollFg.onpointerdown = elHorScrollFg.ontouchstart;")(0, "}");
    // A press on the track scrolls by one thumb width, which is about one visible width of
    // content, towards the pointer. With a thumb of 50 at position 100, a press at 30 gives -50
    // and one at 180 gives +50; on a bar of 200 the second ends at 150, the limit.
    b(0, "elHorScrollBg.onmousedown = function(e) {")(1, "e = e || window.event;")(1, "e.preventDefault();")(
        1, "var diffX = me._%1.zvScrollWidth;")(1, "if (e.offsetX < me._%1.zvScrollPosX) {")(2, "diffX = diffX * -1;")(
        1, "}")(1, "me._%1.zvScrollByXSmooth(diffX);")(0, "}");
    // Touch points carry no offsetX, so the place on the track is worked out from its bounding
    // box.
    b(0, "elHorScrollBg.ontouchstart = function(e) {")(1, "e = e || window.event;")(1, "e.preventDefault();")(
        1, "e.stopPropagation();")(1, "var t = e.touches;")(1,
                                                            "var rect = me._%1__horScrollBg.getBoundingClientRect();")(
        1, "var diffX = me._%1.zvScrollWidth;")(1, "if ((t[0].clientX - rect.left) < me._%1.zvScrollPosX) {")(
        2, "diffX = diffX * -1;")(1, "}")(1, "me._%1.zvScrollByXSmooth(diffX);")(0, "}");
    // Only the sign of the wheel delta counts: an event scrolls about 30 content pixels, which the
    // visible share turns into bar pixels. A delta of 0 ends in the guard of the smooth function,
    // so a purely vertical turn leaves the horizontal bar alone. With addEventListener the
    // listeners of both axes can exist side by side on el.
    b(0, "el.addEventListener('wheel', function(e) {")(1, "e.preventDefault();")(
        1, "var wheelDelta = Math.sign(e.deltaX);")(
        1, "me._%1.zvScrollByXSmooth(30 * me._%1.zvHPercentVisible * wheelDelta);")(0, "});");
    // An axis set to ElementScrollbarNo gets no bar divs, so script that touches them has to be
    // written under the same test or guarded by the visible flag.
    if (e->horScrollbar != ElementScrollbarNo) {
        w(0, "elHorScrollBg = me._%1__horScrollBg = document.createElement('div');")(0,
                                                                                     "el.appendChild(elHorScrollBg);");
        lines << barStyle("elHorScrollBg", "left: 0px; bottom: 0px", width, bar, bg);
        lines << QStringLiteral("elHorScrollBg.className='zvskin zvskin_%1_hscrollbg';").arg(type);
        w(0, "elHorScrollFg = me._%1__horScrollFg = document.createElement('div');")(
            0, "elHorScrollBg.appendChild(elHorScrollFg);");
        lines << QStringLiteral("elHorScrollFg.className='zvskin zvskin_%1_hscrollfg';").arg(type);
        lines << barStyle("elHorScrollFg", "left: 0px; top: 0px", width, bar, fg);
        w(0, "me._%1.zvScrollPosX = 0;")(0, "me._%1.zvScrollPosXPercent = 0.0;");
        // Has to follow the lines above, which assign elHorScrollFg and elHorScrollBg, the
        // variables the handlers are attached through.
        lines << handlers;
    }
    if (e->vertScrollbar != ElementScrollbarNo) {
        w(0, "elVertScrollBg = me._%1__vertScrollBg = document.createElement('div');")(
            0, "el.appendChild(elVertScrollBg);");
        lines << barStyle("elVertScrollBg", "right: 0px; top: 0px", bar, height, bg);
        lines << QStringLiteral("elVertScrollBg.className='zvskin zvskin_%1_vscrollbg';").arg(type);
        w(0, "elVertScrollFg = me._%1__vertScrollFg = document.createElement('div');")(
            0, "elVertScrollBg.appendChild(elVertScrollFg);");
        lines << barStyle("elVertScrollFg", "left: 0px; top: 0px", bar, height, fg);
        lines << QStringLiteral("elVertScrollFg.className='zvskin zvskin_%1_vscrollfg';").arg(type);
        w(0, "me._%1.zvScrollPosY = 0;")(0, "me._%1.zvScrollPosYPercent = 0.0;");
        // Turns the same handler list, so a change to a handler affects both bars.
        lines << verticalLines(handlers);
    }
    // One bar is enough to create the corner: the size pass of a vertical bar sets the corner's
    // visibility even when there is no horizontal bar.
    if (e->horScrollbar != ElementScrollbarNo || e->vertScrollbar != ElementScrollbarNo) {
        w(0, "elCornerBg = me._%1__cornerBg = document.createElement('div');")(0, "el.appendChild(elCornerBg);");
        lines << QStringLiteral(
                     "elCornerBg.style.cssText = 'position: absolute; right: 0px; bottom: 0px; visibility: hidden; "
                     "width: %1px; height: %1px; background-color: %2;';")
                     .arg(bar, cssRgbaColor(e->scrollbarsCorner));
        lines << QStringLiteral("elCornerBg.className='zvskin zvskin_%1_scrollcorner';").arg(type);
    }
    // The mark is replaced once for all lines built here, turned or not; the base class lines stay
    // as they are.
    return created << withId(lines, e->uid);
}

// Builds the size pass and hands it to onUpdateSize. Both axes are written out, so the uid goes in
// directly and a change to one axis usually has to be made in the other as well. The order
// matters: measure, set the content size, place the content, decide on the bars, then size the
// thumbs and restore the scroll position.
void JsSkinElementScrollarea::getEvents()
{
    const SkinElementScrollarea *e = areaOf(element);
    if (!e)
        return;
    QStringList lines;
    Writer w(lines, e->uid);
    const QString bar = QString::number(e->scrollbarsWidth);
    // The walk visits the content's descendants with a stack and collects their outer edges
    // relative to the content box. Branches with inline display none are skipped, and nothing
    // below an element with inline overflow hidden is counted, as it is clipped there. Both limits
    // start at 0: children from -20 to 180 give minX -20 and maxX 180, so an offset of 20 moves
    // the content right and the part at the left can be seen; children from 30 to 180 still count
    // from 0.
    w(0, "{")(1, "var horScrollWasVisible = this.zvHorScrollVisible;")(
        1, "var vertScrollWasVisible = this.zvVertScrollVisible;")(1, "this.zvContent.style.left = '0px';")(
        1, "this.zvContent.style.top = '0px';")(1, "this.zvContentLeftOffset = 0;")(1, "this.zvContentTopOffset = 0;")(
        1, "var offsetWidthWithScale = this.getBoundingClientRect().width;")(
        1, "var offsetHeightWithScale = this.getBoundingClientRect().height;")(
        1, "var domRectContent = this.zvContent.getBoundingClientRect();")(1, "var minX = 0;")(1, "var minY = 0;")(
        1, "var maxX = 0;")(1, "var maxY = 0;")(1, "var stack=[];")(1, "stack.push(this.zvContent);")(
        1, "while(stack.length>0) {")(2, "var e=stack.pop();")(
        2, "if (e!=this.zvContent && e.getBoundingClientRect && e.style['display']!='none' && (e.offsetWidth != 0 || "
           "e.offsetHeight != 0)) {")(3, "var domRectChild = e.getBoundingClientRect();")(
        3, "var diffX = domRectChild.left - domRectContent.left;")(3, "minX = Math.min(minX, diffX);")(
        3, "maxX = Math.max(maxX, diffX + domRectChild.width);")(3,
                                                                 "var diffY = domRectChild.top - domRectContent.top;")(
        3, "minY = Math.min(minY, diffY);")(3, "maxY = Math.max(maxY, diffY + domRectChild.height);")(2, "}")(
        2, "if (e.hasChildNodes() && e.style['display']!='none' && e.style['overflow']!='hidden') {")(
        3, "for(var i=0;i<e.childNodes.length;i++) {")(4, "stack.push(e.childNodes[i]);")(3, "}")(2, "}")(1, "}")(
        1, "if (minX < 0) this.zvContentLeftOffset = -minX;")(1, "if (minY < 0) this.zvContentTopOffset = -minY;")(
        1, "this.zvContent.style.left = this.zvContentLeftOffset + 'px';")(
        1, "this.zvContent.style.top = this.zvContentTopOffset + 'px';");

    // Content size; "rows" and "columns" count as pixels, as in the content CSS.
    const auto size = [&](bool horizontal) {
        // Each case leaves contentWidth or contentHeight as a script variable, which the later
        // steps read, so both calls have to come before them.
        const SkinElementUnit unit = horizontal ? e->innerWidthUnit : e->innerHeightUnit;
        const QString var = horizontal ? QStringLiteral("contentWidth") : QStringLiteral("contentHeight");
        const QString prop = horizontal ? QStringLiteral("width") : QStringLiteral("height");
        const QString setSize =
            QStringLiteral("\tthis.zvContent.style.") + prop + QStringLiteral(" = ") + var + QStringLiteral(" + 'px';");
        const float value = horizontal ? e->innerWidth : e->innerHeight;
        switch (unit) {
        case ElementUnitPercent:
            // An inner width of 150 percent becomes clientWidth * 1.5: an area of 300 gets a
            // content of 450.
            lines << QStringLiteral("\tvar ") + var + QStringLiteral(" = me._") + e->uid +
                         (horizontal ? QStringLiteral(".clientWidth * ") : QStringLiteral(".clientHeight * ")) +
                         scriptNumber(double(value) / 100.0) + QLatin1Char(';')
                  << setSize;
            break;
        case ElementUnitRawCss:
            // The browser has to resolve the raw text, so the style is set first and the resulting
            // size read back afterwards.
            lines << QStringLiteral("\tthis.zvContent.style.") + prop + QStringLiteral(" = '") +
                         encodeJson(horizontal ? e->innerWidthCss : e->innerHeightCss) + QStringLiteral("';")
                  << QStringLiteral("\tvar ") + var + QStringLiteral(" = this.zvContent.") +
                         (horizontal ? QStringLiteral("clientWidth;") : QStringLiteral("clientHeight;"));
            break;
        case ElementUnitAuto:
            // Relies on the edges found by the walk: children from -20 to 180 give a width of 200.
            lines << QStringLiteral("\tvar ") + var +
                         (horizontal ? QStringLiteral(" = maxX - minX;") : QStringLiteral(" = maxY - minY;"))
                  << setSize;
            break;
        default:
            lines << QStringLiteral("\tvar ") + var + QStringLiteral(" = ") + scriptNumber(double(value)) +
                         QLatin1Char(';')
                  << setSize;
            break;
        }
    };
    size(true);
    size(false);
    // The bounding box includes transforms and offsetWidth does not, so their quotient is the
    // scale on screen. In an area laid out 300 wide and drawn 600 wide it is 2, and a contentWidth
    // of 800 is stored as 400, the unit that style.left needs.
    w(0, "var scaleX = this.getBoundingClientRect().width / this.offsetWidth;")(
        1, "this.zvContentWidth = contentWidth / scaleX;")(
        0, "var scaleY = this.getBoundingClientRect().height / this.offsetHeight;")(
        1, "this.zvContentHeight = contentHeight / scaleY;");

    const int column = e->alignment % 3;
    const int row = e->alignment / 3;
    const bool hasHor = e->horScrollbar != ElementScrollbarNo;
    const bool hasVert = e->vertScrollbar != ElementScrollbarNo;
    if (column == 0) {
        // Puts the content where the thumb stands: a thumb at 25 with a share of 0.5 gives -50.
        // The share is still that of the run before; when the bar is visible and the content does
        // not fit, the block for the horizontal bar sets left again from the new values.
        if (hasHor)
            w(1, "this.zvContent.style.left = -(Math.round(me._%1.zvScrollPosX / me._%1.zvHPercentVisible)) + "
                 "this.zvContentLeftOffset + 'px';");
        else
            w(1, "this.zvContent.style.left = this.zvContentLeftOffset + 'px';");
        w(1, "this.zvContent.style.marginLeft = '0px';");
    } else {
        w(1, "var containerWidth = offsetWidthWithScale;")(1, "if (this.zvVertScrollVisible) containerWidth -= %2;",
                                                           bar)(1, "if (contentWidth < containerWidth) {");
        // Centring takes the vertical bar into account: with a width of 300, a bar of 10 and a
        // content of 200 the margin is -100 - 5, so the content runs from 45 to 245 and leaves 45
        // on each side of the free 290. For right alignment left is emptied, because in
        // left-to-right layout a left value together with a set width overrides right.
        if (column == 1)
            w(2, "this.zvContent.style.left = '50%';")(2,
                                                       "this.zvContent.style.marginLeft = ((contentWidth/-2) - "
                                                       "(this.zvVertScrollVisible ? (%2/2) : 0)) + 'px';",
                                                       bar);
        else
            w(2, "this.zvContent.style.right = (this.zvVertScrollVisible ? %2 : 0) + 'px';",
              bar)(2, "this.zvContent.style.left = '';")(2, "this.zvContent.style.marginRight = '0px';");
        // Content that does not fit starts at the left edge. The margin has to go back to 0, or
        // the shift from an earlier centred run would remain.
        w(1, "}")(1, "else {")(2, "this.zvContent.style.left = this.zvContentLeftOffset + 'px';")(
            2, "this.zvContent.style.marginLeft = '0px';")(1, "}");
    }
    if (row == 0) {
        if (hasVert)
            w(1, "this.zvContent.style.top = -(Math.round(me._%1.zvScrollPosY / me._%1.zvVPercentVisible)) + "
                 "this.zvContentTopOffset + 'px';");
        else
            w(1, "this.zvContent.style.top = this.zvContentTopOffset + 'px';");
        w(1, "this.zvContent.style.marginTop = '0px';");
    } else {
        w(1, "var containerHeight = this.clientHeight;")(1, "if (this.zvHorScrollVisible) containerHeight -= %2;",
                                                         bar)(1, "if (contentHeight < containerHeight) {");
        // As with left and right, top is emptied for bottom alignment, since top together with a
        // set height overrides bottom.
        if (row == 1)
            w(2, "this.zvContent.style.top = '50%';")(2,
                                                      "this.zvContent.style.marginTop = ((contentHeight/-2) - "
                                                      "(this.zvHorScrollVisible ? (%2/2) : 0))  + 'px';",
                                                      bar);
        else
            w(2, "this.zvContent.style.bottom = (this.zvHorScrollVisible ? %2 : 0) + 'px';",
              bar)(2, "this.zvContent.style.top = '';")(2, "this.zvContent.style.marginBottom = '0px';");
        w(1, "}")(1, "else {")(2, "this.zvContent.style.top = this.zvContentTopOffset + 'px';")(
            2, "this.zvContent.style.marginTop = '0px';")(1, "}");
    }

    // With inherit, unlike visible, a bar stays hidden while the area itself is hidden. The
    // argument only sets the indentation of the written lines.
    const auto showHor = [&](int tabs) {
        w(tabs, "me._%1__horScrollBg.style.visibility = 'inherit';")(
            tabs, "me._%1__horScrollFg.style.visibility = 'inherit';")(tabs, "me._%1.zvHorScrollVisible = true;");
    };
    const auto showVert = [&](int tabs) {
        w(tabs, "me._%1__vertScrollBg.style.visibility = 'inherit';")(
            tabs, "me._%1__vertScrollFg.style.visibility = 'inherit';")(tabs, "me._%1.zvVertScrollVisible = true;");
    };
    if (e->horScrollbar == ElementScrollbarYes) {
        showHor(1);
    } else if (e->horScrollbar == ElementScrollbarAuto) {
        // Rounding up keeps a fraction of a pixel from raising a bar: an area 300.4 wide shows
        // none for a content of 301. The width that a vertical bar takes away is not counted yet.
        w(1, "if (contentWidth > Math.ceil(offsetWidthWithScale)) {");
        showHor(2);
        w(1, "} else {")(2, "me._%1__horScrollBg.style.visibility = 'hidden';")(
            2, "me._%1__horScrollFg.style.visibility = 'hidden';")(2, "me._%1.zvHorScrollVisible = false;")(1, "}");
    }
    if (e->vertScrollbar == ElementScrollbarYes) {
        showVert(1);
    } else if (e->vertScrollbar == ElementScrollbarAuto) {
        // A visible horizontal bar takes height away: with a height of 200 and a bar of 10, a
        // content of 195 needs the vertical bar only when the horizontal one is shown. That is why
        // the horizontal decision comes first.
        w(1,
          "if ((me._%1.zvHorScrollVisible && contentHeight > this.clientHeight - %2) || (!me._%1.zvHorScrollVisible && "
          "contentHeight > this.clientHeight)) {",
          bar);
        showVert(2);
        // The vertical bar just shown may leave too little width: in an area of 300 a content of
        // 295 fits at first, but with a bar of 10 only 290 are left, so the horizontal bar is
        // needed after all. Without horizontal bar divs there is nothing to show, hence the test.
        if (hasHor) {
            w(2, "if (!me._%1.zvHorScrollVisible && (contentWidth > offsetWidthWithScale - "
                 "me._%1__vertScrollBg.getBoundingClientRect().width)) {");
            showHor(3);
            w(2, "}");
        }
        w(1, "} else {")(2, "me._%1__vertScrollBg.style.visibility = 'hidden';")(
            2, "me._%1__vertScrollFg.style.visibility = 'hidden';")(2, "me._%1.zvVertScrollVisible = false;")(1, "}");
    }
    if (hasHor) {
        // The bar's width is set before offsetWidth is read, as the thumb is a share of it: 290
        // available for a content of 580 give a share of 0.5 and a thumb of 145. A content width
        // of 0 gives a share of 0 instead of a division by zero. The saved percentage restores the
        // position after a resize: 0.25 puts the thumb at 50 on a bar of 200 and at 100 on one of
        // 400, limited to the free way.
        w(1, "if(me._%1.zvHorScrollVisible) {")(2, "me._%1.zvAvailableHeight = me._%1.clientHeight - %2;", bar)(
            2, "if (me._%1.zvVertScrollVisible) {")(3, "me._%1.zvAvailableWidth = me._%1.clientWidth - %2;", bar)(
            3, "me._%1.zvAvailableWidthWithScale = me._%1.getBoundingClientRect().width - "
               "me._%1__horScrollBg.getBoundingClientRect().height;")(2, "} else {")(
            3, "me._%1.zvAvailableWidth = me._%1.clientWidth;")(
            3, "me._%1.zvAvailableWidthWithScale = me._%1.getBoundingClientRect().width;")(2, "}")(
            2, "me._%1__horScrollBg.style.width = me._%1.zvAvailableWidth + 'px';")(
            2, "me._%1.zvHPercentVisible = contentWidth != 0 ? me._%1.zvAvailableWidthWithScale / contentWidth : 0.0;")(
            2, "if (me._%1.zvHPercentVisible > 1.0) me._%1.zvHPercentVisible = 1.0;")(
            2, "me._%1.zvScrollWidth = Math.round(me._%1__horScrollBg.offsetWidth * me._%1.zvHPercentVisible);")(
            2, "me._%1__horScrollFg.style.width = me._%1.zvScrollWidth + 'px';")(
            2, "me._%1.zvScrollPosX = me._%1.zvScrollPosXPercent * me._%1.zvAvailableWidth;")(
            2, "me._%1.zvScrollPosX = Math.min(me._%1.zvScrollPosX, me._%1__horScrollBg.offsetWidth - "
               "me._%1__horScrollFg.offsetWidth);")(2, "me._%1__horScrollFg.style.left = me._%1.zvScrollPosX + 'px';")(
            2, "if (me._%1.zvHPercentVisible < 1.0) {")(
            3, "let percentScrolled = me._%1.zvScrollPosX / (me._%1__horScrollBg.offsetWidth - "
               "me._%1__horScrollFg.offsetWidth);")(
            3, "me._%1__content.style.left = -(Math.round((me._%1.zvContentWidth * (1.0 - me._%1.zvHPercentVisible)) * "
               "percentScrolled)) + this.zvContentLeftOffset + 'px';")(2, "}")(1, "} else {")(
            2, "me._%1.zvAvailableHeight = me._%1.clientHeight;")(2, "me._%1.zvScrollPosX = 0;")(
            2, "me._%1.zvScrollPosXPercent = 0.0;");
        // Only left-aligned content is reset here. Centred or right-aligned content was placed
        // further up, and writing left again would undo that.
        if (column == 0)
            w(2, "me._%1__content.style.left = this.zvContentLeftOffset + 'px';");
        w(1, "}");
    }
    if (hasVert) {
        // Mirrors the horizontal block and also looks after the corner, which is shown only while
        // both bars are visible. The horizontal bar has to be decided by now, because its flag
        // determines the height left for this one.
        w(1, "if(me._%1.zvVertScrollVisible) {")(2, "me._%1.zvAvailableWidth = me._%1.clientWidth - %2;", bar)(
            2, "if (me._%1.zvHorScrollVisible) {")(3, "me._%1.zvAvailableHeight = me._%1.clientHeight - %2;", bar)(
            3,
            "me._%1.zvAvailableHeightWithScale = me._%1.getBoundingClientRect().height - "
            "me._%1__vertScrollBg.getBoundingClientRect().width;")(3, "me._%1__cornerBg.style.visibility = 'inherit';")(
            2, "} else {")(3, "me._%1.zvAvailableHeight = me._%1.clientHeight;")(
            3, "me._%1.zvAvailableHeightWithScale = me._%1.getBoundingClientRect().height;")(
            3, "me._%1__cornerBg.style.visibility = 'hidden';")(2, "}")(
            2, "me._%1__vertScrollBg.style.height = me._%1.zvAvailableHeight + 'px';")(
            2,
            "me._%1.zvVPercentVisible = contentHeight != 0 ? me._%1.zvAvailableHeightWithScale / contentHeight : 0.0;")(
            2, "if (me._%1.zvVPercentVisible > 1.0) me._%1.zvVPercentVisible = 1.0;")(
            2, "me._%1.zvScrollHeight =  Math.round(me._%1__vertScrollBg.offsetHeight * me._%1.zvVPercentVisible);")(
            2, "me._%1__vertScrollFg.style.height = me._%1.zvScrollHeight + 'px';")(
            2, "me._%1.zvScrollPosY = me._%1.zvScrollPosYPercent * me._%1.zvAvailableHeight;")(
            2,
            "me._%1.zvScrollPosY = Math.min(me._%1.zvScrollPosY, me._%1__vertScrollBg.offsetHeight - "
            "me._%1__vertScrollFg.offsetHeight);")(2, "me._%1__vertScrollFg.style.top = me._%1.zvScrollPosY + 'px';")(
            2, "if (me._%1.zvVPercentVisible < 1.0) {")(
            3, "let percentScrolled = me._%1.zvScrollPosY / (me._%1__vertScrollBg.offsetHeight - "
               "me._%1__vertScrollFg.offsetHeight);")(
            3, "me._%1__content.style.top = -(Math.round((me._%1.zvContentHeight * (1.0 - me._%1.zvVPercentVisible)) * "
               "percentScrolled)) + me._%1.zvContentTopOffset + 'px';")(2, "}")(1, "} else {")(
            2, "me._%1.zvAvailableWidth = me._%1.clientWidth;")(2, "me._%1.zvScrollPosY = 0;")(
            2, "me._%1.zvScrollPosYPercent = 0.0;");
        if (row == 0)
            w(2, "me._%1__content.style.top = this.zvContentTopOffset + 'px';");
        // Belongs to the branch without a visible vertical bar, where there is no corner to fill.
        w(2, "me._%1__cornerBg.style.visibility = 'hidden';")(1, "}");
    }
    // The placing steps above read the flags as the run before left them, so a changed flag asks
    // for another size and position update. A run that changes neither flag asks for none, which
    // lets the updates come to rest.
    w(1,
      "if(horScrollWasVisible != me._%1.zvHorScrollVisible || vertScrollWasVisible != me._%1.zvVertScrollVisible) {")(
        2, "skin.updateSize(me._%1);")(2, "me._%1.zvUpdatePosition();")(1, "}")(0, "}");
    onUpdateSize(lines);
}
