/*
 * Publishes an output folder by sending only the files whose cloud copy is not current. start()
 * has the files stated on workers, then digestFiles() starts the digests and the first query side
 * by side; decide() needs both, so whichever ends last calls it. decide() fills the upload queue,
 * pump() keeps a limited number of uploads going, and attemptEnded() retries, refreshes the token
 * or frees the slot. The steps share m_items by index, so the list must not change once the
 * digests have started. The manifest carries sizes, times and digests from one run to the next,
 * and every way out leads through finish(), which acts once.
 */
#include "cloud/zvlouduploadpass.h"

#include "app/core/zvproject.h"
#include "cloud/zvcloudlog.h"
#include "core/zvrun.h"
#include "system/zvcheckedfile.h"
#include "system/zvtsan.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

namespace {
// On failure the outputs are left as they were. The time is whole nanoseconds: 1700000000 s and 5
// ns give 1700000000000000005, which fits in 64 bits. The seconds are widened before the
// multiplication so that it cannot overflow a narrower type.
bool statFile(const QString &path, qint64 *size, qint64 *mtimeNs)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *size = info.st_size;
    *mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return true;
}
// The text as a JSON string literal, quotes included.
QByteArray jsonString(const QString &text)
{
    QByteArray out = "\"";
    // Works on the UTF-8 bytes. Bytes from 0x80 up are parts of longer characters and pass
    // unchanged; without the unsigned cast they could be negative and be taken for control
    // characters.
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[byte >> 4];
            out += "0123456789abcdef"[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// Accepts just the form sha256File() gives, 64 lowercase hex digits, so that digests can be
// compared as plain text. Capitals are refused: lower the text first.
bool isDigest(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}
} // namespace

// Only builds the text. start() opens the file after the project id has passed isSafeId(), since
// the id becomes part of a file name.
QString ZvloudPublishManifest::pathFor(const QString &cloudProjectId)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/publish/") +
           cloudProjectId + QStringLiteral(".json");
}

bool ZvloudPublishManifest::load(const QString &path)
{
    // Cleared before the file is opened, so a missing manifest leaves an empty one and not the
    // entries of an earlier load. A file that does not parse gives no entries either, yet returns
    // true.
    entries.clear();
    changed = false;
    confirmedSets.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject files = root.value(QStringLiteral("files")).toObject();
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QJsonObject item = it.value().toObject();
        Entry entry;
        // A missing size becomes -1, which no stated file has, so the entry never matches and the
        // file is digested again.
        entry.size = item.value(QStringLiteral("size")).toInteger(-1);
        // Read as an integer because a double is exact only up to 2^53, about 9.0e15, while
        // present times in nanoseconds are near 1.7e18 and would be rounded.
        entry.mtimeNs = item.value(QStringLiteral("mtimeNs")).toInteger();
        entry.digest = item.value(QStringLiteral("sha256")).toString();
        entry.confirmed = item.value(QStringLiteral("confirmed")).toString();
        entries.insert(it.key(), entry);
    }
    for (const QJsonValue &set : root.value(QStringLiteral("confirmedSets")).toArray())
        confirmedSets.insert(set.toString());
    return true;
}

bool ZvloudPublishManifest::save(const QString &path) const
{
    // Written as text: a JSON object of a large output's entries costs far more to build.
    QByteArray text = "{\"files\":{";
    // A rough guess of 200 bytes an entry. It only saves regrowing the buffer; longer entries
    // still fit.
    text.reserve(qsizetype(entries.size()) * 200 + 64);
    bool first = true;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (!first)
            text += ',';
        first = false;
        text += jsonString(it.key());
        text += ":{\"size\":" + QByteArray::number(it->size) + ",\"mtimeNs\":" + QByteArray::number(it->mtimeNs) +
                ",\"sha256\":" + jsonString(it->digest) + ",\"confirmed\":" + jsonString(it->confirmed) + '}';
    }
    text += "},\"confirmedSets\":[";
    first = true;
    for (const QString &set : confirmedSets) {
        if (!first)
            text += ',';
        first = false;
        text += jsonString(set);
    }
    text += "]}";
    // The folder does not exist before the first publish on a machine.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Replaced whole, but not synced: it is written on the GUI thread as a publish ends, where a
    // sync held the window for a second on a busy disk, and it only saves work. One lost to a
    // power cut, or read back torn, makes the next publish check every file again.
    if (const ZvResult<> written = ZvCheckedFile::writeFile(path, text, ZvCheckedFile::Unsynced); !written) {
        qCWarning(zvCloudLog).noquote() << written.error();
        return false;
    }
    return true;
}

