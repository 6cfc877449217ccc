/*
 * Settings interface for sharpening, with a switch and floating-point parameters that are stored
 * independently of each other.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "sharpen": unsharp masking of the input images.
class RdvConfigObjectSharpen : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
    Q_PROPERTY(double amount READ amount WRITE setAmount)
    Q_PROPERTY(double threshold READ threshold WRITE setThreshold)
    Q_PROPERTY(double radius READ radius WRITE setRadius)
public:
    explicit RdvConfigObjectSharpen(QDomNode node);

    // The property and its key are named "enable", not "enabled" as in the hotspot text settings.
    bool enable() const;
    void setEnable(bool value);
    double amount() const;
    void setAmount(double value);
    double threshold() const;
    void setThreshold(double value);
    double radius() const;
    void setRadius(double value);
};
