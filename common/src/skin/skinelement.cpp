/*
 * Holds the behaviour of one node in a skin's element tree: where it stands, how its record is
 * read and written, how it moves in the tree, and how elements are found. What is stored is an
 * offset from an anchor point (m_dx, m_dy) in pixels or percent; x() and y() derive the position
 * from it through the Axis helpers and the chain of parents, and the setters turn a position back
 * into an offset and invalidate the geometry pass. Reading goes from loadChild to load to
 * loadChildren, which queues nested records instead of recursing. Links to the skin, the parent
 * and the element itself are weak, so self must be set before an element is loaded or attached.
 * Records the reader cannot interpret go into kept with their place, and save puts them back.
 */
#include "skin/skinelement.h"

#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinelementaction.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementmodifier.h"
#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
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
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/skin.h"
#include "skin/skinfileprogress.h"
#include "skin/skingeometrypass.h"
#include "skin/skinnumbers.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>

#include <cmath>

using SkinNumbers::readFloat;
using SkinNumbers::truncToInt;

namespace {

// Depth first, children front to back, each child before its subtree.
template <typename Pred> QSharedPointer<SkinElement> findFirst(const SkinElement &element, const Pred &matches)
{
    // The element itself is not tested, only what lies below it, so a search started at the root
    // cannot return the root.
    for (const QSharedPointer<SkinElement> &child : element.children) {
        if (matches(*child))
            return child;
        if (QSharedPointer<SkinElement> found = findFirst(*child, matches))
            return found;
    }
    return QSharedPointer<SkinElement>();
}

// The caller takes ownership of the raw pointer. A null result makes loadChild keep the record as
// text or leave it out, so a new element kind needs a case here before it can be read.
SkinElement *makeElement(SkinElementType type, const QSharedPointer<Skin> &skin)
{
    switch (type) {
    case ElementTypeImage: return new SkinElementImage(skin);
    case ElementTypeButton: return new SkinElementButton(skin);
    case ElementTypeRectangle: return new SkinElementRectangle(skin);
    case ElementTypeText: return new SkinElementText(skin);
    case ElementTypeContainer: return new SkinElementContainer(skin);
    case ElementTypeScrollArea: return new SkinElementScrollarea(skin);
    case ElementTypeTimer: return new SkinElementTimer(skin);
    case ElementTypeHotspot: return new SkinElementHotspot(skin);
    case ElementTypeSvg: return new SkinElementSvg(skin);
    case ElementTypeExternal: return new SkinElementExternal(skin);
    case ElementTypeMark: return new SkinElementMarker(skin);
    case ElementTypeCloner: return new SkinElementCloner(skin);
    case ElementTypeVideo: return new SkinElementVideo(skin);
    case ElementTypeSeekbar: return new SkinElementSeekbar(skin);
    case ElementTypePdf: return new SkinElementPdf(skin);
    case ElementTypeLottie: return new SkinElementLottie(skin);
    case ElementTypeCode: return new SkinElementCode(skin);
    default: return nullptr; // none, element, resizeable, nodeimage, map, swf
    }
}

// One axis of an element's placement: x (anchor column, widths, left borders)
// or y (anchor row, heights, top borders). The y operations are the x ones on this.
// Only what every operation needs is computed here: positions walk up the tree.
struct Axis
{
    // Borrowed, not held: an Axis is built, used and dropped while its element is alive.
    const SkinElement *element = nullptr;
    bool horizontal = true;
    bool hasSkin = false;
    // Position of the anchor on this axis: 0 at the leading edge, 1 in the middle, 2 at the far
    // edge.
    int cell = 0;
    SkinElementUnit unit = ElementUnitPixels;
    float size = 0;
    // Left or top border of the element; x() and y() give the edge outside it, while size is
    // measured inside the borders.
    int leadBorder = 0;
    int bothBorders = 0;
    QSharedPointer<SkinElement> parent;
    int parentLeadBorder = 0;
    // The parent's size, or the window's for an element without parent.
    float referenceSize = 0;
};

// Takes a snapshot of the current anchor, unit and sizes, so it has to be taken again after one of
// them changes.
Axis axisOf(const SkinElement &e, bool horizontal)
{
    Axis a;
    const QSharedPointer<Skin> skin = e.skin.toStrongRef();
    a.element = &e;
    a.horizontal = horizontal;
    a.parent = e.parent.toStrongRef();
    a.hasSkin = bool(skin);
    // Anchors count row by row through a 3 by 3 grid: anchor 5 gives column 5 % 3 = 2 and row 5 /
    // 3 = 1, the middle of the right edge.
    a.cell = horizontal ? e.anchor % 3 : e.anchor / 3;
    a.unit = horizontal ? e.m_xUnit : e.m_yUnit;
    a.size = horizontal ? e.w() : e.h();
    a.leadBorder = horizontal ? e.borderWidthLeft() : e.borderWidthTop();
    a.bothBorders = horizontal ? e.borderWidthHorCombined() : e.borderWidthVertCombined();
    if (a.parent) {
        a.parentLeadBorder = horizontal ? a.parent->borderWidthLeft() : a.parent->borderWidthTop();
        a.referenceSize = horizontal ? a.parent->w() : a.parent->h();
    } else if (skin) {
        a.referenceSize = float(horizontal ? skin->windowWidth() : skin->windowHeight());
    }
    return a;
}

// Canvas coordinate the offset is measured from; a parent's own position is asked for here, which
// is what climbs the tree. With a parent at 10, a leading border of 2 and a size of 200, the three
// cells give 12, 112 and 212. Without a parent the window counts, starting at 0.
float anchorPoint(const Axis &a)
{
    if (!a.hasSkin)
        return 0;
    const float lead = float(a.parentLeadBorder);
    const float parentPos = a.parent ? (a.horizontal ? a.parent->x() : a.parent->y()) : 0.0f;
    switch (a.cell) {
    case 0: return parentPos + lead;
    case 1: return float(a.referenceSize * 0.5 + double(lead + parentPos));
    default: return lead + parentPos + a.referenceSize;
    }
}

// Every unit other than pixels counts as percent of the reference size: an offset of 25 in a
// parent 200 wide is 50 pixels.
double offsetInPixels(const Axis &a, double offset)
{
    if (a.unit == ElementUnitPixels)
        return offset;
    return double(a.referenceSize) * offset / 100.0;
}

// At a middle anchor the offset leads to the centre of the content, at a far anchor it runs
// backwards from the edge. With anchor 212, offset 10, size 50 and borders of 4 together, the far
// case gives 212 - 10 - 50 - 4 = 148, so the box ends at 202, 10 short of the anchor.
float outerEdge(const Axis &a, double d, float anchor)
{
    switch (a.cell) {
    case 0: return float(d + anchor);
    case 1: return float(d + anchor - 0.5 * a.size - a.leadBorder);
    default: return float(double(anchor) - d - a.size - a.bothBorders);
    }
}

// The offset that puts the outer edge at pos; current when it cannot be expressed.
double offsetFor(const Axis &a, float pos, float anchor, double current)
{
    // Solves outerEdge for the offset, so the two switches must change together. The far case
    // above runs back as 212 - 148 - 50 - 4 = 10.
    double d;
    switch (a.cell) {
    case 0: d = pos - anchor; break;
    case 1: d = double(pos - anchor) + 0.5 * a.size + a.leadBorder; break;
    default: d = anchor - pos - a.size - float(a.bothBorders); break;
    }
    // Pixel offsets become whole numbers and percentages keep two decimals, so a position read
    // back can differ slightly from the one set: 10 pixels in a parent of 300 is stored as 3.33
    // percent and comes back as 9.99.
    if (a.unit == ElementUnitPixels)
        return SkinNumbers::roundHalfAway(d);
    // A parent without size has no percent for a distance.
    if (a.referenceSize == 0)
        return current;
    return roundPrec2(d / a.referenceSize * 100.0);
}

// The percentage is that of the canvas position itself, not of the distance from the parent: an
// edge at 50 with a parent 200 wide gives 25 wherever the parent stands. A reference size of zero
// gives 0.
float inUnits(const Axis &a, float edge)
{
    if (!a.hasSkin)
        return 0;
    if (a.unit != ElementUnitPercent)
        return edge;
    return a.referenceSize != 0 ? float(roundPrec2(edge / a.referenceSize * 100.0f)) : 0.0f;
}

float fromUnits(const Axis &a, float value)
{
    return a.unit == ElementUnitPercent ? value * a.referenceSize / 100.0f : value;
}

// The unit is the one being changed to, and the offset is taken to be in the other one. With a
// reference size of 200, 50 pixels become 25 percent and 50 percent become 100 pixels. Towards
// percent, a zero reference size leaves the number as it is.
double convertedOffset(double offset, SkinElementUnit unit, float referenceSize)
{
    if (unit != ElementUnitPercent)
        return offset * referenceSize / 100.0;
    return referenceSize != 0 ? offset / referenceSize * 100.0 : offset;
}

// An offset from a position value of the old layout.
double legacyOffset(const Axis &a, float value)
{
    // The old value counts half of the element's border and half of the parent's, which the offset
    // does not, so both are taken out. In pixels with both borders 3, the halves become 1 and 2,
    // and a value of 100 at a leading anchor gives an offset of 97.
    const bool percent = a.unit == ElementUnitPercent;
    const double own = !percent ? a.size : a.horizontal ? a.element->wInPercent() : a.element->hInPercent();
    const int parentBorder = a.parentLeadBorder;
    // Percentages of the old layout refer to the parent's size plus its leading border, not to the
    // size alone that offsetInPixels uses.
    const double outer = double(a.referenceSize + float(parentBorder));
    double half = a.leadBorder;
    double parentHalf = parentBorder;
    if (percent) {
        // Borders of a box without size count as 0 rather than dividing by it.
        half = outer != 0 ? half / outer * 100.0 : 0.0;
        parentHalf = outer != 0 ? parentHalf / outer * 100.0 : 0.0;
    }
    half /= 2;
    parentHalf /= 2;
    // The two halves round in opposite directions: an odd border loses its half pixel on the
    // element's side and gains it on the parent's. Percentages keep their fractions.
    if (!percent) {
        half = std::trunc(half);
        parentHalf = std::ceil(parentHalf);
    }
    switch (a.cell) {
    // The middle of the content, which is where outerEdge measures from at this anchor; borders
    // play no part.
    case 1: return value + own * 0.5;
    case 0: {
        double d = value - half - parentHalf;
        // Rescales from the old base to the parent's size alone. With size 100 and parent border
        // 25 the old base is 125; an element border of 5 is 4 percent, halved to 2, the parent's
        // is 20, halved to 10, so a value of 50 gives 38 and then 38 * 125 / 100 = 47.5.
        if (percent && a.referenceSize != 0)
            d *= outer / a.referenceSize;
        return d;
    }
    // Negated because outerEdge subtracts the offset at a far anchor. In pixels, a value of -60
    // with size 50 and halves 1 and 2 gives an offset of 7.
    default: return -(value + own + half + parentHalf);
    }
}

// Flags are stored as integers and read loosely: a value of 2 or -1 counts as true as well.
bool readFlag(const KlvConfigSkinElement *record, const ZvConfigKey &key, bool def)
{
    return record->readValueInteger(key, def ? 1 : 0) != 0;
}

void writeFlag(KlvConfigSkinElement *record, const ZvConfigKey &key, bool value)
{
    record->writeValueInteger(key, value ? 1 : 0);
}

} // namespace

