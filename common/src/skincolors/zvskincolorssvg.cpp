// The SVG side of the colour collection: reading the fill, stroke, stop, flood and lighting
// colours of a document, and writing changed colours back into it.
#include "skincolors/zvskincolors.h"

#include "skin/skinelement.h"
#include "skincolors/zvskincolor.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomText>
#include <QMap>

#include <cmath>

namespace {

// The three tables run in parallel: index p means one property in both name arrays and in the
// colour categories. A style sheet is searched for the first three only, and the tests for p < 2
// rely on fill and stroke coming first, so the order matters.
constexpr int propertyCount = 5;
const char *const colorNames[propertyCount] = { "fill", "stroke", "stop-color", "flood-color", "lighting-color" };
const char *const opacityNames[propertyCount] = { "fill-opacity", "stroke-opacity", "stop-opacity", "flood-opacity",
                                                  "lighting-opacity" };

// Categories are computed, not looked up, so the SVG categories must follow ColorCategorySvgFill
// one by one in the order of colorNames. Index 2, stop-color, gives ColorCategorySvgFill + 2.
SkinColorCategory categoryOf(int property) { return SkinColorCategory(int(ColorCategorySvgFill) + property); }

// For a category outside the SVG group the result is negative or past the tables; callers check
// the range before they use it as an index.
int propertyOf(SkinColorCategory category) { return int(category) - int(ColorCategorySvgFill); }

// At most six significant digits; an opaque colour gives "1".
QString alphaText(const QColor &color) { return QString::number(color.alphaF(), 'g', 6); }

// What one node (or one style sheet rule) says about one property.
struct PropertyState
{
    QColor rgb; // invalid until the node names a colour
    float alpha = 1.0f;
    // The value names no colour (a paint server, currentColor ...): read as black, never written.
    bool notAColor = false;

    // Joins the two halves kept apart while reading, since colour and opacity can come from
    // different attributes in either order. The result is what entries are compared with, so
    // reading and writing must both build it here.
    QColor color() const
    {
        if (!rgb.isValid())
            return QColor();
        QColor c(rgb.red(), rgb.green(), rgb.blue());
        c.setAlphaF(alpha);
        return c;
    }
    // Drops any alpha the named colour carries: the alpha of a state comes from the opacity
    // property alone. The channels are also reduced to 8 bits, the form in which colours are
    // written.
    void setRgb(const QColor &named) { rgb = QColor(named.red(), named.green(), named.blue()); }
};

float clampedAlpha(double value)
{
    if (std::isnan(value))
        return 0.0f;
    return float(std::clamp(value, 0.0, 1.0));
}

// An opacity after a colon: the longest prefix of the next 6 characters that reads as a
// number. start and length locate the value (without surrounding blanks) in text, also when
// it is no number (inherit ...), so a write replaces it.
struct OpacityText
{
    bool found = false;
    bool numeric = false;
    double value = 1.0;
    int start = -1;
    int length = 0;
};

OpacityText readOpacity(const QString &text, int colonAt)
{
    OpacityText result;
    result.found = true;
    int start = colonAt + 1;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    result.start = start;
    // Blanks skipped after the colon use up part of the 6 characters. For ": 0.75;" one blank
    // leaves the 5 characters "0.75;", of which the prefix "0.75" is the longest that reads as a
    // number, so length is 4.
    const QString window = text.mid(start, 6 - (start - colonAt - 1));
    for (int len = window.size(); len > 0; --len) {
        bool ok = false;
        const QString prefix = window.left(len);
        if (prefix.at(len - 1).isSpace())
            continue;
        const double value = prefix.toDouble(&ok);
        if (ok) {
            result.numeric = true;
            result.value = value;
            result.length = len;
            return result;
        }
    }
    // No number: the value runs to the end of its declaration.
    int end = start;
    // Stopping at the closing brace as well matters for the last declaration of a rule, which may
    // have no semicolon; without it a write would swallow the brace.
    while (end < text.size() && text.at(end) != QLatin1Char(';') && text.at(end) != QLatin1Char('}'))
        ++end;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    result.length = end - start;
    return result;
}

// A colour text after a colon: up to 20 characters, from their first non-blank one.
QColor readColorText(const QString &text, int colonAt, int &start, int &length)
{
    const QString window = text.mid(colonAt + 1, 20);
    int lead = 0;
    while (lead < window.size() && window.at(lead).isSpace())
        ++lead;
    // start is a position in text, while the call below trims the window itself. Both begin at the
    // same first non-blank character, so start and length together mark exactly the colour's text.
    start = colonAt + 1 + lead;
    return ZvSkinColors::colorFromColorString(window, length);
}

} // namespace

