/*
 * Writes the JavaScript for a file or URL video: a black plane, the list of seek bars tied to it,
 * and a function zvInitMedia that creates the HTML video and puts it on the plane as a texture.
 * Creation code must be generated before the events, because building zvInitMedia also fills
 * mediaPath, which getEvents then hands to the late init. A video that is visible at the start is
 * loaded there; a hidden one only has its source remembered. Online videos get no creation,
 * activity or event code here.
 */
#include "vrskinelements/vrskinelementvideo.h"

#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skin.h"
#include "skinscript/javascriptskinbase.h"
#include "text/zvtexttools.h"

#include <QFileInfo>
#include <QQueue>

namespace {

const SkinElementVideo *videoOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementVideo *>(element.data());
}

// Where the output puts a file video's media: "media_vr/" and the percent-encoded file name.
QString vrMediaPath(const QString &file)
{
    // Only the file name is kept, so "clips/a b.mp4" becomes "media_vr/a%20b.mp4"; two files of
    // the same name in different folders share one path.
    return QStringLiteral("media_vr/") + percentEncode(QFileInfo(file).fileName());
}

} // namespace

VrSkinElementVideo::~VrSkinElementVideo() = default;

bool VrSkinElementVideo::createsOwnObject() const { return true; }

bool VrSkinElementVideo::online() const
{
    // An element that is no video also counts as online. Callers rely on this: once online() is
    // false, the cast in videoOf cannot give null and its result may be dereferenced.
    const SkinElementVideo *v = videoOf(element);
    return !v || v->videoType == ElementVideoTypeYoutube || v->videoType == ElementVideoTypeVimeo;
}

QStringList VrSkinElementVideo::getInitCreateCode()
{
    // Must stay ahead of the dereference below, which also covers mediaFunction, called from here
    // alone.
    if (online())
        return {};
    const SkinElementVideo &v = *videoOf(element);
    const QString id = encodeJson(v.id);
    const QString n = objectName();
    // The box's own size: the whole-pixel rectangle would cut fractions of a pixel off.
    QStringList lines{ QStringLiteral("geometry = new THREE.PlaneBufferGeometry(") + pxToVrStr(double(v.w())) +
                           QStringLiteral(", ") + pxToVrStr(double(v.h())) + QStringLiteral(", 5, 5 );"),
                       QStringLiteral("geometry.name = '") + id + QStringLiteral("_geometry';"),
                       QStringLiteral("material = new THREE.MeshBasicMaterial( {color: 0x000000, side: "
                                      "THREE.DoubleSide, transparent: true} );"),
                       QStringLiteral("material.name = '") + id + QStringLiteral("_material';"),
                       QStringLiteral("el = new THREE.Mesh( geometry, material );") };
    lines << VrSkinElementResizable::getInitCreateCode();
    const QSharedPointer<Skin> skin = scope ? scope->getSkin() : QSharedPointer<Skin>();
    // Without a skin there is no tree to search; the plane is still created, but without the seek
    // bar list and zvInitMedia.
    if (!skin)
        return lines;
    // The array has to exist before the push lines that follow.
    lines << n + QStringLiteral(".userData.seekbars = [];");
    // The seek bars that name this video, breadth first; the id's letter case counts.
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(skin->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> e = queue.dequeue();
        // Null children are queued like others and dropped here, as is a null root.
        if (!e)
            continue;
        const auto *seekbar = dynamic_cast<const SkinElementSeekbar *>(e.data());
        // Ids are compared raw and encoded only when written into the script. The root itself is
        // never taken as a seek bar.
        if (e != skin->root && seekbar && seekbar->mediaElement == v.id)
            lines << n + QStringLiteral(".userData.seekbars.push('") + encodeJson(seekbar->id) + QStringLiteral("');");
        // Children are queued whatever the element is, so seek bars nested at any depth are found.
        for (const QSharedPointer<SkinElement> &child : e->children)
            queue.enqueue(child);
    }
    lines << mediaFunction();
    return lines;
}

