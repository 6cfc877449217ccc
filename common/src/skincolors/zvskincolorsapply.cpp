// Writing a colour collection back into its skin, through the skin controller as one undo step.
#include "skincolors/zvskincolors.h"

#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "skincolors/zvskincolor.h"
#include "skineditor/controller/zvskincontroller.h"
#include "text/zvxmlattributeorder.h"

#include <QDomDocument>

#include <algorithm>

namespace {

// A text, external image or seekbar element that derives from SkinElementRectangle would pass the
// first cast too, so those kinds are ruled out by name. They have colour categories of their own,
// and without the exclusions a rectangle entry would recolour them as well. A new kind derived
// from the rectangle needs another exclusion here.
bool isRectangleKind(const SkinElement *e)
{
    return dynamic_cast<const SkinElementRectangle *>(e) && !dynamic_cast<const SkinElementText *>(e) &&
           !dynamic_cast<const SkinElementExternal *>(e) && !dynamic_cast<const SkinElementSeekbar *>(e);
}

// A fraction in its shortest form that reads back to the same double.
QString fraction(float value) { return QString::number(double(value), 'g', QLocale::FloatingPointShortest); }

// Compares with the entry's original colour and, when equal, writes the new one through a
// blank element of kind T that carries just that property.
template <typename T, typename Base>
void writeProperty(ZvSkinController &controller, const QSharedPointer<Skin> &skin,
                   const QSharedPointer<SkinElement> &element, const ZvSkinColor *color, QColor Base::*member,
                   SkinPropertyCodes::PropertiesElements code)
{
    // Base is deduced from the class that declares the member, while T is the concrete kind to
    // create. For a text background, Base is SkinElementAbstractRectangle and T is
    // SkinElementText.
    const Base *current = dynamic_cast<const Base *>(element.data());
    // An entry stands for one colour value, so a property holding any other colour belongs to
    // another entry and stays as it is.
    if (!current || current->*member != color->originalColor)
        return;
    // The copy is blank apart from this one member, so code has to name the same property as
    // member. It tells the controller which value of the copy counts.
    QSharedPointer<T> copy(new T(skin));
    copy.data()->*member = color->newColor;
    controller.slotModifyElement(element, copy, code);
}

} // namespace

// Property, logic block and Lottie colours are written entry by entry, then the SVG elements are
// handled once each in a second pass. Colours stay unwritten if the skin or the controller is
// already gone.
void ZvSkinColors::applyColors()
{
    // Both are held weakly by the collection. The strong references keep them alive until the undo
    // step is closed.
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!owner || !control)
        return;
    // The list is a snapshot of the pointers, so the loops don't depend on the map staying
    // unchanged while the controller works. The entries themselves are not copied.
    const QList<ZvSkinColor *> entries = colors.values();
    // In the editor only changed colours are written: with none there is no step at all.
    if (!forExport && std::none_of(entries.cbegin(), entries.cend(), [](const ZvSkinColor *color) {
            // A changed master entry does not count, because the loop below skips master entries
            // too and the step would stay empty.
            return color->category != ColorCategoryMaster && color->newColor != color->originalColor;
        }))
        return;
    // From here on the function must reach slotEndUndoMacro, so there is no return between the two
    // calls. An export opens the step even if nothing turns out to need writing.
    control->slotBeginUndoMacro(tr("Colorize Elements"));
    for (ZvSkinColor *color : entries) {
        if (color->category == ColorCategoryMaster)
            continue;
        // An export goes on with unchanged colours as well, since a Lottie reference must be
        // replaced by a value even if the colour was never edited.
        if (!forExport && color->newColor == color->originalColor)
            continue;
        // Only the elements in scope are written; allElements, which holds the whole skin, is not
        // used here.
        for (const QSharedPointer<SkinElement> &element : qAsConst(elements)) {
            const bool lottie = dynamic_cast<SkinElementLottie *>(element.data());
            if (forExport) {
                // An id of "*" exposes the colour for every element; otherwise the element's own
                // id must be listed.
                const bool covered = color->externalizedElementIds.contains(QStringLiteral("*")) ||
                                     color->externalizedElementIds.contains(element->id);
                // A Lottie element passes without being listed, because it names the colour by
                // title inside its animation data. writeLottieReference does nothing if that title
                // does not occur.
                if (!covered && !lottie)
                    continue;
                if (covered && !lottie)
                    writeCategory(element, color);
            } else if (!lottie) {
                writeCategory(element, color);
            }
            if (lottie)
                writeLottieReference(element, color);
        }
    }
    // SVG data is handled per element and not per entry, as one parse of a document replaces the
    // colours of all applicable entries. Inside the entry loop each document would be parsed and
    // written again for every colour.
    for (const QSharedPointer<SkinElement> &element : qAsConst(elements)) {
        if (dynamic_cast<SkinElementSvg *>(element.data()))
            writeSvgStates(element);
    }
    control->slotEndUndoMacro();
}

