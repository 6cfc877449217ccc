#pragma once

#include "support/skincontrollertestutil.h"

#include "config/zvvariablevocabulary.h"
#include "skincolors/zvskincolor.h"
#include "skincolors/zvskincolors.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QStringList>

// The collection as "key keyword" lines in its own order.
inline QStringList describe(const ZvSkinColors &colors)
{
    QStringList lines;
    for (auto it = colors.colors.constBegin(); it != colors.colors.constEnd(); ++it)
        lines.append(it.key() + QLatin1Char(' ') + skinColorCategoryMap.value(it.value()->category));
    return lines;
}

// The first entry of a category, or null.
inline ZvSkinColor *entryOf(const ZvSkinColors &colors, SkinColorCategory category, const QColor &color = QColor())
{
    for (ZvSkinColor *entry : colors.colors) {
        if (entry->category == category && (!color.isValid() || entry->originalColor == color))
            return entry;
    }
    return nullptr;
}
