/*
 * Works out which rectangle of a source image belongs to a grid position and how far that
 * rectangle is moved. The constructor copies the crop and the offset entries into plain members
 * and two hash tables, and the lookups read only those copies. imageRect starts from the crop
 * rectangle and adds the individual offset, the row offset and a dewobble offset taken from an
 * ellipse; combinedOffsets returns the same sum without the crop.
 */
#include "project/processing/zvobjectgeometry.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/model/zvobjectproject.h"
#include "project/zvprojectlog.h"

#include <QDebug>

#include <cmath>

ZvObjectGeometry::ZvObjectGeometry(const ZvObjectProject &project)
{
    columns = project.columns;
    if (!project.config)
        return;
    hasConfig = true;
    const RdvConfigObjectCrop *crop = project.config->imageProcessing->crop;
    cropEnabled = crop->enable();
    cropConfigRect = QRect(crop->xpos(), crop->ypos(), crop->width(), crop->height());
    const RdvConfigObjectTransform *transform = project.config->imageProcessing->transform;
    transformEnabled = transform->enable();
    for (const RdvConfigObjectTransformIndividual *entry : transform->individualTransforms) {
        const quint64 k = key(entry->row(), entry->column(), entry->state());
        if (!individual.contains(k))
            individual.insert(k, QPoint(entry->offX(), entry->offY()));
    }
    for (const RdvConfigObjectTransformDewobble *entry : transform->dewobbleTransforms) {
        // An entry holds for a whole row, so the key carries 0 as its column; the lookups in
        // dewobble must pass 0 too.
        const quint64 k = key(entry->row(), 0, entry->state());
        if (dewobble.contains(k))
            continue;
        Dewobble d;
        d.anchor = entry->anchorImage();
        d.majorX = entry->majorOffX();
        d.majorY = entry->majorOffY();
        d.minorX = entry->minorOffX();
        d.minorY = entry->minorOffY();
        d.rowX = entry->rowOffX();
        d.rowY = entry->rowOffY();
        dewobble.insert(k, d);
    }
}

quint64 ZvObjectGeometry::key(int row, int column, int state)
{
    // The three fields stay apart while column and state lie between 0 and 2^21 - 1. Row 1, column
    // 2, state 3 gives 2^42 + 2 * 2^21 + 3.
    return (quint64(quint32(row)) << 42) ^ (quint64(quint32(column)) << 21) ^ quint64(quint32(state));
}

QRect ZvObjectGeometry::cropRect(QSize imageSize) const
{
    // The configured rectangle is not clipped to imageSize, so a cut may reach outside the
    // picture.
    if (hasConfig && cropEnabled)
        return cropConfigRect;
    return QRect(QPoint(0, 0), imageSize);
}

QRect ZvObjectGeometry::imageRect(QSize imageSize, int column, int row, int state) const
{
    QRect r = cropRect(imageSize);
    if (!hasConfig || !transformEnabled)
        return r;
    const auto own = individual.constFind(key(row, column, state));
    // Offsets add up and the size stays. A crop at (100, 50) with an own offset (5, -3), a row
    // offset (10, 0) and a dewobble offset (2, 0) ends at (117, 47).
    if (own != individual.constEnd())
        r.translate(*own);
    const auto entry = dewobble.constFind(key(row, 0, state));
    if (entry != dewobble.constEnd()) {
        int dx = 0;
        int dy = 0;
        dewobbleOffset(*entry, column, columns, dx, dy);
        r.translate(entry->rowX + dx, entry->rowY + dy);
    }
    return r;
}

void ZvObjectGeometry::combinedOffsets(int &x, int &y, int row, int column, int state) const
{
    // Must stay in step with the sum in imageRect, because cell signatures describe the cut
    // through this method.
    x = 0;
    y = 0;
    if (!hasConfig || !transformEnabled)
        return;
    const auto own = individual.constFind(key(row, column, state));
    if (own != individual.constEnd()) {
        x += own->x();
        y += own->y();
    }
    const auto entry = dewobble.constFind(key(row, 0, state));
    if (entry != dewobble.constEnd()) {
        int dx = 0;
        int dy = 0;
        dewobbleOffset(*entry, column, columns, dx, dy);
        x += dx + entry->rowX;
        y += dy + entry->rowY;
    }
}

void ZvObjectGeometry::dewobbleOffset(int &x, int &y, int row, int column, int state) const
{
    x = 0;
    y = 0;
    const auto entry = dewobble.constFind(key(row, 0, state));
    if (entry != dewobble.constEnd())
        dewobbleOffset(*entry, column, columns, x, y);
}

void ZvObjectGeometry::dewobbleRowOffset(int &x, int &y, int row, int, int state) const
{
    x = 0;
    y = 0;
    const auto entry = dewobble.constFind(key(row, 0, state));
    if (entry != dewobble.constEnd()) {
        x = entry->rowX;
        y = entry->rowY;
    }
}

