/*
 * Builds the toolbox window that shows the component library as tiles on three tabs, with
 * categories, filter, information and preview beside them. The dialog asks the library to scan,
 * and the library answers through signals; the slots copy its lists of record pointers and hand
 * them to the views. User actions go the other way: a slot calls the library, reports a failure,
 * and the lists here follow when the library signals the change. At most one widget, icon or
 * Lottie record is active at a time, and the information fields and the preview follow it. In pick
 * mode the same window serves as a chooser for one graphic, until done() puts it back to normal.
 */
#include "skineditor/toolboxdialog/dialogskinwidgets.h"

#include "commonwidgets/zvmodalseam.h"
#include "core/zvimagethreadpool.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"
#include "skineditor/toolboxdialog/itemsthumbnailview.h"
#include "skineditor/toolboxdialog/previewwidget.h"
#include "skineditor/toolboxdialog/widgetscategoriesview.h"
#include "system/zvtsan.h"
#include "toolbox/library/componentlibrary.h"
#include "toolbox/package/componentpackage.h"
#include "toolbox/package/componentpicturequeue.h"
#include "toolbox/package/zvtoolboxlog.h"
#include "widgets/zvfilepathtools.h"
#include "widgets/zvtagswidget.h"
#include "widgets/zvtextedit.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The key of the active icon's preview strip: far above every tile's keys.
constexpr quint64 stripKey = ~quint64(0);

// Prefix of the settings keys used here, and the group name given to loadSettings, so both work on
// the same set of values.
const QString settingsGroup = QStringLiteral("skinwidgets");

// Joins group and key: setting("thumbsize") gives "skinwidgets/thumbsize".
QString setting(const char *key) { return settingsGroup + QLatin1Char('/') + QLatin1String(key); }

// Default and auto-default are both off because a QDialog would otherwise let Return in a text
// field press such a button.
QPushButton *flatButton(QWidget *parent, const QString &icon, QSize iconSize, int maxWidth, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QIcon(zvHiDPIPixmap(button, icon, iconSize, false)));
    button->setIconSize(iconSize);
    button->setMaximumWidth(maxWidth);
    button->setToolTip(tip);
    button->setFlat(true);
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

QLabel *pictureLabel(QWidget *parent, const QString &picture)
{
    auto *label = new QLabel(parent);
    label->setPixmap(zvHiDPIPixmap(label, picture, QSize(16, 16), false));
    label->setAlignment(Qt::AlignVCenter);
    return label;
}

