// The player configuration: window and view sizes, tile levels, the document and its hotspots.
#include <QDomDocument>
#include <QtTest>

#include "output/zvhtmlobject.h"
#include "support/apptesting.h"
#include "support/outputfixture.h"

// Most tests follow one path: OutputFixture makes a project from a grid of images plus XML
// fragments, run() writes the output, and the test reads attributes back from the written
// object.xml. The tests that expect errors or warnings, or that look at sizes alone, create the
// ZvHtmlObject themselves so that they can inspect it afterwards.
class TstZvXmlVrObject : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void tileLevels_data();
    void tileLevels();
    void unknownImageSize();
    void document();
    void documentCases_data();
    void documentCases();
    void aliases();
    void startImages_data();
    void startImages();
    void hotspotsAlways();
    void pointHotspot();
    void polygonHotspot();
    void hotspotMedia();
    void hotspotMediaConfined_data();
    void hotspotMediaConfined();
    void videoServices_data();
    void videoServices();
    void translationsAndCustomProperties();

private:
    // Runs the writer; returns the configuration file's document.
    QDomDocument run(OutputFixture &f, QMap<QString, QVariant> *values = nullptr);
    // Held until the test object goes away, so the scope covers every test and not just
    // initTestCase().
    QScopedPointer<TestSettingsScope> m_settings;
};

void TstZvXmlVrObject::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    initObjectConfigMaps();
}

// When values is given, the writer also leaves in it what the page needs, and the caller reads it
// after the call. A failed output is recorded as a test failure, but the function goes on; the
// returned document may then be empty and the caller's checks on it fail too.
QDomDocument TstZvXmlVrObject::run(OutputFixture &f, QMap<QString, QVariant> *values)
{
    ZvHtmlObject writer(f.project, f.item, values);
    const ZvResult<> result = writer.createOutput({});
    // QVERIFY2 contains a bare return, which does not compile in a function that returns a
    // document. The lambda gives it a void function to return from.
    [&] { QVERIFY2(result, qPrintable(result.error())); }();
    QDomDocument doc;
    doc.setContent(readFile(f.out("object.xml")));
    return doc;
}

// The window is what the visitor sees, the output is the largest picture written for it. An empty
// settings or control text leaves the project's defaults in force.
void TstZvXmlVrObject::sizes_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("output");

    QTest::newRow("keep aspect 1000x750") << QSize(1000, 750) << ""
                                          << "" << QSize(640, 480) << QSize(1000, 750);
    // The window keeps its width of 640 and takes its height from the image: 640 * 500 / 1000 =
    // 320.
    QTest::newRow("keep aspect 1000x500") << QSize(1000, 500) << ""
                                          << "" << QSize(640, 320) << QSize(1000, 500);
    // The output is the window times the zoom: 640 * 2.5 = 1600 and 480 * 2.5 = 1200. The window
    // stays 640x480 here although the image is 3:2, because keeping the aspect is off.
    QTest::newRow("zoommax 2.5 on 3000x2000") << QSize(3000, 2000) << "<keepwindowaspectratio>0</keepwindowaspectratio>"
                                              << "<zoommax>2.5</zoommax>" << QSize(640, 480) << QSize(1600, 1200);
    // The same zoom asks for 1600x1200, more than the image has, so the image's own size is the
    // limit.
    QTest::newRow("clamped to 1200x900") << QSize(1200, 900) << "<keepwindowaspectratio>0</keepwindowaspectratio>"
                                         << "<zoommax>2.5</zoommax>" << QSize(640, 480) << QSize(1200, 900);
    // A fixed width sets the output, and the height follows the image: 800 * 3000 / 4000 = 600.
    QTest::newRow("tilewidth 800 on 4000x3000")
        << QSize(4000, 3000) << "<tilewidthauto>0</tilewidthauto><tilewidth>800</tilewidth>"
        << "" << QSize(640, 480) << QSize(800, 600);
    // Unlike the zoom, a width set by hand is not limited by the image: 800x600 is taken from a
    // 400x300 source.
    QTest::newRow("tilewidth beyond the image is kept")
        << QSize(400, 300) << "<tilewidthauto>0</tilewidthauto><tilewidth>800</tilewidth>"
        << "" << QSize(640, 480) << QSize(800, 600);
    // A width of 0 cannot be used as a size and falls back to the automatic choice, here twice the
    // window: 1280x960.
    QTest::newRow("tilewidth 0 is automatic")
        << QSize(4000, 3000) << "<tilewidthauto>0</tilewidthauto><tilewidth>0</tilewidth>"
        << "" << QSize(640, 480) << QSize(1280, 960);
    // Without zoom nothing larger than the window is ever shown, so the output equals the window.
    QTest::newRow("zoom off") << QSize(4000, 3000) << ""
                              << "<allowzoom>0</allowzoom>" << QSize(640, 480) << QSize(640, 480);
}

void TstZvXmlVrObject::sizes()
{
    QFETCH(QSize, image);
    QFETCH(QString, settings);
    QFETCH(QString, control);
    QFETCH(QSize, window);
    QFETCH(QSize, output);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.size = image;
    QVERIFY(f.make(grid, "<control>" + control + "</control>", settings));
    // Asking for the sizes alone writes no output, so the writer goes without a map for the page's
    // values.
    ZvHtmlObject writer(f.project, f.item, nullptr);
    QVERIFY(writer.computeSizes());
    QCOMPARE(QSize(writer.windowWidth, writer.windowHeight), window);
    QCOMPARE(QSize(writer.outputWidth, writer.outputHeight), output);
}

