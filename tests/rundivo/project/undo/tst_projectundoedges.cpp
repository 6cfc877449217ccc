// The project undo commands' own rules: crop turns, grid changes, guides, viewing
// parameters, elements and outputs, the project-language key and a project that is gone.
#include "support/loglines.h"
#include "support/undotesting.h"

#include "export/translations/zvtranslationnames.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectguide.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvguide.h"
#include "project/undo/addguideundocommand.h"
#include "project/undo/createobjectelementundocommand.h"
#include "project/undo/deleteguideundocommand.h"
#include "project/undo/deleteobjectelementundocommand.h"
#include "project/undo/insertinputimageundocommand.h"
#include "project/undo/modifycropundocommand.h"
#include "project/undo/modifyguideundocommand.h"
#include "project/undo/modifyobjectinputundocommand.h"
#include "project/undo/modifyoutputundocommand.h"
#include "project/undo/modifyprojectsettingsundocommand.h"
#include "project/undo/modifyviewingparametersundocommand.h"
#include "project/undo/moveinputimagesundocommand.h"
#include "project/undo/removeinputimageundocommand.h"
#include "project/undo/removeoutputundocommand.h"
#include "project/undo/swapinputimagesundocommand.h"
#include "project/undo/zvobjectcrop.h"
#include "project/undo/zvobjectinput.h"
#include "project/undo/zvprojectsettings.h"
#include "project/undo/zvviewingparameters.h"

#include <QTranslator>
#include <QtTest>

namespace {

// Cell names of the grid: the file's base name without ".jpg", "-" for an empty cell.
QString layout(const UndoFixture &f)
{
    // Cells come out in the order of the project's image list, so one string pins both the
    // position of each image and the number of cells. Folders are dropped, which is why a test
    // that cares about the path compares fileName as well.
    QStringList names;
    for (const ZvObjectImageSPtr &image : std::as_const(f.project->images))
        names << (image->isEmpty() ? QStringLiteral("-") : QFileInfo(image->fileName).completeBaseName());
    return names.join(QLatin1Char(' '));
}

// Reads the rectangle from the configuration, not from an edit record, so it shows what a command
// really wrote.
QRect cropRect(const UndoFixture &f)
{
    const RdvConfigObjectCrop *crop = f.project->config->imageProcessing->crop;
    return QRect(crop->xpos(), crop->ypos(), crop->width(), crop->height());
}

QList<QSize> knownSizes(const UndoFixture &f)
{
    QList<QSize> sizes;
    for (const ZvObjectImageSPtr &image : std::as_const(f.project->images))
        sizes << image->recordedSize();
    return sizes;
}

// Names of the direct child elements in document order. Text and comment nodes are skipped, and a
// node without child elements gives an empty list.
QStringList childNames(const QDomNode &node)
{
    QStringList names;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// A Qt message handler is a plain function pointer and can carry no state, so the buffer is a
// function-local static that handler and test both reach. It lives until the program ends; a test
// has to clear it before capturing.
ZvLogLines &capturedLines()
{
    static ZvLogLines kept;
    return kept;
}
// Keeps the text alone and drops type and context. It does not pass the message on, so nothing
// else sees output while it is installed.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message) { capturedLines().append(message); }

} // namespace

class TestProjectUndoEdges : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test function. The scope is held by the test object and so spans
    // every test, not just this slot.
    void initTestCase()
    {
        m_scope.reset(new ProjectTestScope);
        initObjectConfigMaps();
    }
    void rotateCrop_data();
    void rotateCrop();
    void rotateCropUnknownSize();
    void rotateCropWhileThumbnailsLoad();
    void shrinkGridAndUndo();
    void moveWithinRow();
    void moveIntoFullRow();
    void insertAndRemove();
    void swapOutsideGrid();
    void imageSequenceNames();
    void guideKeys();
    void unknownGuide();
    void viewingParametersZoomKeys();
    void deleteActiveElement();
    void undoCreateActiveElement();
    void removeFirstOutput();
    void projectLanguageKey();
    void translationNames_data();
    void translationNames();
    void undoLogLines();
    void projectGone();

private:
    QScopedPointer<ProjectTestScope> m_scope;
};

