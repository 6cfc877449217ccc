/*
 * Translates between XMP packets and the fields of a metadata record through the exempi toolkit.
 * Decoding parses the packet into a toolkit tree and copies what it finds into the record;
 * encoding parses a base packet, overwrites or removes properties from the record and serialises
 * the tree again. Both go through small helpers that turn toolkit error codes into an exception,
 * which the two entry points catch and report as false or an empty array. The constructor
 * initialises the toolkit, so an object must exist before toolkit calls are made. The DOM
 * functions at the end work on the separate document member and take no part in either path.
 */
#include "metadata/xmp/zvimagexmp.h"

#include "core/zvimagelog.h"
#include "metadata/zvimagemetadata.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>
#include <QTimeZone>

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

const char *const ZvImageXmp::gpanoNamespace = "http://ns.google.com/photos/1.0/panorama/";

namespace {

// A toolkit error, caught in decode and encode; it never leaves this unit.
struct XmpFailure
{
    int code;
};

// Throws only when the toolkit has recorded an error; false with code 0 passes silently, which
// lets found report an absent property. The code has to be read here, right after the failing
// call, before another toolkit call can replace it.
void check(bool result)
{
    if (!result) {
        const int code = xmp_get_error();
        if (code != 0)
            throw XmpFailure{ code };
    }
}

// The toolkit reports "absent" and "failed" both as false; only an error code tells them apart.
bool found(bool result)
{
    check(result);
    return result;
}

// Owns one toolkit string, so it is freed on every way out, including a throw from check. Copying
// is disabled because two owners would free the same string twice. The implicit conversion lets
// the object be passed straight to toolkit functions that fill it.
class XmpString
{
public:
    XmpString()
        : s(xmp_string_new())
    {
    }
    ~XmpString() { xmp_string_free(s); }
    XmpString(const XmpString &) = delete;
    XmpString &operator=(const XmpString &) = delete;
    operator XmpStringPtr() const { return s; }
    QString text() const { return QString::fromUtf8(xmp_string_cstr(s), int(xmp_string_len(s))); }
    QByteArray bytes() const { return QByteArray(xmp_string_cstr(s), int(xmp_string_len(s))); }

private:
    XmpStringPtr s;
};

class XmpMeta
{
public:
    // An empty packet starts a fresh tree, anything else is parsed. On failure the constructor
    // throws, so an existing XmpMeta holds a non-null tree and its destructor runs only for one.
    explicit XmpMeta(const QByteArray &packet)
    {
        meta = packet.isEmpty() ? xmp_new_empty() : xmp_new(packet.constData(), size_t(packet.size()));
        if (!meta) {
            const int code = xmp_get_error();
            // A null tree without an error code is reported as -1, so the log shows a nonzero code
            // in this case too.
            throw XmpFailure{ code != 0 ? code : -1 };
        }
    }
    ~XmpMeta() { xmp_free(meta); }
    XmpMeta(const XmpMeta &) = delete;
    XmpMeta &operator=(const XmpMeta &) = delete;
    operator XmpPtr() const { return meta; }

private:
    XmpPtr meta = nullptr;
};

// Writes the trimmed text to value only when the property exists; otherwise value keeps what it
// held. Callers that reuse one string must therefore test the result before using it.
bool getProperty(XmpPtr meta, const char *ns, const char *name, QString *value)
{
    XmpString s;
    if (!found(xmp_get_property(meta, ns, name, s, nullptr)))
        return false;
    *value = s.text().trimmed();
    return true;
}

// Items are counted from 1, as XMP arrays are. An index past the end returns false, which is how
// the loop over the tags finds its end.
bool getArrayItem(XmpPtr meta, const char *ns, const char *name, int index, QString *value)
{
    XmpString s;
    if (!found(xmp_get_array_item(meta, ns, name, index, s, nullptr)))
        return false;
    *value = s.text().trimmed();
    return true;
}

bool hasProperty(XmpPtr meta, const char *ns, const char *name) { return found(xmp_has_property(meta, ns, name)); }

// True when the array exists and has at least one item. The array setters use it to choose between
// overwriting and creating.
bool hasFirstItem(XmpPtr meta, const char *ns, const char *name)
{
    XmpString s;
    return found(xmp_get_array_item(meta, ns, name, 1, s, nullptr));
}

// A number of the panorama group; false when absent or not a number.
bool getNumber(XmpPtr meta, const char *name, double *value)
{
    QString text;
    if (!getProperty(meta, ZvImageXmp::gpanoNamespace, name, &text))
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        *value = v;
    return ok;
}

// Both numbers or neither: a and b stay untouched unless both properties parse, so a size never
// mixes a new width with an old height.
bool getNumberPair(XmpPtr meta, const char *first, const char *second, int *a, int *b)
{
    double x = 0, y = 0;
    if (!getNumber(meta, first, &x) || !getNumber(meta, second, &y))
        return false;
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. 1024.9 becomes 1024, and 3e9 becomes 2147483647.
    const auto toInt = [](double v) { return int(std::trunc(qBound(double(INT_MIN), v, double(INT_MAX)))); };
    *a = toInt(x);
    *b = toInt(y);
    return true;
}

// An empty value overwrites a property that is already there but never creates one. This clears
// old text from the base packet without filling a fresh packet with empty properties.
void setPropertyValue(XmpPtr meta, const char *ns, const char *name, const QString &value)
{
    if (hasProperty(meta, ns, name) || !value.isEmpty())
        check(xmp_set_property(meta, ns, name, value.toUtf8().constData(), 0));
}

// Writes the x-default entry of a language array, under the same rule for empty values as
// setPropertyValue.
void setLangArrayValue(XmpPtr meta, const char *ns, const char *name, const QString &value)
{
    if (hasFirstItem(meta, ns, name) || !value.isEmpty())
        check(xmp_set_localized_text(meta, ns, name, "", "x-default", value.toUtf8().constData(), 0));
}

// Replaces item 1 only and leaves later items alone: creators A, B with the value C become C, B.
// Without a first item a non-empty value is appended, and arrayOptions tells the toolkit which
// kind of array to create.
void setArrayValue(XmpPtr meta, const char *ns, const char *name, const QString &value, unsigned arrayOptions)
{
    if (hasFirstItem(meta, ns, name))
        check(xmp_set_array_item(meta, ns, name, 1, value.toUtf8().constData(), 0));
    else if (!value.isEmpty())
        check(xmp_append_array_item(meta, ns, name, arrayOptions, value.toUtf8().constData(), 0));
}

void removePropertyValue(XmpPtr meta, const char *ns, const char *name)
{
    if (hasProperty(meta, ns, name))
        check(xmp_delete_property(meta, ns, name));
}

// Deletes the top-level properties of one namespace in two passes. The paths are collected first
// and the iterator is freed before the first deletion, so the tree does not change under a running
// iterator.
void removeNamespace(XmpPtr meta, const char *ns)
{
    QList<QByteArray> paths;
    XmpIteratorPtr it = xmp_iterator_new(meta, ns, nullptr, XMP_ITER_JUSTCHILDREN);
    if (!it) {
        // Throws if the toolkit recorded an error; a null iterator without one means there is
        // nothing to remove.
        check(false);
        return;
    }
    XmpString path;
    while (xmp_iterator_next(it, nullptr, path, nullptr, nullptr)) {
        // An entry with an empty path names no property, so there is nothing to delete by it.
        if (xmp_string_len(path) > 0)
            paths.append(path.bytes());
    }
    xmp_iterator_free(it);
    for (const QByteArray &p : paths)
        check(xmp_delete_property(meta, ns, p.constData()));
}

// Keeps the local clock time and stores the UTC offset beside it. The toolkit wants the direction
// in tzSign and magnitudes in the other two fields, hence the abs: an offset of -12600 seconds
// gives west, 3 hours, 30 minutes.
XmpDateTime toXmpDateTime(const QDateTime &dt)
{
    XmpDateTime x = {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    x.year = d.year();
    x.month = d.month();
    x.day = d.day();
    x.hour = t.hour();
    x.minute = t.minute();
    x.second = t.second();
    x.nanoSecond = t.msec() * 1000000;
    const int offset = dt.offsetFromUtc();
    x.tzSign = offset > 0 ? XMP_TZ_EAST : (offset < 0 ? XMP_TZ_WEST : XMP_TZ_UTC);
    x.tzHour = std::abs(offset) / 3600;
    x.tzMinute = (std::abs(offset) % 3600) / 60;
    return x;
}

// Drops the fraction; values beyond what a double holds exactly are clamped.
qint64 truncated(double v)
{
    // Infinity and NaN have no integer value and casting them is undefined, so they become 0.
    if (!std::isfinite(v))
        return 0;
    return qint64(std::trunc(qBound(-9007199254740992.0, v, 9007199254740992.0)));
}

// "num/den" with both members read as doubles and truncated.
bool fraction(const QString &text, bool *twoMembers, qint64 *num, qint64 *den)
{
    // twoMembers is reported apart from the result so that decodeGps can tell a part that is no
    // fraction from a fraction with unreadable numbers. num and den are written only when there
    // are exactly two members: "245/10" gives 245 and 10, "2.9/1" gives 2 and 1.
    const QStringList m = text.split(QLatin1Char('/'));
    *twoMembers = m.size() == 2;
    if (!*twoMembers)
        return false;
    bool ok1 = false, ok2 = false;
    *num = truncated(m[0].toDouble(&ok1));
    *den = truncated(m[1].toDouble(&ok2));
    return ok1 && ok2;
}

} // namespace

// Sets up the toolkit once per process, however many objects are created and on whichever threads;
// call_once makes later callers wait until the first has finished. A failed initialisation ends
// the process, while a failed namespace registration is only logged.
ZvImageXmp::ZvImageXmp()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!xmp_init()) {
            qCCritical(zvImageLog) << "XMP toolkit could not be initialised";
            std::exit(1);
        }
        XmpString prefix;
        if (!xmp_register_namespace(gpanoNamespace, "GPano", prefix))
            qCWarning(zvImageLog) << "XMP: could not register the GPano namespace, error" << xmp_get_error();
    });
}

