#pragma once

#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvundoproperties.h"

#include <QString>

// The input settings of a project as one edit record. The base path is not
// read: the caller fills it for a base-path edit.
class ZvObjectInput
{
public:
    explicit ZvObjectInput(ZvObjectProjectSPtr project = {});

    int columns = 12;
    int rows = 1;
    int states = 1;
    int animations = 1;
    ObjectInputType inputType = InputTypeImages;
    QString basePath;
    QString sequencePattern = QStringLiteral("'image_'+ (row) + '_' + (column) + '.jpg'");
    QString modelFilename;
};
