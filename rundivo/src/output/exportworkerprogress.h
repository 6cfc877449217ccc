#pragma once

#include "progress/zvprogress.h"

#include <QMutex>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

#include <atomic>
#include <memory>

// The progress an export on a worker thread reports to. It keeps its own numbers and hands every
// change to a progress of the GUI thread through queued calls; the GUI thread's Cancel reaches
// it through a shared flag. Errors are kept for the GUI thread to show after the run.
class ExportWorkerProgress : public ZvProgress
{
public:
    struct Shared
    {
        std::atomic_bool canceled{ false };
        QMutex mutex;
        QStringList errors;
    };

    // targets: the GUI progress rows, level 0 first; context: a GUI-thread object that receives
    // the queued calls (nothing is delivered once it is gone).
    ExportWorkerProgress(QList<QSharedPointer<ZvProgress>> targets, QObject *context, std::shared_ptr<Shared> shared,
                         int level = 0);

    void setMaximum(int maximum) override;
    void setLabel(const QString &label) override;
    void setHeader(const QString &header) override;
    bool canceled() const override;
    void setCanceled(bool canceled) override;
    void setValue(int value) override;
    void start() override;
    void stop() override;
    void reportError(const QString &error) override;
    QSharedPointer<ZvProgress> getSubProgress() override;
    void closeAllSubProgress() override;

private:
    template <typename Call> void post(Call call);

    QList<QSharedPointer<ZvProgress>> m_targets;
    QPointer<QObject> m_context;
    std::shared_ptr<Shared> m_shared;
    int m_level = 0;
    QSharedPointer<ExportWorkerProgress> m_sub;
};
