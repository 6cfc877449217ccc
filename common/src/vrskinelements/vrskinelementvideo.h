#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// A file or URL video in VR: a black plane that the media function gives an HTML video as its
// texture, scaled to the video's aspect ratio. Online videos have no VR object.
class VrSkinElementVideo : public VrSkinElementResizable
{
public:
    VrSkinElementVideo(VrSkinBase *scope, SkinElement *element, bool preview)
        : VrSkinElementResizable(scope, element)
        , preview(preview)
    {
    }
    ~VrSkinElementVideo() override;

    QStringList getInitCreateCode() override;
    QStringList getIsActiveCode() override;
    void getEvents() override;
    void getActivationEvents() override;

    // Made for the skin editor's live preview rather than for an output.
    bool preview = false;
    // The source the late init loads or remembers; set by getInitCreateCode.
    QString mediaPath;

protected:
    bool createsOwnObject() const override;

private:
    bool online() const;
    QStringList mediaFunction();
};
