/*
 * Runs the part of the skin property panel that edits code elements: their script text, an
 * optional file the script is taken from, their file lists and the custom properties the script
 * declares. Panel edits go to the controller, mostly as a carrier element plus the field it
 * changes, and fillCodeGroup brings the selected elements' state back into the widgets. Script
 * text is parsed by slotParseCodeProperties, which rebuilds a form of fields and keeps three maps
 * by property id (field, type, default) that the other property methods rely on. Linked files are
 * tracked through codeWatchedFiles and a file system watcher, and a change on disk is copied into
 * the elements that resolve to that file. createCodeProperties has to run first, since the other
 * methods use its widgets and watcher, and updatingUI mutes edits while the panel itself is being
 * filled.
 */
#include "commonwidgets/zvmodalseam.h"
#include "skin/elements/skinelementcode.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinfieldtable.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/tables/externalfilestable.h"
#include "skineditor/tables/localfilestable.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "system/zvcheckedfile.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvfilepathtools.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvtextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

using namespace SkinPropertyCodes;

namespace {

// 16 MiB, or 16,777,216 bytes. A file of exactly this size is still accepted; one byte more is
// refused.
const qint64 maxCodeFileSize = 16 * 1024 * 1024;

// The types a definition may use. slotParseCodeProperties skips entries of other types before a
// field is made, so newCodePropField can treat whatever is left after its named branches as a
// combobox. A new type needs a place here, in readDefault, in newCodePropField and in the two
// methods that write and read the fields.
const QStringList &propertyTypes()
{
    static const QStringList types = { QStringLiteral("checkbox"), QStringLiteral("text"),
                                       QStringLiteral("spinbox"),  QStringLiteral("doublespinbox"),
                                       QStringLiteral("color"),    QStringLiteral("combobox") };
    return types;
}

// Turns the JSON default into the kind of value its field stores. A default of the wrong JSON kind
// is not an error: it becomes false, 0, 0.0 or an empty string, so the text "7" for a spinbox
// gives 0. Text, colour and combobox share the string case at the end.
QVariant readDefault(const QString &type, const QJsonValue &value)
{
    if (type == QLatin1String("checkbox"))
        return value.isBool() && value.toBool();
    if (type == QLatin1String("spinbox")) {
        // 0.5 stands in for a missing number because it can never pass the whole-number test
        // below. So 7 gives 7, while 2.5 is cut to 2, differs from 2.5 and gives 0, the same
        // result as a default that is no number.
        const double number = value.isDouble() ? value.toDouble() : 0.5;
        return number == double(qint64(number)) ? QVariant(int(number)) : QVariant(0);
    }
    if (type == QLatin1String("doublespinbox"))
        return value.isDouble() ? value.toDouble() : 0.0;
    return value.isString() ? value.toString() : QString();
}

// Marks the entry of a stored value that the definition does not list.
constexpr int unlistedRole = Qt::UserRole + 1;

// Selects value; one the definition does not list is shown as an extra entry, so that it is
// seen and leaving the box keeps it.
void showChoice(QComboBox *combo, const QString &value)
{
    // Extra entries from an earlier value go first, or they would pile up and be taken for listed
    // choices. Going from the back keeps the indexes still to be visited valid after a removal.
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemData(i, unlistedRole).toBool())
            combo->removeItem(i);
    }
    // The match is on the stored data, not the label, and respects case, so "Red" does not select
    // an entry whose value is "red".
    int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty value that is not listed gets no extra entry: the index stays -1 and the box shows
    // no selection.
    if (index < 0 && !value.isEmpty()) {
        combo->addItem(value, value);
        index = combo->count() - 1;
        combo->setItemData(index, true, unlistedRole);
    }
    combo->setCurrentIndex(index);
}

// Empties the grid and destroys what it held. takeAt hands over ownership of the item, so the
// widget and the item are both deleted here, and pointers kept elsewhere to those widgets are
// dangling afterwards; slotParseCodeProperties resets its maps and icon pointer right after the
// call.
void clearGrid(QGridLayout *grid)
{
    while (QLayoutItem *item = grid->takeAt(0)) {
        // A nested layout is its own item: its children are removed first, its widget() is null,
        // and deleting the item then deletes the layout.
        if (QLayout *layout = item->layout())
            clearGrid(static_cast<QGridLayout *>(layout));
        delete item->widget();
        delete item;
    }
}

// Tells whether path lies below folder, following links for what exists on disk, so a link inside
// the folder that points elsewhere counts as outside. A missing file can only be judged by its
// cleaned absolute path. With an empty folder, as for a skin without a file name, nothing is
// inside.
bool inFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    const QString base = QFileInfo(folder).exists() ? QFileInfo(folder).canonicalFilePath() : QDir::cleanPath(folder);
    // The added slash keeps siblings apart: "/skins/ab/x.js" starts with "/skins/a" but not with
    // "/skins/a/".
    return real.startsWith(base + QLatin1Char('/'));
}

} // namespace

