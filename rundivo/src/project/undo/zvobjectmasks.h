#pragma once

#include "project/model/zvundoproperties.h"

#include <QColor>

// The border-mask settings of a project as one edit record.
class ZvObjectMasks
{
public:
    explicit ZvObjectMasks(ZvObjectProjectSPtr project = {});

    bool enable = false;
    int feather = 0;
    QColor color = Qt::white;
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
};