// The element cannot know its own shared pointer yet. Whoever creates it sets self right after
// wrapping it, as loadChild does; setParent refuses to attach an element that has none.
SkinElement::SkinElement(QSharedPointer<Skin> skin)
    : skin(skin)
{
}

SkinElement::~SkinElement()
{
    // A child that is still held elsewhere outlives this element; its weak parent pointer then
    // reads as null.
    children.clear();
    actions.clear();
    logicBlocks.clear();
}

bool SkinElement::notInHTML5() const { return notInHtml5Flag; }

// Not kept in a geometry pass itself, but the parent's position it builds on is.
float SkinElement::ax() const { return anchorPoint(axisOf(*this, true)); }

float SkinElement::ay() const { return anchorPoint(axisOf(*this, false)); }

// Each position walks up the tree through the parents' positions and sizes: in an open
// geometry pass it is computed once per element.
float SkinElement::x() const
{
    return keptInPass(m_memo.xPass, m_memo.x, [this] {
        const Axis a = axisOf(*this, true);
        return outerEdge(a, dxInPx(), anchorPoint(a));
    });
}

float SkinElement::y() const
{
    return keptInPass(m_memo.yPass, m_memo.y, [this] {
        const Axis a = axisOf(*this, false);
        return outerEdge(a, dyInPx(), anchorPoint(a));
    });
}

float SkinElement::xInUnits() const { return inUnits(axisOf(*this, true), x()); }

float SkinElement::yInUnits() const { return inUnits(axisOf(*this, false), y()); }

float SkinElement::rx() const { return xValue; }

float SkinElement::ry() const { return yValue; }

double SkinElement::dx() const { return m_dx; }

double SkinElement::dy() const { return m_dy; }

double SkinElement::dxInPx() const { return offsetInPixels(axisOf(*this, true), m_dx); }