// Reads a code file as UTF-8 and returns true only when the whole content arrived; on failure text
// is left as the caller passed it. Callers compare the result with an element's code, so the line
// end handling of text mode matters: "\r\n" in the file arrives as "\n".
bool SkinProperties::readCodeFile(const QString &path, QString &text)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    // FIFOs, devices and folders are not regular files: they are never opened.
    if (path.isEmpty() || !info.isFile() || (suffix != QLatin1String("js") && suffix != QLatin1String("txt")) ||
        info.size() > maxCodeFileSize)
        return false;
    QFile file(path);
    // The path could name something else by the time it is opened, so the opened file is asked
    // once more whether it is sequential.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.isSequential())
        return false;
    // Asking for one byte over the limit shows a file that grew after the size check: only then
    // can more than the maximum come back, and the file is refused instead of being cut short.
    const QByteArray bytes = file.read(maxCodeFileSize + 1);
    if (bytes.size() > maxCodeFileSize)
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

// Gives the absolute, cleaned path for an element's file name. Relative names count from the skin
// file's folder, so with the skin in "/s" both "main.js" and "./main.js" give "/s/main.js". This
// text form is what elements are matched by and what codeWatchedFiles holds, so names must pass
// through here before being compared. The result is empty for an empty name, and for a relative
// one while the skin has no file name.
QString SkinProperties::resolveCodeFile(const QString &name) const
{
    if (name.isEmpty())
        return QString();
    if (QFileInfo(name).isAbsolute())
        return QDir::cleanPath(name);
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || document->fileName.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(document->fileName).absoluteDir().filePath(name));
}

// Creates the watcher and the widgets of the code group, then connects them. Widgets start without
// an element; fillCodeGroup gives them their content later.
void SkinProperties::createCodeProperties()
{
    codeFileWatcher = new QFileSystemWatcher(this);
    connect(codeFileWatcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        if (!QFileInfo::exists(path))
            return; // replaced by rename or deleted: the folder watch sees it come back
        // QFileSystemWatcher stops watching a file that was removed or replaced, so a path that
        // exists again has to be added again, or later saves would go unnoticed.
        if (!codeFileWatcher->files().contains(path))
            codeFileWatcher->addPath(path);
        slotCodeFileChanged(path);
    });
    connect(codeFileWatcher, &QFileSystemWatcher::directoryChanged, this, &SkinProperties::codeFolderChanged);

    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupCode]);
    codeLabel = new QLabel(tr("Code:"));
    grid->addWidget(codeLabel, 0, 0, Qt::AlignTop);
    codeEdit = new ZvTextEdit();
    codeEdit->setAcceptRichText(false);
    // The editor spans rows 0 and 1 so that the edit and save buttons can sit beside it, one in
    // each row.
    grid->addWidget(codeEdit, 0, 1, 2, 1);
    codeEditorButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/edit.png")), QString());
    codeEditorButton->setToolTip(tr("Open Editor"));
    grid->addWidget(codeEditorButton, 0, 2, Qt::AlignTop);
    connect(codeEdit, &ZvTextEdit::editingFinished, this, &SkinProperties::slotCodeModified);
    connect(codeEditorButton, &QPushButton::clicked, this, &SkinProperties::editCode);

    codeSaveButton = new QPushButton(QIcon(QStringLiteral(":/images/save.png")), QString());
    codeSaveButton->setToolTip(tr("Save to file and make external"));
    grid->addWidget(codeSaveButton, 1, 2, Qt::AlignTop);
    connect(codeSaveButton, &QPushButton::clicked, this, &SkinProperties::slotSaveCode);

    codeFromFileCheck = new QCheckBox(tr("From File"));
    codeFileEdit = new ZvFileLabelEdit();
    codeFileEdit->dialogCaption = tr("Code File");
    codeFileEdit->filter = QStringLiteral("*.js *.txt");
    auto *fileBox = new QHBoxLayout();
    fileBox->addWidget(codeFromFileCheck);
    fileBox->addStretch();
    fileBox->addWidget(codeFileEdit);
    fileBox->addWidget(codeFileEdit->browseButton);
    // A column span of -1 stretches the file row to the right edge of the grid, under the buttons
    // as well.
    grid->addLayout(fileBox, 2, 1, 1, -1);
    connect(codeFileEdit, &ZvFileLabelEdit::editingFinished, this, &SkinProperties::slotCodeFilenameChanged);
    connect(codeFileEdit, &ZvFileLabelEdit::fileDropped, this, &SkinProperties::slotCodeFilenameChanged);

    grid->addItem(new QSpacerItem(15, 15, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0);
    codeExternalFilesLabel = new QLabel(tr("External Files:"));
    grid->addWidget(codeExternalFilesLabel, 4, 0, Qt::AlignTop);
    // Both tables start with a null list. fillCodeGroup points them at an element's own lists when
    // exactly one code element is selected.
    codeExternalFilesTable = new ExternalFilesTable(static_cast<ExternalFilesTable::SharedList *>(nullptr), this);
    grid->addWidget(codeExternalFilesTable, 4, 1);
    grid->addItem(new QSpacerItem(15, 15, QSizePolicy::Minimum, QSizePolicy::Minimum), 5, 0);
    codeLocalFilesLabel = new QLabel(tr("Local Files:"));
    grid->addWidget(codeLocalFilesLabel, 6, 0, Qt::AlignTop);
    codeLocalFilesTable =
        new LocalFilesTable(controller.toStrongRef(), static_cast<LocalFilesTable::SharedList *>(nullptr), this);
    grid->addWidget(codeLocalFilesTable, 6, 1);

    // The element's own lists go to the controller's overloads for shared lists.
    using ExtList = ExternalFilesTable::SharedList;
    using LocalList = LocalFilesTable::SharedList;
    // Fetches the controller when a signal arrives instead of when it is connected. The lambdas
    // below copy this helper, so none of them keeps the controller alive, and a signal that comes
    // after it is gone does nothing.
    const auto control = [this]() { return controller.toStrongRef(); };
    connect(codeExternalFilesTable,
            qOverload<SkinExternalFile *, ExtList *>(&ExternalFilesTable::signalAddExternalFile), this,
            [control](SkinExternalFile *file, ExtList *list) {
                if (auto c = control())
                    c->slotAddExternalFile(file, list);
            });
    connect(codeExternalFilesTable,
            qOverload<SkinExternalFile *, ExtList *>(&ExternalFilesTable::signalRemoveExternalFile), this,
            [control](SkinExternalFile *file, ExtList *list) {
                if (auto c = control())
                    c->slotRemoveExternalFile(file, list);
            });
    connect(codeExternalFilesTable,
            qOverload<int, SkinExternalFile *, ExtList *>(&ExternalFilesTable::signalModifyExternalFile), this,
            [control](int index, SkinExternalFile *file, ExtList *list) {
                if (auto c = control())
                    c->slotModifyExternalFile(index, file, list);
            });
    connect(codeExternalFilesTable, qOverload<int, int, ExtList *>(&ExternalFilesTable::signalRearrangeExternalFile),
            this, [control](int from, int to, ExtList *list) {
                if (auto c = control())
                    c->slotRearrangeExternalFile(from, to, list);
            });
    connect(codeLocalFilesTable, qOverload<SkinLocalFile *, LocalList *>(&LocalFilesTable::signalAddLocalFile), this,
            [control](SkinLocalFile *file, LocalList *list) {
                if (auto c = control())
                    c->slotAddLocalFile(file, list);
            });
    connect(codeLocalFilesTable, qOverload<int, SkinLocalFile *, LocalList *>(&LocalFilesTable::signalModifyLocalFile),
            this, [control](int index, SkinLocalFile *file, LocalList *list) {
                if (auto c = control())
                    c->slotModifyLocalFile(index, file, list);
            });
    connect(codeLocalFilesTable, qOverload<SkinLocalFile *, LocalList *>(&LocalFilesTable::signalRemoveLocalFile), this,
            [control](SkinLocalFile *file, LocalList *list) {
                if (auto c = control())
                    c->slotRemoveLocalFile(file, list);
            });
    // Lets the local files table group several changes into one undo step through the panel's own
    // macro slots.
    connect(codeLocalFilesTable, &LocalFilesTable::signalBeginUndoMacro, this, &SkinProperties::slotBeginUndoMacro);
    connect(codeLocalFilesTable, &LocalFilesTable::signalEndUndoMacro, this, &SkinProperties::slotEndUndoMacro);
}

