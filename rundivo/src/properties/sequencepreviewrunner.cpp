/*
 * Runs preview jobs one after another in the background and reports each result by a signal. A
 * request starts at once when idle, otherwise it takes the single waiting place; when a job ends,
 * the waiting request starts before the finished result is emitted.
 */
#include "properties/sequencepreviewrunner.h"

#include "core/zvrun.h"
#include "properties/sequencepreview.h"

SequencePreviewRunner::SequencePreviewRunner(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &SequencePreviewRunner::finished);
}

// A preview still running finishes on the pool on its own: it reads nothing but its copies.
SequencePreviewRunner::~SequencePreviewRunner() { m_watcher.disconnect(this); }

void SequencePreviewRunner::request(const QString &pattern, int columns, int rows, int states,
                                    const std::optional<QStringList> &userdata, const QString &note)
{
    const Request request{ pattern, columns, rows, states, userdata, note };
    if (m_running)
        m_next = request;
    else
        start(request);
}

void SequencePreviewRunner::start(const Request &request)
{
    m_running = true;
    m_watcher.setFuture(zvRun(ZvJobKind::Background, [request] {
        Result result;
        result.pattern = request.pattern;
        result.html = sequencePreviewHtml(request.pattern, request.columns, request.rows, request.states,
                                          request.userdata, &result.timedOut, request.note);
        return result;
    }));
}

void SequencePreviewRunner::finished()
{
    zvTsanPooledFinished();
    // Taken before start, which gives the watcher another future.
    const Result result = m_watcher.result();
    m_running = false;
    if (m_next) {
        const Request next = *m_next;
        m_next.reset();
        start(next);
    }
    // Emitted last, so a slot that asks isBusy already sees whether a newer preview is under way.
    emit ready(result.pattern, result.html, result.timedOut);
}
