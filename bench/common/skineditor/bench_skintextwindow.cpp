// The editor window over a saved skin of one text element of 4, 16 or 64 MB of wrapped words,
// plain or formatted (Markdown), 1600 x 1000 offscreen: open_ms from the window's making to its
// first rendered frame with the text selected (load, tree, properties panel and canvas);
// select_ms selecting it again after a deselect; edit_ms one character typed in the panel's
// text field (a formatted value: the text dialog's result); undo_ms undoing that edit, redo_ms
// redoing it; repaint_ms one canvas repaint; each with the refreshes it queues. fill_ms the time
// until the field holds a long text loaded on a worker, fill_stall_ms the longest the interface is held
// meanwhile (after the open and again after the select). peak_rss_mb the process's
// peak memory so far. One iteration a run: run each size in a process of its own for its peak.
// Runs offscreen. With ZV_PERF_CTL naming the control fifo of a perf record started with
// --control=fifo:<it> -D -1, perf records only the edit, the undo and the redo.
#include "benchskineditorapp.h"
#include "commonwidgets/zvmodalseam.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/window/dialogskin2.h"
#include "support/benchlargeskin.h"
#include "support/benchsmoke.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <sys/resource.h>

namespace {

QString hugeText(qsizetype bytes, bool markdown)
{
    const QString line =
        markdown
            ? QStringLiteral("The **quick** brown fox jumps over the *lazy* dog. ").repeated(8) + QStringLiteral("\n\n")
            : QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(8) + QLatin1Char('\n');
    const QString body = line.repeated(bytes / line.size());
    return markdown ? QStringLiteral("<!-- /md -->") + body : body;
}

// The properties panel's text field.
ZvMarkdownHtmlLineEdit *textField(const QWidget &window)
{
    const auto fields = window.findChildren<ZvMarkdownHtmlLineEdit *>();
    for (ZvMarkdownHtmlLineEdit *field : fields) {
        if (field->multiLine && field->title == QLatin1String("Text"))
            return field;
    }
    qFatal("no text field");
    return nullptr;
}

// Turns perf's recording on or off, where asked for.
void perfControl(const char *command)
{
    static QFile *fifo = [] {
        const QString path = qEnvironmentVariable("ZV_PERF_CTL");
        auto *file = new QFile(path);
        if (!path.isEmpty() && !file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            qFatal("the perf control fifo does not open");
        return file;
    }();
    if (fifo->isOpen())
        fifo->write(QByteArray(command) + '\n');
}

double elapsedMs(QElapsedTimer &clock)
{
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    return ms;
}

// Runs events until the field holds its text; the longest run of events is the longest the
// interface was held.
double waitFilled(ZvMarkdownHtmlLineEdit &field)
{
    double longest = 0;
    QElapsedTimer step;
    while (field.isLoading()) {
        QThread::msleep(1);
        step.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
    }
    return longest;
}

void BM_WindowHugeText(benchmark::State &state)
{
    const bool markdown = state.range(1) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.zvsk"));
    {
        QSharedPointer<SkinModel2> made = benchlarge::emptySkin();
        auto *text = new SkinElementText(made);
        text->setX(40);
        text->setY(40);
        text->width = 400;
        text->height = 300;
        text->text = hugeText(state.range(0) * 1024 * 1024, markdown);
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
        const auto select = [&window, &element] {
            window->model->selection = { element };
            window->model->setActiveElement(element);
            window->slotSelectionChanged();
        };
        select();
        QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
        window->render(&frame);
        QCoreApplication::processEvents();
        state.counters["open_ms"] = elapsedMs(clock);
        ZvMarkdownHtmlLineEdit *field = textField(*window);
        double stall = waitFilled(*field);
        state.counters["fill_ms"] = elapsedMs(clock);

        window->deselect();
        QCoreApplication::processEvents();
        clock.restart();
        select();
        QCoreApplication::processEvents();
        state.counters["select_ms"] = elapsedMs(clock);
        stall = std::max(stall, waitFilled(*field));
        state.counters["fill_stall_ms"] = stall;
        const auto length = [&element] { return static_cast<const SkinElementText &>(*element).text.size(); };
        const qsizetype size = length();
        perfControl("enable");
        clock.restart();
        if (markdown) {
            // The dialog's answer is made outside the time.
            QString changed = field->text();
            changed.insert(changed.indexOf(QLatin1String("-->")) + 3, QLatin1Char('x'));
            clock.restart();
            field->setText(changed);
            emit field->textChanged();
        } else {
            QTextCursor cursor(field->plainTextEdit->document());
            cursor.insertText(QStringLiteral("x"));
        }
        QCoreApplication::processEvents();
        state.counters["edit_ms"] = elapsedMs(clock);
        if (length() != size + 1)
            qFatal("the edit did not reach the element");
        clock.restart();

        window->undoStack->undo();
        QCoreApplication::processEvents();
        state.counters["undo_ms"] = elapsedMs(clock);
        if (length() != size)
            qFatal("the undo did not reach the element");

        window->undoStack->redo();
        QCoreApplication::processEvents();
        state.counters["redo_ms"] = elapsedMs(clock);
        perfControl("disable");
        if (length() != size + 1)
            qFatal("the redo did not reach the element");

        SkinEditor2 *canvas = window->findChild<SkinEditor2 *>();
        if (canvas)
            canvas->repaint();
        state.counters["repaint_ms"] = elapsedMs(clock);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_WindowHugeText)
    ->ArgNames({ "mb", "markdown" })
    ->ArgsProduct({ { 4, 16, 64 }, { 0, 1 } })
    ->Iterations(benchCount(1))
    ->Unit(benchmark::kMillisecond);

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
