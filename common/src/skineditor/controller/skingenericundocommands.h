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

// Sets one value of an object; undo puts back the value that the last redo found. The value is a
// data member, or what the command's read() and write() make of the object (a value behind a
// setter, or several members that travel together).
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
    // Through read() and write().
    SetValueUndoCommand(SkinModel2SPtr document, O *object, V value, SkinUndoWarnings warnings, QUndoCommand *parent)
        : SetValueUndoCommand(document, object, nullptr, std::move(value), warnings, parent)
    {
    }
    void apply(bool forward, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document || !m_object)
            return;
        if (forward) {
            m_oldValue = read(*m_object);
            writeNew(*m_object);
        } else {
            write(*m_object, m_oldValue);
        }
        finish(*document, signature);
    }
    virtual V read(const O &object) const { return object.*m_member; }
    virtual void write(O &object, const V &value) const { object.*m_member = value; }
    // What redo writes: the new value, or a step from the value it found.
    virtual void writeNew(O &object) { write(object, m_newValue); }

    // The merge form's hooks: a later command continues this one when it sets the same object,
    // and a joined command's new value replaces this one's.
    bool continuedBy(const SetValueUndoCommand &later) const { return m_object && later.m_object == m_object; }
    void takeOver(const SetValueUndoCommand &later) { takeNewValue(later.m_newValue); }
    virtual void takeNewValue(const V &value) { m_newValue = value; }

    O *m_object;
    V O::*m_member;
    V m_newValue;
    V m_oldValue{};
};

// The merge form of a command shape: consecutive commands of one class with one id become one
// step when the later continues the earlier (same target) and the class's own rule lets it join.
// The step keeps what its undo puts back and takes what the later one's redo wrote.
template <typename Self, typename Shape> class MergingUndoCommand : public Shape
{
public:
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *later = dynamic_cast<const Self *>(other);
        if (!later || later->m_mergeId != m_mergeId || !this->continuedBy(*later) || !joins(*later))
            return false;
        this->takeOver(*later);
        return true;
    }

protected:
    template <typename... A>
    explicit MergingUndoCommand(int mergeId, A &&...shape)
        : Shape(std::forward<A>(shape)...)
        , m_mergeId(mergeId)
    {
    }
    virtual bool joins(const Self &later) const = 0;

    int m_mergeId;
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
            if (m_entry.isOut()) {
                entering(*document);
                m_list.insert(m_list.size(), m_entry);
            }
        } else {
            const int index = m_list.indexOf(m_entry.entry());
            if (index >= 0 && !m_entry.isOut()) {
                m_list.takeAt(index, m_entry);
                left(*document);
            }
        }
        finish(*document, signature);
    }
    // The entry is about to go in, or has just left the list.
    virtual void entering(SkinModel2 &) {}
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

// Puts a new entry in place of an old one; undo puts the old object back. The command owns
// whichever of the two is out of a plain list.
template <typename T> class ReplaceInListUndoCommand : public SkinDocumentUndoCommand
{
protected:
    template <typename E>
    ReplaceInListUndoCommand(SkinModel2SPtr document, SkinListRef<T> list, E newEntry, E oldEntry,
                             SkinUndoWarnings warnings, QUndoCommand *parent)
        : SkinDocumentUndoCommand(document, warnings, parent)
        , m_list(list)
        , m_newEntry(newEntry, true)
        , m_oldEntry(oldEntry, false)
    {
    }
    void apply(bool forward, const char *signature)
    {
        SkinModel2SPtr document = m_document.toStrongRef();
        if (!document || m_list.isNull())
            return;
        SkinListHold<T> &in = forward ? m_newEntry : m_oldEntry;
        SkinListHold<T> &out = forward ? m_oldEntry : m_newEntry;
        const int index = m_list.indexOf(out.entry());
        if (in.entry() && out.entry() && index >= 0) {
            m_list.replace(index, in, out);
            replaced(*document, in.entry());
        }
        finish(*document, signature);
    }
    // The entry has just taken the other's place.
    virtual void replaced(SkinModel2 &, T *) {}

    // The merge form's hooks: a later command continues this one when it replaces the entry this
    // one put in; a joined command's new entry becomes this one's.
    bool continuedBy(const ReplaceInListUndoCommand &later) const
    {
        return m_newEntry.entry() && !m_newEntry.isOut() && !later.m_newEntry.isOut() &&
               later.m_oldEntry.entry() == m_newEntry.entry();
    }
    void takeOver(const ReplaceInListUndoCommand &later) { m_newEntry.follow(later.m_newEntry); }

    SkinListRef<T> m_list;
    SkinListHold<T> m_newEntry;
    SkinListHold<T> m_oldEntry;
};
