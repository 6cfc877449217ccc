/*
 * Writes the script that loads, shows and unloads a clip inside a media element. getInitCreateCode
 * works out the clip's address and writes zvInitMedia, whose node code comes from html5NodeCode
 * for files and plain addresses or from onlineNodeCode for YouTube and Vimeo. getEvents then
 * writes the late-init line that hands the address to zvInitMedia, or only stores it for a hidden
 * element. The address travels between them in mediaSource, so getInitCreateCode has to run before
 * getEvents.
 */
#include "skinscript/elements/jsskinelementvideo.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"

#include "config/zvactionvocabulary.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skin.h"
#include "system/zvoutsideaddresses.h"
#include "text/zvtexttools.h"

#include <QFileInfo>
#include <QQueue>

namespace {

// Null when the element is of another kind. The overrides test for that; html5NodeCode and
// onlineNodeCode do not, as getInitCreateCode calls them only after its own test.
const SkinElementVideo *videoOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementVideo *>(element.data());
}

// Everything but the two online services plays in a video node of the page itself, so it has
// playback events and a paused state that the script can read directly.
bool isHtml5(const SkinElementVideo *e)
{
    return e->videoType != ElementVideoTypeYoutube && e->videoType != ElementVideoTypeVimeo;
}

QString digit(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// "media/" and the percent-encoded file name, the place the output copies the file to.
QString mediaPath(const QString &file) { return QStringLiteral("media/") + percentEncode(QFileInfo(file).fileName()); }

} // namespace

