// Media and sound: media elements (files and online video services), Lottie animations and
// the sounds and media the player knows by id.
#include "skinscript/actions/targetedaction.h"

#include "skinscript/actions/actioncodehelpers.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <cmath>

namespace {

QString sign(double value) { return value > 0 ? QStringLiteral("+") : QStringLiteral("-"); }

} // namespace

QString TargetedAction::playerMediaLine() const
{
    const QString &id = m_targetString;
    const QString magnitude = scriptNumber(std::fabs(m_valueNumber));
    switch (m_action->actionType) {
    case ActionTypePlaySound: return QStringLiteral("\tplayer.playSound(%1,%2);").arg(id, m_value);
    case ActionTypeStopSound: return QStringLiteral("\tplayer.stopSound(%1);").arg(id);
    case ActionTypePauseSound: return QStringLiteral("\tplayer.pauseSound(%1);").arg(id);
    case ActionTypePlayPauseSound: return QStringLiteral("\tplayer.playPauseSound(%1,%2);").arg(id, m_value);
    case ActionTypePlayStopSound: return QStringLiteral("\tplayer.playStopSound(%1,%2);").arg(id, m_value);
    case ActionTypeSeekSound:
        return QStringLiteral("\tplayer.soundSetTime(%1, player.soundGetTime(%1) %2 %3);")
            .arg(id, sign(m_valueNumber), magnitude);
    case ActionTypeMediaSpeed:
        return QStringLiteral("\tplayer.soundSetPlaybackRate(%1, %2);").arg(id, scriptNumber(m_valueNumber));
    default: return QString();
    }
}

void TargetedAction::media()
{
    const int type = m_action->actionType;
    if (type == ActionTypeActivateSound) {
        m_body << QStringLiteral("player.activateSound(%1,%2);").arg(m_targetString, m_value);
        return;
    }
    if (type == ActionTypeMediaVisibility) {
        m_body << QStringLiteral("player.setMediaVisibility(%1,%2,%3);")
                      .arg(m_targetString, m_value, QString::number(m_action->actionTransitionTime));
        return;
    }
    const bool lottie = dynamic_cast<SkinElementLottie *>(m_target.data()) != nullptr;
    if (m_target && !m_reference.isEmpty()) {
        if (dynamic_cast<SkinElementVideo *>(m_target.data()))
            apiPlayerMedia();
        else if (lottie)
            lottieMedia();
        else
            m_body << playerMediaLine();
    } else if (!(m_target && lottie)) {
        m_body << playerMediaLine();
    }
}

void TargetedAction::apiPlayerMedia()
{
    const QString &r = m_reference;
    const QString magnitude = scriptNumber(std::fabs(m_valueNumber));
    const QString s = sign(m_valueNumber);
    const QString speed = scriptNumber(m_valueNumber);
    QStringList youtube;
    QStringList vimeo;
    switch (m_action->actionType) {
    case ActionTypePlaySound:
        youtube << QStringLiteral("\t\t\t%1.zvApiPlayer.playVideo();");
        vimeo << QStringLiteral("\t\t%1.zvApiPlayer.play();");
        break;
    case ActionTypeStopSound:
        youtube << QStringLiteral("\t\t\t%1.zvApiPlayer.pauseVideo();")
                << QStringLiteral("\t\t\t%1.zvApiPlayer.seekTo(0);");
        vimeo << QStringLiteral("\t\t%1.zvApiPlayer.pause();")
              << QStringLiteral("\t\t%1.zvApiPlayer.setCurrentTime(0);");
        break;
    case ActionTypePauseSound:
        youtube << QStringLiteral("\t\t\t%1.zvApiPlayer.pauseVideo();");
        vimeo << QStringLiteral("\t\t%1.zvApiPlayer.pause();");
        break;
    case ActionTypePlayPauseSound:
    case ActionTypePlayStopSound: {
        const bool stop = m_action->actionType == ActionTypePlayStopSound;
        youtube << QStringLiteral("\t\t\tif (%1.zvApiPlayer.getPlayerState() == 1) {")
                << QStringLiteral("\t\t\t\t%1.zvApiPlayer.pauseVideo();");
        if (stop)
            youtube << QStringLiteral("\t\t\t\t%1.zvApiPlayer.seekTo(0);");
        youtube << QStringLiteral("\t\t\t} else {") << QStringLiteral("\t\t\t\t%1.zvApiPlayer.playVideo();")
                << QStringLiteral("\t\t\t}");
        vimeo << QStringLiteral("\t\tvar promise = %1.zvApiPlayer.getPaused();")
              << QStringLiteral("\t\tpromise.then(function(result) {") << QStringLiteral("\t\t\tif (result == true) {")
              << QStringLiteral("\t\t\t\t%1.zvApiPlayer.play();") << QStringLiteral("\t\t\t} else {")
              << QStringLiteral("\t\t\t\t%1.zvApiPlayer.pause();");
        if (stop)
            vimeo << QStringLiteral("\t\t\t\t%1.zvApiPlayer.setCurrentTime(0);");
        vimeo << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t});");
        break;
    }
    case ActionTypeSeekSound:
        youtube << QStringLiteral("\t\t\t%1.zvApiPlayer.seekTo(%1.zvApiPlayer.getCurrentTime() %2 %3, true);")
                       .arg(r, s, magnitude);
        vimeo << QStringLiteral("\t\tvar promise = %1.zvApiPlayer.getCurrentTime();")
              << QStringLiteral("\t\tpromise.then(function(result) {")
              << QStringLiteral("\t\t\t%1.zvApiPlayer.setCurrentTime(result %2 %3);").arg(r, s, magnitude)
              << QStringLiteral("\t\t});");
        break;
    case ActionTypeMediaSpeed:
        youtube << QStringLiteral("\t\t\t%1.zvApiPlayer.setPlaybackRate(%2);").arg(r, speed);
        vimeo << QStringLiteral("\t\t%1.zvApiPlayer.setPlaybackRate(%2);").arg(r, speed);
        break;
    default: break;
    }
    const auto filled = [&r](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines)
            out << (line.contains(QLatin1String("%1")) ? line.arg(r) : line);
        return out;
    };
    m_body << QStringLiteral("if (%1.zvApiPlayer) {").arg(r)
           << QStringLiteral("\tif (%1.zvApiPlayerType == 'youtube') {").arg(r)
           << QStringLiteral("\t\tlet youtubeMediaFunction = function() {") << filled(youtube)
           << QStringLiteral("\t\t};") << QStringLiteral("\t\tif (%1.zvApiPlayerReady) {").arg(r)
           << QStringLiteral("\t\t\tyoutubeMediaFunction();") << QStringLiteral("\t\t} else {")
           << QStringLiteral("\t\t\tlet youtubeApiInterval = setInterval(function() {")
           << QStringLiteral("\t\t\t\tif (%1.zvApiPlayerReady) {").arg(r)
           << QStringLiteral("\t\t\t\t\tclearInterval(youtubeApiInterval);")
           << QStringLiteral("\t\t\t\t\tyoutubeMediaFunction();") << QStringLiteral("\t\t\t\t}")
           << QStringLiteral("\t\t\t}, 100);") << QStringLiteral("\t\t}")
           << QStringLiteral("\t} else if (%1.zvApiPlayerType == 'vimeo') {").arg(r) << filled(vimeo)
           << QStringLiteral("\t}") << QStringLiteral("} else {") << playerMediaLine() << QStringLiteral("}");
}