// An allow list: a link passes only if its scheme is one of the three. A relative link has an
// empty scheme and fails, as does "file:"; "HTTPS:" passes because the scheme is lowered first.
bool isWebOrMail(const QString &href)
{
    const QString scheme = QUrl(href.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// Text between tags: entities decoded, then escaped again for our own markup.
QString textPiece(const QString &html)
{
    if (html.isEmpty())
        return html;
    // Decoding first keeps entities from being escaped twice: "a &amp; b" becomes "a & b" and is
    // written out as "a &amp; b" again, not as "a &amp;amp; b".
    const QString plain = QTextDocumentFragment::fromHtml(html).toPlainText();
    return plain.toHtmlEscaped();
}

// A tab page that was never current keeps a widget's first small size, and a view lower than one
// row places every tile: the hidden views take the size of the shown one, which they will show at.
class HiddenPagesFollow : public QObject
{
public:
    // The tab widget is the parent, so the filter lives as long as the tabs do and the caller
    // keeps no pointer to it.
    HiddenPagesFollow(QTabWidget *tabs, QList<QWidget *> pages)
        : QObject(tabs)
        , m_tabs(tabs)
        , m_pages(pages)
    {
        for (QWidget *page : m_pages)
            page->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the current page passes its size on. A resize that this causes on a hidden page
        // does not come from the current widget, so it stops here instead of going round.
        if (event->type() == QEvent::Resize && watched == m_tabs->currentWidget()) {
            const QRect shown = static_cast<QWidget *>(watched)->geometry();
            for (QWidget *page : qAsConst(m_pages)) {
                if (page != watched && page->isHidden())
                    page->setGeometry(shown);
            }
        }
        // False lets the page still handle its own resize; the filter only looks on.
        return false;
    }

private:
    QTabWidget *m_tabs;
    QList<QWidget *> m_pages;
};

} // namespace

// Builds the widgets first, then connects the signals, then applies the saved state. The order
// matters: values set while building do not reach the slots, and the calls made from here, such as
// clearInfoFields, touch widgets that must exist by then.
DialogSkinWidgets::DialogSkinWidgets(QWidget *parent, QSharedPointer<ZvProject> editorProject,
                                     QSharedPointer<SkinModel2> model)
    : ZvDialog(parent)
    , project(editorProject)
    , skinModel(model)
{
    // Both objects are children of the dialog and are deleted with it. The picture queue has to
    // exist before the views, which are given it below.
    m_library = new ComponentLibrary(this);
    m_pictures = new ComponentPictureQueue(this);

    auto *mainLayout = new QVBoxLayout(this);
    mainSplitter = new QSplitter(Qt::Horizontal, this);
    mainSplitter->setHandleWidth(5);
    mainSplitter->setChildrenCollapsible(false);
    mainLayout->addWidget(mainSplitter);

    auto *contentBox = new QGroupBox(tr("Content"), mainSplitter);
    auto *contentLayout = new QVBoxLayout(contentBox);
    busyPanel = new QWidget(contentBox);
    auto *busyLayout = new QHBoxLayout(busyPanel);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    busyLayout->addWidget(new QLabel(tr("Reading the component library..."), busyPanel));
    busyProgress = new QProgressBar(busyPanel);
    // A range of 0 to 0 shows a moving bar without a percentage, which is right until the scan
    // reports a total.
    busyProgress->setRange(0, 0);
    busyLayout->addWidget(busyProgress, 1);
    busyCancelButton = new QPushButton(tr("Cancel"), busyPanel);
    busyCancelButton->setAutoDefault(false);
    busyLayout->addWidget(busyCancelButton);
    busyPanel->hide();
    contentLayout->addWidget(busyPanel);

    tabWidget = new QTabWidget(contentBox);
    widgetsView = new WidgetsThumbnailView(this, skinModel);
    iconsView = new IconsThumbnailView(this, skinModel);
    lottiesView = new LottiesThumbnailView(this, skinModel);
    // The casts give the braces one common element type; three different view classes would not
    // form a list. All three views share the one queue.
    for (ItemsThumbnailView *view :
         { static_cast<ItemsThumbnailView *>(widgetsView), static_cast<ItemsThumbnailView *>(iconsView),
           static_cast<ItemsThumbnailView *>(lottiesView) })
        view->setPictureQueue(m_pictures);
    tabWidget->addTab(widgetsView, tr("Components"));
    tabWidget->addTab(iconsView, tr("Icons"));
    tabWidget->addTab(lottiesView, tr("Lottie Animations"));
    new HiddenPagesFollow(tabWidget, { widgetsView, iconsView, lottiesView });
    contentLayout->addWidget(tabWidget);

    auto *bottomRow = new QHBoxLayout;
    categoryDescriptionLabel = new QLabel(contentBox);
    categoryDescriptionLabel->setTextFormat(Qt::RichText);
    // With external links off, the label emits linkActivated instead of opening the link itself,
    // so clicks go through ZvFilePath::openDesktopLink.
    categoryDescriptionLabel->setOpenExternalLinks(false);
    categoryDescriptionLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(categoryDescriptionLabel, &QLabel::linkActivated, this,
            [](const QString &link) { ZvFilePath::openDesktopLink(link); });
    bottomRow->addWidget(categoryDescriptionLabel);
    bottomRow->addStretch();
    auto *zoomRow = new QHBoxLayout;
    zoomRow->setSpacing(4);
    zoomRow->addWidget(pictureLabel(contentBox, QStringLiteral(":/images/zoomout_small.png")), 0, Qt::AlignVCenter);
    thumbSizeSlider = new QSlider(Qt::Horizontal, contentBox);
    thumbSizeSlider->setRange(80, 250);
    thumbSizeSlider->setPageStep(20);
    // The range is set before the value, so a stored number outside it is clamped: 400 becomes
    // 250. Without a stored value the tiles start at 120.
    thumbSizeSlider->setValue(QSettings().value(setting("thumbsize"), 120).toInt());
    thumbSizeSlider->setFixedWidth(200);
    thumbSizeSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    zoomRow->addWidget(thumbSizeSlider);
    zoomRow->addWidget(pictureLabel(contentBox, QStringLiteral(":/images/zoomin_small.png")), 0, Qt::AlignVCenter);
    bottomRow->addLayout(zoomRow);
    contentLayout->addLayout(bottomRow);
    mainSplitter->addWidget(contentBox);
    mainSplitter->setStretchFactor(0, 2);
    // The slider is not connected yet, so its starting value has to be given to the views by hand.
    cellSizeChanged(thumbSizeSlider->value());

    sideSplitter = new QSplitter(Qt::Vertical, mainSplitter);
    sideSplitter->setChildrenCollapsible(false);
    mainSplitter->addWidget(sideSplitter);

    categoriesBox = new QGroupBox(tr("Categories"), sideSplitter);
    auto *categoriesLayout = new QVBoxLayout(categoriesBox);
    categoriesLayout->setSpacing(0);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    selectAllButton = flatButton(categoriesBox, QStringLiteral(":/images/actions/select_all.png"), QSize(40, 40), 40,
                                 tr("Select All Categories"));
    addCategoryButton =
        flatButton(categoriesBox, QStringLiteral(":/images/actions/add.png"), QSize(20, 20), 32, tr("Add Category"));
    removeCategoryButton = flatButton(categoriesBox, QStringLiteral(":/images/actions/remove.png"), QSize(20, 20), 32,
                                      tr("Remove Category"));
    buttonRow->addWidget(selectAllButton);
    buttonRow->addStretch();
    buttonRow->addWidget(addCategoryButton);
    buttonRow->addWidget(removeCategoryButton);
    categoriesLayout->addLayout(buttonRow);
    categoriesView = new WidgetsCategoriesView(this);
    categoriesLayout->addWidget(categoriesView);
    sideSplitter->addWidget(categoriesBox);
    sideSplitter->setStretchFactor(0, 2);

    filterBox = new QGroupBox(tr("Filter"), sideSplitter);
    auto *filterGrid = new QGridLayout(filterBox);
    filterGrid->addWidget(new QLabel(tr("Text:"), filterBox), 0, 0);
    filterTextEdit = new QLineEdit(filterBox);
    filterGrid->addWidget(filterTextEdit, 0, 1);
    filterTagsLabel = new QLabel(tr("Tags:"), filterBox);
    filterGrid->addWidget(filterTagsLabel, 1, 0);
    filterTagsWidget = new ZvTagsWidget(false, false, false, false, filterBox);
    filterTagsWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    filterGrid->addWidget(filterTagsWidget, 1, 1);
    auto *resetRow = new QHBoxLayout;
    resetFilterButton = new QPushButton(tr("Reset Filter"), filterBox);
    resetFilterButton->setDefault(false);
    resetFilterButton->setAutoDefault(false);
    resetRow->addWidget(resetFilterButton);
    resetRow->addStretch();
    filterGrid->addLayout(resetRow, 2, 1);
    sideSplitter->addWidget(filterBox);

    informationBox = new QGroupBox(tr("Information"), sideSplitter);
    auto *infoLayout = new QVBoxLayout(informationBox);
    auto *infoGrid = new QGridLayout;
    titleEdit = new QLineEdit(informationBox);
    authorEdit = new QLineEdit(informationBox);
    copyrightEdit = new QLineEdit(informationBox);
    infoTagsWidget = new ZvTagsWidget(true, false, false, false, informationBox);
    descriptionEdit = new ZvTextEdit(informationBox);
    // Pasted text loses its formatting, which fits informationEdited: it reads the field back as
    // plain text.
    descriptionEdit->setAcceptRichText(false);
    infoGrid->addWidget(new QLabel(tr("Title:"), informationBox), 0, 0);
    infoGrid->addWidget(titleEdit, 0, 1);
    infoGrid->addWidget(new QLabel(tr("Author:"), informationBox), 1, 0);
    infoGrid->addWidget(authorEdit, 1, 1);
    infoGrid->addWidget(new QLabel(tr("Copyright:"), informationBox), 2, 0);
    infoGrid->addWidget(copyrightEdit, 2, 1);
    infoGrid->addWidget(new QLabel(tr("Tags:"), informationBox), 3, 0);
    infoGrid->addWidget(infoTagsWidget, 3, 1);
    infoGrid->addWidget(new QLabel(tr("Description:"), informationBox), 4, 0, Qt::AlignTop);
    infoGrid->addWidget(descriptionEdit, 4, 1);
    infoLayout->addLayout(infoGrid);
    infoLayout->addStretch();
    sideSplitter->addWidget(informationBox);

    previewBox = new QGroupBox(tr("Preview"), sideSplitter);
    auto *previewLayout = new QVBoxLayout(previewBox);
    previewWidget = new PreviewWidget(previewBox);
    previewWidget->setMinimumHeight(120);
    previewLayout->addWidget(previewWidget);
    sideSplitter->addWidget(previewBox);
    // Panes count from the top in the order they were added: 0 categories, 1 filter, 2
    // information, 3 preview. Categories and preview get the stretch, so they take up most of any
    // extra height.
    sideSplitter->setStretchFactor(3, 2);

    QSettings settings;
    // restoreState returns false for the empty array that a first start yields, and the default
    // sizes apply then. It has to run after the panes are added, since it sets the sizes of panes
    // already in the splitter.
    if (!mainSplitter->restoreState(settings.value(setting("hsplittervalue")).toByteArray()))
        mainSplitter->setSizes({ 800, 400 });
    if (!sideSplitter->restoreState(settings.value(setting("vsplittervalue")).toByteArray()))
        sideSplitter->setSizes({ 300, 120, 260, 220 });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton = new QPushButton(tr("Cancel"), this);
    closeButton = new QPushButton(tr("Close"), this);
    for (QPushButton *button : { cancelButton, closeButton }) {
        button->setDefault(false);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    cancelButton->hide();
    mainLayout->addLayout(buttons);

    setWindowTitle(tr("Components Toolbox"));
    // Closing only hides the dialog, so the scanned library and the record lists are still there
    // when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    // Nothing is active yet, so the information fields start empty and disabled.
    clearInfoFields();

    connect(tabWidget, &QTabWidget::currentChanged, this, &DialogSkinWidgets::currentTabChanged);
    connect(thumbSizeSlider, &QSlider::valueChanged, this, &DialogSkinWidgets::cellSizeChanged);
    connect(widgetsView, &WidgetsThumbnailView::activeWidgetChanged, this, &DialogSkinWidgets::setActiveWidget);
    connect(widgetsView, &WidgetsThumbnailView::removeWidget, this, &DialogSkinWidgets::removeWidget);
    connect(widgetsView, &WidgetsThumbnailView::insertWidgetIntoSkin, this, &DialogSkinWidgets::insertWidgetIntoSkin);
    for (ItemsThumbnailView *view :
         { static_cast<ItemsThumbnailView *>(widgetsView), static_cast<ItemsThumbnailView *>(iconsView),
           static_cast<ItemsThumbnailView *>(lottiesView) })
        connect(view, &ItemsThumbnailView::addWidgets, this, &DialogSkinWidgets::addWidgets);
    connect(iconsView, &IconsThumbnailView::activeIconChanged, this, &DialogSkinWidgets::setActiveIcon);
    connect(iconsView, &IconsThumbnailView::insertIconIntoSkin, this, &DialogSkinWidgets::insertIconIntoSkin);
    connect(iconsView, &IconsThumbnailView::removeIcon, this, &DialogSkinWidgets::removeIcon);
    connect(lottiesView, &LottiesThumbnailView::activeLottieChanged, this, &DialogSkinWidgets::setActiveLottie);
    connect(lottiesView, &LottiesThumbnailView::insertLottieIntoSkin, this, &DialogSkinWidgets::insertLottieIntoSkin);
    connect(lottiesView, &LottiesThumbnailView::removeLottie, this, &DialogSkinWidgets::removeLottie);
    connect(addCategoryButton, &QPushButton::pressed, this, [this] { addCategory(); });
    connect(removeCategoryButton, &QPushButton::pressed, this, &DialogSkinWidgets::removeCategories);
    connect(categoriesView, &WidgetsCategoriesView::activeCategoriesChanged, this,
            &DialogSkinWidgets::setActiveCategories);
    connect(categoriesView, &WidgetsCategoriesView::categoryRenamed, this, &DialogSkinWidgets::renameCategory);
    connect(categoriesView, &WidgetsCategoriesView::widgetMoved, this, &DialogSkinWidgets::moveWidget);
    connect(selectAllButton, &QPushButton::pressed, categoriesView, &WidgetsCategoriesView::selectAllCategories);
    // textEdited comes only from typing, not from clear() or setText(), which is why resetFilter
    // calls filterEdited itself.
    connect(filterTextEdit, &QLineEdit::textEdited, this, &DialogSkinWidgets::filterEdited);
    connect(filterTagsWidget, &ZvTagsWidget::tagsChanged, this, &DialogSkinWidgets::filterEdited);
    connect(resetFilterButton, &QPushButton::clicked, this, &DialogSkinWidgets::resetFilter);
    // editingFinished also comes when a field merely loses focus, so informationEdited compares
    // the values before it writes anything.
    for (QLineEdit *edit : { titleEdit, authorEdit, copyrightEdit })
        connect(edit, &QLineEdit::editingFinished, this, &DialogSkinWidgets::informationEdited);
    connect(infoTagsWidget, &ZvTagsWidget::tagsChanged, this, &DialogSkinWidgets::informationEdited);
    connect(descriptionEdit, &ZvTextEdit::editingFinished, this, &DialogSkinWidgets::informationEdited);
    connect(previewWidget, &PreviewWidget::imageChanged, this, &DialogSkinWidgets::previewImageChanged);
    connect(cancelButton, &QPushButton::pressed, this, &DialogSkinWidgets::reject);
    connect(closeButton, &QPushButton::pressed, this, &DialogSkinWidgets::accept);

    connect(busyCancelButton, &QPushButton::clicked, m_library, &ComponentLibrary::cancelScan);
    connect(m_library, &ComponentLibrary::scanProgress, this, [this](int done, int total) {
        // A progress bar repaints at once on every new value; the scan reports many, so the
        // new value waits for the window's next frame instead.
        busyProgress->setUpdatesEnabled(false);
        busyProgress->setRange(0, total);
        busyProgress->setValue(done);
        busyProgress->setUpdatesEnabled(true);
    });
    connect(m_library, &ComponentLibrary::scanFinished, this, &DialogSkinWidgets::scanFinished);
    connect(m_library, &ComponentLibrary::widgetsChanged, this, &DialogSkinWidgets::refreshWidgets);
    connect(m_library, &ComponentLibrary::iconsChanged, this, &DialogSkinWidgets::refreshIcons);
    connect(m_library, &ComponentLibrary::lottiesChanged, this, &DialogSkinWidgets::refreshLotties);
    // The form is filled again only for the active record; a change to another record must not
    // replace what is shown.
    connect(m_library, &ComponentLibrary::widgetChanged, this, [this](SkinWidget *widget) {
        widgetsView->refreshWidget(widget);
        widgetsView->layoutThumbnails();
        if (widget == activeWidget)
            showInformation(widget);
    });
    // Lets go of each pointer to the removed record that is held here: preview, active record,
    // then list. The view is given the shortened list last, so it lays out tiles only for records
    // that remain.
    connect(m_library, &ComponentLibrary::widgetRemoved, this, [this](SkinWidget *widget) {
        if (previewWidget->currentWidget == widget)
            previewWidget->setWidget(nullptr);
        if (widget == activeWidget)
            setActiveWidget(nullptr);
        widgets.removeAll(widget);
        widgetsView->setWidgetList(&widgets);
    });
    // setActiveIcon(nullptr) already clears m_stripIcon; the second test covers a strip icon that
    // is no longer the active one.
    connect(m_library, &ComponentLibrary::iconRemoved, this, [this](SkinIcon *icon) {
        if (icon == activeIcon)
            setActiveIcon(nullptr);
        if (icon == m_stripIcon)
            m_stripIcon = nullptr;
        icons.removeAll(icon);
        iconsView->setIconsList(&icons);
    });
    connect(m_library, &ComponentLibrary::lottieRemoved, this, [this](SkinLottie *lottie) {
        if (lottie == activeLottie)
            setActiveLottie(nullptr);
        lotties.removeAll(lottie);
        lottiesView->setLottiesList(&lotties);
    });
    // The copied category list is renewed before the view adds its row, so both know the new name.
    connect(m_library, &ComponentLibrary::categoryAdded, this, [this](const QString &name, bool editName) {
        categories = m_library->categories();
        categoriesView->addCategory(name, editName);
    });
    // The names and descriptions are fetched again first, because setActiveCategories looks the
    // description up under the new name. The selection keeps its order: with "A" and "B" active,
    // renaming "A" to "C" leaves "C" and "B".
    connect(m_library, &ComponentLibrary::categoryRenamed, this,
            [this](const QString &oldName, const QString &newName) {
                categories = m_library->categories();
                categoryDescriptions = m_library->categoryDescriptions();
                categoriesView->renameCategory(oldName, newName);
                QStringList now = activeCategories;
                for (QString &name : now) {
                    if (name == oldName)
                        name = newName;
                }
                setActiveCategories(now);
            });
    // The category view drops its active categories before setActiveCategories gives it a new
    // selection. In the other order the removal would be aimed at the opening category.
    connect(m_library, &ComponentLibrary::categoriesRemoved, this, [this](const QStringList &) {
        categories = m_library->categories();
        categoryDescriptions = m_library->categoryDescriptions();
        categoriesView->removeActiveCategories();
        setActiveCategories({ m_library->openingCategory() });
    });
    connect(m_pictures, &ComponentPictureQueue::pictureReady, this, &DialogSkinWidgets::stripReady);

    readSettings();
    // This selection lasts until a scan completes; scanFinished then switches to the library's
    // opening category.
    setActiveCategories(QSettings().value(setting("activecategories"), QStringList{ QString() }).toStringList());
}

// The views are child widgets, which Qt deletes in the base class destructor, after this class's
// own members are gone. They were given the addresses of the member lists, so they must be emptied
// here, while those lists still exist.
DialogSkinWidgets::~DialogSkinWidgets()
{
    // The tiles go before the records they show.
    widgetsView->clearWidgetsList();
    iconsView->clearIconsList();
    lottiesView->clearLottiesList();
    previewWidget->setWidget(nullptr);
    clearItemsLists();
}

// The default size of 1200 by 900 applies only as long as no geometry has been stored.
void DialogSkinWidgets::readSettings()
{
    loadSettings(settingsGroup);
    if (!QSettings().contains(setting("geometry")))
        resize(1200, 900);
}

// Called from both accept() and reject(), so the layout, tile size and selected categories are
// kept whichever way the window is closed.
void DialogSkinWidgets::writeSettings()
{
    QSettings settings;
    settings.setValue(setting("vsplittervalue"), sideSplitter->saveState());
    settings.setValue(setting("hsplittervalue"), mainSplitter->saveState());
    settings.setValue(setting("thumbsize"), thumbSizeSlider->value());
    settings.setValue(setting("activecategories"), activeCategories);
}

// The views are not told, so a caller has to clear them first, as the destructor does.
void DialogSkinWidgets::clearItemsLists()
{
    // The library owns the records; the toolbox only lets go of them.
    widgets.clear();
    icons.clear();
    lotties.clear();
    activeWidget = nullptr;
    activeIcon = nullptr;
    activeLottie = nullptr;
    m_stripIcon = nullptr;
}

// Cheap to call before each use: it returns at once when the library is scanned or a scan is
// running. The lists are not ready on return; they arrive through the library's signals, and
// scanFinished ends the wait.
void DialogSkinWidgets::updateItemsLists()
{
    if (m_library->isScanned() || m_library->isScanning())
        return;
    busyProgress->setRange(0, 0);
    // Shown before the scan starts, so that the hide() in scanFinished comes after it however soon
    // the scan ends.
    busyPanel->show();
    m_library->updateItemsLists();
}

bool DialogSkinWidgets::isScanning() const { return m_library->isScanning(); }

// Takes over the category data and resets selection and tags after a complete scan. A cancelled
// scan only hides the progress panel and leaves the lists as they are.
void DialogSkinWidgets::scanFinished(bool completed)
{
    busyPanel->hide();
    if (!completed)
        return; // left unscanned: the next use scans again
    // The three copies come first because the calls below use them: the built-in names mark the
    // categories, and setActiveCategories reads the description.
    categories = m_library->categories();
    builtInCategories = m_library->builtInCategories();
    categoryDescriptions = m_library->categoryDescriptions();
    // The library sent its three lists just before this; the tiles are made once.
    widgetsView->setBuiltInCategories(builtInCategories);
    iconsView->setBuiltInCategories(builtInCategories);
    lottiesView->setBuiltInCategories(builtInCategories);
    QList<std::pair<QString, bool>> pairs;
    // The flag tells the category view which names are built in, so it need not ask the library.
    for (const QString &name : qAsConst(categories))
        pairs.append({ name, builtInCategories.contains(name) });
    categoriesView->setCategories(pairs);
    setActiveCategories({ m_library->openingCategory() });
    // Clears the active pointers of all three kinds, since they may still refer to records from
    // before the scan.
    setActiveWidget(nullptr);
    // Reads the tags from the widget list, so it needs the list that refreshWidgets has already
    // taken over.
    updateAvailableTags();
}

// Copies the library's list of pointers, not the records, and gives the view the address of the
// member list. That list must therefore outlive the view's use of it. refreshIcons and
// refreshLotties work the same way.
void DialogSkinWidgets::refreshWidgets()
{
    widgets = m_library->widgets();
    widgetsView->setWidgetList(&widgets);
    widgetsView->setBuiltInCategories(builtInCategories);
}

void DialogSkinWidgets::refreshIcons()
{
    icons = m_library->icons();
    iconsView->setIconsList(&icons);
    iconsView->setBuiltInCategories(builtInCategories);
}

void DialogSkinWidgets::refreshLotties()
{
    lotties = m_library->lotties();
    lottiesView->setLottiesList(&lotties);
    lottiesView->setBuiltInCategories(builtInCategories);
}

// The one place where the category selection changes, so that the category view, the three tile
// views and the stored list agree.
void DialogSkinWidgets::setActiveCategories(QStringList names)
{
    activeCategories = names;
    categoriesView->setActiveCategories(names);
    widgetsView->setActiveCategories(names);
    iconsView->setActiveCategories(names);
    lottiesView->setActiveCategories(names);
    // A description is shown only for a single selected category. With none or several selected
    // the label is emptied, since no one text would fit.
    const QString description = names.size() == 1 ? categoryDescriptions.value(names.first()) : QString();
    categoryDescriptionLabel->setText(description.isEmpty() ? QString() : categoryDescriptionHtml(description));
}

// Goes from tag to tag, copies the text between them in escaped form and writes its own markup for
// the tags it keeps, so no tag of the input is passed through as it stands. "One<br><b>Two</b>"
// becomes "One<br>Two": the line break is written anew and the bold tags vanish.
QString DialogSkinWidgets::categoryDescriptionHtml(const QString &description)
{
    // "info.json" comes with user categories from anyone: only its text and its web and mail
    // links are kept; every other tag, images included, is dropped.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The word boundary after the letter keeps longer tag names out: "<a href" matches, "<abbr>"
    // does not.
    static const QRegularExpression anchor(QStringLiteral("^<\\s*a\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchorEnd(QStringLiteral("^<\\s*/\\s*a\\s*>$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The boundary matters here too: "<p>", "</p>" and "<br/>" match, "<pre>" does not.
    static const QRegularExpression lineBreak(QStringLiteral("^<\\s*(br|/p|p)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Accepts a value in double quotes, in single quotes or without quotes. Each form has its own
    // capture group, numbered 2, 3 and 4.
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    bool inLink = false;
    // Marks the end of the last tag handled; the text from there to the next tag is still to be
    // copied.
    int from = 0;
    QRegularExpressionMatchIterator it = tag.globalMatch(description);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += textPiece(description.mid(from, m.capturedStart() - from));
        from = m.capturedEnd();
        const QString text = m.captured();
        if (anchorEnd.match(text).hasMatch()) {
            if (inLink)
                out += QStringLiteral("</a>");
            inLink = false;
        } else if (anchor.match(text).hasMatch()) {
            // A new anchor ends one that is still open, so links never nest. The flag is cleared
            // at once because the new target may be refused, and its text then stays plain.
            if (inLink)
                out += QStringLiteral("</a>");
            inLink = false;
            const QRegularExpressionMatch link = href.match(text);
            // At most one of the three groups took part in the match and the others are empty, so
            // joining them gives the value. An anchor without href gives an empty target, which
            // isWebOrMail refuses.
            QString target = link.captured(2) + link.captured(3) + link.captured(4);
            // Entities are decoded before the scheme is tested, so the test sees the address that
            // will be written out: "mail&#116;o:" is judged as "mailto:".
            target = QTextDocumentFragment::fromHtml(target).toPlainText();
            if (isWebOrMail(target)) {
                out += QStringLiteral("<a href=\"%1\">").arg(target.toHtmlEscaped());
                inLink = true;
            }
        } else if (lineBreak.match(text).hasMatch() && !out.isEmpty()) {
            // Breaks before the first output are skipped, so a leading "<p>" adds no blank line.
            // "<p>One</p><p>Two</p>" gives "One<br><br>Two<br>", because opening and closing tags
            // each count.
            out += QStringLiteral("<br>");
        }
    }
    // Copies what follows the last tag; for a description without tags that is the whole text.
    out += textPiece(description.mid(from));
    // Closes a link whose end tag is missing, so the output stays balanced.
    if (inLink)
        out += QStringLiteral("</a>");
    return out;
}

// Each tab opens without a selection: the fields are emptied and the three views drop their active
// tile.
void DialogSkinWidgets::currentTabChanged()
{
    clearInfoFields();
    widgetsView->setActiveWidget(nullptr);
    iconsView->setActiveIcon(nullptr);
    lottiesView->setActiveLottie(nullptr);
    // Tags filter only the widgets on the first tab, as filterEdited shows, so the field is
    // disabled on the other two.
    filterTagsWidget->setEnabled(tabWidget->currentIndex() == 0);
}

void DialogSkinWidgets::clearInfoFields()
{
    // Clearing the tags must not pass for an edit by the user: tagsChanged leads to
    // informationEdited, which writes to the active record.
    const QSignalBlocker tags(infoTagsWidget);
    for (QLineEdit *edit : { titleEdit, authorEdit, copyrightEdit }) {
        edit->clear();
        edit->setEnabled(false);
    }
    descriptionEdit->clear();
    descriptionEdit->setEnabled(false);
    infoTagsWidget->setTags({});
    infoTagsWidget->setEnabled(false);
    previewWidget->setWidget(nullptr);
}

// Fills the form from the record; a null record empties and disables it.
void DialogSkinWidgets::showInformation(SkinWidget *widget)
{
    // Setting the tags from code must not start a write. The text fields need no blocker, because
    // setText does not emit editingFinished.
    const QSignalBlocker tags(infoTagsWidget);
    titleEdit->setText(widget ? widget->title : QString());
    authorEdit->setText(widget ? widget->author : QString());
    copyrightEdit->setText(widget ? widget->copyright : QString());
    descriptionEdit->setPlainText(widget ? widget->description : QString());
    infoTagsWidget->setTags(widget ? widget->tags : QStringList());
    // Read-only records leave the fields enabled but locked, so their text can still be selected
    // and copied.
    const bool readOnly = widget && widget->readOnly;
    for (QLineEdit *edit : { titleEdit, authorEdit, copyrightEdit }) {
        edit->setEnabled(widget);
        edit->setReadOnly(readOnly);
    }
    descriptionEdit->setEnabled(widget);
    descriptionEdit->setReadOnly(readOnly);
    infoTagsWidget->setEnabled(widget);
    infoTagsWidget->setReadOnly(readOnly);
    previewWidget->setWidget(widget);
}

// Makes this record the only active one. The other two pointers and the strip icon are cleared, so
// a strip that arrives late is ignored by stripReady. Null is allowed and means that nothing is
// selected.
void DialogSkinWidgets::setActiveWidget(SkinWidget *widget)
{
    activeWidget = widget;
    activeIcon = nullptr;
    activeLottie = nullptr;
    m_stripIcon = nullptr;
    showInformation(widget);
    widgetsView->setActiveWidget(widget);
    iconsView->setActiveIcon(nullptr);
    lottiesView->setActiveLottie(nullptr);
}

void DialogSkinWidgets::setActiveIcon(SkinIcon *icon)
{
    activeIcon = icon;
    activeWidget = nullptr;
    activeLottie = nullptr;
    // Has to come before setIcon below, because it also empties the preview.
    clearInfoFields();
    widgetsView->setActiveWidget(nullptr);
    lottiesView->setActiveLottie(nullptr);
    iconsView->setActiveIcon(icon);
    previewWidget->setIcon(icon);
    // The strip of the states is made off the GUI thread and shown if the icon is still active.
    m_stripIcon = icon;
    // An icon with a preview of its own needs no strip. Otherwise the request carries a copy of
    // the record, so the job does not depend on the record staying alive.
    if (icon && icon->preview.isNull()) {
        ComponentPictureQueue::Request request;
        request.kind = ComponentPictureQueue::IconStrip;
        request.icon = *icon;
        request.shown = true;
        m_pictures->request(stripKey, request);
    } else {
        // All strips share one key, and stripReady cannot tell which icon an image shows. A strip
        // still due for an earlier icon is therefore withdrawn here, or it would appear under the
        // new one.
        m_pictures->forget(stripKey);
    }
}

// The queue also serves the tiles of the views, so images under other keys are passed over. A
// strip is dropped as well when a widget, a Lottie or nothing has become active since it was
// requested.
void DialogSkinWidgets::stripReady(quint64 key, const QImage &image)
{
    if (key != stripKey || !m_stripIcon || m_stripIcon != activeIcon)
        return;
    previewWidget->setIconPicture(image);
}

void DialogSkinWidgets::setActiveLottie(SkinLottie *lottie)
{
    activeLottie = lottie;
    activeWidget = nullptr;
    activeIcon = nullptr;
    m_stripIcon = nullptr;
    // As in setActiveIcon, the preview is emptied before it gets the new item.
    clearInfoFields();
    widgetsView->setActiveWidget(nullptr);
    iconsView->setActiveIcon(nullptr);
    lottiesView->setActiveLottie(lottie);
    previewWidget->setLottie(lottie);
}

// Any answer but Yes counts as a refusal. Plain text keeps names in the question from being read
// as markup.
bool DialogSkinWidgets::ask(const QString &question)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), question, QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    return ZvModalSeam::exec(&box) == QMessageBox::Yes;
}

void DialogSkinWidgets::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    ZvModalSeam::exec(&box);
}

// Reports a failure and passes on whether the call succeeded. A failure without a message shows
// nothing but still returns false, so callers can rely on the return value alone.
bool DialogSkinWidgets::shown(const ZvResult<> &result)
{
    if (!result && !result.error().isEmpty())
        warn(result.error());
    return result.ok();
}

// Nothing is renamed here directly; the lists and views follow when the library emits
// categoryRenamed.
void DialogSkinWidgets::renameCategory(QString oldName, QString newName)
{
    shown(m_library->renameCategory(oldName, newName));
}

void DialogSkinWidgets::addCategory(QString categoryTitle) { shown(m_library->addCategory(categoryTitle)); }

// Asks the library for its question, puts it to the user and then removes the categories.
void DialogSkinWidgets::removeCategories()
{
    // A copy, because the categoriesRemoved handler replaces activeCategories with the opening
    // category. The local name hides the member list of all categories.
    const QStringList categories = activeCategories;
    // Three outcomes: an error is shown and ends the removal, a text has to be confirmed, and an
    // empty text means that no confirmation is needed.
    const ZvResult<QString> question = m_library->removeCategoriesQuestion(categories);
    if (!question) {
        shown(ZvError(question.error()));
        return;
    }
    if (!question->isEmpty() && !ask(*question))
        return;
    // A successful removal can still return a text, which is then shown as a warning.
    const ZvResult<QString> removed = m_library->removeCategories(categories);
    if (!removed)
        shown(ZvError(removed.error()));
    else if (!removed->isEmpty())
        warn(*removed);
}

// The component is created whether or not the toolbox is to open; openToolbox only decides whether
// it is then shown and selected.
void DialogSkinWidgets::createWidget(QString title, QString category, QByteArray skinXML, QImage preview,
                                     bool openToolbox)
{
    const ZvResult<SkinWidget *> created = m_library->createWidget(title, category, skinXML, preview);
    if (!created) {
        shown(ZvError(created.error()));
        return;
    }
    SkinWidget *widget = *created;
    if (!openToolbox)
        return;
    show();
    activateWindow();
    raise();
    // The order of these steps matters. Switching the tab clears the selection through
    // currentTabChanged, so it comes first; then the category is opened, the widget is made active
    // in it, and its tile is scrolled into view.
    tabWidget->setCurrentIndex(0);
    setActiveCategories({ category });
    setActiveWidget(widget);
    widgetsView->scrollWidgetIntoView(widget);
}

// The leading colons in the body call the free function of the same name; without them the method
// would call itself.
void DialogSkinWidgets::writeUpdateInfoItem(QDomDocument &infoXML, QString item, QString itemText)
{
    ::writeUpdateInfoItem(infoXML, item, itemText);
}

void DialogSkinWidgets::moveWidget(QString filename, QString category) { m_library->moveWidget(filename, category); }

// Read-only and built-in records are not asked about: the library refuses them anyway.
void DialogSkinWidgets::removeWidget(SkinWidget *widget)
{
    // The tests run from left to right: null is ruled out before the record is read, and the user
    // is asked only about a record that may be removed. The list shrinks later, in the
    // widgetRemoved handler.
    if (widget && !widget->readOnly && ask(m_library->removeQuestion(widget)))
        shown(m_library->removeWidget(widget));
}

// Accepts null and does nothing then; keyPressEvent relies on that when no icon is active. An icon
// counts as built in through its own flag or through its category.
void DialogSkinWidgets::removeIcon(SkinIcon *icon)
{
    if (icon && !icon->builtIn && !m_library->isBuiltInCategory(icon->category) && ask(m_library->removeQuestion(icon)))
        shown(m_library->removeIcon(icon));
}

void DialogSkinWidgets::removeLottie(SkinLottie *lottie)
{
    if (lottie && !lottie->builtIn && !m_library->isBuiltInCategory(lottie->category) &&
        ask(m_library->removeQuestion(lottie)))
        shown(m_library->removeLottie(lottie));
}

// The signal carries the file name rather than the record, so receivers do not depend on the
// record's lifetime.
void DialogSkinWidgets::insertWidgetIntoSkin(SkinElementSPtr parent, SkinWidget *widget, int x, int y)
{
    if (widget)
        emit signalInsertWidgetIntoSkin(parent, widget->filename, x, y);
}

void DialogSkinWidgets::insertIconIntoSkin(SkinElementSPtr parent, SkinIcon *icon, int x, int y)
{
    // In pick mode the insert gesture means "take this one". accept() reads the active icon, not
    // the argument passed here.
    if (pickMode) {
        accept();
        return;
    }
    if (icon)
        emit signalInsertIconIntoSkin(parent, icon->filename, x, y);
}

void DialogSkinWidgets::insertLottieIntoSkin(SkinElementSPtr parent, SkinLottie *lottie, int x, int y)
{
    // As for icons, picking goes through accept(), which takes the active Lottie.
    if (pickMode) {
        accept();
        return;
    }
    if (lottie)
        emit signalInsertLottieIntoSkin(parent, lottie->filename, x, y);
}

// Copies files into the folder of the one active category and registers each copy with the
// library. With no category or several active the target would be unclear, so nothing happens.
void DialogSkinWidgets::addWidgets(QStringList files)
{
    if (activeCategories.size() != 1)
        return;
    const QString category = activeCategories.first();
    QDir folder;
    // Only user categories lie directly in the components folder.
    if (m_library->isBuiltInCategory(category) || !m_library->cdCatergoryDir(&folder, category))
        return;
    QStringList refused;
    bool added = false;
    // Returns the path of the copy, or an empty string if the name is already taken or the copy
    // fails. A file already in the category is never overwritten.
    const auto copyInto = [&folder](const QFileInfo &source) {
        const QString target = folder.filePath(source.fileName());
        return !QFileInfo::exists(target) && QFile::copy(source.absoluteFilePath(), target) ? target : QString();
    };
    for (const QString &file : qAsConst(files)) {
        const QFileInfo source(file);
        // Folders and paths that do not exist are passed over without a message.
        if (file.isEmpty() || !source.isFile())
            continue;
        const QString suffix = source.suffix().toLower();
        if (suffix == QLatin1String("zvskc")) {
            // Read before it is copied: a package the reader refuses never enters the library.
            if (!readComponentPackage(source.absoluteFilePath()).ok) {
                refused.append(source.fileName());
                continue;
            }
            const QString copy = copyInto(source);
            // The operator |= runs its right side even when added is already true. A short-circuit
            // "or" would stop registering after the first success.
            if (!copy.isEmpty())
                added |= m_library->addWidgetFromZip(QFileInfo(copy), category) != nullptr;
        } else if (suffix == QLatin1String("json")) {
            const QString copy = copyInto(source);
            if (!copy.isEmpty())
                added |= m_library->addLottieFromFile(QFileInfo(copy), category) != nullptr;
        } else {
            // A file that holds only a state of another icon is not added by itself; its main file
            // brings it along below.
            if (ComponentLibrary::isGroupedStateFile(source))
                continue;
            QString normal, over, active;
            ComponentLibrary::getIconFilenames(source, normal, over, active);
            const QString copy = copyInto(source);
            if (copy.isEmpty())
                continue;
            // The state pictures are copied before the icon is registered, so they already lie
            // beside it when the library gets the path. Their own copy results do not stop the
            // icon from being added.
            for (const QString &state : { over, active }) {
                if (!state.isEmpty())
                    copyInto(QFileInfo(state));
            }
            added |= m_library->addIconFromFile(QFileInfo(copy), category) != nullptr;
        }
    }
    // The views are refreshed once after the loop, not per file, so a large drop lays out the
    // tiles a single time.
    if (added) {
        refreshWidgets();
        refreshIcons();
        refreshLotties();
    }
    if (!refused.isEmpty())
        warn(tr("These files could not be read as components and were not added:\n%1")
                 .arg(refused.join(QLatin1Char('\n'))));
}

void DialogSkinWidgets::graphicPicked(QStringList filenames)
{
    emit signalGraphicPicked(filenames);
    accept();
}

// Icons get half the cell size: the slider at 120 gives 120 for widgets and Lotties and 60 for
// icons. Odd values are cut, so 81 gives 40.
void DialogSkinWidgets::cellSizeChanged(int value)
{
    widgetsView->setCellSize(value);
    lottiesView->setCellSize(value);
    iconsView->setCellSize(int(value * 0.5));
}

// Finds the field that differs from the record and has the library write it. The flag keeps a
// second call out while this one runs: a warning box takes the focus, and the field that loses it
// emits editingFinished again.
void DialogSkinWidgets::informationEdited()
{
    if (infoEditing || !activeWidget)
        return;
    infoEditing = true;
    SkinWidget *widget = activeWidget;
    const QStringList tags = infoTagsWidget->tags;
    struct Field
    {
        ComponentLibrary::InfoField field;
        QString now;
        QString before;
    };
    // Old and new values are copied before the write, because a change reported by the library
    // fills the form again from the record. Tags are compared and written as one text, so "a" and
    // "b" become "a|b".
    const Field fields[] = {
        { ComponentLibrary::InfoTitle, titleEdit->text(), widget->title },
        { ComponentLibrary::InfoAuthor, authorEdit->text(), widget->author },
        { ComponentLibrary::InfoCopyright, copyrightEdit->text(), widget->copyright },
        { ComponentLibrary::InfoDescription, descriptionEdit->toPlainText(), widget->description },
        { ComponentLibrary::InfoTags, tags.join(QLatin1Char('|')), widget->tags.join(QLatin1Char('|')) },
    };
    for (const Field &f : fields) {
        if (f.now == f.before)
            continue;
        // One field per call; a refused or failed write puts the record's value back.
        if (!shown(m_library->updateWidgetInfo(widget, f.field, f.now)) && widget == activeWidget)
            showInformation(widget);
        else if (f.field == ComponentLibrary::InfoTags)
            updateAvailableTags();
        break;
    }
    widgetsView->viewport()->update();
    infoEditing = false;
}

// Only widgets take a new preview image; with an icon or a Lottie active, activeWidget is null and
// the image is ignored.
void DialogSkinWidgets::previewImageChanged(QString imageFile)
{
    if (activeWidget)
        shown(m_library->previewImageChanged(activeWidget, imageFile));
}

// The text applies to all three views, the tags only to widgets.
void DialogSkinWidgets::filterEdited()
{
    widgetsView->setFilterString(filterTextEdit->text());
    widgetsView->setFilterTags(filterTagsWidget->tags);
    iconsView->setFilterString(filterTextEdit->text());
    lottiesView->setFilterString(filterTextEdit->text());
}

void DialogSkinWidgets::resetFilter()
{
    {
        // The blockers keep the two resets from filtering one by one; the single call at the end
        // applies both together.
        const QSignalBlocker text(filterTextEdit);
        const QSignalBlocker tags(filterTagsWidget);
        filterTextEdit->clear();
        filterTagsWidget->setTags({});
        filterEdited();
    }
}

// Collects each tag once, in the order of first appearance: widgets tagged "a, b" and "b, c" give
// "a, b, c". The filter and the information field offer the same list.
void DialogSkinWidgets::updateAvailableTags()
{
    availableTags.clear();
    for (const SkinWidget *widget : qAsConst(widgets)) {
        for (const QString &tag : widget->tags) {
            if (!availableTags.contains(tag))
                availableTags.append(tag);
        }
    }
    filterTagsWidget->setAvailableTags(availableTags);
    infoTagsWidget->setAvailableTags(availableTags);
}

// Turns the toolbox into a chooser for one kind of graphic. Call it before the window is shown;
// done() undoes all of it, so it holds for a single use.
void DialogSkinWidgets::pickGraphic(ZvSkinEditorWindowBase::PickGraphicType type)
{
    pickMode = true;
    pickType = type;
    const bool icon = type == ZvSkinEditorWindowBase::PickImage || type == ZvSkinEditorWindowBase::PickSvg;
    // The wanted tab is made visible and current before the first tab is hidden. Hiding the
    // current tab would leave it to Qt which one comes next.
    tabWidget->setTabVisible(1, icon);
    tabWidget->setTabVisible(2, !icon);
    tabWidget->setCurrentIndex(icon ? 1 : 2);
    tabWidget->setTabVisible(0, false);
    iconsView->setPickGraphicMode(true, type);
    // The qualified name calls the base class method, whatever LottiesThumbnailView declares under
    // that name.
    lottiesView->ItemsThumbnailView::setPickGraphicMode(true, type);
    cancelButton->show();
    closeButton->setText(tr("Ok"));
    informationBox->hide();
}

// The pick is emitted before QDialog::accept(), because that calls done(), which ends pick mode.
// If nothing fitting is active, the window still closes as accepted, but without the signal.
void DialogSkinWidgets::accept()
{
    writeSettings();
    if (pickMode) {
        const bool iconPick =
            pickType == ZvSkinEditorWindowBase::PickImage || pickType == ZvSkinEditorWindowBase::PickSvg;
        // False also when no icon is active, so the condition below has to test activeIcon itself.
        // An example: with PickSvg and a bitmap icon active, svg is false, the kinds differ and
        // nothing is emitted.
        const bool svg = activeIcon && activeIcon->fileType == SkinIcon::IconSvg;
        // Only an item of the picked kind is a choice.
        if (iconPick && activeIcon && svg == (pickType == ZvSkinEditorWindowBase::PickSvg))
            emit signalGraphicPicked({ activeIcon->filename, activeIcon->overFilename, activeIcon->activeFilename });
        else if (pickType == ZvSkinEditorWindowBase::PickLottie && activeLottie)
            emit signalGraphicPicked({ activeLottie->filename });
    }
    QDialog::accept();
}

// Emits no pick, but still keeps the layout settings.
void DialogSkinWidgets::reject()
{
    writeSettings();
    QDialog::reject();
}

// QDialog's accept() and reject() both end here, so pick mode is undone on either path before the
// window hides.
void DialogSkinWidgets::done(int r)
{
    pickMode = false;
    // All tabs have to be visible again before the first one is made current, since pickGraphic
    // had hidden it.
    for (int i = 0; i < tabWidget->count(); ++i)
        tabWidget->setTabVisible(i, true);
    tabWidget->setCurrentIndex(0);
    iconsView->setPickGraphicMode(false, ZvSkinEditorWindowBase::PickImage);
    lottiesView->ItemsThumbnailView::setPickGraphicMode(false, ZvSkinEditorWindowBase::PickLottie);
    informationBox->show();
    cancelButton->hide();
    closeButton->setText(tr("Close"));
    QDialog::done(r);
}

// Delete and Backspace remove the active widget, or else go to removeIcon, which accepts null.
// Left and Right move the selection in the widget view.
void DialogSkinWidgets::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (activeWidget)
            removeWidget(activeWidget);
        else
            removeIcon(activeIcon);
        break;
    case Qt::Key_Left: widgetsView->advanceActiveWidget(-1); break;
    case Qt::Key_Right: widgetsView->advanceActiveWidget(1); break;
    default: break;
    }
    // Nothing goes on: Escape and Return neither close the toolbox nor press a button.
    event->accept();
}

