// The image grid of an object project: sizes, addressing and the editing
// operations, with their signals.
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using ImagePtr = QSharedPointer<ZvObjectImage>;

// The image points at the given project but is not placed in its grid. A caller can therefore pass
// it to insertImage, or use it as an image the grid does not know.
ImagePtr named(ZvObjectProject &project, const QString &name)
{
    auto image = ImagePtr::create(&project);
    image->fileName = name;
    return image;
}

// The file names of the grid in index order, "-" for an empty cell.
QString layout(const ZvObjectProject &project)
{
    QStringList names;
    for (const ImagePtr &image : project.images)
        names << (image->isEmpty() ? QStringLiteral("-") : image->fileName);
    return names.join(QLatin1Char(' '));
}

// Fills the cells from a layout text like "a b - c".
void fill(ZvObjectProject &project, const QString &cells)
{
    // Name i goes to cell i without a range check, so the text must not hold more names than the
    // grid has cells.
    const QStringList names = cells.split(QLatin1Char(' '));
    for (int i = 0; i < names.size(); ++i) {
        // A "-" leaves the cell as it is. The cell reads as empty afterwards because the tests
        // fill a grid that init has just made.
        if (names[i] != QLatin1String("-"))
            project.images[i]->fileName = names[i];
    }
}

} // namespace

class TestZvObjectGrid : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so the maps are set up before activeElementAndOutput builds
    // its config items.
    void initTestCase() { initObjectConfigMaps(); }
    void construction();
    void initGrid_data();
    void initGrid();
    void growKeepsIndices();
    void gridCap();
    void addressing_data();
    void addressing();
    void inverseOfIndex();
    void insertImage_data();
    void insertImage();
    void insertBefore();
    void removeImage_data();
    void removeImage();
    void removedImageForgetsProject();
    void swapImages_data();
    void swapImages();
    void moveImage_data();
    void moveImage();
    void currentViewAndSelection();
    void activeElementAndOutput();
};

void TestZvObjectGrid::construction()
{
    ZvObjectProject project;
    // Without any init call the grid already has one cell, and that cell is empty.
    QCOMPARE(project.images.size(), 1);
    QVERIFY(project.isEmpty());
    QVERIFY(!project.config);
    QCOMPARE(project.inputType(), InputTypeImages);
    QCOMPARE(project.thumbnailSize, 256);
    QCOMPARE(project.cacheSize, QSize(0, 0));
    QCOMPARE(project.threadPool->parent(), &project);
    QCOMPARE(ZvObjectProject::noImage().size(), QSize(16, 16));
    QCOMPARE(ZvObjectProject::decodeQTVRObject(), 0);
    // The cell count stays 1 here. What makes the project count as not empty is the file name in
    // the cell.
    project.images[0]->fileName = QStringLiteral("a.jpg");
    QVERIFY(!project.isEmpty());
}

void TestZvObjectGrid::initGrid_data()
{
    QTest::addColumn<QList<int>>("arguments");
    QTest::addColumn<QList<int>>("size");
    // The order is columns, rows, states, animations, as in the arguments of init.
    QTest::newRow("plain") << QList<int>{ 12, 1, 1, 1 } << QList<int>{ 12, 1, 1, 1 };
    // Values below one, here 0 and -3, become 1, so the grid gets 1 * 5 * 1 * 1 = 5 cells instead
    // of none.
    QTest::newRow("raised to one") << QList<int>{ 0, 5, 0, -3 } << QList<int>{ 1, 5, 1, 1 };
    QTest::newRow("four dimensions") << QList<int>{ 3, 2, 2, 2 } << QList<int>{ 3, 2, 2, 2 };
}

void TestZvObjectGrid::initGrid()
{
    QFETCH(QList<int>, arguments);
    QFETCH(QList<int>, size);
    ZvObjectProject project;
    QSignalSpy spy(&project, &ZvObjectProject::dimensionsChanged);
    QVERIFY(project.init(arguments[0], arguments[1], arguments[2], arguments[3]));
    // One init gives one signal, however many of the four dimensions it changes.
    QCOMPARE(spy.count(), 1);
    QCOMPARE((QList<int>{ project.columns, project.rows, project.states, project.animations }), size);
    QCOMPARE(project.images.size(), size[0] * size[1] * size[2] * size[3]);
    // Both lists must hold the same image objects in the same order; the comparison is by pointer,
    // not by content.
    QCOMPARE(project.thumbnailImages, project.images);
    for (const ImagePtr &image : project.images) {
        QVERIFY(image);
        QVERIFY(image->isEmpty());
        QCOMPARE(image->project.data(), &project);
    }
}

