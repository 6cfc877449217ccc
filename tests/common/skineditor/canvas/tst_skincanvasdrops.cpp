/*
 * Sends synthetic drag and drop events to the skin editor's canvas and checks what each drop
 * leaves behind in the model, the undo stack and the calls recorded by the window. Sample files
 * are made once in a shared temporary directory before the first test, and each test then works on
 * a fresh CanvasEditing. The common path is to build mime data, hand it to dropAt, which plays the
 * enter, move and drop and waits for picture decoding, and then compare element positions and undo
 * texts with exact strings. The mime data has to come from the heap, since dropAt takes ownership
 * of it.
 */
#include "support/skincanvaseditingtesting.h"

#include "media/zip/zipfile.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/resources/skinsound.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Returns the path whether or not the file could be opened, so a failed write shows up only in a
// test that reads the file.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// With a null format QImage picks the encoder from the file suffix.
QString writePicture(const QString &path, QSize size, const char *format = nullptr)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    image.save(path, format);
    return path;
}

// True only for a program that started, ended within 60 seconds without crashing and returned 0. A
// program that isn't installed also gives false, because waitForFinished fails when nothing runs.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// The caller owns the result: dropAt deletes what it is given, and a test that sends its own
// events has to wrap the pointer itself.
QMimeData *withUrls(const QStringList &paths)
{
    auto *data = new QMimeData();
    data->setUrls(urls(paths));
    return data;
}

QMimeData *withFormat(const QString &format, const QByteArray &payload)
{
    auto *data = new QMimeData();
    data->setData(format, payload);
    return data;
}

// Flags of stages that were not reached stay false, so a refused enter also reads as not moved and
// not dropped.
struct DropResult
{
    bool entered = false;
    bool moved = false;
    bool dropped = false;
};

// A drag entering at the skin point, moving there and dropping, as synthetic events.
DropResult dropAt(CanvasEditing &f, QMimeData *data, QPoint skin)
{
    // Frees the data on every return, the early one included. The events keep only the bare
    // pointer; being declared later, they are destroyed before it.
    QScopedPointer<QMimeData> owned(data);
    DropResult result;
    // Events carry widget coordinates, so the skin point is converted first and rounded to a whole
    // pixel.
    const QPoint at = f.widgetPoint(skin).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.canvas, &enter);
    result.entered = enter.isAccepted();
    // A widget that refuses the enter gets no further events in a real drag either, so the
    // sequence stops here.
    if (!result.entered)
        return result;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.canvas, &move);
    result.moved = move.isAccepted();
    // Sent even if the move was refused; a test that cares about the move has to look at its own
    // flag.
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.canvas, &drop);
    result.dropped = drop.isAccepted();
    // Dropped picture files go in once they have decoded.
    const bool decoded = QTest::qWaitFor([&f] { return !f.controller->imageDropPending(); }, 30000);
    // QVERIFY contains a plain return and would not compile in a function with a result. Calling
    // qVerify records the failure, but dropAt still returns and the calling test goes on.
    QTest::qVerify(decoded, "decoded", "the dropped pictures never finished decoding", __FILE__, __LINE__);
    return result;
}

// Lists the whole stack from the oldest step to the newest, undone steps included.
QStringList undoTexts(QUndoStack *stack)
{
    QStringList texts;
    for (int i = 0; i < stack->count(); ++i)
        texts << stack->text(i);
    return texts;
}

// Gives one "x,y wxh" string per element in list order, such as "105,55 20x10". The int casts cut
// fractions off rather than rounding them.
QStringList positions(const QList<QSharedPointer<SkinElement>> &elements)
{
    QStringList list;
    for (const QSharedPointer<SkinElement> &e : elements)
        list << QStringLiteral("%1,%2 %3x%4").arg(int(e->x())).arg(int(e->y())).arg(int(e->w())).arg(int(e->h()));
    return list;
}

} // namespace

