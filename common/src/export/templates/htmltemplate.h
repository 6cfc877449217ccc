#pragma once

#include <QDir>
#include <QJSValue>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <memory>

#include "export/templates/htmltemplateprocess.h"
#include "system/zvresult.h"

class HtmlTemplateDocument;
class HtmlTemplateForm;
class QGridLayout;
class QJSEngine;
class QObject;
class ZvConfigNode;
class ZvProject;

// One page template (".zvt"): page text with "<?zvs ... ?>" output script blocks and
// "<?zvf ... ?>" form script blocks, turned into two scripts for the script engine.
class HtmlTemplate
{
public:
    // Longest an output script may run before it is stopped as a template error.
    static constexpr int maxRunMilliseconds = 30000;
    // Most the process may grow while an output or form script runs: the engine
    // has no memory limit of its own, so it is watched and stopped beyond this.
    static constexpr qint64 maxMemoryGrowthBytes = qint64(768) << 20;

    // Fails when the file cannot be read; the scripts then stay as they were.
    ZvResult<> load(const QString &fileName);
    void prepareSrc(QString text);
    // Runs the output script into a new document; fails with the script's error.
    ZvResult<std::unique_ptr<HtmlTemplateDocument>> eval(const QMap<QString, QVariant> &values,
                                                         QSharedPointer<ZvProject> project, ZvConfigNode *config,
                                                         ZvConfigNode *output, const QString &htmlFile) const;
    // Runs the form script into a new form of the template's settings; the caller owns it.
    // Throws ZvException. Defined with the form, in the export's widget library (zvexportgui).
    HtmlTemplateForm *createForm(QGridLayout *layout, QSharedPointer<ZvProject> project, ZvConfigNode *config,
                                 ZvConfigNode *output) const;
    // The objects a script of this template sees, for its process.
    static QList<HtmlTemplateProcess::Object> scriptObjects(const QString &name, QObject *scriptObject,
                                                            ZvConfigNode *config, ZvConfigNode *output);
    // Evaluates one of the two scripts in engine under the run and memory limits (the template's
    // process does, see HtmlTemplateProcess). Fails naming the failing line of that script, or the
    // template and the bound it exceeded.
    static ZvResult<> runScript(QJSEngine &engine, const QString &source, const QString &templateName = QString());

    // Templates folder of one output kind ("html5"), of the web libraries ("3rdparty")
    // or the root (""). Without the "general/html/dir4" setting the folders are created.
    static QDir defaultDirectory(const QString &kind);
    // Page text as a script string body: backslash, double quote and apostrophe escaped.
    static QString escapeString(QString text);

    QString outputSrc;
    QString formSrc;
    QString filename;

    // Tests shorten the watchdog, and the template's process gets the application's; 0 or less
    // restores the default.
    static void setRunLimit(int milliseconds);
    static void setMemoryLimit(qint64 bytes);
    static int runLimit();
    // The running script waits for a call that may wait for a person (an alert box); at its end,
    // how long the person took, by which the run's deadline moves on.
    static void beginWait();
    static void endWait(qint64 excusedMilliseconds);
    static qint64 memoryLimit();
    // The application ends: the runners of the runs under way are ended before it returns (each
    // run fails saying so) and no run starts any more (HtmlTemplateProcess::stopAll, which a
    // signal handler may call). Waits for no run. Tests let runs start again with resumeRuns.
    static void stopRuns();
    static void resumeRuns();
    // "The template 'name' <why> and was stopped.", the two whys of the limits and that of the
    // application's end.
    static ZvError stopError(const QString &templateName, const QString &why);
    static QString memoryStopReason();
    static QString timeStopReason();
    static QString endedReason();
};