double SkinElement::dyInPx() const { return offsetInPixels(axisOf(*this, false), m_dy); }

QString SkinElement::xPosCSS() const { return m_xPosCSS; }

QString SkinElement::yPosCSS() const { return m_yPosCSS; }

SkinElementUnit SkinElement::xUnit() const { return m_xUnit; }

QString SkinElement::xUnitStr() const
{
    return m_xUnit == ElementUnitPixels ? QStringLiteral("px") : QStringLiteral("%");
}

SkinElementUnit SkinElement::yUnit() const { return m_yUnit; }

QString SkinElement::yUnitStr() const
{
    return m_yUnit == ElementUnitPixels ? QStringLiteral("px") : QStringLiteral("%");
}

bool SkinElement::useXPosCSS() const { return m_useXPosCSS; }

bool SkinElement::useYPosCSS() const { return m_useYPosCSS; }

float SkinElement::w() const
{
    QSharedPointer<Skin> s = skin.toStrongRef();
    // An element without a parent fills the window. One with a parent has no size of its own in
    // this base version.
    if (!s || parentElement())
        return 0;
    return float(s->windowWidth());
}

float SkinElement::h() const
{
    QSharedPointer<Skin> s = skin.toStrongRef();
    if (!s || parentElement())
        return 0;
    return float(s->windowHeight());
}

float SkinElement::wInPercent() const { return 0; }

float SkinElement::hInPercent() const { return 0; }

int SkinElement::borderWidth() const { return 0; }

int SkinElement::borderWidthLeft() const { return 0; }

int SkinElement::borderWidthRight() const { return 0; }

int SkinElement::borderWidthTop() const { return 0; }

int SkinElement::borderWidthBottom() const { return 0; }

int SkinElement::borderWidthHorCombined() const { return 0; }

int SkinElement::borderWidthVertCombined() const { return 0; }

void SkinElement::setX(float x)
{
    // The argument is the outer edge on the canvas, borders included. Anchor and unit stay and
    // only the offset changes; the old offset goes along because it is kept when percent of a
    // parent without size has no answer.
    const Axis a = axisOf(*this, true);
    m_dx = offsetFor(a, x, anchorPoint(a), m_dx);
    // Must follow the change: positions of this element and of everything below it may already be
    // kept in an open pass.
    SkinGeometryPass::invalidate();
}

void SkinElement::setY(float y)
{
    const Axis a = axisOf(*this, false);
    m_dy = offsetFor(a, y, anchorPoint(a), m_dy);
    SkinGeometryPass::invalidate();
}

void SkinElement::setXInUnits(float x)
{
    const Axis a = axisOf(*this, true);
    // Without a skin the offset stays untouched; setX would work it out from an anchor point of 0.
    if (a.hasSkin)
        setX(fromUnits(a, x));
}

void SkinElement::setYInUnits(float y)
{
    const Axis a = axisOf(*this, false);
    if (a.hasSkin)
        setY(fromUnits(a, y));
}

void SkinElement::setDx(float dx)
{
    // Taken in the current unit and without the rounding that setX applies.
    m_dx = dx;
    SkinGeometryPass::invalidate();
}

void SkinElement::setDy(float dy)
{
    m_dy = dy;
    SkinGeometryPass::invalidate();
}

// The positions computed here read neither the CSS texts nor their switches, so an open geometry
// pass stays valid.
void SkinElement::setXPosCSS(const QString &css) { m_xPosCSS = css; }

void SkinElement::setYPosCSS(const QString &css) { m_yPosCSS = css; }

void SkinElement::setUseXPosCSS(bool use) { m_useXPosCSS = use; }

void SkinElement::setUseYPosCSS(bool use) { m_useYPosCSS = use; }

void SkinElement::setXUnit(SkinElementUnit unit)
{
    // Keeps the number and changes its meaning, so the element moves: 50 pixels become 50 percent.
    // The loader and changeXUnit supply the matching offset themselves.
    m_xUnit = unit;
    SkinGeometryPass::invalidate();
}

void SkinElement::changeXUnit(SkinElementUnit unit)
{
    // Keeps the element where it is by converting the offset as well: 50 pixels in a parent 200
    // wide become 25 percent. The reference size belongs to the parent or the window, so it does
    // not matter that the unit is switched before it is read.
    const double d = dx();
    setXUnit(unit);
    setDx(float(convertedOffset(d, unit, axisOf(*this, true).referenceSize)));
}

void SkinElement::setYUnit(SkinElementUnit unit)
{
    m_yUnit = unit;
    SkinGeometryPass::invalidate();
}

void SkinElement::changeYUnit(SkinElementUnit unit)
{
    const double d = dy();
    setYUnit(unit);
    setDy(float(convertedOffset(d, unit, axisOf(*this, false).referenceSize)));
}

// A plain stored number next to the offset; x() does not use it, so nothing has to be invalidated.
// rxToDx is the way to turn an old position value into an offset.
void SkinElement::setXValue(float value) { xValue = value; }

void SkinElement::setYValue(float value) { yValue = value; }

// Passes through the rounding of setX: for a pixel offset at a whole position a delta of 0.4 is
// rounded away, and repeated small steps do not add up.
void SkinElement::changeX(float delta) { setX(x() + delta); }

void SkinElement::changeY(float delta) { setY(y() + delta); }

bool SkinElement::hitTest(int x, int y, bool exact, QSharedPointer<SkinElement> stopAt)
{
    Q_UNUSED(exact);
    if (!skin.toStrongRef())
        return false;
    QSharedPointer<SkinElement> p = parentElement();
    // The walk runs past stopAt up to the root and leaves out just stopAt's own clipping. When
    // stopAt is the direct parent, no ancestor is tested at all.
    if (p != stopAt) {
        // A scroll area shows only what lies inside its box.
        for (; p; p = p->parentElement()) {
            if (p != stopAt && dynamic_cast<SkinElementScrollarea *>(p.data()) && !p->selectRect(false).contains(x, y))
                return false;
        }
    }
    // A locked element cannot be hit itself, but findElement asks its children first, so those
    // stay reachable.
    return selectRect(false).contains(x, y) && !guiLocked;
}

// Compares the truncated outer boxes alone, so a locked element counts here although hitTest
// passes it over.
bool SkinElement::overlapTest(QRect r) { return r.intersects(rect()); }

namespace {

// The record's reading (with keepUnknown) found a text of one of keys that is none of the
// reader's keywords.
bool hasUnknownValue(const ZvConfigNode &record, std::initializer_list<QString> keys)
{
    for (const ZvUnknownValue &value : record.unknownValues()) {
        if (std::find(keys.begin(), keys.end(), value.key) != keys.end())
            return true;
    }
    return false;
}

} // namespace

