#pragma once

// The canvas's drawing tools. The canvas class inherits this, so its users write
// SkinEditor2::ElementTool and SkinEditor2::ToolImage; the widget-free controller and its
// create command take the same values without reaching the canvas.
struct SkinEditorTools
{
    enum ElementTool : int {
        ToolSelect = 0,
        ToolRectangle = 1,
        ToolText = 2,
        ToolContainer = 3,
        ToolScrollArea = 4,
        ToolTimer = 5,
        ToolImage = 6,
        ToolButton = 7,
        ToolNodeImage = 8, // no tool-bar button
        ToolCloner = 9,
        ToolSvg = 10,
        ToolExternal = 11,
        ToolHotspot = 12,
        ToolMarker = 13, // no tool-bar button
        ToolMap = 14,    // no tool-bar button
        ToolVideo = 15,
        ToolSeekbar = 16,
        ToolPdf = 17,
        ToolLottie = 18,
        ToolCodeElement = 19
    };
};
