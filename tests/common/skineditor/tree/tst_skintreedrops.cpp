/*
 * Exercises drops onto the skin editor's tree and the scroll area around it, then checks the
 * model, the undo stack and the calls recorded by the fixture's window. A test makes files in a
 * temporary folder, packs their paths into mime data and hands that to drop(), which sends the
 * drag enter, sends the drop and waits until no pool run is pending. That wait runs the event
 * loop, so a test's own timers act while files are still decoding. The controller's progress maker
 * is static, so a test that installs one has to take it out again.
 */
#include "skineditor/controller/zvskinpoolwait.h"
#include "support/imagepoolhold.h"
#include "support/skinroundtrip.h"
#include "support/skintreetesting.h"
#include "support/threadtimes.h"
#include "support/widgetstesting.h"

#include "progress/zvprogress.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

namespace {

// Files to drop, made in a private folder.
struct DropFiles
{
    QString picture(const QString &name, QSize size = QSize(20, 10), const char *format = "PNG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        const QString path = dir.filePath(name);
        image.save(path, format);
        return path;
    }
    QString text(const QString &name, const QByteArray &bytes = "text")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // The folder and its files go when the struct is destroyed, so a DropFiles has to outlive the
    // drops that read from it.
    QTemporaryDir dir;
};

QMimeData *urlsData(const QStringList &paths)
{
    auto *mime = new QMimeData();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

// Reports whether the widget took the drag. The default point, y 18, is the middle of the first
// row at the normal row height of 36. The caller keeps mime and may send it again.
bool enter(QWidget *widget, QMimeData *mime, QPoint pos = QPoint(200, 18))
{
    QDragEnterEvent event(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// A drop as the window system delivers it: after the drag entered, and only when it was taken;
// returns once its files are decoded and what they make is added.
void drop(QWidget *widget, QMimeData *mime, QPoint pos = QPoint(200, 18))
{
    // QApplication passes a drop to the widget that accepted the last drag enter, so the enter has
    // to come first. After a refusal nothing was started and there is nothing to wait for.
    if (!enter(widget, mime, pos))
        return;
    QDropEvent event(QPointF(pos), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    // The wait runs the event loop, which lets finished work and test timers through. After 60
    // seconds it records a failure and leaves this helper, while the caller carries on with its
    // own checks.
    QTRY_COMPARE_WITH_TIMEOUT(zvSkinPoolRunsPending(), 0, 60000);
}

struct RowDropFixture : TreeFixture
{
    RowDropFixture()
    {
        target = add<SkinElementContainer>(model, model->root, QStringLiteral("target"));
        // The fractions show how a drop place is derived. The tests expect the first child at
        // 40,12, so the position is cut to whole numbers; rounding 40.7 would give 41.
        target->m_dx = 40.7;
        target->m_dy = 12.2;
        model->update();
    }
    QList<QPoint> childPlaces() const
    {
        QList<QPoint> places;
        for (int i = 0; i < target->children.size(); ++i) {
            const SkinElementSPtr child = target->children.at(i);
            places << QPoint(qRound(child->x()), qRound(child->y()));
        }
        return places;
    }
    SkinElementSPtr target;
};

} // namespace

class TestSkinTreeDrops : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void suffixesOnEntry_data();
    void suffixesOnEntry();
    void placesFollowDropOrder();
    void jpegBecomesPngMember();
    void soundsAndSelection();
    void urlsBeforeToolbox();
    void toolboxPayloads();
    void hostileFilesAreSkipped();
    void bigPicturesDecodeOffTheGuiThread();
    void cancelOnProgress();
    void targetGoneMeanwhile();
    void scrollAreaMenu();
    void scrollAreaDrops();
    void scrollAreaPressAndGeometry();
};

void TestSkinTreeDrops::suffixesOnEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    for (const char *name : { "a.psd", "a.PSB", "a.kro", "a.btf", "a.PNG", "a.Mp3", "a.svgz", "a.gif", "a.mov" })
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char *name : { "a.webp", "a.json", "a.zvsk", "a.zvskc", "a.txt" })
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

// The test creates neither file, as entry is decided by name. b.png would pass by itself, so the
// refused rows show that a good second file does not help a bad first one. placesFollowDropOrder
// has the reverse, a text file behind a picture, and that drag is taken.
void TestSkinTreeDrops::suffixesOnEntry()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    RowDropFixture f;
    QScopedPointer<QMimeData> mime(urlsData({ QStringLiteral("/tmp/") + name, QStringLiteral("/tmp/b.png") }));
    QCOMPARE(enter(f.tree, mime.data()), accepted);
}

void TestSkinTreeDrops::placesFollowDropOrder()
{
    RowDropFixture f;
    DropFiles files;
    QScopedPointer<QMimeData> mime(
        urlsData({ files.picture("1.png"), files.picture("2.png"), files.picture("3.png") }));
    QVERIFY(enter(f.tree, mime.data()));
    drop(f.tree, mime.data());
    QCOMPARE(f.stack()->count(), 3);
    QCOMPARE(f.childPlaces(), (QList<QPoint>{ QPoint(40, 12), QPoint(45, 17), QPoint(50, 22) }));

    RowDropFixture g;
    QScopedPointer<QMimeData> mixed(
        urlsData({ files.picture("1.png"), files.text("note.txt"), files.picture("3.png") }));
    drop(g.tree, mixed.data());
    // A place is the target's 40,12 plus 5 in both directions for each position in the dropped
    // list. The text file makes no element but still uses up position 1, so 3.png lands at 40 + 2
    // * 5 and 12 + 2 * 5, which is 50,22.
    QCOMPARE(g.childPlaces(), (QList<QPoint>{ QPoint(40, 12), QPoint(50, 22) }));
}

void TestSkinTreeDrops::jpegBecomesPngMember()
{
    RowDropFixture f;
    DropFiles files;
    QScopedPointer<QMimeData> mime(urlsData({ files.picture("photo.jpg", QSize(30, 20), "JPEG") }));
    checkSkinUndoRoundTrip(f.model, f.stack(), [&] { drop(f.tree, mime.data()); });
    const QMap<QString, QByteArray> members = savedSkinMembers(f.model);
    bool png = false;
    // No member may keep the .jpg suffix, and at least one has to begin with the PNG signature.
    // Looking at the bytes catches a JPEG that was merely renamed.
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        QVERIFY(!it.key().endsWith(QLatin1String(".jpg")));
        png = png || it.value().startsWith("\x89PNG");
    }
    QVERIFY(png);
}

