// The project keyword maps and placeholders: exact entries, order, translation
// contexts, no insertion by lookups and reads from several threads.
#include "project/config/rdvobjectconfigmaps.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A tiny catalogue: one display name per context, and one decoy in a wrong context.
class TinyCatalogue : public QTranslator
{
public:
    // The disambiguation text and plural count are ignored. A pair with no entry gives a null
    // QString, and Qt then falls back to the source text, so names outside this small catalogue
    // stay in English.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // The QByteArray keys compare by content, so the lookup does not depend on which string
        // literal the caller's pointers refer to.
        return entries.value(qMakePair(QByteArray(context), QByteArray(sourceText)));
    }
    // A plain QTranslator counts as empty until a catalogue is loaded into it. The entries here
    // live in memory, so the override has to tell Qt that there is something to use.
    bool isEmpty() const override { return false; }
    // Keyed by context and source text together. It is public so that repeatedFillChangesNothing
    // can empty it after the maps are filled.
    QHash<QPair<QByteArray, QByteArray>, QString> entries{
        { { "ObjectInputType", "3D Model" }, "3D-Modell" },
        { { "ObjectControlType", "Joystick" }, "Steuerhebel" },
        { { "QtvrAutoPlayType", "Ping-Pong" }, "Hin und her" },
        { { "HotspotLinkType", "Info" }, "Auskunft" },
        { { "ScalingType", "None" }, "Keine" },
        { { "PolygonViewMode", "Show All" }, "Alle zeigen" },
        { { "GuideUnit", "Percent" }, "Prozent" },
        { { "Placeholder", "player base path" }, "Basispfad" },
        // Same source text, other context: must not be used for the link type.
        { { "Placeholder", "URL" }, "wrong context" },
    };
};

// QMap returns its values in ascending key order, so comparing the result with a literal list
// checks both the words and the number each one belongs to.
template <typename E> QStringList texts(const QMap<E, QString> &map) { return map.values(); }

// The int conversion lets one QList<int> column serve maps with different enum types. The order
// matches texts(), so equal indexes in both lists describe the same entry.
template <typename E> QList<int> keys(const QMap<E, QString> &map)
{
    QList<int> out;
    for (E key : map.keys())
        out.append(int(key));
    return out;
}

} // namespace

// Qt Test runs the slots in declaration order after initTestCase, and all of them read the same
// global maps. repeatedFillChangesNothing leaves the catalogue empty, so a slot that needs fresh
// translations has to come before it.
class TestRdvObjectConfigMaps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wordMaps_data();
    void wordMaps();
    void displayNames();
    void linkTemplates();
    void placeholders();
    void groupLists();
    void repeatedFillChangesNothing();
    void lookupsNeverInsert();
    void concurrentReads();
    void previewWords_data();
    void previewWords();

private:
    // A member, because installTranslator keeps the pointer and not a copy: the catalogue must
    // outlive initTestCase.
    TinyCatalogue m_catalogue;
};

void TestRdvObjectConfigMaps::initTestCase()
{
    // The maps are translated once, when filled: the catalogue must be in first.
    QCoreApplication::installTranslator(&m_catalogue);
    initObjectConfigMaps();
}

