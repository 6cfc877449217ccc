#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// Media elements: a media node for a file, an address or an online video, built at run time by
// zvInitMedia, with the seek bars that follow it told after every load and unload.
class JsSkinElementVideo : public JsSkinElementResizable
{
public:
    JsSkinElementVideo(JavaScriptSkinBase *scope, SkinElement *element, bool preview)
        : JsSkinElementResizable(scope, element)
        , isPreview(preview)
    {
    }

    QStringList getInitCreateCode() override;
    QMap<QString, QString> getCssProperties() override;
    QStringList getIsActiveCode() override;
    void getEvents() override;
    // Media elements report activity from their own playback events.
    void getActivationEvents() override {}

    bool isPreview = false;
    // The source the late-init line loads, unescaped; set by getInitCreateCode.
    QString mediaSource;

private:
    QStringList onlineNodeCode(bool youtube, bool apiNeeded);
    QStringList html5NodeCode(const QString &poster);
};