// The written zvInitMedia serves every load and unload at run time. It empties the element, stops
// there if the address is empty, otherwise builds the node, connects the activation and ended
// handlers, and records the address in zvVideoSource.
QStringList JsSkinElementVideo::getInitCreateCode()
{
    QStringList lines = JsSkinElementResizable::getInitCreateCode();
    const SkinElementVideo *e = videoOf(element);
    if (!e)
        return lines;
    const QString &id = e->uid;
    // The preview plays nothing. It still gets an empty zvInitMedia, because the late-init line
    // from getEvents calls it whatever the mode.
    if (isPreview) {
        lines << QStringLiteral("me._%1.zvInitMedia = function() {};").arg(id);
        return lines;
    }

    // The whole skin is searched for seek bars that name this element, as they may sit anywhere in
    // the tree. Their ids are stored rather than their nodes: the bars are looked up with
    // findElements at each load, when they exist.
    lines << QStringLiteral("me._%1.seekbars = [];").arg(id);
    if (const QSharedPointer<Skin> skin = scope ? scope->getSkin() : QSharedPointer<Skin>()) {
        QQueue<QSharedPointer<SkinElement>> queue;
        queue.enqueue(skin->root);
        while (!queue.isEmpty()) {
            const QSharedPointer<SkinElement> current = queue.dequeue();
            for (const QSharedPointer<SkinElement> &child : std::as_const(current->children)) {
                const auto *bar = dynamic_cast<const SkinElementSeekbar *>(child.data());
                if (bar && bar->mediaElement == e->id)
                    lines << QStringLiteral("me._%1.seekbars.push('").arg(id) + encodeJson(bar->id) +
                                 QStringLiteral("');");
                queue.enqueue(child);
            }
        }
    }

    QString poster;
    switch (e->videoType) {
    case ElementVideoTypeUrl:
        mediaSource = e->fileOrUrl;
        poster = e->posterFile;
        // A strict page policy refuses media from data: addresses unless it names them.
        if (JavaScriptSkin::isDataAddress(mediaSource) && scope && scope->generator)
            scope->generator->noteDataMedia(*e);
        break;
    case ElementVideoTypeYoutube:
    case ElementVideoTypeVimeo: mediaSource = e->videoId; break;
    // Files are addressed by their name alone, without the folders they came from:
    // "clips/intro.mp4" becomes "media/intro.mp4".
    default:
        mediaSource = mediaPath(e->fileOrUrl);
        // A poster the output lacks is left out: the clip shows its first frame instead.
        if (!e->posterFile.isEmpty() && !(scope && scope->generator && scope->generator->isMediaMissing(e->posterFile)))
            poster = mediaPath(e->posterFile);
        break;
    }

    const bool youtube = e->videoType == ElementVideoTypeYoutube;
    // The YouTube script may be ready before or after the clip is loaded. If it is first, this
    // placeholder only records the fact in zvYoutubeApiLoaded, and the end of zvInitMedia makes
    // the player. If the clip is first, onlineNodeCode has put the real function in this place by
    // the time the service calls.
    if (youtube)
        lines << QStringLiteral("\tme._%1.zvYoutubeApiReady = function() { skin.zvYoutubeApiLoaded = true;}").arg(id);

    lines << QStringLiteral("me._%1.zvInitMedia = function(media) {").arg(id);
    lines << QStringLiteral("\tvar notifySeekbars = function() {")
          << QStringLiteral("\t\tfor (var i = 0; i < me._%1.seekbars.length; i++) {").arg(id)
          << QStringLiteral("\t\t\tvar seekbar = me.findElements(me._%1.seekbars[i]);").arg(id)
          << QStringLiteral("\t\t\tif (seekbar.length > 0) seekbar[0].zvConnectToMediaEl();") << QStringLiteral("\t\t}")
          << QStringLiteral("\t}");
    lines << QStringLiteral("\twhile (me._%1.hasChildNodes()) {").arg(id)
          << QStringLiteral("\t\tme._%1.removeChild(me._%1.lastChild);").arg(id) << QStringLiteral("\t}");
    // The old node has just been taken out of the element, but me._…__vid still refers to it, so
    // it can be paused here.
    if (isHtml5(e))
        lines << QStringLiteral("\tif (me._%1__vid) {").arg(id) << QStringLiteral("\t\tme._%1__vid.pause();").arg(id)
              << QStringLiteral("\t}");
    // An empty address unloads the clip. The deactivate actions run only for a clip that was
    // loaded and is playing, which is why zvVideoNotLoaded is read before it is set to true. The
    // seek bars are told in this case too, so they can let go of the old clip.
    lines << QStringLiteral("\tif(media == '') {") << QStringLiteral("\t\tnotifySeekbars();")
          << QStringLiteral(
                 "\t\tif (me._%1.zvVideoNotLoaded == false && me._%1.zvDeactivate && player.isPlaying('%1')) { "
                 "me._%1.zvDeactivate(); }")
                 .arg(id)
          << QStringLiteral("\t\tme._%1.zvVideoNotLoaded = true;").arg(id);
    if (isHtml5(e))
        lines << QStringLiteral("\tvar mediaObj = player.getMediaObject('%1');").arg(id)
              << QStringLiteral("\tif (mediaObj) {") << QStringLiteral("\t\tmediaObj.autoplay = false;")
              << QStringLiteral("\t}");
    lines << QStringLiteral("\t\treturn;") << QStringLiteral("\t}");
    // A clip the output lacks is named in the element's place, and never asked for.
    if (isHtml5(e) && scope && scope->generator && !scope->generator->missingMedia.isEmpty())
        lines << QStringLiteral("\tif (skin.zvShowMissingMedia(me._%1, media)) {").arg(id)
              << QStringLiteral("\t\tme._%1.zvVideoSource = media;").arg(id)
              << QStringLiteral("\t\tme._%1.zvVideoNotLoaded = false;").arg(id)
              << QStringLiteral("\t\tnotifySeekbars();") << QStringLiteral("\t\treturn;") << QStringLiteral("\t}");
    lines << QStringLiteral("\tme._%1.zvVideoNotLoaded = false;").arg(id);

    // Both stay false without a skin, and the frame is then written without the service's player
    // object. Otherwise checkExternalVideoApis decides, and only the answer for this element's own
    // service is passed on.
    bool youtubeApi = false;
    bool vimeoApi = false;
    if (!isHtml5(e)) {
        if (const QSharedPointer<Skin> skin = scope ? scope->getSkin() : QSharedPointer<Skin>())
            skin->checkExternalVideoApis(youtubeApi, vimeoApi, element);
        lines << onlineNodeCode(youtube, youtube ? youtubeApi : vimeoApi);
    } else {
        lines << html5NodeCode(poster);
    }

    // YouTube is left out because its player reports playing, pausing and ending through one state
    // event, which onlineNodeCode handles. The other kinds get one listener for play and two for
    // the stop, as a clip can end or be paused. The listeners are attached anew at each load,
    // since each load makes a new node.
    const bool activation = e->hasActionOfType(ActionSourceActivate) || e->hasActionOfType(ActionSourceDeactivate);
    const bool vimeoPlayer = e->videoType == ElementVideoTypeVimeo;
    if (activation && !youtube) {
        const QString on = vimeoPlayer ? QStringLiteral("\t\tme._%1.zvApiPlayer.on('%2', me._%1.%3);")
                                       : QStringLiteral("\t\tme._%1__vid.addEventListener('%2', me._%1.%3);");
        const QStringList stop = vimeoPlayer ? QStringList{ QStringLiteral("pause"), QStringLiteral("ended") }
                                             : QStringList{ QStringLiteral("ended"), QStringLiteral("pause") };
        lines << QStringLiteral("\tif (me._%1.zvActivate) {").arg(id)
              << on.arg(id, QStringLiteral("play"), QStringLiteral("zvActivate")) << QStringLiteral("\t}");
        lines << QStringLiteral("\tif (me._%1.zvDeactivate) {").arg(id);
        for (const QString &event : stop)
            lines << on.arg(id, event, QStringLiteral("zvDeactivate"));
        lines << QStringLiteral("\t}");
    }
    if (e->hasActionOfType(ActionSourceMediaEnded)) {
        lines << QStringLiteral("\tif (me._%1.zvMediaEnded) {").arg(id);
        if (vimeoPlayer)
            lines << QStringLiteral("\t\tme._%1.zvApiPlayer.on('ended', me._%1.zvMediaEnded);").arg(id);
        else if (!youtube)
            lines << QStringLiteral("\t\tme._%1__vid.addEventListener('ended', me._%1.zvMediaEnded);").arg(id);
        lines << QStringLiteral("\t}");
    }

    lines << QStringLiteral("\tme._%1.zvVideoSource = media;").arg(id);
    // Comes last, when the new frame is in the page and zvYoutubeApiReady is the version that
    // makes the player for it.
    if (youtube)
        lines << QStringLiteral(
                     "\tif (skin.zvYoutubeApiLoaded && skin.zvYoutubeApiLoaded == true) {me._%1.zvYoutubeApiReady();}")
                     .arg(id);
    lines << QStringLiteral("}");
    return lines;
}

