#include "skineditor/controller/skinfileundocommands.h"

#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

#include <memory>

namespace {

// What differs between the two kinds of entries: the log label, the logged name and which
// values a modify writes.
template <typename T> struct FileEntryKind;

template <> struct FileEntryKind<SkinExternalFile>
{
    static const char *label() { return " | External File: "; }
    static QString name(const SkinExternalFile *entry) { return entry ? entry->url : QString(); }
    static void assign(SkinExternalFile &to, const SkinExternalFile &from)
    {
        to.fileType = from.fileType;
        to.url = from.url;
    }
};

template <> struct FileEntryKind<SkinLocalFile>
{
    static const char *label() { return " | Local File: "; }
    static QString name(const SkinLocalFile *entry) { return entry ? entry->fileName : QString(); }
    // A rename: the bytes of the live entry stay.
    static void assign(SkinLocalFile &to, const SkinLocalFile &from) { to.fileName = from.fileName; }
};

} // namespace

// Add and remove

template <typename T>
AddFileEntryUndoCommand<T>::AddFileEntryUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, T *entry,
                                                    QUndoCommand *parent)
    : InsertIntoListUndoCommand<T>(document, list, entry, SkinUndoWarnings::None, parent)
{
}

template <typename T> void AddFileEntryUndoCommand<T>::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << FileEntryKind<T>::label()
                             << FileEntryKind<T>::name(this->m_entry.entry());
}

template <typename T>
RemoveFileEntryUndoCommand<T>::RemoveFileEntryUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, T *entry,
                                                          QUndoCommand *parent)
    : RemoveFromListUndoCommand<T>(document, list, entry, SkinUndoWarnings::None, parent)
{
}

template <typename T> void RemoveFileEntryUndoCommand<T>::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << FileEntryKind<T>::label()
                             << FileEntryKind<T>::name(this->m_entry.entry());
}

// Modify

namespace {

// The entry at index and the new values; nothing to change without either.
template <typename T> T *entryAt(const SkinListRef<T> &list, int index, const T *modified)
{
    return modified && list.isValidIndex(index) ? list.at(index) : nullptr;
}

template <typename T> T takeEntry(T *modified)
{
    const std::unique_ptr<T> taken(modified);
    return taken ? *taken : T();
}

} // namespace

template <typename T>
ModifyFileEntryUndoCommand<T>::ModifyFileEntryUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, int index,
                                                          T *modified, QUndoCommand *parent)
    : SetValueUndoCommand<T, T>(document, entryAt(list, index, modified), takeEntry(modified), SkinUndoWarnings::None,
                                parent)
{
}

template <typename T> void ModifyFileEntryUndoCommand<T>::write(T &entry, const T &value) const
{
    FileEntryKind<T>::assign(entry, value);
}

template <typename T> void ModifyFileEntryUndoCommand<T>::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << FileEntryKind<T>::label()
                             << FileEntryKind<T>::name(&this->m_newValue);
}

template class AddFileEntryUndoCommand<SkinExternalFile>;
template class AddFileEntryUndoCommand<SkinLocalFile>;
template class RemoveFileEntryUndoCommand<SkinExternalFile>;
template class RemoveFileEntryUndoCommand<SkinLocalFile>;
template class ModifyFileEntryUndoCommand<SkinExternalFile>;
template class ModifyFileEntryUndoCommand<SkinLocalFile>;

// The concrete commands

AddExternalFileUndoCommand::AddExternalFileUndoCommand(SkinModel2SPtr document,
                                                       SkinFileListRef<SkinExternalFile> externalFiles,
                                                       SkinExternalFile *extFile, QUndoCommand *parent)
    : AddFileEntryUndoCommand(document, externalFiles, extFile, parent)
{
    log(Q_FUNC_INFO);
}

RemoveExternalFileUndoCommand::RemoveExternalFileUndoCommand(SkinModel2SPtr document,
                                                             SkinFileListRef<SkinExternalFile> externalFiles,
                                                             SkinExternalFile *extFile, QUndoCommand *parent)
    : RemoveFileEntryUndoCommand(document, externalFiles, extFile, parent)
{
    log(Q_FUNC_INFO);
}

ModifyExternalFileUndoCommand::ModifyExternalFileUndoCommand(SkinModel2SPtr document,
                                                             SkinFileListRef<SkinExternalFile> externalFiles, int index,
                                                             SkinExternalFile *modifiedExtFile, QUndoCommand *parent)
    : ModifyFileEntryUndoCommand(document, externalFiles, index, modifiedExtFile, parent)
{
    log(Q_FUNC_INFO);
}

RearrangeExternalFileUndoCommand::RearrangeExternalFileUndoCommand(SkinModel2SPtr document,
                                                                   SkinFileListRef<SkinExternalFile> externalFiles,
                                                                   int oldIndex, int newIndex, QUndoCommand *parent)
    : MoveIndexInListUndoCommand(document, externalFiles, oldIndex, newIndex, SkinUndoWarnings::None, parent)
{
    log(Q_FUNC_INFO);
}

void RearrangeExternalFileUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Old Index: " << m_oldIndex
                             << " | New Index: " << m_newIndex;
}

AddLocalFileUndoCommand::AddLocalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinLocalFile> localFiles,
                                                 SkinLocalFile *localFile, QUndoCommand *parent)
    : AddFileEntryUndoCommand(document, localFiles, localFile, parent)
{
    log(Q_FUNC_INFO);
}

RemoveLocalFileUndoCommand::RemoveLocalFileUndoCommand(SkinModel2SPtr document,
                                                       SkinFileListRef<SkinLocalFile> localFiles,
                                                       SkinLocalFile *localFile, QUndoCommand *parent)
    : RemoveFileEntryUndoCommand(document, localFiles, localFile, parent)
{
    log(Q_FUNC_INFO);
}

ModifyLocalFileUndoCommand::ModifyLocalFileUndoCommand(SkinModel2SPtr document,
                                                       SkinFileListRef<SkinLocalFile> localFiles, int index,
                                                       SkinLocalFile *modifiedLocalFile, QUndoCommand *parent)
    : ModifyFileEntryUndoCommand(document, localFiles, index, modifiedLocalFile, parent)
{
    log(Q_FUNC_INFO);
}
