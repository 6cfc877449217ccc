// The media player and seek bar generators as exact lines: creation and loading, online video
// players, activity, CSS and the seek bar's playhead, colours, connection and events.
#include "support/elementtestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skinscript/elements/jsskinelementseekbar.h"
#include "skinscript/elements/jsskinelementvideo.h"

#include <QtTest>

#include <functional>

using VideoSetup = std::function<void(SkinElementVideo *)>;
// Test data columns keep their values through Qt's meta-type system, and this makes the
// std::function alias known to it for addColumn<VideoSetup> and QFETCH. The macro specialises a Qt
// template, so it has to stay in the global namespace, outside the anonymous one below.
Q_DECLARE_METATYPE(VideoSetup)

namespace {

// Builds an action for the element with the given trigger and appends it to the element's own
// list. Callers do this before they create the generator, so that the action is part of the skin
// being generated.
void addAction(const QSharedPointer<SkinElement> &element, SkinElementActionSource source)
{
    auto action = QSharedPointer<SkinElementAction>::create(element);
    action->actionSource = source;
    element->actions.append(action);
}

// The default id "v" is what puts me._v and me._v__vid into the expected lines, so changing it
// breaks most expectations. The result has the base type; callers use as<SkinElementVideo> to
// reach the media settings.
QSharedPointer<SkinElement> video(const QSharedPointer<Skin> &skin, const QString &id = QStringLiteral("v"))
{
    return addNew<SkinElementVideo>(skin, skin->root, id);
}

// The link to the player is plain text: media has to equal the id of a video element for the two
// to be matched. Nothing is checked here, so a bar may name a player that does not exist.
QSharedPointer<SkinElement> seekbar(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                    const QString &id, const QString &media)
{
    auto bar = addNew<SkinElementSeekbar>(skin, parent, id);
    as<SkinElementSeekbar>(bar)->mediaElement = media;
    return bar;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and feeds a slot from the one with
// the same name plus _data, once per row. Each test builds its own skin and generator, so no test
// depends on what another left behind.
class TestJsSkinElementMedia : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so the placeholders are in place for all
    // of them.
    void initTestCase() { installPlaceholders(); }

    void fileElement();
    void preview();
    void sources_data();
    void sources();
    void online_data();
    void online();
    void youtubeApi();
    void wiring_data();
    void wiring();
    void isActive();

    void playhead_data();
    void playhead();
    void seekbarWithoutPlayhead();
    void seekbarColours_data();
    void seekbarColours();
    void seekbarCode();

    void hostileTexts();
};

// A file element with two seek bars in breadth-first order, a poster and muting: the whole
// creation code after the base div.
void TestJsSkinElementMedia::fileElement()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    // This bar is created before "top bar" but sits one level deeper, inside the box. The expected
    // code still pushes 'top bar' first, which shows that depth in the tree decides before
    // creation order.
    seekbar(skin, box, QStringLiteral("deep bar"), QStringLiteral("Clip"));
    auto v = video(skin, QStringLiteral("Clip"));
    seekbar(skin, skin->root, QStringLiteral("top bar"), QStringLiteral("Clip"));
    // Differs from the player's id only in the case of one letter. No push line is expected for
    // it, so ids are matched case-sensitively.
    seekbar(skin, skin->root, QStringLiteral("other case"), QStringLiteral("clip"));
    auto *e = as<SkinElementVideo>(v);
    // For a file, the directory is dropped, the space is percent-encoded and the result is put
    // under media/: "/clips/My Clip.mp4" becomes media/My%20Clip.mp4. The poster below is treated
    // the same way.
    e->fileOrUrl = QStringLiteral("/clips/My Clip.mp4");
    e->posterFile = QStringLiteral("/img/poster one.jpg");
    // Muting shows up in three expected lines: the muted property, a volume of 0.0 on the element,
    // and a changeVolume call after the element is registered with the player.
    e->muted = true;
    e->loop = true;
    GeneratorRun run(skin);
    auto *js = static_cast<JsSkinElementVideo *>(run.js(v));
    const QStringList lines = js->getInitCreateCode();
    // The generated zvInitMedia can run repeatedly: it empties the div and pauses the earlier
    // video before it does anything else. An empty media string marks the element as not loaded
    // and returns; otherwise a new video element is built, registered and its source remembered.
    // The seek bars are notified on both paths, so they can drop or renew their connection. The
    // autoplay line appears although the test does not set it, because autoplay is on by default.
    const QStringList expected{
        "el=me._clip=document.createElement('div');",
        "me._clip.seekbars = [];",
        "me._clip.seekbars.push('top bar');",
        "me._clip.seekbars.push('deep bar');",
        "me._clip.zvInitMedia = function(media) {",
        "\tvar notifySeekbars = function() {",
        "\t\tfor (var i = 0; i < me._clip.seekbars.length; i++) {",
        "\t\t\tvar seekbar = me.findElements(me._clip.seekbars[i]);",
        "\t\t\tif (seekbar.length > 0) seekbar[0].zvConnectToMediaEl();",
        "\t\t}",
        "\t}",
        "\twhile (me._clip.hasChildNodes()) {",
        "\t\tme._clip.removeChild(me._clip.lastChild);",
        "\t}",
        "\tif (me._clip__vid) {",
        "\t\tme._clip__vid.pause();",
        "\t}",
        "\tif(media == '') {",
        "\t\tnotifySeekbars();",
        "\t\tif (me._clip.zvVideoNotLoaded == false && me._clip.zvDeactivate && player.isPlaying('clip')) { "
        "me._clip.zvDeactivate(); }",
        "\t\tme._clip.zvVideoNotLoaded = true;",
        "\tvar mediaObj = player.getMediaObject('clip');",
        "\tif (mediaObj) {",
        "\t\tmediaObj.autoplay = false;",
        "\t}",
        "\t\treturn;",
        "\t}",
        "\tme._clip.zvVideoNotLoaded = false;",
        "\tme._clip__vid=document.createElement('video');",
        "\tme._clip__vid.className='zvskin zvskin_video';",
        "\tme._clip__vid.setAttribute('width', '100%');",
        "\tme._clip__vid.setAttribute('height', '100%');",
        "\tme._clip__vid.setAttribute('crossOrigin', 'anonymous');",
        "\tme._clip__vid.setAttribute('controlsList', 'nodownload');",
        "\tme._clip__vid.oncontextmenu = function() { return false; };",
        "\tme._clip__vid.setAttribute('autoplay', '');",
        "\tme._clip__vid.setAttribute('loop', '');",
        "\tme._clip__vid.muted = true;",
        "\tme._clip__vid.volume = 0.0;",
        "\tme._clip__source=document.createElement('source');",
        "\tme._clip__vid.setAttribute('poster', 'media\\/poster%20one.jpg');",
        "\tme._clip__source.setAttribute('src', media);",
        "\tme._clip__vid.setAttribute('playsinline', 'playsinline');",
        "\tme._clip__vid.style.cssText = ';';",
        "\tme._clip__vid.style.outline = 'none';",
        "\tme._clip__vid.appendChild(me._clip__source);",
        "\tme._clip.appendChild(me._clip__vid);",
        "\tvar videoEl = player.registerVideoElement('Clip', me._clip__vid);",
        "\tplayer.changeVolume('Clip', 0.0);",
        "\tnotifySeekbars();",
        "\tme._clip.zvVideoSource = media;",
        "}"
    };
    // Compares the complete list, so an extra line, another order or a changed tab fails as well.
    QCOMPARE(lines, expected);
    // The member holds the plain address. The escaped slash seen in the next check is added when
    // the address is written into a JavaScript literal.
    QCOMPARE(js->mediaSource, QStringLiteral("media/My%20Clip.mp4"));
    js->getEvents();
    QCOMPARE(js->eventCode.value(QStringLiteral("_lateinit")),
             QStringList{ "me._clip.zvInitMedia('media\\/My%20Clip.mp4');" });
    // The placeholder background belongs to preview mode and must not leak into normal output;
    // preview() checks the opposite case.
    QVERIFY(!js->getCssProperties().contains(QStringLiteral("background-image")));
    // An empty result from nodeCheck is the passing one. The exact lines above cover the creation
    // code; this also runs the rest of the init code and the activity function through the check.
    QCOMPARE(nodeCheck(joined(js->getInitCode() + js->getIsActiveCode()), true), QString());
}

