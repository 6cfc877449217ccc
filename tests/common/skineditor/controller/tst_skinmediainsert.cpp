/*
 * Checks what becomes of a skin when pictures, SVGs, videos, Lottie animations and icons are put
 * on the editor canvas through the controller's slots. A test builds a new model, a stub host and
 * a controller, calls a slot and then reads the element tree, the undo stack and the selection.
 * The picture drop slot finishes its work later, so tests that look at its result first run the
 * event loop until imageDropPending() turns false; the other slots are checked straight after the
 * call. Many inserts run inside a round trip helper that is given the expected number of undo
 * steps and their texts.
 */
#include "support/imagepoolhold.h"
#include "support/skincontrollertestutil.h"
#include "support/skinroundtrip.h"

#include "progress/zvprogress.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

using ElementPtr = QSharedPointer<SkinElement>;

// The editor window as the media inserts read it: the canvas state and tool.
struct CanvasHost : QObject, ZvSkinEditorHost
{
    // With 0 a drop creates a new element. With 1 it goes into the mouse-over media of the element
    // under it, with 2 into the mouse-pressed media. The controller reads it through the host, so
    // a test sets it before the drop.
    int state = 0;
    // Decides what a dropped picture becomes: ToolButton gives a button, ToolSelect an image.
    SkinEditorTools::ElementTool tool = SkinEditorTools::ToolSelect;
    // The remaining overrides that give nothing back keep the tests independent of a remembered
    // folder and of list selections.
    QString lastUsedDirectory() const override { return QString(); }
    void setLastUsedDirectory(const QString &) override {}
    int canvasElementState() const override { return state; }
    SkinEditorTools::ElementTool canvasTool() const override { return tool; }
    QList<QSharedPointer<SkinElementAction>> selectedActions() const override { return {}; }
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return {}; }
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return {}; }
};

// Both numbers go into the root size, the viewBox and the rectangle, since arg() replaces every
// occurrence of its place marker. svgOfSize(40, 20) thus gives viewBox "0 0 40 20". The tests
// compare these bytes with what the element stores, so the output has to be the same for the same
// size.
QByteArray svgOfSize(int w, int h)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"red\"/></svg>")
        .arg(w)
        .arg(h)
        .toUtf8();
}

// Opening with WriteOnly truncates, so data rows that share a file name each start from their own
// bytes. The QFile is closed when the function returns, which means the bytes are written out
// before the caller hands the path to a slot.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// No format is passed to save(), so Qt takes it from the ending of the name: "drop.bmp" becomes a
// BMP, "over.png" a PNG. The single fill colour lets a test tell by one pixel which file ended up
// where.
QString writePicture(const QTemporaryDir &dir, const QString &name, int w, int h, QColor color = Qt::blue)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// Gives access to the width and height members, which the plain element pointer does not offer.
// The result is null for an element that is not resizable; callers pass containers and use it
// unchecked.
SkinElementResizable *sized(const ElementPtr &e) { return dynamic_cast<SkinElementResizable *>(e.data()); }

// The member order matters: the controller is built from the model and the address of the host, so
// both must be declared before it. Destruction runs the other way round, and the controller is
// gone before the host it points to.
struct Editor
{
    QSharedPointer<SkinModel2> model = newModel();
    CanvasHost host;
    ZvSkinController controller{ model, &host };
    // The pointer is borrowed from the controller and must not be kept longer than the Editor.
    QUndoStack *stack() { return controller.undoStack.data(); }
};

} // namespace

