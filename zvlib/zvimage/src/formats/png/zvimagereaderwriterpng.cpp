#include "formats/png/zvimagereaderwriterpng.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <libdeflate.h>
#include <png.h>

#include "core/zvimagelog.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"

namespace {

const int bandRows = 512;
const int tileWidth = 512;
// Deflate cannot expand its input by more than this; a header that claims
// more image data than the file can carry is not allocated for.
const qint64 maxDeflateRatio = 1032;
const png_uint_32 maxSide = 0x7fffffff;
// libdeflate's level 7 writes no more bytes than zlib's default level 6 (libpng's, and the
// peers') in about 0.7 of its time; its own level 6 leaves views about 0.5 % larger.
const int deflateLevel = 7;
// Images whose filtered rows fit this are deflated whole by libdeflate, which has no
// streaming form; larger ones go through libpng row by row.
const size_t wholeImageBytes = size_t(32) << 20;
// Large IDAT chunks, as readers take them; libpng's own are 8 KiB.
const size_t idatBytes = size_t(1) << 20;

// The callbacks run inside libpng: no objects with destructors here, since
// png_error leaves through longjmp.
void iod_read_fn(png_structp png, png_bytep data, png_size_t length)
{
    QIODevice *in = static_cast<QIODevice *>(png_get_io_ptr(png));
    png_size_t done = 0;
    while (done < length) {
        const qint64 n = in->read(reinterpret_cast<char *>(data) + done, qint64(length - done));
        if (n <= 0)
            png_error(png, "Read Error");
        done += png_size_t(n);
    }
}

void iod_write_fn(png_structp png, png_bytep data, png_size_t length)
{
    QIODevice *out = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (out->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
        png_error(png, "Write Error");
}

void iod_flush_fn(png_structp) {}

// libpng buffers a whole ancillary chunk; a header may claim gigabytes for a
// chunk the file does not hold. Its own allocations are capped by the file.
struct ZvPngMemoryLimit
{
    png_alloc_size_t maxBytes;
};

png_voidp limitedMalloc(png_structp png, png_alloc_size_t size)
{
    const ZvPngMemoryLimit *limit = static_cast<const ZvPngMemoryLimit *>(png_get_mem_ptr(png));
    if (limit && size > limit->maxBytes)
        return nullptr;
    return std::malloc(size);
}

void limitedFree(png_structp, png_voidp p) { std::free(p); }

// Where the writer keeps libpng's last error; plain bytes, as it outlives a longjmp.
struct PngErrorText
{
    char text[200] = {};
};

void pngErrorHandler(png_structp png, png_const_charp message)
{
    qCWarning(zvImageLog) << "PNG Error" << message;
    if (auto *error = static_cast<PngErrorText *>(png_get_error_ptr(png)))
        qstrncpy(error->text, message, sizeof(error->text));
}

void pngWarningHandler(png_structp, png_const_charp message) { qCWarning(zvImageLog) << "PNG Warning" << message; }

// Text chunks, EXIF and ICC profile into the image and its record.
void readMetadata(ZvImage *image, png_structp png, png_infop info)
{
    ZvImageMetadata *md = image->metadata().data();
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        const png_text &t = texts[i];
        if (!t.key)
            continue;
        const QString key = QString::fromLatin1(t.key).remove(QChar(0));
        QString value;
        if (t.text && t.itxt_length != 0)
            value = QString::fromUtf8(t.text, qsizetype(t.itxt_length));
        else if (t.text)
            value = QString::fromLatin1(t.text, qsizetype(t.text_length));
        value.remove(QChar(0));
        if (key == QLatin1String("Title"))
            md->setTitle(value);
        else if (key == QLatin1String("Description"))
            md->setDescription(value);
        else if (key == QLatin1String("Author"))
            md->setAuthor(value);
        else if (key == QLatin1String("Copyright"))
            md->setCopyright(value);
        else if (key == QLatin1String("Creation Time"))
            md->setDateTime(value);
        else if (key == QLatin1String("Source"))
            md->setSource(value);
        else if (key == QLatin1String("XML:com.adobe.xmp"))
            image->decodeXmp(t.text ? QByteArray(t.text, qsizetype(t.itxt_length)) : QByteArray());
        else
            image->m_textMap.insert(key, value);
    }

    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) && exif && exifLength > 0) {
        image->decodeExif(QByteArray(reinterpret_cast<const char *>(exif), int(exifLength)));
    }

    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) && profile && profileLength > 0)
        image->setIccProfile(QByteArray(reinterpret_cast<const char *>(profile), int(profileLength)));
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The sum of the bytes taken as signed values: the smaller, the better deflate does.
quint64 filterCost(const uchar *bytes, size_t n)
{
    quint64 sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

// One row filtered with each of the five filters; the one of least cost goes to out
// (its type byte, then n bytes), as libpng picks with all filters on. prev is zeros above the first row.
void filterRow(const uchar *row, const uchar *prev, size_t n, size_t bpp, uchar *out, uchar *scratch)
{
    out[0] = 0;
    memcpy(out + 1, row, n);
    quint64 best = filterCost(row, n);
    for (uchar type = 1; type <= 4; ++type) {
        const size_t lead = std::min(bpp, n);
        switch (type) {
        case 1:
            memcpy(scratch, row, lead);
            for (size_t i = lead; i < n; ++i)
                scratch[i] = uchar(row[i] - row[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < n; ++i)
                scratch[i] = uchar(row[i] - prev[i]);
            break;
        case 3:
            for (size_t i = 0; i < lead; ++i)
                scratch[i] = uchar(row[i] - (prev[i] >> 1));
            for (size_t i = lead; i < n; ++i)
                scratch[i] = uchar(row[i] - ((row[i - bpp] + prev[i]) >> 1));
            break;
        default:
            for (size_t i = 0; i < lead; ++i)
                scratch[i] = uchar(row[i] - prev[i]);
            for (size_t i = lead; i < n; ++i)
                scratch[i] = uchar(row[i] - paeth(row[i - bpp], prev[i], prev[i - bpp]));
            break;
        }
        const quint64 cost = filterCost(scratch, n);
        if (cost < best) {
            best = cost;
            out[0] = type;
            memcpy(out + 1, scratch, n);
        }
    }
}

// A PNG keyword: 1 to 79 printable Latin-1 characters, single inner spaces.
QByteArray pngKeyword(const QByteArray &text)
{
    QByteArray out;
    for (char ch : text) {
        const uchar c = uchar(ch);
        const bool printable = (c >= 33 && c <= 126) || c >= 161;
        if (printable)
            out += ch;
        else if (!out.isEmpty() && !out.endsWith(' '))
            out += ' ';
    }
    out = out.left(79).trimmed();
    return out.isEmpty() ? QByteArray("ICC profile") : out;
}

// How the colour profile goes out: an sRGB chunk for an sRGB profile or one without a
// description, an iCCP chunk named after its description otherwise.
struct PngProfile
{
    QByteArray bytes;
    QByteArray name;
    bool srgb = false;
};

PngProfile pngProfile(const ZvImage *image)
{
    PngProfile out;
    out.bytes = image->iccProfile();
    if (!out.bytes.isEmpty()) {
        const QString description = image->iccProfileDescription();
        if (description.isEmpty() || description.startsWith(QLatin1String("sRGB")))
            out.srgb = true;
        else
            out.name = pngKeyword(description.toLocal8Bit());
    }
    return out;
}

// The image's text entries as text chunks (international ones when not Latin-1); the chunks
// point into bytes, which must outlive them.
std::vector<png_text> pngTexts(const QMap<QString, QString> &entries, QList<QByteArray> &bytes)
{
    std::vector<png_text> texts;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QByteArray key = pngKeyword(it.key().toLatin1());
        const bool latin1 =
            std::all_of(it.value().cbegin(), it.value().cend(), [](QChar c) { return c.unicode() < 256; });
        bytes << key << (latin1 ? it.value().toLatin1() : it.value().toUtf8());
        png_text t = {};
        t.compression = latin1 ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
        t.key = const_cast<char *>(bytes.at(bytes.size() - 2).constData());
        t.text = const_cast<char *>(bytes.last().constData());
        if (latin1)
            t.text_length = size_t(bytes.last().size());
        else
            t.itxt_length = size_t(bytes.last().size());
        texts.push_back(t);
    }
    return texts;
}

// The helpers below run between setjmp and png_error's longjmp: only objects without
// destructors in them.

// The header chunks: IHDR, the profile's chunk and the text chunks.
void writePngHeader(png_structp png, png_infop info, int w, int h, int bitDepth, bool rgb, const PngProfile &profile,
                    std::vector<png_text> &texts)
{
    png_set_user_limits(png, maxSide, maxSide);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), bitDepth,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (profile.srgb) {
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    } else if (!profile.name.isEmpty()) {
        // A profile libpng finds unfit for RGB is left out with a warning
        // rather than failing the whole save.
        png_set_benign_errors(png, 1);
        png_set_iCCP(png, info, profile.name.constData(), PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profile.bytes.constData()), png_uint_32(profile.bytes.size()));
        png_set_benign_errors(png, 0);
    }
    if (!texts.empty())
        png_set_text(png, info, texts.data(), int(texts.size()));
    png_write_info(png, info);
}

