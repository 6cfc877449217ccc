/*
 * Collects the colours of a skin's elements into a multimap from colour value to entries, and
 * keeps the skin's exposed colours in step with them. Construction gathers the elements, adds one
 * entry per category and value, and finally one master per value. setExternalizedColors then links
 * the entries to a list of exposed colours that belongs to the caller and is edited in place;
 * until it is called, exposing and withdrawing do nothing. Both also depend on scopeElementIds,
 * which holds either the ids being edited or "*" for the whole skin. For export, the masters are
 * dropped and the entries are reordered.
 */
#include "skincolors/zvskincolors.h"

#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "skincolors/zvskincolor.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QQueue>

#include <algorithm>

namespace {

const QString allIds = QStringLiteral("*");

// Alpha is part of the key, so the same red at two opacities makes two palette values. The fixed
// form can also be parsed back into the colour.
QString colorKey(const QColor &color) { return color.name(QColor::HexArgb); }

bool isText(const SkinElement *e) { return dynamic_cast<const SkinElementText *>(e); }
bool isScrollarea(const SkinElement *e) { return dynamic_cast<const SkinElementScrollarea *>(e); }
bool isExternal(const SkinElement *e) { return dynamic_cast<const SkinElementExternal *>(e); }
bool isSeekbar(const SkinElement *e) { return dynamic_cast<const SkinElementSeekbar *>(e); }
// Plain rectangles and PDF viewers: rectangles that no other colour table claims.
bool isRectangleKind(const SkinElement *e)
{
    // A dynamic_cast accepts derived classes too, so the kinds with categories of their own are
    // ruled out by name.
    return dynamic_cast<const SkinElementRectangle *>(e) && !isText(e) && !isExternal(e) && !isSeekbar(e);
}
bool isSvg(const SkinElement *e) { return dynamic_cast<const SkinElementSvg *>(e); }

// The sub-colour of an exposed colour matches an entry by value and category.
bool subMatches(const SkinSubColor *sub, const QColor &color, SkinColorCategory category)
{
    // The whole QColor is compared, alpha included.
    return sub->first == color && sub->second.first == category;
}

} // namespace

ZvSkinColors::ZvSkinColors(QSharedPointer<ZvSkinController> controller, QSharedPointer<Skin> skin)
    : controller(controller)
    , skin(skin)
{
    elements = gatherElements(skin);
    skinColorsFromSkinElements();
}

ZvSkinColors::ZvSkinColors(QSharedPointer<ZvSkinController> controller, QSharedPointer<Skin> skin,
                           QList<QSharedPointer<SkinElement>> elements)
    : controller(controller)
    , skin(skin)
    , elements(elements)
{
    // The wider list is needed when an exposure for the whole skin has to be split into the
    // elements inside and outside the scope.
    allElements = gatherElements(skin);
    skinColorsFromSkinElements();
}

// Entries, copies and dropped entries are children of the collection.
ZvSkinColors::~ZvSkinColors() = default;

QList<QSharedPointer<SkinElement>> ZvSkinColors::gatherElements(const QSharedPointer<Skin> &skin)
{
    // Breadth first, with the root left out but its children followed: a root with A and B, where
    // A contains C, gives A, B, C. A missing skin or root gives an empty list.
    QList<QSharedPointer<SkinElement>> result;
    if (!skin || !skin->root)
        return result;
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(skin->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        if (element != skin->root)
            result.append(element);
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            queue.enqueue(child);
    }
    return result;
}

void ZvSkinColors::addEntry(SkinColorCategory category, const QColor &color)
{
    // A colour that was never set names nothing to show or write back.
    if (!color.isValid())
        return;
    addSkinColor(new ZvSkinColor(category, color));
}

// Takes ownership in every case: a colour whose category and original value are already present is
// deleted here, so the caller must not use the pointer afterwards.
void ZvSkinColors::addSkinColor(ZvSkinColor *color)
{
    if (!color)
        return;
    for (const ZvSkinColor *existing : qAsConst(colors)) {
        if (existing->category == color->category && existing->originalColor == color->originalColor) {
            delete color;
            return;
        }
    }
    color->setParent(this);
    // Filed under the original colour, so later edits of newColor do not move the entry.
    colors.insert(colorKey(color->originalColor), color);
}

