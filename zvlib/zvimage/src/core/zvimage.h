#pragma once

#include <QAtomicInt>
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cmath>
#include <functional>

#include "core/filterfunctions.h"
#include "core/zvtilestate.h"
#include "system/zvresult.h"

class ZvProgress;
class ZvRect;
class ZvImageMetadata;
class QWidget;
template <typename T> class ZvMatrix3d;

// Bytes per channel; the value is used directly in size arithmetic.
enum ZvImageFormat : qint32 {
    ZvImageFormat8 = 1,    // gamma-encoded (2.2), alpha linear
    ZvImageFormat16 = 2,   // gamma-encoded (2.2), alpha linear
    ZvImageFormatFloat = 4 // linear light
};

// Fill colours, pixel values and white-balance multipliers.
class ZvColor
{
public:
    ZvColor() = default;
    ZvColor(float r, float g, float b, float a = 1.0f)
        : red(r)
        , green(g)
        , blue(b)
        , alpha(a)
    {
    }

    QString toString() const;
    void fromTempTint(float temp, float tint);
    static ZvColor tempTint(float temp, float tint);
    void toTempTint(float &temp, float &tint) const;

    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};

// Pixel block shared by clones of an image.
struct ZvImageData
{
    QAtomicInt refCount{ 1 };
    uchar *pixels = nullptr; // C heap, or null for an empty image
    size_t bytes = 0;        // of pixels
};

// In-memory RGBA image. The tiled image derives from it and overrides the
// addressing and lock operations; everything touching pixels goes through
// data() and the lock family so one code path serves both.
class ZvImage : public QObject
{
    Q_OBJECT
public:
    ZvImage();
    explicit ZvImage(const QImage &image);
    ZvImage(int width, int height, ZvImageFormat format, ZvColor colour);
    ZvImage(const ZvImage &other);
    ZvImage &operator=(const ZvImage &other);
    ~ZvImage() override;

    void initDefault();
    void clone(const ZvImage &other);
    void clone(QSharedPointer<ZvImage> other);
    void fillGamma();
    void setDefaultFilter(FilterType filterType);
    static void setupDefaults();

    // Model
    virtual void clearData();
    virtual void clear();
    virtual bool init(int width, int height, ZvImageFormat format, ZvColor colour);
    virtual bool isActive() const;
    virtual int width() const;
    virtual int height() const;

    // Pixel address; forWrite marks a tile changed (tiled images only).
    virtual uchar *data(unsigned x, unsigned y, bool forWrite);

    // Files through the format registry (formats/zvimagefileio.cpp).
    virtual bool load(const QString &path, QSharedPointer<ZvProgress> progress);
    virtual bool loadMeta(const QString &path);
    // Fails with the writer's reason (a cancel included); the old file then stays.
    virtual ZvResult<> save(const QString &path, QSharedPointer<ZvProgress> progress);
    virtual bool fromData(QByteArray *bytes, QSharedPointer<ZvProgress> progress);
    static QStringList imageFileExtentions();
    static QString imageFileFilterExtentions();
    static QString imageFileFilter();
    static QString imageFileFilterPlusSVGs();
    static QString imageFileLoslessExtentions();
    static QString imageFileFormatName(QString suffix);

    virtual QDateTime loadFileLastModified() const;
    virtual QDateTime lastModified() const;
    virtual void setLastModified(QDateTime stamp);
    virtual bool isFileModified() const;
    virtual bool isPartialEquirect() const;
    virtual QImage thumb() const;
    virtual void setThumb(QImage thumb);

    // Levels and combination
    virtual void applyLevels(QSharedPointer<ZvImage> dst, int black, float gamma, int white, ZvColor neutral);
    virtual bool combineImagesGamma(QList<QSharedPointer<ZvImage>> sources, QSharedPointer<ZvProgress> progress);

