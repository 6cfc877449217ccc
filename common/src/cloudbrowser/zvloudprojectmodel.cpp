/*
 * Turns the cloud client's project map into sorted and filtered table rows, and supplies their
 * previews without blocking the view. sort() refills sortedProjects from zvapi, fillVisible()
 * copies the matching ones to visibleProjects, and every row number indexes that second list. A
 * filter change reuses sortedProjects, so projects new to the client's map show up at the next
 * sort(). data() answers a missing preview with a placeholder and starts a download or a decode;
 * the result goes into QPixmapCache, and dataChanged() makes the view ask again.
 */
#include "cloudbrowser/zvloudprojectmodel.h"

#include "app/core/zvproject.h"
#include "cloud/zvcloudlog.h"
#include "cloud/zvloudapi.h"
#include "core/zvrun.h"
#include "imagehelpers/zvimagehelpers.h"
#include "text/zvtexttools.h"

#include <QBuffer>
#include <QCollator>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QPixmapCache>
#include <QSize>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// QPixmapCache is shared by the whole application, so these fixed keys must differ from other
// users' keys; previewKey() starts with "zv_th_zvloud" and cannot match them.
const QString placeholderKey = QStringLiteral("zv_th_sv_empty");
const QString connectedKey = QStringLiteral("zv_con_cloud");

// The preview at the cell's size in device pixels; JPEG readers scale while they decode, so a
// large preview never comes out whole.
QImage decodeScaled(const QByteArray &bytes, qreal ratio)
{
    // setData() has no effect on an open buffer, so it comes before open(); the buffer is declared
    // before the reader because the reader pulls its bytes only in size() and read().
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // At ratio 2 the box is 240 x 180; at 1.25 it is 150 x 113, as 112.5 rounds up.
    const QSize box(qRound(ZvloudProjectModel::PreviewWidth * ratio),
                    qRound(ZvloudProjectModel::PreviewHeight * ratio));
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > box.width() || full.height() > box.height()))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // Catches formats that report no size, and pictures turned by setAutoTransform(): 1920 x 1080
    // is read at 240 x 135 for a 240 x 180 box, turns into 135 x 240, and is scaled once more to
    // 101 x 180.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Sorts by a key taken once per project: comparing keys is cheap where comparing records is not.
template <class KeyOf, class Less>
void keyedSort(QList<ZvloudProjectSPtr> &projects, KeyOf keyOf, Less less, bool ascending)
{
    using Key = std::decay_t<decltype(keyOf(std::declval<const ZvloudProject &>()))>;
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(size_t(projects.size()));
    for (qsizetype i = 0; i < projects.size(); ++i)
        keyed.emplace_back(keyOf(*projects.at(i)), i);
    // Descending order swaps the arguments instead of reversing the result, so equal keys keep
    // their incoming order both ways: sizes 3, 1, 3 of a, b, c give a, c, b.
    std::stable_sort(keyed.begin(), keyed.end(), [&less, ascending](const auto &a, const auto &b) {
        return ascending ? less(a.first, b.first) : less(b.first, a.first);
    });
    QList<ZvloudProjectSPtr> out;
    out.reserve(projects.size());
    for (const auto &entry : keyed)
        out.append(projects.at(entry.second));
    projects = std::move(out);
}

// Where each listed name stands in the user's locale's order, worked out again only when a name
// comes that has no rank. Sorting by name then compares integers instead of collation keys spread
// over the heap; equal names share a rank. Keys stay cached between rankings: names rarely change.
const QHash<QString, int> &nameRanks(const QList<ZvloudProjectSPtr> &projects)
{
    // These tables have no lock, so calls have to stay on one thread.
    static QCollator collator(QLocale::system());
    static QHash<QString, QCollatorSortKey> keys;
    static QHash<QString, int> ranks;
    // Ranks made for a longer list still serve a shorter one: with Apple 0, Birne 1, Zoo 2,
    // dropping Birne leaves 0 and 2 in the right order.
    if (std::all_of(projects.cbegin(), projects.cend(),
                    [](const ZvloudProjectSPtr &project) { return ranks.contains(project->name); }))
        return ranks;
    // Must happen before the loop, which puts back the keys this list needs; byKey then points
    // into the table.
    if (keys.size() > 100000)
        keys.clear();
    QHash<QString, int> fresh;
    for (const ZvloudProjectSPtr &project : projects) {
        if (!keys.contains(project->name))
            keys.insert(project->name, collator.sortKey(project->name));
        fresh.insert(project->name, 0);
    }
    // Neither table changes from here on, so addresses into them hold.
    std::vector<std::pair<const QCollatorSortKey *, int *>> byKey;
    byKey.reserve(size_t(fresh.size()));
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        byKey.emplace_back(&*keys.constFind(it.key()), &it.value());
    std::sort(byKey.begin(), byKey.end(), [](const auto &a, const auto &b) { return a.first->compare(*b.first) < 0; });
    int rank = -1;
    const QCollatorSortKey *previous = nullptr;
    for (const auto &entry : byKey) {
        // The rank starts at -1 so the first key gets 0; keys A, A, B give ranks 0, 0, 1.
        if (!previous || previous->compare(*entry.first) != 0)
            ++rank;
        *entry.second = rank;
        previous = entry.first;
    }
    ranks = std::move(fresh);
    return ranks;
}

} // namespace