// Opens the code in a larger dialog. Code that comes from a file can be viewed but not changed
// there, since the file is its source.
void SkinProperties::editCode()
{
    const bool readOnly = codeFromFileCheck->isChecked();
    ZvMultiLineInputDialog dialog(this, readOnly ? tr("Value") : tr("Enter Value"), codeLabel->text(),
                                  codeEdit->toPlainText(), readOnly, true);
    bool accepted = false;
    const QString text = dialog.getText(accepted);
    if (!accepted || readOnly || text == codeEdit->toPlainText())
        return;
    codeEdit->setPlainText(text);
    // Setting the text is followed by the signal a finished edit gives, so the dialog's result
    // takes the same way as typed text, through slotCodeModified.
    emit codeEdit->editingFinished();
}

// Switches between editing embedded code and choosing a file; one of the two sides is enabled at a
// time.
void SkinProperties::slotSetupCodeWidgets()
{
    // The partially checked state, which fillCodeGroup sets when the selected elements differ,
    // counts as from file. Code typed for such a mixed selection would also land in elements that
    // take theirs from a file, so the editor stays locked.
    const bool fromFile = codeFromFileCheck->checkState() != Qt::Unchecked;
    codeEdit->setReadOnly(fromFile);
    codeSaveButton->setEnabled(!fromFile);
    codeFileEdit->setEnabled(fromFile);
    codeFileEdit->browseButton->setEnabled(fromFile);
}

// Sends the edited text to the selected elements and then rebuilds the property form from it. Does
// nothing while the panel is being filled, because the text then comes from the elements
// themselves.
void SkinProperties::slotCodeModified()
{
    if (updatingUI)
        return;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control)
        return;
    const auto edit = SkinFieldTable::carried(document.staticCast<Skin>(), ElementCode, codeEdit->toPlainText());
    control->slotModifySelectedElements(edit.first, edit.second);
    // Comes after the code was sent: the parse may send a second change, when the new text
    // declares other properties than the active element has stored.
    slotParseCodeProperties(codeEdit->toPlainText());
}

// Stores a new file name in the selected elements and loads that file's content into them, as one
// undo step. There must be no return between the begin and end of the macro, or it would stay
// open.
void SkinProperties::slotCodeFilenameChanged()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control)
        return;
    if (editorWindow)
        editorWindow->raise();
    const QString name = codeFileEdit->text();
    control->slotBeginUndoMacro(document->selection.size() == 1
                                    ? tr("Modify Element \"%1\"").arg(document->selection.first()->id)
                                    : tr("Modify Elements"));
    const auto edit = SkinFieldTable::carried(document.staticCast<Skin>(), ElementCodeFile, name);
    control->slotModifySelectedElements(edit.first, edit.second);
    // The name has to be stored first. slotCodeFileChanged finds its elements by their stored file
    // name, so the other way round it would pass over the ones just changed.
    slotCodeFileChanged(name);
    control->slotEndUndoMacro();
}