// The levels run from the largest down, each half of the one before with odd sides rounded up, and
// end with the first that fits in one tile.
void TstZvXmlVrObject::tileLevels_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QList<QSize>>("levels");
    QTest::addColumn<int>("tileSize");

    QTest::newRow("4000x3000") << QSize(4000, 3000) << ""
                               << QList<QSize>{ { 4000, 3000 }, { 2000, 1500 }, { 1000, 750 }, { 500, 375 } } << 510;
    QTest::newRow("500x400") << QSize(500, 400) << "" << QList<QSize>{ { 500, 400 } } << 510;
    // 1001 / 2 = 500.5 becomes 501 and 751 / 2 = 375.5 becomes 376. 501 is below the tile size of
    // 510, so no third level follows.
    QTest::newRow("1001x751") << QSize(1001, 751) << "" << QList<QSize>{ { 1001, 751 }, { 501, 376 } } << 510;
    // The third level is 513 wide, just over one tile of 510, which calls for a fourth of 257x128.
    QTest::newRow("2049x1024") << QSize(2049, 1024) << ""
                               << QList<QSize>{ { 2049, 1024 }, { 1025, 512 }, { 513, 256 }, { 257, 128 } } << 510;
    // A width set by hand replaces the image's size as the first level, and halving starts from
    // there.
    QTest::newRow("tilewidth 2000") << QSize(4000, 3000)
                                    << "<tilewidthauto>0</tilewidthauto><tilewidth>2000</tilewidth>"
                                    << QList<QSize>{ { 2000, 1500 }, { 1000, 750 }, { 500, 375 } } << 510;
    // Widths given one by one switch halving off. They are written largest first whatever their
    // order in the settings, with heights from the image's shape: 1200 gives 900 and 600 gives
    // 450.
    QTest::newRow("explicit 600 and 1200")
        << QSize(4000, 3000) << "<leveltile><width>600</width></leveltile><leveltile><width>1200</width></leveltile>"
        << QList<QSize>{ { 1200, 900 }, { 600, 450 } } << 510;
    // One tile size for cutting, halving and the player: 20 would be 512 only for cutting.
    QTest::newRow("tile size 20 is 512") << QSize(2048, 1536) << "<leveltilesize>20</leveltilesize>"
                                         << QList<QSize>{ { 2048, 1536 }, { 1024, 768 }, { 512, 384 } } << 512;
    // 0 would mean dividing by zero when tiles are counted, so it also becomes 512.
    QTest::newRow("tile size 0 is 512") << QSize(1000, 750) << "<leveltilesize>0</leveltilesize>"
                                        << QList<QSize>{ { 1000, 750 }, { 500, 375 } } << 512;
}

void TstZvXmlVrObject::tileLevels()
{
    QFETCH(QSize, image);
    QFETCH(QString, settings);
    QFETCH(QList<QSize>, levels);
    QFETCH(int, tileSize);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.size = image;
    // With leveltilegeneratefiles at 0 the file list still names the tiles, which the checks at
    // the end need.
    QVERIFY(f.make(grid, QString(), settings + "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    const QDomDocument doc = run(f);
    const QDomElement input = doc.documentElement().firstChildElement("input");
    QCOMPARE(input.attribute("leveltilesize").toInt(), tileSize);
    QList<QSize> written;
    QStringList preload;
    for (QDomElement l = input.firstChildElement("level"); !l.isNull(); l = l.nextSiblingElement("level")) {
        written << QSize(l.attribute("width").toInt(), l.attribute("height").toInt());
        preload << l.attribute("preload");
    }
    QCOMPARE(written, levels);
    // The input element repeats the size of the largest level, so the two must not drift apart.
    QCOMPARE(QSize(input.attribute("width").toInt(), input.attribute("height").toInt()), levels.first());
    // Only the smallest level preloads.
    QCOMPARE(preload.count("1"), 1);
    QCOMPARE(preload.last(), QStringLiteral("1"));
    // The tiles the list names are cut at the same size: level 0 has ceil(w / size) columns.
    const QStringList tiles = f.item->fileList.list("tiles_t0");
    // Division rounded up. For 4000 wide and tiles of 510 it is (4000 + 509) / 510 = 8, so tile 7
    // is the last one in the row: the list must have it and must not have tile 8.
    const int columns = (levels.first().width() + tileSize - 1) / tileSize;
    QVERIFY(tiles.contains(f.out(QStringLiteral("tiles/c0_l0_0_%1.jpg").arg(columns - 1))));
    QVERIFY(!tiles.contains(f.out(QStringLiteral("tiles/c0_l0_0_%1.jpg").arg(columns))));
}

void TstZvXmlVrObject::unknownImageSize()
{
    // No readable first image: the sizes would divide by zero.
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid()));
    QFile::remove(f.path(f.sourceName(0, 0, 0)));
    // Opening for writing creates the file with no content. The image is thus present but cannot
    // be read, which is a different case from a missing one.
    QVERIFY(QFile(f.path(f.sourceName(0, 0, 0))).open(QIODevice::WriteOnly));
    // The shared pointer below owns the object; this plain pointer stays for reading what was
    // reported and is valid as long as holder lives.
    RecordingProgress *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvHtmlObject writer(f.project, f.item, nullptr);
    QVERIFY(!writer.createOutput(holder));
    // The error is recorded once in the writer and once in the progress, and it comes before the
    // configuration is written, so no object.xml is left.
    QCOMPARE(writer.errors.size(), 1);
    QVERIFY(writer.errors.first().contains("size of the project's images is unknown"));
    QCOMPARE(progress->reported.size(), 1);
    QVERIFY(!QFileInfo::exists(f.out("object.xml")));
}

