#pragma once

#include <QSharedPointer>

class ZvObjectElement;
typedef QSharedPointer<ZvObjectElement> ZvObjectElementSPtr;

// Modes of the image viewer, set by the viewer panel and read by the image widget.
enum ViewerMode {
    ViewerModeNormal = 0,
    ViewerModeCrop = 1,
    ViewerModeDewobble = 2,
    ViewerModeIndividualOffset = 3,
    ViewerModeMasks = 4,
    ViewerModePointHotspots = 5,
    ViewerModePolyHotspots = 6
};

enum DewobbleType { DewobbleNone = 0, DewobbleMajor = 1, DewobbleMinor = 2, DewobbleRowOffset = 3 };

enum DisplayMode { DisplayNormal = 0, DisplayHighlights = 1 };
