/*
 * Builds the dock in which the outputs of an object project are chosen, edited, generated, opened
 * and published. The list row gives a position in the configuration, selectedItem() turns it into
 * m_currentOutput, and updateOutput() fills the widgets from that item. A changed folder or skin
 * goes back to the controller as a deep copy beside the old item, while m_filling keeps the dock's
 * own filling from counting as an edit. Generating runs through generateCurrentOutput() to
 * runExport(), whose nested event loop lets further clicks in, so m_generating and m_ending turn
 * away a second run.
 */
#include "outputdock/dockwidgetoutput.h"

#include "app/gui/zvapplication.h"
#include "app/gui/zvmessagebox.h"
#include "cloud/zvloudapi.h"
#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "export/gui/htmltemplateform.h"
#include "export/templates/htmltemplate.h"
#include "imagehelpers/zvimagehelpers.h"
#include "output/zvexportjob.h"
#include "output/zvobjectexport.h"
#include "output/zvoutputerase.h"
#include "output/zvoutputpaths.h"
#include "outputdock/outputpublishflow.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputplayer.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "skin/skin.h"
#include "skinchooser/skincombobox.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtools.h"
#include "webserverwindow/zvwebserverdialog.h"
#include "widgets/focuseventfilter.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvfilelabeledit.h"

#include "commonwidgets/zvprogressdialog.h"
#include <QMessageBox>

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The skin the application installs into the user's skin folder (shell/CMakeLists.txt).
QString builtInSkin() { return QStringLiteral("Standard.zvsk"); }

QPushButton *iconButton(const QString &icon, int size, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    return button;
}

// Default and auto-default are both switched off, so that the Enter key does not press one of
// these small buttons when the dock sits in a dialog-like window.
QPushButton *flatButton(const QString &icon, const QString &tip, QWidget *parent)
{
    QPushButton *button = iconButton(icon, 22, tip, parent);
    button->setFlat(true);
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

// Takes its argument by value because QString::replace works in place; the caller's string stays
// as it was.
QString slashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

using ZvOutputPaths::isInsideOrEqual;

// Both sides of a folder comparison have to pass through this function. A path that has been
// through it and one that has not can differ in spelling although they name the same folder.
QString canonicalOrClean(const QString &path) { return ZvOutputPaths::comparable(path); }

// A QSettings object is made for each call, so a setting changed elsewhere takes effect at the
// next click without the dock being told.
bool readSetting(const char *key, bool def) { return QSettings().value(QLatin1String(key), def).toBool(); }

} // namespace

