// The turntable view, read from its pixels: the empty grid with the table marker, the rings of a
// 36 x 3 grid, the colours of taken, next, pending and inner dots in both themes, the progress
// text, and the redraw on a grid change.
#include "capture/widgets/zvturntableview2.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablesequence.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/model/zvobjectproject.h"
#include "support/apptesting.h"
#include "system/zvgeneralsettings.h"

#include <QFont>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

const QColor taken(0, 255, 0);
const QColor takenInRow(115, 179, 51);
const QColor next(235, 89, 0);
const QColor grey(128, 128, 128);

// The pixel under a grid dot, at the centre the view computes for it.
QPoint dotCentre(int column, int columns, double radius)
{
    const double angle = column * 2 * M_PI / columns;
    return QPoint(int(std::lround(100 + std::sin(angle) * radius)), int(std::lround(100 - std::cos(angle) * radius)));
}

// Within antialiasing of the colour.
bool nearly(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 16 && qAbs(a.green() - b.green()) <= 16 && qAbs(a.blue() - b.blue()) <= 16;
}

double ring(int row, int rows) { return ((rows - row) * 0.5 / rows + 0.5) * 0.9 * 100; }

} // namespace

class TestZvTurnTableView2 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyGrid_data();
    void emptyGrid();
    void runColours_data();
    void runColours();
    void progress_data();
    void progress();
    void progressTextDrawn();
    void gridChangeRedraws();

private:
    void make(int columns, int rows, int states = 1, bool dark = true);
    // Puts a run into the project with the image and table cursors given; grab() runs no event,
    // so the state's action never starts.
    void run(ZvTurntableSequence::States state, int column, int row, int imageState, int tableColumn, int tableRow);
    QImage picture() const { return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QColor at(const QImage &image, QPoint point) const { return image.pixelColor(point); }

    std::unique_ptr<TestSettingsScope> m_settings;
    QSharedPointer<ZvObjectProjectController> m_controller;
    std::unique_ptr<ZvTurntableControl> m_host;
    std::unique_ptr<ZvTurntableSequence> m_sequence;
    std::unique_ptr<ZvTurnTableView2> m_view;
};

void TestZvTurnTableView2::init() { m_settings = std::make_unique<TestSettingsScope>(); }

void TestZvTurnTableView2::cleanup()
{
    m_view.reset();
    if (m_controller)
        m_controller->project()->captureSequence = nullptr;
    m_sequence.reset();
    m_host.reset();
    m_controller.reset();
    m_settings.reset();
}

void TestZvTurnTableView2::make(int columns, int rows, int states, bool dark)
{
    zvSetGeneralSetting(QStringLiteral("darktheme"), dark);
    m_controller.reset(new ZvObjectProjectController);
    m_controller->project()->init(columns, rows, states, 1);
    m_view = std::make_unique<ZvTurnTableView2>(m_controller->project());
    QCOMPARE(m_view->size(), QSize(200, 200));
}

void TestZvTurnTableView2::run(ZvTurntableSequence::States state, int column, int row, int imageState, int tableColumn,
                               int tableRow)
{
    const ZvObjectProjectSPtr project = m_controller->project();
    m_host = std::make_unique<ZvTurntableControl>();
    m_host->tablePosition.setRange(*project);
    m_host->tablePosition.setPos(tableColumn, tableRow, 0);
    m_sequence = std::make_unique<ZvTurntableSequence>(m_controller, QList<ZvCameraControl *>{}, m_host.get());
    m_sequence->setRange(project->columns, project->rows, project->states);
    m_sequence->imagePosition.setPos(column, row, imageState);
    project->setCaptureSequence(m_sequence.get());
    m_sequence->stateChange(state);
}

void TestZvTurnTableView2::emptyGrid_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("rows");
    QTest::newRow("dark, 36 x 3") << true << 3;
    QTest::newRow("light, 36 x 3") << false << 3;
    QTest::newRow("dark, one row") << true << 1;
}

void TestZvTurnTableView2::emptyGrid()
{
    QFETCH(bool, dark);
    QFETCH(int, rows);
    make(36, rows, 1, dark);
    const QImage image = picture();
    const QColor inner = dark ? Qt::white : Qt::black;
    int dots = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 36; ++column) {
            const QPoint centre = dotCentre(column, 36, ring(row, rows));
            const QColor expected = row > 0 ? inner : column == 0 ? next : grey;
            QVERIFY2(at(image, centre) == expected,
                     qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
            ++dots;
        }
    }
    QCOMPARE(dots, 36 * rows);
    if (rows == 3) {
        QCOMPARE(ring(0, 3), 90.0);
        QCOMPARE(ring(1, 3), 75.0);
        QCOMPARE(ring(2, 3), 60.0);
    }
    // Between two dots of a ring nothing is drawn.
    const QColor background = at(image, QPoint(2, 2));
    const double half = 2 * M_PI / 72;
    QCOMPARE(
        at(image, QPoint(int(std::lround(100 + std::sin(half) * 90)), int(std::lround(100 - std::cos(half) * 90)))),
        background);
    // The table marker: grey around the next image's dot at the top of the outer ring.
    QCOMPARE(at(image, QPoint(100, 10)), next);
    // The marker shows as a ring one pixel wide, whose outer edge is antialiased.
    QVERIFY(nearly(at(image, QPoint(100, 14)), grey));
    QVERIFY(nearly(at(image, QPoint(100, 5)), grey));
    QVERIFY(!nearly(at(image, QPoint(100, 14)), background));
    QCOMPARE(at(image, QPoint(100, 18)), background);
    QCOMPARE(m_view->progressText(), QStringLiteral("0.0 %"));
}

