#pragma once

// A generator run over a skin built in the test, to ask the element generators for their lines.
#include "support/skinscriptfixtures.h"

#include "skinscript/javascriptskinbase.h"
#include "skinscript/jsskinelement.h"

#include <memory>

struct GeneratorRun
{
    explicit GeneratorRun(const QSharedPointer<Skin> &skin, bool preview = false)
        : generator(new JavaScriptSkin(skin, QStringLiteral("images"), preview))
    {
        generator->createSkinElements();
    }
    JsSkinElement *js(const QSharedPointer<SkinElement> &element) const { return generator->jsElement(element.data()); }
    std::unique_ptr<JavaScriptSkin> generator;
};

// A 1 x 1 GIF written byte by byte (Qt writes no GIF).
inline QByteArray tinyGif()
{
    static const unsigned char bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0,  0,
                                           0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, ';' };
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof(bytes));
}

template <typename T> T *as(const QSharedPointer<SkinElement> &element) { return static_cast<T *>(element.data()); }

// The lines of list from the first that equals first up to and including the first later one equal to last.
inline QStringList slice(const QStringList &lines, const QString &first, const QString &last)
{
    const qsizetype from = lines.indexOf(first);
    if (from < 0)
        return {};
    const qsizetype to = lines.indexOf(last, from);
    return to < 0 ? QStringList() : lines.mid(from, to - from + 1);
}
