#include "output/zvobjectexport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "output/zvhtmlobject.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectproject.h"

ZvObjectExport::ZvObjectExport(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputItem *item)
    : ZvExport(project)
    , objectProject(project)
    , outputItem(item)
{
}

int ZvObjectExport::exportFile(RdvConfigObjectOutputItem *item, QSharedPointer<ZvProgress> progress)
{
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item);
    if (!html)
        return -1;
    return exportHtmlCssFile(html, progress);
}

int ZvObjectExport::exportHtmlCssFile(RdvConfigObjectOutputHtmlCss *item, QSharedPointer<ZvProgress> progress)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    if (!strong || !item)
        return -1;
    errors.clear();
    warnings.clear();
    if (progress) {
        progress->setLabel(QCoreApplication::translate("ZvObjectExport", "HTML5 export"));
        progress->start();
        progress->setMaximum(strong->rows * strong->columns * strong->states + 10);
    }

    QMap<QString, QVariant> values;
    int result;
    {
        ZvHtmlObject writer(strong, item, &values);
        result = writer.createOutput(progress);
        errors = writer.errors;
        warnings = writer.warnings;
    }
    if (result != 0) {
        if (progress)
            progress->stop();
        return result;
    }

    if (progress)
        progress->setLabel(QCoreApplication::translate("ZvObjectExport", "HTML file"));
    if (!item->html || item->html->enabled()) {
        if (const ZvResult<> page = exportHtmlFile(QStringLiteral("html5"), values, progress); !page) {
            errors << page.error();
            result = 1;
        }
    }
    if (progress)
        progress->stop();
    return result;
}

ZvConfigNode *ZvObjectExport::getInputConfig()
{
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    return strong ? strong->config.get() : nullptr;
}

ZvConfigNode *ZvObjectExport::getOutputConfig() { return outputItem; }

QString ZvObjectExport::getHtmlTemplateFile()
{
    return outputItem && outputItem->html ? outputItem->html->htmlTemplate() : QStringLiteral("normal.zvt");
}

QString ZvObjectExport::getHtmlFile()
{
    return outputItem && outputItem->html ? outputItem->html->filename() : QStringLiteral("output/index.html");
}

void ZvObjectExport::appendToFileList(QString path)
{
    if (outputItem)
        outputItem->fileList.append(path, QString());
}

void ZvObjectExport::addTemplateValues(QMap<QString, QVariant> &values)
{
    if (!outputItem || !outputItem->html)
        return;
    const QVariantMap stored = outputItem->html->templateValues();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        values.insert(it.key(), it.value());
}

QStringList ZvObjectExport::outputFolders(const QString &pagePath)
{
    QStringList folders = ZvExport::outputFolders(pagePath);
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    if (strong && outputItem)
        folders << QFileInfo(strong->expandFilename(outputItem->filename(), true)).absolutePath();
    return folders;
}

QString ZvObjectExport::mainFile() const
{
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    if (!strong || !outputItem)
        return QString();
    const bool page = !outputItem->html || outputItem->html->enabled();
    const QString name = page ? (outputItem->html ? outputItem->html->filename() : QStringLiteral("output/index.html"))
                              : outputItem->filename();
    return strong->expandFilename(name, true);
}

QList<ZvObjectExport::Outcome> ZvObjectExport::exportObjectAll(QSharedPointer<ZvObjectProject> project,
                                                               QSharedPointer<ZvProgress> progress,
                                                               const std::function<void(const Outcome &)> &finished)
{
    QList<Outcome> outcomes;
    if (!project || !project->config || !project->config->output)
        return outcomes;
    const QList<RdvConfigObjectOutputItem *> items = project->config->output->items;
    for (RdvConfigObjectOutputItem *item : items) {
        if (!qobject_cast<RdvConfigObjectOutputHtmlCss *>(item))
            continue;
        if (progress && progress->canceled())
            break;
        outcomes.append(exportObjectOne(project, item, progress));
        if (finished)
            finished(outcomes.last());
    }
    return outcomes;
}

ZvObjectExport::Outcome ZvObjectExport::exportObjectOne(QSharedPointer<ZvObjectProject> project,
                                                        RdvConfigObjectOutputItem *item,
                                                        QSharedPointer<ZvProgress> progress, const QString &packageFile,
                                                        bool writeElements)
{
    Outcome outcome;
    outcome.item = item;
    if (!project || !project->config) {
        outcome.result = -1;
        return outcome;
    }
    if (writeElements)
        project->writeObjectElements();
    ZvObjectExport exporter(project, item);
    exporter.packageFile = packageFile;
    outcome.result = exporter.exportFile(item, progress);
    outcome.mainFile = exporter.mainFile();
    outcome.errors = exporter.errors;
    outcome.warnings = exporter.warnings;
    return outcome;
}
