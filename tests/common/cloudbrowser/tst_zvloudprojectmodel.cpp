// The cloud project table: columns, sorting, filtering, the connected mark and previews that are
// fetched once per project and decoded off the GUI thread.

#include "app/core/zvproject.h"
#include "cloud/zvloudapi.h"
#include "cloudbrowser/zvloudprojectmodel.h"
#include "simulator/cloudtesting.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <ctime>

namespace {

// The window's own project, cut down to a cloud id that a test can change between two reads. The
// model asks for the id through zvloudId(), so a change needs no signal to show. The JSON getter
// leaves its argument as it was.
class LocalProject : public ZvProject
{
public:
    QString id;
    QString zvloudId() const override { return id; }
    void getZvloudProjectData(QJsonObject &) const override {}
};

// Builds one listed project. With created left out, fromString() gives an invalid date, which is
// enough for tests that do not look at the time. hostPreviews() puts the simulator's address in
// place of the one made here when something is to be downloaded.
ZvloudProjectSPtr record(const QString &id, const QString &name, const QString &created = QString(), qint64 views = 0,
                         qint64 size = 0)
{
    auto project = ZvloudProjectSPtr::create();
    project->id = id;
    project->name = name;
    project->created = QDateTime::fromString(created, Qt::ISODate);
    project->totalLaunchCnt = views;
    project->size = size;
    project->publicUrl = QStringLiteral("https://cloud.example/public/") + id + QLatin1Char('/');
    return project;
}

// Replaces what the API object lists, keyed by id, so two records with the same id would leave
// one. Nothing tells a model about it: nameOrderFollowsNewNames() calls sort() again to make its
// model read the new list.
void hold(const QList<ZvloudProjectSPtr> &projects)
{
    zvapi->projects.clear();
    for (const ZvloudProjectSPtr &project : projects)
        zvapi->projects.insert(project->id, project);
}

// Reads the model's row list directly, so a check of the order does not depend on what data()
// returns.
QStringList ids(const ZvloudProjectModel &model)
{
    QStringList out;
    for (const ZvloudProjectSPtr &project : model.visibleProjects)
        out << project->id;
    return out;
}

QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(200, 60, 30));
    painter.fillRect(0, 0, width / 2, height / 2, QColor(20, 90, 220));
    // The painter has to let go of the image before save() reads it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return bytes;
}

// What the first column shows for a row.
QImage shown(const ZvloudProjectModel &model, int row)
{
    // Asking for the decoration is also what starts a missing preview, so this works like a paint
    // and not as a passive look.
    return model.data(model.index(row, 0), Qt::DecorationRole).value<QPixmap>().toImage();
}

// Processor time the calling thread has used, in whole milliseconds: 2 s and 345678901 ns give
// 2345. Work done by other threads does not count, so it has to be called on the GUI thread to say
// anything about that thread.
qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

// Tests the model against the global zvapi and zvloudAuth objects. Qt Test runs init() before and
// cleanup() after each data row; logIn() and hostPreviews() are no slots, so it does not run them
// as tests. Tests that download call logIn() first, then hostPreviews(), then build the model.
class TestZvloudProjectModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void passesModelTester();
    void emptyMapKeepsSixColumns();
    void filter_data();
    void filter();
    void sort_data();
    void sort();
    void nameOrderFollowsNewNames();
    void cellTexts();
    void connectedMark();
    void previewFetchedOnceAndScaled();
    void failedPreviewKeepsThePlaceholder();
    void largePreviewsDecodeOffGuiThread();

private:
    // Set by logIn() alone, so it stays null in the tests that need no server.
    QScopedPointer<CloudFixture> fixture;
    // Handed to the models, which must not keep it alive: connectedMark() resets this pointer and
    // expects the mark to go.
    QSharedPointer<LocalProject> local;
    void logIn();
    void hostPreviews(const QStringList &ids, const QByteArray &bytes);
};

void TestZvloudProjectModel::init()
{
    zvapi.reset(new ZvloudApi);
    local.reset(new LocalProject);
    // The pixmap cache belongs to the whole process. Without clearing it, a preview of p1 made in
    // one test could answer in another, and the placeholder checks would fail.
    QPixmapCache::clear();
}

