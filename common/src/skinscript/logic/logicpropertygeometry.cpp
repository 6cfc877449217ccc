// Position, size, scaling and angle lines of element logic blocks.
#include "skinscript/logic/logicpropertylines.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/skintext.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

namespace {

// Indentation for lines inside an if or else branch. The additive closing lines of position, size
// and angle start with one tab instead.
const QString tabs2 = QStringLiteral("\t\t");

// A value pair "a/b"; fewer than two parts is no pair.
bool splitPair(const QString &value, QString *first, QString *second)
{
    // Further parts are ignored: "1/2/3" gives 1 and 2. As the slash separates the two axes, a CSS
    // part has to store its own slashes as '|', which the callers turn back after the split.
    const QStringList parts = value.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return false;
    *first = parts.at(0);
    *second = parts.at(1);
    return true;
}

// Text without "calc", such as "50%" or "100px", comes back unchanged.
QString calcSafe(const QString &text)
{
    return text.contains(QLatin1String("calc")) ? sanitizeCssCalcString(text) : text;
}

} // namespace

// With uid "ab12" this is me._ab12. styledNode() gives its name without "me.", so lines built on
// that name add the prefix themselves.
QString LogicPropertyLines::ref() const { return QStringLiteral("me._") + element->uid; }

QStringList LogicPropertyLines::sizeFollowUp() const
{
    // Without a transition the new size is in effect as soon as the style is set, so updateSize
    // can run in the next line.
    if (!block.transitionEnabled)
        return { tabs2 + QStringLiteral("skin.updateSize(%1);").arg(ref()) };
    // The wait has to cover the delay as well as the duration: with 300 and 100 it is 400. With
    // the duration alone the update would run while the size is still changing.
    return srcIntend(
        scope->getUpdateSizeAfterTransitionCode(ref(), double(block.transitionTime) + block.transitionDelay), 2);
}

// The names must match those that the apply methods add to and the closing methods read.
QStringList LogicPropertyLines::deltaDeclarations() const
{
    if (!additive)
        return {};
    switch (property) {
    case LogicPropertyPosition: return { QStringLiteral("var deltaX = 0;"), QStringLiteral("var deltaY = 0;") };
    case LogicPropertySize: return { QStringLiteral("var deltaW = 0;"), QStringLiteral("var deltaH = 0;") };
    case LogicPropertyAngle: return { QStringLiteral("var deltaAngle = 0;") };
    // Scaling and the style properties have no delta. Their apply lines assign the value directly
    // and do not look at the additive flag.
    default: return {};
    }
}

// ---- position ----

