/*
 * Tests the discovery of network cameras with real UDP datagrams on loopback. The environment
 * variables choose the source and the search address, updateSonyCameraList() or
 * cameraList.refresh() starts a search, and the checks look at what was sent and which answers
 * became entries in the global cameraList. The tests depend on their order, which Qt Test takes
 * from the declarations: the first wants no discovery socket, the second creates it, and answers()
 * sends to its port. deliver() closes a batch with a sentinel, so a refused datagram shows in the
 * camera count instead of in a time-out.
 */
#include "sonytesting.h"

#include "camera/network/zvsonydiscovery.h"
#include "camera/network/zvsonyprotocol.h"
#include "camera/zvcameralist.h"
#include "camera/zvcameralistupdates.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

// Compared byte for byte with NT in an announcement or ST in a search answer: the rows in
// answers_data() show that capitals or trailing text are turned down.
const QByteArray target = "urn:schemas-sony-com:service:ScalarWebAPI:1";

struct Sent
{
    QHostAddress host;
    quint16 port;
    QByteArray data;
};

} // namespace

class TestZvSonyDiscovery : public QObject
{
    Q_OBJECT

private:
    // Not cleared between tests, so a check needs either a count fixed by the test order (0, then
    // 2) or one taken beforehand.
    QList<Sent> m_sent;
    // Gives each sentinel a USN of its own. A USN that is already known adds no camera, and
    // deliver() would then wait in vain.
    int m_sentinel = 0;

    // Sends the datagram, then an accepted one: once the second camera has come, the first
    // datagram has been handled too.
    QList<ZvCameraControl *> deliver(const QList<QByteArray> &datagrams, const QHostAddress &from)
    {
        QUdpSocket sender;
        // The bound address becomes the datagrams' source address, which discovery compares with
        // the host in LOCATION. A failed bind returns an empty list, the same result as a sentinel
        // that never came.
        if (!sender.bind(from, 0))
            return {};
        // New cameras are found by position: those from this index on count as added here, so
        // nothing may be removed from the list during the wait.
        const int before = int(cameraList.allCameras().size());
        const quint16 port = zvSonyDiscoverySocket()->localPort();
        for (const QByteArray &datagram : datagrams)
            sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
        const QByteArray usn = "uuid:sentinel-" + QByteArray::number(++m_sentinel);
        // LOCATION names the sender's own host, or it would be refused. The path /s.xml marks the
        // sentinel among the cameras of the test datagrams.
        sender.writeDatagram(announcement(target, usn, "http://" + from.toString().toLatin1() + ":9/s.xml"),
                             QHostAddress::LocalHost, port);
        const bool done = QTest::qWaitFor(
            [&] {
                const auto all = cameraList.allCameras();
                // The cast is unchecked, so cameras added during the wait must be
                // ZvSonyCameraControl objects.
                for (int i = before; i < all.size(); ++i)
                    if (static_cast<ZvSonyCameraControl *>(all.at(i))->location().path() == QLatin1String("/s.xml"))
                        return true;
                return false;
            },
            3000);
        if (!done)
            return {};
        // Includes the sentinel's camera, so one accepted announcement gives a list of 2.
        QList<ZvCameraControl *> added;
        const auto all = cameraList.allCameras();
        for (int i = before; i < all.size(); ++i)
            added << all.at(i);
        return added;
    }

    static QByteArray announcement(const QByteArray &nt, const QByteArray &usn, const QByteArray &location)
    {
        return "NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nNT: " + nt + "\r\nNTS: ssdp:alive\r\nUSN: " + usn +
               "\r\nLOCATION: " + location + "\r\n\r\n";
    }

    static void forget(const QList<ZvCameraControl *> &cameras)
    {
        for (ZvCameraControl *camera : cameras) {
            // Removed before it is deleted, so that the list never holds a pointer to a dead
            // camera.
            cameraList.remove(camera);
            delete camera;
        }
    }

private slots:
    void initTestCase()
    {
        ZvSonyCameraControl::setTimings(fastSonyTimings());
        // The hook watches the sends without replacing them: the next test but one finds the same
        // datagrams at a real receiver.
        zvSetSonyDiscoverySendHook([this](const QHostAddress &host, quint16 port, const QByteArray &data) {
            m_sent << Sent{ host, port, data };
        });
    }

    // Has to run before the first search, which creates the socket and fills m_sent.
    void refreshUnderTheTestEnvironmentSendsNothing()
    {
        qputenv("RUNDIVO_CAMERA_DEVICES", "");
        qputenv("RUNDIVO_CAMERA_DISCOVERY", "off");
        qunsetenv("RUNDIVO_SIMULATED_CAMERAS");
        cameraList.refresh();
        cameraList.refresh();
        QVERIFY(m_sent.isEmpty());
        QVERIFY(!zvSonyDiscoverySocket());
        // The real source asked for, discovery off: still nothing.
        qputenv("RUNDIVO_CAMERA_DEVICES", "network");
        cameraList.refresh();
        QVERIFY(m_sent.isEmpty());
    }

