/*
 * Finds an element in a project's list, recognises mask polygons, and copies one element's state
 * into another of matching kind. Kinds are told apart at run time with qobject_cast, so callers
 * can pass base pointers throughout.
 */
#include "project/undo/elementundohelpers.h"

#include "project/elements/zvcustompropvalue.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"

namespace ElementUndo {

int indexOf(const ZvObjectProject &project, const ZvObjectElement *element)
{
    // Compares addresses, not contents: an equal copy of a listed element still gives -1.
    for (int i = 0; i < project.elements.size(); ++i) {
        if (project.elements[i].data() == element)
            return i;
    }
    return -1;
}

bool isMask(const ZvObjectElement *element)
{
    return qobject_cast<const ZvObjectElementMaskPoly *>(element) != nullptr;
}

void assign(ZvObjectElement *target, const ZvObjectElement *source)
{
    // A cast to a foreign kind gives null, so a pair that doesn't match falls through to the next
    // branch. The narrower point and polygon kinds are tried before the plain hotspot assignment,
    // which would copy less of them.
    const auto *sourceHotspot = qobject_cast<const ZvObjectElementHotspot *>(source);
    auto *targetHotspot = qobject_cast<ZvObjectElementHotspot *>(target);
    const auto *sourcePoint = qobject_cast<const ZvObjectElementPointHotspot *>(source);
    const auto *sourcePoly = qobject_cast<const ZvObjectElementPolyHotspot *>(source);
    if (auto *point = qobject_cast<ZvObjectElementPointHotspot *>(target); point && sourcePoint)
        *point = *sourcePoint;
    else if (auto *poly = qobject_cast<ZvObjectElementPolyHotspot *>(target); poly && sourcePoly)
        *poly = *sourcePoly;
    else if (targetHotspot && sourceHotspot)
        *targetHotspot = *sourceHotspot;
    else if (auto *mask = qobject_cast<ZvObjectElementMaskPoly *>(target))
        if (const auto *sourceMask = qobject_cast<const ZvObjectElementMaskPoly *>(source))
            *mask = *sourceMask;
    // The point and polygon assignments leave the custom-property values alone;
    // an undo of a value edit must bring them back too.
    if ((sourcePoint || sourcePoly) && targetHotspot && sourceHotspot) {
        // Source and target must be different elements, since clearing would empty the source too.
        // Each value is cloned, so later edits on one element don't reach the other.
        targetHotspot->customProps.clear();
        for (const QSharedPointer<ZvCustomPropValue> &value : sourceHotspot->customProps)
            targetHotspot->customProps.append(QSharedPointer<ZvCustomPropValue>::create(*value));
    }
}

} // namespace ElementUndo