ZvImageXmp::~ZvImageXmp() = default;

// Only properties found in the packet change the record, apart from the rules noted below. If the
// toolkit fails midway the result is false, but fields assigned before that keep their new values.
bool ZvImageXmp::decode(const QByteArray &packet, ZvImageMetadata *md)
{
    if (!md)
        return false;
    QSettings settings;
    // A key missing from the settings counts as true, so each group is read unless it has been
    // switched off.
    const auto setting = [&settings](const char *key) { return settings.value(QLatin1String(key), true).toBool(); };
    try {
        XmpMeta meta(packet);
        QString text;
        if (getProperty(meta, NS_XAP, "CreatorTool", &text))
            md->setCreatorTool(text);
        if (setting("zvimage/xmp/readtitle") && getArrayItem(meta, NS_DC, "title", 1, &text))
            md->setTitle(text);
        // The raw description is stored whatever the setting says; the setting decides only
        // whether the visible description follows it.
        if (getArrayItem(meta, NS_DC, "description", 1, &text)) {
            md->setRawDescription(text);
            if (setting("zvimage/xmp/readdescription"))
                md->setDescription(text);
        }
        if (setting("zvimage/xmp/readcopyright") && getArrayItem(meta, NS_DC, "rights", 1, &text))
            md->setCopyright(text);
        if (setting("zvimage/xmp/readauthor") && getArrayItem(meta, NS_DC, "creator", 1, &text))
            md->setAuthor(text);
        if (setting("zvimage/xmp/readsource")) {
            if (getProperty(meta, NS_DC, "source", &text))
                md->setSource(text);
            // The Photoshop property is a fallback, used only while the record has no source. A
            // source the record already had before this call blocks it as well.
            if (md->source.isEmpty() && getProperty(meta, NS_PHOTOSHOP, "Source", &text))
                md->setSource(text);
        }
        if (setting("zvimage/xmp/readtags") && hasFirstItem(meta, NS_DC, "subject")) {
            // Tags from the packet are added to those already in the record. removeDuplicates
            // keeps the first occurrence, so existing tags stay in front: a, b plus b, c gives a,
            // b, c.
            QStringList tags = md->tags;
            for (int i = 1; getArrayItem(meta, NS_DC, "subject", i, &text); ++i)
                tags.append(text);
            tags.removeDuplicates();
            md->tags = tags;
        }
        if (setting("zvimage/xmp/readgps")) {
            bool ok = false;
            if (getProperty(meta, NS_EXIF, "GPSLatitude", &text)) {
                double v = decodeGps(text, &ok);
                if (ok) {
                    // decodeGps may already have made the value negative because of a trailing S.
                    // Taking -abs instead of flipping the sign keeps it negative when both the
                    // letter and the reference say south. The longitude below follows the same
                    // pattern with west.
                    if (getProperty(meta, NS_EXIF, "GPSLatitudeRef", &text) && text.toLower() == QLatin1String("south"))
                        v = -std::abs(v);
                    md->latitude = v;
                }
            }
            if (getProperty(meta, NS_EXIF, "GPSLongitude", &text)) {
                double v = decodeGps(text, &ok);
                if (ok) {
                    if (getProperty(meta, NS_EXIF, "GPSLongitudeRef", &text) && text.toLower() == QLatin1String("west"))
                        v = -std::abs(v);
                    md->longitude = v;
                }
            }
            if (getProperty(meta, NS_EXIF, "GPSImgDirection", &text)) {
                const double v = decodeFract(text, &ok);
                if (ok)
                    md->heading = v;
            }
            if (getProperty(meta, NS_EXIF, "GPSAltitude", &text)) {
                double v = decodeFract(text, &ok);
                if (ok) {
                    // The altitude itself is stored without a sign; reference 1 means below sea
                    // level. "1234/100" with reference 1 gives -12.34.
                    if (getProperty(meta, NS_EXIF, "GPSAltitudeRef", &text) && text == QLatin1String("1"))
                        v = -v;
                    md->altitude = v;
                }
            }
        }
        if (getProperty(meta, NS_XAP, "CreateDate", &text))
            md->captureTime = QDateTime::fromString(text, Qt::ISODate);

        // The panorama group counts only for this one projection; with another or none, its fields
        // in the record stay as they are.
        if (getProperty(meta, gpanoNamespace, "ProjectionType", &text) && text == QLatin1String("equirectangular")) {
            double v = 0;
            // Read after GPSImgDirection on purpose of order: when both are present, the pose
            // heading is the one that remains.
            if (getNumber(meta, "PoseHeadingDegrees", &v))
                md->heading = v;
            if (getNumber(meta, "PosePitchDegrees", &v) && v > -360 && v < 360)
                md->pitch = v;
            if (getNumber(meta, "PoseRollDegrees", &v) && v > -360 && v < 360)
                md->roll = v;
            if (getNumber(meta, "InitialViewHeadingDegrees", &v))
                md->initialViewHeading = v;
            if (getNumber(meta, "InitialViewPitchDegrees", &v))
                md->initialViewPitch = v;
            if (getNumber(meta, "InitialHorizontalFOVDegrees", &v))
                md->initialHorizontalFov = v;
            int a = 0, b = 0;
            if (getNumberPair(meta, "CroppedAreaImageWidthPixels", "CroppedAreaImageHeightPixels", &a, &b))
                md->croppedAreaSize = QSize(a, b);
            if (getNumberPair(meta, "FullPanoWidthPixels", "FullPanoHeightPixels", &a, &b)) {
                // A full panorama is expected to be twice as wide as high, such as 8192 by 4096.
                // Another ratio is only logged and the size is stored all the same. The 64-bit
                // product cannot overflow for large heights.
                if (qint64(a) != 2 * qint64(b))
                    qCDebug(zvImageLog) << "No real equi!";
                md->fullPanoSize = QSize(a, b);
            }
            if (getNumberPair(meta, "CroppedAreaLeftPixels", "CroppedAreaTopPixels", &a, &b))
                md->croppedAreaTopLeft = QPoint(a, b);
        }
    } catch (const XmpFailure &e) {
        qCWarning(zvImageLog) << "XMP: cannot read the packet, toolkit error" << e.code;
        return false;
    }
    return true;
}

