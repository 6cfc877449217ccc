#pragma once

// A generator run over a skin built in the test, to ask the element generators for their lines.
#include "../skinscriptfixtures.h"

#include "skinscript/javascriptskinbase.h"
#include "skinscript/jsskinelement.h"

#include <memory>

struct GeneratorRun {
    explicit GeneratorRun(const QSharedPointer<Skin> &skin, bool preview = false)
        : generator(new JavaScriptSkin(skin, QStringLiteral("images"), preview))
    {
        generator->createSkinElements();
    }
    JsSkinElement *js(const QSharedPointer<SkinElement> &element) const { return generator->jsElement(element.data()); }
    std::unique_ptr<JavaScriptSkin> generator;
};

template <typename T>
T *as(const QSharedPointer<SkinElement> &element)
{
    return static_cast<T *>(element.data());
}

// The lines of list from the first that equals first up to and including the first later one equal to last.
inline QStringList slice(const QStringList &lines, const QString &first, const QString &last)
{
    const qsizetype from = lines.indexOf(first);
    if (from < 0)
        return {};
    const qsizetype to = lines.indexOf(last, from);
    return to < 0 ? QStringList() : lines.mid(from, to - from + 1);
}