// In preview mode the player is replaced by a background image. The element has a file and a
// matching seek bar, yet neither may appear in the generated code.
void TestJsSkinElementMedia::preview()
{
    QSharedPointer<Skin> skin = newSkin();
    auto v = video(skin);
    as<SkinElementVideo>(v)->fileOrUrl = QStringLiteral("a.mp4");
    seekbar(skin, skin->root, QStringLiteral("bar"), QStringLiteral("v"));
    GeneratorRun run(skin, true);
    auto *js = static_cast<JsSkinElementVideo *>(run.js(v));
    // The function is generated empty rather than left out, because the late init code checked
    // below still calls it. The list is complete, so there is no seekbars array either.
    QCOMPARE(js->getInitCreateCode(),
             (QStringList{ "el=me._v=document.createElement('div');", "me._v.zvInitMedia = function() {};" }));
    // The file name is set to a.mp4, but preview leaves the source empty, and the late init call
    // therefore passes an empty string.
    QVERIFY(js->mediaSource.isEmpty());
    js->getEvents();
    QCOMPARE(js->eventCode.value(QStringLiteral("_lateinit")), QStringList{ "me._v.zvInitMedia('');" });
    const QMap<QString, QString> css = js->getCssProperties();
    QCOMPARE(css.value(QStringLiteral("background-color")), QStringLiteral("white"));
    QCOMPARE(css.value(QStringLiteral("background-image")), QStringLiteral("url(\"media/skin_video_bg.png\")"));
    QCOMPARE(css.value(QStringLiteral("background-repeat")), QStringLiteral("repeat"));
}

