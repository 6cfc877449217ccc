#pragma once

#include <QList>
#include <QSharedPointer>

#include <algorithm>

// One entry of a list (an action, a variable, a file reference...) that a command holds, in its
// list or out of it. While it is out, the hold owns it: a plain entry is deleted with the hold, an
// entry of a shared list goes with its last shared pointer. An entry handed over as a shared
// pointer stays held by it, in the list or out.
template <typename T> class SkinListHold
{
public:
    // A new entry handed to the command starts out of every list.
    SkinListHold(T *entry, bool out)
        : m_entry(entry)
        , m_out(out)
    {
    }
    SkinListHold(QSharedPointer<T> entry, bool out)
        : m_entry(entry.data())
        , m_shared(entry)
        , m_out(out)
    {
    }
    ~SkinListHold()
    {
        if (m_out && !m_shared)
            delete m_entry;
    }
    SkinListHold(const SkinListHold &) = delete;
    SkinListHold &operator=(const SkinListHold &) = delete;

    T *entry() const { return m_entry; }
    bool isOut() const { return m_out; }
    // Takes over a new entry, out of every list, when it holds none yet.
    void adopt(T *entry)
    {
        if (!m_entry) {
            m_entry = entry;
            m_out = true;
        }
    }
    // Holds the entry that other holds in its list, without owning it.
    void follow(const SkinListHold &other)
    {
        m_entry = other.m_entry;
        m_shared = other.m_shared;
        m_out = false;
    }
    // Holds another entry of a shared list, one that stands in the list.
    void reset(QSharedPointer<T> entry)
    {
        m_entry = entry.data();
        m_shared = entry;
        m_out = false;
    }

private:
    template <typename> friend class SkinListRef;
    T *m_entry;
    QSharedPointer<T> m_shared;
    bool m_out;
};

// A list as the commands see it: plain pointers that its owner owns (the skin's variables, sounds
// and files) or shared pointers (an element's actions, modifiers and logic blocks, a code element's
// files). Entries are found by identity. The list itself is not owned: its owner outlives every
// command that can still run on it.
template <typename T> class SkinListRef
{
public:
    SkinListRef() = default;
    SkinListRef(QList<T *> *plain)
        : m_plain(plain)
    {
    }
    SkinListRef(QList<QSharedPointer<T>> *shared)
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
    void takeAt(int index, SkinListHold<T> &hold)
    {
        if (m_plain)
            m_plain->removeAt(index);
        else
            hold.m_shared = m_shared->takeAt(index);
        hold.m_out = true;
    }
    // The held entry goes back at index (at the end when index lies past it); the list owns it.
    void insert(int index, SkinListHold<T> &hold)
    {
        index = std::clamp(index, 0, size());
        if (m_plain) {
            m_plain->insert(index, hold.m_entry);
        } else {
            if (!hold.m_shared)
                hold.m_shared.reset(hold.m_entry);
            m_shared->insert(index, hold.m_shared);
        }
        hold.m_out = false;
    }

    // Puts the entry that in holds where the one out holds stands, at index; out owns its
    // entry from now on.
    void replace(int index, SkinListHold<T> &in, SkinListHold<T> &out)
    {
        if (m_plain)
            (*m_plain)[index] = in.m_entry;
        else if (in.m_shared)
            (*m_shared)[index] = in.m_shared;
        else
            return;
        in.m_out = false;
        out.m_out = true;
    }

private:
    QList<T *> *m_plain = nullptr;
    QList<QSharedPointer<T>> *m_shared = nullptr;
};
