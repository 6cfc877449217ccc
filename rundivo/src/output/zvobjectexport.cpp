#include "output/zvobjectexport.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "output/zvhtmlobject.h"
#include "output/zvoutputfailures.h"
#include "output/zvoutputpaths.h"
#include "output/zvoutputsources.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectproject.h"

namespace {

QString trExport(const char *text) { return QCoreApplication::translate("ZvObjectExport", text); }

// The files of an output whose names do not depend on its views: two outputs that share one of
// them would replace each other's. The folder of the views counts as one such name.
QStringList claimedFiles(const ZvObjectProject &project, const RdvConfigObjectOutputHtmlCss &item)
{
    const QString configuration = ZvOutputPaths::configurationFile(project, item);
    const QString folder = ZvOutputPaths::folder(project, item);
    const bool page = ZvOutputPaths::writesPage(item);
    const QString scripts = page ? QFileInfo(ZvOutputPaths::pageFile(project, item)).absolutePath() : folder;
    QString images = project.expandVariables(item.imagePath());
    if (QDir::isRelativePath(images))
        images = QDir(folder).absoluteFilePath(images);
    QStringList files{ configuration };
    if (page)
        files << ZvOutputPaths::pageFile(project, item);
    files << QDir(scripts).filePath(QStringLiteral("rundivo_player.js"))
          << QDir(scripts).filePath(QStringLiteral("skin.js"))
          << QDir(folder).filePath(QStringLiteral(".rundivo_tiles.json")) << images + QLatin1Char('/');
    for (QString &file : files)
        file = ZvOutputPaths::comparable(file) + (file.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
    return files;
}

// An output may not write a file that an output before it in the project writes: generating both
// would leave only the later one's file, which the earlier one's page then loads. The later one
// is refused, naming both.
ZvResult<> distinctFromEarlierOutputs(const ZvObjectProject &project, const RdvConfigObjectOutputItem *item)
{
    const auto *html = qobject_cast<const RdvConfigObjectOutputHtmlCss *>(item);
    if (!html || !project.config || !project.config->output)
        return {};
    const QStringList own = claimedFiles(project, *html);
    for (const RdvConfigObjectOutputItem *other : std::as_const(project.config->output->items)) {
        if (other == item)
            break;
        const auto *earlier = qobject_cast<const RdvConfigObjectOutputHtmlCss *>(other);
        if (!earlier)
            continue;
        const QStringList theirs = claimedFiles(project, *earlier);
        for (const QString &file : own) {
            if (!theirs.contains(file))
                continue;
            // Outputs in folders of their own may still share a page (both without a page name
            // have "output/index.html"): then the page name is what to change.
            if (ZvOutputPaths::writesPage(*html) && ZvOutputPaths::writesPage(*earlier) &&
                file == ZvOutputPaths::comparable(ZvOutputPaths::pageFile(project, *html)) &&
                file == ZvOutputPaths::comparable(ZvOutputPaths::pageFile(project, *earlier)))
                return ZvError(trExport("The outputs '%1' and '%2' both write the page '%3': give one of them "
                                        "another page name (Output File under HTML File in its properties)")
                                   .arg(other->filename(), item->filename(), QDir::toNativeSeparators(file)));
            return ZvError(trExport("The outputs '%1' and '%2' both write '%3': give one of them a folder of its own")
                               .arg(other->filename(), item->filename(), QDir::toNativeSeparators(file)));
        }
    }
    return {};
}

} // namespace

ZvObjectExport::ZvObjectExport(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputItem *item)
    : ZvExport(project)
    , objectProject(project)
    , outputItem(item)
{
}

ZvResult<> ZvObjectExport::exportFile(RdvConfigObjectOutputItem *item, QSharedPointer<ZvProgress> progress)
{
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item);
    if (!html)
        return ZvError(trExport("Only HTML5 outputs can be generated"));
    return exportHtmlCssFile(html, progress);
}

