/*
 * Runs ZvPtpTransport against a virtual camera held in memory and checks both ends: the outcome,
 * response code and reply of each transaction, and the containers, packet sizes and cancel
 * requests the camera recorded. Nearly every test builds its own Rig, opens a session where it
 * needs one, arms a fault or a picture size on the camera and then submits operations. Completion
 * comes back through onDone, which appends the operation code to a list that run() waits on. The
 * camera also logs breaches of the protocol by the host, so many tests end by asking for an empty
 * error list.
 */
#include "camera/ptp/zvptpcontainers.h"
#include "camera/ptp/zvptptransport.h"
#include "camera/simulators/zvptpvirtualcamera.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using Outcome = ZvPtpTransaction::Outcome;
using Hostile = ZvPtpVirtualCamera::Hostile;

// Typed like responseCode, so that QCOMPARE is given two values of one type.
constexpr quint16 OK = 0x2001;

// A transport over a virtual camera, with short waits.
struct Rig
{
    // The camera is declared before the transport, so it exists when the transport is constructed
    // from it. The wait of 300 ms keeps the timeout tests short, and silence() relies on this
    // value.
    explicit Rig(ZvPtpVirtualCamera::Profile profile = ZvPtpVirtualCamera::Profile::Generic, int packet = 512)
        : camera(std::make_shared<ZvPtpVirtualCamera>(profile, packet))
        , transport(camera)
    {
        transport.setTimeout(300);
    }

    // Returns at once, with the transaction perhaps still waiting. All fields are filled in before
    // the transport gets the object. The callback captures the Rig, which must therefore outlive
    // the transaction.
    std::shared_ptr<ZvPtpTransaction> submit(quint16 code, const QList<quint32> &params = {},
                                             const QByteArray &data = {})
    {
        auto t = std::make_shared<ZvPtpTransaction>();
        t->code = code;
        t->params = params;
        t->dataOut = data;
        t->onDone = [this, code] { done << code; };
        transport.submit(t);
        return t;
    }

    // Submits and then spins the event loop until the done list grows. It counts endings and does
    // not look at which transaction ended, so call it only when no earlier one is pending. After 5
    // seconds it warns and returns the unfinished transaction, whose fields the caller's checks
    // then judge.
    std::shared_ptr<ZvPtpTransaction> run(quint16 code, const QList<quint32> &params = {}, const QByteArray &data = {})
    {
        const int before = int(done.size());
        auto t = submit(code, params, data);
        if (!QTest::qWaitFor([&] { return done.size() > before; }, 5000))
            qWarning() << "transaction did not end";
        return t;
    }

    // Leaves one entry in done, which tests that count endings must include. A failing QCOMPARE
    // here leaves only this helper, and the test goes on, already marked as failed.
    void openSession() { QCOMPARE(run(0x1002)->responseCode, OK); }

    std::shared_ptr<ZvPtpVirtualCamera> camera;
    ZvPtpTransport transport;
    QList<quint16> done;
};

// Expects a container with a readable header, since the parsed result is dereferenced directly.
quint32 transactionIdOf(const QByteArray &container)
{
    return PtpContainer::readHeader(container.constData(), container.size())->transactionID;
}

} // namespace

class TestZvPtpTransport : public QObject
{
    Q_OBJECT
private slots:
    void transactionIds();
    void wrapAround();
    void zeroLengthPackets_data();
    void zeroLengthPackets();
    void dataIn_data();
    void dataIn();
    void strayResponseIsSkipped();
    void malformedAnswers_data();
    void malformedAnswers();
    void silence();
    void sessionNotOpen();
    void eventsInOrder();
    void transactionsRunInOrder();
    void unplugDuringDataPhase();
    void cancelAfterFailedDataPhase_data();
    void cancelAfterFailedDataPhase();
    void unplugBetweenTransactions();
    void hostChecks();
};

