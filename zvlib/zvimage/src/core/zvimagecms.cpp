// Colour profiles: descriptions, conversions and colour-managed display pictures.
#include "core/zvimage.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

#include <lcms2.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/zvimagelog.h"
#include "metadata/exif/zvrational.h"
#include "metadata/exif/zvtiffifd.h"
#include "metadata/zvimagemetadata.h"

#if defined(ZV_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

// Longest run of pixels handled in one call: a row 1300 wide is cut into runs of 512, 512 and 276.
const int TileSize = 512;
// ICC profiles are small; anything larger than this is not one.
const qint64 MaxProfileFileSize = 16 * 1024 * 1024;

// Both pixel paths rely on this matching the layout that data() hands out. A value outside the
// enum would be treated as 8-bit.
cmsUInt32Number lcmsFormat(ZvImageFormat format)
{
    switch (format) {
    case ZvImageFormat16: return TYPE_RGBA_16;
    case ZvImageFormatFloat: return TYPE_RGBA_FLT;
    case ZvImageFormat8: break;
    }
    return TYPE_RGBA_8;
}

// Returns null for empty bytes as well as for bytes the library rejects. Callers for whom an empty
// profile means sRGB must therefore test for that first. The caller owns the handle and closes it,
// here through ProfileHandle.
cmsHPROFILE openProfile(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    return cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
}

// Closes a profile when it goes out of scope.
struct ProfileCloser
{
    void operator()(void *profile) const
    {
        if (profile)
            cmsCloseProfile(profile);
    }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter
{
    void operator()(void *transform) const
    {
        if (transform)
            cmsDeleteTransform(transform);
    }
};
using TransformHandle = std::unique_ptr<void, TransformDeleter>;

QByteArray saveProfile(cmsHPROFILE profile)
{
    // The first call, without a buffer, only asks for the size; the second fills the array. An
    // empty result means failure.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
        return QByteArray();
    QByteArray bytes(int(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return QByteArray();
    bytes.resize(int(size));
    return bytes;
}

// An ICC header's creation time: six big-endian 16-bit fields from byte 24.
void stampCreationTime(QByteArray &profile)
{
    static const quint16 fixed[6] = { 2000, 1, 1, 0, 0, 0 };
    // The six fields cover bytes 24 to 35, so a shorter array, such as the empty one from a failed
    // save, is left as it is. The year 2000 is 0x07D0 and is stored as 0x07, 0xD0.
    if (profile.size() < 36)
        return;
    for (int i = 0; i < 6; ++i) {
        profile[24 + 2 * i] = char(fixed[i] >> 8);
        profile[25 + 2 * i] = char(fixed[i] & 0xff);
    }
}

QByteArray readProfileFile(const QString &path)
{
    // The size is checked before anything is read, so a wrong path to a huge file costs no memory.
    // Every failure gives an empty array, which getScreenIccProfile() takes as no profile.
    QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() <= 0 || info.size() > MaxProfileFileSize)
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

#if defined(ZV_HAVE_XCB)
// The profile that colour-management tools publish on the X11 root window.
QByteArray x11RootProfile()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *conn = x11 ? x11->connection() : nullptr;
    if (!conn)
        return QByteArray();
    const xcb_setup_t *setup = xcb_get_setup(conn);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    if (!it.rem || !it.data)
        return QByteArray();
    const char name[] = "_ICC_PROFILE";
    // The 1 asks only for an existing atom, so a server on which nobody has published a profile
    // answers with XCB_ATOM_NONE instead of creating the name. The length leaves out the
    // terminating zero.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 1, sizeof(name) - 1, name), nullptr);
    if (!atom)
        return QByteArray();
    const xcb_atom_t profileAtom = atom->atom;
    free(atom);
    if (profileAtom == XCB_ATOM_NONE)
        return QByteArray();
    // The length limit counts 4-byte units, hence the division: 16 MiB becomes 4194304 units. The
    // 0 after the connection keeps the property in place for other programs.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, it.data->root, profileAtom, XCB_ATOM_CARDINAL, 0, MaxProfileFileSize / 4),
        nullptr);
    if (!reply)
        return QByteArray();
    QByteArray bytes;
    // The value lies inside the reply, so it is copied into the array before the reply is freed.
    // Only a property of 8-bit items is accepted.
    const int length = xcb_get_property_value_length(reply);
    if (reply->format == 8 && length > 0)
        bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), length);
    free(reply);
    return bytes;
}
#endif

} // namespace

QByteArray ZvImage::iccProfile() const { return m_iccProfile; }

void ZvImage::setIccProfile(const QByteArray &profile) { m_iccProfile = profile; }