// Row y of the image as RGBA of 8 or 16 bits, 16-bit samples most significant byte first,
// float ones gamma-encoded to 16 bits; pixels the image cannot give are transparent black.
void encodeRow(ZvImage *image, int y, uchar *out)
{
    const int w = image->width();
    const ZvImageFormat format = image->format();
    const size_t sampleBytes = format == ZvImageFormat8 ? 1 : 2;
    for (int x0 = 0; x0 < w; x0 += tileWidth) {
        const uchar *src = image->data(unsigned(x0), unsigned(y), false);
        const int m = qMin(tileWidth, w - x0);
        uchar *dst = out + size_t(x0) * 4 * sampleBytes;
        if (!src) {
            memset(dst, 0, size_t(m) * 4 * sampleBytes);
        } else if (format == ZvImageFormat8) {
            memcpy(dst, src, size_t(m) * 4);
        } else if (format == ZvImageFormat16) {
            const quint16 *s = reinterpret_cast<const quint16 *>(src);
            for (int i = 0; i < 4 * m; ++i) {
                dst[2 * i] = uchar(s[i] >> 8);
                dst[2 * i + 1] = uchar(s[i]);
            }
        } else {
            const float *s = reinterpret_cast<const float *>(src);
            for (int i = 0; i < 4 * m; ++i) {
                const float e = powf(s[i], 0.45454547f) * 65536.0f;
                const quint16 v = !(e > 0.0f) ? 0 : e >= 65535.0f ? 65535 : quint16(std::floor(e));
                dst[2 * i] = uchar(v >> 8);
                dst[2 * i + 1] = uchar(v);
            }
        }
    }
}