void TestZvPtpTransport::transactionIds()
{
    Rig rig;
    // The caller passes no SessionID: the framing supplies it at transaction id 0.
    rig.openSession();
    rig.run(0x1001);
    rig.run(0x1015, { 0x5007 });
    const QList<QByteArray> received = rig.camera->receivedContainers();
    QCOMPARE(received.size(), 3);
    // Little-endian fields: length 16, type 1 (command), code 0x1002, transaction id 0, and
    // SessionID 1 as the one parameter.
    QCOMPARE(received.at(0).toHex(' '), QByteArray::fromHex("10000000 0100 0210 00000000 01000000").toHex(' '));
    QCOMPARE(transactionIdOf(received.at(1)), 1u);
    QCOMPARE(transactionIdOf(received.at(2)), 2u);
    // A new session starts the count again.
    QCOMPARE(rig.run(0x1002)->responseCode, quint16(0x201E));
    // The second OpenSession is answered with 0x201E because a session is already open, yet the
    // count restarts all the same: this command gets id 1, not 3.
    QCOMPARE(rig.run(0x1001)->transactionID, 1u);
    QVERIFY2(rig.camera->hostErrors().isEmpty(), qPrintable(rig.camera->hostErrors().join('\n')));
}

// Ids run from 1 to 0xFFFFFFFE. Both 0xFFFFFFFE and 0xFFFFFFFF lead to 1, so neither 0, kept for
// opening a session, nor 0xFFFFFFFF is ever handed out as the next id.
void TestZvPtpTransport::wrapAround()
{
    QCOMPARE(ZvPtpTransport::nextTransactionID(1), 2u);
    QCOMPARE(ZvPtpTransport::nextTransactionID(0xFFFFFFFDu), 0xFFFFFFFEu);
    QCOMPARE(ZvPtpTransport::nextTransactionID(0xFFFFFFFEu), 1u);
    QCOMPARE(ZvPtpTransport::nextTransactionID(0xFFFFFFFFu), 1u);
}

// A bulk transfer ends with a short packet, so one that fills its last packet needs an empty
// packet after it. With 500 bytes of payload the container is 12 + 500 = 512 bytes and a 0
// follows; with 499 it is 511 and ends by itself.
void TestZvPtpTransport::zeroLengthPackets_data()
{
    QTest::addColumn<int>("packet");
    QTest::addColumn<int>("payload");
    QTest::addColumn<QList<int>>("sizes");
    // Command 16 bytes, then the data container of 12 + payload bytes.
    QTest::newRow("512-byte data phase") << 512 << 500 << QList<int>{ 16, 512, 0 };
    QTest::newRow("511-byte data phase") << 512 << 499 << QList<int>{ 16, 511 };
    QTest::newRow("1024-byte data phase") << 512 << 1012 << QList<int>{ 16, 1024, 0 };
    // Here the command is what fills the packet: 12 bytes of header and one 4-byte parameter make
    // 16, so the 0 comes after the command. The data container of 12 + 5 = 17 bytes ends in a
    // short packet of 1 byte.
    QTest::newRow("command on a 16-byte packet") << 16 << 5 << QList<int>{ 16, 0, 17 };
}

void TestZvPtpTransport::zeroLengthPackets()
{
    QFETCH(int, packet);
    QFETCH(int, payload);
    QFETCH(QList<int>, sizes);

    Rig rig(ZvPtpVirtualCamera::Profile::Generic, packet);
    rig.openSession();
    // Drops what OpenSession sent, so that the recorded sizes begin with the command under test.
    rig.camera->clearRecords();
    ZvPtpVirtualCamera::Property p;
    p.code = 0x5003;
    p.dataType = 0xFFFF;
    rig.camera->setProperty(p);
    const QByteArray value(payload, 'v');
    QCOMPARE(rig.run(0x1016, { 0x5003 }, value)->responseCode, OK);
    QCOMPARE(rig.camera->bulkOutSizes(), sizes);
    QCOMPARE(rig.camera->propertyValue(0x5003), value);
    QVERIFY2(rig.camera->hostErrors().isEmpty(), qPrintable(rig.camera->hostErrors().join('\n')));
}

