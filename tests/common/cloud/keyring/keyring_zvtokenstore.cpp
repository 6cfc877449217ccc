// The token store with a Secret Service: run under a private session bus with a keyring
// daemon (see run-with-keyring.sh); the command-line tool reads back what was stored.

#include "cloud/zvloudauth.h"
#include "cloud/zvtokenstore.h"
#include "support/testsettings.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Qt Test runs the slots in declaration order, and all three share the session's keyring and the
// fallback file, so what one leaves behind is what the next one finds.
class TestZvTokenStoreKeyring : public QObject
{
    Q_OBJECT

private slots:
    void keyringHoldsTokens();
    void fileTokensMoveIntoKeyring();
    // Has to stay last: it locks the login collection and nothing here unlocks it again.
    void lockedKeyringKeepsTokenInMemory();

private:
    static QString lookup(const QString &key);
};

// Asks the keyring from a separate process, so the answer cannot come from a store's own memory.
// The result is empty when the tool prints nothing; trimming drops a line end after the secret.
QString TestZvTokenStoreKeyring::lookup(const QString &key)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), { QStringLiteral("lookup"), QStringLiteral("server"),
                                                ZvTokenStore::serviceName(), QStringLiteral("user"), key });
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

void TestZvTokenStoreKeyring::keyringHoldsTokens()
{
    QVERIFY2(ZvTokenStore::secretServiceAvailable(), "run under dbus-run-session with gnome-keyring-daemon");
    ZvTokenStore store;
    store.load();
    QTRY_VERIFY(store.isLoaded());
    QCOMPARE(store.backend(), ZvTokenStore::Keyring);
    QSignalSpy idle(&store, &ZvTokenStore::idle);
    store.write(QStringLiteral("zvloud/refresh_token"), QStringLiteral("keyring-form-1"));
    store.write(QStringLiteral("zvloud/refresh_token_zvloud"), QStringLiteral("keyring-form-2"));
    // Writes finish asynchronously. Looking the entries up before the store is idle could miss
    // them.
    QTRY_VERIFY(!store.isBusy());
    QCOMPARE(lookup(QStringLiteral("zvloud/refresh_token")), QStringLiteral("keyring-form-1"));
    QCOMPARE(lookup(QStringLiteral("zvloud/refresh_token_zvloud")), QStringLiteral("keyring-form-2"));
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile()));

    // A second store has none of the first one's memory, so the value it returns must have come
    // through load().
    ZvTokenStore restored;
    restored.load();
    QTRY_VERIFY(restored.isLoaded());
    QCOMPARE(restored.value(QStringLiteral("zvloud/refresh_token")), QStringLiteral("keyring-form-1"));

    // A client's token through the keyring: stored in its stored form, restored by a new client.
    ZvloudAuth client(nullptr);
    client.setRefreshToken(QStringLiteral("zvsim-sr-through-keyring"), false);
    restored.write(QStringLiteral("zvloud/refresh_token"), client.refreshTokenSecured(false));
    QTRY_VERIFY(!restored.isBusy());
    const QString stored = lookup(QStringLiteral("zvloud/refresh_token"));
    QCOMPARE(stored, client.refreshTokenSecured(false));
    // The plain token starts with this prefix, so finding it would mean that the token was stored
    // readable.
    QVERIFY(!stored.contains(QLatin1String("zvsim-")));
    ZvTokenStore nextRun;
    nextRun.load();
    QTRY_VERIFY(nextRun.isLoaded());
    ZvloudAuth nextClient(nullptr);
    nextClient.setRefreshTokenSecured(nextRun.value(QStringLiteral("zvloud/refresh_token")), false);
    QCOMPARE(nextClient.refreshToken(false), QStringLiteral("zvsim-sr-through-keyring"));
    // Removes the second entry too, although this store did not write it: the first store did.
    restored.clear();
    QTRY_VERIFY(!restored.isBusy());
    QVERIFY(lookup(QStringLiteral("zvloud/refresh_token")).isEmpty());
    QVERIFY(lookup(QStringLiteral("zvloud/refresh_token_zvloud")).isEmpty());
}

void TestZvTokenStoreKeyring::fileTokensMoveIntoKeyring()
{
    // A file left by a run without a keyring.
    QDir().mkpath(ZvTokenStore::fallbackFolder());
    // The file has to be in place before load(), which is what picks it up.
    QFile file(ZvTokenStore::fallbackFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"zvloud/refresh_token":"moved-form"})");
    file.close();
    ZvTokenStore store;
    store.load();
    QTRY_VERIFY(store.isLoaded());
    // Being loaded does not yet mean that the move is done, so the keyring and the file are
    // checked once the store is idle as well.
    QTRY_VERIFY(!store.isBusy());
    QCOMPARE(store.value(QStringLiteral("zvloud/refresh_token")), QStringLiteral("moved-form"));
    QCOMPARE(lookup(QStringLiteral("zvloud/refresh_token")), QStringLiteral("moved-form"));
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile()));
    // Leaves the keyring without the token; the next test ends by expecting an empty lookup of the
    // same key.
    store.clear();
    QTRY_VERIFY(!store.isBusy());
}

void TestZvTokenStoreKeyring::lockedKeyringKeepsTokenInMemory()
{
    ZvTokenStore store;
    store.load();
    QTRY_VERIFY(store.isLoaded());
    QCOMPARE(store.backend(), ZvTokenStore::Keyring);
    // Locked, and no prompt can unlock it here: the write is refused.
    QProcess lock;
    lock.start(QStringLiteral("dbus-send"),
               { QStringLiteral("--session"), QStringLiteral("--print-reply"),
                 QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                 QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                 QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login") });
    // With --print-reply the tool waits for the service's answer, so a clean exit means that the
    // lock call was answered before the write below starts.
    QVERIFY(lock.waitForFinished(10000));
    QCOMPARE(lock.exitCode(), 0);
    store.write(QStringLiteral("zvloud/refresh_token"), QStringLiteral("locked-form"));
    // The refused write gets 20 seconds instead of the macro's default 5 to come to its end.
    QTRY_VERIFY_WITH_TIMEOUT(!store.isBusy(), 20000);
    // Kept for this run, never written to the file instead.
    QCOMPARE(store.value(QStringLiteral("zvloud/refresh_token")), QStringLiteral("locked-form"));
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile()));
    QVERIFY(lookup(QStringLiteral("zvloud/refresh_token")).isEmpty());
}

QTEST_MAIN(TestZvTokenStoreKeyring)
#include "keyring_zvtokenstore.moc"
