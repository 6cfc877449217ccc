/*
 * Checks a progress object that owns no window of its own but offers a label and a bar for
 * somebody else's status bar. Setters record state and updateUI() draws it, so a test can tell
 * stored values from displayed ones. setValue() may also run the event loop, at most once per 20
 * ms and only while that is switched on. The last test covers both ends of widget ownership: taken
 * over by a status bar, or never placed.
 */
#include "support/modalrecorder.h"

#include "commonwidgets/zvprogressstatusbar.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {
// The owner's set-up: both widgets permanent in a status bar, the label 250 pixels wide.
struct Window
{
    // Declared before the progress object and therefore destroyed after it, so the status bar and
    // the widgets it adopted still exist while the progress object is torn down.
    QMainWindow window;
    ZvProgressStatusBar progress;
    Window()
    {
        progress.labelWidget->setFixedWidth(250);
        // Adding a widget reparents it, so from here on the status bar deletes the label and the
        // bar.
        window.statusBar()->addPermanentWidget(progress.labelWidget);
        window.statusBar()->addPermanentWidget(progress.bar);
        window.resize(800, 300);
        window.show();
    }
};
} // namespace

class TestZvProgressStatusBar : public QObject
{
    Q_OBJECT
private slots:
    void newAndStopped()
    {
        Window w;
        QCOMPARE(w.progress.labelWidget->text(), QString("-"));
        QCOMPARE(w.progress.bar->value(), 0);
        QCOMPARE(w.progress.bar->maximum(), 100);
        QVERIFY(w.progress.getSubProgress().isNull());
        w.progress.stop();
        QVERIFY(w.progress.bar->isHidden());
        QVERIFY(w.progress.labelWidget->isHidden());
        QVERIFY(!w.progress.processEvents());
    }

    void startVariants()
    {
        Window w;
        w.progress.stop();
        // With true, start() sets the processEvents() and isVisible() flags but does not bring
        // back the widgets hidden by stop().
        w.progress.start(true);
        QVERIFY(w.progress.processEvents());
        QVERIFY(w.progress.isVisible());
        QVERIFY(w.progress.bar->isHidden()); // widgets untouched

        // A leftover value that the plain start() must reset to 0, besides showing both widgets
        // again.
        w.progress.setValue(5);
        w.progress.start();
        QCOMPARE(w.progress.value(), 0);
        QVERIFY(!w.progress.bar->isHidden());
        QVERIFY(!w.progress.labelWidget->isHidden());
        w.progress.stop();
        QVERIFY(w.progress.isVisible()); // stop() leaves the flag
    }

    void drawsOnlyInUpdateUiAfterChange()
    {
        Window w;
        ZvProgressStatusBar &p = w.progress;
        p.setFactor(2);
        p.setMaximum(10);
        p.setOffset(3);
        p.setValue(4);
        p.setLabel("Loading");
        QCOMPARE(p.bar->maximum(), 100); // nothing drawn before the tick
        QCOMPARE(p.labelWidget->text(), QString("-"));
        p.updateUI();
        // Maximum is 10 * 2 = 20; the value is 3 + 4 = 7, so the offset is added and the factor
        // does not touch it.
        QCOMPARE(p.bar->maximum(), 20);
        QCOMPARE(p.bar->value(), 7);
        QCOMPARE(p.labelWidget->text(), QString("Loading"));

        // Marks both widgets by hand; an updateUI() with nothing changed has to leave the marks
        // alone.
        p.bar->setValue(1);
        p.labelWidget->setText("untouched");
        p.updateUI();
        QCOMPARE(p.bar->value(), 1);
        QCOMPARE(p.labelWidget->text(), QString("untouched"));

        p.setMaximum(10); // same value still counts as a change
        p.updateUI();
        // One change redraws everything from the stored state, so bar and label both lose their
        // marks although only the maximum was set.
        QCOMPARE(p.bar->value(), 7);
        QCOMPARE(p.labelWidget->text(), QString("Loading"));
    }