// The order of the steps matters: the widgets come first, then the skin folder watcher, and then
// projectChanged(), which fills all of them through basePathChanged() and updateOutput(). The
// event filters come last, since they need the finished child widgets.
DockWidgetOutput::DockWidgetOutput(QSharedPointer<ZvObjectProjectController> controller, QWidget *mainWindow,
                                   QWidget *parent)
    : ZvObjectDockWidget(controller, tr("Output"), QStringLiteral(":/images/Toolbar_Output.png"), parent)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("dockWidgetOutput"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *content = new QWidget(this);
    // The content keeps its width and the area scrolls, so the dock does not force the window wider.
    content->setMinimumWidth(350);
    auto *vbox = new QVBoxLayout(content);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    outputList = new QComboBox(content);
    outputList->setEditable(false);
    outputList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    outputList->setMaximumWidth(250);
    outputList->setIconSize(QSize(28, 28));
    // Hidden until updateOutputCombobox() finds at least one output to list; an empty project
    // shows only the hint and the add button.
    outputList->hide();
    addButton = flatButton(QStringLiteral(":/images/actions/add.png"), tr("Add Output"), content);
    deleteButton = flatButton(QStringLiteral(":/images/actions/remove.png"), tr("Delete Output"), content);
    templateButton = flatButton(QStringLiteral(":/images/actions/template.png"),
                                tr("Save current output settings as a template"), content);
    row->addWidget(outputList);
    row->addWidget(addButton);
    row->addWidget(deleteButton);
    row->addWidget(templateButton);
    row->addStretch();
    vbox->addLayout(row);
    // This signal is the normal way to a new current output. It does not fire when the row stays
    // the same or while updateOutputCombobox() blocks it, and code in those situations has to call
    // outputSelected() or updateOutput() itself.
    connect(outputList, qOverload<int>(&QComboBox::currentIndexChanged), this, &DockWidgetOutput::outputSelected);

    addMenu = new QMenu(this);
    // addOutput() serves this entry and the template entries alike; it tells them apart by looking
    // up the sending action in addTemplateTable, where this one is not entered.
    addWebAction = addMenu->addAction(tr("Web"), this, &DockWidgetOutput::addOutput);
    addMenu->addSeparator();
    addTemplateMenu = addMenu->addMenu(tr("Template"));
    templateMenu = new QMenu(this);
    templateMenu->addAction(tr("Save as New Template"), this, &DockWidgetOutput::saveOutputAsTemplate);
    templateMenu->addSeparator();
    replaceTemplateMenu = templateMenu->addMenu(tr("Replace Template"));
    deleteMenu = new QMenu(this);
    deleteMenu->addAction(tr("Delete Current Output"), this, &DockWidgetOutput::deleteOutput);
    deleteMenu->addSeparator();
    deleteTemplateMenu = deleteMenu->addMenu(tr("Delete Template"));
    // Menus open through the modal seam (which triggers the chosen entry), so tests answer them.
    auto popup = [this](QPushButton *button, QMenu *menu) {
        connect(button, &QPushButton::clicked, this,
                [button, menu] { ZvModalSeam::execMenu(menu, button->mapToGlobal(QPoint(0, button->height()))); });
    };
    popup(addButton, addMenu);
    popup(deleteButton, deleteMenu);
    popup(templateButton, templateMenu);
    // Needs the three template submenus created above, because it clears them before filling them.
    fillTemplatesMenus();

    vbox->addSpacing(5);
    separatorLine = new QFrame(content);
    separatorLine->setFrameShape(QFrame::HLine);
    separatorLine->setFixedHeight(15);
    vbox->addWidget(separatorLine);
    vbox->addSpacing(15);

    auto *grid = new QGridLayout;
    firstOutputHint = new QLabel(tr("Click + to add the first output!"), content);
    QFont hintFont = firstOutputHint->font();
    hintFont.setPointSize(13);
    hintFont.setWeight(QFont::Bold);
    firstOutputHint->setFont(hintFont);
    firstOutputHint->setWordWrap(true);
    grid->addWidget(firstOutputHint, 0, 0, 1, 2);

    folderLabel = new QLabel(tr("Output Folder:"), content);
    grid->addWidget(folderLabel, 1, 0);
    auto *folderRow = new QHBoxLayout;
    folderEdit = new ZvFileLabelEdit(QString(), content);
    folderEdit->folderMode = true;
    folderEdit->clearable = false;
    folderEdit->dialogCaption = tr("Output Folder");
    folderEdit->browseButton = new QPushButton(content);
    folderEdit->browseButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    folderEdit->browseButton->setText(QString());
    connect(folderEdit->browseButton, &QPushButton::clicked, folderEdit, &ZvFileLabelEdit::openFileDialog);
    eraseButton = new QPushButton(content);
    eraseButton->setIcon(QIcon(QStringLiteral(":/images/actions/trash.png")));
    eraseButton->setToolTip(tr("Erase Output Folder"));
    folderRow->addWidget(folderEdit);
    folderRow->addWidget(folderEdit->browseButton);
    folderRow->addWidget(eraseButton);
    folderRow->addStretch();
    grid->addLayout(folderRow, 1, 1);
    connect(folderEdit, &ZvFileLabelEdit::editingFinished, this, &DockWidgetOutput::outputFolderChanged);
    connect(eraseButton, &QPushButton::clicked, this, &DockWidgetOutput::eraseOutputFolder);

    skinLabel = new QLabel(tr("Skin:"), content);
    grid->addWidget(skinLabel, 2, 0);
    // The chooser is given the addresses of the dock's own maps, so that a skin configuration
    // edited there arrives in these members; outputEdited() then compares them with the stored
    // item. The members therefore have to outlive the chooser, which the destructor sees to.
    skinWidget = new OutputSkinChooser(project(), &m_skinConfiguration, &m_secondMap, &m_skinColorsConfiguration,
                                       m_currentOutput, false);
    grid->addWidget(skinWidget->skinFieldRow, 2, 1);
    grid->addWidget(skinWidget->skinButtonRow, 3, 1);
    connect(skinWidget, &OutputSkinChooser::outputSkinEdited, this, &DockWidgetOutput::outputEdited);
    if (const ZvObjectProjectSPtr p = project())
        connect(p.data(), &ZvObjectProject::outputSkinChanged, skinWidget, &OutputSkinChooser::outputSkinsChanged);
    grid->addItem(new QSpacerItem(15, 15, QSizePolicy::Minimum, QSizePolicy::Minimum), 4, 0);

    outputLabel = new QLabel(tr("Output:"), content);
    grid->addWidget(outputLabel, 5, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignTop);
    generateButton = iconButton(QStringLiteral(":/images/actions/gears.png"), 32,
                                tr("Generate Output.\nAlt-click or right-click \"Generate All Outputs\" to generate "
                                   "all outputs."),
                                content);
    openButton = iconButton(QStringLiteral(":/images/actions/display.png"), 32, tr("Open Output"), content);
    openButton->setMinimumWidth(openButton->minimumHeight());
    packageButton = iconButton(QStringLiteral(":/images/output_zvpkg.png"), 32, tr("Generate Zevrin Package"), content);
    uploadButton = iconButton(QStringLiteral(":/images/cloud_upload.png"), 32, tr("Upload to Cloud"), content);
    cloudStatusLabel = new ZvClickLabel(content);
    cloudStatusLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    buttons->addWidget(generateButton);
    buttons->addWidget(openButton);
    buttons->addWidget(packageButton);
    buttons->addWidget(uploadButton);
    buttons->addWidget(cloudStatusLabel);
    buttons->addStretch();
    grid->addLayout(buttons, 5, 1);
    grid->setRowMinimumHeight(5, 60);
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed), 6, 0);
    vbox->addLayout(grid);
    vbox->addStretch();

    // Many window managers take Alt+click for moving windows: the context menu offers the same.
    generateButton->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *generateMenu = new QMenu(this);
    generateAllAction =
        generateMenu->addAction(tr("Generate All Outputs"), this, &DockWidgetOutput::generateAllOutputs);
    connect(generateButton, &QWidget::customContextMenuRequested, this, [this, generateMenu](const QPoint &pos) {
        ZvModalSeam::execMenu(generateMenu, generateButton->mapToGlobal(pos));
    });
    connect(generateButton, &QPushButton::clicked, this, &DockWidgetOutput::generateOutput);
    connect(openButton, &QPushButton::clicked, this, &DockWidgetOutput::openOutput);
    connect(packageButton, &QPushButton::clicked, this, &DockWidgetOutput::generateZvpkg);
    connect(uploadButton, &QPushButton::clicked, this, &DockWidgetOutput::publish);
    connect(cloudStatusLabel, &QWidget::customContextMenuRequested, this, &DockWidgetOutput::showStatusContextMenu);

    QScrollArea *scroll = setScrolledContent(content);

    // One watcher serves two folders: the user's skin folder, added here for the life of the dock,
    // and the project's base folder, which basePathChanged() exchanges. It has to exist before
    // projectChanged() runs, because that call reaches basePathChanged().
    skinFolderWatcher = new QFileSystemWatcher(this);
    skinFolderWatcher->addPath(Skin::defaultSkinDirectory(false).absolutePath());
    projectChanged();
    connect(skinFolderWatcher, &QFileSystemWatcher::directoryChanged, skinWidget, &OutputSkinChooser::updateSkinsList);

    setFocusPolicy(Qt::StrongFocus);
    focusFilter = new FocusEventFilter(this);
    connect(focusFilter, &FocusEventFilter::signalFocusIn, this, &DockWidgetOutput::slotFocusIn);
    // Keyboard focus goes to the child that was clicked and not to the dock, so the filter is
    // installed on the children too. Focus arriving at one of them then makes the selected output
    // the active one through slotFocusIn().
    QList<QObject *> watched{ this,
                              scroll,
                              outputList,
                              skinWidget->skinFieldRow,
                              skinWidget->skinButtonRow,
                              skinWidget->skinComboBox,
                              skinWidget->editSkinButton,
                              skinWidget->openButton,
                              skinWidget->configureButton,
                              generateButton,
                              openButton,
                              packageButton };
    // Only an editable combo box has a line edit, and that line edit takes the focus in place of
    // the box; without its own filter a click into the skin name would go unnoticed.
    if (skinWidget->skinComboBox->lineEdit())
        watched << skinWidget->skinComboBox->lineEdit();
    for (QObject *object : std::as_const(watched))
        if (object)
            object->installEventFilter(focusFilter);
}

// The dock width at which the content fits without sideways scrolling. For example, with a content
// minimum of 350, a size hint below that, a frame of 1, a scroll bar of 16 and a dock 12 wider
// than its scroll area, the result is 350 + 2 + 16 + 12 = 380. Without a scroll area inside, the
// present width is returned.
int DockWidgetOutput::wholeWidth() const
{
    auto *scroll = qobject_cast<QScrollArea *>(widget());
    if (!scroll || !scroll->widget())
        return width();
    const QWidget *content = scroll->widget();
    // A vertical scroll bar is counted: a low window scrolls the content, and then the bar
    // takes its width from the view.
    const int inside = qMax(content->minimumWidth(), content->minimumSizeHint().width()) + 2 * scroll->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    // What the dock puts around its widget (frame, margins), as it is laid out now.
    const int around = qMax(0, width() - scroll->width());
    return inside + around;
}

// The chooser is deleted here, in the body, because the dock's members are still alive at this
// point. They are destroyed before the QObject base deletes its children, and the chooser was
// given pointers to some of them.
DockWidgetOutput::~DockWidgetOutput()
{
    delete skinFolderWatcher;
    delete skinWidget;
}

// Returns the pressed button as a number. Callers go on only when it equals Yes, so a box closed
// in another way counts as a refusal. The box is a local object with the dock as its parent and is
// gone when the call returns.
int DockWidgetOutput::ask(QMessageBox::Icon icon, const QString &title, const QString &text,
                          QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, this);
    box.setDefaultButton(defaultButton);
    return ZvModalSeam::exec(&box);
}

void DockWidgetOutput::warn(const QString &text)
{
    ask(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, QMessageBox::Ok);
}

// ---------------------------------------------------------------- list and current output

