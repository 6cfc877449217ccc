/*
 * Turns files and toolbox payloads dropped on an element row into new skin content. dragEnterEvent
 * decides whether a drag is welcome, and dropEvent finds the row under the pointer, then either
 * hands URLs to dropUrls or emits the signal of the toolbox format. dropUrls sorts files by
 * suffix, has decodeDroppedFile fill one record per file on the image pool, and makes the
 * controller calls in a completion callback. Nothing from dropped URLs reaches the document before
 * that callback, so it checks the document, controller and target afresh.
 */
#include "core/zvimage.h"
#include "media/video/zvvideofile.h"
#include "progress/zvprogress.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskinpoolwait.h"
#include "skineditor/tree/skintree.h"
#include "system/zvsystemtools.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <memory>

Q_LOGGING_CATEGORY(zvSkinTreeLog, "rundivo.skintree")

namespace {

// The order matters: dropEvent picks its signal by position, with index 0 the widget, 1 the icon
// and whatever remains the Lottie file.
const QStringList toolboxFormats = { QStringLiteral("kalvero/skinwidget"), QStringLiteral("kalvero/skinicon"),
                                     QStringLiteral("kalvero/skinlottie") };

// Pictures larger than this are not decoded: a header may claim any size.
constexpr qint64 maxPicturePixels = qint64(16384) * 16384;

QString localPath(const QUrl &url)
{
    // Resolving comes before the local test, so that the test sees the final URL. Anything that is
    // not a local file gives an empty string, which callers take as nothing usable.
    const QUrl resolved = resolveMacFileUrl(url);
    return resolved.isLocalFile() ? resolved.toLocalFile() : QString();
}

// Only regular files are read: a FIFO or a device named like a picture would block the reader.
bool readableFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// What one dropped file becomes, worked out on the image pool.
struct DroppedFile
{
    enum Kind { Skip, Picture, Video, Svg };
    Kind kind = Skip;
    // Position in the dropped URL list, not in the list of records, so sounds and skipped files
    // leave gaps in the numbering.
    int index = 0;
    QString path;
    QString suffix;
    QImage picture;
    QSize videoSize;
    QByteArray svg;
    // Stays false when the file is unreadable, decoding fails or the job was cancelled; the
    // completion callback passes over such records.
    bool usable = false;
};

// Runs on a pool thread, so it touches nothing but the record it is given. Failure is reported
// only by leaving usable false.
void decodeDroppedFile(DroppedFile &file)
{
    if (!readableFile(file.path))
        return;
    switch (file.kind) {
    case DroppedFile::Picture:
        if (file.suffix == QLatin1String("png") || file.suffix == QLatin1String("gif")) {
            QImageReader reader(file.path);
            // The size is asked for before read() so that an oversized picture is turned down
            // without decoding it. The product is taken in 64 bits because two large int sides
            // could overflow; 16384 x 16384 still passes, 16385 x 16384 does not.
            const QSize size = reader.size();
            if (size.isValid() && qint64(size.width()) * size.height() > maxPicturePixels)
                return;
            file.picture = reader.read();
            file.usable = !file.picture.isNull();
        } else {
            ZvImage image;
            if (image.load(file.path, QSharedPointer<ZvProgress>()) && image.width() != 0 && image.height() != 0) {
                file.picture = image.toQImage();
                file.usable = !file.picture.isNull();
            }
        }
        break;
    case DroppedFile::Video:
        // Only the frame size is read here; the controller is later given the path, not the
        // contents.
        file.videoSize = ZvVideoFile(file.path).readVideoSize();
        file.usable = true;
        break;
    case DroppedFile::Svg: {
        QFile svg(file.path);
        if (svg.open(QIODevice::ReadOnly)) {
            file.svg = svg.readAll();
            file.usable = true;
        }
        break;
    }
    case DroppedFile::Skip: break;
    }
}

} // namespace

QStringList SkinTree::acceptedDropSuffixes()
{
    QStringList suffixes = ZvImage::imageFileExtentions();
    suffixes << QStringLiteral("mp3") << QStringLiteral("svg") << QStringLiteral("svgz") << QStringLiteral("gif");
    suffixes << ZvVideoFile::webVideoExtentions();
    // dragEnterEvent lowers the file's suffix and compares case-sensitively, so the list has to be
    // lower case too.
    for (QString &suffix : suffixes)
        suffix = suffix.toLower();
    return suffixes;
}

bool SkinTree::toolboxPayloadUsable(const QString &format, const QString &payload)
{
    QString path = payload.trimmed();
    const QUrl url(path);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1) {
        if (!url.isLocalFile())
            return false;
        path = url.toLocalFile();
    }
    if (!readableFile(path))
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (format == QLatin1String("kalvero/skinwidget"))
        return suffix == QLatin1String("zvskc");
    if (format == QLatin1String("kalvero/skinlottie"))
        return suffix == QLatin1String("json");
    if (format == QLatin1String("kalvero/skinicon")) {
        QStringList pictures = ZvImage::imageFileExtentions();
        pictures << QStringLiteral("gif") << QStringLiteral("svg") << QStringLiteral("svgz");
        return pictures.contains(suffix, Qt::CaseInsensitive);
    }
    return false;
}

