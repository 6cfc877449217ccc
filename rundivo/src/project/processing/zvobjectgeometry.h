#pragma once

#include <QHash>
#include <QRect>
#include <QSize>

class ZvObjectProject;

// The crop rectangle and the offsets of a project, copied out of its
// configuration on the project's thread, so that workers cut images without
// reading the document while it is edited. Default-constructed: a project
// without a configuration root (whole image, no offsets).
class ZvObjectGeometry
{
public:
    // One dewobble entry: the offsets the user measured for a row and state.
    struct Dewobble
    {
        int anchor = 0;
        int majorX = 0;
        int majorY = 0;
        int minorX = 0;
        int minorY = 0;
        int rowX = 0;
        int rowY = 0;
    };

    ZvObjectGeometry() = default;
    explicit ZvObjectGeometry(const ZvObjectProject &project);

    // The crop rectangle when cropping is on, else the whole image of that size.
    QRect cropRect(QSize imageSize) const;
    // The source rectangle of the grid position: the crop moved by its offsets.
    QRect imageRect(QSize imageSize, int column, int row, int state) const;
    // Argument order row, column, state, as the transformation lookups.
    void combinedOffsets(int &x, int &y, int row, int column, int state) const;
    void dewobbleOffset(int &x, int &y, int row, int column, int state) const;
    void dewobbleRowOffset(int &x, int &y, int row, int column, int state) const;

    // The point of the column on the ellipse through the two measured offsets.
    static void dewobbleOffset(const Dewobble &entry, int column, int columns, int &x, int &y);

    bool hasConfig = false;
    bool cropEnabled = false;
    QRect cropConfigRect;
    bool transformEnabled = false;
    int columns = 1;
    // The first entry in document order of each (row, column, state) and (row, state).
    QHash<quint64, QPoint> individual;
    QHash<quint64, Dewobble> dewobble;

    static quint64 key(int row, int column, int state);
};