ZvloudProjectModel::ZvloudProjectModel(ZvProjectSPtr project)
    : m_project(project)
{
    qCDebug(zvCloudLog) << "model constructor";
}

ZvloudProjectModel::~ZvloudProjectModel() = default;

// The public address is part of the key, so a project whose address changes gets a new pixmap and
// a new try at decoding.
QString ZvloudProjectModel::previewKey(const ZvloudProject &project)
{
    return QStringLiteral("zv_th_zvloud") + project.id + project.publicUrl + QStringLiteral("preview.jpg");
}

QModelIndex ZvloudProjectModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ZvloudProjectModel::parent(const QModelIndex &) const { return QModelIndex(); }

int ZvloudProjectModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(visibleProjects.size());
}

int ZvloudProjectModel::columnCount(const QModelIndex &) const { return 6; }

ZvloudProjectSPtr ZvloudProjectModel::projectAt(int row) const
{
    return row >= 0 && row < visibleProjects.size() ? visibleProjects.at(row) : ZvloudProjectSPtr();
}

QVariant ZvloudProjectModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return tr("Project");
    case 1: return tr("Name");
    case 2: return tr("Upload Time");
    case 3: return tr("Views");
    case 4: return tr("Size");
    case 5: return QString();
    default: return QAbstractItemModel::headerData(section, orientation, role);
    }
}

QVariant ZvloudProjectModel::data(const QModelIndex &index, int role) const
{
    const int column = index.column();
    const ZvloudProjectSPtr project = projectAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (!project)
            return QVariant();
        switch (column) {
        case 0: return QString();
        case 1: return project->name;
        case 2: return QLocale::system().toString(project->created, QLocale::ShortFormat);
        case 3: return QLocale::system().toString(project->totalLaunchCnt) + QLatin1Char(' ');
        case 4: return formattedSize(project->size) + QLatin1Char(' ');
        default: return QVariant();
        }
    case Qt::DecorationRole:
        if (!project)
            return QVariant();
        if (column == 0)
            return preview(project, index);
        if (column == 1) {
            const QSharedPointer<ZvProject> local = m_project.toStrongRef();
            if (!local || local->zvloudId() != project->id)
                return QVariant();
            QPixmap mark;
            if (!QPixmapCache::find(connectedKey, &mark)) {
                mark = zvHiDPIPixmap(nullptr, QStringLiteral(":/images/connect_on.png"), QSize(34, 34), true);
                QPixmapCache::insert(connectedKey, mark);
            }
            return mark;
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (column == 3 || column == 4)
            return project ? project->statsTooltip() : QString();
        return QString();
    case Qt::TextAlignmentRole:
        if (column == 1 || column == 2)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (column == 3 || column == 4)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignTop);
    case Qt::SizeHintRole: return QSize(128, 96);
    default: return QVariant();
    }
}

// Runs while the view paints, so it returns at once: the cached pixmap if there is one, else the
// placeholder after starting whatever step is still lacking, decode or download.
QVariant ZvloudProjectModel::preview(const ZvloudProjectSPtr &project, const QModelIndex &index) const
{
    const QString key = previewKey(*project);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (!project->thumbnailData.isEmpty()) {
        decodePreview(project, key);
    } else if (const auto api = zvapi) {
        // The client starts no second download of a project, nor one after a failure.
        if (const ZvCloudRequestSPtr progress = api->getPhotoThumbnail(project->id)) {
            // The rows may be reset before the download ends; a persistent index then turns
            // invalid, where a plain one could name some other project's cell.
            const QPersistentModelIndex cell(index);
            // The lambda holds the project by shared pointer, so its record outlives a refresh of
            // the client's map; the key is made anew because the address may have changed
            // meanwhile.
            connect(progress.data(), &ZvCloudRequest::done, this, [this, project, cell](const ZvResult<> &result) {
                if (result && !project->thumbnailData.isEmpty())
                    decodePreview(project, previewKey(*project));
                else if (cell.isValid())
                    emit const_cast<ZvloudProjectModel *>(this)->dataChanged(cell, cell);
            });
        }
    }
    QPixmap empty;
    if (!QPixmapCache::find(placeholderKey, &empty)) {
        empty = zvHiDPIPixmap(nullptr, QStringLiteral("://images/emptypano.png"), QSize(PreviewWidth, PreviewHeight),
                              false);
        QPixmapCache::insert(placeholderKey, empty);
    }
    return empty;
}

