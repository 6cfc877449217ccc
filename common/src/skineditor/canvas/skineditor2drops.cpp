/*
 * Takes files and toolbox items dragged onto the skin canvas and turns them into calls on the
 * controller or into signals. Entering the canvas checks the first URL or the toolbox payload; the
 * drop repeats those checks, maps the pointer and picks one parent element for everything it
 * carries. Pictures, videos, SVG, JSON and sound files go straight to the controller, while
 * widgets, the other toolbox items and whole skins leave as signals. In a display state other than
 * 0 the drag itself already changes the active element and the selection, before anything is
 * dropped.
 */
#include "skineditor/canvas/skineditor2.h"

#include "core/zvimage.h"
#include "media/video/zvvideofile.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "system/zvsystemtools.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

// The payload of the first three formats is a file path in UTF-8; that of the node format is an
// id.
const QString kWidgetFormat = QStringLiteral("kalvero/skinwidget");
const QString kIconFormat = QStringLiteral("kalvero/skinicon");
const QString kLottieFormat = QStringLiteral("kalvero/skinlottie");
const QString kNodeFormat = QStringLiteral("kalvero/node");
// A tour node id is short and written in braces.
constexpr int kNodeIdLimit = 50;

QString localPath(const QUrl &url)
{
    // An empty result means the URL names no local file; callers test for it before they look at
    // the suffix.
    const QUrl resolved = resolveMacFileUrl(url);
    return resolved.isLocalFile() ? resolved.toLocalFile() : QString();
}

// Only the part after the last dot counts, in lower case: "photo.PNG" gives "png" and "a.tar.gz"
// gives "gz".
QString suffixOf(const QString &path) { return QFileInfo(path).suffix().toLower(); }

QStringList acceptedSuffixes()
{
    QStringList suffixes = ZvSkinImage::supportedInputFormats();
    suffixes << ZvImage::imageFileExtentions() << QStringLiteral("mp3") << QStringLiteral("svg")
             << QStringLiteral("svgz") << ZvVideoFile::webVideoExtentions() << QStringLiteral("zvsk")
             << QStringLiteral("zvskc") << QStringLiteral("json");
    return suffixes;
}

bool existingFileWith(const QString &path, const QStringList &suffixes)
{
    // A directory fails isFile() even if its name ends in a listed suffix. The comparison is case
    // sensitive after lowering the path's suffix, so the lists must hold lower case entries.
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && suffixes.contains(info.suffix().toLower());
}

// The toolbox formats come from any application: their payloads are checked before use.
bool validPayload(const QString &format, const QByteArray &payload)
{
    const QString text = QString::fromUtf8(payload);
    if (format == kNodeFormat) {
        // The limit counts the braces too, which leaves 48 characters between them. Line breaks
        // are refused anywhere in the id.
        return text.size() <= kNodeIdLimit && text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')) &&
               !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    }
    if (format == kWidgetFormat)
        return existingFileWith(text, { QStringLiteral("zvskc") });
    if (format == kIconFormat)
        return existingFileWith(text, ZvSkinImage::supportedInputFormats() << QStringLiteral("svg"));
    if (format == kLottieFormat)
        return existingFileWith(text, { QStringLiteral("json") });
    return false;
}

bool validFormat(const QMimeData *data, const QString &format)
{
    // The payload is read and checked at each call, so a file that disappears between entering and
    // dropping is refused at the drop.
    return data->hasFormat(format) && validPayload(format, data->data(format));
}

bool acceptedFirstUrl(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().isEmpty())
        return false;
    // Only the first URL decides, and only by its suffix. Later URLs are sorted out one by one in
    // dropEvent, which also tests that the file exists.
    const QString path = localPath(data->urls().first());
    return !path.isEmpty() && acceptedSuffixes().contains(suffixOf(path));
}

// The picture's size from its header; nothing is decoded.
QSize headerSize(const QString &path)
{
    // The reader returns an invalid size when it can't tell; then the picture's metadata is tried.
    // If both fail the size stays without a positive width and height, and dropEvent skips the
    // file.
    QImageReader reader(path);
    QSize size = reader.size();
    if (size.width() > 0 && size.height() > 0)
        return size;
    ZvImage image;
    if (image.loadMeta(path))
        size = QSize(image.width(), image.height());
    return size;
}

} // namespace

bool SkinEditor2::acceptsDrag(const QMimeData *data)
{
    if (!data)
        return false;
    return acceptedFirstUrl(data) || validFormat(data, kNodeFormat) || validFormat(data, kWidgetFormat) ||
           validFormat(data, kIconFormat) || validFormat(data, kLottieFormat);
}

