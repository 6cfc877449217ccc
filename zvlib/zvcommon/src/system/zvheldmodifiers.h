#pragma once

#include <Qt>

#include <optional>

// The modifier keys held right now, as windows and dialogs read them when they are built or
// first shown. Tests fix the answer; the offscreen platform would report none.
Qt::KeyboardModifiers zvHeldModifiers();
void zvSetHeldModifiersForTesting(std::optional<Qt::KeyboardModifiers> modifiers);
