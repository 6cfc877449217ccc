/*
 * Pins down how a result holds either a value or an error text, with a small number parser
 * supplying both outcomes.
 */
#include "system/zvresult.h"

#include <QTest>

#include <memory>

class TestZvResult : public QObject
{
    Q_OBJECT

private slots:
    void valueAndError();
    void moveOnlyValue();
    void voidResult();
};

// Both returns convert implicitly, the int into a success and the ZvError into a failure. The flag
// is needed because toInt() gives 0 for bad text as well as for "0".
static ZvResult<int> parse(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return ZvError(QStringLiteral("\"%1\" is not a number").arg(text));
    return value;
}

void TestZvResult::valueAndError()
{
    const auto good = parse(QStringLiteral("42"));
    QVERIFY(good.ok());
    QVERIFY(static_cast<bool>(good));
    QCOMPARE(*good, 42);
    QVERIFY(good.error().isEmpty());

    const auto bad = parse(QStringLiteral("x"));
    QVERIFY(!bad.ok());
    QCOMPARE(bad.error(), QStringLiteral("\"x\" is not a number"));
    QCOMPARE(bad.valueOr(-1), -1);

    // A failure with an empty text is still a failure.
    const ZvResult<QString> empty = ZvError(QString());
    QVERIFY(!empty.ok());
}

void TestZvResult::moveOnlyValue()
{
    ZvResult<std::unique_ptr<int>> result = std::make_unique<int>(7);
    QVERIFY(result.ok());
    // A unique_ptr cannot be copied, so the result itself is moved from to let the value out.
    std::unique_ptr<int> taken = std::move(result).value();
    QCOMPARE(*taken, 7);
}

void TestZvResult::voidResult()
{
    const ZvResult<> done;
    QVERIFY(done.ok());
    const ZvResult<> failed = ZvError(QStringLiteral("disk full"));
    QVERIFY(!failed);
    QCOMPARE(failed.error(), QStringLiteral("disk full"));
}

QTEST_APPLESS_MAIN(TestZvResult)
#include "tst_zvresult.moc"