void SkinElement::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    // A caller that starts the counter at -1 gets no settings of this element, only its children:
    // the counter is raised to 0 below, before the first child is saved.
    if (*counter >= 0) {
        record->setElementType(elementType());
        record->writeValueString("id", id);
        record->writeValueColor("highlightcolor", highlightColor);
        // The keys "x" and "y" hold the offsets from the anchor in the units written below, not
        // canvas positions.
        record->writeValueFloat("x", dx());
        record->writeValueFloat("y", dy());
        record->writeValueString("xposcss", xPosCSS());
        record->writeValueString("yposcss", yPosCSS());
        writeFlag(record, "usexposcss", useXPosCSS());
        writeFlag(record, "useyposcss", useYPosCSS());
        record->setXUnit(xUnit());
        record->setYUnit(yUnit());
        record->writeValueFloat("alpha", alpha);
        // The same value under the older key, which load consults when "alpha" reads as 1. Both
        // must agree, or an opaque element would come back with the other value.
        record->writeValueFloat("Alpha", alpha);
        record->writeValueFloat("angle", angle);
        record->writeValueFloat("scalex", scaleX);
        record->writeValueFloat("scaley", scaleY);
        writeFlag(record, "visible", visible);
        record->writeValueInteger("center", center);
        // The effective size at the time of saving; the load in this class does not read these two
        // back.
        record->writeValueFloat("width", w());
        record->writeValueFloat("height", h());
        record->writeValueInteger("anchor", anchor);
        record->writeValueInteger("zindex", zIndex);
        writeFlag(record, "permeable", permeable);
        record->writeValueString("hotspotproxy", hotspotProxy);
        writeFlag(record, "handcursor", handCursor);
        record->setCursor(cursor);
        writeFlag(record, "notinhtml5", notInHTML5());
        record->writeValueString("cssclasses", cssClasses);
        record->writeValueString("cssstyles", cssStyles);
        record->writeValueString("cssstylesinner", cssStylesInner);
        record->writeValueInteger("keycode", keyCode);
        // A single space is spelled out as a word, and load turns the word back into a space.
        record->writeValueString("keytext", keyText == QLatin1String(" ") ? QStringLiteral("Space") : keyText);
        writeFlag(record, "notranslation", noTranslation);
        record->writeValueInteger("tabindex", tabIndex);
        record->writeValueString("arialabel", ariaLabel);
        record->writeValueString("ariadescription", ariaDescription);
        record->writeValueString("ariadetails", ariaDetails);
        record->writeValueString("ariarole", ariaRole);
        writeFlag(record, "ariahidden", ariaHidden);
        record->writeValueString("notes", notes);
        // These two are stored inverted, so a record without the keys reads as visible and
        // expanded.
        writeFlag(record, "guihide", !guiVisible);
        writeFlag(record, "guitreeclose", !guiTreeExpanded);
        writeFlag(record, "guilock", guiLocked);

        for (const QSharedPointer<SkinElementAction> &action : qAsConst(actions)) {
            if (action->actionType != ActionTypeNone)
                action->saveCfg(record->addChildAction());
        }
        // Needs both a type and a source. Old actions that readActions could not map to a modifier
        // carry neither and drop out here.
        for (const QSharedPointer<SkinElementModifier> &modifier : qAsConst(modifiers)) {
            if (modifier->type != ModifierTypeNone && modifier->source != ModifierSourceNone)
                modifier->saveCfg(record->addChildModifier());
        }
        for (const QSharedPointer<SkinElementLogicBlock> &block : qAsConst(logicBlocks))
            block->saveCfg(record->addChildLogicBlock());
    }
    ++*counter;
    // When step() returns false, the subtree stays unwritten and the record tree is incomplete,
    // fit only to be discarded.
    if (!SkinFileProgress::step())
        return;
    for (const QSharedPointer<SkinElement> &child : qAsConst(children)) {
        KlvConfigSkinElement *childRecord = record->addChildElement();
        child->save(childRecord, archive, counter);
        // Comes after the child's own save because kept records go back by their index among the
        // written ones. Whoever saves the topmost element has to restore that element's kept
        // parts.
        child->kept.restoreInto(childRecord);
    }
}

