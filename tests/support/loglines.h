// What a test's message handler keeps. Qt calls the handler on whichever thread logs (the web
// engine's, a pool's, a device's), so the lines are only touched under a lock. Keep one for the
// whole program (a static or a test object's member): a call that began before the handler was
// taken back may still append after it.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

class ZvLogLines
{
public:
    void append(const QString &line)
    {
        const QMutexLocker lock(&m_mutex);
        m_lines.append(line);
    }
    QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // The lines kept so far; the list is empty after.
    QStringList take()
    {
        const QMutexLocker lock(&m_mutex);
        QStringList taken;
        taken.swap(m_lines);
        return taken;
    }
    void clear() { take(); }
    qsizetype count(const QString &text) const { return lines().filter(text).size(); }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};