QStringList LogicPropertyLines::applyPosition(const QString &value) const
{
    QString parts[2];
    // Without a pair there is no line at all, so neither axis moves.
    if (!splitPair(value, &parts[0], &parts[1]))
        return {};
    QStringList lines;
    // Each axis is decided separately: one may be a CSS text and the other a number, and each has
    // its own place in the anchor.
    for (int axis = 0; axis < 2; ++axis) {
        const bool horizontal = axis == 0;
        QString part = parts[axis];
        const bool css = horizontal ? element->useXPosCSS() : element->useYPosCSS();
        QString text;
        if (!css) {
            const double own = horizontal ? element->dx() : element->dy();
            // "-" stands for the element's own coordinate. Outside additive mode, with anchor 0
            // and px units, "-/40" on an element whose dx() is 10 writes left='10px' and
            // top='40px'.
            const double number = part == QLatin1String("-") ? own : strToFloat(part);
            // In additive mode a branch only sums. closingPosition() writes the style once
            // afterwards, so "10/0" and "5/0" from two holding expressions end as deltaX 15.
            if (additive) {
                lines << tabs2 + QStringLiteral("%1 += %2;")
                                     .arg(horizontal ? QStringLiteral("deltaX") : QStringLiteral("deltaY"),
                                          scriptNumber(number));
                continue;
            }
            text = scriptNumber(number) + (horizontal ? element->xUnitStr() : element->yUnitStr());
        } else {
            // A CSS coordinate has no number to add.
            if (additive)
                continue;
            // Done only after the pair is split, or this slash would have cut the value:
            // "calc(100%|2)/50" yields "calc(100%/2)" for x.
            part.replace(QLatin1Char('|'), QLatin1Char('/'));
            // The element's own value comes from js already evaluated, so it skips the encoding
            // and evaluation that a stored text needs.
            if (part == QLatin1String("-")) {
                text = horizontal ? js->xPosCSSFormattedEvaluated() : js->yPosCSSFormattedEvaluated();
            } else {
                // The stored text goes into a quoted literal: escaped before its placeholders turn into code.
                SkinText skinText(encodeJson(part));
                // Set before the evaluation, because the result is placed between single quotes in
                // the style line.
                skinText.singleQuotes = true;
                scope->evaluationString(&skinText);
                text = skinText.evaluation;
            }
            // Runs on the evaluated text, so that it covers the element's own value and a stored
            // one alike.
            text = calcSafe(text);
        }
        // The anchor counts a grid of three by three, row by row. The remainder gives the column
        // and the quotient the row: 5 is column 2 and row 1, so the element hangs on the right
        // side and is centred vertically.
        const int place = horizontal ? element->anchor % 3 : element->anchor / 3;
        // A centred axis cannot use the plain coordinate: its offset also depends on the element's
        // size and borders, which is why both are passed along.
        if (place == 1) {
            scope->getCssCalcCenterString(
                lines, 2, horizontal, ref(), horizontal ? js->getWidthCSSFormatted() : js->getHeightCSSFormatted(),
                horizontal ? element->borderWidthHorCombined() : element->borderWidthVertCombined(), text);
        } else {
            // The coordinate counts from the side the element is anchored to, so place 2 writes
            // right or bottom instead of left or top.
            const QString side = horizontal ? (place == 2 ? QStringLiteral("right") : QStringLiteral("left"))
                                            : (place == 2 ? QStringLiteral("bottom") : QStringLiteral("top"));
            // One arg() call with all three texts fills the places in a single pass. Chained calls
            // could take a percent sign and digit inside an inserted text for another place.
            lines << tabs2 + QStringLiteral("%1.style.%2='%3';").arg(ref(), side, text);
        }
    }
    return lines;
}

QStringList LogicPropertyLines::closingPosition() const
{
    const int column = element->anchor % 3;
    const int row = element->anchor / 3;
    QStringList lines;
    if (!additive) {
        lines << tabs2 + QStringLiteral("%1.style.%2='%3';")
                             .arg(ref(), column == 2 ? QStringLiteral("right") : QStringLiteral("left"),
                                  js->xPosCSSFormattedEvaluated());
        lines << tabs2 + QStringLiteral("%1.style.%2='%3';")
                             .arg(ref(), row == 2 ? QStringLiteral("bottom") : QStringLiteral("top"),
                                  js->yPosCSSFormattedEvaluated());
        return lines;
    }
    // The script adds the delta at run time, so the own coordinates are written as bare numbers
    // and the unit is appended after the sum.
    const QString dx = scriptNumber(element->dx());
    const QString dy = scriptNumber(element->dy());
    // The inserted text closes the surrounding single quote, adds, and opens the quote again: with
    // dx 100 and px it is ' + (100+deltaX) + 'px. The quotes must stay balanced this way or the
    // generated script does not parse.
    if (column == 1)
        scope->getCssCalcCenterString(lines, 1, true, ref(), js->getWidthCSSFormatted(),
                                      element->borderWidthHorCombined(),
                                      QStringLiteral("' + (%1+deltaX) + '%2").arg(dx, element->xUnitStr()));
    else
        lines << QStringLiteral("\t%1.style.%2=(%3+deltaX) + '%4';")
                     .arg(ref(), column == 2 ? QStringLiteral("right") : QStringLiteral("left"), dx,
                          element->xUnitStr());
    if (row == 1)
        scope->getCssCalcCenterString(lines, 1, false, ref(), js->getHeightCSSFormatted(),
                                      element->borderWidthVertCombined(),
                                      QStringLiteral("' + (%1+deltaY) + '%2").arg(dy, element->yUnitStr()));
    else
        lines << QStringLiteral("\t%1.style.%2=(%3+deltaY) + '%4';")
                     .arg(ref(), row == 2 ? QStringLiteral("bottom") : QStringLiteral("top"), dy, element->yUnitStr());
    return lines;
}

