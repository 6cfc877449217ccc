// The export-size encodings of the views: what a repeated export renders
// again, cancelling, previews, the project's preview picture and the bytes
// read back by a peer decoder.
#include "support/pipelinetesting.h"

#include "core/zvimagethreadpool.h"
#include "imagehelpers/zvimagehelpers.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvobjectimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Cancels once the value reaches a given count.
class CancelAt : public ZvProgress
{
public:
    explicit CancelAt(int at)
        : m_at(at)
    {
    }
    void setValue(int value) override
    {
        ZvProgress::setValue(value);
        if (value >= m_at)
            setCanceled(true);
    }

private:
    int m_at;
};

// Records the values of its sub-progress and the threads that set them.
class RecordingSub : public ZvProgress
{
public:
    void setValue(int value) override
    {
        ZvProgress::setValue(value);
        values << value;
        if (QThread::currentThread() != thread())
            foreignThread = true;
    }
    QList<int> values;
    bool foreignThread = false;
};

class WithSub : public CancelAt
{
public:
    using CancelAt::CancelAt;
    QSharedPointer<ZvProgress> getSubProgress() override { return sub; }
    QSharedPointer<RecordingSub> sub = QSharedPointer<RecordingSub>::create();
};

// Runs a tool in a forked copy of this process and returns its exit code. QProcess starts
// it on memory shared with this process until the exec; under ThreadSanitizer the child's
// fork handling then lands in this process and turns off its checks of the main thread,
// which later shows as races of pool threads against stale main-thread writes.
int runTool(const QString &program, const QStringList &arguments)
{
    QList<QByteArray> encoded{ QFile::encodeName(program) };
    for (const QString &argument : arguments)
        encoded << QFile::encodeName(argument);
    std::vector<char *> argv;
    for (QByteArray &a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QImage decode(const QByteArray &bytes) { return QImage::fromData(bytes); }

// A 6 x 1 grid of pictures with a different tint each.
QSharedPointer<ZvObjectProject> gridProject(const QTemporaryDir &dir, const QString &suffix = QStringLiteral("png"),
                                            QSize size = QSize(160, 120))
{
    auto project = newTestProject(6, 1, 1);
    for (int i = 0; i < 6; ++i) {
        QImage picture = testPicture(size.width(), size.height());
        picture.setPixel(0, 0, qRgb(i * 40, 0, 0));
        addTestImage(*project, i, dir.filePath(QStringLiteral("view_%1.%2").arg(i).arg(suffix)), picture);
    }
    return project;
}

} // namespace

class TestZvObjectExportCache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void repeatedExport();
    void changedParametersRenderAgain_data();
    void changedParametersRenderAgain();
    void levelsEditThenRefresh();
    void cancelHalfWay();
    void subProgressFollowsTheWork_data();
    void subProgressFollowsTheWork();
    void previews_data();
    void previews();
    void missingFileIsReported();
    void sameBytesForAnyThreadCount();
    void reducedDecodeMatchesFullPath();
    void jpegReadByPeer();
    void previewImage();
    void previewImageIsTheProcessedStartView_data();
    void previewImageIsTheProcessedStartView();
    void previewImageFromTheExportedView();

private:
    QScopedPointer<ProjectTestScope> m_scope;
    QTemporaryDir m_dir;
};

void TestZvObjectExportCache::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestZvObjectExportCache::repeatedExport()
{
    const auto project = gridProject(m_dir);
    QCOMPARE(project->cacheQuality, 0);
    QCOMPARE(project->cacheSize, QSize(0, 0));
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    QCOMPARE(project->rawCacheRenderCount(), 6);
    for (const auto &image : project->images) {
        const QImage view = decode(image->cachedJpeg());
        QCOMPARE(view.size(), QSize(80, 60));
        QVERIFY(image->cachedPng().isEmpty());
    }
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    QCOMPARE(project->rawCacheRenderCount(), 6);
    QCOMPARE(project->cacheQuality, 90);
    QCOMPARE(project->cacheSize, QSize(80, 60));

    // A dropped entry is rendered alone.
    project->images[2]->dropCache();
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    QCOMPARE(project->rawCacheRenderCount(), 7);
    project->clearRawCache();
    QCOMPARE(project->cacheQuality, 0);
    QCOMPARE(project->cacheSize, QSize(0, 0));
    QVERIFY(project->images[0]->cachedJpeg().isEmpty());
}