ZvloudUploadPass::ZvloudUploadPass(const QDir &outputDir, const QMap<QString, QStringList> &groups,
                                   ZvProjectSPtr project)
    : m_outputDir(outputDir)
    , m_groups(groups)
    , m_project(project)
{
}

ZvloudUploadPass::~ZvloudUploadPass()
{
    // The flag goes first: workers look at it before each block they read, so the wait below stays
    // short instead of lasting until all files are digested.
    m_cancel->store(true);
    m_digests.waitForFinished(); // the workers write into m_items
    zvTsanPooledFinished();
}

bool ZvloudUploadPass::testFile(const QString &file, const QString &remotePath, const QMap<QString, ZvFileInfo> &remote,
                                const QString &localDigest)
{
    const auto found = remote.constFind(remotePath);
    qint64 size = 0;
    qint64 mtimeNs = 0;
    if (found == remote.constEnd() || !statFile(file, &size, &mtimeNs) || size != found->size)
        return false;
    // The file is read only if the cloud gave a digest and the caller did not. The size was
    // compared before this, so a file of another size costs no read.
    const QString digest =
        found->sha256.isEmpty() || !localDigest.isEmpty() ? localDigest : ZvloudApi::sha256File(file);
    return isCurrent(*found, size, mtimeNs, digest);
}

// A digest from the cloud settles the matter alone, and a missing local one then counts as
// different. Without it the times are compared in whole milliseconds: a file changed at 5000.9 ms
// is cut to 5000, and a cloud time of 5000 is not later, so the file is sent again.
bool ZvloudUploadPass::isCurrent(const ZvFileInfo &remote, qint64 size, qint64 mtimeNs, const QString &digest)
{
    if (size != remote.size)
        return false;
    if (!remote.sha256.isEmpty())
        return !digest.isEmpty() && digest == remote.sha256;
    // An invalid time is earlier than every valid one, so it never makes a file current.
    return remote.lastModified.isValid() && mtimeNs / 1000000 < remote.lastModified.toMSecsSinceEpoch();
}

// Keyed by the name the service gives in "file"; if a name comes twice, the later entry wins.
QMap<QString, ZvFileInfo> ZvloudUploadPass::readFileInfo(const QJsonDocument &reply)
{
    QMap<QString, ZvFileInfo> map;
    for (const QJsonValue &value : reply.object().value(QStringLiteral("result")).toArray()) {
        const QJsonObject object = value.toObject();
        ZvFileInfo info;
        info.lastModified =
            QDateTime::fromString(object.value(QStringLiteral("lastModified")).toString(), Qt::ISODateWithMs);
        const QJsonValue size = object.value(QStringLiteral("size"));
        // Only whole numbers count. A size of 12.5, a text or a missing size becomes 0, which can
        // match nothing but an empty local file.
        info.size = size.isDouble() && size.toDouble() == double(size.toInteger()) ? size.toInteger() : 0;
        // Lowered because isDigest() and the later comparison know only lowercase. A malformed
        // digest is dropped, and the file is then judged by its time.
        const QString digest = object.value(QStringLiteral("sha256")).toString().toLower();
        if (isDigest(digest))
            info.sha256 = digest;
        map.insert(object.value(QStringLiteral("file")).toString(), info);
    }
    return map;
}

