/*
 * Keeps the records of the component packages, icons and Lottie files found in the category
 * folders, and changes folders and records together. A scan runs in two steps on the pool:
 * listLibrary lists the folders, then runJob reads the packages and descriptions, and listingDone
 * and scanDone take over the results. Methods that need the records call ensureScanned, which
 * blocks until a scan has ended. Changes are made on disk first and reach the records only on
 * success. The library owns its records, and signals about a removed record are sent while it can
 * still be read.
 */
#include "toolbox/library/componentlibrary.h"

#include "core/zvrun.h"
#include "media/zip/zipfile.h"
#include "skin/folders/skinfolders.h"
#include "system/zvtsan.h"
#include "toolbox/package/componentpackage.h"
#include "toolbox/package/zvtoolboxlog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// The trailing star also takes file names whose suffix goes on after "zvskc".
const QStringList packagePatterns = { QStringLiteral("*.zvskc*") };
const QStringList iconPatterns = { QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                   QStringLiteral("*.gif"), QStringLiteral("*.svg") };
const QStringList lottiePatterns = { QStringLiteral("*.json") };
const QString infoJson = QStringLiteral("info.json");
// The state pictures that go with a normal picture "name.ext", as "name_o.ext", in the order
// they are looked for.
const char *const overSuffixes[] = { "_o", "_over" };
const char *const activeSuffixes[] = { "_a", "_active" };
// "info.json" is read only up to this size: a description is a few lines.
constexpr qint64 maxDescriptionFile = 1 << 20;

QDir::Filters visibleFolders() { return QDir::Dirs | QDir::NoDotAndDotDot; }

