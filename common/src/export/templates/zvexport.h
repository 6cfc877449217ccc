#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWeakPointer>

#include "system/zvresult.h"

class HtmlTemplateDocument;
class ZvConfigNode;
class ZvProgress;
class ZvProject;

// Runs the page template of one output item after the output run and writes what it
// produced: the page and its declared files beside the output, or all of it as one
// package (".zvpkg", a ZIP archive with the page first).
class ZvExport : public QObject
{
    Q_OBJECT
public:
    explicit ZvExport(QSharedPointer<ZvProject> project);

    virtual ZvConfigNode *getInputConfig() = 0;
    virtual ZvConfigNode *getOutputConfig() = 0;
    // type: the template folder of the output kind ("html5"). Each failure is shown as it
    // happens (see reportFailure); a run with any fails with all of their texts, one a line.
    virtual ZvResult<> exportHtmlFile(QString type, QMap<QString, QVariant> values,
                                      QSharedPointer<ZvProgress> progress);
    virtual QString getHtmlTemplateFile() = 0;
    virtual QString getHtmlFile() = 0;
    // The page's path, variables expanded; an export that resolved its paths already gives its own.
    virtual QString pagePath(const ZvProject &project);
    virtual void appendToFileList(QString path) = 0;
    virtual void addTemplateValues(QMap<QString, QVariant> &values) = 0;

    // The template file a run uses for the given kind, packageFile and item template.
    QString chooseTemplateFile(const QString &type);
    // The folders the page and its declared files may be written into; the page's folder
    // unless an output names more.
    virtual QStringList outputFolders(const QString &pagePath);

    QWeakPointer<ZvProject> project;
    QString packageFile;
    // What the template or the writer warned of in the last runs.
    QStringList warnings;

protected:
    // Adds the failure to failures and shows it through the progress (or a message box
    // without one).
    void reportFailure(QStringList &failures, const QSharedPointer<ZvProgress> &progress, const QString &text,
                       const QString &title = QString());

private:
    void writeFolderOutput(const HtmlTemplateDocument &document, const QString &pagePath,
                           const QStringList &sourceRoots, const QString &templateDir,
                           const QSharedPointer<ZvProgress> &progress, QStringList &failures);
    void writePackage(const HtmlTemplateDocument &document, const QString &archivePath, const QStringList &sourceRoots,
                      const QString &templateDir, const QSharedPointer<ZvProgress> &progress, QStringList &failures);
};