    // A local receiver takes the place of the multicast group. The setting changes where the
    // request goes, while its HOST header keeps the multicast address.
    void twoSearchesOneSocketByteForByte()
    {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        qputenv("RUNDIVO_CAMERA_DEVICES", "network");
        qputenv("RUNDIVO_CAMERA_DISCOVERY", "127.0.0.1:" + QByteArray::number(receiver.localPort()));
        updateSonyCameraList();
        QUdpSocket *socket = zvSonyDiscoverySocket();
        QVERIFY(socket);
        // The second search must keep the socket: late answers to the first one still go to that
        // port.
        updateSonyCameraList();
        QCOMPARE(zvSonyDiscoverySocket(), socket);

        const QByteArray expected = "M-SEARCH * HTTP/1.1\r\n"
                                    "HOST: 239.255.255.250:1900\r\n"
                                    "MAN: \"ssdp:discover\"\r\n"
                                    "MX: 1\r\n"
                                    "ST: urn:schemas-sony-com:service:ScalarWebAPI:1\r\n"
                                    "\r\n";
        QList<QByteArray> received;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Takes all that is pending on each check, so a surplus datagram that arrived with
                // the others would fail the comparison below.
                while (receiver.hasPendingDatagrams())
                    received << receiver.receiveDatagram().data();
                return received.size() >= 2;
            },
            3000));
        QCOMPARE(received, (QList<QByteArray>{ expected, expected }));
        QCOMPARE(m_sent.size(), 2);
        for (const Sent &sent : std::as_const(m_sent)) {
            QCOMPARE(sent.host, QHostAddress(QHostAddress::LocalHost));
            QCOMPARE(sent.port, receiver.localPort());
        }
        // Unicast on loopback: the socket is bound there and joined no group.
        QCOMPARE(socket->localAddress(), QHostAddress(QHostAddress::LocalHost));
    }

    // The column cameras leaves out the sentinel. Rows use different USNs, so that a refusal comes
    // from the fault in the row's name and not from a USN seen before.
    void answers_data()
    {
        QTest::addColumn<QList<QByteArray>>("datagrams");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("cameras");
        const QByteArray here = "http://127.0.0.1:9/dd.xml";
        QTest::newRow("NT exact") << QList<QByteArray>{ announcement(target, "uuid:a1", here) } << "127.0.0.1" << 1;
        QTest::newRow("NT in another case")
            << QList<QByteArray>{ announcement(target.toUpper(), "uuid:a2", here) } << "127.0.0.1" << 0;
        QTest::newRow("NT with trailing text")
            << QList<QByteArray>{ announcement(target + "::x", "uuid:a3", here) } << "127.0.0.1" << 0;
        // Blanks before the name, before the colon and around the value are trimmed, so this still
        // reads as NT with the exact target.
        QTest::newRow("white space around names and values") << QList<QByteArray>{
            "NOTIFY * HTTP/1.1\r\n  NT :  " + target + "  \r\n USN:\tuuid:a4 \r\nLOCATION:  " + here + "   \r\n\r\n"
        } << "127.0.0.1" << 1;
        // Header names are matched with their case: nt does not count as NT.
        QTest::newRow("lower-case header name") << QList<QByteArray>{
            "NOTIFY * HTTP/1.1\r\nnt: " + target + "\r\nUSN: uuid:a5\r\nLOCATION: " + here + "\r\n\r\n"
        } << "127.0.0.1" << 0;
        // The second LOCATION differs, which shows that the USN decides: 2 datagrams, 1 camera.
        QTest::newRow("same USN twice") << QList<QByteArray>{
            announcement(target, "uuid:a6", here), announcement(target, "uuid:a6", "http://127.0.0.1:10/x.xml")
        } << "127.0.0.1" << 1;
        QTest::newRow("ST in an answer to our search")
            << QList<QByteArray>{ "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\nLOCATION: " + here +
                                  "\r\nST: " + target + "\r\nUSN: uuid:a7::" + target + "\r\n\r\n" }
            << "127.0.0.1" << 1;
        // Both hosts are loopback addresses, so it is the mismatch with the sender that refuses
        // the row.
        QTest::newRow("LOCATION on another host than the sender")
            << QList<QByteArray>{ announcement(target, "uuid:a8", "http://127.0.0.2:9/dd.xml") } << "127.0.0.1" << 0;
        QTest::newRow("LOCATION not http")
            << QList<QByteArray>{ announcement(target, "uuid:a9", "https://127.0.0.1:9/dd.xml"),
                                  announcement(target, "uuid:a10", "file:///etc/passwd") }
            << "127.0.0.1" << 0;
        QTest::newRow("no LOCATION") << QList<QByteArray>{ "NOTIFY * HTTP/1.1\r\nNT: " + target +
                                                           "\r\nUSN: uuid:a11\r\n\r\n" }
                                     << "127.0.0.1" << 0;
        QTest::newRow("no status line") << QList<QByteArray>{ "NT: " + target } << "127.0.0.1" << 0;
    }
    void answers()
    {
        QFETCH(QList<QByteArray>, datagrams);
        QFETCH(QString, from);
        QFETCH(int, cameras);
        // deliver() reads the socket's port without a null check, so this test run by itself stops
        // here.
        QVERIFY(zvSonyDiscoverySocket());
        const QList<ZvCameraControl *> added = deliver(datagrams, QHostAddress(from));
        QVERIFY2(!added.isEmpty(), "the sentinel answer never came");
        // For the row with the same USN twice, deliver() returns 2 cameras, and 2 - 1 = 1.
        QCOMPARE(added.size() - 1, cameras);
        forget(added);
    }

    void simulatorAnswersTheSearchAndTheNameReachesTheSelector()
    {
        ZvSonyCameraSimulator sim;
        QVERIFY(sim.start());
        qputenv("RUNDIVO_CAMERA_DEVICES", "network");
        qputenv("RUNDIVO_CAMERA_DISCOVERY", "127.0.0.1:" + QByteArray::number(sim.discoveryPort()));
        QSignalSpy updated(&cameraList, &ZvCameraList::listUpdated);
        const int before = int(cameraList.allCameras().size());
        updateSonyCameraList();
        QVERIFY(QTest::qWaitFor([&] { return cameraList.allCameras().size() == before + 1; }, 3000));
        auto *camera = qobject_cast<ZvSonyCameraControl *>(cameraList.allCameras().last());
        QVERIFY(camera);
        QCOMPARE(camera->location(), sim.descriptionUrl());
        QVERIFY(zvSonyKnownCameras().contains(sim.usn()));
        // The selector learns the model by a later update, once the description is read.
        const int updatesAtAppend = int(updated.size());
        QVERIFY(QTest::qWaitFor([&] { return updated.size() > updatesAtAppend; }, 3000));
        QCOMPARE(camera->getModel(), QStringLiteral("Rundivo Network Camera"));
        QCOMPARE(camera->getProtocol(), QStringLiteral("Sony"));

        // Its announcement afterwards adds nothing: the USN is known.
        sim.sendNotify(zvSonyDiscoverySocket()->localPort());
        // The empty batch still sends the sentinel. It leaves after the announcement, so its
        // arrival shows that the announcement has had its turn.
        const QList<ZvCameraControl *> added = deliver({}, QHostAddress::LocalHost);
        QCOMPARE(added.size(), 1); // the sentinel only
        forget(added);
        forget({ camera });
    }

    void simulatedCameraFromTheEnvironment()
    {
        qputenv("RUNDIVO_CAMERA_DEVICES", "");
        qputenv("RUNDIVO_CAMERA_DISCOVERY", "off");
        qputenv("RUNDIVO_SIMULATED_CAMERAS", "network");
        const int before = int(cameraList.allCameras().size());
        const int sent = int(m_sent.size());
        // Called twice to show that the simulated camera is added once, and that it comes without
        // a search.
        updateSonyCameraList();
        updateSonyCameraList();
        QCOMPARE(cameraList.allCameras().size(), before + 1);
        QCOMPARE(m_sent.size(), sent);
        auto *camera = qobject_cast<ZvSonyCameraControl *>(cameraList.allCameras().last());
        QVERIFY(camera);
        QVERIFY(QTest::qWaitFor([&] { return !camera->getModel().isEmpty(); }, 3000));
        // The environment belongs to the whole process and would reach the tests that follow.
        qunsetenv("RUNDIVO_SIMULATED_CAMERAS");
        forget({ camera });
    }

    void searchRequestFromSettings()
    {
        QCOMPARE(
            zvSonySearchRequest(QStringLiteral("10.0.0.1"), "st:x"),
            QByteArray(
                "M-SEARCH * HTTP/1.1\r\nHOST: 10.0.0.1:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 1\r\nST: st:x\r\n\r\n"));
    }
};

QTEST_MAIN(TestZvSonyDiscovery)
#include "tst_zvsonydiscovery.moc"