// The category picks the property and the element's kind decides whether it applies. A pair that
// does not match is the normal case and does nothing, since applyColors offers an entry to
// elements of any kind but Lottie.
void ZvSkinColors::writeCategory(const QSharedPointer<SkinElement> &element, ZvSkinColor *color)
{
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!owner || !control)
        return;
    ZvSkinController &c = *control;
    SkinElement *e = element.data();
    using namespace SkinPropertyCodes;
    // The kind is worked out once here, and each case below tests the flag that belongs to its
    // category.
    const bool rectangle = isRectangleKind(e);
    const bool text = dynamic_cast<SkinElementText *>(e);
    const bool area = dynamic_cast<SkinElementScrollarea *>(e);
    const bool external = dynamic_cast<SkinElementExternal *>(e);
    const bool seekbar = dynamic_cast<SkinElementSeekbar *>(e);
    switch (color->category) {
    case ColorCategoryRectangleBackground:
        if (rectangle)
            writeProperty<SkinElementRectangle>(c, owner, element, color,
                                                &SkinElementAbstractRectangle::backgroundColor, ElementBackgroundColor);
        break;
    case ColorCategoryRectangleBorder:
        if (rectangle)
            writeProperty<SkinElementRectangle>(c, owner, element, color, &SkinElementAbstractRectangle::borderColor,
                                                ElementBorderColor);
        break;
    // The logic block categories reuse the same logic property for several kinds:
    // LogicPropertyBackgroundColor also serves text, scroll areas, external images and
    // seekbar-free cases below. Only the kind test keeps a rectangle entry from changing the logic
    // block of, say, a text element.
    case ColorCategoryRectangleBackgroundLb:
        if (rectangle)
            modifyLogicBlock(element, LogicPropertyBackgroundColor, color);
        break;
    case ColorCategoryRectangleBorderLb:
        if (rectangle)
            modifyLogicBlock(element, LogicPropertyBorderColor, color);
        break;
    // Member and property code are the same as for a rectangle background, but the category is
    // separate. A red used behind both rectangles and texts is thus two entries, and changing one
    // leaves the other alone.
    case ColorCategoryTextBackground:
        if (text)
            writeProperty<SkinElementText>(c, owner, element, color, &SkinElementAbstractRectangle::backgroundColor,
                                           ElementBackgroundColor);
        break;
    case ColorCategoryTextBorder:
        if (text)
            writeProperty<SkinElementText>(c, owner, element, color, &SkinElementAbstractRectangle::borderColor,
                                           ElementBorderColor);
        break;
    case ColorCategoryTextText:
        if (text)
            writeProperty<SkinElementText>(c, owner, element, color, &SkinElementText::textColor, ElementTextColor);
        break;
    case ColorCategoryTextBackgroundLb:
        if (text)
            modifyLogicBlock(element, LogicPropertyBackgroundColor, color);
        break;
    case ColorCategoryTextBorderLb:
        if (text)
            modifyLogicBlock(element, LogicPropertyBorderColor, color);
        break;
    case ColorCategoryTextTextLb:
        if (text)
            modifyLogicBlock(element, LogicPropertyTextColor, color);
        break;
    case ColorCategoryScrollAreaBackground:
        if (area)
            writeProperty<SkinElementScrollarea>(
                c, owner, element, color, &SkinElementAbstractRectangle::backgroundColor, ElementBackgroundColor);
        break;
    case ColorCategoryScrollAreaBorder:
        if (area)
            writeProperty<SkinElementScrollarea>(c, owner, element, color, &SkinElementAbstractRectangle::borderColor,
                                                 ElementBorderColor);
        break;
    case ColorCategoryScrollAreaScrollbarsBackground:
        if (area)
            writeProperty<SkinElementScrollarea>(c, owner, element, color, &SkinElementScrollarea::scrollbarBackground,
                                                 ElementScrollbarBackground);
        break;
    case ColorCategoryScrollAreaScrollbarsForeground:
        if (area)
            writeProperty<SkinElementScrollarea>(c, owner, element, color, &SkinElementScrollarea::scrollbarForeground,
                                                 ElementScrollbarForeground);
        break;
    case ColorCategoryScrollAreaScrollbarsCorner:
        if (area)
            writeProperty<SkinElementScrollarea>(c, owner, element, color, &SkinElementScrollarea::scrollbarsCorner,
                                                 ElementScrollbarsCorner);
        break;
    case ColorCategoryScrollAreaBackgroundLb:
        if (area)
            modifyLogicBlock(element, LogicPropertyBackgroundColor, color);
        break;
    case ColorCategoryScrollAreaBorderLb:
        if (area)
            modifyLogicBlock(element, LogicPropertyBorderColor, color);
        break;
    case ColorCategoryExternalImageBackground:
        if (external)
            writeProperty<SkinElementExternal>(c, owner, element, color, &SkinElementAbstractRectangle::backgroundColor,
                                               ElementBackgroundColor);
        break;
    case ColorCategoryExternalImageBorder:
        if (external)
            writeProperty<SkinElementExternal>(c, owner, element, color, &SkinElementAbstractRectangle::borderColor,
                                               ElementBorderColor);
        break;
    case ColorCategoryExternalImageBackgroundLb:
        if (external)
            modifyLogicBlock(element, LogicPropertyBackgroundColor, color);
        break;
    case ColorCategoryExternalImageBorderLb:
        if (external)
            modifyLogicBlock(element, LogicPropertyBorderColor, color);
        break;
    case ColorCategorySeekbarBackground:
        if (seekbar)
            writeProperty<SkinElementSeekbar>(c, owner, element, color, &SkinElementAbstractRectangle::backgroundColor,
                                              ElementBackgroundColor);
        break;
    case ColorCategorySeekbarBorder:
        if (seekbar)
            writeProperty<SkinElementSeekbar>(c, owner, element, color, &SkinElementAbstractRectangle::borderColor,
                                              ElementBorderColor);
        break;
    case ColorCategorySeekbarPlayback:
        if (seekbar)
            writeProperty<SkinElementSeekbar>(c, owner, element, color, &SkinElementSeekbar::playbackProgressColor,
                                              ElementPlaybackProgressColor);
        break;
    case ColorCategorySeekbarDownload:
        if (seekbar)
            writeProperty<SkinElementSeekbar>(c, owner, element, color, &SkinElementSeekbar::downloadProgressColor,
                                              ElementDownloadProgressColor);
        break;
    case ColorCategorySeekbarPlayhead:
        if (seekbar)
            writeProperty<SkinElementSeekbar>(c, owner, element, color, &SkinElementSeekbar::playheadColor,
                                              ElementPlayheadColor);
        break;
    default:
        // Master, the map categories and the SVG categories (written by the SVG pass).
        break;
    }
}

