/*
 * Answers questions about skin elements by casting the base pointer to a concrete kind and reading
 * one field from it. An element of another kind and a null pointer take the same path: the cast
 * gives null and the function returns its default. The skin-wide functions pass the call on to the
 * skin and do nothing, or return an empty result, for a null skin. Nothing is cached here, so an
 * answer shows the element as it is at the call.
 */
#include "skinscript/skinscriptmodel.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"

namespace SkinScriptModel {

namespace {

// Null for a null element as well as for one of another kind, which is why the callers test only
// the returned pointer.
const SkinElementCloner *cloner(const SkinElement *element) { return dynamic_cast<const SkinElementCloner *>(element); }

const SkinElementResizable *resizable(const SkinElement *element)
{
    return dynamic_cast<const SkinElementResizable *>(element);
}

const SkinElementHotspot *hotspot(const SkinElement *element)
{
    return dynamic_cast<const SkinElementHotspot *>(element);
}

} // namespace

bool isHotspotTemplate(const SkinElement *element) { return hotspot(element) != nullptr; }

bool isCloner(const SkinElement *element) { return cloner(element) != nullptr; }

bool isMarker(const SkinElement *element) { return dynamic_cast<const SkinElementMarker *>(element) != nullptr; }

bool isScrollArea(const SkinElement *element)
{
    return dynamic_cast<const SkinElementScrollarea *>(element) != nullptr;
}

bool isText(const SkinElement *element) { return dynamic_cast<const SkinElementText *>(element) != nullptr; }

SkinElementClonerSource clonerSource(const SkinElement *element)
{
    const SkinElementCloner *c = cloner(element);
    // An element that is no cloner reports the nodes source, so ask isCloner() first where the
    // difference matters.
    return c ? c->clonerSource : ElementClonerSourceNodes;
}

bool clonerExpose(const SkinElement *element)
{
    const SkinElementCloner *c = cloner(element);
    return c && c->clonerExpose;
}

QString clonerExposeDescription(const SkinElement *element)
{
    const SkinElementCloner *c = cloner(element);
    return c ? c->clonerExposeDescription : QString();
}

void setClonerTableRows(SkinElement *element, const QStringList &rows)
{
    // The rows replace the cloner's table content as a whole; on another kind of element the call
    // has no effect.
    if (auto *c = dynamic_cast<SkinElementCloner *>(element))
        c->clonerTableContent = rows;
}

bool clonerMask(const SkinElement *element)
{
    // The mask flag is read from SkinElementResizable, so the answer can be true for a resizable
    // element that is no cloner.
    const SkinElementResizable *r = resizable(element);
    return r && r->mask;
}

bool useWidthCss(const SkinElement *element)
{
    const SkinElementResizable *r = resizable(element);
    return r && r->useWidthCSS;
}

bool useHeightCss(const SkinElement *element)
{
    const SkinElementResizable *r = resizable(element);
    return r && r->useHeightCSS;
}

QString widthCss(const SkinElement *element)
{
    const SkinElementResizable *r = resizable(element);
    return r ? r->widthCSS : QString();
}

QString heightCss(const SkinElement *element)
{
    const SkinElementResizable *r = resizable(element);
    return r ? r->heightCSS : QString();
}

bool hotspotDistort(const SkinElement *element)
{
    const SkinElementHotspot *h = hotspot(element);
    return h && h->distort;
}

float hotspotDistortDistance(const SkinElement *element)
{
    const SkinElementHotspot *h = hotspot(element);
    return h ? h->distortDistance : 0.0f;
}

bool unloadOnHide(const SkinElement *element)
{
    // The three kinds are cast to separately, each with its own field of this name, so they are
    // tried in turn.
    if (auto *e = dynamic_cast<const SkinElementExternal *>(element))
        return e->unloadOnHide;
    if (auto *v = dynamic_cast<const SkinElementVideo *>(element))
        return v->unloadOnHide;
    if (auto *p = dynamic_cast<const SkinElementPdf *>(element))
        return p->unloadOnHide;
    return false;
}

void markCloneParentElements(Skin *skin)
{
    if (skin)
        skin->markCloneParentElements();
}

void checkElementsKeyText(Skin *skin)
{
    if (skin)
        skin->checkElementsKeyText();
}

QString cssFromCodeElements(const Skin *skin) { return skin ? skin->cssFromCodeElements() : QString(); }

SkinVariable *findVariable(const Skin *skin, const QString &name) { return skin ? skin->findVariable(name) : nullptr; }

bool hasElementOfKind(const Skin *skin, bool (*test)(const SkinElement *))
{
    if (!skin || !skin->root)
        return false;
    // An explicit stack replaces recursion, so deep nesting uses heap and not call stack. The root
    // itself is not tested, only what lies below it. Elements come off the end, so the last child
    // is visited first; that order has no effect on the result, as one match is enough.
    QList<const SkinElement *> stack;
    for (const QSharedPointer<SkinElement> &child : skin->root->children)
        stack.append(child.data());
    while (!stack.isEmpty()) {
        const SkinElement *element = stack.takeLast();
        if (test(element))
            return true;
        for (const QSharedPointer<SkinElement> &child : element->children)
            stack.append(child.data());
    }
    return false;
}

} // namespace SkinScriptModel