// Each row changes a fresh video element and gives the plain source, the late init code and the
// poster line. An empty poster column means that no poster line may be generated at all.
void TestJsSkinElementMedia::sources_data()
{
    QTest::addColumn<VideoSetup>("setup");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("lateInit");
    QTest::addColumn<QString>("poster");
    // The setup does nothing, so this row also fixes the defaults: the type is a file, and an
    // empty name still yields the bare media/ prefix.
    QTest::newRow("file without a name") << VideoSetup([](SkinElementVideo *) {}) << "media/"
                                         << QStringList{ "me._v.zvInitMedia('media\\/');" } << QString();
    // A URL gets no prefix, so an empty one stays empty, unlike the empty file name above.
    QTest::newRow("url empty") << VideoSetup([](SkinElementVideo *e) { e->videoType = ElementVideoTypeUrl; }) << ""
                               << QStringList{ "me._v.zvInitMedia('');" } << QString();
    // A URL is taken as it is: the space and the ampersand are not encoded and the directory is
    // kept. In the literal, slashes and single quotes are escaped, so y='2' becomes y=\'2\'. The
    // poster is recognised as a URL too and gets no media/ prefix.
    QTest::newRow("url with poster") << VideoSetup([](SkinElementVideo *e) {
        e->videoType = ElementVideoTypeUrl;
        e->fileOrUrl = QStringLiteral("https://h/a b.mp4?x=1&y='2'");
        e->posterFile = QStringLiteral("https://h/p.jpg");
    }) << "https://h/a b.mp4?x=1&y='2'"
                                     << QStringList{ "me._v.zvInitMedia('https:\\/\\/h\\/a b.mp4?x=1&y=\\'2\\'');" }
                                     << "\tme._v__vid.setAttribute('poster', 'https:\\/\\/h\\/p.jpg');";
    // An element that starts fully transparent does not load its media. The late init code stores
    // the source and sets zvVideoNotLoaded instead, so the address is kept on the element for
    // later use.
    QTest::newRow("alpha 0 stores") << VideoSetup([](SkinElementVideo *e) {
        e->fileOrUrl = QStringLiteral("c.webm");
        e->alpha = 0.0f;
    }) << "media/c.webm" << QStringList{ "me._v.zvVideoSource = 'media\\/c.webm';", "me._v.zvVideoNotLoaded = true;" }
                                    << QString();
    // The counterpart to the row above: any small opacity such as 0.01 is enough to load at once,
    // so the limit lies at zero and not at some visible threshold.
    QTest::newRow("alpha 0.01 loads") << VideoSetup([](SkinElementVideo *e) {
        e->fileOrUrl = QStringLiteral("c.webm");
        e->alpha = 0.01f;
    }) << "media/c.webm" << QStringList{ "me._v.zvInitMedia('media\\/c.webm');" }
                                      << QString();
    // Being hidden has the same effect as alpha 0, even though alpha keeps its default here.
    QTest::newRow("hidden stores") << VideoSetup([](SkinElementVideo *e) {
        e->fileOrUrl = QStringLiteral("c.webm");
        e->visible = false;
    }) << "media/c.webm" << QStringList{ "me._v.zvVideoSource = 'media\\/c.webm';", "me._v.zvVideoNotLoaded = true;" }
                                   << QString();
    // The id is passed on whole, including the &t=42 suffix, which the generated code splits off
    // at run time (see online_data). The file name is set as well to show that it has no effect
    // for this type.
    QTest::newRow("youtube id") << VideoSetup([](SkinElementVideo *e) {
        e->videoType = ElementVideoTypeYoutube;
        e->videoId = QStringLiteral("abc123&t=42");
        e->fileOrUrl = QStringLiteral("ignored.mp4");
    }) << "abc123&t=42" << QStringList{ "me._v.zvInitMedia('abc123&t=42');" }
                                << QString();
}

void TestJsSkinElementMedia::sources()
{
    QFETCH(VideoSetup, setup);
    QFETCH(QString, source);
    QFETCH(QStringList, lateInit);
    QFETCH(QString, poster);
    QSharedPointer<Skin> skin = newSkin();
    auto v = video(skin);
    auto *e = as<SkinElementVideo>(v);
    // Autoplay is on by default and would put an 'autoplay' line into the output, which the check
    // for absent attributes below rejects. It is set before setup() so that a row could still
    // override it.
    e->autoplay = false;
    setup(e);
    GeneratorRun run(skin);
    auto *js = static_cast<JsSkinElementVideo *>(run.js(v));
    const QStringList lines = js->getInitCreateCode();
    QCOMPARE(js->mediaSource, source);
    js->getEvents();
    QCOMPARE(js->eventCode.value(QStringLiteral("_lateinit")), lateInit);
    // Gathers every line that mentions the poster instead of looking for one. That way a surplus
    // line fails too, and a row without a poster must give an empty list.
    QStringList posters;
    for (const QString &line : lines)
        if (line.contains(QLatin1String("'poster'")))
            posters << line;
    QCOMPARE(posters, poster.isEmpty() ? QStringList() : QStringList{ poster });
    // Attribute lines of settings that are off leave no trace.
    for (const char *attribute : { "'autoplay'", "'controls'", "'loop'", ".muted" })
        if (e->videoType == ElementVideoTypeFile || e->videoType == ElementVideoTypeUrl)
            QVERIFY2(!joined(lines).contains(QLatin1String(attribute)), attribute);
    // The late init code is appended to the creation code so that the address literals, with their
    // escaped quotes, are checked as well.
    QCOMPARE(nodeCheck(joined(lines + js->eventCode.value(QStringLiteral("_lateinit"))), true), QString());
}