// Compares a whole configuration for a project of two views with nearly everything at its default.
// A changed default or a new attribute shows up here first, and the expected text must then change
// with it.
void TstZvXmlVrObject::document()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    grid.size = QSize(1000, 750);
    QVERIFY(f.make(grid, "<userdata><title>Vase &amp; bowl</title><author>Ann</author></userdata>",
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // Filled by the writer with the values the page is made from; the second half of the test
    // reads them.
    QMap<QString, QVariant> values;
    run(f, &values);
    const QByteArray file = readFile(f.out("object.xml"));
    // Checks the exact bytes of the start, since the comparison below goes through canonicalXml()
    // and would not notice the declaration or the indent.
    QVERIFY(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vrobject>\n  <input "));
    QVERIFY(xmllintAccepts(f.out("object.xml")));

    // Line breaks and indents here are for reading only. Some numbers show a float's precision:
    // 0.4 appears as 0.40000000596046448, and the alpha 0.25098041 is 64 / 255. The levels are
    // 1000x750 and its half.
    const QByteArray expected = R"(<vrobject>
<input columns="2" rows="1" states="1" windowwidth="640" windowheight="480" fileextension="png" imagepath="images"
  preload="1" preview="4" width="1000" height="750" leveltilesize="510" levelbias="0.40000000596046448" overlap="1"
  leveltileurl="tiles/c%c_l%r_%y_%x.jpg" levelmemraw="300" levelmembmp="200" levelqueueraw="20" levelqueuebmp="5">
  <level width="1000" height="750" preload="0"/>
  <level width="500" height="375" preload="1"/>
</input>
<control wrapx="1" wrapy="0" revx="0" revy="0" swapxy="0" controller="1" sensitivity="10" simulatemass="1"
  lockedmouse="0" lockedkeyboard="0" lockedwheel="0" invertwheel="0" trapwheel="1" speedwheel="1" automovemode="1"
  dblclickfullscreen="0" contextfullscreen="0" hideabout="0"/>
<view>
  <start column="0" row="0" state="0"/>
  <zoom min="1" default="1" maxpixel="2" centerx="0" centery="0"/>
  <limits panmin="0" panmax="360" tiltmin="0" tiltmax="90"/>
  <viewer background="1" backgroundcolor="0xffffff" imagescaling="1"/>
</view>
<autorotate speed="1" start="0" delay="5"/>
<userdata title="Vase &amp; bowl" description="" author="Ann" datetime="" copyright="" source="" info="" comment=""/>
<qthotspots>
  <label enabled="1" width="180" height="20" textcolor="0x000000" background="1" backgroundcolor="0xffffff" border="1"
    bordercolor="0x000000" borderradius="1" wordwrap="1" textalpha="1" backgroundalpha="1" borderalpha="1"/>
</qthotspots>
<hotspots>
  <label enabled="1" width="180" height="20" textcolor="0x000000" background="1" backgroundcolor="0xffffff" border="1"
    bordercolor="0x000000" borderradius="1" wordwrap="1" textalpha="1" backgroundalpha="1" borderalpha="1"/>
  <polystyle mode="0" backgroundcolor="0x0000ff" bordercolor="0x0000ff" backgroundalpha="0.25098041" borderalpha="1"/>
</hotspots>
</vrobject>)";
    // QCOMPARE shortens long strings in its message, so both documents are printed in full first.
    if (canonicalXml(file) != canonicalXml(expected))
        qWarning().noquote() << canonicalXml(file) << "\n" << canonicalXml(expected);
    QCOMPARE(canonicalXml(file), canonicalXml(expected));

    // The page gets the same document with the creation comment first.
    const QString object = values.value("_zv_object").toString();
    QVERIFY(object.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vrobject>\n  <!-- "));
    // The time of creation changes with each run, so the comment is matched by pattern. The
    // missing space after the comma and the double space before the end are part of the text.
    static const QRegularExpression comment(
        "<!-- Rundivo 4.0beta, object movie configuration,created \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d  -->");
    QVERIFY2(object.contains(comment), qPrintable(object.left(200)));
    QCOMPARE(values.value("_zv_external_js").toStringList(), QStringList());
    QCOMPARE(values.value("_zv_margin_left").toInt(), 0);
    QCOMPARE(values.value("_zv_margin_bottom").toInt(), 0);
    // File list: configuration, every tile and the player, relative to the configuration's folder.
    const QStringList list = values.value("_zv_filelist").toStringList();
    QCOMPARE(list.first(), QStringLiteral("object.xml"));
    // The numbers in a tile's name are view, level, tile row and tile column, each counted from 0.
    // "c0_l0_1_1" is thus the lower right tile of the first view's largest level.
    QVERIFY(list.contains("tiles/c1_l1_0_0.jpg"));
    QVERIFY(list.contains("tiles/c0_l0_1_1.jpg"));
    // One configuration, for each of two views 2 x 2 tiles of the 1000x750 level and a single tile
    // of the 500x375 level, and one player: 1 + 10 + 1 = 12.
    QCOMPARE(list.size(), 1 + 2 * (4 + 1) + 1);
    QCOMPARE(list.last(), QStringLiteral("rundivo_player.js"));
}

// The element is a path below the root, and names and values are lists in the same order. An empty
// place among the values, as in "1,1,3.5,,0.25,0", asserts that the attribute is not written, or
// is written empty.
void TstZvXmlVrObject::documentCases_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("values"); // an absent attribute reads as empty

    // The grid has 3 columns, 1 row and 2 states, counted from 0. Column 3 and row 1 are therefore
    // one past the end and fall back to 0, while state 1 exists and is kept.
    QTest::newRow("start column = columns gives 0")
        << "<startcolumn>3</startcolumn><startrow>1</startrow><startstate>1</startstate>"
        << ""
        << "view/start"
        << "column,row,state"
        << "0,0,1";
    QTest::newRow("start inside the grid") << "<startcolumn>2</startcolumn>"
                                           << ""
                                           << "view/start"
                                           << "column,row,state"
                                           << "2,0,0";
    // A stored default zoom of 2 must not survive when zooming is off: default and maximum are
    // both 1, and neither the pixel limit nor the centre is written.
    QTest::newRow("zoom off") << "<allowzoom>0</allowzoom><zoomdefault>2</zoomdefault>"
                              << ""
                              << "view/zoom"
                              << "min,default,max,maxpixel,centerx"
                              << "1,1,1,,";
    // The unit decides which attribute carries the limit: "max" for a factor, with "maxpixel" left
    // out. The missing centery reads as 0.
    QTest::newRow("zoom factor") << "<zoommaxunit>factor</zoommaxunit><zoommax>3.5</zoommax><centerx>0.25</centerx>"
                                 << ""
                                 << "view/zoom"
                                 << "min,default,max,maxpixel,centerx,centery"
                                 << "1,1,3.5,,0.25,0";
    // Turning once is marked by "onlyonce", with "start" staying 0; the rows for rotate and
    // pingpong have it the other way round.
    QTest::newRow("rotateonce") << ""
                                << "<autoplay>rotateonce</autoplay>"
                                << "autorotate"
                                << "start,onlyonce,pingpong"
                                << "0,1,";
    // A negative speed, which turns the other way, passes through with its sign.
    QTest::newRow("pingpong") << ""
                              << "<autoplay>pingpong</autoplay><autoplayspeed>-0.5</autoplayspeed>"
                              << "autorotate"
                              << "speed,start,pingpong,onlyonce"
                              << "-0.5,1,1,";
    QTest::newRow("rotate") << ""
                            << "<autoplay>rotate</autoplay>"
                            << "autorotate"
                            << "start,pingpong"
                            << "1,";
    QTest::newRow("joystick") << "<type>joystick</type>"
                              << ""
                              << "control"
                              << "controller"
                              << "2";
    QTest::newRow("absolute") << "<type>absolute</type>"
                              << ""
                              << "control"
                              << "controller"
                              << "3";
    // The stored 7 for the about box comes out as 1: the player gets a plain on or off.
    QTest::newRow("locks and wheel") << ""
                                     << "<locked>1</locked><keyboardlocked>1</keyboardlocked><speedwheel>2.5</"
                                        "speedwheel><hideaboutbox>7</hideaboutbox>"
                                     << "control"
                                     << "lockedmouse,lockedkeyboard,speedwheel,hideabout"
                                     << "1,1,2.5,1";
    // Without tiles the size is that of the view itself, the fixture's 320x240, and the tile
    // attributes are left out.
    QTest::newRow("no tiles: the view size") << ""
                                             << "<leveltileenabled>0</leveltileenabled><imageformat>1</imageformat>"
                                             << "input"
                                             << "width,height,fileextension,leveltilesize"
                                             << "320,240,jpg,";
    QTest::newRow("preview none") << ""
                                  << "<preview>none</preview>"
                                  << "input"
                                  << "preview"
                                  << "0";
    // A preview without any resolution has nothing to show, so 0 turns it off even though a kind
    // is chosen.
    QTest::newRow("preview resolution 0") << ""
                                          << "<preview>color</preview><previewresolution>0</previewresolution>"
                                          << "input"
                                          << "preview"
                                          << "0";
    QTest::newRow("colours") << ""
                             << "<backgroundcolor>#336699</backgroundcolor><imagescaling>vertical</imagescaling>"
                             << "view/viewer"
                             << "backgroundcolor,imagescaling"
                             << "0x336699,4";
}

void TstZvXmlVrObject::documentCases()
{
    QFETCH(QString, control);
    QFETCH(QString, settings);
    QFETCH(QString, element);
    QFETCH(QString, names);
    QFETCH(QString, values);
    OutputFixture f;
    OutputFixture::Grid grid;
    // The rows depend on these numbers: the start rows on 3 columns, 1 row and 2 states, the row
    // without tiles on 320x240.
    grid.columns = 3;
    grid.rows = 1;
    grid.states = 2;
    grid.size = QSize(320, 240);
    QVERIFY(f.make(grid, "<control>" + control + "</control>",
                   settings + "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // Follows the path one element at a time. A missing step gives a null element, whose children
    // are null as well, so a single check after the loop is enough.
    QDomElement e = run(f).documentElement();
    for (const QString &name : element.split('/'))
        e = e.firstChildElement(name);
    QVERIFY(!e.isNull());
    QStringList got;
    for (const QString &name : names.split(','))
        got << e.attribute(name);
    QCOMPARE(got.join(','), values);
}

// With repeatlastimage on, a missing view is replaced by the last one found before it, and the
// configuration says so in alias elements instead of writing the picture again.
void TstZvXmlVrObject::aliases()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.rows = 2;
    // With a crop the size is known without the first view, which is missing here.
    QVERIFY(f.make(grid,
                   "<imageprocessing><crop><enable>1</enable><xpos>0</xpos><ypos>0</ypos><width>160</width>"
                   "<height>120</height></crop></imageprocessing>",
                   "<repeatlastimage>1</repeatlastimage><leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // Row 0: 0 missing before anything exists (no alias), 1 exists, 2 missing;
    // row 1: 0 missing, 1 exists, 2 missing.
    for (const QPoint &missing : { QPoint(0, 0), QPoint(2, 0), QPoint(0, 1), QPoint(2, 1) })
        QVERIFY(QFile::remove(f.path(f.sourceName(missing.x(), missing.y(), 0))));
    QDomElement aliases = run(f).documentElement().firstChildElement("input").firstChildElement("aliases");
    QStringList got;
    for (QDomElement a = aliases.firstChildElement("alias"); !a.isNull(); a = a.nextSiblingElement("alias"))
        got << a.attribute("id") + ">" + a.attribute("replace");
    // An id starts with column and row. View 0.0 has nothing before it and gets no alias; 2.0
    // takes 1.0; 0.1 also takes 1.0, so the search carries on across the end of a row; 2.1 takes
    // 1.1, the nearest by then.
    QCOMPARE(got, (QStringList{ "2.0.0.0>1.0.0.0", "0.1.0.0>1.0.0.0", "2.1.0.0>1.1.0.0" }));
    // Tiles of missing views are not listed.
    QVERIFY(f.item->fileList.list("tiles_t0").isEmpty());
    QVERIFY(f.item->fileList.list("tiles_t2").isEmpty());
    // The lists are numbered by column + row * columns: view 1.1 is 1 + 1 * 3 = 4, and it exists.
    QVERIFY(!f.item->fileList.list("tiles_t4").isEmpty());

    // Nothing missing: no element.
    OutputFixture g;
    QVERIFY(g.make(grid, QString(),
                   "<repeatlastimage>1</repeatlastimage><leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    QVERIFY(run(g).documentElement().firstChildElement("input").firstChildElement("aliases").isNull());
}

void TstZvXmlVrObject::startImages_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("missingColumn"); // a view whose source is gone, -1 none
    QTest::addColumn<QStringList>("files");

    const QString start = "<startcolumn>2</startcolumn><startstate>1</startstate>";
    // The file name counts state, row, column, the reverse of the order used for ids: state 1, row
    // 0, column 2 gives "img_1_0_2".
    QTest::newRow("views: the start view's file")
        << start << "<leveltileenabled>0</leveltileenabled><imageformat>1</imageformat>" << -1
        << QStringList{ "images/img_1_0_2.jpg" };
    // Column 2 has no source, so the picture that will be shown is column 1's, and asking early
    // for a file of column 2 would ask for nothing. The format is left at its default here, hence
    // png.
    QTest::newRow("views: a repeated start view names the file it repeats")
        << start << "<leveltileenabled>0</leveltileenabled><repeatlastimage>1</repeatlastimage>" << 2
        << QStringList{ "images/img_1_0_1.png" };
    // Flat index 2 + 1 * 3 columns; the coarsest of the two levels is one tile.
    QTest::newRow("tiles: the coarsest level's tile") << start << "" << -1 << QStringList{ "tiles/c5_l1_0_0.jpg" };
    // The pattern's %s takes the view's flat number, 5. %X and %Y count tiles from 1 where %x and
    // %y count from 0, so the single tile is "1-1", and the 0 in %0L pads the level to two digits.
    QTest::newRow("tiles, own pattern") << start << "<leveltilefilename>t/%s/%0L-%Y-%X.png</leveltilefilename>" << -1
                                        << QStringList{ "t/5/01-1-1.png" };
    // With preloading off the player decides itself what to load first, so the page is given no
    // files at all.
    QTest::newRow("tiles without preload: left to the player")
        << start << "<preloadimages>0</preloadimages>" << -1 << QStringList();
}

// The start view's pictures the page may ask for early are the ones the player asks for first.
void TstZvXmlVrObject::startImages()
{
    QFETCH(QString, control);
    QFETCH(QString, settings);
    QFETCH(int, missingColumn);
    QFETCH(QStringList, files);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.states = 2;
    // The same size as the crop below, so cropping changes no picture and 1000x750 still makes two
    // levels.
    grid.size = QSize(1000, 750);
    // With a crop the size is known whichever view is missing.
    QVERIFY(f.make(grid,
                   "<control>" + control +
                       "</control><imageprocessing><crop><enable>1</enable><xpos>0</xpos><ypos>0</ypos>"
                       "<width>1000</width><height>750</height></crop></imageprocessing>",
                   settings + "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    // Removes the source in state 1, the start state of these rows, so it is the start view itself
    // that is missing.
    if (missingColumn >= 0)
        QVERIFY(QFile::remove(f.path(f.sourceName(missingColumn, 0, 1))));
    QMap<QString, QVariant> values;
    const QDomDocument doc = run(f, &values);
    QCOMPARE(values.value("_zv_start_images").toStringList(), files);
    QVERIFY(!doc.documentElement().firstChildElement("input").isNull());
}

// A project without hotspots still gets both hotspot elements, because their label and polygon
// styles are settings of the player and not of one hotspot.
void TstZvXmlVrObject::hotspotsAlways()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(),
                   "<hotspottext><auto>1</auto><height>99</height><textcolor>#102030,128</textcolor></hotspottext>"
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    const QDomElement root = run(f).documentElement();
    const QDomElement label = root.firstChildElement("qthotspots").firstChildElement("label");
    // With automatic height the stored 99 is ignored and 0 is written.
    QCOMPARE(label.attribute("height"), QStringLiteral("0"));
    // A colour may carry its opacity after a comma: "#102030,128" splits into the colour 0x102030
    // and the alpha 128 / 255, about 0.502.
    QCOMPARE(label.attribute("textcolor"), QStringLiteral("0x102030"));
    QCOMPARE(label.attribute("textalpha").toFloat(), 128.0f / 255.0f);
    const QDomElement hotspots = root.firstChildElement("hotspots");
    QCOMPARE(hotspots.firstChildElement().tagName(), QStringLiteral("label"));
    QCOMPARE(hotspots.firstChildElement("label").attribute("height"), QStringLiteral("0"));
    QVERIFY(!hotspots.firstChildElement("polystyle").isNull());
    // Just the label and the polygon style, and the label first: nothing else may appear when
    // there are no hotspots.
    QCOMPARE(hotspots.childNodes().count(), 2);
}

void TstZvXmlVrObject::pointHotspot()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.states = 2;
    grid.size = QSize(200, 100);
    QVERIFY(f.make(grid,
                   "<hotspots><hotspot><id>p1</id><type>point</type><title>Handle</title><linktype>video</linktype>"
                   "<linksubtype>videovimeo</linksubtype><url>123</url><reusecolumn>1</reusecolumn>"
                   "<reusestate>1</reusestate><vector><x>0.5</x><y>1.25</y><z>-2</z></vector>"
                   "<pointitem><column>3</column><row>0</row><state>1</state><xpos>50</xpos><ypos>25</ypos></pointitem>"
                   "</hotspot><hotspot><id>a1</id><type>area</type></hotspot>"
                   "<hotspot><id>p2</id><type>point</type><linktype>url</linktype></hotspot></hotspots>",
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    const QDomElement hotspots = run(f).documentElement().firstChildElement("hotspots");
    // The first hotspot in the document. Its skin id is chosen from the link's subtype
    // "videovimeo", since the project stores none.
    const QDomElement p1 = hotspots.firstChildElement("hotspot");
    QCOMPARE(p1.attribute("id"), QStringLiteral("p1"));
    QCOMPARE(p1.attribute("skinid"), QStringLiteral("ht_video_vimeo"));
    // Reuse over columns and over states is packed into one number, 5 for the two together. The
    // hotspot p2 reuses nothing and gets 0.
    QCOMPARE(p1.attribute("reuse"), QStringLiteral("5"));
    QCOMPARE(p1.attribute("vector"), QStringLiteral("0.5|1.25|-2"));
    // Only a stored skin id chooses a video service's address.
    QCOMPARE(p1.attribute("url"), QStringLiteral("123"));
    const QDomElement location = p1.firstChildElement("location");
    // The position was stored for column 3 and state 1. As it is reused along both, the location
    // names column 0 and state 0 instead.
    QCOMPARE(location.attribute("column"), QStringLiteral("0"));
    QCOMPARE(location.attribute("row"), QStringLiteral("0"));
    QCOMPARE(location.attribute("state"), QStringLiteral("0"));
    // Positions are written as parts of the picture, so they hold at any size: 50 / 200 = 0.25
    // across and 25 / 100 = 0.25 down.
    QCOMPARE(location.attribute("x").toFloat(), 0.25f);
    QCOMPARE(location.attribute("y").toFloat(), 0.25f);
    // The area hotspot writes nothing; the next point hotspot gets its link type's id.
    const QDomElement p2 = p1.nextSiblingElement();
    QCOMPARE(p2.attribute("id"), QStringLiteral("p2"));
    QCOMPARE(p2.attribute("skinid"), QStringLiteral("ht_url"));
    QCOMPARE(p2.attribute("reuse"), QStringLiteral("0"));
    // Two elements for three hotspots: nothing follows p2, and a1 has left no trace between them.
    QVERIFY(p2.nextSiblingElement().isNull());
}

// A hotspot with colours of its own carries them as attributes; one without must leave them out,
// so that the shared polygon style applies to it.
void TstZvXmlVrObject::polygonHotspot()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.size = QSize(200, 100);
    QVERIFY(f.make(grid,
                   "<hotspots><hotspot><id>poly</id><type>poly</type><usedefaultcolor>0</usedefaultcolor>"
                   "<backgroundcolor>#ff0000,64</backgroundcolor><bordercolor>#00ff00</bordercolor>"
                   "<polyitem><column>0</column><row>0</row><state>0</state>"
                   "<polygons>(0,0)(100,0)(100,50)</polygons><polygons>(20,10)(40,10)</polygons></polyitem>"
                   "</hotspot><hotspot><id>plain</id><type>poly</type></hotspot></hotspots>",
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    const QDomElement hotspots = run(f).documentElement().firstChildElement("hotspots");
    const QDomElement poly = hotspots.firstChildElement("polyhotspot");
    QVERIFY(!poly.hasAttribute("skinid"));
    // Points are divided by the picture's 200x100, joined with ";", and polygons are joined with
    // "|". (100,50) becomes 0.5,0.5 and, in the second polygon, (20,10) becomes 0.1,0.1.
    QCOMPARE(poly.firstChildElement("polygon").attribute("vertices"),
             QStringLiteral("0,0;0.5,0;0.5,0.5|0.1,0.1;0.2,0.1"));
    QCOMPARE(poly.attribute("backgroundcolor"), QStringLiteral("0xff0000"));
    // 64 / 255 written with six digits at most, unlike the longer form in the shared style. A
    // colour without a number after it, as the border's, is fully opaque.
    QCOMPARE(poly.attribute("backgroundalpha"), QStringLiteral("0.25098"));
    QCOMPARE(poly.attribute("borderalpha"), QStringLiteral("1"));
    const QDomElement plain = poly.nextSiblingElement("polyhotspot");
    QVERIFY(!plain.hasAttribute("backgroundcolor"));
    QVERIFY(!plain.hasAttribute("backgroundalpha"));
}

// Four kinds of media in one project: a local picture with its own marker, a remote address, a
// file of an area hotspot and a file that is not there.
void TstZvXmlVrObject::hotspotMedia()
{
    OutputFixture f;
    QVERIFY(
        f.make(OutputFixture::Grid(),
               "<hotspots><hotspot><id>i</id><type>point</type><linktype>image</linktype><url>photos/detail.jpg</url>"
               "<customimage>marks/pin.png</customimage><width>32</width><height>24</height></hotspot>"
               "<hotspot><id>r</id><type>point</type><linktype>image</linktype><url>https://example.invalid/a.jpg</"
               "url></hotspot>"
               "<hotspot><id>m</id><type>area</type><linktype>pdf</linktype><url>docs/manual.pdf</url></hotspot>"
               "<hotspot><id>x</id><type>point</type><linktype>pdf</linktype><url>docs/missing.pdf</url></hotspot>"
               "</hotspots>",
               "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    writeTestFile(f.path("photos/detail.jpg"), "jpeg");
    writeTestFile(f.path("marks/pin.png"), "png");
    writeTestFile(f.path("docs/manual.pdf"), "pdf");
    ZvHtmlObject writer(f.project, f.item, nullptr);
    // The missing file makes the output fail as a whole, but the writer does not stop at it: the
    // configuration is written and the other media are copied, as the checks below show.
    QVERIFY(!writer.createOutput({}));
    QCOMPARE(writer.errors.size(), 1);
    QVERIFY(writer.errors.first().contains("missing.pdf"));

    QDomDocument doc;
    QVERIFY(doc.setContent(readFile(f.out("object.xml"))));
    const QDomElement i = doc.documentElement().firstChildElement("hotspots").firstChildElement("hotspot");
    // Copies go to "media" under their file name alone; the project's subfolder "photos" is not
    // carried over, and the address in the configuration follows the copy.
    QCOMPARE(i.attribute("url"), QStringLiteral("media/detail.jpg"));
    QCOMPARE(readFile(f.out("media/detail.jpg")), QByteArray("jpeg"));
    QCOMPARE(i.attribute("customimage"), QStringLiteral("media/pin.png"));
    QCOMPARE(i.attribute("customimagewidth"), QStringLiteral("32"));
    QCOMPARE(readFile(f.out("media/pin.png")), QByteArray("png"));
    // The remote address stays as it is and needs no copy. The area hotspot writes no element, so
    // its file is checked on disk instead.
    const QDomElement r = i.nextSiblingElement("hotspot");
    QCOMPARE(r.attribute("url"), QStringLiteral("https://example.invalid/a.jpg"));
    // An area hotspot's medium is copied too.
    QCOMPARE(readFile(f.out("media/manual.pdf")), QByteArray("pdf"));
    const QStringList list = f.item->fileList.list(QString());
    QVERIFY(list.contains(f.out("media/detail.jpg")));
    QVERIFY(list.contains(f.out("media/manual.pdf")));
    // A file that could not be copied must stay out of the list, or whoever takes files from the
    // list would look for it in vain.
    QVERIFY(!list.contains(f.out("media/missing.pdf")));
}

void TstZvXmlVrObject::hotspotMediaConfined_data()
{
    // %2: a folder outside the project; %P: the way there from the project folder.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("copied");
    QTest::newRow("inside") << "docs/in.pdf" << true;
    // The three rows that must not be copied reach the same outside file in different ways: by its
    // full path, by "../" steps and through a link that lies inside the project.
    QTest::newRow("absolute path outside") << "%2/out.pdf" << false;
    QTest::newRow("dot-dot escape") << "%P/out.pdf" << false;
    QTest::newRow("link out") << "docs/link.pdf" << false;
}

// Hotspot media and custom markers leave with the output only from the project's folder;
// anything else is skipped with a warning and the configuration names nothing unwritten.
void TstZvXmlVrObject::hotspotMediaConfined()
{
    QFETCH(QString, url);
    QFETCH(bool, copied);
    QTemporaryDir outside;
    const QString away = outside.filePath("away");
    writeTestFile(away + "/out.pdf", "outside");
    OutputFixture f;
    // The way out depends on where the two temporary folders lie, so it is worked out here. The
    // result is a relative path that climbs with "../" and then goes down to "away".
    url.replace("%2", away).replace("%P", QDir(f.dir.path()).relativeFilePath(away));
    // The marker uses the same path as the medium with ".png" for ".pdf". Each row thus tests both
    // ways a file can be named, and so the files and links below come in pairs.
    QVERIFY(f.make(OutputFixture::Grid(),
                   "<hotspots><hotspot><id>h</id><type>point</type><linktype>pdf</linktype><url>" + url +
                       "</url><customimage>" + QString(url).replace(".pdf", ".png") +
                       "</customimage></hotspot></hotspots>",
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    writeTestFile(f.path("docs/in.pdf"), "inside");
    writeTestFile(f.path("docs/in.png"), "inside");
    writeTestFile(away + "/out.png", "outside");
    // QFile::link makes no folders, so "docs" has to exist already; the files written above see to
    // that.
    QVERIFY(QFile::link(away + "/out.pdf", f.path("docs/link.pdf")));
    QVERIFY(QFile::link(away + "/out.png", f.path("docs/link.png")));
    ZvHtmlObject writer(f.project, f.item, nullptr);
    // Leaving a file out is not a failure: the output succeeds with no errors and says so in the
    // warnings alone.
    QVERIFY(writer.createOutput({}));
    QVERIFY2(writer.errors.isEmpty(), qPrintable(writer.errors.join('\n')));
    QDomDocument doc;
    QVERIFY(doc.setContent(readFile(f.out("object.xml"))));
    const QDomElement h = doc.documentElement().firstChildElement("hotspots").firstChildElement("hotspot");
    const QString name = QFileInfo(url).fileName();
    if (copied) {
        QVERIFY(writer.warnings.isEmpty());
        QCOMPARE(h.attribute("url"), "media/" + name);
        QCOMPARE(readFile(f.out("media/" + name)), QByteArray("inside"));
        QCOMPARE(h.attribute("customimage"), "media/" + QString(name).replace(".pdf", ".png"));
        return;
    }
    // One warning for the medium and one for the marker, the medium's first.
    QCOMPARE(writer.warnings.size(), 2);
    QVERIFY2(writer.warnings.first().contains(name), qPrintable(writer.warnings.join('\n')));
    QVERIFY(h.attribute("url").isEmpty());
    QVERIFY(!h.hasAttribute("customimage"));
    // The folder is not made either when there is nothing to put into it.
    QVERIFY(!QFileInfo::exists(f.out("media")));
}

// The stored skin id selects the service, and the hotspot's "abc" is set into that service's
// address as the video's name. The ids are compared with case, so "ht_video_YouTube" matches no
// service and "abc" stays, as it does for a plain file.
void TstZvXmlVrObject::videoServices_data()
{
    QTest::addColumn<QString>("skinId");
    QTest::addColumn<QString>("url");
    QTest::newRow("youtube") << "ht_video_youtube"
                             << "https://www.youtube.com/embed/abc?autoplay=true";
    QTest::newRow("vimeo") << "ht_video_vimeo"
                           << "https://player.vimeo.com/video/abc?autoplay=true";
    QTest::newRow("case-sensitive") << "ht_video_YouTube"
                                    << "abc";
    QTest::newRow("file") << "ht_video_file"
                          << "abc";
}

// The skin id is stored in the project here. In pointHotspot() it is derived from the link type,
// and there the address stays as typed.
void TstZvXmlVrObject::videoServices()
{
    QFETCH(QString, skinId);
    QFETCH(QString, url);
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(),
                   "<hotspots><hotspot><id>v</id><type>point</type><linktype>video</linktype><url>abc</url><skinid>" +
                       skinId + "</skinid></hotspot></hotspots>",
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    QCOMPARE(run(f).documentElement().firstChildElement("hotspots").firstChildElement("hotspot").attribute("url"), url);
}

void TstZvXmlVrObject::translationsAndCustomProperties()
{
    // The project's catalogues and custom properties reach the player's configuration.
    OutputFixture f;
    // The catalogues are put in place before the project is made, so they are there whenever it
    // looks for them.
    QVERIFY(QDir().mkpath(f.path("translations")));
    // A gettext catalogue starts with an entry for the empty text, whose translation holds the
    // headers. The doubled backslash puts a literal \n into the file, as the format asks, while
    // the plain ones end lines.
    const QByteArray header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    // The template holds the text without a translation, and the German file holds the same text
    // with one.
    for (const auto &file :
         { qMakePair(QString("project.pot"), QByteArray("")), qMakePair(QString("de.po"), QByteArray("Krone")) }) {
        QFile out(f.path("translations/" + file.first));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(header + "msgid \"Crown\"\nmsgstr \"" + file.second + "\"\n");
    }
    QVERIFY(f.make(OutputFixture::Grid(),
                   "<projectsettings><language>en</language>"
                   "<translationsavailable><value id=\"de.po\">de</value></translationsavailable>"
                   "<translationsnames><value id=\"de.po\">Deutsch</value></translationsnames></projectsettings>"
                   "<customproperty><variablename>rating</variablename><type>number</type>"
                   "<propertytype>userdata</propertytype><defaultvalue>5</defaultvalue></customproperty>",
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    const QDomElement root = run(f).documentElement();
    const QDomElement translations = root.firstChildElement("translations");
    // The text in the project's language is the key, and its list has one entry for the one
    // language, "de". The project's own language "en" is named apart and not listed among the
    // translations.
    QCOMPARE(translations.firstChildElement("json").text(),
             QString("{\"languages\":[\"de\"],\"projectLanguage\":\"en\",\"translations\":{\"Crown\":[\"Krone\"]}}"));
    // The catalogue's file name "de.po" is the id that ties the two settings together: one gives
    // the code "de", the other the name "Deutsch".
    const QDomElement language = translations.firstChildElement("projecttranslation");
    QCOMPARE(language.attribute("langcode"), QString("de"));
    QCOMPARE(language.attribute("langname"), QString("Deutsch"));
    QCOMPARE(root.firstChildElement("customproperty").attribute("variablename"), QString("rating"));
}

QTEST_MAIN(TstZvXmlVrObject)
#include "tst_zvxmlvrobject.moc"
