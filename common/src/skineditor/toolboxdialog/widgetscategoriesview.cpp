/*
 * Shows the component library's categories as a scrolling column of rows and turns mouse input
 * into requests. A row emits a signal for a click, a finished name edit or a dropped item; the
 * list relays renames and moves, and works out the resulting selection for a click before it emits
 * that. Clicks, edits and drops leave the names and the active set as they are until the owner
 * calls setActiveCategories, renameCategory or setCategories. The active set is kept by name, so
 * it outlives a rebuild of the rows.
 */
#include "skineditor/toolboxdialog/widgetscategoriesview.h"

#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/folders/skinfolders.h"
#include "system/zvgeneralsettings.h"
#include "system/zvsystemtools.h"
#include "toolbox/library/componentlibrary.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Format names of dragged library items. The data under each is the item's file path in UTF-8, as
// dropEvent reads it.
const char *const widgetType = "kalvero/skinwidget";
const char *const iconType = "kalvero/skinicon";
const char *const lottieType = "kalvero/skinlottie";

bool holdsItem(const QMimeData *data)
{
    return data->hasFormat(QLatin1String(widgetType)) || data->hasFormat(QLatin1String(iconType)) ||
           data->hasFormat(QLatin1String(lottieType));
}

// Used both for the fixed height of a row and for the height that setCategories adds up, so that
// the two agree: ten rows make a list of 320 pixels.
constexpr int rowHeight = 32;

} // namespace

CategoryWidget::CategoryWidget(QString name, bool isBuiltIn, QWidget *parent)
    : QWidget(parent)
    , categoryName(name)
    , builtIn(isBuiltIn)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 5, 0, 5);
    iconLabel = new QLabel(this);
    const QString icon = builtIn ? QStringLiteral(":/images/element_container_starred.png")
                                 : QStringLiteral(":/images/element_container.png");
    iconLabel->setPixmap(zvHiDPIPixmap(this, icon, QSize(22, 22), false));
    iconLabel->setAlignment(Qt::AlignVCenter);
    QFont font = this->font();
    font.setPixelSize(14);
    nameLabel = new QLabel(this);
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setFont(font);
    nameLabel->setAlignment(Qt::AlignVCenter);
    // The user defined category is shown under a translated label, while categoryName keeps the
    // raw name that lookups, clicks and the folder path use.
    nameLabel->setText(name == ComponentLibrary::userDefinedCategory() ? tr("User Defined") : name);
    nameEdit = new QLineEdit(this);
    nameEdit->setFont(font);
    nameEdit->setAlignment(Qt::AlignVCenter);
    nameEdit->setText(name);
    nameEdit->hide();
    // Qt sends editingFinished on Return and also when the field loses the focus, so clicking
    // elsewhere commits the name too.
    connect(nameEdit, &QLineEdit::editingFinished, this, &CategoryWidget::categoryEdited);
    layout->addWidget(iconLabel);
    layout->addWidget(nameLabel);
    layout->addWidget(nameEdit);
    layout->addStretch();
    setFixedHeight(rowHeight);
    // A generous starting width; the list's resizeEvent later fits the rows to the viewport.
    setFixedWidth(2000);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::NoRole);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CategoryWidget::showContextMenu);
}

void CategoryWidget::setActiveCategory(bool active)
{
    if (active) {
        const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
        setBackgroundRole(dark ? QPalette::Base : QPalette::Dark);
        nameLabel->setStyleSheet(QStringLiteral("QLabel { color : white; }"));
    } else {
        setBackgroundRole(QPalette::NoRole);
        nameLabel->setStyleSheet(QStringLiteral("QLabel { }"));
    }
}

// Opens an empty name field on a row that was just added. The label keeps the provisional name,
// which categoryEdited sends as the old one: a row added as "New" where "Buttons" is typed asks
// for a rename from "New" to "Buttons". Leaving the field empty keeps "New".
void CategoryWidget::addCategory()
{
    nameLabel->hide();
    nameEdit->clear();
    nameEdit->show();
    nameEdit->setFocus();
}

