/*
 * Turns one property of a logic block into script text: apply() gives the lines for a branch's
 * value, closing() those that bring back the element's own. Both choose by the property read in
 * the constructor; position, size, scaling and angle have methods of their own, the rest goes
 * through applyStyle() and restoreStyle(). The two sides must write the same script members, or a
 * branch's change would outlast its condition. To keep them equal they share helpers such as
 * visibleLines(), textLines() and radiusLine(), or restoreStyle() hands the own value to
 * applyStyle(). The order of the returned lines matters, as later ones use what earlier ones set.
 */
#include "skinscript/logic/logicpropertylines.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/logic/logicconditions.h"
#include "skinscript/skintext.h"

#include "config/zvelementvocabulary.h"
#include "skin/elements/skinelementabstractrectangle.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <QUrl>

namespace {

// Local to this file through the unnamed namespace, so it does not clash with the constant of the
// same name in logicpropertygeometry.cpp.
const QString tabs2 = QStringLiteral("\t\t");

QString colorText(const QColor &color) { return cssRgbaColor(color); }

// The stored text is parsed and written anew, so an applied colour has the same form as a restored
// one.
QString colorOf(const QString &value) { return colorText(strToColorValue(value)); }

// "a|b|c|d" as four values, else the first one alone.
QStringList fourOrOne(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('|'));
    // Two or three parts do not count as a set: "5|6|7" gives just "5". value(0) returns an empty
    // text instead of failing if there is no part.
    return parts.size() == 4 ? parts : QStringList{ parts.value(0) };
}

// Four values become "1px 2px 3px 4px", which CSS reads clockwise from the top left corner; a
// single value counts for all corners.
QString radiusLine(const QString &node, const QStringList &values)
{
    QStringList escaped;
    // Encoded because the joined text stands inside a double-quoted script literal.
    for (const QString &v : values)
        escaped << encodeJson(v) + QStringLiteral("px");
    return tabs2 + QStringLiteral("me.%1.style.borderRadius=\"%2\";").arg(node, escaped.join(QLatin1Char(' ')));
}

// A PDF file as the output has it: copied into "media/", addressed percent-encoded; an
// address stays as it is.
QString pdfAddress(const QString &file)
{
    if (file.contains(QLatin1String("://")))
        return file;
    // Either kind of slash ends the folder part. With none, both searches give -1 and mid(0) keeps
    // the whole name.
    const qsizetype slash = qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    // The folder is cut off before encoding, as the encoding would turn a slash into %2F. "docs/my
    // plan.pdf" becomes "media/my%20plan.pdf".
    return QStringLiteral("media/") + QString::fromUtf8(QUrl::toPercentEncoding(file.mid(slash + 1)));
}

QStringList numbers(const QList<int> &values)
{
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    return texts;
}

} // namespace

// The block is kept as a reference and scope and js as plain pointers, so all three must outlive
// this object; the element is held by a shared pointer. The property and the additive flag are
// read once here, so later changes to them in the block are not seen.
LogicPropertyLines::LogicPropertyLines(JavaScriptSkinBase *scope, QSharedPointer<SkinElement> element,
                                       JsSkinElement *js, const SkinElementLogicBlock &block)
    : scope(scope)
    , element(std::move(element))
    , js(js)
    , block(block)
    , property(block.logicProperty)
    , additive(block.additiveMode)
{
}

QString LogicPropertyLines::transitionNode() const
{
    switch (property) {
    // A CSS transition runs on the node whose style changes. Size, background and border colour
    // are written to styledNode(), which for an auto-size text is the inner text div.
    case LogicPropertySize:
    case LogicPropertyBackgroundColor:
    case LogicPropertyBorderColor:
    case LogicPropertyTextColor: return styledNode();
    // The image radius is set on the element's inner node, so the transition has to name that node
    // as well.
    case LogicPropertyImageBorderRadius: return QStringLiteral("_") + element->uid + QStringLiteral(".zvSubElement");
    default: return QStringLiteral("_") + element->uid;
    }
}

// The list may be empty, for a value that is no pair or a property that does not fit the element;
// the caller's branch then has no body.
QStringList LogicPropertyLines::apply(const QString &value) const
{
    switch (property) {
    case LogicPropertyPosition: return applyPosition(value);
    case LogicPropertySize: return applySize(value);
    case LogicPropertyScaling: return applyScaling(value);
    case LogicPropertyAngle: return applyAngle(value);
    default: return applyStyle(value);
    }
}

