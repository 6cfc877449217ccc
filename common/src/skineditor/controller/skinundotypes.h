#pragma once

#include <QSharedPointer>

class SkinElement;
class SkinElementLogicBlock;
class SkinModel2;

// Shared-pointer names the controller's slots and the skin undo commands take.
using SkinElementSPtr = QSharedPointer<SkinElement>;
using SkinElementLogicBlockSPtr = QSharedPointer<SkinElementLogicBlock>;
using SkinModel2SPtr = QSharedPointer<SkinModel2>;

// Codes of one element property, carried with every single-property edit and used as the
// modify command's merge id. Only the codes the commands handle so far are named; any code
// from 0 to 203 may be passed.
namespace SkinProperties {
enum PropertiesElements : int {
    ElementId = 0,
    ElementBackgroundColor = 44,
    ElementBorderColor = 51,
    ElementTextColor = 55,
    ElementSvgNormal = 77,
    ElementSvgOver = 78,
    ElementSvgActive = 79,
    ElementScrollbarForeground = 111,
    ElementScrollbarBackground = 112,
    ElementScrollbarsCorner = 113,
    ElementDownloadProgressColor = 174,
    ElementPlaybackProgressColor = 175,
    ElementPlayheadColor = 177,
    ElementLottieData = 191
};
} // namespace SkinProperties