// The login object was built on a pointer into the fixture, so it goes first and the fixture last.
void TestZvloudProjectModel::cleanup()
{
    zvloudAuth.reset();
    zvapi.reset();
    fixture.reset();
}

void TestZvloudProjectModel::logIn()
{
    fixture.reset(new CloudFixture);
    zvloudAuth.reset(new ZvloudAuth(&fixture->preview));
    QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
}

// Projects of the simulator whose previews it hosts, held by the client as a project list gives them.
void TestZvloudProjectModel::hostPreviews(const QStringList &projectIds, const QByteArray &bytes)
{
    QList<ZvloudProjectSPtr> projects;
    for (const QString &id : projectIds) {
        ZvloudProjectSPtr project = record(id, id);
        // The address from record() leads nowhere in the simulator, so it is replaced before the
        // model can ask for a preview.
        project->publicUrl = fixture->simulator.publicUrl(id);
        // Empty bytes leave the project listed without a file, which is how
        // failedPreviewKeepsThePlaceholder() gets a download that fails.
        if (!bytes.isEmpty())
            fixture->simulator.setFile(id, QStringLiteral("preview.jpg"), bytes, QDateTime::currentDateTimeUtc());
        projects << project;
    }
    hold(projects);
}

void TestZvloudProjectModel::passesModelTester()
{
    hold({ record(QStringLiteral("p2"), QStringLiteral("Vase"), QStringLiteral("2026-03-01T10:00:00Z"), 5, 10),
           record(QStringLiteral("p1"), QStringLiteral("Shoe"), QStringLiteral("2026-02-01T10:00:00Z"), 7, 30),
           record(QStringLiteral("p3"), QStringLiteral("Teapot"), QStringLiteral("2026-01-01T10:00:00Z"), 1, 20) });
    ZvloudProjectModel model(local);
    // Checks the model's structure and signals as it changes and reports a breach as a failure of
    // this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int column = 0; column < 6; ++column) {
        model.sort(column, Qt::AscendingOrder);
        model.sort(column, Qt::DescendingOrder);
    }
    // Of Vase, Shoe and Teapot the letter o is in the last two, which gives 2 rows; the empty
    // filter brings Vase back.
    model.setFilter(QStringLiteral("o"));
    QCOMPARE(model.rowCount(), 2);
    model.setFilter(QString());
    QCOMPARE(model.rowCount(), 3);
    // The table is flat: a cell accepts no child index and has no rows below it.
    QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

// init() has just made a new API object, so the model starts with no projects. The column count
// must not depend on there being rows, or the view would show no headings.
void TestZvloudProjectModel::emptyMapKeepsSixColumns()
{
    ZvloudProjectModel model(local);
    QTreeView view;
    view.setSortingEnabled(true);
    view.setModel(&model);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(view.header()->count(), 6);
    const QStringList headers = { "Project", "Name", "Upload Time", "Views", "Size", "" };
    for (int column = 0; column < 6; ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), headers.at(column));
    // Rows the model does not have give nothing.
    QVERIFY(!model.data(model.index(0, 1)).isValid());
}

// The filter looks for the text as one run of letters in the name, whatever the case. Project c,
// named a-b-c, holds the same letters but not in a run, so abc leaves it out.
void TestZvloudProjectModel::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("any case, anywhere") << "abc" << QStringList{ "a", "b" };
    QTest::newRow("upper case filter") << "ABC" << QStringList{ "a", "b" };
    QTest::newRow("empty keeps all") << "" << QStringList{ "a", "b", "c" };
    QTest::newRow("nothing matches") << "xyz" << QStringList{};
}

void TestZvloudProjectModel::filter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, visible);
    hold({ record(QStringLiteral("a"), QStringLiteral("ABC Shoe")),
           record(QStringLiteral("b"), QStringLiteral("my abcd")),
           record(QStringLiteral("c"), QStringLiteral("a-b-c")) });
    ZvloudProjectModel model(local);
    // Sorting by id first fixes the order, so the rows that pass the filter can be compared as a
    // list.
    model.sort(0, Qt::AscendingOrder);
    model.setFilter(text);
    QCOMPARE(ids(model), visible);
}

