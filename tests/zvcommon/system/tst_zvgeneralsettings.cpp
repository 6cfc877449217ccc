// General settings written by one run and read by the next, through the settings file itself.

#include "support/apptesting.h"
#include "system/zvgeneralsettings.h"

#include <QtTest>

class TestZvGeneralSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_scope.reset(new TestSettingsScope); }

    void readByTheNextRun()
    {
        zvSetGeneralSetting("darktheme", false);
        zvSetGeneralSetting("shortcuts", QVariantMap{ { "SkinEditor_NewFile", QStringLiteral("Ctrl+M") } });
        QCOMPARE(zvGeneralSetting("darktheme", true), QVariant(false));
        QSettings().sync();
        const QString path = QSettings().fileName();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();

        // The next run parses the file afresh: the group comes back as "General".
        QVERIFY(QFile::remove(path));
        QSettings().sync();
        QVERIFY(!QSettings().contains("general/darktheme"));
        QTest::qWait(1100); // a new modification time, so the store reads the file again
        QVERIFY(writeTestFile(path, text));
        QSettings().sync();
        QVERIFY2(QSettings().contains("General/darktheme"), qPrintable(QSettings().allKeys().join(' ')));
        QVERIFY(!QSettings().contains("general/darktheme"));

        QCOMPARE(zvGeneralSetting("darktheme", true), QVariant(false));
        QCOMPARE(zvGeneralSetting("shortcuts").toMap().value("SkinEditor_NewFile").toString(),
                 QStringLiteral("Ctrl+M"));
        QCOMPARE(zvGeneralSetting("missing", 7), QVariant(7));

        // A write replaces the setting in either spelling.
        zvSetGeneralSetting("darktheme", true);
        QVERIFY(!QSettings().contains("General/darktheme"));
        QCOMPARE(zvGeneralSetting("darktheme", false), QVariant(true));
        QVERIFY(QSettings().contains("General/shortcuts"));
    }

private:
    QScopedPointer<TestSettingsScope> m_scope;
};

QTEST_GUILESS_MAIN(TestZvGeneralSettings)
#include "tst_zvgeneralsettings.moc"