void ZvloudUploadPass::start()
{
    // A path set through setManifestPath() is kept; otherwise it follows from the project's cloud
    // id.
    if (m_manifestPath.isEmpty() && m_project)
        m_manifestPath = ZvloudPublishManifest::pathFor(m_project->zvloudId());
    if (!ZvloudApi::isSafeId(m_project ? m_project->zvloudId() : QString())) {
        m_errors << tr("The project has no cloud id.");
        // Put off to the event loop so that finished() never fires inside start().
        QTimer::singleShot(0, this, &ZvloudUploadPass::finish);
        return;
    }
    // Signing out ends the publish as a cancel: nothing more goes out for that session.
    if (zvloudAuth)
        connect(zvloudAuth.data(), &ZvloudAuth::sessionEnded, this, &ZvloudUploadPass::cancel);
    // The result does not matter: with no manifest every file is digested and asked about.
    m_manifest.load(m_manifestPath);
    // The slash at the end matters: without it "/out" would also match "/output/a.png". With it
    // "/out/tiles/a.png" becomes "tiles/a.png".
    const QString prefix = m_outputDir.absolutePath() + QLatin1Char('/');
    QList<Item> candidates;
    for (auto group = m_groups.constBegin(); group != m_groups.constEnd(); ++group) {
        for (const QString &file : group.value()) {
            Item item;
            item.file = file;
            item.group = group.key();
            item.remote = file.startsWith(prefix) ? file.mid(prefix.size()) : m_outputDir.relativeFilePath(file);
            // Refused here, with the same test uploadFile() makes, so such a file never takes an
            // upload slot. The other files still go out, but the error makes the run end as
            // failed.
            if (item.remote.startsWith(QLatin1String("../")) || ZvloudApi::encodeRemotePath(item.remote).isEmpty()) {
                m_errors << tr("Not sent, outside the output folder: %1").arg(file);
                continue;
            }
            candidates << item;
        }
    }
    // One stat per file is most of the cost of a large unchanged output: they run side by side,
    // waited for on a worker, so the window never waits for the job pool.
    zvOnFinished(zvRun(ZvJobKind::Background,
                       [candidates]() mutable {
                           // The workers change the lambda's own copy of the list, each its own
                           // element. A size of -1 marks a file that could not be stated;
                           // digestFiles() reports and drops it.
                           zvRunMapBlocking(ZvJobKind::Long, candidates, [](Item &item) {
                               if (!statFile(item.file, &item.size, &item.mtimeNs))
                                   item.size = -1;
                           });
                           return candidates;
                       }),
                 this, [this](const QList<Item> &stated) { digestFiles(stated); });
}

void ZvloudUploadPass::digestFiles(QList<Item> candidates)
{
    for (Item &item : candidates) {
        const QString &file = item.file;
        if (item.size < 0) {
            m_errors << tr("Could not upload %1: the file cannot be read.").arg(QDir::toNativeSeparators(file));
            continue;
        }
        // Size and time both have to match before the stored digest stands in for reading the
        // file.
        const auto known = m_manifest.entries.constFind(item.remote);
        if (known != m_manifest.entries.constEnd() && known->size == item.size && known->mtimeNs == item.mtimeNs)
            item.digest = known->digest;
        else
            m_toDigest << m_items.size();
        // The size of m_items before the append is the index the item is about to get; m_toDigest
        // above relies on the same.
        m_byFile.insert(file, m_items.size());
        m_items << item;
    }
    m_digestsRead = m_toDigest.size();
    emit progress(0, m_toDigest.size(), tr("Checking files..."));
    auto *watcher = new QFutureWatcher<void>(this);
    // Both signals are connected before setFuture() below, so none is lost if the digests end
    // quickly.
    connect(watcher, &QFutureWatcher<void>::progressValueChanged, this,
            [this, watcher](int done) { emit progress(done, watcher->progressMaximum(), tr("Checking files...")); });
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        watcher->deleteLater();
        zvTsanPooledFinished();
        digestsDone();
    });
    const auto cancel = m_cancel;
    // The workers write through this bare pointer, each into the digest of its own item. Until
    // they are done, m_items must not grow or be copied and then changed, as that would move the
    // items away from under them. The flag is held by shared pointer and stays valid for them.
    Item *items = m_items.data();
    m_digests = zvRunMap(ZvJobKind::Long, m_toDigest, [items, cancel](int index) {
        items[index].digest = ZvloudApi::sha256File(items[index].file, cancel.get());
    });
    watcher->setFuture(m_digests);
    // What the cloud holds is asked while the files are digested: the list needs sizes and times only.
    sendFirstQuery();
}

QList<int> ZvloudUploadPass::itemsOf(const QStringList &files) const
{
    QList<int> indexes;
    for (const QString &file : files) {
        // A file that was refused or unreadable has no item and is skipped. The order is kept
        // because the last index stands for a whole tile set in the first query.
        const int index = m_byFile.value(file, -1);
        if (index >= 0)
            indexes << index;
    }
    return indexes;
}