// Copies a file's content into the elements that take their code from it, across the whole skin
// and not just the selection. fn may be a name as stored in an element or an absolute path from
// the watcher; both resolve to the same form. If the file cannot be read, the elements keep the
// code they have.
void SkinProperties::slotCodeFileChanged(QString fn)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    const QString path = resolveCodeFile(fn);
    QString text;
    if (!readCodeFile(path, text))
        return;
    for (const QSharedPointer<SkinElement> &element : document->findAllSkinElements(ElementTypeCode)) {
        const auto *code = static_cast<const SkinElementCode *>(element.data());
        // Only elements that take their code from this file, and only when it changed.
        if (!code->codeFromFile || code->code == text || resolveCodeFile(code->codeFile) != path)
            continue;
        if (!control)
            continue;
        // Each element gets a carrier of its own, and only ElementCode is named as changed, so its
        // other fields are not part of the edit.
        const auto edit = SkinFieldTable::carried(document.staticCast<Skin>(), ElementCode, text);
        control->slotModifyElement(document->getSkinElementSPtr(element.data()), edit.first, ElementCode);
    }
}

// Registers a resolved path for watching. The path is remembered even when the file does not exist
// yet; its folder is then watched, and codeFolderChanged picks the file up once it appears.
// Calling it again for the same path changes nothing.
void SkinProperties::watchCodeFile(const QString &path)
{
    if (path.isEmpty())
        return;
    codeWatchedFiles.insert(path);
    // The watcher can only take paths that exist, and adding one it already has would fail, so
    // both are checked first.
    if (QFileInfo::exists(path) && !codeFileWatcher->files().contains(path))
        codeFileWatcher->addPath(path);
    // The folder shows a file that comes back after a save by rename, or that was missing.
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir() && !codeFileWatcher->directories().contains(folder))
        codeFileWatcher->addPath(folder);
}

// Ends the watch on a path. The set does not count its users, so one call drops the path however
// often watchCodeFile was called for it; a caller that still needs it must watch it again. Unknown
// paths are ignored.
void SkinProperties::unwatchCodeFile(const QString &path)
{
    if (!codeWatchedFiles.remove(path))
        return;
    codeFileWatcher->removePath(path);
    const QString folder = QFileInfo(path).absolutePath();
    // The folder watch is shared: with "/s/a.js" and "/s/b.js" registered, dropping the first
    // keeps "/s" watched for the second.
    for (const QString &other : std::as_const(codeWatchedFiles))
        if (QFileInfo(other).absolutePath() == folder)
            return;
    codeFileWatcher->removePath(folder);
}

// Finds registered files that are back after being missing. An editor that saves by renaming a new
// file over the old one can make the file watch end; the change in the folder then leads here,
// where the file is watched again and its new content loaded.
void SkinProperties::codeFolderChanged(const QString &folder)
{
    const QStringList watched = codeFileWatcher->files();
    // Works on a copy of the set, so the loop stays valid should a reload lead to files being
    // registered or dropped. Files the watcher still holds are skipped, since they report their
    // changes themselves.
    for (const QString &path : QStringList(codeWatchedFiles.cbegin(), codeWatchedFiles.cend())) {
        if (QFileInfo(path).absolutePath() != folder || watched.contains(path) || !QFileInfo::exists(path))
            continue;
        codeFileWatcher->addPath(path);
        slotCodeFileChanged(path);
    }
}

// Brings the elements in line with their linked files for the current document and starts the
// watches anew. It works in two passes: the first collects the linked elements and the files
// outside the skin's folder, the second reads them, so the user is asked once and before any of
// the files is read.
void SkinProperties::initUpdateCodeElements()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Watches left from before are dropped together with the set, which must match them. The empty
    // check is there because QFileSystemWatcher warns when given an empty list.
    if (!codeFileWatcher->files().isEmpty())
        codeFileWatcher->removePaths(codeFileWatcher->files());
    if (!codeFileWatcher->directories().isEmpty())
        codeFileWatcher->removePaths(codeFileWatcher->directories());
    codeWatchedFiles.clear();

    const QString folder = document->fileName.isEmpty() ? QString() : QFileInfo(document->fileName).absolutePath();
    // Holding shared pointers keeps the elements alive while the question below is open.
    QList<QSharedPointer<SkinElement>> linked;
    QStringList outside;
    for (const QSharedPointer<SkinElement> &element : document->findAllSkinElements(ElementTypeCode)) {
        const auto *code = static_cast<const SkinElementCode *>(element.data());
        if (!code->codeFromFile || code->codeFile.isEmpty())
            continue;
        const QString path = resolveCodeFile(code->codeFile);
        // A relative name in a skin without a file name leads nowhere yet, so the element is left
        // out.
        if (path.isEmpty())
            continue;
        linked.append(element);
        // Several elements may share a file; it is listed once in the question.
        if (!inFolder(path, folder) && !outside.contains(path))
            outside.append(path);
    }
    // Files outside the skin's folder are read only when the user agrees.
    bool readOutside = false;
    if (!outside.isEmpty()) {
        QMessageBox question(QMessageBox::Question, tr("Code Files"),
                             tr("This skin takes code from files outside its folder:\n\n%1\n\nRead these files?")
                                 .arg(outside.join(QLatin1Char('\n'))),
                             QMessageBox::Yes | QMessageBox::No);
        // File names come from the skin, so they are shown as plain text: markup in a name must
        // not change how the question looks.
        question.setTextFormat(Qt::PlainText);
        // Only an explicit Yes counts; closing the box is a refusal. Refused files are neither
        // read nor watched by the loop below, and their elements keep the code stored in the skin.
        readOutside = ZvModalSeam::exec(&question) == QMessageBox::Yes;
    }
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    for (const QSharedPointer<SkinElement> &element : std::as_const(linked)) {
        const auto *code = static_cast<const SkinElementCode *>(element.data());
        const QString path = resolveCodeFile(code->codeFile);
        if (outside.contains(path) && !readOutside)
            continue;
        QString text;
        // An element whose code already equals the file gets no change, so an unchanged skin
        // causes no edits here.
        if (control && readCodeFile(path, text) && text != code->code) {
            const auto edit = SkinFieldTable::carried(document.staticCast<Skin>(), ElementCode, text);
            control->slotModifyElement(element, edit.first, ElementCode);
        }
        // Watched even when reading failed, so a file that is missing now is loaded when it turns
        // up.
        watchCodeFile(path);
    }
}

