/*
 * Keeps each progress value locally, then forwards the change through post to the target row of
 * its level. The cancel flag and the errors bypass that queue: they live in the Shared block that
 * all levels hold. Sub-progresses form a chain over the same targets, one object per level.
 */
#include "output/exportworkerprogress.h"

#include "system/zvtsan.h"

ExportWorkerProgress::ExportWorkerProgress(QList<QSharedPointer<ZvProgress>> targets, QObject *context,
                                           std::shared_ptr<Shared> shared, int level)
    : m_targets(std::move(targets))
    , m_context(context)
    , m_shared(std::move(shared))
    , m_level(level)
{
    // Made on the GUI thread, used on the worker: no thread affinity matters for its calls.
    m_processEvents = false;
}

template <typename Call> void ExportWorkerProgress::post(Call call)
{
    QObject *context = m_context.data();
    // A level outside the list gives a null row here, and the call is dropped.
    const QSharedPointer<ZvProgress> target = m_targets.value(m_level);
    if (!context || !target)
        return;
    // A queued call must not keep its row alive: if the row is gone by delivery, the call does
    // nothing.
    const QWeakPointer<ZvProgress> weak = target;
    zvTsanQueuedCall(context, [weak, call] {
        if (const QSharedPointer<ZvProgress> t = weak.toStrongRef())
            call(t.data());
    });
}

void ExportWorkerProgress::setMaximum(int maximum)
{
    m_maximum = maximum;
    post([maximum](ZvProgress *t) { t->setMaximum(maximum); });
}

void ExportWorkerProgress::setLabel(const QString &label)
{
    m_label = label;
    post([label](ZvProgress *t) { t->setLabel(label); });
}

void ExportWorkerProgress::setHeader(const QString &header)
{
    m_header = header;
    post([header](ZvProgress *t) { t->setHeader(header); });
}

bool ExportWorkerProgress::canceled() const { return m_shared->canceled.load(); }

void ExportWorkerProgress::setCanceled(bool canceled) { m_shared->canceled.store(canceled); }

void ExportWorkerProgress::setValue(int value)
{
    m_value = value;
    post([value](ZvProgress *t) { t->setValue(value); });
}

void ExportWorkerProgress::start()
{
    m_visible = true;
    m_value = 0;
    post([](ZvProgress *t) { t->start(); });
}

void ExportWorkerProgress::stop()
{
    m_visible = false;
    post([](ZvProgress *t) { t->stop(); });
}

void ExportWorkerProgress::reportError(const QString &error)
{
    m_lastError = error;
    QMutexLocker lock(&m_shared->mutex);
    m_shared->errors << error;
}

QSharedPointer<ZvProgress> ExportWorkerProgress::getSubProgress()
{
    // With two targets, level 0 returns a sub-progress for level 1, and level 1 returns null, so
    // callers must check.
    if (m_level + 1 >= m_targets.size())
        return {};
    // Made once and reused, so a later caller finds the values the previous one left until it sets
    // its own.
    if (!m_sub)
        m_sub = QSharedPointer<ExportWorkerProgress>::create(m_targets, m_context.data(), m_shared, m_level + 1);
    return m_sub;
}

void ExportWorkerProgress::closeAllSubProgress()
{
    // Stops the deeper levels but not this one, and keeps the chain for reuse.
    for (QSharedPointer<ExportWorkerProgress> sub = m_sub; sub; sub = sub->m_sub)
        sub->stop();
}
