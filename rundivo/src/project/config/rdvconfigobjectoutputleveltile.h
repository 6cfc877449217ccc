#pragma once

#include "config/zvconfignode.h"

// Element "leveltile": one level of a multi-resolution output; width 0 marks an empty level.
class RdvConfigObjectOutputLevelTile : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(bool loadStart READ loadStart WRITE setLoadStart)
    Q_PROPERTY(bool decodeStart READ decodeStart WRITE setDecodeStart)
    Q_PROPERTY(bool embed READ embed WRITE setEmbed)
public:
    explicit RdvConfigObjectOutputLevelTile(QDomNode node);

    int width() const;
    void setWidth(int value);
    bool loadStart() const;
    void setLoadStart(bool value);
    bool decodeStart() const;
    void setDecodeStart(bool value);
    bool embed() const;
    void setEmbed(bool value);
};
