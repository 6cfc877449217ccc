// The light table in a real project window with its controller and viewer: drags between
// rows, files dropped onto a cell, clicks shown in the viewer and thumbnails arriving.
#include "support/windowtesting.h"

#include "lighttabletesting.h"

#include "mainwindow/dlgobjectmainwindow.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "viewer/panel/zvobjectviewer.h"

#include <QMimeData>
#include <QScrollBar>
#include <QThread>

#include <memory>

namespace {

// Runs the light table dock inside a complete project window and checks it through real mouse,
// drop and thread events. gridWindow builds a window with a filled grid and an empty undo stack,
// lightTable finds the dock in it, and fileNames takes the order of the images as a list that can
// be compared before and after. Each test works on its own window, sends input to the view or its
// viewport, then reads the result from the shared project and the controller's undo stack. The
// window must be exposed before cell positions are used for input.
struct WindowDeleter
{
    void operator()(DlgObjectMainWindow *w) const { delete w; }
};
using WindowPtr = std::unique_ptr<DlgObjectMainWindow, WindowDeleter>;

// A shown window whose grid holds one file name and thumbnail in each of the first `filled` cells.
WindowPtr gridWindow(int columns, int rows, int filled, const QString &folder)
{
    // The returned pointer owns the window, and the window is there before its project is filled,
    // since the project is taken from it.
    WindowPtr w(new DlgObjectMainWindow);
    const ZvObjectProjectSPtr project = w->objectProject();
    project->init(columns, rows, 1, 1);
    project->updateToConfig();
    for (int i = 0; i < filled; ++i) {
        // Names are padded to three digits, so image 7 is img007.jpg. No such file is written
        // here; the tests work from names and thumbnails.
        project->images[i]->fileName = folder + QStringLiteral("/img%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QImage picture(256, 192, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
        project->images[i]->thumbnail = picture;
    }
    emit project->inputModified(false);
    // The viewer takes the grid's size as after an undo step.
    w->viewer()->undoRedo();
    // Emptied last, so that a test can expect exactly one entry after one user action.
    w->controller()->clearUndoStack();
    w->resize(1600, 1000);
    w->show();
    return w;
}

// Gives null when the dock is missing or of another type, as qobject_cast passes null through.
DockWidgetLightTable *lightTable(DlgObjectMainWindow &w)
{
    return qobject_cast<DockWidgetLightTable *>(w.dock(QStringLiteral("lighttable")));
}

// The order follows project->images, where a cell's index is row * columns + column. Cells without
// a file give an empty string, so the length stays the size of the grid.
QStringList fileNames(const ZvObjectProjectSPtr &project)
{
    QStringList names;
    for (const ZvObjectImageSPtr &image : std::as_const(project->images))
        names << image->fileName;
    return names;
}

} // namespace

class TestLightTableWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragBetweenRowsOfFullGridKeepsEveryImage();
    void filesDroppedOnCell();
    void clickShowsImageInViewer();
    void arrivingThumbnailsRepaintTheirCells();

private:
    // Held for the whole run, while m_dir is replaced before each test, which removes the folder
    // of the previous one.
    std::unique_ptr<TestSettingsScope> m_scope;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLightTableWindow::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
}

void TestLightTableWindow::init()
{
    QSettings().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    zvSetGeneralSetting(QStringLiteral("template/dir"), m_dir->filePath(QStringLiteral("templates")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("templates")));
    // Pins the modifiers to none, so that a key held on the machine cannot change a click; cleanup
    // passes nullopt to end this.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
}

void TestLightTableWindow::cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

void TestLightTableWindow::dragBetweenRowsOfFullGridKeepsEveryImage()
{
    Seam seam;
    WindowPtr w = gridWindow(10, 2, 20, m_dir->path());
    DockWidgetLightTable *dock = lightTable(*w);
    QVERIFY(dock);
    QVERIFY(QTest::qWaitForWindowExposed(dock->window()));
    const ZvObjectProjectSPtr project = w->objectProject();
    const QStringList before = fileNames(project);
    ImagesThumbnailView *view = dock->view();
    // A run of three in row 0, dragged onto the front of the fourth cell of row 1.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRectOfIndex(2).center());
    // Shift extends the selection from cell 2 to cell 4, which gives cells 2, 3 and 4.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, view->cellRectOfIndex(4).center());
    QCOMPARE(project->selectedImages().size(), 3);
    const QPoint from = view->cellRectOfIndex(2).center();
    // With ten columns, index 13 is row 1, column 3. The point lies 30 pixels from the cell's left
    // edge, for a drop in front of it.
    const QPoint onto = view->cellRectOfIndex(13).topLeft() + QPoint(30, 70);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, onto);
    QTest::mouseRelease(view, Qt::LeftButton, {}, onto);

    QUndoStack *stack = w->controller()->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Rearrange Input Images"));
    QStringList after = fileNames(project);
    QCOMPARE(after.size(), 20);
    QStringList sortedAfter = after;
    QStringList sortedBefore = before;
    // Sorted copies compare the names regardless of order, so a lost or doubled image shows up
    // even though the order has changed.
    sortedAfter.sort();
    sortedBefore.sort();
    QCOMPARE(sortedAfter, sortedBefore);
    QVERIFY(after != before);
    // The run stays together, in its order, in row 1.
    const int first = after.indexOf(before[2]);
    // Row 1 begins at index 10, so a smaller index would mean the run had stayed in row 0.
    QVERIFY(first >= 10);
    QCOMPARE(after.mid(first, 3), before.mid(2, 3));
    // One undo step has to restore the complete order, not just the three images dragged.
    stack->undo();
    QCOMPARE(fileNames(project), before);
}

