#pragma once

#include <QDir>
#include <QStringList>

#include "export/output/zvxmlcommon.h"

// The output writer of the tests: names resolve against one output folder, errors are kept.
class TestWriter : public ZvXmlCommon
{
public:
    TestWriter(QSharedPointer<ZvProject> project, const QString &outputFolder)
        : ZvXmlCommon(project)
        , outputFolder(outputFolder)
    {
    }
    QString expandFilename(QString name) override
    {
        return QDir::isAbsolutePath(name) ? name : QDir(outputFolder).absoluteFilePath(name);
    }
    void addErrorMsg(QString message) override { errors << message; }

    QString outputFolder;
    QStringList errors;
};
