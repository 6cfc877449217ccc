/*
 * Checks the build information: the parsing of compile date and time strings, the date and time
 * taken from the build itself, and the form of the revision, commit and version texts.
 */
#include "app/core/zvbuildinfo.h"

#include <QRegularExpression>
#include <QtTest>

class TestZvBuildInfo : public QObject
{
    Q_OBJECT
private slots:
    void parseCompileDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // A one-digit day is padded with a second blank, as in the compiler's __DATE__, so the
        // parser must accept both widths.
        QTest::newRow("padded day") << "Sep  1 2023" << QDate(2023, 9, 1);
        QTest::newRow("two-digit day") << "Sep 11 2023" << QDate(2023, 9, 11);
        QTest::newRow("december") << "Dec 31 1999" << QDate(1999, 12, 31);
    }

    void parseCompileDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(zvParseCompileDate(text), expected);
    }

    void compileDateTime()
    {
        QVERIFY(zvCompileDate().isValid());
        QCOMPARE(zvCompileDateTime().date(), zvCompileDate());
        QVERIFY(zvCompileDateTime().time().isValid());
        QCOMPARE(zvParseCompileTime(QStringLiteral("15:29:41")), QTime(15, 29, 41));
    }

    void identity()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]+$")).match(zvBuildRevisionNumber()).hasMatch());
        const QString commit = zvBuildCommitId();
        // Empty is allowed, for a build without a commit id; otherwise it must be exactly eight
        // lowercase hex digits.
        QVERIFY(commit.isEmpty() || QRegularExpression(QStringLiteral("^[0-9a-f]{8}$")).match(commit).hasMatch());
        QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
        QCoreApplication::setApplicationVersion(QStringLiteral("4.0beta"));
        QCOMPARE(zvAppVerRevText(QStringLiteral("20533")), QStringLiteral("Rundivo 4.0beta/20533"));
    }
};

QTEST_GUILESS_MAIN(TestZvBuildInfo)
#include "tst_zvbuildinfo.moc"
