#include "core/zvimage.h"

#include <QSettings>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

#include "core/zvimageblocks.h"
#include "core/zvimagegamma.h"
#include "geometry/zvrect.h"
#include "metadata/zvimagemetadata.h"

// A static library does not register its resources by itself; this unit is
// always linked, so the embedded profiles are there for every user of the image.
static int initZvImageResources()
{
    Q_INIT_RESOURCE(zvimageresources);
    return 0;
}

namespace {
// Registered once so queued connections can carry images by their short name.
[[maybe_unused]] const int zvImageSPtrTypeId = qRegisterMetaType<ZvImageSPtr>("ZvImageSPtr");
[[maybe_unused]] const int zvImageResources = initZvImageResources();
} // namespace

// ---------------------------------------------------------------- ZvColor

QString ZvColor::toString() const
{
    return QString("(%1,%2,%3)")
        .arg(double(red), 0, 'g', -1)
        .arg(double(green), 0, 'g', -1)
        .arg(double(blue), 0, 'g', -1);
}

void ZvColor::fromTempTint(float temp, float tint)
{
    red = powf(2.0f, -temp);
    green = powf(2.0f, -tint);
    blue = powf(2.0f, temp);
    const float m = (red + green + blue) / 3.0f;
    if (m > 0) {
        red /= m;
        green /= m;
        blue /= m;
    }
}

ZvColor ZvColor::tempTint(float temp, float tint)
{
    ZvColor c(0, 0, 0, 0);
    c.fromTempTint(temp, tint);
    return c;
}

void ZvColor::toTempTint(float &temp, float &tint) const
{
    if (blue > 0 && red > 0)
        temp = float(std::log(double(red) / double(blue)) * 0.5 / -0.6931472);
    const float c = powf(2.0f, temp);
    const float e = powf(2.0f, -temp) * blue + c * red;
    if (e > 0)
        tint = float(std::log(2.0 * double(green) / double(e)) / -0.6931472);
    else
        tint = 0;
}

// ---------------------------------------------------------------- ZvImage

ZvImage::ZvImage()
{
    initDefault();
    m_imageData = new ZvImageData;
}

ZvImage::ZvImage(const QImage &image)
    : ZvImage()
{
    fromQImage(image, ZvImageFormat8);
}

ZvImage::ZvImage(int width, int height, ZvImageFormat format, ZvColor colour)
    : ZvImage()
{
    init(width, height, format, colour);
}

ZvImage::ZvImage(const ZvImage &other)
    : ZvImage()
{
    clone(other);
}

ZvImage &ZvImage::operator=(const ZvImage &other)
{
    clone(other);
    return *this;
}

ZvImage::~ZvImage()
{
    m_inactive = true;
    m_width = 0;
    m_height = 0;
    m_iccProfile.clear();
    ZvImage::clearData();
}

void ZvImage::initDefault()
{
    m_width = 0;
    m_height = 0;
    m_loadState = 0;
    m_inactive = false;
    m_iccProfile.clear();
    m_format = ZvImageFormat8;
    m_horizontalWrap = false;
    m_gammaTable = nullptr;
    m_imageData = nullptr;
    m_metadata = QSharedPointer<ZvImageMetadata>::create();
    setupFilter(pDefaultFilterType, m_filterKernel, m_filterSupport);
}

void ZvImage::setDefaultFilter(FilterType filterType) { setupFilter(filterType, m_filterKernel, m_filterSupport); }

void ZvImage::setupDefaults() { pDefaultFilterType = QSettings().value("image/filter", 12).toInt(); }

