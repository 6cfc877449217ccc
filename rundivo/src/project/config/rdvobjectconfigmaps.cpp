/*
 * Translates between enum values, the words that stand for them in stored text and the names shown
 * to users. Constant tables hold the data; initObjectConfigMaps copies them into maps that other
 * code sees through const references, and gathers the link types and placeholders in one
 * vocabulary object that it installs at the end. It must run before the maps are used, as they are
 * empty until then. Preview types need no such step: their two functions search a small array
 * directly.
 */
#include "project/config/rdvobjectconfigmaps.h"

#include <QCoreApplication>

namespace {
// Writable only in this source file. A "Map" holds the words and the "Name" of the same type holds
// the translated names.
QMap<ObjectInputType, QString> s_objectInputTypeMap;
QMap<ObjectInputType, QString> s_objectInputTypeName;
QMap<ObjectControlType, QString> s_objectControlTypeMap;
QMap<ObjectControlType, QString> s_objectControlTypeName;
QMap<ZoomMaxUnit, QString> s_zoomMaxUnitMap;
QMap<QtvrAutoPlayType, QString> s_qtvrAutoPlayTypeMap;
QMap<QtvrAutoPlayType, QString> s_qtvrAutoPlayTypeName;
QMap<HotspotItemType, QString> s_hotspotItemTypeMap;
QMap<FlashScalingType, QString> s_flashScalingTypeMap;
QMap<HtmlScalingType, QString> s_htmlScalingTypeMap;
QMap<HtmlScalingType, QString> s_htmlScalingTypeName;
QMap<ObjectGuideUnit, QString> s_objectGuideUnitMap;
QMap<ObjectGuideUnit, QString> s_objectGuideUnitName;

struct Entry
{
    // The enum's numeric value, cast to the enum type in fill. It must match the enum's
    // declaration, which the compiler does not check.
    int value;
    const char *word;
    // Untranslated display text, or nullptr in tables whose words are never shown by name.
    const char *name;
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves the literal as it is.
// The actual lookup happens in fill, with the same context string.
const Entry inputTypes[] = {
    { 0, "images", QT_TRANSLATE_NOOP("ObjectInputType", "Individual Images") },
    { 1, "strip", QT_TRANSLATE_NOOP("ObjectInputType", "Image Strip") },
    { 2, "qtvr", QT_TRANSLATE_NOOP("ObjectInputType", "QuickTime VR") },
    { 3, "sequence", QT_TRANSLATE_NOOP("ObjectInputType", "Image Sequence") },
    { 4, "3dmodel", QT_TRANSLATE_NOOP("ObjectInputType", "3D Model") },
};

const Entry controlTypes[] = {
    { 0, "grabber", QT_TRANSLATE_NOOP("ObjectControlType", "Grabber/Scroller") },
    { 1, "absolute", QT_TRANSLATE_NOOP("ObjectControlType", "Absolute") },
    { 2, "joystick", QT_TRANSLATE_NOOP("ObjectControlType", "Joystick") },
};

const Entry zoomMaxUnits[] = {
    { 0, "factor", nullptr },
    { 1, "pixels", nullptr },
};

const Entry autoPlayTypes[] = {
    { 0, "off", QT_TRANSLATE_NOOP("QtvrAutoPlayType", "Off") },
    { 1, "rotate", QT_TRANSLATE_NOOP("QtvrAutoPlayType", "Rotate") },
    { 2, "pingpong", QT_TRANSLATE_NOOP("QtvrAutoPlayType", "Ping-Pong") },
    { 3, "rotateonce", QT_TRANSLATE_NOOP("QtvrAutoPlayType", "Rotate Once") },
};

const Entry hotspotItemTypes[] = {
    { 0, "area", nullptr },
    { 1, "point", nullptr },
    { 2, "poly", nullptr },
};

// Has a template name in addition to Entry's fields, so fill cannot take this table and
// initObjectConfigMaps loops over it itself.
struct LinkEntry
{
    int value;
    const char *word;
    const char *templateName;
    const char *name;
};

const LinkEntry linkTypes[] = {
    { 0, "unknown", "", QT_TRANSLATE_NOOP("HotspotLinkType", "Unknown") },
    { 1, "url", "ht_url", QT_TRANSLATE_NOOP("HotspotLinkType", "URL") },
    { 2, "image", "ht_image", QT_TRANSLATE_NOOP("HotspotLinkType", "Image") },
    { 3, "info", "ht_info", QT_TRANSLATE_NOOP("HotspotLinkType", "Info") },
    { 4, "video", "ht_video", QT_TRANSLATE_NOOP("HotspotLinkType", "Video") },
    { 5, "pdf", "ht_pdf", QT_TRANSLATE_NOOP("HotspotLinkType", "PDF") },
};

// Without display names, so these go through the short form of fill.
const Entry linkSubTypes[] = {
    { 0, "unknown", nullptr },    { 1, "videofile", nullptr },    { 2, "videourl", nullptr },
    { 3, "videovimeo", nullptr }, { 4, "videoyoutube", nullptr },
};

const Entry flashScalingTypes[] = {
    { 0, "no", nullptr },    { 1, "stage", nullptr },   { 2, "noborder", nullptr },
    { 3, "exact", nullptr }, { 4, "showall", nullptr },
};

// The context here is "ScalingType", not the name of the enum; the call to fill has to pass the
// same one or no translation is found.
const Entry htmlScalingTypes[] = {
    { 0, "no", QT_TRANSLATE_NOOP("ScalingType", "None") },
    { 1, "min", QT_TRANSLATE_NOOP("ScalingType", "Min") },
    { 2, "max", QT_TRANSLATE_NOOP("ScalingType", "Max") },
    { 3, "horizontal", QT_TRANSLATE_NOOP("ScalingType", "Horizontal") },
    { 4, "vertical", QT_TRANSLATE_NOOP("ScalingType", "Vertical") },
};

const Entry guideUnits[] = {
    { 0, "pixels", QT_TRANSLATE_NOOP("GuideUnit", "Pixels") },
    { 1, "percent", QT_TRANSLATE_NOOP("GuideUnit", "Percent") },
};

// Value -1 stands for the keyword without a value ("r").
const Entry placeholders[] = {
    { 0, "b", QT_TRANSLATE_NOOP("Placeholder", "bytes loaded") },
    { 1, "t", QT_TRANSLATE_NOOP("Placeholder", "bytes total") },
    { 2, "B", QT_TRANSLATE_NOOP("Placeholder", "kilo bytes loaded") },
    { 3, "T", QT_TRANSLATE_NOOP("Placeholder", "kilo bytes total") },
    { 4, "p", QT_TRANSLATE_NOOP("Placeholder", "percentage loaded") },
    { 5, "ap", QT_TRANSLATE_NOOP("Placeholder", "current pan angle") },
    { 7, "at", QT_TRANSLATE_NOOP("Placeholder", "current tilt angle") },
    { 8, "af", QT_TRANSLATE_NOOP("Placeholder", "current field of view") },
    { 14, "hs", QT_TRANSLATE_NOOP("Placeholder", "hotspot title") },
    { 15, "hd", QT_TRANSLATE_NOOP("Placeholder", "hotspot description") },
    { 16, "hu", QT_TRANSLATE_NOOP("Placeholder", "hotspot URL") },
    { 17, "ht", QT_TRANSLATE_NOOP("Placeholder", "hotspot target") },
    { 18, "hap", QT_TRANSLATE_NOOP("Placeholder", "hotspot pan") },
    { 19, "hat", QT_TRANSLATE_NOOP("Placeholder", "hotspot tilt") },
    { 25, "hc", QT_TRANSLATE_NOOP("Placeholder", "hotspot custom image url") },
    { 26, "hid", QT_TRANSLATE_NOOP("Placeholder", "hotspot id") },
    { 27, "hSid", QT_TRANSLATE_NOOP("Placeholder", "hotspot skin id") },
    { -1, "r", QT_TRANSLATE_NOOP("Placeholder", "player base path") },
    { 28, "ut", QT_TRANSLATE_NOOP("Placeholder", "user data title") },
    { 29, "ud", QT_TRANSLATE_NOOP("Placeholder", "user data description") },
    { 30, "ua", QT_TRANSLATE_NOOP("Placeholder", "user data author") },
    { 31, "ue", QT_TRANSLATE_NOOP("Placeholder", "user data date/time") },
    { 32, "uc", QT_TRANSLATE_NOOP("Placeholder", "user data copyright") },
    { 33, "us", QT_TRANSLATE_NOOP("Placeholder", "user data source") },
    { 34, "ui", QT_TRANSLATE_NOOP("Placeholder", "user data information") },
    { 35, "uo", QT_TRANSLATE_NOOP("Placeholder", "user data comment") },
    { 58, "ctag", QT_TRANSLATE_NOOP("Placeholder", "cloner tag/id") },
    { 59, "ctitle", QT_TRANSLATE_NOOP("Placeholder", "cloner title") },
    { 61, "cdesc", QT_TRANSLATE_NOOP("Placeholder", "cloner description") },
    { 62, "row", QT_TRANSLATE_NOOP("Placeholder", "current row") },
    { 63, "col", QT_TRANSLATE_NOOP("Placeholder", "current column") },
    { 64, "state", QT_TRANSLATE_NOOP("Placeholder", "current state") },
    { 65, "rows", QT_TRANSLATE_NOOP("Placeholder", "rows") },
    { 66, "cols", QT_TRANSLATE_NOOP("Placeholder", "columns") },
    { 67, "states", QT_TRANSLATE_NOOP("Placeholder", "states") },
    { 68, "az", QT_TRANSLATE_NOOP("Placeholder", "current zoom") },
};

// Builds a string list in the order given, which keeps the placeholder lists below in their
// written order.
QStringList words(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *word : list)
        result.append(QString::fromLatin1(word));
    return result;
}

// Copies one table into a word map and, if given, a name map. The array is taken by reference so
// that N is deduced and the loop covers the whole table. Were a value listed twice, the later row
// would replace the earlier one, as QMap::insert does.
template <typename E, std::size_t N>
void fill(QMap<E, QString> &wordMap, QMap<E, QString> *nameMap, const char *context, const Entry (&entries)[N])
{
    for (const Entry &entry : entries) {
        const E value = E(entry.value);
        wordMap.insert(value, QString::fromLatin1(entry.word));
        // Names are translated now and stored as finished text. Translators must be installed
        // before this runs, and a later language change does not alter the maps.
        if (nameMap)
            nameMap->insert(value, QCoreApplication::translate(context, entry.name));
    }
}

template <typename E, std::size_t N> void fill(QMap<E, QString> &wordMap, const Entry (&entries)[N])
{
    // The cast gives the null pointer a type, without which the compiler could not match it to the
    // QMap parameter. With a null name map the context is not used.
    fill(wordMap, static_cast<QMap<E, QString> *>(nullptr), nullptr, entries);
}

// Indexed by PreviewType, so the order must follow the enum from PreviewNone as 0 to PreviewSepia
// as 3.
const char *const previewWords[] = { "none", "grayscale", "color", "sepia" };
} // namespace