// The start is the rectangle (100, 200, 1000, 500) in a 4000 x 3000 image. A turn to 90 gives x =
// 3000 - 200 - 500 = 2300 and y = 100, with width and height exchanged. A turn to 180 gives x =
// 4000 - 100 - 1000 = 2900 and y = 3000 - 200 - 500 = 2300 and keeps the size. A turn to 270 gives
// x = 200 and y = 4000 - 100 - 1000 = 2900.
void TestProjectUndoEdges::rotateCrop_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QSize>("size");
    QTest::newRow("0 to 90") << 0 << 90 << QRect(2300, 100, 500, 1000) << QSize(3000, 4000);
    QTest::newRow("0 to 180") << 0 << 180 << QRect(2900, 2300, 1000, 500) << QSize(4000, 3000);
    QTest::newRow("0 to 270") << 0 << 270 << QRect(200, 2900, 500, 1000) << QSize(3000, 4000);
    // Only the difference counts: going from 90 back to 0 is a quarter turn backwards, so it
    // expects the same numbers as 0 to 270.
    QTest::newRow("90 to 0") << 90 << 0 << QRect(200, 2900, 500, 1000) << QSize(3000, 4000);
}

void TestProjectUndoEdges::rotateCrop()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QRect, crop);
    QFETCH(QSize, size);
    UndoFixture f;
    // Set directly on the configuration, without a command, so the rectangle and the image sizes
    // stay as the fixture made them and only the starting angle differs.
    f.project->config->imageProcessing->crop->setOrientation(from);
    // Created after the setup so that it logs the signals of the command alone.
    SignalLog log(f.project.data());
    auto *record = new ZvObjectCrop(f.project);
    record->orientation = to;
    // QUndoStack::push() calls redo() at once, so the checks below already see the turned crop.
    f.stack.push(new ModifyCropUndoCommand(f.project, record, CropOrientation));
    QCOMPARE(log.take(), QStringList({ "updateImage(true)", "cropChanged" }));
    QCOMPARE(cropRect(f), crop);
    QCOMPARE(f.project->config->imageProcessing->crop->orientation(), to);
    // A quarter turn exchanges width and height in every image of the project, not just in the
    // crop; a half turn leaves 4000 x 3000.
    QCOMPARE(knownSizes(f), QList<QSize>(f.project->images.size(), size));
    f.stack.undo();
    // Undo has to bring back rectangle, angle and image sizes together. A leftover exchanged size
    // would put the next turn's crop in the wrong place.
    QCOMPARE(cropRect(f), QRect(100, 200, 1000, 500));
    QCOMPARE(f.project->config->imageProcessing->crop->orientation(), from);
    QCOMPARE(knownSizes(f), QList<QSize>(f.project->images.size(), QSize(4000, 3000)));
}

// Without a known image size the orientation changes and nothing else.
void TestProjectUndoEdges::rotateCropUnknownSize()
{
    // Eight cells and no images; the loop then gives each cell the invalid size that stands for
    // "not known yet".
    UndoFixture f(8, 1, 0);
    for (const ZvObjectImageSPtr &image : std::as_const(f.project->images))
        image->imageSize = QSize(-1, -1);
    auto *record = new ZvObjectCrop(f.project);
    record->orientation = 90;
    f.stack.push(new ModifyCropUndoCommand(f.project, record, CropOrientation));
    QCOMPARE(f.project->config->imageProcessing->crop->orientation(), 90);
    // The arithmetic of the known case must not run here: with a height of -1 the left edge would
    // become -1 - 200 - 500 = -701.
    QCOMPARE(cropRect(f), QRect(100, 200, 1000, 500));
    QCOMPARE(knownSizes(f), QList<QSize>(8, QSize(-1, -1)));
    f.stack.undo();
    QCOMPARE(f.project->config->imageProcessing->crop->orientation(), 0);
    QCOMPARE(cropRect(f), QRect(100, 200, 1000, 500));
}

