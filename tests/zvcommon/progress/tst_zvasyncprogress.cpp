/*
 * Covers the life of an asynchronous progress object, the joining of several into one, and a timer
 * built on the same base. A progress object reports its end once through emitFinished, and its
 * destructor reports a failure if that never happened. The joint object collects the results of
 * its members and ends when the last one has, whether they finish before being added, later, or on
 * other threads. Ends that arrive through the event loop are awaited with QTRY macros, while
 * direct ones are checked right after the call.
 */
#include "progress/zvasyncprogress.h"
#include "progress/zvasyncprogresssync.h"
#include "progress/zvasyncprogresstimer.h"

#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

namespace {
// Has to match the logged text exactly: ignoreMessage also fails a test when the announced message
// doesn't appear.
const char *const NoFinishMessage = "NO FINISHED SUBMITTED!!!!";

// Offers a shared progress object as the return value of a method called by name, which works only
// if the pointer type is known to the meta-object system.
class Requester : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE ZvAsyncProgressSPtr request()
    {
        auto p = ZvAsyncProgressSPtr::create();
        // Finished before it is handed out, so dropping the last reference later logs nothing.
        p->emitFinished(true);
        return p;
    }
};

// Returns an object whose finished signal has already been sent; whoever connects now won't
// receive it and has to look at hasFinished and success instead.
ZvAsyncProgressSPtr finishedProgress(bool success)
{
    auto p = ZvAsyncProgressSPtr::create();
    p->emitFinished(success);
    return p;
}
} // namespace

class TestZvAsyncProgress : public QObject
{
    Q_OBJECT
private slots:
    // --- ZvAsyncProgress ---
    void finishesOnce()
    {
        ZvAsyncProgress p;
        QStringList order;
        connect(&p, &ZvAsyncProgress::beforeFinished, this,
                [&](bool s) { order << QStringLiteral("before %1").arg(s); });
        connect(&p, &ZvAsyncProgress::finished, this, [&](bool s) {
            // The flag must already be set when receivers run, so that they can rely on it inside
            // their slot.
            QVERIFY(p.hasFinished);
            order << QStringLiteral("finished %1").arg(s);
        });
        p.emitFinished(true);
        // A second end is ignored even with a different result: no further signals, and success
        // stays true.
        p.emitFinished(false);
        QCOMPARE(order, (QStringList{ "before 1", "finished 1" }));
        QVERIFY(p.success);
        QVERIFY(p.hasFinished);
    }

    void destroyedUnfinishedReportsFailure()
    {
        auto p = std::make_unique<ZvAsyncProgress>();
        QSignalSpy before(p.get(), &ZvAsyncProgress::beforeFinished);
        QSignalSpy finished(p.get(), &ZvAsyncProgress::finished);
        QTest::ignoreMessage(QtDebugMsg, NoFinishMessage);
        // The destructor logs the message and sends both signals with false. The spies keep their
        // recorded entries after the object is gone, so they can be read below.
        p.reset();
        QCOMPARE(before.count(), 1);
        QCOMPARE(before.at(0).at(0).toBool(), false);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
    }

    void destroyedFinishedIsSilent()
    {
        auto p = std::make_unique<ZvAsyncProgress>();
        p->emitFinished(true);
        // Attached after the regular end, so it would record only a signal sent by the destructor.
        QSignalSpy finished(p.get(), &ZvAsyncProgress::finished);
        QTest::failOnWarning(QRegularExpression(".*")); // nothing logged at warning level
        p.reset();
        QCOMPARE(finished.count(), 0);
    }

    void signalsOnlyOnChange()
    {
        ZvAsyncProgress p;
        QSignalSpy progress(&p, &ZvAsyncProgress::progress);
        QSignalSpy label(&p, &ZvAsyncProgress::labelChanged);
        // Zero and an empty label are the initial values, so setting them changes nothing and must
        // stay silent.
        p.setValue(0);
        p.setLabel(QString());
        QCOMPARE(progress.count(), 0);
        QCOMPARE(label.count(), 0);
        p.setMaximum(40); // silent by itself
        QCOMPARE(progress.count(), 0);
        p.setValue(7);
        p.setValue(7);
        p.setLabel("upload");
        p.setLabel("upload");
        QCOMPARE(progress.count(), 1);
        // The earlier silent change of the maximum becomes visible here, as the second argument of
        // the next progress signal.
        QCOMPARE(progress.at(0), (QList<QVariant>{ 7, 40 }));
        QCOMPARE(label.count(), 1);
        QCOMPARE(label.at(0).at(0).toString(), QString("upload"));
        // Ends the object properly; otherwise its destructor would log the message about a missing
        // end.
        p.emitFinished(true);
    }