void TestZvObjectExportCache::changedParametersRenderAgain_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<QSize>("size");
    QTest::newRow("quality 90 then 80") << 80 << true << QSize(80, 60);
    QTest::newRow("JPEG then PNG") << 90 << false << QSize(80, 60);
    QTest::newRow("another size") << 90 << true << QSize(40, 30);
}

void TestZvObjectExportCache::changedParametersRenderAgain()
{
    QFETCH(int, quality);
    QFETCH(bool, jpeg);
    QFETCH(QSize, size);
    const auto project = gridProject(m_dir);
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    QVERIFY(project->updateRawCache(quality, 0, jpeg, size, QSize(-1, -1), PreviewNone, {}));
    QCOMPARE(project->rawCacheRenderCount(), 12);
    QCOMPARE(project->cacheQuality, quality);
    QCOMPARE(project->cacheSize, size);
    for (const auto &image : project->images) {
        QCOMPARE(image->cachedJpeg().isEmpty(), !jpeg);
        QCOMPARE(image->cachedPng().isEmpty(), jpeg);
        QCOMPARE(decode(jpeg ? image->cachedJpeg() : image->cachedPng()).size(), size);
    }
}

void TestZvObjectExportCache::levelsEditThenRefresh()
{
    const auto project = gridProject(m_dir);
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    const QByteArray before = project->images[0]->cachedJpeg();
    project->config->imageProcessing->levels->setEnable(true);
    project->config->imageProcessing->levels->setGamma(2.0f);
    project->updateThumbnails();
    while (project->findUpdateThumbnail()) {
        project->updateThumbnailsTimer();
        QTest::qWait(5);
    }
    project->threadPool->waitForDone();
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    QCOMPARE(project->rawCacheRenderCount(), 12);
    QVERIFY(project->images[0]->cachedJpeg() != before);
}

void TestZvObjectExportCache::cancelHalfWay()
{
    const auto project = gridProject(m_dir);
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    auto progress = QSharedPointer<CancelAt>::create(4); // cancelled while index 3 is reached
    QVERIFY(!project->updateRawCache(70, 0, true, QSize(40, 30), QSize(-1, -1), PreviewNone, progress));
    QCOMPARE(project->cacheQuality, 90);
    QCOMPARE(project->cacheSize, QSize(80, 60));
    QCOMPARE(progress->value(), 6); // the counter runs to the end
    // The first three were rendered at the new size and keep their bytes; the rest are as before.
    QCOMPARE(project->rawCacheRenderCount(), 6 + 3);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(decode(project->images[i]->cachedJpeg()).size(), i < 3 ? QSize(40, 30) : QSize(80, 60));
    // The same call again renders every view: the key still holds the old values.
    QVERIFY(project->updateRawCache(70, 0, true, QSize(40, 30), QSize(-1, -1), PreviewNone, {}));
    QCOMPARE(project->rawCacheRenderCount(), 6 + 3 + 6);
}

void TestZvObjectExportCache::subProgressFollowsTheWork_data()
{
    QTest::addColumn<int>("views");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("rendered");
    // One view: the sub-progress must move while it loads and scales.
    QTest::newRow("one large view") << 1 << QSize(4000, 3000) << QSize(2400, 1800) << 2 << 1;
    QTest::newRow("views side by side") << 4 << QSize(800, 600) << QSize(400, 300) << 5 << 4;
    QTest::newRow("cancelled after two") << 4 << QSize(800, 600) << QSize(400, 300) << 3 << 2;
}

