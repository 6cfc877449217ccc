/*
 * Represents one picture of the project's grid: it asks the project for its cell and file, loads
 * through ZvObjectProcessing and keeps what was learned, such as size, file time and thumbnail.
 * Two locks divide the work. One is held for a whole thumbnail render, so renders of the same
 * image run one after another; dataMutex is held briefly around the recorded data, so readers need
 * not wait for a render. Slow loading happens outside dataMutex.
 */
#include "project/model/zvobjectimage.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinputimage.h"
#include "project/model/zvobjectproject.h"
#include "project/processing/zvobjectprocessing.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>

// Has no QObject parent: the project holds its images in shared pointers, and a parent would
// delete them a second time.
ZvObjectImage::ZvObjectImage(ZvObjectProject *project)
    : QObject(nullptr)
    , project(project)
{
}

ZvObjectImage::~ZvObjectImage() {}

// The cell is looked up in the project at each call and not stored here; -1 stands for no project.
int ZvObjectImage::getColumn() const { return project ? project->imageColumnOf(this) : -1; }

int ZvObjectImage::getRow() const { return project ? project->imageRowOf(this) : -1; }

int ZvObjectImage::getState() const { return project ? project->imageStateOf(this) : -1; }

QString ZvObjectImage::expandFilename() const { return project ? project->expandFilename(fileName, true) : QString(); }

// Names the hotspot mask beside its source: "/p/a.01.jpg" gives "/p/a.01_hs.png". QTVR views share
// the config's file, so the cell is added for each dimension larger than 1. With 10 columns, 1 row
// and 2 states, column 3 and state 1 of "/p/m.mov" give "/p/m_3_1_hs.png".
QString ZvObjectImage::expandHotspotFilename() const
{
    if (!project)
        return QString();
    const bool qtvr = project->inputType() == InputTypeQtvr;
    QString name = expandFilename();
    if (qtvr && project->config)
        name = project->expandFilename(project->config->filename(), true);
    QString folder = QFileInfo(name).path();
    // The path of a file in the root folder is already "/", which must not be doubled.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString suffix;
    if (qtvr) {
        if (project->columns > 1)
            suffix += QLatin1Char('_') + QString::number(getColumn());
        if (project->rows > 1)
            suffix += QLatin1Char('_') + QString::number(getRow());
        if (project->states > 1)
            suffix += QLatin1Char('_') + QString::number(getState());
    }
    return folder + QFileInfo(name).completeBaseName() + suffix + QStringLiteral("_hs.png");
}

void ZvObjectImage::fromConfig(const RdvConfigObjectInputImage *node) { fileName = node->filename(); }

void ZvObjectImage::toConfig(RdvConfigObjectInputImage *node) const { node->setFilename(fileName); }

QSharedPointer<ZvImage> ZvObjectImage::getImage(QSharedPointer<ZvProgress> progress)
{
    if (!project)
        return {};
    const ZvObjectProcessing settings(*project);
    const ZvObjectProcessing::Loaded loaded =
        settings.loadImage(expandFilename(), getColumn(), getRow(), getState(), QSize(), progress);
    // A failed load leaves the earlier file time in place.
    if (loaded.image) {
        std::lock_guard<std::mutex> lock(dataMutex);
        fileTime = loaded.fileTime;
    }
    return loaded.image;
}

QSharedPointer<ZvImage> ZvObjectImage::getProcessedImage(QSharedPointer<ZvProgress> progress)
{
    if (!project)
        return {};
    const ZvObjectProcessing settings(*project);
    // The cell is read once, so that loading and processing work on the same one.
    const int column = getColumn();
    const int row = getRow();
    const int state = getState();
    const ZvObjectProcessing::Loaded loaded =
        settings.loadImage(expandFilename(), column, row, state, QSize(), progress);
    // A file that cannot be decoded is no view: callers report it instead of using a blank one.
    if (!loaded.image || loaded.image->width() <= 0 || loaded.image->height() <= 0)
        return {};
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        fileTime = loaded.fileTime;
    }
    return settings.processImage(loaded.image, QRect(), 1.0f, column, row, state, QPointF(0, 0));
}

