// Every key of the project file: the hand-written fixture reads its values, and
// with the key's element removed the same file reads the default.
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectguide.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspotpointitem.h"
#include "project/config/rdvconfigobjecthotspotpolyitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectinputimage.h"
#include "project/config/rdvconfigobjectinputimages.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmaskpoly.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputflash.h"
#include "project/config/rdvconfigobjectoutputflashcursor.h"
#include "project/config/rdvconfigobjectoutputflashloadbar.h"
#include "project/config/rdvconfigobjectoutputflashloadimage.h"
#include "project/config/rdvconfigobjectoutputflashloading.h"
#include "project/config/rdvconfigobjectoutputflashloadtext.h"
#include "project/config/rdvconfigobjectoutputhotspotstyle.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvconfigobjectoutputleveltile.h"
#include "project/config/rdvconfigobjectoutputmenulink.h"
#include "project/config/rdvconfigobjectoutputplayer.h"
#include "project/config/rdvconfigobjectoutputplayerhotspottext.h"
#include "project/config/rdvconfigobjectoutputqtvr.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransform3d.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/config/rdvconfigobjectuserdata.h"

#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QtTest>

namespace {

// Parses the fixture anew at each call, so a test may remove elements from its document without
// affecting the next row. A missing or malformed fixture aborts the whole run through qFatal(),
// since no row could say anything useful without it.
QDomDocument loadFixture()
{
    // ZV_TEST_SOURCE_DIR must be a string literal: the compiler joins it with the path that
    // follows, so the file is found from any working directory.
    QFile file(QStringLiteral(ZV_TEST_SOURCE_DIR "/data/full_project.rdvx"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    QDomDocument doc;
    if (!doc.setContent(&file))
        qFatal("fixture not well-formed");
    return doc;
}

// Turns the short name in a row's "path" column into the matching node of the loaded tree. List
// entries stand for the first item of their list. An unknown name, or an empty list behind a known
// one, gives null, which keys() reports with the name. The returned node is the one held in the
// root's tree, so the root must stay alive while it is used.
ZvConfigNode *nodeAt(RdvConfigObject *root, const QString &path)
{
    // The fixture's output items must come in a fixed order: HTML player, Flash, QTVR. With
    // another order the casts give null, and the table below dereferences both pointers.
    auto *html = qobject_cast<RdvConfigObjectOutputPlayer *>(root->output->items.value(0));
    auto *flash = qobject_cast<RdvConfigObjectOutputFlash *>(root->output->items.value(1));
    RdvConfigObjectHotspotItem *hotspot = root->hotspots->items.value(0);
    RdvConfigObjectTransform *transform = root->imageProcessing->transform;
    // The whole table is built for every lookup, whichever path is asked for. The fixture
    // therefore needs at least one hotspot and both players even for a row such as "crop.xpos". A
    // new kind of node needs an entry here before rows can name it.
    const QHash<QString, ZvConfigNode *> nodes = {
        { "object", root },
        { "projectsettings", root->projectSettings },
        { "input", root->input },
        { "image", root->input->images->items.value(0) },
        { "control", root->control },
        { "userdata", root->userdata },
        { "imageprocessing", root->imageProcessing },
        { "crop", root->imageProcessing->crop },
        { "levels", root->imageProcessing->levels },
        { "sharpen", root->imageProcessing->sharpen },
        { "masks", root->imageProcessing->masks },
        { "maskpoly", root->imageProcessing->masks->polygons.value(0) },
        { "transform", transform },
        { "individualtransform", transform->individualTransforms.value(0) },
        { "dewobbletransform", transform->dewobbleTransforms.value(0) },
        { "transform3d", transform->transform3d },
        { "translation", transform->transform3d->translation },
        { "rotation", transform->transform3d->rotation },
        { "guide", root->imageProcessing->guides.value(0) },
        { "hotspot", hotspot },
        { "vector", hotspot->vector },
        { "pointitem", hotspot->pointItems.value(0) },
        { "polyitem", hotspot->polyItems.value(0) },
        { "htmlcss", html },
        { "html", html->html },
        { "leveltile", html->levelTiles.value(0) },
        { "hotspottext", html->hotspotText },
        { "hotspotstyle", html->hotspotStyle },
        { "menulink", html->menuLinks.value(0) },
        { "flash", flash },
        { "loading", flash->loading },
        { "loadtext", flash->loading->text },
        { "loadbar", flash->loading->bar },
        { "loadimage", flash->loading->image },
        { "cursor", flash->cursor },
        { "qtvr", root->output->items.value(2) },
    };
    return nodes.value(path);
}

// Compares a property with a row's value, choosing the method by the type of the expected value,
// not of the one read. A float row can thus be checked against a property that returns double.
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    const int type = expected.typeId();
    // Adding 1.0 keeps qFuzzyCompare() usable around zero, where its relative tolerance shrinks to
    // nothing. Both conditions must hold, so the numbers have to be exactly equal: 0.4 does not
    // pass for 0.4000000059604645.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return qFuzzyCompare(actual.toDouble() + 1.0, expected.toDouble() + 1.0) &&
               actual.toDouble() == expected.toDouble();
    // Compares red, green, blue and alpha in 8 bits each and leaves out the colour model, which
    // QColor's own == includes. Validity is compared as well, because an unset colour can have the
    // same rgba value as black.
    if (type == QMetaType::QColor)
        return actual.value<QColor>().rgba() == expected.value<QColor>().rgba() &&
               actual.value<QColor>().isValid() == expected.value<QColor>().isValid();
    // Covers strings, integers, booleans, dates, lists and maps. For lists the order of the
    // entries counts.
    return actual == expected;
}

// Builds the expected value of a map property with a single entry. The value is always a string,
// even if it looks like something else: oneEntry("title", "false") holds the text "false", not a
// boolean.
QVariantMap oneEntry(const char *key, const char *value)
{
    return QVariantMap{ { QString::fromLatin1(key), QString::fromLatin1(value) } };
}

} // namespace

// Most of the work is in keys(), which runs once for each row of keys_data() and reads, removes
// and rewrites one key. The other tests pin down two defaults that a row cannot fully explain: the
// level switch bias and the project language derived from a locale. Tests share no document; each
// builds its own.
class TestRdvConfigKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initObjectConfigMaps(); }
    void keys_data();
    void keys();
    void levelSwitchBiasIsTheSinglePrecisionValue();
    void languageOfLocale_data();
    void languageOfLocale();
};

