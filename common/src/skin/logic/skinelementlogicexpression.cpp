/*
 * Holds a list of conditions with the value they lead to, and turns the present state of an
 * element or variable into the text form of such a value. The block constructor calls
 * defaultValue, which picks the source by property and formats it with the helpers at the top.
 * Inside a value "/" separates the parts of a pair or a colour and "|" separates list entries, so
 * the helpers have to keep to these two signs. Loading and saving pass each condition its own
 * child record.
 */
#include "skin/logic/skinelementlogicexpression.h"

#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"

namespace {

// At most six significant digits, no trailing zeros.
QString shortNumber(double value) { return QString::number(value, 'g', 6); }

// Keeps trailing zeros, unlike shortNumber: 12.5 gives "12.50" here and "12.5" there.
QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

// Opaque red gives "255/0/0/255"; alpha is always written, also when it is 255.
QString colorText(const QColor &color)
{
    return QStringLiteral("%1/%2/%3/%4").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// "/" separates the two values of a pair, so a CSS text keeps none.
QString cssText(QString css) { return css.replace(QLatin1Char('/'), QLatin1Char('|')); }

// The values 5, 0, 5, 0 give "5|0|5|0"; an empty list gives an empty text.
QString joinedInts(const QList<int> &values)
{
    QStringList texts;
    for (int value : values)
        texts.append(QString::number(value));
    return texts.join(QLatin1Char('|'));
}

QString pair(const QString &first, const QString &second) { return first + QLatin1Char('/') + second; }

// CSS wins over the number. It goes through cssText because the result becomes one half of a pair:
// "calc(100% / 3)" turns into "calc(100% | 3)", which leaves the pair with a single "/".
QString positionText(bool useCss, const QString &css, SkinElementUnit unit, double offset)
{
    if (useCss)
        return cssText(css);
    return unit != ElementUnitPixels ? twoDecimals(offset) : shortNumber(offset);
}

// Takes both forms of the size, since the unit decides which one counts: the value from w() or h()
// for pixels, the stored field for other units. A stored 33.333 in another unit gives "33.33".
QString sizeText(bool useCss, const QString &css, SkinElementUnit unit, float pixels, float stored)
{
    if (useCss)
        return cssText(css);
    return unit == ElementUnitPixels ? shortNumber(pixels) : twoDecimals(stored);
}

} // namespace

// Only the block is remembered; ownerList and element stay null. defaultValue is static and works
// on its arguments alone, so it can run before the other members are initialised.
SkinElementLogicExpression::SkinElementLogicExpression(SkinElementLogicBlock *block, SkinElementLogicProperty property)
    : newValue(defaultValue(block, property))
    , ownerBlock(block)
{
}

// The list is kept as a plain pointer and the expression is not added to it; the list has to
// outlive any use of ownerList.
SkinElementLogicExpression::SkinElementLogicExpression(QList<QSharedPointer<SkinElementLogicExpression>> *list,
                                                       QSharedPointer<SkinElement> element)
    : ownerList(list)
    , element(element)
{
}

// The owner pointers still name the source's block and list, so whoever puts the copy elsewhere
// has to set them. As newValue is left out, the copy differs from a source with a non-empty value
// until the caller assigns it.
SkinElementLogicExpression::SkinElementLogicExpression(const SkinElementLogicExpression &other)
    : ownerBlock(other.ownerBlock)
    , ownerList(other.ownerList)
    , element(other.element)
    , kept(other.kept)
{
    for (const QSharedPointer<SkinElementLogicCondition> &condition : other.conditions)
        conditions.append(QSharedPointer<SkinElementLogicCondition>(new SkinElementLogicCondition(*condition)));
}

SkinElementLogicExpression::~SkinElementLogicExpression() { conditions.clear(); }

bool SkinElementLogicExpression::operator==(const SkinElementLogicExpression &other) const
{
    // The size test comes first because the loop indexes both lists with the same i. Conditions
    // are compared by position, so the same ones in another order make the expressions unequal.
    if (newValue != other.newValue || conditions.size() != other.conditions.size())
        return false;
    for (int i = 0; i < conditions.size(); ++i) {
        if (*conditions.at(i) != *other.conditions.at(i))
            return false;
    }
    return true;
}

void SkinElementLogicExpression::loadCfg(KlvConfigSkinElementLogicExpression *node, bool withValue, bool keepUnknown)
{
    SkinKeptXml::Reading reading(node, keepUnknown);
    // Without withValue the old newValue stays as it was; it is not emptied.
    if (withValue)
        newValue = node->newValue();
    loadConditions(node, keepUnknown);
    // Conditions have been read from their own records and keep their own unknown content, so
    // their record name is passed along as already handled.
    reading.keepInto(&kept, { QStringLiteral("condition") });
}

void SkinElementLogicExpression::loadConditions(KlvConfigSkinElementLogicExpression *node, bool keepUnknown)
{
    // Appends without clearing first: loading twice into one expression leaves both sets of
    // conditions in the list.
    for (KlvConfigSkinElementLogicCondition *conditionNode : qAsConst(node->conditions)) {
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition());
        condition->loadCfg(conditionNode, keepUnknown);
        conditions.append(condition);
    }
}