QString ZvImage::iccProfileDescription() const
{
    if (m_iccProfile.isEmpty())
        return QString();
    ProfileHandle profile(openProfile(m_iccProfile));
    if (!profile) {
        qCWarning(zvImageLog) << "error in color profile";
        return QString();
    }
    const cmsUInt32Number bytes = cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes == 0)
        return QString();
    // The size is in bytes, not characters: with a 4-byte wchar_t, 80 bytes make 20 characters.
    // The extra zeroed element guarantees a terminator for fromWCharArray().
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text.data(), bytes);
    return QString::fromWCharArray(text.data()).trimmed();
}

QImage ZvImage::toQImageCms(QByteArray targetProfile)
{
    // A picture without a profile is returned unconverted, whatever the target, unlike in
    // convertToIccProfile(), which takes it as sRGB. The failures below also fall back to
    // toQImage(), so the caller still gets a picture.
    if (m_iccProfile.isEmpty())
        return toQImage();
    ProfileHandle source(openProfile(m_iccProfile));
    if (!source) {
        qCWarning(zvImageLog) << "error in input color profile";
        return toQImage();
    }
    ProfileHandle target(targetProfile.isEmpty() ? cmsCreate_sRGBProfile() : openProfile(targetProfile));
    if (!target) {
        qCWarning(zvImageLog) << "error in output color profile";
        return toQImage();
    }
    const int w = width(), h = height();
    QImage out(w, h, QImage::Format_ARGB32);
    out.fill(Qt::white);
    qCDebug(zvImageLog) << " src profile " << iccProfileDescription();
    // Format_ARGB32 is a 32-bit value with alpha on top, so on a little-endian machine its bytes
    // lie as blue, green, red, alpha. That is why the output is BGRA and alpha is written at
    // offset 3 below.
    TransformHandle transform(
        cmsCreateTransform(source.get(), lcmsFormat(m_format), target.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0));
    if (!transform) {
        qCWarning(zvImageLog) << "Error: failed to create Transform from cmsCreateTransform";
        return toQImage();
    }
    for (int y = 0; y < h; ++y) {
        uchar *dst = out.scanLine(y);
        lockRow(y);
        // Runs end at tile boundaries so the same loop serves tiled images.
        for (int x = 0; x < w; x += TileSize) {
            const int n = std::min(TileSize, w - x);
            const uchar *src = data(unsigned(x), unsigned(y), false);
            uchar *d = dst + size_t(x) * 4;
            cmsDoTransform(transform.get(), src, d, cmsUInt32Number(n));
            // The transform leaves alpha alone; take it from the source.
            switch (m_format) {
            case ZvImageFormat8:
                for (int i = 0; i < n; ++i)
                    d[4 * i + 3] = src[4 * i + 3];
                break;
            case ZvImageFormat16: {
                const quint16 *q = reinterpret_cast<const quint16 *>(src);
                // The high byte is kept: 0xABCD becomes 0xAB.
                for (int i = 0; i < n; ++i)
                    d[4 * i + 3] = uchar(q[4 * i + 3] >> 8);
                break;
            }
            case ZvImageFormatFloat: {
                const float *f = reinterpret_cast<const float *>(src);
                for (int i = 0; i < n; ++i)
                    d[4 * i + 3] = encode8(f[4 * i + 3]);
                break;
            }
            }
        }
        unlockRow(y);
    }
    return out;
}

bool ZvImage::convertToIccProfile(QByteArray targetProfile)
{
    // Both empty means sRGB to sRGB, so there is nothing to convert. False thus means that nothing
    // was changed, not necessarily that an error occurred.
    if (m_iccProfile.isEmpty() && targetProfile.isEmpty())
        return false;
    ProfileHandle source(m_iccProfile.isEmpty() ? cmsCreate_sRGBProfile() : openProfile(m_iccProfile));
    if (!source) {
        qCWarning(zvImageLog) << "error in input color profile";
        return false;
    }
    ProfileHandle target(targetProfile.isEmpty() ? cmsCreate_sRGBProfile() : openProfile(targetProfile));
    if (!target) {
        qCWarning(zvImageLog) << "error in output color profile";
        return false;
    }
    // One format for input and output keeps the pixel size equal, which lets the transform run in
    // place. Alpha is not written by it and so keeps its value.
    const cmsUInt32Number fmt = lcmsFormat(m_format);
    TransformHandle transform(cmsCreateTransform(source.get(), fmt, target.get(), fmt, INTENT_PERCEPTUAL, 0));
    if (!transform) {
        // Pixels and profile stay as they were, so the image still describes itself.
        qCWarning(zvImageLog) << "Error: failed to create Transform from cmsCreateTransform";
        return false;
    }
    // The bytes to store are made before the first pixel changes: a failure here must not leave
    // converted pixels under the old profile. For sRGB the fixed bytes are used, so that repeated
    // runs store the same profile.
    const QByteArray stored = targetProfile.isEmpty() ? srgbProfile() : saveProfile(target.get());
    if (stored.isEmpty())
        return false;
    forEachPixelRun(
        [&](uchar *pixels, int count) { cmsDoTransform(transform.get(), pixels, pixels, cmsUInt32Number(count)); });
    // The thumbnail shows the same pixels and must not keep the old colours.
    QImage picture = thumb();
    if (!picture.isNull()) {
        // The thumbnail needs its own transform, as it is 8-bit BGRA whatever the format of the
        // image. If this one can't be made, the thumbnail stays as it was and the conversion still
        // succeeds.
        TransformHandle thumbTransform(
            cmsCreateTransform(source.get(), TYPE_BGRA_8, target.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0));
        if (thumbTransform) {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y)
                cmsDoTransform(thumbTransform.get(), picture.constScanLine(y), picture.scanLine(y),
                               cmsUInt32Number(picture.width()));
            setThumb(picture);
        }
    }
    // Set last, when the pixels already match it.
    m_iccProfile = stored;
    return true;
}