// Unlike the other writers this one does not compare with the original colour: it looks for the
// entry's title in the animation data and puts the new colour in its place.
void ZvSkinColors::writeLottieReference(const QSharedPointer<SkinElement> &element, ZvSkinColor *color)
{
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    const SkinElementLottie *lottie = dynamic_cast<const SkinElementLottie *>(element.data());
    if (!owner || !control || !lottie)
        return;
    QString data = QString::fromUtf8(lottie->animationData);
    // For the title Accent the text searched for is {<zvColor['Accent']>}. The match is exact,
    // including case and spaces.
    const QString reference = QStringLiteral("{<zvColor['%1']>}").arg(color->externalizedTitle);
    // Leaving here keeps elements that don't use this title out of the undo step.
    if (!data.contains(reference))
        return;
    const QColor &c = color->newColor;
    // The channels become fractions from 0 to 1 in the order red, green, blue, alpha, so opaque
    // red gives [1,0,0,1].
    const QString value = QStringLiteral("[%1,%2,%3,%4]")
                              .arg(fraction(c.redF()), fraction(c.greenF()), fraction(c.blueF()), fraction(c.alphaF()));
    // Every occurrence is replaced, and the reference is gone from the data afterwards. A later
    // change of the colour finds nothing to replace in this element.
    data.replace(reference, value);
    QSharedPointer<SkinElementLottie> copy(new SkinElementLottie(owner));
    copy->animationData = data.toUtf8();
    // The copy starts blank, so the source file is carried over along with the new data.
    copy->animationSourceFile = lottie->animationSourceFile;
    control->slotModifyElement(element, copy, SkinPropertyCodes::ElementLottieData);
}