void TestSkinTreeDrops::soundsAndSelection()
{
    RowDropFixture f;
    DropFiles files;
    // Added after target, so it takes the top row and moves target to the second one. Drops meant
    // for target therefore go to y 36 + 18 = 54.
    SkinElementSPtr other = add<SkinElementContainer>(f.model, f.model->root, QStringLiteral("other"));
    f.model->update();
    f.model->changeActiveElement(other);
    int changes = 0;
    QObject::connect(f.model.data(), &SkinModel2::changed, [&] { ++changes; });
    // mp3 files only: one "Add Sounds", the selection stays.
    QScopedPointer<QMimeData> sounds(urlsData({ files.text("a.mp3", "ID3"), files.text("b.MP3", "ID3") }));
    checkSkinUndoRoundTrip(f.model, f.stack(), [&] { drop(f.tree, sounds.data(), QPoint(200, 36 + 18)); }, 1,
                           { QStringLiteral("Add Sounds") });
    QCOMPARE(f.model->selection, QList<SkinElementSPtr>{ other });
    // With a picture the selection is emptied before the first new element.
    QScopedPointer<QMimeData> mixed(urlsData({ files.picture("p.png"), files.text("c.mp3", "ID3") }));
    drop(f.tree, mixed.data(), QPoint(200, 36 + 18));
    QVERIFY(!f.model->selection.contains(other));
    QCOMPARE(f.model->sounds.size(), 3);
    // Below the rows and on the sounds nothing happens.
    const int count = f.stack()->count();
    QScopedPointer<QMimeData> more(urlsData({ files.picture("q.png") }));
    drop(f.tree, more.data(), QPoint(200, f.tree->currentElementsBottom() + 10));
    drop(f.tree, more.data(), QPoint(200, f.tree->height() + 50));
    QCOMPARE(f.stack()->count(), count);
}

void TestSkinTreeDrops::urlsBeforeToolbox()
{
    RowDropFixture f;
    DropFiles files;
    QScopedPointer<QMimeData> mime(urlsData({ files.picture("1.png") }));
    // The tree would take this payload by itself, as the component case in toolboxPayloads shows.
    // One undo step and no recorded window call prove that the URLs went first.
    mime->setData(QStringLiteral("kalvero/skinwidget"), files.text("w.zvskc").toUtf8());
    drop(f.tree, mime.data());
    QCOMPARE(f.stack()->count(), 1);
    QVERIFY(f.window.calls.isEmpty());
}