// What a save holds outside libpng, as plain pointers that release() frees: a longjmp runs no
// destructors. The two set after setjmp are volatile, so the jump's handler sees them.
struct PngSaveBuffers
{
    uchar *row = nullptr;      // the image's row as encodeRow gives it
    uchar *rowSet = nullptr;   // deflated whole: the row above, this one and a scratch row, as written
    uchar *filtered = nullptr; // deflated whole: every filtered row
    uchar *volatile packed = nullptr;
    libdeflate_compressor *volatile compressor = nullptr;

    void release()
    {
        if (compressor)
            libdeflate_free_compressor(compressor);
        std::free(packed);
        std::free(filtered);
        std::free(rowSet);
        std::free(row);
    }
};

// The filtered rows deflated in one go, as large IDAT chunks, and the end of the file.
void writeWholeImage(png_structp png, PngSaveBuffers &buffers, size_t filteredBytes)
{
    buffers.compressor = libdeflate_alloc_compressor(deflateLevel);
    libdeflate_compressor *compressor = buffers.compressor;
    const size_t bound = compressor ? libdeflate_zlib_compress_bound(compressor, filteredBytes) : 0;
    buffers.packed = bound ? static_cast<uchar *>(std::malloc(bound)) : nullptr;
    uchar *packed = buffers.packed;
    const size_t size =
        packed ? libdeflate_zlib_compress(compressor, buffers.filtered, filteredBytes, packed, bound) : size_t(0);
    if (size == 0)
        png_error(png, "out of memory for the image data");
    for (size_t at = 0; at < size; at += idatBytes)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), packed + at, std::min(idatBytes, size - at));
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
}

void unlockBand(ZvImage *image, int y)
{
    image->unlockRow(y);
    image->cleanCache();
}

} // namespace

