/*
 * Translates one skin element into the lines of JavaScript that create its div, style it and tell
 * which node it belongs to. factory() picks the generator class for an element. getInitCode() then
 * joins the creation code, the stored start values and the style code, which all work on the same
 * script variable el and depend on that order. Event code takes a separate path: the on... methods
 * collect lines in eventCode, keyed by event, and write no output themselves. An element that
 * could not be resolved stays null, and the methods that read it answer with empty or neutral
 * results.
 */
#include "skinscript/jsskinelement.h"
#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/zvskinscriptlog.h"

#include "skinscript/elements/jsskinelementbutton.h"
#include "skinscript/elements/jsskinelementcloner.h"
#include "skinscript/elements/jsskinelementcode.h"
#include "skinscript/elements/jsskinelementcontainer.h"
#include "skinscript/elements/jsskinelementexternal.h"
#include "skinscript/elements/jsskinelementhotspot.h"
#include "skinscript/elements/jsskinelementlottie.h"
#include "skinscript/elements/jsskinelementmarker.h"
#include "skinscript/elements/jsskinelementpdf.h"
#include "skinscript/elements/jsskinelementscrollarea.h"
#include "skinscript/elements/jsskinelementseekbar.h"
#include "skinscript/elements/jsskinelementsvg.h"
#include "skinscript/elements/jsskinelementswf.h"
#include "skinscript/elements/jsskinelementtext.h"
#include "skinscript/elements/jsskinelementtimer.h"
#include "skinscript/elements/jsskinelementvideo.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skinscriptmodel.h"
#include "skinscript/skintext.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementswf.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <QDebug>
#include <QKeySequence>

#include <cmath>

// Turns a property map into lines that append to the script variable hs. QMap iterates in key
// order, so the output is the same on each run. Values go into single-quoted script strings as
// they are, so whoever fills the map has to escape quotes first.
QStringList JsSkinElement::cssPropertyLines(const QMap<QString, QString> &properties)
{
    QStringList lines;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        QString value = it.value();
        // A leading exclamation mark marks a script expression instead of fixed text: the value !w
        // for the key width closes the string around it and gives hs+='width : ' + w + ';';.
        if (value.startsWith(QLatin1Char('!')))
            value = QStringLiteral("' + ") + value.mid(1) + QStringLiteral(" + '");
        // A key with a leading @ is written twice, first with the browser's prefix from cssPrefix
        // and then plain, so the standard property comes later and takes precedence where a
        // browser knows both.
        if (it.key().startsWith(QLatin1Char('@'))) {
            const QString name = it.key().mid(1);
            lines << QStringLiteral("hs+=cssPrefix + '") + name + QStringLiteral(" : ") + value + QStringLiteral(";';");
            lines << QStringLiteral("hs+='") + name + QStringLiteral(" : ") + value + QStringLiteral(";';");
        } else {
            lines << QStringLiteral("hs+='") + it.key() + QStringLiteral(" : ") + value + QStringLiteral(";';");
        }
    }
    return lines;
}

JsSkinElement::JsSkinElement(JavaScriptSkinBase *scope, SkinElement *element)
    : scope(scope)
{
    // Without a scope, an element or a skin the member stays null. Otherwise the raw pointer is
    // exchanged for the skin's shared pointer, so the generator holds its own reference to the
    // element.
    if (!scope || !element)
        return;
    if (const QSharedPointer<Skin> skin = scope->getSkin())
        this->element = skin->getSkinElementSPtr(element);
}

JsSkinElement::~JsSkinElement() = default;

