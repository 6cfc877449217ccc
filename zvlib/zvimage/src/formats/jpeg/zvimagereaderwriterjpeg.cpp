/*
 * Decodes JPEG data into images and encodes images as JPEG through libjpeg-turbo, for a whole
 * picture in loadIntern() and save(), and in portions in ZvJpegBandReader and ZvJpegRowWriter.
 * Reading goes through prepareSource(), readHeader() and readMarkers(); writing through
 * prepareDestination() and startCompress(). A library error leaves by longjmp to the
 * protectedCall() around it, so what must survive lives in a ReadContext or WriteContext outside
 * that call. Pixels move in bands of 512 rows that are locked, processed and unlocked; openBand
 * remembers a locked one for the cleanup after a jump.
 */
#include "formats/jpeg/zvimagereaderwriterjpeg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <jpeglib.h>
// After jpeglib.h: which messages exist depends on its configuration.
#include <jerror.h>
// The colour converter's interface, which the writer wraps.
#include <jpegint.h>
// That interface is the library's own, not its public one, and may change with a new line of it
// (version 3 added 12- and 16-bit samples). Look again before building against another.
#if !defined(LIBJPEG_TURBO_VERSION_NUMBER) || LIBJPEG_TURBO_VERSION_NUMBER < 2000000 ||                                \
    LIBJPEG_TURBO_VERSION_NUMBER >= 3000000
#error "The JPEG writer wraps libjpeg-turbo 2's colour converter; check jpegint.h of this library"
#endif

#include "core/zvimagelog.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "tiled/zvtiledimage.h"

namespace {

// Device reads and writes go in blocks of this size: fewer calls for big files.
const int bufferSize = 64 * 1024;
// Rows handed to the library per call when it writes straight into the image.
const int maxRowsPerCall = 16;
// A marker holds at most 65533 bytes after its length field; less the 14 bytes of an ICC chunk
// header that leaves 65519.
const int maxMarkerPayload = 65519;
const char exifHeader[] = "Exif\0\0";                    // 6 bytes
const char xmpHeader[] = "http://ns.adobe.com/xap/1.0/"; // 28 bytes + NUL
const char iccHeader[] = "ICC_PROFILE";                  // 11 bytes + NUL
const char textHeader[] = "ZVImage";                     // 7 bytes + NUL
const int exifHeaderSize = 6;
// The terminating NUL belongs to the signature and is compared and written with it.
const int xmpHeaderSize = 29;
const int iccHeaderSize = 12;
// The signature is followed by one byte for the chunk's number and one for the number of chunks.
const int iccChunkHeaderSize = 14;
const int textHeaderSize = 8;
// Exif and XMP blocks of this size or more are not written. A smaller one fits a single marker
// with its signature, which matters because readMarkers() decodes each such marker on its own.
const int maxMetadataBlock = 64000;

// A stream cannot describe more pixels than this per byte of file: every
// scan codes at least one bit for each block of the components it carries,
// and the smallest component covers at most 16 x 64 pixels per block.
const qint64 maxPixelsPerFileByte = 8192;
// Progressive files with absurd numbers of scans are a known way to make a
// small file cost minutes of CPU.
const int maxScans = 1000;

// pub must stay the first member: the callbacks get a pointer to it from the library and cast that
// back to the whole struct. message outlives the jump and is what callers report.
struct ZvJpegError
{
    jpeg_error_mgr pub;
    ZvImage *image;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// pub comes first for the same cast, here from cinfo->src.
struct ZvJpegSource
{
    jpeg_source_mgr pub;
    QIODevice *device;
    JOCTET buffer[bufferSize];
    bool endOfData; // the device ran dry and an end-of-image marker was supplied
};

// Again pub first, for the cast from cinfo->dest.
struct ZvJpegDestination
{
    jpeg_destination_mgr pub;
    QIODevice *device;
    JOCTET buffer[bufferSize];
};

// Must not return, since the library cannot go on after an error. The jump runs no destructors, so
// no object that owns something may be alive in the frames it leaves. The image is null for the
// band reader and the row writer, which go by the result of protectedCall() instead.
void my_error_exit(j_common_ptr cinfo)
{
    ZvJpegError *err = reinterpret_cast<ZvJpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    qCWarning(zvImageLog, "LibJPEG Message:%s", err->message);
    if (err->image)
        err->image->setInactive(true);
    std::longjmp(err->jump, 1);
}

// Data errors the library only warns about would give a damaged picture
// reported as a success: they end the call like errors.
void my_emit_message(j_common_ptr cinfo, int level)
{
    // The library passes -1 for a warning and 0 or more for trace output.
    if (level != -1)
        return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_JPEG_EOF:
    case JWRN_BOGUS_PROGRESSION: (*cinfo->err->error_exit)(cinfo); break;
    default: break;
    }
    // Other warnings do not stop the work; they are counted, and the first is logged.
    if (cinfo->err->num_warnings++ == 0) {
        char text[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, text);
        qCDebug(zvImageLog, "LibJPEG warning:%s", text);
    }
}

// Called by the library through its progress hook while it works, also while it reads all scans of
// a progressive file in one go. Scan 1001 ends the decode in the way my_error_exit() does, with a
// text of its own.
void scanLimit(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor || reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= maxScans)
        return;
    ZvJpegError *err = reinterpret_cast<ZvJpegError *>(cinfo->err);
    std::snprintf(err->message, sizeof(err->message), "JPEG has more than %d scans", maxScans);
    qCWarning(zvImageLog, "LibJPEG Message:%s", err->message);
    if (err->image)
        err->image->setInactive(true);
    std::longjmp(err->jump, 1);
}

// Runs body with the recovery point set; false when the library jumped back.
// The jump lands in this small frame, so no caller's variable can be clobbered.
template <typename Body> bool protectedCall(ZvJpegError &err, Body &&body)
{
    // setjmp() gives 0 when called and 1 after the jump, so body runs once. The jump target is
    // good only while this frame lives: a library call that fails outside a protectedCall() would
    // jump into a frame that is gone.
    if (setjmp(err.jump))
        return false;
    body();
    return true;
}

void setupError(ZvJpegError &err, ZvImage *image)
{
    // Fills in the library's defaults, so the two handlers must be replaced after it.
    jpeg_std_error(&err.pub);
    err.pub.error_exit = my_error_exit;
    err.pub.emit_message = my_emit_message;
    err.image = image;
    // An empty message later means that the library reported no error.
    err.message[0] = 0;
}

// ---- source manager

void qt_init_source(j_decompress_ptr) {}

// At the end of the device, or on a read error, an end-of-image marker is supplied so that the
// decoder comes to an end instead of waiting for data. endOfData lets the callers tell such a
// picture from a whole one.
boolean qt_fill_input_buffer(j_decompress_ptr cinfo)
{
    ZvJpegSource *src = reinterpret_cast<ZvJpegSource *>(cinfo->src);
    const qint64 n = src->device->read(reinterpret_cast<char *>(src->buffer), bufferSize);
    src->pub.next_input_byte = src->buffer;
    if (n <= 0) {
        src->endOfData = true;
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->pub.bytes_in_buffer = 2;
    } else {
        src->pub.bytes_in_buffer = size_t(n);
    }
    return TRUE;
}

