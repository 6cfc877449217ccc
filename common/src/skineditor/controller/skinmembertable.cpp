/*
 * Maps each property code to a row of functions that read, write, copy and compare the matching
 * members of an element. The member templates derive these functions from member pointers, and a
 * row may add an apply function where a plain copy is not enough, as when a unit change converts a
 * size. In apply and copy the new value arrives inside a second element, the source, and the
 * target takes it from there. The table is built on the first lookup; skinMemberRow then finds a
 * row by code and applyTo runs its apply, or its copy if it has none.
 */
#include "skineditor/controller/skinmembertable.h"

#include "skin/elements/skinelementabstractrectangle.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"

#include <array>
#include <cmath>
#include <type_traits>

using namespace SkinPropertyCodes;

namespace {

using Code = SkinPropertyCodes::PropertiesElements;
using Apply = std::function<void(SkinModel2 &, SkinElement &, const SkinElement &)>;

// Row flags combine with |, as in M | W for the element id; 0 sets neither.
constexpr int M = SkinMemberRow::Merges;
constexpr int W = SkinMemberRow::Warns;

// Enums travel as int and other values under their own type. fromVariant has to mirror this, or a
// value would not survive the way there and back.
template <typename V> QVariant toVariant(const V &value)
{
    if constexpr (std::is_enum_v<V>)
        return int(value);
    else
        return QVariant::fromValue(value);
}

// A variant that cannot be converted gives a default value, not an error: 0 cast to the enum, or
// an empty V.
template <typename V> V fromVariant(const QVariant &value)
{
    if constexpr (std::is_enum_v<V>)
        return V(value.toInt());
    else
        return value.value<V>();
}

// The kind part of a row: kind check and carrier.
template <typename T> SkinMemberRow kindRow(Code code, int flags)
{
    // Sets only what depends on the kind; the caller still has to add copy and same. T must be a
    // concrete class that can be constructed from a skin, since the carrier creates one.
    SkinMemberRow row;
    row.code = code;
    row.flags = flags;
    // For SkinElement itself the check holds for every element; for any other T a class derived
    // from T passes too, so a row for an image also holds for a button if that derives from it.
    row.holds = [](const SkinElement &e) {
        if constexpr (std::is_same_v<T, SkinElement>)
            return true;
        else
            return dynamic_cast<const T *>(&e) != nullptr;
    };
    // The new element is of kind T, so it passes the cast that copy makes on its source. The
    // shared pointer owns it.
    row.carrier = [](const QSharedPointer<Skin> &skin) { return SkinElementSPtr(new T(skin)); };
    return row;
}

// A row of one member of kind T, or of several that travel together (read and written through
// the first, copied and compared all together).
template <typename T, typename V, typename... More>
SkinMemberRow member(Code code, int flags, V T::*first, More T::*...more)
{
    // Each function casts to T itself, so calling it with an element of another kind is allowed:
    // read gives an invalid variant, write and copy do nothing, and same is false.
    SkinMemberRow row = kindRow<T>(code, flags);
    row.read = [first](const SkinElement &e) {
        const auto *element = dynamic_cast<const T *>(&e);
        return element ? toVariant(element->*first) : QVariant();
    };
    // Sets the first member alone. The members that travel with it keep their values, and the
    // row's apply does not run, so nothing is converted here.
    row.write = [first](SkinElement &e, const QVariant &value) {
        if (auto *element = dynamic_cast<T *>(&e))
            element->*first = fromVariant<V>(value);
    };
    // For ElementKeyCode this copies keyCode and then keyText. With no further members the fold is
    // empty and only the first is copied.
    row.copy = [first, more...](SkinElement &to, const SkinElement &from) {
        auto *target = dynamic_cast<T *>(&to);
        const auto *source = dynamic_cast<const T *>(&from);
        if (!target || !source)
            return;
        target->*first = source->*first;
        ((target->*more = source->*more), ...);
    };
    // Equal only if every member of the row matches, so a changed keyText under the same keyCode
    // counts as a difference. Values compare with ==, without any tolerance for floats.
    row.same = [first, more...](const SkinElement &a, const SkinElement &b) {
        const auto *left = dynamic_cast<const T *>(&a);
        const auto *right = dynamic_cast<const T *>(&b);
        return left && right && left->*first == right->*first && ((left->*more == right->*more) && ...);
    };
    return row;
}

// The same row with an apply of its own. Read, write, copy and same still cover just the listed
// members, so whatever else apply changes in the target is not seen by them.
template <typename T, typename V, typename... More>
SkinMemberRow member(Code code, int flags, Apply apply, V T::*first, More T::*...more)
{
    SkinMemberRow row = member<T>(code, flags, first, more...);
    row.apply = std::move(apply);
    return row;
}

// Both of kind T, or nothing.
template <typename T> bool bothOf(SkinElement &to, const SkinElement &from, T *&target, const T *&source)
{
    // Both pointers are set even when the result is false, and either may then be null, so callers
    // must return before using them.
    target = dynamic_cast<T *>(&to);
    source = dynamic_cast<const T *>(&from);
    return target && source;
}

// One picture of an image or button takes every value of the copy's picture of that state.
SkinMemberRow picture(Code code, int flags, int index, bool buttonsOnly)
{
    // The index picks the state's picture: pictureRows passes 0 for normal, 1 for over and 2 for
    // active. The row sets no read and no write, since a picture does not travel as a variant
    // here.
    SkinMemberRow row = kindRow<SkinElementImage>(code, flags);
    // Only a button has the pictures of the other states.
    if (buttonsOnly)
        row.carrier = [](const QSharedPointer<Skin> &skin) { return SkinElementSPtr(new SkinElementButton(skin)); };
    // Copies into the target's existing picture object instead of sharing the source's pointer.
    // Sharing it would tie the two elements together, and a later change to one picture would show
    // in both.
    row.copy = [index, buttonsOnly](SkinElement &to, const SkinElement &from) {
        SkinElementImage *target = nullptr;
        const SkinElementImage *source = nullptr;
        if (!bothOf(to, from, target, source))
            return;
        // For the over and active states both sides must be buttons; a plain image on either side
        // leaves the target as it is.
        if (buttonsOnly && (!dynamic_cast<SkinElementButton *>(&to) || !dynamic_cast<const SkinElementButton *>(&from)))
            return;
        // A picture missing at this index comes back as a null pointer, and then nothing is
        // copied.
        const QSharedPointer<ZvSkinImage> given = source->images.value(index);
        QSharedPointer<ZvSkinImage> own = target->images.value(index);
        if (given && own)
            own->clone(given.data());
    };
    // Pictures are never reported as equal, so a caller that compares before it applies sees a
    // change each time.
    row.same = [](const SkinElement &, const SkinElement &) { return false; };
    return row;
}

// Halves away from zero, as every unit conversion of the panel rounds.
float roundedAway(double value) { return float(std::round(value)); }

// A width or height unit change converts the value; over a side of 0 only the unit changes.
void changeSizeUnit(SkinElementResizable &target, SkinElementUnit unit, bool horizontal)
{
    // Held by reference, so the assignment below changes the target's own unit.
    SkinElementUnit &current = horizontal ? target.wUnit : target.hUnit;
    // Stops a second conversion of the same value: 200 pixels of 800 become 25 percent, and
    // converting that again would give 3.125.
    if (current == unit)
        return;
    // Set before the early returns, so the unit changes even when the number cannot be converted,
    // and it is already the new one when setW or setH runs.
    current = unit;
    if (unit == ElementUnitRawCss)
        return;
    // A reference of 0 would divide by zero on the way to percent and wipe the size on the way
    // back, and an infinite or NaN one would spoil it both ways. The number then stays as it was.
    const double reference = horizontal ? target.referenceWidth() : target.referenceHeight();
    if (reference == 0 || !std::isfinite(reference))
        return;
    const double value = horizontal ? target.width : target.height;
    // With a reference of 800, a width of 200 becomes 25 percent, and 25 percent becomes 200
    // again. Percentages keep their fraction; the other direction rounds to whole numbers, so 12.5
    // percent of 500 is 62.5 and gives 63.
    const float converted =
        unit == ElementUnitPercent ? float(value / reference * 100.0) : roundedAway(value * reference / 100.0);
    if (horizontal)
        target.setW(converted, true);
    else
        target.setH(converted, true);
}

// The source supplies only the new unit. The number that is converted is the target's own width or
// height.
Apply sizeUnit(bool horizontal)
{
    return [horizontal](SkinModel2 &, SkinElement &to, const SkinElement &from) {
        SkinElementResizable *target = nullptr;
        const SkinElementResizable *source = nullptr;
        if (bothOf(to, from, target, source))
            changeSizeUnit(*target, horizontal ? source->wUnit : source->hUnit, horizontal);
    };
}

// The scroll area's inner size follows a unit change, unless either unit is raw CSS or auto.
Apply innerUnit(bool horizontal)
{
    // Unlike sizeUnit, the reference is the scroll area's own width or height, not that of its
    // surroundings.
    return [horizontal](SkinModel2 &, SkinElement &to, const SkinElement &from) {
        SkinElementScrollarea *target = nullptr;
        const SkinElementScrollarea *source = nullptr;
        if (!bothOf(to, from, target, source))
            return;
        const SkinElementUnit unit = horizontal ? source->innerWidthUnit : source->innerHeightUnit;
        SkinElementUnit &current = horizontal ? target->innerWidthUnit : target->innerHeightUnit;
        float &inner = horizontal ? target->innerWidth : target->innerHeight;
        const double side = horizontal ? target->width : target->height;
        // An unchanged unit needs no conversion, raw CSS and auto have no number to convert from
        // or to, and a side of 0 would be a division by zero.
        const bool keepValue = current == unit || current == ElementUnitRawCss || current == ElementUnitAuto ||
                               unit == ElementUnitRawCss || unit == ElementUnitAuto || side == 0;
        // For a side of 400, an inner size of 600 becomes 150 percent, and 150 percent becomes 600
        // again. The reference into the target is written directly, without a setter.
        if (!keepValue)
            inner = unit == ElementUnitPercent ? float(inner / side * 100.0) : roundedAway(inner * side / 100.0);
        // Assigned last because keepValue and the conversion depend on the old unit, and also when
        // the number is kept.
        current = unit;
    };
}

// Rejects NaN, infinity, 0 and negative ratios. side divides by the ratio to get a height, so a 0
// let through would give an infinite result that must not be cast to int.
bool usableRatio(float ratio) { return std::isfinite(ratio) && ratio > 0; }

// A width or height in pixels; with the aspect ratio locked, the other side follows.
Apply side(bool horizontal)
{
    // The apply of ElementWidth and ElementHeight. The row's copy sets the one member only, so the
    // other side follows only through here.
    return [horizontal](SkinModel2 &document, SkinElement &to, const SkinElement &from) {
        SkinElementResizable *target = nullptr;
        const SkinElementResizable *source = nullptr;
        if (!bothOf(to, from, target, source))
            return;
        // The lock is a setting of the document, while the ratio comes from the source element,
        // not from the target.
        const bool follow = document.aspectRatioLocked && usableRatio(source->aspectRatio);
        if (horizontal) {
            // The new side is set first and read back through w() for the other one. With w() at
            // 300 and a ratio of 1.5 the height becomes 200; the cast drops fractions, so 100
            // gives 66, not 67.
            target->setW(source->width, true);
            if (follow)
                target->setHInPixel(int(target->w() / source->aspectRatio));
        } else {
            // The other way round the ratio multiplies: an h() of 200 at 1.5 gives a width of 300.
            target->setH(source->height, true);
            if (follow)
                target->setWInPixel(int(target->h() * source->aspectRatio));
        }
    };
}

// The split switch of a value: on, the four sides start from the single value; off, the
// single value becomes the first side's.
template <typename T, typename V> Apply splitSwitch(bool T::*mode, V T::*single, QList<V> T::*split)
{
    // Takes only the switch from the source; the values come from the target itself. A single
    // value of 4 becomes 4, 4, 4, 4 when switched on, replacing any sides set earlier. Switched
    // off, sides of 2, 4, 6, 8 give a single value of 2 and the list stays. An empty list leaves
    // the single value alone, since first() needs an entry.
    return [mode, single, split](SkinModel2 &, SkinElement &to, const SkinElement &from) {
        T *target = nullptr;
        const T *source = nullptr;
        if (!bothOf(to, from, target, source))
            return;
        target->*mode = source->*mode;
        if (target->*mode)
            target->*split = QList<V>{ target->*single, target->*single, target->*single, target->*single };
        else if (!(target->*split).isEmpty())
            target->*single = (target->*split).first();
    };
}

// The element keeps its offsets from the anchor while its border changes.
Apply keepingOffsets(Apply change)
{
    // Wraps another apply: the offsets are noted, the change runs, and the noted offsets are
    // written straight back to the members. If either element is not a rectangle kind, the wrapped
    // change does not run at all.
    return [change](SkinModel2 &document, SkinElement &to, const SkinElement &from) {
        auto *rectangle = dynamic_cast<SkinElementAbstractRectangle *>(&to);
        if (!rectangle || !dynamic_cast<const SkinElementAbstractRectangle *>(&from))
            return;
        const double dx = rectangle->m_dx;
        const double dy = rectangle->m_dy;
        change(document, to, from);
        rectangle->m_dx = dx;
        rectangle->m_dy = dy;
    };
}

// A safe-area container fills its parent.
void applySafeArea(SkinModel2 &, SkinElement &to, const SkinElement &from)
{
    SkinElementContainer *container = nullptr;
    const SkinElementContainer *source = nullptr;
    if (!bothOf(to, from, container, source))
        return;
    // Switching the safe area off changes only this flag; the container keeps the size and place
    // that it has.
    container->useSafeArea = source->useSafeArea;
    if (!container->useSafeArea)
        return;
    // The CSS sizes are switched off and the units set to percent before the sizes are given, so
    // that 100 means the full parent and not 100 pixels.
    container->useWidthCSS = false;
    container->useHeightCSS = false;
    container->wUnit = ElementUnitPercent;
    container->hUnit = ElementUnitPercent;
    container->setW(100);
    container->setH(100);
    container->setX(0);
    container->setY(0);
}

// The repeat unit follows the direction: rows run horizontally, columns vertically.
void applyClonerDirection(SkinModel2 &, SkinElement &to, const SkinElement &from)
{
    SkinElementCloner *cloner = nullptr;
    const SkinElementCloner *source = nullptr;
    if (!bothOf(to, from, cloner, source))
        return;
    // Only a unit that contradicts the new direction is swapped: rows turn into columns for
    // vertical, columns into rows for horizontal. Any other repeat unit stays. The unit looked at
    // is the target's, not the source's.
    cloner->clonerDirection = source->clonerDirection;
    if (cloner->clonerRepeatUnit == ElementUnitRows && cloner->clonerDirection == ElementDirectionVertical)
        cloner->clonerRepeatUnit = ElementUnitColumns;
    else if (cloner->clonerRepeatUnit == ElementUnitColumns && cloner->clonerDirection == ElementDirectionHorizontal)
        cloner->clonerRepeatUnit = ElementUnitRows;
}

// Another video type starts from an empty source.
void applyVideoType(SkinModel2 &, SkinElement &to, const SkinElement &from)
{
    SkinElementVideo *video = nullptr;
    const SkinElementVideo *source = nullptr;
    if (!bothOf(to, from, video, source))
        return;
    // The file or URL, the id and the poster belong to the former type, so all three are emptied
    // along with the change. The clearing does not depend on whether the type differs.
    video->videoType = source->videoType;
    video->fileOrUrl.clear();
    video->videoId.clear();
    video->posterFile.clear();
}

using E = SkinElement;
using R = SkinElementResizable;
using AR = SkinElementAbstractRectangle;
using Rect = SkinElementRectangle;
using T = SkinElementText;
using I = SkinElementImage;
using Svg = SkinElementSvg;
using X = SkinElementExternal;
using SA = SkinElementScrollarea;
using C = SkinElementCloner;
using Tm = SkinElementTimer;
using V = SkinElementVideo;
using Sb = SkinElementSeekbar;
using P = SkinElementPdf;
using L = SkinElementLottie;
using Co = SkinElementCode;
using H = SkinElementHotspot;
using Mk = SkinElementMarker;

// The members every element has, its size and its place.
std::vector<SkinMemberRow> elementRows()
{
    // Rows of E hold for every element, rows of R only for resizable ones. Position, position
    // units and anchor go through the element's setters instead of a plain copy: ElementX reads
    // xValue as its value, but apply hands the source's rx() to setDx. The cursor travels with
    // handCursor and the key code with its text, so neither pair can come apart in a copy. The
    // order of the rows is free, as lookups go by code.
    return {
        member<E>(ElementId, M | W, &E::id),
        member<E>(ElementHighlightColor, 0, &E::highlightColor),
        member<E>(
            ElementX, M, [](SkinModel2 &, SkinElement &to, const SkinElement &from) { to.setDx(from.rx()); },
            &E::xValue),
        member<E>(
            ElementY, M, [](SkinModel2 &, SkinElement &to, const SkinElement &from) { to.setDy(from.ry()); },
            &E::yValue),
        member<E>(ElementXPosCss, M, &E::m_xPosCSS),
        member<E>(ElementYPosCss, M, &E::m_yPosCSS),
        member<E>(ElementUseXPosCss, 0, &E::m_useXPosCSS),
        member<E>(ElementUseYPosCss, 0, &E::m_useYPosCSS),
        member<E>(
            ElementXUnit, 0,
            [](SkinModel2 &, SkinElement &to, const SkinElement &from) { to.changeXUnit(from.xUnit()); }, &E::m_xUnit),
        member<E>(
            ElementYUnit, 0,
            [](SkinModel2 &, SkinElement &to, const SkinElement &from) { to.changeYUnit(from.yUnit()); }, &E::m_yUnit),
        member<E>(
            ElementAnchor, 0, [](SkinModel2 &, SkinElement &to, const SkinElement &from) { to.setAnchor(from.anchor); },
            &E::anchor),
        member<R>(ElementWidth, M, side(true), &R::width),
        member<R>(ElementHeight, M, side(false), &R::height),
        member<R>(ElementWidthCss, M, &R::widthCSS),
        member<R>(ElementHeightCss, M, &R::heightCSS),
        member<R>(ElementUseWidthCss, 0, &R::useWidthCSS),
        member<R>(ElementUseHeightCss, 0, &R::useHeightCSS),
        member<R>(ElementWidthUnit, 0, sizeUnit(true), &R::wUnit),
        member<R>(ElementHeightUnit, 0, sizeUnit(false), &R::hUnit),
        member<E>(ElementScaleX, M, &E::scaleX),
        member<E>(ElementScaleY, M, &E::scaleY),
        member<E>(ElementCenter, M, &E::center),
        member<E>(ElementAngle, M, &E::angle),
        member<E>(ElementVisible, M, &E::visible),
        member<E>(ElementAlpha, M, &E::alpha),
        member<E>(ElementCursor, 0, &E::cursor, &E::handCursor),
        member<R>(ElementMask, M, &R::mask),
        member<SkinElementContainer>(ElementUseSafeArea, 0, applySafeArea, &SkinElementContainer::useSafeArea),
        member<E>(ElementZIndex, M, &E::zIndex),
        member<E>(ElementPermeable, 0, &E::permeable),
        member<E>(ElementHotspotProxy, M, &E::hotspotProxy),
        member<E>(ElementCssClasses, M, &E::cssClasses),
        member<E>(ElementCssStyles, M, &E::cssStyles),
        member<E>(ElementCssStylesInner, M, &E::cssStylesInner),
        member<E>(ElementKeyCode, M, &E::keyCode, &E::keyText),
        member<E>(ElementNoTranslation, 0, &E::noTranslation),
        member<E>(ElementTabIndex, M, &E::tabIndex),
        member<E>(ElementAriaLabel, 0, &E::ariaLabel),
        member<E>(ElementAriaDescription, 0, &E::ariaDescription),
        member<E>(ElementAriaDetails, 0, &E::ariaDetails),
        member<E>(ElementAriaRole, 0, &E::ariaRole),
        member<E>(ElementAriaHidden, 0, &E::ariaHidden),
        member<E>(ElementNotes, 0, &E::notes),
    };
}

// Rectangles and texts.
std::vector<SkinMemberRow> rectangleTextRows()
{
    // Turns a row's copy into an Apply, the form keepingOffsets takes. The copy function is
    // captured by value because the row passed in is a temporary.
    const auto copying = [](SkinMemberRow row) {
        return [copy = row.copy](SkinModel2 &, SkinElement &to, const SkinElement &from) { copy(to, from); };
    };
    // These rows are built only for their copy, so their flags do not matter; the rows that enter
    // the table follow below with flags of their own.
    const Apply borderWidth = keepingOffsets(copying(member<AR>(ElementBorderWidth, 0, &AR::m_borderWidth)));
    const Apply borderWidthValues =
        keepingOffsets(copying(member<AR>(ElementBorderWidthSplitValues, 0, &AR::borderWidthSplitValues)));
    // The three border width rows keep the offsets; those for radius, colour and padding do not
    // need the wrapper. Each split switch is a row apart from its single value and its four sides,
    // and only its apply carries values from one to the other.
    return {
        member<AR>(ElementBackgroundEnabled, M, &AR::backgroundEnabled),
        member<AR>(ElementBackgroundColor, M, &AR::backgroundColor),
        member<AR>(ElementBorderWidth, M, borderWidth, &AR::m_borderWidth),
        member<AR>(ElementSplitBorderWidth, 0,
                   keepingOffsets(
                       splitSwitch<AR, int>(&AR::splitBorderWidth, &AR::m_borderWidth, &AR::borderWidthSplitValues)),
                   &AR::splitBorderWidth),
        member<AR>(ElementBorderWidthSplitValues, M, borderWidthValues, &AR::borderWidthSplitValues),
        member<Rect>(ElementBorderRadius, M, &Rect::borderRadius),
        member<Rect>(
            ElementSplitBorderRadius, 0,
            splitSwitch<Rect, int>(&Rect::splitBorderRadius, &Rect::borderRadius, &Rect::borderRadiusSplitValues),
            &Rect::splitBorderRadius),
        member<Rect>(ElementBorderRadiusSplitValues, M, &Rect::borderRadiusSplitValues),
        member<AR>(ElementBorderColor, M, &AR::borderColor),
        member<AR>(ElementSplitBorderColor, 0,
                   splitSwitch<AR, QColor>(&AR::splitBorderColor, &AR::borderColor, &AR::borderColorSplitValues),
                   &AR::splitBorderColor),
        member<AR>(ElementBorderColorSplitValues, M, &AR::borderColorSplitValues),
        member<T>(ElementText, M, &T::text),
        member<T>(ElementTextColor, M, &T::textColor),
        member<T>(ElementDefaultFont, 0, &T::defaultFont),
        member<T>(ElementFontSize, M, &T::fontSize),
        member<T>(ElementFontWeight, 0, &T::fontWeight),
        member<T>(ElementTextAlign, 0, &T::textAlign),
        member<T>(ElementTextAlignVert, 0, &T::textAlignVert),
        member<T>(ElementWordWrap, 0, &T::wordWrap),
        member<T>(ElementAutoSize, 0, &T::autoSize),
        member<T>(ElementScrollbar, 0, &T::scrollBar),
        member<T>(ElementElide, 0, &T::elide),
        member<T>(ElementPadding, M, &T::padding),
        member<T>(ElementSplitPadding, 0, splitSwitch<T, int>(&T::splitPadding, &T::padding, &T::paddingSplitValues),
                  &T::splitPadding),
        member<T>(ElementPaddingSplitValues, M, &T::paddingSplitValues),
    };
}

// Images, SVG images and external content.
std::vector<SkinMemberRow> pictureRows()
{
    // Each SVG state moves its data, source file and preview as one, so a preview cannot be left
    // beside another drawing. The image border radius rows are of kind R and so hold for every
    // resizable element, not just for images.
    return {
        picture(ElementImageNormal, 0, 0, false),
        member<I>(ElementImageFirstFrame, M, &I::firstFrame),
        member<I>(ElementImageFormat, M, &I::imageFormat),
        member<I>(ElementImageQuality, M, &I::quality),
        member<I>(ElementImageAltText, M, &I::altText),
        member<I>(ElementLazyLoading, 0, &I::lazyLoading),
        picture(ElementImageOver, 0, 1, true),
        picture(ElementImageActive, 0, 2, true),
        member<Svg>(ElementSvgNormal, 0, &Svg::normalSvg, &Svg::normalSourceFile, &Svg::normalPreview),
        member<Svg>(ElementSvgOver, 0, &Svg::overSvg, &Svg::overSourceFile, &Svg::overPreview),
        member<Svg>(ElementSvgActive, 0, &Svg::activeSvg, &Svg::activeSourceFile, &Svg::activePreview),
        member<Svg>(ElementSvgFirstFrame, M, &Svg::firstFrame),
        member<Svg>(ElementSvgAltText, M, &Svg::altText),
        member<R>(ElementImageBorderRadius, M, &R::imageBorderRadius),
        member<R>(
            ElementSplitImageBorderRadius, 0,
            splitSwitch<R, int>(&R::splitImageBorderRadius, &R::imageBorderRadius, &R::imageBorderRadiusSplitValues),
            &R::splitImageBorderRadius),
        member<R>(ElementImageBorderRadiusSplitValues, M, &R::imageBorderRadiusSplitValues),
    };
}

// Hotspots, markers, scroll areas, cloners and the other kinds.
std::vector<SkinMemberRow> contentRows()
{
    // The inner unit rows convert the inner size through innerUnit, and the cloner direction may
    // also change the repeat unit. The repeat unit's own row is a plain copy and leaves the
    // direction alone. ElementClonerTitles stands for the member clonerTableContent.
    return {
        member<X>(ElementExternalUrl, M, &X::url),
        member<X>(ElementExternalScaling, M, &X::externalScaling),
        member<X>(ElementExternalEnlarge, M, &X::externalEnlarge),
        member<X>(ElementExternalClip, M, &X::externalClip),
        member<X>(ElementExternalScrollbars, M, &X::externalScrollbars),
        member<X>(ElementExternalAlignment, M, &X::externalAlignment),
        member<X>(ElementExternalAltText, M, &X::altText),
        member<X>(ElementExternalUnloadOnHide, M, &X::unloadOnHide),
        member<H>(ElementHotspotDistort, M, &H::distort),
        member<H>(ElementHotspotDistortDistance, M, &H::distortDistance),
        member<Mk>(ElementMarkerNodeId, M, &Mk::nodeId),
        member<Mk>(ElementMarkerNormalCloneId, M | W, &Mk::normalCloneId),
        member<Mk>(ElementMarkerActiveCloneId, M | W, &Mk::activeCloneId),
        member<SA>(ElementInnerWidth, M, &SA::innerWidth),
        member<SA>(ElementInnerHeight, M, &SA::innerHeight),
        member<SA>(ElementInnerWidthCss, 0, &SA::innerWidthCss),
        member<SA>(ElementInnerHeightCss, 0, &SA::innerHeightCss),
        member<SA>(ElementInnerWidthUnit, 0, innerUnit(true), &SA::innerWidthUnit),
        member<SA>(ElementInnerHeightUnit, 0, innerUnit(false), &SA::innerHeightUnit),
        member<SA>(ElementScrollareaAlignment, M, &SA::alignment),
        member<SA>(ElementHorScrollbar, M, &SA::horScrollbar),
        member<SA>(ElementVertScrollbar, M, &SA::vertScrollbar),
        member<SA>(ElementScrollbarForeground, 0, &SA::scrollbarForeground),
        member<SA>(ElementScrollbarBackground, 0, &SA::scrollbarBackground),
        member<SA>(ElementScrollbarsCorner, 0, &SA::scrollbarsCorner),
        member<SA>(ElementScrollbarsWidth, M, &SA::scrollbarsWidth),
        member<C>(ElementClonerDirection, 0, applyClonerDirection, &C::clonerDirection),
        member<C>(ElementClonerInvert, 0, &C::clonerInvert),
        member<C>(ElementClonerInvertOrder, 0, &C::clonerInvertOrder),
        member<C>(ElementClonerAutoSize, 0, &C::clonerAutoSize),
        member<C>(ElementClonerCenter, 0, &C::clonerCenter),
        member<C>(ElementClonerTransition, 0, &C::clonerTransition),
        member<C>(ElementClonerTransitionTime, M, &C::clonerTransitionTime),
        member<C>(ElementClonerRepeat, M, &C::clonerRepeat),
        member<C>(ElementClonerRepeatUnit, 0, &C::clonerRepeatUnit),
        member<C>(ElementClonerSource, 0, &C::clonerSource),
        member<C>(ElementClonerFilterTags, 0, &C::clonerFilterTags),
        member<C>(ElementClonerFilterHsSkinId, M, &C::clonerFilterHsSkinId),
        member<C>(ElementClonerTitles, 0, &C::clonerTableContent),
        member<C>(ElementClonerExpose, 0, &C::clonerExpose),
        member<C>(ElementClonerExposeDescription, M, &C::clonerExposeDescription),
        member<C>(ElementClonerInheritTags, 0, &C::clonerInheritTags),
        member<C>(ElementClonerSkipEmpty, 0, &C::clonerSkipEmpty),
        member<C>(ElementClonerScrollToView, 0, &C::clonerScrollToView),
    };
}

// Timers, videos, seekbars, PDF, Lottie and code.
std::vector<SkinMemberRow> mediaRows()
{
    // The file row leaves the video id alone, while the id row carries the URL too, though its
    // read gives only the id. The properties of a code element move with their types and defaults,
    // so the three stay matched.
    return {
        member<Tm>(ElementTimerTimeout, M, &Tm::timeout),
        member<Tm>(ElementTimerType, M, &Tm::timerType),
        member<Tm>(ElementTimerRepeat, M, &Tm::timerRepeat),
        member<V>(ElementVideoType, 0, applyVideoType, &V::videoType),
        member<V>(ElementVideoFileOrUrl, M | W, &V::fileOrUrl),
        // The id and the URL it came from travel together.
        member<V>(ElementVideoId, M, &V::videoId, &V::fileOrUrl),
        member<V>(ElementVideoPosterFile, M | W, &V::posterFile),
        member<V>(ElementVideoAutoplay, 0, &V::autoplay),
        member<V>(ElementVideoControls, 0, &V::videoControls),
        member<V>(ElementVideoLoop, 0, &V::loop),
        member<V>(ElementVideoMuted, 0, &V::muted),
        member<V>(ElementVideoUnloadOnHide, 0, &V::unloadOnHide),
        member<Sb>(ElementDownloadProgressColor, 0, &Sb::downloadProgressColor),
        member<Sb>(ElementPlaybackProgressColor, 0, &Sb::playbackProgressColor),
        member<Sb>(ElementPlayheadEnabled, 0, &Sb::playheadEnabled),
        member<Sb>(ElementPlayheadColor, 0, &Sb::playheadColor),
        member<Sb>(ElementPlayheadSize, M, &Sb::playheadSize),
        member<Sb>(ElementMediaElement, 0, &Sb::mediaElement),
        member<P>(ElementPdfFile, W, &P::pdfFile),
        member<P>(ElementPdfToolbar, 0, &P::pdfToolbar),
        member<P>(ElementPdfSidebar, 0, &P::pdfSidebar),
        member<P>(ElementPdfTextSearch, 0, &P::pdfTextSearch),
        member<P>(ElementPdfAllowFullscreen, 0, &P::pdfAllowFullscreen),
        member<P>(ElementPdfAllowPrinting, 0, &P::pdfAllowPrinting),
        member<P>(ElementPdfAllowDownload, 0, &P::pdfAllowDownload),
        member<P>(ElementPdfTools, 0, &P::pdfTools),
        member<P>(ElementPdfEnableLinks, 0, &P::pdfEnableLinks),
        member<P>(ElementPdfStartPage, M, &P::pdfStartPage),
        member<P>(ElementPdfUnloadOnHide, 0, &P::unloadOnHide),
        // The animation travels with its source file (the element keeps no preview of its own).
        member<L>(ElementLottieData, 0, &L::animationData, &L::animationSourceFile),
        member<L>(ElementLottieAutoplay, 0, &L::animationAutoPlay),
        member<L>(ElementLottieLoop, M, &L::animationLoopCount),
        member<L>(ElementLottieHoverAction, 0, &L::animationHoverAction),
        member<L>(ElementLottieBackground, 0, &L::animationBackground),
        member<L>(ElementLottieBackwards, 0, &L::animationBackwards),
        member<L>(ElementLottieSpeed, M, &L::animationSpeed),
        member<L>(ElementLottieScaling, 0, &L::animationScaling),
        member<L>(ElementLottieAlignment, 0, &L::animationAlignment),
        member<Co>(ElementCode, M, &Co::code),
        member<Co>(ElementCodeFile, 0, &Co::codeFile),
        member<Co>(ElementCodeFromFile, 0, &Co::codeFromFile),
        member<Co>(ElementCodeProperties, 0, &Co::codeProps, &Co::codePropsTypes, &Co::codePropsDefaults),
    };
}

std::vector<SkinMemberRow> buildRows()
{
    std::vector<SkinMemberRow> rows;
    // A new group of rows takes effect only once its function is listed here. Rows are moved, not
    // copied, and the emptied vector goes at the end of each round.
    for (auto part : { elementRows, rectangleTextRows, pictureRows, contentRows, mediaRows }) {
        std::vector<SkinMemberRow> more = part();
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return rows;
}

// The rows by code.
const std::array<const SkinMemberRow *, ElementPropertyLast + 1> &rowsByCode()
{
    // Must come before the table, which points into this vector. The vector never changes after it
    // is built, so the pointers stay valid for the rest of the program.
    static const std::vector<SkinMemberRow> rows = buildRows();
    static const std::array<const SkinMemberRow *, ElementPropertyLast + 1> byCode = [] {
        // The braces set every slot to null, so a code without a row is found as null. The extra
        // slot makes ElementPropertyLast itself a valid index.
        std::array<const SkinMemberRow *, ElementPropertyLast + 1> table{};
        // Iterates by reference, since the address of a copy would be dead after the loop. The
        // index is not checked, so each code must lie within 0 and ElementPropertyLast. If two
        // rows had the same code, the later one would win.
        for (const SkinMemberRow &row : rows)
            table[row.code] = &row;
        return table;
    }();
    return byCode;
}

} // namespace

// ElementWidth has an apply and may move the height as well; ElementAlpha has none and is just
// copied. A row needs at least one of the two.
void SkinMemberRow::applyTo(SkinModel2 &document, SkinElement &to, const SkinElement &from) const
{
    if (apply)
        apply(document, to, from);
    else
        copy(to, from);
}

// Gives null for a code out of range and for one that has no row, so callers must check. The row
// belongs to the table and must not be deleted.
const SkinMemberRow *skinMemberRow(int code)
{
    // The array does not check its index, so codes from outside are stopped here.
    if (code < 0 || code > ElementPropertyLast)
        return nullptr;
    return rowsByCode()[code];
}