// One of the two places where digests and first answer meet. If the answer is already here it is
// used now; otherwise query() calls decide() when it comes. The run may have ended by then, as a
// failed query does not wait for the digests.
void ZvloudUploadPass::digestsDone()
{
    m_digestsDone = true;
    if (m_finished)
        return;
    // Cancelled digests are empty, and decide() would take them for changed files and clear what
    // the cloud had confirmed.
    if (isCancelled()) {
        finish();
        return;
    }
    if (m_firstReply)
        decide(*m_firstReply, QStringList());
}

void ZvloudUploadPass::sendFirstQuery()
{
    QStringList list;
    for (auto group = m_groups.constBegin(); group != m_groups.constEnd(); ++group) {
        const QList<int> indexes = itemsOf(group.value());
        if (indexes.isEmpty())
            continue;
        // A tile set is fast if the cloud confirmed all of it before and each file still has the
        // size and time in the manifest. Then only its last file is asked about: a set of 5000
        // unchanged tiles costs one name in the query, not 5000. The first file that differs ends
        // the loop and the whole set is listed.
        bool fast = isTileGroup(group.key()) && m_manifest.confirmedSets.contains(group.key());
        for (int i = 0; fast && i < indexes.size(); ++i) {
            const Item &item = m_items.at(indexes.at(i));
            const auto known = m_manifest.entries.constFind(item.remote);
            fast = known != m_manifest.entries.constEnd() && known->size == item.size &&
                   known->mtimeNs == item.mtimeNs && !known->confirmed.isEmpty();
        }
        if (fast) {
            m_fastSets.insert(group.key());
            list << m_items.at(indexes.last()).remote;
            continue;
        }
        for (int index : indexes)
            list << m_items.at(index).remote;
    }
    query(list, QStringList());
}

// An empty onlyGroups marks the first query; otherwise this is the second look at the named tile
// sets.
void ZvloudUploadPass::query(const QStringList &remotes, const QStringList &onlyGroups)
{
    m_queried << remotes;
    const auto api = zvapi;
    if (!api) {
        m_errors << tr("You are not logged in!");
        QTimer::singleShot(0, this, &ZvloudUploadPass::finish);
        return;
    }
    const ZvCloudRequestSPtr reply = api->getFileInfo(m_project->zvloudId(), remotes);
    ZvCloudRequest *raw = reply.data();
    connect(reply.data(), &ZvCloudRequest::done, this, [this, raw, onlyGroups](const ZvResult<> &result) {
        if (!result) {
            // A cancelled run ends without a text, so the error of its query is not kept.
            if (!isCancelled())
                m_errors << result.error();
            finish();
            return;
        }
        // The answer came before the digests: it is parked, and digestsDone() picks it up. A
        // second look never waits here, since decide() asks for it only after the digests are
        // done.
        if (onlyGroups.isEmpty() && !m_digestsDone) {
            m_firstReply = std::make_shared<QMap<QString, ZvFileInfo>>(readFileInfo(raw->returnJson()));
            return;
        }
        decide(readFileInfo(raw->returnJson()), onlyGroups);
    });
}