// Thumbnail workers record image sizes while a turn exchanges them (the thread
// sanitizer build checks the locking).
void TestProjectUndoEdges::rotateCropWhileThumbnailsLoad()
{
    // Sixteen cells, all filled, so that many thumbnail jobs can overlap with the turns.
    UndoFixture f(8, 2, 16);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // The images are pointed at real picture files, because the workers need something they can
    // decode to arrive at a size.
    for (int i = 0; i < 16; ++i) {
        const QString file = f.path(QStringLiteral("a%1.png").arg(i));
        QVERIFY(picture.save(file));
        f.image(i)->fileName = file;
    }
    // Several rounds give the threads more chances to interleave; a single one could finish its
    // thumbnails before the first turn.
    for (int round = 0; round < 4; ++round) {
        f.project->loadThumbnails({});
        for (int turn = 1; turn <= 8; ++turn) {
            auto *record = new ZvObjectCrop(f.project);
            // Runs through 90, 180, 270 and 0 twice, so each push is another quarter turn and
            // exchanges the sizes again.
            record->orientation = (turn % 4) * 90;
            f.stack.push(new ModifyCropUndoCommand(f.project, record, CropOrientation));
        }
        // Loops on canUndo() instead of counting to eight, so it unwinds fully whether or not the
        // stack merged some of the turns.
        while (f.stack.canUndo())
            f.stack.undo();
        // The workers must be finished before the next round starts and before the fixture with
        // its project goes away. Events they posted to this thread are then delivered by
        // processEvents().
        f.project->threadPool->waitForDone();
        QCoreApplication::processEvents();
    }
    // The thumbnails' timing varies from run to run, so only the angle is compared.
    QCOMPARE(f.project->config->imageProcessing->crop->orientation(), 0);
}

void TestProjectUndoEdges::shrinkGridAndUndo()
{
    // Three columns by two rows, every cell filled.
    UndoFixture f(3, 2, 6);
    auto *input = new ZvObjectInput(f.project);
    input->columns = 2;
    f.stack.push(new ModifyObjectInputUndoCommand(f.project, input, InputColumns));
    // Two columns by two rows leave four cells. The images keep their running order and the last
    // two fall out; they are not cut column by column, which would have given a0 a1 a3 a4.
    QCOMPARE(layout(f), QStringLiteral("a0 a1 a2 a3"));
    QCOMPARE(f.project->config->input->columns(), 2);
    f.stack.undo();
    QCOMPARE(layout(f), QStringLiteral("a0 a1 a2 a3 a4 a5"));
    // The grid width is held by the project as well as by the configuration, and undo must reset
    // it along with the images.
    QCOMPARE(f.project->columns, 3);
    // layout() hides the folder, so one returned image is checked with its full path.
    QCOMPARE(f.image(5)->fileName, f.path("a5.jpg"));
}

void TestProjectUndoEdges::moveWithinRow()
{
    UndoFixture f(6, 1, 6);
    // The target 4 counts in the row without the moved images: taking out a1 and a3 leaves a0 a2
    // a4 a5, and position 4 is its end. Counted in the old row it would mean "before a4" and give
    // a0 a2 a1 a3 a4 a5.
    f.stack.push(new MoveInputImagesUndoCommand(f.project, { f.image(1), f.image(3) }, 4));
    QCOMPARE(layout(f), QStringLiteral("a0 a2 a4 a5 a1 a3"));
    f.stack.undo();
    QCOMPARE(layout(f), QStringLiteral("a0 a1 a2 a3 a4 a5"));
    // Redo after undo has to find the same two images again, although their positions changed
    // twice in between.
    f.stack.redo();
    QCOMPARE(layout(f), QStringLiteral("a0 a2 a4 a5 a1 a3"));
}

// Images pushed past the end of a full row go on into the next row.
void TestProjectUndoEdges::moveIntoFullRow()
{
    UndoFixture f(3, 2, 6);
    // The addresses are kept to show that undo puts the original objects back, not copies with the
    // same file names.
    const QList<ZvObjectImage *> before{ f.image(0).data(), f.image(1).data(), f.image(2).data(),
                                         f.image(3).data(), f.image(4).data(), f.image(5).data() };
    f.stack.push(new MoveInputImagesUndoCommand(f.project, { f.image(1), f.image(4) }, 0));
    // The two moved images come from different rows and keep their order. They take the first
    // cells, a0 fills up row one, and a2 is pushed into row two: a1 a4 a0, then a2 a3 a5.
    QCOMPARE(layout(f), QStringLiteral("a1 a4 a0 a2 a3 a5"));
    f.stack.undo();
    QCOMPARE(layout(f), QStringLiteral("a0 a1 a2 a3 a4 a5"));
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(f.image(i).data(), before[i]);
        // An image that left the list for a moment must still point to its project afterwards.
        QCOMPARE(f.image(i)->project.data(), f.project.data());
    }
}

