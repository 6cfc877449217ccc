/*
 * Interface to one dewobble entry, a plain record whose fields are independent of each other.
 * RdvConfigObjectTransform creates these objects, owns them and finds them by row and state.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "dewobbletransform": the wobble correction of one row and state.
class RdvConfigObjectTransformDewobble : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int row READ row WRITE setRow)
    Q_PROPERTY(int state READ state WRITE setState)
    Q_PROPERTY(int anchorImage READ anchorImage WRITE setAnchorImage)
    Q_PROPERTY(int majorOffX READ majorOffX WRITE setMajorOffX)
    Q_PROPERTY(int majorOffY READ majorOffY WRITE setMajorOffY)
    Q_PROPERTY(int minorOffX READ minorOffX WRITE setMinorOffX)
    Q_PROPERTY(int minorOffY READ minorOffY WRITE setMinorOffY)
    Q_PROPERTY(int rowOffX READ rowOffX WRITE setRowOffX)
    Q_PROPERTY(int rowOffY READ rowOffY WRITE setRowOffY)
public:
    explicit RdvConfigObjectTransformDewobble(QDomNode node);

    int row() const;
    // Changing row or state of a listed entry changes which lookup finds it, and nothing checks
    // whether another entry already has that pair.
    void setRow(int value);
    int state() const;
    void setState(int value);
    int anchorImage() const;
    void setAnchorImage(int value);
    // The three offset pairs are stored side by side; adding them up is left to the code that uses
    // them.
    int majorOffX() const;
    void setMajorOffX(int value);
    int majorOffY() const;
    void setMajorOffY(int value);
    int minorOffX() const;
    void setMinorOffX(int value);
    int minorOffY() const;
    void setMinorOffY(int value);
    int rowOffX() const;
    void setRowOffX(int value);
    int rowOffY() const;
    void setRowOffY(int value);
};
