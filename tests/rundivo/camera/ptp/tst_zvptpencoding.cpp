#include "camera/ptp/zvptpencoding.h"

#include <QTest>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

} // namespace

class TestZvPtpEncoding : public QObject
{
    Q_OBJECT
private slots:
    void integers();
    void readString_data();
    void readString();
    void writeString_data();
    void writeString();
    void variant_data();
    void variant();
    void typeLength();
};

void TestZvPtpEncoding::integers()
{
    const QByteArray ba = hex("01 02 03 04 05 06 07 08");
    QCOMPARE(zvBaUint64(ba, 0), Q_UINT64_C(0x0807060504030201));
    QCOMPARE(zvBaUint64(ba, 1), ~quint64(0));
    QCOMPARE(zvBaUint32(ba, 4), 0x08070605u);
    QCOMPARE(zvBaUint32(ba, 5), 0xFFFFFFFFu);
    QCOMPARE(zvBaUint16(ba, 6), quint16(0x0807));
    QCOMPARE(zvBaUint16(ba, 7), quint16(0xFFFF));
    QCOMPARE(zvBaUint8(ba, 7), quint8(8));
    QCOMPARE(zvBaUint8(ba, 8), quint8(0xFF));
    QCOMPARE(zvBaUint32(ba, -1), 0xFFFFFFFFu);
}

void TestZvPtpEncoding::readString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("end");
    QTest::newRow("ab") << hex("03 61 00 62 00 00 00") << 0 << QStringLiteral("ab") << 7;
    QTest::newRow("null inside dropped") << hex("03 41 00 00 00 42 00") << 0 << QStringLiteral("AB") << 7;
    QTest::newRow("count past the end") << hex("05 41 00 42 00") << 0 << QStringLiteral("AB") << 5;
    QTest::newRow("odd byte at the end") << hex("02 41 00 42") << 0 << QStringLiteral("A") << 3;
    QTest::newRow("at the end") << hex("03 61 00") << 3 << QString() << 3;
    QTest::newRow("past the end") << hex("03 61 00") << 9 << QString() << 9;
    QTest::newRow("empty count") << hex("00 41 00") << 0 << QString() << 1;
    QTest::newRow("offset") << hex("FF 02 C4 00 00 00") << 1 << QStringLiteral("\u00C4") << 6;
}

void TestZvPtpEncoding::readString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(int, end);
    int pos = start;
    QCOMPARE(zvReadPtpString(bytes, &pos), text);
    QCOMPARE(pos, end);
    if (start == 0)
        QCOMPARE(zvReadPtpString(bytes, nullptr), text);
}

void TestZvPtpEncoding::writeString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ab") << QStringLiteral("ab") << hex("03 61 00 62 00 00 00");
    QTest::newRow("AB") << QStringLiteral("AB") << hex("03 41 00 42 00 00 00");
    QTest::newRow("empty") << QString() << hex("01 00 00");
    QByteArray units;
    for (int i = 0; i < 254; ++i)
        units += hex("78 00");
    const QByteArray full = QByteArray(1, char(255)) + units + hex("00 00");
    QTest::newRow("254 units") << QString(254, QLatin1Char('x')) << full;
    // More than the count can describe: the first 254 units and a count of 255.
    QTest::newRow("300 units") << QString(300, QLatin1Char('x')) << full;
}

void TestZvPtpEncoding::writeString()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(zvPtpString(text).toHex(' '), bytes.toHex(' '));
}

void TestZvPtpEncoding::variant_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("end");
    QTest::newRow("UNDEF") << 0x0000 << hex("01") << QVariant() << 0;
    QTest::newRow("INT8") << 0x0001 << hex("FE") << QVariant(qint32(-2)) << 1;
    QTest::newRow("UINT8") << 0x0002 << hex("FE") << QVariant(qint32(254)) << 1;
    QTest::newRow("UINT8 short") << 0x0002 << QByteArray() << QVariant(qint32(255)) << 1;
    QTest::newRow("INT16") << 0x0003 << hex("FF FF") << QVariant(qint32(-1)) << 2;
    QTest::newRow("INT16 short") << 0x0003 << hex("01") << QVariant(qint32(-1)) << 2;
    QTest::newRow("UINT16") << 0x0004 << hex("30 02") << QVariant(qint32(560)) << 2;
    QTest::newRow("UINT16 short") << 0x0004 << hex("01") << QVariant(qint32(65535)) << 2;
    QTest::newRow("INT32") << 0x0005 << hex("FE FF FF FF") << QVariant(qint32(-2)) << 4;
    QTest::newRow("UINT32") << 0x0006 << hex("FE FF FF FF") << QVariant(quint32(0xFFFFFFFE)) << 4;
    QTest::newRow("UINT32 short") << 0x0006 << hex("FE") << QVariant(quint32(4294967295u)) << 4;
    QTest::newRow("INT64") << 0x0007 << hex("FE FF FF FF FF FF FF FF") << QVariant(qint64(-2)) << 8;
    QTest::newRow("UINT64 short") << 0x0008 << hex("01") << QVariant(quint64(18446744073709551615ull)) << 8;
    QTest::newRow("INT128 upper half") << 0x0009 << hex("01000000 00000000 02000000 00000000") << QVariant(qint64(2))
                                       << 16;
    QTest::newRow("UINT128 upper half") << 0x000A << hex("01000000 00000000 03000000 00000000") << QVariant(qint64(3))
                                        << 16;
    QTest::newRow("UINT128 short") << 0x000A << hex("01") << QVariant() << 16;
    QTest::newRow("STR") << 0xFFFF << hex("03 61 00 62 00 00 00") << QVariant(QStringLiteral("ab")) << 7;
    QTest::newRow("array type") << 0x4004 << hex("01 00 00 00 05 00") << QVariant() << 0;
    QTest::newRow("unknown type") << 0x1234 << hex("01") << QVariant() << 0;
}

void TestZvPtpEncoding::variant()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);
    QFETCH(int, end);
    int pos = 0;
    const QVariant read = zvReadPtpVariant(quint16(type), bytes, &pos);
    QCOMPARE(read.isValid(), value.isValid());
    if (value.isValid()) {
        QCOMPARE(read.typeId(), value.typeId());
        QCOMPARE(read, value);
    }
    QCOMPARE(pos, end);
}

void TestZvPtpEncoding::typeLength()
{
    QCOMPARE(ptpTypeLength(0xFFFF), 512);
    QCOMPARE(ptpTypeLength(0x0006), 4);
    QCOMPARE(ptpTypeLength(0x0009), 16);
    QCOMPARE(ptpTypeLength(0x4006), 0);
    QCOMPARE(ptpTypeLength(0x0000), 0);
}

QTEST_GUILESS_MAIN(TestZvPtpEncoding)
#include "tst_zvptpencoding.moc"