void TestZvObjectExportCache::subProgressFollowsTheWork()
{
    QFETCH(int, views);
    QFETCH(QSize, source);
    QFETCH(QSize, size);
    QFETCH(int, cancelAt);
    QFETCH(int, rendered);
    const auto project = newTestProject(views, 1, 1);
    for (int i = 0; i < views; ++i) {
        addTestImage(*project, i, m_dir.filePath(QStringLiteral("work_%1_%2.jpg").arg(views).arg(i)),
                     testPicture(source.width(), source.height()));
    }
    // One thread for the large view, so that it renders alone and long enough to be watched.
    zvSetImageTaskCount(views == 1 ? 1 : 0);
    auto progress = QSharedPointer<WithSub>::create(cancelAt);
    const bool finished = project->updateRawCache(90, 0, true, size, QSize(-1, -1), PreviewNone, progress);
    zvSetImageTaskCount(0);
    QCOMPARE(finished, rendered == views);
    QCOMPARE(project->rawCacheRenderCount(), rendered);

    const RecordingSub &sub = *progress->sub;
    QVERIFY(!sub.foreignThread);
    QVERIFY(!sub.isVisible());
    QVERIFY(sub.maximum() > 0);
    QVERIFY(!sub.values.isEmpty());
    for (int i = 1; i < sub.values.size(); ++i)
        QVERIFY2(sub.values[i] >= sub.values[i - 1], qPrintable(QString::number(i)));
    // It ends at the rendered share of the work, and was seen between the start and there.
    const int last = sub.values.last();
    QCOMPARE(qint64(last) * views, qint64(sub.maximum()) * rendered);
    QVERIFY2(std::any_of(sub.values.begin(), sub.values.end(), [&](int v) { return v > 0 && v < last; }),
             qPrintable(QString::number(sub.values.size())));

    // Nothing left to render: the sub-progress is not touched.
    if (finished) {
        progress->sub->values.clear();
        QVERIFY(project->updateRawCache(90, 0, true, size, QSize(-1, -1), PreviewNone, progress));
        QVERIFY(progress->sub->values.isEmpty());
    }
}

void TestZvObjectExportCache::previews_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("grayscale") << int(PreviewGrayscale);
    QTest::newRow("sepia") << int(PreviewSepia);
    QTest::newRow("color") << int(PreviewColor);
}

void TestZvObjectExportCache::previews()
{
    QFETCH(int, type);
    const auto project = gridProject(m_dir);
    QVERIFY(project->updateRawCache(90, 60, true, QSize(80, 60), QSize(40, 30), PreviewType(type), {}));
    QCOMPARE(project->cachePreviewType, PreviewType(type));
    QCOMPARE(project->cachePreviewQuality, 60);
    QCOMPARE(project->cachePreviewSize, QSize(40, 30));
    const QImage preview = decode(project->images[1]->cachedPreview());
    QCOMPARE(preview.size(), QSize(40, 30));
    // The top-right quadrant is red (220, g, 40): grey, sepia or kept.
    const QRgb p = preview.pixel(35, 3);
    if (type == PreviewGrayscale) {
        QVERIFY(qAbs(qRed(p) - qGreen(p)) <= 4 && qAbs(qGreen(p) - qBlue(p)) <= 4);
    } else if (type == PreviewSepia) {
        QVERIFY(qRed(p) > qGreen(p) + 10 && qGreen(p) > qBlue(p) + 10);
    } else {
        QVERIFY(qRed(p) > 180 && qBlue(p) < 90);
    }
    // Same parameters: nothing again; the preview without a usable size keeps its bytes.
    QVERIFY(project->updateRawCache(90, 60, true, QSize(80, 60), QSize(40, 30), PreviewType(type), {}));
    QCOMPARE(project->rawCacheRenderCount(), 6);
    const QByteArray kept = project->images[1]->cachedPreview();
    QVERIFY(project->updateRawCache(80, 60, true, QSize(80, 60), QSize(-1, -1), PreviewType(type), {}));
    QCOMPARE(project->images[1]->cachedPreview(), kept);
    // Preview none empties it.
    QVERIFY(project->updateRawCache(70, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    QVERIFY(project->images[1]->cachedPreview().isEmpty());
}

void TestZvObjectExportCache::missingFileIsReported()
{
    const auto project = gridProject(m_dir);
    const QString missing = m_dir.filePath(QStringLiteral("gone.png"));
    project->images[4]->fileName = missing;
    auto progress = QSharedPointer<ZvProgress>::create();
    QVERIFY(project->updateRawCache(90, 0, false, QSize(80, 60), QSize(-1, -1), PreviewNone, progress));
    const QImage view = decode(project->images[4]->cachedPng());
    QCOMPARE(view.size(), QSize(80, 60));
    QCOMPARE(qAlpha(view.pixel(40, 30)), 0);
    QVERIFY2(progress->lastError().contains(missing), qPrintable(progress->lastError()));
}

void TestZvObjectExportCache::sameBytesForAnyThreadCount()
{
    const auto project = gridProject(m_dir, QStringLiteral("jpg"), QSize(900, 600));
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    p->sharpen->setEnable(true);
    p->sharpen->setAmount(80);
    p->sharpen->setRadius(1.5);
    p->masks->setEnable(true);
    p->masks->setFeather(8);
    p->masks->setMaskBottom(true);
    QList<QList<QImage>> runs;
    for (int threads : { 1, 3, 8 }) {
        zvSetImageTaskCount(threads);
        project->clearRawCache();
        QVERIFY(project->updateRawCache(85, 0, true, QSize(300, 200), QSize(-1, -1), PreviewNone, {}));
        QList<QImage> views;
        for (const auto &image : project->images)
            views << decode(image->cachedJpeg());
        runs << views;
    }
    zvSetImageTaskCount(0);
    // The same pixels (the bytes differ only in the time the metadata carries).
    QCOMPARE(runs[1], runs[0]);
    QCOMPARE(runs[2], runs[0]);
}

void TestZvObjectExportCache::reducedDecodeMatchesFullPath()
{
    // A view at most half the source decodes the JPEG reduced; it stays close
    // to scaling the full-size processed image.
    const auto project = newTestProject();
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("big.jpg")), testPicture(1600, 1200));
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(true);
    crop->setXpos(200);
    crop->setYpos(100);
    crop->setWidth(1200);
    crop->setHeight(1000);
    QVERIFY(project->updateRawCache(95, 0, false, QSize(240, 200), QSize(-1, -1), PreviewNone, {}));
    const QImage view = decode(project->images[0]->cachedPng());
    ZvImage reference;
    reference.scaled(project->images[0]->getProcessedImage({}), {}, 240, 200);
    const QImage expected = reference.toQImage();
    QCOMPARE(view.size(), expected.size());
    double sum = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x)
            sum += qAbs(qGreen(view.pixel(x, y)) - qGreen(expected.pixel(x, y)));
    }
    QVERIFY2(sum / (240 * 200) < 3.0, qPrintable(QString::number(sum / (240 * 200))));
}

