// Deciding a publish over a large tiled output: the pass without a manifest (every file digested)
// and with one (nothing read again), each beside the cost of one stat per file. Prints the
// median of five runs. "bench_uploadpass 1250 keep" leaves the files for the sha256sum comparison.

#include "app/core/zvproject.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvlouduploadpass.h"
#include "simulator/cloudtesting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {
// Its id is the one that main() adds to the simulator and stores the files under, so the pass
// compares the local files with that project. The project data is left untouched.
class BenchProject : public ZvProject
{
public:
    QString zvloudId() const override { return QStringLiteral("prj-bench"); }
    void getZvloudProjectData(QJsonObject &) const override {}
};

// Takes its own copy, so sorting leaves the caller's order alone. Five values give index 2, the
// middle one; an even count gives the upper of the two middle ones. The list must not be empty.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sets = 40;
    // The default makes 40 x 1250 tiles plus 200 page files, 50,200 in all. An argument that is no
    // number reads as 0 and leaves just the page files.
    const int tilesPerSet = argc > 1 ? QByteArray(argv[1]).toInt() : 1250;
    CloudFixture fixture;
    fixture.simulator.addProject(QStringLiteral("acc-1"), { { QStringLiteral("_id"), QStringLiteral("prj-bench") } });
    zvapi.reset(new ZvloudApi);
    zvloudAuth.reset(new ZvloudAuth(&fixture.preview));
    ZvloudAuth::setTransferTimeoutForTesting(120000);
    if (!waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more")))) {
        return 1;
    }
    const ZvAsyncProgressSPtr exchange = zvloudAuth->requestApiToken();
    waitFinished(exchange);
    zvloudAuth->setAccessToken(exchange->returnJson().object().value(QStringLiteral("token")).toString(), true);

    QTemporaryDir dir;
    dir.setAutoRemove(argc < 3); // a second argument keeps the files for the sha256sum comparison
    const QDir out(dir.filePath(QStringLiteral("out")));
    QMap<QString, QStringList> groups;
    QStringList all;
    // The one extra turn, s == 40, makes the "page" group: 200 files of about 20 kB beside the 2
    // kB tiles.
    for (int s = 0; s < sets + 1; ++s) {
        const bool tiles = s < sets;
        const QString group =
            tiles ? QStringLiteral("tiles_%1").arg(s, 2, 10, QLatin1Char('0')) : QStringLiteral("page");
        const int count = tiles ? tilesPerSet : 200;
        QDir().mkpath(out.filePath(group));
        for (int i = 0; i < count; ++i) {
            const QString path = out.filePath(QStringLiteral("%1/%2.jpg").arg(group).arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // char(i) repeats after 256 files and in every group, so the path is appended to make
            // each file's content, and with it its digest, its own.
            const QByteArray bytes = QByteArray(tiles ? 2000 : 20000, char(i)) + path.toUtf8();
            file.write(bytes);
            file.close();
            // The simulator gets the same bytes under the path relative to out, so the pass should
            // find every file already stored and send none.
            fixture.simulator.setFile(QStringLiteral("prj-bench"), out.relativeFilePath(path), bytes,
                                      QDateTime::currentDateTimeUtc());
            groups[group] << path;
            all << path;
        }
    }
    const auto statAll = [&all] {
        QElapsedTimer timer;
        timer.start();
        struct stat info = {};
        for (const QString &path : std::as_const(all))
            ::stat(QFile::encodeName(path).constData(), &info);
        return timer.nsecsElapsed() / 1e6;
    };
    const QString manifest = dir.filePath(QStringLiteral("manifest.json"));
    BenchProject project;
    // The project lives on the stack, so the shared pointer gets a deleter that does nothing.
    const QSharedPointer<ZvProject> shared(&project, [](ZvProject *) {});
    QList<double> digestMs;
    const auto run = [&] {
        ZvloudUploadPass pass(out, groups, shared);
        pass.setManifestPath(manifest);
        QSignalSpy done(&pass, &ZvloudUploadPass::finished);
        QElapsedTimer timer;
        double digested = 0;
        // The digest pass ends with the last step of the file check.
        QObject::connect(&pass, &ZvloudUploadPass::progress, &pass, [&](int step, int total, const QString &) {
            // Keeps just the first time that the step reaches the total; later progress with step
            // == total must not overwrite it. The value stays 0 if that never happens.
            if (total > 0 && step == total && digested == 0)
                digested = timer.nsecsElapsed() / 1e6;
        });
        // Started after the pass, the spy and the connection are set up, so that the setup is not
        // timed.
        timer.start();
        pass.start();
        // Runs the event loop until the pass has finished, for ten minutes at most.
        done.wait(600000);
        const double ms = timer.nsecsElapsed() / 1e6;
        digestMs << digested;
        // An upload or an error means that the run did more than decide. It is reported, but its
        // time still counts in the median.
        if (!pass.uploaded().isEmpty() || !pass.errors().isEmpty())
            std::fprintf(stderr, "unexpected: %lld sent, %lld errors\n", qint64(pass.uploaded().size()),
                         qint64(pass.errors().size()));
        return std::make_pair(ms, pass.queried().size());
    };
    QList<double> without, with, stats;
    qsizetype queriedWithout = 0, queriedWith = 0;
    for (int i = 0; i < 5; ++i) {
        // Without this, the second and later runs would find the manifest of the run before. The
        // last run's manifest stays for the loop below.
        QFile::remove(manifest);
        const auto [ms, queried] = run();
        without << ms;
        queriedWithout = queried;
    }
    // Taken before the next loop, because run() goes on appending to digestMs and the runs with a
    // manifest would shift the median.
    const double digestPass = median(digestMs);
    for (int i = 0; i < 5; ++i) {
        const auto [ms, queried] = run();
        with << ms;
        queriedWith = queried;
        // Measured in turn with the passes, so that both see the machine and its file cache in a
        // similar state.
        stats << statAll();
    }
    std::printf("files %lld; one stat per file %.1f ms\n", qint64(all.size()), median(stats));
    std::printf("without manifest: %.1f ms (queried %lld), of which the digest pass %.1f ms\n", median(without),
                qint64(queriedWithout), digestPass);
    std::printf("with manifest:    %.1f ms (queried %lld)\n", median(with), qint64(queriedWith));
    std::printf("compare: cd %s && time (find . -type f | xargs -P8 -n 500 sha256sum > /dev/null)\n",
                qPrintable(out.absolutePath()));
    // The global holds a pointer into the fixture, which is destroyed when main() returns, so both
    // globals are released first.
    zvloudAuth.reset();
    zvapi.reset();
    return 0;
}