// Tests share no skin, only the temporary folder m_dir. File names are therefore common to all
// rows and tests, and a helper that writes a name again replaces the earlier content.
class TestSkinMediaInsert : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails Qt Test runs none of the test functions, so the others can use m_dir
    // without checking it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The id and the format depend on the source and on the tool: the same PNG gives format 2 as
    // an image but 0 as a button.
    void dropPicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("keepsSource");
        QTest::newRow("png file") << "png" << int(SkinEditorTools::ToolSelect) << "Image 1" << 2 << true;
        QTest::newRow("png file, button tool") << "png" << int(SkinEditorTools::ToolButton) << "Button 1" << 0 << true;
        // A format kept only decoded is written as PNG.
        QTest::newRow("bmp file") << "bmp" << int(SkinEditorTools::ToolSelect) << "Image 1" << 0 << true;
        // There is no file behind a pasted picture, hence no source path to remember.
        QTest::newRow("pasted picture") << "image" << int(SkinEditorTools::ToolSelect) << "Image 1" << 0 << false;
    }
    // Drops one 640 x 480 picture into a container and checks the new element's kind, place, size,
    // source and selection. The drop point is given in canvas coordinates, while the element
    // stores its offset from the parent.
    void dropPicture()
    {
        QFETCH(QString, kind);
        QFETCH(int, tool);
        QFETCH(QString, id);
        QFETCH(int, format);
        QFETCH(bool, keepsSource);
        Editor editor;
        editor.host.tool = SkinEditorTools::ElementTool(tool);
        ElementPtr container = add<SkinElementContainer>(editor.model, editor.model->root, QStringLiteral("box"));
        // With the container at (80, 40), the drop at (100, 50) must give the offset (100 - 80, 50
        // - 40) = (20, 10).
        container->setX(80);
        container->setY(40);
        sized(container)->width = 800;
        sized(container)->height = 600;
        // "image" is a row kind and not a file ending, so that row also writes a PNG and loads it
        // into a QImage before the drop.
        const QString path = writePicture(m_dir, QStringLiteral("drop.") + (kind == "image" ? "png" : kind), 640, 480);
        // The step text is the same for all rows, also where the button tool turns the picture
        // into a button.
        checkSkinUndoRoundTrip(editor.model, editor.stack(),
                               [&] {
                                   if (kind == "image")
                                       editor.controller.slotAddDragDropImage(container, QImage(path), 100, 50);
                                   else
                                       editor.controller.slotAddDragDropImage(container, path, 100, 50);
                                   // The wait belongs inside the action: the undo step appears
                                   // only when the drop is finished, and the helper would
                                   // otherwise count the steps too early.
                                   QTRY_VERIFY(!editor.controller.imageDropPending());
                               },
                               1, { QStringLiteral("Create Image Element") });
        // A failed check inside the lambda or the helper returns only from there. Without this
        // test the function would go on and first() could be called on an empty child list.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(container->children.size(), 1);
        const ElementPtr made = container->children.first();
        QCOMPARE(made->id, id);
        QCOMPARE(made->elementType(), tool == SkinEditorTools::ToolButton ? ElementTypeButton : ElementTypeImage);
        QCOMPARE(made->dx(), 20.0);
        QCOMPARE(made->dy(), 10.0);
        QCOMPARE(made->w(), 640.0f);
        QCOMPARE(made->h(), 480.0f);
        // The cast is used for the button row as well, so it relies on the button class being
        // derived from the image class.
        auto *image = static_cast<SkinElementImage *>(made.data());
        QCOMPARE(image->imageFormat, format);
        QCOMPARE(image->images.first()->sourceFile, keepsSource ? path : QString());
        QCOMPARE(image->images.first()->qImage().size(), QSize(640, 480));
        // The new element replaces the selection and also becomes the active one.
        QCOMPARE(editor.model->selection, QList<ElementPtr>{ made });
        QCOMPARE(editor.model->activeElement, made);
    }

    // In the mouse-over and mouse-pressed states a drop replaces that state's media of the
    // element under it, and only of a kind that has one.
    void dropInStateReplacesMedia()
    {
        Editor editor;
        // Set before the drop, because the state decides between replacing media and creating an
        // element.
        editor.host.state = 1;
        ElementPtr button = add<SkinElementButton>(editor.model, editor.model->root, QStringLiteral("Button 2"));
        ElementPtr image = add<SkinElementImage>(editor.model, editor.model->root, QStringLiteral("Image 1"));
        auto *b = static_cast<SkinElementButton *>(button.data());
        // Kept to show later that only the mouse-over picture at index 1 changes and the normal
        // one at index 0 does not.
        const QImage normalBefore = b->images.at(0)->qImage();
        const QString path = writePicture(m_dir, QStringLiteral("over.png"), 30, 20, Qt::green);
        checkSkinUndoRoundTrip(editor.model, editor.stack(),
                               [&] {
                                   editor.controller.slotAddDragDropImage(button, path, 5, 5);
                                   QTRY_VERIFY(!editor.controller.imageDropPending());
                               },
                               1, { QStringLiteral("Modify Element \"Button 2\"") });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(b->images.at(1)->qImage().size(), QSize(30, 20));
        // Unlike a newly created image, replaced state media keeps no path to the dropped file.
        QCOMPARE(b->images.at(1)->sourceFile, QString());
        QCOMPARE(b->images.at(0)->qImage(), normalBefore);
        // Still the button and the image added above: the drop created no third element.
        QCOMPARE(editor.model->root->children.size(), 2);

        // The reference for both refused drops below. The index is compared because a refused drop
        // must not push even an empty step.
        const int index = editor.stack()->index();
        // A plain image has no mouse-over picture, so this drop has nothing to replace.
        editor.controller.slotAddDragDropImage(image, path, 5, 5);
        QTRY_VERIFY(!editor.controller.imageDropPending());
        QCOMPARE(editor.stack()->index(), index);

        // An SVG in the pressed state.
        editor.host.state = 2;
        // add() puts the element straight into the model and not on the undo stack, so it does not
        // disturb the index taken above.
        ElementPtr svg = add<SkinElementSvg>(editor.model, editor.model->root, QStringLiteral("Svg 1"));
        auto *s = static_cast<SkinElementSvg *>(svg.data());
        const QByteArray data = svgOfSize(40, 40);
        checkSkinUndoRoundTrip(
            editor.model, editor.stack(),
            [&] { editor.controller.slotAddDragDropSvgSwf(svg, data, 0, 0, true, QStringLiteral("/x/a.svg")); }, 1,
            { QStringLiteral("Modify Element \"Svg 1\"") });
        QCOMPARE(s->activeSvg, data);
        QVERIFY(!s->activePreview.isNull());
        // The path "/x/a.svg" was passed along with the data but is not stored for the pressed
        // state.
        QCOMPARE(s->activeSourceFile, QString());
        // The mouse-over slot stays empty: state 2 writes to the pressed media alone.
        QVERIFY(s->overSvg.isEmpty());
        // A button takes pictures and not SVG data, so this call adds no step. The + 1 below is
        // the step of the SVG drop before it.
        editor.controller.slotAddDragDropSvgSwf(button, data, 0, 0, true);
        QCOMPARE(editor.stack()->index(), index + 1);
    }

    // Dropped picture files decode on the image pool: the calls return at once, the GUI thread
    // keeps serving events, and the pictures go in as one step, in the order they came.
    void droppedFilesDecodeOffTheGuiThread()
    {
        // The order of the steps carries this test: hold the pool, hide the files, drop, bring the
        // files back, wait for the progress, and only then let the decoders run.
        Editor editor;
        const QStringList paths = bigPhotos(12);
        bool progressAsked = false;
        // The maker is set on the class, not on one controller, and this lambda refers to local
        // variables. The scope guard below takes it away again on every way out, a failed check
        // included, so that no later test calls into a dead stack frame.
        ZvSkinController::setProgressMaker([&](const QString &label, int steps) {
            // The progress must count the whole batch, 12 steps for 12 files, and not start anew
            // for each drop.
            progressAsked = label == QStringLiteral("Reading Images") && steps == paths.size();
            return QSharedPointer<ZvProgress>(new ZvProgress());
        });
        const auto reset = qScopeGuard([] { ZvSkinController::setProgressMaker({}); });
        // The saved form of the untouched skin, to be compared with the one after undo at the end.
        const QMap<QString, QByteArray> before = savedSkinMembers(editor.model);
        ImagePoolGate gate;
        // The files are there only once the calls have returned: a call that read its file, or
        // waited for the held pool, would find none.
        for (const QString &path : paths)
            QVERIFY(QFile::rename(path, path + QStringLiteral(".later")));
        // A null target means the skin's root. Each drop is moved by 5 in both directions, so that
        // the positions later reveal the order.
        for (int i = 0; i < paths.size(); ++i)
            editor.controller.slotAddDragDropImage(ElementPtr(), paths.at(i), 10 + 5 * i, 20 + 5 * i);
        for (const QString &path : paths)
            QVERIFY(QFile::rename(path + QStringLiteral(".later"), path));
        // All drops are accepted but none has touched the undo stack yet; the step is made only
        // when the whole batch is in.
        QVERIFY(editor.controller.imageDropPending());
        QCOMPARE(editor.stack()->count(), 0);
        // While no decoder can run, the GUI thread goes on serving its events up to the progress:
        // it neither decodes nor waits for the decoders.
        QTRY_VERIFY_WITH_TIMEOUT(progressAsked, 30000);
        QVERIFY(editor.controller.imageDropPending());
        QCOMPARE(editor.stack()->count(), 0);
        // From here the decoders may run. The long limit below allows for decoding twelve pictures
        // of 6000 x 4000 on a slow machine.
        gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(!editor.controller.imageDropPending(), 120000);

        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Image Elements"));
        QCOMPARE(editor.model->root->children.size(), paths.size());
        // The child at index 3 must be at (25, 35) and come from paths.at(3). Decoders may finish
        // in another order, so this shows that the batch is sorted by drop and not by completion.
        for (int i = 0; i < paths.size(); ++i) {
            const ElementPtr made = editor.model->root->children.at(i);
            QCOMPARE(made->x(), float(10 + 5 * i));
            QCOMPARE(made->y(), float(20 + 5 * i));
            QCOMPARE(made->w(), 6000.0f);
            QCOMPARE(static_cast<SkinElementImage *>(made.data())->images.first()->sourceFile, paths.at(i));
        }
        // After a batch only the last picture is selected, not all twelve.
        QCOMPARE(editor.model->selection, QList<ElementPtr>{ editor.model->root->children.last() });
        // One undo has to take back all twelve pictures, since they went in as one step.
        editor.stack()->undo();
        QCOMPARE(savedSkinMembers(editor.model), before);
    }

    // Cancel on the progress ends the drop: nothing is added and no step is made. A drop whose
    // target left the skin meanwhile adds nothing either.
    void droppedFilesCancelOrTargetGone()
    {
        // Sixteen large files keep the decoding busy long enough for the three cases below to
        // interfere with it. Each case has its own scope and Editor, so nothing is carried over.
        const QStringList paths = bigPhotos(16);
        {
            Editor editor;
            int asked = 0;
            ZvSkinController::setProgressMaker([&](const QString &, int) {
                ++asked;
                QSharedPointer<ZvProgress> progress(new ZvProgress());
                // The progress is handed over already cancelled, so the controller meets the
                // cancel as soon as it looks at it.
                progress->setCanceled(true);
                return progress;
            });
            const auto reset = qScopeGuard([] { ZvSkinController::setProgressMaker({}); });
            holdImagePool(400);
            for (const QString &path : paths)
                editor.controller.slotAddDragDropImage(ElementPtr(), path, 0, 0);
            QTRY_VERIFY_WITH_TIMEOUT(!editor.controller.imageDropPending(), 120000);
            // Sixteen drops ask for one progress in total, and the cancel does not make the
            // controller ask again.
            QCOMPARE(asked, 1);
            QCOMPARE(editor.stack()->count(), 0);
            QVERIFY(editor.model->root->children.isEmpty());
        }
        {
            Editor editor;
            ElementPtr box = add<SkinElementContainer>(editor.model, editor.model->root, QStringLiteral("box"));
            editor.controller.slotAddDragDropImage(box, paths.first(), 0, 0);
            editor.controller.slotAddDragDropImage(box, paths.last(), 5, 5);
            // The box leaves the skin while both drops are on their way. The local shared pointer
            // keeps the object alive, so its child list can still be read at the end.
            editor.model->root->removeElement(box);
            QTRY_VERIFY_WITH_TIMEOUT(!editor.controller.imageDropPending(), 120000);
            QCOMPARE(editor.stack()->count(), 0);
            QVERIFY(box->children.isEmpty());
        }
        // A controller that goes while its drop decodes leaves the jobs nothing to write into.
        {
            Editor editor;
            // A second controller on the same model, held by a raw pointer so that the test can
            // delete it in the middle of the decoding.
            auto *controller = new ZvSkinController(editor.model);
            for (const QString &path : paths)
                controller->slotAddDragDropImage(ElementPtr(), path, 0, 0);
            // Runs the event loop for a moment, so that the drop can get going before the
            // controller is deleted.
            QTest::qWait(20);
            delete controller;
            // Leaves time for jobs still running and for events still queued, so that a late write
            // into the deleted controller would happen within this test.
            QTest::qWait(200);
            QVERIFY(editor.model->root->children.isEmpty());
        }
    }

    // The text column is the undo step's text, which differs between a dropped SVG and an SVG
    // inserted as an icon.
    void svgAndVideoSizes_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QSize>("given");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QString>("text");
        // The longer side is brought down to 1024 and the other follows in proportion: 2048 x 512
        // is halved to 1024 x 256. The next row shows that the limit itself is still allowed.
        QTest::newRow("large svg fits 1024") << "svg" << QSize(2048, 512) << QSize(1024, 256) << "Create SVG Element";
        QTest::newRow("1024 svg kept") << "svg" << QSize(1024, 1024) << QSize(1024, 1024) << "Create SVG Element";
        QTest::newRow("svg icon not limited") << "svgicon" << QSize(2048, 512) << QSize(2048, 512) << "Insert Icon";
        // A default QSize is invalid, which tells the slot that the size is not known; the element
        // then gets 160 x 90.
        QTest::newRow("video of unknown size") << "video" << QSize() << QSize(160, 90) << "Create Video Element";
        QTest::newRow("video of known size") << "video" << QSize(320, 240) << QSize(320, 240) << "Create Video Element";
    }
    // One body for three slots: the "what" column picks the call, and size, position and step text
    // are checked in the same way for all.
    void svgAndVideoSizes()
    {
        QFETCH(QString, what);
        QFETCH(QSize, given);
        QFETCH(QSize, expected);
        QFETCH(QString, text);
        Editor editor;
        const QByteArray data = svgOfSize(given.width(), given.height());
        const QString path = writeFile(m_dir, QStringLiteral("icon.svg"), data);
        checkSkinUndoRoundTrip(
            editor.model, editor.stack(),
            [&] {
                if (what == "svg")
                    editor.controller.slotAddDragDropSvgSwf(ElementPtr(), data, 10, 20, true, path);
                else if (what == "svgicon")
                    editor.controller.slotAddDragDropSvgIcon(ElementPtr(), path, QString(), QString(), 10, 20);
                else
                    editor.controller.slotAddDragDropVideo(ElementPtr(), QStringLiteral("/v/movie.mp4"), given, 10, 20);
            },
            1, { text });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editor.model->root->children.size(), 1);
        const ElementPtr made = editor.model->root->children.first();
        QCOMPARE(QSize(int(made->w()), int(made->h())), expected);
        // The parent is the root, so the drop point is directly the element's position.
        QCOMPARE(QPointF(made->x(), made->y()), QPointF(10, 20));
        if (what == "video") {
            QCOMPARE(static_cast<SkinElementVideo *>(made.data())->fileOrUrl, QStringLiteral("/v/movie.mp4"));
        } else {
            auto *svg = static_cast<SkinElementSvg *>(made.data());
            // Scaling concerns the element only. The stored SVG is byte for byte the input, also
            // in the row where the size was halved.
            QCOMPARE(svg->normalSvg, data);
            QCOMPARE(svg->normalSourceFile, path);
        }
    }

    // The data is a valid SVG, so it is the flag alone that makes the slot leave the skin and the
    // undo stack untouched.
    void isSvgFalseChangesNothing()
    {
        Editor editor;
        editor.controller.slotAddDragDropSvgSwf(ElementPtr(), svgOfSize(10, 10), 0, 0, false);
        QCOMPARE(editor.stack()->count(), 0);
        QVERIFY(editor.model->root->children.isEmpty());
    }

    // The mere presence of an over file decides the element type: with one a button, without one
    // an image.
    void rasterIcon_data()
    {
        QTest::addColumn<bool>("withOver");
        QTest::newRow("normal only: image") << false;
        QTest::newRow("with over file: button") << true;
    }
    // Inserts an icon from files into a nested container. The result is checked right after the
    // call, with no wait for a pending drop.
    void rasterIcon()
    {
        QFETCH(bool, withOver);
        Editor editor;
        // A container in a container: the icon's corner still lands on the drop point.
        ElementPtr outer = add<SkinElementContainer>(editor.model, editor.model->root, QStringLiteral("outer"));
        outer->setX(50);
        outer->setY(60);
        sized(outer)->width = 500;
        sized(outer)->height = 500;
        ElementPtr inner = add<SkinElementContainer>(editor.model, outer, QStringLiteral("inner"));
        inner->setX(70);
        inner->setY(90);
        sized(inner)->width = 300;
        sized(inner)->height = 300;
        // Red for the normal and yellow for the over picture: the pixel checks below would notice
        // swapped or doubled files. PNG keeps the colours exact, so they can be compared for
        // equality.
        const QString normal = writePicture(m_dir, QStringLiteral("icon.png"), 24, 16, Qt::red);
        const QString over = writePicture(m_dir, QStringLiteral("icon_over.png"), 24, 16, Qt::yellow);
        checkSkinUndoRoundTrip(editor.model, editor.stack(),
                               [&] {
                                   editor.controller.slotAddDragDropImageIcon(
                                       inner, normal, withOver ? over : QString(), QString(), 100, 120);
                               },
                               1, { QStringLiteral("Insert Icon") });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(inner->children.size(), 1);
        const ElementPtr made = inner->children.first();
        QCOMPARE(made->elementType(), withOver ? ElementTypeButton : ElementTypeImage);
        // x() and y() give the canvas position, however deep the parent is nested, and so must
        // equal the drop point.
        QCOMPARE(QPointF(made->x(), made->y()), QPointF(100, 120));
        QCOMPARE(QSizeF(made->w(), made->h()), QSizeF(24, 16));
        auto *image = static_cast<SkinElementImage *>(made.data());
        QCOMPARE(image->images.at(0)->sourceFile, normal);
        QCOMPARE(image->images.at(0)->qImage().pixelColor(0, 0), QColor(Qt::red));
        if (withOver) {
            QCOMPARE(image->images.at(1)->sourceFile, over);
            QCOMPARE(image->images.at(1)->qImage().pixelColor(0, 0), QColor(Qt::yellow));
        }

        // The parent's own corner as the point: offset (0, 0).
        editor.controller.slotAddDragDropImageIcon(inner, normal, QString(), QString(), int(inner->x()),
                                                   int(inner->y()));
        // The second icon is appended behind the first, which is why last() is the one to look at.
        QCOMPARE(inner->children.size(), 2);
        QCOMPARE(inner->children.last()->dx(), 0.0);
        QCOMPARE(inner->children.last()->dy(), 0.0);
    }

    // Only the first row carries a size of its own. The others cover valid JSON without a size and
    // bytes that are no JSON at all.
    void lottieSize_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ownSize");
        QTest::newRow("w and h") << QByteArray("{\"v\":\"5.7\",\"w\":300,\"h\":200,\"layers\":[]}") << true;
        QTest::newRow("no w or h") << QByteArray("{\"v\":\"5.7\",\"layers\":[]}") << false;
        QTest::newRow("not json") << QByteArray("nothing here") << false;
    }
    // The element is made in all three rows, even when the file cannot be parsed; only its size
    // depends on the content.
    void lottieSize()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ownSize);
        Editor editor;
        const QString path = writeFile(m_dir, QStringLiteral("anim.json"), json);
        checkSkinUndoRoundTrip(editor.model, editor.stack(),
                               [&] { editor.controller.slotAddDragDropLottie(ElementPtr(), path, 5, 6); }, 1,
                               { QStringLiteral("Insert Lottie") });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editor.model->root->children.size(), 1);
        const ElementPtr made = editor.model->root->children.first();
        // Serves only to read the default size, so the test need not repeat those numbers. It is
        // not added to the skin.
        const SkinElementLottie fresh(editor.model);
        QCOMPARE(QSizeF(made->w(), made->h()), ownSize ? QSizeF(300, 200) : QSizeF(fresh.w(), fresh.h()));
        auto *lottie = static_cast<SkinElementLottie *>(made.data());
        // The file's bytes are stored as they are, unparsable ones too.
        QCOMPARE(lottie->animationData, json);
        QCOMPARE(lottie->animationSourceFile, path);
    }

    // A file that cannot be read makes no element, but the entry is there as written.
    void unreadableFilesLeaveEmptyEntry()
    {
        Editor editor;
        // Neither name is ever created in the folder, so both slots fail to read their file.
        const QString missing = m_dir.filePath(QStringLiteral("missing"));
        checkSkinUndoRoundTrip(editor.model, editor.stack(),
                               [&] {
                                   editor.controller.slotAddDragDropSvgIcon(ElementPtr(), missing + ".svg", QString(),
                                                                            QString(), 0, 0);
                                   editor.controller.slotAddDragDropLottie(ElementPtr(), missing + ".json", 0, 0);
                               },
                               2, { QStringLiteral("Insert Icon"), QStringLiteral("Insert Lottie") });
        // Two steps are expected above, one for each call, although the skin has gained nothing.
        QVERIFY(editor.model->root->children.isEmpty());
    }

    // Adds the custom image to a hotspot and checks each property the slot presets, then checks
    // that another kind of element is refused.
    void hotspotCustomImage()
    {
        Editor editor;
        ElementPtr hotspot = add<SkinElementHotspot>(editor.model, editor.model->root, QStringLiteral("Hotspot 1"));
        hotspot->setX(200);
        hotspot->setY(100);
        ElementPtr other = add<SkinElementImage>(editor.model, editor.model->root, QStringLiteral("other"));
        // The selection and the active element start out different, so that the check for the
        // hotspot in both afterwards proves that the slot changed the selection.
        editor.model->selectElement(other);
        editor.model->setActiveElement(hotspot);
        QList<ElementPtr> selectionAfter;
        ElementPtr activeAfter;
        checkSkinUndoRoundTrip(editor.model, editor.stack(),
                               [&] {
                                   editor.controller.slotAddHotspotCustomImageElement(hotspot);
                                   // Taken inside the action, because the helper goes on to undo
                                   // and redo, and the selection after that need not be the one
                                   // the slot left.
                                   selectionAfter = editor.model->selection;
                                   activeAfter = editor.model->activeElement;
                               },
                               1, { QStringLiteral("Add Custom Image Element") });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(hotspot->children.size(), 1);
        const ElementPtr made = hotspot->children.first();
        // A dynamic cast, so that an element of a wrong type fails the check below instead of
        // being read as something it is not.
        auto *external = dynamic_cast<SkinElementExternal *>(made.data());
        QVERIFY(external);
        // The id is the hotspot's own id with "_CustomImage" added.
        QCOMPARE(made->id, QStringLiteral("Hotspot 1_CustomImage"));
        QCOMPARE(QSizeF(made->w(), made->h()), QSizeF(50, 50));
        QCOMPARE(made->anchor, 4);
        QCOMPARE(made->dx(), 0.0);
        QCOMPARE(made->dy(), 0.0);
        QCOMPARE(external->url, QStringLiteral("_custom"));
        QCOMPARE(external->externalAlignment, 4);
        QCOMPARE(external->backgroundEnabled, false);
        QCOMPARE(external->borderWidth(), 0);
        // One block with one expression and one condition: the element turns invisible when the
        // placeholder $(hc) equals the compare value.
        QCOMPARE(made->logicBlocks.size(), 1);
        const auto block = made->logicBlocks.first();
        QCOMPARE(block->logicProperty, LogicPropertyVisible);
        QCOMPARE(block->expressions.size(), 1);
        QCOMPARE(block->expressions.first()->newValue, QStringLiteral("false"));
        QCOMPARE(block->expressions.first()->conditions.size(), 1);
        const auto condition = block->expressions.first()->conditions.first();
        QCOMPARE(condition->logicTrigger, LogicTriggerPlaceholder);
        QCOMPARE(condition->placeholderName, QStringLiteral("$(hc)"));
        QCOMPARE(condition->logicComparison, LogicComparisonEqual);
        QCOMPARE(condition->compareValue, QString());
        QCOMPARE(selectionAfter, QList<ElementPtr>{ hotspot });
        QCOMPARE(activeAfter, hotspot);

        // Anything but a hotspot template: nothing.
        const int index = editor.stack()->index();
        editor.controller.slotAddHotspotCustomImageElement(other);
        QCOMPARE(editor.stack()->index(), index);
    }