    // Copying, cropping, rotation and histogram
    virtual void getHistogram(unsigned (&hist)[4][256]);
    virtual QSharedPointer<ZvImage> getSubImage(int x, int y, unsigned w, unsigned h, ZvColor colour);
    virtual QSharedPointer<ZvImage> getSubImage(QRect r);
    // Copies the pixels of this image from (x, y) on into sub, as far as they lie inside this image.
    void copySubImageTo(ZvImage *sub, int x, int y);
    virtual void insertImage(int x, int y, QSharedPointer<ZvImage> src, bool flipRows, bool mirrorFlag);
    virtual void copyNewFrom(QSharedPointer<ZvImage> src, int x, int y, int w, int h, bool flipRows, bool mirrorFlag);
    virtual void copyFrom(QSharedPointer<ZvImage> src, int sx, int sy, int w, int h, int dx, int dy);
    virtual ZvImage rot180();
    virtual QSharedPointer<ZvImage> rotate(int type, QSharedPointer<ZvProgress> progress);
    virtual QRect getCropEstimate();
    virtual int orientation() const;
    void copyMetaData(const ZvImage *other);
    void copyMetaData(QSharedPointer<ZvImage> other);
    void copyImageProfileData(const ZvImage *other);
    void copyImageProfileData(QSharedPointer<ZvImage> other);

    // Pixel access and QImage exchange
    virtual void fromQImage(QImage image, ZvImageFormat format);
    virtual QImage toQImage();
    virtual void fill(ZvColor colour);
    virtual uchar *scanLine(int y);
    virtual QRgb pixelRgb(int x, int y);
    virtual ZvColor pixel(int x, int y);
    virtual void setPixel(int x, int y, float r, float g, float b, float a);
    virtual void setPixelPreLocked(int x, int y, ZvColor c);
    virtual void setPixelPreLocked(int x, int y, float r, float g, float b, float a);
    virtual void setPixelGamma(int x, int y, float r, float g, float b, float a);
    virtual ZvColor pixelGamma(int x, int y);
    virtual void blendPixel(int x, int y, float r, float g, float b, float w);
    virtual void blendPixelPreLocked(int x, int y, float r, float g, float b, float w);
    void setPixelGammaPreLocked(int x, int y, float r, float g, float b, float a);

    // In-place channel conversions on a caller's buffer in this image's format.
    void RGBtoRGBA(uchar *buf, int n);
    void RGBAtoRGB(uchar *buf, int n);
    void RGBAtoRGBAmul(uchar *src, int n, uchar *dst = nullptr);
    void RGBAtoRGBmul(uchar *src, int n, uchar *dst = nullptr);
    void RGBAmulToRGBA(uchar *buf, int n);
    void RGBAinv(uchar *buf, int n);
    void RGBASwapByte(uchar *buf, int n);

    // Colour profiles
    QByteArray iccProfile() const;
    void setIccProfile(const QByteArray &profile);
    QString iccProfileDescription() const;
    virtual QImage toQImageCms(QByteArray targetProfile);
    virtual bool convertToIccProfile(QByteArray targetProfile);
    // Hands every stored pixel, run by run, to fn for an in-place change: a tiled
    // image visits every level too, so its pyramid keeps matching the base.
    virtual void forEachPixelRun(const std::function<void(uchar *pixels, int count)> &fn);
    void testForAdobeRGB();
    static QByteArray getScreenIccProfile(QWidget *widget = nullptr);
    // The built-in sRGB profile as files carry it: the same bytes in every run, where the colour
    // library stamps a profile it makes with the time of making.
    static QByteArray srgbProfile();

    // Tile and lock operations: no-ops for the in-memory image.
    virtual void lockRow(int y);
    virtual void unlockRow(int y);
    virtual void lockColumn(int x);
    virtual void unlockColumn(int x);
    virtual void lock(int x, int y);
    virtual void unlock(int x, int y);
    virtual void lockRect(const QRect &r);
    virtual void lockRect(const ZvRect &r);
    virtual void lockRect(int x1, int y1, int x2, int y2);
    virtual void unlockRect(const QRect &r);
    virtual void unlockRect(const ZvRect &r);
    virtual void unlockRect(int x1, int y1, int x2, int y2);
    virtual void lockRectDiff(ZvRect newRect, ZvRect oldRect);
    virtual void markUpdateRow(int y);
    virtual void markUpdateLevelRow(int level, int y);
    virtual void setAllTilesState(ZvTileState state);
    virtual void setRowTilesState(int y, ZvTileState state);
    virtual void showRefCount();
    virtual int widthTiles();
    virtual int heightTiles();
    virtual int tileCount();
    virtual void cleanCache();
    virtual bool buildPyramid(QSharedPointer<ZvProgress> progress);
    virtual bool hasPyramid();

    // EXIF and XMP blocks of the metadata record (read from and written into files)
    void decodeExif(const QByteArray &exif);
    QByteArray encodeExif();
    QByteArray getJpegThumb(QSize size, int maxBytes);
    void decodeXmp(const QByteArray &packet);
    QByteArray encodeXmp(bool merge);
    // Picture the EXIF thumbnail is made from; a tiled image offers a small level.
    virtual QImage thumbSource();