void ZvSkinColors::collectLogicBlocks(const QSharedPointer<SkinElement> &element,
                                      const QMap<SkinElementLogicProperty, SkinColorCategory> &categories)
{
    // The map selects the properties of interest and the category for each; blocks for other
    // properties are skipped. A block can add several colours, one per expression.
    for (const QSharedPointer<SkinElementLogicBlock> &block : qAsConst(element->logicBlocks)) {
        if (!block || !categories.contains(block->logicProperty))
            continue;
        const SkinColorCategory category = categories.value(block->logicProperty);
        for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(block->expressions)) {
            const QColor color = getLogicBlockExpressionColor(expression);
            if (color.isValid())
                addSkinColor(new ZvSkinColor(category, color));
        }
    }
}

void ZvSkinColors::collectSvg(const QSharedPointer<SkinElement> &element, const QByteArray &data)
{
    QDomDocument doc;
    // Data that is not well-formed XML adds no colours. Without namespace processing, prefixes
    // stay part of the tag and attribute names.
    if (!doc.setContent(data, false))
        return;
    parseXmlDocument(doc, element, false);
}

void ZvSkinColors::skinColorsFromSkinElements()
{
    for (const QSharedPointer<SkinElement> &element : qAsConst(elements)) {
        SkinElement *e = element.data();
        if (!e)
            continue;
        // The order of these tests matters, as a cast also succeeds for a derived class: the
        // rectangle test follows the kinds that isRectangleKind rules out, so that those get their
        // own categories.
        if (auto *text = dynamic_cast<SkinElementText *>(e)) {
            addEntry(ColorCategoryTextBackground, text->backgroundColor);
            addEntry(ColorCategoryTextBorder, text->borderColor);
            addEntry(ColorCategoryTextText, text->textColor);
            collectLogicBlocks(element, { { LogicPropertyBackgroundColor, ColorCategoryTextBackgroundLb },
                                          { LogicPropertyBorderColor, ColorCategoryTextBorderLb },
                                          { LogicPropertyTextColor, ColorCategoryTextTextLb } });
        } else if (auto *area = dynamic_cast<SkinElementScrollarea *>(e)) {
            addEntry(ColorCategoryScrollAreaBackground, area->backgroundColor);
            addEntry(ColorCategoryScrollAreaBorder, area->borderColor);
            addEntry(ColorCategoryScrollAreaScrollbarsBackground, area->scrollbarBackground);
            addEntry(ColorCategoryScrollAreaScrollbarsForeground, area->scrollbarForeground);
            addEntry(ColorCategoryScrollAreaScrollbarsCorner, area->scrollbarsCorner);
            collectLogicBlocks(element, { { LogicPropertyBackgroundColor, ColorCategoryScrollAreaBackgroundLb },
                                          { LogicPropertyBorderColor, ColorCategoryScrollAreaBorderLb } });
        } else if (auto *external = dynamic_cast<SkinElementExternal *>(e)) {
            addEntry(ColorCategoryExternalImageBackground, external->backgroundColor);
            addEntry(ColorCategoryExternalImageBorder, external->borderColor);
            collectLogicBlocks(element, { { LogicPropertyBackgroundColor, ColorCategoryExternalImageBackgroundLb },
                                          { LogicPropertyBorderColor, ColorCategoryExternalImageBorderLb } });
        } else if (auto *seekbar = dynamic_cast<SkinElementSeekbar *>(e)) {
            addEntry(ColorCategorySeekbarBackground, seekbar->backgroundColor);
            addEntry(ColorCategorySeekbarBorder, seekbar->borderColor);
            addEntry(ColorCategorySeekbarPlayback, seekbar->playbackProgressColor);
            addEntry(ColorCategorySeekbarDownload, seekbar->downloadProgressColor);
            addEntry(ColorCategorySeekbarPlayhead, seekbar->playheadColor);
        } else if (auto *rectangle = dynamic_cast<SkinElementRectangle *>(e)) {
            addEntry(ColorCategoryRectangleBackground, rectangle->backgroundColor);
            addEntry(ColorCategoryRectangleBorder, rectangle->borderColor);
            collectLogicBlocks(element, { { LogicPropertyBackgroundColor, ColorCategoryRectangleBackgroundLb },
                                          { LogicPropertyBorderColor, ColorCategoryRectangleBorderLb } });
        } else if (auto *svg = dynamic_cast<SkinElementSvg *>(e)) {
            collectSvg(element, svg->normalSvg);
            if (!svg->overSvg.isEmpty())
                collectSvg(element, svg->overSvg);
            if (!svg->activeSvg.isEmpty())
                collectSvg(element, svg->activeSvg);
        }
    }
    // One master entry per distinct value, first under its key.
    const QStringList keys = colors.uniqueKeys();
    // The keys are a snapshot, since the loop inserts into the map. If red is both a text
    // background and a rectangle border, its key ends up with three entries: the master and those
    // two.
    for (const QString &key : keys) {
        auto *master = new ZvSkinColor(ColorCategoryMaster, QColor::fromString(key));
        // Inserted directly and not through addSkinColor, so the parent that will delete it is set
        // here.
        master->setParent(this);
        colors.insert(key, master);
    }
}