// Returns a new object that the caller has to delete. The order of the tests matters wherever one
// kind derives from another, because dynamic_cast also succeeds for a base class: a base tested
// too early would catch its derived elements and give them the wrong generator.
JsSkinElement *JsSkinElement::factory(JavaScriptSkinBase *scope, QSharedPointer<SkinElement> element, bool preview)
{
    SkinElement *e = element.data();
    // Even a null element gets a generator, one that produces no code, so the result is never
    // null.
    if (!e)
        return new JsSkinElement(scope, nullptr);
    if (dynamic_cast<SkinElementCloner *>(e))
        return new JsSkinElementCloner(scope, e);
    if (dynamic_cast<SkinElementMarker *>(e))
        return new JsSkinElementMarker(scope, e);
    if (dynamic_cast<SkinElementHotspot *>(e))
        return new JsSkinElementHotspot(scope, e);
    if (dynamic_cast<SkinElementTimer *>(e))
        return new JsSkinElementTimer(scope, e);
    if (dynamic_cast<SkinElementContainer *>(e))
        return new JsSkinElementContainer(scope, e);
    if (dynamic_cast<SkinElementText *>(e))
        return new JsSkinElementText(scope, e);
    if (dynamic_cast<SkinElementScrollarea *>(e))
        return new JsSkinElementScrollarea(scope, e);
    if (dynamic_cast<SkinElementExternal *>(e))
        return new JsSkinElementExternal(scope, e);
    if (dynamic_cast<SkinElementSeekbar *>(e))
        return new JsSkinElementSeekbar(scope, e);
    // The preview flag reaches only the PDF and video generators; the others produce the same code
    // either way.
    if (dynamic_cast<SkinElementPdf *>(e))
        return new JsSkinElementPdf(scope, e, preview);
    if (dynamic_cast<SkinElementRectangle *>(e))
        return new JsSkinElementRectangle(scope, e);
    if (dynamic_cast<SkinElementVideo *>(e))
        return new JsSkinElementVideo(scope, e, preview);
    // An element of an abstract kind is a programming error; losing the user's unsaved work
    // over it would be worse than a plain div.
    if (dynamic_cast<SkinElementAbstractRectangle *>(e)) {
        qCWarning(zvSkinScriptLog) << "abstract class...." << e->id;
        return new JsSkinElement(scope, e);
    }
    if (dynamic_cast<SkinElementSwf *>(e))
        return new JsSkinElementSwf(scope, e);
    if (dynamic_cast<SkinElementSvg *>(e))
        return new JsSkinElementSvg(scope, e);
    if (dynamic_cast<SkinElementLottie *>(e))
        return new JsSkinElementLottie(scope, e);
    if (dynamic_cast<SkinElementButton *>(e))
        return new JsSkinElementButton(scope, e);
    if (dynamic_cast<SkinElementImage *>(e))
        return new JsSkinElementImage(scope, e);
    if (dynamic_cast<SkinElementCode *>(e))
        return new JsSkinElementCode(scope, e);
    if (dynamic_cast<SkinElementResizable *>(e)) {
        qCWarning(zvSkinScriptLog) << "abstract class...." << e->id;
        return new JsSkinElement(scope, e);
    }
    return new JsSkinElement(scope, e);
}

QString JsSkinElement::typeKeyword() const
{
    return element ? elementTypeMap.value(element->elementType()) : QString();
}

QString JsSkinElement::imagePath() const
{
    return scope && scope->generator ? scope->generator->outputFolder : QString();
}

QString JsSkinElement::fallbackAltText() const
{
    if (!element || element->findParentOfType<SkinElementHotspot>())
        return QString();
    // Within an element named by its label, or a hotspot (named by its title or its text), the
    // picture adds nothing to that name: its id would be read out as a word of it.
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        // The walk starts at the element itself, so its own label suppresses the id just as one
        // further up does.
        if (!e->ariaLabel.isEmpty())
            return QString();
    }
    return encodeJson(element->id);
}

// Returns a script expression, not plain text: player._('...') around the label, or around the id
// when there is no label. Callers must insert it without quotes of their own; a missing element
// gives the empty literal ''.
QString JsSkinElement::frameTitle() const
{
    if (!element)
        return QStringLiteral("''");
    return QStringLiteral("player._('") + encodeJson(element->ariaLabel.isEmpty() ? element->id : element->ariaLabel) +
           QStringLiteral("')");
}

int JsSkinElement::inlineLimit() const { return scope && scope->generator ? scope->generator->inlineSizeLimit : 10000; }

QStringList JsSkinElement::getInitCreateCode()
{
    if (!element)
        return {};
    const QString &id = element->uid;
    // The div is stored twice. el is a working variable that the next element's creation code
    // overwrites, while me._ plus the uid lasts, which is why functions that run later refer to
    // the second.
    QStringList lines{ QStringLiteral("el=me._%1=document.createElement('div');").arg(id) };
    // Only an element below a scroll area needs to know about a drag. The generated loop climbs
    // from the parent node up to the document and stops at the first node whose own zvIsDragging
    // is true, so a drag of an outer area counts as well.
    if (element->findParentOfType<SkinElementScrollarea>()) {
        lines << QStringLiteral("el.isDragging = function() {")
              << QStringLiteral("\tlet scrollerParent = me._%1;").arg(id)
              << QStringLiteral("\twhile ((scrollerParent = scrollerParent.parentNode) != null) {")
              << QStringLiteral("\t\tif (scrollerParent.hasOwnProperty('zvIsDragging') && scrollerParent.zvIsDragging "
                                "== true) return true;")
              << QStringLiteral("\t}") << QStringLiteral("\treturn false;") << QStringLiteral("}");
    }
    if (const QString pageId = generator() ? generator()->pageIdOf(*element) : QString(); !pageId.isEmpty())
        lines << QStringLiteral("el.id='") + encodeJson(pageId) + QStringLiteral("';");
    // The texts are set inside a function, not once at creation, so that player._() can be asked
    // again later for the current translation. getInitCssCode() makes the first call under the
    // same hasAriaTexts() test; the two conditions must stay alike, or the script would call a
    // function that was never defined.
    if (hasAriaTexts()) {
        lines << QStringLiteral("el.zvUpdateAria = function() {");
        const auto aria = [&](const char *name, const QString &text) {
            // An empty text writes no line, so the attribute stays absent instead of being set to
            // an empty name.
            if (!text.isEmpty())
                lines << QStringLiteral("\tme._") + id + QStringLiteral(".setAttribute('") + QLatin1String(name) +
                             QStringLiteral("', player._('") + encodeJson(text) + QStringLiteral("'));");
        };
        aria("aria-label", element->ariaLabel);
        aria("aria-description", element->ariaDescription);
        // An id, never translated.
        if (const QString details = detailsId(); !details.isEmpty())
            lines << QStringLiteral("\tme._") + id + QStringLiteral(".setAttribute('aria-details', '") +
                         encodeJson(details) + QStringLiteral("');");
        lines << QStringLiteral("}");
    }
    return lines;
}

