#pragma once

#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skineditor/controller/skinfilelistref.h"
#include "skineditor/controller/skinundotypes.h"

#include <QUndoCommand>
#include <QWeakPointer>

#include <memory>

// Edits of the file lists of the skin and of code elements: external file references (style
// sheets and scripts the page loads, in list order) and local files carried in the skin file.
// The list is passed by pointer, so one command serves every list. A command owns the entries
// it holds outside the list, and only those.

// The common steps; the concrete classes below give their log signature.
template <typename T> class AddFileEntryUndoCommand : public QUndoCommand
{
protected:
    AddFileEntryUndoCommand(SkinModel2SPtr document, SkinFileListRef<T> list, T *entry, QUndoCommand *parent);
    void apply(bool add, const char *signature);
    void log(const char *signature) const;

    QWeakPointer<SkinModel2> m_document;
    SkinFileListRef<T> m_list;
    SkinFileEntryHold<T> m_entry;
};

template <typename T> class RemoveFileEntryUndoCommand : public QUndoCommand
{
protected:
    RemoveFileEntryUndoCommand(SkinModel2SPtr document, SkinFileListRef<T> list, T *entry, QUndoCommand *parent);
    void apply(bool remove, const char *signature);
    void log(const char *signature) const;

    QWeakPointer<SkinModel2> m_document;
    SkinFileListRef<T> m_list;
    SkinFileEntryHold<T> m_entry;
    // Where the last redo found the entry; undo puts it back there.
    int m_index = -1;
};

// Writes the values of a new entry into the live entry at index (the object stays the same).
template <typename T> class ModifyFileEntryUndoCommand : public QUndoCommand
{
protected:
    ModifyFileEntryUndoCommand(SkinModel2SPtr document, SkinFileListRef<T> list, int index, T *modified,
                               QUndoCommand *parent);
    void apply(bool forward, const char *signature);
    // Names the new entry, also when undo writes the old values back.
    void log(const char *signature) const;

    QWeakPointer<SkinModel2> m_document;
    SkinFileListRef<T> m_list;
    std::unique_ptr<T> m_newEntry;
    std::unique_ptr<T> m_oldEntry;
    int m_index;
};

class AddExternalFileUndoCommand : public AddFileEntryUndoCommand<SkinExternalFile>
{
public:
    // Takes over extFile.
    AddExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles,
                               SkinExternalFile *extFile, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
};

class RemoveExternalFileUndoCommand : public RemoveFileEntryUndoCommand<SkinExternalFile>
{
public:
    RemoveExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles,
                                  SkinExternalFile *extFile, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
};

// Takes the file type and the URL.
class ModifyExternalFileUndoCommand : public ModifyFileEntryUndoCommand<SkinExternalFile>
{
public:
    // Takes over modifiedExtFile.
    ModifyExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles, int index,
                                  SkinExternalFile *modifiedExtFile, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
};

class RearrangeExternalFileUndoCommand : public QUndoCommand
{
public:
    RearrangeExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles,
                                     int oldIndex, int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void apply(int from, int to, const char *signature);

    QWeakPointer<SkinModel2> m_document;
    SkinFileListRef<SkinExternalFile> m_list;
    int m_oldIndex;
    int m_newIndex;
};

class AddLocalFileUndoCommand : public AddFileEntryUndoCommand<SkinLocalFile>
{
public:
    // Takes over localFile.
    AddLocalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinLocalFile> localFiles,
                            SkinLocalFile *localFile, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
};

class RemoveLocalFileUndoCommand : public RemoveFileEntryUndoCommand<SkinLocalFile>
{
public:
    RemoveLocalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinLocalFile> localFiles,
                               SkinLocalFile *localFile, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
};

// A rename: only the file name is taken, the live entry keeps its bytes.
class ModifyLocalFileUndoCommand : public ModifyFileEntryUndoCommand<SkinLocalFile>
{
public:
    // Takes over modifiedLocalFile.
    ModifyLocalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinLocalFile> localFiles, int index,
                               SkinLocalFile *modifiedLocalFile, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
};