void TestZvObjectGrid::growKeepsIndices()
{
    ZvObjectProject project;
    project.init(12, 1, 1, 1);
    fill(project, "a b c d e f g h i j k l");
    // This reference lets the test ask the same image for its place after the grid has been given
    // another shape.
    const ImagePtr h = project.images[7];
    // The 12 old images keep cells 0 to 11 and 12 empty ones are appended behind them.
    project.init(12, 2, 1, 1);
    QCOMPARE(layout(project), QStringLiteral("a b c d e f g h i j k l - - - - - - - - - - - -"));
    // 6 * 2 is 12 cells again, so the 12 empty ones at the end go. Image h keeps index 7, and with
    // 6 columns that is column 7 % 6 = 1 and row 7 / 6 = 1.
    project.init(6, 2, 1, 1);
    // The index stays, the coordinates change.
    QCOMPARE(h->getColumn(), 1);
    QCOMPARE(h->getRow(), 1);
    project.init(12, 1, 1, 1);
    QCOMPARE(project.images.size(), 12);
    QCOMPARE(project.thumbnailImages, project.images);
}

void TestZvObjectGrid::gridCap()
{
    ZvObjectProject project;
    QSignalSpy spy(&project, &ZvObjectProject::dimensionsChanged);
    QVERIFY(!project.init(100000, 100000, 100000, 100000)); // 1e20 cells: computed in 64 bits
    // A million cells are refused as well, although that number fits an int with ease: the limit
    // is maxGridCells.
    QVERIFY(!project.init(1000, 1000, 1, 1));
    // A refused init changes nothing. No signal is sent and the single cell of the new project is
    // still there.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(project.images.size(), 1);
    // Every image says goodbye in the debug log; a quarter million lines are not wanted here.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // 500 * 500 is exactly maxGridCells, as the next check shows, so the limit itself is still
    // allowed.
    QVERIFY(project.init(500, 500, 1, 1));
    QCOMPARE(project.images.size(), int(ZvObjectProject::maxGridCells));
    // The grid shrinks while the messages are still swallowed. Otherwise the images would go with
    // the project at the end of the test, after the old handler is back, and fill the log.
    project.init(1, 1, 1, 1);
    qInstallMessageHandler(previous);
}

// The columns run fastest, then rows, states and animations. In this 4 x 2 x 2 x 2 grid the index
// is column + 4 * row + 8 * state + 16 * animation.
void TestZvObjectGrid::addressing_data()
{
    QTest::addColumn<QList<int>>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("origin") << QList<int>{ 0, 0, 0, 0 } << 0;
    QTest::newRow("column") << QList<int>{ 3, 0, 0, 0 } << 3;
    QTest::newRow("row") << QList<int>{ 1, 1, 0, 0 } << 5;
    // 1 + 4 + 8 = 13.
    QTest::newRow("state") << QList<int>{ 1, 1, 1, 0 } << 13;
    // 3 + 4 + 8 + 16 = 31, the last of the 32 cells.
    QTest::newRow("animation") << QList<int>{ 3, 1, 1, 1 } << 31;
    QTest::newRow("negative column") << QList<int>{ -1, 0, 0, 0 } << -1;
    // Each coordinate is checked by itself. The sum alone would give 4 here, which is a valid
    // index but belongs to the first cell of row 1.
    QTest::newRow("column past end") << QList<int>{ 4, 0, 0, 0 } << -1;
    QTest::newRow("row past end") << QList<int>{ 0, 2, 0, 0 } << -1;
    QTest::newRow("state past end") << QList<int>{ 0, 0, 2, 0 } << -1;
    // Here the sum would give 32, one past the last cell.
    QTest::newRow("animation past end") << QList<int>{ 0, 0, 0, 2 } << -1;
}

