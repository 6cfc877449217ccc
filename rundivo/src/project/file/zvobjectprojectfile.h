#pragma once

#include "system/zvresult.h"

#include <QString>
#include <QStringList>

class ZvObjectProject;

// The project file of one project: a load takes a file over only once it is read and accepted,
// then migrates it; a save rewrites image names for the new file and writes the document, whole
// or not at all. The project's load, save, saveConfigAs, saveConfigToString and
// initFromConfigString come here; the grid and the elements stay the project's.
class ZvObjectProjectFile
{
public:
    explicit ZvObjectProjectFile(ZvObjectProject &project)
        : m_project(project)
    {
    }

    // The warnings for the user (a file from a newer version) when loaded; the project changes
    // only then.
    ZvResult<QStringList> load(const QString &fileName);
    // An empty fileName saves under the project's file name. A failed save leaves the project's
    // file name, base path and image names as they were.
    ZvResult<> save(const QString &fileName);
    // Writes the document without touching the file name or the saved state.
    ZvResult<> saveConfigAs(const QString &fileName);
    QString saveConfigToString();
    // Only for text made by saveConfigToString; nothing changes when it does not parse.
    ZvResult<> initFromConfigString(const QString &xml);

private:
    ZvObjectProject &m_project;
};
