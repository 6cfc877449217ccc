/*
 * Shows the keyboard shortcuts by category and lets the user edit, reset, export and import them.
 * The selected category decides what the shortcut table lists; its cells carry a copy of the text
 * and the shortcut's id, and actions look the item up again by that id in the application's
 * registry. A double click puts an editor into the cell, and shortcutEdited checks the outcome and
 * stores it or warns. Export and import pass through the general setting that holds the shortcuts
 * as a map. Without a registry the page stays empty and its actions do nothing.
 */
#include "app/shortcuts/shortcutssettingswidget.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/shortcutsinglekeyedit.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "commonwidgets/zvmodalseam.h"
#include "system/zvgeneralsettings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Names the general setting, while fileKey names the entry in an exported INI file. The texts are
// equal but address different stores; changing one would cut the page off from settings or files
// written before.
const QString storedKey = QStringLiteral("shortcuts");
const QString fileKey = QStringLiteral("shortcuts");

// The file chooser of export and import; empty when cancelled.
QString chooseIniFile(QWidget *parent, const QString &caption, bool save)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, caption, documents, ShortcutsSettingsWidget::tr("INI File (*.ini)"));
    // The options go in before the other properties, since they can decide whether a native dialog
    // is used. Without an application object the defaults apply.
    dialog.setOptions(zvApp ? zvApp->getFileDlgOptions() : QFileDialog::Options());
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(QDir(documents).filePath(QStringLiteral("shortcuts.ini")));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Tells whether the user typed the gesture for "no shortcut". Delete alone counts; Ctrl+Delete has
// a modifier and "Del, Del" has a count of 2, so both are ordinary sequences. The count is tested
// first because an empty sequence has no element 0 to read.
bool isBackspaceOrDelete(const QKeySequence &sequence)
{
    if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::NoModifier)
        return false;
    return sequence[0].key() == Qt::Key_Backspace || sequence[0].key() == Qt::Key_Delete;
}

} // namespace

// The categories are read once, here; one that is registered later does not appear on an open
// page.
ShortcutsSettingsWidget::ShortcutsSettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *pageLayout = new QVBoxLayout(this);
    groupBox = new QGroupBox(tr("Keyboard Shortcuts"), this);
    pageLayout->addWidget(groupBox);
    auto *boxLayout = new QVBoxLayout(groupBox);

    auto *tableRow = new QHBoxLayout;
    categoryTable = new QTableWidget(groupBox);
    shortcutTable = new QTableWidget(groupBox);
    tableRow->addWidget(categoryTable);
    tableRow->addSpacing(10);
    tableRow->addWidget(shortcutTable);
    boxLayout->addLayout(tableRow);
    boxLayout->addSpacing(10);

    const QStringList categories = registry() ? registry()->categories : QStringList();
    categoryTable->setColumnCount(1);
    categoryTable->setRowCount(int(categories.size()));
    categoryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    categoryTable->setSelectionMode(QAbstractItemView::SingleSelection);
    categoryTable->setFixedWidth(180);
    categoryTable->setColumnWidth(0, 180);
    categoryTable->verticalHeader()->hide();
    categoryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    categoryTable->setHorizontalHeaderLabels({ QStringLiteral("Category") });
    for (int row = 0; row < categories.size(); ++row) {
        auto *item = new QTableWidgetItem(categories.at(row));
        // Read-only because updateShortcutsTable uses this very text to ask the registry for the
        // category's shortcuts.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        categoryTable->setItem(row, 0, item);
    }
    connect(categoryTable, &QTableWidget::currentCellChanged, this, &ShortcutsSettingsWidget::updateShortcutsTable);

    shortcutTable->setColumnCount(2);
    shortcutTable->setColumnWidth(0, 150);
    shortcutTable->horizontalHeader()->setStretchLastSection(true);
    shortcutTable->verticalHeader()->hide();
    shortcutTable->setHorizontalHeaderLabels({ tr("Description"), tr("Shortcut") });
    shortcutTable->setSelectionMode(QAbstractItemView::SingleSelection);
    shortcutTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(shortcutTable, &QWidget::customContextMenuRequested, this,
            &ShortcutsSettingsWidget::showShortcutsContextMenu);
    // The items are not flagged as editable, so the table opens no text editor of its own and the
    // double click is left to editShortcut.
    connect(shortcutTable, &QTableWidget::cellDoubleClicked, this, &ShortcutsSettingsWidget::editShortcut);
    connect(shortcutTable, &QTableWidget::currentCellChanged, this,
            &ShortcutsSettingsWidget::currentShortcutCellChanged);

    auto *buttonRow = new QHBoxLayout;
    saveButton = new QPushButton(tr("Save Shortcuts"), groupBox);
    loadButton = new QPushButton(tr("Load Shortcuts"), groupBox);
    restoreDefaultsButton = new QPushButton(tr("Restore Defaults"), groupBox);
    buttonRow->addWidget(saveButton);
    buttonRow->addWidget(loadButton);
    buttonRow->addStretch();
    buttonRow->addWidget(restoreDefaultsButton);
    boxLayout->addLayout(buttonRow);
    connect(saveButton, &QPushButton::clicked, this, &ShortcutsSettingsWidget::saveShortcuts);
    connect(loadButton, &QPushButton::clicked, this, &ShortcutsSettingsWidget::loadShortcuts);
    connect(restoreDefaultsButton, &QPushButton::clicked, this, &ShortcutsSettingsWidget::resetShortcuts);

    // Makes a cell current. With no current item updateShortcutsTable returns early and the
    // shortcut table would start out empty.
    if (categoryTable->rowCount() > 0)
        categoryTable->selectRow(0);
    updateShortcutsTable();
}