void TestZvObjectExportCache::jpegReadByPeer()
{
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    QVERIFY2(!djpeg.isEmpty(), "djpeg is missing: scripts/install-deps installs it");
    const auto project = gridProject(m_dir);
    QVERIFY(project->updateRawCache(90, 0, true, QSize(80, 60), QSize(-1, -1), PreviewNone, {}));
    const QString file = m_dir.filePath(QStringLiteral("view.jpg"));
    QVERIFY(writeTestFile(file, project->images[3]->cachedJpeg()));
    const QString out = m_dir.filePath(QStringLiteral("view.pnm"));
    QCOMPARE(runTool(djpeg, { QStringLiteral("-pnm"), QStringLiteral("-outfile"), out, file }), 0);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QByteArray pnm = result.readAll();
    QVERIFY2(pnm.startsWith("P6\n80 60\n255\n"), pnm.left(20).constData());
    QCOMPARE(pnm.size(), qsizetype(strlen("P6\n80 60\n255\n") + 80 * 60 * 3));
}

void TestZvObjectExportCache::previewImage()
{
    const auto project = newTestProject(3, 1, 1);
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("p0.png")), testPicture(400, 200));
    addTestImage(*project, 2, m_dir.filePath(QStringLiteral("p2.jpg")), testPicture(4000, 2000));
    project->config->control->setStartColumn(2);
    const QImage large = project->getPreviewImage(1024, 768, {});
    QCOMPARE(large.size(), QSize(1024, 512));
    // Small requests come from the thumbnail (256 x 128), fitted into 200 x 150.
    QVERIFY(project->images[2]->thumbnailImage().isNull());
    const QImage small = project->getPreviewImage(200, 150, {});
    QCOMPARE(small.size(), QSize(200, 100));
    QVERIFY(!project->images[2]->thumbnailImage().isNull());
    // No picture at the start position (an empty cell, a cell outside the grid) or one that cannot
    // be read: the first picture of the grid.
    // The test picture's quarters, in red and blue.
    const auto showsFirst = [](const QImage &preview, const QSize &size) {
        const auto near = [&](int x, int y, int red, int blue) {
            const QColor c = preview.pixelColor(x, y);
            return qAbs(c.red() - red) < 12 && qAbs(c.blue() - blue) < 12;
        };
        const int w = size.width();
        const int h = size.height();
        return preview.size() == size && near(w / 4, h / 4, 30, 40) && near(3 * w / 4, h / 4, 220, 40) &&
               near(w / 4, 3 * h / 4, 30, 200) && near(3 * w / 4, 3 * h / 4, 220, 200);
    };
    project->config->control->setStartColumn(1);
    QVERIFY(showsFirst(project->getPreviewImage(300, 300, {}), QSize(300, 150)));
    project->config->control->setStartColumn(7);
    QVERIFY(showsFirst(project->getPreviewImage(64, 32, {}), QSize(64, 32)));
    project->config->control->setStartColumn(2);
    QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("p2.jpg")), "not a picture"));
    project->images[2]->dropCache();
    QVERIFY(showsFirst(project->getPreviewImage(1024, 768, {}), QSize(1024, 512)));
    // No picture at all: none, and the page makes a plain one.
    QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("p0.png")), "not a picture"));
    project->images[0]->dropCache();
    QVERIFY(project->getPreviewImage(1024, 768, {}).isNull());
}