// Properties of base that are not touched here survive into the new packet. An error at any step
// discards the whole result, so a half-written packet is never returned.
QByteArray ZvImageXmp::encode(const QByteArray &base, const ZvImageMetadata *md)
{
    if (!md)
        return QByteArray();
    try {
        XmpMeta meta(base);
        // Taken once so that both dates carry the same instant.
        const XmpDateTime now = toXmpDateTime(QDateTime::currentDateTime());
        check(xmp_set_property_date(meta, NS_XAP, "MetadataDate", &now, 0));
        check(xmp_set_property_date(meta, NS_XAP, "ModifyDate", &now, 0));
        // An invalid capture time leaves the CreateDate of base in place.
        if (md->captureTime.isValid())
            setPropertyValue(meta, NS_XAP, "CreateDate", md->captureTime.toString(Qt::ISODate));
        setPropertyValue(meta, NS_XAP, "CreatorTool",
                         QCoreApplication::applicationName() + QLatin1Char(' ') +
                             QCoreApplication::applicationVersion());
        setLangArrayValue(meta, NS_DC, "title", md->title);
        setLangArrayValue(meta, NS_DC, "description", md->description);
        setLangArrayValue(meta, NS_DC, "rights", md->copyright);
        setArrayValue(meta, NS_DC, "creator", md->author, XMP_PROP_ARRAY_IS_ORDERED);
        setPropertyValue(meta, NS_DC, "source", md->source);

        // Latitude and longitude both 0 stand for no position; the GPS properties of base are then
        // left as they are. One nonzero coordinate is enough to write the group.
        if (md->latitude != 0 || md->longitude != 0) {
            setPropertyValue(meta, NS_EXIF, "GPSLatitude", formatGps(md->latitude, true));
            setPropertyValue(meta, NS_EXIF, "GPSLongitude", formatGps(md->longitude, false));
            // The record's default of -1000000 means no altitude, and anything at or below -1000
            // is treated the same way. Old altitude properties are then removed, so that the
            // altitude in base is not paired with the new position.
            if (md->altitude > -1000) {
                setPropertyValue(meta, NS_EXIF, "GPSAltitudeRef",
                                 md->altitude >= 0 ? QStringLiteral("0") : QStringLiteral("1"));
                // Rounds to whole centimetres, half upwards, on the magnitude because the sign has
                // gone into GPSAltitudeRef. -12.34 gives reference 1 and "1234/100".
                const double cm = std::floor(std::abs(md->altitude) * 100 + 0.5);
                setPropertyValue(
                    meta, NS_EXIF, "GPSAltitude",
                    QStringLiteral("%1/100").arg(QString::number(cm, 'g', QLocale::FloatingPointShortest)));
            } else {
                removePropertyValue(meta, NS_EXIF, "GPSAltitudeRef");
                removePropertyValue(meta, NS_EXIF, "GPSAltitude");
            }
            setPropertyValue(meta, NS_EXIF, "ExifVersion", QStringLiteral("0230"));
            // Tenths of a degree in [0, 3600]; fmod keeps absurd headings from looping.
            double t = double(truncated(md->heading * 10));
            // A heading of -90 gives -900, then 2700, written as "2700/10". A heading of 370.5
            // gives 3705, then 105. Whole turns above 360 end as 3600 rather than 0, so 720 is
            // written like 360.
            if (t < 0) {
                t = std::fmod(t, 3600.0);
                if (t < 0)
                    t += 3600;
            } else if (t > 3600) {
                t = std::fmod(t, 3600.0);
                if (t == 0)
                    t = 3600;
            }
            setPropertyValue(meta, NS_EXIF, "GPSImgDirection", QStringLiteral("%1/10").arg(qint64(t)));
            setPropertyValue(meta, NS_EXIF, "GPSImgDirectionRef", QStringLiteral("T"));
            setPropertyValue(meta, NS_EXIF, "GPSVersionID", QStringLiteral("2.3.0.0"));
            setPropertyValue(meta, NS_EXIF, "GPSMapDatum", QStringLiteral("WGS84"));
            if (md->gpsTimestamp.isValid())
                setPropertyValue(meta, NS_EXIF, "GPSTimeStamp", md->gpsTimestamp.toString(Qt::ISODate));
        }

        // Removes the old list first; appending to it would keep tags the user deleted and repeat
        // the others on each save. An empty tag list thus leaves no subject.
        check(xmp_delete_property(meta, NS_DC, "subject"));
        for (const QString &tag : md->tags)
            check(xmp_append_array_item(meta, NS_DC, "subject", XMP_PROP_ARRAY_IS_UNORDERED, tag.toUtf8().constData(),
                                        0));

        if (md->equirectangular) {
            const char *ns = gpanoNamespace;
            const auto fixed = [](double v) { return QString::number(v, 'f', 1); };
            // decode reads the panorama group only when it finds exactly this value, so the two
            // must stay equal.
            setPropertyValue(meta, ns, "ProjectionType", QStringLiteral("equirectangular"));
            setPropertyValue(meta, ns, "UsePanoramaViewer", QStringLiteral("true"));
            setPropertyValue(meta, ns, "PoseHeadingDegrees", fixed(md->heading));
            setPropertyValue(meta, ns, "PosePitchDegrees", fixed(md->pitch));
            setPropertyValue(meta, ns, "PoseRollDegrees", fixed(md->roll));
            // A field of view of 1 degree or less, including the default 0, means that no initial
            // view is set. The initial view properties of base are not changed then.
            if (md->initialHorizontalFov > 1) {
                setPropertyValue(meta, ns, "InitialViewHeadingDegrees", fixed(md->initialViewHeading));
                setPropertyValue(meta, ns, "InitialViewPitchDegrees", fixed(md->initialViewPitch));
                setPropertyValue(meta, ns, "InitialViewRollDegrees", QStringLiteral("0"));
                setPropertyValue(meta, ns, "InitialHorizontalFOVDegrees", fixed(md->initialHorizontalFov));
            }
            setPropertyValue(meta, ns, "FullPanoWidthPixels", QString::number(md->fullPanoSize.width()));
            setPropertyValue(meta, ns, "FullPanoHeightPixels", QString::number(md->fullPanoSize.height()));
            setPropertyValue(meta, ns, "CroppedAreaImageWidthPixels", QString::number(md->croppedAreaSize.width()));
            setPropertyValue(meta, ns, "CroppedAreaImageHeightPixels", QString::number(md->croppedAreaSize.height()));
            setPropertyValue(meta, ns, "CroppedAreaLeftPixels", QString::number(md->croppedAreaTopLeft.x()));
            setPropertyValue(meta, ns, "CroppedAreaTopPixels", QString::number(md->croppedAreaTopLeft.y()));
        } else {
            // An image that is not a panorama must not keep the panorama properties of base, or
            // viewers would still treat it as one.
            removeNamespace(meta, gpanoNamespace);
        }

        XmpString out;
        check(xmp_serialize(meta, out, XMP_SERIAL_READONLYPACKET | XMP_SERIAL_USECOMPACTFORMAT, 0));
        return out.bytes();
    } catch (const XmpFailure &e) {
        qCWarning(zvImageLog) << "XMP: cannot write the packet, toolkit error" << e.code;
        return QByteArray();
    }
}