    // Scaling, transformation and filters
    virtual void applySharpening(QSharedPointer<ZvImage> dest, float amount);
    virtual void applyGaussianBlur(QSharedPointer<ZvImage> dest, float radius, QSharedPointer<ZvProgress> progress);
    virtual void applyUnsharpMask(QSharedPointer<ZvImage> dest, float amount, float radius, float threshold);
    virtual void applyUnsharpMask_nothread(QSharedPointer<ZvImage> dest, float amount, float radius, float threshold);
    virtual void createCircleBlurCover(QSharedPointer<ZvImage> dest, QSharedPointer<ZvProgress> progress);
    void boxBlur(int radius, QSharedPointer<ZvProgress> progress);
    void maskCircle(float margin);
    virtual ZvColor pixelFiltered(float x, float y, bool normaliseByFullSum);
    virtual ZvColor filter(int x0, int y0, int nx, int ny, float *wx, float *wy, bool normaliseByFullSum,
                           ZvRect *pinnedRect);
    virtual ZvColor filterXYPreLocked(int x0, int y0, int nx, int ny, float *w);
    virtual bool scaled(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, QSize size);
    virtual bool scaled(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w, unsigned h);
    virtual bool scaled_nothread(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w,
                                 unsigned h);
    virtual bool scaleImage(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w, unsigned h);
    virtual bool fastScaled(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w, unsigned h);
    virtual bool transform(QSharedPointer<ZvImage> src, ZvMatrix3d<float> matrix, QSharedPointer<ZvProgress> progress,
                           bool filtered);
    // End of scaling, transformation and filters

    ZvImageFormat format() const { return m_format; }
    const float *gammaTable() const { return m_gammaTable; }
    QSharedPointer<ZvImageMetadata> metadata() const { return m_metadata; }
    int loadState() const { return m_loadState; }
    void setLoadState(int state) { m_loadState = state; }
    void setInactive(bool inactive) { m_inactive = inactive; }
    // Bytes of one pixel and of one row.
    int pixelBytes() const { return 4 * int(m_format); }
    qint64 rowBytes() const { return qint64(m_width) * 4 * int(m_format); }

    // Fields shared with the tiled image and the readers and writers.
    quint32 m_width = 0;
    quint32 m_height = 0;
    ZvImageFormat m_format = ZvImageFormat8;
    ZvImageData *m_imageData = nullptr;
    ZvImageFilterKernel m_filterKernel = nullptr;
    float m_filterSupport = 0;
    qint32 m_loadState = 0;                // 0 nothing, 1 metadata only, 2 pixels arriving, 3 complete
    std::atomic<bool> m_inactive{ false }; // pyramid workers poll it while the owner cancels
    QDateTime m_fileLastModified;
    QDateTime m_lastModified;
    QImage m_thumbImage;
    QString m_fileSuffix;
    QString m_fileName;
    QMap<QString, QString> m_textMap;
    QMap<QByteArray, QVariant> m_options;
    const float *m_gammaTable = nullptr; // process-wide table, never freed per image
    bool m_horizontalWrap = false;
    QSharedPointer<ZvImageMetadata> m_metadata;
    QByteArray m_iccProfile;

    // Encodings shared by the pixel operations.
    static inline quint8 encode8(float v);   // linear -> gamma 8-bit
    static inline quint16 encode16(float v); // linear -> gamma 16-bit
    // init with a transparent colour for a caller that writes every pixel
    // (or clears what it leaves): a block that is kept is not cleared first.
    bool initForOverwrite(int width, int height, ZvImageFormat format);
};

typedef QSharedPointer<ZvImage> ZvImageSPtr;
Q_DECLARE_METATYPE(ZvImageSPtr)

inline quint8 ZvImage::encode8(float v)
{
    const float e = powf(v, 0.45454544f) * 255.0f;
    if (e >= 255.0f)
        return 255;
    if (!(e > 0.0f))
        return 0;
    return quint8(std::floor(double(e) + 0.5));
}

inline quint16 ZvImage::encode16(float v)
{
    if (v < 0.0f)
        v = 0.0f;
    const float e = powf(v, 0.45454544f) * 65535.0f;
    if (e > 65535.0f)
        return 65535;
    if (!(e > 0.0f))
        return 0;
    return quint16(std::floor(double(e) + 0.5));
}