void SkinElement::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    // Must come before the offsets are read: setAnchor holds the position by rewriting m_dx and
    // m_dy, and would replace the offsets from the file. A number outside 0 to 8 leaves the anchor
    // as it was.
    const int a = record->readValueInteger("anchor", 0);
    if (a >= 0 && a <= 8)
        setAnchor(a);
    id = record->readValueString("id", QString());
    highlightColor = record->readValueColor("highlightcolor", QColor());
    m_dx = readFloat(*record, "x", 0);
    m_dy = readFloat(*record, "y", 0);
    m_xPosCSS = record->readValueString("xposcss", QString());
    m_yPosCSS = record->readValueString("yposcss", QString());
    m_useXPosCSS = readFlag(record, "usexposcss", false);
    m_useYPosCSS = readFlag(record, "useyposcss", false);
    m_xUnit = record->xUnit();
    m_yUnit = record->yUnit();
    alpha = float(readFloat(*record, "alpha", 1));
    // A value of 1 can also mean that the key is missing, so the older key gets a say.
    if (alpha == 1.0f) {
        // Old files stored the opacity under "Alpha".
        const float legacy = float(readFloat(*record, "Alpha", 1));
        if (legacy != 1.0f)
            alpha = legacy;
    }
    angle = float(readFloat(*record, "angle", 0));
    scaleX = float(readFloat(*record, "scalex", 1));
    scaleY = float(readFloat(*record, "scaley", 1));
    visible = readFlag(record, "visible", true);
    center = record->readValueInteger("center", 4);
    zIndex = record->readValueInteger("zindex", -10000);
    // Read only when the record has the key, so a value the element was constructed with survives;
    // the same holds for the hand cursor below.
    if (record->hasValueText("permeable"))
        permeable = readFlag(record, "permeable", false);
    hotspotProxy = record->readValueString("hotspotproxy", QString());
    if (record->hasValueText("handcursor"))
        handCursor = readFlag(record, "handcursor", false);
    // A cursor in the record wins, then the older hand cursor flag, then the default for texts and
    // rectangles. A text with no stored cursor but a set hand cursor flag therefore gets the
    // pointer. Other kinds keep the cursor they had.
    const SkinElementCursor stored = record->cursor();
    if (stored != ElementCursorNone)
        cursor = stored;
    else if (handCursor)
        cursor = ElementCursorPointer;
    else if (elementType() == ElementTypeText || elementType() == ElementTypeRectangle)
        cursor = ElementCursorDefault;
    // An unknown cursor shows as the one it falls back to.
    record->setUnknownValueShown(QStringLiteral("cursor"), zvMapText(elementCursorMap, cursor));
    notInHtml5Flag = readFlag(record, "notinhtml5", false);
    cssClasses = record->readValueString("cssclasses", QString());
    cssStyles = record->readValueString("cssstyles", QString());
    cssStylesInner = record->readValueString("cssstylesinner", QString());
    keyCode = record->readValueInteger("keycode", -1);
    keyText = record->readValueString("keytext", QString());
    if (keyText == QLatin1String("Space"))
        keyText = QStringLiteral(" ");
    noTranslation = readFlag(record, "notranslation", false);
    tabIndex = record->readValueInteger("tabindex", -1);
    ariaLabel = record->readValueString("arialabel", QString());
    ariaDescription = record->readValueString("ariadescription", QString());
    ariaDetails = record->readValueString("ariadetails", QString());
    ariaRole = record->readValueString("ariarole", QString());
    ariaHidden = readFlag(record, "ariahidden", false);
    notes = record->readValueString("notes", QString());
    guiVisible = !readFlag(record, "guihide", false);
    guiTreeExpanded = !readFlag(record, "guitreeclose", false);
    guiLocked = readFlag(record, "guilock", false);

    // The plain values above are read even without a skin; actions, modifiers, logic blocks and
    // children are not.
    QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return;
    // Runs before the modifier records because old actions can turn into modifiers, which then
    // stand first in the list.
    readActions(record, *owner);
    const QSharedPointer<SkinElement> me = self.toStrongRef();
    for (KlvConfigSkinElementModifier *node : qAsConst(record->modifiers)) {
        QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(me));
        // Reading has to come before the test below, since it is the reading that notes the
        // unknown values. Unless the skin keeps unknown parts, nothing is noted and the modifier
        // is added with whatever it fell back to.
        modifier->loadCfg(node, owner->keepingUnknown);
        // A type or source from a newer or another writer: written back as it came.
        if (hasUnknownValue(*node, { QStringLiteral("type"), QStringLiteral("source") })) {
            // The index counts read and kept modifiers together, which is the place in the record.
            // In the order known, unknown, known, unknown the kept ones get 1 + 0 = 1 and 2 + 1 =
            // 3.
            kept.modifiers.append({ int(modifiers.size() + kept.modifiers.size()), SkinKeptXml::text(node), {} });
            continue;
        }
        modifiers.append(modifier);
    }
    for (KlvConfigSkinElementLogic *node : qAsConst(record->logicBlocks)) {
        QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(me, LogicPropertyPosition));
        block->loadCfg(node, owner->keepingUnknown);
        // Read as the fallback, a block of an unknown property would drive another one.
        if (hasUnknownValue(*node, { QStringLiteral("logicproperty") })) {
            kept.logicBlocks.append({ int(logicBlocks.size() + kept.logicBlocks.size()), SkinKeptXml::text(node), {} });
            continue;
        }
        logicBlocks.append(block);
    }
    // While an outer load is running this only queues the child records, so a nested element has
    // no children yet when its load returns. Code that needs them must wait until the outermost
    // load is done.
    loadChildren(record, archive);
}

namespace {

// A nested element record still to read, with the element it goes into.
struct PendingChild
{
    QSharedPointer<SkinElement> keep; // holds the parent while it waits
    // Stays valid through keep, which is why an element needs its self pointer before its children
    // are queued.
    SkinElement *parent;
    // Borrowed from the record tree, which has to outlive the outermost load.
    KlvConfigSkinElement *record;
    QStringList before; // the comments and instructions written right before the record
};

// Set while an outermost load reads a tree: nested loads hand their element
// records to it instead of reading them, so deep skins use no deep stack.
thread_local QList<PendingChild> *pendingChildren = nullptr;

} // namespace

void SkinElement::loadChildren(KlvConfigSkinElement *record, ZipFile *archive)
{
    const QSharedPointer<SkinElement> me = self.toStrongRef();
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    // The list is empty when the skin does not keep unknown parts; value(i) below then yields an
    // empty entry instead of reading out of range.
    const QList<QStringList> before =
        owner && owner->keepingUnknown ? SkinKeptXml::asidesBeforeRecords(record) : QList<QStringList>();
    // A load further up this thread's stack is collecting: add the records in document order and
    // let its loop read them.
    if (pendingChildren) {
        for (int i = 0; i < record->childElements.size(); ++i)
            pendingChildren->append({ me, this, record->childElements.at(i), before.value(i) });
        return;
    }
    // Depth first, in document order, as a recursive read would go.
    QList<PendingChild> todo;
    // Filled backwards because the loop takes from the end. For A with children A1 and A2,
    // followed by B, the list goes from B, A to B, A2, A1, so the reading order is A, A1, A2, B.
    for (int i = record->childElements.size() - 1; i >= 0; --i)
        todo.append({ me, this, record->childElements.at(i), before.value(i) });
    QList<PendingChild> found;
    pendingChildren = &found;
    // Resets the pointer on every way out. Left set, it would point to a list that is gone, and
    // the next load on this thread would queue its children there.
    const auto done = qScopeGuard([] { pendingChildren = nullptr; });
    while (!todo.isEmpty()) {
        const PendingChild next = todo.takeLast();
        // Has to be empty before each read: it then holds just the children of the record read
        // next, which go on top of the waiting ones.
        found.clear();
        next.parent->loadChild(next.record, archive, next.before);
        for (int i = found.size() - 1; i >= 0; --i)
            todo.append(found.at(i));
    }
}