// Both measured offsets are points of an ellipse around (0, 0) with axes along
// the image axes; the column's turning angle walks along it from the major
// offset (at the anchor column) towards the minor one. Contradictory
// measurements fall back to a line or to no offset.
void ZvObjectGeometry::dewobbleOffset(const Dewobble &entry, int column, int columns, int &x, int &y)
{
    x = 0;
    y = 0;
    const float Mx = float(entry.majorX);
    const float My = float(entry.majorY);
    const float mx = float(entry.minorX);
    const float my = float(entry.minorY);
    // A measurement of (0, 0) counts as not given, and the column then gets no dewobble offset.
    if ((Mx == 0 && My == 0) || (mx == 0 && my == 0))
        return;
    const int n = qMax(columns, 1);
    // Columns before the anchor wrap round the turn: with 36 columns and anchor 30, column 2 gives
    // -28 + 36 = 8 steps, or 80 degrees.
    int e = column - entry.anchor;
    if (entry.anchor > column)
        e += n;
    float theta = float(e) * (360.0f / float(n));

    float A = 0;
    float B = 0;
    float phi0 = 0;
    if (mx * mx != Mx * Mx) {
        // Putting both points into x²/A² + y²/B² = 1 and eliminating A leaves B². Major (10, 0)
        // and minor (0, 5) give B² = 25, then A = 10.
        const float B2 = (My * My * mx * mx - Mx * Mx * my * my) / (mx * mx - Mx * Mx);
        if (B2 > 0 && my != My) {
            B = std::sqrt(B2);
            // When the major point lies on the vertical axis end, its own equation would divide by
            // zero, so A comes from the minor point.
            if (std::fabs(My) == B && B2 > my * my)
                A = std::sqrt(mx * mx / (1 - my * my / B2));
            else
                A = std::sqrt(Mx * Mx / (1 - My * My / B2));
        } else {
            // Line along x: A * cos(theta - g) equals Mx at 0 degrees and mx at 90. Mx = 3 and mx
            // = 4 give A = 5. The larger offset is preferred for the division.
            const float g = std::atan2(mx, Mx);
            if (mx > Mx && std::sin(g) != 0)
                A = std::fabs(mx / std::sin(g));
            else
                A = std::fabs(Mx / std::cos(g));
            B = 0;
            phi0 = -g;
        }
    } else if (my * my == My * My) {
        A = B = std::sqrt(Mx * Mx + My * My);
    } else {
        const float A2 = (Mx * Mx * my * my - mx * mx * My * My) / (my * my - My * My);
        if (A2 > 0 && mx != Mx) {
            A = std::sqrt(A2);
            if (std::fabs(Mx) == A && A2 > mx * mx)
                B = std::sqrt(my * my / (1 - mx * mx / A2));
            else
                B = std::sqrt(My * My / (1 - Mx * Mx / A2));
        } else {
            // The same along y: B * sin(theta + g) equals My at 0 degrees and my at 90.
            const float g = std::atan2(My, my);
            if (my > My && std::cos(g) != 0)
                B = std::fabs(my / std::cos(g));
            else
                B = std::fabs(My / std::sin(g));
            A = 0;
            phi0 = g;
        }
    }
    // Catches divisions by zero above. (3, 4) and (-3, 2) give A = 3 and an infinite B, so x and y
    // stay 0.
    if ((A == 0 && B == 0) || std::isnan(A) || std::isnan(B) || std::fabs(A) > 100000 || std::fabs(B) > 100000)
        return;
    if (A > 0 && B > 0) {
        const float alphaMajor = std::atan2(My / B, Mx / A);
        const float alphaMinor = std::atan2(my / B, mx / A);
        float delta = alphaMinor - alphaMajor;
        const float pi = float(M_PI);
        // Brings the difference into -pi to pi, so that its sign tells the shorter way from major
        // to minor: 170 to -170 degrees becomes +20, not -340.
        if (delta < -pi)
            delta += 2 * pi;
        if (delta > pi)
            delta -= 2 * pi;
        phi0 = alphaMajor;
        if (delta < 0)
            theta = -theta;
        qCDebug(zvProjectLog) << "dewobble: major angle" << alphaMajor * 180 / pi << "delta" << delta * 180 / pi;
    }
    const double phi = double(theta) * M_PI / 180.0 + double(phi0);
    x = int(std::round(double(A) * std::cos(phi)));
    y = int(std::round(double(B) * std::sin(phi)));
    qCDebug(zvProjectLog) << "dewobble: A" << A << "B" << B << "theta" << theta << "phi0" << phi0 << "x" << x << "y"
                          << y;
}
