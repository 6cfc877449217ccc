/*
 * Stores the animation's JSON as an output file and emits the script that plays it inside the
 * element. The creation code makes el.zvLottie and sets its speed and direction. The late code
 * attaches hover listeners to that same object, so it has to run after the creation code. A hover
 * action takes over from autoplay and from the configured loop count.
 */
#include "skinscript/elements/jsskinelementlottie.h"
#include "skinscript/actions/actioncodehelpers.h"

#include "skinscript/javascriptskinbase.h"

#include "skin/elements/skinelementlottie.h"
#include "text/zvtexttools.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const SkinElementLottie *lottieOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementLottie *>(element.data());
}

// Builds the SVG preserveAspectRatio value. The alignment counts the nine positions row by row
// from 0: 5 gives column 2 and row 1, so 'xMaxYMid', followed by 'meet' or 'slice'.
QString aspectRatio(const SkinElementLottie &e)
{
    static const char *const xs[] = { "xMin", "xMid", "xMax" };
    static const char *const ys[] = { "YMin", "YMid", "YMax" };
    const int column = e.animationAlignment % 3;
    const int row = e.animationAlignment / 3;
    // The range tests keep a bad alignment from indexing outside the tables: -1 % 3 is -1 in C++,
    // and 9 / 3 is row 3. Such a part is left empty.
    const QString x = column >= 0 && column <= 2 ? QLatin1String(xs[column]) : QString();
    const QString y = row >= 0 && row <= 2 ? QLatin1String(ys[row]) : QString();
    if (e.animationScaling == ElementScalingMin)
        return x + y + QStringLiteral(" meet");
    if (e.animationScaling == ElementScalingMax)
        return x + y + QStringLiteral(" slice");
    // With any other scaling the picture is stretched to the box, and the alignment has no effect.
    return QStringLiteral("none");
}

// What the loaded animation tells of its frames before it has loaded, as the library reads the data:
// the frame rate, the frames from the in point to the out point, the first frame.
QString startOf(const QByteArray &data)
{
    // Data that does not parse gives an empty object, and a key that is absent or not a number
    // reads as 0.
    const QJsonObject o = QJsonDocument::fromJson(data).object();
    const double rate = o.value(QStringLiteral("fr")).toDouble();
    const double in = o.value(QStringLiteral("ip")).toDouble();
    const double out = o.value(QStringLiteral("op")).toDouble();
    // For example, fr 30, ip 10 and op 70.5 give a frame rate of 30, 60 total frames and first
    // frame 10.
    return QStringLiteral("{ frameRate: %1, totalFrames: %2, firstFrame: %3 }")
        .arg(scriptNumber(rate), scriptNumber(std::floor(out - in)), scriptNumber(std::round(in)));
}

} // namespace

QMap<QString, QString> JsSkinElementLottie::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementResizable::getCssProperties();
    // The insert replaces any background the base class has put in the map.
    if (const SkinElementLottie *e = lottieOf(element))
        css.insert(QStringLiteral("background"), cssRgbaColor(e->animationBackground));
    return css;
}