void TestZvObjectGrid::addressing()
{
    QFETCH(QList<int>, position);
    QFETCH(int, index);
    ZvObjectProject project;
    project.init(4, 2, 2, 2);
    QCOMPARE(project.imageIndex(position[0], position[1], position[2], position[3]), index);
    const ImagePtr image = project.image(position[0], position[1], position[2], position[3]);
    // An invalid position gives a null image, so callers can test the pointer instead of the
    // index.
    QCOMPARE(image.isNull(), index < 0);
    if (index >= 0) {
        QCOMPARE(image, project.image(index));
        // The way back from the image to its index and its four coordinates must give the position
        // that was asked for.
        QCOMPARE(project.imageIndexOf(image), index);
        QCOMPARE(project.imageColumnOf(image), position[0]);
        QCOMPARE(project.imageRowOf(image), position[1]);
        QCOMPARE(project.imageStateOf(image), position[2]);
        QCOMPARE(project.imageAnimationOf(image), position[3]);
    }
    QVERIFY(project.image(-1).isNull());
    // The first index past the end is refused just like -1.
    QVERIFY(project.image(int(project.images.size())).isNull());
}

void TestZvObjectGrid::inverseOfIndex()
{
    ZvObjectProject project;
    // 60 cells, 15 to a state and 30 to an animation. Index 37 is 30 + 5 + 2: animation 1, state
    // 0, row 1, column 2.
    project.init(5, 3, 2, 2);
    for (int i = 0; i < project.images.size(); ++i) {
        const ImagePtr image = project.images[i];
        QCOMPARE(
            project.imageIndex(image->getColumn(), image->getRow(), image->getState(), project.imageAnimationOf(image)),
            i);
    }
    // This image points at the project but was never put into a cell. The lookup goes by the
    // grid's contents, so the index and the coordinates are -1.
    ZvObjectImage stranger(&project);
    QCOMPARE(project.imageIndexOf(&stranger), -1);
    QCOMPARE(stranger.getColumn(), -1);
    QCOMPARE(project.imageAnimationOf(&stranger), -1);
}

void TestZvObjectGrid::insertImage_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("inserted"); // "-" inserts an empty image
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("push");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("after");

    // A grid of 4 columns, 3 rows, 1 state.
    QTest::newRow("into an empty cell") << "a b - - e f g h i j k l"
                                        << "x" << 2 << false << true << "a b x - e f g h i j k l";
    // Without push only the row of the cell moves: b and c go right, d falls out, and the row from
    // e on stays.
    QTest::newRow("shifts the row, drops the last") << "a b c d e f g h i j k l"
                                                    << "x" << 1 << false << true << "a x b c e f g h i j k l";
    // The empty cell 2 moves to cell 3 and the new empty image takes its place. The layout looks
    // the same, so what shows the insertion is the result and the image's project pointer.
    QTest::newRow("empty image shifts too") << "a b - - e f g h i j k l"
                                            << "-" << 2 << false << true << "a b - - e f g h i j k l";
    // The d leaves row 0 and takes the first cell of row 1. That cell was empty, so f and the
    // cells after it stay.
    QTest::newRow("push into next row") << "a b c d - f g h i j k l"
                                        << "x" << 0 << true << true << "x a b c d f g h i j k l";
    // The d pushed into row 1 drives out h, which goes on to the first cell of row 2. That one is
    // empty and ends the chain.
    QTest::newRow("push cascades") << "a b c d e f g h - - - -"
                                   << "x" << 0 << true << true << "x a b c d e f g h - - -";
    // Index 8 starts the last row, so there is no row to take the l and it is lost.
    QTest::newRow("push from the last row drops") << "a b c d e f g h i j k l"
                                                  << "x" << 8 << true << true << "a b c d e f g h x i j k";
    // The cell that leaves row 0 is empty, so row 1 is not touched and e stays at index 4.
    QTest::newRow("empty last cell is not pushed") << "a b c - e f g h i j k l"
                                                   << "x" << 0 << true << true << "x a b c e f g h i j k l";
    // Cells 5 and 7 are empty and the lower one is taken. Nothing is shifted.
    QTest::newRow("index -1 takes the first empty cell") << "a b c d e - g - i j k l"
                                                         << "x" << -1 << false << true << "a b c d e x g - i j k l";
    // The grid has cells 0 to 11, so 12 is handled like -1.
    QTest::newRow("index past the end") << "a b c d e - g h i j k l"
                                        << "x" << 12 << false << true << "a b c d e x g h i j k l";
    // Without a valid index nothing is shifted to make room, so a full grid refuses the image and
    // stays as it is.
    QTest::newRow("no empty cell") << "a b c d e f g h i j k l"
                                   << "x" << -1 << false << false << "a b c d e f g h i j k l";
}

