/*
 * Answers from a fixed value while one is set and otherwise asks Qt; setting an empty optional
 * brings the live keyboard state back.
 */
#include "system/zvheldmodifiers.h"

#include <QGuiApplication>

namespace {
std::optional<Qt::KeyboardModifiers> &fixedModifiers()
{
    static std::optional<Qt::KeyboardModifiers> modifiers;
    return modifiers;
}
} // namespace

Qt::KeyboardModifiers zvHeldModifiers()
{
    if (fixedModifiers())
        return *fixedModifiers();
    return QGuiApplication::keyboardModifiers();
}

void zvSetHeldModifiersForTesting(std::optional<Qt::KeyboardModifiers> modifiers) { fixedModifiers() = modifiers; }