// A row names a node for nodeAt(), the property on it, the XML element that stores it, the
// fixture's value and the default. The two values need to differ, or the row could not tell a key
// that is read from one that is ignored. A new key needs an element in the fixture and a row here.
// Row order has no effect, as each row loads its own document.
void TestRdvConfigKeys::keys_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("fileValue");
    QTest::addColumn<QVariant>("defaultValue");

    // Names the row after path and property, for example "crop.width", which keeps it apart from
    // "hotspot.width" and allows a single row to be run from the command line. String literals
    // become QString when they enter the QVariant.
    const auto row = [](const char *path, const char *property, const char *key, const QVariant &value,
                        const QVariant &def) {
        QTest::addRow("%s.%s", path, property)
            << QString::fromLatin1(path) << QString::fromLatin1(property) << QString::fromLatin1(key) << value << def;
    };
    const QString s;
    // The fourth argument is the alpha value: blue64 is blue at 64 of 255, about a quarter opaque.
    // The others are fully opaque.
    const QColor white(Qt::white), black(Qt::black), blue(0, 0, 255), blue64(0, 0, 255, 64);

    row("object", "filename", "filename", "movies/vase.mov", s);
    row("object", "basePath", "basepath", "shots", s);

    // This default depends on the machine, so it is computed with the same function the test
    // languageOfLocale() checks against fixed locales.
    row("projectsettings", "language", "language", "fr-CA",
        RdvConfigObjectProjectSettings::languageOfLocale(QLocale::system()));
    row("projectsettings", "translateHotspotMedia", "translatehotspotmedia", false, true);
    row("projectsettings", "translationsPath", "translationspath", "lang", "translations");
    // The three translation maps use the same language code "de" but hold different values, so
    // reading the wrong map would show.
    row("projectsettings", "translationsAvailable", "translationsavailable", oneEntry("de", "de.po"), QVariantMap());
    row("projectsettings", "translationsNames", "translationsnames", oneEntry("de", "Deutsch"), QVariantMap());
    row("projectsettings", "translationsEnabled", "translationsenabled", oneEntry("de", "true"), QVariantMap());
    row("projectsettings", "cloudId", "cloudid", "c-42", s);
    row("projectsettings", "cloudAccountId", "cloudaccountid", "acct-7", s);

    row("input", "columns", "columns", 36, 12);
    row("input", "rows", "rows", 3, 1);
    row("input", "states", "states", 2, 1);
    row("input", "animations", "animations", 4, 1);
    // Here the property and its element have different names, which is why a row carries both.
    // Enum values are cast to int, so the QVariant holds a plain number.
    row("input", "inputType", "type", int(InputTypeSequence), int(InputTypeImages));
    // The pattern is compared as text and not evaluated, so the quotes, brackets and spaces in the
    // default count too.
    row("input", "sequencePattern", "sequencepattern", "'img'+column+'.png'",
        "'image_'+ (row) + '_' + (column) + '.jpg'");
    row("input", "modelFilename", "modelfilename", "model.glb", s);
    row("image", "orderId", "orderid", "1,0,0,0", s);
    row("image", "filename", "filename", "a.jpg", s);

    row("control", "wrapHorizontal", "wraphorizontal", false, true);
    row("control", "wrapVertical", "wrapvertical", true, false);
    row("control", "reverseHorizontal", "reversehorizontal", true, false);
    row("control", "reverseVertical", "reversevertical", true, false);
    row("control", "swapVerticalHorizontal", "swapverticalhorizontal", true, false);
    row("control", "startColumn", "startcolumn", 5, 0);
    row("control", "startRow", "startrow", 2, 0);
    row("control", "startState", "startstate", 1, 0);
    // "type" is also the element name for the input type and the hotspot type; the path decides
    // which of them is read.
    row("control", "controlType", "type", int(ControlTypeJoystick), int(ControlTypeGrabber));
    row("control", "allowZoom", "allowzoom", false, true);
    row("control", "autoMoveMode", "automovemode", false, true);
    row("control", "zoomDefault", "zoomdefault", 1.5, 1.0);
    row("control", "zoomMaxUnit", "zoommaxunit", int(ZoomMaxUnitFactor), int(ZoomMaxUnitPixels));
    row("control", "zoomMax", "zoommax", 4.0, 2.0);
    row("control", "zoomMaxPixels", "zoommaxpixels", 3000.0, 2.0);
    row("control", "centerX", "centerx", 0.25, 0.0);
    row("control", "centerY", "centery", -0.5, 0.0);
    row("control", "panMin", "panmin", 10.0, 0.0);
    row("control", "panMax", "panmax", 350.0, 360.0);
    // A negative value checks that the sign survives reading and writing. The defaults span 0 to
    // 360 for pan and 0 to 90 for tilt.
    row("control", "tiltMin", "tiltmin", -20.0, 0.0);
    row("control", "tiltMax", "tiltmax", 45.0, 90.0);

    row("userdata", "title", "title", "Vase", s);
    row("userdata", "description", "description", "A blue vase", s);
    row("userdata", "author", "author", "Ann", s);
    row("userdata", "dateTime", "datetime", "2024-05-01", s);
    row("userdata", "copyright", "copyright", "(c) Ann", s);
    row("userdata", "source", "source", "Studio", s);
    row("userdata", "information", "information", "Ming", s);
    row("userdata", "comment", "comment", "fragile", s);

    // The default is a fixed date, not the current time, so a file without the key reads the same
    // on every run. Both values are in local time, as no time zone is given.
    row("imageprocessing", "lastModified", "lastmodified", QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7)),
        QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    row("crop", "enable", "enable", true, false);
    row("crop", "xpos", "xpos", 10, 0);
    row("crop", "ypos", "ypos", 20, 0);
    row("crop", "width", "width", 800, 0);
    row("crop", "height", "height", 600, 0);
    // The alpha of 128 is part of the check: a reader that dropped it would return an opaque
    // colour and fail in sameValue().
    row("crop", "bgColor", "bgcolor", QColor(0x10, 0x20, 0x30, 128), white);
    row("crop", "bgTransparent", "bgtransparent", true, false);
    row("crop", "orientation", "orientation", 90, 0);
    row("levels", "enable", "enable", true, false);
    row("levels", "blackPoint", "blackpoint", 12, 0);
    // The float values in these rows, such as 1.5, 0.5, 0.25 and 0.75, are exact in binary, so
    // widening them to double for the exact comparison changes nothing.
    row("levels", "gamma", "gamma", 1.5f, 1.0f);
    row("levels", "whitePoint", "whitepoint", 240, 255);
    row("levels", "neutralColorRed", "neutralcolorred", 0.5f, 1.0f);
    row("levels", "neutralColorGreen", "neutralcolorgreen", 0.25f, 1.0f);
    row("levels", "neutralColorBlue", "neutralcolorblue", 0.75f, 1.0f);
    row("sharpen", "enable", "enable", true, false);
    row("sharpen", "amount", "amount", 80.0, 60.0);
    row("sharpen", "threshold", "threshold", 3.0, 0.0);
    // 1.2 is not exact in binary, so the default must come from the double 1.2; a value widened
    // from 1.2f would differ and fail.
    row("sharpen", "radius", "radius", 2.5, 1.2);
    row("transform", "enable", "enable", true, false);
    row("individualtransform", "column", "column", 5, 0);
    row("individualtransform", "row", "row", 2, 0);
    row("individualtransform", "state", "state", 1, 0);
    // One offset is negative and the other positive, which would reveal a lost sign or swapped
    // axes.
    row("individualtransform", "offX", "offx", -3, 0);
    row("individualtransform", "offY", "offy", 7, 0);
    row("dewobbletransform", "row", "row", 2, 0);
    row("dewobbletransform", "state", "state", 1, 0);
    // The numbers from here to rowOffY all differ, so a getter that reads a neighbouring key is
    // caught.
    row("dewobbletransform", "anchorImage", "anchorimage", 9, 0);
    row("dewobbletransform", "majorOffX", "majoroffx", 11, 0);
    row("dewobbletransform", "majorOffY", "majoroffy", 12, 0);
    row("dewobbletransform", "minorOffX", "minoroffx", 13, 0);
    row("dewobbletransform", "minorOffY", "minoroffy", 14, 0);
    row("dewobbletransform", "rowOffX", "rowoffx", 15, 0);
    row("dewobbletransform", "rowOffY", "rowoffy", 16, 0);
    row("transform3d", "scale", "scale", 2.5, 1.0);
    // Translation and rotation have the same property names on separate nodes. Their fixture
    // values differ, so mixing up the nodes or the axes fails.
    row("translation", "x", "x", 1.5, 0.0);
    row("translation", "y", "y", 2.5, 0.0);
    row("translation", "z", "z", 3.5, 0.0);
    row("rotation", "x", "x", 10.0, 0.0);
    row("rotation", "y", "y", 20.0, 0.0);
    row("rotation", "z", "z", 30.0, 0.0);
    row("guide", "id", "id", "g1", s);
    row("guide", "position", "position", 33.5, 0.0);
    // The default is true here, so the fixture has to hold false for the row to prove anything.
    row("guide", "horizontal", "horizontal", false, true);
    row("guide", "mirrored", "mirrored", true, false);
    row("guide", "locked", "locked", true, false);
    row("guide", "unit", "unit", int(GuideUnitPercent), int(GuideUnitPixels));

    row("masks", "enable", "enable", true, false);
    row("masks", "feather", "feather", 4, 0);
    row("masks", "color", "color", QColor(0, 255, 0), white);
    row("masks", "maskTop", "masktop", true, false);
    row("masks", "maskBottom", "maskbottom", true, false);
    row("masks", "maskLeft", "maskleft", true, false);
    row("masks", "maskRight", "maskright", true, false);
    row("maskpoly", "id", "id", "Mask01", s);
    row("maskpoly", "column", "column", 3, 0);
    row("maskpoly", "row", "row", 1, 0);
    row("maskpoly", "state", "state", 1, 0);
    row("maskpoly", "reuseColumn", "reusecolumn", true, false);
    row("maskpoly", "reuseRow", "reuserow", true, false);
    row("maskpoly", "reuseState", "reusestate", true, false);
    // Points are kept as text and compared character by character; the last one has a negative
    // coordinate.
    row("maskpoly", "polygon", "polygon", "(1,2)(3,4)(5,-6)", s);

    row("hotspot", "id", "id", "Point01", s);
    row("hotspot", "skinId", "skinid", "ht_video_youtube", s);
    row("hotspot", "title", "title", "Handle", s);
    row("hotspot", "description", "description", "The handle", s);
    row("hotspot", "url", "url", "abc123", s);
    row("hotspot", "target", "target", "_blank", s);
    row("hotspot", "reuseColumn", "reusecolumn", true, false);
    row("hotspot", "reuseRow", "reuserow", true, false);
    row("hotspot", "reuseState", "reusestate", true, false);
    row("hotspot", "customImage", "customimage", "marker.png", s);
    row("hotspot", "width", "width", 32, 0);
    row("hotspot", "height", "height", 24, 0);
    row("hotspot", "useDefaultColor", "usedefaultcolor", false, true);
    // The fixture has an alpha of 99 and the default one of 64, while the border colour in the
    // next row is opaque in both.
    row("hotspot", "backgroundColor", "backgroundcolor", QColor(0xab, 0xcd, 0xef, 99), blue64);
    row("hotspot", "borderColor", "bordercolor", QColor(0xfe, 0xdc, 0xba), blue);
    row("hotspot", "itemType", "type", int(HotspotItemPoint), int(HotspotItemArea));
    row("vector", "x", "x", 0.5, 0.0);
    row("vector", "y", "y", 1.5, 0.0);
    row("vector", "z", "z", -2.5, 0.0);
    row("pointitem", "column", "column", 4, 0);
    row("pointitem", "row", "row", 1, 0);
    row("pointitem", "state", "state", 1, 0);
    row("pointitem", "xpos", "xpos", 300, 0);
    row("pointitem", "ypos", "ypos", 40, 0);
    row("polyitem", "column", "column", 6, 0);
    row("polyitem", "row", "row", 2, 0);
    row("polyitem", "state", "state", 1, 0);
    // A property with several values. Both polygons must come back in this order, and removing the
    // key must leave an empty list.
    row("polyitem", "polygons", "polygons", QStringList{ "(150,80)(160,90)", "(-1,-2)" }, QStringList());

    row("htmlcss", "filename", "filename", "out/vase.xml", s);
    row("htmlcss", "quality", "quality", 70, 90);
    // Stored as the number 0 or 1, unlike levelTileOverlap below, which is a boolean. The same
    // goes for levelTileGenerateFiles.
    row("htmlcss", "levelTileEnabled", "leveltileenabled", 0, 1);
    row("htmlcss", "levelTileFormat", "leveltileformat", 2, 0);
    row("htmlcss", "levelTileFilename", "leveltilefilename", "t/%c_%r.jpg", "tiles/c%c_l%r_%y_%x.jpg");
    row("htmlcss", "levelTileOverlap", "leveltileoverlap", false, true);
    // The default is the single-precision 0.4 widened to double. Writing 0.4 here would fail,
    // since sameValue() wants exact equality. levelSwitchBiasIsTheSinglePrecisionValue() checks
    // the same number without the fixture.
    row("htmlcss", "levelSwitchBias", "levelswitchbias", 0.7, 0.4000000059604645);
    row("htmlcss", "levelMemRaw", "levelmemraw", 400, 300);
    row("htmlcss", "levelMemBmp", "levelmembmp", 250, 200);
    row("htmlcss", "levelQueueRaw", "levelqueueraw", 30, 20);
    row("htmlcss", "levelQueueBmp", "levelqueuebmp", 6, 5);
    row("htmlcss", "levelTileSize", "leveltilesize", 256, 510);
    row("htmlcss", "levelTileGenerateFiles", "leveltilegeneratefiles", 0, 1);
    row("htmlcss", "levelNumLoaded", "levelnumloaded", 2, 1);
    row("htmlcss", "levelNumEmbeded", "levelnumembeded", 1, 0);
    row("htmlcss", "levelNumDecoded", "levelnumdecoded", 3, 1);
    // The html node lies below htmlcss and has its own filename, so the two filename rows read
    // different elements.
    row("html", "enabled", "enabled", false, true);
    row("html", "filename", "filename", "out/page.html", "output/index.html");
    // The property cannot share the element's name, because template is a reserved word in C++.
    row("html", "htmlTemplate", "template", "dark.zvt", "normal.zvt");
    row("leveltile", "width", "width", 1600, 0);
    row("leveltile", "loadStart", "loadstart", true, false);
    row("leveltile", "decodeStart", "decodestart", true, false);
    row("leveltile", "embed", "embed", true, false);
    row("htmlcss", "windowWidth", "windowwidth", 800, 640);
    row("htmlcss", "windowHeight", "windowheight", 600, 480);
    row("htmlcss", "keepWindowAspectRatio", "keepwindowaspectratio", false, true);
    row("htmlcss", "preview", "preview", int(PreviewSepia), int(PreviewGrayscale));
    row("htmlcss", "previewResolution", "previewresolution", 8, 4);
    row("htmlcss", "previewQuality", "previewquality", 50, 25);
    row("htmlcss", "repeatLastImage", "repeatlastimage", true, false);
    row("htmlcss", "tileWidth", "tilewidth", 1024, 0);
    row("htmlcss", "tileWidthAuto", "tilewidthauto", false, true);
    // The control node has a zoomDefault as well, with 1.5 in the fixture. The 1.25 here shows
    // that the player reads its own element.
    row("htmlcss", "zoomDefault", "zoomdefault", 1.25, 1.0);
    row("htmlcss", "zoomMax", "zoommax", 3.0, 2.0);
    row("htmlcss", "centerX", "centerx", 0.1, 0.0);
    row("htmlcss", "centerY", "centery", 0.2, 0.0);
    // The default is false here but true for the property of the same name on the control node, so
    // the two must not be merged.
    row("htmlcss", "allowZoom", "allowzoom", true, false);
    row("htmlcss", "autoMoveMode", "automovemode", false, true);
    row("htmlcss", "autoPlay", "autoplay", int(AutoPlayPingPong), int(AutoPlayOff));
    row("htmlcss", "autoPlaySpeed", "autoplayspeed", 2.5, 1.0);
    // The fixture value is smaller than the default, 3.0 against 5.0; both are compared as
    // doubles.
    row("htmlcss", "autoPlayDelay", "autoplaydelay", 3.0, 5.0);
    row("htmlcss", "massSimulation", "masssimulation", false, true);
    row("htmlcss", "sensitivity", "sensitivity", 7, 10);
    row("htmlcss", "locked", "locked", true, false);
    row("htmlcss", "lockedWheel", "lockedwheel", true, false);
    row("htmlcss", "invertWheel", "invertwheel", true, false);
    row("htmlcss", "speedWheel", "speedwheel", 0.5f, 1.0f);
    row("htmlcss", "trapWheel", "trapwheel", false, true);
    row("htmlcss", "keyboardLocked", "keyboardlocked", true, false);
    row("htmlcss", "mouseLocked", "mouselocked", true, false);
    row("htmlcss", "dblclickFullscreen", "dblclickfullscreen", true, false);
    row("htmlcss", "imageFormat", "imageformat", 1, 0);
    row("htmlcss", "imagePath", "imagepath", "pics", "images");
    row("htmlcss", "preloadImages", "preloadimages", false, true);
    row("htmlcss", "background", "background", false, true);
    row("htmlcss", "backgroundColor", "backgroundcolor", QColor(0x33, 0x66, 0x99), white);
    row("htmlcss", "exportHotspots", "exporthotspots", false, true);
    row("htmlcss", "imageScaling", "imagescaling", int(HtmlScalingVertical), int(HtmlScalingMin));
    row("htmlcss", "fullscreenContext", "fullscreencontext", true, false);
    row("htmlcss", "hideAboutBox", "hideaboutbox", true, false);
    row("hotspottext", "enabled", "enabled", false, true);
    // The element is called "auto", again a reserved word in C++, so the property needs another
    // name.
    row("hotspottext", "autoSize", "auto", true, false);
    row("hotspottext", "width", "width", 200, 180);
    row("hotspottext", "height", "height", 30, 20);
    row("hotspottext", "border", "border", false, true);
    row("hotspottext", "background", "background", false, true);
    row("hotspottext", "backgroundColor", "backgroundcolor", QColor(0xee, 0xee, 0xee), white);
    row("hotspottext", "textColor", "textcolor", QColor(0x11, 0x11, 0x11), black);
    row("hotspottext", "borderColor", "bordercolor", QColor(0x22, 0x22, 0x22, 10), black);
    // This element name has a capital letter, unlike most others. XML names are case-sensitive, so
    // a lower-case spelling would neither find nor remove it. skinSvgToPng below is the same.
    row("hotspottext", "continuousMovement", "continuousMovement", false, true);
    row("hotspottext", "borderRadius", "borderradius", 4, 1);
    row("hotspottext", "textWrap", "textwrap", false, true);
    // The defaults match those of a single hotspot above: blue at alpha 64 for the background and
    // opaque blue for the border.
    row("hotspotstyle", "backgroundColor", "backgroundcolor", QColor(255, 0, 0, 32), blue64);
    row("hotspotstyle", "borderColor", "bordercolor", QColor(0, 255, 0), blue);
    row("hotspotstyle", "viewMode", "viewmode", int(PolygonModeShowAll), int(PolygonModeHidden));
    row("menulink", "text", "text", "Home", s);
    row("menulink", "url", "url", "https://example.org/", s);
    row("htmlcss", "skinFile", "skinfile", "$d/skins/dark.zvsk", s);
    row("htmlcss", "skinImagePath", "skinimagepath", "skinimg", "images");
    row("htmlcss", "skinSvgToPng", "skinSvgToPng", true, false);
    row("htmlcss", "skinConfiguration", "skinconfiguration", oneEntry("title", "false"), QVariantMap());
    // The number stays text inside the map, so it is compared as a string and never passes through
    // an integer type here.
    row("htmlcss", "skinColorsConfiguration", "skincolorsconfiguration", oneEntry("Main", "4278190335"), QVariantMap());
    row("htmlcss", "assets", "assets", QStringList{ "docs/manual.pdf", "media" }, QStringList());

    row("flash", "version", "version", 10, 9);
    row("flash", "framerate", "framerate", 25, 50);
    row("flash", "skinFile", "skinfile", "skin.swf", s);
    row("flash", "controllerFile", "controllerfile", "ctrl.swf", s);
    row("flash", "controllerAlpha", "controlleralpha", 50, 100);
    row("flash", "controllerAnchor", "controlleranchor", 3, 0);
    // From "flash" on, the rows read the second output item, and the "qtvr" row at the end reads
    // the third.
    row("flash", "scaling", "scaling", int(FlashScalingShowAll), int(FlashScalingStage));
    row("flash", "networkAccess", "networkaccess", true, false);
    row("flash", "bitmapSmoothing", "bitmapsmoothing", false, true);
    row("loading", "enabled", "enabled", true, false);
    row("loading", "anchor", "anchor", 5, 0);
    row("loading", "hideAboutBox", "hideaboutbox", true, false);
    row("loadtext", "left", "left", 1, 10);
    row("loadtext", "top", "top", 2, 10);
    row("loadtext", "color", "color", QColor(0x44, 0x55, 0x66), black);
    row("loadbar", "left", "left", 3, 10);
    row("loadbar", "top", "top", 4, 30);
    row("loadbar", "width", "width", 100, 180);
    row("loadbar", "height", "height", 8, 10);
    // The two loading bar defaults are the same colour and differ only in alpha, 224 against 128,
    // so a comparison without alpha could not tell them apart.
    row("loadbar", "color", "color", QColor(0xaa, 0xbb, 0xcc), QColor(0, 0, 224, 224));
    row("loadbar", "backColor", "backcolor", QColor(0xdd, 0xee, 0xff, 64), QColor(0, 0, 224, 128));
    row("loadimage", "left", "left", 5, 10);
    row("loadimage", "top", "top", 6, 10);
    row("loadimage", "filename", "filename", "load.png", s);
    row("cursor", "ownOnMovement", "ownonmovement", false, true);
    row("cursor", "ownOnDefault", "ownondefault", false, true);
    row("cursor", "imageFile", "imagefile", "cursor.png", s);
    // The default is -1, so a missing key can be told from a stored 0.
    row("qtvr", "mouseDownState", "mousedownstate", 2, -1);
}

