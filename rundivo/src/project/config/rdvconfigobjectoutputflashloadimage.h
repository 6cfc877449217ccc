/*
 * Declares the picture settings that RdvConfigObjectOutputFlashLoading holds as its image child.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "image" of a Flash item's loading display.
class RdvConfigObjectOutputFlashLoadImage : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int left READ left WRITE setLeft)
    Q_PROPERTY(int top READ top WRITE setTop)
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
public:
    explicit RdvConfigObjectOutputFlashLoadImage(QDomNode node);

    // Only a position is kept; there is no width or height setting here.
    int left() const;
    void setLeft(int value);
    int top() const;
    void setTop(int value);
    QString filename() const;
    void setFilename(const QString &value);
};