QColor ZvSkinColors::getLogicBlockExpressionColor(QSharedPointer<SkinElementLogicExpression> expression)
{
    if (!expression)
        return QColor();
    return logicValueColor(expression->newValue);
}

QColor ZvSkinColors::logicValueColor(const QString &value)
{
    // Expects red/green/blue/alpha in decimal. "300/-5/x/255" gives (255, 0, 0, 255): numbers are
    // clamped and text that is no number counts as 0. With more or fewer than four parts the
    // colour is invalid, which callers take as "no colour".
    const QStringList parts = value.split(QLatin1Char('/'));
    if (parts.size() != 4)
        return QColor();
    int channel[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qlonglong number = parts.at(i).toLongLong(&ok, 10);
        channel[i] = ok ? int(std::clamp<qlonglong>(number, 0, 255)) : 0;
    }
    return QColor(channel[0], channel[1], channel[2], channel[3]);
}

bool ZvSkinColors::elementHasColorCategory(QSharedPointer<SkinElement> element, SkinColorCategory category)
{
    const int c = int(category);
    // Checked before the null test, so the master category fits even a null element.
    if (c == ColorCategoryMaster)
        return true;
    const SkinElement *e = element.data();
    if (!e)
        return false;
    // The ranges follow the numeric values of SkinColorCategory: 7, for example, asks for a text
    // element. Renumbering or inserting categories means changing these bounds as well.
    if (c >= 1 && c <= 4)
        return isRectangleKind(e);
    if (c >= 5 && c <= 10)
        return isText(e);
    if (c >= 11 && c <= 17)
        return isScrollarea(e);
    if (c >= 18 && c <= 21)
        return isExternal(e);
    if (c >= 25 && c <= 29)
        return isSeekbar(e);
    if (c >= 30 && c <= 34)
        return isSvg(e);
    // The map categories 22 to 24 belong to no element kind.
    return false;
}

// Exposed colours ---------------------------------------------------------------------------

void ZvSkinColors::setExternalizedColors(QList<SkinExternalizedColor *> *colorsList)
{
    // The pointer is kept and not a copy, so the list must outlive its use here.
    externalizedColors = colorsList;
    if (!colorsList)
        return;
    for (SkinExternalizedColor *exposed : qAsConst(*colorsList)) {
        externalizedTitles.append(exposed->title);
        for (SkinSubColor *sub : qAsConst(exposed->subColors)) {
            const QStringList &ids = sub->second.second;
            bool inScope = false;
            bool partial = false;
            // Take A and B as the edited elements. Ids with only A give in scope and partial, ids
            // with neither give partial but not in scope, and "*" alone gives in scope and not
            // partial.
            for (const QString &id : ids) {
                if (id == allIds) {
                    inScope = true;
                    partial = false;
                    continue;
                }
                for (const QSharedPointer<SkinElement> &element : qAsConst(elements)) {
                    if (ids.contains(element->id))
                        inScope = true;
                    else
                        partial = true;
                }
            }
            // A sub-colour without ids covers no element, so it marks no entry.
            if (ids.isEmpty())
                continue;
            for (ZvSkinColor *color : qAsConst(colors)) {
                if (!subMatches(sub, color->originalColor, color->category))
                    continue;
                // The first exposure that reaches the edited elements wins. One that lies outside
                // them can still be replaced by a later match.
                if (color->externalized && color->externalizedInScope)
                    continue;
                color->externalized = true;
                color->externalizedTitle = exposed->title;
                color->withAlpha = exposed->withAlpha;
                color->externalizedElementIds = ids;
                color->partiallyExternalized = partial;
                color->externalizedInScope = inScope;
            }
        }
    }
}

QSharedPointer<SkinElement> ZvSkinColors::findElementById(const QString &id) const
{
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner || !owner->root)
        return QSharedPointer<SkinElement>();
    // The result may be null, and so it is when the skin is gone; elementHasColorCategory accepts
    // that.
    return owner->root->findElement(id, false);
}

