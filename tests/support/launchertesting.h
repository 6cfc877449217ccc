#pragma once

#include "app/gui/zvurllauncher.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// A desktop whose launcher cannot show anything: first on PATH, an xdg-open that finds no method
// for the address, as it does on a desktop without a browser. The application's launcher takes
// the addresses again (a recorder may have had them) while it lives.
class FailingLauncher
{
public:
    FailingLauncher()
        : m_path(qgetenv("PATH"))
    {
        const QString launcher = m_bin.filePath(QStringLiteral("xdg-open"));
        QFile file(launcher);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n") < 0)
            qFatal("cannot write %s", qPrintable(launcher));
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        ZvUrlLauncher::install();
    }
    ~FailingLauncher() { qputenv("PATH", m_path); }

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};