void TestZvObjectGrid::insertImage()
{
    QFETCH(QString, before);
    QFETCH(QString, inserted);
    QFETCH(int, index);
    QFETCH(bool, push);
    QFETCH(bool, result);
    QFETCH(QString, after);
    ZvObjectProject project;
    project.init(4, 3, 1, 1);
    fill(project, before);
    ZvObjectProject other;
    // The image starts out belonging to another project, so the pointer check below shows that a
    // successful insertImage hands it over.
    const ImagePtr image = named(other, inserted == QLatin1String("-") ? QString() : inserted);
    QCOMPARE(project.insertImage(image, index, push), result);
    QCOMPARE(layout(project), after);
    QCOMPARE(project.thumbnailImages, project.images);
    if (result)
        QCOMPARE(image->project.data(), &project);
    // A null image is refused even with a valid index, so no cell can become null this way.
    QVERIFY(!project.insertImage(ImagePtr(), 0, false));
}

void TestZvObjectGrid::insertBefore()
{
    ZvObjectProject project;
    project.init(4, 1, 1, 1);
    fill(project, "a b c -");
    const ImagePtr b = project.images[1];
    // The place is given by an image here. It stands at index 1, so x takes that cell, b and c
    // move right and the empty last cell drops out.
    QVERIFY(project.insertImage(named(project, "x"), b, false));
    QCOMPARE(layout(project), QStringLiteral("a x b c"));
    // Not in the grid: index -1, and no empty cell is left.
    ZvObjectProject other;
    QVERIFY(!project.insertImage(named(project, "y"), named(other, "z"), false));
}

void TestZvObjectGrid::removeImage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    // The rest of the row closes up to the left and an empty cell ends it. The next row does not
    // move up.
    QTest::newRow("first of a row") << 0 << "b c d - e f g h";
    // Index 5 is column 1 of row 1; g and h move and row 0 stays.
    QTest::newRow("middle") << 5 << "a b c d e g h -";
    QTest::newRow("last column") << 3 << "a b c - e f g h";
}

void TestZvObjectGrid::removeImage()
{
    QFETCH(int, index);
    QFETCH(QString, after);
    ZvObjectProject project;
    project.init(4, 2, 1, 1);
    fill(project, "a b c d e f g h");
    project.removeImage(project.images[index]);
    QCOMPARE(layout(project), after);
    QCOMPARE(project.thumbnailImages, project.images);
    // The freed cell must hold an empty image, not a null pointer, as helpers like layout use
    // every cell unchecked.
    for (const ImagePtr &image : project.images)
        QVERIFY(image);
}

void TestZvObjectGrid::removedImageForgetsProject()
{
    ZvObjectProject project;
    project.init(4, 1, 1, 1);
    fill(project, "a b c d");
    // The reference keeps the image alive after the grid has let go of it, so it can still be
    // asked.
    const ImagePtr d = project.images[3];
    project.removeImage(d);
    // With no project to ask, the image answers -1 for its coordinates and an empty path.
    QVERIFY(d->project.isNull());
    QCOMPARE(d->getColumn(), -1);
    QCOMPARE(d->getRow(), -1);
    QCOMPARE(d->getState(), -1);
    QCOMPARE(d->expandFilename(), QString());
    project.removeImage(d); // not in the grid any more: nothing happens
    QCOMPARE(layout(project), QStringLiteral("a b c -"));
}

void TestZvObjectGrid::swapImages_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("after");
    QTest::newRow("two cells") << 0 << 3 << "d b c a";
    QTest::newRow("same cell") << 2 << 2 << "a b c d";
    // Index 4 is one past the end of the four cells; a swap with one invalid index leaves both
    // cells alone.
    QTest::newRow("past the end") << 0 << 4 << "a b c d";
    QTest::newRow("negative") << -1 << 0 << "a b c d";
}

void TestZvObjectGrid::swapImages()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, after);
    ZvObjectProject project;
    project.init(4, 1, 1, 1);
    fill(project, "a b c d");
    // The thumbnail list is emptied on purpose. It must match the images again after the call in
    // each data row, also where no cells are exchanged.
    project.thumbnailImages.clear();
    project.swapImages(a, b);
    QCOMPARE(layout(project), after);
    QCOMPARE(project.thumbnailImages, project.images);

    // Taken after the first swap, so these are the images now in the outer cells, whatever the
    // data row did.
    const ImagePtr first = project.images[0];
    const ImagePtr last = project.images[3];
    project.swapImages(first, last);
    QCOMPARE(project.images[0], last);
    ZvObjectProject other;
    // An image from outside the grid has no index, so nothing is exchanged and first stays in the
    // last cell.
    project.swapImages(first, named(other, "z"));
    QCOMPARE(project.images[3], first);
}