void qt_skip_input_data(j_decompress_ptr cinfo, long n)
{
    ZvJpegSource *src = reinterpret_cast<ZvJpegSource *>(cinfo->src);
    if (n <= 0)
        return;
    // Skipping 100 bytes with 30 in the buffer uses those up, refills and moves on by 70. On an
    // exhausted device each refill still supplies two bytes, so the loop ends.
    while (n > long(src->pub.bytes_in_buffer)) {
        n -= long(src->pub.bytes_in_buffer);
        qt_fill_input_buffer(cinfo);
    }
    src->pub.next_input_byte += n;
    src->pub.bytes_in_buffer -= size_t(n);
}

void qt_term_source(j_decompress_ptr cinfo)
{
    ZvJpegSource *src = reinterpret_cast<ZvJpegSource *>(cinfo->src);
    // Gives back what was read ahead: with the device at 65536 and 1000 bytes unused it goes to
    // 64536, just behind the picture. After the end of data the count includes the two supplied
    // bytes, which the device never had.
    if (!src->device->isSequential() && !src->endOfData)
        src->device->seek(src->device->pos() - qint64(src->pub.bytes_in_buffer));
}

// ---- destination manager

void qt_init_destination(j_compress_ptr) {}

boolean qt_empty_output_buffer(j_compress_ptr cinfo)
{
    // The library calls this when the buffer is full and expects all of it to go out, whatever
    // free_in_buffer says at that moment.
    ZvJpegDestination *dest = reinterpret_cast<ZvJpegDestination *>(cinfo->dest);
    // A short write is as much a failure as -1: the file would be incomplete.
    if (dest->device->write(reinterpret_cast<const char *>(dest->buffer), bufferSize) != bufferSize)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = bufferSize;
    return TRUE;
}

void qt_term_destination(j_compress_ptr cinfo)
{
    ZvJpegDestination *dest = reinterpret_cast<ZvJpegDestination *>(cinfo->dest);
    // What is left in the buffer: with 60000 bytes free, 5536 are written.
    const qint64 n = bufferSize - qint64(dest->pub.free_in_buffer);
    if (n > 0 && dest->device->write(reinterpret_cast<const char *>(dest->buffer), n) != n)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// ---- reading

struct ReadContext
{
    // Holds pointers to err, src and monitor below, so the context must not be moved or copied
    // once prepareSource() has run.
    jpeg_decompress_struct cinfo;
    ZvJpegError err;
    ZvJpegSource src;
    jpeg_progress_mgr monitor;
    std::vector<JOCTET> row;
    int openBand = -1; // first row of a band locked and not yet released
    int lastRow = -1;
    // Set once the library's struct exists; the cleanup destroys it only then.
    bool created = false;
    bool rejected = false;

    // Refuses the file before any pixel is read.
    template <typename... Args> void reject(const char *format, Args... args)
    {
        // Uses the buffer of the library's messages, so callers report both in one way. Unlike a
        // library error this does not jump: the caller has to return.
        std::snprintf(err.message, sizeof(err.message), format, args...);
        qCWarning(zvImageLog, "JPEG: %s", err.message);
        rejected = true;
    }
};

void finishBand(ZvImage *image, ReadContext &ctx, int y)
{
    // y is the last row decoded, while lockRow() was given the first; both name the same band.
    // openBand is cleared so that the cleanup after a later error does not unlock the band again.
    image->setRowTilesState(y, TileChanged);
    image->unlockRow(y);
    ctx.openBand = -1;
    image->cleanCache();
}

// Largest reduction of the decode (1, 2, 4 or 8) that keeps the picture at
// least as big as target in both directions; 1 without a target.
unsigned reductionFor(QSize target, int width, int height)
{
    if (target.width() <= 0 || target.height() <= 0)
        return 1;
    unsigned denom = 1;
    while (denom < 8) {
        const qint64 next = denom * 2;
        // Sizes are rounded up as the library does it. For 4000 x 3000 pixels and a target of 900
        // x 700, 2000 x 1500 and 1000 x 750 are big enough and 500 x 375 is not, so the result is
        // 4.
        if ((width + next - 1) / next < target.width() || (height + next - 1) / next < target.height())
            break;
        denom *= 2;
    }
    return denom;
}

// Grey, RGB or RGBA scanline to RGBA, with the address fetched once per tile column.
void storeRow(ZvImage *image, const JOCTET *src, int width, int y, int components)
{
    for (int x0 = 0; x0 < width; x0 += 512) {
        uchar *dst = image->data(unsigned(x0), unsigned(y), false);
        if (!dst)
            return;
        // A width of 1000 gives runs of 512 and 488 pixels; for RGB the second starts 1536 bytes
        // into the scanline.
        const int n = std::min(512, width - x0);
        const JOCTET *s = src + size_t(x0) * size_t(components);
        if (components == 4) {
            std::memcpy(dst, s, size_t(n) * 4);
        } else if (components == 3) {
            for (int i = 0; i < n; ++i) {
                dst[0] = s[0];
                dst[1] = s[1];
                dst[2] = s[2];
                dst[3] = 255;
                dst += 4;
                s += 3;
            }
        } else {
            for (int i = 0; i < n; ++i) {
                dst[0] = dst[1] = dst[2] = s[i];
                dst[3] = 255;
                dst += 4;
            }
        }
    }
}

QMap<QString, QString> parseTextBlock(const QByteArray &bytes)
{
    // Written as UTF-8; old files carry Latin-1.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    QMap<QString, QString> map;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        // Splits at the first equals sign, so "b=x=y" gives b the value "x=y". Parts without a
        // sign or without a key are dropped, and of a repeated key the last value stays.
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq >= 1)
            map.insert(part.left(eq), part.mid(eq + 1));
    }
    return map;
}

// One marker's share of a profile; sequence counts from 1 and count is the number of chunks the
// file claims.
struct IccChunk
{
    int sequence;
    int count;
    QByteArray bytes;
};

// Chunks in sequence order; an inconsistent set (missing, repeated or
// disagreeing numbers) is dropped rather than joined into a wrong profile.
QByteArray joinIccChunks(QList<IccChunk> chunks)
{
    // A lone chunk is taken whatever its numbers say.
    if (chunks.size() == 1)
        return chunks.first().bytes;
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const IccChunk &a, const IccChunk &b) { return a.sequence < b.sequence; });
    QByteArray profile;
    for (int i = 0; i < chunks.size(); ++i) {
        // With two chunks present, 1 and 2 of 2 pass; 1 and 1 of 2, or 1 and 3 of 3, do not.
        if (chunks[i].sequence != i + 1 || chunks[i].count != chunks.size()) {
            qCWarning(zvImageLog, "JPEG ICC profile chunks are inconsistent; profile ignored");
            return QByteArray();
        }
        profile += chunks[i].bytes;
    }
    return profile;
}