void ZvloudUploadPass::decide(const QMap<QString, ZvFileInfo> &remote, const QStringList &onlyGroups)
{
    QStringList recheck;
    QStringList recheckList;
    for (auto group = m_groups.constBegin(); group != m_groups.constEnd(); ++group) {
        if (!onlyGroups.isEmpty() && !onlyGroups.contains(group.key()))
            continue;
        const QList<int> indexes = itemsOf(group.value());
        if (indexes.isEmpty())
            continue;
        // Size and digest of the last file speak for the set. If either differs from what was
        // confirmed, every file of the set is asked about, and as onlyGroups is then filled, the
        // next call skips this shortcut and judges file by file.
        if (onlyGroups.isEmpty() && m_fastSets.contains(group.key())) {
            const Item &last = m_items.at(indexes.last());
            const ZvFileInfo info = remote.value(last.remote);
            if (remote.contains(last.remote) && info.size == last.size && !info.sha256.isEmpty() &&
                info.sha256 == m_manifest.entries.value(last.remote).confirmed)
                continue; // the whole set is as the cloud last confirmed it
            recheck << group.key();
            for (int index : indexes)
                recheckList << m_items.at(index).remote;
            continue;
        }
        for (int index : indexes) {
            Item &item = m_items[index];
            ZvloudPublishManifest::Entry entry = m_manifest.entries.value(item.remote);
            const ZvloudPublishManifest::Entry before = entry;
            entry.size = item.size;
            entry.mtimeNs = item.mtimeNs;
            // A confirmation belongs to one content. Kept after a change, it would vouch for bytes
            // the cloud never reported.
            if (entry.digest != item.digest)
                entry.confirmed.clear();
            entry.digest = item.digest;
            const auto known = remote.constFind(item.remote);
            if (known != remote.constEnd() && isCurrent(*known, item.size, item.mtimeNs, item.digest))
                entry.confirmed = item.digest;
            else
                m_queue << index;
            // Entries that stay the same do not mark the manifest, so a publish that finds nothing
            // new need not write it.
            if (!(entry == before)) {
                m_manifest.entries.insert(item.remote, entry);
                m_manifest.changed = true;
            }
        }
    }
    // What is queued so far waits in m_queue; the second answer adds to it, and only then do the
    // uploads start.
    if (!recheck.isEmpty()) {
        query(recheckList, recheck);
        return;
    }
    for (const QString &group : std::as_const(m_fastSets))
        m_manifest.confirmedSets.insert(group);
    pump();
}

// Called once the queue is filled and again whenever an item gives up its slot. With 20 files
// queued, eight start at once and the ninth when one of them is done. After a cancel or a failure
// nothing new starts, but the run ends only when the last slot is free.
void ZvloudUploadPass::pump()
{
    while (!m_finished && m_inFlight < MaxInFlight && m_next < m_queue.size()) {
        if (isCancelled() || m_failed)
            break;
        m_peakInFlight = qMax(m_peakInFlight, ++m_inFlight);
        startAttempt(m_queue.at(m_next++));
    }
    if (m_next >= m_queue.size() || isCancelled() || m_failed)
        m_queueDone = true;
    if (m_queueDone && m_inFlight == 0)
        finish();
}

void ZvloudUploadPass::startAttempt(int index)
{
    Item &item = m_items[index];
    // Counted here for each kind of retry, so token refreshes and other failures share the same
    // three attempts.
    ++item.attempts;
    if (item.attempts == 1)
        qCDebug(zvCloudLog) << "file: " << item.remote;
    // If the digest is empty because the file could not be read earlier, uploadFile() tries to
    // make it itself.
    const ZvCloudRequestSPtr attempt = zvapi->uploadFile(item.file, item.remote, m_project, item.digest);
    attempt->setLabel(item.remote);
    // Kept so that cancel() can reach the transfers under way.
    m_running << attempt;
    connect(attempt.data(), &ZvCloudRequest::done, this,
            [this, index, attempt](const ZvResult<> &result) { attemptEnded(index, attempt, result); });
}