void SkinTree::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime)
        return;
    if (mime->hasUrls()) {
        // The first URL alone decides whether the drag is accepted; dropUrls sorts out the others
        // one by one.
        const QString path = localPath(mime->urls().constFirst());
        if (!path.isEmpty() && acceptedDropSuffixes().contains(QFileInfo(path).suffix().toLower())) {
            event->acceptProposedAction();
            return;
        }
    }
    for (const QString &format : toolboxFormats) {
        if (mime->hasFormat(format) && toolboxPayloadUsable(format, QString::fromUtf8(mime->data(format)))) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            return;
        }
    }
    event->ignore();
}

void SkinTree::dropEvent(QDropEvent *event)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    scrollTimer.stop();
    const QPoint pos = event->position().toPoint();
    const SkinElementSPtr target = findElement(pos.x(), pos.y());
    if (!target)
        return;
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls()) {
        dropUrls(mime, target);
    } else {
        const int x = int(target->x());
        const int y = int(target->y());
        for (const QString &format : toolboxFormats) {
            if (!mime->hasFormat(format))
                continue;
            const QString payload = QString::fromUtf8(mime->data(format));
            // Checked again although dragEnterEvent did so, since the file can vanish or change
            // while the drag is under way.
            if (!toolboxPayloadUsable(format, payload))
                continue;
            if (format == toolboxFormats.at(0))
                emit signalAddDragDropWidget(target, payload, x, y);
            else if (format == toolboxFormats.at(1))
                emit signalAddDragDropIcon(target, payload, x, y);
            else
                emit signalAddDragDropLottie(target, payload, x, y);
        }
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void SkinTree::dropUrls(const QMimeData *mime, SkinElementSPtr target)
{
    // The places come from the target as it is at the drop.
    const int x = int(target->x());
    const int y = int(target->y());
    const QStringList pictures = ZvImage::imageFileExtentions();
    const QStringList videos = ZvVideoFile::webVideoExtentions();
    QStringList sounds;
    // Shared by the jobs and the completion callback, so the records outlive this method, which
    // need not wait for the decoding.
    auto files = std::make_shared<QVector<DroppedFile>>();
    const QList<QUrl> urls = mime->urls();
    for (int i = 0; i < urls.size(); ++i) {
        const QString path = localPath(urls.at(i));
        if (path.isEmpty())
            continue;
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("mp3")) {
            // Sounds need no decoding and are handed over together at the end.
            sounds << path;
            continue;
        }
        DroppedFile file;
        file.index = i;
        file.path = path;
        file.suffix = suffix;
        if (suffix == QLatin1String("png") || suffix == QLatin1String("gif") ||
            pictures.contains(suffix, Qt::CaseInsensitive))
            file.kind = DroppedFile::Picture;
        else if (videos.contains(suffix, Qt::CaseInsensitive))
            file.kind = DroppedFile::Video;
        else if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz"))
            file.kind = DroppedFile::Svg;
        if (file.kind != DroppedFile::Skip)
            files->append(file);
    }

    // Decoding runs on the image pool; the drop is made once it is done, and a cancel makes none.
    DroppedFile *outputs = files->data();
    // The outputs pointer is taken after the last append, as growing the vector could move the
    // records. Each job writes only to outputs[i], so the jobs need no lock between them.
    zvSkinRunPoolJobs(
        this, int(files->size()), tr("Reading Images"),
        [files, outputs](int i, const std::atomic<bool> &cancelled) {
            if (!cancelled.load())
                decodeDroppedFile(outputs[i]);
        },
        [this, files, target, x, y, sounds](bool finished) {
            if (!finished)
                return;
            // The document, the controller or the target may have gone while the files decoded.
            SkinModel2SPtr document = skinModel.toStrongRef();
            QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
            if (!document || !controller)
                return;
            // The captured shared pointer keeps the target alive even after its removal from the
            // skin, so its address cannot be reused and this lookup cannot match another element.
            bool targetInSkin = document->getSkinElementSPtr(target.data()) == target;
            bool deselected = false;
            for (const DroppedFile &file : qAsConst(*files)) {
                if (!file.usable)
                    continue;
                if (!targetInSkin) {
                    qCInfo(zvSkinTreeLog) << "Drop on the element tree: the target left the skin, nothing added";
                    break;
                }
                if (!deselected) {
                    // Done once, just before the first addition, so a drop with no usable picture,
                    // video or SVG leaves the selection alone.
                    document->deselect();
                    deselected = true;
                }
                // Files are staggered by their place in the drop: with x = 40, a PNG, an MP3 and
                // another PNG put the pictures at 40 and 50, the MP3 having used up index 1.
                const int fx = x + 5 * file.index;
                const int fy = y + 5 * file.index;
                switch (file.kind) {
                case DroppedFile::Picture:
                    controller->slotAddDragDropImage(target, file.picture, fx, fy, QString());
                    break;
                case DroppedFile::Video:
                    controller->slotAddDragDropVideo(target, file.path, file.videoSize, fx, fy);
                    break;
                case DroppedFile::Svg:
                    controller->slotAddDragDropSvgSwf(target, file.svg, fx, fy, true, QString());
                    break;
                case DroppedFile::Skip: break;
                }
                // Looked up again after each addition because the controller call may change the
                // document; the next usable file then stops the loop if the target has gone.
                targetInSkin = document->getSkinElementSPtr(target.data()) == target;
            }
            // Outside the loop because sounds do not depend on the target: they are added even if
            // it left the skin, though not after a cancel.
            if (!sounds.isEmpty())
                controller->slotAddMultipleSounds(sounds);
        });
}
