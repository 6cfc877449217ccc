/*
 * Declares the tone settings as Qt properties, so they can be reached by name as well as through
 * the typed accessors. The class has no data members; its state lives in the node handled by the
 * base class.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "levels": black point, gamma, white point and the colour to become neutral.
class RdvConfigObjectLevels : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
    Q_PROPERTY(int blackPoint READ blackPoint WRITE setBlackPoint)
    Q_PROPERTY(float gamma READ gamma WRITE setGamma)
    Q_PROPERTY(int whitePoint READ whitePoint WRITE setWhitePoint)
    Q_PROPERTY(float neutralColorRed READ neutralColorRed WRITE setNeutralColorRed)
    Q_PROPERTY(float neutralColorGreen READ neutralColorGreen WRITE setNeutralColorGreen)
    Q_PROPERTY(float neutralColorBlue READ neutralColorBlue WRITE setNeutralColorBlue)
public:
    explicit RdvConfigObjectLevels(QDomNode node);

    bool enable() const;
    void setEnable(bool value);
    // Nothing here ties this value to the white point, so code that changes one must keep the pair
    // in order itself.
    int blackPoint() const;
    void setBlackPoint(int value);
    float gamma() const;
    void setGamma(float value);
    int whitePoint() const;
    void setWhitePoint(int value);
    // The three neutral channels are separate values; setting a colour takes three calls.
    float neutralColorRed() const;
    void setNeutralColorRed(float value);
    float neutralColorGreen() const;
    void setNeutralColorGreen(float value);
    float neutralColorBlue() const;
    void setNeutralColorBlue(float value);
};