// Qt Test calls this after initTestCase, so the rows capture maps that are already filled. Plain
// ints are expected instead of enum names, so renumbering an enum fails here even if the words
// still match.
void TestRdvObjectConfigMaps::wordMaps_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("expectedValues");
    QTest::addColumn<QStringList>("expectedWords");

    QTest::newRow("input type") << keys(objectInputTypeMap) << texts(objectInputTypeMap) << QList<int>{ 0, 1, 2, 3, 4 }
                                << QStringList{ "images", "strip", "qtvr", "sequence", "3dmodel" };
    QTest::newRow("control type") << keys(objectControlTypeMap) << texts(objectControlTypeMap) << QList<int>{ 0, 1, 2 }
                                  << QStringList{ "grabber", "absolute", "joystick" };
    QTest::newRow("zoom unit") << keys(zoomMaxUnitMap) << texts(zoomMaxUnitMap) << QList<int>{ 0, 1 }
                               << QStringList{ "factor", "pixels" };
    QTest::newRow("auto play") << keys(qtvrAutoPlayTypeMap) << texts(qtvrAutoPlayTypeMap) << QList<int>{ 0, 1, 2, 3 }
                               << QStringList{ "off", "rotate", "pingpong", "rotateonce" };
    QTest::newRow("hotspot item") << keys(hotspotItemTypeMap) << texts(hotspotItemTypeMap) << QList<int>{ 0, 1, 2 }
                                  << QStringList{ "area", "point", "poly" };
    // The numbers return in linkTypeFromFile_data of the element tests, for example 3 for "info"
    // and 4 for "video", so a change here affects both places.
    QTest::newRow("link type") << keys(hotspotLinkTypeMap) << texts(hotspotLinkTypeMap)
                               << QList<int>{ 0, 1, 2, 3, 4, 5 }
                               << QStringList{ "unknown", "url", "image", "info", "video", "pdf" };
    QTest::newRow("link sub-type") << keys(hotspotLinkSubTypeMap) << texts(hotspotLinkSubTypeMap)
                                   << QList<int>{ 0, 1, 2, 3, 4 }
                                   << QStringList{ "unknown", "videofile", "videourl", "videovimeo", "videoyoutube" };
    QTest::newRow("flash scaling") << keys(flashScalingTypeMap) << texts(flashScalingTypeMap)
                                   << QList<int>{ 0, 1, 2, 3, 4 }
                                   << QStringList{ "no", "stage", "noborder", "exact", "showall" };
    QTest::newRow("html scaling") << keys(htmlScalingTypeMap) << texts(htmlScalingTypeMap)
                                  << QList<int>{ 0, 1, 2, 3, 4 }
                                  << QStringList{ "no", "min", "max", "horizontal", "vertical" };
    // The only row that does not start at 0. The key -1 sorts ahead of 0, so a word's index in the
    // list is its value plus one: "showone" is at index 3 and has value 2.
    QTest::newRow("polygon mode") << keys(polygonModeMap) << texts(polygonModeMap) << QList<int>{ -1, 0, 1, 2, 3 }
                                  << QStringList{ "disabled", "hidden", "visible", "showone", "showall" };
    QTest::newRow("guide unit") << keys(objectGuideUnitMap) << texts(objectGuideUnitMap) << QList<int>{ 0, 1 }
                                << QStringList{ "pixels", "percent" };
}

// QCOMPARE leaves the function on failure, so the words are compared only once the numbers agree.
void TestRdvObjectConfigMaps::wordMaps()
{
    QFETCH(QList<int>, values);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, expectedValues);
    QFETCH(QStringList, expectedWords);
    QCOMPARE(values, expectedValues);
    QCOMPARE(words, expectedWords);
}

// Each list mixes a catalogue text with English fallbacks, which shows that a name was looked up
// under the right context and that its neighbours did not pick up the translation.
void TestRdvObjectConfigMaps::displayNames()
{
    // Iteration follows the values: "Disabled" (-1) first.
    QCOMPARE(texts(polygonModeName),
             (QStringList{ "Disabled", "Always Hidden", "Always Visible", "Show Current", "Alle zeigen" }));
    QCOMPARE(texts(objectInputTypeName),
             (QStringList{ "Individual Images", "Image Strip", "QuickTime VR", "Image Sequence", "3D-Modell" }));
    QCOMPARE(texts(objectControlTypeName), (QStringList{ "Grabber/Scroller", "Absolute", "Steuerhebel" }));
    QCOMPARE(texts(qtvrAutoPlayTypeName), (QStringList{ "Off", "Rotate", "Hin und her", "Rotate Once" }));
    // "URL" has a catalogue entry only under "Placeholder". A lookup in that context would put
    // "wrong context" in second place.
    QCOMPARE(texts(hotspotLinkTypeName), (QStringList{ "Unknown", "URL", "Image", "Auskunft", "Video", "PDF" }));
    // The catalogue holds "None" under "ScalingType", so "Keine" shows that this is the context in
    // use, although the map itself is named for html scaling.
    QCOMPARE(texts(htmlScalingTypeName), (QStringList{ "Keine", "Min", "Max", "Horizontal", "Vertical" }));
    QCOMPARE(texts(objectGuideUnitName), (QStringList{ "Pixels", "Prozent" }));
}

void TestRdvObjectConfigMaps::linkTemplates()
{
    QCOMPARE(texts(hotspotLinkTypeTemplateName),
             (QStringList{ "", "ht_url", "ht_image", "ht_info", "ht_video", "ht_pdf" }));
    // The unknown type has an entry with empty text, as the list above shows. Qt treats null and
    // empty strings as equal, so callers see the same result as for a value with no entry.
    QCOMPARE(zvMapText(hotspotLinkTypeTemplateName, HotspotLinkUnknown), QString());
    QCOMPARE(zvMapText(hotspotLinkTypeTemplateName, HotspotLinkVideo), QStringLiteral("ht_video"));
}

