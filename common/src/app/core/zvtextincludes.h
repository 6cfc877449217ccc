#pragma once

#include <QString>
#include <QStringList>

class ZvProject;

// Replaces "<!-- @name -->" markers by the UTF-8 content of the named file.
// Included text ends up in published output, so only files whose canonical path
// lies in the project's absolute base folder or its project file's folder are read;
// anything else (absolute names, escapes by ".." or symbolic links, no project)
// removes the marker. Nesting and the total amount read are bounded, so files
// that include themselves or each other end.
class ZvTextIncludes
{
public:
    static constexpr int maxDepth = 8;
    static constexpr int maxIncludes = 1000;
    static constexpr qint64 maxTotalBytes = 16 * 1024 * 1024;

    static QString resolve(const QString &text, const ZvProject *project);
    // The folders includes may read from, canonical; empty without a project.
    static QStringList allowedFolders(const ZvProject *project);
};