// Takes one key through three stages on a single node object: read the fixture's value, remove the
// element and read the default, then write the value and read it again. For "crop.xpos" the reads
// give 10, 0 and 10.
void TestRdvConfigKeys::keys()
{
    QFETCH(QString, path);
    QFETCH(QString, property);
    QFETCH(QString, key);
    QFETCH(QVariant, fileValue);
    QFETCH(QVariant, defaultValue);

    QDomDocument doc = loadFixture();
    // The configuration root must be the very first child of the document element. A comment
    // placed before it in the fixture would be picked up in its place.
    RdvConfigObject root(doc.documentElement().firstChild());
    ZvConfigNode *node = nodeAt(&root, path);
    QVERIFY2(node, qPrintable(path));
    const QByteArray name = property.toLatin1();
    // A misspelt property would otherwise be hard to spot: QObject::property() just returns an
    // invalid QVariant, and setProperty() would add a dynamic property under that name.
    QVERIFY2(node->metaObject()->indexOfProperty(name) >= 0, "not a property");

    // Read before anything is removed, because the next step changes the document this node works
    // on.
    const QVariant read = node->property(name);
    QVERIFY2(sameValue(read, fileValue), qPrintable(read.toString()));

    // Remove the key's elements: the default must show.
    for (QDomElement e = node->node.firstChildElement(key); !e.isNull(); e = node->node.firstChildElement(key))
        node->node.removeChild(e);
    // The same object is read again without parsing anew, so the getter has to look into the
    // document at each call. A value cached at load time would still be the fixture's and fail
    // here. The loop above repeats until no element is left, since a key may occur several times.
    const QVariant fallback = node->property(name);
    QVERIFY2(sameValue(fallback, defaultValue), qPrintable(fallback.toString()));

    // Writing the file's value back through the property gives it again.
    QVERIFY(node->setProperty(name, fileValue));
    // All elements of the key are gone by now, so the setter must create what it needs and cannot
    // rely on overwriting an existing one.
    QVERIFY(sameValue(node->property(name), fileValue));
}

