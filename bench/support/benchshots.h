// What the project-window benches share: camera-sized JPEGs as hard links to one picture (so
// hundreds cost one file's space), and a probe of the GUI thread's longest stall.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <ctime>

#include <unistd.h>

#include "support/benchwait.h"

// count names folder/<prefix>NN.jpg (numbers padded to width), all links to one 6000 x 4000
// JPEG of quality 92 made on first use.
inline QStringList benchCameraShots(const QDir &folder, const QString &prefix, int count, int width)
{
    QDir().mkpath(folder.absolutePath());
    const auto name = [&](int i) {
        return folder.filePath(prefix + QStringLiteral("%1.jpg").arg(i, width, 10, QLatin1Char('0')));
    };
    const QString first = name(0);
    if (!QFile::exists(first)) {
        QImage picture(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
        picture.save(first, "JPEG", 92);
    }
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString link = name(i);
        if (i > 0 && !QFile::exists(link))
            ::link(first.toLocal8Bit().constData(), link.toLocal8Bit().constData());
        files << link;
    }
    return files;
}

// Runs the event loop until every image of the project has its thumbnail, or until the clock
// passes the limit.
template <typename Project>
void benchWaitForThumbnails(const Project &project, const QElapsedTimer &clock, qint64 limitMs)
{
    benchWaitFor(
        [&project] {
            return std::all_of(project->images.cbegin(), project->images.cend(),
                               [](const auto &image) { return !image->thumbnailImage().isNull(); });
        },
        limitMs - clock.elapsed());
}

// The longest gap between ticks of a 1 ms timer on the GUI thread, in wall-clock time and in
// the GUI thread's own CPU time. On a loaded machine the wall-clock gaps are mostly the thread
// waiting for a CPU; the CPU time is what the thread itself did in the gap.
struct StallProbe
{
    StallProbe()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start(1);
    }
    // The first gap runs from here.
    void start()
    {
        clock.start();
        cpuMark = threadCpuMicroseconds();
    }
    // Also called once the measured work has returned: its last gap has no tick after it.
    void tick()
    {
        const qint64 cpu = threadCpuMicroseconds();
        if (clock.isValid()) {
            longest = std::max(longest, clock.nsecsElapsed() / 1000);
            longestCpu = std::max(longestCpu, cpu - cpuMark);
        }
        clock.start();
        cpuMark = cpu;
    }
    static qint64 threadCpuMicroseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }
    QTimer timer;
    QElapsedTimer clock;
    qint64 cpuMark = 0;
    qint64 longest = 0;    // microseconds
    qint64 longestCpu = 0; // microseconds
};