// Ids compare by character code, so B (66) comes before a (97) and b (98).
void TestZvloudProjectModel::sort_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    // Ids differing only in case are different keys; names sort as people read them.
    QTest::newRow("id ascending") << 0 << int(Qt::AscendingOrder) << QStringList{ "B", "a", "b" };
    QTest::newRow("id descending") << 0 << int(Qt::DescendingOrder) << QStringList{ "b", "a", "B" };
    // With case ignored the names read apple, Banana, cherry. By character code the capital would
    // put Banana first, and the result would be B, b, a.
    QTest::newRow("name ascending") << 1 << int(Qt::AscendingOrder) << QStringList{ "b", "B", "a" };
    QTest::newRow("name descending") << 1 << int(Qt::DescendingOrder) << QStringList{ "a", "B", "b" };
    QTest::newRow("time ascending") << 2 << int(Qt::AscendingOrder) << QStringList{ "a", "b", "B" };
    QTest::newRow("time descending") << 2 << int(Qt::DescendingOrder) << QStringList{ "B", "b", "a" };
    // The views are 2, 4 and 3000000000. The last is beyond a signed 32-bit number, where it would
    // wrap to -1294967296 and move a to the front.
    QTest::newRow("views ascending") << 3 << int(Qt::AscendingOrder) << QStringList{ "b", "B", "a" };
    QTest::newRow("size descending") << 4 << int(Qt::DescendingOrder) << QStringList{ "a", "b", "B" };
    // The last column has nothing to compare, so the ids decide, and they stay ascending in both
    // directions.
    QTest::newRow("empty column ascending") << 5 << int(Qt::AscendingOrder) << QStringList{ "B", "a", "b" };
    QTest::newRow("empty column descending") << 5 << int(Qt::DescendingOrder) << QStringList{ "B", "a", "b" };
}

void TestZvloudProjectModel::sort()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    hold({ record(QStringLiteral("a"), QStringLiteral("cherry"), QStringLiteral("2026-01-01T00:00:00Z"), 3000000000LL,
                  3000000000LL),
           record(QStringLiteral("b"), QStringLiteral("apple"), QStringLiteral("2026-02-01T00:00:00Z"), 2, 2000),
           record(QStringLiteral("B"), QStringLiteral("Banana"), QStringLiteral("2026-03-01T00:00:00Z"), 4, 1000) });
    ZvloudProjectModel model(local);
    model.sort(column, Qt::SortOrder(order));
    QCOMPARE(ids(model), expected);
}

// Names ranked by an earlier sort must not decide the order once other names are listed.
void TestZvloudProjectModel::nameOrderFollowsNewNames()
{
    hold({ record(QStringLiteral("a"), QStringLiteral("pear")), record(QStringLiteral("b"), QStringLiteral("fig")) });
    ZvloudProjectModel model(local);
    model.sort(1, Qt::AscendingOrder);
    QCOMPARE(ids(model), (QStringList{ "b", "a" }));
    // A renamed project, a new one between the others and a name twice.
    hold({ record(QStringLiteral("a"), QStringLiteral("apple")), record(QStringLiteral("b"), QStringLiteral("fig")),
           record(QStringLiteral("c"), QStringLiteral("Date")), record(QStringLiteral("d"), QStringLiteral("fig")) });
    // This sort is what makes the model read the four new names. In reading order they are apple,
    // Date, fig, fig, hence a, c, b, d.
    model.sort(1, Qt::AscendingOrder);
    QCOMPARE(ids(model), (QStringList{ "a", "c", "b", "d" }));
    // The names are reversed, but the two projects called fig still stand by ascending id, b
    // before d.
    model.sort(1, Qt::DescendingOrder);
    QCOMPARE(ids(model), (QStringList{ "b", "d", "c", "a" }));
}