class TestSkinCanvasDrops : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, which keeps the paths valid for all tests, and removes its
    // files on destruction. The files are shared, so a test that changed one would affect those
    // after it.
    QTemporaryDir m_dir;
    // Only joins the names and doesn't look at the disk, which is how the rows with "gone" files
    // get a full path to something missing.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Qt Test runs this once before the tests and runs none of them if a check here fails. The
    // convert and ffmpeg programs must therefore be found on the machine.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writePicture(path(QStringLiteral("a.png")), QSize(40, 30));
        writePicture(path(QStringLiteral("b.png")), QSize(20, 10));
        writePicture(path(QStringLiteral("c.jpg")), QSize(32, 16), "JPG");
        writePicture(path(QStringLiteral("CAPS.PNG")), QSize(12, 8), "PNG");
        writeFile(path(QStringLiteral("note.txt")), "text");
        // The suffix passes for a picture but the content can't be decoded, so this file is
        // dropped only after it was taken up by name.
        writeFile(path(QStringLiteral("broken.png")), "not a picture");
        // The root element has no width or height; the 64x32 that svgAndLottie expects is given by
        // the viewBox.
        writeFile(path(QStringLiteral("icon.svg")),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 32\"><rect width=\"64\" "
                  "height=\"32\" fill=\"#f00\"/></svg>");
        writeFile(path(QStringLiteral("anim.json")),
                  R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":120,"h":80,"layers":[]})");
        QVERIFY(run(QStringLiteral("convert"), { path(QStringLiteral("a.png")), path(QStringLiteral("layers.psd")) }));
        // Generates a plain 0.2 second clip. Its 320x176 frame is the size videoFrameSize expects
        // to be read back.
        QVERIFY(run(QStringLiteral("ffmpeg"),
                    { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("color=c=red:s=320x176:d=0.2"), QStringLiteral("-y"),
                      path(QStringLiteral("clip.mp4")) }));
        // Unlike the clip, a failed encode is tolerated, for instance where ffmpeg has no MP3
        // encoder. Placeholder bytes do, because the sound tests check the number of sounds and
        // the undo step, not the audio.
        for (const QString &name : { QStringLiteral("one.mp3"), QStringLiteral("two.mp3") }) {
            if (!run(QStringLiteral("ffmpeg"),
                     { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                       QStringLiteral("-i"), QStringLiteral("sine=d=0.2"), QStringLiteral("-y"), path(name) }))
                writeFile(path(name), "ID3 not decoded by the editor");
        }
        writeFile(path(QStringLiteral("broken.mp4")), "no atoms here");
        ZipFile package;
        package.addFile("<skin/>", QStringLiteral("skin.xml"));
        // Here save reports success as 0, not as true.
        QCOMPARE(package.save(path(QStringLiteral("widget.zvskc"))), 0);
        QSharedPointer<SkinModel2> other = newModel();
        QVERIFY(other->save(path(QStringLiteral("other.zvsk")), false));
    }

    // Each picture is displaced by 5 pixels times its index in the dropped list. From 100,50 the
    // third file lands at 100 + 2*5, 50 + 2*5 = 110,60. Files that add nothing still use up their
    // index: with broken.png first, b.png stands at 105,55.
    void imagesStepFiveFurtherEach_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three pictures") << QStringList{ "a.png", "b.png", "c.jpg" }
                                        << QStringList{ "100,50 40x30", "105,55 20x10", "110,60 32x16" };
        QTest::newRow("a text file second")
            << QStringList{ "a.png", "note.txt", "c.jpg" } << QStringList{ "100,50 40x30", "110,60 32x16" };
        QTest::newRow("unreadable skipped") << QStringList{ "broken.png", "b.png" } << QStringList{ "105,55 20x10" };
        QTest::newRow("capital suffix") << QStringList{ "CAPS.PNG" } << QStringList{ "100,50 12x8" };
    }
    void imagesStepFiveFurtherEach()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        CanvasEditing f;
        QStringList paths;
        for (const QString &file : files)
            paths << path(file);
        const DropResult result = dropAt(f, withUrls(paths), QPoint(100, 50));
        QVERIFY(result.entered && result.dropped);
        QCOMPARE(positions(f.model->root->children), expected);
        // The pictures of one drop are one step.
        QCOMPARE(undoTexts(f.stack()), QStringList{ expected.size() > 1 ? QStringLiteral("Create Image Elements")
                                                                        : QStringLiteral("Create Image Element") });
    }

    // The drop is passed as a lambda for the helper to run, along with the expected number of
    // steps and their texts.
    void imageDropIsOneUndoStep()
    {
        CanvasEditing f;
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { dropAt(f, withUrls({ path(QStringLiteral("a.png")) }), QPoint(10, 20)); }, 1,
                               { QStringLiteral("Create Image Element") });
    }

    // Files are handled in list order up to the skin file. The picture before it is created, the
    // skin file goes to the window for loading, and the picture and sound after it are ignored.
    void skinFileEndsTheDrop()
    {
        CanvasEditing f;
        const DropResult result = dropAt(f,
                                         withUrls({ path(QStringLiteral("a.png")), path(QStringLiteral("other.zvsk")),
                                                    path(QStringLiteral("b.png")), path(QStringLiteral("one.mp3")) }),
                                         QPoint(100, 50));
        QVERIFY(result.dropped);
        QCOMPARE(positions(f.model->root->children), QStringList{ "100,50 40x30" });
        QVERIFY(f.model->sounds.isEmpty());
        QCOMPARE(f.window->calls,
                 QStringList{ QStringLiteral("loadDroppedFile ") + path(QStringLiteral("other.zvsk")) });
    }

    void soundsInOneStep()
    {
        CanvasEditing f;
        checkSkinUndoRoundTrip(
            f.model, f.stack(),
            [&]() {
                dropAt(f, withUrls({ path(QStringLiteral("one.mp3")), path(QStringLiteral("two.mp3")) }),
                       QPoint(10, 10));
            },
            1, { QStringLiteral("Add Sounds") });
        // Read after the round trip, so it relies on the helper leaving the step applied.
        QCOMPARE(f.model->sounds.size(), 2);
    }

    // Being accepted and adding something are separate: the PSD file passes both enter and drop
    // yet leaves no undo step, while a text file alone is already refused at the enter.
    void otherImageFormatsAreAcceptedButAddNothing()
    {
        CanvasEditing f;
        const DropResult result = dropAt(f, withUrls({ path(QStringLiteral("layers.psd")) }), QPoint(10, 10));
        QVERIFY(result.entered);
        QVERIFY(result.dropped);
        QCOMPARE(f.stack()->count(), 0);
        QVERIFY(!dropAt(f, withUrls({ path(QStringLiteral("note.txt")) }), QPoint(10, 10)).entered);
    }

    // A readable clip takes its own frame size, and one that can't be read falls back to 160x90.
    // Unlike pictures, two videos dropped together make two undo steps.
    void videoFrameSize()
    {
        CanvasEditing f;
        dropAt(f, withUrls({ path(QStringLiteral("clip.mp4")), path(QStringLiteral("broken.mp4")) }), QPoint(30, 40));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(positions(f.model->root->children), (QStringList{ "30,40 320x176", "35,45 160x90" }));
        QCOMPARE(undoTexts(f.stack()), QStringList(2, QStringLiteral("Create Video Element")));
    }

    void svgAndLottie()
    {
        CanvasEditing f;
        dropAt(f, withUrls({ path(QStringLiteral("icon.svg")), path(QStringLiteral("anim.json")) }), QPoint(30, 40));
        QList<QSharedPointer<SkinElement>> all = f.model->root->children;
        // The list grows while it is walked and its size is read anew each round, so children at
        // every depth are appended. The comparison below thus also catches any unexpected nested
        // element.
        for (int i = 0; i < all.size(); ++i)
            all << all.at(i)->children;
        QCOMPARE(positions(all), (QStringList{ "30,40 64x32", "35,45 120x80" }));
        QCOMPARE(undoTexts(f.stack()),
                 (QStringList{ QStringLiteral("Create SVG Element"), QStringLiteral("Insert Lottie") }));
    }

    // The new element goes to the end of the expanded container instead of the root. Its position
    // is still given in skin coordinates: 200,200, not 100,100 from the container's corner.
    void dropIntoTheExpandedElement()
    {
        CanvasEditing f;
        auto holder = f.place<SkinElementContainer>(QStringLiteral("holder"), 100, 100, 300, 300);
        f.rect(QStringLiteral("inside"), 120, 120, 20, 20, holder);
        f.model->setExpandElement(holder);
        dropAt(f, withUrls({ path(QStringLiteral("a.png")) }), QPoint(200, 200));
        QCOMPARE(holder->children.size(), 2);
        QCOMPARE(positions({ holder->children.last() }), QStringList{ "200,200 40x30" });
    }

    // With this state set, a dropped picture modifies the button under the pointer instead of
    // creating an element, so the root keeps its single child.
    void mouseOverStateTargetsTheElementUnderThePointer()
    {
        CanvasEditing f;
        auto b1 = f.place<SkinElementButton>(QStringLiteral("b1"), 100, 100, 40, 30);
        QImage normal(40, 30, QImage::Format_ARGB32);
        normal.fill(Qt::green);
        auto picture = QSharedPointer<ZvSkinImage>(new ZvSkinImage());
        picture->setImage(normal);
        as<SkinElementButton>(b1).images = { picture, QSharedPointer<ZvSkinImage>(new ZvSkinImage()),
                                             QSharedPointer<ZvSkinImage>(new ZvSkinImage()) };
        // The state is held by both the canvas and the window, and both are set before the first
        // drag.
        f.canvas->displayState = 1;
        f.window->elementState = 1;
        // Over empty space the drag is refused.
        QVERIFY(!dropAt(f, withUrls({ path(QStringLiteral("a.png")) }), QPoint(400, 400)).moved);
        // The refused drag must leave the selection alone; the accepted one below makes b1 both
        // active and selected.
        QVERIFY(f.model->selection.isEmpty());
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { dropAt(f, withUrls({ path(QStringLiteral("a.png")) }), QPoint(110, 110)); }, 1,
                               { QStringLiteral("Modify Element \"b1\"") });
        QVERIFY(f.model->activeElement == b1);
        QCOMPARE(ids(f.model->selection), QStringLiteral("b1"));
        QCOMPARE(f.model->root->children.size(), 1);
    }

    // An empty call marks a row that has to be refused. Payloads are file names that the test
    // turns into full paths, except for nodes, whose text is used as it stands.
    void toolboxFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("call");
        QTest::newRow("component") << "kalvero/skinwidget"
                                   << "widget.zvskc"
                                   << "slotAddDragDropWidget";
        QTest::newRow("icon") << "kalvero/skinicon"
                              << "a.png"
                              << "slotAddDragDropIcon";
        QTest::newRow("svg icon") << "kalvero/skinicon"
                                  << "icon.svg"
                                  << "slotAddDragDropIcon";
        QTest::newRow("animation") << "kalvero/skinlottie"
                                   << "anim.json"
                                   << "slotAddDragDropLottie";
        QTest::newRow("node") << "kalvero/node"
                              << "{node7}"
                              << "slotAddDragDropMarker";
        QTest::newRow("component missing") << "kalvero/skinwidget"
                                           << "gone.zvskc"
                                           << "";
        QTest::newRow("component other suffix") << "kalvero/skinwidget"
                                                << "a.png"
                                                << "";
        QTest::newRow("icon of another kind") << "kalvero/skinicon"
                                              << "anim.json"
                                              << "";
        QTest::newRow("animation missing") << "kalvero/skinlottie"
                                           << "gone.json"
                                           << "";
        QTest::newRow("node without braces") << "kalvero/node"
                                             << "node7"
                                             << "";
        QTest::newRow("node of two lines") << "kalvero/node"
                                           << "{node\n7}"
                                           << "";
        // Together with the next row this pins the length limit: 49 characters between the braces
        // are refused, 48 are accepted, which makes 50 with the braces.
        QTest::newRow("node too long") << "kalvero/node" << QStringLiteral("{%1}").arg(QString(49, QLatin1Char('n')))
                                       << "";
        QTest::newRow("node at the limit")
            << "kalvero/node" << QStringLiteral("{%1}").arg(QString(48, QLatin1Char('n'))) << "slotAddDragDropMarker";
    }
    void toolboxFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, payload);
        QFETCH(QString, call);
        CanvasEditing f;
        const QString value = format == QLatin1String("kalvero/node") ? payload : path(payload);
        const DropResult result = dropAt(f, withFormat(format, value.toUtf8()), QPoint(100, 50));
        if (call.isEmpty()) {
            QVERIFY(!result.entered);
            // A drop whose data differs from what entered is checked again.
            QScopedPointer<QMimeData> entering(withUrls({ path(QStringLiteral("a.png")) }));
            // This branch sends its events without dropAt, so both data objects are owned here.
            QScopedPointer<QMimeData> data(withFormat(format, value.toUtf8()));
            const QPoint at = f.widgetPoint(QPoint(100, 50)).toPoint();
            QDragEnterEvent enter(at, Qt::CopyAction, entering.data(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.canvas, &enter);
            // The enter has to succeed with the harmless picture, otherwise the refusal below
            // would say nothing about the drop's own check.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(at), Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.canvas, &drop);
            QVERIFY(!drop.isAccepted());
            QCOMPARE(f.stack()->count(), 0);
            QVERIFY(f.window->calls.isEmpty());
            return;
        }
        QVERIFY(result.entered && result.dropped);
        // The undisplaced point; nothing under it, so no parent.
        QCOMPARE(f.window->calls, QStringList{ QStringLiteral("%1 - %2 100 50").arg(call, value) });
    }

    // Only local files count: raw image data without a URL is refused at the enter, and so is a
    // list holding nothing but a remote URL.
    void pictureAloneAndRemoteUrlsAreRefused()
    {
        CanvasEditing f;
        auto *picture = new QMimeData();
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(Qt::red);
        picture->setImageData(image);
        QVERIFY(!dropAt(f, picture, QPoint(10, 10)).entered);

        auto *remote = new QMimeData();
        remote->setUrls({ QUrl(QStringLiteral("https://example.com/a.png")) });
        QVERIFY(!dropAt(f, remote, QPoint(10, 10)).entered);

        // A remote URL after a local one is skipped, yet keeps its place in the steps.
        auto *mixed = new QMimeData();
        mixed->setUrls({ QUrl::fromLocalFile(path(QStringLiteral("a.png"))),
                         QUrl(QStringLiteral("https://example.com/b.png")),
                         QUrl::fromLocalFile(path(QStringLiteral("b.png"))) });
        dropAt(f, mixed, QPoint(10, 10));
        // The remote URL holds index 1, so b.png at index 2 lands at 10 + 2*5 = 20 on both axes.
        QCOMPARE(positions(f.model->root->children), (QStringList{ "10,10 40x30", "20,20 20x10" }));
        QCOMPARE(f.stack()->count(), 1);
    }
};

// Creates the QApplication that the canvas widget and sendEvent need, then runs the private slots.
QTEST_MAIN(TestSkinCanvasDrops)
#include "tst_skincanvasdrops.moc"
