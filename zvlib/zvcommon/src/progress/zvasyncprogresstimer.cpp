#include "progress/zvasyncprogresstimer.h"

#include <QTimer>

ZvAsyncProgressTimer::ZvAsyncProgressTimer(int ms)
    : m_startTime(QDateTime::currentDateTime())
{
    startTimer(50, Qt::CoarseTimer);
    m_duration = ms;
    setMaximum(ms);
}

QSharedPointer<ZvAsyncProgressTimer> ZvAsyncProgressTimer::get(int ms, const QString &label)
{
    QSharedPointer<ZvAsyncProgressTimer> timer(new ZvAsyncProgressTimer(ms));
    timer->setBlocker(timer);
    if (!label.isEmpty())
        timer->setLabel(label);
    return timer;
}

void ZvAsyncProgressTimer::setBlocker(const QSharedPointer<ZvAsyncProgress> &blocker) { m_blocker = blocker; }

void ZvAsyncProgressTimer::timerEvent(QTimerEvent *)
{
    if (hasFinished) {
        // Finished from outside: nothing keeps the object alive any longer.
        releaseBlocker();
        return;
    }
    const qint64 elapsed = m_startTime.msecsTo(QDateTime::currentDateTime());
    if (elapsed >= m_duration || canceled()) {
        emitFinished(!canceled());
        releaseBlocker();
        return;
    }
    setValue(int(elapsed));
}

void ZvAsyncProgressTimer::releaseBlocker()
{
    if (!m_blocker)
        return;
    // The last reference may be this one: let it go after the timer event, not inside it.
    QTimer::singleShot(0, [keep = std::move(m_blocker)] {});
    m_blocker.reset();
}
