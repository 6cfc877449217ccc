/*
 * Generates the HTML5 outputs of an object project, one or all, and reports an outcome for each. A
 * run first compares the files it would write with those of the outputs before it, then has the
 * project's sources checked, and only then writes, under the guard that check returned. The export
 * itself has two steps: the writer creates the configuration, scripts and images and fills a map
 * of values, and the page step of the base class takes that map to make the page. The overrides
 * feed that step with the item's names, paths, template values and file list. The resolved paths
 * are shared by the checks and both steps, so they must belong to the item being exported.
 */
#include "output/zvobjectexport.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QSet>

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
#include "system/zvwriteguard.h"

namespace {

// Gives the free functions here the translation context of the class, so that all messages of the
// export are found under one name.
QString trExport(const char *text) { return QCoreApplication::translate("ZvObjectExport", text); }

// The files of an output whose names do not depend on its views: two outputs that share one of
// them would replace each other's. The folder of the views counts as one such name. Each by
// ZvOutputPaths::fileKey, so that two names of one file are one, with its path to name it.
QList<QPair<QString, QString>> claimedFiles(const ZvOutputPaths::Resolved &paths)
{
    // The order matters for the message: the first shared entry is the one reported, so a shared
    // configuration file is named before a shared page or script.
    QStringList files{ paths.configuration };
    if (paths.writesPage)
        files << paths.page;
    files << QDir(paths.scripts).filePath(QStringLiteral("rundivo_player.js"))
          << QDir(paths.scripts).filePath(QStringLiteral("skin.js"))
          << QDir(paths.folder).filePath(QStringLiteral(".rundivo_tiles.json")) << paths.viewsFolder + QLatin1Char('/');
    QList<QPair<QString, QString>> claimed;
    for (const QString &file : std::as_const(files)) {
        // The views' folder is the entry that ends in a slash. The slash is put back on both the
        // key and the shown path, which keeps the entry marked as a folder.
        const QString folder = file.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
        claimed.append({ ZvOutputPaths::fileKey(file) + folder, ZvOutputPaths::comparable(file) + folder });
    }
    return claimed;
}

// An output may not write a file that an output before it in the project writes: generating both
// would leave only the later one's file, which the earlier one's page then loads. The later one
// is refused, naming both.
ZvResult<> distinctFromEarlierOutputs(const ZvObjectProject &project, const RdvConfigObjectOutputItem *item,
                                      const ZvOutputPaths::Resolved &paths)
{
    // Other kinds of output, and a project without an output list, have nothing to compare and
    // pass.
    if (!qobject_cast<const RdvConfigObjectOutputHtmlCss *>(item) || !project.config || !project.config->output)
        return {};
    const QList<QPair<QString, QString>> own = claimedFiles(paths);
    const QString ownPage = ZvOutputPaths::fileKey(paths.page);
    // Stops at the item itself, so only outputs ahead of it count: of three outputs, the third is
    // compared with two and the first with none.
    for (const RdvConfigObjectOutputItem *other : std::as_const(project.config->output->items)) {
        if (other == item)
            break;
        if (!qobject_cast<const RdvConfigObjectOutputHtmlCss *>(other))
            continue;
        // Resolved from the configuration as it is now. Whether the earlier output was ever
        // generated makes no difference.
        const ZvOutputPaths::Resolved earlier = ZvOutputPaths::resolve(project, *other);
        QSet<QString> theirs;
        for (const QPair<QString, QString> &file : claimedFiles(earlier))
            theirs.insert(file.first);
        for (const QPair<QString, QString> &file : own) {
            if (!theirs.contains(file.first))
                continue;
            const QString shown = QDir::toNativeSeparators(file.second);
            // Outputs in folders of their own may still share a page (both without a page name
            // have "output/index.html"): then the page name is what to change.
            if (paths.writesPage && earlier.writesPage && file.first == ownPage &&
                file.first == ZvOutputPaths::fileKey(earlier.page))
                return ZvError(trExport("The outputs '%1' and '%2' both write the page '%3': give one of them "
                                        "another page name (Output File under HTML File in its properties)")
                                   .arg(other->filename(), item->filename(), shown));
            return ZvError(trExport("The outputs '%1' and '%2' both write '%3': give one of them a folder of its own")
                               .arg(other->filename(), item->filename(), shown));
        }
    }
    return {};
}

} // namespace