void readMarkers(ZvImage *image, jpeg_decompress_struct &cinfo)
{
    QList<IccChunk> icc;
    QByteArray text;
    bool hasText = false;
    // The list holds just the marker types that readHeader() asked the library to save, in file
    // order.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        const char *data = reinterpret_cast<const char *>(m->data);
        const int len = int(m->data_length);
        if (m->marker == JPEG_APP0 + 1) {
            // Exif and XMP share one marker type; the signature tells them apart.
            if (len >= exifHeaderSize && std::memcmp(data, exifHeader, exifHeaderSize) == 0)
                image->decodeExif(QByteArray(data + exifHeaderSize, len - exifHeaderSize));
            if (len >= xmpHeaderSize && std::memcmp(data, xmpHeader, xmpHeaderSize) == 0)
                image->decodeXmp(QByteArray(data + xmpHeaderSize, len - xmpHeaderSize));
        } else if (m->marker == JPEG_APP0 + 2) {
            if (len >= iccChunkHeaderSize && std::memcmp(data, iccHeader, iccHeaderSize) == 0) {
                icc.append({ int(m->data[12]), int(m->data[13]),
                             QByteArray(data + iccChunkHeaderSize, len - iccChunkHeaderSize) });
            }
        } else if (m->marker == JPEG_APP0 + 10) {
            if (len >= textHeaderSize && std::memcmp(data, textHeader, textHeaderSize) == 0) {
                // A long text is spread over several markers. The pieces are joined before they
                // are decoded, as a cut may fall inside a UTF-8 character.
                text.append(data + textHeaderSize, len - textHeaderSize);
                hasText = true;
            }
        }
    }
    if (!icc.isEmpty()) {
        const QByteArray profile = joinIccChunks(icc);
        if (!profile.isEmpty())
            image->setIccProfile(profile);
    }
    // Without such a marker the image keeps the text map it had.
    if (hasText)
        image->m_textMap = parseTextBlock(text);
}
// 8-bit RGBA pixels composited over black in place: the colour the JPEG shows of a translucent one.
void overBlack8(JOCTET *d, int n)
{
    for (int i = 0; i < n; ++i, d += 4) {
        // A channel of 200 at alpha 128 becomes 100. Alpha itself stays, since the library ignores
        // the fourth byte, and opaque pixels would not change.
        const unsigned a = d[3];
        if (a != 255) {
            d[0] = JOCTET(d[0] * a / 255u);
            d[1] = JOCTET(d[1] * a / 255u);
            d[2] = JOCTET(d[2] * a / 255u);
        }
    }
}

// True when every pixel of an 8-bit RGBA row is opaque.
bool opaque8(const JOCTET *row, int width)
{
    // All bytes ANDed, no early exit, most rows being opaque. From the end: of a row the library
    // has just read, the end is what the cache still holds.
    size_t end = size_t(width) * 4;
#ifdef __SSE2__
    // A cache line a step, in four registers: the loop is bound by its instructions, not memory.
    __m128i a = _mm_set1_epi32(-1), b = a, c = a, d = a;
    for (; end >= 64; end -= 64) {
        const __m128i *p = reinterpret_cast<const __m128i *>(row + end - 64);
        a = _mm_and_si128(a, _mm_loadu_si128(p));
        b = _mm_and_si128(b, _mm_loadu_si128(p + 1));
        c = _mm_and_si128(c, _mm_loadu_si128(p + 2));
        d = _mm_and_si128(d, _mm_loadu_si128(p + 3));
    }
    // Each 32-bit lane now holds the AND of a quarter of the pixels seen. Alpha is its top byte,
    // and it is 255 only if it was 255 in all of them.
    const __m128i alpha = _mm_srli_epi32(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d)), 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) != 0xFFFF)
        return false;
#endif
    // The rest at the front of the row, fewer than 16 pixels after the loop above, or the whole
    // row without SSE2. Of 20 pixels, 16 go through the registers and the first 4 come here.
    JOCTET all = 255;
    for (size_t i = 3; i < end; i += 4)
        all &= row[i];
    return all == 255;
}

// ---- writing

using ColorConvert = void (*)(j_compress_ptr, JSAMPARRAY, JSAMPIMAGE, JDIMENSION, int);

// The library's struct points into this one through err, dest and client_data, so it must stay at
// its address. The metadata is filled in before the protected call, which therefore only writes
// it.
struct WriteContext
{
    jpeg_compress_struct cinfo;
    ZvJpegError err;
    ZvJpegDestination dest;
    std::vector<JOCTET> row;
    // A translucent row composited over black, and the library's own colour conversion.
    std::vector<JOCTET> composite;
    ColorConvert libraryConvert = nullptr;
    QByteArray icc;
    QByteArray text;
    QByteArray exif;
    QByteArray xmp;
    QByteArray textHead = QByteArray(textHeader, textHeaderSize);
    QByteArray exifHead = QByteArray(exifHeader, exifHeaderSize);
    QByteArray xmpHead = QByteArray(xmpHeader, xmpHeaderSize);
    int openBand = -1;
    bool created = false;
};

// Stands in for the library's colour conversion of 8-bit RGBA rows: each row is converted, then its
// alpha looked at while the row is still in the cache, and a translucent one converted again,
// composited over black. Looking before the library reads the row would be a pass over the
// picture's memory of its own, about a twentieth of the encode.
void convertOverBlack(j_compress_ptr cinfo, JSAMPARRAY input, JSAMPIMAGE output, JDIMENSION outputRow, int rows)
{
    // Set by startCompress(); the library offers no other way to reach the context from here.
    WriteContext *ctx = static_cast<WriteContext *>(cinfo->client_data);
    const int width = int(cinfo->image_width);
    for (int k = 0; k < rows; ++k) {
        ctx->libraryConvert(cinfo, input + k, output, outputRow + JDIMENSION(k), 1);
        if (opaque8(input[k], width))
            continue;
        // The composite is made in a buffer of its own, because input[k] may lie in the image
        // itself, which saving must not change. The second conversion overwrites the same output
        // row.
        JSAMPROW composited = ctx->composite.data();
        std::memcpy(composited, input[k], size_t(width) * 4);
        overBlack8(composited, width);
        ctx->libraryConvert(cinfo, &composited, output, outputRow + JDIMENSION(k), 1);
    }
}