// The address column lists lines that have to be present, so a row can name just those that its
// settings change. The style column is one complete line.
void TestJsSkinElementMedia::online_data()
{
    QTest::addColumn<VideoSetup>("setup");
    QTest::addColumn<QStringList>("address");
    QTest::addColumn<QString>("style");
    // With media 'abc123&t=42' the ampersand is at index 6, and the slice from index 8 skips "&t"
    // and leaves "=42". The time parameter becomes 'start=42&' and the id 'abc123', so the address
    // ends in abc123?start=42&autoplay=1 and so on.
    QTest::newRow("youtube start")
        << VideoSetup([](SkinElementVideo *e) {
               e->videoType = ElementVideoTypeYoutube;
               e->videoId = QStringLiteral("abc123&t=42");
           })
        << QStringList{ "\tvar zvYoutubeMedia = media;",
                        "\tvar zvTimeParam = '';",
                        "\tif (zvYoutubeMedia.indexOf('&') != -1) {",
                        "\t\tzvTimeParam = 'start' + media.slice(zvYoutubeMedia.indexOf('&') + 2) + '&';",
                        "\t\tzvYoutubeMedia = zvYoutubeMedia.slice(0, zvYoutubeMedia.indexOf('&'));",
                        "\t}",
                        "\tvar zvVideoParams = '?' + zvTimeParam + 'autoplay=1&controls=0&loop=0&enablejsapi=0&rel=0';",
                        "\tvar zvVideoUrl = 'https://www.youtube.com/embed/' + zvYoutubeMedia + zvVideoParams;" }
        << "\tme._v__vid.style.cssText = 'border:none; ; ;';";
    // The switches are written as 1 or 0, here the reverse of the row above for autoplay, controls
    // and loop. A permeable element adds pointer-events:none to the frame, and the inner CSS comes
    // last in the style; when unset, both leave empty slots between the semicolons.
    QTest::newRow("youtube controls loop") << VideoSetup([](SkinElementVideo *e) {
        e->videoType = ElementVideoTypeYoutube;
        e->autoplay = false;
        e->videoControls = true;
        e->loop = true;
        e->permeable = true;
        e->cssStylesInner = QStringLiteral("opacity: 0.5");
    }) << QStringList{ "\tvar zvVideoParams = '?' + zvTimeParam + 'autoplay=0&controls=1&loop=1&enablejsapi=0&rel=0';" }
                                           << "\tme._v__vid.style.cssText = 'border:none; pointer-events:none;; "
                                              "opacity: 0.5;';";
    // In '76979871#t=30s' the hash is at index 8, so the id is the first eight characters and
    // '#t=30s' is set aside. It is appended after the query, since a fragment has to come last in
    // an address. Controls are switched on here but add nothing to the parameters.
    QTest::newRow("vimeo fragment")
        << VideoSetup([](SkinElementVideo *e) {
               e->videoType = ElementVideoTypeVimeo;
               e->videoId = QStringLiteral("76979871#t=30s");
               e->loop = true;
               e->videoControls = true;
           })
        << QStringList{ "\tvar zvVimeoMedia = media;",
                        "\tvar zvTimeParam = '';",
                        "\tif (zvVimeoMedia.indexOf('#') != -1) {",
                        "\t\tzvTimeParam = media.slice(zvVimeoMedia.indexOf('#'));",
                        "\t\tzvVimeoMedia = zvVimeoMedia.slice(0, zvVimeoMedia.indexOf('#'));",
                        "\t}",
                        "\tvar zvVideoParams = '?autoplay=1&loop=1&rel=0';",
                        "\tvar zvVideoUrl = 'https://player.vimeo.com/video/' + zvVimeoMedia + zvVideoParams + "
                        "zvTimeParam;" }
        << "\tme._v__vid.style.cssText = 'border:none; ; ;';";
}