void TargetedAction::lottieMedia()
{
    const QString &r = m_reference;
    const bool backwards = static_cast<SkinElementLottie *>(m_target.data())->animationBackwards;
    const QString stop = backwards
                             ? QStringLiteral("%1.zvLottie.goToAndStop(%1.zvLottie.getDuration(true), true);").arg(r)
                             : QStringLiteral("%1.zvLottie.stop();").arg(r);
    switch (m_action->actionType) {
    case ActionTypePlaySound: {
        bool ok = false;
        const int count = m_action->actionValue.toInt(&ok, 10);
        const QString loop = !ok || count == 0 ? QStringLiteral("true") : QString::number(qint64(count) - 1);
        m_body << QStringLiteral("%1.zvLottie.loop = %2;").arg(r, loop) << QStringLiteral("%1.zvLottie.play();").arg(r);
        break;
    }
    case ActionTypeStopSound: m_body << stop; break;
    case ActionTypePauseSound: m_body << QStringLiteral("%1.zvLottie.pause();").arg(r); break;
    case ActionTypePlayPauseSound: m_body << QStringLiteral("%1.zvLottie.togglePause();").arg(r); break;
    case ActionTypePlayStopSound:
        m_body << QStringLiteral("if (%1.zvLottie.isPaused) {").arg(r) << QStringLiteral("\t%1.zvLottie.play();").arg(r)
               << QStringLiteral("} else {") << QLatin1Char('\t') + stop << QStringLiteral("}");
        break;
    case ActionTypeSeekSound: {
        QStringList seek;
        seek << QStringLiteral("let seekPosition = %1.zvLottie.currentFrame + (%1.zvLottie.frameRate * %2);")
                    .arg(r, scriptNumber(m_valueNumber))
             << QStringLiteral("seekPosition = Math.max(seekPosition, 0);")
             << QStringLiteral("seekPosition = Math.min(seekPosition, %1.zvLottie.totalFrames - 1);").arg(r)
             << QStringLiteral("if (%1.zvLottie.isPaused) {").arg(r)
             << QStringLiteral("\t%1.zvLottie.goToAndStop(seekPosition, true);").arg(r) << QStringLiteral("} else {")
             << QStringLiteral("\t%1.zvLottie.goToAndPlay(seekPosition, true);").arg(r) << QStringLiteral("}");
        // A block of its own: two seeks under one event must not declare one name twice.
        m_body << QStringLiteral("{") << srcIntend(seek, 1) << QStringLiteral("}");
        break;
    }
    case ActionTypeMediaSpeed:
        m_body << QStringLiteral("%1.zvLottie.setDirection(%2);")
                      .arg(r, m_valueNumber < 0 ? QStringLiteral("-1") : QStringLiteral("1"))
               << QStringLiteral("%1.zvLottie.setSpeed(%2);").arg(r, scriptNumber(std::fabs(m_valueNumber)));
        break;
    default: break;
    }
}
