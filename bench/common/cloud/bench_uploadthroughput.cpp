// Uploading to the loopback simulator beside curl: 1,000 files of 20 kB and three of 100 MB, sent
// by the upload pass and by "xargs -P8 curl --data-binary" to the same simulator, which digests
// each body as it arrives and keeps none. Prints the median of the rounds (default 3), both rates
// and their ratio, the peak uploads in flight and the growth of this process's peak memory.

#include "app/core/zvproject.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvlouduploadpass.h"
#include "simulator/cloudtesting.h"
#include "support/benchsmoke.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Takes its id from outside, because each timed upload pass goes to a project of its own.
class BenchProject : public ZvProject
{
public:
    explicit BenchProject(QString id)
        : m_id(std::move(id))
    {
    }
    QString zvloudId() const override { return m_id; }
    void getZvloudProjectData(QJsonObject &) const override {}

private:
    QString m_id;
};

// Needs at least one value, which main() ensures by running at least one round. With two rounds it
// gives the slower one.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// On Linux, writing 5 to clear_refs sets VmHWM back to the current resident size. Without it, the
// peak of an earlier round or of the setup would hide the growth of this one. If the file does not
// open, the old peak stands.
void resetPeakMemory()
{
    QFile peak(QStringLiteral("/proc/self/clear_refs"));
    if (peak.open(QIODevice::WriteOnly))
        peak.write("5");
}