RdvConfigObjectOutputItem *DockWidgetOutput::selectedItem() const
{
    // The row's data is a position in the configuration's list, which can differ from the row
    // number because updateOutputCombobox() leaves out items of other kinds. With one such item
    // followed by two web outputs, rows 0 and 1 carry positions 1 and 2. The range check covers a
    // list that has become shorter since the rows were filled.
    const ZvObjectProjectSPtr p = project();
    if (!p || !p->config || !p->config->output || outputList->currentIndex() < 0)
        return nullptr;
    const qint64 position = outputList->currentData().toLongLong();
    const QList<RdvConfigObjectOutputItem *> &items = p->config->output->items;
    return position >= 0 && position < items.size() ? items.at(int(position)) : nullptr;
}

void DockWidgetOutput::updateOutputCombobox()
{
    // Clearing the box and adding the first row both change its current index, and each change
    // would run outputSelected() on a half-filled list. With the signal blocked, the first row
    // ends up current without anyone being told, so callers must bring m_currentOutput up to date
    // afterwards.
    const QSignalBlocker block(outputList);
    outputList->clear();
    const ZvObjectProjectSPtr p = project();
    if (p && p->config && p->config->output) {
        const QList<RdvConfigObjectOutputItem *> &items = p->config->output->items;
        const QString base = p->basePath(true);
        for (int i = 0; i < items.size(); ++i) {
            if (!qobject_cast<RdvConfigObjectOutputHtmlCss *>(items.at(i)))
                continue;
            QString folder = QFileInfo(items.at(i)->filename()).path();
            // An absolute folder is shown relative to the project when there is a base path to
            // relate it to; in an unsaved project the stored path is shown as it is.
            if (QDir::isAbsolutePath(folder) && !base.isEmpty())
                folder = p->getRelativeFilename(folder);
            outputList->addItem(QIcon(QStringLiteral(":/images/output_html5.png")), folder, QVariant(qint64(i)));
        }
    }
    outputList->setVisible(outputList->count() > 0);
}

// Changes the current output and the project's active one together, but neither the selected row
// nor the widgets. Callers that need these to follow also call finishAdding() or updateOutput().
void DockWidgetOutput::setCurrentOutput(RdvConfigObjectOutputItem *item, bool show)
{
    m_currentOutput = item;
    if (const ZvObjectProjectSPtr p = project())
        p->setActiveOutput(m_currentOutput, show);
}

void DockWidgetOutput::outputSelected()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    m_currentOutput = outputList->count() ? selectedItem() : nullptr;
    // The properties dock follows: another output's panel, or back to the project's tabs when
    // none is selected.
    p->setActiveOutput(m_currentOutput, false);
    updateOutput();
}

void DockWidgetOutput::slotFocusIn()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    // Read again from the row and not taken from the member, so that the item made active is the
    // one the list shows. The widgets are not refilled here, as gaining focus changes nothing in
    // them.
    m_currentOutput = outputList->count() ? selectedItem() : nullptr;
    p->setActiveOutput(m_currentOutput, true);
}

void DockWidgetOutput::projectChanged()
{
    // Stays set over the whole refill, so that signals from the skin chooser do not reach the
    // controller as edits of the new project. Both output pointers are cleared before the list is
    // rebuilt, and with no previous output updateOutput() refreshes the skin chooser in any case.
    m_filling = true;
    m_currentOutput = nullptr;
    m_previousOutput = nullptr;
    updateOutputCombobox();
    skinWidget->updateSkinsList();
    basePathChanged();
    m_filling = true;
    // Called directly because the rebuild above ran with the list's signal blocked; without this
    // the first output would be shown in the list but not be current.
    outputSelected();
    setZvloudOnlineStatus();
    m_filling = false;
}

void DockWidgetOutput::undoRedo()
{
    if (!project())
        return;
    // The row is remembered before the rebuild, which puts the selection back to the first row. If
    // the row is gone, the first one is taken: with row 2 of three selected, undoing the last
    // addition leaves two rows, 2 < 2 fails and the target is 0.
    const int index = outputList->currentIndex();
    updateOutputCombobox();
    const int target = index >= 0 && index < outputList->count() ? index : 0;
    if (outputList->currentIndex() != target)
        outputList->setCurrentIndex(target); // runs outputSelected()
    // Also needed when the row number did not change. An undo can put another item at the same
    // position, and then no signal tells the dock to drop the old one.
    setCurrentOutput(outputList->count() ? selectedItem() : nullptr, false);
    updateOutput();
}

// Shows the current output in the widgets, or only the hint when there is none. A current item
// that is not a web output is treated like none. It may be called at any time and repeatedly,
// since it reads the item and writes nothing back to it.
void DockWidgetOutput::updateOutput()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_currentOutput.data());
    const QList<QWidget *> outputWidgets{ deleteButton,
                                          templateButton,
                                          separatorLine,
                                          folderLabel,
                                          folderEdit,
                                          folderEdit->browseButton,
                                          eraseButton,
                                          skinLabel,
                                          skinWidget->skinFieldRow,
                                          skinWidget->skinButtonRow,
                                          outputLabel,
                                          generateButton,
                                          openButton,
                                          packageButton,
                                          uploadButton };
    for (QWidget *w : outputWidgets)
        w->setVisible(html != nullptr);
    firstOutputHint->setVisible(html == nullptr);
    if (!html) {
        cloudStatusLabel->hide();
        m_previousOutput = nullptr;
        return;
    }
    // Publishing needs the cloud client.
    uploadButton->setVisible(OutputPublishFlow::hasFactory());

    // The skin of the output shown before is read first, because the next steps overwrite
    // m_previousOutput. The chooser is refreshed only when there was no earlier output or its skin
    // differs, so switching between outputs with the same skin leaves it alone.
    auto *previous = qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_previousOutput.data());
    const QString previousSkin = previous ? previous->skinFile() : QString();
    const bool hadPrevious = previous != nullptr;
    m_previousOutput = m_currentOutput;
    // The earlier value is put back at the end and not simply false: projectChanged() calls this
    // function with the flag already set and still relies on it afterwards.
    const bool wasFilling = m_filling;
    m_filling = true;
    setZvloudOnlineStatus();

    // The file whose existence decides about the open button: the page if the output writes one,
    // otherwise the configuration file. An item without a stored "enabled" value counts as writing
    // its page, as the default of 1 says.
    QString target = p->expandFilename(html->filename(), true);
    if (html->html && html->html->readValueInteger("enabled", 1) != 0)
        target = p->expandFilename(html->html->filename(), true);
    openButton->setEnabled(!target.isEmpty() && QFileInfo::exists(target));

    folderEdit->setFile(QFileInfo(html->filename()).path());
    skinWidget->setSkinFile(html->skinFile());
    if (!hadPrevious || previousSkin != html->skinFile())
        skinWidget->outputSkinsChanged();
    // Loaded after the calls to the chooser, so that the maps end up with exactly what this output
    // stores. outputEdited() takes any difference between them and the item for a change made by
    // the user.
    m_skinConfiguration = html->skinConfiguration();
    m_skinColorsConfiguration = html->skinColorsConfiguration();
    m_filling = wasFilling;
}

// ---------------------------------------------------------------- adding and deleting

