#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

// File names written by an output run, in order of writing and sorted into named groups.
// append and clear may run from several threads at once; the reading operations take
// no lock and run once the writers have finished.
class ZvFileList
{
public:
    ZvFileList() = default;
    ZvFileList(const ZvFileList &) = delete;
    ZvFileList &operator=(const ZvFileList &) = delete;

    void append(const QString &fileName, const QString &group);
    void append(const QStringList &fileNames, const QString &group);
    // Becomes a copy of other, its names ordered group by group.
    void replace(const ZvFileList &other);
    void clear();

    QStringList groups() const { return m_groups.keys(); }
    QStringList list(const QString &group) const { return m_groups.value(group); }
    QStringList list() const { return m_files; }
    int count() const { return int(m_files.size()); }
    // Drops repeated names from one group; with an empty group name from the list of all names.
    void removeDuplicates(const QString &group);

private:
    QMutex m_mutex;
    QStringList m_files;
    QMap<QString, QStringList> m_groups;
};
