#pragma once

#include "progress/zvasyncprogress.h"

#include <QDateTime>

// An asynchronous progress that counts time up to a duration and then finishes.
class ZvAsyncProgressTimer : public ZvAsyncProgress
{
    Q_OBJECT
public:
    explicit ZvAsyncProgressTimer(int ms);

    // The returned progress keeps itself alive until it finishes.
    static QSharedPointer<ZvAsyncProgressTimer> get(int ms, const QString &label = QString());

    void setBlocker(const QSharedPointer<ZvAsyncProgress> &blocker);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void releaseBlocker();

    int m_duration = 0;
    QDateTime m_startTime;
    QSharedPointer<ZvAsyncProgress> m_blocker;
};
