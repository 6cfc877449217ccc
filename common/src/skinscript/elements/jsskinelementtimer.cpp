/*
 * Writes the script lines that start a timer element and tell whether it is active. The start time
 * and span are stored on the element as zvTimestamp and zvTimeout; getLoadedCode sets both again
 * for timers that count from the loaded configuration. The test in getIsActiveCode compares them
 * with skin.zvCurrentTime, which the skin's timer event renews.
 */
#include "skinscript/elements/jsskinelementtimer.h"

#include "skin/elements/skinelementtimer.h"

namespace {

const SkinElementTimer *timerOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementTimer *>(element.data());
}

} // namespace

QStringList JsSkinElementTimer::getInitCreateCode()
{
    QStringList lines = JsSkinElementResizable::getInitCreateCode();
    const SkinElementTimer *e = timerOf(element);
    if (!e)
        return lines;
    if (!e->permeable)
        lines << QStringLiteral("el.zvPermeable=false;");
    switch (e->timerType) {
    case ElementTimerTypeInit:
        lines << QStringLiteral("el.zvTimestamp=skin.zvCurrentTime;") << QStringLiteral("el.zvLastIsActive=true;")
              << QStringLiteral("el.zvTimeout=%1;").arg(e->timeout);
        break;
    case ElementTimerTypeLoaded:
        // Active until the configuration has loaded; the loaded code sets the real timeout.
        lines << QStringLiteral("el.zvTimestamp=skin.zvCurrentTime;") << QStringLiteral("el.zvLastIsActive=false;")
              << QStringLiteral("el.zvTimeout=3600000;");
        break;
    default:
        // Zero stands for a timer that has not been started, and the alternating test checks for
        // it.
        lines << QStringLiteral("el.zvTimestamp=0;") << QStringLiteral("el.zvLastIsActive=false;")
              << QStringLiteral("el.zvTimeout=%1;").arg(e->timeout);
        break;
    }
    return lines;
}

QStringList JsSkinElementTimer::getLoadedCode()
{
    const SkinElementTimer *e = timerOf(element);
    if (!e || e->timerType != ElementTimerTypeLoaded)
        return {};
    return { QStringLiteral("me._%1.zvTimestamp=skin.zvCurrentTime;").arg(e->uid),
             QStringLiteral("me._%1.zvTimeout=%2;").arg(e->uid).arg(e->timeout) };
}

// With a start at 1000 and a timeout of 500, a one-shot timer is active up to and including 1500.
// An alternating one is active from 1000, off from 1500 and on again from 2000: at 1600 the
// quotient 1.2 is floored to 1, which is odd, so it is off.
QStringList JsSkinElementTimer::getIsActiveCode()
{
    const SkinElementTimer *e = timerOf(element);
    if (!e)
        return {};
    const QString r = QStringLiteral("me._") + e->uid;
    QStringList lines{ r + QStringLiteral(".zvIsActive=function() {") };
    if (e->timerRepeat == ElementTimerRepeatOneShot)
        lines << QStringLiteral("\treturn (%1.zvTimestamp + %1.zvTimeout) >= skin.zvCurrentTime;").arg(r);
    else
        lines << QStringLiteral(
                     "\treturn (%1.zvTimestamp==0 ? false : (Math.floor((skin.zvCurrentTime - %1.zvTimestamp) / "
                     "%1.zvTimeout) % 2 == 0));")
                     .arg(r);
    lines << QStringLiteral("}");
    return lines;
}

void JsSkinElementTimer::getActivationEvents() {}
