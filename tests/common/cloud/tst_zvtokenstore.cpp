// The token store without a session bus: the owner-only file.

#include "cloud/zvtokenstore.h"
#include "support/testsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Checks ZvTokenStore where no secret service answers, so that tokens go to the fallback file.
// init() removes that file before each test. Then one store object writes and a second one loads,
// so the values must outlive the object that wrote them. Loading is asynchronous: a test reads
// back only once loaded has come or isLoaded() is true.
class TestZvTokenStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fileWhenNoSecretService();
    void valuesBeforeLoadReachTheFile();

private:
    static QString statMode(const QString &path);
};

QString TestZvTokenStore::statMode(const QString &path)
{
    // stat prints the mode as octal digits and a newline, so "600\n" becomes "600". A missing path
    // leaves standard output empty, and the comparison then fails.
    QProcess stat;
    stat.start(QStringLiteral("stat"), { QStringLiteral("-c"), QStringLiteral("%a"), path });
    stat.waitForFinished();
    return QString::fromLatin1(stat.readAllStandardOutput()).trimmed();
}

void TestZvTokenStore::init() { QFile::remove(ZvTokenStore::fallbackFile()); }

void TestZvTokenStore::fileWhenNoSecretService()
{
    // The rest depends on this: with a secret service running, the test stops before it writes a
    // token.
    QVERIFY(!ZvTokenStore::secretServiceAvailable());
    ZvTokenStore store;
    QSignalSpy loaded(&store, &ZvTokenStore::loaded);
    store.load();
    QVERIFY(!store.isLoaded()); // never waits for the decision
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(store.backend(), ZvTokenStore::File);
    store.write(QStringLiteral("zvloud/refresh_token"), QStringLiteral("stored-form-1"));
    store.write(QStringLiteral("zvloud/refresh_token_zvloud"), QStringLiteral("stored-form-2"));
    QCOMPARE(statMode(ZvTokenStore::fallbackFolder()), QStringLiteral("700"));
    QCOMPARE(statMode(ZvTokenStore::fallbackFile()), QStringLiteral("600"));
    // No side file with the new contents may remain after a write.
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile() + QStringLiteral(".new")));

    ZvTokenStore again;
    again.load();
    QTRY_VERIFY(again.isLoaded());
    QCOMPARE(again.value(QStringLiteral("zvloud/refresh_token")), QStringLiteral("stored-form-1"));
    QCOMPARE(again.value(QStringLiteral("zvloud/refresh_token_zvloud")), QStringLiteral("stored-form-2"));
    again.remove(QStringLiteral("zvloud/refresh_token"));
    // One of the two tokens is left, so the file still exists and must keep its mode after the
    // removal.
    QCOMPARE(statMode(ZvTokenStore::fallbackFile()), QStringLiteral("600"));
    again.clear();
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile()));
    // The settings never see a token.
    QSettings settings;
    QVERIFY(!settings.contains(QStringLiteral("zvloud/refresh_token")));
}

void TestZvTokenStore::valuesBeforeLoadReachTheFile()
{
    ZvTokenStore store;
    // Written before load(), with no file yet: loading must keep this value and carry it to the
    // file.
    store.write(QStringLiteral("zvloud/refresh_token"), QStringLiteral("early"));
    store.load();
    QTRY_VERIFY(store.isLoaded());
    QCOMPARE(store.value(QStringLiteral("zvloud/refresh_token")), QStringLiteral("early"));
    ZvTokenStore reader;
    reader.load();
    QTRY_VERIFY(reader.isLoaded());
    QCOMPARE(reader.value(QStringLiteral("zvloud/refresh_token")), QStringLiteral("early"));
}

QTEST_MAIN(TestZvTokenStore)
#include "tst_zvtokenstore.moc"
