#include "startup/rundivobatchprogress.h"

#include "startup/rundivostartuplog.h"

#include "export/templates/htmltemplateprocess.h"

#include <QDebug>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t g_signalled = 0;

extern "C" void onTerminationSignal(int)
{
    g_signalled = 1;
    // A page template at work would hold the run to its own time limit.
    HtmlTemplateProcess::stopAll();
}

constexpr int terminationSignals[] = { SIGINT, SIGTERM, SIGHUP };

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
    for (const int signal : terminationSignals) {
        // One ignored when the program started (nohup, a background job) stays ignored.
        struct sigaction previous = {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}
