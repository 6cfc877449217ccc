#pragma once

#include "skinscript/javascriptskin.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class Skin;

// Turns a skin into the VR skin script: script that builds every element as a three.js object in
// the skin group of a player's VR mode. Driven like JavaScriptSkin: construct, createSkinElements(),
// set the translations, getCode() once, generateImages(), saveFiles(). The folder argument is the
// image folder relative to the script. Construction gives the skin the fixed VR canvas of
// 800 x 600 pixels. No feature of the application runs it.
class VrSkin final : public JavaScriptSkin
{
public:
    VrSkin(QSharedPointer<Skin> skin, QString folderPath, bool preview);

    QStringList getCode() override;
    void createSkinElements() override;
    QStringList getHotspotCode() override;

    // The script function that places an object at an offset from its anchor.
    static QStringList getElementVrPositionFunctionCode();
    // The body of the "changenode" listener that switches node markers (one tab deep).
    QStringList getMarkerSwitchingCode() const;

    static constexpr int canvasWidth = 800;
    static constexpr int canvasHeight = 600;

    // The depth offset (render order x 0.01) and render order of the element being generated,
    // set by the code-scope walk.
    float currentTranslateZ = 0;
    int currentRenderOrder = 0;
};