// Finds the colour at the start of a text with unknown matter behind it by chopping characters off
// the end until QColor accepts the rest. "blue;" fails, "blue" is accepted and length becomes 4;
// "#ff0000;x" ends at 7. Length is set on failure too, so callers must test the colour for
// validity first.
QColor ZvSkinColors::colorFromColorString(const QString &text, int &length)
{
    QString name = text.trimmed();
    QColor color;
    for (;;) {
        color.setNamedColor(name);
        if (color.isValid())
            break;
        if (name.size() <= 3)
            break;
        name.chop(1);
        if (name.size() <= 3)
            break;
    }
    length = name.size();
    return color;
}

// Replaces the value of the first match of the property in a style attribute, or appends the
// declaration if there is none. With stroke and #ffffff, "stroke:red;fill:blue" becomes
// "stroke:#ffffff;fill:blue": the semicolon stays. The colon in the key keeps "fill" from matching
// "fill-opacity".
void ZvSkinColors::styleStringSetColorValue(QString &style, const QString &property, const QString &value)
{
    const QString key = property + QLatin1Char(':');
    const int at = style.indexOf(key);
    if (at < 0) {
        style += QStringLiteral("; ") + key + value;
        return;
    }
    const int from = at + key.size();
    const int end = style.indexOf(QLatin1Char(';'), from);
    if (end < 0)
        style.replace(from, style.size() - from, value);
    else
        style.replace(from, end - from, value);
}

// One walk serves both directions: with write off it adds the colours found to the collection,
// with write on it puts the collection's new colours into the document. The result tells whether a
// colour really changed.
bool ZvSkinColors::parseXmlDocument(QDomDocument doc, QSharedPointer<SkinElement> element, bool write)
{
    return traverseXmlNode(doc, doc.documentElement(), element, write, false);
}

// Outside an export, entries with a changed colour apply. In an export the list of element ids
// decides instead, where "*" stands for all elements, so an unchanged colour can apply too;
// without an element only "*" can match.
bool ZvSkinColors::entryApplies(const ZvSkinColor *color, const QSharedPointer<SkinElement> &element) const
{
    if (!forExport)
        return color->newColor != color->originalColor;
    return color->externalizedElementIds.contains(QStringLiteral("*")) ||
           (element && color->externalizedElementIds.contains(element->id));
}

