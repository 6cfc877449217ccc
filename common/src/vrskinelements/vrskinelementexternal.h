#pragma once

#include "vrskinelements/vrskinelementrectangle.h"

#include "config/zvlogicvocabulary.h"

// An external picture in VR: the rectangle's object with a child mesh that receives the picture
// loaded from the element's address, fitted into the box when it arrives.
class VrSkinElementExternal : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;
    ~VrSkinElementExternal() override;

    QStringList getInitCreateCode() override;
    QStringList getLateInitCode() override;
    void getEvents() override;
    // The sub-element's geometry in img.geometry for currentWidth x currentHeight (pixels).
    QStringList getExtImageGeometryCreateCode();

private:
    QString urlLine(QList<PlayerEvent> *events);
    QStringList fittingLines();
};