QStringList ZvSkinColors::externalizeElementsIdsForColorCategory(SkinColorCategory category) const
{
    QStringList ids;
    // The whole-skin scope is spelled out as the ids of the elements that can have the category,
    // and "*" itself is not returned. Otherwise the scope is filtered: for a text category, a text
    // t and a rectangle r leave only t.
    if (scopeElementIds.contains(allIds)) {
        for (const QSharedPointer<SkinElement> &element : qAsConst(allElements)) {
            if (elementHasColorCategory(element, category))
                ids.append(element->id);
        }
        return ids;
    }
    for (const QString &id : qAsConst(scopeElementIds)) {
        if (elementHasColorCategory(findElementById(id), category))
            ids.append(id);
    }
    return ids;
}

void ZvSkinColors::externalizeColor(ZvSkinColor *color, const QString &title, bool withAlpha)
{
    if (!color || !externalizedColors)
        return;
    // Works as a switch: a colour already exposed for the edited elements is withdrawn. One
    // exposed only elsewhere goes on and is exposed for the scope as well.
    if (color->externalized && color->externalizedInScope) {
        removeColorFromExternalized(color, title);
        return;
    }
    color->externalized = true;
    color->externalizedTitle = title;
    color->externalizedInScope = true;
    SkinExternalizedColor *exposed = nullptr;
    // Titles identify exposed colours; the first with this title is extended, and a new one is
    // created only if there is none.
    for (SkinExternalizedColor *candidate : qAsConst(*externalizedColors)) {
        if (candidate->title == title) {
            exposed = candidate;
            break;
        }
    }
    const QStringList ids = externalizeElementsIdsForColorCategory(color->category);
    if (!exposed) {
        externalizedTitles.append(title);
        exposed = new SkinExternalizedColor();
        exposed->title = title;
        exposed->withAlpha = withAlpha;
        // The sub-colour gets the spelled-out ids, while the entry below records the scope as it
        // stands, which may be "*".
        exposed->subColors.append(new SkinSubColor(color->newColor, qMakePair(color->category, ids)));
        externalizedColors->append(exposed);
        color->externalizedElementIds = scopeElementIds;
        return;
    }
    for (SkinSubColor *sub : qAsConst(exposed->subColors)) {
        if (!subMatches(sub, color->newColor, color->category))
            continue;
        // With the whole skin in scope the new ids replace the old ones. With a part they are
        // merged: A, B and then B, C give A, B, C.
        if (scopeElementIds.contains(allIds)) {
            sub->second.second = ids;
            color->partiallyExternalized = false;
        } else {
            QStringList merged = sub->second.second + ids;
            merged.removeDuplicates();
            sub->second.second = merged;
            color->externalizedElementIds = merged;
            color->partiallyExternalized = true;
        }
        return;
    }
    // The title exists but not with this value and category, so it gains a further sub-colour: one
    // exposed colour can cover several categories.
    exposed->subColors.append(new SkinSubColor(color->newColor, qMakePair(color->category, ids)));
    color->externalizedElementIds = scopeElementIds;
}

void ZvSkinColors::removeColorFromExternalized(ZvSkinColor *color, const QString &title)
{
    if (!color || !externalizedColors)
        return;
    // Copies of both lists are walked, because the loops remove items from the originals.
    const QList<SkinExternalizedColor *> snapshot = *externalizedColors;
    for (SkinExternalizedColor *exposed : snapshot) {
        if (exposed->title != title)
            continue;
        const QList<SkinSubColor *> subs = exposed->subColors;
        for (SkinSubColor *sub : subs) {
            if (!subMatches(sub, color->originalColor, color->category))
                continue;
            if (scopeElementIds.contains(allIds)) {
                // Taken out of the list before it is deleted, so that the list never holds a
                // dangling pointer.
                exposed->subColors.removeAll(sub);
                delete sub;
                setSkinColorNotExternalized(color);
            } else if (sub->second.second.contains(allIds)) {
                // "*" cannot express "all but these", so it is replaced by the ids outside the
                // scope that can have the category: with A, B, C and scope A, the exposure keeps B
                // and C. The entry stays exposed, but no longer in scope.
                QStringList outside;
                for (const QSharedPointer<SkinElement> &element : qAsConst(allElements)) {
                    if (!scopeElementIds.contains(element->id) && elementHasColorCategory(element, color->category))
                        outside.append(element->id);
                }
                sub->second.second = outside;
                color->externalizedInScope = false;
                color->externalizedElementIds = outside;
            } else {
                // Plain ids are subtracted: A, B, C without A leaves B, C. Once the last id is
                // gone, the sub-colour goes too.
                QStringList &ids = sub->second.second;
                for (const QString &id : qAsConst(scopeElementIds))
                    ids.removeAll(id);
                if (ids.isEmpty()) {
                    exposed->subColors.removeAll(sub);
                    delete sub;
                    setSkinColorNotExternalized(color);
                } else {
                    color->externalizedInScope = false;
                    color->externalizedElementIds = ids;
                }
            }
        }
        // An exposed colour does not outlive its last sub-colour; it leaves the shared list and is
        // deleted.
        if (exposed->subColors.isEmpty()) {
            externalizedColors->removeAll(exposed);
            delete exposed;
        }
    }
}