// Runs the same tests as acceptsDrag, split up because the drop action depends on the kind; a
// format added to one must be added to the other.
void SkinEditor2::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data) {
        event->ignore();
        return;
    }
    if (acceptedFirstUrl(data)) {
        event->acceptProposedAction();
    } else if (validFormat(data, kNodeFormat)) {
        // accept() keeps the action set here, whereas acceptProposedAction() would put the
        // proposed one back.
        event->setDropAction(Qt::LinkAction);
        event->accept();
    } else if (validFormat(data, kWidgetFormat) || validFormat(data, kIconFormat) || validFormat(data, kLottieFormat)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SkinEditor2::dragMoveEvent(QDragMoveEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (displayState == 0) {
        event->acceptProposedAction();
        return;
    }
    // A state picture goes onto the element under the pointer: show which one.
    const QPoint at = mapEvent(event->position());
    const QSharedPointer<SkinElement> hit = findElement(at.x(), at.y(), false);
    if (!hit) {
        event->ignore();
        return;
    }
    // Move events arrive in quick succession; this test limits the model changes to the moments
    // when the pointer reaches another element.
    if (hit != document->activeElement) {
        document->setActiveElement(hit);
        if (hit != document->root && !document->selection.contains(hit)) {
            document->selection.append(hit);
            emit document->changed();
        }
    }
    event->acceptProposedAction();
}

// Falls back to the expanded element, which findElement never returns itself. Without either the
// parent is null, and dropEvent passes that null on.
QSharedPointer<SkinElement> SkinEditor2::dropTarget(const SkinModel2 &document, int x, int y)
{
    const QSharedPointer<SkinElement> hit = findElement(x, y, true);
    if (hit)
        return hit;
    if (document.expanded && document.expandElement)
        return document.expandElement;
    return QSharedPointer<SkinElement>();
}

void SkinEditor2::dropEvent(QDropEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QMimeData *data = event->mimeData();
    if (!document || !data)
        return;
    if (!acceptsDrag(data)) {
        event->ignore();
        return;
    }
    const QSharedPointer<ZvSkinController> skinController = controller.toStrongRef();
    const QPoint at = mapEvent(event->position());
    const int x = at.x();
    const int y = at.y();
    const QSharedPointer<SkinElement> parent = dropTarget(*document, x, y);
    // In other display states the selection made while dragging is kept. Pictures and SVG files
    // call this only once they proved readable, so a bad file leaves the selection as it was.
    const auto clearSelection = [&]() {
        if (displayState == 0)
            document->deselect();
    };

    if (data->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        if (!picture.isNull() && skinController)
            skinController->slotAddDragDropImage(parent, picture, x, y, QString());
    }

    const QStringList imageSuffixes = ZvSkinImage::supportedInputFormats();
    const QStringList videoSuffixes = ZvVideoFile::webVideoExtentions();
    QStringList sounds;
    const QList<QUrl> urls = data->urls();
    // The index also counts skipped URLs: with a drop at 100, 40 the picture at index 2 lands at
    // 110, 50 even if index 1 was skipped.
    for (int i = 0; i < urls.size(); ++i) {
        const QString path = localPath(urls.at(i));
        if (path.isEmpty())
            continue;
        const QString suffix = suffixOf(path);
        if (suffix == QLatin1String("zvsk")) {
            // Another skin opens: the rest of the drop is left alone.
            emit signalLoadDroppedFile(QFileInfo(path).absoluteFilePath());
            event->acceptProposedAction();
            return;
        }
        if (!QFileInfo(path).isFile())
            continue;
        // Each further file lands 5 pixels further right and down.
        const int fx = x + 5 * i;
        const int fy = y + 5 * i;
        if (suffix == QLatin1String("zvskc")) {
            // A suffix found in both the picture and the video list is handled as a picture, since
            // that test comes first.
            emit signalAddDragDropWidget(parent, path, x, y);
        } else if (imageSuffixes.contains(suffix)) {
            const QSize size = headerSize(path);
            if (size.width() > 0 && size.height() > 0 && skinController) {
                clearSelection();
                skinController->slotAddDragDropImage(parent, path, fx, fy);
            }
        } else if (videoSuffixes.contains(suffix)) {
            const QSize frame = ZvVideoFile(path).readVideoSize();
            if (skinController) {
                clearSelection();
                skinController->slotAddDragDropVideo(parent, path, frame, fx, fy);
            }
        } else if (suffix == QLatin1String("mp3")) {
            // Sounds are collected and handed over in a single call after the loop, without a
            // parent or position.
            sounds.append(path);
        } else if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && skinController) {
                clearSelection();
                // The bytes are passed as stored, so those of an svgz file are still compressed
                // here.
                skinController->slotAddDragDropSvgSwf(parent, file.readAll(), fx, fy, true, path);
            }
        } else if (suffix == QLatin1String("json")) {
            if (skinController)
                skinController->slotAddDragDropLottie(parent, path, fx, fy);
        }
    }
    if (!sounds.isEmpty() && skinController)
        skinController->slotAddMultipleSounds(sounds);

    // These tests are independent of each other and of the URLs: a drop that carries several valid
    // formats emits a signal for each.
    if (validFormat(data, kNodeFormat))
        emit signalAddDragDropMarker(parent, QString::fromUtf8(data->data(kNodeFormat)), x, y);
    if (validFormat(data, kWidgetFormat))
        emit signalAddDragDropWidget(parent, QString::fromUtf8(data->data(kWidgetFormat)), x, y);
    if (validFormat(data, kIconFormat))
        emit signalAddDragDropIcon(parent, QString::fromUtf8(data->data(kIconFormat)), x, y);
    if (validFormat(data, kLottieFormat))
        emit signalAddDragDropLottie(parent, QString::fromUtf8(data->data(kLottieFormat)), x, y);
    event->acceptProposedAction();
}