// The sizes are payloads, to which the 12-byte header is added on the wire. Taking 12 off puts the
// end of the container on a boundary: 512 * 300 - 12 gives exactly 300 packets, and 64 * 1024 - 12
// exactly 65536 bytes. Taking off 11 instead gives 65537, one byte more than that.
void TestZvPtpTransport::dataIn_data()
{
    QTest::addColumn<int>("packet");
    QTest::addColumn<qint64>("size");
    QTest::newRow("picture as drawn") << 512 << qint64(0);
    QTest::newRow("ends on a packet boundary") << 512 << qint64(512 * 300 - 12);
    QTest::newRow("ends on the first read's boundary") << 512 << qint64(64 * 1024 - 12);
    QTest::newRow("several reads") << 512 << qint64(3 * 1024 * 1024 + 7);
    QTest::newRow("megabyte boundary") << 1024 << qint64(2 * 1024 * 1024 - 12);
    QTest::newRow("64-byte packets") << 64 << qint64(100000);
    QTest::newRow("one byte past the first read") << 512 << qint64(64 * 1024 - 11);
    QTest::newRow("past the room given at the header") << 512 << qint64(64 * 1024 * 1024 + 5);
}

// Downloads three pictures over one transport, so that buffers kept from one transaction to the
// next are put to the test as well as the sizes.
void TestZvPtpTransport::dataIn()
{
    QFETCH(int, packet);
    QFETCH(qint64, size);

    Rig rig(ZvPtpVirtualCamera::Profile::Generic, packet);
    rig.camera->setImageSize(size);
    rig.openSession();
    // Pictures still held by their reader are never read into; let go, their memory is reused.
    QList<QByteArray> held;
    for (int shot = 1; shot <= 3; ++shot) {
        rig.camera->externalShot();
        // The object handles count up with the shots: 0x10001 is the first picture, 0x10002 the
        // second.
        const auto t = rig.run(0x1009, { 0x10000u + quint32(shot) });
        QCOMPARE(t->outcome, Outcome::Done);
        QCOMPARE(t->responseCode, OK);
        const QByteArray expected = rig.camera->imageBytes(shot);
        QCOMPARE(t->replyData.size(), expected.size());
        QVERIFY(t->replyData == expected);
        // QByteArray shares its data, so this keeps a reference to the same memory the transport
        // filled instead of a copy. That is what lets the check at shot 2 notice a later read into
        // the first picture.
        held << t->replyData;
        if (shot == 2) {
            QVERIFY(held.first() == rig.camera->imageBytes(1));
            // Lets the pictures go. The transaction of shot 2 still refers to its own reply until
            // this pass ends, so shot 3 is the first download that starts with all earlier ones
            // released.
            held.clear();
        }
    }
    // The response after a boundary phase was read past its zero-length packet.
    QCOMPARE(rig.run(0x1001)->responseCode, OK);
    QVERIFY2(rig.camera->hostErrors().isEmpty(), qPrintable(rig.camera->hostErrors().join('\n')));
}

// The camera sends a response carrying the wrong transaction id. The transport must pass over it
// and still end with the right reply; the second operation shows that the stream is in step
// afterwards.
void TestZvPtpTransport::strayResponseIsSkipped()
{
    Rig rig;
    rig.openSession();
    rig.camera->setHostile(0x1015, Hostile::WrongTransactionID);
    const auto t = rig.run(0x1015, { 0x5007 });
    QCOMPARE(t->outcome, Outcome::Done);
    QCOMPARE(t->responseCode, OK);
    QCOMPARE(t->replyData, QByteArray::fromHex("3002"));
    QCOMPARE(rig.run(0x1001)->responseCode, OK);
}

// The first three rows are answers the transport must reject as soon as it sees them: 33 bytes is
// one more than a header of 12 and five 4-byte parameters, and 8 bytes is less than the header
// alone. A container of the wrong type counts as no answer, so that row ends by timeout.
void TestZvPtpTransport::malformedAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("outcome");
    QTest::newRow("33-byte response") << int(Hostile::Length33) << int(Outcome::Failed);
    QTest::newRow("response declaring 8 bytes") << int(Hostile::LengthBelow12) << int(Outcome::Failed);
    QTest::newRow("data phase of 4 GiB") << int(Hostile::DeclaredLength4GiB) << int(Outcome::Failed);
    QTest::newRow("response as an event") << int(Hostile::WrongType) << int(Outcome::Timeout);
}

void TestZvPtpTransport::malformedAnswers()
{
    QFETCH(int, kind);
    QFETCH(int, outcome);

    Rig rig;
    rig.openSession();
    rig.camera->setHostile(0x1001, Hostile(kind));
    const auto t = rig.run(0x1001);
    QCOMPARE(int(t->outcome), outcome);
    // A code of 0 means that no response was accepted; nothing from the bad container may leak
    // into the transaction.
    QCOMPARE(t->responseCode, quint16(0));
    QVERIFY(t->replyData.isEmpty());
}

