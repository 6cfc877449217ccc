#pragma once

#include "project/model/zvundoproperties.h"

// The levels settings of a project as one edit record. The file keeps the white
// balance as a neutral colour; the record holds it as temperature and tint.
class ZvObjectLevels
{
public:
    explicit ZvObjectLevels(ZvObjectProjectSPtr project = {});

    bool enable = false;
    int blackPoint = 0;
    int whitePoint = 255;
    double gamma = 1.0;
    double temperature = 0;
    double tint = 0;
};