void TestProjectUndoEdges::insertAndRemove()
{
    // Eight cells with six images, so two empty cells at the end can take up an insertion.
    UndoFixture f(8, 1, 6);
    QDir().mkpath(f.path("other"));
    auto image = ZvObjectImageSPtr::create(f.project.data());
    image->fileName = f.path("other/n.jpg");
    f.stack.push(new InsertInputImageUndoCommand(f.project, image, 2, false));
    QCOMPARE(f.image(2), image);
    f.stack.undo();
    // The insertion pushed a2 and its followers one cell to the right and used up an empty cell;
    // undo pulls them back and both empty cells return.
    QCOMPARE(layout(f), QStringLiteral("a0 a1 a2 a3 a4 a5 - -"));
    // Emptied on purpose, so that the value found after redo can only have been set by redo
    // itself.
    f.project->lastImageFolder.clear();
    f.stack.redo();
    QCOMPARE(f.image(2), image);
    QCOMPARE(f.project->lastImageFolder, f.path("other"));
    f.stack.clear();

    // Once saved, a removed image comes back as a new object with a relative name.
    QVERIFY(f.project->save(f.path("p.rdvx"), {}));
    // At this point the row reads a0 a1 n a2 a3 a4 a5 -, so cell 3 holds a2. Keeping the shared
    // pointer keeps the old object alive, so its address cannot be reused and the comparison below
    // is meaningful.
    const ZvObjectImageSPtr removed = f.image(3);
    f.stack.push(new RemoveInputImageUndoCommand(f.project, removed));
    QCOMPARE(layout(f), QStringLiteral("a0 a1 n a3 a4 a5 - -"));
    f.stack.undo();
    QVERIFY(f.image(3) != removed);
    // The project was saved into the folder that holds the images, hence the bare name without a
    // path.
    QCOMPARE(f.image(3)->fileName, QStringLiteral("a2.jpg"));
    QCOMPARE(f.project->lastImageFolder, f.dir.path());
    const ZvObjectImageSPtr restored = f.image(3);
    f.stack.redo();
    // Redo must remove the object that undo created. If the command still looked for the first
    // one, it would not find it and a2 would stay in the grid.
    QCOMPARE(f.project->imageIndexOf(restored), -1);
}

void TestProjectUndoEdges::swapOutsideGrid()
{
    UndoFixture f;
    const QString before = f.text();
    // An image that belongs to the project but was never put into a cell, so it has no position to
    // swap with.
    auto stray = ZvObjectImageSPtr::create(f.project.data());
    f.stack.push(new SwapInputImagesUndoCommand(f.project, f.image(0), stray));
    // Nothing may change, not even the half of the swap that concerns the image inside the grid.
    // The command still stays on the stack as one step.
    QCOMPARE(f.text(), before);
    QCOMPARE(f.stack.count(), 1);
}

// Switching to an image sequence names the images from the pattern; undo brings
// back the individual names.
void TestProjectUndoEdges::imageSequenceNames()
{
    UndoFixture f(4, 1, 4);
    auto *input = new ZvObjectInput(f.project);
    // Only the type is changed in the record; the pattern behind the names comes from the fixture.
    input->inputType = InputTypeSequence;
    f.stack.push(new ModifyObjectInputUndoCommand(f.project, input, InputType));
    // The number is the cell's index counted from zero, and the name is a full path.
    QCOMPARE(f.image(2)->fileName, f.path("s_2.jpg"));
    f.stack.undo();
    QCOMPARE(layout(f), QStringLiteral("a0 a1 a2 a3"));
    QCOMPARE(f.project->inputType(), InputTypeImages);
    f.stack.redo();
    // Redo has to build the names from the pattern once more, since undo replaced them with the
    // individual ones.
    QCOMPARE(f.image(0)->fileName, f.path("s_0.jpg"));
}