// ---- size ----

bool LogicPropertyLines::autoSizeText() const
{
    // The cast gives null for every other kind of element, which then answers false.
    const auto *text = dynamic_cast<const SkinElementText *>(element.data());
    return text && text->autoSize;
}

// For such a text closingSize() sets both width and height to 'auto'. An auto-size text that wraps
// keeps a written width and gets 'auto' for its height only.
bool LogicPropertyLines::autoSizeTextNoWrap() const
{
    const auto *text = dynamic_cast<const SkinElementText *>(element.data());
    return text && text->autoSize && !text->wordWrap;
}

QString LogicPropertyLines::styledNode() const
{
    return QStringLiteral("_") + element->uid + (autoSizeText() ? QStringLiteral("__text") : QString());
}

QStringList LogicPropertyLines::applySize(const QString &value) const
{
    QString parts[2];
    if (!splitPair(value, &parts[0], &parts[1]))
        return {};
    const auto *sized = dynamic_cast<const SkinElementResizable *>(element.data());
    // Three forms are kept for each axis: the text with its unit for the style, the number in the
    // element's own unit for the deltas, and the pixel size for the cloner.
    QString texts[2];
    double numbers[2] = { 0, 0 };
    double pixels[2] = { 0, 0 };
    for (int axis = 0; axis < 2; ++axis) {
        const bool horizontal = axis == 0;
        const QString &part = parts[axis];
        const double ownPixels = horizontal ? element->w() : element->h();
        // An element that is not resizable has neither a CSS size nor a unit of its own, and is
        // treated as having pixels.
        const bool css = sized && (horizontal ? sized->useWidthCSS : sized->useHeightCSS);
        if (css) {
            if (part == QLatin1String("-")) {
                texts[axis] = horizontal ? js->getWidthCSSFormatted() : js->getHeightCSSFormatted();
            } else {
                QString text = part;
                text.replace(QLatin1Char('|'), QLatin1Char('/'));
                texts[axis] = encodeJson(text);
            }
            // Both the own and the stored CSS text pass through here, whether or not they contain
            // "calc".
            texts[axis] = sanitizeCssCalcString(texts[axis]);
            // A CSS text holds no plain number, so the element's pixel size stands in where a
            // number is written.
            numbers[axis] = pixels[axis] = ownPixels;
            continue;
        }
        const bool pixelUnit = !sized || (horizontal ? sized->wUnit : sized->hUnit) == ElementUnitPixels;
        const QString unit = pixelUnit ? QStringLiteral("px") : QStringLiteral("%");
        // For a width stored as 50 percent that measures 400 pixels, "-" gives the text "50%" and
        // the pixel value 400.
        if (part == QLatin1String("-")) {
            // The stored size keeps its own unit; the cloner's cell size is in pixels.
            numbers[axis] = pixelUnit ? ownPixels : double(horizontal ? sized->width : sized->height);
            pixels[axis] = ownPixels;
        } else {
            numbers[axis] = pixels[axis] = strToFloat(part);
        }
        texts[axis] = scriptNumber(numbers[axis]) + unit;
    }
    QStringList lines;
    // Returns before any style is written: closingSize() sets the own size plus the sums once,
    // after all branches have run.
    if (additive) {
        lines << tabs2 + QStringLiteral("deltaW += %1;").arg(scriptNumber(numbers[0]))
              << tabs2 + QStringLiteral("deltaH += %1;").arg(scriptNumber(numbers[1]));
        return lines;
    }
    // A cloner takes its size through script members instead of styles. zvUpdate() comes last
    // because it has to find both new values.
    if (dynamic_cast<const SkinElementCloner *>(element.data())) {
        lines << tabs2 + QStringLiteral("%1.zvWidth=%2;").arg(ref(), scriptNumber(pixels[0]))
              << tabs2 + QStringLiteral("%1.zvHeight=%2;").arg(ref(), scriptNumber(pixels[1]))
              << tabs2 + QStringLiteral("%1.zvUpdate();").arg(ref());
    } else {
        lines << tabs2 + QStringLiteral("me.%1.style.width='%2';").arg(styledNode(), texts[0])
              << tabs2 + QStringLiteral("me.%1.style.height='%2';").arg(styledNode(), texts[1]);
    }
    // The offset of a centred element is worked out from its size, so a new width needs a new
    // horizontal position too. The no-wrap auto-size text is left out, as closingSize() gives it
    // an 'auto' width.
    if (element->anchor % 3 == 1 && !autoSizeTextNoWrap())
        scope->getCssCalcCenterString(lines, 2, true, ref(), texts[0], element->borderWidthHorCombined(),
                                      scriptNumber(element->dx()) + element->xUnitStr());
    if (element->anchor / 3 == 1 && !autoSizeText())
        scope->getCssCalcCenterString(lines, 2, false, ref(), texts[1], element->borderWidthVertCombined(),
                                      scriptNumber(element->dy()) + element->yUnitStr());
    // Comes after the size lines so that the new size is already set when the update runs.
    lines << sizeFollowUp();
    return lines;
}