void DockWidgetOutput::addOutput()
{
    const ZvObjectProjectSPtr p = project();
    const QSharedPointer<ZvObjectProjectController> c = controller();
    if (!p || !c || !p->config || !p->config->output)
        return;
    // sender() is the menu entry that triggered the slot. A template entry leads to
    // addFromTemplate(), and everything below is for a plain new output only.
    auto *action = qobject_cast<QAction *>(sender());
    if (action && addTemplateTable.contains(action)) {
        addFromTemplate(addTemplateTable.value(action));
        return;
    }
    // The element is created by the configuration's own document, so that it already belongs to
    // the tree it is to be inserted into.
    QDomElement element = p->config->output->node.ownerDocument().createElement(QStringLiteral("htmlcss"));
    auto *item = new RdvConfigObjectOutputHtmlCss(element);
    addOutputInitValues(item);
    // A first output with buttons: the built-in skin, while the user's skin folder still has it.
    if (item->skinFile().isEmpty() && Skin::defaultSkinDirectory(false).exists(builtInSkin()))
        item->setSkinFile(builtInSkin());
    c->slotCreateOutput(item, element, tr("Create Web Output"));
    setCurrentOutput(item, true);
    if (item->html) {
        // With the setting on, the item's own value is kept but written out as 1 or 0: a missing
        // value becomes 1, and a stored 0 stays 0. With the setting off, the page is disabled
        // whatever the item held.
        if (readSetting("output/htmlenabled", true))
            item->html->writeValueInteger("enabled", item->html->readValueInteger("enabled", 1) ? 1 : 0);
        else
            item->html->writeValueInteger("enabled", 0);
    }
    nameNewOutput(item);

    finishAdding();
}

void DockWidgetOutput::finishAdding()
{
    const ZvObjectProjectSPtr p = project();
    if (!p || !p->config || !p->config->output)
        return;
    // Common end of both ways to add an output. The rebuilt list starts at its first row, so the
    // new item's position is looked up in the row data. An item missing from the configuration
    // gives position -1, which no row carries, and the selection then stays on the first row.
    p->setActiveOutput(m_currentOutput, false);
    updateOutputCombobox();
    const int position = p->config->output->items.indexOf(m_currentOutput.data());
    const int index = outputList->findData(QVariant(qint64(position)));
    if (index >= 0 && index != outputList->currentIndex())
        outputList->setCurrentIndex(index);
    // Called even if the row was changed just above: when the new output is the first and only
    // one, its row is already current and no signal comes.
    updateOutput();
}

void DockWidgetOutput::nameNewOutput(RdvConfigObjectOutputItem *item)
{
    const ZvObjectProjectSPtr p = project();
    const ZvObjectProjectSPtr built = m_project.toStrongRef();
    if (!p || !p->config || !p->config->output)
        return;
    // Finds a folder and file names that do not collide with the other outputs. The item itself
    // may already be in this list, so each comparison below skips it; otherwise it could clash
    // with its own name.
    const QList<RdvConfigObjectOutputItem *> &items = p->config->output->items;
    const QString configured =
        slashes(zvGeneralSetting(QStringLiteral("outputfolder"), QStringLiteral("output")).toString());
    const QString stem = zvGeneralSetting(QStringLiteral("outputfile"), QStringLiteral("object")).toString();

    QString folder = configured;
    // Without a base path the configured folder stays relative and cannot be looked up on disk.
    // The search for a free folder is then left out, and only the file names further down keep the
    // outputs apart.
    QString expanded = built && !built->basePath(true).isEmpty() ? expandedFilename(configured) : configured;
    if (QDir::isAbsolutePath(expanded)) {
        int n = 1;
        // Steps past folders that exist on disk, then past folders that other outputs claim but
        // may not have written yet. With "output" on disk and "output-1" claimed by another item,
        // the first loop stops at "output-1", the clash moves on to "output-2", and the next pass
        // accepts it. Both loops share n, so no suffix is tried twice.
        while (QFileInfo::exists(expanded))
            expanded = p->expandFilename(configured + QLatin1Char('-') + QString::number(n++), true);
        for (;;) {
            folder = p->getRelativeFilename(expanded);
            bool clash = false;
            for (RdvConfigObjectOutputItem *other : items) {
                if (other == item)
                    continue;
                const QString otherFolder = p->getRelativeFilename(ZvOutputPaths::folder(*p, *other));
                if (otherFolder == folder) {
                    expanded = p->expandFilename(configured + QLatin1Char('-') + QString::number(n++), true);
                    clash = true;
                }
            }
            if (!clash)
                break;
        }
    }
    // From here the folder is used as a prefix for file names. An empty one gets no slash, since
    // that would turn the names into paths from the root of the disk.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    // One counter serves both names. If another output already holds "object.xml" and "index.html"
    // in the same folder, the configuration becomes "object_1.xml" with k at 1, and the page then
    // counts on to "index_2.html". In a folder of its own an output gets no suffix at all.
    int k = 0;
    auto used = [&](const QString &name, bool page) {
        for (RdvConfigObjectOutputItem *other : items) {
            if (other == item)
                continue;
            if (page ? (other->html && other->html->filename() == name) : other->filename() == name)
                return true;
        }
        return false;
    };
    QString file = folder + stem + QStringLiteral(".xml");
    while (used(file, false))
        file = folder + stem + QLatin1Char('_') + QString::number(++k) + QStringLiteral(".xml");
    item->setFilename(file);

    QString page = folder + QStringLiteral("index.html");
    while (used(page, true)) {
        const QFileInfo info(page);
        page = info.dir().filePath(info.baseName() + QLatin1Char('_') + QString::number(++k) + QLatin1Char('.') +
                                   info.suffix());
    }
    if (item->html)
        item->html->setFilename(page);
}

void DockWidgetOutput::addOutputInitValues(RdvConfigObjectOutputItem *item)
{
    const ZvObjectProjectSPtr p = project();
    // An item that is not a player output gets none of the values below. The image format is set
    // before the check for a project, because it does not depend on one.
    auto *player = qobject_cast<RdvConfigObjectOutputPlayer *>(item);
    // A new output writes its untiled views as JPEG (a third of PNG's bytes for photographs);
    // an item read from a file keeps its stored value, or PNG without one.
    if (player)
        player->setImageFormat(1);
    if (!p || !player || !player->html)
        return;
    const QString kind = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item) ? QStringLiteral("html5") : QString();
    const QString path = HtmlTemplate::defaultDirectory(kind).absoluteFilePath(player->html->htmlTemplate());
    HtmlTemplate pageTemplate;
    // An unread template gives an empty form, whose values are none.
    (void)pageTemplate.load(path);
    try {
        // The form is built without a parent and never shown; it serves only to turn the template
        // into a set of starting values for this item. The unique_ptr deletes it at the end of the
        // block, also when reading the values throws.
        std::unique_ptr<HtmlTemplateForm> form(pageTemplate.createForm(nullptr, p, p->config.get(), item));
        if (form)
            player->html->setTemplateValues(form->formValues());
    } catch (...) {
        // A broken template leaves the values to the template's defaults at generation.
    }
}

void DockWidgetOutput::deleteOutput()
{
    // The removal is left to the controller, together with the text that describes the step.
    // Nothing in this function alters the list or the current output.
    const QSharedPointer<ZvObjectProjectController> c = controller();
    if (!c || !m_currentOutput)
        return;
    c->slotDeleteOutput(m_currentOutput, tr("Delete Web Output"));
}

RdvConfigObjectOutputItem *DockWidgetOutput::deepCopy(RdvConfigObjectOutputItem *item) const
{
    // The clone includes the whole subtree and hangs in no parent, so changing the copy leaves the
    // original and the configuration's tree untouched. The caller owns the new object until it
    // hands it on. The result is always a web output, which the cast in outputEdited() relies on.
    return new RdvConfigObjectOutputHtmlCss(item->node.cloneNode(true));
}

