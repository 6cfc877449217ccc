#pragma once

#include "config/zvvariablevocabulary.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

// One colour of a skin's palette: a value found in the skin under one colour category,
// the value to write back, and how an exposed colour covers it.
class ZvSkinColor : public QObject
{
    Q_OBJECT

public:
    ZvSkinColor(SkinColorCategory category, const QColor &color);
    // Copies all fields; the copy has no parent.
    ZvSkinColor(const ZvSkinColor &other);
    ~ZvSkinColor() override;

    SkinColorCategory category;
    // As found in the skin; never changed after construction.
    QColor originalColor;
    QColor newColor;
    bool externalized = false;
    QString externalizedTitle;
    bool withAlpha = false;
    // "*" covers every element.
    QStringList externalizedElementIds;
    bool partiallyExternalized = false;
    bool externalizedInScope = false;
};
