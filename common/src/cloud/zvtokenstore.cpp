/*
 * Holds the refresh tokens in memory and mirrors them to the desktop keyring or to a JSON file,
 * whichever a probe picks at loading. load() starts the probe on a worker, and decided() then
 * fixes the backend. Lookups are answered from m_values alone, while write() and remove() also
 * pass the change on, or park it in m_early and m_earlyRemoved as long as no backend is known.
 * With the keyring, tokens found in the file are moved over and the file goes afterwards. m_jobs
 * counts the running keyring jobs and decides when idle() follows.
 */
#include "cloud/zvtokenstore.h"

#include "cloud/zvcloudlog.h"
#include "core/zvrun.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char secretsService[] = "org.freedesktop.secrets";

// write() may take only part of the buffer, so the loop goes on from done: of 300 bytes with 200
// taken, the next call starts at offset 200 with 100 left. An interrupted call is repeated; any
// other error, or no progress, gives false.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

ZvTokenStore::ZvTokenStore(QObject *parent)
    : QObject(parent)
{
}

QStringList ZvTokenStore::keys()
{
    return { QStringLiteral("zvloud/refresh_token"), QStringLiteral("zvloud/refresh_token_zvloud") };
}

QString ZvTokenStore::serviceName() { return QCoreApplication::applicationName(); }

QString ZvTokenStore::fallbackFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/tokens");
}

QString ZvTokenStore::fallbackFile() { return fallbackFolder() + QStringLiteral("/cloud-tokens"); }

bool ZvTokenStore::secretServiceAvailable()
{
    // Each thread needs its own connection name; the default one belongs to the GUI thread.
    const QString name = QStringLiteral("zvtokenstore-probe");
    bool available = false;
    {
        // The inner block ends the life of bus before disconnectFromBus(), since the connection
        // closes only when no QDBusConnection object refers to it any more.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected() && bus.interface()) {
            if (bus.interface()->isServiceRegistered(QLatin1String(secretsService)).value()) {
                available = true;
            } else {
                // The bus can start an activatable service on first use, so one that is not
                // running yet counts too. An invalid reply, such as a timeout after 5000 ms,
                // leaves available false.
                const QDBusMessage call = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
                const QDBusReply<QStringList> names = bus.call(call, QDBus::Block, 5000);
                available = names.isValid() && names.value().contains(QLatin1String(secretsService));
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return available;
}

void ZvTokenStore::load()
{
    if (m_loading || m_loaded)
        return;
    m_loading = true;
    // The user waits for the connection: the probe (up to 5 s) never queues behind an export.
    zvOnFinished(zvRun(ZvJobKind::Background, &ZvTokenStore::secretServiceAvailable), this,
                 [this](bool keyring) { decided(keyring); });
}

// Runs when the probe has answered. m_backend is set first because write() and remove() branch on
// it: from here on they go straight to the chosen backend.
void ZvTokenStore::decided(bool keyring)
{
    m_backend = keyring ? Keyring : File;
    const QHash<QString, QString> inFile = readFile();
    if (keyring) {
        qCDebug(zvCloudLog) << "refresh tokens are kept in the desktop keyring";
        // What the file held moves into the keyring; the file goes once the keyring has it all.
        for (auto it = inFile.constBegin(); it != inFile.constEnd(); ++it) {
            // A change made during the probe is newer than the file and wins. Untouched file
            // tokens join the early changes and are written by the same replay, over what the
            // keyring holds: with A in the keyring and B in the file, value() gives B after
            // loading.
            if (m_early.contains(it.key()) || m_earlyRemoved.contains(it.key()))
                continue;
            m_early.insert(it.key(), it.value());
            m_fromFile << it.key();
        }
        if (m_fromFile.isEmpty())
            QFile::remove(fallbackFile());
        readKeyring();
    } else {
        qCDebug(zvCloudLog) << "no Secret Service on the session bus: refresh tokens are kept in an owner-only file";
        for (auto it = inFile.constBegin(); it != inFile.constEnd(); ++it)
            if (!m_values.contains(it.key()) && !m_earlyRemoved.contains(it.key()))
                m_values.insert(it.key(), it.value());
        const bool changed = !m_early.isEmpty() || !m_earlyRemoved.isEmpty();
        m_early.clear();
        m_earlyRemoved.clear();
        if (changed)
            writeFile(m_values);
        m_loaded = true;
        m_loading = false;
        emit loaded();
        emit idle();
    }
}

void ZvTokenStore::readKeyring()
{
    const QStringList all = keys();
    m_reads = int(all.size());
    for (const QString &key : all) {
        auto *job = new QKeychain::ReadPasswordJob(serviceName(), this);
        // The insecure fallback of qtkeychain would use plain-text settings where no keyring is at
        // hand; switched off, the job ends with an error instead.
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        job->setKey(key);
        ++m_jobs;
        connect(job, &QKeychain::Job::finished, this, [this, key, job] {
            // A token already in memory was written since the start and is newer than the stored
            // one. EntryNotFound is the normal result for a key never saved and is not logged.
            if (job->error() == QKeychain::NoError && !m_values.contains(key) && !m_earlyRemoved.contains(key))
                m_values.insert(key, job->textData());
            else if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
                qCDebug(zvCloudLog) << "the keyring could not be read:" << job->errorString();
            if (--m_reads == 0) {
                // Changes made while loading, and tokens moved from the file, now reach the keyring.
                const QHash<QString, QString> early = m_early;
                const QStringList removed = m_earlyRemoved;
                m_early.clear();
                m_earlyRemoved.clear();
                for (auto it = early.constBegin(); it != early.constEnd(); ++it)
                    write(it.key(), it.value());
                for (const QString &gone : removed)
                    startDelete(gone);
                m_loaded = true;
                m_loading = false;
                emit loaded();
            }
            // Counted down last, after the replayed jobs have raised m_jobs, so idle() waits for
            // them. With one read left and one write replayed, m_jobs goes from 1 to 2 and back to
            // 1, and the end of the write brings 0.
            jobEnded();
        });
        job->start();
    }
}

// The new value can be read from m_values at once, before the backend has it. While undecided, the
// key also leaves m_earlyRemoved, so a write after a remove is what gets replayed.
void ZvTokenStore::write(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    switch (m_backend) {
    case Undecided:
        m_early.insert(key, value);
        m_earlyRemoved.removeAll(key);
        break;
    case Keyring: startWrite(key, value); break;
    case File:
        writeFile(m_values);
        emit idle();
        break;
    }
}

void ZvTokenStore::remove(const QString &key)
{
    m_values.remove(key);
    switch (m_backend) {
    case Undecided:
        m_early.remove(key);
        if (!m_earlyRemoved.contains(key))
            m_earlyRemoved << key;
        break;
    case Keyring:
        startDelete(key);
        forgetInFile(key);
        break;
    case File:
        writeFile(m_values);
        emit idle();
        break;
    }
}

void ZvTokenStore::clear()
{
    for (const QString &key : keys())
        remove(key);
}

void ZvTokenStore::startWrite(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName(), this);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    ++m_jobs;
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        // A locked keyring or a dismissed prompt: the token stays in memory for this run only.
        const bool failed = job->error() != QKeychain::NoError;
        if (failed)
            qCDebug(zvCloudLog) << "the keyring refused a refresh token; it is kept for this run only:"
                                << job->errorString();
        if (m_fromFile.removeAll(key) > 0) {
            // A token moving from the file stays there until the keyring holds it.
            m_migrationFailed = m_migrationFailed || failed;
            // One failed move keeps the whole file, even if the other key arrived, so the next
            // start can try again from it.
            if (m_fromFile.isEmpty() && !m_migrationFailed)
                QFile::remove(fallbackFile());
        }
        jobEnded();
    });
    job->start();
}

