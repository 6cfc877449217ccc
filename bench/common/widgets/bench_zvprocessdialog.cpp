// The process dialog's output pane fed 20 MB of console output in 4 KiB chunks, half of it
// carriage-return progress lines, beside QPlainTextEdit::appendPlainText of the same lines.
// Reports the total time and the longest single chunk (the longest GUI-thread stall). The
// whole-text rewrite the pane replaces is measured on 1 and 4 MB: its time grows with the square of the size.
// Runs offscreen.
#include "support/benchsmoke.h"
#include "support/benchwidgets.h"
#include "text/zvtexttools.h"
#include "widgets/zvprocessdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

const int ChunkSize = 4096;

// Console output: plain log lines alternating with runs of progress updates.
QByteArray consoleOutput(qint64 size)
{
    QByteArray data;
    data.reserve(size + 128);
    int line = 0;
    while (data.size() < size) {
        data += QByteArrayLiteral("processing image ") + QByteArray::number(line++) + " of many, writing tiles\n";
        for (int step = 0; step <= 100 && data.size() < size; step += 5)
            data += "\rprogress " + QByteArray::number(step).rightJustified(3, ' ') + "% [" +
                    QByteArray(step / 5, '#') + QByteArray(20 - step / 5, ' ') + "]";
        data += '\n';
    }
    return data;
}

QList<QByteArray> chunks(const QByteArray &data)
{
    QList<QByteArray> list;
    for (qint64 at = 0; at < data.size(); at += ChunkSize)
        list << data.mid(at, ChunkSize);
    return list;
}

void report(benchmark::State &state, qint64 longest, qint64 bytes)
{
    state.counters["longest_chunk_ms"] = double(longest) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_ProcessDialogPane(benchmark::State &state)
{
    const QByteArray data = consoleOutput(state.range(0));
    const QList<QByteArray> parts = chunks(data);
    qint64 longest = 0;
    for (auto _ : state) {
        ZvProcessDialog dialog;
        QElapsedTimer timer;
        for (const QByteArray &part : parts) {
            timer.start();
            dialog.showOutput(QProcess::StandardOutput, part);
            longest = qMax(longest, timer.nsecsElapsed());
        }
        benchmark::DoNotOptimize(dialog.outputPane->document()->blockCount());
    }
    report(state, longest, data.size());
}
BENCHMARK(BM_ProcessDialogPane)
    ->Arg(benchSize(20 << 20, 1 << 20))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchCount(1));

// The same output already resolved into lines, each appended as a paragraph.
void BM_AppendPlainText(benchmark::State &state)
{
    const QByteArray data = consoleOutput(state.range(0));
    const QList<QByteArray> parts = chunks(data);
    qint64 longest = 0;
    for (auto _ : state) {
        QPlainTextEdit pane;
        QElapsedTimer timer;
        QString pending;
        for (const QByteArray &part : parts) {
            timer.start();
            pending += QString::fromUtf8(part);
            const int lineFeed = pending.lastIndexOf(QLatin1Char('\n'));
            if (lineFeed >= 0) {
                for (const QString &line : pending.left(lineFeed).split(QLatin1Char('\n')))
                    pane.appendPlainText(line.mid(line.lastIndexOf(QLatin1Char('\r')) + 1));
                pending = pending.mid(lineFeed + 1);
            }
            longest = qMax(longest, timer.nsecsElapsed());
        }
        benchmark::DoNotOptimize(pane.document()->blockCount());
    }
    report(state, longest, data.size());
}
BENCHMARK(BM_AppendPlainText)
    ->Arg(benchSize(20 << 20, 1 << 20))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchCount(1));

// The pane's whole text replaced by zvParseCR of it and each chunk.
void BM_WholeTextRewrite(benchmark::State &state)
{
    const QByteArray data = consoleOutput(state.range(0));
    const QList<QByteArray> parts = chunks(data);
    qint64 longest = 0;
    for (auto _ : state) {
        QPlainTextEdit pane;
        QElapsedTimer timer;
        for (const QByteArray &part : parts) {
            timer.start();
            pane.setPlainText(zvParseCR(pane.toPlainText(), QString::fromUtf8(part)));
            longest = qMax(longest, timer.nsecsElapsed());
        }
        benchmark::DoNotOptimize(pane.document()->blockCount());
    }
    report(state, longest, data.size());
}
BENCHMARK(BM_WholeTextRewrite)
    ->Arg(benchSize(1 << 20, 1 << 18))
    ->Arg(benchSize(4 << 20, 1 << 19))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchCount(1));

} // namespace

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
