// Quitting with a pattern preview still waiting for the shared pool, as after an edit made just
// before the window closes: the preview runs while the application is there and the program
// ends normally. The quitting program is a child process of the test.
#include "app/gui/zvapplication.h"
#include "core/zvrun.h"
#include "properties/sequencepreviewrunner.h"
#include "system/zvtsan.h"

#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {

const char exitRunVariable[] = "ZV_PREVIEW_EXIT_RUN";

class ExitApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

// Every pool thread is busy for a while, so the preview is still queued when the application
// object starts to go.
int quitWithPreviewQueued(int &argc, char **argv)
{
    ExitApplication app(argc, argv);
    QThreadPool *pool = zvJobPool(ZvJobKind::Background);
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        (void)zvRun(pool, [] { QThread::msleep(300); });
    auto runner = std::make_unique<SequencePreviewRunner>();
    runner->request(QStringLiteral("'image_' + column"), 36, 1, 1);
    return 0;
}

} // namespace

class TestSequencePreviewExit : public QObject
{
    Q_OBJECT
private slots:
    void previewQueuedAtQuit();
};

void TestSequencePreviewExit::previewQueuedAtQuit()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(exitRunVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty(exitRunVariable))
        return quitWithPreviewQueued(argc, argv);
    QApplication app(argc, argv);
    TestSequencePreviewExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sequencepreviewexit.moc"
