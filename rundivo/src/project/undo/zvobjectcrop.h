#pragma once

#include "project/model/zvundoproperties.h"

#include <QColor>

// The crop settings of a project as one edit record.
class ZvObjectCrop
{
public:
    explicit ZvObjectCrop(ZvObjectProjectSPtr project = {});

    bool enable = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int orientation = 0; // degrees: 0, 90, 180 or 270
    QColor backgroundColor = Qt::white;
    bool backgroundTransparent = false;
};