// Each state of the SVG is parsed, recoloured and written on its own, so a state that fails to
// parse or has no applicable colour does not hold up the others.
void ZvSkinColors::writeSvgStates(const QSharedPointer<SkinElement> &element)
{
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    const SkinElementSvg *svg = dynamic_cast<const SkinElementSvg *>(element.data());
    if (!owner || !control || !svg)
        return;
    // One row per state: where its data lives in the element and which property code reports a
    // change of it. The two must belong together.
    struct State
    {
        QByteArray SkinElementSvg::*data;
        SkinPropertyCodes::PropertiesElements code;
        // False skips a state without data before parsing; true lets it go on to setContent in any
        // case.
        bool always;
    };
    const State states[] = { { &SkinElementSvg::normalSvg, SkinPropertyCodes::ElementSvgNormal, true },
                             { &SkinElementSvg::overSvg, SkinPropertyCodes::ElementSvgOver, false },
                             { &SkinElementSvg::activeSvg, SkinPropertyCodes::ElementSvgActive, false } };
    for (const State &state : states) {
        // Holds the bytes from before the change, which are needed for the comparison after
        // writing.
        const QByteArray current = svg->*state.data;
        if (!state.always && current.isEmpty())
            continue;
        QDomDocument doc;
        // Namespace processing is off, so a prefixed name such as xlink:href stays one plain name.
        // Data that is not well-formed XML is left untouched.
        if (!doc.setContent(current, false))
            continue;
        // A state is replaced only when a colour in it changed: a rewrite for form alone
        // would drop its source-file link and preview.
        if (!parseXmlDocument(doc, element, true))
            continue;
        // QDom does not keep attributes in their source order, so the text goes through
        // zvSortXmlAttributes before it is compared and stored.
        const QByteArray written = zvSortXmlAttributes(doc.toByteArray(1));
        if (written == current)
            continue;
        // Only this state's data is set in the copy, so an element with several changed states
        // gets one modification for each, all within the step opened by applyColors.
        QSharedPointer<SkinElementSvg> copy(new SkinElementSvg(owner));
        copy.data()->*state.data = written;
        control->slotModifyElement(element, copy, state.code);
    }
}

// Works on the blocks of one logic property and looks at each expression's value, so a block can
// hold colours of several entries and only the matching ones change.
void ZvSkinColors::modifyLogicBlock(QSharedPointer<SkinElement> element, SkinElementLogicProperty property,
                                    ZvSkinColor *color)
{
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!control || !element || !color)
        return;
    // A copy of the list, so that the loop does not depend on the element's own list while the
    // controller modifies the element.
    const QList<QSharedPointer<SkinElementLogicBlock>> blocks = element->logicBlocks;
    for (const QSharedPointer<SkinElementLogicBlock> &block : blocks) {
        if (!block || block->logicProperty != property)
            continue;
        // The controller is given a new block object in place of the element's current one.
        QSharedPointer<SkinElementLogicBlock> copy(new SkinElementLogicBlock(*block));
        for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(copy->expressions)) {
            const QColor found = getLogicBlockExpressionColor(expression);
            // A value without exactly four parts gives an invalid colour and is passed over. The
            // comparison is made on the parsed colour, not on the text.
            if (!found.isValid() || found != color->originalColor)
                continue;
            const QColor &c = color->newColor;
            // Writes the form that getLogicBlockExpressionColor reads, with integer channels from
            // 0 to 255 and alpha last. Half-transparent blue with alpha 128 becomes 0/0/255/128.
            expression->newValue =
                QStringLiteral("%1/%2/%3/%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
            control->slotModifyLogicBlockOfElement(element, copy);
        }
    }
}