void TestJsSkinElementMedia::online()
{
    QFETCH(VideoSetup, setup);
    QFETCH(QStringList, address);
    QFETCH(QString, style);
    QSharedPointer<Skin> skin = newSkin();
    auto v = video(skin);
    setup(as<SkinElementVideo>(v));
    GeneratorRun run(skin);
    auto *js = static_cast<JsSkinElementVideo *>(run.js(v));
    const QStringList lines = js->getInitCreateCode();
    // Each line is looked up on its own, so its presence is tested but not its position.
    for (const QString &line : address)
        QVERIFY2(lines.contains(line), qPrintable(line));
    QVERIFY(lines.contains(style));
    // The two checks on the ready callback compare against this flag: the lines must exist for
    // YouTube and must be missing for Vimeo.
    const bool youtube = as<SkinElementVideo>(v)->videoType == ElementVideoTypeYoutube;
    // No API need: no player object and no frame id; HTML5-only lines stay out.
    for (const char *absent :
         { "YT.Player", "Vimeo.Player", "__vid.id", "__vid.pause", "getMediaObject", "registerVideoElement" })
        QVERIFY2(!joined(lines).contains(QLatin1String(absent)), absent);
    // Even without a need for the API, a YouTube element gets a ready callback. It does nothing
    // but record on the skin that the API has been loaded.
    QCOMPARE(
        lines.contains(QStringLiteral("\tme._v.zvYoutubeApiReady = function() { skin.zvYoutubeApiLoaded = true;}")),
        youtube);
    QCOMPARE(lines.contains(QStringLiteral(
                 "\tif (skin.zvYoutubeApiLoaded && skin.zvYoutubeApiLoaded == true) {me._v.zvYoutubeApiReady();}")),
             youtube);
    // No action was added, so generating the element must not request the YouTube API;
    // youtubeApi() covers the case where it does.
    QVERIFY(!run.generator->youtubeFlag);
    // The qualified call bypasses the override and asks the base class directly. Without a player
    // object there is no playback state to read, so an online video has to fall back to the
    // general activity code.
    QCOMPARE(js->getIsActiveCode(), js->JsSkinElementResizable::getIsActiveCode());
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

// An action that needs the API: the frame gets its own id and the player is built on it.
void TestJsSkinElementMedia::youtubeApi()
{
    QSharedPointer<Skin> skin = newSkin();
    auto v = video(skin);
    auto *e = as<SkinElementVideo>(v);
    e->videoType = ElementVideoTypeYoutube;
    e->videoId = QStringLiteral("abc123");
    // A single action on the end of the media is enough to switch the output from a plain frame to
    // one controlled through the API.
    addAction(v, ActionSourceMediaEnded);
    GeneratorRun run(skin);
    const QStringList lines = run.js(v)->getInitCreateCode();
    QVERIFY(run.generator->youtubeFlag);
    // Compared with the rows in online_data, enablejsapi changes from 0 to 1; YouTube frames
    // accept script control only with this parameter.
    QVERIFY(lines.contains(
        "\tvar zvVideoParams = '?' + zvTimeParam + 'autoplay=1&controls=0&loop=0&enablejsapi=1&rel=0';"));
    // The frame id comes from a counter on the skin: the first load gives v_youtube_1, the next
    // v_youtube_2, so reloading or having several players does not repeat an id. In the state
    // handler, 0 calls zvMediaEnded and then zvDeactivate, 1 calls zvActivate, and 2 calls
    // zvDeactivate. The last line runs the ready callback at once when the API was loaded earlier.
    const QStringList expected{
        "\tvar zvYoutubeFrameId = 'v_youtube_' + (skin.zvYoutubeFrames = (skin.zvYoutubeFrames || 0) + 1);",
        "\tme._v__vid.id = zvYoutubeFrameId;", "\tme._v.zvYoutubeApiReady = function() {",
        "\t\tme._v.zvApiPlayerType = 'youtube';", "\t\tme._v.zvApiPlayerReady = false;",
        "\t\tme._v.zvApiPlayer = new YT.Player(zvYoutubeFrameId, {", "\t\t\tevents: {",
        "\t\t\t\t'onReady': function(event) {", "\t\t\t\t\tme._v.zvApiPlayerReady = true;", "\t\t\t\t},",
        "\t\t\t\t'onStateChange': function(event) {", "\t\t\t\t\tif (event.data == 0 && me._v.zvMediaEnded) {",
        "\t\t\t\t\t\tme._v.zvMediaEnded();", "\t\t\t\t\t}", "\t\t\t\t\tif (event.data == 1 && me._v.zvActivate) {",
        "\t\t\t\t\t\tme._v.zvActivate();", "\t\t\t\t\t}",
        "\t\t\t\t\tif ((event.data == 0 || event.data == 2) && me._v.zvDeactivate) {",
        "\t\t\t\t\t\tme._v.zvDeactivate();", "\t\t\t\t\t}", "\t\t\t\t}", "\t\t\t}", "\t\t});", "\t}",
        // The media-ended block stays empty: the state handler calls the function.
        "\tif (me._v.zvMediaEnded) {", "\t}", "\tme._v.zvVideoSource = media;",
        "\tif (skin.zvYoutubeApiLoaded && skin.zvYoutubeApiLoaded == true) {me._v.zvYoutubeApiReady();}", "}"
    };
    // Takes everything from the first expected line to the end of the code, so nothing may follow
    // the closing brace.
    QCOMPARE(lines.mid(lines.indexOf(expected.first())), expected);
    // YouTube's script calls a global function of this name once it has loaded, so the whole skin
    // has to define it and not just the element.
    QVERIFY(joined(run.generator->getCode()).contains(QLatin1String("function onYouTubeIframeAPIReady() {")));
}

// Maps a player type and its action triggers to the event code expected in the creation function.
// The enums are stored as int, and an empty list means that no listener block may appear.
void TestJsSkinElementMedia::wiring_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<QStringList>("expected");
    // One activate action brings in both the activate and the deactivate block, as the two are
    // wired as a pair. The deactivate handler listens to 'ended' as well as 'pause', so playing to
    // the end also counts as becoming inactive.
    QTest::newRow("file activate") << int(ElementVideoTypeFile) << QList<int>{ ActionSourceActivate }
                                   << QStringList{ "\tif (me._v.zvActivate) {",
                                                   "\t\tme._v__vid.addEventListener('play', me._v.zvActivate);",
                                                   "\t}",
                                                   "\tif (me._v.zvDeactivate) {",
                                                   "\t\tme._v__vid.addEventListener('ended', me._v.zvDeactivate);",
                                                   "\t\tme._v__vid.addEventListener('pause', me._v.zvDeactivate);",
                                                   "\t}" };
    // The media-ended trigger is independent of that pair: it produces its own listener and no
    // activate or deactivate block.
    QTest::newRow("url ended") << int(ElementVideoTypeUrl) << QList<int>{ ActionSourceMediaEnded }
                               << QStringList{ "\tif (me._v.zvMediaEnded) {",
                                               "\t\tme._v__vid.addEventListener('ended', me._v.zvMediaEnded);", "\t}" };
    // Here the deactivate action alone brings in the pair. The Vimeo player object has to be
    // created before the first listener, because the listeners are attached to it and not to the
    // frame.
    QTest::newRow("vimeo both") << int(ElementVideoTypeVimeo)
                                << QList<int>{ ActionSourceDeactivate, ActionSourceMediaEnded }
                                << QStringList{ "\tme._v.zvApiPlayerType = 'vimeo';",
                                                "\tme._v.zvApiPlayer = new Vimeo.Player(me._v__vid);",
                                                "\tif (me._v.zvActivate) {",
                                                "\t\tme._v.zvApiPlayer.on('play', me._v.zvActivate);",
                                                "\t}",
                                                "\tif (me._v.zvDeactivate) {",
                                                "\t\tme._v.zvApiPlayer.on('pause', me._v.zvDeactivate);",
                                                "\t\tme._v.zvApiPlayer.on('ended', me._v.zvDeactivate);",
                                                "\t}",
                                                "\tif (me._v.zvMediaEnded) {",
                                                "\t\tme._v.zvApiPlayer.on('ended', me._v.zvMediaEnded);",
                                                "\t}" };
    // YouTube needs no listener blocks of this kind, since its state handler already calls
    // zvActivate and zvDeactivate.
    QTest::newRow("youtube activate") << int(ElementVideoTypeYoutube) << QList<int>{ ActionSourceActivate }
                                      << QStringList();
    // A click has nothing to do with playback, so it must not cause any media listeners.
    QTest::newRow("file click") << int(ElementVideoTypeFile) << QList<int>{ ActionSourceClick } << QStringList();
}