void TestRdvObjectConfigMaps::placeholders()
{
    // The numbering has gaps: 6, 9 to 13, 20 to 24, 36 to 57 and 60 are unused. Both lists hold 35
    // items and pair up by index: index 8 joins 14 with "hs", and index 16 joins 27 with "hSid".
    const QList<int> values{ 0,  1,  2,  3,  4,  5,  7,  8,  14, 15, 16, 17, 18, 19, 25, 26, 27, 28,
                             29, 30, 31, 32, 33, 34, 35, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68 };
    const QStringList keywords{ "b",     "t",   "B",   "T",     "p",    "ap",   "at",     "af",   "hs",
                                "hd",    "hu",  "ht",  "hap",   "hat",  "hc",   "hid",    "hSid", "ut",
                                "ud",    "ua",  "ue",  "uc",    "us",   "ui",   "uo",     "ctag", "ctitle",
                                "cdesc", "row", "col", "state", "rows", "cols", "states", "az" };
    QCOMPARE(keys(placeholderMap), values);
    QCOMPARE(texts(placeholderMap), keywords);

    // "r" has a description but no value.
    QCOMPARE(placeholderNameMap.size(), keywords.size() + 1);
    QVERIFY(!texts(placeholderMap).contains("r"));
    QCOMPARE(placeholderNameMap.value("r"), QStringLiteral("Basispfad"));
    QCOMPARE(placeholderNameMap.value("hSid"), QStringLiteral("hotspot skin id"));
    QCOMPARE(placeholderNameMap.value("ue"), QStringLiteral("user data date/time"));
    // Keywords are case-sensitive, so "b" and "B" are two separate entries, as are "t" and "T".
    // Folding the case of a keyword before a lookup would mix them up.
    QCOMPARE(placeholderNameMap.value("B"), QStringLiteral("kilo bytes loaded"));
    QCOMPARE(placeholderNameMap.value("az"), QStringLiteral("current zoom"));
    QCOMPARE(placeholderNameMap.value("hc"), QStringLiteral("hotspot custom image url"));
    QCOMPARE(zvMapText(placeholderMap, PlaceholderHotspotSkinId), QStringLiteral("hSid"));
}

// A group has its own order, not that of the values: "az" has the highest value, 68, but stands
// third in the position list.
void TestRdvObjectConfigMaps::groupLists()
{
    QCOMPARE(loadingPlaceholderList, (QStringList{ "b", "t", "B", "T", "p" }));
    QCOMPARE(positionPlaceholderList, (QStringList{ "ap", "at", "az", "col", "row", "state" }));
    // "r" belongs to this group although placeholderMap has no value for it, so code that walks
    // the list cannot count on finding a value for each word.
    QCOMPARE(hotspotsPlaceholderList, (QStringList{ "hs", "hd", "hu", "ht", "hc", "hid", "hSid", "r" }));
    QCOMPARE(userdataPlaceholderList, (QStringList{ "ut", "ud", "ua", "ue", "uc", "us", "ui", "uo" }));
    QCOMPARE(hotspotsClonerPlaceholderList, (QStringList{ "ctag", "ctitle", "cdesc" }));
    // Groups may overlap: "ctag" and "ctitle" are in both cloner lists, while "cdesc" is only in
    // the one for hotspots.
    QCOMPARE(translationsClonerPlaceholderList, (QStringList{ "ctag", "ctitle" }));
    QCOMPARE(objectPlaceholderList, (QStringList{ "cols", "rows", "states" }));
    // In no group list.
    for (const char *keyword : { "af", "hap", "hat" }) {
        // These three words do have values (8, 18 and 19), so an entry in placeholderMap does not
        // imply a group. With the 33 distinct words in the lists they make up the 36 described
        // keywords.
        for (const QStringList *list :
             { &loadingPlaceholderList, &positionPlaceholderList, &hotspotsPlaceholderList, &userdataPlaceholderList,
               &hotspotsClonerPlaceholderList, &translationsClonerPlaceholderList, &objectPlaceholderList })
            QVERIFY(!list->contains(keyword));
    }
}

void TestRdvObjectConfigMaps::repeatedFillChangesNothing()
{
    const QStringList before = texts(objectInputTypeName);
    // Emptying the catalogue makes a second fill visible: translating again would turn "3D-Modell"
    // back into "3D Model".
    m_catalogue.entries.clear();
    initObjectConfigMaps();
    QCOMPARE(texts(objectInputTypeName), before);
    // A fill that appended its words once more would leave ten here.
    QCOMPARE(loadingPlaceholderList.size(), 5);
    QCOMPARE(placeholderNameMap.value("r"), QStringLiteral("Basispfad"));
}