void SkinElement::readActions(KlvConfigSkinElement *record, const Skin &owner)
{
    const QSharedPointer<SkinElement> me = self.toStrongRef();
    for (KlvConfigSkinElementAction *node : qAsConst(record->actions)) {
        const SkinElementActionType type = node->actionType();
        if (int(type) > 999) {
            // Old skins kept modifiers as actions of types 1000 and up.
            QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(me));
            SkinElementModifierType modifierType = ModifierTypeNone;
            SkinElementModifierSource modifierSource = ModifierSourceNone;
            // For a type without a counterpart both values are reset to none, so no half-set pair
            // remains. The modifier is still listed, but save leaves it out.
            if (!legacyActionModifier(type, &modifierType, &modifierSource)) {
                modifierType = ModifierTypeNone;
                modifierSource = ModifierSourceNone;
            }
            modifier->type = modifierType;
            modifier->source = modifierSource;
            bool ok = false;
            // The second value is the factor and the first the offset. Text that is no number, or
            // one like "inf" or "nan" that parses but is not finite, gives a factor of 1 and an
            // offset of 0.
            const double factor = node->actionValue2().toDouble(&ok);
            modifier->factor = ok && std::isfinite(factor) ? float(factor) : 1.0f;
            const double offset = node->actionValue().toDouble(&ok);
            modifier->offset = ok && std::isfinite(offset) ? float(offset) : 0.0f;
            modifiers.append(modifier);
            continue;
        }
        // A missing type, or one written as "none", is a real empty action and is loaded. Other
        // text that still reads as no type is a name the reader does not know, kept under the
        // index rule used for modifiers.
        if (type == ActionTypeNone && owner.keepingUnknown &&
            node->readValueString("type", QStringLiteral("none")) != QLatin1String("none")) {
            // A type from a newer or another writer.
            kept.actions.append({ int(actions.size() + kept.actions.size()), SkinKeptXml::text(node), {} });
            continue;
        }
        QSharedPointer<SkinElementAction> action(new SkinElementAction(me));
        action->loadCfg(node, owner.keepingUnknown);
        if (action->actionSource == ActionSourceNone) {
            // Panning and zooming act while pressed, everything else on a click. The test relies
            // on the order of the enum: a type inserted between these two limits gets the pressed
            // default too.
            action->actionSource = (action->actionType >= ActionTypePanLeft && action->actionType <= ActionTypeZoomOut)
                                       ? ActionSourcePressed
                                       : ActionSourceClick;
            // An unknown source shows as the default it falls back to.
            action->kept.showValueAs(QStringLiteral("source"), zvMapText(actionSourceMap, action->actionSource));
        }
        // Version 0 kept the two values of this action apart; now they share one text, so "100"
        // and "50" become "100/50".
        if (owner.version == 0 && action->actionType == ActionTypeTogglePosition) {
            action->actionValue = node->actionValue() + QLatin1Char('/') + node->actionValue2();
            action->actionValue2.clear();
        }
        actions.append(action);
    }
}

QRect SkinElement::rect() const
{
    // The outer box, borders included. Position and size are truncated separately, so the far edge
    // can fall short: x 10.7 with width 20.6 gives 10 and 20, ending at 30 rather than 31.
    return QRect(truncToInt(x()), truncToInt(y()), truncToInt(w() + float(borderWidthHorCombined())),
                 truncToInt(h() + float(borderWidthVertCombined())));
}

QPointF SkinElement::pos() const { return QPointF(x(), y()); }

QRect SkinElement::selectRect(bool forSelection)
{
    Q_UNUSED(forSelection);
    // Two pixels of margin on each side, so even an element without size offers a 4 by 4 area to
    // hit.
    return QRect(truncToInt(x() - 2.0f), truncToInt(y() - 2.0f), truncToInt(w() + 4.0f), truncToInt(h() + 4.0f));
}

QRect SkinElement::outlineRect(bool withoutCloneTemplates)
{
    QRect r = rect();
    for (const QSharedPointer<SkinElement> &child : qAsConst(children))
        r = r.united(child->outlineRect(withoutCloneTemplates));
    return r;
}

SkinElementType SkinElement::elementType() const { return ElementTypeElement; }

QSharedPointer<SkinElement> SkinElement::loadChild(KlvConfigSkinElement *record, ZipFile *archive,
                                                   const QStringList &before)
{
    QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return QSharedPointer<SkinElement>();
    // Collects the keys that get read from the record; takeUnknown compares against it to find
    // what nobody asked for. Tracking starts before the first read, since a key read earlier would
    // look unknown.
    QSet<QByteArray> read;
    record->setReadKeys(&read);
    // The set is a local, so the record must let go of it on every return path.
    const auto untrack = qScopeGuard([record] { record->setReadKeys(nullptr); });
    const SkinElementType type = record->effectiveElementType();
    if (!SkinFileProgress::step())
        return QSharedPointer<SkinElement>();
    if (type == ElementTypeSwf) {
        owner->warn(QCoreApplication::translate("Skin",
                                                "This skin contains SWF elements which are no longer supported.\n"
                                                "SWF elements will be removed from the skin when you save it."));
        // Only a file read loses them on the next save; a paste just leaves them out.
        if (owner->keepingUnknown)
            owner->elementsDropped = true;
        return QSharedPointer<SkinElement>();
    }
    SkinElement *made = makeElement(type, owner);
    // Outside a file read, such as a paste, the record is left out without a warning.
    if (!made) {
        // A kind from a newer or another writer: written back as it came, subtree and all.
        if (owner->keepingUnknown)
            kept.children.append({ int(children.size() + kept.children.size()), SkinKeptXml::text(record), before });
        return QSharedPointer<SkinElement>();
    }
    QSharedPointer<SkinElement> element(made);
    // Has to precede load: actions, modifiers and logic blocks are given this pointer, queued
    // children are held by it, and addElement below cannot attach an element without it.
    element->self = element;
    element->load(record, archive);
    // Records of their own, and the tags of older files that the reader reads only for their
    // versions and the writer has replaced.
    static const QSet<QString> structural{ QStringLiteral("element"),       QStringLiteral("action"),
                                           QStringLiteral("modifier"),      QStringLiteral("logicblock"),
                                           QStringLiteral("externalfile"),  QStringLiteral("localfile"),
                                           QStringLiteral("innerwidth"),    QStringLiteral("innerheight"),
                                           QStringLiteral("innersizeauto"), QStringLiteral("paddingtb"),
                                           QStringLiteral("paddinglr") };
    // Possible only after load, when the set of read keys is complete and the id for the message
    // is known.
    if (owner->keepingUnknown) {
        element->kept.takeUnknown(record, read, structural);
        element->kept.before = before;
        owner->noteUnreadValues(QCoreApplication::translate("Skin", "Element '%1'").arg(element->id),
                                element->kept.values);
    }
    // Attached last, so load cannot see the parent through parentElement(). Within a running outer
    // load the element's own children are still queued at this point and join it later.
    addElement(element);
    return element;
}

int SkinElement::addElement(QSharedPointer<SkinElement> child)
{
    if (!skin.toStrongRef() || !child)
        return 0;
    // The child is appended, so for one that is not here yet the old count is its index.
    const int index = children.size();
    child->setParent(self.toStrongRef(), -1);
    return index;
}

void SkinElement::setAnchor(int newAnchor)
{
    // The cast turns a negative number into a huge one, so a single comparison covers both ends of
    // 0 to 8.
    if (unsigned(newAnchor) > 8)
        return;
    // The element stays in place while its offset is worked out anew. At x 140 with size 50, no
    // borders and a parent at 0 that is 200 wide, the offset is 140 from the left anchor and 200 -
    // 140 - 50 = 10 from the right one.
    const float oldX = x();
    const float oldY = y();
    SkinGeometryPass::invalidate();
    anchor = newAnchor;
    setX(oldX);
    setY(oldY);
}