QSharedPointer<ZvImage> ZvObjectImage::createEmptyImage(QSharedPointer<ZvProgress>)
{
    // The placeholder is made on the window's thread: the size only if it is known already.
    QSize size = project ? project->knownImageSize(true) : QSize(-1, -1);
    // Also the way out when there is no project, whose size is given as -1 x -1.
    if (size.width() < 0 || size.height() < 0)
        size = QSize(512, 512);
    auto image = QSharedPointer<ZvImage>::create(size.width(), size.height(), ZvImageFormat8, ZvColor(1, 1, 1, 1));
    auto tile = QSharedPointer<ZvImage>::create();
    tile->fromQImage(ZvObjectProject::noImage(), ZvImageFormat8);
    const int tw = tile->width();
    const int th = tile->height();
    // A tile without width or height would never advance the loops below.
    if (tw <= 0 || th <= 0)
        return image;
    for (int x = 0; x < image->width(); x += tw) {
        for (int y = 0; y < image->height(); y += th) {
            // Tiles at the right and bottom edges are cut to fit: a 200 pixel tile on a width of
            // 512 is placed at 0, 200 and 400, the last one 112 wide.
            const int w = qMin(tw, image->width() - x);
            const int h = qMin(th, image->height() - y);
            image->insertImage(x, y, w == tw && h == th ? tile : tile->getSubImage(QRect(0, 0, w, h)), false, false);
        }
    }
    return image;
}

void ZvObjectImage::loadThumbnail(QSharedPointer<ZvProgress>)
{
    if (!project) {
        // Locks in this branch alone, since renderThumbnail takes the same mutex itself. The time
        // is stamped although nothing was rendered.
        QMutexLocker render(&mutex);
        thumbnailTime = ZvObjectProject::stamp();
        return;
    }
    const ZvObjectProcessing settings(*project);
    renderThumbnail(settings, expandFilename(), getColumn(), getRow(), getState(), project);
}

void ZvObjectImage::renderThumbnail(const ZvObjectProcessing &settings, const QString &file, int column, int row,
                                    int state, ZvObjectProject *owner)
{
    QMutexLocker render(&mutex);
    // Stamped before loading, so a render that fails also leaves its time.
    thumbnailTime = ZvObjectProject::stamp();
    if (!owner)
        return;
    const int edge = settings.thumbnailSize;
    // Asks for a picture of about thumbnail size; an edge of 0 or less becomes 1, which keeps the
    // size valid.
    const ZvObjectProcessing::Loaded loaded =
        settings.loadImage(file, column, row, state, QSize(qMax(edge, 1), qMax(edge, 1)), {});
    // A failed render clears size, thumbnail and caches, so nothing of an earlier picture remains,
    // and it returns without either signal.
    if (!loaded.image || loaded.image->width() <= 0 || loaded.image->height() <= 0) {
        {
            std::lock_guard<std::mutex> lock(dataMutex);
            imageSize = QSize(-1, -1);
            thumbnail = QImage();
            if (loaded.image)
                fileTime = loaded.fileTime;
        }
        dropCache();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        // Stores the size of the full picture, not of the reduced one, and does so before the
        // thumbnail is computed, so that it can be read meanwhile.
        imageSize = loaded.fullSize;
        fileTime = loaded.fileTime;
    }
    const QImage picture = settings.thumbnail(loaded, column, row, state);
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        thumbnail = picture;
    }
    // dataMutex is released by now. A directly connected slot may call thumbnailImage, which locks
    // it, and a std::mutex cannot be locked twice by one thread.
    emit newThumbnail();
    emit owner->imagesUpdated();
    dropCache();
}

// Returns a copy made under the lock, as the getters below do, so the caller keeps a stable value
// while a render replaces the member.
QImage ZvObjectImage::thumbnailImage() const
{
    std::lock_guard<std::mutex> lock(dataMutex);
    return thumbnail;
}

QSize ZvObjectImage::recordedSize() const
{
    std::lock_guard<std::mutex> lock(dataMutex);
    return imageSize;
}

QDateTime ZvObjectImage::recordedFileTime() const
{
    std::lock_guard<std::mutex> lock(dataMutex);
    return fileTime;
}

QByteArray ZvObjectImage::cachedJpeg() const
{
    std::lock_guard<std::mutex> lock(dataMutex);
    return jpegCache;
}

QByteArray ZvObjectImage::cachedPng() const
{
    std::lock_guard<std::mutex> lock(dataMutex);
    return pngCache;
}

QByteArray ZvObjectImage::cachedPreview() const
{
    std::lock_guard<std::mutex> lock(dataMutex);
    return previewCache;
}

// Takes dataMutex itself, so callers must not hold it. The counter rises under the same lock, so a
// changed number means that the caches have been emptied since.
void ZvObjectImage::dropCache()
{
    std::lock_guard<std::mutex> lock(dataMutex);
    jpegCache.clear();
    pngCache.clear();
    previewCache.clear();
    ++cacheGeneration;
}

QDateTime ZvObjectImage::thumbnailDateTime() const
{
    // Reads the time without a mutex, so it does not wait for a running render. 0 means never
    // stamped; otherwise the value is divided down to milliseconds, so 5000000 is five seconds
    // after the epoch.
    const qint64 t = thumbnailTime.load();
    return t == 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(t / 1000);
}
