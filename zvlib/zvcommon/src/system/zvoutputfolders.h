#pragma once

#include <QString>
#include <QStringList>

// The folders an export may write into. A path may be written when it lies in one of
// them as text and, with every symbolic link resolved, its folder and the file itself
// still do: names from project files, skins and templates never lead a write elsewhere.
class ZvOutputFolders
{
public:
    ZvOutputFolders() = default;
    explicit ZvOutputFolders(const QStringList &folders);

    void add(const QString &folder);
    bool isEmpty() const { return m_folders.isEmpty(); }
    QStringList folders() const { return m_folders; }

    // Makes the missing folders of path inside its output folder (never through a link
    // that leads out) and answers whether path may be written. False for a path outside
    // every folder, or one whose folder or file resolves outside it.
    bool prepare(const QString &path) const;
    // Whether path lies in one of the folders, links resolved; makes nothing.
    bool contains(const QString &path) const;

private:
    bool check(const QString &path, bool make) const;
    QStringList m_folders; // cleaned absolute paths
};