JavaScriptSkin *JsSkinElement::generator() const { return scope ? scope->generator : nullptr; }

QString JsSkinElement::detailsId() const
{
    return element && generator() ? generator()->detailsTarget(*element) : QString();
}

bool JsSkinElement::hasAriaTexts() const
{
    return element && (!element->ariaLabel.isEmpty() || !element->ariaDescription.isEmpty() || !detailsId().isEmpty());
}

QString JsSkinElement::tabIndexLine(const QString &node, int tabIndex) const
{
    // The generator decides the final number when there is one. Without it positive values are cut
    // to 0 and negative ones kept: 5 becomes 0, and -1 stays -1.
    const int written = element && generator() ? generator()->pageTabIndex(*element, tabIndex) : qMin(tabIndex, 0);
    return node + QStringLiteral(".setAttribute('tabindex', '%1');").arg(written);
}

QMap<QString, QString> JsSkinElement::getCssProperties()
{
    QMap<QString, QString> css;
    if (!element)
        return css;
    const SkinElement &e = *element;
    // When both coordinates are switched to CSS and left empty, the div gets no position at all
    // and takes its place in the normal flow. One empty coordinate alone does not do this.
    const bool noPosition = e.useXPosCSS() && e.xPosCSS().isEmpty() && e.useYPosCSS() && e.yPosCSS().isEmpty();
    if (!noPosition) {
        css.insert(QStringLiteral("position"), QStringLiteral("absolute"));
        const QString x = xPosCSSFormattedEvaluated();
        // The anchor counts a grid of three columns and three rows from 0 to 8: anchor % 3 is the
        // column and anchor / 3 the row. Anchor 5 has column 2 and row 1, so x is measured from
        // the right edge, while y goes into top as a centred calc() expression.
        if (!x.isEmpty())
            css.insert(e.anchor % 3 == 2 ? QStringLiteral("right") : QStringLiteral("left"), x);
        const QString y = yPosCSSFormattedEvaluated();
        if (!y.isEmpty())
            css.insert(e.anchor / 3 == 2 ? QStringLiteral("bottom") : QStringLiteral("top"), y);
    }
    const QString width = getWidthCSSFormatted();
    if (!width.isEmpty())
        css.insert(QStringLiteral("width"), width);
    const QString height = getHeightCSSFormatted();
    if (!height.isEmpty())
        css.insert(QStringLiteral("height"), height);
    // Full opacity is the browser's default and is left out.
    if (e.alpha != 1.0f)
        css.insert(QStringLiteral("opacity"), scriptNumber(double(e.alpha)));
    // An alpha of 0 hides the element as well, since a merely transparent div would still take
    // clicks and the focus. The visible case uses inherit, because visible would show a child even
    // inside a hidden parent.
    css.insert(QStringLiteral("visibility"),
               e.visible && e.alpha > 0 ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    if (e.cursor != ElementCursorInherit)
        css.insert(QStringLiteral("cursor"),
                   e.cursor == ElementCursorPointer ? QStringLiteral("pointer") : QStringLiteral("default"));
    return css;
}

namespace {

// A div has no role of its own, and a name needs one to hang on: what the element does when the
// skin gives it none.
QString ariaRoleOf(const SkinElement &e)
{
    if (!e.ariaRole.isEmpty())
        return e.ariaRole;
    const SkinElementType type = e.elementType();
    // The actions are tested before the image types, so a picture with a click action is announced
    // as a button and not as an image.
    if (type == ElementTypeButton || e.hasActionOfType(ActionSourceClick) ||
        e.hasActionOfType(ActionSourceDoubleClick) || e.hasActionOfType(ActionSourceMouseDown) ||
        e.hasActionOfType(ActionSourceMouseUp))
        return QStringLiteral("button");
    if (type == ElementTypeImage || type == ElementTypeSvg)
        return QStringLiteral("img");
    return QStringLiteral("group");
}

} // namespace

// Collects the whole style text in hs and assigns it in one go, then writes attributes and single
// style values. It expects el to exist already, with zvParameter set if the element is transformed
// and zvUpdateAria defined if it has aria texts; getInitCode() takes care of that order.
QStringList JsSkinElement::getInitCssCode()
{
    if (!element)
        return {};
    const SkinElement &e = *element;
    QStringList lines{ QStringLiteral("hs ='';") };
    // -10000 is the value for which no z-index is written.
    if (e.zIndex != -10000)
        lines << QStringLiteral("hs+='z-index: %1;';").arg(e.zIndex);
    lines << cssPropertyLines(getCssProperties());
    // The normal case is written out too, because pointer-events is inherited: without auto a
    // child of a permeable element would let clicks through as well.
    lines << (e.permeable ? QStringLiteral("hs+='pointer-events:none;';")
                          : QStringLiteral("hs+='pointer-events:auto;';"));
    // The user's styles follow the generated properties, so for the same property they win.
    // simplified() turns line breaks into spaces, which keeps the script string on one line, and
    // single quotes become double quotes because the string itself is delimited by single ones.
    if (!e.cssStyles.isEmpty()) {
        QString styles = encodeJson(e.cssStyles.simplified());
        styles.replace(QLatin1Char('\''), QLatin1Char('"'));
        lines << QStringLiteral("hs+='") + styles + QStringLiteral("';");
    }
    // Assigning cssText replaces all inline styles of the div, so the transform lines further down
    // must come after it.
    lines << QStringLiteral("el.style.cssText=hs;");
    const auto *text = dynamic_cast<const SkinElementText *>(&e);
    // A scrolling text takes its tab index on the text div, which scrolls.
    if (!(text && text->scrollBar)) {
        // -1 means that no tab index was chosen. If logic can change it, the line is still
        // written, so the element starts out with a defined value.
        if (e.tabIndex != -1 || e.getLogicBlockForProperty(LogicPropertyTabIndex))
            lines << tabIndexLine(QStringLiteral("el"), e.tabIndex);
        else if (scrolls())
            // A box that scrolls is scrolled from the keyboard once it has the focus.
            lines << tabIndexLine(QStringLiteral("el"), 0);
    }
    if (hasAriaTexts())
        lines << QStringLiteral("el.zvUpdateAria();");
    if (e.ariaHidden)
        lines << QStringLiteral("el.setAttribute('aria-hidden', 'true');");
    // A label needs a role to be announced, so one is derived when the skin sets only the label. A
    // description alone does not bring in a role.
    if (!e.ariaRole.isEmpty() || !e.ariaLabel.isEmpty())
        lines << QStringLiteral("el.setAttribute('role', '") + encodeJson(ariaRoleOf(e)) + QStringLiteral("');");
    // The portable form spells the keys the same way on each platform, whatever system the skin is
    // exported on.
    if (e.keyCode != -1)
        lines << QStringLiteral("el.setAttribute('aria-keyshortcuts', '") +
                     encodeJson(QKeySequence(e.keyCode).toString(QKeySequence::PortableText)) + QStringLiteral("');");
    // The rotation centre uses the same grid of nine as the anchor, mapped to 0, 50 and 100
    // percent. A centre of 7 has column 1 and lies in the range 6 to 8, which gives '50% 100%'.
    const int h = e.center % 3 == 1 ? 50 : (e.center % 3 == 2 ? 100 : 0);
    const int v = e.center >= 3 && e.center <= 5 ? 50 : (e.center >= 6 && e.center <= 8 ? 100 : 0);
    lines << QStringLiteral("el.style.transformOrigin='%1% %2%';").arg(h).arg(v);
    // Angle 0 with both scales at 1 changes nothing, so no transform is written. Otherwise the
    // script reads el.zvParameter, which must have been assigned before this line runs.
    if (e.angle != 0 || e.scaleX != 1 || e.scaleY != 1)
        lines << QStringLiteral("el.style.transform=parameterToTransform(el.zvParameter);");
    return lines;
}

QStringList JsSkinElement::getInitCode()
{
    if (!element)
        return {};
    const SkinElement &e = *element;
    QStringList lines = getInitCreateCode();
    lines << QStringLiteral("el.zvId=\"") + encodeJson(e.id) + QStringLiteral("\";");
    // The offset is kept on the div only for an axis that is centred: anchor 4 gets zvDx and zvDy,
    // anchor 1 only zvDx, anchor 3 only zvDy.
    if (e.anchor % 3 == 1)
        lines << QStringLiteral("el.zvDx=%1;").arg(scriptNumber(e.dx()));
    if (e.anchor / 3 == 1)
        lines << QStringLiteral("el.zvDy=%1;").arg(scriptNumber(e.dy()));
    // A transform among the CSS properties becomes the fixed part of later transforms. Its closing
    // semicolon is dropped and a space added, so that further transform functions can follow it:
    // 'scale(2);' becomes 'scale(2) '. This class puts no transform into the map itself, which
    // leaves def empty.
    QString def = getCssProperties().value(QStringLiteral("transform"));
    if (!def.isEmpty()) {
        if (def.endsWith(QLatin1Char(';')))
            def.chop(1);
        def += QLatin1Char(' ');
    }
    lines << QStringLiteral("el.zvParameter={ rx:0,ry:0,a:") + scriptNumber(double(e.angle)) + QStringLiteral(",sx:") +
                 scriptNumber(double(e.scaleX)) + QStringLiteral(",sy:") + scriptNumber(double(e.scaleY)) +
                 QStringLiteral(",def:'") + def + QStringLiteral("' };");
    lines << QStringLiteral("el.zvVisible=%1;").arg(e.visible ? QStringLiteral("true") : QStringLiteral("false"));
    // Class names may be separated by commas or spaces. 'a, b' turns into two spaces between the
    // names, and simplified() reduces them to one.
    QString classes = e.cssClasses;
    classes.replace(QLatin1Char(','), QLatin1Char(' '));
    lines << QStringLiteral("el.className=\"zvskin zvskin_") + typeKeyword() + QLatin1Char(' ') +
                 encodeJson(classes.simplified()) + QStringLiteral("\";");
    lines << QStringLiteral("el.zvType='%1';").arg(typeKeyword());
    // Comes last because the style code reads zvParameter and calls zvUpdateAria, both set up by
    // the lines before it.
    lines << getInitCssCode();
    return lines;
}

// Writes data as a base64 data URL, split into string pieces of at most 450 characters joined with
// plus signs. With a name the result is a complete assignment ending in a semicolon; with an empty
// name it is a bare expression that can be placed inside another statement.
QStringList JsSkinElement::encodeAsDataURL(const QString &name, const QByteArray &data, const QString &mimeType)
{
    const QString b64 = QString::fromLatin1(data.toBase64());
    QStringList lines;
    // The comparison includes the end so that empty data still passes once and yields a valid
    // literal; lines.last() below relies on at least one line. 1000 characters give offsets 0, 450
    // and 900, so pieces of 450, 450 and 100.
    for (qsizetype offset = 0; offset <= b64.size(); offset += 450) {
        const QString chunk = b64.mid(offset, 450);
        if (lines.isEmpty()) {
            const QString literal =
                QStringLiteral("'data:") + mimeType + QStringLiteral(";base64,") + chunk + QLatin1Char('\'');
            lines << (name.isEmpty() ? literal : name + QLatin1Char('=') + literal);
        } else {
            // The plus sign goes onto the previous line only once another piece is known to
            // follow, so the last piece never ends in one.
            lines.last() += QLatin1Char('+');
            lines << QStringLiteral("\t'") + chunk + QLatin1Char('\'');
        }
    }
    if (!name.isEmpty())
        lines.last() += QLatin1Char(';');
    return lines;
}

QString JsSkinElement::innerCSS() { return element ? encodeJson(element->cssStylesInner.simplified()) : QString(); }

// A plain element adds nothing in the viewer init, late init and loaded phases and has no images
// to write.
QStringList JsSkinElement::getViewerInitCode() { return {}; }

QStringList JsSkinElement::getLateInitCode() { return {}; }

QStringList JsSkinElement::getLoadedCode() { return {}; }

bool JsSkinElement::generateImages(QSharedPointer<ZvProgress>) { return true; }

// ---- position and size ----

namespace {

QString unitSuffix(SkinElementUnit unit)
{
    return unit == ElementUnitPixels ? QStringLiteral("px") : QStringLiteral("%");
}

} // namespace

// Builds the CSS text for one axis. A raw text is used as it is after cleaning, an edge anchor
// gives offset plus unit, and a centred anchor gives a calc() that moves the box back by half its
// size. Size 100px, border 4 and offset -20 pixels give calc(50% - ((100px + 4px) / 2) - 20px).
// The size must include its unit and is read only in the centred case.
static QString positionText(const SkinElement &e, bool horizontal, const QString &size)
{
    const bool raw = horizontal ? e.useXPosCSS() : e.useYPosCSS();
    // Raw texts are escaped here, before placeholders are evaluated, so they stay inside their literal.
    if (raw)
        return encodeJson(sanitizeCssCalcString(horizontal ? e.xPosCSS() : e.yPosCSS()));
    const double offset = horizontal ? e.dx() : e.dy();
    const QString unit = unitSuffix(horizontal ? e.xUnit() : e.yUnit());
    const bool centred = horizontal ? e.anchor % 3 == 1 : e.anchor / 3 == 1;
    if (!centred)
        return scriptNumber(offset) + unit;
    const int border = horizontal ? e.borderWidthHorCombined() : e.borderWidthVertCombined();
    // The sign is written as the operator and the number as its absolute value, with a space on
    // both sides, which calc() requires around plus and minus.
    return QStringLiteral("calc(50% - ((") + size + QStringLiteral(" + ") + QString::number(border) +
           QStringLiteral("px) / 2) ") + (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QLatin1Char(' ') +
           scriptNumber(std::fabs(offset)) + unit + QLatin1Char(')');
}

QString JsSkinElement::xPosCSSFormatted()
{
    if (!element)
        return QString();
    // The size is fetched only when positionText() will use it; a raw CSS position wins over a
    // centred anchor.
    const bool centred = element->anchor % 3 == 1 && !element->useXPosCSS();
    return positionText(*element, true, centred ? getWidthCSSFormatted() : QString());
}

QString JsSkinElement::yPosCSSFormatted()
{
    if (!element)
        return QString();
    const bool centred = element->anchor / 3 == 1 && !element->useYPosCSS();
    return positionText(*element, false, centred ? getHeightCSSFormatted() : QString());
}

static QString evaluated(JavaScriptSkinBase *scope, const QString &text)
{
    // Placeholders contain a dollar sign, so text without one is returned unchanged and skips the
    // evaluation.
    if (!text.contains(QLatin1Char('$')) || !scope)
        return text;
    SkinText skinText(text);
    // Has to be set before the evaluation, because the result ends up inside a single-quoted
    // script string.
    skinText.singleQuotes = true;
    scope->evaluationString(&skinText);
    return skinText.evaluation;
}

QString JsSkinElement::xPosCSSFormattedEvaluated() { return evaluated(scope, xPosCSSFormatted()); }

QString JsSkinElement::yPosCSSFormattedEvaluated() { return evaluated(scope, yPosCSSFormatted()); }

QString JsSkinElement::getWidthCSSFormatted()
{
    return element ? scriptNumber(double(element->w())) + QStringLiteral("px") : QString();
}

QString JsSkinElement::getHeightCSSFormatted()
{
    return element ? scriptNumber(double(element->h())) + QStringLiteral("px") : QString();
}

QRect JsSkinElement::getRectangle() { return element ? element->rect() : QRect(); }

int JsSkinElement::getParentBorder()
{
    if (!element)
        return 0;
    const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
    // Only rectangle kinds count as having a border; for any other parent, or none, the answer is
    // 0.
    if (parent && dynamic_cast<SkinElementAbstractRectangle *>(parent.data()))
        return parent->borderWidth();
    return 0;
}

int JsSkinElement::getBorder() { return 0; }

int JsSkinElement::getPadding() { return 0; }

// ---- activation and node binding ----

QStringList JsSkinElement::getIsActiveCode()
{
    if (!element)
        return {};
    const QString &id = element->uid;
    QStringList lines{ QStringLiteral("me._%1.zvIsActive=function() {").arg(id) };
    // Clone templates and hotspots compare their own node with the current one. Other elements
    // pass the question up through the parent nodes until one can answer, and count as inactive if
    // none does.
    if (element->isCloneParent || dynamic_cast<SkinElementHotspot *>(element.data())) {
        lines << QStringLiteral("\treturn player.getCurrentNode()==this.zvElementNodeId();");
    } else {
        const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
        // The climb is written only if the parent has a parent of its own. A direct child of the
        // topmost element has nobody to ask, so its function just returns false.
        if (parent && parent->parent.toStrongRef())
            lines << QStringLiteral("\tif ((this.parentNode) && (this.parentNode.zvIsActive)) {")
                  << QStringLiteral("\t\treturn this.parentNode.zvIsActive();") << QStringLiteral("\t}");
        lines << QStringLiteral("\treturn false;");
    }
    lines << QStringLiteral("}");
    return lines;
}

QStringList JsSkinElement::getNodeIdCode()
{
    if (!element)
        return {};
    QStringList lines{ QStringLiteral("el.zvElementNodeId=function() {") };
    const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
    if (parent && parent->parent.toStrongRef())
        lines << QStringLiteral("\tif ((this.parentNode) && (this.parentNode.zvElementNodeId)) {")
              << QStringLiteral("\t\treturn this.parentNode.zvElementNodeId();") << QStringLiteral("\t}");
    // Inside a clone template or a hotspot template the node belongs to the instance and stays in
    // me.zvNodeId. Elsewhere the element simply follows the node being shown.
    if (inCloneParent() || inHotspotTemplate())
        lines << QStringLiteral("\treturn me.zvNodeId;");
    else
        lines << QStringLiteral("\treturn player.getCurrentNode();");
    lines << QStringLiteral("}");
    return lines;
}

void JsSkinElement::getEvents() {}

void JsSkinElement::getActivationEvents()
{
    if (!element ||
        (!element->hasActionOfType(ActionSourceActivate) && !element->hasActionOfType(ActionSourceDeactivate)))
        return;
    const QString r = QStringLiteral("me._") + element->uid;
    // The stored state makes the handlers run on a change, not on each load. If zvLastIsActive has
    // not been set yet it is undefined, which differs from both true and false, so the first load
    // calls one of the two handlers. Each is tested first, since an element may have only one of
    // them.
    onLoaded({ QStringLiteral("if (%1.zvLastIsActive!=%1.zvIsActive()) {").arg(r),
               QStringLiteral("\t%1.zvLastIsActive=%1.zvIsActive();").arg(r),
               QStringLiteral("\tif (%1.zvIsActive()) {").arg(r),
               QStringLiteral("\t\tif (%1.zvActivate) %1.zvActivate();").arg(r), QStringLiteral("\t} else {"),
               QStringLiteral("\t\tif (%1.zvDeactivate) %1.zvDeactivate();").arg(r), QStringLiteral("\t}"),
               QStringLiteral("}") });
}

// Lines for the same key add up in the order of the calls; an earlier entry is never replaced.
void JsSkinElement::append(const QString &key, const QStringList &lines) { eventCode[key].append(lines); }

QStringList JsSkinElement::placeholderListeners(const QList<PlayerEvent> &events, const QString &line) const
{
    QList<int> keys;
    // The timer refreshes the text again and again anyway, so with it in the list the other events
    // would only repeat the work and get no listeners.
    if (events.contains(PlayerEventTimer)) {
        keys << int(PlayerEventTimer);
    } else {
        for (PlayerEvent event : events)
            keys << int(event);
    }
    QStringList lines;
    for (int event : std::as_const(keys)) {
        QString name;
        // Numbers below 100 are built-in player events with a fixed name. Higher ones stand for
        // skin variables: the generator looks up the name, which is then appended to the common
        // prefix of the change event.
        if (event < 100)
            name = playerEventMap.value(PlayerEvent(event));
        else
            name = JavaScriptSkin::onVariableChangedEv +
                   (scope && scope->generator ? scope->generator->variableEvents.value(event) : QString());
        lines << QStringLiteral("player.addListener('") + encodeJson(name) + QStringLiteral("', function() {");
        lines << QStringLiteral("\t") + line;
        lines << QStringLiteral("});");
    }
    return lines;
}

// This and the following methods differ only in the key they store under. They may be called
// repeatedly for the same event.
void JsSkinElement::onLoaded(QStringList lines) { append(JavaScriptSkin::onLoadedEv, lines); }
void JsSkinElement::onLateInit(QStringList lines) { append(JavaScriptSkin::onLateInitEv, lines); }
void JsSkinElement::onViewerInit(QStringList lines) { append(JavaScriptSkin::onViewerInitEv, lines); }
void JsSkinElement::onImagesReady(QStringList lines) { append(JavaScriptSkin::onImagesReadyEv, lines); }
void JsSkinElement::onBeforeNodeChange(QStringList lines) { append(JavaScriptSkin::onBeforeNodeChangeEv, lines); }
void JsSkinElement::onChangeNodeId(QStringList lines) { append(JavaScriptSkin::onChangeNodeIdEv, lines); }
void JsSkinElement::onLoadedLevels(QStringList lines) { append(JavaScriptSkin::onLoadedLevelsEv, lines); }
void JsSkinElement::onReloadLevels(QStringList lines) { append(JavaScriptSkin::onReloadLevelsEv, lines); }
void JsSkinElement::onEnterFullscreen(QStringList lines) { append(JavaScriptSkin::onEnterFullscreenEv, lines); }
void JsSkinElement::onExitFullscreen(QStringList lines) { append(JavaScriptSkin::onExitFullscreenEv, lines); }
void JsSkinElement::onEnterVr(QStringList lines) { append(JavaScriptSkin::onVrEnterEv, lines); }
void JsSkinElement::onExitVr(QStringList lines) { append(JavaScriptSkin::onVrExitEv, lines); }
void JsSkinElement::onUpdateSize(QStringList lines) { append(JavaScriptSkin::onUpdateSizeEv, lines); }
void JsSkinElement::onTimer(QStringList lines) { append(JavaScriptSkin::onTimerEv, lines); }
void JsSkinElement::onPlayerStateChanged(QStringList lines) { append(JavaScriptSkin::onPlayerStateChangedEv, lines); }
void JsSkinElement::onConditionTimer(QStringList lines) { append(JavaScriptSkin::onConditionTimerEv, lines); }
void JsSkinElement::onConditionResize(QStringList lines) { append(JavaScriptSkin::onConditionResizeEv, lines); }
void JsSkinElement::onConditionNodeChange(QStringList lines) { append(JavaScriptSkin::onConditionNodeChangeEv, lines); }
void JsSkinElement::onPlayerClick(QStringList lines) { append(JavaScriptSkin::onPlayerClickEv, lines); }
void JsSkinElement::onPlayerDoubleClick(QStringList lines) { append(JavaScriptSkin::onPlayerDoubleClickEv, lines); }
void JsSkinElement::onPlayerDown(QStringList lines) { append(JavaScriptSkin::onPlayerDownEv, lines); }
void JsSkinElement::onPlayerUp(QStringList lines) { append(JavaScriptSkin::onPlayerUpEv, lines); }
void JsSkinElement::onClick(QStringList lines) { append(JavaScriptSkin::onClickEv, lines); }
void JsSkinElement::onDoubleClick(QStringList lines) { append(JavaScriptSkin::onDoubleClickEv, lines); }
void JsSkinElement::onMouseDown(QStringList lines) { append(JavaScriptSkin::onMouseDownEv, lines); }
void JsSkinElement::onMouseUp(QStringList lines) { append(JavaScriptSkin::onMouseUpEv, lines); }
void JsSkinElement::onMouseEnter(QStringList lines) { append(JavaScriptSkin::onMouseEnterEv, lines); }
void JsSkinElement::onMouseHover(QStringList lines) { append(JavaScriptSkin::onMouseHoverEv, lines); }
void JsSkinElement::onMouseMove(QStringList lines) { append(JavaScriptSkin::onMouseMoveEv, lines); }
void JsSkinElement::onMouseOut(QStringList lines) { append(JavaScriptSkin::onMouseOutEv, lines); }
void JsSkinElement::onTouchEnd(QStringList lines) { append(JavaScriptSkin::onTouchEndEv, lines); }
void JsSkinElement::onPressed(QStringList lines) { append(JavaScriptSkin::onPressedEv, lines); }
void JsSkinElement::onActivate(QStringList lines) { append(JavaScriptSkin::onActivateEv, lines); }
void JsSkinElement::onDeactivate(QStringList lines) { append(JavaScriptSkin::onDeactivateEv, lines); }
void JsSkinElement::onMediaEnded(QStringList lines) { append(JavaScriptSkin::onMediaEndedEv, lines); }

void JsSkinElement::onVariableChanged(const QString &name, QStringList lines)
{
    // The variable's name is part of the key, so the code for each variable is collected
    // separately.
    append(JavaScriptSkin::onVariableChangedEv + name, lines);
}

// The single-line forms share their keys with the list forms, so mixed calls keep their order.
void JsSkinElement::onMouseEnter(const QString &line) { append(JavaScriptSkin::onMouseEnterEv, { line }); }
void JsSkinElement::onMouseOut(const QString &line) { append(JavaScriptSkin::onMouseOutEv, { line }); }
void JsSkinElement::onMouseUp(const QString &line) { append(JavaScriptSkin::onMouseUpEv, { line }); }
void JsSkinElement::onMouseDown(const QString &line) { append(JavaScriptSkin::onMouseDownEv, { line }); }
void JsSkinElement::onClick(const QString &line) { append(JavaScriptSkin::onClickEv, { line }); }

// operator[] adds an empty list for a key not seen before. These tests therefore cannot be const,
// and an existing key does not prove that there is code; only a list with lines does.
bool JsSkinElement::hasOnPressed() { return !eventCode[JavaScriptSkin::onPressedEv].isEmpty(); }
bool JsSkinElement::hasOnEnter() { return !eventCode[JavaScriptSkin::onMouseEnterEv].isEmpty(); }
bool JsSkinElement::hasOnHover() { return !eventCode[JavaScriptSkin::onMouseHoverEv].isEmpty(); }
bool JsSkinElement::hasOnMove() { return !eventCode[JavaScriptSkin::onMouseMoveEv].isEmpty(); }

bool JsSkinElement::hasActivateCode()
{
    return !eventCode[JavaScriptSkin::onActivateEv].isEmpty() || !eventCode[JavaScriptSkin::onDeactivateEv].isEmpty();
}

bool JsSkinElement::inCloner() const
{
    // The search includes the element itself, so a cloner counts as being inside a cloner. The
    // same holds for the two similar searches below.
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        if (SkinScriptModel::isCloner(e.data()))
            return true;
    }
    return false;
}

bool JsSkinElement::inHotspotTemplate() const
{
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        if (SkinScriptModel::isHotspotTemplate(e.data()))
            return true;
    }
    return false;
}

// Returns the source of the nearest cloner going upwards, so with nested cloners the inner one
// decides. 5 is the answer when there is no cloner at all.
int JsSkinElement::clonerSource() const
{
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        if (SkinScriptModel::isCloner(e.data()))
            return SkinScriptModel::clonerSource(e.data());
    }
    return 5;
}

bool JsSkinElement::inCloneParent() const
{
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        // Decided by the flag on the element and not by its class, since an element becomes a
        // clone template through its use.
        if (e->isCloneParent)
            return true;
    }
    return false;
}
