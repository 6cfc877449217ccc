// ZvImage's file entry points: load, metadata probe, in-memory decode and
// save through the format registry, and the file-type lists for dialogs.
#include "core/zvimage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <memory>

#include "core/zvimagelog.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/zvimageformatregistry.h"
#include "progress/zvprogress.h"
#include "system/zvcheckedfile.h"

namespace {

// Qt's writer for a suffix without a writer of ours.
ZvResult<> saveWithQt(ZvImage &image, const QString &absolute, const QString &suffix)
{
    // Also through a temporary file, so that a failure keeps the old one.
    ZvCheckedFile file(absolute);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(zvImageLog, "%s", qPrintable(file.failure()));
        return ZvError(file.failure());
    }
    QImageWriter qtWriter(&file, suffix.toLatin1());
    // Quality is 90 unless the option says otherwise.
    qtWriter.setQuality(image.m_options.value("quality", 90).toInt());
    if (suffix == QLatin1String("png"))
        qtWriter.setCompression(1);
    if (!image.m_options.value("subsampling", true).toBool())
        qtWriter.setCompression(1);
    if (!qtWriter.write(image.toQImage())) {
        qCWarning(zvImageLog, "Cannot save %s: %s", qPrintable(absolute), qPrintable(qtWriter.errorString()));
        // The file's own failure is preferred to the writer's message, as it is closer to the
        // cause.
        if (!file.failure().isEmpty())
            return ZvError(file.failure());
        return ZvError(QCoreApplication::translate("ZvImageReader", "Cannot write '%1': %2")
                           .arg(QFileInfo(absolute).fileName(), qtWriter.errorString()));
    }
    // The error returns above skip the commit. Its own result becomes the save's, so a failure at
    // this last step isn't lost.
    return file.commit();
}

} // namespace

// Picks the reader by the lowercased suffix, not by content: "photo.TIF" looks up "tif". A suffix
// the factory doesn't know goes to Qt.
bool ZvImage::load(const QString &path, QSharedPointer<ZvProgress> progress)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QString absolute = info.absoluteFilePath();
    m_inactive = false;
    // Taken before the pixels are read, so a change to the file during loading leaves it with a
    // newer time than the one noted here.
    m_fileLastModified = info.fileTime(QFileDevice::FileModificationTime);
    qCDebug(zvImageLog) << "Loading image " << absolute;
    QElapsedTimer timer;
    timer.start();
    if (progress)
        progress->start();

    bool result = false;
    ZvImageReaderWriter *reader = ZvImageReaderWriter::factory(this, suffix);
    if (reader) {
        m_fileName = absolute;
        m_fileSuffix = suffix;
        result = reader->load(absolute, progress);
        // Asked only after loading. A reader that must be kept outlives this call, which is why it
        // is held in a plain pointer here and not in a unique_ptr as in the other methods.
        if (!reader->keep())
            delete reader;
        // else the tiled image owns it as its lazy loader
    } else {
        QImageReader qtReader(absolute);
        QImage picture = qtReader.read();
        result = !picture.isNull();
        if (!result)
            qCWarning(zvImageLog, "Cannot load %s: %s", qPrintable(absolute), qPrintable(qtReader.errorString()));
        // A failed read gives a null picture of size 0 x 0, which leaves the image's pixels as
        // they were.
        if (picture.width() > 0 && picture.height() > 0)
            fromQImage(picture, ZvImageFormat8);
    }

    // Filled once and then reused by later loads of this object.
    if (!m_gammaTable)
        fillGamma();
    if (progress)
        progress->stop();
    qCDebug(zvImageLog) << "Loading time " << timer.elapsed() << " ms";
    if (result)
        m_loadState = 3;
    return result;
}

// Reads metadata through our own readers, with no fallback to Qt: an unknown suffix returns false
// and leaves the stored name and suffix unchanged. The reader is deleted on return.
bool ZvImage::loadMeta(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QString absolute = info.absoluteFilePath();
    qCDebug(zvImageLog) << "Loading metadata " << absolute;
    m_fileLastModified = info.fileTime(QFileDevice::FileModificationTime);
    std::unique_ptr<ZvImageReaderWriter> reader(ZvImageReaderWriter::factory(this, suffix));
    if (!reader)
        return false;
    m_fileName = absolute;
    m_fileSuffix = suffix;
    return reader->loadMeta(absolute);
}

