#pragma once

#include "config/zvconfignode.h"

// One listed input image, element "image": its grid position ("column,row,state,animation") and file.
class RdvConfigObjectInputImage : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString orderId READ orderId WRITE setOrderId)
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
public:
    explicit RdvConfigObjectInputImage(QDomNode node);

    QString orderId() const;
    void setOrderId(const QString &value);
    QString filename() const;
    void setFilename(const QString &value);
};