// Writes the active element's code to a chosen file and then links the element to it. The file
// comes first: if the dialog is cancelled or writing fails, the method ends before the element is
// touched. What is written is the code stored in the element.
void SkinProperties::slotSaveCode()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->activeElement || document->activeElement->elementType() != ElementTypeCode)
        return;
    const auto *code = static_cast<const SkinElementCode *>(document->activeElement.data());
    // The dialog starts at the file the element already names, or at the last used path if it
    // names none.
    const QString start = code->codeFile.isEmpty() ? lastPath : resolveCodeFile(code->codeFile);
    const QString name =
        ZvFilePath::chooseFile(nullptr, tr("Save Code"), start, tr("Code Files (*.js *.txt);;All Files (*.*)"), false);
    if (editorWindow)
        editorWindow->raise();
    if (name.isEmpty())
        return;

    // Written beside the target and renamed over it only when every byte arrived.
    if (const ZvResult<> saved = ZvCheckedFile::writeFile(name, code->code.toUtf8()); !saved) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                            tr("Problem saving code file (%1)!").arg(saved.error()), QMessageBox::Ok);
        ZvModalSeam::exec(&warning);
        return;
    }
    QMessageBox info(QMessageBox::Information, tr("Information"), tr("Code file successfully saved."), QMessageBox::Ok);
    ZvModalSeam::exec(&info);

    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!control)
        return;
    // Groups the new file name and the switch to the file, so that one undo takes back both.
    control->slotBeginUndoMacro(tr("Make Code External"));
    // Set before the file is passed on, so the field already has the skin's folder as its base
    // when it receives the name.
    codeFileEdit->baseFolder = document->fileName.isEmpty() ? QString() : QFileInfo(document->fileName).absolutePath();
    codeFileEdit->setFile(name);
    // Runs slotCodeFilenameChanged, whose own undo macro nests inside this one.
    emit codeFileEdit->editingFinished();
    codeFromFileCheck->setChecked(true);
    control->slotEndUndoMacro();
}

// The field of one custom property: a check box, text, number, colour or a choice of values;
// boxed: it keeps its own width beside a stretch.
QWidget *SkinProperties::newCodePropField(const QString &type, const QJsonObject &entry, const QVariant &defaultValue,
                                          bool &boxed)
{
    // In each branch the value is set or the entries are added before the signal is connected, so
    // building the form does not report a change. The field has no parent yet; the caller puts it
    // into the grid. boxed is only ever set to true here, so the caller has to start it as false.
    QWidget *field = nullptr;
    if (type == QLatin1String("checkbox")) {
        auto *box = new QCheckBox();
        box->setChecked(defaultValue.toBool());
        connect(box, &QCheckBox::stateChanged, this, &SkinProperties::slotCodePropModified);
        field = box;
    } else if (type == QLatin1String("text")) {
        auto *edit = new QLineEdit(defaultValue.toString());
        connect(edit, &QLineEdit::editingFinished, this, &SkinProperties::slotCodePropModified);
        field = edit;
    } else if (type == QLatin1String("spinbox")) {
        auto *spin = new QSpinBox();
        // A typed number is one change, not one per digit.
        spin->setKeyboardTracking(false);
        spin->setValue(defaultValue.toInt());
        connect(spin, &QSpinBox::valueChanged, this, &SkinProperties::slotCodePropModified);
        field = spin;
        boxed = true;
    } else if (type == QLatin1String("doublespinbox")) {
        auto *spin = new QDoubleSpinBox();
        spin->setKeyboardTracking(false);
        // Must come before setValue, which rounds to the current number of decimals: with Qt's
        // usual two, 0.1234 would be kept as 0.12.
        spin->setDecimals(4);
        spin->setValue(defaultValue.toDouble());
        connect(spin, &QDoubleSpinBox::valueChanged, this, &SkinProperties::slotCodePropModified);
        field = spin;
        boxed = true;
    } else if (type == QLatin1String("color")) {
        auto *button = new ZvColorButton();
        // Without alpha, because slotCodePropModified stores the colour by its name, "#rrggbb",
        // which has no room for it.
        button->setUseAlpha(false);
        button->setColor(QColor(defaultValue.toString()), false);
        connect(button, &ZvColorButton::signalColorChanged, this, &SkinProperties::slotCodePropModified);
        field = button;
    } else {
        auto *combo = new QComboBox();
        const QJsonArray choices = entry.value(QStringLiteral("values")).toArray();
        for (const QJsonValue &choiceValue : choices) {
            // A plain string is a choice that is its own label.
            if (choiceValue.isString()) {
                combo->addItem(choiceValue.toString(), choiceValue.toString());
                continue;
            }
            const QJsonObject choice = choiceValue.toObject();
            if (!choice.contains(QStringLiteral("label")) || !choice.contains(QStringLiteral("value")))
                continue;
            combo->addItem(choice.value(QStringLiteral("label")).toString(),
                           choice.value(QStringLiteral("value")).toString());
        }
        connect(combo, &QComboBox::currentIndexChanged, this, &SkinProperties::slotCodePropModified);
        field = combo;
        boxed = true;
    }
    return field;
}

