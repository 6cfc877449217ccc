/*
 * Checks the plain progress object with its defaults, its completion formula and the copying of
 * its state, and then the locked variant under use from several threads. A recording subclass
 * notes each setter call before passing it on, which shows what a display overriding those setters
 * would get to see. That makes the number and order of calls part of what is tested, in addition
 * to the final values.
 */
#include "progress/zvlockedprogress.h"
#include "progress/zvprogress.h"

#include <QtTest>

#include <thread>

namespace {
// Records which setters were called, as a display would see them.
class RecordingProgress : public ZvProgress
{
public:
    // Grows with every setter call, including those a test makes to prepare the object, so tests
    // clear it before the call they are interested in.
    QStringList calls;
    void setMaximum(int m) override
    {
        calls << "maximum";
        ZvProgress::setMaximum(m);
    }
    void setValue(int v) override
    {
        // Notes the argument as well, so a test can tell which value arrived and not just that one
        // did.
        calls << QStringLiteral("value=%1").arg(v);
        ZvProgress::setValue(v);
    }
    void setLabel(const QString &l) override
    {
        calls << "label";
        ZvProgress::setLabel(l);
    }
    void setFactor(int f) override
    {
        calls << "factor";
        ZvProgress::setFactor(f);
    }
    void setOffset(int o) override
    {
        calls << "offset";
        ZvProgress::setOffset(o);
    }
    void setCanceled(bool c) override
    {
        calls << "canceled";
        ZvProgress::setCanceled(c);
    }
    void setHeader(const QString &h) override
    {
        calls << "header";
        ZvProgress::setHeader(h);
    }
};
} // namespace

