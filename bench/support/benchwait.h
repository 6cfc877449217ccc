// Waits of a bench on the event loop that leave the cores to the work they wait for: the thread
// sleeps in the event dispatcher between checks instead of polling it.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Serves events until done() holds; false when limitMs passed first. done() is checked each time
// the loop has served its events and is about to sleep, and on a short timer besides, as another
// thread may make it true without posting an event here.
inline bool benchWaitFor(const std::function<bool()> &done, qint64 limitMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    const auto check = [&] {
        if (!loop.isRunning())
            return;
        if (done()) {
            met = true;
            loop.quit();
        } else if (clock.elapsed() > limitMs) {
            loop.quit();
        }
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, check);
    tick.start(2);
    QMetaObject::Connection idle;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    loop.exec();
    QObject::disconnect(idle);
    return met;
}

// Serves events for ms milliseconds, asleep while there are none.
inline void benchServeEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
