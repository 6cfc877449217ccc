#include "camera/ptp/zvptpcontainers.h"

#include <QTest>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

} // namespace

class TestZvPtpContainers : public QObject
{
    Q_OBJECT
private slots:
    void requestBytes_data();
    void requestBytes();
    void responseParsing_data();
    void responseParsing();
    void eventParsing_data();
    void eventParsing();
    void dataHeader();
    void descriptions();
};

void TestZvPtpContainers::requestBytes_data()
{
    QTest::addColumn<quint16>("code");
    QTest::addColumn<quint32>("transactionID");
    QTest::addColumn<QList<quint32>>("params");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GetStorageIDs") << quint16(0x1004) << 0u << QList<quint32>{} << hex("0C000000 0100 0410 00000000");
    QTest::newRow("two parameters") << quint16(0x1014) << 7u << QList<quint32>{ 0x5007, 0xAABBCCDD }
                                    << hex("14000000 0100 1410 07000000 07500000 DDCCBBAA");
    QTest::newRow("five parameters") << quint16(0x1009) << 0xFFFFFFFEu << QList<quint32>{ 1, 2, 3, 4, 5 }
                                     << hex("20000000 0100 0910 FEFFFFFF 01000000 02000000 03000000 04000000 05000000");
}

void TestZvPtpContainers::requestBytes()
{
    QFETCH(quint16, code);
    QFETCH(quint32, transactionID);
    QFETCH(QList<quint32>, params);
    QFETCH(QByteArray, bytes);

    PTPOperationRequest request;
    request.setOperationCode(code);
    request.setTransactionID(transactionID);
    request.setNumberOfParameters(quint16(params.size()));
    for (int i = 0; i < params.size(); ++i)
        request.setParameter(i, params.at(i));
    QCOMPARE(request.commandBuffer().toHex(' '), bytes.toHex(' '));

    // The device side reads back what the host wrote.
    const auto back = PTPOperationRequest::fromData(bytes);
    QVERIFY(back);
    QCOMPARE(back->operationCode(), code);
    QCOMPARE(back->transactionID(), transactionID);
    QCOMPARE(back->numberOfParameters(), quint16(params.size()));
}

void TestZvPtpContainers::responseParsing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint16>("code");
    QTest::addColumn<QList<quint32>>("params");
    QTest::newRow("12 bytes, no parameters")
        << hex("0C000000 0300 0120 05000000") << true << quint16(0x2001) << QList<quint32>{};
    QTest::newRow("three parameters") << hex("18000000 0300 0120 05000000 01000000 02000000 03000000") << true
                                      << quint16(0x2001) << QList<quint32>{ 1, 2, 3 };
    QTest::newRow("32 bytes, five parameters")
        << hex("20000000 0300 1920 05000000 01000000 02000000 03000000 04000000 05000000") << true << quint16(0x2019)
        << QList<quint32>{ 1, 2, 3, 4, 5 };
    QTest::newRow("odd tail rounds down")
        << hex("0E000000 0300 0120 05000000 0102") << true << quint16(0x2001) << QList<quint32>{};
    QTest::newRow("type 2 (data)") << hex("0C000000 0200 0120 05000000") << false << quint16(0) << QList<quint32>{};
    QTest::newRow("type 4 (event)") << hex("0C000000 0400 0120 05000000") << false << quint16(0) << QList<quint32>{};
    QTest::newRow("33 bytes") << hex("21000000 0300 0120 05000000") + QByteArray(21, '\0') << false << quint16(0)
                              << QList<quint32>{};
    QTest::newRow("11 bytes") << hex("0B000000 0300 0120 050000") << false << quint16(0) << QList<quint32>{};
    QTest::newRow("empty") << QByteArray() << false << quint16(0) << QList<quint32>{};
    QTest::newRow("declares more than received")
        << hex("10000000 0300 0120 05000000") << false << quint16(0) << QList<quint32>{};
    QTest::newRow("declares less than received")
        << hex("0C000000 0300 0120 05000000 01000000") << false << quint16(0) << QList<quint32>{};
}

