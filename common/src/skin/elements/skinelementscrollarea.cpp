/*
 * Works out how far the content of a scroll area reaches and stores the area's inner size and
 * scrollbar settings. The inner size follows its unit: fixed, a percentage of the area, the area's
 * own size for raw CSS, or measured from the content. For the measured case the minimum and
 * maximum getters walk the subtree with forEachContent(), and getAutoWidth() and getAutoHeight()
 * take the difference. The horizontal and vertical methods mirror each other and must be changed
 * together.
 */
#include "skin/elements/skinelementscrollarea.h"

#include "config/klvconfigskinelement.h"
#include "skin/skin.h"

#include <QQueue>

#include <algorithm>

SkinElementScrollarea::SkinElementScrollarea(QSharedPointer<Skin> skin)
    : SkinElementAbstractRectangle(skin)
{
}

SkinElementScrollarea::~SkinElementScrollarea() = default;

void SkinElementScrollarea::forEachContent(const std::function<void(const SkinElement &)> &visit) const
{
    for (const QSharedPointer<SkinElement> &child : children) {
        // Walks one child's subtree level by level. The queue holds plain pointers owned by the
        // children lists, so visit must not add or remove elements during the walk.
        QQueue<const SkinElement *> queue;
        queue.enqueue(child.data());
        while (!queue.isEmpty()) {
            const SkinElement *e = queue.dequeue();
            visit(*e);
            // A nested scroll area counts with its own box, not with its content.
            if (dynamic_cast<const SkinElementScrollarea *>(e))
                continue;
            // Reached just for elements that are not scroll areas; the area doing the walk is
            // never queued itself.
            for (const QSharedPointer<SkinElement> &c : e->children)
                queue.enqueue(c.data());
        }
    }
}

float SkinElementScrollarea::getAutoMaxX() const
{
    switch (innerWidthUnit) {
    // An inner width of 150 percent in an area 200 wide gives 300.
    case ElementUnitPercent: return innerWidth * w() / 100.0f;
    // The CSS text is not evaluated here, so the visible width stands in for it.
    case ElementUnitRawCss: return w();
    case ElementUnitAuto: {
        const float left = x();
        float result = 0;
        forEachContent([&](const SkinElement &e) {
            // Measures from the area's left edge: with the area at 10 and a child at 30, 100 wide
            // with borders of 2 together, this is 30 + 100 + 2 - 10 - 1 = 121. Starting from 0
            // keeps the result from going negative.
            result = std::max(result, e.x() + e.w() + float(e.borderWidthHorCombined()) - left - 1.0f);
        });
        return result;
    }
    default: return innerWidth;
    }
}

float SkinElementScrollarea::getAutoMaxY() const
{
    switch (innerHeightUnit) {
    case ElementUnitPercent: return innerHeight * h() / 100.0f;
    case ElementUnitRawCss: return h();
    case ElementUnitAuto: {
        const float top = y();
        float result = 0;
        forEachContent([&](const SkinElement &e) {
            result = std::max(result, e.y() + e.h() + float(e.borderWidthVertCombined()) - top - 1.0f);
        });
        return result;
    }
    default: return innerHeight;
    }
}

float SkinElementScrollarea::getAutoMinX() const
{
    // For the other units the content starts at the area's edge, so getAutoWidth() equals
    // getAutoMaxX(). The check for children also keeps the large start value below from being
    // returned for an empty area.
    if (innerWidthUnit != ElementUnitAuto || children.isEmpty())
        return 0;
    const float left = x();
    float result = 100000;
    // Turns negative for content left of the area: a child at 4 in an area at 10 gives -6, which
    // getAutoWidth() adds to the width.
    forEachContent([&](const SkinElement &e) { result = std::min(result, e.x() - left); });
    return result;
}

float SkinElementScrollarea::getAutoMinY() const
{
    if (innerHeightUnit != ElementUnitAuto || children.isEmpty())
        return 0;
    const float top = y();
    float result = 100000;
    forEachContent([&](const SkinElement &e) { result = std::min(result, e.y() - top); });
    return result;
}

// With the child at 30 from the example in getAutoMaxX() the minimum is 20, so the width is 121 -
// 20 = 101.
float SkinElementScrollarea::getAutoWidth() const { return getAutoMaxX() - getAutoMinX(); }

float SkinElementScrollarea::getAutoHeight() const { return getAutoMaxY() - getAutoMinY(); }

void SkinElementScrollarea::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementAbstractRectangle::save(record, archive, counter);
    record->setElementType(ElementTypeScrollArea);
    record->setInnerWidthUnit(innerWidthUnit);
    record->setInnerHeightUnit(innerHeightUnit);
    record->writeValueFloat("innerwidthv7", innerWidth);
    record->writeValueFloat("innerheightv7", innerHeight);
    record->writeValueString("innerwidthcss", innerWidthCss);
    record->writeValueString("innerheightcss", innerHeightCss);
    record->writeValueInteger("alignment", alignment);
    record->setHorScrollbar(horScrollbar);
    record->setVertScrollbar(vertScrollbar);
    record->writeValueColor("scrollbarforeground", scrollbarForeground);
    record->writeValueColor("scrollbarbackground", scrollbarBackground);
    record->writeValueColor("scrollbarscorner", scrollbarsCorner);
    record->writeValueInteger("scrollbarswidth", scrollbarsWidth);
}

void SkinElementScrollarea::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    // Without its skin the element is left entirely unchanged, base fields included, because the
    // version needed below cannot be known.
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return;
    SkinElementAbstractRectangle::load(record, archive);
    // How unit and size are read depends on the skin's version, so that must be set before its
    // elements are loaded.
    innerWidthUnit = record->innerWidthUnitFor(owner->version);
    innerHeightUnit = record->innerHeightUnitFor(owner->version);
    innerWidth = record->innerWidthFor(owner->version);
    innerHeight = record->innerHeightFor(owner->version);
    innerWidthCss = record->readValueString("innerwidthcss", QString());
    innerHeightCss = record->readValueString("innerheightcss", QString());
    alignment = record->readValueInteger("alignment", 0);
    horScrollbar = record->horScrollbar();
    vertScrollbar = record->vertScrollbar();
    // Records without colours get a light grey handle colour, a darker grey background and a white
    // corner.
    scrollbarForeground = record->readValueColor("scrollbarforeground", QColor(0xc0, 0xc0, 0xc0));
    scrollbarBackground = record->readValueColor("scrollbarbackground", QColor(0x80, 0x80, 0x80));
    scrollbarsCorner = record->readValueColor("scrollbarscorner", QColor(255, 255, 255));
    scrollbarsWidth = record->readValueInteger("scrollbarswidth", 15);
}

SkinElementType SkinElementScrollarea::elementType() const { return ElementTypeScrollArea; }