QStringList DialogSkinWidgets::getUserCategories() { return m_library->getUserCategories(); }

QStringList DialogSkinWidgets::getComponentsForCategory(QString category)
{
    return m_library->getComponentsForCategory(category);
}

// Returns the parsed document of a component, or an empty one if the user cancels. The call blocks
// its caller but not the window, since a local event loop runs meanwhile.
QDomDocument DialogSkinWidgets::getWidgetXML(QString filename)
{
    // Parsed on the job pool: a large package keeps the window responsive, with progress and
    // Cancel. The loop below stays because the skin editor's insert takes the document as this
    // call's answer (an insert is one synchronous undo step); it runs only while a parse lasts.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // Shared pointers captured by value keep both numbers alive for the job and the handlers
    // alike. Atomics are needed because the job thread writes the percentage while the GUI thread
    // reads it.
    auto percent = std::make_shared<std::atomic<int>>(0);
    QFutureWatcher<ComponentLibrary::WidgetXml> watcher;
    QProgressDialog progress(tr("Reading the component..."), tr("Cancel"), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    // A parse that takes less than 400 ms shows no progress window at all.
    progress.setMinimumDuration(400);
    // Otherwise the dialog would reset and hide itself on reaching 100, although the job may not
    // have ended yet.
    progress.setAutoReset(false);
    QEventLoop loop;
    QTimer tick;
    // The job only stores a number; this timer carries it to the dialog on the GUI thread, where
    // widgets must be used.
    connect(&tick, &QTimer::timeout, &progress, [&progress, percent] { progress.setValue(percent->load()); });
    // Connected before the future is set, so the end of even a very short job is not missed.
    connect(&watcher, &QFutureWatcher<ComponentLibrary::WidgetXml>::finished, &loop, &QEventLoop::quit);
    // The parse notices the flag within a few hundred kilobytes; the loop waits for it to end.
    connect(&progress, &QProgressDialog::canceled, &loop, [cancel] { cancel->store(true); });
    watcher.setFuture(QtConcurrent::run(zvJobThreadPool, zvTsanPooled([filename, cancel, percent] {
                                            return ComponentLibrary::parseWidgetXml(
                                                filename, cancel.get(), [percent](int done) { percent->store(done); });
                                        })));
    // The display is renewed about 20 times a second, however often the job reports.
    tick.start(50);
    if (!watcher.isFinished())
        loop.exec();
    tick.stop();
    zvTsanPooledFinished();
    progress.reset();
    const ComponentLibrary::WidgetXml result = watcher.result();
    // Cancel wins even if the parse ended in time: the caller gets an empty document and no
    // message appears.
    if (cancel->load())
        return QDomDocument();
    if (!result.error.isEmpty()) {
        qCWarning(zvToolboxLog).noquote() << "Component not inserted:" << result.error;
        QMessageBox box(QMessageBox::Warning, tr("Insert Component"),
                        tr("The component cannot be inserted: %1.").arg(result.error), QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
    }
    return result.document;
}

QString DialogSkinWidgets::getWidgetVersion(QString filename) { return m_library->getWidgetVersion(filename); }

void DialogSkinWidgets::getWidgetCategoryAndTags(QString filename, QString &category, QStringList &tags)
{
    m_library->getWidgetCategoryAndTags(filename, category, tags);
}

// Works from the file alone through a static library function, so it needs no scan.
void DialogSkinWidgets::getIconFilenames(const QFileInfo &file, QString &normal, QString &over, QString &active)
{
    ComponentLibrary::getIconFilenames(file, normal, over, active);
}