ZvImageReaderWriterPng::ZvImageReaderWriterPng(ZvImage *image)
    : ZvImageReaderWriter(image)
{
}

ZvImageReaderWriterPng::~ZvImageReaderWriterPng() = default;

QString ZvImageReaderWriterPng::formatName() const { return QStringLiteral("PNG"); }

QStringList ZvImageReaderWriterPng::supportedFileExt() { return { QStringLiteral("png") }; }

QString ZvImageReaderWriterPng::libraryVersion()
{
    return QString::fromLatin1(png_get_header_version(nullptr)).trimmed();
}

bool ZvImageReaderWriterPng::load(QIODevice *dev, QSharedPointer<ZvProgress> progress)
{
    return loadIntern(dev, progress, false);
}

bool ZvImageReaderWriterPng::loadMeta(QIODevice *dev)
{
    const bool result = loadIntern(dev, QSharedPointer<ZvProgress>(), true);
    if (result) {
        closeFile();
        image->setLoadState(1);
    }
    return result;
}

bool ZvImageReaderWriterPng::loadIntern(QIODevice *dev, QSharedPointer<ZvProgress> progress, bool metaOnly)
{
    if (!dev)
        return false;
    const qint64 deviceSize = dev->isSequential() ? 0 : dev->size();
    // Chunks come from the file; decompressed text may reach libpng's 8 MB chunk limit.
    ZvPngMemoryLimit limit{ png_alloc_size_t(deviceSize + 9 * 1024 * 1024) };
    png_structp png =
        png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, &limit, limitedMalloc, limitedFree);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_bytep volatile pixels = nullptr;
    png_bytepp volatile rows = nullptr;
    // Only plain data lives in this frame while libpng may longjmp back.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        std::free(pixels);
        qCWarning(zvImageLog, "PNG: the file cannot be read");
        return false;
    }

    png_set_user_limits(png, maxSide, maxSide);
    png_set_read_fn(png, dev, iod_read_fn);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    limit.maxBytes += png_alloc_size_t(width) * 16 + 1024; // row buffers of up to 16-bit RGBA
    if (colorType != PNG_COLOR_TYPE_GRAY && colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_PALETTE &&
        colorType != PNG_COLOR_TYPE_RGB_ALPHA) {
        png_destroy_read_struct(&png, &info, nullptr);
        qCWarning(zvImageLog, "PNG: colour type %d is not supported", colorType);
        return false;
    }
    if (progress)
        progress->setMaximum(int(height));

    const ZvImageFormat format = bitDepth == 16 ? ZvImageFormat16 : ZvImageFormat8;
    bool sized = true;
    if (image->width() == 0 || image->height() == 0) {
        const qint64 rawBytes = qint64(height) * (qint64(png_get_rowbytes(png, info)) + 1);
        if (!dev->isSequential() && rawBytes > maxDeflateRatio * dev->size()) {
            qCWarning(zvImageLog, "PNG: an image of %u x %u does not fit the file", width, height);
            sized = false;
        } else {
            image->init(int(width), int(height), format, ZvColor(0, 0, 0, 0));
            sized = image->width() == int(width) && image->height() == int(height);
        }
    } else {
        sized = image->width() == int(width) && image->height() == int(height) && image->format() == format;
    }
    if (!sized) {
        png_destroy_read_struct(&png, &info, nullptr);
        image->setInactive(true);
        return false;
    }

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);

    readMetadata(image, png, info);

    if (!metaOnly) {
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const int channels = png_get_channels(png, info);
        const size_t pixelBytes = size_t(format) * 4;
        const size_t rowStride = size_t(width) * pixelBytes;
        if (png_get_rowbytes(png, info) > rowStride || channels < 1 || channels > 4)
            png_error(png, "unexpected row layout");
        pixels = static_cast<png_bytep>(std::malloc(rowStride * height));
        rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
        if (!pixels || !rows) {
            png_destroy_read_struct(&png, &info, nullptr);
            std::free(rows);
            std::free(pixels);
            image->setInactive(true);
            qCWarning(zvImageLog, "PNG: not enough memory for %u x %u pixels", width, height);
            return false;
        }
        for (png_uint_32 i = 0; i < height; ++i)
            rows[i] = pixels + size_t(i) * rowStride;
        png_read_image(png, rows);
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        copyRows(pixels, channels, progress);
        std::free(pixels);
    } else {
        png_destroy_read_struct(&png, &info, nullptr);
    }

    removePyramidTask(progress);
    qCDebug(zvImageLog) << (image->isActive() ? "true" : "false");
    return image->isActive();
}