ZvResult<> ZvObjectExport::exportHtmlCssFile(RdvConfigObjectOutputHtmlCss *item, QSharedPointer<ZvProgress> progress)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    if (!strong || !item)
        return ZvError(trExport("The output has no project"));
    errors.clear();
    warnings.clear();
    canceled = false;
    if (progress) {
        progress->setLabel(trExport("HTML5 export"));
        progress->start();
        progress->setMaximum(strong->rows * strong->columns * strong->states + 10);
    }

    QMap<QString, QVariant> values;
    {
        ZvHtmlObject writer(strong, item, &values);
        const ZvResult<> written = writer.createOutput(progress);
        warnings = writer.warnings;
        if (!written) {
            canceled = writer.canceled && writer.errors.isEmpty();
            if (progress)
                progress->stop();
            return written;
        }
    }

    if (progress)
        progress->setLabel(trExport("HTML file"));
    if (ZvOutputPaths::writesPage(*item)) {
        listedKnown = false;
        strong->previewRepeatsLastImage = item->repeatLastImage();
        const ZvResult<> page = exportHtmlFile(QStringLiteral("html5"), values, progress);
        strong->previewRepeatsLastImage = false;
        if (!page)
            errors << page.error();
    }
    if (progress)
        progress->stop();
    if (!errors.isEmpty())
        return zvOutputFailures(errors);
    return {};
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
    if (!outputItem)
        return;
    // The page step lists what it wrote, the configuration among it, which the writer
    // has listed already.
    if (!listedKnown) {
        listed.clear();
        for (const QString &name : outputItem->fileList.list())
            listed.insert(QDir::cleanPath(name));
        listedKnown = true;
    }
    const QString clean = QDir::cleanPath(path);
    if (listed.contains(clean))
        return;
    listed.insert(clean);
    outputItem->fileList.append(path, QString());
}

void ZvObjectExport::addTemplateValues(QMap<QString, QVariant> &values)
{
    // The page's title when the project has none: its file's name, without the suffix.
    if (const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef()) {
        const QString file = strong->projectFilename();
        values.insert(QStringLiteral("_zv_project_name"),
                      file.isEmpty() ? strong->projectName(false) : QFileInfo(file).completeBaseName());
    }
    if (outputItem && outputItem->html) {
        const QVariantMap stored = outputItem->html->templateValues();
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            values.insert(it.key(), it.value());
    }
    // A preview without a picture shows what the view's place shows: the player's background, or
    // the page's where the player draws none.
    QColor background(values.value(QStringLiteral("bgcolor")).toString());
    if (!background.isValid())
        background = Qt::white;
    if (const auto *player = qobject_cast<const RdvConfigObjectOutputHtmlCss *>(outputItem);
        player && player->background())
        background = player->backgroundColor();
    values.insert(QStringLiteral("_zv_preview_background"), QColor(background.rgb()).name());
}

QStringList ZvObjectExport::outputFolders(const QString &pagePath)
{
    QStringList folders = ZvExport::outputFolders(pagePath);
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    if (strong && outputItem)
        folders << ZvOutputPaths::folder(*strong, *outputItem);
    return folders;
}

QString ZvObjectExport::mainFile() const
{
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    if (!strong || !outputItem)
        return QString();
    return ZvOutputPaths::mainFile(*strong, *outputItem);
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
        outcome.result = ZvError(trExport("The output has no project"));
        return outcome;
    }
    // Refused before anything is written; told through the progress too, as the window shows a
    // run's errors from there.
    ZvResult<> refused = distinctFromEarlierOutputs(*project, item);
    if (refused)
        refused = ZvOutputSources::check(project, item, packageFile);
    if (!refused) {
        if (progress)
            progress->reportError(refused.error());
        outcome.result = refused;
        outcome.mainFile = ZvOutputPaths::mainFile(*project, *item);
        return outcome;
    }
    if (writeElements)
        project->writeObjectElements();
    ZvObjectExport exporter(project, item);
    exporter.packageFile = packageFile;
    outcome.result = exporter.exportFile(item, progress);
    outcome.canceled = exporter.canceled;
    outcome.mainFile = exporter.mainFile();
    outcome.warnings = exporter.warnings;
    return outcome;
}