// Chooses the reader by the leading bytes, as there is no suffix to go by. The buffer works on the
// caller's array without copying it, so bytes must be non-null and stay unchanged during the call.
bool ZvImage::fromData(QByteArray *bytes, QSharedPointer<ZvProgress> progress)
{
    if (progress)
        progress->start();
    QElapsedTimer timer;
    timer.start();
    QBuffer buffer(bytes);
    buffer.open(QIODevice::ReadOnly);

    // Shorter input just gives a shorter head that may match nothing. The explicit lengths below
    // matter: without them the zero bytes in the TIFF marks would end the strings early.
    const QByteArray head = bytes->left(8);
    std::unique_ptr<ZvImageReaderWriter> reader;
    if (head.startsWith(QByteArray("\x49\x49\x2A\x00", 4)) || head.startsWith(QByteArray("\x4D\x4D\x00\x2A", 4)))
        reader.reset(ZvImageReaderWriter::factory(this, QStringLiteral("tif")));
    else if (head == QByteArray("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A", 8))
        reader.reset(ZvImageReaderWriter::factory(this, QStringLiteral("png")));
    else if (head.startsWith(QByteArray("\xFF\xD8", 2)))
        reader.reset(new ZvImageReaderWriterJpeg(this, 90, true));

    bool result;
    if (reader) {
        result = reader->load(&buffer, progress);
    } else {
        // Qt detects the format from the content itself.
        const QImage picture = QImage::fromData(*bytes);
        result = !picture.isNull();
        fromQImage(picture, ZvImageFormat8);
    }
    // The reader goes before the buffer it was given is closed.
    reader.reset();

    if (progress)
        progress->stop();
    buffer.close();
    qCDebug(zvImageLog) << "Load from data time " << timer.elapsed() << " ms";
    return result;
}

ZvResult<> ZvImage::save(const QString &path, QSharedPointer<ZvProgress> progress)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QString absolute = info.absoluteFilePath();
    // Creates missing parent folders, so a save into a new folder can open its file.
    QDir().mkpath(info.absolutePath());
    QElapsedTimer timer;
    timer.start();
    if (progress)
        progress->start();

    ZvResult<> result;
    std::unique_ptr<ZvImageReaderWriter> writer(ZvImageReaderWriter::factory(this, suffix));
    if (writer) {
        result = writer->save(absolute, progress);
        // Destroyed before the timer is read, so the writer's own cleanup counts towards the save
        // time.
        writer.reset();
    } else {
        result = saveWithQt(*this, absolute, suffix);
    }

    if (progress)
        progress->stop();
    const qint64 elapsed = timer.elapsed();
    // Only saves of half a second or more are logged.
    if (elapsed > 499)
        qCDebug(zvImageLog) << "Save image time " << elapsed << " ms";
    return result;
}

QStringList ZvImage::imageFileExtentions() { return ZvImageFormatRegistry::openableSuffixes(); }

QString ZvImage::imageFileFilterExtentions()
{
    // The prefix serves the first suffix and the separator the others: "png" and "tif" become
    // "*.png *.tif".
    return QStringLiteral("*.") + imageFileExtentions().join(QStringLiteral(" *."));
}

QString ZvImage::imageFileFilter() { return tr("Images (%1)").arg(imageFileFilterExtentions()); }

QString ZvImage::imageFileFilterPlusSVGs()
{
    // SVG is added here by hand, so it shows up in this filter without being part of the list that
    // imageFileFilter() uses.
    return tr("Images (%1)").arg(imageFileFilterExtentions() + QStringLiteral(" *.svg"));
}

// A fixed list, not taken from the registry: a newly registered lossless format must be added here
// too.
QString ZvImage::imageFileLoslessExtentions() { return QStringLiteral("*.tif *.tiff *.png *.psb *.psd"); }

QString ZvImage::imageFileFormatName(QString suffix) { return ZvImageFormatRegistry::displayName(suffix); }
