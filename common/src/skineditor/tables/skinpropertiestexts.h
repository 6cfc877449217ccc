#pragma once

#include <QString>

// What the properties panel tells its tables about action types and modifier values. The
// tables sit below the panel, so the texts live here; the panel names them as its own.
namespace SkinPropertyTexts {

// Action types whose target is an element.
bool hasActionElementTarget(int type);
// Action types whose target is a sound or a media element.
bool hasActionSoundTarget(int type);
// Display texts of a modifier's type and source; empty for an unknown number.
QString getModifierTypeString(int type);
QString getModifierSourceString(int source);

} // namespace SkinPropertyTexts