// Checks the default against a minimal document, and also the text that is written when this
// default is stored explicitly.
void TestRdvConfigKeys::levelSwitchBiasIsTheSinglePrecisionValue()
{
    QDomDocument doc;
    // The htmlcss element is empty, so every key in it is missing and the getter must fall back to
    // its default. The outer element only serves as the document element, as in the fixture.
    doc.setContent(QStringLiteral("<x><object><output><htmlcss/></output></object></x>"));
    RdvConfigObject root(doc.documentElement().firstChild());
    RdvConfigObjectOutputItem *item = root.output->items.first();
    // QCOMPARE allows doubles a tiny relative difference, about 1e-12. The gap to 0.4 is near
    // 1.5e-8, so a default of plain 0.4 would still fail.
    QCOMPARE(item->levelSwitchBias(), 0.4000000059604645);
    item->setLevelSwitchBias(item->levelSwitchBias());
    // The file gets the short form, not all the digits of the double: with six significant digits,
    // 0.4000000059604645 is 0.4.
    QCOMPARE(item->node.firstChildElement("levelswitchbias").text(), QStringLiteral("0.4"));
}

// The C locale has no real language, and QLocale calls it "C", so it needs a case of its own and
// gives "en" without a territory. The other rows expect a hyphen, "de-CH", where QLocale::name()
// has an underscore, "de_CH".
void TestRdvConfigKeys::languageOfLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("C locale: English") << QLocale::c() << "en";
    QTest::newRow("language and territory") << QLocale(QLocale::German, QLocale::Switzerland) << "de-CH";
    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << "en-US";
}

// Calls the static function directly, with no project document, so the result depends on the given
// locale alone.
void TestRdvConfigKeys::languageOfLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    QCOMPARE(RdvConfigObjectProjectSettings::languageOfLocale(locale), language);
}

// A core application is enough: the configuration objects need no window, and QColor works as a
// plain value without a GUI application.
QTEST_GUILESS_MAIN(TestRdvConfigKeys)
#include "tst_rdvconfigkeys.moc"