// Rebuilds the custom property form from the definition inside the code, then fills it from the
// active element. Fields and maps of the earlier form are gone after the call, so no pointer to an
// old field may be kept across it. If the ids differ from the stored ones, the element is brought
// in line as well.
void SkinProperties::slotParseCodeProperties(QString code)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupCodeCustomProperties]);
    // Rows are built on the hidden group: a thousand of them then lay out once.
    QWidget *content = contents[GroupCodeCustomProperties];
    // isHidden tells whether the group itself was hidden, whatever its parents do. isVisible would
    // be false inside a closed panel, and the group would then stay hidden for good.
    const bool shown = !content->isHidden();
    content->hide();
    clearGrid(grid);
    codePropFields.clear();
    codePropTypes.clear();
    codePropDefaults.clear();
    // The icon sat in the grid and was deleted with it.
    codePropsInfoIcon = nullptr;

    QString message = tr("This code element does not have any custom properties.");
    QStringList definedIds;
    // Tells a readable definition from none at all. A definition without a "zvproperties" array is
    // still parsed and declares nothing, so stored values are removed; code without any definition
    // leaves this false, and they are kept.
    bool parsed = false;
    int row = 0;
    const QString json = SkinElementCode::propertiesJsonText(code);
    if (!json.isEmpty()) {
        const QByteArray utf8 = json.toUtf8();
        QJsonParseError error;
        const QJsonDocument definition = QJsonDocument::fromJson(utf8, &error);
        // Also true for valid JSON that is not an object, such as an array.
        if (!definition.isObject()) {
            // The error offset counts bytes, so the excerpt is cut from the UTF-8 bytes and not
            // from the string, where a letter like "é" is one character but two bytes. Up to ten
            // characters from that point are shown.
            const QString at = QString::fromUtf8(utf8.mid(error.offset)).left(10).simplified();
            message = QStringLiteral("The zvproperties JSON object could not be parsed: %1 (Error at: '%2')")
                          .arg(error.errorString(), at);
        } else {
            parsed = true;
            const QJsonArray entries = definition.object().value(QStringLiteral("zvproperties")).toArray();
            for (const QJsonValue &entryValue : entries) {
                if (!entryValue.isObject())
                    continue;
                const QJsonObject entry = entryValue.toObject();
                // An entry lacking one of the four keys is passed over without a message; the
                // others still get their rows.
                if (!entry.contains(QStringLiteral("id")) || !entry.contains(QStringLiteral("type")) ||
                    !entry.contains(QStringLiteral("label")) || !entry.contains(QStringLiteral("default")))
                    continue;
                const QString type = entry.value(QStringLiteral("type")).toString();
                if (!propertyTypes().contains(type))
                    continue;
                const QString id = entry.value(QStringLiteral("id")).toString();
                const QVariant defaultValue = readDefault(type, entry.value(QStringLiteral("default")));
                auto *label = new QLabel(entry.value(QStringLiteral("label")).toString() + QLatin1Char(':'));
                label->setTextFormat(Qt::PlainText);
                grid->addWidget(label, row, 0);
                bool boxed = false;
                QWidget *field = newCodePropField(type, entry, defaultValue, boxed);
                if (boxed) {
                    auto *box = new QHBoxLayout();
                    box->addWidget(field);
                    box->addStretch();
                    grid->addLayout(box, row, 1);
                } else {
                    grid->addWidget(field, row, 1);
                }
                // The three maps are filled together, so an id found in one is in the others. When
                // an id is repeated, the last entry with it is the one they hold.
                codePropFields.insert(id, field);
                codePropDefaults.insert(id, defaultValue);
                codePropTypes.insert(id, type);
                definedIds.append(id);
                ++row;
            }
        }
    }
    // Also reached when a definition was read but none of its entries was usable; the message is
    // then the one for code without properties.
    if (row == 0) {
        auto *label = new QLabel(message);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        grid->addWidget(label, 0, 0);
        codePropsInfoIcon = new ZvInfoIcon(
            tr("Visit the documentation to learn how to add custom properties to a code element."),
            QStringLiteral("create-skin"), QStringLiteral("elements/code/#code-element-custom-properties"));
        grid->addWidget(codePropsInfoIcon, 0, 1);
    }

    content->setVisible(shown);

    // Null when nothing is active or the active element is of another type; the form then keeps
    // the defaults it was built with.
    const auto *active = dynamic_cast<const SkinElementCode *>(document->activeElement.data());
    if (!active)
        return;
    slotSetCodePropFields(active->codeProps);
    // A definition that does not parse declares nothing: the stored values wait for one that does.
    if (parsed && active->codeProps.keys() != definedIds && !updatingUI)
        adoptCodePropDefinition(*active);
}