// Without a project or an item the paths stay empty. Later steps cope with that: pagePath() falls
// back to the base class, and exportHtmlCssFile() resolves them for the item it is given.
ZvObjectExport::ZvObjectExport(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputItem *item)
    : ZvExport(project)
    , objectProject(project)
    , outputItem(item)
{
    if (project && item)
        paths = ZvOutputPaths::resolve(*project, *item);
}

ZvResult<> ZvObjectExport::exportFile(RdvConfigObjectOutputItem *item, QSharedPointer<ZvProgress> progress)
{
    // The cast gives null for a null item too, so both cases end in the same error.
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item);
    if (!html)
        return ZvError(trExport("Only HTML5 outputs can be generated"));
    return exportHtmlCssFile(html, progress);
}

ZvResult<> ZvObjectExport::exportHtmlCssFile(RdvConfigObjectOutputHtmlCss *item, QSharedPointer<ZvProgress> progress)
{
    // The member is a weak pointer. This strong one keeps the project alive through the writer and
    // the page step.
    const QSharedPointer<ZvObjectProject> strong = objectProject.toStrongRef();
    if (!strong || !item)
        return ZvError(trExport("The output has no project"));
    // One exporter can run more than once, so the results of the run before are dropped first.
    errors.clear();
    warnings.clear();
    canceled = false;
    if (progress) {
        progress->setLabel(trExport("HTML5 export"));
        progress->start();
        // The range grows with the number of views: 3 rows, 36 columns and 2 states give 216 + 10
        // = 226.
        progress->setMaximum(strong->rows * strong->columns * strong->states + 10);
    }

    // The constructor has resolved the paths of its own item. Another item needs its own, or its
    // files would go to the folders of the first.
    if (item != outputItem) {
        outputItem = item;
        paths = ZvOutputPaths::resolve(*strong, *item);
    }
    QMap<QString, QVariant> values;
    {
        // The writer lives only in this block, so it is destroyed before the page step begins.
        // What is needed later has to be copied out here; the values reach the page step through
        // the map.
        ZvHtmlObject writer(strong, item, &values, paths);
        const ZvResult<> written = writer.createOutput(progress);
        // Taken before the result is looked at, so that a failed or canceled run still hands over
        // its warnings.
        warnings = writer.warnings;
        if (!written) {
            // A cancel after an error counts as a failure: the flag is set only when the writer
            // has no errors.
            canceled = writer.canceled && writer.errors.isEmpty();
            if (progress)
                progress->stop();
            return written;
        }
    }

    if (progress)
        progress->setLabel(trExport("HTML file"));
    if (paths.writesPage) {
        // The writer may have added to the item's file list since the set was built, so the set is
        // read anew at the first file the page step lists.
        listedKnown = false;
        // This flag sits on the project, which outlives the export, so it is cleared right after
        // the page step, before the result is examined.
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

// Template and page name fall back to fixed defaults when the item has no HTML settings, so the
// page step gets a name in that case too.
QString ZvObjectExport::getHtmlTemplateFile()
{
    return outputItem && outputItem->html ? outputItem->html->htmlTemplate() : QStringLiteral("normal.zvt");
}

QString ZvObjectExport::getHtmlFile()
{
    return outputItem && outputItem->html ? outputItem->html->filename() : QStringLiteral("output/index.html");
}

// The resolved page path wins, which keeps the page where the check for shared files expected it.
QString ZvObjectExport::pagePath(const ZvProject &project)
{
    return paths.page.isEmpty() ? ZvExport::pagePath(project) : paths.page;
}

void ZvObjectExport::appendToFileList(QString path)
{
    if (!outputItem)
        return;
    // The page step lists what it wrote, the configuration among it, which the writer
    // has listed already.
    if (!listedKnown) {
        // Built once for a page step, so that each further file costs a set lookup instead of a
        // pass over the whole list.
        listed.clear();
        for (const QString &name : outputItem->fileList.list())
            listed.insert(QDir::cleanPath(name));
        listedKnown = true;
    }
    // Names are compared cleaned, so "media/./a.png" and "media/a.png" count as one, while the
    // list receives the path as it was passed in.
    const QString clean = QDir::cleanPath(path);
    if (listed.contains(clean))
        return;
    listed.insert(clean);
    outputItem->fileList.append(path, QString());
}

// The order decides who wins. Stored template values go in after the project name and replace a
// value of the same key; the preview background is worked out last, since it reads "bgcolor",
// which may be one of the stored values.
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
    // A missing "bgcolor", or one that is not a colour, leaves an invalid colour here, and white
    // takes its place.
    if (!background.isValid())
        background = Qt::white;
    if (const auto *player = qobject_cast<const RdvConfigObjectOutputHtmlCss *>(outputItem);
        player && player->background())
        background = player->backgroundColor();
    // Going through rgb() drops the transparency: a half-transparent red becomes plain "#ff0000".
    values.insert(QStringLiteral("_zv_preview_background"), QColor(background.rgb()).name());
}

QStringList ZvObjectExport::outputFolders(const QString &pagePath)
{
    // Adds the configuration's folder to what the base class names for the page. Without an item
    // the paths are empty and nothing is added.
    QStringList folders = ZvExport::outputFolders(pagePath);
    if (outputItem)
        folders << paths.folder;
    return folders;
}

QString ZvObjectExport::mainFile() const { return outputItem ? paths.mainFile : QString(); }

// Asks a short-lived exporter with the same package file and the same "html5" type as a real run,
// so that both choose by the same rules.
QString ZvObjectExport::templateFile(const QSharedPointer<ZvObjectProject> &project, RdvConfigObjectOutputItem *item,
                                     const QString &packageFile)
{
    // Only the template's choice: the item's paths are not worked out for it.
    ZvObjectExport exporter(project, nullptr);
    exporter.outputItem = item;
    exporter.packageFile = packageFile;
    return exporter.chooseTemplateFile(QStringLiteral("html5"));
}

QList<ZvObjectExport::Outcome> ZvObjectExport::exportObjectAll(QSharedPointer<ZvObjectProject> project,
                                                               QSharedPointer<ZvProgress> progress,
                                                               const std::function<void(const Outcome &)> &finished)
{
    QList<Outcome> outcomes;
    if (!project || !project->config || !project->config->output)
        return outcomes;
    // A copy of the list, so that a change to the project's outputs from the finished callback
    // does not disturb the loop. The items themselves must stay alive until the end.
    const QList<RdvConfigObjectOutputItem *> items = project->config->output->items;
    for (RdvConfigObjectOutputItem *item : items) {
        if (!qobject_cast<RdvConfigObjectOutputHtmlCss *>(item))
            continue;
        // Looked at before each output. One that is canceled midway still gets its outcome and its
        // callback, and the loop ends at the next output. A failed output does not stop the
        // others.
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
    ZvObjectExport exporter(project, item);
    exporter.packageFile = packageFile;
    // Set before the checks, so a refused outcome also names the file it would have produced.
    outcome.mainFile = exporter.mainFile();
    // Refused before anything is written; told through the progress too, as the window shows a
    // run's errors from there.
    const ZvResult<> distinct = distinctFromEarlierOutputs(*project, item, exporter.paths);
    // The sources are checked only when no earlier output shares a file. The other error is put
    // into the same result type, so both refusals leave through the one exit below.
    const ZvResult<std::shared_ptr<ZvWriteGuard>> guard =
        distinct ? ZvOutputSources::check(project, item, exporter.paths, packageFile)
                 : ZvResult<std::shared_ptr<ZvWriteGuard>>(ZvError(distinct.error()));
    if (!guard) {
        if (progress)
            progress->reportError(guard.error());
        outcome.result = ZvError(guard.error());
        return outcome;
    }
    // Comes after the checks, so a refused run leaves the configuration untouched, and before the
    // export, which needs the hotspots and masks in it.
    if (writeElements)
        project->writeObjectElements();
    {
        // The guard applies for as long as this scope object lives, so the whole export, page step
        // included, has to stay inside the block.
        const ZvWriteGuard::Scope scope(guard.value());
        outcome.result = exporter.exportFile(item, progress);
    }
    outcome.canceled = exporter.canceled;
    outcome.warnings = exporter.warnings;
    return outcome;
}
