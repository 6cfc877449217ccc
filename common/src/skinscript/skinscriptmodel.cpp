#include "skinscript/skinscriptmodel.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"

#include <QQueue>

namespace SkinScriptModel {

bool isHotspotTemplate(const SkinElement *element)
{
    return dynamic_cast<const SkinElementHotspot *>(element) != nullptr;
}

bool isCloner(const SkinElement *element)
{
    return dynamic_cast<const SkinElementCloner *>(element) != nullptr;
}

bool isMarker(const SkinElement *element)
{
    return dynamic_cast<const SkinElementMarker *>(element) != nullptr;
}

bool isScrollArea(const SkinElement *element)
{
    return dynamic_cast<const SkinElementScrollarea *>(element) != nullptr;
}

bool isText(const SkinElement *element)
{
    return dynamic_cast<const SkinElementText *>(element) != nullptr;
}

SkinElementClonerSource clonerSource(const SkinElement *)
{
    return ElementClonerSourceNodes;
}

bool clonerExpose(const SkinElement *)
{
    return false;
}

QString clonerExposeDescription(const SkinElement *)
{
    return QString();
}

void setClonerTableRows(SkinElement *, const QStringList &)
{
}

bool clonerMask(const SkinElement *)
{
    return false;
}

bool useWidthCss(const SkinElement *)
{
    return false;
}

bool useHeightCss(const SkinElement *)
{
    return false;
}

QString widthCss(const SkinElement *)
{
    return QString();
}

QString heightCss(const SkinElement *)
{
    return QString();
}

bool hotspotDistort(const SkinElement *)
{
    return false;
}

float hotspotDistortDistance(const SkinElement *)
{
    return 500.0f;
}

bool unloadOnHide(const SkinElement *element)
{
    return dynamic_cast<const SkinElementExternal *>(element) || dynamic_cast<const SkinElementVideo *>(element)
        || dynamic_cast<const SkinElementPdf *>(element);
}

void markCloneParentElements(Skin *)
{
}

void checkElementsKeyText(Skin *skin)
{
    if (!skin)
        return;
    skin->keyTextsComplete = true;
    QQueue<QSharedPointer<SkinElement>> queue;
    if (skin->root)
        queue.enqueue(skin->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        if (element->keyCode != -1 && element->keyText.isEmpty()) {
            skin->keyTextsComplete = false;
            return;
        }
        for (const QSharedPointer<SkinElement> &child : element->children)
            queue.enqueue(child);
    }
}

QString cssFromCodeElements(const Skin *)
{
    return QString();
}

SkinVariable *findVariable(const Skin *skin, const QString &name)
{
    if (!skin)
        return nullptr;
    for (SkinVariable *variable : skin->variables) {
        if (variable && variable->name == name)
            return variable;
    }
    return nullptr;
}

bool hasElementOfKind(const Skin *skin, bool (*test)(const SkinElement *))
{
    if (!skin || !skin->root)
        return false;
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
