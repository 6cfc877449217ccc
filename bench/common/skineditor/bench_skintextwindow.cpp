// The editor window over a saved skin of one text element of 4, 16 or 64 MB of wrapped words,
// 1600 x 1000 offscreen: open_ms from the window's making to its first rendered frame with the
// text selected (load, tree, properties panel and canvas), repaint_ms one canvas repaint after
// it, peak_rss_mb the process's peak memory so far. One iteration a run: run each size in a
// process of its own for its peak. Runs offscreen.
#include "benchskineditorapp.h"
#include "commonwidgets/zvmodalseam.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/window/dialogskin2.h"
#include "support/benchlargeskin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

void BM_WindowHugeText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.zvsk"));
    {
        QSharedPointer<SkinModel2> made = benchlarge::emptySkin();
        auto *text = new SkinElementText(made);
        text->setX(40);
        text->setY(40);
        text->width = 400;
        text->height = 300;
        const QString line =
            QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(8) + QLatin1Char('\n');
        text->text = line.repeated(state.range(0) * 1024 * 1024 / line.size());
        text->wordWrap = true;
        benchlarge::add(text, made->root, QStringLiteral("text"));
        if (!made->save(path, false))
            qFatal("the skin is not written");
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<DialogSkin2>(nullptr, QSharedPointer<ZvProject>(), true, false);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1600, 1000);
        window->loadFile(path, path, true);
        window->show();
        const QSharedPointer<SkinElement> element = window->model->root->findElement(QStringLiteral("text"), false);
        window->model->selection = { element };
        window->model->setActiveElement(element);
        window->slotSelectionChanged();
        QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
        window->render(&frame);
        QCoreApplication::processEvents();
        state.counters["open_ms"] = double(clock.nsecsElapsed()) / 1e6;
        SkinEditor2 *canvas = window->findChild<SkinEditor2 *>();
        clock.restart();
        if (canvas)
            canvas->repaint();
        state.counters["repaint_ms"] = double(clock.nsecsElapsed()) / 1e6;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_WindowHugeText)->Arg(4)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The open's progress runs as it would for the user; nothing else is asked here.
    return runSkinEditorBench(argc, argv, [] {
        ZvModalSeam::setHandler([](QDialog *dialog) {
            if (qobject_cast<QProgressDialog *>(dialog))
                return dialog->exec();
            qFatal("unexpected dialog %s", qPrintable(dialog->windowTitle()));
            return 0;
        });
    });
}
