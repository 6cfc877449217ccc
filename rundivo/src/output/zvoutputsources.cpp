#include "output/zvoutputsources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "app/core/zvtextincludes.h"
#include "output/zvobjectexport.h"
#include "output/zvoutputpaths.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

namespace ZvOutputSources {

namespace {

QString trSources(const char *text) { return QCoreApplication::translate("ZvOutputSources", text); }

enum class Kind { Picture, ProjectFile, Skin, Template, Asset, Text };

struct Source
{
    Kind kind;
    QString shown; // as the project names it
};

// What the project reads, by comparable path; the first kind named for a file wins.
class Sources
{
public:
    void add(Kind kind, const QString &path)
    {
        if (path.isEmpty() || path.contains(QLatin1String("://")))
            return;
        const QString key = ZvOutputPaths::comparable(path);
        if (!files.contains(key))
            files.insert(key, { kind, QDir::cleanPath(path) });
        if (kind == Kind::Picture && !pictureFolders.contains(QFileInfo(key).absolutePath()))
            pictureFolders.insert(QFileInfo(key).absolutePath(), QDir::cleanPath(path));
        else if (kind == Kind::Asset && QFileInfo(key).isDir() && !assetFolders.contains(key))
            assetFolders.insert(key, QDir::cleanPath(path));
    }

    QHash<QString, Source> files;
    // The first picture of each folder that holds one, by the folder's comparable path; sorted,
    // so that a refusal names the same picture every time.
    QMap<QString, QString> pictureFolders;
    // Assets that are folders: everything below them is read.
    QMap<QString, QString> assetFolders;
};

// The files that "<!-- @name -->" markers in the project's texts include, and those they include
// in turn, within the bounds the includes themselves keep.
void addIncludedTexts(const ZvObjectProject &project, Sources &sources)
{
    static const QRegularExpression marker(QStringLiteral("<!-- @(.*?) -->"));
    QStringList texts;
    QXmlStreamReader xml(project.config->asString());
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() && xml.text().contains(QLatin1String("<!-- @")))
            texts << xml.text().toString();
        else if (xml.isStartElement())
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                if (attribute.value().contains(QLatin1String("<!-- @")))
                    texts << attribute.value().toString();
    }
    qint64 budget = ZvTextIncludes::maxTotalBytes;
    int included = 0;
    for (int depth = 0; depth <= ZvTextIncludes::maxDepth && !texts.isEmpty(); ++depth) {
        QStringList next;
        for (const QString &text : std::as_const(texts)) {
            for (auto it = marker.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1).trimmed();
                if (name.isEmpty() || QDir::isAbsolutePath(name) || included >= ZvTextIncludes::maxIncludes)
                    continue;
                const QString path = project.expandFilename(name, true);
                const QString key = ZvOutputPaths::comparable(path);
                if (sources.files.contains(key))
                    continue;
                ++included;
                sources.add(Kind::Text, path);
                QFile file(path);
                if (file.size() <= budget && file.open(QIODevice::ReadOnly)) {
                    const QByteArray bytes = file.readAll();
                    budget -= bytes.size();
                    if (bytes.contains("<!-- @"))
                        next << QString::fromUtf8(bytes);
                }
            }
        }
        texts = next;
    }
}

Sources projectSources(const QSharedPointer<ZvObjectProject> &project, RdvConfigObjectOutputItem *item,
                       const QString &packageFile)
{
    Sources sources;
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project->images))
        if (image && !image->isEmpty())
            sources.add(Kind::Picture, image->expandFilename());
    sources.add(Kind::ProjectFile, project->projectFilename());
    for (RdvConfigObjectOutputItem *each : std::as_const(project->config->output->items)) {
        auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(each);
        if (!html)
            continue;
        if (!html->skinFile().isEmpty()) {
            QString skin = html->skinFile();
            project->completeSkinFilename(skin, false);
            sources.add(Kind::Skin, skin);
        }
        if (ZvOutputPaths::writesPage(*html) || (each == item && !packageFile.isEmpty())) {
            ZvObjectExport exporter(project, html);
            if (each == item)
                exporter.packageFile = packageFile;
            sources.add(Kind::Template, exporter.chooseTemplateFile(QStringLiteral("html5")));
        }
        for (const QString &asset : html->assets())
            sources.add(Kind::Asset, project->expandFilename(asset, true));
    }
    addIncludedTexts(*project, sources);
    return sources;
}

struct Writes
{
    QStringList files;
    // Folders whose files the output names itself; with below, their subfolders too.
    struct Folder
    {
        QString path;
        bool below = false;
    };
    QList<Folder> folders;
};