// Reads "2705/10" as 270.5 and also accepts a plain decimal such as "270.5". ok may be null; the
// result is then 0 or a partial value with no sign of failure.
double ZvImageXmp::decodeFract(const QString &text, bool *ok)
{
    bool dummy = false;
    bool &good = ok ? *ok : dummy;
    good = false;
    if (text.size() < 2)
        return 0;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() == 2) {
        bool ok1 = false, ok2 = false;
        const double den = parts[1].toDouble(&ok2);
        if (den == 0)
            return 0;
        const double result = parts[0].toDouble(&ok1) / den;
        good = ok1 && ok2;
        return result;
    }
    return text.toDouble(&good);
}

// Accepts three notations, told apart by their separators: "48,30.6N" as degrees and decimal
// minutes, "48,30,36N" with whole seconds, and "48/1 30/1 36/1" as fractions. All three give
// 48.51. A single plain number matches none of them and leaves ok false.
double ZvImageXmp::decodeGps(const QString &text, bool *ok)
{
    bool dummy = false;
    bool &good = ok ? *ok : dummy;
    good = false;
    if (text.size() < 2)
        return 0;
    const QChar last = text.back();
    QString t = text;
    // The hemisphere letter has to go before the split, or the last number would not parse. It
    // stays in last for the sign at the end.
    if (last.isLetter())
        t.chop(1);

    double result = 0;
    const QStringList parts = t.split(QLatin1Char(','));
    if (parts.size() == 2) {
        bool ok1 = false, ok2 = false;
        const int degrees = parts[0].toInt(&ok1);
        const double minutes = parts[1].toDouble(&ok2);
        result = degrees + minutes / 60;
        good = ok1 && ok2;
    } else if (parts.size() >= 3) {
        bool ok1 = false, ok2 = false, ok3 = false;
        const int degrees = parts[0].toInt(&ok1);
        const int minutes = parts[1].toInt(&ok2);
        const int seconds = parts[2].toInt(&ok3);
        result = degrees + minutes / 60.0 + seconds / 3600.0;
        good = ok1 && ok2 && ok3;
    } else {
        const QStringList f = t.split(QLatin1Char(' '));
        if (f.size() < 2)
            return 0;
        bool two = false;
        qint64 num = 0, den = 0;
        good = fraction(f[0], &two, &num, &den);
        if (!two) {
            good = false;
            return 0;
        }
        if (good && den != 0)
            result = double(num / den);
        // Minutes and seconds are optional in this notation. A part that is no fraction is skipped
        // and leaves good as it was, while a fraction with an unreadable number makes the whole
        // text fail. A zero denominator adds nothing.
        if (good) {
            const bool numbers = fraction(f[1], &two, &num, &den);
            if (two) {
                good = numbers;
                if (den != 0)
                    result += double(num) / (double(den) * 60);
            }
        }
        if (good && f.size() >= 3) {
            const bool numbers = fraction(f[2], &two, &num, &den);
            if (two) {
                good = numbers;
                if (den != 0)
                    result += double(num) / (double(den) * 3600);
            }
        }
    }
    // The sign is applied to the finished sum so that minutes and seconds count in the same
    // direction as the degrees: "12,30S" gives -12.5, not -11.5.
    if (last == QLatin1Char('S') || last == QLatin1Char('W'))
        result = -result;
    return result;
}

