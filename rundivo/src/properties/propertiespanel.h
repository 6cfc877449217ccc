#pragma once

// The panels of the properties dock. The values are fixed: they also key the tab container.
enum PropertiesPanel : int {
    PanelNone = 0,
    PanelGeneral = 1, // the tab container with whatever tab it has
    PanelProject = 2,
    PanelHotspot = 3,
    PanelUserData = 4,
    PanelViewingParameters = 5,
    PanelOutput = 6,
    PanelCrop = 7,
    PanelLevels = 8,
    PanelSharpen = 9,
    PanelMasks = 10,
    PanelTransformation = 11,
    PanelCapture = 12
};