ShortcutsSettingsWidget::~ShortcutsSettingsWidget()
{
    // An open editor loses the focus while the page goes and would finish on a half-destroyed page.
    if (singleKeyEdit)
        singleKeyEdit->disconnect(this);
    if (keySequenceEdit)
        keySequenceEdit->disconnect(this);
}

// Can be null, so callers test it. It is asked anew each time instead of being kept in a member.
ZvGlobalShortcuts *ShortcutsSettingsWidget::registry() const { return zvApp ? zvApp->globalShortcuts() : nullptr; }

void ShortcutsSettingsWidget::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    ZvModalSeam::exec(&box);
}

// Rebuilds the rows from the registry. The cells hold copies, so this has to follow a change that
// was not also written into the cell, such as a reset or an import.
void ShortcutsSettingsWidget::updateShortcutsTable()
{
    const QTableWidgetItem *current = categoryTable->currentItem();
    ZvGlobalShortcuts *shortcuts = registry();
    if (!current || !shortcuts)
        return;
    const QList<ShortcutItem *> items = shortcuts->shortcutsPerCategory(current->text());
    // An open editor belongs to a shortcut that may no longer sit in its row.
    for (int row = 0; row < shortcutTable->rowCount(); ++row)
        removeEditor(row, 1);
    shortcutTable->clearContents();
    shortcutTable->setRowCount(int(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        const ShortcutItem *shortcut = items.at(row);
        auto *description = new QTableWidgetItem(shortcut->description);
        description->setFlags(Qt::ItemIsEnabled);
        const QString keyText = shortcut->singleKey ? ZvGlobalShortcuts::keyText(shortcut->key)
                                                    : shortcut->keySequence.toString(QKeySequence::NativeText);
        // Key 0 stands for no key and is shown as an empty cell.
        auto *key = new QTableWidgetItem(shortcut->singleKey && shortcut->key == 0 ? QString() : keyText);
        key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Both cells carry the id because the context menu can be opened on either column.
        description->setData(Qt::WhatsThisRole, shortcut->id);
        key->setData(Qt::WhatsThisRole, shortcut->id);
        shortcutTable->setItem(row, 0, description);
        shortcutTable->setItem(row, 1, key);
    }
}

void ShortcutsSettingsWidget::resetShortcuts()
{
    if (ZvGlobalShortcuts *shortcuts = registry())
        shortcuts->resetDefaults();
    updateShortcutsTable();
}

void ShortcutsSettingsWidget::saveShortcuts()
{
    ZvGlobalShortcuts *shortcuts = registry();
    if (!shortcuts)
        return;
    const QString fileName = chooseIniFile(this, tr("Save INI File"), true);
    if (fileName.isEmpty())
        return;
    // The map exported below is read back from the general setting, so the current shortcuts have
    // to be put there first; otherwise the file could get an older set.
    shortcuts->writeShortcutsToRegistry();
    const QVariantMap map = zvGeneralSetting(storedKey).toMap();
    QSettings file(fileName, QSettings::IniFormat);
    file.setValue(fileKey, map);
    // QSettings may delay writing. Only after sync does status tell whether the file was really
    // written.
    file.sync();
    if (file.status() != QSettings::NoError)
        warn(tr("The shortcuts could not be written to '%1'.").arg(QDir::toNativeSeparators(fileName)));
}

void ShortcutsSettingsWidget::loadShortcuts()
{
    ZvGlobalShortcuts *shortcuts = registry();
    if (!shortcuts)
        return;
    const QString fileName = chooseIniFile(this, tr("Load INI File"), false);
    if (fileName.isEmpty())
        return;
    // A file that says nothing about shortcuts must not wipe the user's keys.
    QFile probe(fileName);
    // Gives an unreadable file its own message; without this test it would be reported below as
    // one without shortcuts.
    if (!probe.open(QIODevice::ReadOnly)) {
        warn(tr("The file '%1' cannot be read.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    probe.close();
    const QSettings file(fileName, QSettings::IniFormat);
    const QVariant value = file.value(fileKey);
    // Only a map is accepted, the type saveShortcuts writes. A missing entry gives an invalid
    // value and fails the same test, before the stored setting is touched.
    if (file.status() != QSettings::NoError || value.metaType().id() != QMetaType::QVariantMap) {
        warn(tr("The file '%1' holds no keyboard shortcuts.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // The filtered values must be stored before the next call, which receives none of them as an
    // argument.
    zvSetGeneralSetting(storedKey, ZvGlobalShortcuts::acceptedValues(value.toMap()));
    shortcuts->updateShortcutsFromRegistry();
    updateShortcutsTable();
}

// Restoring is refused when another action now has the default. If an action moved from Ctrl+F to
// Ctrl+J and a second one took Ctrl+F, a reset of the first would put both on Ctrl+F; instead the
// user is told who holds it and nothing changes.
void ShortcutsSettingsWidget::resetShortcut(QString id)
{
    ZvGlobalShortcuts *shortcuts = registry();
    ShortcutItem *item = shortcuts ? shortcuts->shortcutItem(id) : nullptr;
    if (!item)
        return;
    ShortcutItem *other = nullptr;
    const bool taken = item->singleKey ? shortcuts->shortcutKeyTaken(item->defaultKey, item, &other)
                                       : shortcuts->shortcutKeySequenceTaken(item->defaultKeySequence, item, &other);
    if (taken && other) {
        warn(tr("The default shortcut is already taken by another action (%1/%2).")
                 .arg(other->category, other->description));
        return;
    }
    shortcuts->resetDefault(id);
    updateShortcutsTable();
}

void ShortcutsSettingsWidget::showShortcutsContextMenu(const QPoint &pos)
{
    ZvGlobalShortcuts *shortcuts = registry();
    const QTableWidgetItem *clicked = shortcutTable->itemAt(pos);
    if (!shortcuts || !clicked)
        return;
    // Copied out before the menu opens, because a refill of the table deletes the item that was
    // clicked.
    const QString id = clicked->data(Qt::WhatsThisRole).toString();
    const ShortcutItem *item = shortcuts->shortcutItem(id);
    if (!item)
        return;
    const int row = clicked->row();

    QMenu menu(this);
    QAction *removeAction = nullptr;
    // A single-key shortcut gets no such entry, in line with shortcutEdited, which refuses an
    // empty one.
    if (!item->singleKey && !item->keySequence.isEmpty())
        removeAction = menu.addAction(tr("Remove Shortcut"));
    QAction *restoreAction = menu.addAction(tr("Restore Default"));
    // The position counts from the viewport, below the header, but is mapped from the table's own
    // corner. With a header 24 pixels high, y 10 lies at 34 in the table, hence the added height.
    const QPoint at = shortcutTable->mapToGlobal(pos) + QPoint(0, shortcutTable->horizontalHeader()->height());
    QAction *chosen = menu.exec(at);
    // Beyond this point chosen is not null, so it cannot match a removeAction that was never
    // created.
    if (!chosen)
        return;
    if (chosen == restoreAction) {
        resetShortcut(id);
    } else if (chosen == removeAction) {
        // The table may have been refilled while the menu was open.
        QTableWidgetItem *cell = shortcutTable->item(row, 1);
        if (cell && cell->data(Qt::WhatsThisRole).toString() == id)
            removeKeySequence(cell, id);
    }
}

// An empty sequence is how "no shortcut" is stored. The cell is optional; the registry is updated
// either way.
void ShortcutsSettingsWidget::removeKeySequence(QTableWidgetItem *tableItem, QString id)
{
    if (tableItem)
        tableItem->setText(QString());
    if (ZvGlobalShortcuts *shortcuts = registry())
        shortcuts->modifyShortcutKeySequence(id, QKeySequence());
}

void ShortcutsSettingsWidget::editShortcut(int row, int column)
{
    ZvGlobalShortcuts *shortcuts = registry();
    const QTableWidgetItem *cell = shortcutTable->item(row, column);
    // Only the key column can be edited; a double click on a description ends here.
    if (column != 1 || !shortcuts || !cell)
        return;
    const ShortcutItem *item = shortcuts->shortcutItem(cell->data(Qt::WhatsThisRole).toString());
    if (!item)
        return;
    QWidget *editor = nullptr;
    if (item->singleKey) {
        auto *edit = new ShortcutSingleKeyEdit;
        singleKeyEdit = edit;
        if (item->key != 0)
            edit->setText(ZvGlobalShortcuts::keyText(item->key));
        // The editor holds a single character, so the old one must be selected for a typed key to
        // replace it; a full field would take no more.
        edit->selectAll();
        connect(edit, &QLineEdit::editingFinished, this, &ShortcutsSettingsWidget::shortcutEdited);
        editor = edit;
    } else {
        auto *edit = new QKeySequenceEdit;
        keySequenceEdit = edit;
        edit->setKeySequence(item->keySequence);
        connect(edit, &QKeySequenceEdit::editingFinished, this, &ShortcutsSettingsWidget::shortcutEdited);
        editor = edit;
    }
    // The table takes ownership of the editor, which was created without a parent.
    shortcutTable->setCellWidget(row, 1, editor);
    editor->setFocus();
}

// Runs only as a slot of an editor, as it finds its editor through sender(). The typed value is
// read first, then the editor is removed, then the value is checked and stored.
void ShortcutsSettingsWidget::shortcutEdited()
{
    auto *editor = qobject_cast<QWidget *>(sender());
    ZvGlobalShortcuts *shortcuts = registry();
    if (!editor || !shortcuts)
        return;
    // The cell that holds this editor: the current cell may have moved on already.
    int row = -1;
    for (int r = 0; r < shortcutTable->rowCount(); ++r) {
        if (shortcutTable->cellWidget(r, 1) == editor) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return;
    // A warning box takes the focus away, which would finish the editor a second time.
    editor->disconnect(this);
    QTableWidgetItem *cell = shortcutTable->item(row, 1);
    const QString id = cell ? cell->data(Qt::WhatsThisRole).toString() : QString();
    ShortcutItem *item = shortcuts->shortcutItem(id);
    // The shortcut is unknown to the registry, so the editor is closed and its input dropped.
    if (!item) {
        removeEditor(row, 1);
        return;
    }

    QString warning;
    ShortcutItem *other = nullptr;
    if (auto *sequenceEdit = qobject_cast<QKeySequenceEdit *>(editor)) {
        const QKeySequence sequence = sequenceEdit->keySequence();
        removeEditor(row, 1);
        // Tested before the check for a taken key, or Delete would be stored as the shortcut
        // instead of clearing it.
        if (isBackspaceOrDelete(sequence))
            removeKeySequence(cell, id);
        else if (shortcuts->shortcutKeySequenceTaken(sequence, item, &other) && other)
            warning = tr("This shortcut is already taken by another action (%1/%2).")
                          .arg(other->category, other->description);
        else {
            cell->setText(sequence.toString(QKeySequence::NativeText));
            shortcuts->modifyShortcutKeySequence(id, sequence);
        }
    } else if (auto *keyEdit = qobject_cast<ShortcutSingleKeyEdit *>(editor)) {
        // Read while the editor is still in place; the removal below takes it away.
        const bool pressed = keyEdit->keyPressed;
        const bool empty = keyEdit->text().isEmpty();
        const int key = keyEdit->key;
        removeEditor(row, 1);
        // Return alone, or leaving the field untouched, keeps the present key without a warning.
        if (!pressed)
            return;
        // Backspace counts as a pressed key but leaves no text, so it ends here and is not stored.
        if (empty)
            warning = tr("This shortcut cannot be empty.");
        else if (shortcuts->shortcutKeyTaken(key, item, &other) && other)
            warning = tr("This shortcut is already taken by another action (%1/%2).")
                          .arg(other->category, other->description);
        else {
            cell->setText(ZvGlobalShortcuts::keyText(key));
            shortcuts->modifyShortcutKey(id, key);
        }
    }
    // Shown last, when the editor is gone. The refused input changed neither cell nor registry, so
    // the old shortcut is still displayed.
    if (!warning.isEmpty())
        warn(warning);
}

// An editor still open in the cell being left is dropped without its input being stored. The
// previous indexes are negative when no cell was current before.
void ShortcutsSettingsWidget::currentShortcutCellChanged(int row, int column, int prevRow, int prevCol)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    if (prevRow >= 0 && prevCol >= 0 && shortcutTable->cellWidget(prevRow, prevCol))
        removeEditor(prevRow, prevCol);
}

void ShortcutsSettingsWidget::removeEditor(int row, int column)
{
    if (QWidget *editor = shortcutTable->cellWidget(row, column)) {
        // Disconnected first, since removing a focused editor can make it report that editing
        // finished, which would lead back into shortcutEdited. A cell without an editor is left
        // alone, so callers need not check.
        editor->disconnect(this);
        shortcutTable->removeCellWidget(row, column);
    }
}