void TestZvPtpContainers::responseParsing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(quint16, code);
    QFETCH(QList<quint32>, params);

    const auto response = PTPOperationResponse::fromData(bytes);
    QCOMPARE(bool(response), valid);
    if (!valid)
        return;
    QCOMPARE(response->responseCode(), code);
    QCOMPARE(response->transactionID(), 5u);
    QCOMPARE(response->numberOfParameters(), quint16(params.size()));
    for (int i = 0; i < params.size(); ++i)
        QCOMPARE(response->parameter(i), params.at(i));
    if (bytes.size() == 12 + 4 * params.size())
        QCOMPARE(PTPOperationResponse::buffer(code, 5, params), bytes);
}

void TestZvPtpContainers::eventParsing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint16>("code");
    QTest::addColumn<quint32>("param1");
    QTest::addColumn<quint16>("count");
    QTest::newRow("16 bytes, one parameter")
        << hex("10000000 0400 0240 00000000 2A000000") << true << quint16(0x4002) << 42u << quint16(1);
    QTest::newRow("12 bytes") << hex("0C000000 0400 0640 00000000") << true << quint16(0x4006) << 0u << quint16(0);
    QTest::newRow("24 bytes") << hex("18000000 0400 0640 00000000 07500000 01000000 02000000") << true
                              << quint16(0x4006) << 0x5007u << quint16(3);
    QTest::newRow("28 bytes") << hex("1C000000 0400 0640 00000000 07500000 01000000 02000000 03000000") << false
                              << quint16(0) << 0u << quint16(0);
    QTest::newRow("type 3") << hex("10000000 0300 0240 00000000 2A000000") << false << quint16(0) << 0u << quint16(0);
    QTest::newRow("length differs") << hex("14000000 0400 0240 00000000 2A000000") << false << quint16(0) << 0u
                                    << quint16(0);
}

void TestZvPtpContainers::eventParsing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(quint16, code);
    QFETCH(quint32, param1);
    QFETCH(quint16, count);

    const auto event = PTPEvent::fromData(bytes);
    QCOMPARE(bool(event), valid);
    if (!valid)
        return;
    QCOMPARE(event->eventCode(), code);
    QCOMPARE(event->parameter1(), param1);
    QCOMPARE(event->numberOfParameters(), count);
}

void TestZvPtpContainers::dataHeader()
{
    QCOMPARE(PTPDataContainer::buffer(0x1016, 9, hex("0102")).toHex(' '),
             hex("0E000000 0200 1610 09000000 0102").toHex(' '));
    // Too long for the length field: the header declares 0xFFFFFFFF.
    QCOMPARE(PTPDataContainer::header(0x1009, 1, qint64(5) << 30).left(4), hex("FFFFFFFF"));
    QVERIFY(!PtpContainer::readHeader(hex("0C000000 0200 1610 090000").constData(), 11));
}

void TestZvPtpContainers::descriptions()
{
    PTPOperationRequest request;
    request.setOperationCode(0x1002);
    request.setNumberOfParameters(1);
    request.setParameter1(0xab);
    const QString text = request.description();
    QVERIFY(text.startsWith(QLatin1String("\nPTPOperationRequest <")));
    QVERIFY(text.contains(QLatin1String("  operationCode       : 0x1002\n")));
    QVERIFY(text.contains(QLatin1String("  transactionID       : 0x00000000\n")));
    QVERIFY(text.contains(QLatin1String("  numberOfParameters  : 1\n")));
    QVERIFY(text.endsWith(QLatin1String("  parameters          : 0x000000AB\n\n")));
}

QTEST_GUILESS_MAIN(TestZvPtpContainers)
#include "tst_zvptpcontainers.moc"