// The order of the written lines matters. crossOrigin is set before the source gets its address,
// as the browser applies it to the request. The node is in the page before it is registered with
// the player, and the seek bars are told last, when there is a registered clip to connect to.
QStringList JsSkinElementVideo::html5NodeCode(const QString &poster)
{
    const SkinElementVideo *e = videoOf(element);
    const QString &id = e->uid;
    const QString elementId = encodeJson(e->id);
    QStringList lines;
    lines << QStringLiteral("\tme._%1__vid=document.createElement('video');").arg(id)
          << QStringLiteral("\tme._%1__vid.className='zvskin zvskin_%2';").arg(id, typeKeyword())
          << QStringLiteral("\tme._%1__vid.setAttribute('width', '100%');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('height', '100%');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('crossOrigin', 'anonymous');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('controlsList', 'nodownload');").arg(id)
          << QStringLiteral("\tme._%1__vid.oncontextmenu = function() { return false; };").arg(id);
    if (e->autoplay)
        lines << QStringLiteral("\tme._%1__vid.setAttribute('autoplay', '');").arg(id);
    if (e->loop)
        lines << QStringLiteral("\tme._%1__vid.setAttribute('loop', '');").arg(id);
    // The muted property is set, because on a node made by script the attribute changes only the
    // default and not the current state.
    if (e->muted)
        lines << QStringLiteral("\tme._%1__vid.muted = true;").arg(id)
              << QStringLiteral("\tme._%1__vid.volume = 0.0;").arg(id);
    lines << QStringLiteral("\tme._%1__source=document.createElement('source');").arg(id);
    if (!poster.isEmpty())
        lines << QStringLiteral("\tme._%1__vid.setAttribute('poster', '").arg(id) + encodeJson(poster) +
                     QStringLiteral("');");
    // The controls join once the clip's length is known, or it fails, or after a few seconds
    // without either (a browser that loads nothing before a press): laid out before the length
    // arrives, their parts move, a shift of the page's layout.
    if (e->videoControls)
        lines << QStringLiteral("\tvar zvMedia = me._%1__vid;").arg(id)
              << QStringLiteral("\tvar zvShowControls = function() { zvMedia.setAttribute('controls', ''); };")
              << QStringLiteral("\tzvMedia.addEventListener('loadedmetadata', zvShowControls, { once: true });")
              << QStringLiteral("\tzvMedia.addEventListener('error', zvShowControls, { once: true });")
              << QStringLiteral("\tme._%1__source.addEventListener('error', zvShowControls, { once: true });").arg(id)
              << QStringLiteral("\tsetTimeout(zvShowControls, 3000);");
    // media is the argument of zvInitMedia and not a value fixed at export, so the same function
    // can load another clip later.
    lines << QStringLiteral("\tme._%1__source.setAttribute('src', media);").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('playsinline', 'playsinline');").arg(id)
          << QStringLiteral("\tme._%1__vid.style.cssText = '").arg(id) + innerCSS() + QStringLiteral(";';")
          << QStringLiteral("\tme._%1__vid.style.outline = 'none';").arg(id)
          << QStringLiteral("\tme._%1__vid.appendChild(me._%1__source);").arg(id)
          << QStringLiteral("\tme._%1.appendChild(me._%1__vid);").arg(id)
          << QStringLiteral("\tvar videoEl = player.registerVideoElement('") + elementId +
                 QStringLiteral("', me._%1__vid);").arg(id)
          << QStringLiteral("\tplayer.changeVolume('") + elementId + QStringLiteral("', 0.0);")
          << QStringLiteral("\tnotifySeekbars();");
    return lines;
}

