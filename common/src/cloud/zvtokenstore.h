#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

// Keeps the stored form of the cloud's refresh tokens outside the settings: in the desktop
// keyring (Secret Service through qtkeychain), or, where the session has no Secret Service,
// in an owner-only file. Every keyring job is asynchronous; nothing waits on the caller's thread.
class ZvTokenStore : public QObject
{
    Q_OBJECT
public:
    enum Backend { Undecided, Keyring, File };

    explicit ZvTokenStore(QObject *parent = nullptr);

    // Starts reading every key; loaded() follows once all are known.
    void load();
    bool isLoaded() const { return m_loaded; }
    Backend backend() const { return m_backend; }

    QString value(const QString &key) const { return m_values.value(key); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    void write(const QString &key, const QString &value);
    void remove(const QString &key);
    void clear();
    // True while a keyring job runs.
    bool isBusy() const { return m_jobs > 0; }

    static QStringList keys();
    static QString serviceName();
    // The fallback: "tokens/cloud-tokens" below the application's configuration folder.
    static QString fallbackFolder();
    static QString fallbackFile();
    // A Secret Service on the session bus, owned or activatable. Blocks: call off the GUI thread.
    static bool secretServiceAvailable();

signals:
    void loaded();
    // Every job started so far has ended.
    void idle();

private:
    void decided(bool keyring);
    void readKeyring();
    void startWrite(const QString &key, const QString &value);
    void startDelete(const QString &key);
    void jobEnded();
    bool writeFile(const QHash<QString, QString> &values);
    void forgetInFile(const QString &key);
    QHash<QString, QString> readFile() const;

    Backend m_backend = Undecided;
    bool m_loaded = false;
    bool m_loading = false;
    int m_jobs = 0;
    int m_reads = 0;
    QHash<QString, QString> m_values;
    // Changes made before the backend was known, replayed once it is.
    QHash<QString, QString> m_early;
    QStringList m_earlyRemoved;
    // Keys moving from the fallback file into the keyring; the file goes once all arrived.
    QStringList m_fromFile;
    bool m_migrationFailed = false;
};
