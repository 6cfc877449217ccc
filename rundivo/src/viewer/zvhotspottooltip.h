#pragma once

#include <QSharedPointer>

class QWidget;
class ZvObjectElement;
class ZvObjectProject;

// The tool tip of a hotspot, for the viewer and the hotspot list: a new parentless frame with the
// window type of a tool tip listing the hotspot's fields (a picture link's picture above them).
// The caller owns it; null for elements without one (mask polygons).
QWidget *getTooltipWidget(const ZvObjectElement *element, QSharedPointer<ZvObjectProject> project);
