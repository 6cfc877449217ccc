#pragma once

#include "system/zvresult.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class DlgObjectMainWindow;
class QWidget;

// Unsaved project edits at a quit signal or at the session's end, kept without asking: a copy of
// the project's document in the recovery folder, written through a checked file (where that
// folder cannot take it, beside the project as "<name> (recovery copy <pid>-<n>).rdvx", then in
// the home folder), with a record in the settings ("project/recovery/<pid>-<n>": the project
// file, the copy, the time and the process's stamp). The next start offers the records of processes that are
// gone, and so does the next open of that project; each is asked once. A normal end of the
// program forgets its own records.
class RundivoProjectRecovery
{
    Q_DECLARE_TR_FUNCTIONS(RundivoProjectRecovery)

public:
    struct Record
    {
        QString key;
        QString projectFile; // absolute; empty: an untitled project
        QString copy;
        QDateTime time;
    };

    // The window's project, if it has unsaved edits; a saved one drops an earlier record of it.
    // An error when no place took the copy, or when its record could not be written.
    static ZvResult<> keep(DlgObjectMainWindow *window);
    // The own records outlive this run: it ends on a signal or with the session.
    static void keepOwnRecords();
    // Records of processes that are gone whose copy is there, oldest first.
    static QList<Record> pending();
    static QList<Record> pending(const QString &projectFile);
    // Forgets the record and deletes its copy.
    static void forget(const Record &record);
    // Puts the copy into the window's project under the record's file name, marked modified.
    static ZvResult<> restore(const Record &record, DlgObjectMainWindow *window);

    // Asks for each record ("Recover Project": Restore / Discard) over parent, forgetting it
    // either way; Restore puts it into the window target gives. How many were restored.
    using Target = std::function<DlgObjectMainWindow *(const Record &)>;
    static int offer(const QList<Record> &records, QWidget *parent, const Target &target);

    static QString folder();
};