// Takes over a name the owner has settled. Label, field and categoryName change together, because
// categoryEdited compares the field with the label and the list finds rows by categoryName.
void CategoryWidget::renameCategory(QString name)
{
    categoryName = name;
    nameLabel->setText(name);
    nameEdit->setText(name);
    update();
}

bool CategoryWidget::isBuiltInItem(const QString &file)
{
    const QDir root = SkinFolders::defaultSkinComponentsDirectory();
    // canonicalFilePath resolves links and gives an empty string for a path that does not exist,
    // so a missing file or container counts as not built in. The slash added in the comparison
    // keeps neighbours apart: "/lib/base2/a" does not lie below "/lib/base".
    const QString container = QFileInfo(root.filePath(ComponentLibrary::builtInFolderName())).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !container.isEmpty() && !path.isEmpty() && path.startsWith(container + QLatin1Char('/'));
}

void CategoryWidget::categoryEdited()
{
    nameEdit->hide();
    nameLabel->show();
    const QString text = nameEdit->text();
    if (!text.isEmpty() && text != nameLabel->text())
        emit categoryRenamed(nameLabel->text(), text);
    // By now the label holds the new name if renameCategory was called during the signal,
    // otherwise the old one. Copying it back drops refused or empty text, so the next edit starts
    // from the name on show.
    nameEdit->setText(nameLabel->text());
}

void CategoryWidget::showContextMenu(QPoint pos)
{
    QMenu menu(this);
    QAction *open = menu.addAction(QCoreApplication::translate("System", "Open Category Folder in Finder"));
    if (ZvModalSeam::execMenu(&menu, mapToGlobal(pos)) != open)
        return;
    // QDir::cd leaves the directory unchanged when the folder does not exist, so the nearest level
    // that was found is opened.
    QDir dir = SkinFolders::defaultSkinComponentsDirectory();
    if (builtIn)
        dir.cd(ComponentLibrary::builtInFolderName());
    dir.cd(categoryName);
    showInFinder(this, dir.absolutePath());
}

void CategoryWidget::mousePressEvent(QMouseEvent *event)
{
    emit categoryClicked(categoryName, event->modifiers() & Qt::ControlModifier,
                         event->modifiers() & Qt::ShiftModifier);
}

// Starts a rename in place. Built-in categories and the user defined one keep their names.
void CategoryWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    if (builtIn || categoryName == ComponentLibrary::userDefinedCategory())
        return;
    nameLabel->hide();
    nameEdit->show();
    nameEdit->setFocus();
}

void CategoryWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Built-in rows turn the drag away as soon as it enters.
    if (holdsItem(event->mimeData()) && !builtIn) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CategoryWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!holdsItem(data))
        return;
    // Indexes the two warning tables below: 0 for a component, 1 for an icon, 2 for a lottie
    // animation. Lottie is the fallback, since holdsItem has already made sure that one of the
    // three formats is there.
    int kind = 2;
    const char *type = lottieType;
    if (data->hasFormat(QLatin1String(widgetType))) {
        kind = 0;
        type = widgetType;
    } else if (data->hasFormat(QLatin1String(iconType))) {
        kind = 1;
        type = iconType;
    }
    const QString file = QString::fromUtf8(data->data(QLatin1String(type)));
    // An item's category is the name of the folder that holds its file: ".../Buttons/ok.x" comes
    // from "Buttons". A drop on the row it came from does nothing.
    const QString source = QFileInfo(file).absoluteDir().dirName();
    if (source == categoryName)
        return;
    // QT_TR_NOOP only marks the texts for translation; tr() looks up the chosen one when it is
    // shown.
    static const char *const intoBuiltIn[] = {
        QT_TR_NOOP("You cannot move components to any of the built-in categories!"),
        QT_TR_NOOP("You cannot move icons to any of the built-in categories!"),
        QT_TR_NOOP("You cannot move lottie animations to any of the built-in categories!")
    };
    static const char *const fromBuiltIn[] = {
        QT_TR_NOOP("You cannot move components from any of the built-in categories!"),
        QT_TR_NOOP("You cannot move icons from any of the built-in categories!"),
        QT_TR_NOOP("You cannot move lottie animations from any of the built-in categories!")
    };
    QString warning;
    if (builtIn)
        warning = tr(intoBuiltIn[kind]);
    else if (isBuiltInItem(file))
        warning = tr(fromBuiltIn[kind]);
    if (!warning.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"), warning, QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    event->acceptProposedAction();
    // The file is not touched here. The receiver of the signal does the move.
    emit widgetMoved(file, categoryName);
}

