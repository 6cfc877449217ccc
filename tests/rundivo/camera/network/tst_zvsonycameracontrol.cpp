/*
 * Runs a ZvSonyCameraControl against the loopback simulator and compares both ends: the requests
 * the simulator recorded, and the signals and error lines the control gave out. A typical test
 * builds a SonyRig, starts it, sets switches on the simulator, triggers a session or a picture and
 * then waits with qWaitFor, which keeps the event loop running meanwhile. Description, API list
 * and timings have to be in place before start() or openSession() uses them. That something is not
 * sent can only be shown by waiting a fixed time and counting requests afterwards, so those waits
 * are tied to the configured timings.
 */
#include "sonytesting.h"
#include "support/threadtimes.h"

#include "camera/network/zvsonyprotocol.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QTimer>

namespace {

// Inserts the markup as it is, without escaping, so a caller can pass broken or foreign elements
// on purpose.
QByteArray descriptionWith(const QByteArray &device)
{
    return "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\">" + device + "</root>";
}

// Uses the av prefix without declaring it; the result is only well-formed with namespaces inside
// device(), which carries the declaration.
QByteArray service(const QByteArray &type, const QByteArray &url)
{
    return "<av:X_ScalarWebAPI_Service><av:X_ScalarWebAPI_ServiceType>" + type +
           "</av:X_ScalarWebAPI_ServiceType><av:X_ScalarWebAPI_ActionList_URL>" + url +
           "</av:X_ScalarWebAPI_ActionList_URL></av:X_ScalarWebAPI_Service>";
}

// An empty argument still gives a complete device with an empty service list, which the size and
// truncation rows rely on.
QByteArray device(const QByteArray &services)
{
    return "<device><friendlyName>ILCE Test</friendlyName><UDN>uuid:1234</UDN>"
           "<av:X_ScalarWebAPI_DeviceInfo xmlns:av=\"urn:schemas-sony-com:av\"><av:X_ScalarWebAPI_ServiceList>" +
           services + "</av:X_ScalarWebAPI_ServiceList></av:X_ScalarWebAPI_DeviceInfo></device>";
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestZvSonyCameraControl : public QObject
{
    Q_OBJECT

private slots:
    // Called before each test and each data row. The timings are static and outlive a camera, so
    // without this the 200 ms hold or timeout of one test would carry over into the next.
    void init() { ZvSonyCameraControl::setTimings(fastSonyTimings()); }

    // "valid" says that the XML could be read, "hasDevice" that a device element was found in it.
    // The two are separate results: the "no device" row is valid and has none.
    void descriptions_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("hasDevice");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("udn");
        QTest::addColumn<QString>("serviceUrl");
        QTest::newRow("guide, camera, avContent")
            << descriptionWith(device(service("guide", "http://h/g") + service("camera", "http://h/sony") +
                                      service("avContent", "http://h/av")))
            << true << true << "ILCE Test"
            << "uuid:1234"
            << "http://h/sony";
        // Both services have the same type, so only their order decides: h/two is expected because
        // it comes second.
        QTest::newRow("two camera services: the last wins")
            << descriptionWith(device(service("camera", "http://h/one") + service("camera", "http://h/two"))) << true
            << true << "ILCE Test"
            << "uuid:1234"
            << "http://h/two";
        // A missing camera service is no parse failure; name and UDN are still returned and just
        // the address stays empty.
        QTest::newRow("no camera service")
            << descriptionWith(device(service("guide", "http://h/g"))) << true << true << "ILCE Test"
            << "uuid:1234"
            << "";
        // The friendlyName here sits in an element other than device and must not be picked up as
        // the camera's name.
        QTest::newRow("no device") << descriptionWith("<other><friendlyName>x</friendlyName></other>") << true << false
                                   << ""
                                   << ""
                                   << "";
        // The opposite of the rule for services: of two devices the first counts, and the later
        // name must not overwrite "ILCE Test".
        QTest::newRow("a second device is not read")
            << descriptionWith(device(service("camera", "http://h/one")) +
                               "<device><friendlyName>Other</friendlyName></device>")
            << true << true << "ILCE Test"
            << "uuid:1234"
            << "http://h/one";
        QTest::newRow("not XML") << QByteArray("{\"result\":[]}") << false << false << ""
                                 << ""
                                 << "";
        // The XML declaration takes 21 bytes and the root tag 46, so 60 bytes end inside the root
        // tag, before any device.
        QTest::newRow("cut short") << descriptionWith(device("")).left(60) << false << false << ""
                                   << ""
                                   << "";
        // 5000 open tags and no closing one: the parser has to come back with a failure however
        // deep the nesting goes.
        QTest::newRow("nested without end") << QByteArray("<a>").repeated(5000) << false << false << ""
                                            << ""
                                            << "";
    }
    void descriptions()
    {
        QFETCH(QByteArray, xml);
        const ZvSonyDescription description = zvSonyParseDescription(xml);
        QTEST(description.valid, "valid");
        QTEST(description.hasDevice, "hasDevice");
        QTEST(description.friendlyName, "name");
        QTEST(description.udn, "udn");
        QTEST(description.cameraServiceUrl, "serviceUrl");
    }

    // An empty error column marks a row where start() must succeed. Where a service address is
    // refused, the model is still expected, since the description itself was readable.
    void describedCameraAndItsFailures_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("hasService");
        QTest::addColumn<QString>("error");
        QTest::newRow("simulator's own") << QByteArray() << "Rundivo Network Camera" << true << "";
        // The padding alone is 1100 * 1024 = 1126400 bytes, above the limit of 1048576. The device
        // behind it is complete, so an empty model shows that the whole reply was dropped.
        QTest::newRow("over 1 MiB") << descriptionWith(QByteArray(1100 * 1024, ' ') + device("")) << "" << false
                                    << "too large";
        QTest::newRow("service on another host")
            << descriptionWith(device(service("camera", "http://127.0.0.2:80/sony"))) << "ILCE Test" << false
            << "not on the camera's host";
        QTest::newRow("service not http") << descriptionWith(device(service("camera", "file:///tmp/sony")))
                                          << "ILCE Test" << false << "not on the camera's host";
    }
    void describedCameraAndItsFailures()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        SonyRig rig;
        rig.sim.setDescription(xml);
        // start() waits up to 5 s for a service address, so each failing row spends that time
        // here. The false result does not say why, hence the check of the error line below.
        const bool described = rig.start();
        if (!error.isEmpty()) {
            QVERIFY(!described);
            QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 3000));
            QVERIFY2(rig.errors.first().contains(error), qPrintable(rig.errors.first()));
            // Nothing is sent to an address that is not allowed.
            rig.errors.clear();
            rig.camera->openSession();
            // Checked before the event loop runs again, so openSession() has to report the missing
            // service address within the call.
            QCOMPARE(rig.errors.size(), 1);
            QTest::qWait(50);
            QCOMPARE(rig.rpc(), QStringList());
        } else {
            QVERIFY(described);
            QVERIFY(rig.errors.isEmpty());
        }
        QTEST(rig.camera->getModel(), "model");
        QTEST(!rig.camera->cameraServiceUrl().isEmpty(), "hasService");
        // The first recorded request is the one for the description; it must carry the same user
        // agent as the commands.
        QCOMPARE(rig.sim.requests().first().userAgent, QByteArray("Rundivo"));
    }

    // Pins the request text itself, including the four-space indentation, the order of the keys,
    // the empty params array spread over two lines and the final newline. A change in how the JSON
    // is written fails here even if its meaning stays the same.
    void commandBodiesByteForByte()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.openAndPoll());
        QCOMPARE(rig.first("getApplicationInfo").body, QByteArray("{\n"
                                                                  "    \"id\": 1,\n"
                                                                  "    \"method\": \"getApplicationInfo\",\n"
                                                                  "    \"params\": [\n"
                                                                  "    ],\n"
                                                                  "    \"version\": \"1.0\"\n"
                                                                  "}\n"));
        // first() returns the earliest match, which is the immediate getEvent with false; the held
        // polls with true come after it.
        QCOMPARE(rig.first("getEvent").body, QByteArray("{\n"
                                                        "    \"id\": 1,\n"
                                                        "    \"method\": \"getEvent\",\n"
                                                        "    \"params\": [\n"
                                                        "        false\n"
                                                        "    ],\n"
                                                        "    \"version\": \"1.0\"\n"
                                                        "}\n"));
        const auto requests = rig.sim.requests();
        bool held = false;
        for (const auto &request : requests) {
            QCOMPARE(request.userAgent, QByteArray("Rundivo"));
            // The description request has no JSON-RPC method. Its user agent has been checked
            // above, the rest applies to commands alone.
            if (request.method.isEmpty())
                continue;
            QCOMPARE(request.contentType, QByteArray("application/x-www-form-urlencoded"));
            // The id is 1 for every command, polls included, so it cannot serve to tell one
            // exchange from another.
            QCOMPARE(request.id, 1);
            QCOMPARE(request.path, QByteArray("/sony/camera"));
            // Held polls ask for version 1.3, while the immediate getEvent compared above uses
            // 1.0.
            if (request.method == QLatin1String("getEvent") && request.params == QJsonArray{ true }) {
                held = true;
                QCOMPARE(request.version, QStringLiteral("1.3"));
            }
        }
        // Without this flag the loop would also pass if no held poll had been recorded at all.
        QVERIFY(held);
    }

    // startRecMode may be sent only if the camera lists exactly that name. The last two rows
    // differ in case and in length, so a case-insensitive or prefix match would fail them.
    void sessionSequence_data()
    {
        QTest::addColumn<QStringList>("api");
        QTest::addColumn<bool>("recMode");
        const QStringList base = { "getApplicationInfo", "getEvent", "actTakePicture" };
        QTest::newRow("startRecMode offered") << (base + QStringList{ "startRecMode" }) << true;
        QTest::newRow("not offered") << base << false;
        QTest::newRow("another case") << (base + QStringList{ "StartRecMode" }) << false;
        QTest::newRow("longer name") << (base + QStringList{ "startRecModeEx" }) << false;
    }
    void sessionSequence()
    {
        QFETCH(QStringList, api);
        QFETCH(bool, recMode);
        SonyRig rig;
        rig.sim.setApiList(api);
        QVERIFY(rig.start());
        // The return value is false although the sequence starts and runs to its end below; it
        // must not be taken for a failure.
        QCOMPARE(rig.camera->openSession(), false);
        QVERIFY(rig.waitFor("setPostviewImageSize"));
        QStringList expected = { "getApplicationInfo", "getEvent" };
        if (recMode)
            expected << "startRecMode";
        // Held polls can fall between the steps in varying number, so getEvent is removed from
        // both lists. With startRecMode offered, what remains is getApplicationInfo, startRecMode,
        // getAvailableShutterSpeed, setPostviewImageSize.
        QStringList got = rig.rpc();
        got.removeAll(QStringLiteral("getEvent"));
        expected.removeAll(QStringLiteral("getEvent"));
        expected << "getAvailableShutterSpeed"
                 << "setPostviewImageSize";
        QCOMPARE(got, expected);
        QCOMPARE(rig.first("setPostviewImageSize").params, (QJsonArray{ QStringLiteral("Original") }));
        // The preparation follows the delay after the step before it.
        const qint64 before = rig.first(recMode ? "startRecMode" : "getEvent").msecs;
        // With a delay of 300 ms the gap must lie between 295 and 1800 ms: the lower bound allows
        // 5 ms for timing inaccuracy, the upper one leaves a slow machine some room.
        const qint64 prepared = rig.first("getAvailableShutterSpeed").msecs;
        QVERIFY2(prepared - before >= fastSonyTimings().prepareDelayMs - 5,
                 qPrintable(QString::number(prepared - before)));
        QVERIFY(prepared - before < fastSonyTimings().prepareDelayMs + 1500);
        QVERIFY(rig.errors.isEmpty());
    }

    // Takes one picture without a session and one with it, because the postview size is only known
    // once events have been read.
    void captureAndPostview()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
        // Before any postview size is known, the size is set first.
        QCOMPARE(rig.camera->takeImage(), 0);
        QVERIFY(images.wait(5000));
        // The list can be compared whole, without filtering, because no session is open yet and so
        // no getEvent is sent.
        QCOMPARE(rig.rpc(), (QStringList{ "setPostviewImageSize", "actTakePicture" }));
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first().at(1).toString(), QString());
        const QImage picture = QImage::fromData(images.first().at(0).toByteArray(), "JPEG");
        QCOMPARE(picture.size(), rig.sim.pictureSize());
        // The picture itself is fetched by a plain request, which shows up in methods() by its
        // path; it must be fetched once.
        QCOMPARE(rig.sim.methods().filter(QStringLiteral("/postview/")).size(), 1);

        // Once the camera reports "Original", the picture is taken at once.
        QVERIFY(rig.openAndPoll());
        QVERIFY(
            QTest::qWaitFor([&] { return rig.camera->currentPostviewImageSize() == QLatin1String("Original"); }, 5000));
        // Drops the first picture's requests, so that the comparison below sees those of the
        // second one only. The polls go on during the exposure and are filtered out by the
        // expression.
        rig.sim.clearRequests();
        QCOMPARE(rig.camera->takeImage(), 0);
        QVERIFY(images.wait(5000));
        QCOMPARE(rig.rpc().filter(QRegularExpression(QStringLiteral("^(?!getEvent)"))),
                 QStringList{ "actTakePicture" });
        QVERIFY(rig.errors.isEmpty());
    }

    // changeState() answers the poll being held. A further getEvent after that proves that the
    // loop is still alive after closeSession().
    void closeSessionKeepsPolling()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.openAndPoll());
        QCOMPARE(rig.camera->closeSession(), false);
        const int polls = rig.count("getEvent");
        rig.sim.changeState();
        QVERIFY(rig.waitFor("getEvent", polls + 1));
    }

    // Opening again repeats the whole sequence, including the immediate getEvent, but must reuse
    // the running polling loop.
    void secondOpenSessionStartsNoSecondLoop()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.openAndPoll());
        rig.camera->openSession();
        QVERIFY(rig.waitFor("getApplicationInfo", 2));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Counts just the immediate getEvent requests, those with false; each
                // openSession() sends one, so two calls give two.
                int first = 0;
                for (const auto &request : rig.sim.requests())
                    first += request.method == QLatin1String("getEvent") && !request.params.at(0).toBool();
                return first == 2;
            },
            5000));
        // The second preparation changes the camera's state too; let it pass.
        QVERIFY(rig.waitFor("setPostviewImageSize", 2));
        // Gives the loop time to send its next poll, so that the count taken now includes it.
        QTest::qWait(100);
        const int polls = rig.count("getEvent");
        rig.sim.changeState(); // answers every held poll: one loop asks once again
        QVERIFY(rig.waitFor("getEvent", polls + 1));
        QTest::qWait(200);
        // Two loops would each have had a poll answered and would have asked again, giving polls +
        // 2.
        QCOMPARE(rig.count("getEvent"), polls + 1);
    }

    // The reply arrives properly but carries a JSON-RPC error. Code and message must both reach
    // the error line, and no later step may follow.
    void rpcErrorFailsTheExchange()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        rig.sim.setRpcError(QStringLiteral("getApplicationInfo"), 40401, QStringLiteral("Camera Not Ready"));
        rig.camera->openSession();
        QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 3000));
        QVERIFY2(rig.errors.first().contains(QLatin1String("40401")), qPrintable(rig.errors.first()));
        QVERIFY(rig.errors.first().contains(QLatin1String("Camera Not Ready")));
        QTest::qWait(200);
        // The sequence stops as after a network error.
        QCOMPARE(rig.rpc(), QStringList{ "getApplicationInfo" });
    }

    // A command reply over 1 MiB is refused whole: an error line, and the sequence stops there.
    void overlongJsonReplyIsRefused()
    {
        // The text of 1126400 characters makes the event reply exceed 1 MiB. getApplicationInfo is
        // not affected, so the sequence stops at its second step.
        SonyRig rig;
        rig.sim.setEventEntries({ QJsonObject{ { "type", "storageInformation" },
                                               { "storageDescription", QString(1100 * 1024, QLatin1Char('x')) } } });
        QVERIFY(rig.start());
        rig.camera->openSession();
        QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 5000));
        QVERIFY2(rig.errors.first().contains(QLatin1String("too large")), qPrintable(rig.errors.first().left(200)));
        // The error line must not quote the refused reply, or the log would take in the very
        // megabyte that was turned down.
        QVERIFY(rig.errors.first().size() < 1000);
        // 500 ms in all, longer than the preparation delay of 300 ms; with a shorter wait a count
        // of 0 would prove nothing.
        QTest::qWait(fastSonyTimings().prepareDelayMs + 200);
        QCOMPARE(rig.count("getAvailableShutterSpeed"), 0);
    }

    // actTakePicture succeeds here but names no picture. That must end in an error line, not in a
    // newImage with empty data.
    void pictureWithoutAddressIsReported()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        rig.sim.setNoPostviewAddress(true);
        QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
        rig.camera->takeImage();
        QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 3000));
        QVERIFY(rig.errors.first().contains(QLatin1String("no picture address")));
        QCOMPARE(images.size(), 0);
    }

    // Checks that the pause between failing polls grows up to its limit, and that it starts from
    // 100 ms again after a success.
    void eventFailuresBackOff()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        rig.sim.setHttpError(QStringLiteral("getEvent"), 500);
        rig.camera->openSession();
        // 2 s of failures at 100 ms doubling to 800 ms: a handful of polls, not hundreds.
        QTest::qWait(2000);
        // Pauses of 100, 200, 400 and 800 ms add up to 1500 ms, so about five or six requests fit
        // into the 2 s. The range of 3 to 8 leaves room for a slow machine.
        const int failed = rig.count("getEvent");
        QVERIFY2(failed >= 3 && failed <= 8, qPrintable(QString::number(failed)));
        QVERIFY2(rig.errors.size() <= 9, qPrintable(QString::number(rig.errors.size())));

        // A success resets the pause.
        rig.sim.clearSwitches();
        QVERIFY(rig.waitFor("getEvent", failed + 1, 3000)); // held now
        rig.sim.setHttpError(QStringLiteral("getEvent"), 500);
        rig.sim.changeState();
        QVERIFY(rig.waitFor("getEvent", failed + 3, 3000));
        QList<qint64> times;
        for (const auto &request : rig.sim.requests())
            if (request.method == QLatin1String("getEvent"))
                times << request.msecs;
        // Indexes count from 0: times[failed] is the poll that was held, failed + 1 the one after
        // it, which gets the 500, and failed + 2 the one sent after the pause. A pause kept from
        // before would be 800 ms; a fresh one of 100 ms stays well below 500.
        QVERIFY2(times.at(failed + 2) - times.at(failed + 1) < 500,
                 qPrintable(QString::number(times.at(failed + 2) - times.at(failed + 1))));
    }

    // The camera vanishes and comes back while the control lives on. No call is made on the
    // control after the restart, so the loop has to recover by itself.
    void stoppedServiceBacksOffAndReturns()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.openAndPoll());
        rig.sim.stop();
        // Two errors show that the back-off is under way; from there on, 500 ms may add three
        // lines at most.
        QVERIFY(QTest::qWaitFor([&] { return rig.errors.size() >= 2; }, 5000));
        rig.errors.clear();
        QTest::qWait(500);
        QVERIFY2(rig.errors.size() <= 3, qPrintable(rig.errors.join(QLatin1Char('\n'))));
        const int polls = rig.count("getEvent");
        QVERIFY(rig.sim.start());
        QVERIFY(rig.waitFor("getEvent", polls + 1, 5000));
        // The first poll after the return may be held. Answering it and seeing another one shows
        // that the loop runs normally again.
        rig.sim.changeState();
        QVERIFY(rig.waitFor("getEvent", polls + 2, 5000));
    }

    // With a hold time of 200 ms, polls that get no answer in time are replaced by new ones. That
    // is the normal course of a quiet camera and, unlike a command timeout, must not produce an
    // error line.
    void heldPollIsSentAgainWithoutError()
    {
        ZvSonyTimings t = fastSonyTimings();
        t.eventHoldMs = 200;
        ZvSonyCameraControl::setTimings(t);
        SonyRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.openAndPoll());
        const int polls = rig.count("getEvent");
        QVERIFY(rig.waitFor("getEvent", polls + 3, 3000));
        QVERIFY2(rig.errors.isEmpty(), qPrintable(rig.errors.join(QLatin1Char('\n'))));
    }

    void commandsTimeOut()
    {
        ZvSonyTimings t = fastSonyTimings();
        t.commandTimeoutMs = 200;
        ZvSonyCameraControl::setTimings(t);
        SonyRig rig;
        QVERIFY(rig.start());
        // Set after start(), which reads only the description; the first command of the session is
        // then received but not answered.
        rig.sim.setSilent(QStringLiteral("getApplicationInfo"));
        QElapsedTimer clock;
        clock.start();
        rig.camera->openSession();
        QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 3000));
        const qint64 took = clock.elapsed();
        const QString said = QStringLiteral("after %1 ms: %2").arg(took).arg(rig.errors.join(QLatin1Char('\n')));
        // The timeout is a coarse timer, which may fire up to 5% early, and it was seen at 189 ms:
        // the bound tells the configured wait from an exchange that fails at once.
        QVERIFY2(took >= 180, qPrintable(said));
        QVERIFY2(rig.errors.first().contains(QLatin1String("did not answer in time")), qPrintable(said));
        QCOMPARE(rig.rpc(), QStringList{ "getApplicationInfo" });
    }

    // Measures how late a 5 ms timer fires in this thread while polls go unanswered. A blocking
    // wait anywhere in the polling code would show up as one long gap.
    void silentCameraDoesNotStallTheGuiThread()
    {
        ZvSonyTimings t = fastSonyTimings();
        t.eventHoldMs = 100;
        ZvSonyCameraControl::setTimings(t);
        SonyRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.openAndPoll());
        rig.sim.setSilent(QStringLiteral("getEvent"));
        const int polls = rig.count("getEvent");
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(5);
        QElapsedTimer clock;
        // -1 marks the first tick, which has no earlier one to be measured against.
        qint64 last = -1;
        ThreadTimes lastTimes;
        qint64 worst = 0;
        // Lateness the code is answerable for: waiting for a processor on a busy machine is not.
        connect(&tick, &QTimer::timeout, &tick, [&] {
            // The gap between two ticks less the interval of 5 ms is the lateness: a gap of 25 ms,
            // if fully answerable, counts as 20. Only the worst one is kept.
            const qint64 now = clock.elapsed();
            const ThreadTimes times = ThreadTimes::now();
            if (last >= 0)
                worst = qMax(worst, answerableMs(now - last, lastTimes, times) - 5);
            last = now;
            lastTimes = times;
        });
        clock.start();
        tick.start();
        QTest::qWait(1000);
        tick.stop();
        // In 1 s with a hold time of 100 ms several polls must have come and gone; otherwise the
        // measurement would not have covered any expiry.
        QVERIFY(rig.count("getEvent") >= polls + 3);
        // A wait for the held poll would cost its 100 ms; page faults and lock waits on a loaded
        // machine cost a few tens.
        QVERIFY2(worst < 60, qPrintable(QString::number(worst)));
    }

    // Deleting the control must cancel what it has scheduled: the preparation step in the first
    // half, a poll in its back-off pause in the second.
    void deletedCameraGetsNoDelayedStep()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        rig.camera->openSession();
        QVERIFY(QTest::qWaitFor([&] { return rig.count("getEvent") >= 1; }, 3000));
        QTest::qWait(30); // the first event reply has arrived; preparation and poll are pending
        rig.camera.reset();
        QTest::qWait(fastSonyTimings().prepareDelayMs + 200);
        QCOMPARE(rig.count("getAvailableShutterSpeed"), 0);

        // A poll waiting out its back-off when the camera goes is never sent.
        SonyRig failing;
        // Must be set before openSession(), so that the first events fail and the loop is in a
        // pause when the camera is deleted.
        failing.sim.setHttpError(QStringLiteral("getEvent"), 500);
        QVERIFY(failing.start());
        failing.camera->openSession();
        QVERIFY(QTest::qWaitFor([&] { return failing.errors.size() >= 2; }, 3000)); // the first poll failed
        const int polls = failing.count("getEvent");
        failing.camera.reset();
        // 1000 ms, longer than the longest pause of 800 ms, so a poll that was still scheduled
        // would have been sent by now.
        QTest::qWait(fastSonyTimings().eventBackoffMaxMs + 200);
        QCOMPARE(failing.count("getEvent"), polls);
    }

    // An empty address, a status of 0 and a cut of -1 leave the simulator's behaviour as it is, so
    // each row changes one thing. %1 takes the simulator's port.
    void addressesAndSizesAreChecked_data()
    {
        QTest::addColumn<QString>("postviewUrl");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<qint64>("minimumSize");
        QTest::addColumn<qint64>("cutAfter");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("another host") << "http://127.0.0.2:%1/postview/pict1.jpg" << 0 << qint64(0) << qint64(-1)
                                      << "not on the camera's host" << false;
        QTest::newRow("https") << "https://127.0.0.1:%1/postview/pict1.jpg" << 0 << qint64(0) << qint64(-1)
                               << "not on the camera's host" << false;
        // The redirect is not followed but reported as a status. "fetched" is true because the one
        // request did reach the simulator.
        QTest::newRow("redirect") << "" << 302 << qint64(0) << qint64(-1) << "HTTP status 302" << true;
        // 65 * 1024 * 1024 = 68157440 bytes against a limit of 67108864. The size is merely
        // declared, so the refusal cannot depend on receiving that much data.
        QTest::newRow("over 64 MiB") << "" << 0 << qint64(-65) * 1024 * 1024 << qint64(-1) << "too large" << true;
        // The connection ends after 100000 of 2097152 bytes. Only the general prefix of the error
        // line is compared, not its wording.
        QTest::newRow("cut after 100 KB of 2 MB")
            << "" << 0 << qint64(2) * 1024 * 1024 << qint64(100 * 1000) << "Error: " << true;
    }
    void addressesAndSizesAreChecked()
    {
        QFETCH(QString, postviewUrl);
        QFETCH(int, httpStatus);
        QFETCH(qint64, minimumSize);
        QFETCH(qint64, cutAfter);
        QFETCH(QString, error);
        SonyRig rig;
        QVERIFY(rig.start());
        if (!postviewUrl.isEmpty())
            rig.sim.setPostviewUrl(postviewUrl.arg(rig.sim.port()));
        if (httpStatus)
            rig.sim.setHttpError(QStringLiteral("postview"), httpStatus);
        // A negative size is declared, not sent.
        if (minimumSize < 0)
            rig.sim.setPostviewDeclaredSize(-minimumSize);
        else
            rig.sim.setPostviewMinimumSize(minimumSize);
        if (cutAfter >= 0)
            rig.sim.setCutAfter(QStringLiteral("postview"), cutAfter);
        QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
        rig.camera->takeImage();
        QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 5000));
        QVERIFY2(rig.errors.first().contains(error), qPrintable(rig.errors.first()));
        // One failure gives one line; a refused or broken download must not be reported a second
        // time when the exchange ends.
        QCOMPARE(rig.errors.size(), 1);
        // A refused address must not be requested at all, whereas the other failures are found
        // only after the single request.
        QTEST(rig.sim.methods().filter(QStringLiteral("/postview/")).size() == 1, "fetched");
        QTest::qWait(50);
        // No part of a broken picture may be passed on, not even the 100000 bytes that did arrive
        // in the cut row.
        QCOMPARE(images.size(), 0);
    }
};

// Creates the application object whose event loop the waits need. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestZvSonyCameraControl)
#include "tst_zvsonycameracontrol.moc"