void TestProjectUndoEdges::guideKeys()
{
    UndoFixture f;
    // This guide is handed over to the command and not deleted here, unlike the guides on the
    // stack frame used for changing and deleting.
    auto *guide = new ZvGuide;
    guide->id = QStringLiteral("g3");
    guide->orientation = Qt::Vertical;
    f.stack.push(new AddGuideUndoCommand(f.project, guide));
    RdvConfigObjectGuide *stored = f.project->config->imageProcessing->guides.last();
    // The order of the elements is part of the check, as the list compares position by position.
    QCOMPARE(childNames(stored->node), QStringList({ "id", "horizontal", "position", "unit", "mirrored", "locked" }));
    // The orientation is stored as a flag for "horizontal", so a vertical guide is written as 0.
    QCOMPARE(stored->node.firstChildElement("horizontal").text(), QStringLiteral("0"));

    // A stored guide without "horizontal" is horizontal: its undo writes 1.
    RdvConfigObjectGuide *g1 = f.project->config->imageProcessing->getGuideById("g1");
    g1->node.removeChild(g1->node.firstChildElement("horizontal"));
    // A local object that dies before the fixture and its undo stack, so the command must neither
    // delete it nor need it later.
    ZvGuide change;
    change.id = QStringLiteral("g1");
    change.orientation = Qt::Vertical;
    f.stack.push(new ModifyGuideUndoCommand(f.project, &change));
    QCOMPARE(g1->horizontal(), false);
    f.stack.undo();
    QCOMPARE(g1->node.firstChildElement("horizontal").text(), QStringLiteral("1"));
}

void TestProjectUndoEdges::unknownGuide()
{
    UndoFixture f;
    const QString before = f.text();
    ZvGuide guide;
    // An id that no stored guide has. Change and delete must then leave the project alone in both
    // directions, without following a null result of the lookup.
    guide.id = QStringLiteral("nope");
    f.stack.push(new ModifyGuideUndoCommand(f.project, &guide));
    f.stack.push(new DeleteGuideUndoCommand(f.project, &guide));
    QCOMPARE(f.text(), before);
    f.stack.undo();
    f.stack.undo();
    QCOMPARE(f.text(), before);
}

void TestProjectUndoEdges::viewingParametersZoomKeys()
{
    UndoFixture f;
    RdvConfigObjectControl *control = f.project->config->control;
    auto *unit = new ZvViewingParameters(f.project);
    unit->zoomMaxUnit = ZoomMaxUnitFactor;
    // Given a value of its own so that a command writing more than the unit would leave a visible
    // trace.
    unit->zoomMax = 9;
    // Both keys are taken out first: changing the unit must not create either of them as a side
    // effect.
    control->node.removeChild(control->node.firstChildElement("zoommax"));
    control->node.removeChild(control->node.firstChildElement("zoommaxpixels"));
    f.stack.push(new ModifyViewingParametersUndoCommand(f.project, unit, VpZoomMaxUnit));
    QVERIFY(control->node.firstChildElement("zoommax").isNull());
    QVERIFY(control->node.firstChildElement("zoommaxpixels").isNull());
    // Back to the fixture's unit, which the second half relies on: there the maximum goes to the
    // pixel key.
    f.stack.undo();

    // Two different values, so the checks can tell which key was written: 1500 must replace the 3
    // and leave the 4.
    control->setZoomMax(4);
    control->setZoomMaxPixels(3);
    auto *zoom = new ZvViewingParameters(f.project);
    zoom->zoomMax = 1500;
    f.stack.push(new ModifyViewingParametersUndoCommand(f.project, zoom, VpZoomMax));
    QCOMPARE(control->zoomMaxPixels(), 1500.0);
    QCOMPARE(control->zoomMax(), 4.0);
    f.stack.undo();
    QCOMPARE(control->zoomMaxPixels(), 3.0);
}

