/*
 * Maps a file suffix to a reader/writer object and to a name for the user, with one static table
 * behind both. A lookup walks the table from the top and stops at the first entry whose suffix
 * list holds the string, so entry order decides which format gets a suffix that two of them claim.
 * The list of suffixes offered for opening is drawn from the same table, so a new entry takes part
 * in creation, naming and listing at once.
 */
#include "formats/zvimageformatregistry.h"

#include "formats/fake/zvimagereaderwriterfake.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/kro/zvimagereaderwriterkro.h"
#include "formats/png/zvimagereaderwriterpng.h"
#include "formats/psd/zvimagereaderwriterpsb.h"
#include "formats/raw/zvimagereaderwriterraw.h"
#include "formats/tiff/zvimagereaderwritertiff.h"

namespace {

ZvImageReaderWriter *createJpeg(ZvImage *image, const QString &)
{
    return new ZvImageReaderWriterJpeg(image, 90, true);
}

// Camera raw suffixes that have a name but no reader here.
struct CameraRawName
{
    const char *suffix;
    const char *name;
};
const CameraRawName cameraRawNames[] = {
    { "nef", "Nikon RAW" },   { "cr2", "Canon RAW" }, { "crw", "Canon RAW" },
    { "mrw", "Minolta RAW" }, { "raf", "Fuji RAW" },  { "raw", "RAW" },
};

} // namespace

// The table is built on the first call, when each format class is asked for its suffixes, and
// later calls return a reference to the same list.
const QList<ZvImageFormatEntry> &ZvImageFormatRegistry::formats()
{
    // Test order: TIFF, JPEG, synthetic, raw, KRO, Photoshop, PNG.
    static const QList<ZvImageFormatEntry> list = {
        { ZvImageReaderWriterTiff::supportedFileExt(), QStringLiteral("TIFF"), true,
          [](ZvImage *image, const QString &) -> ZvImageReaderWriter * { return new ZvImageReaderWriterTiff(image); } },
        { ZvImageReaderWriterJpeg::supportedFileExt(), QStringLiteral("JPEG"), true, &createJpeg },
        { ZvImageReaderWriterFake::supportedFileExt(), QStringLiteral("Fake Image"), false,
          [](ZvImage *image, const QString &) -> ZvImageReaderWriter * { return new ZvImageReaderWriterFake(image); } },
        { ZvImageReaderWriterRaw::supportedFileExt(), QString(), false,
          [](ZvImage *image, const QString &) -> ZvImageReaderWriter * { return new ZvImageReaderWriterRaw(image); } },
        { ZvImageReaderWriterKro::supportedFileExt(), QStringLiteral("Rizer Raw"), true,
          [](ZvImage *image, const QString &) -> ZvImageReaderWriter * { return new ZvImageReaderWriterKro(image); } },
        { ZvImageReaderWriterPsb::supportedFileExt(), QStringLiteral("Photoshop PSD/PSB"), true,
          [](ZvImage *image, const QString &suffix) -> ZvImageReaderWriter * {
              // One class serves both Photoshop variants, and the suffix picks between them: "psb"
              // passes 2, any other suffix of this entry passes 1.
              return new ZvImageReaderWriterPsb(image, suffix == QLatin1String("psb") ? 2 : 1);
          } },
        { ZvImageReaderWriterPng::supportedFileExt(), QStringLiteral("PNG"), true,
          [](ZvImage *image, const QString &) -> ZvImageReaderWriter * { return new ZvImageReaderWriterPng(image); } },
    };
    return list;
}

ZvImageReaderWriter *ZvImageFormatRegistry::create(ZvImage *image, const QString &suffix)
{
    for (const ZvImageFormatEntry &entry : formats()) {
        if (entry.suffixes.contains(suffix, Qt::CaseSensitive))
            return entry.create(image, suffix);
    }
    return nullptr;
}

QString ZvImageFormatRegistry::displayName(const QString &suffix)
{
    // A matching entry ends the search even when its display name is empty, as in the raw entry.
    // The camera list below is reached only by suffixes that no entry holds.
    for (const ZvImageFormatEntry &entry : formats()) {
        if (entry.suffixes.contains(suffix, Qt::CaseSensitive))
            return entry.displayName;
    }
    for (const CameraRawName &raw : cameraRawNames) {
        if (suffix == QLatin1String(raw.suffix))
            return QString::fromLatin1(raw.name);
    }
    return QString();
}

QStringList ZvImageFormatRegistry::openableSuffixes()
{
    QStringList result;
    for (const ZvImageFormatEntry &entry : formats()) {
        if (entry.listedForOpening)
            result += entry.suffixes;
    }
    // Entries may share a suffix. The result is alphabetical, so it says nothing about the order
    // in which formats are tested.
    result.removeDuplicates();
    result.sort(Qt::CaseSensitive);
    return result;
}