// Rows of 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA) samples into the
// image band by band; 16-bit samples arrive most significant byte first.
void ZvImageReaderWriterPng::copyRows(const uchar *pixels, int channels, QSharedPointer<ZvProgress> progress)
{
    createPyramidTask();
    image->setLoadState(2);
    const int w = image->width();
    const bool wide = image->format() == ZvImageFormat16;
    const size_t rowStride = size_t(w) * 4 * size_t(image->format());
    fillBands(bandRows, progress, true, [&](int y0, int rows) {
        for (int y = y0; y < y0 + rows; ++y) {
            const uchar *src = pixels + size_t(y) * rowStride;
            for (int x0 = 0; x0 < w; x0 += tileWidth) {
                uchar *dst = image->data(unsigned(x0), unsigned(y), true);
                const int m = qMin(tileWidth, w - x0);
                if (!dst)
                    continue;
                if (!wide) {
                    const uchar *s = src + size_t(x0) * channels;
                    if (channels == 4) {
                        memcpy(dst, s, size_t(m) * 4);
                    } else {
                        for (int i = 0; i < m; ++i, s += channels, dst += 4) {
                            if (channels >= 3) {
                                dst[0] = s[0];
                                dst[1] = s[1];
                                dst[2] = s[2];
                                dst[3] = 255;
                            } else {
                                dst[0] = dst[1] = dst[2] = s[0];
                                dst[3] = channels == 2 ? s[1] : 255;
                            }
                        }
                    }
                } else {
                    const uchar *s = src + size_t(x0) * channels * 2;
                    quint16 *d = reinterpret_cast<quint16 *>(dst);
                    for (int i = 0; i < m; ++i, s += 2 * channels, d += 4) {
                        auto sample = [s](int k) { return quint16((s[2 * k] << 8) | s[2 * k + 1]); };
                        if (channels >= 3) {
                            d[0] = sample(0);
                            d[1] = sample(1);
                            d[2] = sample(2);
                            d[3] = channels == 4 ? sample(3) : 65535;
                        } else {
                            d[0] = d[1] = d[2] = sample(0);
                            d[3] = channels == 2 ? sample(1) : 65535;
                        }
                    }
                }
            }
        }
        return true;
    });
}

bool ZvImageReaderWriterPng::isOpaque(ZvImage *image)
{
    const int w = image->width();
    const int h = image->height();
    const ZvImageFormat format = image->format();
    bool opaque = true;
    for (int y0 = 0; y0 < h && opaque; y0 += bandRows) {
        const int y1 = qMin(h, y0 + bandRows);
        image->lockRect(0, y0, w - 1, y1 - 1);
        for (int y = y0; y < y1 && opaque; ++y) {
            for (int x0 = 0; x0 < w && opaque; x0 += tileWidth) {
                const uchar *src = image->data(unsigned(x0), unsigned(y), false);
                const int m = qMin(tileWidth, w - x0);
                // Rows the image cannot give are written as transparent black.
                if (!src) {
                    opaque = false;
                } else if (format == ZvImageFormat8) {
                    for (int i = 0; i < m && opaque; ++i)
                        opaque = src[4 * i + 3] == 255;
                } else if (format == ZvImageFormat16) {
                    const quint16 *s = reinterpret_cast<const quint16 *>(src);
                    for (int i = 0; i < m && opaque; ++i)
                        opaque = s[4 * i + 3] == 65535;
                } else {
                    const float *s = reinterpret_cast<const float *>(src);
                    for (int i = 0; i < m && opaque; ++i)
                        opaque = std::floor(powf(s[4 * i + 3], 0.45454547f) * 65536.0f) >= 65535.0f;
                }
            }
        }
        image->unlockRect(0, y0, w - 1, y1 - 1);
        image->cleanCache();
    }
    return opaque;
}

