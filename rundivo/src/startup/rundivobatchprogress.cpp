#include "startup/rundivobatchprogress.h"

#include "startup/rundivostartuplog.h"

#include <QDebug>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t g_signalled = 0;

extern "C" void onTerminationSignal(int) { g_signalled = 1; }

} // namespace

RundivoBatchProgress::RundivoBatchProgress() { setProcessEvents(false); }

void RundivoBatchProgress::setLabel(const QString &label)
{
    ZvProgress::setLabel(label);
    if (label.isEmpty() || label == m_lastLabel)
        return;
    m_lastLabel = label;
    std::fprintf(stderr, "%s\n", qPrintable(label));
    qCDebug(zvStartupLog).noquote() << "Progress:" << label;
}

bool RundivoBatchProgress::canceled() const { return g_signalled != 0 || ZvProgress::canceled(); }

void RundivoBatchProgress::installSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