void TestZvObjectExportCache::previewImageIsTheProcessedStartView_data()
{
    QTest::addColumn<bool>("cropped");
    QTest::newRow("whole picture") << false;
    QTest::newRow("cropped") << true;
}

// The page's preview is made from a reduced decode: it must still show the start view as the
// processing makes it, cut and all.
void TestZvObjectExportCache::previewImageIsTheProcessedStartView()
{
    QFETCH(bool, cropped);
    const auto project = newTestProject(1, 1, 1);
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("start.jpg")), testPicture(4000, 2000));
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(cropped);
    crop->setXpos(1000);
    crop->setYpos(0);
    crop->setWidth(2000);
    crop->setHeight(2000);
    const QImage preview = project->getPreviewImage(800, 800, {}).convertToFormat(QImage::Format_ARGB32);
    const QSharedPointer<ZvImage> full = project->images[0]->getProcessedImage({});
    QVERIFY(full);
    QCOMPARE(preview.size(), cropped ? QSize(800, 800) : QSize(800, 400));
    const QImage reference = full->toQImage()
                                 .scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
    qint64 difference = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QRgb a = preview.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    const double mean = double(difference) / (3.0 * preview.width() * preview.height());
    QVERIFY2(mean < 3.0, qPrintable(QString::number(mean)));
}

// After the views were rendered, the page's preview is scaled from the start view's encoding
// rather than decoded from the source again; not when that is stale or smaller than asked for.
void TestZvObjectExportCache::previewImageFromTheExportedView()
{
    const auto project = newTestProject(1, 1, 1);
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("start.jpg")), testPicture(4000, 2000));
    QVERIFY(project->updateRawCache(90, 0, true, QSize(800, 400), QSize(-1, -1), PreviewNone, {}));
    // A marker in place of the encoding shows where the preview came from.
    QImage marker(800, 400, QImage::Format_RGB32);
    marker.fill(qRgb(0, 0, 255));
    {
        std::lock_guard<std::mutex> lock(project->images[0]->dataMutex);
        project->images[0]->jpegCache = getImageJpeg(marker, 90);
    }
    const auto isMarker = [](const QImage &picture) {
        const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        return c.blue() > 240 && c.red() < 15 && c.green() < 15;
    };
    const QImage reused = project->getPreviewImage(600, 600, {});
    QCOMPARE(reused.size(), QSize(600, 300));
    QVERIFY(isMarker(reused));
    // Larger than the encoding: from the source.
    const QImage large = project->getPreviewImage(1000, 1000, {});
    QCOMPARE(large.size(), QSize(1000, 500));
    QVERIFY(!isMarker(large));
    // The processing changed since: from the source.
    project->config->imageProcessing->levels->setEnable(true);
    project->config->imageProcessing->levels->setBlackPoint(40);
    const QImage edited = project->getPreviewImage(600, 600, {});
    QCOMPARE(edited.size(), QSize(600, 300));
    QVERIFY(!isMarker(edited));
}

QTEST_MAIN(TestZvObjectExportCache)
#include "tst_zvobjectexportcache.moc"
