#pragma once

#include "config/zvvariablevocabulary.h"
#include "skin/skinkeptxml.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class KlvConfigSkinExternalizedColor;

// A colour of some elements' properties, and the ids of those elements.
struct SkinSubColor : QPair<QColor, QPair<SkinColorCategory, QStringList>>
{
    using Values = QPair<QColor, QPair<SkinColorCategory, QStringList>>;
    using Values::Values;
    SkinKeptXml kept;
};

// An exposed colour group of the skin palette; owns its sub-colours.
class SkinExternalizedColor
{
public:
    SkinExternalizedColor() = default;
    SkinExternalizedColor(const SkinExternalizedColor &other);
    SkinExternalizedColor &operator=(const SkinExternalizedColor &) = delete;
    ~SkinExternalizedColor();

    void save(KlvConfigSkinExternalizedColor *node) const;
    // keepUnknown: what the reader does not know of the records is kept (a file being opened).
    void load(KlvConfigSkinExternalizedColor *node, bool keepUnknown = false);
    // Some non-master sub-colour names one of the ids.
    bool usedBy(const QList<QString> &elementIds) const;

    QString title;
    bool withAlpha = false;
    QList<SkinSubColor *> subColors;
    SkinKeptXml kept;
};