ZvResult<> ZvImageReaderWriterPng::save(QIODevice *dev, QSharedPointer<ZvProgress> progress)
{
    const int w = image->width();
    const int h = image->height();
    const auto failed = [](const char *why) {
        return ZvError(QCoreApplication::translate("ZvImageReader", "PNG: %1").arg(QString::fromLatin1(why)));
    };
    if (!dev || w <= 0 || h <= 0) {
        qCWarning(zvImageLog, "PNG: there is no image to save");
        return failed("there is no image to save");
    }
    const int bitDepth = image->format() == ZvImageFormat8 ? 8 : 16;
    const size_t sampleBytes = size_t(bitDepth / 8);
    if (progress)
        progress->setMaximum(h);

    // Decided before libpng runs: nothing with a destructor may be live when it longjmps.
    const PngProfile profile = pngProfile(image);
    QList<QByteArray> textBytes;
    std::vector<png_text> texts = pngTexts(image->m_textMap, textBytes);
    // On request an opaque picture goes out as RGB: a quarter fewer samples to store and decode.
    const bool rgb = image->m_options.value("opaquenoalpha", false).toBool() && isOpaque(image);

    PngErrorText error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngErrorHandler, pngWarningHandler);
    if (!png)
        return failed("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return failed("out of memory");
    }
    // Small images are filtered here into one buffer and deflated whole.
    const size_t channels = rgb ? 3 : 4;
    const size_t pngRowBytes = size_t(w) * channels * sampleBytes;
    const size_t filteredBytes = (pngRowBytes + 1) * size_t(h);
    const bool whole = filteredBytes <= wholeImageBytes;
    PngSaveBuffers buffers;
    buffers.row = static_cast<uchar *>(std::malloc(size_t(w) * 4 * sampleBytes));
    buffers.rowSet = whole ? static_cast<uchar *>(std::calloc(3, pngRowBytes)) : nullptr;
    buffers.filtered = whole ? static_cast<uchar *>(std::malloc(filteredBytes)) : nullptr;
    volatile int lockedRow = -1;
    if (setjmp(png_jmpbuf(png))) {
        if (lockedRow >= 0)
            unlockBand(image, lockedRow);
        png_destroy_write_struct(&png, &info);
        buffers.release();
        return failed(error.text);
    }
    if (!buffers.row || (whole && (!buffers.rowSet || !buffers.filtered)))
        png_error(png, "out of memory for a row");

    png_set_write_fn(png, dev, iod_write_fn, iod_flush_fn);
    writePngHeader(png, info, w, h, bitDepth, rgb, profile, texts);
    // The rows stay RGBA; libpng leaves out the fourth sample.
    if (rgb && !whole)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    uchar *above = buffers.rowSet;
    uchar *current = buffers.rowSet ? buffers.rowSet + pngRowBytes : nullptr;
    uchar *scratch = buffers.rowSet ? buffers.rowSet + 2 * pngRowBytes : nullptr;

    bool canceled = false;
    for (int y = 0; y < h && !canceled; ++y) {
        if (progress) {
            progress->setValue(y);
            canceled = progress->canceled();
        }
        if (y % bandRows == 0) {
            image->lockRow(y);
            lockedRow = y;
        }
        encodeRow(image, y, buffers.row);
        if (!whole) {
            png_write_row(png, buffers.row);
        } else {
            if (rgb) {
                const size_t pixelBytes = 3 * sampleBytes;
                for (int x = 0; x < w; ++x)
                    memcpy(current + size_t(x) * pixelBytes, buffers.row + size_t(x) * 4 * sampleBytes, pixelBytes);
            } else {
                memcpy(current, buffers.row, pngRowBytes);
            }
            filterRow(current, above, pngRowBytes, channels * sampleBytes,
                      buffers.filtered + size_t(y) * (pngRowBytes + 1), scratch);
            std::swap(above, current);
        }
        if ((y + 1) % bandRows == 0) {
            unlockBand(image, y);
            lockedRow = -1;
        }
    }
    if (lockedRow >= 0) {
        unlockBand(image, lockedRow);
        lockedRow = -1;
    }
    // A cancelled save leaves an incomplete file: report it, and let the
    // caller's temporary file be dropped.
    if (!canceled && whole)
        writeWholeImage(png, buffers, filteredBytes);
    else if (!canceled)
        png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    buffers.release();
    if (canceled)
        return canceledError();
    return {};
}
