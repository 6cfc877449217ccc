#pragma once

#include "progress/zvasyncprogress.h"

#include <QList>
#include <QMutex>
#include <QObject>

// Joins several asynchronous progresses: emits finished once, when all have ended,
// with success only when every one of them succeeded.
class ZvAsyncProgressSync : public QObject
{
    Q_OBJECT
public:
    ZvAsyncProgressSync();

    // A progress that has already finished is counted as well (its end is taken
    // from the event loop, after the caller's further additions).
    void addAsyncProgress(QSharedPointer<ZvAsyncProgress> progress);

    // Set once the joint finish has been emitted.
    bool hasFinished = false;

signals:
    void finished(bool success);

public slots:
    void subFinished(bool success);

private:
    void countDown(const QObject *member, bool success);

    QMutex m_mutex;
    QList<ZvAsyncProgress *> m_progresses; // not owning, not yet finished
    bool m_success = true;
};
