/*
 * Writes the JavaScript that builds a seek bar in the skin: its elements, its press and drag
 * handler, the connection to a media object and the drawing of the progress. The methods only
 * return or register lines of script text, so sizes and colours are fixed when the text is
 * written, while widths and times are read when it runs. In the script, zvConnectToMediaEl looks
 * the media up by zvMediaId, sets mediaEl and fromBufferSource and attaches updatePlayback to the
 * media's events. The seek handler and updatePlayback then branch on fromBufferSource, because the
 * two kinds of media are read and set through different calls. Nothing is drawn until the
 * connection has set zvConnected.
 */
#include "skinscript/elements/jsskinelementseekbar.h"

#include "skinscript/actions/actioncodehelpers.h"

#include "skin/elements/skinelementseekbar.h"
#include "text/zvtexttools.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Gives null for a missing element as well as for one of another kind, so callers test the result
// before they read seek bar fields.
const SkinElementSeekbar *barOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementSeekbar *>(element.data());
}

// The playhead is never lower than the bar.
double playheadSize(const SkinElementSeekbar *e) { return std::max(double(e->playheadSize), double(e->h())); }

// Halves are rounded away from zero: a playhead of 15 gives 7.5 and so a radius of 8.
int playheadRadius(const SkinElementSeekbar *e) { return int(std::lround(playheadSize(e) / 2.0)); }

// Left position of the playhead at time zero, which puts its centre borderRadius pixels into the
// bar. With a borderRadius of 10 and a playhead of 30 this is 10 - 15 = -5, so a negative value is
// normal and lets the playhead stick out on the left.
int trackInset(const SkinElementSeekbar *e) { return e->borderRadius - playheadRadius(e); }

// Colour of the part that is neither played nor buffered; a bar without background gets full
// transparency, since the gradient needs some colour at each stop.
QString restColor(const SkinElementSeekbar *e)
{
    return e->backgroundEnabled ? cssRgbaColor(e->backgroundColor) : QStringLiteral("rgba(0,0,0,0)");
}

// QColor::name() leaves out the alpha channel, so a disabled bar is painted opaque even where
// restColor would be translucent.
QString disabledColor(const SkinElementSeekbar *e)
{
    return e->backgroundEnabled ? e->backgroundColor.name() : QStringLiteral("rgba(0,0,0,0)");
}

