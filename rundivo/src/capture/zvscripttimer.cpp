/*
 * Wraps a QTimer for device scripts and runs their callback through the host's callScript, on the
 * event loop of the timer's thread.
 */
#include "capture/zvscripttimer.h"

#include "capture/zvturntablecontrol.h"

#include <QTimer>

ZvScriptTimer::ZvScriptTimer(ZvTurntableControl *host)
    : timer(new QTimer(this))
    , m_host(host)
{
    timer->setInterval(0);
}

int ZvScriptTimer::interval() const { return timer->interval(); }

void ZvScriptTimer::setInterval(int ms) { timer->setInterval(ms); }

bool ZvScriptTimer::singleShot() const { return timer->isSingleShot(); }

void ZvScriptTimer::setSingleShot(bool single) { timer->setSingleShot(single); }

bool ZvScriptTimer::isActive() const { return timer->isActive(); }

void ZvScriptTimer::setOnTimeout(const QJSValue &function)
{
    callback = function;
    // Every connection reads the one callback field when it fires: after assigning f and then g,
    // each time-out calls g twice. With the host gone, m_host is null and nothing is called.
    connect(timer, &QTimer::timeout, this, [this] {
        // Exceptions of timer callbacks are not reported; the timer goes on.
        if (m_host && callback.isCallable())
            m_host->callScript(callback);
    });
}

void ZvScriptTimer::start() { timer->start(); }

void ZvScriptTimer::start(int msec) { timer->start(msec); }

void ZvScriptTimer::stop() { timer->stop(); }
