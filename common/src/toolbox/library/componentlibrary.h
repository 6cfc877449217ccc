#pragma once

#include "system/zvresult.h"
#include "toolbox/package/skinwidget.h"

#include <QDomDocument>
#include <QFileInfoList>
#include <QFutureWatcher>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class QDir;

// The component library: category folders below the components folder with
// their component packages, icons and Lottie files. Owns the records, does all
// disk work and keeps folders and records in step; the toolbox updates its
// views and category list on the change signals. Owns no widgets: what needs
// the user's yes comes with a question the caller puts first, and failures come
// back as results for the caller to show. A refusal of what the views never
// offer (a read-only record, one the library does not hold, a cancelled scan)
// fails with an empty text: nothing to tell the user.
class ComponentLibrary : public QObject
{
    Q_OBJECT
public:
    enum InfoField { InfoTitle, InfoAuthor, InfoCopyright, InfoDescription, InfoTags };

    explicit ComponentLibrary(QObject *parent = nullptr);
    ~ComponentLibrary() override;

    // Threads that read packages during a scan; 0 for one per core.
    void setThreadCount(int threads);

    // Lists the folders, then reads packages and descriptions, on the thread
    // pool; scanProgress reports, scanFinished ends it. Does nothing while a
    // scan runs or once the library is scanned.
    void updateItemsLists();
    void cancelScan();
    bool isScanning() const { return m_listWatcher != nullptr || m_watcher != nullptr; }
    bool isScanned() const { return m_scanned; }
    // Scans when needed and blocks until the pool's reads are done (no event loop runs
    // meanwhile); false when the scan was cancelled.
    bool waitForScan();

    const QList<SkinWidget *> &widgets() const { return m_widgets; }
    const QList<SkinIcon *> &icons() const { return m_icons; }
    const QList<SkinLottie *> &lotties() const { return m_lotties; }
    const QStringList &categories() const { return m_categories; }
    const QStringList &builtInCategories() const { return m_builtInCategories; }
    const QMap<QString, QString> &categoryDescriptions() const { return m_categoryDescriptions; }
    bool isBuiltInCategory(const QString &category) const { return m_builtInCategories.contains(category); }
    // The category the toolbox shows first: the first built-in category holding components,
    // else the first category of all that does; failing that the first one (built-in ones
    // first) holding icons or animations, else the first built-in category; empty when none.
    QString openingCategory() const;

    // "Built-in_Rundivo4", the folder whose sub-folders are the built-in categories.
    static QString builtInFolderName();
    static QString userDefinedCategory();
    // Every category in scan order with its built-in flag; creates "User Defined" when missing.
    static QList<std::pair<QString, bool>> getSkinWidgetsCategoriesFolders();
    // Points dir at a category's folder; true when it exists. Only names of
    // the library's categories are made into paths.
    bool cdCatergoryDir(QDir *dir, const QString &category) const;
    QFileInfoList getSkinWidgetsFiles(const QString &category) const;
    QFileInfoList getSkinIconsFiles(const QString &category) const;
    QFileInfoList getSkinLottieFiles(const QString &category) const;
    static void getIconFilenames(const QFileInfo &file, QString &normal, QString &over, QString &active);
    // Whether a name without its suffix ends as a state picture's does ("_o", "_over", "_a",
    // "_active").
    static bool isIconStateFile(const QString &name);
    // Whether the file is the over or active picture of a normal picture beside it: such a file
    // is shown, copied and inserted with that picture, never as an icon of its own.
    static bool isGroupedStateFile(const QFileInfo &file);
    // Why a name cannot be a category folder; empty when it can.
    static QString categoryNameProblem(const QString &name);

    // Reads one package into a new record; null when the reader refuses it.
    SkinWidget *addWidgetFromZip(const QFileInfo &file, const QString &category);
    SkinIcon *addIconFromFile(const QFileInfo &file, const QString &category);
    SkinLottie *addLottieFromFile(const QFileInfo &file, const QString &category);

    QStringList getUserCategories();
    QStringList getComponentsForCategory(const QString &category);

    ZvResult<> addCategory(const QString &categoryTitle = QString());
    ZvResult<> renameCategory(const QString &oldName, const QString &newName);
    // Whether the categories may go: fails for built-in ones and "User Defined"; else the
    // question to put before removeCategories, empty when they hold nothing.
    ZvResult<QString> removeCategoriesQuestion(const QStringList &activeCategories);
    // Removes the categories with what they hold, without asking. The value is a note for the
    // user (folders kept on disk because they hold other files), empty when there is none.
    ZvResult<QString> removeCategories(const QStringList &activeCategories);
    bool moveWidget(const QString &filename, const QString &category);
    // The question to put before a removal.
    QString removeQuestion(const SkinWidget *widget) const;
    QString removeQuestion(const SkinIcon *icon) const;
    QString removeQuestion(const SkinLottie *lottie) const;
    // Remove the record and its files, without asking.
    ZvResult<> removeWidget(SkinWidget *widget);
    ZvResult<> removeIcon(SkinIcon *icon);
    ZvResult<> removeLottie(SkinLottie *lottie);