// Read-only views of the maps above. They refer to the same objects, so they show the entries as
// soon as these are filled in.
const QMap<ObjectInputType, QString> &objectInputTypeMap = s_objectInputTypeMap;
const QMap<ObjectInputType, QString> &objectInputTypeName = s_objectInputTypeName;
const QMap<ObjectControlType, QString> &objectControlTypeMap = s_objectControlTypeMap;
const QMap<ObjectControlType, QString> &objectControlTypeName = s_objectControlTypeName;
const QMap<ZoomMaxUnit, QString> &zoomMaxUnitMap = s_zoomMaxUnitMap;
const QMap<QtvrAutoPlayType, QString> &qtvrAutoPlayTypeMap = s_qtvrAutoPlayTypeMap;
const QMap<QtvrAutoPlayType, QString> &qtvrAutoPlayTypeName = s_qtvrAutoPlayTypeName;
const QMap<HotspotItemType, QString> &hotspotItemTypeMap = s_hotspotItemTypeMap;
const QMap<FlashScalingType, QString> &flashScalingTypeMap = s_flashScalingTypeMap;
const QMap<HtmlScalingType, QString> &htmlScalingTypeMap = s_htmlScalingTypeMap;
const QMap<HtmlScalingType, QString> &htmlScalingTypeName = s_htmlScalingTypeName;
const QMap<ObjectGuideUnit, QString> &objectGuideUnitMap = s_objectGuideUnitMap;
const QMap<ObjectGuideUnit, QString> &objectGuideUnitName = s_objectGuideUnitName;