QFileInfoList listFiles(const QDir &dir, const QStringList &patterns)
{
    return dir.entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QImage tilePicture(const QImage &full)
{
    // A null picture stays null, and one that fits the tile is not enlarged. A larger one keeps
    // its proportions: a picture twice as wide as high ends up as wide as the tile and half as
    // high.
    if (full.isNull())
        return full;
    const int side = ComponentLibrary::tilePictureSize;
    if (full.width() <= side && full.height() <= side)
        return full;
    return full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool ownerCanWrite(const QString &path) { return QFile::permissions(path) & QFileDevice::WriteOwner; }

template <typename T> void takeOut(QList<T *> &list, T *item) { list.removeOne(item); }

// A category's folder, for a name already known to be the library's.
bool categoryDirFor(QDir *dir, const QString &category, bool builtIn)
{
    *dir = SkinFolders::defaultSkinComponentsDirectory();
    // A false return leaves the directory at the last folder that could be entered, which is not
    // the category's, so callers must not list it then.
    if (builtIn && !dir->cd(ComponentLibrary::builtInFolderName()))
        return false;
    return dir->cd(category);
}

QFileInfoList iconFilesIn(const QDir &dir)
{
    QFileInfoList out;
    for (const QFileInfo &file : listFiles(dir, iconPatterns)) {
        if (!ComponentLibrary::isGroupedStateFile(file))
            out.append(file);
    }
    return out;
}

QFileInfoList lottieFilesIn(const QDir &dir, bool builtIn)
{
    QFileInfoList out;
    for (const QFileInfo &file : listFiles(dir, lottiePatterns)) {
        // In a built-in category "info.json" is the category's description and no Lottie file; in
        // a user category it is listed like the other JSON files.
        if (!(builtIn && file.fileName() == infoJson))
            out.append(file);
    }
    return out;
}

} // namespace

ComponentLibrary::ComponentLibrary(QObject *parent)
    : QObject(parent)
{
}

ComponentLibrary::~ComponentLibrary()
{
    // A listing that was not taken over still holds the only pointers to its icon and Lottie
    // records, so they are freed here. Waiting comes first, as the result does not exist before
    // the task ends.
    if (m_listWatcher) {
        m_listWatcher->waitForFinished();
        const Listing listing = m_listWatcher->result();
        qDeleteAll(listing.icons);
        qDeleteAll(listing.lotties);
    }
    if (m_watcher) {
        m_watcher->cancel();
        m_watcher->waitForFinished();
    }
    // No pool thread may still be at work when the records and the members go. Icons and Lottie
    // files of an unfinished scan sit in the m_scan lists and are not yet among those clearRecords
    // frees.
    m_pool.waitForDone();
    qDeleteAll(m_scanIcons);
    qDeleteAll(m_scanLotties);
    clearRecords();
}

void ComponentLibrary::setThreadCount(int threads)
{
    // Zero and negative counts mean one thread per processor core, as Qt reports them.
    m_pool.setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
}

QString ComponentLibrary::builtInFolderName() { return QStringLiteral("Built-in_%1").arg(QStringLiteral("Rundivo4")); }

QString ComponentLibrary::userDefinedCategory() { return QStringLiteral("User Defined"); }

QList<std::pair<QString, bool>> ComponentLibrary::getSkinWidgetsCategoriesFolders()
{
    QList<std::pair<QString, bool>> out;
    QDir root = SkinFolders::defaultSkinComponentsDirectory();
    // The user's default category is created on demand, so it is found in the listing below even
    // on the first start.
    if (!root.exists(userDefinedCategory()))
        root.mkdir(userDefinedCategory());
    const QStringList folders = root.entryList(visibleFolders(), QDir::Name | QDir::IgnoreCase);
    for (const QString &name : folders) {
        // Folders that begin with "Built-in" are containers and not categories. Only the one with
        // the current name is opened, and its subfolders become built-in categories; others with
        // that prefix are passed over.
        if (!name.startsWith(QLatin1String("Built-in"))) {
            out.append({ name, false });
            continue;
        }
        if (name != builtInFolderName())
            continue;
        const QDir builtIn(root.filePath(name));
        for (const QString &category : builtIn.entryList(visibleFolders(), QDir::Name | QDir::IgnoreCase))
            out.append({ category, true });
    }
    return out;
}

QString ComponentLibrary::categoryPath(const QString &category) const
{
    // Joins the path without looking at the disk or at the category list; cdCatergoryDir is the
    // variant that checks both.
    const QDir root = SkinFolders::defaultSkinComponentsDirectory();
    if (isBuiltInCategory(category))
        return root.filePath(builtInFolderName() + QLatin1Char('/') + category);
    return root.filePath(category);
}

bool ComponentLibrary::cdCatergoryDir(QDir *dir, const QString &category) const
{
    *dir = SkinFolders::defaultSkinComponentsDirectory();
    // A name the library does not list never becomes a path.
    if (!m_categories.contains(category) || !categoryNameProblem(category).isEmpty())
        return false;
    return categoryDirFor(dir, category, isBuiltInCategory(category));
}

QFileInfoList ComponentLibrary::getSkinWidgetsFiles(const QString &category) const
{
    // Lists the folder afresh and not from the records, so files added since the scan are seen.
    // The category must be known already, which means that the list is empty before the first
    // listing has ended.
    QDir dir;
    return cdCatergoryDir(&dir, category) ? listFiles(dir, packagePatterns) : QFileInfoList();
}

QFileInfoList ComponentLibrary::getSkinIconsFiles(const QString &category) const
{
    QDir dir;
    return cdCatergoryDir(&dir, category) ? iconFilesIn(dir) : QFileInfoList();
}

QFileInfoList ComponentLibrary::getSkinLottieFiles(const QString &category) const
{
    QDir dir;
    return cdCatergoryDir(&dir, category) ? lottieFilesIn(dir, isBuiltInCategory(category)) : QFileInfoList();
}

void ComponentLibrary::getIconFilenames(const QFileInfo &file, QString &normal, QString &over, QString &active)
{
    // Each state picture is the first existing file in suffix order, or an empty string. For
    // "arrow.png", "arrow_o.png" is preferred to "arrow_over.png", and the state file must have
    // the same extension as the normal one.
    normal = file.absoluteFilePath();
    const QString prefix = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
    const QString ext = QLatin1Char('.') + file.suffix();
    const auto first = [&](const char *const(&suffixes)[2]) {
        for (const char *suffix : suffixes) {
            const QString path = prefix + QLatin1String(suffix) + ext;
            if (QFile::exists(path))
                return path;
        }
        return QString();
    };
    over = first(overSuffixes);
    active = first(activeSuffixes);
}

bool ComponentLibrary::isIconStateFile(const QString &name)
{
    // Tests the end of the name alone, so the caller passes it without its extension; "arrow_over"
    // matches, "arrow_over.png" does not.
    for (const auto *suffixes : { &overSuffixes, &activeSuffixes }) {
        for (const char *suffix : *suffixes) {
            if (name.endsWith(QLatin1String(suffix)))
                return true;
        }
    }
    return false;
}

bool ComponentLibrary::isGroupedStateFile(const QFileInfo &file)
{
    // A state file is hidden from the icon list only if a normal icon really uses it.
    // "arrow_o.png" without "arrow.png" is an icon of its own. If "arrow.png", "arrow_o.png" and
    // "arrow_over.png" all exist, the normal icon takes "_o", and "arrow_over.png" is listed
    // separately so that it does not vanish.
    const QString name = file.completeBaseName();
    if (!isIconStateFile(name))
        return false;
    const QString path = file.absoluteFilePath();
    for (const auto *suffixes : { &overSuffixes, &activeSuffixes }) {
        for (const char *suffix : *suffixes) {
            const QLatin1String tail(suffix);
            // A name that consists of the suffix alone, such as "_o.png", has no normal picture to
            // belong to.
            if (!name.endsWith(tail) || name.size() == tail.size())
                continue;
            const QFileInfo normal(file.absolutePath() + QLatin1Char('/') + name.chopped(tail.size()) +
                                   QLatin1Char('.') + file.suffix());
            if (!normal.isFile())
                continue;
            QString normalPath, over, active;
            getIconFilenames(normal, normalPath, over, active);
            if (over == path || active == path)
                return true;
        }
    }
    return false;
}

QString ComponentLibrary::openingCategory() const
{
    QSet<QString> withComponents;
    QSet<QString> withOther;
    for (const SkinWidget *w : m_widgets)
        withComponents.insert(w->category);
    for (const SkinIcon *i : m_icons)
        withOther.insert(i->category);
    for (const SkinLottie *l : m_lotties)
        withOther.insert(l->category);
    // Built-in categories are asked first, then the others in list order. Categories with
    // component packages win over those that hold just icons or Lottie files. If nothing holds an
    // item the first built-in category is returned, or an empty string if there is none.
    QStringList order = m_builtInCategories;
    for (const QString &category : m_categories) {
        if (!order.contains(category))
            order.append(category);
    }
    for (const QSet<QString> *held : { &withComponents, &withOther }) {
        for (const QString &category : std::as_const(order)) {
            if (held->contains(category))
                return category;
        }
    }
    return m_builtInCategories.value(0);
}

QString ComponentLibrary::categoryNameProblem(const QString &name)
{
    // An empty result means that the name is usable. The name becomes a single folder below the
    // library's root, so separators and the two dot names would lead elsewhere, and the "Built-in"
    // prefix would make the listing take the folder for a container.
    if (name.trimmed().isEmpty())
        return tr("A category needs a name.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return tr("A category name cannot hold \"/\", \"\\\" or a NUL character.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return tr("\".\" and \"..\" cannot be category names.");
    if (name.startsWith(QLatin1String("Built-in")))
        return tr("Category names cannot begin with \"Built-in\".");
    return QString();
}

SkinWidget *ComponentLibrary::recordFromPackage(const QString &path, const QString &category, bool builtIn)
{
    // The record keeps the tile only: the full preview is read from the package when shown,
    // and the skin XML when the component is inserted.
    const ComponentPackage package = readComponentPackage(path, false);
    // An unreadable package is logged and left out, and the scan goes on with the others. The
    // caller owns a record that is returned.
    if (!package.ok) {
        qCDebug(zvToolboxLog).noquote() << "Component package skipped:" << path << "-" << package.error;
        return nullptr;
    }
    auto *widget = new SkinWidget;
    widget->title = package.title;
    widget->author = package.author;
    widget->copyright = package.copyright;
    widget->description = package.description;
    widget->tags = package.tags;
    widget->version = package.version;
    widget->category = category;
    widget->filename = QFileInfo(path).absoluteFilePath();
    // A package whose owner may not write it is treated like a built-in one, so the editing
    // methods refuse it before they touch the file.
    widget->readOnly = builtIn || !ownerCanWrite(path);
    widget->preview = tilePicture(package.previewPicture);
    return widget;
}

SkinWidget *ComponentLibrary::addWidgetFromZip(const QFileInfo &file, const QString &category)
{
    SkinWidget *widget = recordFromPackage(file.canonicalFilePath(), category, isBuiltInCategory(category));
    if (!widget)
        return nullptr;
    // The package was read through its resolved path, but the record keeps the path as listed:
    // findWidget compares with that string, and deleting then hits the listed entry and not the
    // target of a link. No signal is sent here, so telling views is up to the caller.
    widget->filename = file.absoluteFilePath();
    m_widgets.append(widget);
    return widget;
}

SkinIcon *ComponentLibrary::iconRecord(const QFileInfo &file, const QString &category, bool builtIn)
{
    // Works from its arguments alone, since listLibrary calls it on a pool thread where the
    // library's members must not be touched.
    QString normal, over, active;
    getIconFilenames(file, normal, over, active);
    auto *icon = new SkinIcon(SkinIcon::typeOfSuffix(QFileInfo(normal).suffix()), normal, over, active, builtIn);
    icon->category = category;
    return icon;
}

SkinLottie *ComponentLibrary::lottieRecord(const QFileInfo &file, const QString &category, bool builtIn)
{
    if (builtIn && file.fileName() == infoJson)
        return nullptr;
    auto *lottie = new SkinLottie;
    lottie->name = file.fileName();
    lottie->filename = file.absoluteFilePath();
    lottie->category = category;
    lottie->builtIn = builtIn;
    return lottie;
}

SkinIcon *ComponentLibrary::addIconFromFile(const QFileInfo &file, const QString &category)
{
    SkinIcon *icon = iconRecord(file, category, isBuiltInCategory(category));
    m_icons.append(icon);
    return icon;
}

SkinLottie *ComponentLibrary::addLottieFromFile(const QFileInfo &file, const QString &category)
{
    // The built-in description file gives no record, hence the test before appending.
    SkinLottie *lottie = lottieRecord(file, category, isBuiltInCategory(category));
    if (lottie)
        m_lotties.append(lottie);
    return lottie;
}

ComponentLibrary::Listing ComponentLibrary::listLibrary()
{
    // Runs on a pool thread, so it fills a local Listing and leaves the members to listingDone.
    // Icons and Lottie files need no reading and become records at once, while packages and
    // descriptions become jobs for the second step.
    Listing listing;
    listing.categories = getSkinWidgetsCategoriesFolders();
    for (const auto &entry : std::as_const(listing.categories)) {
        const QString &category = entry.first;
        const bool builtIn = entry.second;
        QDir dir;
        // A folder with a refused name, or one that cannot be entered, adds no files, although its
        // entry stays in the category list.
        if (!categoryNameProblem(category).isEmpty() || !categoryDirFor(&dir, category, builtIn))
            continue;
        if (dir.exists(infoJson))
            listing.jobs.append({ true, dir.filePath(infoJson), category, builtIn });
        for (const QFileInfo &file : listFiles(dir, packagePatterns))
            listing.jobs.append({ false, file.absoluteFilePath(), category, builtIn });
        for (const QFileInfo &file : iconFilesIn(dir))
            listing.icons.append(iconRecord(file, category, builtIn));
        for (const QFileInfo &file : lottieFilesIn(dir, builtIn)) {
            if (SkinLottie *lottie = lottieRecord(file, category, builtIn))
                listing.lotties.append(lottie);
        }
    }
    return listing;
}

ComponentLibrary::ScanResult ComponentLibrary::runJob(const ScanJob &job)
{
    ScanResult result;
    if (!job.description) {
        // A future's result has to be copyable and a unique_ptr is not, so it sits inside a
        // shared_ptr. Copies of the result share one owner, and a record that nobody releases is
        // freed with the last copy.
        result.widget =
            std::make_shared<std::unique_ptr<SkinWidget>>(recordFromPackage(job.path, job.category, job.builtIn));
        return result;
    }
    QFile file(job.path);
    // A file of exactly 1048576 bytes is still read, one byte more is not. An oversized,
    // unreadable or malformed file leaves hasDescription false, and the category simply has no
    // description.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxDescriptionFile)
        return result;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return result;
    result.hasDescription = true;
    result.description = doc.object().value(QStringLiteral("description")).toString();
    return result;
}

void ComponentLibrary::updateItemsLists()
{
    // Does nothing while a scan runs or after one has succeeded, so repeated calls neither start a
    // second scan nor destroy records in use. After a cancelled scan m_scanned is still false and
    // the call starts afresh.
    if (isScanning() || m_scanned)
        return;
    clearRecords();
    m_categories.clear();
    m_builtInCategories.clear();
    m_categoryDescriptions.clear();
    m_jobs.clear();
    m_listingCancelled = false;
    // The folders are listed on the pool too: a large library has thousands of files, and
    // the icons' state files cost a few more look-ups each.
    m_listWatcher = new QFutureWatcher<Listing>(this);
    connect(m_listWatcher, &QFutureWatcherBase::finished, this, &ComponentLibrary::listingDone);
    m_listWatcher->setFuture(zvRun(&m_pool, &ComponentLibrary::listLibrary));
}

void ComponentLibrary::listingDone()
{
    // The member is cleared first, because cancelScan and waitForScan tell the running step by
    // which watcher is set. The watcher is deleted later and not here, since this slot may be
    // running inside its own finished signal.
    QFutureWatcher<Listing> *watcher = m_listWatcher;
    m_listWatcher = nullptr;
    watcher->deleteLater();
    zvTsanPooledFinished();
    Listing listing = watcher->result();
    // The listing runs to its end even after a cancel, so the records it made have to be freed
    // before it is dropped.
    if (m_listingCancelled) {
        qDeleteAll(listing.icons);
        qDeleteAll(listing.lotties);
        emit scanFinished(false);
        return;
    }
    for (const auto &entry : std::as_const(listing.categories)) {
        m_categories.append(entry.first);
        if (entry.second)
            m_builtInCategories.append(entry.first);
    }
    // Icons and Lottie files join the lists with the packages, when the scan ends.
    m_scanIcons = listing.icons;
    m_scanLotties = listing.lotties;
    // The list must stay unchanged until scanDone: the progress signal takes its total from it,
    // and the results are matched to it by index.
    m_jobs = listing.jobs;

    m_watcher = new QFutureWatcher<ScanResult>(this);
    connect(m_watcher, &QFutureWatcherBase::progressValueChanged, this,
            [this](int value) { emit scanProgress(value, m_jobs.size()); });
    connect(m_watcher, &QFutureWatcherBase::finished, this, &ComponentLibrary::scanDone);
    m_watcher->setFuture(zvRunMap(&m_pool, m_jobs, &ComponentLibrary::runJob));
}

void ComponentLibrary::scanDone()
{
    QFutureWatcher<ScanResult> *watcher = m_watcher;
    m_watcher = nullptr;
    watcher->deleteLater();
    // The future is copied out so that the results can be read independently of the watcher.
    const QFuture<ScanResult> future = watcher->future();
    zvTsanPooledFinished();
    // Package records need no freeing here, as the future's results own them. The categories go as
    // well, so that after a cancel no method works with a library that was read in part.
    if (future.isCanceled()) {
        // Whatever was read is dropped: the next use scans again.
        qDeleteAll(m_scanIcons);
        qDeleteAll(m_scanLotties);
        m_scanIcons.clear();
        m_scanLotties.clear();
        m_categories.clear();
        m_builtInCategories.clear();
        emit scanFinished(false);
        return;
    }
    // Results come in job order, whatever order the threads finished in.
    for (int i = 0; i < m_jobs.size(); ++i) {
        // Result i belongs to job i, which is how a description finds its category. Releasing the
        // pointer moves the record from the shared result to the library, and from then on
        // clearRecords or a remove method has to delete it.
        const ScanResult r = future.resultAt(i);
        if (r.widget && *r.widget)
            m_widgets.append(r.widget->release());
        else if (r.hasDescription)
            m_categoryDescriptions.insert(m_jobs.at(i).category, r.description);
    }
    // The last count, which a blocking wait or the watcher's coalescing may not have sent.
    emit scanProgress(m_jobs.size(), m_jobs.size());
    m_icons = m_scanIcons;
    m_lotties = m_scanLotties;
    m_scanIcons.clear();
    m_scanLotties.clear();
    m_jobs.clear();
    // Set before the signals go out, so that a handler which calls ensureScanned returns at once
    // and does not start another scan.
    m_scanned = true;
    emit widgetsChanged();
    emit iconsChanged();
    emit lottiesChanged();
    emit scanFinished(true);
}

void ComponentLibrary::cancelScan()
{
    // A running listing is only marked, and listingDone drops its result; the package step is
    // cancelled through its future. In both cases scanFinished(false) follows from the handler and
    // not from this call.
    if (m_listWatcher)
        m_listingCancelled = true;
    if (m_watcher)
        m_watcher->cancel();
}

bool ComponentLibrary::waitForScan()
{
    if (!m_scanned && !isScanning())
        updateItemsLists();
    // The watchers' own finished signals would come later from the event loop: they are cut
    // off, and their handlers run here once the pool is done.
    if (m_listWatcher) {
        // Without the disconnect the handler would run a second time from the event loop, when the
        // member is already cleared. listingDone normally starts the package step, so the second
        // block below waits for a watcher that may not have existed on entry.
        disconnect(m_listWatcher, nullptr, this, nullptr);
        m_listWatcher->waitForFinished();
        listingDone();
    }
    if (m_watcher) {
        disconnect(m_watcher, nullptr, this, nullptr);
        m_watcher->waitForFinished();
        scanDone();
    }
    // False means that the scan was cancelled.
    return m_scanned;
}

bool ComponentLibrary::ensureScanned() { return m_scanned || waitForScan(); }

QImage ComponentLibrary::iconPreview(SkinIcon *icon)
{
    // The list is searched by address alone, so a pointer to a record that has been deleted is
    // turned away without being read.
    if (!icon || !m_icons.contains(icon))
        return QImage();
    icon->generatePreview();
    // The strips are ordered by last use, newest at the front. Beyond keptStrips the oldest icon
    // loses its picture, which limits the memory held by previews; the next call for that icon
    // generates it again.
    m_strips.removeOne(icon);
    m_strips.prepend(icon);
    while (m_strips.size() > keptStrips)
        m_strips.takeLast()->preview = QImage();
    return icon->preview;
}

void ComponentLibrary::clearRecords()
{
    // The strips only borrow icons from m_icons, so they are emptied before the icons are deleted.
    m_strips.clear();
    qDeleteAll(m_widgets);
    qDeleteAll(m_icons);
    qDeleteAll(m_lotties);
    m_widgets.clear();
    m_icons.clear();
    m_lotties.clear();
}

bool ComponentLibrary::isUserCategory(const QString &category) const
{
    // The gate for methods that write into a category: it must be listed, must not be built-in and
    // must have a name that is fit for a path.
    return m_categories.contains(category) && !isBuiltInCategory(category) && categoryNameProblem(category).isEmpty();
}

QStringList ComponentLibrary::getUserCategories()
{
    // After a cancelled scan the category list is empty, and so is the result.
    ensureScanned();
    QStringList out;
    for (const QString &category : m_categories) {
        if (!isBuiltInCategory(category))
            out.append(category);
    }
    return out;
}

QStringList ComponentLibrary::getComponentsForCategory(const QString &category)
{
    ensureScanned();
    QStringList out;
    for (const QFileInfo &file : getSkinWidgetsFiles(category)) {
        // Titles are read from the packages themselves and not from the records, so a package
        // copied in since the scan counts too. Unreadable and untitled ones are left out.
        const ComponentPackage package = readComponentPackage(file.absoluteFilePath(), false);
        if (package.ok && !package.title.isEmpty())
            out.append(package.title);
    }
    return out;
}

namespace {

// A refusal with nothing to tell the user.
ZvError refused() { return ZvError(QString()); }

} // namespace

ZvResult<> ComponentLibrary::addCategory(const QString &categoryTitle)
{
    if (!ensureScanned())
        return refused();
    QString name = categoryTitle;
    if (!name.isEmpty()) {
        const QString problem = categoryNameProblem(name);
        if (!problem.isEmpty())
            return ZvError(problem);
        if (m_categories.contains(name))
            return ZvError(tr("This category title is already used!"));
    } else {
        name = tr("New Category");
        // An empty title asks for a free default name: "New Category", then "New Category-1", "New
        // Category-2" and so on. The second argument of categoryAdded tells listeners that the
        // name was chosen here.
        for (int n = 1; m_categories.contains(name); ++n)
            name = tr("New Category") + QStringLiteral("-%1").arg(n);
    }
    QDir root = SkinFolders::defaultSkinComponentsDirectory();
    // mkdir also fails if the folder exists already, for instance one made by hand since the scan,
    // so an unlisted folder is reported and not silently adopted.
    if (!root.mkdir(name))
        return ZvError(tr("Error creating the categories folder in your SkinComponents folder!"));
    m_categories.append(name);
    emit categoryAdded(name, categoryTitle.isEmpty());
    return {};
}

ZvResult<> ComponentLibrary::renameCategory(const QString &oldName, const QString &newName)
{
    if (!ensureScanned())
        return refused();
    const QString problem = categoryNameProblem(newName);
    if (!problem.isEmpty())
        return ZvError(problem);
    // This also catches an unchanged name, which is already in the list.
    if (m_categories.contains(newName))
        return ZvError(tr("This category title is already used!"));
    if (!isUserCategory(oldName))
        return refused();
    QDir root = SkinFolders::defaultSkinComponentsDirectory();
    // The folder is renamed before a record is touched, so a failure leaves list, descriptions and
    // paths as they were.
    if (!QFileInfo(root.filePath(oldName)).isDir() || !root.rename(oldName, newName))
        return refused();
    m_categories[m_categories.indexOf(oldName)] = newName;
    if (m_categoryDescriptions.contains(oldName))
        m_categoryDescriptions.insert(newName, m_categoryDescriptions.take(oldName));
    const QString folder = root.filePath(newName) + QLatin1Char('/');
    // Only the folder part of a path changes. An empty path stays empty, since it means that the
    // icon has no such state picture; with the folder put in front it would look like a file.
    const auto moved = [&folder](const QString &path) {
        return path.isEmpty() ? path : folder + QFileInfo(path).fileName();
    };
    for (SkinWidget *w : qAsConst(m_widgets)) {
        if (w->category == oldName) {
            w->category = newName;
            w->filename = moved(w->filename);
        }
    }
    for (SkinIcon *icon : qAsConst(m_icons)) {
        if (icon->category == oldName) {
            icon->category = newName;
            icon->filename = moved(icon->filename);
            icon->overFilename = moved(icon->overFilename);
            icon->activeFilename = moved(icon->activeFilename);
        }
    }
    for (SkinLottie *lottie : qAsConst(m_lotties)) {
        if (lottie->category == oldName) {
            lottie->category = newName;
            lottie->filename = moved(lottie->filename);
        }
    }
    emit categoryRenamed(oldName, newName);
    emit widgetsChanged();
    emit iconsChanged();
    emit lottiesChanged();
    return {};
}

ZvResult<QString> ComponentLibrary::removeCategoriesQuestion(const QStringList &activeCategories)
{
    if (!ensureScanned())
        return refused();
    // There are three outcomes: an error refuses the removal, an empty string means that nothing
    // needs to be asked, and a text is the question for the user. One built-in category refuses
    // the whole selection.
    for (const QString &category : activeCategories) {
        if (isBuiltInCategory(category))
            return ZvError(tr("You cannot delete any of the built-in categories!"));
    }
    if (activeCategories.contains(userDefinedCategory()))
        return ZvError(tr("You cannot delete the 'User Defined' category!"));
    bool holdsItems = false;
    for (const SkinWidget *w : qAsConst(m_widgets))
        holdsItems |= activeCategories.contains(w->category);
    for (const SkinIcon *icon : qAsConst(m_icons))
        holdsItems |= activeCategories.contains(icon->category);
    for (const SkinLottie *lottie : qAsConst(m_lotties))
        holdsItems |= activeCategories.contains(lottie->category);
    if (!holdsItems)
        return QString();
    return activeCategories.size() == 1
               ? tr("This will also delete all components inside this category.\nDelete category anyway?")
               : tr("This will also delete all components inside the selected categories.\nDelete those "
                    "categories anyway?");
}

ZvResult<QString> ComponentLibrary::removeCategories(const QStringList &activeCategories)
{
    // The same refusals as the question's: a caller that did not ask is refused all the same.
    if (const ZvResult<QString> allowed = removeCategoriesQuestion(activeCategories); !allowed)
        return allowed;
    QStringList removed;
    QStringList kept; // folders left on disk because they hold more than the library's files
    QDir root = SkinFolders::defaultSkinComponentsDirectory();
    for (const QString &category : activeCategories) {
        // Names that are not listed are skipped without an error, so the remaining categories are
        // still removed.
        if (!isUserCategory(category))
            continue;
        const QString path = root.filePath(category);
        const QFileInfo info(path);
        if (info.isSymLink()) {
            // The link goes; what it points at is not the library's to delete.
            QFile::remove(path);
        } else if (info.isDir()) {
            QDir dir(path);
            // The "*.json" pattern covers "info.json" too, so the description does not keep the
            // folder alive. Hidden and system files are included for the same reason. Subfolders
            // are not entered.
            QStringList patterns = packagePatterns + iconPatterns + lottiePatterns;
            for (const QFileInfo &file : dir.entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(file.absoluteFilePath());
            // rmdir removes only an empty folder, which is what protects files the library does
            // not know. The category leaves the records even if its folder stays, and the returned
            // text names it.
            if (!root.rmdir(category))
                kept.append(category);
        }
        m_categories.removeAll(category);
        m_categoryDescriptions.remove(category);
        removed.append(category);
    }
    const auto inRemoved = [&removed](const QString &category) { return removed.contains(category); };
    // The signal comes before the delete, so handlers can still read the record. The entry is set
    // to null and not removed, as removing it would shift the list under the running loop;
    // removeAll then drops the nulls in one pass.
    for (SkinWidget *&w : m_widgets) {
        if (inRemoved(w->category)) {
            emit widgetRemoved(w);
            delete w;
            w = nullptr;
        }
    }
    m_widgets.removeAll(nullptr);
    for (SkinIcon *&icon : m_icons) {
        if (inRemoved(icon->category)) {
            // The strip list would otherwise keep a pointer to a deleted icon, and iconPreview
            // would write to it when it drops the oldest entries.
            m_strips.removeOne(icon);
            emit iconRemoved(icon);
            delete icon;
            icon = nullptr;
        }
    }
    m_icons.removeAll(nullptr);
    for (SkinLottie *&lottie : m_lotties) {
        if (inRemoved(lottie->category)) {
            emit lottieRemoved(lottie);
            delete lottie;
            lottie = nullptr;
        }
    }
    m_lotties.removeAll(nullptr);
    emit categoriesRemoved(removed);
    emit widgetsChanged();
    emit iconsChanged();
    emit lottiesChanged();
    if (kept.isEmpty())
        return QString();
    return tr("These category folders hold other files or folders, which were kept, so the folders stay "
              "on disk:\n%1")
        .arg(kept.join(QLatin1Char('\n')));
}

bool ComponentLibrary::moveFile(const QString &from, const QString &to)
{
    // An existing target is not overwritten; the caller has to choose another name or give up.
    if (QFile::exists(to))
        return false;
    if (QFile::rename(from, to))
        return true;
    // Another file system: copy, then delete; a failure leaves the source as it was.
    if (!QFile::copy(from, to))
        return false;
    // If the source cannot be deleted, the copy is taken back, so the item does not end up in two
    // categories.
    if (!QFile::remove(from)) {
        QFile::remove(to);
        return false;
    }
    return true;
}

bool ComponentLibrary::moveWidget(const QString &filename, const QString &category)
{
    // The file name is looked up among packages, then icons, then Lottie files, and the first
    // match decides. Only user categories can be a target, and items of built-in categories cannot
    // be moved out.
    if (!ensureScanned() || !isUserCategory(category))
        return false;
    QDir target;
    if (!cdCatergoryDir(&target, category))
        return false;
    for (SkinWidget *w : qAsConst(m_widgets)) {
        if (w->filename != filename)
            continue;
        if (isBuiltInCategory(w->category))
            return false;
        const QString own = QFileInfo(filename).fileName();
        QString name = own;
        // A taken name gets a number: "Arrow.zvskc" becomes "Arrow-1.zvskc", then "Arrow-2.zvskc".
        // The base is the part before the first dot. Icons and Lottie files are not renumbered;
        // for them a taken name makes the move fail.
        for (int n = 1; target.exists(name); ++n)
            name = QStringLiteral("%1-%2.zvskc").arg(own.section(QLatin1Char('.'), 0, 0)).arg(n);
        if (!moveFile(filename, target.filePath(name)))
            return false;
        w->filename = target.filePath(name);
        w->category = category;
        emit widgetsChanged();
        // Returning right after the signal matters: a handler may change the list, and the loop
        // must not go on with its iterators.
        return true;
    }
    for (SkinIcon *icon : qAsConst(m_icons)) {
        if (icon->filename != filename)
            continue;
        if (icon->builtIn || isBuiltInCategory(icon->category))
            return false;
        const auto to = [&target](const QString &path) { return target.filePath(QFileInfo(path).fileName()); };
        if (!moveFile(icon->filename, to(icon->filename)))
            return false;
        icon->filename = to(icon->filename);
        icon->category = category;
        // The normal picture decides whether the move succeeded. A state picture that cannot
        // follow keeps its old path in the record, which still points to the existing file.
        if (!icon->overFilename.isEmpty() && moveFile(icon->overFilename, to(icon->overFilename)))
            icon->overFilename = to(icon->overFilename);
        if (!icon->activeFilename.isEmpty() && moveFile(icon->activeFilename, to(icon->activeFilename)))
            icon->activeFilename = to(icon->activeFilename);
        emit iconsChanged();
        return true;
    }
    for (SkinLottie *lottie : qAsConst(m_lotties)) {
        if (lottie->filename != filename)
            continue;
        if (lottie->builtIn || isBuiltInCategory(lottie->category))
            return false;
        const QString to = target.filePath(QFileInfo(filename).fileName());
        if (!moveFile(filename, to))
            return false;
        lottie->filename = to;
        lottie->category = category;
        emit lottiesChanged();
        return true;
    }
    return false;
}

QString ComponentLibrary::removeQuestion(const SkinWidget *widget) const
{
    return tr("Do you really want to delete the component '%1'?").arg(widget ? widget->title : QString());
}

QString ComponentLibrary::removeQuestion(const SkinIcon *icon) const
{
    return tr("Do you really want to delete the icon '%1'?")
        .arg(icon ? QFileInfo(icon->filename).fileName() : QString());
}

QString ComponentLibrary::removeQuestion(const SkinLottie *lottie) const
{
    return tr("Do you really want to delete the lottie file '%1'?")
        .arg(lottie ? QFileInfo(lottie->filename).fileName() : QString());
}

ZvResult<> ComponentLibrary::removeWidget(SkinWidget *widget)
{
    if (!widget || widget->readOnly || !m_widgets.contains(widget))
        return refused();
    // The file goes first: if it cannot be deleted, the record stays and the list still matches
    // the disk. After that the record leaves the list before the signal, so handlers no longer
    // find it there, and is deleted only after they have run.
    if (!QFile::remove(widget->filename))
        return ZvError(tr("Error deleting the component '%1'!").arg(widget->title));
    m_widgets.removeOne(widget);
    emit widgetRemoved(widget);
    delete widget;
    emit widgetsChanged();
    return {};
}

ZvResult<> ComponentLibrary::removeIcon(SkinIcon *icon)
{
    if (!icon || icon->builtIn || isBuiltInCategory(icon->category) || !m_icons.contains(icon))
        return refused();
    const QString name = QFileInfo(icon->filename).fileName();
    if (!QFile::remove(icon->filename))
        return ZvError(tr("Error deleting the icon '%1'!").arg(name));
    // The icon counts as removed once its normal picture is gone, so the results for the state
    // pictures are not checked.
    if (!icon->overFilename.isEmpty())
        QFile::remove(icon->overFilename);
    if (!icon->activeFilename.isEmpty())
        QFile::remove(icon->activeFilename);
    m_icons.removeOne(icon);
    m_strips.removeOne(icon);
    emit iconRemoved(icon);
    delete icon;
    emit iconsChanged();
    return {};
}

ZvResult<> ComponentLibrary::removeLottie(SkinLottie *lottie)
{
    if (!lottie || lottie->builtIn || isBuiltInCategory(lottie->category) || !m_lotties.contains(lottie))
        return refused();
    const QString name = QFileInfo(lottie->filename).fileName();
    if (!QFile::remove(lottie->filename))
        return ZvError(tr("Error deleting the lottie file '%1'!").arg(name));
    m_lotties.removeOne(lottie);
    emit lottieRemoved(lottie);
    delete lottie;
    emit lottiesChanged();
    return {};
}

ZvResult<SkinWidget *> ComponentLibrary::createWidget(const QString &title, const QString &category,
                                                      const QByteArray &skinXML, const QImage &preview)
{
    if (!ensureScanned())
        return refused();
    // Built once up front, so that all failures below give the user the same message.
    const ZvError failed(tr("Could not save component '%1'!").arg(title));
    if (!isUserCategory(category))
        return failed;
    SkinWidget *existing = nullptr;
    for (SkinWidget *w : qAsConst(m_widgets)) {
        // Title and category together identify a component: a match is saved over, and without one
        // a new package is written. The pointer returned stays owned by the library.
        if (w->category == category && w->title == title) {
            existing = w;
            break;
        }
    }
    const QByteArray png = pngBytes(preview);
    if (!existing) {
        QDir root = SkinFolders::defaultSkinComponentsDirectory();
        root.mkpath(category);
        QDir folder(root.filePath(category));
        const QString author = componentAuthorName();
        const QString path = folder.filePath(componentPackageFileName(folder, title));
        if (writeNewComponentPackage(path, skinXML, preview, newComponentInfo(title, author)) != ZipFile::Ok)
            return failed;
        auto *widget = new SkinWidget;
        widget->title = title;
        widget->author = author;
        widget->category = category;
        widget->filename = path;
        widget->version = QStringLiteral("3");
        // The record keeps the full picture as PNG bytes and only a tile as an image, so that many
        // records stay small in memory.
        widget->previewPng = png;
        widget->preview = tilePicture(preview);
        m_widgets.append(widget);
        emit widgetsChanged();
        return widget;
    }

    ZipFile zip;
    ZipFile::LoadLimits limits;
    limits.maxFileSize = ComponentLimits::maxPackageSize;
    limits.maxEntries = ComponentLimits::maxEntries;
    limits.maxMemberSize = ComponentLimits::maxMemberSize;
    limits.maxTotalSize = ComponentLimits::maxTotalSize;
    limits.strict = true;
    if (existing->readOnly || !QFile::exists(existing->filename) || zip.load(existing->filename, limits) != ZipFile::Ok)
        return failed;
    // Only these members are replaced in the loaded package, so its other files survive the save.
    zip.setFileData(QStringLiteral("preview.png"), png);
    zip.setFileData(QStringLiteral("component.xml"), skinXML);
    // A package without "info.xml" is not given one. The record's version then stays as it was,
    // since no file would back a new one.
    const bool hasInfo = zip.findFile(QStringLiteral("info.xml")) >= 0;
    if (hasInfo) {
        QDomDocument info;
        parseComponentXml(zip.getFileData(QStringLiteral("info.xml")), &info);
        writeUpdateInfoItem(info, QStringLiteral("version"), QStringLiteral("3"));
        writeUpdateInfoItem(info, QStringLiteral("softwareversion"), componentSoftwareVersion());
        writeUpdateInfoItem(info, QStringLiteral("osversion"), componentOsVersion());
        zip.setFileData(QStringLiteral("info.xml"), rewrittenComponentInfo(info));
    }
    if (zip.save(existing->filename) != ZipFile::Ok)
        return failed;
    if (hasInfo)
        existing->version = QStringLiteral("3");
    existing->previewPng = png;
    existing->preview = tilePicture(preview);
    emit widgetChanged(existing);
    return existing;
}

namespace {

// Loads a record's own package for a rewrite, under the reader's limits.
bool loadForRewrite(ZipFile &zip, const QString &path)
{
    // Strict loading under the limits matters for a rewrite, because saving writes back what was
    // loaded.
    ZipFile::LoadLimits limits;
    limits.maxFileSize = ComponentLimits::maxPackageSize;
    limits.maxEntries = ComponentLimits::maxEntries;
    limits.maxMemberSize = ComponentLimits::maxMemberSize;
    limits.maxTotalSize = ComponentLimits::maxTotalSize;
    limits.strict = true;
    return QFile::exists(path) && zip.load(path, limits) == ZipFile::Ok;
}

} // namespace

ZvResult<> ComponentLibrary::updateWidgetInfo(SkinWidget *widget, InfoField field, const QString &text)
{
    if (!widget || !m_widgets.contains(widget))
        return refused();
    if (field == InfoTitle) {
        // Uniqueness is checked against the records of the same category only; the same title in
        // another category is fine.
        for (const SkinWidget *other : qAsConst(m_widgets)) {
            if (other != widget && other->category == widget->category && other->title == text)
                return ZvError(tr("This title is already used by another component.\nComponent titles must be "
                                  "unique inside each category!"));
        }
    }
    static const char *const names[] = { "title", "author", "copyright", "description", "tags" };
    // Both arrays are indexed by the field, so their order has to follow the InfoField values.
    // Tags are a list and have no single string to point at, so InfoTags must be handled before
    // the null entry would be dereferenced.
    QString *values[] = { &widget->title, &widget->author, &widget->copyright, &widget->description, nullptr };
    const QString old = field == InfoTags ? widget->tags.join(QLatin1Char('|')) : *values[field];
    // An unchanged text counts as success without writing the package or sending a signal.
    if (old == text)
        return {};

    // The record's own file: a title is not unique across drops and hand copies.
    ZipFile zip;
    bool saved = false;
    if (!widget->readOnly && loadForRewrite(zip, widget->filename) && zip.findFile(QStringLiteral("info.xml")) >= 0) {
        QDomDocument info;
        parseComponentXml(zip.getFileData(QStringLiteral("info.xml")), &info);
        // An unreadable description is replaced by an empty root element, so the edit can still be
        // stored; the new document then holds just the edited field.
        if (info.documentElement().isNull()) {
            info = QDomDocument();
            info.appendChild(info.createElement(QStringLiteral("componentinfo")));
        }
        writeUpdateInfoItem(info, QLatin1String(names[field]), text);
        zip.setFileData(QStringLiteral("info.xml"), rewrittenComponentInfo(info));
        saved = zip.save(widget->filename) == ZipFile::Ok;
    }
    // The record has not been changed at this point, so the message shows the title the user knows
    // and the record still matches the package.
    if (!saved)
        return ZvError(tr("Could not save component '%1'!").arg(widget->title));
    // Tags travel as one text with "|" between them: "arrow|blue" gives two tags. The empty text
    // is handled apart, as splitting it would give one empty tag and not an empty list.
    if (field == InfoTags)
        widget->tags = text.isEmpty() ? QStringList() : text.split(QLatin1Char('|'));
    else
        *values[field] = text;
    emit widgetChanged(widget);
    return {};
}

ZvResult<> ComponentLibrary::previewImageChanged(SkinWidget *widget, const QString &imageFile)
{
    if (!widget || !m_widgets.contains(widget))
        return refused();
    QFile in(imageFile);
    QImage image;
    // The size is checked before reading, so an oversized file is not loaded into memory. A file
    // that cannot be opened, is too large or does not decode ends in the same refusal without a
    // text.
    if (in.open(QIODevice::ReadOnly) && in.size() <= ComponentLimits::maxMemberSize)
        image = decodeComponentPicture(in.readAll());
    if (image.isNull())
        return refused();
    const QByteArray png = pngBytes(image);
    ZipFile zip;
    bool saved = false;
    if (!widget->readOnly && loadForRewrite(zip, widget->filename)) {
        // The picture is stored as PNG, whatever format the chosen file had.
        zip.setFileData(QStringLiteral("preview.png"), png);
        saved = zip.save(widget->filename) == ZipFile::Ok;
    }
    if (!saved)
        return ZvError(tr("Could not save component '%1'!").arg(widget->title));
    widget->previewPng = png;
    widget->preview = tilePicture(image);
    emit widgetChanged(widget);
    return {};
}

SkinWidget *ComponentLibrary::findWidget(const QString &filename) const
{
    for (SkinWidget *w : m_widgets) {
        // Compares the strings as they are, so the caller must pass the path in the form the
        // record stores.
        if (w->filename == filename)
            return w;
    }
    return nullptr;
}

// Drops the error text; a caller that has to explain a failure uses parseWidgetXml.
QDomDocument ComponentLibrary::getWidgetXML(const QString &filename) { return parseWidgetXml(filename).document; }

ComponentLibrary::WidgetXml ComponentLibrary::parseWidgetXml(const QString &filename, const std::atomic<bool> *cancel,
                                                             std::function<void(int)> percent)
{
    // Parsed when asked: the package is the record's stored truth.
    WidgetXml out;
    const QString name = QFileInfo(filename).fileName();
    const ComponentPackage package = readComponentPackage(filename);
    if (!package.ok) {
        out.error = tr("'%1' cannot be read: %2").arg(name, package.error);
        return out;
    }
    if (package.skinXml.isEmpty()) {
        out.error = tr("'%1' holds no component.xml").arg(name);
        return out;
    }
    ComponentXmlParse parse;
    parse.cancel = cancel;
    // With 512 of 2048 done this reports 25. The lower bound of 1 avoids a division by zero for an
    // empty total.
    if (percent)
        parse.progress = [percent](qint64 done, qint64 total) { percent(int(done * 100 / qMax<qint64>(1, total))); };
    if (!parseComponentXml(package.skinXml, &out.document, &parse))
        out.error = tr("the component.xml of '%1' is refused: %2").arg(name, parse.error);
    return out;
}

QString ComponentLibrary::getWidgetVersion(const QString &filename)
{
    // The record answers without reading the disk; a file that is not in the library is opened,
    // and "0" stands for one that cannot be read.
    if (const SkinWidget *w = findWidget(filename))
        return w->version;
    const ComponentPackage package = readComponentPackage(filename, false);
    return package.ok ? package.version : QStringLiteral("0");
}

void ComponentLibrary::getWidgetCategoryAndTags(const QString &filename, QString &category, QStringList &tags)
{
    // For a file without a record both output arguments keep the values the caller gave them.
    if (const SkinWidget *w = findWidget(filename)) {
        category = w->category;
        tags = w->tags;
    }
}

QFileInfo ComponentLibrary::findSkinWidgetFile(const QString &title, const QString &category)
{
    // The title is stored inside the package and need not match the file name, so packages are
    // opened in name order until one fits. No scan is started here: before the categories are
    // known the result is an empty QFileInfo, as it is when no title matches.
    for (const QFileInfo &file : getSkinWidgetsFiles(category)) {
        const ComponentPackage package = readComponentPackage(file.absoluteFilePath(), false);
        if (package.ok && package.title == title)
            return file;
    }
    return QFileInfo(QString());
}