void TestJsSkinElementMedia::wiring()
{
    QFETCH(int, type);
    QFETCH(QList<int>, sources);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto v = video(skin);
    as<SkinElementVideo>(v)->videoType = SkinElementVideoType(type);
    for (int source : sources)
        addAction(v, SkinElementActionSource(source));
    GeneratorRun run(skin);
    const QStringList lines = run.js(v)->getInitCreateCode();
    // This line comes directly after the wiring code and serves as the end mark for the slice
    // below.
    const qsizetype end = lines.indexOf(QStringLiteral("\tme._v.zvVideoSource = media;"));
    if (expected.isEmpty()) {
        QVERIFY(!lines.contains(QStringLiteral("\tif (me._v.zvActivate) {")));
        QVERIFY(!lines.contains(QStringLiteral("\tif (me._v.zvMediaEnded) {")));
    } else {
        const qsizetype from = lines.indexOf(expected.first());
        // indexOf returns -1 for a missing line, so this also stops the test before the slice is
        // taken from a wrong position.
        QVERIFY(from > 0);
        // The slice covers everything up to the end mark, so an additional listener block fails
        // the comparison.
        QCOMPARE(lines.mid(from, end - from), expected);
    }
    // Media elements report activity from playback, never from the generic check.
    run.js(v)->getActivationEvents();
    // value() gives an empty list for an unknown key, so it does not matter whether the entry is
    // absent or empty.
    QVERIFY(run.js(v)->eventCode.value(QStringLiteral("configloaded")).isEmpty());
}

void TestJsSkinElementMedia::isActive()
{
    QSharedPointer<Skin> skin = newSkin();
    auto v = video(skin);
    // The element is left at its defaults and is therefore a file player. Its video element is
    // created in zvInitMedia, so the generated function has to test for null first and report
    // false until something has been loaded.
    GeneratorRun run(skin);
    QCOMPARE(run.js(v)->getIsActiveCode(),
             (QStringList{ "me._v.zvIsActive=function() {", "\tif (me._v__vid != null) {",
                           "\t\treturn (me._v__vid.paused == false && me._v__vid.ended == false);", "\t} else {",
                           "\t\treturn false;", "\t}", "}" }));
}