void ZvSkinColors::setSkinColorNotExternalized(ZvSkinColor *color)
{
    if (!color)
        return;
    // externalizedInScope keeps its value, so it means something only together with externalized,
    // which is how the swatch and this class test it.
    color->externalized = false;
    color->externalizedTitle.clear();
    color->externalizedElementIds.clear();
}

void ZvSkinColors::renameExternalizedColor(const QString &oldTitle, const QString &newTitle)
{
    // The entries carry their own copy of the title, so both they and the shared list need the
    // change. The entries are renamed even when no list is set.
    for (ZvSkinColor *color : qAsConst(colors)) {
        if (color->externalizedTitle == oldTitle)
            color->externalizedTitle = newTitle;
    }
    if (!externalizedColors)
        return;
    for (SkinExternalizedColor *exposed : qAsConst(*externalizedColors)) {
        if (exposed->title == oldTitle)
            exposed->title = newTitle;
    }
}

void ZvSkinColors::setExternalizedColorsForExport(QList<SkinExternalizedColor *> exposedColors)
{
    forExport = true;
    for (const SkinExternalizedColor *exposed : qAsConst(exposedColors)) {
        for (const SkinSubColor *sub : qAsConst(exposed->subColors)) {
            QList<ZvSkinColor *> copies;
            for (ZvSkinColor *color : qAsConst(colors)) {
                if (!subMatches(sub, color->originalColor, color->category))
                    continue;
                // An entry holds only one title. If a value is exposed as X and then as Y, the
                // entry itself is marked X and a copy is marked Y.
                ZvSkinColor *marked = color;
                if (color->externalized) {
                    marked = new ZvSkinColor(*color);
                    marked->setParent(this);
                    copies.append(marked);
                }
                marked->externalized = true;
                marked->externalizedTitle = exposed->title;
                marked->withAlpha = exposed->withAlpha;
                marked->externalizedElementIds = sub->second.second;
            }
            // Inserted only after the loop above, which would otherwise walk a map that is being
            // changed.
            for (ZvSkinColor *copy : qAsConst(copies))
                colors.insert(colorKey(copy->originalColor), copy);
        }
    }
    // Per key: no master, and the entry that covers every element first.
    const QStringList keys = colors.uniqueKeys();
    for (const QString &key : keys) {
        QList<ZvSkinColor *> entries = colors.values(key);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const ZvSkinColor *c) { return c->category == ColorCategoryMaster; }),
                      entries.end());
        // An entry whose ids start with "*" changes places with the first one: P, Q, R with "*" on
        // R becomes R, Q, P. If several have it, the last one ends up in front.
        for (int i = 0; i < entries.size(); ++i) {
            const QStringList &ids = entries.at(i)->externalizedElementIds;
            if (!ids.isEmpty() && ids.first() == allIds)
                entries.swapItemsAt(0, i);
        }
        // Dropped masters stay children of the collection until it goes.
        colors.remove(key);
        // insert() puts a new entry first under its key: insert in reverse to keep the order.
        for (int i = entries.size() - 1; i >= 0; --i)
            colors.insert(key, entries.at(i));
    }
}

void ZvSkinColors::setColorsFromExternalizedColors(QMap<QString, QVariant> overrides)
{
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        // The number is read as 0xAARRGGBB. Titles that no entry carries are passed over, and
        // originalColor, with it the entry's key, stays as it is.
        const QColor value = QColor::fromRgba(QRgb(it.value().toUInt()));
        for (ZvSkinColor *color : qAsConst(colors)) {
            if (color->externalizedTitle != it.key())
                continue;
            if (color->withAlpha) {
                color->newColor = value;
            } else {
                // Without alpha only red, green and blue are taken over: 0xff00ff00 on a colour
                // with alpha 128 gives green that still has alpha 128.
                QColor changed(value.red(), value.green(), value.blue());
                changed.setAlpha(color->newColor.alpha());
                color->newColor = changed;
            }
        }
    }
}