void TestZvPtpTransport::silence()
{
    Rig rig;
    rig.openSession();
    rig.camera->setSilent(0x1001);
    QElapsedTimer timer;
    timer.start();
    const auto t = rig.run(0x1001);
    QCOMPARE(t->outcome, Outcome::Timeout);
    QCOMPARE(t->responseCode, quint16(0));
    // The wait is set to 300 ms; the 50 ms of slack allow for coarse timers. The check rules out a
    // transport that gives up early.
    QVERIFY(timer.elapsed() >= 250);
    // Silence is no failed data phase: nothing is cancelled.
    QVERIFY(rig.camera->cancelRequests().isEmpty());
}

void TestZvPtpTransport::sessionNotOpen()
{
    Rig rig;
    QCOMPARE(rig.run(0x1004)->responseCode, quint16(0x2003));
    // The device information needs no session.
    QCOMPARE(rig.run(0x1001)->responseCode, OK);
}

// No session is opened and nothing is submitted, so the events must be read independently of
// transactions. The parameters 0x5001 to 0x5005 make any swap or loss visible.
void TestZvPtpTransport::eventsInOrder()
{
    Rig rig;
    QSignalSpy events(&rig.transport, &ZvPtpTransport::ptpEvent);
    for (quint32 i = 1; i <= 5; ++i)
        rig.camera->raiseEvent(0x4006, { 0x5000 + i });
    QTRY_COMPARE(events.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(events.at(i).at(0).value<quint16>(), quint16(0x4006));
        QCOMPARE(events.at(i).at(1).value<quint32>(), quint32(0x5001 + i));
    }
}

void TestZvPtpTransport::transactionsRunInOrder()
{
    Rig rig;
    // Slows the camera so that the 20 operations submitted in a row pile up in the transport's
    // queue instead of ending one by one.
    rig.camera->setDelay(5);
    rig.openSession();
    QList<quint16> codes;
    for (int i = 0; i < 20; ++i) {
        codes << quint16(i % 2 ? 0x1001 : 0x1015);
        rig.submit(codes.last(), { 0x5007 });
    }
    // 20 operations and the OpenSession, whose entry mid(1) then skips.
    QTRY_COMPARE(rig.done.size(), 21);
    QCOMPARE(rig.done.mid(1), codes);
    QVERIFY2(rig.camera->hostErrors().isEmpty(), qPrintable(rig.camera->hostErrors().join('\n')));
}

// The device goes away 100000 bytes into a picture of 2 MiB. Both the running download and the
// operation waiting behind it must end with NoDevice, as a transaction dropped without its
// callback would leave its caller waiting forever.
void TestZvPtpTransport::unplugDuringDataPhase()
{
    Rig rig;
    QSignalSpy gone(&rig.transport, &ZvPtpTransport::disconnected);
    rig.camera->setImageSize(2 * 1024 * 1024);
    rig.openSession();
    rig.camera->externalShot();
    rig.camera->unplugAfterDataBytes(100000);
    const auto download = rig.submit(0x1009, { 0x10001 });
    const auto queued = rig.submit(0x1001);
    QTRY_COMPARE(rig.done.size(), 3);
    QCOMPARE(download->outcome, Outcome::NoDevice);
    QCOMPARE(download->responseCode, quint16(0));
    QVERIFY(download->replyData.isEmpty());
    QCOMPARE(queued->outcome, Outcome::NoDevice);
    QTRY_COMPARE(gone.size(), 1);
    QVERIFY(rig.transport.isDisconnected());
    // An operation submitted after the loss still ends through its callback, and it does not
    // announce the disconnection a second time.
    QCOMPARE(rig.run(0x1001)->outcome, Outcome::NoDevice);
    QCOMPARE(gone.size(), 1);
}

void TestZvPtpTransport::cancelAfterFailedDataPhase_data()
{
    QTest::addColumn<bool>("stall");
    QTest::newRow("device stops in the middle of a picture") << true;
    QTest::newRow("data phase over the limit") << false;
}