private:
    // count names of one 6000 x 4000 JPEG (hard links where the file system has them).
    QStringList bigPhotos(int count)
    {
        // The files stay in m_dir for the whole run, and existing ones are used again. After a
        // call for 12 names, a call for 16 adds only big12.jpg to big15.jpg. Tests that rename
        // them must give the old names back.
        const QString first = m_dir.filePath(QStringLiteral("big0.jpg"));
        if (!QFile::exists(first)) {
            // Encoding a picture of this size is slow, so it is done once and the other names are
            // made from the result.
            QImage photo(6000, 4000, QImage::Format_RGB32);
            photo.fill(QColor(90, 140, 200));
            photo.save(first, "JPG", 80);
        }
        QStringList paths{ first };
        for (int i = 1; i < count; ++i) {
            const QString name = m_dir.filePath(QStringLiteral("big%1.jpg").arg(i));
            if (!QFile::exists(name) && !QFile::link(first, name))
                QFile::copy(first, name);
            paths << name;
        }
        return paths;
    }

    // Lives as long as the test object, so paths made by one test are still there for the next;
    // the folder is deleted with it.
    QTemporaryDir m_dir;
};

// Creates the application object that the waits on the event loop need. The include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestSkinMediaInsert)
#include "tst_skinmediainsert.moc"
