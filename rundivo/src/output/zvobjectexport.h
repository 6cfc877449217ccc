#pragma once

#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

#include <functional>

#include "export/templates/zvexport.h"
#include "output/zvoutputpaths.h"
#include "system/zvresult.h"

class RdvConfigObjectOutputHtmlCss;
class RdvConfigObjectOutputItem;
class ZvObjectProject;

// Exports one output item of an object project: the HTML5 writer fills the output
// folder, then the page template makes the page or the package. No widgets: errors
// are collected and summed up on the progress object, the result says whether it worked.
class ZvObjectExport : public ZvExport
{
    Q_OBJECT
public:
    ZvObjectExport(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputItem *item);

    // Fails for a null item or one that is not an HTML5 output, after writer errors or a cancel,
    // and when the page step fails; the error has a line for each failure.
    ZvResult<> exportFile(RdvConfigObjectOutputItem *item, QSharedPointer<ZvProgress> progress);
    ZvResult<> exportHtmlCssFile(RdvConfigObjectOutputHtmlCss *item, QSharedPointer<ZvProgress> progress);

    ZvConfigNode *getInputConfig() override;
    ZvConfigNode *getOutputConfig() override;
    QString getHtmlTemplateFile() override;
    QString getHtmlFile() override;
    QString pagePath(const ZvProject &project) override;
    void appendToFileList(QString path) override;
    void addTemplateValues(QMap<QString, QVariant> &values) override;
    // The page's folder and the configuration's: an old project keeps them apart.
    QStringList outputFolders(const QString &pagePath) override;

    // The file a viewer opens: the page, or the configuration file when the page is off.
    QString mainFile() const;
    // The page template a run of item uses (with packageFile: for that package).
    static QString templateFile(const QSharedPointer<ZvObjectProject> &project, RdvConfigObjectOutputItem *item,
                                const QString &packageFile);

    struct Outcome
    {
        RdvConfigObjectOutputItem *item = nullptr;
        QString mainFile;
        ZvResult<> result;
        // The run stopped on a cancel before anything failed.
        bool canceled = false;
        // What the output lacks without failing (a medium a skin names that is missing).
        QStringList warnings;
    };
    // One output with the hotspots and masks written into the configuration first (unless the
    // caller did, as one that exports on a worker must); a package file, when given, takes the
    // page and its files instead of the output folder. An output that would write over a file
    // the project reads is refused before it writes anything; every write of the run, the page
    // template's own files included, is refused at the writer when it would still meet one.
    static Outcome exportObjectOne(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputItem *item,
                                   QSharedPointer<ZvProgress> progress, const QString &packageFile = QString(),
                                   bool writeElements = true);
    // Every HTML5 output of the project in its order, one at a time, with the hotspots
    // and masks written into the configuration first. Stops after a cancel. finished, when
    // given, hears of each output as it ends.
    static QList<Outcome> exportObjectAll(QSharedPointer<ZvObjectProject> project, QSharedPointer<ZvProgress> progress,
                                          const std::function<void(const Outcome &)> &finished = {});

    QWeakPointer<ZvObjectProject> objectProject;
    RdvConfigObjectOutputItem *outputItem = nullptr; // not owned
    // The item's paths, resolved once: every step of the export reads them from here.
    ZvOutputPaths::Resolved paths;
    // What went wrong in the last run: the writer's errors, then the page step's.
    QStringList errors;
    // The last export stopped on a cancel before anything failed.
    bool canceled = false;

private:
    // The output's list, cleaned, as the page step adds to it.
    QSet<QString> listed;
    bool listedKnown = false;
};
