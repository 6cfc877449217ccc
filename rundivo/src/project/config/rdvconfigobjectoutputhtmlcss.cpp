#include "project/config/rdvconfigobjectoutputhtmlcss.h"

RdvConfigObjectOutputHtmlCss::RdvConfigObjectOutputHtmlCss(QDomNode node)
    : RdvConfigObjectOutputPlayer(node)
{
}

QString RdvConfigObjectOutputHtmlCss::skinFile() const { return readValueString("skinfile", QString()); }
void RdvConfigObjectOutputHtmlCss::setSkinFile(const QString &value) { writeValueString("skinfile", value); }

QString RdvConfigObjectOutputHtmlCss::skinImagePath() const
{
    return readValueString("skinimagepath", QStringLiteral("images"));
}
void RdvConfigObjectOutputHtmlCss::setSkinImagePath(const QString &value) { writeValueString("skinimagepath", value); }

bool RdvConfigObjectOutputHtmlCss::skinSvgToPng() const { return readValueInteger("skinSvgToPng", 0) != 0; }
void RdvConfigObjectOutputHtmlCss::setSkinSvgToPng(bool value) { writeValueInteger("skinSvgToPng", value ? 1 : 0); }

QVariantMap RdvConfigObjectOutputHtmlCss::skinConfiguration() const { return readValueMap("skinconfiguration"); }
void RdvConfigObjectOutputHtmlCss::setSkinConfiguration(const QVariantMap &value)
{
    writeValueMap("skinconfiguration", value);
}

QVariantMap RdvConfigObjectOutputHtmlCss::skinColorsConfiguration() const
{
    return readValueMap("skincolorsconfiguration");
}
void RdvConfigObjectOutputHtmlCss::setSkinColorsConfiguration(const QVariantMap &value)
{
    writeValueMap("skincolorsconfiguration", value);
}

QStringList RdvConfigObjectOutputHtmlCss::assets() const { return readValueStringList("assets", QStringList()); }
void RdvConfigObjectOutputHtmlCss::setAssets(const QStringList &value) { writeValueStringList("assets", value); }
