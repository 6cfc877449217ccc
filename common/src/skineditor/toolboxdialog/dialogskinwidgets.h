#pragma once

#include "skin/skinelement.h"
#include "skineditor/controller/skinundotypes.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "system/zvresult.h"
#include "toolbox/package/skinwidget.h"
#include "widgets/zvdialog.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>

class ComponentLibrary;
class ComponentPictureQueue;
class IconsThumbnailView;
class LottiesThumbnailView;
class PreviewWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSplitter;
class QTabWidget;
class SkinModel2;
class WidgetsCategoriesView;
class WidgetsThumbnailView;
class ZvProject;
class ZvTagsWidget;
class ZvTextEdit;

// The skin editor's library window: components, icons and Lottie animations by category,
// filtered as the user types; it inserts them into the skin, picks graphics for the properties
// panel and keeps new components. The library does the disk work; the views, the category list
// and the preview pane only propose, and the toolbox carries out and updates them.
class DialogSkinWidgets : public ZvDialog
{
    Q_OBJECT
public:
    DialogSkinWidgets(QWidget *parent, QSharedPointer<ZvProject> project, QSharedPointer<SkinModel2> model);
    ~DialogSkinWidgets() override;

    // Starts the library scan once; the window shows at once, busy until the scan ends.
    void updateItemsLists();
    bool isScanning() const;
    void pickGraphic(ZvSkinEditorWindowBase::PickGraphicType type);
    void readSettings();
    void writeSettings();
    void clearItemsLists();
    void updateAvailableTags();

    QStringList getUserCategories();
    QStringList getComponentsForCategory(QString category);
    QDomDocument getWidgetXML(QString filename);
    QString getWidgetVersion(QString filename);
    void getWidgetCategoryAndTags(QString filename, QString &category, QStringList &tags);
    static void getIconFilenames(const QFileInfo &file, QString &normal, QString &over, QString &active);

    // The category description as text and links only: no markup of its own is kept.
    static QString categoryDescriptionHtml(const QString &description);

    ComponentLibrary *library() const { return m_library; }
    ComponentPictureQueue *pictureQueue() const { return m_pictures; }

    QSharedPointer<ZvProject> project;
    QSharedPointer<SkinModel2> skinModel;
    QTabWidget *tabWidget = nullptr;
    QSplitter *mainSplitter = nullptr;
    QSplitter *sideSplitter = nullptr;
    QGroupBox *categoriesBox = nullptr;
    QGroupBox *filterBox = nullptr;
    QGroupBox *informationBox = nullptr;
    QGroupBox *previewBox = nullptr;
    QLabel *categoryDescriptionLabel = nullptr;
    QSlider *thumbSizeSlider = nullptr;
    WidgetsThumbnailView *widgetsView = nullptr;
    IconsThumbnailView *iconsView = nullptr;
    LottiesThumbnailView *lottiesView = nullptr;
    WidgetsCategoriesView *categoriesView = nullptr;
    QPushButton *selectAllButton = nullptr;
    QPushButton *addCategoryButton = nullptr;
    QPushButton *removeCategoryButton = nullptr;
    QLineEdit *filterTextEdit = nullptr;
    QLabel *filterTagsLabel = nullptr;
    ZvTagsWidget *filterTagsWidget = nullptr;
    QPushButton *resetFilterButton = nullptr;
    QLineEdit *titleEdit = nullptr;
    QLineEdit *authorEdit = nullptr;
    QLineEdit *copyrightEdit = nullptr;
    ZvTagsWidget *infoTagsWidget = nullptr;
    ZvTextEdit *descriptionEdit = nullptr;
    PreviewWidget *previewWidget = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *closeButton = nullptr;
    // The scan's busy state in the Content box.
    QWidget *busyPanel = nullptr;
    QProgressBar *busyProgress = nullptr;
    QPushButton *busyCancelButton = nullptr;
    // The library's records as the views were last given them; the library owns them.
    QList<SkinWidget *> widgets;
    QList<SkinIcon *> icons;
    QList<SkinLottie *> lotties;
    SkinWidget *activeWidget = nullptr;
    SkinIcon *activeIcon = nullptr;
    SkinLottie *activeLottie = nullptr;
    QStringList activeCategories;
    QStringList categories;
    QMap<QString, QString> categoryDescriptions;
    QStringList builtInCategories;
    QStringList availableTags;
    bool infoEditing = false;
    bool pickMode = false;
    ZvSkinEditorWindowBase::PickGraphicType pickType = ZvSkinEditorWindowBase::PickImage;

signals:
    void signalInsertWidgetIntoSkin(SkinElementSPtr parent, QString widgetFile, int x, int y);
    void signalInsertIconIntoSkin(SkinElementSPtr parent, QString iconFile, int x, int y);
    void signalInsertLottieIntoSkin(SkinElementSPtr parent, QString lottieFile, int x, int y);
    void signalGraphicPicked(QStringList filenames);

public slots:
    void setActiveCategories(QStringList categories);
    void done(int r) override;
    void accept() override;
    void reject() override;

    // Also private in intent; public so the editor window connects to them.
    void renameCategory(QString oldName, QString newName);
    void addCategory(QString categoryTitle = QString());
    void removeCategories();
    void createWidget(QString title, QString category, QByteArray skinXML, QImage preview, bool openToolbox);
    void writeUpdateInfoItem(QDomDocument &infoXML, QString item, QString itemText);
    void moveWidget(QString filename, QString category);
    void removeWidget(SkinWidget *widget);
    void removeIcon(SkinIcon *icon);
    void removeLottie(SkinLottie *lottie);
    void addWidgets(QStringList files);
    void graphicPicked(QStringList filenames);
    void currentTabChanged();
    void clearInfoFields();
    void setActiveWidget(SkinWidget *widget);
    void setActiveIcon(SkinIcon *icon);
    void setActiveLottie(SkinLottie *lottie);
    void insertWidgetIntoSkin(SkinElementSPtr parent, SkinWidget *widget, int x, int y);
    void insertIconIntoSkin(SkinElementSPtr parent, SkinIcon *icon, int x, int y);
    void insertLottieIntoSkin(SkinElementSPtr parent, SkinLottie *lottie, int x, int y);
    void cellSizeChanged(int value);
    void informationEdited();
    void previewImageChanged(QString imageFile);
    void filterEdited();
    void resetFilter();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The library's questions and failures, put to the user here: it owns no widgets.
    bool ask(const QString &question);
    void warn(const QString &text);
    // Shows a failure that has something to tell; true when ok.
    bool shown(const ZvResult<> &result);
    void scanFinished(bool completed);
    void refreshWidgets();
    void refreshIcons();
    void refreshLotties();
    void showInformation(SkinWidget *widget);
    void stripReady(quint64 key, const QImage &image);

    ComponentLibrary *m_library = nullptr;
    ComponentPictureQueue *m_pictures = nullptr;
    SkinIcon *m_stripIcon = nullptr; // the icon whose strip is on its way
};