QStringList LogicPropertyLines::closingSize() const
{
    const auto *sized = dynamic_cast<const SkinElementResizable *>(element.data());
    // Additive closing lines stand behind the branches and not in an else, hence one level less.
    const QString tabs = additive ? QStringLiteral("\t") : tabs2;
    QStringList lines;
    QString width = js->getWidthCSSFormatted();
    QString height = js->getHeightCSSFormatted();
    if (additive) {
        const bool wPixels = !sized || sized->wUnit == ElementUnitPixels;
        const bool hPixels = !sized || sized->hUnit == ElementUnitPixels;
        // The stored width is in the element's own unit, percent or pixels, and so fits the unit
        // appended after the sum.
        const double w = sized ? double(sized->width) : double(element->w());
        const double h = sized ? double(sized->height) : double(element->h());
        const QString wUnit = wPixels ? QStringLiteral("px") : QStringLiteral("%");
        const QString hUnit = hPixels ? QStringLiteral("px") : QStringLiteral("%");
        // For a text without wrapping the summed deltaW has no effect on the style: its width
        // returns to 'auto' whatever the sum is.
        if (autoSizeTextNoWrap())
            lines << tabs + QStringLiteral("%1__text.style.width='auto';").arg(ref());
        else
            lines << tabs + QStringLiteral("me.%1.style.width=(%2+deltaW) + '%3';")
                                .arg(styledNode(), scriptNumber(w), wUnit);
        if (autoSizeText())
            lines << tabs + QStringLiteral("%1__text.style.height='auto';").arg(ref());
        else
            lines << tabs + QStringLiteral("me.%1.style.height=(%2+deltaH) + '%3';")
                                .arg(styledNode(), scriptNumber(h), hUnit);
        // Made for the centring call below: with w 200 in pixels it is ' + (200+deltaW) +'px,
        // which closes the quoted literal, adds the delta and opens the literal again.
        width = QStringLiteral("' + (%1+deltaW) +'%2").arg(scriptNumber(w), wUnit);
        height = QStringLiteral("' + (%1+deltaH) +'%2").arg(scriptNumber(h), hUnit);
    } else {
        if (autoSizeTextNoWrap())
            lines << tabs + QStringLiteral("%1__text.style.width='auto';").arg(ref());
        else
            lines << tabs + QStringLiteral("me.%1.style.width='%2';").arg(styledNode(), width);
        if (autoSizeText())
            lines << tabs + QStringLiteral("%1__text.style.height='auto';").arg(ref());
        else
            lines << tabs + QStringLiteral("me.%1.style.height='%2';").arg(styledNode(), height);
    }
    const int indent = additive ? 1 : 2;
    // Centring uses the width set above, including the delta in additive mode, so that position
    // and size match.
    if (element->anchor % 3 == 1 && !autoSizeTextNoWrap())
        scope->getCssCalcCenterString(lines, indent, true, ref(), width, element->borderWidthHorCombined(),
                                      scriptNumber(element->dx()) + element->xUnitStr());
    if (element->anchor / 3 == 1 && !autoSizeText())
        scope->getCssCalcCenterString(lines, indent, false, ref(), height, element->borderWidthVertCombined(),
                                      scriptNumber(element->dy()) + element->yUnitStr());
    lines << sizeFollowUp();
    return lines;
}