// Straight RGBA in the image's format to 8-bit RGBA as the library reads it: an 8-bit row as it
// is, deeper ones composited over black and opaque.
void convertRow(ZvImage *image, JOCTET *dst, int width, int y)
{
    const ZvImageFormat format = image->format();
    for (int x0 = 0; x0 < width; x0 += 512) {
        const uchar *src = image->data(unsigned(x0), unsigned(y), false);
        const int n = std::min(512, width - x0);
        JOCTET *d = dst + size_t(x0) * 4;
        // Pixels without an address are written as black.
        if (!src) {
            std::memset(d, 0, size_t(n) * 4);
            continue;
        }
        // Alpha is kept here; convertOverBlack() deals with it during the encode.
        if (format == ZvImageFormat8) {
            std::memcpy(d, src, size_t(n) * 4);
        } else if (format == ZvImageFormat16) {
            const quint16 *s = reinterpret_cast<const quint16 *>(src);
            for (int i = 0; i < n; ++i, s += 4, d += 4) {
                const quint32 a = s[3];
                // The divisor is 65535 * 256. An opaque 65535 gives 255, and 65535 at alpha 32768
                // gives 128. The largest product, 65535 * 65535, still fits into 32 unsigned bits.
                d[0] = JOCTET(quint32(s[0]) * a / 16776960u);
                d[1] = JOCTET(quint32(s[1]) * a / 16776960u);
                d[2] = JOCTET(quint32(s[2]) * a / 16776960u);
                d[3] = 255;
            }
        } else {
            const float *s = reinterpret_cast<const float *>(src);
            for (int i = 0; i < n; ++i, s += 4, d += 4) {
                for (int c = 0; c < 3; ++c) {
                    // An opaque 0.5 gives about 186.08 and is stored as 186.
                    const float e = powf(s[c] * s[3], 0.45454544f) * 255.0f;
                    // A negative value gives NaN from powf(). The test is written as a negation so
                    // that NaN ends up as 0 and never reaches the cast.
                    d[c] = e >= 255.0f ? 255 : !(e > 0.0f) ? 0 : JOCTET(std::floor(e + 0.5f));
                }
                d[3] = 255;
            }
        }
    }
}

// The row as the library reads it: an 8-bit row of a plain image is handed over where it lies;
// anything else is converted into buffer.
JOCTET *rowForWriting(ZvImage *image, JOCTET *buffer, int width, int y, bool plain)
{
    // Possible only where a row lies in one piece, which tiles do not offer. The pointer leads
    // into the image, so whoever receives it may only read.
    if (plain && image->format() == ZvImageFormat8)
        return image->data(0, unsigned(y), false);
    convertRow(image, buffer, width, y);
    return buffer;
}

// What save() takes from the image's options, for a compressor.
struct CompressSettings
{
    // ZvJpegRowWriter sets size, quality and subsampling and leaves the rest as given here.
    int width = 0;
    int height = 0;
    int quality = 75;
    int dpi = 96;
    bool subsampling = false;
    bool progressive = false;
    bool optimize = false;
};

// Inside protectedCall: the compressor made and started, with ctx's markers written.
void startCompress(WriteContext &ctx, const CompressSettings &s)
{
    // Sized before any row comes, so that convertOverBlack(), running inside the library, need not
    // allocate.
    ctx.composite.resize(size_t(s.width) * 4);
    jpeg_create_compress(&ctx.cinfo);
    // Only after the creation, so that the cleanup does not destroy a struct that was never made.
    ctx.created = true;
    ctx.cinfo.client_data = &ctx;
    // Linked after jpeg_create_compress(), which clears the struct except for err and client_data.
    ctx.cinfo.dest = &ctx.dest.pub;
    ctx.cinfo.image_width = JDIMENSION(s.width);
    ctx.cinfo.image_height = JDIMENSION(s.height);
    // Four bytes a pixel, the last one ignored. Both fields must be set before
    // jpeg_set_defaults(), which chooses the file's colour space from them.
    ctx.cinfo.input_components = 4;
    ctx.cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&ctx.cinfo);
    ctx.cinfo.smoothing_factor = 0;
    // The defaults store colour at half the resolution in both directions; equal factors for all
    // three components keep it full.
    if (!s.subsampling) {
        for (int c = 0; c < 3; ++c) {
            ctx.cinfo.comp_info[c].h_samp_factor = 1;
            ctx.cinfo.comp_info[c].v_samp_factor = 1;
        }
    }
    // Unit 1 means dots per inch. The density fields have 16 bits.
    ctx.cinfo.density_unit = 1;
    ctx.cinfo.X_density = UINT16(s.dpi);
    ctx.cinfo.Y_density = UINT16(s.dpi);
    if (s.progressive)
        jpeg_simple_progression(&ctx.cinfo);
    if (s.optimize)
        ctx.cinfo.optimize_coding = TRUE;
    // TRUE keeps the quantisation values within 8 bits, as baseline decoders need them.
    jpeg_set_quality(&ctx.cinfo, s.quality, TRUE);
    jpeg_start_compress(&ctx.cinfo, TRUE);
    // The start made the converter; it runs only once rows come.
    ctx.libraryConvert = ctx.cinfo.cconvert->color_convert;
    ctx.cinfo.cconvert->color_convert = convertOverBlack;

    // Markers can be written only between the start and the first row of pixels.
    if (!ctx.icc.isEmpty()) {
        // Rounded up: a profile of 100000 bytes makes two chunks, of 65519 and 34481 bytes.
        const int count = int((ctx.icc.size() + maxMarkerPayload - 1) / maxMarkerPayload);
        const uchar *p = reinterpret_cast<const uchar *>(ctx.icc.constData());
        int remaining = int(ctx.icc.size());
        for (int seq = 1; seq <= count; ++seq) {
            const int piece = std::min(remaining, maxMarkerPayload);
            jpeg_write_m_header(&ctx.cinfo, JPEG_APP0 + 2, unsigned(iccChunkHeaderSize + piece));
            for (int i = 0; i < iccHeaderSize; ++i)
                jpeg_write_m_byte(&ctx.cinfo, iccHeader[i]);
            // Number and count take one byte each, so there can be no more than 255 chunks; save()
            // drops a larger profile beforehand.
            jpeg_write_m_byte(&ctx.cinfo, seq);
            jpeg_write_m_byte(&ctx.cinfo, count);
            for (int i = 0; i < piece; ++i)
                jpeg_write_m_byte(&ctx.cinfo, p[i]);
            p += piece;
            remaining -= piece;
        }
    }
    if (!ctx.text.isEmpty())
        ZvImageReaderWriterJpeg::writeMarker(ctx.cinfo, JPEG_APP0 + 10, ctx.textHead, ctx.text);
    if (!ctx.exif.isEmpty())
        ZvImageReaderWriterJpeg::writeMarker(ctx.cinfo, JPEG_APP0 + 1, ctx.exifHead, ctx.exif);
    if (!ctx.xmp.isEmpty())
        ZvImageReaderWriterJpeg::writeMarker(ctx.cinfo, JPEG_APP0 + 1, ctx.xmpHead, ctx.xmp);
}

QByteArray textBlock(const QMap<QString, QString> &text)
{
    // The form parseTextBlock() reads, such as "a=1,b=2". QMap goes through its keys in order, so
    // the same map gives the same bytes.
    QStringList entries;
    for (auto it = text.constBegin(); it != text.constEnd(); ++it)
        entries << it.key() + QLatin1Char('=') + it.value();
    return entries.join(QLatin1Char(',')).toUtf8();
}

void prepareDestination(WriteContext &ctx, QIODevice *device)
{
    ctx.dest.device = device;
    // The buffer is made ready here, which is why qt_init_destination() has nothing to do.
    ctx.dest.pub.next_output_byte = ctx.dest.buffer;
    ctx.dest.pub.free_in_buffer = bufferSize;
    ctx.dest.pub.init_destination = qt_init_destination;
    ctx.dest.pub.empty_output_buffer = qt_empty_output_buffer;
    ctx.dest.pub.term_destination = qt_term_destination;
}

} // namespace

