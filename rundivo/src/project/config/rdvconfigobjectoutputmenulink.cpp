#include "project/config/rdvconfigobjectoutputmenulink.h"

RdvConfigObjectOutputMenuLink::RdvConfigObjectOutputMenuLink(QDomNode node)
    : ZvConfigNode(node)
{
}

QString RdvConfigObjectOutputMenuLink::text() const { return readValueString("text", QString()); }
void RdvConfigObjectOutputMenuLink::setText(const QString &value) { writeValueString("text", value); }

QString RdvConfigObjectOutputMenuLink::url() const { return readValueString("url", QString()); }
void RdvConfigObjectOutputMenuLink::setUrl(const QString &value) { writeValueString("url", value); }