// Relative names as the writer takes them: against the given folder.
QString against(const QString &folder, const QString &name)
{
    return QDir::isAbsolutePath(name) ? QDir::cleanPath(name) : QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

// The files and folders an output writes, as its writer and the built-in page templates name them.
Writes outputWrites(const ZvObjectProject &project, const RdvConfigObjectOutputHtmlCss &item,
                    const QString &packageFile)
{
    Writes writes;
    const QString folder = ZvOutputPaths::folder(project, item);
    const bool page = ZvOutputPaths::writesPage(item);
    const QString pageFolder = QFileInfo(ZvOutputPaths::pageFile(project, item)).absolutePath();
    const QString scripts = page ? pageFolder : folder;
    writes.files << ZvOutputPaths::configurationFile(project, item) << QDir(folder).filePath(".rundivo_tiles.json")
                 << QDir(scripts).filePath(QStringLiteral("rundivo_player.js"));
    if (!packageFile.isEmpty()) {
        writes.files << project.expandFilename(packageFile, true);
    } else if (page) {
        writes.files << ZvOutputPaths::pageFile(project, item);
        for (const char *name :
             { "rundivo_start.js", "rundivo_page.css", "zvinfo.json", "preview.jpg", "preview.webp" })
            writes.files << QDir(pageFolder).filePath(QLatin1String(name));
    }
    if (!item.skinFile().isEmpty()) {
        writes.files << QDir(scripts).filePath(QStringLiteral("skin.js"));
        writes.folders.append({ against(scripts, project.expandVariables(item.skinImagePath())), false });
        writes.folders.append({ QDir(scripts).filePath(QStringLiteral("media")), false });
    }
    for (const QString &asset : item.assets()) {
        const QString source = QDir::cleanPath(project.expandFilename(asset, true));
        const QString copy = QDir(folder).filePath(QStringLiteral("assets/") + QFileInfo(source).fileName());
        // An asset already in its copy's place is left as it is.
        if (ZvOutputPaths::comparable(copy) != ZvOutputPaths::comparable(source))
            writes.files << copy;
    }

    if (!item.levelTileEnabled()) {
        // The views' names, as the writer gives them.
        const QString views = QDir::fromNativeSeparators(project.expandVariables(item.imagePath()));
        const QString suffix = item.imageFormat() == 1 ? QStringLiteral(".jpg") : QStringLiteral(".png");
        for (int s = 0; s < project.states; ++s)
            for (int r = 0; r < project.rows; ++r)
                for (int c = 0; c < project.columns; ++c)
                    if (const QSharedPointer<ZvObjectImage> image = project.image(c, r, s, 0);
                        image && !image->isEmpty())
                        writes.files << against(
                            folder, QStringLiteral("%1/img_%2_%3_%4").arg(views).arg(s).arg(r).arg(c) + suffix);
        writes.folders.append({ against(folder, views), false });
    } else if (item.levelTileGenerateFiles()) {
        // The tiles' folder: the part of the name pattern before its first field.
        const QString pattern = against(folder, project.expandVariables(item.levelTileFilename()));
        const qsizetype field = pattern.indexOf(QLatin1Char('%'));
        const QString fixed = field < 0 ? pattern : pattern.left(field);
        // Fields in a folder's name make folders below it.
        const bool below = field >= 0 && pattern.indexOf(QLatin1Char('/'), field) >= 0;
        writes.folders.append({ fixed.left(fixed.lastIndexOf(QLatin1Char('/'))), below });
    }
    return writes;
}

QString refusal(Kind kind, const QString &output, const QString &file)
{
    const char *text = nullptr;
    switch (kind) {
    case Kind::Picture:
        text = QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's picture '%2': "
                                                    "give the output a folder of its own");
        break;
    case Kind::ProjectFile:
        text = QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project file '%2': "
                                                    "give the output a folder of its own");
        break;
    case Kind::Skin:
        text = QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's skin '%2': "
                                                    "give the output a folder of its own");
        break;
    case Kind::Template:
        text = QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's template '%2': "
                                                    "give the output a folder of its own");
        break;
    case Kind::Asset:
        text = QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's asset '%2': "
                                                    "give the output a folder of its own");
        break;
    case Kind::Text:
        text =
            QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's included text '%2': "
                                                 "give the output a folder of its own");
        break;
    }
    return trSources(text).arg(output, QDir::toNativeSeparators(file));
}

} // namespace

ZvResult<> check(const QSharedPointer<ZvObjectProject> &project, RdvConfigObjectOutputItem *item,
                 const QString &packageFile)
{
    const auto *html = qobject_cast<const RdvConfigObjectOutputHtmlCss *>(item);
    if (!project || !html || !project->config || !project->config->output)
        return {};
    const Sources sources = projectSources(project, item, packageFile);
    const Writes writes = outputWrites(*project, *html, packageFile);
    for (const QString &file : writes.files) {
        const QString key = ZvOutputPaths::comparable(file);
        if (const auto found = sources.files.constFind(key); found != sources.files.constEnd())
            return ZvError(refusal(found->kind, item->filename(), found->shown));
        for (auto it = sources.assetFolders.constBegin(); it != sources.assetFolders.constEnd(); ++it)
            if (ZvOutputPaths::isInsideOrEqual(key, it.key()))
                return ZvError(refusal(Kind::Asset, item->filename(), it.value()));
    }
    // Views, tiles and skin pictures beside the pictures would mix the output into its sources.
    for (const Writes::Folder &folder : writes.folders) {
        const QString key = ZvOutputPaths::comparable(folder.path);
        for (auto it = sources.pictureFolders.constBegin(); it != sources.pictureFolders.constEnd(); ++it) {
            if (folder.below ? ZvOutputPaths::isInsideOrEqual(it.key(), key) : it.key() == key)
                return ZvError(trSources("The output '%1' would write into the folder of the project's picture '%2': "
                                         "give the output a folder of its own")
                                   .arg(item->filename(), QDir::toNativeSeparators(it.value())));
        }
    }
    return {};
}

} // namespace ZvOutputSources