// A second call returns at once, because the first table filled is also the one tested. Run it to
// the end before other threads start reading.
void initObjectConfigMaps()
{
    // Filled once: worker threads may already read them.
    if (!s_objectInputTypeMap.isEmpty())
        return;

    fill(s_objectInputTypeMap, &s_objectInputTypeName, "ObjectInputType", inputTypes);
    fill(s_objectControlTypeMap, &s_objectControlTypeName, "ObjectControlType", controlTypes);
    fill(s_zoomMaxUnitMap, zoomMaxUnits);
    fill(s_qtvrAutoPlayTypeMap, &s_qtvrAutoPlayTypeName, "QtvrAutoPlayType", autoPlayTypes);
    fill(s_hotspotItemTypeMap, hotspotItemTypes);

    // Collected locally and installed in one step at the end, so a half-filled vocabulary is not
    // handed over.
    ZvProjectVocabulary shared;
    for (const LinkEntry &entry : linkTypes) {
        const HotspotLinkType value = HotspotLinkType(entry.value);
        // One row feeds three maps under the same key: value 1 gives the word "url", the template
        // "ht_url" and the translated "URL".
        shared.hotspotLinkTypeMap.insert(value, QString::fromLatin1(entry.word));
        shared.hotspotLinkTypeTemplateName.insert(value, QString::fromLatin1(entry.templateName));
        shared.hotspotLinkTypeName.insert(value, QCoreApplication::translate("HotspotLinkType", entry.name));
    }
    fill(shared.hotspotLinkSubTypeMap, linkSubTypes);

    fill(s_flashScalingTypeMap, flashScalingTypes);
    fill(s_htmlScalingTypeMap, &s_htmlScalingTypeName, "ScalingType", htmlScalingTypes);
    // Takes no argument, so it works independently of the shared object being filled here.
    zvFillPolygonModeVocabulary();
    fill(s_objectGuideUnitMap, &s_objectGuideUnitName, "GuideUnit", guideUnits);

    for (const Entry &entry : placeholders) {
        // Keywords differ by case: "b" is bytes loaded and "B" is kilo bytes loaded, so they must
        // not be folded to one case.
        const QString keyword = QString::fromLatin1(entry.word);
        // The row with -1 has no enum value to serve as a key. So "b" with value 0 goes into both
        // maps, while "r" gets only its display name below.
        if (entry.value >= 0)
            shared.placeholderMap.insert(Placeholder(entry.value), keyword);
        shared.placeholderNameMap.insert(keyword, QCoreApplication::translate("Placeholder", entry.name));
    }

    // These lists group keywords by where their values come from. They repeat the words of the
    // placeholder table by hand, so a renamed keyword has to be changed in both places. Not each
    // keyword is in a list: "af", "hap" and "hat" are found only through the maps.
    shared.loadingPlaceholderList = words({ "b", "t", "B", "T", "p" });
    shared.positionPlaceholderList = words({ "ap", "at", "az", "col", "row", "state" });
    // Includes "r", which has no entry in placeholderMap; code going from this list to an enum
    // value must allow for that.
    shared.hotspotsPlaceholderList = words({ "hs", "hd", "hu", "ht", "hc", "hid", "hSid", "r" });
    shared.userdataPlaceholderList = words({ "ut", "ud", "ua", "ue", "uc", "us", "ui", "uo" });
    shared.hotspotsClonerPlaceholderList = words({ "ctag", "ctitle", "cdesc" });
    // Shorter than the hotspot cloner's list, which also offers "cdesc".
    shared.translationsClonerPlaceholderList = words({ "ctag", "ctitle" });
    // Totals of the object, as opposed to the current "col", "row" and "state" in the position
    // list.
    shared.objectPlaceholderList = words({ "cols", "rows", "states" });

    // Has to stay last, after each field of the local object has been filled.
    zvInstallProjectVocabulary(shared);
}

// Gives the word for a preview type, or a null string for a value outside the enum's range.
QString previewTypeWord(PreviewType type)
{
    // Guards the array index below, since an enum variable can hold a number that was cast from
    // elsewhere.
    if (type < PreviewNone || type > PreviewSepia)
        return QString();
    return QString::fromLatin1(previewWords[type]);
}

// The reverse of previewTypeWord for its four words: "sepia" matches at index 3 and gives
// PreviewSepia.
PreviewType previewTypeFromWord(const QString &word)
{
    // No word at all means grayscale, whereas an unknown word means no preview. The null string
    // that previewTypeWord returns for an invalid type therefore reads back as grayscale.
    if (word.isEmpty())
        return PreviewGrayscale;
    for (int i = PreviewNone; i <= PreviewSepia; ++i) {
        // An exact, case-sensitive comparison: "Sepia" does not match and ends as PreviewNone.
        if (word == QLatin1String(previewWords[i]))
            return PreviewType(i);
    }
    return PreviewNone;
}