// Scans the text of a sheet from brace to brace and treats what lies between as one rule. Colours
// are matched against the text as read, and edits are gathered first and applied together at the
// end, so no entry sees the result of another.
bool ZvSkinColors::traverseStyleSheet(QDomNode node, const QSharedPointer<SkinElement> &element, bool write)
{
    const QString text = node.toElement().text();
    // Edits per position of the text as read, applied from the end so positions stay valid.
    struct Edit
    {
        int start;
        int length;
        QString text;
    };
    QList<Edit> edits;
    bool colorChanged = false;
    int pos = 0;
    for (;;) {
        const int open = text.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            break;
        // An opening brace without a closing one ends the scan; rules before it still count.
        const int close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            break;
        const QString rule = text.mid(open, close - open + 1);
        QList<int> found;
        PropertyState state[3];
        int colorStart[3] = { -1, -1, -1 };
        int colorLength[3] = { 0, 0, 0 };
        OpacityText opacity[3];
        for (int p = 0; p < 3; ++p) {
            // Despite its name, colon is where the property name starts; adding the name's length
            // gives the place of the colon itself, which the read functions expect.
            const int colon = rule.indexOf(QLatin1String(colorNames[p]) + QLatin1Char(':'));
            if (colon >= 0) {
                int start = 0;
                int length = 0;
                const QColor color = readColorText(rule, colon + int(qstrlen(colorNames[p])), start, length);
                // A value that names no colour, such as none or a paint server, leaves the
                // property out of found, so it is neither listed nor edited.
                if (color.isValid()) {
                    state[p].setRgb(color);
                    // Positions in the rule are shifted by open to become positions in the whole
                    // sheet, which the edits need.
                    colorStart[p] = open + start;
                    colorLength[p] = length;
                    found.append(p);
                }
            }
            const int opacityColon = rule.indexOf(QLatin1String(opacityNames[p]) + QLatin1Char(':'));
            if (opacityColon >= 0) {
                opacity[p] = readOpacity(rule, opacityColon + int(qstrlen(opacityNames[p])));
                opacity[p].start += open;
                if (opacity[p].numeric)
                    state[p].alpha = clampedAlpha(opacity[p].value);
            }
        }
        if (!write) {
            for (int p : qAsConst(found))
                addSkinColor(new ZvSkinColor(categoryOf(p), state[p].color()));
        } else {
            // The last applicable entry of a property decides its edits.
            QMap<int, QList<Edit>> ruleEdits;
            for (const ZvSkinColor *color : qAsConst(colors)) {
                const int p = propertyOf(color->category);
                // The colour comparison includes alpha, so the same red at another opacity does
                // not match this entry.
                if (p < 0 || p >= 3 || !found.contains(p) || !entryApplies(color, element) ||
                    color->originalColor != state[p].color())
                    continue;
                QList<Edit> propertyEdits;
                propertyEdits.append({ colorStart[p], colorLength[p], color->newColor.name(QColor::HexRgb) });
                const QString alpha = alphaText(color->newColor);
                // An opacity already in the rule is always replaced, even by 1, or the old value
                // would go on dimming the new colour. A missing one is added only when the new
                // colour is translucent.
                if (opacity[p].found) {
                    propertyEdits.append({ opacity[p].start, opacity[p].length, alpha });
                } else if (color->newColor.alphaF() < 1.0f) {
                    const QString declaration = QStringLiteral("%1:%2;").arg(QLatin1String(opacityNames[p]), alpha);
                    const int colorEnd = colorStart[p] + colorLength[p];
                    int next = colorEnd;
                    // The closing brace bounds the search, so text.at(next) is a valid position
                    // afterwards. "fill:#000000;}" takes the declaration behind its semicolon, as
                    // in "fill:#ff0000;fill-opacity:0.2;}"; without a semicolon one is put in
                    // front of it.
                    while (next < close && text.at(next).isSpace())
                        ++next;
                    if (text.at(next) == QLatin1Char(';'))
                        propertyEdits.append({ next + 1, 0, declaration });
                    else
                        propertyEdits.append({ colorEnd, 0, QLatin1Char(';') + declaration });
                }
                // Inserting under the same key replaces the edits of an earlier entry; two sets
                // for one range would garble the text.
                ruleEdits.insert(p, propertyEdits);
                if (color->newColor != color->originalColor)
                    colorChanged = true;
            }
            for (const QList<Edit> &list : qAsConst(ruleEdits))
                edits.append(list);
        }
        pos = close + 1;
    }
    // Rewritten only when a colour changes: an unchanged sheet keeps its form.
    if (!colorChanged)
        return false;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start > b.start; });
    QString edited = text;
    for (const Edit &edit : qAsConst(edits))
        edited.replace(edit.start, edit.length, edit.text);
    // The text goes back as a plain text node, so a sheet read from a CDATA section does not
    // return as one.
    node.removeChild(node.firstChild());
    node.appendChild(node.ownerDocument().createTextNode(edited));
    return true;
}

