/*
 * Reads numbers and units from action texts and builds small pieces of script and CSS.
 * isStrFloat() and strToFloat() share readFloat(), so a text judged a number is also read as one.
 * The border offsets build on the border widths, which are 0 without a rectangle parent. The
 * functions keep no state, and unreadable numbers become 0 instead of raising an error.
 */
#include "skinscript/actions/actioncodehelpers.h"

#include "skin/elements/skinelementrectangle.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <cmath>

namespace {

QString unquoted(const QString &text)
{
    // A lone quote both starts and ends the text, and gives an empty string. Escapes inside the
    // quotes are left as they are.
    if (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
    return text;
}

double readFloat(const QString &text, bool *ok)
{
    QString plain = unquoted(text);
    // "1,5" reads as 1.5, but "1,234.5" turns into "1.234.5" and is refused: there are no
    // thousands separators.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool converted = false;
    const double value = plain.toDouble(&converted);
    converted = converted && std::isfinite(value);
    if (ok)
        *ok = converted;
    return converted ? value : 0.0;
}

// Null for a null element, for a parent that is gone and for a parent of another type; the callers
// turn that into a border of 0.
const SkinElementRectangle *rectangleParent(const QSharedPointer<SkinElement> &element)
{
    if (!element)
        return nullptr;
    const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
    return dynamic_cast<const SkinElementRectangle *>(parent.data());
}

// Half the border as a negative offset, rounded away from zero by the extra -1 because integer
// division truncates: 0 gives 0, 1 and 2 give -1, 3 gives -2.
int borderOffset(int width) { return (-width - 1) / 2; }

} // namespace

int strToInt(const QString &text, bool *ok)
{
    bool converted = false;
    // Fractions are refused, not rounded: "12.5" gives 0 with ok false.
    const int value = unquoted(text).toInt(&converted, 10);
    if (ok)
        *ok = converted;
    return converted ? value : 0;
}

bool isStrFloat(const QString &text)
{
    bool ok = false;
    readFloat(text, &ok);
    return ok;
}

double strToFloat(const QString &text) { return readFloat(text, nullptr); }

QString scriptNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // %g keeps six significant digits, so 1234567 becomes 1.23457e+06.
    return QString::asprintf("%g", value);
}

QString cssRgbaColor(const QColor &color)
{
    // An alpha of 128 is written as 0.501961, and 255 as 1.
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(scriptNumber(color.alpha() / 255.0));
}

QStringList addTransition(const QString &reference, const QString &duration, const QString &timing,
                          const QString &delay)
{
    // The choice is made when the script runs, not here. Duration and delay are inserted
    // unchanged, so they must bring their CSS units.
    return { QStringLiteral("if (player.transitionsDisabled) {"),
             QStringLiteral("\t%1.style.transition='none';").arg(reference), QStringLiteral("} else {"),
             QStringLiteral("\t%1.style.transition='all %2 %3 %4';").arg(reference, duration, timing, delay),
             QStringLiteral("}") };
}

bool isAbsPath(const QString &text)
{
    // A colon anywhere counts, as in a quoted URL with a scheme. A quoted "images/a.png" gives
    // false, while text without a leading quote is an expression and gives true.
    if (text.contains(QLatin1Char(':')) || text.startsWith(QLatin1String("\"/")) ||
        text.startsWith(QLatin1String("\"./")))
        return true;
    return !text.startsWith(QLatin1Char('"'));
}

QStringList addProxyClause(const QString &proxyId, const QString &line)
{
    if (proxyId == QLatin1String("*"))
        return { line };
    // The id comes from the skin: it stands in a string literal, escaped.
    if (proxyId.startsWith(QLatin1Char('{')))
        return { QStringLiteral("if (event.url=='") + encodeJson(proxyId) + QStringLiteral("') {"),
                 QLatin1Char('\t') + line, QStringLiteral("}") };
    // '#' marks a regular expression tested against the hotspot id: "#^pt" is tested as ^pt. Ids
    // starting with '{' are compared with the URL above, and the rest must equal the id exactly.
    if (proxyId.startsWith(QLatin1Char('#')))
        return { QStringLiteral("var pat=new RegExp('") + encodeJson(proxyId.mid(1)) + QStringLiteral("', '');"),
                 QStringLiteral("if (pat.test(event.id)) {"), QLatin1Char('\t') + line, QStringLiteral("}") };
    return { QStringLiteral("if (event.id=='") + encodeJson(proxyId) + QStringLiteral("') {"), QLatin1Char('\t') + line,
             QStringLiteral("}") };
}

int getElementParentBorderX(QSharedPointer<SkinElement> element)
{
    const SkinElementRectangle *parent = rectangleParent(element);
    return parent ? parent->borderWidthLeft() : 0;
}

int getElementParentBorderY(QSharedPointer<SkinElement> element)
{
    const SkinElementRectangle *parent = rectangleParent(element);
    return parent ? parent->borderWidthTop() : 0;
}

int getElementParentOfsX(QSharedPointer<SkinElement> element) { return borderOffset(getElementParentBorderX(element)); }

int getElementParentOfsY(QSharedPointer<SkinElement> element) { return borderOffset(getElementParentBorderY(element)); }

void parseValAndUnitFromString(const QString &text, int &value, QString &unit)
{
    bool ok = false;
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    // A percent sign wins over "px". "12 %" gives 12 and "%", a bare "12" gives 12 and "px", and
    // "12.5%" gives 0 but keeps "%", since only whole numbers convert.
    if (percent >= 0) {
        value = text.left(percent).simplified().toInt(&ok);
        unit = QStringLiteral("%");
    } else {
        const qsizetype px = text.indexOf(QLatin1String("px"));
        value = (px >= 0 ? text.left(px) : text).simplified().toInt(&ok);
        unit = QStringLiteral("px");
    }
    if (!ok)
        value = 0;
}
