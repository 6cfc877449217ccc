#pragma once

#include "config/zvvariablevocabulary.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class KlvConfigSkinExternalizedColor;

// A colour of some elements' properties, and the ids of those elements.
using SkinSubColor = QPair<QColor, QPair<SkinColorCategory, QStringList>>;

// An exposed colour group of the skin palette; owns its sub-colours.
class SkinExternalizedColor
{
public:
    SkinExternalizedColor() = default;
    SkinExternalizedColor(const SkinExternalizedColor &other);
    SkinExternalizedColor &operator=(const SkinExternalizedColor &) = delete;
    ~SkinExternalizedColor();

    void save(KlvConfigSkinExternalizedColor *node) const;
    void load(KlvConfigSkinExternalizedColor *node);
    // Some non-master sub-colour names one of the ids.
    bool usedBy(const QList<QString> &elementIds) const;

    QString title;
    bool withAlpha = false;
    QList<SkinSubColor *> subColors;
};