// Builds the text of zvInitMedia(media). Each call of that script function pauses the previous
// video, if there is one, and makes a new video, source, texture and material, so it serves for
// the first load and for a later change of source alike. An empty media marks the video as not
// loaded but keeps the remembered source.
QStringList VrSkinElementVideo::mediaFunction()
{
    const SkinElementVideo &v = *videoOf(element);
    const QString n = objectName();
    const QString vid = n + QStringLiteral("__vid");
    const QString source = n + QStringLiteral("__source");
    const QString id = encodeJson(v.id);
    const bool file = v.videoType == ElementVideoTypeFile;
    // Stored in the member as a side effect, for getEvents. A file points into the output's media
    // folder; a URL is used as it stands.
    mediaPath = file ? vrMediaPath(v.fileOrUrl) : v.fileOrUrl;
    // The id is joined with + and arg() applies only to the literal next to it, so a "%1" inside
    // an id is not taken for a placeholder.
    QStringList lines{ n + QStringLiteral(".userData.zvInitMedia = function(media) {"),
                       // Remembered, so that a video unloaded on hide (an empty source) loads again on show.
                       QStringLiteral("\tif (media) %1.userData.zvVideoSource = media;").arg(n),
                       QStringLiteral("\t%1.userData.zvVideoNotLoaded = !media;").arg(n),
                       QStringLiteral("\tif (%1) %1.pause();").arg(vid),
                       QStringLiteral("\t%1 = document.createElement('video');").arg(vid),
                       QStringLiteral("\tplayer.registerVideoElement('") + id + QStringLiteral("', %1);").arg(vid) };
    if (v.autoplay)
        lines << QStringLiteral("\t%1.setAttribute('autoplay', '');").arg(vid);
    if (v.loop)
        lines << QStringLiteral("\t%1.setAttribute('loop', '');").arg(vid);
    if (v.muted)
        lines << QStringLiteral("\t%1.muted = true;").arg(vid) << QStringLiteral("\t%1.volume = 0.0;").arg(vid);
    // WebGL refuses frames of a video from another origin unless it was requested with CORS, which
    // this attribute does.
    lines << QStringLiteral("\t%1.setAttribute('crossOrigin', 'anonymous');").arg(vid)
          << QStringLiteral("\t%1 = document.createElement('source');").arg(source);
    // The poster follows the video's type: a file poster lies in the same media folder, otherwise
    // the text is used as a URL.
    if (!v.posterFile.isEmpty())
        lines << QStringLiteral("\t%1.setAttribute('poster', '").arg(vid) +
                     encodeJson(file ? vrMediaPath(v.posterFile) : v.posterFile) + QStringLiteral("');");
    // The video's size is known only once its metadata has loaded, so the scaling waits for that
    // event. It shrinks one axis and leaves the other at 1, so the picture fits inside the box. A
    // 1920 x 1080 video in a 400 x 400 box has videoAR 1.78 against elAR 1: the y scale becomes
    // (400 / 1.78) / 400, about 0.56, leaving a strip free above and below. A narrower video
    // shrinks in x instead.
    lines << QStringLiteral("\t%1.setAttribute('src', media);").arg(source)
          << QStringLiteral("\t%1.addEventListener('loadedmetadata', function() {").arg(vid)
          << QStringLiteral("\t\tlet videoAR = %1.videoWidth / %1.videoHeight;").arg(vid)
          << QStringLiteral("\t\tlet elAR = %1.userData.width / %1.userData.height;").arg(n)
          << QStringLiteral("\t\tif (videoAR > elAR) {")
          << QStringLiteral("\t\t\t%1.scale.set(1, (%1.userData.width / videoAR) / %1.userData.height, 1);").arg(n)
          << QStringLiteral("\t\t} else {")
          << QStringLiteral("\t\t\t%1.scale.set((%1.userData.height * videoAR) / %1.userData.width, 1, 1);").arg(n)
          << QStringLiteral("\t\t}") << QStringLiteral("\t}, false);")
          << QStringLiteral("\t%1.appendChild(%2);").arg(vid, source)
          << QStringLiteral("\tvideoTexture = new THREE.VideoTexture( %1 );").arg(vid)
          << QStringLiteral("\tvideoTexture.name = '") + id + QStringLiteral("_videoTexture';")
          << QStringLiteral("\tvideoTexture.minFilter = THREE.LinearFilter;")
          << QStringLiteral("\tvideoTexture.magFilter = THREE.LinearFilter;")
          << QStringLiteral("\tvideoTexture.format = THREE.RGBAFormat;")
          << QStringLiteral("\tvideoMaterial = new THREE.MeshBasicMaterial( {map: videoTexture, side: "
                            "THREE.DoubleSide, transparent: true} );")
          << QStringLiteral("\tvideoMaterial.name = '") + id + QStringLiteral("_videoMaterial';")
          << QStringLiteral("\tvideoMaterial.alphaTest = 0.5;")
          << QStringLiteral("\t%1.material = videoMaterial;").arg(n) << QStringLiteral("}");
    return lines;
}

QStringList VrSkinElementVideo::getIsActiveCode()
{
    if (online())
        return {};
    const QString u = element->uid;
    // Active means playing: neither paused nor ended. The loose comparison with null also catches
    // an undefined variable, as long as zvInitMedia has not run.
    return { QStringLiteral("me._%1.userData.zvIsActive=function() {").arg(u),
             QStringLiteral("\tif (me._%1__vid != null) {").arg(u),
             QStringLiteral("\t\treturn (me._%1__vid.paused == false && me._%1__vid.ended == false);").arg(u),
             QStringLiteral("\t} else {"),
             QStringLiteral("\t\treturn false;"),
             QStringLiteral("\t}"),
             QStringLiteral("}") };
}

void VrSkinElementVideo::getEvents()
{
    if (online())
        return;
    VrSkinElementResizable::getEvents();
    const QString n = objectName();
    const QString path = encodeJson(mediaPath);
    // A hidden or fully transparent video is not fetched at the start. Its source and the
    // not-loaded mark are left in userData, the same two fields that zvInitMedia maintains.
    if (element->visible && element->alpha > 0)
        onLateInit({ n + QStringLiteral(".userData.zvInitMedia('") + path + QStringLiteral("');") });
    else
        onLateInit({ n + QStringLiteral(".userData.zvVideoSource = '") + path + QStringLiteral("';"),
                     n + QStringLiteral(".userData.zvVideoNotLoaded = true;") });
}

// Empty, so the inherited activation events are not generated for videos.
void VrSkinElementVideo::getActivationEvents() {}