void SkinElement::rxToDx(float value)
{
    // Depends on the anchor, unit, sizes and borders as they are now, so those must have been read
    // already. The result is stored unrounded.
    m_dx = legacyOffset(axisOf(*this, true), value);
    SkinGeometryPass::invalidate();
}

void SkinElement::ryToDy(float value)
{
    m_dy = legacyOffset(axisOf(*this, false), value);
    SkinGeometryPass::invalidate();
}

void SkinElement::setParent(QSharedPointer<SkinElement> newParent, int index)
{
    if (!skin.toStrongRef())
        return;
    // Runs on each return below, after the lists have changed, since a new parent moves the whole
    // subtree.
    const auto moved = qScopeGuard([] { SkinGeometryPass::invalidate(); });
    // Also keeps the element alive during the move: the old parent's list may hold the last other
    // reference.
    const QSharedPointer<SkinElement> me = self.toStrongRef();
    if (newParent) {
        // Refuse a move below the element itself: it would cut the subtree off as a cycle.
        for (QSharedPointer<SkinElement> p = newParent; p; p = p->parentElement()) {
            if (p.data() == this)
                return;
        }
        // Both refusals come before the old parent is touched, so a refused move leaves the tree
        // as it was.
        if (!me)
            return;
    }
    if (QSharedPointer<SkinElement> old = parentElement()) {
        for (int i = 0; i < old->children.size(); ++i) {
            if (old->children.at(i).data() == this) {
                old->children.removeAt(i);
                break;
            }
        }
    }
    parent = newParent;
    // A plain removal ends here; from now on the element lives only as long as somebody else holds
    // it.
    if (!newParent)
        return;
    // Prevents a second entry when the new parent's list holds the element already, in which case
    // its place there stays and index is ignored.
    for (const QSharedPointer<SkinElement> &child : qAsConst(newParent->children)) {
        if (child.data() == this)
            return;
    }
    // The index counts after the removal above. Moving A to 2 within A, B, C inserts it into B, C
    // and gives B, C, A. A negative or too large index appends.
    if (index < 0 || index > newParent->children.size())
        newParent->children.append(me);
    else
        newParent->children.insert(index, me);
}

void SkinElement::insertElement(int index, QSharedPointer<SkinElement> child)
{
    if (!skin.toStrongRef() || !child)
        return;
    child->setParent(self.toStrongRef(), index);
}

bool SkinElement::removeElement(QSharedPointer<SkinElement> element)
{
    for (const QSharedPointer<SkinElement> &child : qAsConst(children)) {
        if (child == element) {
            // This changes the list being walked, so the loop has to end right after it.
            element->setParent(QSharedPointer<SkinElement>(), -1);
            return true;
        }
    }
    for (const QSharedPointer<SkinElement> &child : qAsConst(children)) {
        if (child->removeElement(element))
            return true;
    }
    return false;
}

QSharedPointer<SkinElement> SkinElement::findElement(const QString &text, bool regularExpression) const
{
    if (regularExpression)
        return findElement(QRegularExpression(text));
    // Exact and case-sensitive; if several elements share the id, the first in document order is
    // returned.
    return findFirst(*this, [&text](const SkinElement &e) { return e.id == text; });
}

QSharedPointer<SkinElement> SkinElement::findElement(const QRegularExpression &expression) const
{
    // The expression has to match the whole id: "img" does not find "img1". Options such as
    // case-insensitivity carry over, and an invalid pattern finds nothing.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression.pattern()),
                                   expression.patternOptions());
    if (!whole.isValid())
        return QSharedPointer<SkinElement>();
    return findFirst(*this, [&whole](const SkinElement &e) { return whole.match(e.id).hasMatch(); });
}

bool SkinElement::findElement(QSharedPointer<SkinElement> element) const
{
    // Compares pointers, direct children first; the element itself is not counted as part of its
    // own subtree.
    for (const QSharedPointer<SkinElement> &child : children) {
        if (child == element)
            return true;
    }
    for (const QSharedPointer<SkinElement> &child : children) {
        if (child->findElement(element))
            return true;
    }
    return false;
}

QSharedPointer<SkinElement> SkinElement::findElement(int x, int y, bool exact, QSharedPointer<SkinElement> stopAt)
{
    // An element hidden in the editor takes its whole subtree out of the search.
    if (!skin.toStrongRef() || !guiVisible)
        return QSharedPointer<SkinElement>();
    QSharedPointer<SkinElement> candidate;
    // Goes from the last child to the first, so of two overlapping siblings the later one is
    // found.
    for (int i = children.size() - 1; i >= 0; --i) {
        // Hold the child: a hit test must not see it vanish.
        const QSharedPointer<SkinElement> child = children.at(i);
        QSharedPointer<SkinElement> r = child->findElement(x, y, exact, stopAt);
        if (!r)
            continue;
        // In exact mode a permeable hit does not end the search but is remembered while earlier
        // siblings are asked. If none of them gives a solid hit, the permeable one found last, the
        // earliest sibling, is the result.
        if (!r->permeable || !exact)
            return r;
        candidate = r;
    }
    // Children come first: the element stands for itself only when nothing below it was hit. Its
    // pointer comes from the skin, so it is null for an element outside the tree.
    if (hitTest(x, y, exact, stopAt))
        return candidate ? candidate : ownedPointer(this);
    return candidate;
}

void SkinElement::gatherIDs(QList<QString> *ids) const
{
    // A set beside the list: a look-up in the list per element made this quadratic.
    QSet<QString> seen(ids->cbegin(), ids->cend());
    // Starts with this element's own id and appends to what the caller passed in; empty ids and
    // those already listed are skipped. Children are pushed in reverse so that they come off the
    // stack in document order.
    QList<const SkinElement *> stack{ this };
    while (!stack.isEmpty()) {
        const SkinElement *e = stack.takeLast();
        if (!e->id.isEmpty() && !seen.contains(e->id)) {
            seen.insert(e->id);
            ids->append(e->id);
        }
        for (auto child = e->children.crbegin(); child != e->children.crend(); ++child)
            stack.append(child->data());
    }
}

QSharedPointer<SkinElement> SkinElement::getTopClonerParent() const
{
    QSharedPointer<SkinElement> found;
    for (QSharedPointer<SkinElement> p = parentElement(); p; p = p->parentElement()) {
        // The walk does not stop at the first cloner, so with nested cloners the outermost one
        // remains.
        if (p->elementType() == ElementTypeCloner)
            found = p;
    }
    return found;
}