void TestZvloudProjectModel::cellTexts()
{
    ZvloudProjectSPtr project = record(QStringLiteral("p1"), QStringLiteral("Teapot"),
                                       QStringLiteral("2026-05-04T13:14:00Z"), 1234567, 1500000);
    project->lastMonthLaunchCnt = 12;
    hold({ project });
    ZvloudProjectModel model(local);
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString());
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Teapot"));
    // As stored, not turned into local time.
    QCOMPARE(model.data(model.index(0, 2)).toString(),
             QLocale::system().toString(project->created, QLocale::ShortFormat));
    // The trailing space is part of the cell text, here and in the size column.
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("1,234,567 "));
    // The size helper cuts to five characters and keeps the zeros: 1000 bytes read "1.000 kB".
    QCOMPARE(model.data(model.index(0, 4)).toString(), QStringLiteral("1.500 MB "));
    QVERIFY(!model.data(model.index(0, 5)).isValid());
    for (int column : { 3, 4 })
        QCOMPARE(model.data(model.index(0, column), Qt::ToolTipRole).toString(), project->statsTooltip());
    QVERIFY(model.data(model.index(0, 3), Qt::ToolTipRole).toString().contains(QLatin1String("12 Views")));
    QCOMPARE(model.data(model.index(0, 1), Qt::ToolTipRole).toString(), QString());
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    // Indexed by column: views and size are numbers and stand right, while the picture and the
    // empty last column keep to the top.
    const QList<int> alignments = { Qt::AlignTop, left, left, right, right, Qt::AlignTop };
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(model.data(model.index(0, column), Qt::TextAlignmentRole).toInt(), alignments.at(column));
        // The 120 by 90 preview leaves 4 pixels on the left and right and 3 above and below in a
        // cell of this size.
        QCOMPARE(model.data(model.index(0, column), Qt::SizeHintRole).toSize(), QSize(128, 96));
    }
    QVERIFY(!model.data(model.index(0, 1), Qt::FontRole).isValid());
}

void TestZvloudProjectModel::connectedMark()
{
    hold({ record(QStringLiteral("p1"), QStringLiteral("One")), record(QStringLiteral("p2"), QStringLiteral("Two")) });
    auto model = std::make_unique<ZvloudProjectModel>(local);
    model->sort(0, Qt::AscendingOrder);
    const auto marked = [&model] {
        QList<bool> out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->data(model->index(row, 1), Qt::DecorationRole).isValid();
        return out;
    };
    QCOMPARE(marked(), QList<bool>({ false, false }));
    // Followed at every paint, without a notification.
    local->id = QStringLiteral("p2");
    QCOMPARE(marked(), QList<bool>({ false, true }));
    // Ids compare with case, so P2 does not mark p2.
    local->id = QStringLiteral("P2");
    QCOMPARE(marked(), QList<bool>({ false, false }));
    local->id = QStringLiteral("p1");
    QVERIFY(model->data(model->index(0, 1), Qt::DecorationRole).canConvert<QPixmap>());
    // Once the window's project has gone, no row is marked.
    local.reset();
    QCOMPARE(marked(), QList<bool>({ false, false }));
}

