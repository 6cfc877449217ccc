#pragma once

#include "project/processing/zvobjectgeometry.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <memory>

class ZvImage;
class ZvImageBandSource;
class ZvObjectProject;
class ZvProgress;

// What the image pipeline needs of a project (crop, orientation, levels,
// sharpening, masks and mask polygons, offsets), copied on the project's
// thread. Its operations read nothing else, so any thread may run them while
// the project is edited. Default-constructed: a project without a
// configuration root.
class ZvObjectProcessing
{
public:
    struct MaskPolygon
    {
        QPolygon points;
        int column = 0;
        int row = 0;
        int state = 0;
        bool reuseColumn = false;
        bool reuseRow = false;
        bool reuseState = false;
        bool operator==(const MaskPolygon &o) const
        {
            return points == o.points && column == o.column && row == o.row && state == o.state &&
                   reuseColumn == o.reuseColumn && reuseRow == o.reuseRow && reuseState == o.reuseState;
        }
    };

    // A loaded input image and what its file told about it.
    struct Loaded
    {
        QSharedPointer<ZvImage> image; // null: no such file; width 0: not readable
        QDateTime fileTime;
        // Size of the whole image after the orientation turn, and the factor by
        // which the decoder reduced it (1, 2, 4 or 8).
        QSize fullSize = QSize(-1, -1);
        int reduction = 1;
    };

    ZvObjectProcessing() = default;
    explicit ZvObjectProcessing(const ZvObjectProject &project);

    // Loads and turns the file. With a target size (of the picture to make from
    // the source rectangle) a JPEG is decoded reduced where that target is at
    // most half of it.
    Loaded loadImage(const QString &fileName, int column, int row, int state, QSize target,
                     QSharedPointer<ZvProgress> progress) const;
    // The size loadImage gives as fullSize, read from the file's header alone; (-1, -1) when the
    // header cannot be read.
    QSize pictureSize(const QString &fileName) const;

    QSharedPointer<ZvImage> processImage(QSharedPointer<ZvImage> image, QRect rect, float scale, int column, int row,
                                         int state, QPointF origin) const;
    QSharedPointer<ZvImage> processImagePre(QSharedPointer<ZvImage> image, QRect rect, int column, int row,
                                            int state) const;
    // The processed picture of a cell (as loadImage at full size, then processImage) a band of
    // rows at a time, where its processing works row by row: a JPEG, not turned, sharpened or
    // masked; the cut-out with the background around it and the levels are made per band. None
    // otherwise, or where the file cannot be opened: the caller then takes the whole picture.
    std::unique_ptr<ZvImageBandSource> openBands(const QString &fileName, int column, int row, int state) const;
    // Whether openBands() takes this cell's processing, without opening the file.
    bool cutsInBands(const QString &fileName, int column, int row, int state) const;
    QSharedPointer<ZvImage> processImagePost(QSharedPointer<ZvImage> image, QRect rect, float scale, int column,
                                             int row, int state, QPointF origin) const;
    // Whether processImage, processImagePre and processImagePost with a given rectangle make
    // the same pictures under both: every setting they read but the geometry, which only
    // stands in for a missing rectangle.
    bool samePictures(const ZvObjectProcessing &other) const;
    // What the pipeline does to the picture of one grid cell, as bytes that are the same in
    // every process: the settings it reads for that cell (crop and orientation, the cell's
    // resolved offsets, levels, sharpening, the masks and polygons that apply there), each only
    // where it takes effect. An edit that leaves a cell's pictures as they were leaves them too.
    QByteArray cellSignature(int column, int row, int state) const;
    QImage maskImage(int column, int row, int state, QSize size, QRect rect, float scale, QPointF origin) const;
    QList<MaskPolygon> maskPolygons(int column, int row, int state) const;

    // The thumbnail of a loaded image; null when it has no pixels.
    QImage thumbnail(const Loaded &loaded, int column, int row, int state) const;
    // The export-size picture of a loaded image: a transparent one of that size
    // when the file is missing or not readable.
    QSharedPointer<ZvImage> exportPicture(const Loaded &loaded, QSize size, int column, int row, int state,
                                          QSharedPointer<ZvProgress> progress) const;

    // The longer edge becomes edge pixels; an empty size when a side would be 0.
    static QSize thumbnailSizeFor(QSize source, int edge);
    // The source rectangle in the pixels of an image reduced by that factor.
    static QRect reducedRect(QRect rect, int reduction);

    ZvObjectGeometry geometry;
    bool hasConfig = false;
    bool useTiledImage = false;
    int thumbnailSize = 256;
    // Quarter turns clockwise (0 to 3) when cropping is on.
    int quarterTurns = 0;
    QColor background;
    bool levels = false;
    int blackPoint = 0;
    float gamma = 1.0f;
    int whitePoint = 255;
    float neutralRed = 1.0f;
    float neutralGreen = 1.0f;
    float neutralBlue = 1.0f;
    bool sharpen = false;
    double sharpenAmount = 0;
    double sharpenRadius = 0;
    double sharpenThreshold = 0;
    bool masks = false;
    int feather = 0;
    QColor maskColor;
    bool maskLeft = false;
    bool maskTop = false;
    bool maskRight = false;
    bool maskBottom = false;
    QList<MaskPolygon> polygons;
};