// The listeners of a connection, added or removed; "R." stands for the bar.
QStringList listenerLines(bool add)
{
    // Both directions come from one function so that they name the same events and the same
    // handler properties. A listener is only removed if the very function that was added is passed
    // again.
    const QString buffer = add ? QStringLiteral("player.addListener") : QStringLiteral("player.removeEventListener");
    const QString media =
        add ? QStringLiteral("R.mediaEl.addEventListener") : QStringLiteral("R.mediaEl.removeEventListener");
    QStringList l;
    l << QStringLiteral("if (R.fromBufferSource) {")
      << QStringLiteral("\t") + buffer + QStringLiteral("('bufferSoundTimeupdate', R.updatePlayback);")
      << QStringLiteral("\tif (R.zvActivate) {");
    // The player reports these events with an id, so the wrapper lets through only those of this
    // bar's media. It is stored on the bar when adding and merely reused when removing: a newly
    // created function would be a different object, and the old listener would stay attached.
    if (add)
        l << QStringLiteral(
            "\t\tR.bufferSoundActivate = function(args) { if (args['id'] == R.mediaEl.id) R.zvActivate(); };");
    l << QStringLiteral("\t\t") + buffer + QStringLiteral("('bufferSoundPlay', R.bufferSoundActivate);")
      << QStringLiteral("\t}") << QStringLiteral("\tif (R.zvDeactivate) {");
    if (add)
        l << QStringLiteral(
            "\t\tR.bufferSoundDeactivate = function(args) { if (args['id'] == R.mediaEl.id) R.zvDeactivate(); };");
    // Pause, stop and end all count as deactivation and share one wrapper. The end is also
    // reported to zvMediaEnded, through a second wrapper of its own.
    l << QStringLiteral("\t\t") + buffer + QStringLiteral("('bufferSoundPause', R.bufferSoundDeactivate);")
      << QStringLiteral("\t\t") + buffer + QStringLiteral("('bufferSoundStop', R.bufferSoundDeactivate);")
      << QStringLiteral("\t\t") + buffer + QStringLiteral("('bufferSoundEnded', R.bufferSoundDeactivate);")
      << QStringLiteral("\t}") << QStringLiteral("\tif (R.zvMediaEnded) {");
    if (add)
        l << QStringLiteral(
            "\t\tR.bufferSoundMediaEnded = function(args) { if (args['id'] == R.mediaEl.id) R.zvMediaEnded(); };");
    l << QStringLiteral("\t\t") + buffer + QStringLiteral("('bufferSoundEnded', R.bufferSoundMediaEnded);")
      << QStringLiteral("\t}") << QStringLiteral("} else {");
    // A media element passes its event object to updatePlayback as args. That does no harm,
    // because args is only read when fromBufferSource is set.
    for (const char *event : { "progress", "canplay", "timeupdate" })
        l << QStringLiteral("\t") + media + QStringLiteral("('%1', R.updatePlayback);").arg(QLatin1String(event));
    // The optional handlers are tested when the script connects, not when the event fires, so
    // zvActivate, zvDeactivate and zvMediaEnded must be set on the bar before zvConnectToMediaEl
    // runs.
    l << QStringLiteral("\tif (R.zvActivate) {")
      << QStringLiteral("\t\t") + media + QStringLiteral("('play', R.zvActivate);") << QStringLiteral("\t}")
      << QStringLiteral("\tif (R.zvDeactivate) {")
      << QStringLiteral("\t\t") + media + QStringLiteral("('ended', R.zvDeactivate);")
      << QStringLiteral("\t\t") + media + QStringLiteral("('pause', R.zvDeactivate);") << QStringLiteral("\t}")
      << QStringLiteral("\tif (R.zvMediaEnded) {")
      << QStringLiteral("\t\t") + media + QStringLiteral("('ended', R.zvMediaEnded);") << QStringLiteral("\t}")
      << QStringLiteral("}");
    return l;
}

// Works on its own copy of the lines. With the reference me._a and an indent of 2, a tab followed
// by "if (R.zvActivate) {" becomes three tabs and "if (me._a.zvActivate) {". Every "R." is
// replaced, so the templates must not contain these two characters in another meaning.
QStringList withBar(QStringList lines, const QString &reference, int indent)
{
    for (QString &line : lines)
        line = QString(indent, QLatin1Char('\t')) +
               QString(line).replace(QStringLiteral("R."), reference + QLatin1Char('.'));
    return lines;
}

} // namespace

QStringList JsSkinElementSeekbar::getInitCreateCode()
{
    QStringList lines = JsSkinElementRectangle::getInitCreateCode();
    const SkinElementSeekbar *e = barOf(element);
    if (!e)
        return lines;
    const QString &id = e->uid;
    // The playhead is only created here; getInitCode appends it to the bar and styles it.
    if (e->playheadEnabled)
        lines << QStringLiteral("me._%1__playhead=document.createElement('div');").arg(id);
    // A null mediaEl makes the first zvConnectToMediaEl skip the removal of listeners, and makes
    // the seek handler ignore presses until a connection exists.
    lines << QStringLiteral("me._%1.mediaEl = null;").arg(id)
          << QStringLiteral("me._%1.fromBufferSource = false;").arg(id)
          << QStringLiteral("me._%1.zvMediaId = '").arg(id) + encodeJson(e->mediaElement) + QStringLiteral("';");
    return lines;
}

QMap<QString, QString> JsSkinElementSeekbar::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementResizable::getCssProperties();
    // A drag on the bar seeks: without this the browser takes it as its own gesture (a swipe
    // back, a scroll of the page) whenever the page is slow to answer the touch.
    css.insert(QStringLiteral("touch-action"), QStringLiteral("none"));
    return css;
}