void TestZvTurnTableView2::runColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("imageState");
    QTest::newRow("dark") << true << 0;
    QTest::newRow("light") << false << 0;
    QTest::newRow("dark, second state") << true << 1;
    QTest::newRow("light, second state") << false << 1;
}

void TestZvTurnTableView2::runColours()
{
    QFETCH(bool, dark);
    QFETCH(int, imageState);
    make(36, 3, 2, dark);
    run(ZvTurntableSequence::CapturePause, 5, 1, imageState, 20, 2);
    const QImage image = picture();
    const QColor inner = dark ? Qt::white : Qt::black;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 36; ++column) {
            QColor expected = inner;
            if (imageState > 0 || row == 0)
                expected = taken;
            else if (row == 1)
                expected = column < 5 ? takenInRow : column == 5 ? next : grey;
            const QPoint centre = dotCentre(column, 36, ring(row, 3));
            QVERIFY2(at(image, centre) == expected,
                     qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
        }
    }
    // The table marker follows the host's position: column 20 of the inner ring, bigger than a dot.
    const QPoint table = dotCentre(20, 36, ring(2, 3));
    QCOMPARE(at(image, table + QPoint(0, 3)), grey);
    QCOMPARE(at(image, table - QPoint(0, 4)), grey);
    QCOMPARE(at(image, table + QPoint(3, 0)), grey);
}

void TestZvTurnTableView2::progress_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("tableColumn");
    QTest::addColumn<QString>("text");

    // 36 x 3 = 108 positions for the table and 108 for the images: one percent is 2.16 steps.
    QTest::newRow("finished, anywhere") << int(ZvTurntableSequence::Finished) << 3 << 0 << 7 << "100.0 %";
    QTest::newRow("all images taken") << int(ZvTurntableSequence::Moving) << 0 << 3 << 10 << "54.6 %";
    QTest::newRow("mid-run") << int(ZvTurntableSequence::CapturePause) << 10 << 1 << 9 << "25.5 %";
    QTest::newRow("first image") << int(ZvTurntableSequence::Start) << 0 << 0 << 0 << "0.0 %";
    // A quick shoot whose table went round while no picture came: never below 0.
    QTest::newRow("table round, no image") << int(ZvTurntableSequence::Aborted) << 0 << 0 << 36 << "50.0 %";
}

void TestZvTurnTableView2::progress()
{
    QFETCH(int, state);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, tableColumn);
    make(36, 3);
    run(ZvTurntableSequence::States(state), column, row, 0, tableColumn, 0);
    QTEST(m_view->progressText(), "text");
}

void TestZvTurnTableView2::progressTextDrawn()
{
    for (const bool dark : { true, false }) {
        make(36, 3, 1, dark);
        run(ZvTurntableSequence::CapturePause, 10, 1, 0, 9, 0);
        const QImage image = picture();
        // The same text drawn by hand in the same font, centred on the same background.
        QImage reference(image.size(), QImage::Format_RGB32);
        reference.fill(at(image, QPoint(2, 2)));
        {
            QPainter painter(&reference);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.setFont(QFont(QStringLiteral("helvetica"), 16, QFont::Normal));
            painter.setPen(dark ? Qt::white : Qt::black);
            painter.drawText(QRect(0, 0, 200, 200), Qt::AlignCenter, QStringLiteral("25.5 %"));
        }
        const QRect middle(50, 85, 100, 30);
        QCOMPARE(image.copy(middle), reference.copy(middle));
        QVERIFY(image.copy(middle) != QImage(middle.size(), QImage::Format_RGB32));
        int inked = 0;
        const QColor ink = dark ? Qt::white : Qt::black;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                inked += image.pixelColor(x, y) == ink;
        QVERIFY(inked > 20);
        cleanup();
        init();
    }
}

void TestZvTurnTableView2::gridChangeRedraws()
{
    make(36, 3);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    const ZvObjectProjectSPtr project = m_controller->project();
    connect(project.get(), &ZvObjectProject::dimensionsChanged, m_view.get(), &ZvTurnTableView2::updateRowsColumns);
    project->init(12, 1, 1, 1);
    emit project->dimensionsChanged();
    const QImage image = picture();
    for (int column = 0; column < 12; ++column)
        QCOMPARE(at(image, dotCentre(column, 12, 90)), column == 0 ? next : grey);
    // The old inner rings are gone, and so are the outer ring's old in-between dots.
    const QColor background = at(image, QPoint(2, 2));
    QCOMPARE(at(image, dotCentre(1, 36, 90)), background);
    QCOMPARE(at(image, dotCentre(5, 36, 60)), background);
    QCOMPARE(m_view->progressText(), QStringLiteral("0.0 %"));
}

QTEST_MAIN(TestZvTurnTableView2)
#include "tst_zvturntableview2.moc"