// Writes the degrees and decimal minutes notation that decodeGps reads back. For -12.5 as a
// latitude, a is 12.5, d is 12 and m is 30, giving "12,30.000000S". The letter alone carries the
// sign; 0 counts as north or east.
QString ZvImageXmp::formatGps(double value, bool latitude)
{
    const double a = std::abs(value);
    const double d = std::floor(a);
    const double m = (a - d) * 60;
    const QChar letter = latitude ? (value < 0 ? QLatin1Char('S') : QLatin1Char('N'))
                                  : (value < 0 ? QLatin1Char('W') : QLatin1Char('E'));
    return QStringLiteral("%1,%2%3").arg(truncated(d)).arg(m, 0, 'f', 6).arg(letter);
}

// Unwraps the first child element of x:xmpmeta and makes it the document root. Other children of
// the wrapper are dropped with it. A document with another root or an empty wrapper stays
// unchanged.
void ZvImageXmp::removeXmpMeta()
{
    QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("x:xmpmeta"))
        return;
    QDomElement inner = root.firstChildElement();
    if (inner.isNull())
        return;
    root.removeChild(inner);
    document.replaceChild(inner, root);
}

// Looks for an element with the qualified name first, then for an attribute of an rdf:Description,
// since RDF allows simple properties in both forms. The first match wins, and a null string means
// neither exists.
QString ZvImageXmp::getPropertyValue(const QString &name) const
{
    const QDomNodeList nodes = document.elementsByTagName(name);
    if (nodes.size() > 1)
        qCDebug(zvImageLog) << "Ohhhhh.....";
    if (nodes.size() > 0)
        return nodes.at(0).toElement().text();
    const QDomElement root = document.documentElement();
    // Attributes are searched only when rdf:RDF is the root, so a wrapped document needs
    // removeXmpMeta first.
    if (root.tagName() == QLatin1String("rdf:RDF")) {
        for (QDomElement e = root.firstChildElement(QStringLiteral("rdf:Description")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("rdf:Description"))) {
            if (e.hasAttribute(name))
                return e.attribute(name);
        }
    }
    return QString();
}

void ZvImageXmp::removePacketPI()
{
    QDomNode n = document.firstChild();
    while (!n.isNull()) {
        // Fetched before the removal, because a removed node no longer has siblings to continue
        // with.
        QDomNode next = n.nextSibling();
        if (n.isProcessingInstruction())
            document.removeChild(n);
        n = next;
    }
}

// Puts the packet header before the root and the trailer after it; a document without a root is
// left alone. Existing instructions are not checked, so call removePacketPI first to avoid a
// second pair.
void ZvImageXmp::addPacketPI()
{
    QDomElement root = document.documentElement();
    if (root.isNull())
        return;
    document.insertBefore(document.createProcessingInstruction(
                              QStringLiteral("xpacket"), QStringLiteral("begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"")),
                          root);
    document.insertAfter(document.createProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"r\"")),
                         root);
}
