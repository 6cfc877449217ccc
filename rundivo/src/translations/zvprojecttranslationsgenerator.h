#pragma once

#include "config/zvprojectvocabulary.h"
#include "export/gui/zvtranslationsgenerator.h"

#include <QSharedPointer>

class RdvConfigObjectOutputHtmlCss;
class SkinModel2;
class ZvObjectProject;

// The translation template of an object project: user data, hotspot texts (and link
// targets when the project asks for them) and the texts each HTML5 output sets.
class ZvProjectTranslationsGenerator : public ZvTranslationsGenerator
{
    Q_OBJECT
public:
    ZvProjectTranslationsGenerator() = default;

    // Writes "<project base name>.pot" into the project's translations folder.
    void generateProjectTranslations(QSharedPointer<ZvObjectProject> objectProject);
    // The values the output sets for text variables of its skin, loaded into skin.
    void generateSkinConfigTranslations(RdvConfigObjectOutputHtmlCss *item, QSharedPointer<SkinModel2> skin);
    // The context word of a hotspot's link target; empty for links without one.
    static QString getHsUrlText(HotspotLinkType type, HotspotLinkSubType subType);
};