// A non-const operator[] on a QMap adds a default entry for an unknown key. The sizes at the end
// would reveal it: after the lookup of 99, objectInputTypeMap would hold 6 entries instead of 5.
void TestRdvObjectConfigMaps::lookupsNeverInsert()
{
    QCOMPARE(zvMapText(objectInputTypeMap, ObjectInputType(99)), QString());
    QCOMPARE(zvMapValue(objectInputTypeMap, QStringLiteral("Images"), InputTypeImages), InputTypeImages);
    QCOMPARE(zvMapValue(objectInputTypeMap, QStringLiteral("strip"), InputTypeImages), InputTypeStrip);
    // Words match by exact case. "MAX" is not "max", so the fallback passed as the third argument
    // comes back.
    QCOMPARE(zvMapValue(htmlScalingTypeMap, QStringLiteral("MAX"), HtmlScalingMin), HtmlScalingMin);
    QCOMPARE(zvMapValue(flashScalingTypeMap, QStringLiteral("SHOWALL"), FlashScalingStage), FlashScalingStage);
    // 6 lies in a gap of the numbering, between "ap" (5) and "at" (7), so an unused value inside
    // the range behaves like one far outside it.
    QCOMPARE(zvMapText(placeholderMap, Placeholder(6)), QString());
    QCOMPARE(placeholderNameMap.value(QStringLiteral("zz")), QString());
    QCOMPARE(objectInputTypeMap.size(), 5);
    QCOMPARE(placeholderMap.size(), 35);
    QCOMPARE(placeholderNameMap.size(), 36);
}

void TestRdvObjectConfigMaps::concurrentReads()
{
    // Expected answers taken before the readers start; 6 has no entry.
    QStringList expected;
    for (int i = 0; i < 7; ++i)
        expected.append(hotspotLinkTypeTemplateName.value(HotspotLinkType(i)));
    // The readers only count differences. A QCOMPARE inside the lambda would return from the
    // lambda alone, so the verdict is left to the main thread.
    std::atomic<int> mismatches{ 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([&mismatches, &expected] {
            for (int i = 0; i < 20000; ++i) {
                // i % 7 runs through the six entries and the absent value 6, so hits and misses
                // are mixed in each thread.
                if (zvMapText(hotspotLinkTypeTemplateName, HotspotLinkType(i % 7)) != expected[i % 7])
                    ++mismatches;
                if (zvMapValue(polygonModeMap, QStringLiteral("showone"), PolygonModeHidden) != PolygonModeShowOne)
                    ++mismatches;
                if (!placeholderNameMap.value(QStringLiteral("missing%1").arg(i % 3)).isNull())
                    ++mismatches;
            }
        });
    }
    // Joining comes before the result is read and before the locals captured by reference go away.
    // Destroying a std::thread that is still joinable would also end the program.
    for (std::thread &reader : readers)
        reader.join();
    QCOMPARE(mismatches.load(), 0);
    // Each thread asks for the absent value 6 2857 times. One insertion by any of them would raise
    // the size to 7.
    QCOMPARE(hotspotLinkTypeTemplateName.size(), 6);
    QCOMPARE(placeholderNameMap.size(), 36);
}

void TestRdvObjectConfigMaps::previewWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("value");
    QTest::newRow("none") << "none" << 0;
    QTest::newRow("grayscale") << "grayscale" << 1;
    QTest::newRow("color") << "color" << 2;
    QTest::newRow("sepia") << "sepia" << 3;
    // An empty word is not treated like an unknown one: it reads as 1, the same as "grayscale",
    // while "Color" and "gray" read as 0.
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("capital") << "Color" << 0;
    QTest::newRow("other") << "gray" << 0;
}

void TestRdvObjectConfigMaps::previewWords()
{
    QFETCH(QString, word);
    QFETCH(int, value);
    QCOMPARE(int(previewTypeFromWord(word)), value);
    QCOMPARE(previewTypeWord(PreviewColor), QStringLiteral("color"));
    // The value is range-checked at both ends: 4 is just past the last word and -1 just before the
    // first, and both give an empty text.
    QCOMPARE(previewTypeWord(PreviewType(4)), QString());
    QCOMPARE(previewTypeWord(PreviewType(-1)), QString());
}

// A QCoreApplication is enough here, so the test needs no display. The class with Q_OBJECT is
// defined in this .cpp, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestRdvObjectConfigMaps)
#include "tst_rdvobjectconfigmaps.moc"