// --- the list ---

WidgetsCategoriesView::WidgetsCategoriesView(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Created without a parent because setWidget below takes ownership.
    listWidget = new QWidget;
    listLayout = new QVBoxLayout(listWidget);
    listLayout->setSpacing(0);
    listLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setWidget(listWidget);
}

CategoryWidget *WidgetsCategoriesView::makeRow(const QString &name, bool builtIn)
{
    // The row gets its parent when it is added to listLayout, whose widget then owns it.
    auto *row = new CategoryWidget(name, builtIn, nullptr);
    connect(row, &CategoryWidget::categoryClicked, this, &WidgetsCategoriesView::emitActiveCategoriesChanged);
    connect(row, &CategoryWidget::categoryRenamed, this, &WidgetsCategoriesView::emitCategoryRenamed);
    connect(row, &CategoryWidget::widgetMoved, this, &WidgetsCategoriesView::emitWidgetMoved);
    return row;
}

CategoryWidget *WidgetsCategoriesView::row(const QString &name) const
{
    for (CategoryWidget *w : categoryWidgets) {
        if (w->categoryName == name)
            return w;
    }
    return nullptr;
}

void WidgetsCategoriesView::setCategories(QList<std::pair<QString, bool>> categories)
{
    // Deleting a row also takes its item out of the layout; the loop below clears whatever items
    // are left.
    qDeleteAll(categoryWidgets);
    categoryWidgets.clear();
    while (QLayoutItem *item = listLayout->takeAt(0))
        delete item;
    categoryNames.clear();

    int height = 0;
    // The rows end up with the built-in ones on top, then the user defined one, then the rest,
    // each group in the order given. Input A, B (built in), user defined, C (built in) shows as B,
    // C, user defined, A. categoryNames is built in the same order, because Shift ranges are
    // counted along it.
    QList<CategoryWidget *> builtInRows;
    CategoryWidget *userDefined = nullptr;
    QStringList builtInNames;
    for (const auto &entry : categories) {
        CategoryWidget *row = makeRow(entry.first, entry.second);
        categoryWidgets.append(row);
        height += rowHeight;
        if (entry.second) {
            builtInRows.append(row);
            builtInNames.append(entry.first);
        } else if (entry.first == ComponentLibrary::userDefinedCategory()) {
            userDefined = row;
        } else {
            categoryNames.append(entry.first);
            listLayout->addWidget(row);
        }
    }
    if (userDefined) {
        listLayout->insertWidget(0, userDefined);
        categoryNames.prepend(userDefined->categoryName);
    }
    // Runs backwards because each row is inserted at the top: C goes in first, then B above it.
    for (int i = builtInRows.size() - 1; i >= 0; --i) {
        listLayout->insertWidget(0, builtInRows.at(i));
        categoryNames.prepend(builtInNames.at(i));
    }
    // New rows start inactive, so the active names are marked again. A name without a row stays in
    // activeCategories and has no effect here.
    for (CategoryWidget *row : qAsConst(categoryWidgets))
        row->setActiveCategory(activeCategories.contains(row->categoryName));
    listWidget->setFixedSize(2000, height);
    listWidget->show();
}

void WidgetsCategoriesView::setActiveCategories(QList<QString> categories)
{
    activeCategories = categories;
    for (CategoryWidget *row : qAsConst(categoryWidgets))
        row->setActiveCategory(categories.contains(row->categoryName));
    viewport()->update();
}