void ZvloudUploadPass::attemptEnded(int index, const ZvCloudRequestSPtr &attempt, const ZvResult<> &result)
{
    m_running.removeOne(attempt);
    Item &item = m_items[index];
    // Gives the item's slot back, so it has to run exactly once per item, when no further attempt
    // follows. While an item waits for a retry or a token it keeps its slot.
    const auto done = [this] {
        --m_inFlight;
        emit progress(m_uploaded.size(), m_queue.size(), tr("Uploading..."));
        pump();
    };
    if (result) {
        m_uploaded << item.remote;
        // Noted file by file, so what was sent is remembered even if the run fails later.
        m_manifest.entries[item.remote].confirmed = item.digest;
        m_manifest.changed = true;
        done();
        return;
    }
    // A cancelled attempt is not a failure to retry.
    if (isCancelled() || attempt->canceled() || m_failed) {
        done();
        return;
    }
    // The token was refused. One refresh serves all: if eight uploads get a 401 together, the
    // first starts it and the other seven only join the waiting list.
    if (attempt->httpStatus == 401 && item.attempts < Attempts) {
        m_waitingForToken << index;
        if (m_refreshing || !zvloudAuth)
            return;
        m_refreshing = true;
        const ZvCloudRequestSPtr refresh = zvloudAuth->refreshAccessZvloudToken();
        if (!refresh) {
            m_refreshing = false;
            m_errors << tr("You are not logged in!");
            // Set before the slots are given back, because done() calls pump(), which would
            // otherwise start the next files.
            m_failed = true;
            const QList<int> waiting = std::exchange(m_waitingForToken, {});
            for (int i = 0; i < waiting.size(); ++i)
                done();
            return;
        }
        connect(refresh.data(), &ZvCloudRequest::done, this, [this, done](const ZvResult<> &renewed) {
            const bool refreshed = renewed.ok();
            m_refreshing = false;
            // The list is emptied before anything restarts, so an item that meets another 401
            // joins a fresh list and is not handled twice.
            const QList<int> waiting = std::exchange(m_waitingForToken, {});
            if (!refreshed) {
                m_errors << tr("You are not logged in!");
                m_failed = true;
            }
            for (int waiter : waiting) {
                if (refreshed && !isCancelled())
                    startAttempt(waiter);
                else
                    done();
            }
        });
        return;
    }
    if (item.attempts < Attempts) {
        qCDebug(zvCloudLog) << (item.attempts == 1 ? "RETRY UPLOAD" : "RETRYx2 UPLOAD") << item.remote;
        int waitMs = 0;
        // Only a 429 waits; other failures are tried again without a delay. "Retry-After: 5" gives
        // 5000 ms, no header 2000 ms, and 600 seconds are cut to 60000 ms.
        if (attempt->httpStatus == 429) {
            const int seconds = attempt->returnValue.isValid() ? attempt->returnValue.toInt() : 2;
            waitMs = qBound(0, seconds, 60) * 1000;
        }
        // Precise: a coarse timer may fire before the wait the service asked for.
        QTimer::singleShot(waitMs, Qt::PreciseTimer, this, [this, index, done] {
            // The run may have been cancelled or have failed during the wait, so this is looked at
            // again before sending.
            if (isCancelled() || m_failed)
                done();
            else
                startAttempt(index);
        });
        return;
    }
    // The third attempt failed too. No new file starts from here on, while uploads already running
    // may still end well and be noted.
    m_failed = true;
    m_errors << result.error();
    done();
}

void ZvloudUploadPass::cancel()
{
    m_cancel->store(true);
    // Aborting ends an attempt at once, which takes it off m_running.
    const QList<ZvCloudRequestSPtr> running = m_running;
    // Runs over a copy, as attempts that end take themselves off m_running. The cancel mark comes
    // before the progress signal, because the handler in uploadFile() reads it there and aborts
    // the reply. The run itself ends when the last slot is given back.
    for (const ZvCloudRequestSPtr &attempt : running) {
        attempt->setCanceled(true);
        attempt->emitProgress(-1, -1);
    }
}

void ZvloudUploadPass::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Without items nothing was learned about the cloud, so the stored manifest is left alone.
    if (!m_items.isEmpty()) {
        for (auto group = m_groups.constBegin(); group != m_groups.constEnd(); ++group) {
            if (!isTileGroup(group.key()))
                continue;
            bool all = true;
            for (int index : itemsOf(group.value())) {
                const auto entry = m_manifest.entries.constFind(m_items.at(index).remote);
                // A set counts as confirmed only if each of its items has a digest and the cloud
                // confirmed that very one; the next run may then ask about its last file alone.
                all = all && entry != m_manifest.entries.constEnd() && !entry->confirmed.isEmpty() &&
                      entry->confirmed == entry->digest;
            }
            // Compared before the set is updated below, as afterwards the difference would be
            // gone.
            if (all != m_manifest.confirmedSets.contains(group.key()))
                m_manifest.changed = true;
            if (all)
                m_manifest.confirmedSets.insert(group.key());
            else
                m_manifest.confirmedSets.remove(group.key());
        }
        // Also written after a cancel or a failure, so the next publish need not send again what
        // got through. A failed write is only logged, since it costs the next run time and nothing
        // else.
        if (m_manifest.changed && !m_manifest.save(m_manifestPath))
            qCWarning(zvCloudLog) << "publish manifest not written";
    }
    // A cancel comes before any collected errors, so those are not reported through the signal;
    // errors() still has them.
    if (isCancelled())
        emit finished(ZvError(QString()));
    else if (!m_errors.isEmpty())
        emit finished(ZvError(m_errors.join(QLatin1Char('\n'))));
    else
        emit finished({});
}