void TestZvloudProjectModel::previewFetchedOnceAndScaled()
{
    logIn();
    // 400 by 300 has the same 4:3 shape as 120 by 90, so the scaled preview fills that size
    // exactly.
    hostPreviews({ QStringLiteral("p1") }, jpeg(400, 300));
    ZvloudProjectModel model(local);
    model.sort(0, Qt::AscendingOrder);
    // Set up before the first request, so a quick answer cannot be missed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(0, 0);
    const QString path = QStringLiteral("/public/p1/preview.jpg");
    // The placeholder picture until it has come; asking again while it comes starts nothing more.
    const QPixmap placeholder = model.data(cell, Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!placeholder.isNull());
    QCOMPARE(placeholder.deviceIndependentSize().toSize(), QSize(120, 90));
    const QImage empty = placeholder.toImage();
    QCOMPARE(shown(model, 0), empty);
    QTRY_VERIFY(!changed.isEmpty());
    // The download and the decoding are separate steps, so a signal alone does not prove that
    // there is a picture. The macro runs the event loop and asks again until the cell differs from
    // the placeholder.
    QTRY_VERIFY(shown(model, 0) != empty);
    QCOMPARE(changed.last().at(0).toModelIndex(), cell);
    QCOMPARE(fixture->simulator.countOf(path), 1);
    const QPixmap preview = model.data(cell, Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(preview.deviceIndependentSize().toSize(), QSize(120, 90));
    // A new model after the next listing finds it in the cache.
    ZvloudProjectModel next(local);
    next.sort(0, Qt::AscendingOrder);
    QCOMPARE(shown(next, 0), preview.toImage());
    // With the cache cleared it is made again from the stored bytes, not downloaded.
    QPixmapCache::clear();
    // Decoding runs on another thread, so the first request after clearing still gets the
    // placeholder.
    QCOMPARE(shown(next, 0), empty);
    QTRY_COMPARE(shown(next, 0), preview.toImage());
    QCOMPARE(fixture->simulator.countOf(path), 1);
}

void TestZvloudProjectModel::failedPreviewKeepsThePlaceholder()
{
    logIn();
    // At first neither project has a file; junk then gets one that downloads but is no image.
    // Sorted by id, gone is row 0 and junk is row 1.
    hostPreviews({ QStringLiteral("gone"), QStringLiteral("junk") }, QByteArray());
    fixture->simulator.setFile(QStringLiteral("junk"), QStringLiteral("preview.jpg"), "no picture at all",
                               QDateTime::currentDateTimeUtc());
    ZvloudProjectModel model(local);
    model.sort(0, Qt::AscendingOrder);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QImage empty = shown(model, 0); // the placeholder
    QVERIFY(!empty.isNull());
    model.data(model.index(1, 0), Qt::DecorationRole);
    QTRY_VERIFY(!changed.isEmpty());
    // Once the bytes are stored in the record, the download is over. From here on a paint meets
    // data that does not decode, and not a transfer still under way.
    QTRY_VERIFY(zvapi->projects.value(QStringLiteral("junk"))->thumbnailData.size() > 0);
    QTest::qWait(200);
    for (int paint = 0; paint < 3; ++paint)
        for (int row = 0; row < 2; ++row)
            QCOMPARE(shown(model, row), empty);
    // A repeated download would need the event loop to reach the simulator, so it gets time before
    // the requests are counted.
    QTest::qWait(200);
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/public/gone/preview.jpg")), 1);
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/public/junk/preview.jpg")), 1);
}

void TestZvloudProjectModel::largePreviewsDecodeOffGuiThread()
{
    logIn();
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("big%1").arg(i, 2, 10, QLatin1Char('0'));
    // 12 million pixels at 4 bytes come to about 48 MB for one decoded picture, work that would
    // show clearly in the GUI thread's time.
    hostPreviews(names, jpeg(4000, 3000));
    ZvloudProjectModel model(local);
    model.sort(0, Qt::AscendingOrder);
    // The GUI thread's own processor time between probe ticks: what it spends, whatever the load.
    qint64 last = threadCpuMs();
    qint64 worst = 0;
    // The wall-clock gap too, for the record: it also counts other programs' load.
    QElapsedTimer wall;
    wall.start();
    qint64 lastWall = 0;
    qint64 worstWall = 0;
    QTimer probe;
    probe.setInterval(5);
    connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = threadCpuMs();
        // While the GUI thread is busy no tick arrives, so a long piece of work lands in a single
        // gap. The largest gap finds one blocking decode that a total would hide.
        worst = std::max(worst, now - last);
        last = now;
        worstWall = std::max(worstWall, wall.elapsed() - lastWall);
        lastWall = wall.elapsed();
    });
    probe.start();
    const QImage empty = shown(model, 0); // the placeholder
    QVERIFY(!empty.isNull());
    for (int row = 1; row < 20; ++row)
        model.data(model.index(row, 0), Qt::DecorationRole);
    // Stops at the first row that still has the placeholder. The call asks for previews like a
    // paint, and its own time counts into the measured gaps.
    const auto ready = [&model, &empty] {
        for (int row = 0; row < 20; ++row)
            if (shown(model, row) == empty)
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ready(), 30000);
    probe.stop();
    qInfo("longest GUI-thread stretch between probe ticks: %lld ms of processor time, %lld ms of wall time", worst,
          worstWall);
#if !defined(__SANITIZE_ADDRESS__) // its checks multiply the processor time; the figure is printed
    QVERIFY2(worst <= 50, qPrintable(QString::number(worst)));
#endif
}

// A full application object is needed because the tests use pixmaps and a tree view.
QTEST_MAIN(TestZvloudProjectModel)
#include "tst_zvloudprojectmodel.moc"