void TestZvObjectGrid::moveImage_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("moved");
    QTest::addColumn<QString>("after");
    QTest::newRow("onto an empty cell: exchange") << 3 << 0 << "- b c a e f g h";
    // The c is taken out first, which leaves "a b - -", and then inserted at index 0.
    QTest::newRow("within a row") << 0 << 2 << "c a b - e f g h";
    // Taking out b closes row 0 to "a c - -". Inserting it at index 5 then shifts f and g right,
    // and h falls out of row 1.
    QTest::newRow("into another row") << 5 << 1 << "a c - - e b f g";
}

void TestZvObjectGrid::moveImage()
{
    QFETCH(int, target);
    QFETCH(int, moved);
    QFETCH(QString, after);
    ZvObjectProject project;
    project.init(4, 2, 1, 1);
    fill(project, "a b c - e f g h");
    // The target comes first, the image to move second.
    project.moveImage(project.images[target], project.images[moved]);
    QCOMPARE(layout(project), after);
    QCOMPARE(project.thumbnailImages, project.images);
}

void TestZvObjectGrid::currentViewAndSelection()
{
    ZvObjectProject project;
    project.init(4, 2, 1, 2);
    QSignalSpy spy(&project, &ZvObjectProject::currentViewChanged);
    // All 16 images are selected first, so the check below shows that setCurrentView also drops
    // the old selection.
    project.setImagesSelected(true);
    project.setCurrentView(2, 1, 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(project.selectedImages(), QList<ImagePtr>{ project.image(2, 1, 0, 0) });
    QVERIFY(project.isCurrentImage(project.image(2, 1, 0, 0)));
    // The same column, row and state in animation 1 is another cell and not the current one.
    QVERIFY(!project.isCurrentImage(project.image(2, 1, 0, 1)));
    // Column 9 does not exist in a grid of 4. The view still takes the value, but no image is left
    // selected.
    project.setCurrentView(9, 0, 0);
    QVERIFY(project.selectedImages().isEmpty());
    QCOMPARE(project.currentColumn, 9);
}

void TestZvObjectGrid::activeElementAndOutput()
{
    ZvObjectProject project;
    QSignalSpy elementSpy(&project, &ZvObjectProject::activeObjectElementChanged);
    QSignalSpy outputSpy(&project, &ZvObjectProject::activeOutputChanged);
    QSignalSpy captureSpy(&project, &ZvObjectProject::captureSequenceChanged);
    QSignalSpy imagesSpy(&project, &ZvObjectProject::imagesUpdated);

    QSharedPointer<ZvObjectElement> element = QSharedPointer<ZvObjectElementPointHotspot>::create();
    project.setActiveObjectElement(element);
    // Setting the same element again sends no second signal.
    project.setActiveObjectElement(element);
    QCOMPARE(elementSpy.count(), 1);

    QDomDocument doc;
    // Two children of the same name give two separate items, so a and b differ by identity, not by
    // content.
    doc.setContent(QStringLiteral("<r><htmlcss/><htmlcss/></r>"));
    RdvConfigObjectOutputHtmlCss a(doc.documentElement().firstChild());
    RdvConfigObjectOutputHtmlCss b(doc.documentElement().lastChild());
    project.setActiveOutput(&a, true);
    project.setActiveOutput(&a, false); // same item: emitted again, element kept
    QCOMPARE(outputSpy.count(), 2);
    QCOMPARE(project.activeElement, element);
    // The second argument of setActiveOutput is passed on in the signal.
    QCOMPARE(outputSpy.last().at(1).toBool(), false);
    project.setActiveOutput(&b, true); // another item: the element is cleared first
    QVERIFY(project.activeElement.isNull());
    // The first signal came from setting the element, the second from clearing it here.
    QCOMPARE(elementSpy.count(), 2);

    // Null is accepted, and the change is announced as for a real sequence.
    project.setCaptureSequence(nullptr);
    QCOMPARE(captureSpy.count(), 1);
    project.emitImagesUpdated();
    QCOMPARE(imagesSpy.count(), 1);
}

QTEST_MAIN(TestZvObjectGrid)
#include "tst_zvobjectgrid.moc"