// Handles one element and then its children, in document order. svgRootColoured travels downwards:
// it says that an svg element above has its own fill or stroke, so shapes below without a colour
// are not taken as black.
bool ZvSkinColors::traverseXmlNode(QDomDocument doc, QDomNode node, QSharedPointer<SkinElement> element, bool write,
                                   bool svgRootColoured)
{
    if (!node.isElement())
        return false;
    QDomElement el = node.toElement();
    bool changed = false;
    const QString tag = el.tagName();
    if (tag == QLatin1String("style") && el.hasAttribute(QStringLiteral("type")) &&
        el.attribute(QStringLiteral("type")) == QLatin1String("text/css")) {
        changed = traverseStyleSheet(node, element, write);
    } else {
        PropertyState state[propertyCount];
        QList<int> found;
        bool colorFound = false;
        bool hasClass = false;
        bool hasStyle = false;
        bool fromStyle = false;
        const bool isSvg = tag == QLatin1String("svg");
        const bool isShape = tag == QLatin1String("path") || tag == QLatin1String("rect") ||
                             tag == QLatin1String("circle") || tag == QLatin1String("ellipse") ||
                             tag == QLatin1String("polygon");
        bool rootColoured = svgRootColoured;
        const QDomNamedNodeMap attributes = el.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const QString name = attribute.name();
            const QString value = attribute.value();
            for (int p = 0; p < propertyCount; ++p) {
                if (name == QLatin1String(colorNames[p])) {
                    // A fill or stroke of none is not a colour found, so it gets no entry.
                    if (p < 2 && value == QLatin1String("none"))
                        break;
                    QColor named;
                    named.setNamedColor(value);
                    state[p].notAColor = !named.isValid();
                    // A colour attribute overwrites what the style may have given, and the style
                    // branch skips a property already found. The attribute's colour therefore wins
                    // whichever of the two is visited first, as QDomNamedNodeMap promises no
                    // order.
                    state[p].setRgb(named.isValid() ? named : QColor(Qt::black));
                    if (!found.contains(p))
                        found.append(p);
                    colorFound = true;
                    if (p < 2 && isSvg)
                        rootColoured = true;
                    break;
                }
                if (name == QLatin1String(opacityNames[p])) {
                    bool ok = false;
                    const double alpha = value.toDouble(&ok);
                    // An attribute that is no plain number, such as "50%", counts as 0, whereas in
                    // a style text without a number the alpha stays as it was.
                    state[p].alpha = ok ? clampedAlpha(alpha) : 0.0f;
                    break;
                }
            }
            if (name == QLatin1String("class")) {
                hasClass = true;
            } else if (name == QLatin1String("style")) {
                hasStyle = true;
                for (int p = 0; p < propertyCount; ++p) {
                    const QString colorKey = QLatin1String(colorNames[p]) + QLatin1Char(':');
                    const int colon = value.indexOf(colorKey);
                    if (colon >= 0 && !found.contains(p)) {
                        int start = 0;
                        int length = 0;
                        const QColor color = readColorText(value, colon + colorKey.size() - 1, start, length);
                        if (color.isValid()) {
                            state[p].setRgb(color);
                            found.append(p);
                            colorFound = true;
                            // Set for the element as a whole: one colour taken from the style
                            // sends all its writes to the style attribute.
                            fromStyle = true;
                        }
                    }
                    const QString opacityKey = QLatin1String(opacityNames[p]) + QLatin1Char(':');
                    const int opacityColon = value.indexOf(opacityKey);
                    if (opacityColon >= 0) {
                        const OpacityText opacity = readOpacity(value, opacityColon + opacityKey.size() - 1);
                        if (opacity.numeric)
                            state[p].alpha = clampedAlpha(opacity.value);
                    }
                }
            }
        }
        bool defaulted = false;
        // SVG fills a shape black when nothing says otherwise, so such a shape is listed as black.
        // A class or style may set the colour elsewhere, and a coloured root is inherited, so
        // those cases are left out.
        if (isShape && !colorFound && !hasClass && !hasStyle && !rootColoured) {
            state[0].setRgb(QColor(Qt::black));
            found.append(0);
            defaulted = true;
        }
        if (colorFound || defaulted) {
            if (!write) {
                for (int p : qAsConst(found))
                    addSkinColor(new ZvSkinColor(categoryOf(p), state[p].color()));
            } else {
                for (const ZvSkinColor *color : qAsConst(colors)) {
                    const int p = propertyOf(color->category);
                    // state holds the colours as read and is not updated by writes. With entries
                    // black to red and red to blue, a black shape therefore ends up red, not blue.
                    if (p < 0 || p >= propertyCount || !found.contains(p) || state[p].notAColor ||
                        !entryApplies(color, element) || color->originalColor != state[p].color())
                        continue;
                    const QString colorText = color->newColor.name(QColor::HexRgb);
                    const QString alpha = alphaText(color->newColor);
                    if (!fromStyle) {
                        // For a shape that was black by default this creates the fill attribute.
                        el.setAttribute(QLatin1String(colorNames[p]), colorText);
                        el.setAttribute(QLatin1String(opacityNames[p]), alpha);
                    } else {
                        // The style is fetched again for each entry, so that what earlier entries
                        // wrote into it is kept.
                        QString style = el.attribute(QStringLiteral("style"));
                        styleStringSetColorValue(style, QLatin1String(colorNames[p]), colorText);
                        styleStringSetColorValue(style, QLatin1String(opacityNames[p]), alpha);
                        el.setAttribute(QStringLiteral("style"), style);
                    }
                    // An export can write an entry whose colour is unchanged; that alone does not
                    // report the document as changed.
                    if (color->newColor != color->originalColor)
                        changed = true;
                }
            }
        }
        svgRootColoured = rootColoured;
    }
    // The recursion alters a child's own attributes and content, not its place among its siblings,
    // so nextSibling stays valid while writing.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (traverseXmlNode(doc, child, element, write, svgRootColoured))
            changed = true;
    }
    return changed;
}