void ZvImage::forEachPixelRun(const std::function<void(uchar *pixels, int count)> &fn)
{
    // Each row stays locked while fn works on its addresses, so fn must not keep a pointer after
    // it returns. The data() call passes true because the pixels will change.
    const int w = width(), h = height();
    for (int y = 0; y < h; ++y) {
        lockRow(y);
        for (int x = 0; x < w; x += TileSize)
            fn(data(unsigned(x), unsigned(y), true), std::min(TileSize, w - x));
        unlockRow(y);
        // Runs after rows 511, 1023 and so on, once the row is unlocked, so that a tiled image can
        // drop tiles while the walk is still going on.
        if (y % TileSize == TileSize - 1)
            cleanCache();
    }
}

void ZvImage::testForAdobeRGB()
{
    if (!m_metadata || !m_metadata->exifIfd || !m_metadata->ifd0)
        return;
    // The profile is assigned only if this value and all three tag lists below match; the first
    // mismatch ends the test and leaves m_iccProfile alone.
    if (m_metadata->exifIfd->getColorspace() != 0xFFFF)
        return;
    const ZvTiffIFD &ifd0 = *m_metadata->ifd0;
    // Count and order must both agree, so a missing tag that yields an empty list is no match.
    auto matches = [](const QList<ZvRational> &values, std::initializer_list<ZvRational> expected) {
        if (values.size() != int(expected.size()))
            return false;
        int i = 0;
        for (const ZvRational &e : expected) {
            if (!(values.at(i++) == e))
                return false;
        }
        return true;
    };
    if (!matches(ifd0.getWhitepoint(), { ZvRational(313, 1000), ZvRational(329, 1000) }))
        return;
    if (!matches(ifd0.getPrimaryChromaticities(), { ZvRational(64, 100), ZvRational(33, 100), ZvRational(21, 100),
                                                    ZvRational(71, 100), ZvRational(15, 100), ZvRational(6, 100) }))
        return;
    if (!matches(ifd0.getYCbCrCoefficients(), { ZvRational(299, 1000), ZvRational(587, 1000), ZvRational(114, 1000) }))
        return;
    qCDebug(zvImageLog) << "Assigning Adobe RGB profile";
    QFile file(":/resources/AdobeRGB1998.icc");
    // If the resource can't be opened, the current profile stays.
    if (file.open(QIODevice::ReadOnly))
        m_iccProfile = file.readAll();
}

int ZvImage::orientation() const
{
    // Cameras write the tag into the primary directory; a few tools put it in
    // the EXIF sub-directory, which is asked when the primary one has none.
    if (!m_metadata)
        return 0;
    if (m_metadata->ifd0) {
        // A negative value is taken as no tag here. Zero counts as an answer and keeps the
        // sub-directory from being asked.
        const int value = m_metadata->ifd0->getOrientation();
        if (value >= 0)
            return value;
    }
    if (m_metadata->exifIfd)
        return m_metadata->exifIfd->getOrientation();
    return 0;
}

QByteArray ZvImage::srgbProfile()
{
    // Built once, on the first call, and thread-safe as a local static. Later calls share the same
    // bytes.
    static const QByteArray bytes = [] {
        ProfileHandle profile(cmsCreate_sRGBProfile());
        QByteArray saved = saveProfile(profile.get());
        stampCreationTime(saved);
        return saved;
    }();
    return bytes;
}

QByteArray ZvImage::getScreenIccProfile(QWidget *)
{
    // An explicit profile file wins: it lets a user override the display and
    // lets tests drive the colour-managed path without a display server.
    QString path = qEnvironmentVariable("ZV_SCREEN_ICC_PROFILE");
    // The setting is read only if the variable is empty. A variable naming an unreadable file does
    // not fall back to the setting but goes on to the display's profile.
    if (path.isEmpty())
        path = QSettings().value("image/screeniccprofile").toString();
    if (!path.isEmpty()) {
        const QByteArray bytes = readProfileFile(path);
        if (!bytes.isEmpty())
            return bytes;
    }
#if defined(ZV_HAVE_XCB)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return x11RootProfile();
#endif
    // Empty means that no screen profile is known; toQImageCms() takes an empty target as sRGB.
    return QByteArray();
}
