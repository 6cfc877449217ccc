#pragma once

#include "project/config/rdvconfigobjectoutputplayer.h"

// Element "qtvr": an older output kind, no longer generated; kept as stored.
class RdvConfigObjectOutputQtvr : public RdvConfigObjectOutputPlayer
{
    Q_OBJECT
    Q_PROPERTY(int mouseDownState READ mouseDownState WRITE setMouseDownState)
public:
    explicit RdvConfigObjectOutputQtvr(QDomNode node);

    int mouseDownState() const;
    void setMouseDownState(int value);
};