ZvImageReaderWriterJpeg::ZvImageReaderWriterJpeg(ZvImage *image, int quality, bool subsampling)
    : ZvImageReaderWriter(image)
    , quality(quality)
    , subsampling(subsampling)
{
}

ZvImageReaderWriterJpeg::~ZvImageReaderWriterJpeg() = default;

QString ZvImageReaderWriterJpeg::formatName() const { return QStringLiteral("JPEG"); }

QStringList ZvImageReaderWriterJpeg::supportedFileExt() { return { QStringLiteral("jpg"), QStringLiteral("jpeg") }; }

QString ZvImageReaderWriterJpeg::libraryVersion()
{
    // 2001005 is shown as 2.1.5.
    const int v = LIBJPEG_TURBO_VERSION_NUMBER; // e.g. 2001005
    return QStringLiteral("JPEG-Turbo version: %1.%2.%3").arg(v / 1000000).arg((v / 1000) % 1000).arg(v % 1000);
}

bool ZvImageReaderWriterJpeg::load(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    return loadIntern(device, progress, false);
}

bool ZvImageReaderWriterJpeg::loadMeta(QIODevice *device)
{
    // No progress is passed, so a failure shows in the result and the log. The file is closed and
    // the state set only when the header could be read.
    const bool result = loadIntern(device, QSharedPointer<ZvProgress>(), true);
    if (result) {
        closeFile();
        image->setLoadState(1);
    }
    return result;
}