// Defines the bar's functions first, then appends the playhead and applies the styles. The
// functions are only stored at this point; the connection itself is triggered by the code from
// getEvents.
QStringList JsSkinElementSeekbar::getInitCode()
{
    QStringList lines = JsSkinElementRectangle::getInitCode();
    const SkinElementSeekbar *e = barOf(element);
    if (!e)
        return lines;
    const QString &id = e->uid;
    const QString r = QStringLiteral("me._") + id;
    const QString ph = r + QStringLiteral("__playhead");
    const bool playhead = e->playheadEnabled;
    // The size may have a fraction, but the radius and the inset built on it are whole pixels.
    const QString size = scriptNumber(playheadSize(e));
    const QString radius = QString::number(playheadRadius(e));
    const QString inset = QString::number(trackInset(e));
    const QString played = cssRgbaColor(e->playbackProgressColor);
    const QString buffered = cssRgbaColor(e->downloadProgressColor);
    const QString rest = restColor(e);

    // Seeking: a press seeks at once on the bar itself; a drag from the bar or the playhead
    // follows the pointer until it is released.
    lines << r + QStringLiteral(".mouseTouchHandling = function(e) {")
          << QStringLiteral("\tif (e.buttons == 1 || (e.buttons == null && e.which == 1) || e.type=='touchstart') {")
          << QStringLiteral("\t\tif (%1.mediaEl != null) {").arg(r)
          // Touch events carry their positions in their touch lists, the release in changedTouches.
          << QStringLiteral("\t\t\tvar pointerPageX = function(ev) {")
          << QStringLiteral("\t\t\t\tvar t = (ev.touches && ev.touches.length > 0) ? ev.touches[0] : "
                            "((ev.changedTouches && ev.changedTouches.length > 0) ? ev.changedTouches[0] : null);")
          << QStringLiteral("\t\t\t\treturn t ? t.pageX : ev.pageX;") << QStringLiteral("\t\t\t};")
          << QStringLiteral("\t\t\tvar seekTo = function(x, final) {")
          << QStringLiteral("\t\t\t\tif (%1.fromBufferSource) {").arg(r) << QStringLiteral("\t\t\t\t\tif (final) {")
          << QStringLiteral(
                 "\t\t\t\t\t\t%1.mediaEl.bufferSoundSetTime((x / %1.clientWidth) * %1.mediaEl.bufferSoundDuration());")
                 .arg(r)
          << QStringLiteral("\t\t\t\t\t} else {")
          << QStringLiteral("\t\t\t\t\t\t%1.mediaEl.bufferSoundSetDragTime((x / %1.clientWidth) * "
                            "%1.mediaEl.bufferSoundDuration());")
                 .arg(r)
          << QStringLiteral("\t\t\t\t\t}") << QStringLiteral("\t\t\t\t} else {")
          << QStringLiteral("\t\t\t\t\tvar newTime = (x / %1.clientWidth) * %1.mediaEl.duration;").arg(r)
          << QStringLiteral("\t\t\t\t\tif (!isNaN(newTime)) %1.mediaEl.currentTime = newTime;").arg(r)
          << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t};")
          << QStringLiteral("\t\t\tif (e.target == %1) {").arg(r)
          << QStringLiteral("\t\t\t\tif (e.type == 'touchstart') {")
          << QStringLiteral(
                 "\t\t\t\t\tseekTo(e.targetTouches[0].pageX - e.target.getBoundingClientRect().left, false);")
          << QStringLiteral("\t\t\t\t} else {") << QStringLiteral("\t\t\t\t\tseekTo(e.offsetX, false);")
          << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t}");
    // The immediate seek above is limited to the bar because offsetX is relative to the element
    // that was hit and would be wrong on the playhead. A drag may start on either. Its handlers
    // sit on the document, so it goes on when the pointer leaves the bar, and the release clears
    // them again. At x = 50 on a bar 200 wide with a duration of 80, the new time is 20. Buffer
    // sounds only get a drag time until the release passes final as true; media elements are set
    // on each move, unless an unknown duration makes the result NaN.
    lines << QStringLiteral("\t\t\tif (e.target == %1").arg(r) +
                 (playhead ? QStringLiteral(" || e.target == ") + ph : QString()) + QStringLiteral(") {")
          << QStringLiteral("\t\t\t\tdocument.onmousemove = document.ontouchmove = function(e) {")
          << QStringLiteral("\t\t\t\t\tseekTo(pointerPageX(e) - %1.getBoundingClientRect().x, false);").arg(r)
          << QStringLiteral("\t\t\t\t};")
          << QStringLiteral("\t\t\t\tdocument.onmouseup = document.ontouchend = function(e) {")
          << QStringLiteral("\t\t\t\t\tseekTo(pointerPageX(e) - %1.getBoundingClientRect().x, true);").arg(r)
          << QStringLiteral("\t\t\t\t\tdocument.onmousemove = document.ontouchmove = null;")
          << QStringLiteral("\t\t\t\t\tdocument.onmouseup = document.ontouchend = null;")
          << QStringLiteral("\t\t\t\t};") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}")
          << QStringLiteral("\t}") << QStringLiteral("}");
    // One function serves mouse and touch and tells them apart by e.type. For a mouse it requires
    // the primary button alone, and falls back to e.which where the browser has no e.buttons.
    lines << QStringLiteral("%1.onmousedown = %1.ontouchstart = %1.mouseTouchHandling;").arg(r);

    // Connecting: drops the previous connection's listeners, then looks the media up again.
    lines << r + QStringLiteral(".zvConnectToMediaEl = function() {")
          << QStringLiteral("\tvar disableSeekbar = function() {");
    // The playhead variable exists in the script only if it was enabled, so touching its style
    // without this test would raise a script error.
    if (playhead)
        lines << QStringLiteral("\t\t%1.style.visibility = 'hidden';").arg(ph);
    // The old listeners must go before mediaEl and fromBufferSource are assigned, because the
    // removal code reads both to find out where they were attached. fromBufferSource also becomes
    // true when neither lookup finds anything, so only the test of mediaEl that follows tells
    // whether there is media.
    lines << QStringLiteral("\t\t%1.style.background = '%2';").arg(r, disabledColor(e))
          << QStringLiteral("\t\t%1.zvConnected = false;").arg(r) << QStringLiteral("\t};")
          << QStringLiteral("\tif (%1.mediaEl != null) {").arg(r) << withBar(listenerLines(false), r, 2)
          << QStringLiteral("\t}") << QStringLiteral("\t%1.mediaEl = player.getMediaObject(%1.zvMediaId);").arg(r)
          << QStringLiteral("\tif (%1.mediaEl) {").arg(r) << QStringLiteral("\t\t%1.fromBufferSource = false;").arg(r)
          << QStringLiteral("\t} else {")
          << QStringLiteral("\t\t%1.mediaEl = player.getMediaBufferSourceObject(%1.zvMediaId);").arg(r)
          << QStringLiteral("\t\t%1.fromBufferSource = true;").arg(r) << QStringLiteral("\t}")
          << QStringLiteral("\tif (%1.mediaEl != null) {").arg(r);
    // Undoes the hiding by an earlier disableSeekbar and puts the playhead at its position for
    // time zero, until updatePlayback moves it.
    if (playhead)
        lines << QStringLiteral("\t\t%1.style.visibility = 'inherit';").arg(ph)
              << QStringLiteral("\t\t%1.style.left = '%2px';").arg(ph, inset);
    // The last test can still disable the bar after a successful lookup, namely when an element is
    // found under the media id but the first one has no child nodes. The listeners stay attached
    // in that case, yet updatePlayback returns at once because zvConnected is false again.
    lines << withBar(listenerLines(true), r, 2) << QStringLiteral("\t\t%1.zvConnected = true;").arg(r)
          << QStringLiteral("\t} else {") << QStringLiteral("\t\tdisableSeekbar();") << QStringLiteral("\t}")
          << QStringLiteral("\tvar videoEl = me.findElements(%1.zvMediaId);").arg(r)
          << QStringLiteral("\tif (videoEl.length > 0 && !videoEl[0].hasChildNodes()) {")
          << QStringLiteral("\t\tdisableSeekbar();") << QStringLiteral("\t}") << QStringLiteral("}");

    // Display: played part, buffered ranges after it and the rest as one gradient.
    lines << r + QStringLiteral(".updatePlayback = function(args) {")
          << QStringLiteral("\tif (!%1.zvConnected) return;").arg(r)
          << QStringLiteral("\tif (%1.mediaEl != null) {").arg(r)
          << QStringLiteral(
                 "\t\tif (%1.mediaEl.readyState || (%1.fromBufferSource && args && args['id'] == %1.mediaEl.id)) {")
                 .arg(r)
          << QStringLiteral("\t\t\tvar percent;") << QStringLiteral("\t\t\tif (%1.fromBufferSource) {").arg(r)
          << QStringLiteral("\t\t\t\tpercent = %1.mediaEl.bufferSoundCurrentTime() / %1.mediaEl.bufferSoundDuration();")
                 .arg(r)
          << QStringLiteral("\t\t\t} else {")
          << QStringLiteral("\t\t\t\tpercent = %1.mediaEl.currentTime / %1.mediaEl.duration;").arg(r)
          << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tpercent = Math.min(percent, 1.0);");
    // The division above is reached for a media element only once readyState is not zero, which
    // means its metadata and with it the duration are known. A buffer sound needs an event that
    // carries its own id instead.
    if (playhead) {
        // The playhead's centre travels between the two rounded ends. With a width of 200,
        // borderRadius 10, no border and a playhead of 30, half time gives 180 * 0.5 = 90, plus
        // the inset of -5 makes 85, and the centre lies at 85 + 15 = 100. offsetPercent is the
        // same margin in percent, here 5, so that the played colour ends beneath the playhead: 5 +
        // 45 = 50.
        lines << QStringLiteral("\t\t\tvar playheadpos = Math.round((%1.clientWidth - 2 * %2 + %3) * percent);")
                     .arg(r, QString::number(e->borderRadius), QString::number(e->borderWidth()))
              << QStringLiteral("\t\t\tplayheadpos += %1;").arg(inset)
              << QStringLiteral("\t\t\t%1.style.left = playheadpos + 'px';").arg(ph)
              << QStringLiteral("\t\t\tvar offsetPercent = Math.round(100.0 * (%1 / %2.clientWidth));")
                     .arg(QString::number(e->borderRadius), r);
    } else {
        // Without a playhead the played colour uses the full width, from 0 to 100 percent.
        lines << QStringLiteral("\t\t\tvar offsetPercent = 0;");
    }
    // Two stops at the same position give a hard edge instead of a blend. Example: played up to
    // 30, buffered 0 to 50 and 70 to 90. The first range starts before currPos, so it is drawn
    // from 30 to 50; the second gets the rest colour from 50 to 70 and then the buffered colour to
    // 90; the rest fills up to 100. Ranges that end at or before currPos are skipped, since they
    // would move the stops backwards. A buffer sound counts as loaded completely and has no ranges
    // to walk through.
    lines
        << QStringLiteral("\t\t\tvar currPos = offsetPercent + Math.round(percent * (100 - 2 * offsetPercent));")
        << QStringLiteral("\t\t\tvar gradientString ='linear-gradient(90deg, %1 0%, %1 ' + currPos + '%';").arg(played)
        << QStringLiteral("\t\t\tif (%1.fromBufferSource) {").arg(r)
        << QStringLiteral("\t\t\t\tgradientString += ', %1 ' + currPos + '%, %1 100%';").arg(buffered)
        << QStringLiteral("\t\t\t} else {")
        << QStringLiteral("\t\t\t\tfor (var i = 0; i < %1.mediaEl.buffered.length; i++) {").arg(r)
        << QStringLiteral(
               "\t\t\t\t\tvar rangeStart = Math.round((%1.mediaEl.buffered.start(i) / %1.mediaEl.duration) * 100.0);")
               .arg(r)
        << QStringLiteral(
               "\t\t\t\t\tvar rangeEnd = Math.ceil((%1.mediaEl.buffered.end(i) / %1.mediaEl.duration) * 100.0);")
               .arg(r)
        << QStringLiteral("\t\t\t\t\tif (rangeEnd > currPos) {")
        << QStringLiteral("\t\t\t\t\t\tif (rangeStart < currPos) {")
        << QStringLiteral("\t\t\t\t\t\t\tgradientString += ', %1 ' + currPos + '%';").arg(buffered)
        << QStringLiteral("\t\t\t\t\t\t} else {")
        << QStringLiteral("\t\t\t\t\t\t\tgradientString += ', %1 ' + currPos + '%, %1 ' + rangeStart + '%, %2 ' + "
                          "rangeStart + '%';")
               .arg(rest, buffered)
        << QStringLiteral("\t\t\t\t\t\t}")
        << QStringLiteral("\t\t\t\t\t\tgradientString += ', %1 ' + rangeEnd + '%';").arg(buffered)
        << QStringLiteral("\t\t\t\t\t\tcurrPos = rangeEnd;") << QStringLiteral("\t\t\t\t\t}")
        << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t\tif (currPos < 100) {")
        << QStringLiteral("\t\t\t\t\tgradientString += ', %1 ' + currPos + '%';").arg(rest)
        << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tgradientString += ')';")
        << QStringLiteral("\t\t\t%1.style.background = gradientString;").arg(r) << QStringLiteral("\t\t}")
        << QStringLiteral("\t}") << QStringLiteral("}");

    if (playhead)
        lines << QStringLiteral("%1.appendChild(%2);").arg(r, ph);
    lines << getRectCss();
    // The playhead is a circle centred vertically on the bar. As it is at least as high as the
    // bar, top is zero or negative: a height of 10 and a playhead of 30 give -10.
    lines << QStringLiteral("var hs_playhead = 'height: %1px;';").arg(size)
          << QStringLiteral("hs_playhead += 'width: %1px;';").arg(size)
          << QStringLiteral("hs_playhead += 'border: 0px;';") << QStringLiteral("hs_playhead += 'position: absolute;';")
          << QStringLiteral("hs_playhead += 'left: %1px;';").arg(inset)
          << QStringLiteral("hs_playhead += 'top: %1px;';").arg(scriptNumber((double(e->h()) - playheadSize(e)) * 0.5))
          << QStringLiteral("hs_playhead += 'border-radius: %1px;';").arg(radius)
          << QStringLiteral("hs_playhead += cssPrefix + 'border-radius: %1px;';").arg(radius)
          << QStringLiteral("hs_playhead += 'background-color: %1;';").arg(cssRgbaColor(e->playheadColor))
          << QStringLiteral("%1.style.cssText = hs;").arg(r);
    // Assigning cssText replaces the whole inline style, including the visibility and left
    // position that zvConnectToMediaEl sets, so this has to run before the connection is made.
    if (playhead)
        lines << QStringLiteral("%1.style.cssText = hs_playhead;").arg(ph);
    return lines;
}