// A size of 0 makes the playhead as high as the bar. From that size follow left = radius - size /
// 2, top = (height - size) / 2 and a border radius of size / 2, which gives a circle.
void TestJsSkinElementMedia::playhead_data()
{
    QTest::addColumn<float>("height");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");
    // Size 10 is taken from the bar: left is 3 - 5 = -2, top is 0 and the border radius is 5.
    QTest::newRow("bar 10, radius 3") << 10.0f << 3 << 0
                                      << QStringList{ "var hs_playhead = 'height: 10px;';",
                                                      "hs_playhead += 'width: 10px;';",
                                                      "hs_playhead += 'border: 0px;';",
                                                      "hs_playhead += 'position: absolute;';",
                                                      "hs_playhead += 'left: -2px;';",
                                                      "hs_playhead += 'top: 0px;';",
                                                      "hs_playhead += 'border-radius: 5px;';",
                                                      "hs_playhead += cssPrefix + 'border-radius: 5px;';",
                                                      "hs_playhead += 'background-color: rgba(255,0,0,1);';" };
    // A playhead larger than the bar sticks out evenly: left is 3 - 10 = -7 and top is (8 - 20) /
    // 2 = -6.
    QTest::newRow("size 20 on bar 8") << 8.0f << 3 << 20
                                      << QStringList{ "var hs_playhead = 'height: 20px;';",
                                                      "hs_playhead += 'width: 20px;';",
                                                      "hs_playhead += 'border: 0px;';",
                                                      "hs_playhead += 'position: absolute;';",
                                                      "hs_playhead += 'left: -7px;';",
                                                      "hs_playhead += 'top: -6px;';",
                                                      "hs_playhead += 'border-radius: 10px;';",
                                                      "hs_playhead += cssPrefix + 'border-radius: 10px;';",
                                                      "hs_playhead += 'background-color: rgba(255,0,0,1);';" };
    // An odd size gives halves, which are rounded away from zero: left goes from -4.5 to -5 and
    // the border radius from 4.5 to 5.
    QTest::newRow("bar 9 rounds away") << 9.0f << 0 << 0
                                       << QStringList{ "var hs_playhead = 'height: 9px;';",
                                                       "hs_playhead += 'width: 9px;';",
                                                       "hs_playhead += 'border: 0px;';",
                                                       "hs_playhead += 'position: absolute;';",
                                                       "hs_playhead += 'left: -5px;';",
                                                       "hs_playhead += 'top: 0px;';",
                                                       "hs_playhead += 'border-radius: 5px;';",
                                                       "hs_playhead += cssPrefix + 'border-radius: 5px;';",
                                                       "hs_playhead += 'background-color: rgba(255,0,0,1);';" };
}