    void text_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("header and label") << "Project"
                                          << "saving"
                                          << "Project - saving";
        // An empty header must not leave a dangling " - " in front of the label.
        QTest::newRow("label only") << ""
                                    << "saving"
                                    << "saving";
    }
    void text()
    {
        QFETCH(QString, header);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        Window w;
        w.progress.setHeader(header);
        w.progress.setLabel(label);
        w.progress.updateUI();
        QCOMPARE(w.progress.labelWidget->text(), shown);
        // A tooltip is set only for text that had to be cut, as longTextElided() shows.
        QVERIFY(w.progress.labelWidget->toolTip().isEmpty());
    }

    void longTextElided()
    {
        Window w;
        const QString longText = QString("converting image ").repeated(12);
        w.progress.setLabel(longText);
        w.progress.updateUI();
        QLabel *label = w.progress.labelWidget;
        QCOMPARE(label->width(), 250);
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        // Measured with the label's own font, since the cut depends on it; the ellipsis has to fit
        // within the 250 pixels as well.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= 250);
        QCOMPARE(label->toolTip(), longText);
    }

    void eventLoopAtMostEvery20ms()
    {
        ZvProgressStatusBar p;
        int ran = 0;
        // Each post leaves one queued call, so the counter rises only when the event loop has run.
        auto post = [&] {
            QMetaObject::invokeMethod(
                this, [&] { ++ran; }, Qt::QueuedConnection);
        };

        // Longer than the 20 ms interval, so the next setValue() is due to run the loop.
        QThread::msleep(40);
        post();
        QElapsedTimer sinceRun; // started first: never reads short
        sinceRun.start();
        p.setValue(1);
        QCOMPARE(ran, 1);
        post();
        p.setValue(2);
        // Checked only if little time has really passed, because a busy machine could stretch the
        // gap beyond 20 ms and make a second run legitimate.
        if (sinceRun.elapsed() < 15)
            QCOMPARE(ran, 1); // within 20 ms of the last run
        QThread::msleep(40);
        p.setValue(3);
        // Holds either way: the second call ran just now, or already in the previous setValue() if
        // that one came late.
        QCOMPARE(ran, 2);

        p.setProcessEvents(false);
        post();
        QThread::msleep(40);
        p.setValue(4);
        QCOMPARE(ran, 2);
        // Drains the last queued call, which refers to the local counter and must not run after
        // this function has returned.
        QCoreApplication::processEvents();
    }

    void errorBoxWithoutParent()
    {
        ModalRecorder modal;
        Window w;
        w.progress.reportError("cannot write");
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text, QString("cannot write"));
        QCOMPARE(modal.boxes.first().icon, QMessageBox::Warning);
        QVERIFY(modal.boxes.first().okIsDefault);
        // The box gets no parent, even though a window holds the widgets.
        QCOMPARE(modal.boxes.first().parent, nullptr);
    }

    void widgetsGoneOrUnplaced()
    {
        auto window = std::make_unique<Window>();
        ZvProgressStatusBar &p = window->progress;
        // The owner's widgets die with the window; the progress carries on without them.
        QPointer<QProgressBar> bar = p.bar;
        // Deletes the adopted label and bar with it; the setters, updateUI(), start() and stop()
        // below must then cope with missing widgets.
        delete window->window.statusBar();
        QVERIFY(bar.isNull());
        p.setValue(3);
        p.setLabel("x");
        p.updateUI();
        p.start();
        p.stop();

        // Declared outside the inner scope to observe the widgets after the progress object has
        // gone: without a parent to own them, it must delete them itself.
        QPointer<QProgressBar> unplacedBar;
        QPointer<QLabel> unplacedLabel;
        {
            ZvProgressStatusBar unplaced;
            unplacedBar = unplaced.bar;
            unplacedLabel = unplaced.labelWidget;
        }
        QVERIFY(unplacedBar.isNull());
        QVERIFY(unplacedLabel.isNull());
    }
};

QTEST_MAIN(TestZvProgressStatusBar)
#include "tst_zvprogressstatusbar.moc"