// Writes size bytes in pieces of at most 1 MiB, so a large file is never held in memory whole, and
// returns the absolute or relative path that out gives.
QString writeFile(const QDir &out, const QString &relative, qint64 size, int seed)
{
    const QString path = out.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk(int(qMin<qint64>(size, 1 << 20)), char(seed));
    // left may end below zero, which also stops the loop: 100,000,000 bytes take 95 full pieces
    // and a last one of 385,280. For size 0 the body does not run, so the modulo by an empty chunk
    // is never reached.
    for (qint64 left = size, i = 0; left > 0; left -= chunk.size(), ++i) {
        // Changes one more byte before each write, so the pieces of a large file differ from one
        // another.
        chunk[int(i % chunk.size())] = char(i + seed);
        file.write(chunk.constData(), qMin<qint64>(left, chunk.size()));
    }
    return path;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.cloud.debug=false"));
    // A count of zero or less, or text that is no number, becomes one round, so that the medians
    // have a value.
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;
    CloudFixture fixture;
    fixture.simulator.discardBodies(true);
    zvapi.reset(new ZvloudApi);
    zvloudAuth.reset(new ZvloudAuth(&fixture.preview));
    ZvloudAuth::setTransferTimeoutForTesting(120000);
    ZvloudApi::setUploadTimeoutForTesting(120000);
    if (!waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))))
        return 1;
    const ZvAsyncProgressSPtr exchange = zvloudAuth->requestApiToken();
    waitFinished(exchange);
    // Both sides use this token: curl in its header, the pass through zvloudAuth.
    const QString token = exchange->returnJson().object().value(QStringLiteral("token")).toString();
    zvloudAuth->setAccessToken(token, true);

    QTemporaryDir dir;
    const QDir out(dir.filePath(QStringLiteral("out")));
    QMap<QString, QMap<QString, QStringList>> sets; // "small" and "large", each one group
    for (int i = 0; i < benchSize(1000, 100); ++i)
        sets[QStringLiteral("small")][QStringLiteral("page")]
            << writeFile(out, QStringLiteral("page/f%1.jpg").arg(i, 4, 10, QLatin1Char('0')), 20000, i);
    for (int i = 0; i < 3; ++i)
        sets[QStringLiteral("large")][QStringLiteral("media")]
            << writeFile(out, QStringLiteral("media/m%1.bin").arg(i), benchSize(100, 10) * 1000 * 1000, i);

    // curl's arguments, one upload a line; the digests are worked out before the clock starts.
    const auto curlArgs = [&](const QStringList &files, const QString &projectId) {
        // The list lies beside the out folder and not in it, apart from the files to upload.
        const QString list = dir.filePath(projectId + QStringLiteral(".args"));
        QFile args(list);
        args.open(QIODevice::WriteOnly);
        for (const QString &path : files) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            const QString url = fixture.simulator.url().toString() + QStringLiteral("/api/project/") + projectId +
                                QStringLiteral("/upload/") + out.relativeFilePath(path);
            // xargs treats the double quotes as its own, so the header with its spaces reaches
            // curl as one argument. With -f, curl exits with an error on an HTTP failure, which
            // xargs passes on in its own exit code.
            args.write(QStringLiteral("-s -f -o /dev/null -H \"Authorization: Bearer %1\" -H X-Content-SHA256:%2 "
                                      "-H Content-Type:application/octet-stream --data-binary @%3 %4\n")
                           .arg(token, QString::fromLatin1(hash.result().toHex()), path, url)
                           .toUtf8());
        }
        // args is closed as the function returns, so the list is fully written before xargs reads
        // it.
        return list;
    };
    int nextProject = 1;
    // A new project is empty. In one that already held the files, the pass would have nothing to
    // send.
    const auto newProject = [&] {
        const QString id = QStringLiteral("prj-bench-%1").arg(nextProject++);
        fixture.simulator.addProject(QStringLiteral("acc-1"), { { QStringLiteral("_id"), id } });
        return id;
    };

    for (const QString &name : { QStringLiteral("small"), QStringLiteral("large") }) {
        const QMap<QString, QStringList> &groups = sets[name];
        // Each set has just one group, so the first is all of it, and curl and the pass get the
        // same files.
        const QStringList files = groups.first();
        qint64 bytes = 0;
        for (const QString &path : files)
            bytes += QFileInfo(path).size();
        QList<double> ours, curl;
        // Peak and growth keep the highest value of all rounds, while the times are reduced to a
        // median.
        int peak = 0;
        qint64 growthKiB = 0;
        bool failed = false;
        for (int round = 0; round < rounds; ++round) {
            const QString curlProject = newProject();
            const QString args = curlArgs(files, curlProject);
            QElapsedTimer timer;
            timer.start();
            QProcess xargs;
            xargs.setStandardInputFile(args);
            xargs.start(QStringLiteral("xargs"),
                        { QStringLiteral("-P8"), QStringLiteral("-L1"), QStringLiteral("curl") });
            // Waits without a time limit and does not run this thread's event loop, unlike the
            // spy's wait below. The time includes starting one curl process per file.
            xargs.waitForFinished(-1);
            curl << timer.nsecsElapsed() / 1e9;
            if (xargs.exitCode() != 0 || fixture.simulator.files(curlProject).size() != files.size()) {
                std::fprintf(stderr, "curl: exit %d, %lld stored\n", xargs.exitCode(),
                             qint64(fixture.simulator.files(curlProject).size()));
                failed = true;
            }

            const QString ourProject = newProject();
            BenchProject project(ourProject);
            const QSharedPointer<ZvProject> shared(&project, [](ZvProject *) {});
            ZvloudUploadPass pass(out, groups, shared);
            // A manifest path per project means that no round finds one from before. The pass
            // therefore digests the files within its time, while curl's digests are made
            // beforehand.
            pass.setManifestPath(dir.filePath(ourProject + QStringLiteral(".manifest")));
            QSignalSpy done(&pass, &ZvloudUploadPass::finished);
            // Read before the peak is reset, so the growth is the highest resident size during the
            // pass less the size just before it. Both steps come before the timer restarts.
            const qint64 before = statusKiB("VmRSS");
            resetPeakMemory();
            timer.restart();
            pass.start();
            done.wait(600000);
            ours << timer.nsecsElapsed() / 1e9;
            growthKiB = qMax(growthKiB, statusKiB("VmHWM") - before);
            peak = qMax(peak, pass.peakInFlight());
            // The pass must report every file as sent, without errors, and the simulator must hold
            // as many. A failed round still counts in the medians, but marks the printed line.
            if (pass.uploaded().size() != files.size() || !pass.errors().isEmpty() ||
                fixture.simulator.files(ourProject).size() != files.size()) {
                std::fprintf(stderr, "ours: %lld sent, %lld errors\n", qint64(pass.uploaded().size()),
                             qint64(pass.errors().size()));
                failed = true;
            }
        }
        // Both sides send the same files, so the ratio of the rates is the inverse ratio of the
        // times: 2 s for ours and 3 s for curl print 1.50, and above 1 ours is faster.
        const double o = median(ours), c = median(curl);
        std::printf("%s: %lld files, %.1f MB; ours %.3f s (%.0f files/s, %.1f MB/s), curl %.3f s (%.0f files/s, "
                    "%.1f MB/s); our rate / curl's %.2f; peak in flight %d; peak memory growth %.1f MiB%s\n",
                    qPrintable(name), qint64(files.size()), bytes / 1e6, o, files.size() / o, bytes / 1e6 / o, c,
                    files.size() / c, bytes / 1e6 / c, c / o, peak, growthKiB / 1024.0, failed ? " (FAILURES)" : "");
        // Shows the line for the small files before the large ones start, also when the output
        // goes to a pipe.
        std::fflush(stdout);
    }
    // Released while the fixture that zvloudAuth points into still exists.
    zvloudAuth.reset();
    zvapi.reset();
    return 0;
}