void TestJsSkinElementMedia::playhead()
{
    QFETCH(float, height);
    QFETCH(int, radius);
    QFETCH(int, size);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto bar = seekbar(skin, skin->root, QStringLiteral("bar"), QStringLiteral("v"));
    auto *e = as<SkinElementSeekbar>(bar);
    e->height = height;
    e->borderRadius = radius;
    e->playheadSize = size;
    GeneratorRun run(skin);
    const QStringList lines = run.js(bar)->getInitCode();
    QCOMPARE(slice(lines, expected.first(), expected.last()), expected);
    // The connection puts the playhead at the start of its track.
    const QString left = expected.at(4).section(QStringLiteral("left: "), 1).section(QLatin1Char(';'), 0, 0);
    // The value is cut out of the fifth expected line, "left: -2px;" giving "-2px", so the rows
    // must keep that line at index 4. The initial style and the connection code have to agree, or
    // the playhead would jump when the media is connected.
    QVERIFY(lines.contains(QStringLiteral("\t\tme._bar__playhead.style.left = '%1';").arg(left)));
    // The style string is applied in the last line, after all parts have been added to it.
    QCOMPARE(lines.last(), QStringLiteral("me._bar__playhead.style.cssText = hs_playhead;"));
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

void TestJsSkinElementMedia::seekbarWithoutPlayhead()
{
    QSharedPointer<Skin> skin = newSkin();
    auto bar = seekbar(skin, skin->root, QStringLiteral("bar"), QStringLiteral("v"));
    as<SkinElementSeekbar>(bar)->playheadEnabled = false;
    as<SkinElementSeekbar>(bar)->height = 20;
    GeneratorRun run(skin);
    const QStringList lines = run.js(bar)->getInitCode();
    // The two underscores matter: they match the element me._bar__playhead but not the variable
    // hs_playhead, which is still expected further down.
    QVERIFY(!joined(lines).contains(QLatin1String("__playhead")));
    // Without a playhead there is no offset to account for, so the percentage is fixed at 0.
    QVERIFY(lines.contains(QStringLiteral("\t\t\tvar offsetPercent = 0;")));
    QVERIFY(lines.contains(QStringLiteral("var hs_playhead = 'height: 20px;';")));
    QCOMPARE(lines.last(), QStringLiteral("me._bar.style.cssText = hs;"));
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

// The disabled column is the plain background the bar gets from its code, and rest is the colour
// used inside the progress gradient. With the background off both are fully transparent, whatever
// colour is set.
void TestJsSkinElementMedia::seekbarColours_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("rest");
    QTest::newRow("background off") << false << "rgba(0,0,0,0)"
                                    << "rgba(0,0,0,0)";
    // The same colour is written in two ways: as #336699 without its alpha, and as rgba with 128 /
    // 255 = 0.501961.
    QTest::newRow("half transparent") << true << "#336699"
                                      << "rgba(51,102,153,0.501961)";
}

void TestJsSkinElementMedia::seekbarColours()
{
    QFETCH(bool, background);
    QFETCH(QString, disabled);
    QFETCH(QString, rest);
    QSharedPointer<Skin> skin = newSkin();
    auto bar = seekbar(skin, skin->root, QStringLiteral("bar"), QStringLiteral("v"));
    auto *e = as<SkinElementSeekbar>(bar);
    e->backgroundEnabled = background;
    e->backgroundColor = QColor(0x33, 0x66, 0x99, 128);
    e->playbackProgressColor = QColor(1, 2, 3);
    // Three distinct colours keep the gradient parts apart. This one has alpha 51, which is
    // written as 51 / 255 = 0.2, while the playback colour has the default alpha and is written
    // with 1.
    e->downloadProgressColor = QColor(4, 5, 6, 51);
    GeneratorRun run(skin);
    const QStringList lines = run.js(bar)->getInitCode();
    QVERIFY(lines.contains(QStringLiteral("\t\tme._bar.style.background = '%1';").arg(disabled)));
    QVERIFY(lines.contains(QStringLiteral("\t\t\t\t\tgradientString += ', %1 ' + currPos + '%';").arg(rest)));
    // The colours are fixed when the code is generated, but the positions are not: currPos is
    // inserted by the script while it runs.
    QVERIFY(lines.contains(QStringLiteral(
        "\t\t\tvar gradientString ='linear-gradient(90deg, rgba(1,2,3,1) 0%, rgba(1,2,3,1) ' + currPos + '%';")));
    QVERIFY(lines.contains(
        QStringLiteral("\t\t\t\tgradientString += ', rgba(4,5,6,0.2) ' + currPos + '%, rgba(4,5,6,0.2) 100%';")));
    // The rectangle's own style goes onto the bar after the functions, not into the CSS map.
    QVERIFY(!run.js(bar)->getCssProperties().contains(QStringLiteral("background")));
    // Compares presence with the switch: the line must exist when the background is on and must be
    // missing when it is off.
    QCOMPARE(lines.contains(QStringLiteral("hs+='background : %1;';").arg(rest)), background);
}

void TestJsSkinElementMedia::seekbarCode()
{
    QSharedPointer<Skin> skin = newSkin();
    // The quotes in the media name test the escaping in zvMediaId. No video with that name exists
    // in this skin, and the code for the bar is generated all the same.
    auto bar = seekbar(skin, skin->root, QStringLiteral("bar"), QStringLiteral("my 'clip'"));
    GeneratorRun run(skin);
    JsSkinElement *js = run.js(bar);
    const QStringList create = js->getInitCreateCode();
    // The first line, which creates the div, is left out of the comparison. mediaEl starts as null
    // and is filled by the connection code at run time.
    QCOMPARE(create.mid(1),
             (QStringList{ "me._bar__playhead=document.createElement('div');", "me._bar.mediaEl = null;",
                           "me._bar.fromBufferSource = false;", "me._bar.zvMediaId = 'my \\'clip\\'';" }));
    // A bar has no playback of its own and reports the state of the connected media element. Until
    // it is connected, mediaEl is null and the answer is false.
    QCOMPARE(js->getIsActiveCode(),
             (QStringList{ "me._bar.zvIsActive=function() {", "\tif (me._bar.mediaEl != null) {",
                           "\t\treturn (me._bar.mediaEl.paused == false && me._bar.mediaEl.ended == false);",
                           "\t} else {", "\t\treturn false;", "\t}", "}" }));
    // Both calls add to the same eventCode map, so the checks below see the combined result.
    js->getEvents();
    js->getActivationEvents();
    QCOMPARE(js->eventCode.value(QStringLiteral("configloaded")), QStringList{ "me._bar.zvConnectToMediaEl();" });
    QCOMPARE(js->eventCode.value(QStringLiteral("sizechanged")), QStringList{ "me._bar.updatePlayback();" });
    // Together with the two checks above this proves that no other event is used.
    QCOMPARE(js->eventCode.size(), 2);
}

// Every text of a media element and a seek bar that lands in a literal, with quotes, backslashes,
// line breaks, "</script>" and letters beyond ASCII: the whole script still parses.
void TestJsSkinElementMedia::hostileTexts()
{
    QSharedPointer<Skin> skin = newSkin();
    // Walks through all player types by counting, which relies on the enum values between file and
    // Vimeo being consecutive. The type number in the ids keeps the elements distinct.
    for (int type = ElementVideoTypeFile; type <= ElementVideoTypeVimeo; ++type) {
        auto v = video(skin, hostileText(QStringLiteral("media%1").arg(type)));
        auto *e = as<SkinElementVideo>(v);
        e->videoType = SkinElementVideoType(type);
        // The file, poster and id are set for every type, although a type does not use all of
        // them, so one loop body serves them all.
        e->fileOrUrl = hostileText(QStringLiteral("file/"));
        e->posterFile = hostileText(QStringLiteral("poster"));
        e->videoId = hostileText(QStringLiteral("id"));
        e->cssStylesInner = hostileText(QStringLiteral("css"));
        addAction(v, ActionSourceMediaEnded);
        // Using the video's own id links the bar to it, so the id also ends up in the seekbars
        // code of the player and in zvMediaId.
        seekbar(skin, skin->root, hostileText(QStringLiteral("bar%1").arg(type)), v->id);
    }
    // Normal and preview output take different paths through the generators, so both are produced
    // from the same skin.
    for (bool preview : { false, true }) {
        // Uses the skin generator directly to get the complete script. The elements are created
        // first, and the code is collected afterwards.
        JavaScriptSkin generator(skin, QStringLiteral("images"), preview);
        generator.createSkinElements();
        const QStringList script = generator.getCode();
        QCOMPARE(nodeCheck(joined(script)), QString());
        // A literal "</script>" would end an inline script block in a page, even inside a
        // JavaScript string. Escaping the slash as \/ keeps the value of the string and avoids the
        // sequence.
        QVERIFY(!joined(script).contains(QLatin1String("</script>")));
    }
}

// Runs the tests with a core application only, so no display is needed. The moc include after it
// is required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJsSkinElementMedia)
#include "tst_jsskinelementmedia.moc"