void TestSkinTreeDrops::toolboxPayloads()
{
    RowDropFixture f;
    DropFiles files;
    const QString component = files.text("c.zvskc");
    const QString icon = files.picture("i.png");
    const QString lottie = files.text("l.json", "{}");
    const auto payload = [](const QString &format, const QString &text) {
        auto *mime = new QMimeData();
        mime->setData(format, text.toUtf8());
        return mime;
    };
    struct Case
    {
        QString format;
        QString text;
        bool usable;
    };
    // A payload is usable when its suffix suits its format and it names an existing local file.
    // i.png is refused as a component but taken as an icon, l.json is refused as an icon, and the
    // missing file and the web address are refused.
    const QList<Case> cases = {
        { "kalvero/skinwidget", component, true },
        { "kalvero/skinwidget", icon, false },
        { "kalvero/skinwidget", files.dir.filePath("missing.zvskc"), false },
        { "kalvero/skinicon", icon, true },
        { "kalvero/skinicon", lottie, false },
        { "kalvero/skinlottie", lottie, true },
        { "kalvero/skinlottie", "http://example.com/l.json", false },
    };
    for (const Case &c : cases) {
        f.window.calls.clear();
        QScopedPointer<QMimeData> mime(payload(c.format, c.text));
        QCOMPARE(enter(f.tree, mime.data()), c.usable);
        drop(f.tree, mime.data());
        QCOMPARE(f.window.calls.size(), c.usable ? 1 : 0);
    }
    f.window.calls.clear();
    QScopedPointer<QMimeData> mime(payload(QStringLiteral("kalvero/skinicon"), icon));
    drop(f.tree, mime.data());
    QCOMPARE(f.window.calls, QStringList{ QStringLiteral("slotAddDragDropIcon target %1 40 12").arg(icon) });
    // none on the sounds or below the rows
    drop(f.tree, mime.data(), QPoint(200, 300));
    QCOMPARE(f.window.calls.size(), 1);
}

void TestSkinTreeDrops::hostileFilesAreSkipped()
{
    RowDropFixture f;
    DropFiles files;
    // A PNG header that declares 60000 x 60000.
    QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") +
                      QByteArray::fromHex("0000ea600000ea60") + QByteArray::fromHex("0806000000");
    const QString hugePng = files.text("huge.png", huge + QByteArray(64, '\0'));
    // The length 6 is given because the literal holds a zero byte, where a measured length would
    // stop. With ten more bytes the file has 16, fewer than the 26 of a complete PSD header.
    const QString psd = files.text("cut.psd", QByteArray("8BPS\x00\x01", 6) + QByteArray(10, '\0'));
    // Each entity repeats the one before it ten times: a is 10 characters, b 100, c 1,000 and d
    // 10,000, so the short text element expands to 10,000 characters.
    const QString svg = files.text(
        "entities.svg",
        "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><text>&d;</text></svg>");
    const QString fifo = files.dir.filePath("x.png");
    // A named pipe with a picture's suffix passes a check by name, but a plain open for reading
    // would block until a writer appears, and this test has none.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QScopedPointer<QMimeData> mime(
        urlsData({ hugePng, psd, fifo, files.picture("ok.png"), svg, files.picture("last.png") }));
    QElapsedTimer clock;
    clock.start();
    drop(f.tree, mime.data());
    QVERIFY(clock.elapsed() < 20000);
    // The good pictures keep their places; the SVG is handed on as data and the controller decides.
    const QList<QPoint> places = f.childPlaces();
    QVERIFY(places.contains(QPoint(55, 27)));
    QVERIFY(places.contains(QPoint(65, 37)));
    QVERIFY(!places.contains(QPoint(40, 12)));
    QVERIFY(!places.contains(QPoint(45, 17)));
    QVERIFY(!places.contains(QPoint(50, 22)));
}