namespace {

void prepareSource(ReadContext &ctx, QIODevice *device, ZvImage *image)
{
    std::memset(&ctx.cinfo, 0, sizeof(ctx.cinfo));
    ctx.src.device = device;
    ctx.src.endOfData = false;
    ctx.src.pub.next_input_byte = nullptr;
    // An empty buffer makes the library call qt_fill_input_buffer() for its first byte.
    ctx.src.pub.bytes_in_buffer = 0;
    ctx.src.pub.init_source = qt_init_source;
    ctx.src.pub.fill_input_buffer = qt_fill_input_buffer;
    ctx.src.pub.skip_input_data = qt_skip_input_data;
    ctx.src.pub.resync_to_restart = jpeg_resync_to_restart;
    ctx.src.pub.term_source = qt_term_source;
    ctx.cinfo.err = &ctx.err.pub;
    // Has to be done before readHeader(), as even creating the decompressor may end in the error
    // handler.
    setupError(ctx.err, image);
    ctx.monitor.progress_monitor = scanLimit;
}

// Inside protectedCall: the header, the checks that refuse a file before any pixel is read
// (false, with ctx.rejected), and RGBA output.
bool readHeader(ReadContext &ctx, qint64 fileSize)
{
    jpeg_create_decompress(&ctx.cinfo);
    ctx.created = true;
    // Linked only now: jpeg_create_decompress() clears the struct except for err and client_data.
    ctx.cinfo.src = &ctx.src.pub;
    ctx.cinfo.progress = &ctx.monitor;
    // Must come before jpeg_read_header(), which otherwise passes over these markers without
    // keeping them.
    jpeg_save_markers(&ctx.cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&ctx.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_save_markers(&ctx.cinfo, JPEG_APP0 + 13, 0xFFFF);
    jpeg_save_markers(&ctx.cinfo, JPEG_APP0 + 10, 0xFFFF);

    // TRUE makes a file that holds tables but no picture an error.
    jpeg_read_header(&ctx.cinfo, TRUE);
    if (ctx.cinfo.jpeg_color_space == JCS_CMYK || ctx.cinfo.jpeg_color_space == JCS_YCCK) {
        ctx.reject("%s", "CMYK JPEG files are not supported");
        return false;
    }
    // A hostile header may declare 65500 x 65500 pixels in a few bytes.
    if (fileSize >= 0 &&
        qint64(ctx.cinfo.image_width) * ctx.cinfo.image_height > (fileSize + 1) * maxPixelsPerFileByte) {
        // A file of 1000 bytes may declare up to 1001 * 8192 = 8200192 pixels, about 2863 x 2863.
        // A size of -1, for a sequential device, skips the check.
        ctx.reject("JPEG declares %d x %d pixels, more than its data can hold", int(ctx.cinfo.image_width),
                   int(ctx.cinfo.image_height));
        return false;
    }
    // The library writes RGBA itself (grey and colour alike), straight into the image.
    const J_COLOR_SPACE space = ctx.cinfo.jpeg_color_space;
    // Any other colour space keeps the output the library chose; the callers check its number of
    // components.
    if (space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB)
        ctx.cinfo.out_color_space = JCS_EXT_RGBA;
    return true;
}

} // namespace

bool ZvImageReaderWriterJpeg::loadIntern(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly)
{
    // On the heap because the read buffer alone takes 64 KB, and outside the protected call so
    // that it is still whole after a jump.
    std::unique_ptr<ReadContext> ctxHolder(new ReadContext);
    ReadContext &ctx = *ctxHolder;
    prepareSource(ctx, device, image);
    // Counted from the current position, as the picture need not start at the beginning of the
    // device.
    const qint64 fileSize = device->isSequential() ? -1 : device->size() - device->pos();

    const bool completed = protectedCall(ctx.err, [&]() {
        if (!readHeader(ctx, fileSize))
            return;
        // A metadata load ignores the wish for a smaller decode and so finds the full size.
        if (!metaOnly)
            ctx.cinfo.scale_denom = reductionFor(image->m_options.value("decodesize").toSize(),
                                                 int(ctx.cinfo.image_width), int(ctx.cinfo.image_height));
        ctx.cinfo.scale_num = 1;
        // Gives the reduced size before the decoder is started, so that the image can be prepared
        // or the file refused first.
        jpeg_calc_output_dimensions(&ctx.cinfo);
        const int width = int(ctx.cinfo.output_width);
        const int height = int(ctx.cinfo.output_height);
        const int components = ctx.cinfo.output_components;
        if (components != 1 && components != 3 && components != 4) {
            ctx.reject("JPEG files with %d components are not supported", components);
            return;
        }
        if (!initImage(width, height, ZvImageFormat8)) {
            ctx.reject("JPEG size %d x %d does not match the prepared image", width, height);
            return;
        }
        // A size that did not take shows that the pixel memory could not be had.
        if (!metaOnly && (image->width() != width || image->height() != height)) {
            ctx.reject("Not enough memory for %d x %d pixels", width, height);
            return;
        }
        if (!metaOnly) {
            // Tells the filtered scaler where the reduced pixels lie in the full picture.
            if (ctx.cinfo.scale_denom > 1) {
                image->m_options.insert("decodedscale", int(ctx.cinfo.scale_denom));
                image->m_options.insert("decodedfrom", QSize(int(ctx.cinfo.image_width), int(ctx.cinfo.image_height)));
            } else {
                // Values left from an earlier reduced load would mislead the scaler.
                image->m_options.remove("decodedscale");
                image->m_options.remove("decodedfrom");
            }
        }

        if (!metaOnly) {
            jpeg_start_decompress(&ctx.cinfo);
            createPyramidTask();
            image->setLoadState(2);
            // Rows of a plain image lie whole in memory: the library fills them
            // directly, several per call. Tiles need the row buffer.
            const bool direct = components == 4 && !qobject_cast<ZvTiledImage *>(image);
            if (!direct)
                ctx.row.resize(size_t(components) * size_t(width));
            if (progress)
                progress->setMaximum(height);
            JSAMPROW rows[maxRowsPerCall];
            while (ctx.cinfo.output_scanline < ctx.cinfo.output_height) {
                if (!image->isActive())
                    break;
                if (progress) {
                    progress->setValue(int(ctx.cinfo.output_scanline));
                    // The row at hand is still decoded; the test at the top then ends the loop,
                    // and the open band is closed after it.
                    if (progress->canceled())
                        image->setInactive(true);
                }
                const int y = int(ctx.cinfo.output_scanline);
                // Each band start is met exactly, because no call below reads past the end of a
                // band. The lock comes before any address is taken from the band.
                if (y % 512 == 0) {
                    image->lockRow(y);
                    ctx.openBand = y;
                    image->setRowTilesState(y, TileFilling);
                }
                int got;
                if (direct) {
                    // Never past the band's end, so its release below stays in step.
                    const int wanted = progress ? 1 : std::min({ maxRowsPerCall, height - y, 512 - y % 512 });
                    // At y = 504 at most 8 rows are asked for, so that the call ends with row 511
                    // at the latest.
                    for (int k = 0; k < wanted; ++k)
                        rows[k] = image->data(0, unsigned(y + k), true);
                    // The library may return fewer rows than wanted. The next turn goes by
                    // output_scanline, so the rest is simply asked for again.
                    got = int(jpeg_read_scanlines(&ctx.cinfo, rows, JDIMENSION(wanted)));
                } else {
                    rows[0] = ctx.row.data();
                    got = int(jpeg_read_scanlines(&ctx.cinfo, rows, 1));
                    if (got == 1)
                        storeRow(image, ctx.row.data(), width, y, components);
                }
                if (got < 1)
                    break;
                const int last = y + got - 1;
                ctx.lastRow = last;
                // Row 511, 1023 and so on closes a band. Its tiles are marked and released before
                // the row is reported as finished.
                if (last % 512 == 511) {
                    finishBand(image, ctx, last);
                    baseRowFinished(last);
                }
            }
            // The last band is rarely full: at a height of 1000, rows 512 to 999 are closed here.
            // So is a band left open by a cancel.
            if (ctx.openBand >= 0) {
                finishBand(image, ctx, ctx.lastRow);
                baseRowFinished(ctx.lastRow);
            }
        }

        // Has to happen before the decoder is finished or aborted, since both free the saved
        // markers.
        readMarkers(image, ctx.cinfo);
        if (image->iccProfile().isEmpty())
            image->testForAdobeRGB();

        // Finishing with rows unread is an error for the library; aborting is allowed at any
        // point.
        if (metaOnly || !image->isActive()) {
            jpeg_abort_decompress(&ctx.cinfo);
        } else {
            jpeg_finish_decompress(&ctx.cinfo);
            if (ctx.src.endOfData) {
                // The library met our substitute end marker: part of the file is missing.
                std::snprintf(ctx.err.message, sizeof(ctx.err.message), "Premature end of JPEG file");
                qCWarning(zvImageLog, "LibJPEG Message:%s", ctx.err.message);
                image->setInactive(true);
            }
        }
    });

    // After a jump the closing code above was skipped, so the band still locked is released here.
    if (!completed && ctx.openBand >= 0) {
        image->setRowTilesState(ctx.openBand, TileChanged);
        image->unlockRow(ctx.openBand);
    }
    if (ctx.created)
        jpeg_destroy_decompress(&ctx.cinfo);
    // Each reject() above comes before createPyramidTask(), so on this path there is no task to
    // remove.
    if (ctx.rejected) {
        if (progress)
            progress->reportError(QString::fromLatin1(ctx.err.message));
        return false;
    }
    removePyramidTask(progress);
    // Library errors, a cancel and a file cut short have all made the image inactive by now. A
    // cancel leaves the message empty and is therefore not reported as an error.
    const bool result = image->isActive();
    if (!result && progress && ctx.err.message[0])
        progress->reportError(QString::fromLatin1(ctx.err.message));
    return result;
}

void ZvImageReaderWriterJpeg::writeMarker(jpeg_compress_struct &cinfo, int marker, const QByteArray &header,
                                          const QByteArray &data)
{
    const int total = data.size();
    // Each piece repeats the header: 70000 bytes become markers with 65519 and 4481 bytes of data.
    // Empty data writes no marker at all.
    for (int offset = 0; offset < total; offset += maxMarkerPayload) {
        const int piece = std::min(maxMarkerPayload, total - offset);
        jpeg_write_m_header(&cinfo, marker, unsigned(header.size() + piece));
        for (char c : header)
            jpeg_write_m_byte(&cinfo, uchar(c));
        const uchar *p = reinterpret_cast<const uchar *>(data.constData()) + offset;
        for (int i = 0; i < piece; ++i)
            jpeg_write_m_byte(&cinfo, p[i]);
    }
}

ZvResult<> ZvImageReaderWriterJpeg::save(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    const int width = image->width();
    const int height = image->height();
    if (progress)
        progress->setMaximum(height);
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        qCWarning(zvImageLog, "JPEG: cannot write an image of %d x %d pixels", width, height);
        return ZvError(QCoreApplication::translate("ZvImageReader", "JPEG: cannot write an image of %1 x %2 pixels")
                           .arg(width)
                           .arg(height));
    }

    // Settings and metadata are prepared before the recovery point.
    const QVariant qualityOption = image->m_options.value("quality");
    // The options replace the values given to the constructor, for later saves too. From quality
    // 90 on colour is kept at full resolution even if the options ask for subsampling.
    quality = image->m_options.value("quality", quality).toInt();
    subsampling = image->m_options.value("subsampling", subsampling).toBool();
    if (quality >= 90)
        subsampling = false;
    // An option from 1 to 100 is taken as it is. Without one toInt() gives 0, and the
    // constructor's quality counts, brought into range: -1 becomes 75.
    int q = qualityOption.toInt();
    if (q < 1 || q > 100)
        q = quality < 0 ? 75 : quality > 100 ? 100 : quality;
    // The file stores the density in 16 bits, and 0 would be no resolution.
    const int dpi = std::clamp(image->m_options.value("dpi", 96).toInt(), 1, 65535);
    const bool progressive = image->m_options.value("progressive", false).toBool();
    // Huffman tables made for this picture: the same pixels in fewer bytes, for a second pass over
    // the picture's coefficients.
    const bool optimize = image->m_options.value("optimize", false).toBool();
    const bool noMetadata = image->m_options.value("nometadata", false).toBool();

