/*
 * Checks the synchronous progress dialog: a fixed set of nested rows that worker code updates
 * through shared progress objects. A setter stores its value at once, but the drawing waits for a
 * tick unless the last refresh is over about 100 ms old, which is why tests sleep a little longer
 * than that or call tick. Cancelling and collected errors are shared by all rows of a widget.
 * Timing checks that a slow machine could upset are skipped when too much time has passed.
 */
#include "support/modalrecorder.h"

#include "commonwidgets/zvprogressdialog.h"
#include "commonwidgets/zvprogresswidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <thread>

namespace {
// A single character, so chopping one from the end of a shortened label leaves the part of the
// text that was kept.
const QChar Ellipsis(0x2026);

// Asks for the row's own hidden state, so the answer does not depend on whether the window around
// it is shown.
bool rowShown(const QSharedPointer<ZvProgressWidgetSub> &row)
{
    return !row->progressBar()->isHidden() && !row->labelWidget()->isHidden();
}
} // namespace

class TestZvProgressDialog : public QObject
{
    Q_OBJECT
private slots:
    // The dialog shows itself on construction, with row 0 as the only row in sight. currentLevel
    // picks the row that getProgress returns; a level past the last row, such as 5, gives null and
    // is not moved back into range.
    void newDialog()
    {
        ZvProgressDialog dialog;
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QString("Progress"));
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        ZvProgressWidget *widget = dialog.widget;
        QVERIFY(widget);
        for (int i = 0; i < ZvProgressWidget::RowCount; ++i) {
            auto row = widget->row(i);
            QCOMPARE(row->labelWidget()->text(), QString("-"));
            QCOMPARE(row->progressBar()->value(), 0);
            QCOMPARE(row->progressBar()->maximum(), 100);
            QCOMPARE(rowShown(row), i == 0);
        }
        QVERIFY(!widget->row(5));
        QCOMPARE(dialog.getProgress(), widget->row(0).staticCast<ZvProgress>());
        widget->currentLevel = 2;
        QCOMPARE(dialog.getProgress(), widget->row(2).staticCast<ZvProgress>());
        widget->currentLevel = 5;
        QVERIFY(dialog.getProgress().isNull());
        QVERIFY(widget->getProgress().isNull());
    }

    // The modality is settled at construction from whether the parent is visible at that moment,
    // so the order of window.show() and the two dialogs matters.
    void windowModalOverVisibleParent()
    {
        QMainWindow window;
        ZvProgressDialog hiddenParent(&window);
        QCOMPARE(hiddenParent.windowModality(), Qt::ApplicationModal);
        window.show();
        ZvProgressDialog visibleParent(&window);
        QCOMPARE(visibleParent.windowModality(), Qt::WindowModal);
    }

    // A bare widget, unlike the dialog, stays out of sight until its first tick; true as the
    // second argument keeps it hidden even then.
    void widgetShownByFirstTick()
    {
        ZvProgressWidget shownLater;
        QVERIFY(!shownLater.isVisible());
        tick(&shownLater);
        QVERIFY(shownLater.isVisible());

        ZvProgressWidget stayHidden(nullptr, true);
        tick(&stayHidden);
        QVERIFY(!stayHidden.isVisible());
    }

    void barRunsToMaximumTimesFactor()
    {
        ZvProgressDialog dialog;
        auto row = dialog.widget->row(0);
        QProgressBar *bar = row->progressBar();
        // The bar runs to maximum times factor, 10 * 3 = 30, and stands at offset plus value, 5 +
        // 2 = 7. completed() is (2 / 10 + 5) / 3, about 1.73: the offset counts whole passes and
        // nothing caps the result at 1.
        row->setFactor(3);
        row->setMaximum(10);
        row->setOffset(5);
        row->setValue(2);
        tick(dialog.widget);
        QCOMPARE(bar->maximum(), 30);
        QCOMPARE(bar->value(), 7);
        QCOMPARE(row->completed(), (2.0 / 10 + 5) / 3);

        row->setFactor(4); // the factor alone leaves the bar
        QCOMPARE(bar->maximum(), 30);
        // Setting the same maximum again changes nothing, so the new factor shows only with a
        // different one: 20 * 4 = 80.
        row->setMaximum(10);
        QCOMPARE(bar->maximum(), 30);
        row->setMaximum(20);
        QCOMPARE(bar->maximum(), 80);
    }

    // Header and label are joined by a literal "</br>"; without a header the separator is left out
    // too.
    void rowText_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("header and label") << "Saving"
                                          << "tile 3"
                                          << "Saving</br>tile 3";
        QTest::newRow("label only") << ""
                                    << "tile 3"
                                    << "tile 3";
    }
    void rowText()
    {
        QFETCH(QString, header);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        ZvProgressDialog dialog;
        // Wide enough that no text is shortened, which would change the label and set a tooltip.
        dialog.resize(2000, dialog.height());
        auto row = dialog.widget->row(0);
        row->setHeader(header);
        row->setLabel(label);
        tick(dialog.widget);
        QCOMPARE(row->labelWidget()->text(), shown);
        QVERIFY(row->labelWidget()->toolTip().isEmpty());
    }

    void longLabelElidedWithTooltip()
    {
        ZvProgressDialog dialog;
        dialog.setFixedWidth(300);
        // Gives the label its final width before the tick, as the text is cut to the width the
        // label has when it is drawn.
        dialog.layout()->activate();
        auto row = dialog.widget->row(0);
        QLabel *label = row->labelWidget();
        QVERIFY(label->width() < 300);
        const QString longText = QString("Writing tile ").repeated(20) + "end";
        row->setLabel(longText);
        tick(dialog.widget);
        QVERIFY(label->text().endsWith(Ellipsis));
        QVERIFY(label->text().size() < longText.size());
        // What remains must be the start of the text, so the cut is at the end and the tooltip
        // carries all 263 characters.
        QVERIFY(longText.startsWith(label->text().chopped(1)));
        QCOMPARE(label->toolTip(), longText);
        // The shortened text must fit the label, give or take a pixel, or the label would ask the
        // layout for more room.
        QVERIFY(label->sizeHint().width() <= label->width() + 1);

        QThread::msleep(110); // past the refresh interval: redrawn at once
        row->setLabel("short");
        QCOMPARE(label->text(), QString("short"));
        QVERIFY(label->toolTip().isEmpty());
    }

    // Work on another thread reports its value; the bar changes only on the widget's thread,
    // at the next tick, even when the last redraw is long past.
    void valueFromAnotherThread()
    {
        ZvProgressDialog dialog;
        auto row = dialog.widget->row(0);
        QProgressBar *bar = row->progressBar();
        row->setValue(1);
        tick(dialog.widget);
        QCOMPARE(bar->value(), 1);
        QThread::msleep(110); // past the refresh interval: a change here would redraw at once
        bool drawnOffThread = false;
        // A direct connection runs the lambda on the thread that changed the bar, so
        // currentThread() tells who drew. A queued one would run on the bar's thread and never
        // notice.
        connect(
            bar, &QProgressBar::valueChanged, bar,
            [&drawnOffThread] { drawnOffThread |= QThread::currentThread() != qApp->thread(); }, Qt::DirectConnection);
        std::thread worker([row] { row->setValue(42); });
        // Joining first makes the plain bool and the row's value readable here without a race. The
        // value is already 42 while the bar still shows 1.
        worker.join();
        QVERIFY(!drawnOffThread);
        QCOMPARE(row->value(), 42);
        QCOMPARE(bar->value(), 1);
        tick(dialog.widget);
        QCOMPARE(bar->value(), 42);
        QVERIFY(!drawnOffThread);
    }

    void redrawOnlyFromTimerAndWhenChanged()
    {
        ZvProgressDialog dialog;
        auto row = dialog.widget->row(0);
        QProgressBar *bar = row->progressBar();

        row->setValue(5);
        QCOMPARE(bar->value(), 0);  // never refreshed: waits for the tick
        QElapsedTimer sinceRefresh; // started first: never reads short
        sinceRefresh.start();
        tick(dialog.widget);
        QCOMPARE(bar->value(), 5);

        // Marker values written behind the row's back: they survive a tick only if nothing is
        // redrawn.
        bar->setValue(42);
        row->labelWidget()->setText("untouched");
        tick(dialog.widget);
        QCOMPARE(bar->value(), 42); // nothing changed: no redraw
        QCOMPARE(row->labelWidget()->text(), QString("untouched"));

        row->setValue(6);
        if (sinceRefresh.elapsed() < 90)
            QCOMPARE(bar->value(), 42); // refreshed just now: waits for the tick
        tick(dialog.widget);
        QCOMPARE(bar->value(), 6);

        QThread::msleep(130);
        row->setValue(7); // last refresh long ago: redrawn at once
        QCOMPARE(bar->value(), 7);
        // markDirty forces a redraw although the value is still 7, so the tick replaces the 1
        // written into the bar.
        row->markDirty();
        bar->setValue(1);
        tick(dialog.widget);
        QCOMPARE(bar->value(), 7);
    }

    // Each post queues one call that counts itself, so ran rises only when something runs the
    // event loop. That way the test sees from outside whether a setter processed events.
    void eventLoopAtMostEvery100ms()
    {
        ZvProgressDialog dialog;
        auto row = dialog.widget->row(0);
        int ran = 0;
        auto post = [&] {
            QMetaObject::invokeMethod(
                this, [&] { ++ran; }, Qt::QueuedConnection);
        };

        post();
        // Started before the loop runs, so it never reads less than the
        // dialog's own clock: a slow machine skips the check, never fails it.
        QElapsedTimer sinceRun;
        sinceRun.start();
        row->start(); // runs the loop once
        QCOMPARE(ran, 1);
        post();
        row->setValue(1);
        if (sinceRun.elapsed() < 90)
            QCOMPARE(ran, 1);
        QThread::msleep(130);
        row->setValue(2);
        // Holds on a slow machine too: if setValue(1) already ran the loop, the count is 2 and
        // nothing more is queued.
        QCOMPARE(ran, 2);

        row->setProcessEvents(false);
        post();
        QThread::msleep(130);
        row->setValue(3);
        QCOMPARE(ran, 2);
        // Running the loop by hand shows that the call was still waiting and had not been lost.
        QCoreApplication::processEvents();
        QCOMPARE(ran, 3);

        // A row that was never started never runs the loop.
        auto nested = dialog.widget->row(1);
        post();
        QThread::msleep(130);
        nested->setValue(4);
        QCOMPARE(ran, 3);
        // Drains the last queued call, which refers to the local ran and must not run after this
        // function has returned.
        QCoreApplication::processEvents();
    }

    // There is one cancel state for the whole widget: the button sets it for every row, and
    // cancelling row 3 alone cancels the widget and row 0 as well.
    void cancelReachesEveryRow()
    {
        ZvProgressDialog dialog;
        ZvProgressWidget *widget = dialog.widget;
        for (int i = 0; i < ZvProgressWidget::RowCount; ++i)
            QVERIFY(!widget->row(i)->canceled());
        widget->buttonBox()->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(widget->canceled());
        for (int i = 0; i < ZvProgressWidget::RowCount; ++i)
            QVERIFY(widget->row(i)->canceled());

        ZvProgressDialog other;
        other.widget->row(3)->setCanceled(true);
        QVERIFY(other.widget->canceled());
        QVERIFY(other.widget->row(0)->canceled());
    }

    // Escape would normally close a QDialog. Here it only sets the cancel flag, and the dialog
    // stays until the running work notices and ends.
    void escapeCancelsAndKeepsDialog()
    {
        ZvProgressDialog dialog;
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.getProgress()->canceled());
        QVERIFY(dialog.isVisible());
    }

    // Covers both ways to cancel: the button is greyed out and Escape no longer sets the flag,
    // though it still does not close the dialog.
    void disableCancel()
    {
        ZvProgressDialog dialog;
        dialog.disableCancel();
        QVERIFY(!dialog.widget->buttonBox()->button(QDialogButtonBox::Cancel)->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.getProgress()->canceled());
        QVERIFY(dialog.isVisible());
    }

    // Worker code may hold a row longer than the dialog lives. Such a row reads as canceled and
    // cannot be reset, so a loop that polls canceled() stops. Its setters have no effect, so the
    // value stays 0, and errors open no box.
    void rowOutlivesWidget()
    {
        ModalRecorder modal;
        auto dialog = std::make_unique<ZvProgressDialog>();
        QSharedPointer<ZvProgress> row = dialog->getProgress();
        // Fetched while the widget is alive, since afterwards getSubProgress returns null.
        QSharedPointer<ZvProgress> nested = row->getSubProgress();
        dialog.reset();
        QVERIFY(row->canceled());
        row->setCanceled(false);
        QVERIFY(row->canceled());
        row->reportError("lost");
        QVERIFY(modal.boxes.isEmpty());
        row->closeAllSubProgress();
        row->setMaximum(5);
        row->setLabel("still here");
        row->setValue(3);
        row->start();
        row->stop();
        nested->stop();
        QVERIFY(row->getSubProgress().isNull());
        QCOMPARE(row->value(), 0);
    }

    void nestedRows()
    {
        ZvProgressDialog dialog;
        ZvProgressWidget *widget = dialog.widget;
        widget->row(1)->setProcessEvents(false);
        // Asking row 0 for a sub-progress hands out row 1 and turns its event processing back on,
        // so a setting left by an earlier user does not carry over.
        QSharedPointer<ZvProgress> nested = widget->row(0)->getSubProgress();
        QCOMPARE(nested, widget->row(1).staticCast<ZvProgress>());
        QVERIFY(nested->processEvents());
        QVERIFY(!rowShown(widget->row(1))); // shown only when its operation starts it
        QVERIFY(widget->row(4)->getSubProgress().isNull());

        for (int i = 1; i < ZvProgressWidget::RowCount; ++i)
            widget->row(i)->start();
        for (int i = 0; i < ZvProgressWidget::RowCount; ++i)
            QVERIFY(rowShown(widget->row(i)));
        QVERIFY(!widget->row(2)->isVisible()); // start() leaves the visible flag

        // Stopping a row hides it and every deeper one. Row 0 is the exception further down: its
        // stop hides rows 1 and up but leaves row 0 itself shown.
        widget->row(1)->stop();
        QVERIFY(rowShown(widget->row(0)));
        for (int i = 1; i < ZvProgressWidget::RowCount; ++i)
            QVERIFY(!rowShown(widget->row(i)));

        for (int i = 1; i < ZvProgressWidget::RowCount; ++i)
            widget->row(i)->start();
        widget->row(0)->stop();
        QVERIFY(rowShown(widget->row(0)));
        for (int i = 1; i < ZvProgressWidget::RowCount; ++i)
            QVERIFY(!rowShown(widget->row(i)));

        widget->row(2)->start();
        widget->row(3)->start();
        // Closes only the rows below the given level, so row 2 stays and row 3 goes.
        widget->closeAllSubProgress(2);
        QVERIFY(rowShown(widget->row(2)));
        QVERIFY(!rowShown(widget->row(3)));
    }

    // Without collecting, an error opens its box at once, with the progress widget and not the
    // dialog as parent, and leaves no trace in the row.
    void errorShownAtOnceWhenNotCollecting()
    {
        ModalRecorder modal;
        ZvProgressDialog dialog;
        QVERIFY(!dialog.collectErrors());
        dialog.getProgress()->reportError("disk full");
        QCOMPARE(modal.boxes.size(), 1);
        const ModalRecorder::Box &box = modal.boxes.first();
        QCOMPARE(box.text, QString("disk full"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(box.okIsDefault);
        QCOMPARE(box.parent, static_cast<QObject *>(dialog.widget.data()));
        QVERIFY(dialog.getProgress()->lastError().isEmpty()); // the row keeps nothing
    }

    void collectedErrorsAsOneSummary()
    {
        ModalRecorder modal;
        ZvProgressDialog dialog;
        QVERIFY(!dialog.showCollectedErrors());
        QVERIFY(modal.boxes.isEmpty());

        dialog.setCollectErrors(true);
        QVERIFY(dialog.collectErrors());
        auto row = dialog.getProgress();
        // A row, its sub-progress and the widget all report into one list, which keeps the order
        // of reporting.
        row->reportError("a.jpg: unreadable");
        row->getSubProgress()->reportError("b.jpg: truncated");
        dialog.widget->reportError("c.jpg: unsupported");
        QVERIFY(modal.boxes.isEmpty());

        QVERIFY(dialog.showCollectedErrors());
        QCOMPARE(modal.boxes.size(), 1);
        // A reference into the list of boxes: use it only until the next box is recorded, since
        // adding one may move the elements. The later checks therefore go through last().
        const ModalRecorder::Box &box = modal.boxes.first();
        QCOMPARE(box.text, QString("3 errors occurred."));
        QCOMPARE(box.detailedText, QString("a.jpg: unreadable\nb.jpg: truncated\nc.jpg: unsupported"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY(box.okIsDefault);
        QCOMPARE(box.minimumWidth, 600);
        QCOMPARE(box.parent, static_cast<QObject *>(dialog.widget.data()));

        QVERIFY(dialog.showCollectedErrors()); // the list stays
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(modal.boxes.last().text, QString("3 errors occurred."));
    }

    // A count of one has its own wording, "1 error" and not "1 errors".
    void oneCollectedErrorInTheSingular()
    {
        ModalRecorder modal;
        ZvProgressDialog dialog;
        dialog.setCollectErrors(true);
        dialog.getProgress()->reportError("a.jpg: unreadable");
        QVERIFY(dialog.showCollectedErrors());
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text, QString("1 error occurred."));
    }

    void connectToAsync()
    {
        // On the heap and deleted by the test: finishing removes the widget but must leave the
        // dialog object to its owner. The QPointer turns null once the widget is gone.
        auto dialog = new ZvProgressDialog;
        QPointer<ZvProgressWidget> widget = dialog->widget;
        auto async = ZvAsyncProgressSPtr::create();
        async->setLabel("Uploading");
        async->setMaximum(50);
        widget->hide();
        dialog->connectToAsync(async, true);
        QVERIFY(widget->isVisible());
        auto row = widget->row(0);
        // The maximum set before connecting is taken over at once, even on the bar, while the
        // label appears with the next tick.
        QCOMPARE(row->maximum(), 50);
        QCOMPARE(row->progressBar()->maximum(), 50);
        tick(widget);
        QCOMPARE(row->labelWidget()->text(), QString("Uploading"));

        // The first number is the value, the second the new maximum; the row takes both at once
        // and the bar follows at the tick.
        async->emitProgress(20, 80);
        QCOMPARE(row->maximum(), 80);
        QCOMPARE(row->value(), 20);
        tick(widget);
        QCOMPARE(row->progressBar()->maximum(), 80);
        QCOMPARE(row->progressBar()->value(), 20);

        async->emitFinished(true);
        // Hidden as soon as the progress finishes but destroyed later from the event loop, hence
        // the retrying check on the next line.
        QVERIFY(widget->isHidden());
        QTRY_VERIFY(widget.isNull());
        delete dialog;
    }

    // Level 5 has no row, so there is nothing to connect to: the asynchronous progress must
    // neither write into row 0 nor hide or delete the widget when it finishes.
    void connectToAsyncOutsideRows()
    {
        ZvProgressDialog dialog;
        dialog.widget->currentLevel = 5;
        auto async = ZvAsyncProgressSPtr::create();
        dialog.connectToAsync(async, true);
        async->setValue(30);
        async->emitFinished(true);
        // Lets queued work run first, so that a late effect on the widget would show in the checks
        // below.
        QCoreApplication::processEvents();
        QVERIFY(dialog.widget);
        QVERIFY(dialog.widget->isVisible());
        QCOMPARE(dialog.widget->row(0)->value(), 0);
    }
};

QTEST_MAIN(TestZvProgressDialog)
#include "tst_zvprogressdialog.moc"
