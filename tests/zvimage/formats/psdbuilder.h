/*
 * Serialises a Photoshop document from fields the caller sets before calling build, which writes
 * header, colour mode data, resources, layers and composite in that order. Resources and layers go
 * in as given, with only their total length put in front. The planes are not checked against
 * channels, width or height.
 */
#pragma once

// Assembles small Photoshop documents for the reader tests.

#include <QByteArray>
#include <QList>
#include <QtEndian>

struct PsdBuilder
{
    int version = 1;
    int channels = 3;
    int width = 2;
    int height = 2;
    int depth = 8;
    int mode = 3;
    QByteArray resources;
    QByteArray layers;
    bool composite = true;
    int compression = 0;
    QList<QByteArray> planes; // one per channel: height rows of width samples, big-endian

    static QByteArray be(quint64 v, int bytes)
    {
        QByteArray b(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            b[i] = char(v >> (8 * (bytes - 1 - i)));
        return b;
    }

    // PackBits with repeat runs for three or more equal bytes.
    static QByteArray packBits(const QByteArray &row)
    {
        QByteArray out;
        int i = 0;
        while (i < row.size()) {
            int run = 1;
            while (i + run < row.size() && run < 128 && row[i + run] == row[i])
                ++run;
            // A run of two stays in the literal, since packing it would save nothing.
            if (run >= 3) {
                // Three equal bytes give the count -2, and the cap of 128 gives -127, the lowest
                // used.
                out += char(1 - run);
                out += row[i];
                i += run;
                continue;
            }
            int start = i;
            int n = 0;
            while (i < row.size() && n < 128) {
                // Stops the literal where a packable run begins. This cannot hold on the first
                // pass, as the run was under three, so at least one byte is consumed.
                if (i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2])
                    break;
                ++i;
                ++n;
            }
            // For example 5 5 5 7 8 becomes -2 5, then 1 7 8.
            out += char(n - 1);
            out += row.mid(start, n);
        }
        return out;
    }

    int rowBytes() const { return width * (depth == 32 ? 4 : depth == 16 ? 2 : 1); }

    QByteArray build() const
    {
        QByteArray f("8BPS");
        f += be(quint64(version), 2) + QByteArray(6, '\0') + be(quint64(channels), 2);
        f += be(quint64(height), 4) + be(quint64(width), 4) + be(quint64(depth), 2) + be(quint64(mode), 2);
        f += be(0, 4);
        f += be(quint64(resources.size()), 4) + resources;
        // Version 2 widens this length to 8 bytes and the row counts below to 4.
        f += be(quint64(layers.size()), version == 2 ? 8 : 4) + layers;
        if (!composite)
            return f;
        f += be(quint64(compression), 2);
        if (compression == 1) {
            // The row counts of all planes precede the first packed byte, so both are collected
            // separately.
            QByteArray counts;
            QByteArray data;
            for (const QByteArray &plane : planes) {
                for (int y = 0; y < height; ++y) {
                    const QByteArray packed = packBits(plane.mid(y * rowBytes(), rowBytes()));
                    counts += be(quint64(packed.size()), version == 2 ? 4 : 2);
                    data += packed;
                }
            }
            f += counts + data;
        } else {
            for (const QByteArray &plane : planes)
                f += plane;
        }
        return f;
    }
};