void TestSkinTreeDrops::bigPicturesDecodeOffTheGuiThread()
{
    RowDropFixture f;
    DropFiles files;
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << files.picture(QStringLiteral("big%1.jpg").arg(i), QSize(6000, 4000), "JPEG");
    QScopedPointer<QMimeData> mime(urlsData(paths));
    // The most processor time the GUI thread spends between ticks of a 10 ms timer while the
    // drop decodes: its own work, not the time it waits for a core on a busy machine.
    qint64 last = 0;
    qint64 longest = 0;
    bool decoding = true;
    QTimer probe;
    probe.setInterval(10);
    // The ticks come from the wait inside drop(). Each one measures the processor time since the
    // tick before, so a long block of work on this thread shows up as one large value.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!decoding)
            return;
        const qint64 now = threadCpuMilliseconds();
        longest = qMax(longest, now - last);
        last = now;
    });
    bool progressAsked = false;
    ZvSkinController::setProgressMaker([&](const QString &, int) {
        progressAsked = true;
        return QSharedPointer<ZvProgress>();
    });
    last = threadCpuMilliseconds();
    probe.start();
    // Only the decoding is measured: the controller calls after it are the controller's.
    QObject::connect(f.model.data(), &SkinModel2::changed, [&] { decoding = false; });
    holdImagePool(400);
    drop(f.tree, mime.data());
    // The maker refers to locals of this test and would outlast them. It is removed before the
    // checks because a failing QCOMPARE returns at once.
    ZvSkinController::setProgressMaker({});
    QCOMPARE(f.target->children.size(), 10);
    QCOMPARE(f.childPlaces().last(), QPoint(40 + 45, 12 + 45));
    QVERIFY2(longest < 100, qPrintable(QString::number(longest)));
    QVERIFY(progressAsked);
}

// Cancel on the decode's progress ends the drop: nothing is added and no step is made, and the
// next drop works as usual.
void TestSkinTreeDrops::cancelOnProgress()
{
    RowDropFixture f;
    DropFiles files;
    const QString first = files.picture(QStringLiteral("big0.jpg"), QSize(6000, 4000), "JPEG");
    QStringList paths{ first };
    for (int i = 1; i < 10; ++i) {
        const QString name = files.dir.filePath(QStringLiteral("big%1.jpg").arg(i));
        // Encoding one large JPEG is enough: on Unix the other nine names are symbolic links to
        // it, and a copy is made where a link fails.
        if (!QFile::link(first, name))
            QFile::copy(first, name);
        paths << name;
    }
    QScopedPointer<QMimeData> mime(urlsData(paths));
    QString label;
    int steps = 0;
    int asked = 0;
    ZvSkinController::setProgressMaker([&](const QString &text, int count) {
        label = text;
        steps = count;
        ++asked;
        QSharedPointer<ZvProgress> progress(new ZvProgress());
        progress->setCanceled(true);
        return progress;
    });
    // Takes the maker out on early returns too. Being declared after the locals the maker refers
    // to, the guard runs before they are gone.
    const auto reset = qScopeGuard([] { ZvSkinController::setProgressMaker({}); });
    holdImagePool(400);
    drop(f.tree, mime.data());
    QCOMPARE(asked, 1);
    QCOMPARE(label, QStringLiteral("Reading Images"));
    QCOMPARE(steps, 10);
    QVERIFY(f.target->children.isEmpty());
    QCOMPARE(f.stack()->count(), 0);

    // Decodes still running from the cancelled drop may hold the pool; this drop shows no progress.
    ZvSkinController::setProgressMaker({});
    QScopedPointer<QMimeData> small(urlsData({ files.picture("1.png"), files.picture("2.png") }));
    drop(f.tree, small.data());
    QCOMPARE(f.target->children.size(), 2);
    // Pictures make one step each, so two files give two steps, unlike sounds, which share one
    // step per drop.
    QCOMPARE(f.stack()->count(), 2);
}

void TestSkinTreeDrops::targetGoneMeanwhile()
{
    RowDropFixture f;
    DropFiles files;
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths << files.picture(QStringLiteral("m%1.jpg").arg(i), QSize(3000, 2000), "JPEG");
    QScopedPointer<QMimeData> mime(urlsData(paths));
    // The target leaves the skin while the files decode.
    QTimer::singleShot(0, [&] { f.model->root->removeElement(f.target); });
    // The zero timer needs a running event loop, so it cannot fire before drop() is under way. The
    // target is there when the drag enters and has left the skin by the time the decoded pictures
    // could be added.
    drop(f.tree, mime.data());
    // Removing the element straight from the model makes no undo step, so a step here could come
    // only from the drop. The fixture's pointer keeps the target alive for the next check.
    QCOMPARE(f.stack()->count(), 0);
    QVERIFY(f.target->children.isEmpty());
}