QStringList LogicPropertyLines::closing() const
{
    switch (property) {
    case LogicPropertyPosition: return closingPosition();
    case LogicPropertySize: return closingSize();
    // Uses the same lines as applyScaling(), with the element's own factors, so both sides write
    // the same members.
    case LogicPropertyScaling: return scalingLines(double(element->scaleX), double(element->scaleY));
    case LogicPropertyAngle: return closingAngle();
    default: return restoreStyle();
    }
}

// ---- visible and alpha ----

QStringList LogicPropertyLines::visibleLines(bool shown) const
{
    const QString r = ref();
    QStringList lines;
    // Being shown does not override an opacity of zero. An opacity of '0' gives 'hidden', while an
    // empty one has never been set and counts as opaque, so it gives 'inherit'.
    if (shown)
        lines << tabs2 + QStringLiteral(
                             "%1.style.visibility=(Number(%1.style.opacity)>0||!%1.style.opacity)?'inherit':'hidden';")
                             .arg(r);
    else
        lines << tabs2 + QStringLiteral("%1.style.visibility=\"hidden\";").arg(r);
    lines << srcIntend(scope->initElementsVisibilityProperties(element, shown, false, QString()), 2);
    // Remembers the visible state apart from the style. The alpha lines read it when they choose
    // between 'inherit' and 'hidden'.
    lines << tabs2 +
                 QStringLiteral("%1.zvVisible=%2;").arg(r, shown ? QStringLiteral("true") : QStringLiteral("false"));
    return lines;
}

QStringList LogicPropertyLines::hideLines() const
{
    const QString r = ref();
    if (!block.transitionEnabled)
        return { tabs2 + QStringLiteral("%1.style.visibility=\"hidden\";").arg(r) };
    // The element may be hidden only after it has faded out, so the timer runs a little longer
    // than the transition: duration 500 and delay 100 give 605 milliseconds.
    const int wait = block.transitionTime + block.transitionDelay + 5;
    // The opacity is tested again when the timer fires. If another state has raised it in the
    // meantime, the element stays on screen.
    return { tabs2 +
             QStringLiteral(
                 "setTimeout(function() { if (%1.style.opacity == 0.0) { %1.style.visibility=\"hidden\"; } }, %2);")
                 .arg(r)
                 .arg(wait) };
}

// ---- text ----

QStringList LogicPropertyLines::textLines(const QString &text) const
{
    const QString r = ref();
    SkinText skinText(text);
    // Evaluates the placeholders first, since the update function written below is built from the
    // evaluated text.
    scope->fullEvaluationString(&skinText, true);
    QStringList lines;
    // Tested at run time: an element without zvUpdateText gets only a position update, and only if
    // it has that function.
    lines << tabs2 + QStringLiteral("if (%1.zvUpdateText) {").arg(r);
    lines << srcIntend(scope->getUpdateTextFunction(r, &skinText), 2);
    // The call must follow the new function, otherwise it would still run the previous one.
    lines << tabs2 + QStringLiteral("%1.zvUpdateText();").arg(r);
    lines << tabs2 + QStringLiteral("} else {");
    lines << QStringLiteral("\t\t\tif (%1.zvUpdatePosition) %1.zvUpdatePosition();").arg(r);
    lines << tabs2 + QStringLiteral("}");
    return lines;
}

// ---- every style and content property ----

