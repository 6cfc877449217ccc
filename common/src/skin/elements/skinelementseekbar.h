#pragma once

#include "skin/elements/skinelementrectangle.h"

// A bar showing and moving the play position of a media element.
class SkinElementSeekbar : public SkinElementRectangle
{
public:
    explicit SkinElementSeekbar(QSharedPointer<Skin> skin);
    SkinElementSeekbar(const SkinElementSeekbar &) = default;
    SkinElementSeekbar &operator=(const SkinElementSeekbar &) = default;
    ~SkinElementSeekbar() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    QColor downloadProgressColor = QColor(0xc0, 0xc0, 0xc0);
    QColor playbackProgressColor = QColor(0x80, 0x80, 0x80);
    bool playheadEnabled = true;
    QColor playheadColor = QColor(255, 0, 0);
    int playheadSize = 0;
    // Id of the media element the bar follows.
    QString mediaElement;
};
