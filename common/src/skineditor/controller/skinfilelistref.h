#pragma once

#include <QList>
#include <QSharedPointer>

#include <algorithm>

// One file entry (an external file reference or a local file) that a command may hold outside
// its list. While it is out, the hold owns it: a plain entry is deleted with the hold, an entry of
// a shared list goes with its last shared pointer.
template <typename T> class SkinFileEntryHold
{
public:
    // A new entry handed to the command starts out of every list.
    SkinFileEntryHold(T *entry, bool out)
        : m_entry(entry)
        , m_out(out)
    {
    }
    ~SkinFileEntryHold()
    {
        if (m_out && !m_shared)
            delete m_entry;
    }
    SkinFileEntryHold(const SkinFileEntryHold &) = delete;
    SkinFileEntryHold &operator=(const SkinFileEntryHold &) = delete;

    T *entry() const { return m_entry; }
    bool isOut() const { return m_out; }

private:
    template <typename> friend class SkinFileListRef;
    T *m_entry;
    QSharedPointer<T> m_shared;
    bool m_out;
};

// A file list as the commands see it. The skin keeps plain pointers that it owns; a code element
// keeps shared pointers. Entries are found by identity. The list itself is not owned: its owner
// outlives every command that can still run on it.
template <typename T> class SkinFileListRef
{
public:
    SkinFileListRef() = default;
    SkinFileListRef(QList<T *> *plain)
        : m_plain(plain)
    {
    }
    SkinFileListRef(QList<QSharedPointer<T>> *shared)
        : m_shared(shared)
    {
    }

    bool isNull() const { return !m_plain && !m_shared; }
    int size() const { return m_plain ? int(m_plain->size()) : m_shared ? int(m_shared->size()) : 0; }
    bool isValidIndex(int index) const { return index >= 0 && index < size(); }
    T *at(int index) const { return m_plain ? m_plain->at(index) : m_shared->at(index).data(); }
    int indexOf(const T *entry) const
    {
        for (int i = 0; i < size(); ++i) {
            if (at(i) == entry)
                return i;
        }
        return -1;
    }
    void move(int from, int to)
    {
        if (m_plain)
            m_plain->move(from, to);
        else if (m_shared)
            m_shared->move(from, to);
    }
    // The entry at index leaves the list; the hold owns it from now on.
    void takeAt(int index, SkinFileEntryHold<T> &hold)
    {
        if (m_plain)
            m_plain->removeAt(index);
        else
            hold.m_shared = m_shared->takeAt(index);
        hold.m_out = true;
    }
    // The held entry goes back at index (at the end when index lies past it); the list owns it.
    void insert(int index, SkinFileEntryHold<T> &hold)
    {
        index = std::clamp(index, 0, size());
        if (m_plain) {
            m_plain->insert(index, hold.m_entry);
        } else {
            if (!hold.m_shared)
                hold.m_shared.reset(hold.m_entry);
            m_shared->insert(index, hold.m_shared);
            hold.m_shared.reset();
        }
        hold.m_out = false;
    }

private:
    QList<T *> *m_plain = nullptr;
    QList<QSharedPointer<T>> *m_shared = nullptr;
};
