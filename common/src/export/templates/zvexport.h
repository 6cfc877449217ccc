#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWeakPointer>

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
    enum Result { Done = 0, ProjectGone = 1, TemplateFailed = 2, NotWritten = 5, PageNotWritable = 22 };

    explicit ZvExport(QSharedPointer<ZvProject> project);

    virtual ZvConfigNode *getInputConfig() = 0;
    virtual ZvConfigNode *getOutputConfig() = 0;
    // type: the template folder of the output kind ("html5"). Any result but Done is a failure.
    virtual int exportHtmlFile(QString type, QMap<QString, QVariant> values, QSharedPointer<ZvProgress> progress);
    virtual QString getHtmlTemplateFile() = 0;
    virtual QString getHtmlFile() = 0;
    virtual void appendToFileList(QString path) = 0;
    virtual void addTemplateValues(QMap<QString, QVariant> &values) = 0;

    // The template file a run uses for the given kind, packageFile and item template.
    QString chooseTemplateFile(const QString &type);
    // The folders the page and its declared files may be written into; the page's folder
    // unless an output names more.
    virtual QStringList outputFolders(const QString &pagePath);

    QWeakPointer<ZvProject> project;
    QString packageFile;
    // What went wrong in the last runs, and what the template or the writer warned of.
    QStringList errors;
    QStringList warnings;

protected:
    // Collects the failure and shows it through the progress (or a message box without one).
    void reportFailure(const QSharedPointer<ZvProgress> &progress, const QString &text,
                       const QString &title = QString());

private:
    int writeFolderOutput(const HtmlTemplateDocument &document, const QString &pagePath, const QStringList &sourceRoots,
                          const QString &templateDir, const QSharedPointer<ZvProgress> &progress);
    int writePackage(const HtmlTemplateDocument &document, const QString &archivePath, const QStringList &sourceRoots,
                     const QString &templateDir, const QSharedPointer<ZvProgress> &progress);
};
