#pragma once
// Helpers the VR script tests share: a skin's whole VR script, one block of its lines, and an
// element's size.

#include "skin/elements/skinelementresizable.h"
#include "vrskin/vrskin.h"

#include <QSharedPointer>
#include <QStringList>

inline QStringList vrScript(const QSharedPointer<Skin> &skin, const QString &translations = QString())
{
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    generator.translations = translations;
    return generator.getCode();
}

// The lines from the one equal to head up to the first equal to end after it.
inline QStringList block(const QStringList &lines, const QString &head, const QString &end)
{
    const qsizetype start = lines.indexOf(head);
    if (start < 0)
        return {};
    const qsizetype stop = lines.indexOf(end, start + 1);
    return lines.mid(start, stop < 0 ? -1 : stop - start + 1);
}

inline void setSize(const QSharedPointer<SkinElement> &element, float width, float height)
{
    auto *sized = static_cast<SkinElementResizable *>(element.data());
    sized->width = width;
    sized->height = height;
}