void SkinElementLogicExpression::saveCfg(KlvConfigSkinElementLogicExpression *node, bool withValue) const
{
    if (withValue)
        node->setNewValue(newValue);
    for (const QSharedPointer<SkinElementLogicCondition> &condition : conditions)
        condition->saveCfg(node->addChildLogicCondition());
    kept.restoreInto(node);
}

void SkinElementLogicExpression::removeCondition(int index) { conditions.removeAt(index); }

QString SkinElementLogicExpression::defaultValue(const SkinElementLogicBlock *block, SkinElementLogicProperty property)
{
    if (!block)
        return QString();
    // Has to come before the element lookup, because a variable's block has no element and would
    // otherwise end with an empty text.
    if (property == LogicPropertyVariable)
        return block->variable ? block->variable->initValue : QString();
    const QSharedPointer<SkinElement> e = block->element.toStrongRef();
    if (!e)
        return QString();
    const bool additive = block->additiveMode;
    // Either cast gives null when the element is of another class. The cases below test for that
    // and return an empty text for a property the element does not have.
    const auto *resizable = dynamic_cast<const SkinElementResizable *>(e.data());
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(e.data());
    switch (property) {
    case LogicPropertyPosition:
        // In additive mode the value is an offset, so the neutral start is zero on both axes and
        // not the current position.
        if (additive)
            return QStringLiteral("0/0");
        return pair(positionText(e->useXPosCSS(), e->xPosCSS(), e->xUnit(), e->dx()),
                    positionText(e->useYPosCSS(), e->yPosCSS(), e->yUnit(), e->dy()));
    case LogicPropertySize:
        if (!resizable)
            return QString();
        if (additive)
            return QStringLiteral("0/0");
        return pair(
            sizeText(resizable->useWidthCSS, resizable->widthCSS, resizable->wUnit, resizable->w(), resizable->width),
            sizeText(resizable->useHeightCSS, resizable->heightCSS, resizable->hUnit, resizable->h(),
                     resizable->height));
    case LogicPropertyScaling: return pair(shortNumber(e->scaleX), shortNumber(e->scaleY));
    case LogicPropertyAngle: return additive ? QStringLiteral("0/0") : shortNumber(e->angle);
    case LogicPropertyVisible: return e->visible ? QStringLiteral("true") : QStringLiteral("false");
    case LogicPropertyAlpha: return shortNumber(e->alpha);
    case LogicPropertyBackgroundColor: return box ? colorText(box->backgroundColor) : QString();
    case LogicPropertyBorderColor: {
        if (!box)
            return QString();
        if (!box->splitBorderColor)
            return colorText(box->borderColor);
        // Each colour uses "/" inside, so the colours are joined with "|": red and black give
        // "255/0/0/255|0/0/0/255", in the stored order.
        QStringList colors;
        for (const QColor &color : box->borderColorSplitValues)
            colors.append(colorText(color));
        return colors.join(QLatin1Char('|'));
    }
    case LogicPropertyBorderRadius:
        if (const auto *rectangle = dynamic_cast<const SkinElementRectangle *>(e.data())) {
            return rectangle->splitBorderRadius ? joinedInts(rectangle->borderRadiusSplitValues)
                                                : QString::number(rectangle->borderRadius);
        }
        return QString();
    case LogicPropertyImageBorderRadius:
        if (!resizable)
            return QString();
        return resizable->splitImageBorderRadius ? joinedInts(resizable->imageBorderRadiusSplitValues)
                                                 : QString::number(resizable->imageBorderRadius);
    case LogicPropertyText:
        if (const auto *text = dynamic_cast<const SkinElementText *>(e.data()))
            return text->text;
        return QString();
    case LogicPropertyTextColor:
        if (const auto *text = dynamic_cast<const SkinElementText *>(e.data()))
            return colorText(text->textColor);
        return QString();
    case LogicPropertyClonerRepeat:
        if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(e.data()))
            return shortNumber(cloner->clonerRepeat);
        return QString();
    case LogicPropertyExternalUrl:
        if (const auto *external = dynamic_cast<const SkinElementExternal *>(e.data()))
            return external->url;
        return QString();
    case LogicPropertyPdfFile:
        if (const auto *pdf = dynamic_cast<const SkinElementPdf *>(e.data()))
            return pdf->pdfFile;
        return QString();
    case LogicPropertyTabIndex: return QString::number(e->tabIndex);
    default: return QString();
    }
}