QStringList LogicPropertyLines::applyStyle(const QString &value) const
{
    const QString r = ref();
    // These lines call functions that only elements of the property's kind have: on any other
    // element the call would stop the skin's start-up.
    const SkinElement *e = element.data();
    if ((property == LogicPropertyClonerRepeat && !dynamic_cast<const SkinElementCloner *>(e)) ||
        (property == LogicPropertyExternalUrl && !dynamic_cast<const SkinElementExternal *>(e)) ||
        (property == LogicPropertyPdfFile && !dynamic_cast<const SkinElementPdf *>(e)))
        return {};
    switch (property) {
    // Any text other than exactly "true" hides the element, "True" and "1" included.
    case LogicPropertyVisible: return visibleLines(value == QLatin1String("true"));
    case LogicPropertyAlpha: {
        // A plain number stands as stored (".5"); anything else as the number it reads as.
        const double alpha = strToFloat(value);
        // The words true and false are excluded because they are no opacity; they are written as
        // the number strToFloat() reads from them.
        const QString written =
            isPlainScriptLiteral(value) && value != QLatin1String("true") && value != QLatin1String("false")
                ? value
                : scriptNumber(alpha);
        QStringList lines;
        // Zero and negative values hide the element as well as making it transparent. With a
        // transition the hiding waits for the fade.
        if (alpha <= 0) {
            lines << hideLines();
            lines << srcIntend(scope->initElementsVisibilityProperties(element, false, false, QString()), 2);
        } else {
            // A positive alpha must not reveal an element that the visible property has hidden, so
            // zvVisible decides.
            lines << tabs2 + QStringLiteral("%1.style.visibility=%1.zvVisible?'inherit':'hidden';").arg(r);
            lines << srcIntend(scope->initElementsVisibilityProperties(element, true, false, QString()), 2);
        }
        lines << tabs2 + QStringLiteral("%1.style.opacity=%2;").arg(r, written);
        return lines;
    }
    case LogicPropertyBackgroundColor:
        return { tabs2 + QStringLiteral("me.%1.style.backgroundColor=\"%2\";").arg(styledNode(), colorOf(value)) };
    case LogicPropertyBorderColor: {
        QStringList colors;
        // Each part is converted by itself and joined with spaces. CSS takes four border colours
        // as top, right, bottom and left, and a single one for all sides.
        for (const QString &part : fourOrOne(value))
            colors << colorOf(part);
        return { tabs2 +
                 QStringLiteral("me.%1.style.borderColor=\"%2\";").arg(styledNode(), colors.join(QLatin1Char(' '))) };
    }
    case LogicPropertyBorderRadius: return { radiusLine(styledNode(), fourOrOne(value)) };
    case LogicPropertyImageBorderRadius:
        return { radiusLine(styledNode() + QStringLiteral(".zvSubElement"), fourOrOne(value)) };
    case LogicPropertyText: return textLines(value);
    case LogicPropertyTextColor: return { tabs2 + QStringLiteral("%1.style.color=\"%2\";").arg(r, colorOf(value)) };
    // The count is set before zvUpdate(), which would otherwise lay out the copies with the old
    // number.
    case LogicPropertyClonerRepeat:
        return { tabs2 + QStringLiteral("%1.zvNumRepeat = %2;").arg(r).arg(strToInt(value)),
                 tabs2 + QStringLiteral("%1.zvUpdate();").arg(r) };
    case LogicPropertyExternalUrl: {
        // Escaped for its literal before the placeholders become code.
        SkinText url(encodeJson(value));
        scope->evaluationString(&url);
        // The stored value is tested, not the evaluated one. A path that is not absolute gets
        // basePath in front at run time.
        if (isAbsPath(value))
            return { tabs2 + QStringLiteral("%1.zvSetImage(\"%2\");").arg(r, url.evaluation) };
        return { tabs2 + QStringLiteral("%1.zvSetImage(basePath + \"%2\");").arg(r, url.evaluation) };
    }
    case LogicPropertyPdfFile:
        // A file named by a value is copied with the element's own.
        return { tabs2 + QStringLiteral("%1.zvInitPdf('%2');").arg(r, encodeJson(pdfAddress(value))) };
    case LogicPropertyTabIndex:
        return { tabs2 +
                 QStringLiteral("%1.setAttribute('tabindex', '%2');").arg(r).arg(pageTabIndex(strToInt(value))) };
    // Assigning className replaces the whole class list, so the two fixed classes have to be
    // written again with the new ones. Commas count as separators and surplus blanks go: "a, b"
    // becomes "a b".
    case LogicPropertyCssClasses: {
        QString classes = value;
        classes.replace(QLatin1Char(','), QLatin1Char(' '));
        return { tabs2 + QStringLiteral("%1.className = 'zvskin zvskin_%2 %3';")
                             .arg(r, elementTypeMap.value(element->elementType()), encodeJson(classes.simplified())) };
    }
    default: return {};
    }
}

int LogicPropertyLines::pageTabIndex(int tabIndex) const
{
    if (scope && scope->generator && element)
        return scope->generator->pageTabIndex(*element, tabIndex);
    // Without a generator or element, positive values become 0 and negative ones stay: 5 gives 0
    // and -1 gives -1.
    return qMin(tabIndex, 0);
}

