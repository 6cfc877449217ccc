#pragma once

#include "skineditor/controller/skinlistref.h"
#include "skineditor/controller/skinundotypes.h"

#include <QUndoCommand>
#include <QWeakPointer>

#include <algorithm>
#include <utility>

// The shapes every skin list edit takes: set a value, insert into a list, remove from a list,
// move in a list, replace an entry. A concrete command names its list, its warnings and its log
// line, and calls apply() from its own undo() and redo() so that the log line carries its own
// signature.

// What an edit can make stale, regenerated after the change and before the document's update.
enum class SkinUndoWarnings { None, Elements, Variables, ElementsAndVariables };

class SkinDocumentUndoCommand : public QUndoCommand
{
protected:
    SkinDocumentUndoCommand(SkinModel2SPtr document, SkinUndoWarnings warnings, QUndoCommand *parent);
    // The warnings, the document's update and the log line, after a change.
    void finish(SkinModel2 &document, const char *signature) const;
    virtual void log(const char *signature) const = 0;

    QWeakPointer<SkinModel2> m_document;
    SkinUndoWarnings m_warnings;
};

// Sets one member of an object; undo puts back the value that the last redo found.
template <typename O, typename V> class SetValueUndoCommand : public SkinDocumentUndoCommand
{
protected:
    // The object belongs to the document or to another command, never to this one.
    SetValueUndoCommand(SkinModel2SPtr document, O *object, V O::*member, V value, SkinUndoWarnings warnings,
                        QUndoCommand *parent)
        : SkinDocumentUndoCommand(document, warnings, parent)
        , m_object(object)
        , m_member(member)
        , m_newValue(std::move(value))
    {
    }
    void apply(bool forward, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document || !m_object)
            return;
        if (forward) {
            m_oldValue = m_object->*m_member;
            m_object->*m_member = m_newValue;
        } else {
            m_object->*m_member = m_oldValue;
        }
        finish(*document, signature);
    }

    O *m_object;
    V O::*m_member;
    V m_newValue;
    V m_oldValue{};
};

// Appends an entry; undo takes it out wherever it stands. The command owns the entry while it is
// out of the list.
template <typename T> class InsertIntoListUndoCommand : public SkinDocumentUndoCommand
{
public:
    T *entry() const { return m_entry.entry(); }

protected:
    template <typename E>
    InsertIntoListUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, E entry, SkinUndoWarnings warnings,
                              QUndoCommand *parent)
        : SkinDocumentUndoCommand(document, warnings, parent)
        , m_list(list)
        , m_entry(entry, true)
    {
    }
    void apply(bool insert, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document || m_list.isNull() || (insert && !m_entry.entry()))
            return;
        if (insert) {
            if (m_entry.isOut())
                m_list.insert(m_list.size(), m_entry);
        } else {
            const int index = m_list.indexOf(m_entry.entry());
            if (index >= 0 && !m_entry.isOut()) {
                m_list.takeAt(index, m_entry);
                left(*document);
            }
        }
        finish(*document, signature);
    }
    // The entry has just left the list.
    virtual void left(SkinModel2 &) {}

    SkinListRef<T> m_list;
    SkinListHold<T> m_entry;
};

// Takes an entry out; undo puts it back where the last redo found it. Without a list (an entry
// that stands in none) nothing changes, and the steps after the change still run.
template <typename T> class RemoveFromListUndoCommand : public SkinDocumentUndoCommand
{
public:
    // Where the last redo found the entry.
    int recordedIndex() const { return m_index; }

protected:
    template <typename E>
    RemoveFromListUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, E entry, SkinUndoWarnings warnings,
                              QUndoCommand *parent)
        : SkinDocumentUndoCommand(document, warnings, parent)
        , m_list(list)
        , m_entry(entry, false)
    {
    }
    void apply(bool remove, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document)
            return;
        if (remove) {
            const int index = m_list.indexOf(m_entry.entry());
            if (index >= 0 && !m_entry.isOut()) {
                m_index = index;
                m_list.takeAt(index, m_entry);
                left(*document);
            }
        } else if (m_entry.isOut()) {
            m_list.insert(m_index, m_entry);
            entered(*document);
        }
        finish(*document, signature);
    }
    // The entry has just left the list, or come back into it.
    virtual void left(SkinModel2 &) {}
    virtual void entered(SkinModel2 &) {}

    SkinListRef<T> m_list;
    SkinListHold<T> m_entry;
    int m_index = -1;
};

