#pragma once

#include "config/zvconfignode.h"
#include "project/config/rdvobjectconfigmaps.h"

// Element "control": the viewing parameters of the player.
class RdvConfigObjectControl : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool wrapHorizontal READ wrapHorizontal WRITE setWrapHorizontal)
    Q_PROPERTY(bool wrapVertical READ wrapVertical WRITE setWrapVertical)
    Q_PROPERTY(bool reverseHorizontal READ reverseHorizontal WRITE setReverseHorizontal)
    Q_PROPERTY(bool reverseVertical READ reverseVertical WRITE setReverseVertical)
    Q_PROPERTY(bool swapVerticalHorizontal READ swapVerticalHorizontal WRITE setSwapVerticalHorizontal)
    Q_PROPERTY(int startColumn READ startColumn WRITE setStartColumn)
    Q_PROPERTY(int startRow READ startRow WRITE setStartRow)
    Q_PROPERTY(int startState READ startState WRITE setStartState)
    Q_PROPERTY(int controlType READ controlType WRITE setControlType)
    Q_PROPERTY(bool allowZoom READ allowZoom WRITE setAllowZoom)
    Q_PROPERTY(bool autoMoveMode READ autoMoveMode WRITE setAutoMoveMode)
    Q_PROPERTY(double zoomDefault READ zoomDefault WRITE setZoomDefault)
    Q_PROPERTY(int zoomMaxUnit READ zoomMaxUnit WRITE setZoomMaxUnit)
    Q_PROPERTY(double zoomMax READ zoomMax WRITE setZoomMax)
    Q_PROPERTY(double zoomMaxPixels READ zoomMaxPixels WRITE setZoomMaxPixels)
    Q_PROPERTY(double centerX READ centerX WRITE setCenterX)
    Q_PROPERTY(double centerY READ centerY WRITE setCenterY)
    Q_PROPERTY(double panMin READ panMin WRITE setPanMin)
    Q_PROPERTY(double panMax READ panMax WRITE setPanMax)
    Q_PROPERTY(double tiltMin READ tiltMin WRITE setTiltMin)
    Q_PROPERTY(double tiltMax READ tiltMax WRITE setTiltMax)
public:
    explicit RdvConfigObjectControl(QDomNode node);

    bool wrapHorizontal() const;
    void setWrapHorizontal(bool value);
    bool wrapVertical() const;
    void setWrapVertical(bool value);
    bool reverseHorizontal() const;
    void setReverseHorizontal(bool value);
    bool reverseVertical() const;
    void setReverseVertical(bool value);
    bool swapVerticalHorizontal() const;
    void setSwapVerticalHorizontal(bool value);
    int startColumn() const;
    void setStartColumn(int value);
    int startRow() const;
    void setStartRow(int value);
    int startState() const;
    void setStartState(int value);
    ObjectControlType controlType() const;
    void setControlType(ObjectControlType value);
    void setControlType(int value) { setControlType(ObjectControlType(value)); }
    bool allowZoom() const;
    void setAllowZoom(bool value);
    bool autoMoveMode() const;
    void setAutoMoveMode(bool value);
    double zoomDefault() const;
    void setZoomDefault(double value);
    ZoomMaxUnit zoomMaxUnit() const;
    void setZoomMaxUnit(ZoomMaxUnit value);
    void setZoomMaxUnit(int value) { setZoomMaxUnit(ZoomMaxUnit(value)); }
    double zoomMax() const;
    void setZoomMax(double value);
    double zoomMaxPixels() const;
    void setZoomMaxPixels(double value);
    double centerX() const;
    void setCenterX(double value);
    double centerY() const;
    void setCenterY(double value);
    double panMin() const;
    void setPanMin(double value);
    double panMax() const;
    void setPanMax(double value);
    double tiltMin() const;
    void setTiltMin(double value);
    double tiltMax() const;
    void setTiltMax(double value);
};
