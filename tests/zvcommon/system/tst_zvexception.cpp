/*
 * Checks the text an exception carries, by default, when given and when given empty, and that it
 * survives a throw caught by const reference.
 */
#include "system/zvexception.h"

#include <QtTest>

class TstZvException : public QObject
{
    Q_OBJECT
private slots:
    void messages();
    void thrownByValue();
};

void TstZvException::messages()
{
    QCOMPARE(ZvException().message(), QStringLiteral("Exception"));
    QCOMPARE(ZvException(QStringLiteral("Template error in line 3")).message(),
             QStringLiteral("Template error in line 3"));
    // An empty text stays empty and does not fall back to "Exception".
    QCOMPARE(ZvException(QString()).message(), QString());
}

void TstZvException::thrownByValue()
{
    QString caught;
    try {
        throw ZvException(QStringLiteral("script failed"));
    } catch (const ZvException &e) {
        caught = e.message();
    }
    QCOMPARE(caught, QStringLiteral("script failed"));
}

QTEST_GUILESS_MAIN(TstZvException)
#include "tst_zvexception.moc"