    void emitProgress_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<QList<QVariant>>>("signals_");
        QTest::addColumn<int>("endValue");
        QTest::addColumn<int>("endMaximum");
        // A -1 leaves that quantity as it is. The maximum is stored without a signal of its own,
        // so a single signal carries the old value 5 and the new maximum 200.
        QTest::newRow("maximum only") << -1 << 200 << QList<QList<QVariant>>{ { 5, 200 } } << 5 << 200;
        // A changed value is announced twice: once by the change itself and once by emitProgress,
        // which also signals when nothing has changed. Both signals carry 9 and 100.
        QTest::newRow("value only") << 9 << -1 << QList<QList<QVariant>>{ { 9, 100 }, { 9, 100 } } << 9 << 100;
        QTest::newRow("same value") << 5 << 50 << QList<QList<QVariant>>{ { 5, 50 } } << 5 << 50;
        QTest::newRow("neither") << -1 << -1 << QList<QList<QVariant>>{ { 5, 100 } } << 5 << 100;
    }
    void emitProgress()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(QList<QList<QVariant>>, signals_);
        QFETCH(int, endValue);
        QFETCH(int, endMaximum);
        ZvAsyncProgress p;
        p.setValue(5);
        QSignalSpy spy(&p, &ZvAsyncProgress::progress);
        p.emitProgress(value, maximum);
        // A spy is itself a list of argument lists, so one comparison covers the number, order and
        // contents of the signals.
        QCOMPARE(QList<QList<QVariant>>(spy), signals_);
        QCOMPARE(p.value(), endValue);
        QCOMPARE(p.maximum(), endMaximum);
        p.emitFinished(true);
    }

    void jsonBodies()
    {
        ZvAsyncProgress p;
        p.returnValue = QByteArray(R"({"id": 42})");
        p.errorData = "<html>bad gateway</html>";
        QCOMPARE(p.returnJson().object().value("id").toInt(), 42);
        // A body that isn't JSON, such as an HTML error page, gives a null document.
        QVERIFY(p.errorJson().isNull());
        p.errorData = R"({"error": "quota"})";
        QCOMPARE(p.errorJson().object().value("error").toString(), QString("quota"));
        // An empty variant must be handled like an unreadable body and also give a null document.
        p.returnValue = QVariant();
        QVERIFY(p.returnJson().isNull());
        QVERIFY(!p.ignoreClientErrors);
        QCOMPARE(p.httpStatus, 0);
        p.emitFinished(false);
    }

    void disconnectAllDevCutsListeners()
    {
        ZvAsyncProgress p;
        int received = 0;
        connect(&p, &ZvAsyncProgress::progress, this, [&] { ++received; });
        connect(&p, &ZvAsyncProgress::finished, this, [&] { ++received; });
        p.disconnectAll(); // no effect
        p.setValue(1);
        QCOMPARE(received, 1);
        p.disconnectAllDev();
        // Repeating the call with no connections left must do no harm.
        p.disconnectAllDev();
        p.setValue(2);
        p.emitFinished(true);
        // Still the one signal from before the cut: neither the new value nor the end got through.
        QCOMPARE(received, 1);
    }

    void sharedPointerIsAMetaType()
    {
        // Looks the type up by its alias, which succeeds only if it was registered under exactly
        // this name.
        const QMetaType type = QMetaType::fromName("ZvAsyncProgressSPtr");
        QVERIFY(type.isValid());
        QCOMPARE(type, QMetaType::fromType<ZvAsyncProgressSPtr>());

        Requester requester;
        ZvAsyncProgressSPtr result;
        QVERIFY(QMetaObject::invokeMethod(&requester, "request", Q_RETURN_ARG(ZvAsyncProgressSPtr, result)));
        QVERIFY(result);
        QVERIFY(result->hasFinished);
        const QVariant v = QVariant::fromValue(result);
        // Shared pointers compare by address, so the variant must hand back the same object and
        // not a new one.
        QCOMPARE(v.value<ZvAsyncProgressSPtr>(), result);
    }

    // --- ZvAsyncProgressSync ---
    void syncJoinsResults_data()
    {
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<bool>("joint");
        QTest::newRow("true false true") << QList<bool>{ true, false, true } << false;
        QTest::newRow("all true") << QList<bool>{ true, true, true } << true;
        QTest::newRow("single failure") << QList<bool>{ false } << false;
    }
    void syncJoinsResults()
    {
        QFETCH(QList<bool>, results);
        QFETCH(bool, joint);
        ZvAsyncProgressSync sync;
        QSignalSpy spy(&sync, &ZvAsyncProgressSync::finished);
        // Keeps the members alive until each has been finished by hand; one destroyed earlier
        // would report a failure of its own.
        QList<ZvAsyncProgressSPtr> members;
        for (int i = 0; i < results.size(); ++i) {
            members << ZvAsyncProgressSPtr::create();
            sync.addAsyncProgress(members.last());
        }
        sync.addAsyncProgress({}); // ignored
        for (int i = 0; i < results.size(); ++i) {
            // Checked before every single end, so a failure in the middle must not cut the wait
            // short. With true, false, true the joint signal comes only after the third.
            QCOMPARE(spy.count(), 0);
            QVERIFY(!sync.hasFinished);
            members[i]->emitFinished(results[i]);
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), joint);
        QVERIFY(sync.hasFinished);
    }

    void syncCountsMembersFinishedBeforeAdding_data()
    {
        QTest::addColumn<bool>("earlyResult");
        QTest::addColumn<bool>("lateResult");
        QTest::addColumn<bool>("joint");
        QTest::newRow("both succeed") << true << true << true;
        QTest::newRow("early one failed") << false << true << false;
        QTest::newRow("late one failed") << true << false << false;
    }
    void syncCountsMembersFinishedBeforeAdding()
    {
        QFETCH(bool, earlyResult);
        QFETCH(bool, lateResult);
        QFETCH(bool, joint);
        ZvAsyncProgressSync sync;
        QSignalSpy spy(&sync, &ZvAsyncProgressSync::finished);
        // Its signal was sent before the joint object could connect, so the result has to be
        // picked up from the object's state.
        ZvAsyncProgressSPtr early = finishedProgress(earlyResult);
        auto late = ZvAsyncProgressSPtr::create();
        sync.addAsyncProgress(early);
        sync.addAsyncProgress(late);
        // Lets queued work for the early member run; it must not end the whole while the late one
        // is open.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0); // still waiting for the late one
        late->emitFinished(lateResult);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), joint);
        // A leftover queued event must not produce a second joint end.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
    }

    void syncOfOnlyFinishedMembersFinishesOnce()
    {
        ZvAsyncProgressSync sync;
        QSignalSpy spy(&sync, &ZvAsyncProgressSync::finished);
        sync.addAsyncProgress(finishedProgress(true)); // dropped at once: counted anyway
        ZvAsyncProgressSPtr failed = finishedProgress(false);
        sync.addAsyncProgress(failed);
        QCOMPARE(spy.count(), 0); // the caller may still add and connect
        // With all members finished beforehand, the joint end comes from the event loop and not
        // from inside addAsyncProgress, which leaves the caller time to connect.
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(sync.hasFinished);

        // Work added after the joint end never brings a second one.
        auto more = ZvAsyncProgressSPtr::create();
        sync.addAsyncProgress(more);
        more->emitFinished(true);
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
    }

    void syncEdgeCases()
    {
        ZvAsyncProgressSync sync;
        QSignalSpy spy(&sync, &ZvAsyncProgressSync::finished);
        // An object without members must not finish by itself.
        QCoreApplication::processEvents();
        sync.subFinished(false); // no sender: only the joint success changes
        QCOMPARE(spy.count(), 0);

        auto member = std::make_unique<ZvAsyncProgress>();
        // The deleter does nothing, so ownership stays with the unique_ptr and the test can
        // destroy the member at a moment of its choice.
        sync.addAsyncProgress(ZvAsyncProgressSPtr(member.get(), [](ZvAsyncProgress *) {}));
        ZvAsyncProgress stranger; // finishes without being a member
        // Wired to the slot by hand: the sender isn't a member, so its end must not be counted in
        // place of the open one.
        connect(&stranger, &ZvAsyncProgress::finished, &sync, &ZvAsyncProgressSync::subFinished);
        stranger.emitFinished(true);
        QCOMPARE(spy.count(), 0);

        QTest::ignoreMessage(QtDebugMsg, NoFinishMessage);
        member.reset(); // dropped unfinished: counts as a failure
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
    }

    // Calls back into the joint object from its own finished signal, which works only if that
    // signal is sent without holding the mutex.
    void syncReceiverMayAddWork()
    {
        ZvAsyncProgressSync sync;
        auto a = ZvAsyncProgressSPtr::create();
        sync.addAsyncProgress(a);
        auto follow = ZvAsyncProgressSPtr::create();
        bool reached = false;
        connect(&sync, &ZvAsyncProgressSync::finished, this, [&] {
            sync.addAsyncProgress(follow); // takes the mutex: must not deadlock
            reached = true;
        });
        a->emitFinished(true);
        // The receiver has run by the time emitFinished returns, as everything here happens on one
        // thread with direct connections.
        QVERIFY(reached);
        follow->emitFinished(true);
    }

    void syncMembersFinishingOnOtherThreads()
    {
        ZvAsyncProgressSync sync;
        QSignalSpy spy(&sync, &ZvAsyncProgressSync::finished);
        QList<ZvAsyncProgressSPtr> members;
        for (int i = 0; i < 16; ++i) {
            members << ZvAsyncProgressSPtr::create();
            sync.addAsyncProgress(members.last());
        }
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&members, t] {
                // Each thread takes every fourth member, so no member is touched by two threads.
                // Thread 1 handles 1, 5, 9 and 13, and number 5 supplies the only failure.
                for (int i = t; i < members.size(); i += 4)
                    members[i]->emitFinished(i != 5);
            });
        for (auto &thread : threads)
            thread.join();
        QCOMPARE(spy.count(), 0); // queued to the sync object's thread
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
    }

    // --- ZvAsyncProgressTimer ---
    void timerOfZeroFinishesWithSuccess()
    {
        ZvAsyncProgressTimer timer(0);
        QCOMPARE(timer.maximum(), 0);
        QSignalSpy spy(&timer, &ZvAsyncProgress::finished);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        // Leaves time for further ticks, which must not send the end again.
        QTest::qWait(120);
        QCOMPARE(spy.count(), 1);
    }

    void canceledTimerFails()
    {
        ZvAsyncProgressTimer timer(60000);
        QSignalSpy spy(&timer, &ZvAsyncProgress::finished);
        // The full minute is far longer than QTRY_COMPARE waits, so an end seen here comes from
        // the cancellation.
        timer.setCanceled(true);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
    }

    void timerCountsElapsedTime()
    {
        auto timer = std::make_unique<ZvAsyncProgressTimer>(60000);
        QSignalSpy spy(timer.get(), &ZvAsyncProgress::progress);
        // Waits for two ticks, since one alone couldn't show that the reported time grows.
        QTRY_VERIFY(spy.count() >= 2);
        const int first = spy.at(0).at(0).toInt();
        const int second = spy.at(1).at(0).toInt();
        QVERIFY(first > 0);
        QVERIFY(second > first);
        QCOMPARE(spy.at(0).at(1).toInt(), 60000);
        // The timer is dropped long before its minute is over and so counts as unfinished.
        QTest::ignoreMessage(QtDebugMsg, NoFinishMessage);
        timer.reset();
    }

    void getKeepsItselfAliveUntilFinished()
    {
        // A QPointer doesn't keep the object alive and turns null on its destruction, which makes
        // the lifetime observable.
        QPointer<ZvAsyncProgressTimer> watch;
        bool success = false;
        {
            QSharedPointer<ZvAsyncProgressTimer> timer = ZvAsyncProgressTimer::get(80, "waiting");
            QCOMPARE(timer->label(), QString("waiting"));
            watch = timer.data();
            connect(timer.data(), &ZvAsyncProgress::finished, this, [&](bool s) { success = s; });
        }
        // The caller's last reference is gone with the scope above, so the object must be holding
        // on to itself.
        QVERIFY(watch);
        // That hold has to end after the timer has finished, or the object would leak.
        QTRY_VERIFY(watch.isNull());
        QVERIFY(success);
        QVERIFY(ZvAsyncProgressTimer::get(10, QString())->label().isEmpty());
    }

    void getReleasedWhenFinishedFromOutside()
    {
        QPointer<ZvAsyncProgressTimer> watch;
        {
            QSharedPointer<ZvAsyncProgressTimer> timer = ZvAsyncProgressTimer::get(60000);
            watch = timer.data();
            timer->emitFinished(true);
        }
        // The object outlives the emitFinished call and the caller's reference; it is released
        // only once events are processed, well before its 60000 ms are up.
        QVERIFY(watch);
        QTRY_VERIFY(watch.isNull());
    }
};

QTEST_GUILESS_MAIN(TestZvAsyncProgress)
#include "tst_zvasyncprogress.moc"
