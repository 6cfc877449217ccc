#pragma once

#include "skin/elements/skinelementresizable.h"

// Plays a video file, a video address, or a video of the YouTube or Vimeo service.
class SkinElementVideo : public SkinElementResizable
{
public:
    explicit SkinElementVideo(QSharedPointer<Skin> skin);
    SkinElementVideo(const SkinElementVideo &) = default;
    SkinElementVideo &operator=(const SkinElementVideo &) = default;
    ~SkinElementVideo() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    SkinElementVideoType videoType = ElementVideoTypeFile;
    // The file (relative ones against the skin file's folder) or the address.
    QString fileOrUrl;
    // The id at the video service.
    QString videoId;
    QString posterFile;
    bool autoplay = true;
    bool videoControls = false;
    bool loop = false;
    bool muted = false;
    bool unloadOnHide = true;
};
