#pragma once

#include "project/config/rdvconfigobjectoutputplayer.h"

// Element "htmlcss": the HTML5 output, a player with a skin and assets.
// An empty skin file means the output has no skin.
class RdvConfigObjectOutputHtmlCss : public RdvConfigObjectOutputPlayer
{
    Q_OBJECT
    Q_PROPERTY(QString skinFile READ skinFile WRITE setSkinFile)
    Q_PROPERTY(QString skinImagePath READ skinImagePath WRITE setSkinImagePath)
    Q_PROPERTY(bool skinSvgToPng READ skinSvgToPng WRITE setSkinSvgToPng)
    Q_PROPERTY(QVariantMap skinConfiguration READ skinConfiguration WRITE setSkinConfiguration)
    Q_PROPERTY(QVariantMap skinColorsConfiguration READ skinColorsConfiguration WRITE setSkinColorsConfiguration)
    Q_PROPERTY(QStringList assets READ assets WRITE setAssets)
public:
    explicit RdvConfigObjectOutputHtmlCss(QDomNode node);

    QString skinFile() const;
    void setSkinFile(const QString &value);
    QString skinImagePath() const;
    void setSkinImagePath(const QString &value);
    bool skinSvgToPng() const;
    void setSkinSvgToPng(bool value);
    QVariantMap skinConfiguration() const;
    void setSkinConfiguration(const QVariantMap &value);
    QVariantMap skinColorsConfiguration() const;
    void setSkinColorsConfiguration(const QVariantMap &value);
    QStringList assets() const;
    void setAssets(const QStringList &value);
};