    // Creates a package, or replaces the one of that title in that category.
    ZvResult<SkinWidget *> createWidget(const QString &title, const QString &category, const QByteArray &skinXML,
                                        const QImage &preview);
    // Writes one information field of a record into its own package; on a
    // failure the record keeps its value.
    ZvResult<> updateWidgetInfo(SkinWidget *widget, InfoField field, const QString &text);
    // Makes the image file the record's preview, in its package.
    ZvResult<> previewImageChanged(SkinWidget *widget, const QString &imageFile);

    QDomDocument getWidgetXML(const QString &filename);
    // A package's skin XML parsed within the package bounds; safe on any thread. error names
    // the package and says why it was refused (or that it was cancelled).
    struct WidgetXml
    {
        QDomDocument document;
        QString error;
    };
    static WidgetXml parseWidgetXml(const QString &filename, const std::atomic<bool> *cancel = nullptr,
                                    std::function<void(int)> percent = {});
    QString getWidgetVersion(const QString &filename);
    void getWidgetCategoryAndTags(const QString &filename, QString &category, QStringList &tags);
    QFileInfo findSkinWidgetFile(const QString &title, const QString &category);
    SkinWidget *findWidget(const QString &filename) const;

    // The icon's preview strip, made when missing. Only the strips of the last
    // few icons asked for are kept; older ones are made again when needed.
    QImage iconPreview(SkinIcon *icon);
    static constexpr int keptStrips = 8;

    // The largest side of the picture a record keeps of its preview.
    static constexpr int tilePictureSize = 256;

signals:
    void scanProgress(int done, int total);
    void scanFinished(bool completed);
    void widgetsChanged();
    void iconsChanged();
    void lottiesChanged();
    void widgetChanged(SkinWidget *widget);
    void categoryAdded(const QString &name, bool editName);
    void categoryRenamed(const QString &oldName, const QString &newName);
    void categoriesRemoved(const QStringList &names);
    // Sent before a record is deleted, so that no one keeps it as current.
    void widgetRemoved(SkinWidget *widget);
    void iconRemoved(SkinIcon *icon);
    void lottieRemoved(SkinLottie *lottie);

private:
    struct ScanJob
    {
        bool description = false; // "info.json", else a package
        QString path;
        QString category;
        bool builtIn = false;
    };
    struct ScanResult
    {
        // Null when refused or a description. A result the future drops (a cancelled scan
        // drops those reported after the cancel) deletes its record.
        std::shared_ptr<std::unique_ptr<SkinWidget>> widget;
        bool hasDescription = false;
        QString description;
    };
    // What the folders hold: categories in scan order, the reads to do, and the records that
    // need no read.
    struct Listing
    {
        QList<std::pair<QString, bool>> categories;
        QList<ScanJob> jobs;
        QList<SkinIcon *> icons;
        QList<SkinLottie *> lotties;
    };
    static Listing listLibrary();
    static SkinIcon *iconRecord(const QFileInfo &file, const QString &category, bool builtIn);
    static SkinLottie *lottieRecord(const QFileInfo &file, const QString &category, bool builtIn);
    void listingDone();
    static ScanResult runJob(const ScanJob &job);
    static SkinWidget *recordFromPackage(const QString &path, const QString &category, bool builtIn);
    void scanDone();
    void clearRecords();
    bool ensureScanned();
    bool isUserCategory(const QString &category) const;
    QString categoryPath(const QString &category) const;
    bool moveFile(const QString &from, const QString &to);

    QThreadPool m_pool;
    QFutureWatcher<Listing> *m_listWatcher = nullptr;
    bool m_listingCancelled = false;
    QFutureWatcher<ScanResult> *m_watcher = nullptr;
    QList<ScanJob> m_jobs;
    QList<SkinIcon *> m_scanIcons;
    QList<SkinLottie *> m_scanLotties;
    bool m_scanned = false;

    QList<SkinIcon *> m_strips; // icons holding a strip, the latest first
    QList<SkinWidget *> m_widgets;
    QList<SkinIcon *> m_icons;
    QList<SkinLottie *> m_lotties;
    QStringList m_categories;
    QStringList m_builtInCategories;
    QMap<QString, QString> m_categoryDescriptions;
};