QStringList JsSkinElementLottie::getInitCreateCode()
{
    QStringList lines = JsSkinElementResizable::getInitCreateCode();
    const SkinElementLottie *e = lottieOf(element);
    if (!e)
        return lines;
    const QString file = imagePath() + QLatin1Char('/') + e->uid + QStringLiteral(".json");
    if (scope)
        scope->addImage(file, e->animationData, false);
    // With a hover action the animation waits for the mouse, even if autoplay is set.
    const bool autoplay = e->animationAutoPlay && e->animationHoverAction == ElementLottieHoverNone;
    // lottie-web's loop number counts the repeats after the first run: a loop count of 3 is
    // written as 2, a count of 1 as 0, and 0 means endless and becomes true. The second argument
    // carries the frame figures for use before the JSON has arrived.
    lines << QStringLiteral("el.zvLottie = skin.zvLottieAnimation({")
          << QStringLiteral("\tcontainer: me._%1,").arg(e->uid)
          << QStringLiteral("\tpath: basePath + '") + encodeJson(file) + QStringLiteral("',")
          << QStringLiteral("\tautoplay: %1,").arg(autoplay ? QStringLiteral("true") : QStringLiteral("false"))
          << QStringLiteral("\tloop: %1,")
                 .arg(e->animationLoopCount == 0 ? QStringLiteral("true") : QString::number(e->animationLoopCount - 1))
          << QStringLiteral("\trendererSettings: {")
          << QStringLiteral("\t\tpreserveAspectRatio: '%1'").arg(aspectRatio(*e)) << QStringLiteral("\t}")
          << QStringLiteral("}, %1);").arg(startOf(e->animationData));
    if (e->animationSpeed != 1.0)
        lines << QStringLiteral("el.zvLottie.setSpeed(%1);").arg(scriptNumber(e->animationSpeed));
    // Playing backwards has to begin at the end, and the jump there waits for data_ready because
    // it asks the animation for its length. Both true arguments mean frames rather than time.
    if (e->animationBackwards) {
        lines << QStringLiteral("el.zvLottie.setDirection(-1);")
              << QStringLiteral("el.zvLottie.addEventListener('data_ready', function() {")
              << QStringLiteral("\tme._%1.zvLottie.goToAndStop(me._%1.zvLottie.getDuration(true), true);").arg(e->uid)
              << QStringLiteral("});");
    }
    return lines;
}

QStringList JsSkinElementLottie::getLateInitCode()
{
    const SkinElementLottie *e = lottieOf(element);
    if (!e || e->animationHoverAction == ElementLottieHoverNone)
        return {};
    const QString r = QStringLiteral("me._") + e->uid;
    QStringList lines;
    // This overwrites the loop value given at creation, so under a hover action the configured
    // count no longer applies.
    lines << QStringLiteral("%1.zvLottie.loop = %2;")
                 .arg(r, e->animationHoverAction == ElementLottieHoverPlayLoop ? QStringLiteral("true")
                                                                               : QStringLiteral("false"));
    // stop() rewinds and setDirection(1) undoes an earlier reversal, so entering always plays
    // forward from the start, even when a backward run was still going on.
    lines << QStringLiteral("%1.addEventListener('mouseenter', function() {").arg(r)
          << QStringLiteral("\t%1.zvLottie.stop();").arg(r) << QStringLiteral("\t%1.zvLottie.setDirection(1);").arg(r)
          << QStringLiteral("\t%1.zvLottie.play();").arg(r) << QStringLiteral("});");
    // Here leaving the element plays back from the frame reached instead of jumping. Once the
    // backward run completes at frame 0, the direction is set forward again; a forward run that
    // completes at its end leaves it alone.
    if (e->animationHoverAction == ElementLottieHoverPlayOnceAndBack) {
        lines << QStringLiteral("%1.zvLottie.addEventListener('complete', function() {").arg(r)
              << QStringLiteral("\tif(%1.zvLottie.currentFrame == 0) {").arg(r)
              << QStringLiteral("\t\t%1.zvLottie.setDirection(1);").arg(r) << QStringLiteral("\t}")
              << QStringLiteral("});") << QStringLiteral("%1.addEventListener('mouseleave', function() {").arg(r)
              << QStringLiteral("\t%1.zvLottie.setDirection(-1);").arg(r)
              << QStringLiteral("\t%1.zvLottie.play();").arg(r) << QStringLiteral("});");
    } else {
        // The other hover modes jump straight to the start and stay there.
        lines << QStringLiteral("%1.addEventListener('mouseleave', function() {").arg(r)
              << QStringLiteral("\t%1.zvLottie.goToAndStop(0);").arg(r) << QStringLiteral("});");
    }
    return lines;
}

// Replaces the inherited version with nothing; the hover listeners come from getLateInitCode
// instead.
void JsSkinElementLottie::getEvents() {}