    std::unique_ptr<WriteContext> ctxHolder(new WriteContext);
    WriteContext &ctx = *ctxHolder;
    std::memset(&ctx.cinfo, 0, sizeof(ctx.cinfo));
    ctx.icc = image->iccProfile();
    // A chunk's number has one byte, which limits a profile to 255 * 65519 = 16707345 bytes. A
    // larger one is left out and the picture is still written.
    if ((ctx.icc.size() + maxMarkerPayload - 1) / maxMarkerPayload > 255) {
        qCWarning(zvImageLog, "JPEG: ICC profile of %lld bytes is too large to embed",
                  static_cast<long long>(ctx.icc.size()));
        ctx.icc.clear();
    }
    // "nometadata" concerns Exif and XMP; the text and the ICC profile are written regardless.
    if (!image->m_textMap.isEmpty())
        ctx.text = textBlock(image->m_textMap);
    if (!noMetadata) {
        ctx.exif = image->encodeExif();
        if (ctx.exif.size() >= maxMetadataBlock)
            ctx.exif.clear();
        // A block that is too large is encoded again with false, and left out if it is still too
        // large.
        ctx.xmp = image->encodeXmp(true);
        if (ctx.xmp.size() >= maxMetadataBlock)
            ctx.xmp = image->encodeXmp(false);
        if (ctx.xmp.size() >= maxMetadataBlock)
            ctx.xmp.clear();
    }
    const bool plain = !qobject_cast<ZvTiledImage *>(image);
    // A progress is told and asked about cancelling at every row.
    const int batch = plain && !progress ? maxRowsPerCall : 1;
    // One buffer row for each row of a batch, since the library gets them all in one call.
    ctx.row.resize(size_t(width) * 4 * size_t(batch));

    prepareDestination(ctx, device);
    ctx.cinfo.err = &ctx.err.pub;
    setupError(ctx.err, image);

    bool canceled = false;
    const bool completed = protectedCall(ctx.err, [&]() {
        CompressSettings settings;
        settings.width = width;
        settings.height = height;
        settings.quality = q;
        settings.dpi = dpi;
        settings.subsampling = subsampling;
        settings.progressive = progressive;
        settings.optimize = optimize;
        startCompress(ctx, settings);

        int y = -1;
        JSAMPROW rows[maxRowsPerCall];
        while (ctx.cinfo.next_scanline < ctx.cinfo.image_height) {
            if (progress) {
                progress->setValue(std::max(0, y));
                // The rows of this turn are still written before the loop is left.
                canceled = progress->canceled();
            }
            const int first = int(ctx.cinfo.next_scanline);
            if (first % 512 == 0) {
                image->lockRow(first);
                ctx.openBand = first;
            }
            // Cut at the end of the band, so that a batch never needs rows from two bands.
            const int n = std::min({ batch, height - first, 512 - first % 512 });
            for (int k = 0; k < n; ++k)
                rows[k] = rowForWriting(image, ctx.row.data() + size_t(k) * size_t(width) * 4, width, first + k, plain);
            y = first + n - 1;
            if (y % 512 == 511) {
                // Rows of a tiled image have been converted into ctx.row by now, so their band can
                // be released before the library reads them.
                image->unlockRow(y);
                ctx.openBand = -1;
                image->cleanCache();
            }
            jpeg_write_scanlines(&ctx.cinfo, rows, JDIMENSION(n));
            if (canceled)
                break;
        }
        // The last band, if it is not full, and one left open by a cancel.
        if (ctx.openBand >= 0) {
            image->unlockRow(y);
            ctx.openBand = -1;
            image->cleanCache();
        }
        // With rows missing after a cancel the library refuses to finish: the error path.
        jpeg_finish_compress(&ctx.cinfo);
    });
    // An error jumped past the release above.
    if (!completed && ctx.openBand >= 0) {
        image->unlockRow(ctx.openBand);
        image->cleanCache();
    }
    // A cancel noticed at the very last row counts as well, although the library then finishes
    // normally.
    const bool result = completed && !canceled;
    if (ctx.created)
        jpeg_destroy_compress(&ctx.cinfo);
    const QString message = QString::fromLatin1(ctx.err.message);
    if (!result && progress && !message.isEmpty())
        progress->reportError(message);
    if (canceled)
        return canceledError();
    if (!result)
        return ZvError(message.isEmpty() ? QCoreApplication::translate("ZvImageReader", "JPEG: cannot write the file")
                                         : message);
    return {};
}

// ---- band reader

struct ZvJpegBandReader::State
{
    // Declared before ctx, whose source keeps a pointer to it.
    QFile file;
    ReadContext ctx;
    std::vector<JOCTET> row;
    bool started = false;
    bool failed = false;

    // After an error the decoder cannot go on, so the reader stays failed and read() refuses from
    // then on.
    ZvResult<> failure()
    {
        failed = true;
        return ZvError(QString::fromLatin1(ctx.err.message[0] ? ctx.err.message : "Cannot decode JPEG"));
    }
};

ZvJpegBandReader::ZvJpegBandReader() = default;

ZvJpegBandReader::~ZvJpegBandReader()
{
    // d is null if open() was never called.
    if (d && d->ctx.created)
        jpeg_destroy_decompress(&d->ctx.cinfo);
}

ZvResult<> ZvJpegBandReader::open(const QString &fileName, ZvImage &meta)
{
    d.reset(new State);
    d->file.setFileName(fileName);
    if (!d->file.open(QIODevice::ReadOnly)) {
        d->failed = true;
        return ZvError(d->file.errorString());
    }
    // There is no image to make inactive; errors show in the result of protectedCall() and in the
    // message.
    prepareSource(d->ctx, &d->file, nullptr);
    const qint64 fileSize = d->file.size();
    const bool completed = protectedCall(d->ctx.err, [&]() {
        if (!readHeader(d->ctx, fileSize))
            return;
        // Full size, unlike loadIntern(), which may reduce.
        d->ctx.cinfo.scale_num = 1;
        d->ctx.cinfo.scale_denom = 1;
        jpeg_calc_output_dimensions(&d->ctx.cinfo);
        const int components = d->ctx.cinfo.output_components;
        if (components != 1 && components != 3 && components != 4) {
            d->ctx.reject("JPEG files with %d components are not supported", components);
            return;
        }
        // meta receives the metadata only; its size and pixels are not touched here.
        readMarkers(&meta, d->ctx.cinfo);
        if (meta.iccProfile().isEmpty())
            meta.testForAdobeRGB();
        jpeg_start_decompress(&d->ctx.cinfo);
        // Set after the decoder has started, so width(), height() and nextRow() give 0 for a file
        // that could not be opened.
        d->started = true;
        // RGBA rows are decoded straight into the caller's band and need no buffer.
        if (components != 4)
            d->row.resize(size_t(components) * size_t(d->ctx.cinfo.output_width));
    });
    if (!completed || d->ctx.rejected)
        return d->failure();
    return {};
}

int ZvJpegBandReader::width() const { return d && d->started ? int(d->ctx.cinfo.output_width) : 0; }

