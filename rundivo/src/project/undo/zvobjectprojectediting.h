#pragma once

#include "project/model/zvundoproperties.h"

#include <QString>

// What code below the window (the capture) needs of a window's project controller: its current
// project, taken at every use, and a grid image's new file as one undo step. The controller is the
// one implementation; this keeps the capture free of the controller's widgets.
class ZvObjectProjectEditing
{
public:
    virtual ~ZvObjectProjectEditing() = default;

    // Null while the window has no project.
    virtual ZvObjectProjectSPtr project() const = 0;
    // Pushes "Change Image File Name": the image gets the new file name.
    virtual void slotReplaceInputImage(ZvObjectImageSPtr img, QString filename) = 0;
};