bool SkinElement::testRegularChild(QSharedPointer<SkinElement> target) const
{
    if (!skin.toStrongRef())
        return false;
    QList<const SkinElement *> work{ this };
    while (!work.isEmpty()) {
        const SkinElement *current = work.takeLast();
        for (const QSharedPointer<SkinElement> &child : current->children) {
            if (child == target)
                return true;
            // Cloners and clone templates are not entered, so what lies inside them is not
            // regular. They can be the target themselves, since the comparison comes first, and
            // this element is entered whatever it is.
            if (!child->isCloneParent && !dynamic_cast<SkinElementCloner *>(child.data()))
                work.append(child.data());
        }
    }
    return false;
}

bool SkinElement::supportsSetValue() const
{
    switch (elementType()) {
    case ElementTypeMap:
    case ElementTypeText:
    case ElementTypeTimer:
    case ElementTypeExternal:
    case ElementTypeCloner:
    case ElementTypeVideo:
    case ElementTypeSeekbar:
    case ElementTypePdf: return true;
    default: return false;
    }
}

int SkinElement::visibleCount(int depth)
{
    // Set even below a closed node, because the recursion runs there too and just its count is
    // left out.
    treeDepth = depth;
    int n = depth >= 0 ? 1 : 0;
    for (const QSharedPointer<SkinElement> &child : qAsConst(children)) {
        const int c = child->visibleCount(depth + 1);
        // Depth -1 is meant for a start element that has no row: it counts 0 and its closed flag
        // is ignored. Below it, a closed A with two children and a B give 1 + 1 = 2.
        if (guiTreeExpanded || depth == -1)
            n += c;
    }
    return n;
}

void SkinElement::setAllMarked(bool flag)
{
    marked = flag;
    for (const QSharedPointer<SkinElement> &child : qAsConst(children))
        child->setAllMarked(flag);
}

int SkinElement::count() const
{
    int n = 1;
    for (const QSharedPointer<SkinElement> &child : children)
        n += child->count();
    return n;
}

QSharedPointer<SkinElement> SkinElement::ownedPointer(const SkinElement *element) const
{
    // The skin looks the element up in its tree, so a detached element yields null even though it
    // has a self pointer.
    QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return QSharedPointer<SkinElement>();
    return owner->getSkinElementSPtr(const_cast<SkinElement *>(element));
}

QSharedPointer<SkinElement> SkinElement::findTargetElement(const QString &target, bool regularExpression) const
{
    // Held for the call: the skin cannot go away in the middle of the search.
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return QSharedPointer<SkinElement>();
    QSharedPointer<SkinElement> result;
    if (target == QLatin1String("$self") || target == QLatin1String("$(self)") || target == QLatin1String("_self"))
        result = owner->getSkinElementSPtr(const_cast<SkinElement *>(this));
    else if (target == QLatin1String("$parent") || target == QLatin1String("$(parent)") ||
             target == QLatin1String("_parent"))
        result = parentElement();
    // A reserved name that leads nowhere, such as the parent name on an element without one, goes
    // on as an ordinary id search.
    if (result)
        return result;
    // Widens step by step: below this element, below its parent, then the whole tree. Of two
    // elements with the same id the nearer one is therefore chosen, and an id has to be unique
    // only where such searches overlap.
    result = findElement(target, regularExpression);
    if (!result) {
        if (const QSharedPointer<SkinElement> p = parentElement())
            result = p->findElement(target, regularExpression);
    }
    if (!result && owner->root)
        result = owner->root->findElement(target, regularExpression);
    return result;
}

QSharedPointer<SkinElementLogicBlock>
SkinElement::getSkinElementLogicBlockSPtr(const SkinElementLogicBlock *block) const
{
    for (const QSharedPointer<SkinElementLogicBlock> &candidate : logicBlocks) {
        if (candidate.data() == block)
            return candidate;
    }
    return QSharedPointer<SkinElementLogicBlock>();
}

QSharedPointer<SkinElementLogicBlock> SkinElement::getLogicBlockForProperty(SkinElementLogicProperty property) const
{
    for (const QSharedPointer<SkinElementLogicBlock> &block : logicBlocks) {
        // The first block wins if several drive the same property.
        if (block->logicProperty == property)
            return block;
    }
    return QSharedPointer<SkinElementLogicBlock>();
}

bool SkinElement::hasLogicBlockWithTrigger(SkinElementLogicTrigger trigger) const
{
    for (const QSharedPointer<SkinElementLogicBlock> &block : logicBlocks) {
        if (block->usesTrigger(trigger))
            return true;
    }
    return false;
}

QList<QSharedPointer<SkinElementLogicBlock>>
SkinElement::getLogicBlocksWithTrigger(SkinElementLogicTrigger trigger) const
{
    QList<QSharedPointer<SkinElementLogicBlock>> found;
    for (const QSharedPointer<SkinElementLogicBlock> &block : logicBlocks) {
        if (block->usesTrigger(trigger))
            found.append(block);
    }
    return found;
}

bool SkinElement::hasLogicBlockEventType(int event, const QMap<int, QString> &variableEvents) const
{
    for (const QSharedPointer<SkinElementLogicBlock> &block : logicBlocks) {
        if (block->getLogicBlockEventsList(variableEvents).contains(event))
            return true;
    }
    return false;
}

QList<QSharedPointer<SkinElementLogicBlock>>
SkinElement::getLogicBlocksWithEventType(int event, const QMap<int, QString> &variableEvents) const
{
    QList<QSharedPointer<SkinElementLogicBlock>> found;
    for (const QSharedPointer<SkinElementLogicBlock> &block : logicBlocks) {
        if (block->getLogicBlockEventsList(variableEvents).contains(event))
            found.append(block);
    }
    return found;
}

bool SkinElement::hasChildWithLogicBlockEventType(int event, const QMap<int, QString> &variableEvents,
                                                  bool includeSelf) const
{
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return false;
    QList<const SkinElement *> queue;
    // Counted only if it belongs to the skin's tree; its children are searched either way.
    if (includeSelf && owner->getSkinElementSPtr(const_cast<SkinElement *>(this)))
        queue.append(this);
    for (const QSharedPointer<SkinElement> &child : children)
        queue.append(child.data());
    // The list grows while it is walked, which makes the search go level by level; the size has to
    // be read again in each round.
    for (int i = 0; i < queue.size(); ++i) {
        const SkinElement *element = queue.at(i);
        if (element->hasLogicBlockEventType(event, variableEvents))
            return true;
        // This element's children are queued already.
        if (element != this) {
            for (const QSharedPointer<SkinElement> &child : element->children)
                queue.append(child.data());
        }
    }
    return false;
}

bool SkinElement::hasActionOfType(SkinElementActionSource source) const
{
    for (const QSharedPointer<SkinElementAction> &action : actions) {
        // The match is on what sets the action off, not on the action's own type.
        if (action->actionSource == source)
            return true;
    }
    return false;
}
