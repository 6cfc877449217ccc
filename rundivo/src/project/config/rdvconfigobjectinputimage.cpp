/*
 * Exposes one input image record as two stored strings, read and written through the ZvConfigNode
 * value helpers.
 */
#include "project/config/rdvconfigobjectinputimage.h"

RdvConfigObjectInputImage::RdvConfigObjectInputImage(QDomNode node)
    : ZvConfigNode(node)
{
}

// The position stays one text here; splitting it into numbers is left to the caller.
QString RdvConfigObjectInputImage::orderId() const { return readValueString("orderid", QString()); }
void RdvConfigObjectInputImage::setOrderId(const QString &value) { writeValueString("orderid", value); }

QString RdvConfigObjectInputImage::filename() const { return readValueString("filename", QString()); }
void RdvConfigObjectInputImage::setFilename(const QString &value) { writeValueString("filename", value); }
