#include "skineditor/controller/skinelementcopy.h"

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
#include "skin/elements/skinelementswf.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skinelement.h"

#include <typeinfo>

namespace {

// Exact kinds only: a copy through a base class would slice the element.
template <typename T> bool copyAs(const SkinElement &element, SkinElementSPtr &copy)
{
    if (typeid(element) != typeid(T))
        return false;
    copy = SkinElementSPtr(new T(static_cast<const T &>(element)));
    return true;
}

template <typename T> bool assignAs(SkinElement &target, const SkinElement &source)
{
    if (typeid(target) != typeid(T))
        return false;
    static_cast<T &>(target) = static_cast<const T &>(source);
    return true;
}

template <typename... Kinds> SkinElementSPtr copyAny(const SkinElement &element)
{
    SkinElementSPtr copy;
    (copyAs<Kinds>(element, copy) || ...);
    return copy;
}

template <typename... Kinds> bool assignAny(SkinElement &target, const SkinElement &source)
{
    return (assignAs<Kinds>(target, source) || ...);
}

} // namespace

SkinElementSPtr copySkinElement(const SkinElement &element)
{
    return copyAny<SkinElementText, SkinElementCloner, SkinElementContainer, SkinElementScrollarea, SkinElementExternal,
                   SkinElementSeekbar, SkinElementPdf, SkinElementRectangle, SkinElementButton, SkinElementImage,
                   SkinElementSvg, SkinElementLottie, SkinElementHotspot, SkinElementMarker, SkinElementTimer,
                   SkinElementVideo, SkinElementCode, SkinElementSwf, SkinElementAbstractRectangle,
                   SkinElementResizable, SkinElement>(element);
}

bool assignSkinElement(SkinElement &target, const SkinElement &source)
{
    if (typeid(target) != typeid(source))
        return false;
    return assignAny<SkinElementText, SkinElementCloner, SkinElementContainer, SkinElementScrollarea,
                     SkinElementExternal, SkinElementSeekbar, SkinElementPdf, SkinElementRectangle, SkinElementButton,
                     SkinElementImage, SkinElementSvg, SkinElementLottie, SkinElementHotspot, SkinElementMarker,
                     SkinElementTimer, SkinElementVideo, SkinElementCode, SkinElementSwf, SkinElementAbstractRectangle,
                     SkinElementResizable, SkinElement>(target, source);
}
