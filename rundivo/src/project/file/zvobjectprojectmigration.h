#pragma once

#include <QCoreApplication>
#include <QDomDocument>
#include <QString>
#include <QStringList>

class RdvConfigObject;

// What a project file's version means once it is read: settings of files older than version 4
// move to where the application reads them now, and a file from a newer version earns the user
// a warning.
class ZvObjectProjectMigration
{
    // The project's own texts, with their translations.
    Q_DECLARE_TR_FUNCTIONS(ZvObjectProject)

public:
    // Migrates config, built over document, in place; the warnings for the user, in the order
    // they arose.
    static QStringList migrate(const QDomDocument &document, RdvConfigObject &config);

    // The application's version ("4.0beta" when none is set), as files are stamped with it.
    static QString applicationVersion();

private:
    // Before version 4 the viewing parameters belonged to the HTML5 output.
    static void moveViewSettingsToControl(RdvConfigObject &config);
};