void TestSkinTreeDrops::scrollAreaMenu()
{
    RowDropFixture f;
    f.window.chosenFiles = {};
    QGuiApplication::clipboard()->setText(QStringLiteral("<skin><e/></skin>"));
    {
        MenuAnswerer menu(QStringLiteral("Add sound"));
        // inside the rows the area shows nothing
        emit f.area->customContextMenuRequested(QPoint(100, 10));
        QCOMPARE(menu.shown, 0);
        emit f.area->customContextMenuRequested(QPoint(100, 100));
        QCOMPARE(menu.shown, 1);
        QCOMPARE(menu.entries, (QStringList{ "Add sound", "|", "Paste Element" }));
        QVERIFY(f.window.calls.filter(QStringLiteral("chooseOpenFiles")).size() == 1);
    }
    // One copied element gives the singular entry; two, and also none, give the plural. Copied
    // actions and plain text get no paste entry in this menu.
    const QList<QPair<QString, QStringList>> clipboards = {
        { "<skin><a/><b/></skin>", { "Add sound", "|", "Paste Elements" } },
        { "<skin/>", { "Add sound", "|", "Paste Elements" } },
        { "<actions><action/></actions>", { "Add sound" } },
        { "plain", { "Add sound" } },
    };
    for (const auto &clip : clipboards) {
        QGuiApplication::clipboard()->setText(clip.first);
        MenuAnswerer menu;
        emit f.area->customContextMenuRequested(QPoint(100, 100));
        QCOMPARE(menu.entries, clip.second);
    }
    QGuiApplication::clipboard()->clear();
}

void TestSkinTreeDrops::scrollAreaDrops()
{
    RowDropFixture f;
    DropFiles files;
    const QString sound = files.text("SOUND.MP3", "ID3");
    QScopedPointer<QMimeData> first(urlsData({ sound, files.text("x.txt") }));
    // QAbstractScrollArea receives drag events through its viewport, so they are sent there. The
    // first URL decides: an mp3 with a text file behind it is taken, the other order is refused.
    QVERIFY(enter(f.area->viewport(), first.data()));
    QScopedPointer<QMimeData> notFirst(urlsData({ files.text("y.txt"), sound }));
    QVERIFY(!enter(f.area->viewport(), notFirst.data()));
    // Only local mp3 files become sounds, in one step.
    QScopedPointer<QMimeData> mixed(
        urlsData({ sound, files.text("notes.txt"), files.text("b.mp3", "ID3"), QStringLiteral("http://x/c.mp3") }));
    checkSkinUndoRoundTrip(f.model, f.stack(), [&] { drop(f.area->viewport(), mixed.data()); }, 1,
                           { QStringLiteral("Add Sounds") });
    QCOMPARE(f.model->sounds.size(), 2);
}

void TestSkinTreeDrops::scrollAreaPressAndGeometry()
{
    RowDropFixture f;
    auto *sound = new SkinSound(f.model);
    sound->id = QStringLiteral("s");
    f.model->sounds.append(sound);
    f.model->activeSound = sound;
    f.model->changeActiveElement(f.target);
    f.model->update();
    sendMouse(f.area->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, 500));
    QVERIFY(f.window.calls.contains(QStringLiteral("deselect")));
    QVERIFY(f.model->activeSound == nullptr);
    // A narrower area narrows the tree; there is no horizontal bar.
    f.area->resize(250, 600);
    QVERIFY(f.tree->width() <= 250);
    QVERIFY(f.tree->width() >= f.area->viewport()->width());
    QVERIFY(!f.area->horizontalScrollBar()->isVisible());
    // A request for a visible y does not scroll; one below scrolls just far enough.
    for (int i = 0; i < 30; ++i)
        add<SkinElementContainer>(f.model, f.model->root, QStringLiteral("e%1").arg(i));
    f.model->update();
    f.area->verticalScrollBar()->setValue(0);
    f.area->slotScrollToYPos(300);
    QCOMPARE(f.area->verticalScrollBar()->value(), 0);
    f.area->slotScrollToYPos(900);
    // The 31 rows of 36 come to 1116 pixels, more than the area's 600. The requested y ends on the
    // viewport's lower edge: with a viewport 600 high the bar would stand at 300.
    QCOMPARE(f.area->verticalScrollBar()->value(), 900 - f.area->viewport()->height());
    QCOMPARE(f.tree->scrollOffset(), f.area->verticalScrollBar()->value());
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file; without
// it the class has no meta-object code to link.
QTEST_MAIN(TestSkinTreeDrops)
#include "tst_skintreedrops.moc"