// Shows stored values in the fields built by slotParseCodeProperties. The type map decides the
// cast, so fields and types must come from the same parse. Stored ids without a field are skipped,
// and fields without a stored value keep what they show.
void SkinProperties::slotSetCodePropFields(QMap<QString, QVariant> values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QWidget *field = codePropFields.value(it.key());
        const QString type = codePropTypes.value(it.key()).toString();
        if (!field || type.isEmpty())
            continue;
        // Without this, showing a value would call slotCodePropModified and send it back as an
        // edit.
        const QSignalBlocker block(field);
        if (type == QLatin1String("checkbox"))
            static_cast<QCheckBox *>(field)->setChecked(it.value().toBool());
        else if (type == QLatin1String("text"))
            static_cast<QLineEdit *>(field)->setText(it.value().toString());
        else if (type == QLatin1String("spinbox"))
            static_cast<QSpinBox *>(field)->setValue(it.value().toInt());
        else if (type == QLatin1String("doublespinbox"))
            static_cast<QDoubleSpinBox *>(field)->setValue(it.value().toDouble());
        else if (type == QLatin1String("color"))
            static_cast<ZvColorButton *>(field)->setColor(QColor(it.value().toString()), false);
        else if (auto *combo = qobject_cast<QComboBox *>(field))
            showChoice(combo, it.value().toString());
    }
}

// Collects the property values after a field changed and sends them with their types and defaults.
// It starts from the active element's stored values and replaces only what the rule below lets
// through.
void SkinProperties::slotCodePropModified()
{
    if (updatingUI)
        return;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control)
        return;
    const auto *active = dynamic_cast<const SkinElementCode *>(document->activeElement.data());
    // Only the field that changed speaks for itself: a stored value another field cannot show
    // (a choice it does not list) stays as stored.
    QVariantMap values = active ? active->codeProps : QVariantMap();
    // The field whose signal led here. If the slot is called directly this is null, and then all
    // fields are read.
    const QObject *changed = sender();
    for (auto it = codePropFields.cbegin(); it != codePropFields.cend(); ++it) {
        // With size and mode both stored, a change to size reads only size. A property with no
        // stored value yet is read from its field too, so the set sent is filled up.
        if (changed && it.value() != changed && values.contains(it.key()))
            continue;
        const QString type = codePropTypes.value(it.key()).toString();
        QWidget *field = it.value();
        if (type == QLatin1String("checkbox"))
            values.insert(it.key(), static_cast<QCheckBox *>(field)->isChecked());
        else if (type == QLatin1String("text"))
            values.insert(it.key(), static_cast<QLineEdit *>(field)->text());
        else if (type == QLatin1String("spinbox"))
            values.insert(it.key(), static_cast<QSpinBox *>(field)->value());
        else if (type == QLatin1String("doublespinbox"))
            values.insert(it.key(), static_cast<QDoubleSpinBox *>(field)->value());
        else if (type == QLatin1String("color"))
            values.insert(it.key(), static_cast<ZvColorButton *>(field)->color().name());
        else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->currentIndex() >= 0)
            values.insert(it.key(), combo->currentData().toString());
    }
    // A commit that changes nothing (Return, then leaving the field) is no undo step.
    if (active && values == active->codeProps && codePropTypes == active->codePropsTypes &&
        codePropDefaults == active->codePropsDefaults)
        return;
    sendCodeProperties(values, codePropTypes, codePropDefaults);
}