// Moves an entry to a drop position. The new index counts in the list before the entry is taken
// out: the entry lands before the one that stood there, and an index at or past the end appends it.
template <typename T> class MoveItemInListUndoCommand : public SkinDocumentUndoCommand
{
protected:
    template <typename E>
    MoveItemInListUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, E entry, int newIndex,
                              SkinUndoWarnings warnings, QUndoCommand *parent)
        : SkinDocumentUndoCommand(document, warnings, parent)
        , m_list(list)
        , m_entry(entry, false)
        , m_oldIndex(list.indexOf(m_entry.entry()))
        , m_newIndex(newIndex)
    {
    }
    void apply(bool forward, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document)
            return;
        const int at = m_list.indexOf(m_entry.entry());
        const int last = m_list.size() - 1;
        if (forward) {
            m_placedIndex = -1;
            if (m_oldIndex >= 0 && at >= 0) {
                m_placedIndex = std::clamp(m_oldIndex < m_newIndex ? m_newIndex - 1 : m_newIndex, 0, last);
                m_list.move(at, m_placedIndex);
            }
        } else if (m_placedIndex >= 0) {
            if (at >= 0)
                m_list.move(at, std::clamp(m_oldIndex, 0, last));
            m_placedIndex = -1;
        }
        finish(*document, signature);
    }

    SkinListRef<T> m_list;
    SkinListHold<T> m_entry;
    int m_oldIndex;
    int m_newIndex;
    int m_placedIndex = -1;
};

// Moves the entry at one index so that it ends at the other; undo moves it back.
template <typename T> class MoveIndexInListUndoCommand : public SkinDocumentUndoCommand
{
protected:
    MoveIndexInListUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, int oldIndex, int newIndex,
                               SkinUndoWarnings warnings, QUndoCommand *parent)
        : SkinDocumentUndoCommand(document, warnings, parent)
        , m_list(list)
        , m_oldIndex(oldIndex)
        , m_newIndex(newIndex)
    {
    }
    void apply(bool forward, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document)
            return;
        const int from = forward ? m_oldIndex : m_newIndex;
        const int to = forward ? m_newIndex : m_oldIndex;
        if (from != to && m_list.isValidIndex(from) && m_list.isValidIndex(to))
            m_list.move(from, to);
        finish(*document, signature);
    }

    SkinListRef<T> m_list;
    int m_oldIndex;
    int m_newIndex;
};

// Puts a new entry of a shared list in place of an old one; undo puts the old object back.
template <typename T> class ReplaceInListUndoCommand : public SkinDocumentUndoCommand
{
protected:
    ReplaceInListUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, QSharedPointer<T> newEntry,
                             QSharedPointer<T> oldEntry, SkinUndoWarnings warnings, QUndoCommand *parent)
        : SkinDocumentUndoCommand(document, warnings, parent)
        , m_list(list)
        , m_newEntry(newEntry, false)
        , m_oldEntry(oldEntry, false)
    {
    }
    void apply(bool forward, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document || m_list.isNull())
            return;
        const SkinListHold<T> &in = forward ? m_newEntry : m_oldEntry;
        const SkinListHold<T> &out = forward ? m_oldEntry : m_newEntry;
        const int index = m_list.indexOf(out.entry());
        if (in.entry() && out.entry() && index >= 0)
            m_list.replace(index, in);
        finish(*document, signature);
    }

    SkinListRef<T> m_list;
    SkinListHold<T> m_newEntry;
    SkinListHold<T> m_oldEntry;
};
