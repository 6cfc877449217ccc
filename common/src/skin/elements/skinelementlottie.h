#pragma once

#include "media/zip/zipfile.h"
#include "skin/elements/skinelementresizable.h"

#include <QByteArray>
#include <QColor>

// Plays a Lottie animation (its JSON document is carried in the skin file).
class SkinElementLottie : public SkinElementResizable
{
public:
    explicit SkinElementLottie(QSharedPointer<Skin> skin);
    SkinElementLottie(const SkinElementLottie &) = default;
    SkinElementLottie &operator=(const SkinElementLottie &) = default;
    ~SkinElementLottie() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    QString animationSourceFile;
    SkinElementLottieHoverAction animationHoverAction = ElementLottieHoverNone;
    bool animationAutoPlay = true;
    // Number of plays; 0 plays endlessly.
    int animationLoopCount = 1;
    QColor animationBackground = QColor(0, 0, 0, 0);
    bool animationBackwards = false;
    double animationSpeed = 1.0;
    SkinElementScaling animationScaling = ElementScalingMin;
    // Placement in the box: column = value % 3, row = value / 3.
    int animationAlignment = 0;
    // The JSON document, never parsed here.
    QByteArray animationData;
    // The archive member it came from when that could not be read: saved as it was stored while
    // animationData stays empty.
    ZipFileEntry unreadAnimation;
};
