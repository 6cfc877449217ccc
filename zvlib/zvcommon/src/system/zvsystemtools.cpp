/*
 * Answers questions about the machine and the user's folders, walks and removes folder trees, and
 * sends the desktop requests over the session bus. State shared between threads sits in the
 * atomics and the one mutex-guarded recorder at the top; the setters in ZvSystemTesting at the end
 * write most of it, and the helpers read it on each call, so a replacement acts from the next call
 * on. Both D-Bus paths first check that a bus is there and then send without waiting for the
 * answer.
 */
#include "system/zvsystemtools.h"
#include "system/zvsystemtesting.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <limits>
#include <unistd.h>

namespace {

// ---- processor count ----
std::atomic<int> cachedCpuCount{ 0 };
std::atomic<int> cpuCountOverride{ 0 };
std::atomic<int (*)()> idealThreadCountQuery{ nullptr };

// ---- keep-awake ----
constexpr qint64 kNeverReported = std::numeric_limits<qint64>::min();
constexpr qint64 kCoffeinIntervalMs = 10000;
// The minimum value means "no report yet". It is tested before any subtraction, since now minus
// this value would overflow.
std::atomic<qint64> lastCoffeinShotMs{ kNeverReported };
std::atomic<int> coffeinShots{ 0 };
std::atomic<ZvSystemTesting::Clock> coffeinClock{ nullptr };
std::atomic<void (*)()> coffeinReporter{ nullptr };

// ---- file manager ----
QMutex showInFinderMutex;
ZvSystemTesting::ShowInFinderRecorder showInFinderRecorder;

inline qint64 coarseMonotonicMs()
{
    timespec ts;
#ifdef CLOCK_MONOTONIC_COARSE
    // The coarse clock is cheaper to read and a few milliseconds behind at worst, which does not
    // matter against an interval of 10000 ms.
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
    clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    // 12 s and 345678901 ns give 12345 ms; the fraction is cut, not rounded.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Connecting when no session bus exists would make libdbus try to autolaunch one.
bool sessionBusAvailable()
{
    if (!QCoreApplication::instance())
        return false;
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // With the variable unset, the bus may still listen on its usual socket in the user's runtime
    // folder.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

void reportActivityOverDBus()
{
    if (!sessionBusAvailable())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SimulateActivity"));
    // The bus would otherwise be free to start a service just to receive this call; only one
    // already running is told.
    call.setAutoStartService(false);
    bus.send(call); // fire and forget: never wait on a worker thread
}

void openFolderWithDesktop(const QUrl &folder) { QDesktopServices::openUrl(folder); }

// The folder is opened through QDesktopServices in three cases: no bus, no connection, or an error
// reply, such as when no file manager offers the interface.
void launchFileManager(const QUrl &item, const QUrl &folder, bool isFolder)
{
    if (!sessionBusAvailable()) {
        openFolderWithDesktop(folder);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderWithDesktop(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"),
        isFolder ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"));
    call << QStringList{ item.toString(QUrl::FullyEncoded) } << QString();
    // The watcher has no parent and lives until its own handler calls deleteLater(). The handler
    // keeps a copy of folder because this function has returned by the time the reply comes.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher *w) {
        if (w->isError())
            openFolderWithDesktop(folder);
        w->deleteLater();
    });
}

} // namespace

// The override wins over the cache, and the cache over a new query. There is no lock: threads that
// find the cache empty together may each ask and store their answer.
int getCpuCount()
{
    const int fixed = cpuCountOverride.load(std::memory_order_relaxed);
    if (fixed > 0)
        return fixed;
    const int cached = cachedCpuCount.load(std::memory_order_relaxed);
    if (cached > 0)
        return cached;
    auto query = idealThreadCountQuery.load();
    int count = query ? query() : QThread::idealThreadCount();
    // 0 also marks an empty cache, so the count must be at least 1 to be cached at all.
    if (count <= 0)
        count = 1;
    cachedCpuCount.store(count, std::memory_order_relaxed);
    return count;
}

// 0 stands for "no override", so -3 is stored as 0. The cached count is left as it is and is used
// again once the override ends.
void setCpuCountOverride(int n) { cpuCountOverride.store(n > 0 ? n : 0, std::memory_order_relaxed); }

QString getAppDataDirectoryCocoa() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

QDir getAppDataDirectory()
{
    QDir dir;
    dir.setPath(getAppDataDirectoryCocoa());
    return dir;
}

QDir getAppDataSubDirectory(const QString &path)
{
    const QDir data = getAppDataDirectory();
    data.mkpath(path);
    return QDir(data.absoluteFilePath(path));
}

qint64 getTotalSystemMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf() answers -1 for a value it cannot tell.
    if (pages <= 0 || pageSize <= 0)
        return qint64(2) * 1024 * 1024 * 1024;
    // Both factors are widened first: 1048576 pages of 4096 bytes are 4 GiB, too much for a 32-bit
    // long.
    return qint64(pages) * qint64(pageSize);
}

void showInFinder(QWidget *parent, const QString &path)
{
    Q_UNUSED(parent);
    const QFileInfo info(QDir::cleanPath(path));
    const QString absolute = info.absoluteFilePath();
    const bool isFolder = info.isDir();
    const QUrl item = QUrl::fromLocalFile(absolute);
    // The fallback for "/a/b.txt" is "/a"; a folder is its own fallback.
    const QUrl folder = QUrl::fromLocalFile(isFolder ? absolute : info.absolutePath());

    // The recorder is copied under the lock and called after it is released, so a recorder that
    // calls setShowInFinderRecorder() does not deadlock.
    ZvSystemTesting::ShowInFinderRecorder recorder;
    {
        QMutexLocker lock(&showInFinderMutex);
        recorder = showInFinderRecorder;
    }
    if (recorder) {
        recorder(item, folder, isFolder);
        return;
    }
    launchFileManager(item, folder, isFolder);
}

void zvSleep(int ms)
{
    if (ms <= 0)
        return;
    timespec request;
    request.tv_sec = ms / 1000;
    // The nanoseconds must stay below one second: 1500 ms become 1 s and 500000000 ns.
    request.tv_nsec = long(ms % 1000) * 1000000L;
    timespec remaining;
    // A signal ends nanosleep() early; sleeping on with the remaining time keeps the total at ms.
    while (nanosleep(&request, &remaining) == -1 && errno == EINTR)
        request = remaining;
}

QString settingsPath()
{
    // This object serves only to learn where Qt puts the file. The organization name is part of
    // the path, so it must be set before the call.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                             QCoreApplication::applicationName());
    QString folder = QFileInfo(settings.fileName()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void zvCoffeinShot()
{
    // Hot path: one atomic load and a coarse clock read (no lock, no allocation).
    const ZvSystemTesting::Clock clock = coffeinClock.load(std::memory_order_relaxed);
    const qint64 now = clock ? clock() : coarseMonotonicMs();
    qint64 last = lastCoffeinShotMs.load(std::memory_order_relaxed);
    // The limit itself still counts as too early: after a report at 5000 the next one can come at
    // 15001.
    if (last != kNeverReported && now - last <= kCoffeinIntervalMs)
        return;
    // Of the threads that read the same last time, one swaps in its own and goes on to report; the
    // others see the exchange fail. Relaxed order is enough, as no other data is handed over
    // through this value.
    if (!lastCoffeinShotMs.compare_exchange_strong(last, now, std::memory_order_relaxed))
        return; // another thread reports right now
    coffeinShots.fetch_add(1, std::memory_order_relaxed);
    if (auto reporter = coffeinReporter.load())
        reporter();
    else
        reportActivityOverDBus();
}

// Works depth first and stops at the first entry that cannot be removed; what went before stays
// removed.
bool removeDirRecursively(const QString &path)
{
    const QFileInfo root(path);
    if (root.isSymLink())
        return QFile::remove(root.absoluteFilePath()); // the link goes, never what it points to
    QDir dir(path);
    if (!root.isDir() || !dir.exists())
        return false;

    // Hidden and System bring in dot files, broken links and special files. One entry left out
    // here would make the final rmdir() fail, as it takes only empty folders.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        bool removed;
        // isDir() follows links, so the link test must come first or the recursion would be
        // entered for a linked folder.
        if (entry.isSymLink() || !entry.isDir())
            removed = QFile::remove(entryPath);
        else
            removed = removeDirRecursively(entryPath);
        if (!removed)
            return false;
    }
    return dir.rmdir(dir.absolutePath());
}

// Shortens a's path folder by folder until b's path equals it or lies below it. Only the text is
// compared: links are not resolved.
QString commonParent(const QDir &a, const QDir &b)
{
    const QString target = QDir::cleanPath(b.absolutePath());
    QString candidate = QDir::cleanPath(a.absolutePath());
    for (;;) {
        // The closing slash keeps "/data/ab" from passing as a parent of "/data/abc"; the next
        // round then answers "/data".
        const QString prefix = candidate.endsWith(QLatin1Char('/')) ? candidate : candidate + QLatin1Char('/');
        if (target == candidate || target.startsWith(prefix))
            return candidate;
        const int slash = candidate.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || candidate == QLatin1String("/"))
            return QString();
        candidate = slash == 0 ? QStringLiteral("/") : candidate.left(slash);
    }
}

QString qStringFromNSString(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

QUrl resolveMacFileUrl(const QUrl &url)
{
    return url; // file-reference URLs do not exist here
}

QColor readMacFileColor(const QUrl &url)
{
    Q_UNUSED(url);
    return QColor(); // no label colours here
}

QStringList readMacFileTags(const QUrl &url)
{
    Q_UNUSED(url);
    return {};
}

void removeMacSystemMenuItems() {}

namespace ZvSystemTesting {

void setCoffeinClock(Clock clock) { coffeinClock.store(clock); }

void resetCoffeinShot()
{
    // The counter goes back to 0 too, so coffeinShotCount() counts from the last reset.
    lastCoffeinShotMs.store(kNeverReported);
    coffeinShots.store(0);
}

int coffeinShotCount() { return coffeinShots.load(); }

void setCoffeinReporter(void (*reporter)()) { coffeinReporter.store(reporter); }

void setIdealThreadCount(int (*query)())
{
    // The query is stored before the cache is cleared. The other way round, a getCpuCount() in
    // between could cache the old query's answer again.
    idealThreadCountQuery.store(query);
    cachedCpuCount.store(0);
}

void setShowInFinderRecorder(ShowInFinderRecorder recorder)
{
    QMutexLocker lock(&showInFinderMutex);
    showInFinderRecorder = std::move(recorder);
}

} // namespace ZvSystemTesting