void TestProjectUndoEdges::deleteActiveElement()
{
    UndoFixture f;
    // A copy of the list that holds its elements, so order and identity can still be compared
    // after the deletion.
    const QList<ZvObjectElementSPtr> elements = f.project->elements;
    f.project->setActiveObjectElement(elements[1]);
    f.stack.push(new DeleteObjectElementUndoCommand(f.project, elements[1]));
    QCOMPARE(f.project->elements, QList<ZvObjectElementSPtr>({ elements[0], elements[2] }));
    // A deleted element must not stay active. Undo brings it back to its old place between the
    // other two, but does not select it again.
    QVERIFY(!f.project->activeElement);
    f.stack.undo();
    QCOMPARE(f.project->elements, elements);
    QVERIFY(!f.project->activeElement);
}

// Undoing "Create Hotspot" takes the new hotspot out; it must not stay the active element.
void TestProjectUndoEdges::undoCreateActiveElement()
{
    UndoFixture f;
    const QList<ZvObjectElementSPtr> elements = f.project->elements;
    auto created = QSharedPointer<ZvObjectElementPointHotspot>::create();
    created->id = "Point9";
    f.stack.push(new CreateObjectElementUndoCommand(f.project, created));
    f.project->setActiveObjectElement(created);
    QCOMPARE(f.project->activeElement, ZvObjectElementSPtr(created));
    // Set up after the selection above, so the one signal counted is the one undo causes.
    QSignalSpy changed(f.project.data(), &ZvObjectProject::activeObjectElementChanged);
    f.stack.undo();
    QCOMPARE(f.project->elements, elements);
    QVERIFY(!f.project->activeElement);
    QCOMPARE(changed.size(), 1);
    // Redo puts the hotspot back into the list without making it active.
    f.stack.redo();
    QCOMPARE(f.project->elements.size(), elements.size() + 1);
    QVERIFY(!f.project->activeElement);
    // Another active element is left alone.
    f.project->setActiveObjectElement(elements[1]);
    f.stack.undo();
    QCOMPARE(f.project->activeElement, elements[1]);
}

void TestProjectUndoEdges::removeFirstOutput()
{
    UndoFixture f;
    RdvConfigObjectOutputItem *first = f.output(0);
    f.stack.push(new RemoveOutputUndoCommand(f.project, first));
    // The item list and the XML tree are two views of the same outputs. Both are checked, since
    // the command has to keep them in step.
    QCOMPARE(f.project->config->output->items.size(), 2);
    QCOMPARE(f.project->config->output->node.firstChildElement().firstChildElement("filename").text(),
             QStringLiteral("out1"));
    f.stack.undo();
    // The same item object returns to the front. Comparing QDomNode tests for the same underlying
    // node, not for equal content, so a copy or a node appended at the end would fail.
    QCOMPARE(f.output(0), first);
    QCOMPARE(f.project->config->output->node.firstChildElement(), first->node.toElement());
}

// The project's own language is keyed "Project" whatever the interface language.
void TestProjectUndoEdges::projectLanguageKey()
{
    QTemporaryDir folder;
    const QString ts = folder.filePath("de.ts");
    QVERIFY(writeTestFile(ts, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" "
                              "language=\"de\"><context><name>Project Language</name><message><source>Project</source>"
                              "<translation>Projekt</translation></message></context></TS>\n"));
    // QTranslator loads compiled .qm files, so the source text is compiled with the lrelease tool
    // that the build names.
    QProcess lrelease;
    lrelease.start(QStringLiteral(ZV_LRELEASE), { "-silent", ts, "-qm", folder.filePath("de.qm") });
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);
    QTranslator translator;
    QVERIFY(translator.load(folder.filePath("de.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Proves that the translation is in effect; without it the test would pass for a translated
    // key too.
    QCOMPARE(QCoreApplication::translate("Project Language", "Project"), QStringLiteral("Projekt"));

    UndoFixture f;
    auto *settings = new ZvProjectSettings(f.project);
    settings->language = QStringLiteral("en");
    // Pushed while the translator is installed, because that is when a key taken from translated
    // text would turn into "Projekt".
    f.stack.push(new ModifyProjectSettingsUndoCommand(f.project, settings));
    QCoreApplication::removeTranslator(&translator);
    const QVariantMap names = f.project->config->projectSettings->translationsNames();
    QCOMPARE(names.value("Project").toString(), QStringLiteral("English"));
    QVERIFY(!names.contains("Projekt"));

    // The same language again leaves the names as given.
    auto *same = new ZvProjectSettings(f.project);
    // The language is already "en" here, so no "Project" entry may be added to the map.
    same->translationsNames = { { "x.po", "X" } };
    f.stack.push(new ModifyProjectSettingsUndoCommand(f.project, same));
    QCOMPARE(f.project->config->projectSettings->translationsNames(), QVariantMap({ { "x.po", "X" } }));
}

void TestProjectUndoEdges::translationNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("en") << "en"
                        << "English";
    QTest::newRow("de") << "de"
                        << "Deutsch";
    // The expected name is asked from QLocale, because its spelling depends on the locale data of
    // the Qt in use. The other two rows are fixed texts.
    QTest::newRow("fr-CA") << "fr-CA" << QLocale(QStringLiteral("fr-CA")).nativeLanguageName();
}

void TestProjectUndoEdges::translationNames()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    // Guards the row computed from QLocale: an empty name on both sides would otherwise compare as
    // equal.
    QVERIFY(!name.isEmpty());
    QCOMPARE(ZvTranslationNames::fromCode(code), name);
}