// ---------------------------------------------------------------- folder, erase, skin

QString DockWidgetOutput::expandedFilename(QString name) const
{
    const ZvObjectProjectSPtr p = m_project.toStrongRef();
    if (p && !p->basePath(true).isEmpty())
        return p->expandFilename(name, true);
    return name;
}

void DockWidgetOutput::basePathChanged()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    // Saved and restored as in updateOutput(), since projectChanged() calls this with the flag
    // set.
    const bool wasFilling = m_filling;
    m_filling = true;
    const QString base = p->basePath(true);
    folderEdit->baseFolder = base;
    // The old folder is taken out before the new one goes in; otherwise skins changing in a
    // project that has been closed would go on refreshing the list. A base path that is empty or
    // not a folder leaves only the user's skin folder watched.
    if (!m_watchedBasePath.isEmpty())
        skinFolderWatcher->removePath(m_watchedBasePath);
    m_watchedBasePath = base;
    if (!base.isEmpty() && QFileInfo(base).isDir())
        skinFolderWatcher->addPath(base);
    m_filling = wasFilling;
}

void DockWidgetOutput::outputFolderChanged()
{
    const ZvObjectProjectSPtr p = project();
    const QSharedPointer<ZvObjectProjectController> c = controller();
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_currentOutput.data());
    if (!p || !c || !html)
        return;
    // Backslashes are turned into slashes before anything is compared or stored. The field is
    // rewritten only if that made a difference, so the user sees the path that will be kept.
    const QString typed = slashes(folderEdit->text());
    if (typed != folderEdit->text())
        folderEdit->setFile(typed);
    // Cleaned like the current folder below, so that a trailing slash or a "." in the typed path
    // does not count as a new folder.
    const QString newFolder = QDir::cleanPath(ZvOutputPaths::expandFolder(*p, typed));
    const QString currentFile = ZvOutputPaths::configurationFile(*p, *html);

    const QDir target(newFolder);
    if (target.exists() && !target.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        if (ask(QMessageBox::Warning, tr("Warning"), tr("The output folder you selected is not empty!\nUse it anyway?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes) {
            // On refusal the field gets the folder of the unchanged item back, written relative to
            // the project if it has a base path. Without this it would show a folder that the
            // output does not use.
            const QString folder = ZvOutputPaths::folder(*p, *html);
            folderEdit->setFile(p->basePath(true).isEmpty() ? folder : p->getRelativeFilename(folder));
            return;
        }
    }
    const QString currentFolder = QDir::cleanPath(ZvOutputPaths::folder(*p, *html));
    if (currentFolder == newFolder)
        return;

    // Only the folder changes, the file names stay. A configuration at /p/output/object.xml in
    // project /p moved to /p/web becomes "web/object.xml", and the page moves in the same way. For
    // an item without a page part the page path is empty, and the name made from it is not used.
    const QString pageFile = html->html ? ZvOutputPaths::pageFile(*p, *html) : QString();
    const QString newOutput = p->getRelativeFilename(QDir(newFolder).filePath(QFileInfo(currentFile).fileName()));
    const QString newPage = p->getRelativeFilename(QDir(newFolder).filePath(QFileInfo(pageFile).fileName()));
    c->slotBeginUndoMacro(tr("Modify Web Output"));
    auto *copy = deepCopy(html);
    if (copy->html)
        copy->html->setFilename(newPage);
    copy->setFilename(newOutput);
    // The copy becomes current before the controller exchanges the items, so whatever that call
    // sets off in the dock already finds the new item and not the one being replaced.
    setCurrentOutput(copy, true);
    c->slotModifyOutput(html, copy, OutputFilenames, tr("Modify Web Output"));
    c->slotEndUndoMacro();
}

void DockWidgetOutput::eraseOutputFolder()
{
    const ZvObjectProjectSPtr p = project();
    if (!p || p->basePath(true).isEmpty())
        return;
    // Works on the text in the field, which need not be the stored folder. The target is resolved
    // once, and the same result is then shown in the questions and passed to the erasing, so the
    // user confirms exactly the folder that is emptied.
    const ZvResult<QString> folder = ZvOutputErase::target(*p, folderEdit->text());
    if (!folder) {
        warn(folder.error());
        return;
    }
    if (ask(QMessageBox::Warning, tr("Warning"),
            tr("Do you really want to erase the output folders content, including all subdirectories?\n%1")
                .arg(QDir::toNativeSeparators(*folder)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // A folder outside the project takes a second confirmation. As in the first question, No is
    // the default button, so pressing Enter twice erases nothing.
    if (ZvOutputErase::outsideProject(*p, *folder) &&
        ask(QMessageBox::Warning, tr("Warning"),
            tr("The folder %1 lies outside the project folder.\nDo you really want to erase its content?")
                .arg(QDir::toNativeSeparators(*folder)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (const ZvResult<> erased = ZvOutputErase::eraseContent(*folder); !erased) {
        warn(erased.error());
        return;
    }
    // The page may have been among the erased files; the open button has to be checked against the
    // disk again.
    updateOutput();
}

void DockWidgetOutput::outputEdited()
{
    const ZvObjectProjectSPtr p = project();
    const QSharedPointer<ZvObjectProjectController> c = controller();
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_currentOutput.data());
    // Signals that come while the dock fills its own widgets end here. Without the flag, merely
    // selecting another output would create a change step for it.
    if (!p || !c || m_filling || !html)
        return;
    // Held by a unique_ptr, because the function may still return below without having found a
    // difference, and the copy is then freed.
    std::unique_ptr<RdvConfigObjectOutputHtmlCss> copy(static_cast<RdvConfigObjectOutputHtmlCss *>(deepCopy(html)));
    ObjectOutputProperty code = OutputNone;
    const QString chosen = slashes(skinWidget->skinFile());
    // Both sides are compared with forward slashes, so "skins\a.zvsk" stored and "skins/a.zvsk"
    // chosen are the same skin and cause no step.
    if (chosen != slashes(html->skinFile())) {
        copy->setSkinFile(chosen);
        code = OutputSkinFile;
    }
    if (m_skinConfiguration != html->skinConfiguration() ||
        m_skinColorsConfiguration != html->skinColorsConfiguration()) {
        copy->setSkinConfiguration(m_skinConfiguration);
        copy->setSkinColorsConfiguration(m_skinColorsConfiguration);
        // If skin and configuration have both changed, the copy carries both changes but the step
        // is reported under this code, as the later assignment wins.
        code = OutputSkinConfiguration;
    }
    if (code == OutputNone)
        return;
    // Ownership leaves the unique_ptr here: the raw pointer goes to the controller with the old
    // item, and this function must not delete it any more.
    RdvConfigObjectOutputHtmlCss *item = copy.release();
    setCurrentOutput(item, true);
    c->slotModifyOutput(html, item, code, tr("Modify Web Output"));
}

// ---------------------------------------------------------------- generate, package, open

void DockWidgetOutput::generateOutput()
{
    if (zvHeldModifiers() & Qt::AltModifier) {
        generateAllOutputs();
        return;
    }
    // An empty package name stands for a normal output into its folder; generateZvpkg() passes a
    // file name to the same function.
    generateCurrentOutput(QString(), readSetting("output/openaftercreate", true));
}

void DockWidgetOutput::generateAllOutputs()
{
    const int remembered = outputList->currentIndex();
    // The row count is read anew in each round, because events run during an export and the list
    // can change. An output that fails does not stop the others, while the end of the application,
    // noted in m_ending, does.
    for (int i = 0; i < outputList->count() && !m_ending; ++i) {
        // generateCurrentOutput() works on m_currentOutput, so each row has to be made current
        // first. Setting the row that is already selected sends no signal, and outputSelected() is
        // then called by hand.
        if (outputList->currentIndex() != i)
            outputList->setCurrentIndex(i);
        else
            outputSelected();
        generateCurrentOutput(QString(), true);
    }
    if (remembered >= 0 && remembered < outputList->count())
        outputList->setCurrentIndex(remembered);
}

bool DockWidgetOutput::confirmOutsideProject(const QStringList &files)
{
    const ZvObjectProjectSPtr p = project();
    const QString base = p ? p->basePath(true) : QString();
    // Without a base path there is no inside or outside, so nothing is asked.
    if (base.isEmpty())
        return true;
    const QString projectFolder = canonicalOrClean(base);
    QStringList outside;
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        // Tests the file's folder and not the file, which may not exist before the first run. With
        // the project in /p, a file in /p/output passes and one in /q/output is listed. All such
        // files appear in one question, not one question each.
        const QString folder = canonicalOrClean(QFileInfo(file).absolutePath());
        if (!isInsideOrEqual(folder, projectFolder))
            outside << QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    }
    if (outside.isEmpty())
        return true;
    return ask(QMessageBox::Warning, tr("Create Output"),
               tr("This output writes outside the project folder:\n%1\nDo you want to continue?")
                   .arg(outside.join(QLatin1Char('\n'))),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Returns true only if the export ran and reported no error; a refused question, a missing project
// and a run already going on all give false. publish() depends on this to upload nothing after a
// failed or declined run.
bool DockWidgetOutput::generateCurrentOutput(QString packageFile, bool openAfterCreate)
{
    ZvObjectProjectSPtr p = project();
    if (m_generating || m_ending || !p || !m_currentOutput || m_currentOutput->filename().isEmpty() || p->isEmpty())
        return false;
    if (readSetting("output/forceprojectfile", true) && p->projectFilename().isEmpty()) {
        ZvMessageBox::showMessage(
            tr("The project must be saved before exporting the first file.\nThe project directory "
               "is used as the base for all exported files."),
            QStringLiteral("projectsaved"));
        // Starts as "not saved", so a main window whose method could not be called counts the same
        // as a cancelled dialog; only a returned 0 goes on. The method is called by its name,
        // which spares the dock from knowing the window's class.
        int saved = 1;
        if (!m_mainWindow ||
            !QMetaObject::invokeMethod(m_mainWindow, "saveAsFile", Qt::DirectConnection, Q_RETURN_ARG(int, saved)) ||
            saved != 0)
            return false;
        // Read again because dialogs have run events in the meantime, and the project or the
        // current output may no longer be the one from the start of the function.
        p = project();
        if (!p || !m_currentOutput)
            return false;
    }
    RdvConfigObjectOutputItem *item = m_currentOutput;
    const QString outputFile = ZvOutputPaths::configurationFile(*p, *item);
    QStringList written{ outputFile };
    // A package writes to the file the user has just picked in the save dialog, so neither the
    // question about folders outside the project nor the one about overwriting is asked for it.
    if (!packageFile.isEmpty())
        written = QStringList();
    else if (item->html && item->html->enabled())
        written << ZvOutputPaths::pageFile(*p, *item);
    if (!confirmOutsideProject(written))
        return false;
    if (packageFile.isEmpty() && readSetting("output/confirmoverwrite", true) && QFileInfo::exists(outputFile)) {
        if (ask(QMessageBox::Question, tr("Create Output"),
                tr("This will recreate and overwrite the file '%1'! Do you want to continue?")
                    .arg(QFileInfo(outputFile).fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return false;
    }

    // The export runs an event loop in which the dock itself can be deleted. The guarded pointer
    // turns null in that case, and the function then leaves without touching a member.
    QPointer<DockWidgetOutput> self(this);
    const bool succeeded = runExport(p, item, packageFile);
    if (!self)
        return false;
    if (!packageFile.isEmpty()) {
        // A failed run keeps an older package; showing it would pass it off as the new one.
        if (succeeded && QFileInfo::exists(packageFile))
            showInFinder(this, packageFile);
    } else if (succeeded && openAfterCreate) {
        openOutput();
    }
    // The page may exist only since this run, and the open button becomes enabled by looking at
    // the disk again. A failed run refreshes too, since it can have written part of the files.
    updateOutput();
    return succeeded;
}

bool DockWidgetOutput::runExport(ZvObjectProjectSPtr p, RdvConfigObjectOutputItem *item, const QString &packageFile)
{
    ZvProgressDialog dialog(m_mainWindow ? m_mainWindow : this);
    dialog.setCollectErrors(true);
    // The rows of the dialog, for the export's nested progress.
    QList<QSharedPointer<ZvProgress>> rows;
    // Follows the chain of nested progress rows from the top one until it ends or four rows are
    // taken. Event processing is switched off for each row, as the loop below already handles the
    // events on the GUI thread.
    for (QSharedPointer<ZvProgress> row = dialog.getProgress(); row && rows.size() < 4; row = row->getSubProgress()) {
        row->setProcessEvents(false);
        rows << row;
    }
    ZvExportJob job(rows);

    // The export runs on the job pool while the window-modal dialog keeps the window from edits;
    // the GUI thread goes on painting and hands Cancel over.
    QTimer cancelWatch;
    // The lambda refers to the local dialog and job. The timer is declared after both and is
    // therefore destroyed before them, so it cannot fire into objects that are gone. It asks for
    // the cancel state every 20 milliseconds.
    connect(&cancelWatch, &QTimer::timeout, this, [&dialog, &job] {
        if (const QSharedPointer<ZvProgress> row = dialog.getProgress(); row && row->canceled())
            job.cancel();
    });
    cancelWatch.start(20);
    QEventLoop loop;
    connect(&job, &ZvExportJob::finished, &loop, &QEventLoop::quit);
    m_generating = true;
    job.start(p, item, packageFile);
    // A job that is finished at this point has already sent its quit, which a loop not yet running
    // does not remember; entering the loop then would wait for a signal that does not come again.
    if (!job.isFinished())
        loop.exec();
    cancelWatch.stop();
    // The loop ended before the export: the application ends (a signal, the session's end). The
    // export stops as at Cancel (the end cancelled it already), keeping what it finished, and
    // nothing more is shown or run.
    const bool ending = !job.isFinished();
    if (ending) {
        job.cancel();
        m_ending = true;
    }
    const ZvObjectExport::Outcome outcome = job.outcome();
    m_generating = false;
    if (ending)
        return false;
    // Errors are passed to the dialog only now, with the job finished, so that they are shown
    // together. The dialog stays open until they have been shown.
    for (const QString &error : job.reportedErrors())
        dialog.getProgress()->reportError(error);
    const bool reported = dialog.showCollectedErrors();
    dialog.close();
    // What the output lacks without failing (a medium a skin names that is missing).
    if (!outcome.warnings.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Create Output"), tr("The output was written with these warnings:"),
                        QMessageBox::Ok, m_mainWindow ? m_mainWindow : this);
        box.setInformativeText(outcome.warnings.join(QLatin1Char('\n')));
        ZvModalSeam::exec(&box);
    }
    // Both conditions are needed: an export can return a good result and still have reported
    // errors, which counts as a failure. Warnings do not count, so an output written with warnings
    // is still opened or uploaded.
    return outcome.result && !reported;
}

void DockWidgetOutput::generateZvpkg()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    // Proposes the project's folder, or the user's documents folder for a project that has not
    // been saved. An empty choice means the file dialog was cancelled.
    QString folder = p->projectFilename().isEmpty()
                         ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                         : QFileInfo(p->projectFilename()).absolutePath();
    const QString proposed = QDir(folder).filePath(p->projectName(false) + QStringLiteral(".zvpkg"));
    const QString chosen =
        ZvFilePath::chooseFile(this, tr("Save Zevrin Package File"), proposed, tr("Zevrin Package (*.zvpkg)"), false);
    if (!chosen.isEmpty())
        generateCurrentOutput(chosen, true);
}

void DockWidgetOutput::pageNotShown(const QString &reason, const QString &page, const QString &advice)
{
    // As the help links say it: the reason, the address to open by hand, what to do.
    QMessageBox box(QMessageBox::Warning, tr("Web Browser"),
                    QStringLiteral("%1\n%2\n\n%3").arg(reason, QUrl::fromLocalFile(page).toDisplayString(), advice),
                    QMessageBox::Ok, m_mainWindow ? m_mainWindow : this);
    // Lets the user mark and copy the address, which is the point of showing it when the browser
    // could not be opened from here.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    ZvModalSeam::exec(&box);
}

void DockWidgetOutput::openOutput()
{
    const ZvObjectProjectSPtr p = project();
    if (!p || !m_mainWindow || !m_currentOutput || m_currentOutput->filename().isEmpty())
        return;
    RdvConfigObjectOutputItem *item = m_currentOutput;
    const bool serve = readSetting("webserver/enabled", true);
    // An output that writes no page has nothing to show, so the function leaves without a message.
    if (!item->html || item->html->readValueInteger("enabled", 1) == 0)
        return;
    const QString page = QFileInfo(ZvOutputPaths::pageFile(*p, *item)).absoluteFilePath();
    // A package is not a page for the browser; its place in the file manager is shown. This comes
    // before the existence check and the web server, which concern pages only.
    if (QFileInfo(page).suffix().toLower() == QLatin1String("zvpkg")) {
        showInFinder(this, page);
        return;
    }
    QWidget *parent = m_mainWindow;
    if (!QFileInfo::exists(page)) {
        pageNotShown(tr("This page has not been written yet:"), page, tr("Generate the output first."));
        return;
    }
    if (serve) {
        ZvWebServerDialog *server = zvWebServerWindow();
        if (!server) {
            pageNotShown(tr("This page cannot be shown: the local web server is not running."), page,
                         tr("Check the web server settings (port and whether it may start)."));
            return;
        }
        // Serve the common folder of page and configuration only inside the project; never the
        // whole disk or the home folder.
        const QString pageFolder = canonicalOrClean(QFileInfo(page).absolutePath());
        const QString projectFolder = p->basePath(true).isEmpty() ? QString() : canonicalOrClean(p->basePath(true));
        QString served = commonParent(QDir(pageFolder), QDir(canonicalOrClean(ZvOutputPaths::folder(*p, *item))));
        served = served.isEmpty() ? QString() : canonicalOrClean(served);
        // With the page in /p/output and the configuration in /p/output/xml, /p/output is served.
        // If the configuration lies in another tree, the common folder would reach beyond the
        // project, and only the page's own folder is served.
        if (served.isEmpty() || !isInsideOrEqual(served, projectFolder))
            served = pageFolder;
        // Tested after the fallback, so it also covers a page that lies directly in the home
        // folder or at the root of a disk.
        if (QDir(served).isRoot() || served == canonicalOrClean(QDir::homePath())) {
            pageNotShown(tr("This page cannot be shown: the local web server would have to serve %1, and it never "
                            "serves the whole disk or the home folder.")
                             .arg(QDir::toNativeSeparators(served)),
                         page, tr("Give the output a folder of its own, inside the project's folder."));
            return;
        }
        // The server answers with the path part under which it offers the folder. The address is
        // built from it, so it has to be fetched anew each time a page is opened; an empty answer
        // means the folder was not taken.
        const QString prefix = server->setBasePath(served);
        if (prefix.isEmpty()) {
            pageNotShown(tr("This page cannot be shown: the local web server did not take its folder."), page,
                         tr("Check the web server settings (port and whether it may start)."));
            return;
        }
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(server->port());
        // The page has to go through the same path conversion as the served folder. If only one of
        // them had its links resolved, the relative path could begin with "..", which leads out of
        // the served folder. With prefix "abc", folder /p/output and page /p/output/index.html,
        // the path is /abc/index.html.
        url.setPath(QLatin1Char('/') + prefix + QLatin1Char('/') +
                    QDir(served).relativeFilePath(canonicalOrClean(page)));
        ZvApplication::openUrlInBrowser(url, parent);
        return;
    }
    const QFileInfo info(page);
    const QString suffix = info.suffix().toLower();
    // Without the server, only html and htm files are handed to the browser as local files; a
    // folder or another kind of file is shown in the file manager.
    if (info.isDir() || (suffix != QLatin1String("html") && suffix != QLatin1String("htm")))
        showInFinder(this, page);
    else
        ZvApplication::openUrlInBrowser(QUrl::fromLocalFile(page), parent);
}

// ---------------------------------------------------------------- cloud

void DockWidgetOutput::publish()
{
    const ZvObjectProjectSPtr p = m_project.toStrongRef();
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_currentOutput.data());
    if (!p || !html)
        return;
    // The output is generated anew before each upload, without opening it, so that what goes up
    // matches the present settings. A false result ends the upload as well.
    if (!generateCurrentOutput(QString(), false))
        return;
    // A reference to the one remembered flow, so the assignments below change what the next click
    // finds. A flow for the same output whose dialog still exists is brought to the front instead
    // of starting a second upload.
    QPointer<OutputPublishFlow> &flow = OutputPublishFlow::remembered();
    if (flow) {
        if (flow->item() == html && flow->dialog()) {
            flow->dialog()->show();
            flow->dialog()->raise();
            return;
        }
        flow = nullptr; // forgotten, not stopped; this click starts its own
    }
    flow = OutputPublishFlow::create(controller(), this);
    // create() can give no flow, and the click then ends without an upload.
    if (flow)
        flow->publish(html);
}

void DockWidgetOutput::setZvloudOnlineStatus()
{
    const ZvObjectProjectSPtr p = m_project.toStrongRef();
    if (!p || !qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_currentOutput.data())) {
        cloudStatusLabel->hide();
        return;
    }
    // Judged only by whether the project has a cloud id; no request is made. The result is also
    // set as a property of the label, where it can be read without comparing pictures.
    const bool uploaded = !p->zvloudId().isEmpty();
    cloudStatusLabel->setPixmap(
        zvHiDPIPixmap(cloudStatusLabel,
                      uploaded ? QStringLiteral(":/images/connect_on.png") : QStringLiteral(":/images/connect_off.png"),
                      QSize(34, 34), true));
    cloudStatusLabel->setToolTip(uploaded ? tr("This project has been uploaded.")
                                          : tr("This project has not been uploaded yet!"));
    cloudStatusLabel->setProperty("uploaded", uploaded);
    cloudStatusLabel->show();
}

void DockWidgetOutput::showStatusContextMenu(const QPoint &pos)
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    // Both entries work on an existing link to the cloud, so without an id they are greyed out.
    // The value is tested once more after the menu, so the choice of a greyed entry has no effect
    // either.
    const bool linked = !p->zvloudId().isEmpty();
    QMenu menu(this);
    QAction *disconnect = menu.addAction(tr("Disconnect from Zevrin Cloud"));
    QAction *account = menu.addAction(tr("Select Zevrin Cloud Account"));
    disconnect->setEnabled(linked);
    account->setEnabled(linked);
    QAction *chosen = ZvModalSeam::execMenu(&menu, cloudStatusLabel->mapToGlobal(pos));
    if (chosen == disconnect && linked) {
        // Two empty strings clear the link. The slot is called by name and directly, so it has run
        // when the menu function returns.
        if (const QSharedPointer<ZvObjectProjectController> c = controller())
            QMetaObject::invokeMethod(c.data(), "slotSetZvloudId", Qt::DirectConnection, Q_ARG(QString, QString()),
                                      Q_ARG(QString, QString()));
    }
    // The project's account becomes the current one while the cloud client exists.
    if (chosen == account && linked) {
        // Nothing happens when the cloud client is absent or does not know the project's account;
        // the current account then stays as it is.
        if (const auto api = zvapi)
            if (const ZvloudAccountSPtr found = api->findAccount(p->zvloudAccountId()))
                api->setCurrentAccount(found);
    }
}

// ---------------------------------------------------------------- output templates

void DockWidgetOutput::fillTemplatesMenus()
{
    // Menus and tables are emptied together: clear() deletes the menu's own actions, and the
    // tables use those actions as keys, so a table left filled would hold pointers to deleted
    // objects.
    addTemplateMenu->clear();
    replaceTemplateMenu->clear();
    deleteTemplateMenu->clear();
    addTemplateTable.clear();
    replaceTemplateTable.clear();
    deleteTemplateTable.clear();
    if (!zvApp)
        return;
    for (const QString &name : templates().names())
        addTemplateEntries(name);
}

void DockWidgetOutput::addTemplateEntries(const QString &name)
{
    // Each template has three entries, one for each menu, and each is mapped to the name because
    // the slots receive only the sending action. The name is not checked for an existing entry
    // here; saveOutputAsTemplate() therefore calls this only for a new template.
    addTemplateTable.insert(addTemplateMenu->addAction(name, this, &DockWidgetOutput::addOutput), name);
    replaceTemplateTable.insert(replaceTemplateMenu->addAction(name, this, &DockWidgetOutput::overwriteTemplate), name);
    deleteTemplateTable.insert(deleteTemplateMenu->addAction(name, this, &DockWidgetOutput::deleteTemplate), name);
}

ZvOutputTemplates DockWidgetOutput::templates() const
{
    // Made anew for each use, so it goes by the application's present template folder. Without the
    // application object it would point at the current directory, which is why the slots that use
    // it test zvApp first.
    return ZvOutputTemplates(zvApp ? zvApp->defaultOutputTemplateDirectory() : QDir());
}

bool DockWidgetOutput::writeTemplate(const QString &name, bool replacing)
{
    if (!m_currentOutput)
        return false;
    // Saves the node of the current output with its settings. A failure is shown here, so callers
    // only need the return value to stop.
    if (const ZvResult<> saved = templates().save(name, m_currentOutput->node, replacing); !saved) {
        warn(saved.error());
        return false;
    }
    return true;
}

void DockWidgetOutput::saveOutputAsTemplate()
{
    if (!m_currentOutput || !zvApp)
        return;
    QString name = m_lastTemplateName;
    // Asks until the name is valid or the dialog is cancelled. The rejected text is put into the
    // next dialog, so the user can correct it and need not type it again.
    for (;;) {
        QInputDialog input(this);
        input.setWindowTitle(tr("Template Name"));
        input.setLabelText(tr("Template Name:"));
        input.setTextValue(name);
        if (ZvModalSeam::exec(&input) != QDialog::Accepted)
            return;
        name = input.textValue();
        if (ZvOutputTemplates::validName(name))
            break;
        warn(tr("The template name you entered is invalid.\nYou may only use characters 'A-Z', 'a-z', '0-9' and '_'!"));
    }
    // Kept for the next call even if the replacement is refused or the save fails, as the name
    // itself was valid.
    m_lastTemplateName = name;
    // Looked up before writing, since afterwards the template exists in any case. The value
    // decides about the question and, at the end, about new menu entries: a replaced template
    // already has its three.
    const bool exists = templates().contains(name);
    if (exists && ask(QMessageBox::Warning, tr("Warning"),
                      tr("A template with the given name already exists in your templates folder. \nDo you want to "
                         "replace it?"),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return;
    if (!writeTemplate(name, false))
        return;
    if (!exists)
        addTemplateEntries(name);
}

void DockWidgetOutput::overwriteTemplate()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !replaceTemplateTable.contains(action) || !zvApp)
        return;
    writeTemplate(replaceTemplateTable.value(action), true);
}

void DockWidgetOutput::deleteTemplate()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !deleteTemplateTable.contains(action) || !zvApp)
        return;
    const QString name = deleteTemplateTable.value(action);
    if (ask(QMessageBox::Question, tr("Delete Template"), tr("Delete template %1?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return;
    // The template is removed from its folder before the menus change, so a failure leaves the
    // entries in place for a template that still exists.
    if (const ZvResult<> removed = templates().remove(name); !removed) {
        warn(removed.error());
        return;
    }
    // The other two menus hold actions of their own for this name, which have to be found through
    // their tables. The action leaves the table before it is deleted, so that no key outlives its
    // object.
    auto removeFirst = [&name](QMenu *menu, QMap<QAction *, QString> &table) {
        const QList<QAction *> actions = menu->actions();
        for (QAction *entry : actions) {
            if (table.value(entry) == name) {
                table.remove(entry);
                menu->removeAction(entry);
                entry->deleteLater();
                return;
            }
        }
    };
    removeFirst(addTemplateMenu, addTemplateTable);
    removeFirst(replaceTemplateMenu, replaceTemplateTable);
    deleteTemplateTable.remove(action);
    deleteTemplateMenu->removeAction(action);
    // Deleted later and not at once, because this action is the sender of the running slot and its
    // signal has not returned yet.
    action->deleteLater();
}

void DockWidgetOutput::addFromTemplate(const QString &name)
{
    const ZvObjectProjectSPtr p = project();
    const QSharedPointer<ZvObjectProjectController> c = controller();
    if (!p || !c || !zvApp || !p->config || !p->config->output)
        return;
    // A QDomDocument copy refers to the same tree, so the element loaded with it belongs to the
    // project's configuration document, as in addOutput().
    QDomDocument document = p->config->output->node.ownerDocument();
    const ZvResult<QDomElement> loaded = templates().load(name, document);
    // A template that cannot be read ends the slot with its reason, before any item has been
    // created.
    if (!loaded) {
        warn(loaded.error());
        return;
    }
    QDomNode element = *loaded;
    auto *item = new RdvConfigObjectOutputHtmlCss(element);
    c->slotCreateOutput(item, element, tr("Create Web Output"));
    setCurrentOutput(item, true);

    finishAdding();
}