// Shows the selected elements in the code group. The first one is the reference and must be a code
// element; elements of other types are passed over. The list must not be empty. Where the code
// elements differ in code, source or file name, the matching widget shows a blank or partial state
// instead of the reference's value.
void SkinProperties::fillCodeGroup(const QList<QSharedPointer<SkinElement>> &elements)
{
    auto *ref = dynamic_cast<SkinElementCode *>(elements.first().data());
    if (!ref)
        return;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    bool code = true, fromFile = true, file = true;
    QList<SkinElementCode *> codes;
    for (const QSharedPointer<SkinElement> &element : elements) {
        auto *e = dynamic_cast<SkinElementCode *>(element.data());
        if (!e)
            continue;
        codes.append(e);
        code &= e->code == ref->code;
        fromFile &= e->codeFromFile == ref->codeFromFile;
        file &= e->codeFile == ref->codeFile;
    }

    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupCodeCustomProperties]);
    if (code) {
        // Replacing equal text would reset the cursor and rebuild the form for nothing.
        if (codeEdit->toPlainText() != ref->code) {
            codeEdit->setPlainText(ref->code);
            slotParseCodeProperties(ref->code);
        }
        // With empty code the comparison above finds no difference, so the form would never be
        // built and its message never shown. An empty grid means that no parse has run yet.
        if (ref->code.isEmpty() && codeEdit->toPlainText().isEmpty() && fromFile && !ref->codeFromFile &&
            grid->count() == 0)
            slotParseCodeProperties(QString());
    } else {
        codeEdit->clear();
    }

    if (fromFile) {
        // Compared before the check box is set, as the difference is lost afterwards. The pending
        // flag is a field because it outlives this call: it waits until the reference element
        // takes its code from a file.
        if (codeFromFileCheck->isChecked() != ref->codeFromFile)
            codeReloadPending = true;
        codeFromFileCheck->setChecked(ref->codeFromFile);
        for (const SkinElementCode *e : std::as_const(codes)) {
            if (e->codeFile.isEmpty())
                continue;
            if (ref->codeFromFile)
                watchCodeFile(resolveCodeFile(e->codeFile));
            else
                unwatchCodeFile(resolveCodeFile(e->codeFile));
        }
    } else {
        codeFromFileCheck->setCheckState(Qt::PartiallyChecked);
    }

    codeFileEdit->baseFolder = document->fileName.isEmpty() ? QString() : QFileInfo(document->fileName).absolutePath();
    if (file) {
        // The same order holds here: compare first, then set the text further down.
        if (codeFileEdit->text() != ref->codeFile)
            codeReloadPending = true;
        bool anyFromFile = false;
        // The elements share one file name here, so this drops its watch and the line after the
        // loop sets it again, provided at least one of them takes its code from the file.
        for (const SkinElementCode *e : std::as_const(codes)) {
            if (e->codeFromFile && !e->codeFile.isEmpty())
                unwatchCodeFile(resolveCodeFile(e->codeFile));
            anyFromFile |= e->codeFromFile;
        }
        if (anyFromFile && !ref->codeFile.isEmpty())
            watchCodeFile(resolveCodeFile(ref->codeFile));
        codeFileEdit->setText(ref->codeFile);
    } else {
        codeFileEdit->clear();
    }

    if (ref->codeFromFile && codeReloadPending) {
        // Cleared before the reload, because the reload changes elements and may bring the panel
        // back here; a flag still set would start it again.
        codeReloadPending = false;
        if (!ref->codeFile.isEmpty())
            slotCodeFileChanged(ref->codeFile);
        else
            codeEdit->clear();
        // Parses whatever the editor holds after the reload, so that the form fits the text on
        // show.
        slotParseCodeProperties(codeEdit->toPlainText());
    }
    slotSetupCodeWidgets();
    slotSetCodePropFields(ref->codeProps);

    // The tables work directly on an element's own lists, so they are given one only when a single
    // code element is selected, which is then the reference. With several selected they get null.
    codeExternalFilesTable->setList(codes.size() == 1 ? &ref->externalFiles
                                                      : static_cast<ExternalFilesTable::SharedList *>(nullptr));
    codeLocalFilesTable->setList(codes.size() == 1 ? &ref->localFiles
                                                   : static_cast<LocalFilesTable::SharedList *>(nullptr));
}

// The active element's stored values follow a changed definition: properties it no longer has
// go, new ones start from their default, and unchanged values follow a changed default.
void SkinProperties::adoptCodePropDefinition(const SkinElementCode &active)
{
    QVariantMap values = active.codeProps;
    QVariantMap types = active.codePropsTypes;
    QVariantMap defaults = active.codePropsDefaults;
    for (QVariantMap *map : { &values, &types, &defaults }) {
        // keys() returns a copy, so entries can be removed from the map during the loop.
        for (const QString &id : map->keys())
            if (!codePropTypes.contains(id))
                map->remove(id);
    }
    for (auto it = codePropTypes.cbegin(); it != codePropTypes.cend(); ++it) {
        if (values.contains(it.key()))
            continue;
        values.insert(it.key(), codePropDefaults.value(it.key()));
        defaults.insert(it.key(), codePropDefaults.value(it.key()));
        types.insert(it.key(), it.value());
    }
    // The defaults are compared with those of the new definition, so a changed default alone is
    // enough to go on.
    if (values == active.codeProps && types == active.codePropsTypes && defaults == codePropDefaults)
        return;
    // With an old default of 5 and a new one of 8, a stored 5 becomes 8, while a stored 6 stays 6.
    // The new default is recorded in both cases, so the next comparison starts from 8. Properties
    // added above already have the current default and are skipped.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QVariant newDefault = codePropDefaults.value(it.key());
        if (defaults.value(it.key()) == newDefault)
            continue;
        // A value the author never changed follows its changed default.
        if (it.value() == defaults.value(it.key()))
            it.value() = newDefault;
        defaults.insert(it.key(), newDefault);
    }
    sendCodeProperties(values, types, defaults);
}

// Sends the three maps as one change, using a temporary element as carrier. The change goes to the
// whole selection, so other selected elements receive the set that was built from the active one.
void SkinProperties::sendCodeProperties(const QVariantMap &values, const QVariantMap &types,
                                        const QVariantMap &defaults)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control)
        return;
    // The values travel with their types and defaults.
    QSharedPointer<SkinElementCode> value(new SkinElementCode(document.staticCast<Skin>()));
    value->codeProps = values;
    value->codePropsTypes = types;
    value->codePropsDefaults = defaults;
    control->slotModifySelectedElements(value, ElementCodeProperties);
}