void TestProjectUndoEdges::undoLogLines()
{
    UndoFixture f;
    // The fixture is built before the capture starts, so its own messages are not counted.
    capturedLines().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    f.stack.push(new ModifyProjectSettingsUndoCommand(f.project, new ZvProjectSettings(f.project)));
    f.stack.undo();
    // Restored before the first check: a failing QCOMPARE returns from the function and would
    // leave the capturing handler installed for later tests.
    qInstallMessageHandler(previous);
    const QStringList lines = capturedLines().take();
    QCOMPARE(lines.size(), 3); // constructor, redo, undo
    for (const QString &line : std::as_const(lines))
        QVERIFY2(line.startsWith(QLatin1String("UndoLog: ")), qPrintable(line));
}

// Commands outlive a closed project: undo and redo then do nothing, and every
// record, element and output item is freed exactly once (the sanitizer build checks).
void TestProjectUndoEdges::projectGone()
{
    // Runs both orders of destruction: the stack before the project, and the project while the
    // stack still holds its commands.
    for (bool stackFirst : { true, false }) {
        auto f = std::make_unique<UndoFixture>();
        // A stack apart from the fixture's own, so that either side can be destroyed first.
        auto stack = std::make_unique<QUndoStack>();
        const auto quality = [&](int value) {
            RdvConfigObjectOutputItem *item = f->output(0);
            // A deep copy of the item's XML, so setting the quality does not touch the live output
            // before the command runs.
            auto *edited = new RdvConfigObjectOutputHtmlCss(item->node.cloneNode(true));
            edited->setQuality(value);
            stack->push(new ModifyOutputUndoCommand(f->project, item, edited, OutputQuality));
        };
        quality(10);
        quality(20);
        // The three quality edits merge into one step, which also covers the records of commands
        // that the stack discards after merging.
        quality(30);
        stack->push(new RemoveOutputUndoCommand(f->project, f->output(1)));
        stack->push(new DeleteObjectElementUndoCommand(f->project, f->project->elements[0]));
        auto *crop = new ZvObjectCrop(f->project);
        crop->x = 1;
        stack->push(new ModifyCropUndoCommand(f->project, crop, CropX));
        // One merged quality step, the removed output, the deleted element and the crop.
        QCOMPARE(stack->count(), 4);
        stack->undo();
        stack->undo();
        stack->undo();
        // Three undos and one redo leave the quality and the output removal applied, and the
        // element deletion and the crop undone. Teardown thus meets commands in both states, one
        // of them with its output outside the project.
        stack->redo();
        if (stackFirst) {
            stack.reset();
            f.reset();
        } else {
            // Drops the project while the fixture lives on. The calls that follow step over the
            // removal and the element deletion with no project to work on.
            f->project.reset();
            stack->undo();
            stack->redo();
            stack->redo();
            stack->clear();
        }
    }
}

// Supplies main() with the application object that the translator and the event processing above
// need.
QTEST_MAIN(TestProjectUndoEdges)
#include "tst_projectundoedges.moc"