// Active means that media is connected, not paused and not ended. In JavaScript undefined == false
// does not hold, so an object without these two properties counts as inactive.
QStringList JsSkinElementSeekbar::getIsActiveCode()
{
    if (!element)
        return {};
    const QString &id = element->uid;
    return { QStringLiteral("me._%1.zvIsActive=function() {").arg(id),
             QStringLiteral("\tif (me._%1.mediaEl != null) {").arg(id),
             QStringLiteral("\t\treturn (me._%1.mediaEl.paused == false && me._%1.mediaEl.ended == false);").arg(id),
             QStringLiteral("\t} else {"),
             QStringLiteral("\t\treturn false;"),
             QStringLiteral("\t}"),
             QStringLiteral("}") };
}

// Only the element's id is needed here, so a plain null test replaces the cast to the seek bar
// type.
void JsSkinElementSeekbar::getEvents()
{
    if (!element)
        return;
    const QString &id = element->uid;
    // Connecting is left to the loaded phase, as zvConnectToMediaEl asks both the player and
    // me.findElements for the media id.
    onLoaded({ QStringLiteral("me._%1.zvConnectToMediaEl();").arg(id) });
    // Playhead position and gradient depend on clientWidth and have to be computed again for a new
    // size. Before the connection the call returns without drawing.
    onUpdateSize({ QStringLiteral("me._%1.updatePlayback();").arg(id) });
}