// Unlike a click, this applies the selection itself before announcing it.
void WidgetsCategoriesView::selectAllCategories()
{
    setActiveCategories(categoryNames);
    emit activeCategoriesChanged(activeCategories);
}

void WidgetsCategoriesView::emitActiveCategoriesChanged(QString category, bool ctrlPressed, bool shiftPressed)
{
    // Works on a copy. activeCategories and the look of the rows change when the owner calls
    // setActiveCategories.
    QList<QString> selection = activeCategories;
    if (shiftPressed) {
        const int c = categoryNames.indexOf(category);
        // An anchor left outside the rows (rows removed since) ranges from the last row.
        const int a = qBound(0, rangeAnchor, qMax(0, categoryNames.size() - 1));
        if (c >= 0) {
            // Adds the rows from the anchor to the clicked one, both included, to what is already
            // selected. With the anchor at 1, a click on row 3 adds 1, 2 and 3, and a click on row
            // 0 walks 1, 0. The step points towards c, so the loop is sure to reach it.
            const int step = c >= a ? 1 : -1;
            for (int i = a;; i += step) {
                if (!selection.contains(categoryNames.at(i)))
                    selection.append(categoryNames.at(i));
                if (i == c)
                    break;
            }
        }
    } else if (ctrlPressed) {
        // Ctrl toggles a row, except that the last active category cannot be switched off.
        if (!selection.contains(category))
            selection.append(category);
        else if (activeCategories.size() >= 2)
            selection.removeAll(category);
    } else {
        selection = { category };
        // A plain click sets the anchor; Shift and Ctrl clicks leave it, so that several ranges
        // can be drawn from the same row.
        rangeAnchor = categoryNames.indexOf(category);
    }
    emit activeCategoriesChanged(selection);
}

void WidgetsCategoriesView::emitCategoryRenamed(QString oldName, QString newName)
{
    emit categoryRenamed(oldName, newName);
}

void WidgetsCategoriesView::emitWidgetMoved(QString filename, QString category)
{
    emit widgetMoved(filename, category);
}

void WidgetsCategoriesView::renameCategory(QString oldName, QString newName)
{
    const int index = categoryNames.indexOf(oldName);
    if (index >= 0) {
        categoryNames[index] = newName;
        // row() compares with the name stored in the row, so it still finds it under the old name.
        if (CategoryWidget *w = row(oldName))
            w->renameCategory(newName);
    }
    const int active = activeCategories.indexOf(oldName);
    if (active >= 0)
        activeCategories[active] = newName;
}

void WidgetsCategoriesView::addCategory(QString name, bool editName)
{
    categoryNames.append(name);
    CategoryWidget *w = makeRow(name, false);
    categoryWidgets.append(w);
    listLayout->addWidget(w);
    w->setFixedWidth(viewport()->width());
    listWidget->setFixedSize(viewport()->width(), listWidget->height() + w->height());
    // Handles the pending layout events now, so that the scroll bar's maximum already counts the
    // new row. Without this the list would scroll to its former end.
    QCoreApplication::processEvents();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (editName)
        w->addCategory();
}

// Removes the rows of the active names. activeCategories keeps those names until
// setActiveCategories is called.
void WidgetsCategoriesView::removeActiveCategories()
{
    for (const QString &name : qAsConst(activeCategories)) {
        if (!categoryNames.contains(name))
            continue;
        categoryNames.removeOne(name);
        if (CategoryWidget *w = row(name)) {
            // Taken out of the list before it is deleted, so that no dangling pointer stays in
            // categoryWidgets.
            categoryWidgets.removeOne(w);
            delete w;
        }
    }
}

void WidgetsCategoriesView::resizeEvent(QResizeEvent *event)
{
    // The left margin is counted twice to stand for both sides.
    const int width = viewport()->width() - 2 * listLayout->contentsMargins().left();
    for (CategoryWidget *w : qAsConst(categoryWidgets))
        w->setFixedWidth(width);
    QScrollArea::resizeEvent(event);
}
