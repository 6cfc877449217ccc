/*
 * Stores the source and playback settings of a video element. Saving and loading mirror each other
 * tag by tag after the base class has run. The file or address and the service id have separate
 * tags, and both are written whatever the video type, so switching the type loses neither.
 */
#include "skin/elements/skinelementvideo.h"

#include "config/klvconfigskinelement.h"

SkinElementVideo::SkinElementVideo(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementVideo::~SkinElementVideo() = default;

void SkinElementVideo::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
    record->setElementType(ElementTypeVideo);
    record->setVideoType(videoType);
    record->writeValueString("fileorurl", fileOrUrl);
    record->writeValueString("videoid", videoId);
    record->writeValueString("posterfile", posterFile);
    record->writeValueInteger("autoplay", autoplay ? 1 : 0);
    // The spelling with a capital has to match the one in load.
    record->writeValueInteger("videoControls", videoControls ? 1 : 0);
    record->writeValueInteger("loop", loop ? 1 : 0);
    record->writeValueInteger("muted", muted ? 1 : 0);
    record->writeValueInteger("unloadonhide", unloadOnHide ? 1 : 0);
}

void SkinElementVideo::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    videoType = record->videoType();
    fileOrUrl = record->readValueString("fileorurl", QString());
    videoId = record->readValueString("videoid", QString());
    posterFile = record->readValueString("posterfile", QString());
    // This and unloadonhide fall back to on, the other switches to off, matching the members'
    // initial values.
    autoplay = record->readValueInteger("autoplay", 1) != 0;
    videoControls = record->readValueInteger("videoControls", 0) != 0;
    loop = record->readValueInteger("loop", 0) != 0;
    muted = record->readValueInteger("muted", 0) != 0;
    unloadOnHide = record->readValueInteger("unloadonhide", 1) != 0;
}

SkinElementType SkinElementVideo::elementType() const { return ElementTypeVideo; }
