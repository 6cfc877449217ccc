/*
 * Exposes the box's settings both as plain methods and as Qt properties, so code can also reach
 * them by name through the meta-object system. Property names are not the stored keys: autoSize,
 * for example, is stored as "auto". The properties declare no NOTIFY signal, so a view showing
 * them has to read them again after a change.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "hotspottext": the box that shows a hotspot's title in the player.
class RdvConfigObjectOutputPlayerHotspotText : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(int height READ height WRITE setHeight)
    Q_PROPERTY(bool border READ border WRITE setBorder)
    Q_PROPERTY(bool background READ background WRITE setBackground)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool continuousMovement READ continuousMovement WRITE setContinuousMovement)
    Q_PROPERTY(int borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(bool textWrap READ textWrap WRITE setTextWrap)
public:
    // Explicit, so a QDomNode does not turn into a settings object unnoticed.
    explicit RdvConfigObjectOutputPlayerHotspotText(QDomNode node);

    bool enabled() const;
    void setEnabled(bool value);
    bool autoSize() const;
    void setAutoSize(bool value);
    // Applies a shared default when the node stores no width; height works likewise.
    int width() const;
    void setWidth(int value);
    int height() const;
    void setHeight(int value);
    bool border() const;
    void setBorder(bool value);
    bool background() const;
    void setBackground(bool value);
    // Colours are returned by value, so changing the result leaves the node as it is.
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &value);
    QColor textColor() const;
    void setTextColor(const QColor &value);
    QColor borderColor() const;
    void setBorderColor(const QColor &value);
    bool continuousMovement() const;
    void setContinuousMovement(bool value);
    int borderRadius() const;
    void setBorderRadius(int value);
    bool textWrap() const;
    void setTextWrap(bool value);
};