void ZvloudProjectModel::decodePreview(const ZvloudProjectSPtr &project, const QString &key) const
{
    // Each repaint comes through here until the pixmap exists; without this check each would start
    // one more decode.
    if (m_decoding.contains(key) || m_undecodable.contains(key))
        return;
    m_decoding.insert(key);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QByteArray bytes = project->thumbnailData;
    auto *self = const_cast<ZvloudProjectModel *>(this);
    zvOnFinished(zvRun(ZvJobKind::Background, decodeScaled, bytes, ratio), self,
                 [this, project, key](const QImage &image) {
                     // Cleared on success too: when QPixmapCache later evicts the pixmap,
                     // preview() can decode the kept bytes again.
                     m_decoding.remove(key);
                     if (image.isNull()) {
                         m_undecodable.insert(key);
                         return;
                     }
                     // QPixmap belongs to the GUI thread, which is why the worker hands over a
                     // QImage.
                     QPixmapCache::insert(key, QPixmap::fromImage(image));
                     previewReady(project);
                 });
}

// Looks the row up by pointer now, since sorting or filtering may have moved it during the decode;
// a project filtered out needs no signal, its pixmap waits in the cache.
void ZvloudProjectModel::previewReady(const ZvloudProjectSPtr &project) const
{
    const int row = int(visibleProjects.indexOf(project));
    if (row < 0)
        return;
    const QModelIndex cell = index(row, 0);
    emit const_cast<ZvloudProjectModel *>(this)->dataChanged(cell, cell);
}

void ZvloudProjectModel::sort(int column, Qt::SortOrder order)
{
    qCDebug(zvCloudLog) << "sorting model";
    beginResetModel();
    const auto api = zvapi;
    // Without a client the table becomes empty. The column's key function dereferences each
    // project, so the map must hold no null.
    sortedProjects = api ? api->projects.values() : QList<ZvloudProjectSPtr>();
    const bool ascending = order == Qt::AscendingOrder;
    const auto byValue = [](const auto &a, const auto &b) { return a < b; };
    switch (column) {
    case 0:
        keyedSort(
            sortedProjects, [](const ZvloudProject &p) { return p.id; }, byValue, ascending);
        break;
    case 1: {
        const QHash<QString, int> &ranks = nameRanks(sortedProjects);
        keyedSort(
            sortedProjects, [&ranks](const ZvloudProject &p) { return ranks.value(p.name); }, byValue, ascending);
        break;
    }
    case 2:
        keyedSort(
            sortedProjects, [](const ZvloudProject &p) { return p.created; }, byValue, ascending);
        break;
    case 3:
        keyedSort(
            sortedProjects, [](const ZvloudProject &p) { return p.totalLaunchCnt; }, byValue, ascending);
        break;
    case 4:
        keyedSort(
            sortedProjects, [](const ZvloudProject &p) { return p.size; }, byValue, ascending);
        break;
    // Column 5 has no key: rows keep the order of the client's map.
    default: break;
    }
    // The filter runs inside the same reset: the view lays the rows out once per click.
    qCDebug(zvCloudLog) << "apply filter";
    fillVisible();
    endResetModel();
}

void ZvloudProjectModel::setFilter(const QString &text)
{
    filterText = text;
    applyFilter();
}

void ZvloudProjectModel::applyFilter()
{
    qCDebug(zvCloudLog) << "apply filter";
    beginResetModel();
    fillVisible();
    endResetModel();
}

// Emits no signals, so it may only run between beginResetModel() and endResetModel(). It keeps the
// order of sortedProjects, which is why a filter change needs no sorting.
void ZvloudProjectModel::fillVisible()
{
    visibleProjects.clear();
    for (const ZvloudProjectSPtr &project : std::as_const(sortedProjects))
        if (inFilter(project))
            visibleProjects.append(project);
}

// The text is taken as typed, spaces included: "zoo" finds "Old Zoo", "zoo " does not.
bool ZvloudProjectModel::inFilter(QSharedPointer<ZvloudProject> project) const
{
    if (!project)
        return false;
    return filterText.isEmpty() || project->name.contains(filterText, Qt::CaseInsensitive);
}