void ZvTokenStore::startDelete(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName(), this);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(key);
    ++m_jobs;
    connect(job, &QKeychain::Job::finished, this, [this, job] {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            qCDebug(zvCloudLog) << "the keyring did not remove a refresh token:" << job->errorString();
        jobEnded();
    });
    job->start();
}

// Each job's finished handler ends here once, matching the ++m_jobs made before start(). The
// m_loaded test holds idle() back until loading is complete.
void ZvTokenStore::jobEnded()
{
    if (--m_jobs == 0 && m_loaded)
        emit idle();
}

void ZvTokenStore::forgetInFile(const QString &key)
{
    // A file the keyring has not yet taken over must not bring a removed token back.
    m_fromFile.removeAll(key);
    QHash<QString, QString> inFile = readFile();
    if (inFile.remove(key) > 0)
        writeFile(inFile);
}

// A file that cannot be opened and broken JSON both give an empty result. Entries under other
// keys, or that are not strings, are skipped.
QHash<QString, QString> ZvTokenStore::readFile() const
{
    QHash<QString, QString> values;
    QFile file(fallbackFile());
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (const QString &key : keys())
        if (object.value(key).isString())
            values.insert(key, object.value(key).toString());
    return values;
}

bool ZvTokenStore::writeFile(const QHash<QString, QString> &values)
{
    const QString folder = fallbackFolder();
    const QByteArray folderPath = QFile::encodeName(folder);
    // Only the parents come from mkpath(); the last folder is made by mkdir() so that it starts as
    // 0700, and chmod() below tightens one that already existed.
    QDir().mkpath(QFileInfo(folder).path());
    if (::mkdir(folderPath.constData(), 0700) != 0 && errno != EEXIST) {
        qCDebug(zvCloudLog) << "the token folder could not be made";
        return false;
    }
    ::chmod(folderPath.constData(), 0700);
    const QByteArray target = QFile::encodeName(fallbackFile());
    if (values.isEmpty()) {
        ::unlink(target.constData());
        return true;
    }
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), it.value());
    // Lies in the same folder as the target, so rename() can swap it in as one step. A leftover of
    // a run that broke off is unlinked first, as O_EXCL would refuse it.
    const QByteArray temporary = target + ".new";
    ::unlink(temporary.constData());
    // Owner-only from the moment it exists, whatever the umask; then renamed over the old one.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCDebug(zvCloudLog) << "the token file could not be written";
        return false;
    }
    // Flushed to disk before the rename, so that after a crash the final name does not stand for
    // content that was never written.
    const bool ok = writeAll(fd, QJsonDocument(object).toJson(QJsonDocument::Compact)) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        qCDebug(zvCloudLog) << "the token file could not be written";
        return false;
    }
    return true;
}