// A big block is fresh memory from the system: its first write faults every
// page in, which costs as much as decoding a photograph into it. Huge pages
// make that 512 times fewer faults; the block stays zeroed either way.
static void adviseHugePages(void *mem, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    const uintptr_t huge = uintptr_t(2) << 20;
    if (!mem || bytes < 4 * huge)
        return;
    const uintptr_t first = (uintptr_t(mem) + huge - 1) & ~(huge - 1);
    const uintptr_t end = (uintptr_t(mem) + bytes) & ~(huge - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(mem);
    Q_UNUSED(bytes);
#endif
}

bool ZvImage::initForOverwrite(int width, int height, ZvImageFormat format)
{
    const size_t oldBytes = size_t(m_width) * size_t(m_height) * 4u * size_t(m_format);
    const size_t bytes = width > 0 && height > 0 ? size_t(width) * size_t(height) * 4u * size_t(format) : 0;
    const bool keep = bytes > 0 && bytes == oldBytes && qint64(width) * height <= qint64(INT_MAX) &&
                      (format == ZvImageFormat8 || format == ZvImageFormat16 || format == ZvImageFormatFloat) &&
                      m_imageData && m_imageData->pixels && m_imageData->refCount.loadAcquire() == 1;
    if (!keep)
        return init(width, height, format, ZvColor(0, 0, 0, 0));
    // As init's kept block, without the clear.
    m_width = quint32(width);
    m_height = quint32(height);
    m_format = format;
    m_iccProfile.clear();
    if (m_metadata)
        m_metadata->clear();
    fillGamma();
    return true;
}

bool ZvImage::init(int width, int height, ZvImageFormat format, ZvColor colour)
{
    if (format != ZvImageFormat8 && format != ZvImageFormat16 && format != ZvImageFormatFloat)
        format = ZvImageFormat8;
    const size_t oldBytes = size_t(m_width) * size_t(m_height) * 4u * size_t(m_format);
    // Sizes are checked in 64 bits: a plain image holds fewer than 2^31 pixels.
    const qint64 pixels = qint64(width) * qint64(height);
    if (width < 0 || height < 0 || pixels > qint64(INT_MAX)) {
        width = 0;
        height = 0;
    }
    m_width = quint32(width);
    m_height = quint32(height);
    m_format = format;
    if (width == 0)
        m_loadState = 0;
    m_iccProfile.clear();
    const size_t bytes = qint64(width) * height >= 1 ? size_t(width) * size_t(height) * 4u * size_t(format) : 0;
    // A block of the same size that no other image shares is kept: its pages
    // are already in, where a new one would fault them in again.
    if (bytes > 0 && bytes == oldBytes && m_imageData && m_imageData->pixels &&
        m_imageData->refCount.loadAcquire() == 1) {
        if (m_metadata)
            m_metadata->clear();
        if (colour.alpha >= 0)
            fill(colour);
        else
            std::memset(m_imageData->pixels, 0, bytes);
        fillGamma();
        return true;
    }
    clearData();

    m_imageData = new ZvImageData;
    if (bytes > 0) {
        const float channels[4] = { colour.red, colour.green, colour.blue, colour.alpha };
        const float zeros[4] = { 0, 0, 0, 0 };
        const bool filled = colour.alpha >= 0 && std::memcmp(channels, zeros, sizeof zeros) != 0;
        // Zeroed either way, so a reader that stops early never exposes stale memory: a kept
        // block of an earlier picture by a clear of pages already in (far cheaper than
        // faulting fresh ones in), a new one by calloc.
        void *mem = ZvImageBlocks::take(bytes);
        if (mem) {
            if (!filled)
                std::memset(mem, 0, bytes);
        } else {
            mem = std::calloc(bytes, 1);
            adviseHugePages(mem, bytes);
        }
        if (!mem) {
            m_width = 0;
            m_height = 0;
        } else {
            m_imageData->pixels = static_cast<uchar *>(mem);
            m_imageData->bytes = bytes;
            ZvImageBlocks::noteTaken(bytes);
            // calloc's zeros are transparent black already: writing them again
            // would fault every page in here, on one thread.
            if (filled)
                fill(colour);
        }
    }
    fillGamma();
    return m_imageData->pixels != nullptr;
}

void ZvImage::clearData()
{
    if (m_imageData) {
        if (!m_imageData->refCount.deref()) {
            ZvImageBlocks::give(m_imageData->pixels, m_imageData->bytes);
            delete m_imageData;
        }
        m_imageData = nullptr;
    }
    if (m_metadata)
        m_metadata->clear();
    m_gammaTable = nullptr;
}

void ZvImage::clear() { init(0, 0, ZvImageFormat8, ZvColor(0, 0, 0, 0)); }

void ZvImage::clone(const ZvImage &other)
{
    if (&other == this)
        return;
    clearData();
    if (other.m_imageData) {
        m_imageData = other.m_imageData;
        m_imageData->refCount.ref();
    } else {
        m_imageData = new ZvImageData;
    }
    m_width = other.m_width;
    m_height = other.m_height;
    m_format = other.m_format;
    m_horizontalWrap = other.m_horizontalWrap;
    m_fileName = other.m_fileName;
    m_fileSuffix = other.m_fileSuffix;
    fillGamma();
}

void ZvImage::clone(QSharedPointer<ZvImage> other)
{
    if (!other)
        return;
    clone(*other);
    m_iccProfile = other->m_iccProfile;
}

void ZvImage::fillGamma() { m_gammaTable = ZvImageGamma::decodeTable(m_format); }

bool ZvImage::isActive() const { return !m_inactive; }
int ZvImage::width() const { return int(m_width); }
int ZvImage::height() const { return int(m_height); }

uchar *ZvImage::data(unsigned x, unsigned y, bool)
{
    return m_imageData->pixels + size_t(m_format) * 4u * (size_t(x) + size_t(y) * m_width);
}

QDateTime ZvImage::loadFileLastModified() const { return m_fileLastModified; }
QDateTime ZvImage::lastModified() const { return m_lastModified; }
void ZvImage::setLastModified(QDateTime stamp) { m_lastModified = stamp; }
QImage ZvImage::thumb() const { return m_thumbImage; }
void ZvImage::setThumb(QImage thumb) { m_thumbImage = thumb; }

// Plain images need no pinning; the tiled image overrides all of these.
void ZvImage::lockRow(int) {}
void ZvImage::unlockRow(int) {}
void ZvImage::lockColumn(int) {}
void ZvImage::unlockColumn(int) {}
void ZvImage::lock(int, int) {}
void ZvImage::unlock(int, int) {}
void ZvImage::lockRect(const QRect &r) { lockRect(r.left(), r.top(), r.right(), r.bottom()); }
void ZvImage::lockRect(const ZvRect &r) { lockRect(r.left(), r.top(), r.right(), r.bottom()); }
void ZvImage::lockRect(int, int, int, int) {}
void ZvImage::unlockRect(const QRect &r) { unlockRect(r.left(), r.top(), r.right(), r.bottom()); }
void ZvImage::unlockRect(const ZvRect &r) { unlockRect(r.left(), r.top(), r.right(), r.bottom()); }
void ZvImage::unlockRect(int, int, int, int) {}
void ZvImage::lockRectDiff(ZvRect, ZvRect) {}
void ZvImage::markUpdateRow(int) {}
void ZvImage::markUpdateLevelRow(int, int) {}
void ZvImage::setAllTilesState(ZvTileState) {}
void ZvImage::setRowTilesState(int, ZvTileState) {}
void ZvImage::showRefCount() {}
int ZvImage::widthTiles() { return int((unsigned(width()) + 511u) / 512u); }
int ZvImage::heightTiles() { return int((unsigned(height()) + 511u) / 512u); }
int ZvImage::tileCount() { return widthTiles() * heightTiles(); }
void ZvImage::cleanCache() {}
bool ZvImage::buildPyramid(QSharedPointer<ZvProgress>) { return false; }
bool ZvImage::hasPyramid() { return false; }