// Builds the frame for an online clip. With apiNeeded it also makes the service's player object,
// through which the skin gets playback events; without it the frame plays on its own and the code
// ends after the frame has been added.
QStringList JsSkinElementVideo::onlineNodeCode(bool youtube, bool apiNeeded)
{
    const SkinElementVideo *e = videoOf(element);
    const QString &id = e->uid;
    QStringList lines;
    lines << QStringLiteral("\tme._%1__vid=document.createElement('iframe');").arg(id)
          << QStringLiteral("\tme._%1__vid.className='zvskin zvskin_%2';").arg(id, typeKeyword())
          << QStringLiteral("\tme._%1__vid.setAttribute('title', ").arg(id) + frameTitle() + QStringLiteral(");");
    // Parameters are joined with "&": the attribute is set from script, so "&amp;" would reach
    // the service as it stands and every parameter after the first would be lost.
    if (youtube) {
        // A start time follows the video id after "&" and has to be renamed for the embedded
        // player. From "abc&t=30" the slice two characters after the "&" starts is "=30", which
        // gives "start=30&", and the id is cut to "abc". The address then ends in
        // "abc?start=30&autoplay=…".
        lines
            << QStringLiteral("\tvar zvYoutubeMedia = media;") << QStringLiteral("\tvar zvTimeParam = '';")
            << QStringLiteral("\tif (zvYoutubeMedia.indexOf('&') != -1) {")
            << QStringLiteral("\t\tzvTimeParam = 'start' + media.slice(zvYoutubeMedia.indexOf('&') + 2) + '&';")
            << QStringLiteral("\t\tzvYoutubeMedia = zvYoutubeMedia.slice(0, zvYoutubeMedia.indexOf('&'));")
            << QStringLiteral("\t}")
            << QStringLiteral(
                   "\tvar zvVideoParams = '?' + zvTimeParam + 'autoplay=%1&controls=%2&loop=%3&enablejsapi=%4&rel=0';")
                   .arg(digit(e->autoplay), digit(e->videoControls), digit(e->loop), digit(apiNeeded))
            << QStringLiteral("\tvar zvVideoUrl = '%1' + zvYoutubeMedia + zvVideoParams;")
                   .arg(ZvOutsideAddresses::address(ZvOutsideAddresses::YoutubeEmbed));
    } else {
        // Here the start time is a fragment, which must come last in an address. "123#t=30s" is
        // split into "123" and "#t=30s", and the second part is put back after the parameters.
        lines << QStringLiteral("\tvar zvVimeoMedia = media;") << QStringLiteral("\tvar zvTimeParam = '';")
              << QStringLiteral("\tif (zvVimeoMedia.indexOf('#') != -1) {")
              << QStringLiteral("\t\tzvTimeParam = media.slice(zvVimeoMedia.indexOf('#'));")
              << QStringLiteral("\t\tzvVimeoMedia = zvVimeoMedia.slice(0, zvVimeoMedia.indexOf('#'));")
              << QStringLiteral("\t}")
              << QStringLiteral("\tvar zvVideoParams = '?autoplay=%1&loop=%2&rel=0';")
                     .arg(digit(e->autoplay), digit(e->loop))
              << QStringLiteral("\tvar zvVideoUrl = '%1' + zvVimeoMedia + zvVideoParams + zvTimeParam;")
                     .arg(ZvOutsideAddresses::address(ZvOutsideAddresses::VimeoPlayer));
    }
    // A permeable element lets the pointer through. The frame needs this in its own style, as it
    // would otherwise take the clicks meant for what lies beneath it.
    lines << QStringLiteral("\tme._%1__vid.setAttribute('src', zvVideoUrl);").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('width', '100%');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('height', '100%');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('allow', 'autoplay');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('allowfullscreen', 'true');").arg(id)
          << QStringLiteral("\tme._%1__vid.style.cssText = 'border:none; ").arg(id) +
                 (e->permeable ? QStringLiteral("pointer-events:none;") : QString()) + QStringLiteral("; ") +
                 innerCSS() + QStringLiteral(";';")
          << QStringLiteral("\tme._%1.appendChild(me._%1__vid);").arg(id);
    if (!apiNeeded)
        return lines;
    if (!youtube) {
        // The service's script may have been blocked or be offline: the frame still plays,
        // only its events are lost, and the rest of the skin goes on.
        lines << QStringLiteral("\tif (typeof Vimeo === 'undefined') {")
              << QStringLiteral("\t\tif (window.console) console.error('Rundivo skin: element \"") + encodeJson(e->id) +
                     QStringLiteral("\": the Vimeo player script did not load.');")
              << QStringLiteral("\t\treturn;") << QStringLiteral("\t}")
              << QStringLiteral("\tme._%1.zvApiPlayerType = 'vimeo';").arg(id)
              << QStringLiteral("\tme._%1.zvApiPlayer = new Vimeo.Player(me._%1__vid);").arg(id);
        return lines;
    }
    // Makes scriptEnd write the global function that YouTube's script calls once it has loaded.
    if (scope && scope->generator)
        scope->generator->youtubeFlag = true;
    // Every API frame has its own id, clones and reloads included, so each player object
    // attaches to its own frame.
    lines << QStringLiteral(
                 "\tvar zvYoutubeFrameId = '%1_youtube_' + (skin.zvYoutubeFrames = (skin.zvYoutubeFrames || 0) + 1);")
                 .arg(id)
          << QStringLiteral("\tme._%1__vid.id = zvYoutubeFrameId;").arg(id);
    // Replaces the placeholder from getInitCreateCode. zvApiPlayerReady stays false until the
    // service reports the player ready. State 1 runs the activate actions, 2 the deactivate
    // actions, and 0 the ended actions followed by the deactivate ones. The handlers are looked up
    // as each event arrives, so they need not exist when the player is made.
    lines << QStringLiteral("\tme._%1.zvYoutubeApiReady = function() {").arg(id)
          << QStringLiteral("\t\tme._%1.zvApiPlayerType = 'youtube';").arg(id)
          << QStringLiteral("\t\tme._%1.zvApiPlayerReady = false;").arg(id)
          << QStringLiteral("\t\tme._%1.zvApiPlayer = new YT.Player(zvYoutubeFrameId, {").arg(id)
          << QStringLiteral("\t\t\tevents: {") << QStringLiteral("\t\t\t\t'onReady': function(event) {")
          << QStringLiteral("\t\t\t\t\tme._%1.zvApiPlayerReady = true;").arg(id) << QStringLiteral("\t\t\t\t},")
          << QStringLiteral("\t\t\t\t'onStateChange': function(event) {")
          << QStringLiteral("\t\t\t\t\tif (event.data == 0 && me._%1.zvMediaEnded) {").arg(id)
          << QStringLiteral("\t\t\t\t\t\tme._%1.zvMediaEnded();").arg(id) << QStringLiteral("\t\t\t\t\t}")
          << QStringLiteral("\t\t\t\t\tif (event.data == 1 && me._%1.zvActivate) {").arg(id)
          << QStringLiteral("\t\t\t\t\t\tme._%1.zvActivate();").arg(id) << QStringLiteral("\t\t\t\t\t}")
          << QStringLiteral("\t\t\t\t\tif ((event.data == 0 || event.data == 2) && me._%1.zvDeactivate) {").arg(id)
          << QStringLiteral("\t\t\t\t\t\tme._%1.zvDeactivate();").arg(id) << QStringLiteral("\t\t\t\t\t}")
          << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t});")
          << QStringLiteral("\t}");
    return lines;
}

