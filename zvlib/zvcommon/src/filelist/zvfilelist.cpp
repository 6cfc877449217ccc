/*
 * Stores a name twice, in the overall list and in its group's list, and changes both under one
 * lock so that they stay in step.
 */
#include "filelist/zvfilelist.h"

void ZvFileList::append(const QString &fileName, const QString &group)
{
    QMutexLocker lock(&m_mutex);
    m_files.append(fileName);
    m_groups[group].append(fileName);
}

void ZvFileList::append(const QStringList &fileNames, const QString &group)
{
    for (const QString &fileName : fileNames)
        append(fileName, group);
}

void ZvFileList::replace(const ZvFileList &other)
{
    if (&other == this)
        return;
    // clear and append lock the mutex themselves; it is not recursive, so holding it here as well
    // would hang.
    clear();
    for (auto it = other.m_groups.constBegin(); it != other.m_groups.constEnd(); ++it) {
        for (const QString &fileName : it.value())
            append(fileName, it.key());
    }
}

void ZvFileList::clear()
{
    QMutexLocker lock(&m_mutex);
    m_files.clear();
    m_groups.clear();
}

void ZvFileList::removeDuplicates(const QString &group)
{
    if (group.isEmpty()) {
        m_files.removeDuplicates();
        return;
    }
    // find, unlike operator[], does not create an empty group for an unknown name.
    auto it = m_groups.find(group);
    if (it != m_groups.end())
        it->removeDuplicates();
}