class TestZvProgress : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        ZvProgress p;
        QCOMPARE(p.maximum(), 100);
        QCOMPARE(p.value(), 0);
        QCOMPARE(p.factor(), 1);
        QCOMPARE(p.offset(), 0);
        QVERIFY(!p.canceled());
        QVERIFY(!p.isVisible());
        QVERIFY(p.processEvents());
        QVERIFY(p.label().isEmpty());
        QVERIFY(p.header().isEmpty());
        QVERIFY(p.lastError().isEmpty());
        QVERIFY(p.getSubProgress().isNull());
        // A new object has no QObject parent, so its lifetime is up to whoever created it.
        QVERIFY(p.parent() == nullptr);
    }

    void startStopToggleVisible()
    {
        ZvProgress p;
        p.start();
        QVERIFY(p.isVisible());
        p.stop();
        QVERIFY(!p.isVisible());
    }

    void factorNeverBelowOne_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("stored");
        // Anything below 1 is raised to 1; the factor is a divisor in completed, where zero must
        // not occur.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("four") << 4 << 4;
    }
    void factorNeverBelowOne()
    {
        QFETCH(int, given);
        QFETCH(int, stored);
        ZvProgress p;
        p.setFactor(given);
        QCOMPARE(p.factor(), stored);
    }

    void completed_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("factor");
        QTest::addColumn<double>("expected");
        QTest::newRow("half of one pass") << 100 << 50 << 0 << 1 << 0.5;
        // The offset counts finished passes and the factor all passes: (1 + 50 / 100) / 2 = 0.75.
        QTest::newRow("second of two passes") << 100 << 50 << 1 << 2 << 0.75;
        // A maximum below 1 is replaced by 1 in the division, so 5 / 1 gives 5.0; the result isn't
        // limited to 1.
        QTest::newRow("maximum zero divides by one") << 0 << 5 << 0 << 1 << 5.0;
        QTest::newRow("negative maximum divides by one") << -7 << 3 << 0 << 1 << 3.0;
    }
    void completed()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, offset);
        QFETCH(int, factor);
        QFETCH(double, expected);
        ZvProgress p;
        p.setMaximum(maximum);
        p.setValue(value);
        p.setOffset(offset);
        p.setFactor(factor);
        QCOMPARE(p.completed(), expected);
    }

    void stepGoesThroughOverride()
    {
        RecordingProgress p;
        p.setValue(99);
        p.calls.clear();
        p.step();
        // step has to go through the virtual setValue with the value plus one, 99 + 1 = 100, or an
        // overriding display would miss it.
        QCOMPARE(p.calls, QStringList{ "value=100" });
        QCOMPARE(p.value(), 100);
    }

    void copyStatusCopiesOnlyWhatDiffers()
    {
        auto source = QSharedPointer<ZvProgress>::create();
        source->setLabel("next step");
        source->setCanceled(true);
        source->setHeader("other header");
        source->reportError("source error");

        RecordingProgress target;
        target.setHeader("mine");
        target.calls.clear();
        target.copyStatus(source);
        // Maximum, value, factor and offset are equal on both sides, so their setters aren't
        // called. Cancellation, header and last error differ but aren't part of the copy: they
        // stay the target's own.
        QCOMPARE(target.calls, QStringList{ "label" });
        QCOMPARE(target.label(), QString("next step"));
        QVERIFY(!target.canceled());
        QCOMPARE(target.header(), QString("mine"));
        QVERIFY(target.lastError().isEmpty());
    }

    void copyStatusCopiesAllFieldsInOrder()
    {
        auto source = QSharedPointer<ZvProgress>::create();
        source->setMaximum(10);
        source->setValue(3);
        source->setLabel("x");
        source->setFactor(2);
        source->setOffset(1);
        RecordingProgress target;
        target.copyStatus(source);
        // The maximum comes before the value, so a display never has to show the new value 3
        // against the old maximum of 100.
        QCOMPARE(target.calls, (QStringList{ "maximum", "value=3", "label", "factor", "offset" }));
        QCOMPARE(target.completed(), source->completed());
        target.calls.clear();
        // Both sides are now equal, so this copy calls no setter; the null source after it must be
        // ignored in the same way.
        target.copyStatus(source);
        target.copyStatus(QSharedPointer<ZvProgress>());
        QVERIFY(target.calls.isEmpty());
    }

    // Two workers step while this thread reads, copies and cancels: no step is lost, and the
    // end state is what the last writer set.
    void lockedProgressAcrossThreads()
    {
        auto worker = QSharedPointer<ZvLockedProgress>::create();
        worker->setMaximum(40000);
        worker->start();
        const auto steps = [&worker] {
            for (int i = 0; i < 20000; ++i) {
                // Reading the old value and storing the new one must be a single locked operation.
                // If both threads read 7 and both stored 8, a step would be lost and the total
                // would fall short of 2 * 20000 = 40000.
                worker->step();
                // Clears the flag that the main thread keeps setting, so that reads and writes of
                // it from different threads meet.
                if (worker->canceled())
                    worker->setCanceled(false);
            }
        };
        std::thread one(steps);
        std::thread two(steps);
        ZvProgress display;
        for (int i = 0; i < 200; ++i) {
            // Only the source is shared between threads; the display belongs to this thread and
            // needs no lock.
            display.copyStatus(worker);
            worker->setCanceled(true);
            QVERIFY(worker->isVisible());
        }
        one.join();
        two.join();
        worker->stop();
        // Taken after both threads have been joined, so it sees the final state and not a snapshot
        // from the middle.
        display.copyStatus(worker);
        QCOMPARE(display.value(), 40000);
        QCOMPARE(display.maximum(), 40000);
        QVERIFY(!worker->isVisible());
    }

    void reportErrorKeepsLastAndLogs()
    {
        ZvProgress p;
        // The messages must be announced before the calls that log them, and each one has to
        // appear for the test to pass.
        QTest::ignoreMessage(QtDebugMsg, "first");
        QTest::ignoreMessage(QtDebugMsg, "second");
        p.reportError("first");
        p.reportError("second");
        // Only the latest error is kept, though both were logged.
        QCOMPARE(p.lastError(), QString("second"));
        // Reporting an error doesn't cancel the operation.
        QVERIFY(!p.canceled());
    }
};

QTEST_GUILESS_MAIN(TestZvProgress)
#include "tst_zvprogress.moc"
