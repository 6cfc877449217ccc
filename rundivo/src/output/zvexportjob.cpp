#include "output/zvexportjob.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "project/model/zvobjectproject.h"
#include "system/zvtsan.h"

namespace {
// The jobs under way, all on the GUI thread.
QList<ZvExportJob *> underWay;
} // namespace

struct ZvExportJob::State
{
    ZvObjectExport::Outcome outcome; // written by the worker before done is released
    QSemaphore done;
};

ZvExportJob::ZvExportJob(QList<QSharedPointer<ZvProgress>> rows, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<ExportWorkerProgress::Shared>())
    , m_state(std::make_shared<State>())
    , m_rows(std::move(rows))
{
}

ZvExportJob::~ZvExportJob()
{
    underWay.removeOne(this);
    if (!m_running || m_finished)
        return;
    // The worker reports to this object until it ends.
    cancel();
    waitForWorker();
}

void ZvExportJob::start(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputItem *item,
                        const QString &packageFile)
{
    Q_ASSERT(!m_running);
    m_running = true;
    underWay.append(this);
    if (project)
        project->writeObjectElements();
    const QSharedPointer<ZvProgress> progress = QSharedPointer<ExportWorkerProgress>::create(m_rows, this, m_shared);
    const std::shared_ptr<State> state = m_state;
    (void)zvRun(ZvJobKind::Long, [this, state, project, item, progress, packageFile] {
        // The export waits for the views it hands to this pool: its own thread does not count.
        zvJobThreadPool->releaseThread();
        state->outcome = ZvObjectExport::exportObjectOne(project, item, progress, packageFile, false);
        zvJobThreadPool->reserveThread();
        // Posted while this job is sure to live: its destructor waits for done.
        zvTsanQueuedCall(this, [this] {
            m_finished = true;
            underWay.removeOne(this);
            emit finished();
        });
        zvTsanRelease(state.get());
        state->done.release();
    });
}

void ZvExportJob::cancel() { m_shared->canceled.store(true); }

void ZvExportJob::cancelAll()
{
    for (ZvExportJob *job : std::as_const(underWay))
        job->cancel();
}

void ZvExportJob::waitForWorker()
{
    // The worker may be waiting for a call to this thread (a box it shows, a question it asks):
    // such calls go to the application object and are answered while this thread waits. Once
    // the application ends, a box answers at once.
    QCoreApplication *application = QCoreApplication::instance();
    while (!m_state->done.tryAcquire(1, 10)) {
        if (application && application->thread() == QThread::currentThread())
            QCoreApplication::sendPostedEvents(application, QEvent::MetaCall);
    }
    zvTsanAcquire(m_state.get());
}

ZvObjectExport::Outcome ZvExportJob::outcome()
{
    Q_ASSERT(m_running);
    // Released just after finished was posted.
    waitForWorker();
    m_state->done.release();
    // The progress calls still queued, and finished.
    QCoreApplication::sendPostedEvents(this);
    ZvObjectExport::Outcome outcome = m_state->outcome;
    if (outcome.result && m_shared->canceled.load()) {
        outcome.result = ZvError(tr("The output was cancelled"));
        outcome.canceled = true;
    }
    return outcome;
}

QStringList ZvExportJob::reportedErrors() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->errors;
}
