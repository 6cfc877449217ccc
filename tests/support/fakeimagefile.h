#pragma once

// Writes synthetic test image descriptions (".fakeimg") for tests that need
// images of any size without image files: load the returned path with
// ZvImage::load or ZvTiledImage::load. Tile (column, row) of level 0 is
// red 128, blue 128 when column and row have the same parity, else red 128.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace fakeimage {

// Writes the bytes as dir/name and returns the path (empty on failure).
inline QString writeBytes(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A description of width x height pixels; depth 8, 16 or 32 bits per channel;
// optional "metadata" object. name should end in ".fakeimg".
inline QString writeDescription(const QString &dir, const QString &name, int width, int height, int depth = 8,
                                const QJsonObject &metadata = QJsonObject())
{
    QJsonObject root{ { "width", width }, { "height", height }, { "depth", depth } };
    if (!metadata.isEmpty())
        root.insert("metadata", metadata);
    return writeBytes(dir, name, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace fakeimage
