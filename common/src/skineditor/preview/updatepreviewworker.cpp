/*
 * Generates the live preview's files from a copy of the skin and reports the result by one signal
 * per request. A run makes the code and the images, then writes images, script, placeholders and
 * the Lottie library into the preview folder. The progress object is the one channel for
 * cancelling: it is polled during the test delay and once more before the first write.
 */
#include "skineditor/preview/updatepreviewworker.h"
#include "skineditor/preview/zvpreviewlog.h"

#include "app/core/zvcopydirectory.h"
#include "app/core/zvproject.h"
#include "export/templates/htmltemplate.h"
#include "progress/zvprogress.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skinscript/javascriptskin.h"
#include "weblibs/zvweblibs.h"

#include <QFile>
#include <QFileInfo>
#include <QQueue>
#include <QThread>

#include <atomic>

namespace {
// Atomic, because the setter may run on another thread than the generation that reads it.
std::atomic<int> testDelay{ 0 };
}

UpdatePreviewWorker::UpdatePreviewWorker(QString previewFolder, QSharedPointer<ZvProject> project,
                                         QSharedPointer<ZvProgress> progress)
    : previewFolder(std::move(previewFolder))
    , project(project)
    , progress(progress)
{
}

void UpdatePreviewWorker::setDelayForTesting(int milliseconds) { testDelay = milliseconds; }

QDir UpdatePreviewWorker::getTargetDir(const QString &name)
{
    QDir dir(previewFolder);
    dir.mkpath(QStringLiteral("3rdparty/") + name);
    dir.cd(QStringLiteral("3rdparty"));
    dir.cd(name);
    return dir;
}

void UpdatePreviewWorker::copyBgImage(QDir &target, QString image)
{
    target.mkpath(QStringLiteral("media"));
    // QFile::copy does not overwrite, so a second video element leaves the first copy in place.
    QFile::copy(image, target.absolutePath() + QStringLiteral("/media/") + QFileInfo(image).fileName());
}

void UpdatePreviewWorker::generatePreviewFiles(QSharedPointer<SkinModel2> skin)
{
    // The worker holds the progress weakly; this reference keeps it alive for the run. It is null
    // when the owner has let go, so each use tests it.
    const QSharedPointer<ZvProgress> report = progress.toStrongRef();
    if (!skin || !skin->root) {
        emit signalFilesUpdated(false, false);
        return;
    }
    if (report) {
        report->setProcessEvents(false);
        report->setCanceled(false);
        report->start();
    }
    const auto cancelled = [&report] { return report && report->canceled(); };
    if (const int delay = testDelay) {
        // Waits in steps of 10 ms so that a cancel ends the delay early; a delay of 25 takes three
        // steps.
        for (int waited = 0; waited < delay && !cancelled(); waited += 10)
            QThread::msleep(10);
    }

    JavaScriptSkin generator(skin, QStringLiteral("images"), true);
    generator.project = project;
    generator.createSkinElements();
    generator.outputPath = previewFolder;
    generator.svgToPng = false;
    const QStringList lines = generator.getCode();
    generator.generateImages(report);
    if (cancelled()) {
        // A cancelled run writes nothing: the page stays as it was.
        if (report)
            report->stop();
        emit signalFilesUpdated(false, false);
        return;
    }
    // The page shows what could be written; a picture that is not there stays empty in it.
    if (const ZvResult<> saved = generator.saveFiles(); !saved)
        qCWarning(zvSkinPreviewLog).noquote() << saved.error();
    QFile script(previewFolder + QStringLiteral("/skin.js"));
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        script.write(lines.join(QLatin1Char('\n')).toUtf8());
    script.close();

    bool hasLottie = false;
    QDir folder(previewFolder);
    QQueue<QSharedPointer<SkinElement>> queue;
    // Walks the tree breadth first with a queue, so deep nesting costs no recursion. The root is
    // queued for its children and skipped itself.
    queue.enqueue(skin->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            queue.enqueue(child);
        if (element == skin->root)
            continue;
        switch (element->elementType()) {
        case ElementTypeVideo: copyBgImage(folder, QStringLiteral(":/images/skin_video_bg.png")); break;
        case ElementTypePdf: copyBgImage(folder, QStringLiteral(":/images/skin_pdf_bg.png")); break;
        case ElementTypeLottie:
            // One copy of the library serves all Lottie elements.
            if (!hasLottie) {
                // The outputs' web-library folder, else the copy built into the application.
                QDir source(
                    HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty")).filePath(QStringLiteral("lottie")));
                if (!source.exists(QStringLiteral("lottie.min.js"))) {
                    zvWebLibsInitResources();
                    source = QDir(QStringLiteral(":/resources/3rdparty/lottie"));
                }
                copyDirectory(source, getTargetDir(QStringLiteral("lottie")));
            }
            hasLottie = true;
            break;
        default: break;
        }
    }
    if (report)
        report->stop();
    // Sent last, after every write of the run has been tried, so a receiver that reloads the page
    // does not meet a half-written run.
    emit signalFilesUpdated(true, hasLottie);
}
