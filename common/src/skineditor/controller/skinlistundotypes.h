#pragma once

#include <QSharedPointer>

class SkinElementAction;
class SkinElementModifier;

// Shared-pointer names the list edits take.
using SkinElementActionSPtr = QSharedPointer<SkinElementAction>;
using SkinElementModifierSPtr = QSharedPointer<SkinElementModifier>;

namespace SkinPropertyCodes {

// Codes of the skin-wide settings, also the settings command's merge id. The numeric ones
// (up to CanvasMarginRight) merge consecutive edits; the texts never do.
enum CanvasProperties : int {
    CanvasWidth = 0,
    CanvasHeight = 1,
    CanvasGrid = 2,
    CanvasMarginTop = 3,
    CanvasMarginBottom = 4,
    CanvasMarginLeft = 5,
    CanvasMarginRight = 6,
    CanvasStylesheet = 7,
    CanvasSkinNotes = 8,
    CanvasLanguage = 9
};

// The sound fields' codes among the element property codes.
enum SoundProperties : int { SoundPropertyId = 98, SoundPropertyLevel = 99, SoundPropertyLoop = 100 };

} // namespace SkinPropertyCodes