QStringList LogicPropertyLines::restoreStyle() const
{
    const QString r = ref();
    // A cast is null when the element is of another kind. The cases below then return no lines and
    // leave the element untouched.
    const auto *rectangleLike = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    const auto *rectangle = dynamic_cast<const SkinElementRectangle *>(element.data());
    const auto *sized = dynamic_cast<const SkinElementResizable *>(element.data());
    const auto *text = dynamic_cast<const SkinElementText *>(element.data());
    switch (property) {
    case LogicPropertyVisible: return visibleLines(element->visible);
    case LogicPropertyAlpha: {
        const double alpha = double(element->alpha);
        QStringList lines;
        // The same steps as for an applied alpha: hide at zero, else let zvVisible decide, and
        // write the opacity last.
        if (alpha == 0) {
            lines << hideLines();
            lines << srcIntend(scope->initElementsVisibilityProperties(element, false, false, QString()), 2);
        } else if (alpha > 0) {
            lines << tabs2 + QStringLiteral("%1.style.visibility=%1.zvVisible?'inherit':'hidden';").arg(r);
            lines << srcIntend(scope->initElementsVisibilityProperties(element, true, false, QString()), 2);
        }
        lines << tabs2 + QStringLiteral("%1.style.opacity=%2;").arg(r, scriptNumber(alpha));
        return lines;
    }
    case LogicPropertyBackgroundColor:
        if (!rectangleLike)
            return {};
        return { tabs2 + QStringLiteral("me.%1.style.backgroundColor=\"%2\";")
                             .arg(styledNode(), colorText(rectangleLike->backgroundColor)) };
    case LogicPropertyBorderColor: {
        if (!rectangleLike)
            return {};
        QStringList colors;
        // The separate colours count only as a full set of four; otherwise the single border
        // colour is restored.
        if (rectangleLike->splitBorderColor && rectangleLike->borderColorSplitValues.size() == 4) {
            for (const QColor &color : rectangleLike->borderColorSplitValues)
                colors << colorText(color);
        } else {
            colors << colorText(rectangleLike->borderColor);
        }
        return { tabs2 +
                 QStringLiteral("me.%1.style.borderColor=\"%2\";").arg(styledNode(), colors.join(QLatin1Char(' '))) };
    }
    case LogicPropertyBorderRadius:
        if (!rectangle)
            return {};
        // As with the colours, anything but four split values falls back to the single radius.
        if (rectangle->splitBorderRadius && rectangle->borderRadiusSplitValues.size() == 4)
            return { radiusLine(styledNode(), numbers(rectangle->borderRadiusSplitValues)) };
        return { radiusLine(styledNode(), { QString::number(rectangle->borderRadius) }) };
    case LogicPropertyImageBorderRadius:
        if (!sized)
            return {};
        if (sized->splitImageBorderRadius && sized->imageBorderRadiusSplitValues.size() == 4)
            return { radiusLine(styledNode() + QStringLiteral(".zvSubElement"),
                                numbers(sized->imageBorderRadiusSplitValues)) };
        return { radiusLine(styledNode() + QStringLiteral(".zvSubElement"),
                            { QString::number(sized->imageBorderRadius) }) };
    case LogicPropertyText:
        if (!text)
            return {};
        // The element's own text is evaluated again, so placeholders in it work after a restore
        // too.
        return textLines(text->text);
    case LogicPropertyTextColor:
        if (!text)
            return {};
        return { tabs2 + QStringLiteral("%1.style.color=\"%2\";").arg(r, colorText(text->textColor)) };
    case LogicPropertyClonerRepeat: {
        const auto *cloner = dynamic_cast<const SkinElementCloner *>(element.data());
        if (!cloner)
            return {};
        return { tabs2 + QStringLiteral("%1.zvNumRepeat = %2;").arg(r, scriptNumber(double(cloner->clonerRepeat))),
                 tabs2 + QStringLiteral("%1.zvUpdate();").arg(r) };
    }
    case LogicPropertyExternalUrl: {
        const auto *external = dynamic_cast<const SkinElementExternal *>(element.data());
        if (!external)
            return {};
        // applyStyle() chooses by the same property and so reaches its address case, which gives
        // the own address the same escaping and basePath handling as an applied one.
        return applyStyle(external->url);
    }
    case LogicPropertyPdfFile: {
        const auto *pdf = dynamic_cast<const SkinElementPdf *>(element.data());
        if (!pdf)
            return {};
        // The own file goes through pdfAddress() too, so both sides name files in "media/" in the
        // same way.
        return { tabs2 + QStringLiteral("%1.zvInitPdf('%2');").arg(r, encodeJson(pdfAddress(pdf->pdfFile))) };
    }
    case LogicPropertyTabIndex:
        return { tabs2 +
                 QStringLiteral("%1.setAttribute('tabindex', '%2');").arg(r).arg(pageTabIndex(element->tabIndex)) };
    // Goes through applyStyle() so that the fixed classes are written again in front of the
    // element's own.
    case LogicPropertyCssClasses: return applyStyle(element->cssClasses);
    default: return {};
    }
}
