#pragma once

#include "commonwidgets/zvmodalseam.h"
#include "support/apptesting.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// The private settings of the application tests, and an answerer for the modal
// seam that records every box it is shown. Make it in initTestCase().
class ProjectTestScope : public TestSettingsScope
{
public:
    ProjectTestScope()
    {
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            else
                boxes << dialog->windowTitle();
            return int(QMessageBox::Ok);
        });
    }
    ~ProjectTestScope() { ZvModalSeam::setHandler({}); }

    QStringList boxes;
};

inline QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when xmllint accepts the file; skips are left to the caller when it is missing.
inline bool xmllintAccepts(const QString &path)
{
    QProcess lint;
    lint.start(QStandardPaths::findExecutable(QStringLiteral("xmllint")), { QStringLiteral("--noout"), path });
    return lint.waitForFinished(10000) && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// A project file around the given children of "object".
inline QByteArray projectXml(const QString &objectChildren, const QString &rootAttributes = QString(),
                             const QString &rootName = QStringLiteral("rundivoconfig"))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<%1%2><object>%3</object></%1>\n")
        .arg(rootName, rootAttributes.isEmpty() ? QString() : QLatin1Char(' ') + rootAttributes, objectChildren)
        .toUtf8();
}
