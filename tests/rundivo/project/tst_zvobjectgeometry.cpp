// The crop rectangle, the offsets and the dewobble ellipse of a project, and
// the image size the rest of the application works with.
#include "support/pipelinetesting.h"

#include "project/processing/zvobjectgeometry.h"

#include <QtTest>

// Checks the geometry a project derives from its configuration: dewobble offsets per column, the
// crop rectangle moved by those offsets, and the image size with or without the crop. Most tests
// build a small project, write crop or transform values into its config and compare the project's
// answers with hand-computed points and rectangles; one part calls the ellipse function directly.
// The config set-up in the first slot runs before the rest, and otherwise each test works on
// projects of its own. Mind the index order: the offset getters take row before column, while
// getImageRect() takes column before row.
class TestZvObjectGeometry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dewobble_data();
    void dewobble();
    void dewobbleDegenerateKeepsRowOffset();
    void imageRect();
    void transformationsOff();
    void cropRect();
    void imageSize();
    void imageSizeWithoutConfig();

private:
    QScopedPointer<ProjectTestScope> m_scope;
};

// Qt Test runs this slot once, before the other tests. The scope is kept in a member so that it
// outlives this function and covers them too.
void TestZvObjectGeometry::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestZvObjectGeometry::dewobble_data()
{
    QTest::addColumn<QPoint>("major");
    QTest::addColumn<QPoint>("minor");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QPoint>>("offsets"); // one per column

    // The expected points follow major * cos(theta) + minor * sin(theta), with theta = 360 *
    // (column - anchor) / columns. With four columns that gives major, minor, -major, -minor,
    // starting at the anchor.
    QTest::newRow("ellipse") << QPoint(10, 0) << QPoint(0, 5) << 0 << 4
                             << QList<QPoint>{ { 10, 0 }, { 0, 5 }, { -10, 0 }, { 0, -5 } };
    // Flipping the sign of the minor offset reverses the direction of travel: columns 1 and 3 swap
    // their values, columns 0 and 2 keep theirs.
    QTest::newRow("ellipse mirrored") << QPoint(10, 0) << QPoint(0, -5) << 0 << 4
                                      << QList<QPoint>{ { 10, 0 }, { 0, -5 }, { -10, 0 }, { 0, 5 } };
    // B is 0: a line along x with A = sqrt(125).
    QTest::newRow("line") << QPoint(10, 0) << QPoint(5, 0) << 0 << 4
                          << QList<QPoint>{ { 10, 0 }, { 5, 0 }, { -10, 0 }, { -5, 0 } };
    // Anchor 3 of 4: column 1 lies half a turn on (theta = 180).
    QTest::newRow("anchor wraps") << QPoint(10, 0) << QPoint(0, 5) << 3 << 4
                                  << QList<QPoint>{ { 0, 5 }, { -10, 0 }, { 0, -5 }, { 10, 0 } };
    // Perpendicular offsets of equal length, here with the major one along y, so neither axis may
    // be assumed to belong to x.
    QTest::newRow("circle") << QPoint(0, 8) << QPoint(8, 0) << 0 << 4
                            << QList<QPoint>{ { 0, 8 }, { 8, 0 }, { 0, -8 }, { -8, 0 } };
    // One zero offset switches the whole ellipse off. The plain sum would still give (0, 5) in
    // column 1, but (0, 0) is expected in every column.
    QTest::newRow("major zero") << QPoint(0, 0) << QPoint(0, 5) << 0 << 4
                                << QList<QPoint>{ { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };
    QTest::newRow("minor zero") << QPoint(10, 0) << QPoint(0, 0) << 0 << 4
                                << QList<QPoint>{ { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };
}

void TestZvObjectGeometry::dewobble()
{
    QFETCH(QPoint, major);
    QFETCH(QPoint, minor);
    QFETCH(int, anchor);
    QFETCH(int, columns);
    QFETCH(QList<QPoint>, offsets);

    const auto project = newTestProject(columns, 1, 1);
    RdvConfigObjectTransform *transform = project->config->imageProcessing->transform;
    RdvConfigObjectTransformDewobble *entry = transform->addNewDewobbleTransform(0, 0);
    entry->setAnchorImage(anchor);
    entry->setMajorOffX(major.x());
    entry->setMajorOffY(major.y());
    entry->setMinorOffX(minor.x());
    entry->setMinorOffY(minor.y());
    for (int column = 0; column < columns; ++column) {
        // Start values that no row expects, so a call that leaves its outputs unwritten fails,
        // also in the rows that expect zero.
        int x = 99;
        int y = 99;
        // The transform is not enabled in this test: this getter reports the ellipse regardless of
        // that switch.
        project->getDewobbleOffset(x, y, 0, column, 0);
        QCOMPARE(QPoint(x, y), offsets[column]);
    }
    // The line case's semi-axis: the column a quarter turn on gets the minor offset.
    if (QByteArray(QTest::currentDataTag()) == "line") {
        // Calls the ellipse function without a project; its two numbers are the steps from the
        // anchor and the column count, so 1 of 4 is a quarter turn.
        ZvObjectGeometry::Dewobble d;
        d.majorX = 10;
        d.minorX = 5;
        int x = 0;
        int y = 0;
        ZvObjectGeometry::dewobbleOffset(d, 1, 4, x, y);
        QCOMPARE(QPoint(x, y), QPoint(5, 0));
        // g = atan2(5, 10) is about 26.6 degrees, so x = 11.18 * cos(108.4), about -3.54, which
        // rounds to -4.
        ZvObjectGeometry::dewobbleOffset(d, 3, 8, x, y); // 135 degrees: A cos(135 - g)
        QCOMPARE(x, int(std::round(std::sqrt(125.0) * std::cos(3 * M_PI / 4 - std::atan2(5.0, 10.0)))));
    }
}

// A zero major offset cancels the ellipse only; the row offset stored in the same entry must still
// be applied.
void TestZvObjectGeometry::dewobbleDegenerateKeepsRowOffset()
{
    const auto project = newTestProject(4, 2, 1);
    RdvConfigObjectTransform *transform = project->config->imageProcessing->transform;
    transform->setEnable(true);
    // The entry belongs to row 1, the second of the two rows.
    RdvConfigObjectTransformDewobble *entry = transform->addNewDewobbleTransform(1, 0);
    entry->setMajorOffX(0);
    entry->setMajorOffY(0);
    entry->setMinorOffX(0);
    entry->setMinorOffY(5);
    entry->setRowOffX(7);
    entry->setRowOffY(-2);
    int x = 0;
    int y = 0;
    project->getCombinedOffsets(x, y, 1, 2, 0);
    QCOMPARE(QPoint(x, y), QPoint(7, -2));
    project->getDewobbleRowOffset(x, y, 1, 2, 0);
    QCOMPARE(QPoint(x, y), QPoint(7, -2));
    project->getCombinedOffsets(x, y, 0, 2, 0); // row 0 has no entry
    QCOMPARE(QPoint(x, y), QPoint(0, 0));
    auto image = QSharedPointer<ZvImage>::create(400, 300, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    // No crop is enabled, so the rectangle is the full 400 x 300 picture moved by the row offset.
    QCOMPARE(project->getImageRect(image, 2, 1, 0), QRect(7, -2, 400, 300));
}

void TestZvObjectGeometry::imageRect()
{
    const auto project = newTestProject(4, 1, 1);
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    p->crop->setEnable(true);
    p->crop->setXpos(100);
    p->crop->setYpos(50);
    p->crop->setWidth(800);
    p->crop->setHeight(600);
    p->transform->setEnable(true);
    // Row 0, column 2: only that picture moves, so column 1 below keeps the plain crop position.
    RdvConfigObjectTransformIndividual *own = p->transform->addNewIndividualTransform(0, 2, 0);
    own->setOffX(5);
    own->setOffY(-3);
    auto image = QSharedPointer<ZvImage>::create(4000, 3000, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    QCOMPARE(project->getImageRect(image, 2, 0, 0), QRect(105, 47, 800, 600));
    QCOMPARE(project->getImageRect(image, 1, 0, 0), QRect(100, 50, 800, 600));

    // Individual offset and dewobble add up, and the combined offset is the same movement.
    RdvConfigObjectTransformDewobble *entry = p->transform->addNewDewobbleTransform(0, 0);
    // Column 2 is half a turn from the anchor in a grid of four, so the ellipse adds (-10, 0) and
    // the minor offset plays no part.
    entry->setMajorOffX(10);
    entry->setMinorOffY(5);
    entry->setRowOffX(1);
    entry->setRowOffY(2);
    QCOMPARE(project->getImageRect(image, 2, 0, 0), QRect(100 + 5 - 10 + 1, 50 - 3 + 0 + 2, 800, 600));
    int x = 0;
    int y = 0;
    project->getCombinedOffsets(x, y, 0, 2, 0);
    QCOMPARE(QPoint(x, y), QPoint(-4, -1));
}

// With the transform left disabled, the image rectangle and the combined offset ignore the
// entries, while the two dewobble getters still return the configured values.
void TestZvObjectGeometry::transformationsOff()
{
    const auto project = newTestProject(4, 1, 1);
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    p->crop->setEnable(true);
    p->crop->setXpos(100);
    p->crop->setYpos(50);
    p->crop->setWidth(800);
    p->crop->setHeight(600);
    p->transform->addNewIndividualTransform(0, 2, 0)->setOffX(5);
    RdvConfigObjectTransformDewobble *entry = p->transform->addNewDewobbleTransform(0, 0);
    entry->setMajorOffX(10);
    entry->setMinorOffY(5);
    entry->setRowOffX(3);
    auto image = QSharedPointer<ZvImage>::create(4000, 3000, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    QCOMPARE(project->getImageRect(image, 2, 0, 0), QRect(100, 50, 800, 600));
    // Non-zero start values show that the disabled case writes zeros rather than leaving the
    // outputs alone.
    int x = 1;
    int y = 1;
    project->getCombinedOffsets(x, y, 0, 2, 0);
    QCOMPARE(QPoint(x, y), QPoint(0, 0));
    project->getDewobbleOffset(x, y, 0, 2, 0);
    QCOMPARE(QPoint(x, y), QPoint(-10, 0));
    project->getDewobbleRowOffset(x, y, 0, 2, 0);
    QCOMPARE(QPoint(x, y), QPoint(3, 0));
}

void TestZvObjectGeometry::cropRect()
{
    const auto project = newTestProject();
    auto image = QSharedPointer<ZvImage>::create(4000, 3000, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    QCOMPARE(project->getCropRect(image), QRect(0, 0, 4000, 3000));
    // No image and nothing recorded: the size (-1, -1).
    QCOMPARE(project->getCropRect({}), QRect(0, 0, -1, -1));
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setXpos(10);
    crop->setYpos(20);
    crop->setWidth(30);
    crop->setHeight(40);
    // The configured rectangle is returned even while the crop is disabled; getCropRect() uses it
    // only once the crop is enabled, and then needs no image.
    QCOMPARE(project->getCropConfigRect(), QRect(10, 20, 30, 40));
    QCOMPARE(project->getCropRect(image), QRect(0, 0, 4000, 3000));
    crop->setEnable(true);
    QCOMPARE(project->getCropRect(image), QRect(10, 20, 30, 40));
    QCOMPARE(project->getCropRect({}), QRect(10, 20, 30, 40));
}

void TestZvObjectGeometry::imageSize()
{
    // Declared before the projects, so the directory is removed only after they are destroyed.
    QTemporaryDir dir;
    const auto project = newTestProject(2, 1, 1);
    QCOMPARE(project->imageSize(false), QSize(-1, -1)); // an empty cell
    addTestImage(*project, 0, dir.filePath(QStringLiteral("a.png")), testPicture(120, 80));
    // Not recorded yet: the known size is none, reading nothing; the file's header gives it on
    // the spot and it is recorded, with no thumbnail rendered.
    QCOMPARE(project->knownImageSize(false), QSize(-1, -1));
    QCOMPARE(project->imageSize(false), QSize(120, 80));
    QCOMPARE(project->knownImageSize(false), QSize(120, 80));
    QVERIFY(project->images[0]->thumbnailImage().isNull());
    // Still 0: finding the size did not go through the thumbnail.
    QCOMPARE(project->images[0]->thumbnailTime.load(), 0);
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(true);
    crop->setWidth(50);
    crop->setHeight(40);
    // With true the enabled crop decides the size; with false the picture's own 120 x 80 is
    // returned.
    QCOMPARE(project->imageSize(true), QSize(50, 40));
    QCOMPARE(project->imageSize(false), QSize(120, 80));

    // A recorded width of exactly 10 is no size, and the image is not loaded again.
    crop->setEnable(false);
    const qint64 before = project->images[0]->thumbnailTime.load();
    {
        // The block releases the mutex before imageSize() runs; std::mutex is not recursive, so a
        // callee locking it again on this thread would hang.
        std::lock_guard<std::mutex> lock(project->images[0]->dataMutex);
        project->images[0]->imageSize = QSize(10, 10);
    }
    QCOMPARE(project->imageSize(false), QSize(-1, -1));
    QCOMPARE(project->images[0]->thumbnailTime.load(), before);

    // A quarter turn turns the size as the thumbnail would record it.
    const auto turned = newTestProject(1, 1, 1);
    addTestImage(*turned, 0, dir.filePath(QStringLiteral("b.jpg")), testPicture(120, 80));
    turned->config->imageProcessing->crop->setEnable(true);
    turned->config->imageProcessing->crop->setOrientation(90);
    // The orientation counts even with false, which leaves out only the cut: 120 x 80 becomes 80 x
    // 120.
    QCOMPARE(turned->imageSize(false), QSize(80, 120));
    turned->images[0]->loadThumbnail({});
    QCOMPARE(turned->images[0]->recordedSize(), QSize(80, 120));
}

// A default-constructed project has a null config. Sizes then come back as (-1, -1), and the image
// rectangle is the whole picture without any offset.
void TestZvObjectGeometry::imageSizeWithoutConfig()
{
    ZvObjectProject project;
    QVERIFY(!project.config);
    QCOMPARE(project.imageSize(true), QSize(-1, -1));
    QCOMPARE(project.imageSize(false), QSize(-1, -1));
    auto image = QSharedPointer<ZvImage>::create(64, 48, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    QCOMPARE(project.getImageRect(image, 0, 0, 0), QRect(0, 0, 64, 48));
}

QTEST_MAIN(TestZvObjectGeometry)
#include "tst_zvobjectgeometry.moc"