// The preview has no clip to show, so a repeated picture marks the area it would fill.
QMap<QString, QString> JsSkinElementVideo::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementResizable::getCssProperties();
    if (isPreview) {
        css.insert(QStringLiteral("background-color"), QStringLiteral("white"));
        css.insert(QStringLiteral("background-image"), QStringLiteral("url(\"media/skin_video_bg.png\")"));
        css.insert(QStringLiteral("background-repeat"), QStringLiteral("repeat"));
    }
    return css;
}

// A clip is active while it is playing, read from the node itself. Before the first load the node
// is undefined, and the loose comparison with null covers that as well. Online clips have no such
// properties on their frame and keep the inherited test.
QStringList JsSkinElementVideo::getIsActiveCode()
{
    const SkinElementVideo *e = videoOf(element);
    if (!e || !isHtml5(e))
        return JsSkinElementResizable::getIsActiveCode();
    const QString &id = e->uid;
    return { QStringLiteral("me._%1.zvIsActive=function() {").arg(id),
             QStringLiteral("\tif (me._%1__vid != null) {").arg(id),
             QStringLiteral("\t\treturn (me._%1__vid.paused == false && me._%1__vid.ended == false);").arg(id),
             QStringLiteral("\t} else {"),
             QStringLiteral("\t\treturn false;"),
             QStringLiteral("\t}"),
             QStringLiteral("}") };
}

// An element hidden at the start, or fully transparent, costs no download: its address is only
// stored, and zvVideoNotLoaded tells later code that the clip is still to be loaded. mediaSource
// is unescaped, so it is encoded here for the quoted script string.
void JsSkinElementVideo::getEvents()
{
    const SkinElementVideo *e = videoOf(element);
    if (!e)
        return;
    const QString &id = e->uid;
    const QString source = encodeJson(mediaSource);
    if (e->visible && e->alpha > 0.0f)
        onLateInit({ QStringLiteral("me._%1.zvInitMedia('").arg(id) + source + QStringLiteral("');") });
    else
        onLateInit({ QStringLiteral("me._%1.zvVideoSource = '").arg(id) + source + QStringLiteral("';"),
                     QStringLiteral("me._%1.zvVideoNotLoaded = true;").arg(id) });
}
