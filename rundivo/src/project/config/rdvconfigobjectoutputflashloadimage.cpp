/*
 * Stores where the image of the Flash loading display is placed and which file it comes from.
 */
#include "project/config/rdvconfigobjectoutputflashloadimage.h"

RdvConfigObjectOutputFlashLoadImage::RdvConfigObjectOutputFlashLoadImage(QDomNode node)
    : ZvConfigNode(node)
{
}

// Both offsets fall back to 10, the same position the loading text uses by default, so image and
// text share a corner until one is moved.
int RdvConfigObjectOutputFlashLoadImage::left() const { return readValueInteger("left", 10); }
void RdvConfigObjectOutputFlashLoadImage::setLeft(int value) { writeValueInteger("left", value); }

int RdvConfigObjectOutputFlashLoadImage::top() const { return readValueInteger("top", 10); }
void RdvConfigObjectOutputFlashLoadImage::setTop(int value) { writeValueInteger("top", value); }

QString RdvConfigObjectOutputFlashLoadImage::filename() const { return readValueString("filename", QString()); }
void RdvConfigObjectOutputFlashLoadImage::setFilename(const QString &value) { writeValueString("filename", value); }