// ---- scaling ----

QStringList LogicPropertyLines::scalingLines(double sx, double sy) const
{
    QStringList lines;
    // The factors are stored first, then the transform is built from the whole zvParameter object.
    // applyAngle() keeps its angle in the same object, so scaling does not lose the rotation, nor
    // rotating the scale.
    lines << tabs2 + QStringLiteral("%1.zvParameter.sx = %2;").arg(ref(), scriptNumber(sx))
          << tabs2 + QStringLiteral("%1.zvParameter.sy = %2;").arg(ref(), scriptNumber(sy))
          << tabs2 + QStringLiteral("%1.style.transform=parameterToTransform(%1.zvParameter);").arg(ref());
    // A scroll area also needs its position updated after a change of scale. With a transition
    // that waits; without one the call is guarded, as the function may not be there.
    if (dynamic_cast<const SkinElementScrollarea *>(element.data())) {
        if (block.transitionEnabled)
            lines << srcIntend(scope->getUpdatePositionAfterTransitionCode(ref(), double(block.transitionTime)), 2);
        else
            lines << tabs2 + QStringLiteral("if (%1.zvUpdatePosition) %1.zvUpdatePosition();").arg(ref());
    }
    lines << sizeFollowUp();
    return lines;
}

QStringList LogicPropertyLines::applyScaling(const QString &value) const
{
    QString sx, sy;
    if (!splitPair(value, &sx, &sy))
        return {};
    // "-" keeps the element's own factor: "-/0.5" with scaleX 2 gives 2 and 0.5.
    return scalingLines(sx == QLatin1String("-") ? double(element->scaleX) : strToFloat(sx),
                        sy == QLatin1String("-") ? double(element->scaleY) : strToFloat(sy));
}

// ---- angle ----

QStringList LogicPropertyLines::applyAngle(const QString &value) const
{
    // The value is read as a whole number, while closingAngle() writes the element's own angle as
    // a floating-point one.
    const int angle = strToInt(value);
    if (additive)
        return { tabs2 + QStringLiteral("deltaAngle += %1;").arg(angle) };
    return { tabs2 + QStringLiteral("%1.zvParameter.a = %2;").arg(ref()).arg(angle),
             tabs2 + QStringLiteral("%1.style.transform=parameterToTransform(%1.zvParameter);").arg(ref()) };
}

QStringList LogicPropertyLines::closingAngle() const
{
    const QString own = scriptNumber(double(element->angle));
    // The own angle is added only here, so the branches must add nothing but their deltas: 30 with
    // deltas of 15 and 10 ends at 55.
    if (additive)
        return { QStringLiteral("\t%1.zvParameter.a = %2 + deltaAngle;").arg(ref(), own),
                 QStringLiteral("\t%1.style.transform=parameterToTransform(%1.zvParameter);").arg(ref()) };
    return { tabs2 + QStringLiteral("%1.zvParameter.a = %2;").arg(ref(), own),
             tabs2 + QStringLiteral("%1.style.transform=parameterToTransform(%1.zvParameter);").arg(ref()) };
}
