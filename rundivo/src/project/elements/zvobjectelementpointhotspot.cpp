/*
 * Adds marker positions, a vector and a custom picture to the shared hotspot data. Copy
 * construction takes the whole base copy, while assignment takes only the link data; both then run
 * copyPointData(). The position records are raw pointers owned by the element, so copying
 * duplicates them and destruction frees them. The project file's item receives only the picture's
 * file name; the pixels come from loadCustomImage().
 */
#include "project/elements/zvobjectelementpointhotspot.h"

#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspotpointitem.h"
#include "project/model/zvobjectproject.h"

#include <QFileInfo>

ZvObjectElementPointHotspot::ZvObjectElementPointHotspot(const ZvObjectElementPointHotspot &other)
    : ZvObjectElementHotspot(other)
{
    // The base constructor has already made new custom-property records, so a clone carries them
    // although the assignment below leaves them out.
    copyPointData(other);
}

ZvObjectElementPointHotspot &ZvObjectElementPointHotspot::operator=(const ZvObjectElementPointHotspot &other)
{
    // Without this check copyPointData() would delete the very records it is about to copy.
    if (this != &other) {
        assignLinkData(other);
        copyPointData(other);
    }
    return *this;
}

ZvObjectElementPointHotspot::~ZvObjectElementPointHotspot() { qDeleteAll(positions); }

void ZvObjectElementPointHotspot::copyPointData(const ZvObjectElementPointHotspot &other)
{
    vectorX = other.vectorX;
    vectorY = other.vectorY;
    vectorZ = other.vectorZ;
    customImageFile = other.customImageFile;
    width = other.width;
    height = other.height;
    // Pointers taken from positions earlier are invalid from here on, even where the new records
    // hold equal numbers.
    qDeleteAll(positions);
    positions.clear();
    for (const PointHotspotItem *item : other.positions)
        positions.append(new PointHotspotItem(*item));
    loadedImage = other.loadedImage;
}

int ZvObjectElementPointHotspot::type() const { return ObjectElementPoint; }

QSharedPointer<ZvObjectElement> ZvObjectElementPointHotspot::cloneElement() const
{
    return QSharedPointer<ZvObjectElementPointHotspot>::create(*this);
}

// Hides the base method without being virtual: a call through a plain hotspot pointer would write
// the link data only.
void ZvObjectElementPointHotspot::elementToCfg(RdvConfigObjectHotspotItem *item) const
{
    ZvObjectElementHotspot::elementToCfg(item);
    item->setItemType(HotspotItemPoint);
    for (const PointHotspotItem *position : positions) {
        RdvConfigObjectHotspotPointItem *node = item->addNewPointHSItem();
        node->setColumn(position->column);
        node->setRow(position->row);
        node->setState(position->state);
        node->setXpos(position->x);
        node->setYpos(position->y);
    }
    item->vector->setX(double(vectorX));
    item->vector->setY(double(vectorY));
    item->vector->setZ(double(vectorZ));
    item->setCustomImage(customImageFile);
    item->setWidth(width);
    item->setHeight(height);
}

void ZvObjectElementPointHotspot::cfgToElement(RdvConfigObjectHotspotItem *item)
{
    ZvObjectElementHotspot::cfgToElement(item);
    qDeleteAll(positions);
    positions.clear();
    for (const RdvConfigObjectHotspotPointItem *node : item->pointItems)
        positions.append(
            new PointHotspotItem{ node->column(), node->row(), node->state(), node->xpos(), node->ypos() });
    vectorX = float(item->vector->x());
    vectorY = float(item->vector->y());
    vectorZ = float(item->vector->z());
    customImageFile = item->customImage();
    // The old picture may belong to another file name, so it is dropped; loadCustomImage() has to
    // run again after reading.
    loadedImage = QImage();
    width = item->width();
    height = item->height();
}

int ZvObjectElementPointHotspot::findPointHotspotItem(int column, int row, int state) const
{
    for (int i = 0; i < positions.size(); ++i) {
        const PointHotspotItem *item = positions[i];
        if (item->column == column && item->row == row && item->state == state)
            return i;
    }
    return -1;
}

void ZvObjectElementPointHotspot::loadCustomImage(QSharedPointer<ZvObjectProject> project)
{
    if (!project)
        return;
    const QString path = project->expandFilename(customImageFile, true);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Decoded into a local image first, so a file that Qt cannot read leaves the previous picture
    // in place.
    const QImage image(path);
    if (!image.isNull())
        loadedImage = image;
}