// A data phase that fails is cancelled with the class request, and the next command waits until
// the device reports itself ready: it then gets its own answer, not the rest of the old one.
void TestZvPtpTransport::cancelAfterFailedDataPhase()
{
    QFETCH(bool, stall);

    Rig rig;
    rig.camera->setImageSize(2 * 1024 * 1024);
    rig.openSession();
    rig.camera->externalShot();
    rig.camera->setCancelBusyPolls(3);
    if (stall)
        rig.camera->stallDataAfterBytes(100000);
    else
        rig.transport.setDataLimit(1000);
    const auto failed = rig.run(0x1009, { 0x10001 });
    QCOMPARE(failed->outcome, Outcome::Failed);
    QCOMPARE(failed->responseCode, quint16(0));
    QVERIFY(failed->replyData.isEmpty());
    // Compared without waiting: the cancel and all the status polls must be over by the time the
    // transaction is reported as done. The cancel names the transaction that failed.
    QCOMPARE(rig.camera->cancelRequests(), QList<quint32>{ failed->transactionID });
    // Busy three times, then ready.
    QCOMPARE(rig.camera->statusRequests(), 4);

    // Lifts the limit to 1 GiB, so that the same picture now passes in both rows.
    rig.transport.setDataLimit(qint64(1) << 30);
    const auto again = rig.run(0x1009, { 0x10001 });
    QCOMPARE(again->outcome, Outcome::Done);
    QCOMPARE(again->responseCode, OK);
    QVERIFY(again->replyData == rig.camera->imageBytes(1));
    // Still the one cancel from before: a download that succeeds sends none.
    QCOMPARE(rig.camera->cancelRequests().size(), 1);
    QVERIFY2(rig.camera->hostErrors().isEmpty(), qPrintable(rig.camera->hostErrors().join('\n')));
}

void TestZvPtpTransport::unplugBetweenTransactions()
{
    Rig rig;
    QSignalSpy gone(&rig.transport, &ZvPtpTransport::disconnected);
    rig.openSession();
    rig.camera->unplug();
    // The event reader sees the device leave with no transaction running.
    QTRY_COMPARE(gone.size(), 1);
    QCOMPARE(rig.run(0x1001)->outcome, Outcome::NoDevice);
}

// The other tests take an empty hostErrors() as proof of a correct host, which holds only if the
// camera does report breaches. Three are provoked here, without a transport.
void TestZvPtpTransport::hostChecks()
{
    // The camera's own checks, driven by hand on the device side of the seam.
    ZvPtpVirtualCamera camera;
    // Sends one command container and reads nothing back, so the caller decides whether the
    // response is fetched before the next command.
    auto command = [&camera](quint16 code, quint32 tid, QList<quint32> params = {}) {
        PTPOperationRequest request;
        request.setOperationCode(code);
        request.setTransactionID(tid);
        request.setNumberOfParameters(quint16(params.size()));
        for (int i = 0; i < params.size(); ++i)
            request.setParameter(i, params.at(i));
        const QByteArray bytes = request.commandBuffer();
        camera.bulkOut(bytes.constData(), int(bytes.size()), 100);
    };
    // Drains the camera until a read gives anything other than Ok. Without it the following
    // command would count as sent too early.
    auto readAll = [&camera] {
        char buffer[4096];
        int received = 0;
        while (camera.bulkIn(buffer, 4096, &received, 10) == ZvPtpPipe::Status::Ok)
            ;
    };
    command(0x1002, 0);
    QCOMPARE(camera.hostErrors(), QStringList{ QStringLiteral("OpenSession without a SessionID") });
    readAll();
    camera.clearRecords();
    command(0x1001, 1);
    // Sent while the response to id 1 is still unread, which is the breach wanted here.
    command(0x1001, 2);
    QCOMPARE(camera.hostErrors(),
             QStringList{ QStringLiteral("command 0x1001 before the response of the former one") });
    readAll();
    camera.clearRecords();
    // clearRecords() empties the error list but leaves the id count alone. Ids 1 and 2 were used,
    // the early command included, so 3 is due.
    command(0x1001, 7);
    QCOMPARE(camera.hostErrors(), QStringList{ QStringLiteral("transaction id 7 where 3 was due") });
}

// No GUI is needed: a QCoreApplication supplies the event loop that qWaitFor, QTRY_COMPARE and
// QSignalSpy depend on.
QTEST_GUILESS_MAIN(TestZvPtpTransport)
#include "tst_zvptptransport.moc"
