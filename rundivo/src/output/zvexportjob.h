#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include <memory>

#include "output/exportworkerprogress.h"
#include "output/zvobjectexport.h"

class RdvConfigObjectOutputItem;
class ZvObjectProject;
class ZvProgress;

// One export of an output item on the job pool, for a window that shows its progress: the
// worker hands every change to the window's progress rows through queued calls, the window's
// Cancel reaches it through cancel(), and the errors it reports are kept for the window to show
// after the run. The job lives on the window's thread and never waits for the export but when it
// is destroyed or asked for its outcome before the export ended.
class ZvExportJob : public QObject
{
    Q_OBJECT
public:
    // rows: the window's progress rows, level 0 first.
    explicit ZvExportJob(QList<QSharedPointer<ZvProgress>> rows, QObject *parent = nullptr);
    ~ZvExportJob() override;

    // Writes the hotspots and masks into the configuration here (the document changes only on
    // its own thread; the worker reads it), then starts the export of item on the job pool.
    void start(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputItem *item,
               const QString &packageFile = QString());
    void cancel();
    // The application ends: every export under way stops as at its Cancel.
    static void cancelAll();
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }

    // The export's outcome, after the progress calls still queued; before it finished, waits for
    // its end (a cancel first makes that quick). A cancel makes it fail, also when it came too
    // late to stop the export.
    ZvObjectExport::Outcome outcome();
    // The errors the export reported to its progress, in order.
    QStringList reportedErrors() const;

signals:
    void finished();

private:
    // Until the worker ended, answering the calls to this thread it may wait for.
    void waitForWorker();

    struct State;
    std::shared_ptr<ExportWorkerProgress::Shared> m_shared;
    std::shared_ptr<State> m_state;
    QList<QSharedPointer<ZvProgress>> m_rows;
    bool m_running = false;
    bool m_finished = false;
};