int ZvJpegBandReader::height() const { return d && d->started ? int(d->ctx.cinfo.output_height) : 0; }

int ZvJpegBandReader::nextRow() const { return d && d->started ? int(d->ctx.cinfo.output_scanline) : 0; }

ZvResult<> ZvJpegBandReader::read(ZvImage *band, int at, int n)
{
    if (!d || !d->started || d->failed)
        return ZvError(QStringLiteral("JPEG decoder not open"));
    const int width = int(d->ctx.cinfo.output_width);
    const int components = d->ctx.cinfo.output_components;
    // at is the row of the band that receives the first decoded row. Width, format and room are
    // the caller's duty, checked in debug builds.
    Q_ASSERT(!band || (band->width() == width && band->format() == ZvImageFormat8 && at + n <= band->height()));
    // Refused before anything is decoded, and the reader stays usable for a smaller request.
    if (n > int(d->ctx.cinfo.output_height - d->ctx.cinfo.output_scanline))
        return ZvError(QStringLiteral("JPEG has fewer rows than asked for"));
    std::vector<JOCTET> skip;
    // Without a band the rows are decoded and dropped, which moves the reader forward. RGBA has no
    // row buffer to drop them into, so one is made here, outside the frames a jump leaves.
    if (!band && d->row.empty())
        skip.resize(size_t(components) * size_t(width));
    bool short_ = false;
    const bool completed = protectedCall(d->ctx.err, [&]() {
        JSAMPROW rows[maxRowsPerCall];
        for (int done = 0; done < n;) {
            int got;
            if (components == 4 && band) {
                // For 40 rows the calls ask for at most 16, 16 and 8; got moves the loop on, as
                // fewer may come.
                const int wanted = std::min(maxRowsPerCall, n - done);
                for (int k = 0; k < wanted; ++k)
                    rows[k] = band->data(0, unsigned(at + done + k), true);
                got = int(jpeg_read_scanlines(&d->ctx.cinfo, rows, JDIMENSION(wanted)));
            } else {
                rows[0] = d->row.empty() ? skip.data() : d->row.data();
                got = int(jpeg_read_scanlines(&d->ctx.cinfo, rows, 1));
                if (got == 1 && band)
                    storeRow(band, rows[0], width, at + done, components);
            }
            if (got < 1) {
                short_ = true;
                return;
            }
            done += got;
        }
        // With the last row the decoder is finished. Only then is it known that the end marker was
        // a substitute, and this call fails although its rows are already in the band.
        if (d->ctx.cinfo.output_scanline == d->ctx.cinfo.output_height) {
            jpeg_finish_decompress(&d->ctx.cinfo);
            if (d->ctx.src.endOfData) {
                std::snprintf(d->ctx.err.message, sizeof(d->ctx.err.message), "Premature end of JPEG file");
                short_ = true;
            }
        }
    });
    if (!completed || short_)
        return d->failure();
    return {};
}

// ---- row writer

struct ZvJpegRowWriter::State
{
    WriteContext ctx;
    // Must be declared before buffer, which is built on its address and writes into it.
    QByteArray bytes;
    QBuffer buffer{ &bytes };
    int width = 0;
    int rows = 0;
    bool failed = false;
};

ZvJpegRowWriter::ZvJpegRowWriter(int width, int height, int quality, const QMap<QString, QString> &text)
    : d(new State)
{
    WriteContext &ctx = d->ctx;
    std::memset(&ctx.cinfo, 0, sizeof(ctx.cinfo));
    d->width = width;
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        // The error handler is not set up yet, so the text is put directly where error() looks for
        // it. Nothing has been created, and write() and finish() see failed and do nothing.
        std::snprintf(ctx.err.message, sizeof(ctx.err.message), "JPEG: cannot write an image of %d x %d pixels", width,
                      height);
        d->failed = true;
        return;
    }
    if (!text.isEmpty())
        ctx.text = textBlock(text);
    d->buffer.open(QIODevice::WriteOnly);
    prepareDestination(ctx, &d->buffer);
    ctx.cinfo.err = &ctx.err.pub;
    setupError(ctx.err, nullptr);
    CompressSettings settings;
    settings.width = width;
    settings.height = height;
    // As save() takes them, with its default of subsampling below quality 90.
    settings.quality = quality < 0 ? 75 : quality > 100 ? 100 : quality;
    // A negative quality counts as below 90 and gives 75 with subsampling.
    settings.subsampling = quality < 90;
    d->failed = !protectedCall(ctx.err, [&]() { startCompress(ctx, settings); });
}

ZvJpegRowWriter::~ZvJpegRowWriter()
{
    if (d->ctx.created)
        jpeg_destroy_compress(&d->ctx.cinfo);
}

bool ZvJpegRowWriter::write(const uchar *const *rows, int n)
{
    WriteContext &ctx = d->ctx;
    for (int done = 0; done < n && !d->failed;) {
        // The sum is the same on every turn, so a call with too many rows is refused before its
        // first one is written: with 90 of 100 rows done, 20 more make 110.
        if (ctx.cinfo.next_scanline + JDIMENSION(n - done) > ctx.cinfo.image_height) {
            std::snprintf(ctx.err.message, sizeof(ctx.err.message), "JPEG: more rows than the image has");
            d->failed = true;
            break;
        }
        // A few rows a call: fewer passes through the library's layers.
        const int batch = std::min(maxRowsPerCall, n - done);
        JSAMPROW given[maxRowsPerCall];
        // The cast only satisfies the library's type: rows are read, and a translucent one is
        // composited in a copy.
        for (int k = 0; k < batch; ++k)
            given[k] = const_cast<JOCTET *>(rows[done + k]);
        // Counting the whole batch as written relies on qt_empty_output_buffer() taking everything
        // or failing; it never asks the library to wait.
        d->failed = !protectedCall(ctx.err, [&]() { jpeg_write_scanlines(&ctx.cinfo, given, JDIMENSION(batch)); });
        done += batch;
    }
    return !d->failed;
}

QByteArray ZvJpegRowWriter::finish()
{
    WriteContext &ctx = d->ctx;
    // Checked here to give a plain message; the library would refuse to finish as well.
    if (!d->failed && ctx.cinfo.next_scanline < ctx.cinfo.image_height) {
        std::snprintf(ctx.err.message, sizeof(ctx.err.message), "JPEG: rows missing");
        d->failed = true;
    }
    if (!d->failed)
        d->failed = !protectedCall(ctx.err, [&]() { jpeg_finish_compress(&ctx.cinfo); });
    if (d->failed)
        return QByteArray();
    d->buffer.close();
    // The bytes are handed over, not copied, so the result can be fetched once.
    return std::move(d->bytes);
}

QString ZvJpegRowWriter::error() const
{
    // Gives the general text when no message was set, so it says something even without a failure;
    // ask only after write() or finish() has failed.
    return d->ctx.err.message[0] ? QString::fromLatin1(d->ctx.err.message)
                                 : QCoreApplication::translate("ZvImageReader", "JPEG: cannot write the file");
}
