#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ZvImage;
class ZvImageReaderWriter;

// One file format known to the library.
struct ZvImageFormatEntry
{
    QStringList suffixes;  // lower case, in the reader's own order
    QString displayName;   // empty: not named in the user interface
    bool listedForOpening; // offered in the file lists and dialog filters
    ZvImageReaderWriter *(*create)(ZvImage *image, const QString &suffix);
};

// The formats in the order the factory tests them. A new format adds one
// entry to formats() in zvimageformatregistry.cpp.
class ZvImageFormatRegistry
{
public:
    static const QList<ZvImageFormatEntry> &formats();
    // Exact (case-sensitive) match; the caller lowers the suffix.
    static ZvImageReaderWriter *create(ZvImage *image, const QString &suffix);
    static QString displayName(const QString &suffix);
    static QStringList openableSuffixes();
};