void TestLightTableWindow::filesDroppedOnCell()
{
    Seam seam;
    WindowPtr w = gridWindow(10, 2, 6, m_dir->path());
    DockWidgetLightTable *dock = lightTable(*w);
    QVERIFY(QTest::qWaitForWindowExposed(dock->window()));
    QList<QUrl> urls;
    QStringList files;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The URLs are listed from drop_4 down to drop_0 while prepend keeps files ascending. The
    // cells must therefore be filled in name order, not in the order of the dropped list.
    for (int i = 4; i >= 0; --i) {
        const QString file = m_dir->filePath(QStringLiteral("drop_%1.jpg").arg(i));
        QVERIFY(picture.save(file, "JPEG"));
        urls << QUrl::fromLocalFile(file);
        files.prepend(file);
    }
    QMimeData data;
    data.setUrls(urls);
    QWidget *viewport = dock->scrollArea()->viewport();
    // The events go to the viewport, so the cell's centre is mapped from the view into viewport
    // coordinates, which differ once the area is scrolled.
    const QPoint pos = dock->view()->mapTo(viewport, dock->view()->cellRectOfIndex(3).center());
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);

    const ZvObjectProjectSPtr project = w->objectProject();
    QUndoStack *stack = w->controller()->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Insert Input Images"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(project->image(3 + i)->fileName, files.at(i));
    // The image that stood in cell 3 makes room for five files and moves to cell 3 + 5 = 8.
    QCOMPARE(QFileInfo(project->image(8)->fileName).fileName(), QStringLiteral("img003.jpg"));
}

void TestLightTableWindow::clickShowsImageInViewer()
{
    Seam seam;
    WindowPtr w = gridWindow(10, 2, 20, m_dir->path());
    DockWidgetLightTable *dock = lightTable(*w);
    QVERIFY(QTest::qWaitForWindowExposed(dock->window()));
    const ZvObjectProjectSPtr project = w->objectProject();
    // An image selected beforehand shows that a plain click replaces the selection rather than
    // adding to it.
    project->images[5]->selected = true;
    QTest::mouseClick(dock->view(), Qt::LeftButton, {}, dock->view()->cellRectOfIndex(14).center());
    // Index 14 in a grid of ten columns is row 1, column 4.
    QCOMPARE(project->currentColumn, 4);
    QCOMPARE(project->currentRow, 1);
    QCOMPARE(project->selectedImages(), ZvObjectImages({ project->images[14] }));
    // Select All and Deselect reach every image.
    dock->slotSelectAll();
    QCOMPARE(project->selectedImages().size(), 20);
    dock->slotDeselect();
    QVERIFY(project->selectedImages().isEmpty());
    // Clicking and selecting must leave no undo step.
    QCOMPARE(w->controller()->undoStack()->count(), 0);
}

void TestLightTableWindow::arrivingThumbnailsRepaintTheirCells()
{
    Seam seam;
    WindowPtr w = gridWindow(50, 10, 500, m_dir->path());
    DockWidgetLightTable *dock = lightTable(*w);
    QVERIFY(QTest::qWaitForWindowExposed(dock->window()));
    // Lets the paints of the first showing finish before the recorder starts counting.
    QCoreApplication::processEvents();
    const ZvObjectProjectSPtr project = w->objectProject();
    ImagesThumbnailView *view = dock->view();
    PaintRecorder paints(view);
    QRegion arrived;
    // Ten batches of fifty, each from a worker as the thumbnail pool sends them.
    for (int batch = 0; batch < 10; ++batch) {
        QList<ZvObjectImageSPtr> images;
        for (int i = batch * 50; i < batch * 50 + 50; ++i) {
            images << project->images[i];
            arrived += view->cellRectOfIndex(i);
        }
        // The list and the project are captured by value, so the shared pointers keep both alive
        // while the worker runs.
        QThread *worker = QThread::create([images, project] {
            for (const ZvObjectImageSPtr &image : images) {
                {
                    std::lock_guard<std::mutex> lock(image->dataMutex);
                    QImage picture(256, 192, QImage::Format_RGB32);
                    picture.fill(Qt::white);
                    image->thumbnail = picture;
                }
                // Sent after the lock's scope has ended, so that a receiver called directly in
                // this thread can take the mutex itself.
                emit image->newThumbnail();
                emit project->imagesUpdated();
            }
        });
        worker->start();
        // The GUI thread blocks here, so signals queued to it pile up until the events are
        // processed below, fifty images at a time.
        QVERIFY(worker->wait(10000));
        delete worker;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Ten batches allow two paints each. One paint per thumbnail would come to 500.
    QVERIFY2(paints.count <= 20, qPrintable(QString::number(paints.count)));
    QVERIFY(paints.count > 0);
    // Whatever was painted must lie within the cells whose thumbnails arrived.
    QVERIFY((paints.painted - arrived).isEmpty());
    // The cells show the new thumbnails.
    const QImage picture = view->grab(view->cellRectOfIndex(0)).toImage();
    // The mask drops the alpha byte, leaving only the colour to be compared with white.
    QCOMPARE(picture.pixel(70, 70) & 0xffffff, 0xffffffu);
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    // Set before the test object runs, so the global is there when the first window is built.
    zvApp = &app;
    TestLightTableWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lighttablewindow.moc"
