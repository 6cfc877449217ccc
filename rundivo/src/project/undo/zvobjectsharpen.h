#pragma once

#include "project/model/zvundoproperties.h"

// The sharpening settings of a project as one edit record.
class ZvObjectSharpen
{
public:
    explicit ZvObjectSharpen(ZvObjectProjectSPtr project = {});

    bool enable = false;
    double amount = 60.0;
    double radius = 1.2;
    double threshold = 0.0;
};
