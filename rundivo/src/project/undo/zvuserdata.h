#pragma once

#include "project/model/zvundoproperties.h"

#include <QString>

// The eight user-data texts of a project as one edit record.
class ZvUserdata
{
public:
    explicit ZvUserdata(ZvObjectProjectSPtr project = {});

    QString title;
    QString description;
    QString author;
    QString datetime;
    QString copyright;
    QString source;
    QString information;
    QString comment;
};
