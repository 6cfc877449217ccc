/*
 * Drives a dock of progress rows through its public calls and checks the labels, bars and
 * visibility that result. Row setters only store values; the widgets change when tick(&dock) runs,
 * so most checks follow the pattern set, tick, compare. The dock's currentLevel decides which row
 * getProgress() and getSubProgress() hand out. Rows are shared pointers and may outlive the dock,
 * so they are also used after it is gone.
 */
#include "support/modalrecorder.h"

#include "commonwidgets/zvprogressdockwidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Asks isHidden(), not isVisible(), because a child of a dock that was never shown is not visible
// even when nobody hid it.
bool rowShown(const QSharedPointer<ZvProgressDockWidgetSub> &row)
{
    return !row->progressBar()->isHidden() && !row->labelWidget()->isHidden();
}
} // namespace

class TestZvProgressDockWidget : public QObject
{
    Q_OBJECT
private slots:
    void newDock()
    {
        QMainWindow window;
        auto *dock = new ZvProgressDockWidget(&window);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        QCOMPARE(dock->windowTitle(), QString("Progress"));
        for (int i = 0; i < ZvProgressDockWidget::RowCount; ++i) {
            QCOMPARE(dock->row(i)->labelWidget()->text(), QString("-"));
            QCOMPARE(dock->row(i)->progressBar()->value(), 0);
            QCOMPARE(rowShown(dock->row(i)), i == 0);
        }
        dock->hide();
        tick(dock);
        // isVisible() needs every ancestor shown, so the window must be shown before the dock can
        // be checked.
        window.show();
        QVERIFY(dock->isVisible()); // the first tick shows it

        QCOMPARE(dock->getProgress(), dock->row(0).staticCast<ZvProgress>());
        // There is no row to give at this level, and the answer is a null pointer that callers
        // have to test for.
        dock->currentLevel = 5;
        QVERIFY(dock->getProgress().isNull());
    }

    void rowsDrawnByTickWhenChanged()
    {
        ZvProgressDockWidget dock;
        auto row = dock.row(0);
        row->setFactor(2);
        row->setMaximum(10);
        row->setOffset(3);
        row->setValue(4);
        row->setHeader("Export");
        row->setLabel("page 2");
        QCOMPARE(row->progressBar()->maximum(), 100);
        // Must be registered before the tick that prints it; the test also fails if the message
        // never comes.
        QTest::ignoreMessage(QtDebugMsg, "Progress: Export</br>page 2");
        tick(&dock);
        // The factor scales the maximum only: 10 * 2 = 20, while the value is offset plus value, 3
        // + 4 = 7.
        QCOMPARE(row->progressBar()->maximum(), 20);
        QCOMPARE(row->progressBar()->value(), 7);
        QCOMPARE(row->labelWidget()->text(), QString("Export</br>page 2"));

        // Changed behind the row's back: with no setter called since the last tick, the next one
        // must not redraw, so the 1 survives.
        row->progressBar()->setValue(1);
        tick(&dock);
        QCOMPARE(row->progressBar()->value(), 1);

        // Without a header the separator goes too, leaving the bare label.
        row->setHeader(QString());
        row->setLabel("page 3");
        QTest::ignoreMessage(QtDebugMsg, "Progress: page 3");
        tick(&dock);
        QCOMPARE(row->labelWidget()->text(), QString("page 3"));
    }

    void longLabelElided()
    {
        ZvProgressDockWidget dock;
        dock.resize(250, 400);
        dock.show();
        // Forces the layout to run now, so that the label has its real width when the tick
        // shortens the text.
        dock.widget()->layout()->activate();
        auto row = dock.row(0);
        const QString longText = QString("generating skin image ").repeated(10);
        row->setLabel(longText);
        // The debug message carries the full text; only the label is cut, ending in an ellipsis
        // character.
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Progress: " + longText));
        tick(&dock);
        QVERIFY(row->labelWidget()->text().endsWith(QChar(0x2026)));
        QCOMPARE(row->labelWidget()->toolTip(), longText);
    }

    void nestedRows()
    {
        ZvProgressDockWidget dock;
        QCOMPARE(dock.row(0)->getSubProgress(), dock.row(1).staticCast<ZvProgress>());
        QCOMPARE(dock.row(1)->getSubProgress(), dock.row(2).staticCast<ZvProgress>());
        QVERIFY(dock.row(4)->getSubProgress().isNull());
        dock.currentLevel = 4;
        QVERIFY(dock.row(0)->getSubProgress().isNull());
        // The results fit own index + currentLevel + 1: row 0 at level 2 gives row 3, and at level
        // 4 it would need row 5, hence null.
        dock.currentLevel = 2;
        QCOMPARE(dock.row(0)->getSubProgress(), dock.row(3).staticCast<ZvProgress>());

        auto nested = dock.row(1);
        nested->setValue(9);
        nested->start();
        QVERIFY(rowShown(nested));
        QCOMPARE(nested->value(), 0);
        // The row's own isVisible() is separate from its widgets' hidden state and stays false
        // here.
        QVERIFY(!nested->isVisible());
        nested->stop();
        QVERIFY(!rowShown(nested));
        // Unlike a nested row, the first row keeps its widgets on display after stop().
        dock.row(0)->stop();
        QVERIFY(rowShown(dock.row(0)));
    }

    void neverRunsEventLoop()
    {
        ZvProgressDockWidget dock;
        int ran = 0;
        // A queued call runs only when an event loop does, so the counter reveals whether start()
        // or setValue() spun one.
        QMetaObject::invokeMethod(
            this, [&] { ++ran; }, Qt::QueuedConnection);
        dock.row(0)->start();
        QThread::msleep(130);
        dock.row(0)->setValue(1);
        QCOMPARE(ran, 0);
        // Shows that the call was pending all along, so the 0 above was not just a lost call.
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
    }

    void cancelAndErrors()
    {
        // Outlives the dock, so a box raised during or after its destruction would still be
        // counted.
        ModalRecorder modal;
        auto dock = std::make_unique<ZvProgressDockWidget>();
        dock->buttonBox()->button(QDialogButtonBox::Cancel)->click();
        for (int i = 0; i < ZvProgressDockWidget::RowCount; ++i)
            QVERIFY(dock->row(i)->canceled());

        dock->row(2)->reportError("upload failed");
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text, QString("upload failed"));
        QCOMPARE(modal.boxes.first().icon, QMessageBox::Warning);
        QCOMPARE(modal.boxes.first().parent, static_cast<QObject *>(dock.get()));

        // Keeps one row alive past the dock; every call on it must then work without widgets, and
        // reportError() must open no second box.
        QSharedPointer<ZvProgress> held = dock->row(1);
        dock.reset();
        QVERIFY(held->canceled());
        held->setCanceled(false);
        held->reportError("nobody listens");
        held->setValue(2);
        held->start();
        held->stop();
        QVERIFY(held->getSubProgress().isNull());
        QCOMPARE(modal.boxes.size(), 1);
    }
};

QTEST_MAIN(TestZvProgressDockWidget)
#include "tst_zvprogressdockwidget.moc"
