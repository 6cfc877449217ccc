#pragma once

#include "config/zvconfignode.h"

// Element "menulink": one entry of the player's context menu.
class RdvConfigObjectOutputMenuLink : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString url READ url WRITE setUrl)
public:
    explicit RdvConfigObjectOutputMenuLink(QDomNode node);

    QString text() const;
    void setText(const QString &value);
    QString url() const;
    void setUrl(const QString &value);
};
