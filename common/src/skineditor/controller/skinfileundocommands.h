#pragma once

#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinlistref.h"
#include "skineditor/controller/skinundotypes.h"

#include <QUndoCommand>

// Edits of the file lists of the skin and of code elements: external file references (style
// sheets and scripts the page loads, in list order) and local files carried in the skin file.
// The list is passed by pointer, so one command serves every list. A command owns the entries
// it holds outside the list, and only those.

// The file lists' name in the constructors, whose log lines carry their parameter types.
template <typename T> using SkinFileListRef = SkinListRef<T>;

// The log line of the add and remove commands; the concrete classes below give their signature.
template <typename T> class AddFileEntryUndoCommand : public InsertIntoListUndoCommand<T>
{
protected:
    AddFileEntryUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, T *entry, QUndoCommand *parent);
    void log(const char *signature) const override;
};

template <typename T> class RemoveFileEntryUndoCommand : public RemoveFromListUndoCommand<T>
{
protected:
    RemoveFileEntryUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, T *entry, QUndoCommand *parent);
    void log(const char *signature) const override;
};

// Writes the values of a new entry into the live entry at index (the object stays the same).
template <typename T> class ModifyFileEntryUndoCommand : public SetValueUndoCommand<T, T>
{
protected:
    ModifyFileEntryUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, int index, T *modified,
                               QUndoCommand *parent);
    T read(const T &entry) const override { return entry; }
    // Only the values that an edit of the kind changes.
    void write(T &entry, const T &value) const override;
    // Names the new entry, also when undo writes the old values back.
    void log(const char *signature) const override;
};

class AddExternalFileUndoCommand : public AddFileEntryUndoCommand<SkinExternalFile>
{
public:
    // Takes over extFile.
    AddExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles,
                               SkinExternalFile *extFile, QUndoCommand *parent = nullptr);
    void undo() override { this->apply(false, Q_FUNC_INFO); }
    void redo() override { this->apply(true, Q_FUNC_INFO); }
};

class RemoveExternalFileUndoCommand : public RemoveFileEntryUndoCommand<SkinExternalFile>
{
public:
    RemoveExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles,
                                  SkinExternalFile *extFile, QUndoCommand *parent = nullptr);
    void undo() override { this->apply(false, Q_FUNC_INFO); }
    void redo() override { this->apply(true, Q_FUNC_INFO); }
};

// Takes the file type and the URL.
class ModifyExternalFileUndoCommand : public ModifyFileEntryUndoCommand<SkinExternalFile>
{
public:
    // Takes over modifiedExtFile.
    ModifyExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles, int index,
                                  SkinExternalFile *modifiedExtFile, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }
};

class RearrangeExternalFileUndoCommand : public MoveIndexInListUndoCommand<SkinExternalFile>
{
public:
    RearrangeExternalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinExternalFile> externalFiles,
                                     int oldIndex, int newIndex, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
};

class AddLocalFileUndoCommand : public AddFileEntryUndoCommand<SkinLocalFile>
{
public:
    // Takes over localFile.
    AddLocalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinLocalFile> localFiles,
                            SkinLocalFile *localFile, QUndoCommand *parent = nullptr);
    void undo() override { this->apply(false, Q_FUNC_INFO); }
    void redo() override { this->apply(true, Q_FUNC_INFO); }
};

class RemoveLocalFileUndoCommand : public RemoveFileEntryUndoCommand<SkinLocalFile>
{
public:
    RemoveLocalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinLocalFile> localFiles,
                               SkinLocalFile *localFile, QUndoCommand *parent = nullptr);
    void undo() override { this->apply(false, Q_FUNC_INFO); }
    void redo() override { this->apply(true, Q_FUNC_INFO); }
};

// A rename: only the file name is taken, the live entry keeps its bytes.
class ModifyLocalFileUndoCommand : public ModifyFileEntryUndoCommand<SkinLocalFile>
{
public:
    // Takes over modifiedLocalFile.
    ModifyLocalFileUndoCommand(SkinModel2SPtr document, SkinFileListRef<SkinLocalFile> localFiles, int index,
                               SkinLocalFile *modifiedLocalFile, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }
};
