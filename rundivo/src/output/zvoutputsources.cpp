/*
 * Finds out before an export whether its output would write over something the project reads.
 * check() has projectSources() collect the pictures, skins, templates, assets, included texts,
 * catalogues and media into a Sources object, has outputWrites() list the files and folders the
 * output will write, and compares the two. A clash gives an error that names the output and the
 * source. Otherwise the same Sources object is returned as the write guard, where read() can add
 * further files and refusal() answers for single targets under one lock.
 */
#include "output/zvoutputsources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "app/core/zvtextincludes.h"
#include "export/translations/zvtranslationsprocessor.h"
#include "media/zip/zipfile.h"
#include "output/zvhtmlobject.h"
#include "output/zvobjectexport.h"
#include "output/zvoutputpaths.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "skin/model/skinmodel2.h"
#include "system/zvwriteguard.h"

namespace ZvOutputSources {

namespace {

QString trSources(const char *text) { return QCoreApplication::translate("ZvOutputSources", text); }

// The values index the texts in refusal(), so both lists change together. Read has to stay last,
// because the assertion there takes the number of kinds from it.
enum class Kind { Picture, ProjectFile, Skin, Template, Asset, Text, Translation, Media, Read };

struct Source
{
    Kind kind;
    QString shown; // as the project names it, cleaned
};

// The texts are only marked for translation in the table and looked up at the call, so a change of
// language takes effect; the context in the table has to match the one in trSources().
QString refusal(Kind kind, const QString &output, const QString &file)
{
    // In the order of Kind.
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's picture '%2': "
                                             "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project file '%2': "
                                             "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's skin '%2': "
                                             "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's template '%2': "
                                             "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's asset '%2': "
                                             "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's included text '%2': "
                                             "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources",
                          "The output '%1' would write over the project's translation catalogue '%2': "
                          "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the project's media file '%2': "
                                             "give the output a folder of its own"),
        QT_TRANSLATE_NOOP("ZvOutputSources", "The output '%1' would write over the file '%2' that it reads: "
                                             "give the output a folder of its own"),
    };
    static_assert(sizeof(texts) / sizeof(texts[0]) == size_t(Kind::Read) + 1, "a text for each kind");
    // Both values go into one arg() call, so a %2 inside the output's own name is not taken for a
    // placeholder.
    return trSources(texts[int(kind)]).arg(output, QDir::toNativeSeparators(file));
}

// What the project reads for an export, and the guard over the export's writes built from it.
class Sources : public ZvWriteGuard
{
public:
    explicit Sources(QString output)
        : m_output(std::move(output))
    {
    }

    void add(Kind kind, const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        addLocked(kind, path);
    }
    // Keeps one entry for each folder, with the first picture that came from it: for /p/img/a.jpg
    // and then /p/img/b.jpg, only the first is kept and later named in the error.
    void addPictureFolder(const QString &picture)
    {
        QMutexLocker lock(&m_mutex);
        const QString folder = QFileInfo(QDir::cleanPath(picture)).absolutePath();
        const QString key = nameKey(folder);
        for (const Folder &known : std::as_const(m_pictureFolders))
            if (known.key == key)
                return;
        m_pictureFolders.append({ ZvFileIdentity::of(folder), key, QDir::cleanPath(picture) });
    }
    // An empty string means that the target may be written. The message is built while the lock is
    // held, because find() may return a pointer to m_assetFound, which the next lookup overwrites.
    QString refusal(const QString &target, const ZvFileIdentity &existing) const override
    {
        QMutexLocker lock(&m_mutex);
        if (const Source *source = find(target, existing))
            return ZvOutputSources::refusal(source->kind, m_output, source->shown);
        return QString();
    }
    // A file that is already known keeps its kind, so a picture read during the export is still
    // reported as a picture.
    void read(const QString &path) override { add(Kind::Read, path); }

    // The first picture in the folder (or, with below, under it) that an output writes into.
    QString pictureIn(const QString &folder, bool below) const
    {
        QMutexLocker lock(&m_mutex);
        const ZvFileIdentity identity = ZvFileIdentity::of(folder);
        const QString key = nameKey(folder);
        for (const Folder &known : std::as_const(m_pictureFolders)) {
            // The identity matches a folder reached by another name, the key one that does not
            // exist yet. With below, a picture folder /out/t/1 also matches the written folder
            // /out/t; without it, subfolders do not matter, as the output puts its files directly
            // into the folder.
            if ((identity.exists && known.identity == identity) || known.key == key ||
                (below && ZvOutputPaths::isInsideOrEqual(known.key, key)))
                return known.shown;
        }
        return QString();
    }

private:
    struct Folder
    {
        ZvFileIdentity identity;
        QString key;
        QString shown;
    };

    void addLocked(Kind kind, const QString &path)
    {
        // Addresses and Qt resource paths are not files an output could write over.
        if (path.isEmpty() || path.contains(QLatin1String("://")) || path.startsWith(QLatin1Char(':')))
            return;
        const QString shown = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const ZvFileIdentity identity = ZvFileIdentity::of(shown);
        const QString key = nameKey(shown);
        // The first kind named for a file wins.
        if (!m_byName.contains(key))
            m_byName.insert(key, { kind, shown });
        // Name and identity are kept separately: a second name of a known file gets its own entry
        // by name, while the identity keeps the kind and name that came first. A file that does
        // not exist yet is known by name alone.
        if (identity.exists && !m_byIdentity.contains(identity))
            m_byIdentity.insert(identity, { kind, shown });
        // Everything below an asset folder is read.
        if (kind == Kind::Asset && identity.exists && QFileInfo(shown).isDir() && !m_assetFolders.contains(identity))
            m_assetFolders.insert(identity, shown);
    }

    const Source *find(const QString &path, const ZvFileIdentity &identity) const
    {
        // Goes from the most exact match to the widest. The identity finds a source under any of
        // its names; the name key finds one that was missing when it was added or has been
        // replaced by a new file since.
        if (identity.exists) {
            if (const auto found = m_byIdentity.constFind(identity); found != m_byIdentity.constEnd())
                return &found.value();
        }
        if (const auto found = m_byName.constFind(nameKey(path)); found != m_byName.constEnd())
            return &found.value();
        if (!m_assetFolders.isEmpty()) {
            // Climbs from the target's folder to the root, since the target and its nearest
            // folders may not exist yet. With the asset folder /p/tex, the target /p/tex/a/b.png
            // is tried as /p/tex/a and then matches at /p/tex.
            for (QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();;) {
                if (const auto found = m_assetFolders.constFind(ZvFileIdentity::of(folder));
                    found != m_assetFolders.constEnd()) {
                    // Asset folders are stored as plain names, so the result is put together in a
                    // member that outlives this call.
                    m_assetFound = { Kind::Asset, found.value() };
                    return &m_assetFound;
                }
                const QString parent = QFileInfo(folder).absolutePath();
                if (parent == folder)
                    break;
                folder = parent;
            }
        }
        return nullptr;
    }

    // Hides the free function so that every lookup here shares m_folds.
    QString nameKey(const QString &path) const { return ZvOutputPaths::nameKey(path, &m_folds); }

    QString m_output;
    mutable QMutex m_mutex;
    // The same sources under two keys, filled by addLocked() and asked in turn by find().
    QHash<ZvFileIdentity, Source> m_byIdentity;
    QHash<QString, Source> m_byName;
    QHash<ZvFileIdentity, QString> m_assetFolders;
    // In the order the pictures come, so that a refusal names the same picture every time.
    QList<Folder> m_pictureFolders;
    // Whether a folder folds case is found by listing it, so each answer is kept as long as the
    // guard lives.
    mutable QHash<QString, bool> m_folds;
    mutable Source m_assetFound{ Kind::Asset, QString() };
};

// The texts of an XML document (character data and attribute values) that include files.
QStringList includingTexts(const QString &xmlText)
{
    QStringList texts;
    // The reader decodes entities, so a marker escaped in an attribute is found in its plain form.
    // A real XML comment is neither character data nor an attribute and is passed over. The loop
    // also ends at a syntax error, with the texts found up to there.
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() && xml.text().contains(QLatin1String("<!-- @")))
            texts << xml.text().toString();
        else if (xml.isStartElement())
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                if (attribute.value().contains(QLatin1String("<!-- @")))
                    texts << attribute.value().toString();
    }
    return texts;
}

// The files that "<!-- @name -->" markers in the project's texts and its skins' include, and
// those they include in turn, within the bounds the includes themselves keep.
void addIncludedTexts(const ZvObjectProject &project, QStringList texts, Sources &sources)
{
    // The shortest match is taken, so two markers on one line give two names; a marker that runs
    // over a line break is not matched.
    static const QRegularExpression marker(QStringLiteral("<!-- @(.*?) -->"));
    qint64 budget = ZvTextIncludes::maxTotalBytes;
    int included = 0;
    QSet<QString> seen;
    // Each pass handles one level: the first takes the project's and skins' own texts, the next
    // the files those include. The loop ends when a level brings no new text with markers.
    for (int depth = 0; depth <= ZvTextIncludes::maxDepth && !texts.isEmpty(); ++depth) {
        QStringList next;
        for (const QString &text : std::as_const(texts)) {
            for (auto it = marker.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1).trimmed();
                if (name.isEmpty() || QDir::isAbsolutePath(name) || included >= ZvTextIncludes::maxIncludes)
                    continue;
                const QString path = QDir::cleanPath(project.expandFilename(name, true));
                // A file counts once however often it is named, which also ends a circle such as a
                // including b and b including a.
                if (seen.contains(path))
                    continue;
                seen.insert(path);
                ++included;
                sources.add(Kind::Text, path);
                QFile file(path);
                // A file larger than the remaining budget is still protected as a source, but it
                // is not searched for further markers. The budget is shared by all levels, so what
                // is read early leaves less for later files.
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

// The catalogues a translations folder holds, as the translations are read from it.
void addCatalogues(const QString &folder, Sources &sources)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QDir dir(folder);
    // Only the folder itself is searched, not its subfolders. QDir compares name filters without
    // regard to case unless told otherwise, so DE.PO is found too.
    for (const QString &name : dir.entryList({ QStringLiteral("*.po"), QStringLiteral("*.pot") }, QDir::Files))
        sources.add(Kind::Translation, dir.filePath(name));
}

// The skin; for the one this run reads, also its texts, the media its elements name and its
// translations folder.
void addSkin(const QSharedPointer<ZvObjectProject> &project, const RdvConfigObjectOutputHtmlCss &html, bool read,
             Sources &sources, QStringList &texts)
{
    if (html.skinFile().isEmpty())
        return;
    QString skin = html.skinFile();
    // Completes the name in place; everything below works with the completed one.
    project->completeSkinFilename(skin, false);
    sources.add(Kind::Skin, skin);
    // The skin of another output is protected as a file, but its content matters only to the run
    // that reads it.
    if (!read)
        return;
    // A skin is an archive; its elements are in "skin.xml".
    ZipFile archive;
    if (archive.load(skin) == 0)
        texts << includingTexts(QString::fromUtf8(archive.getFileData(QStringLiteral("skin.xml"))));
    const QFileInfo info(skin);
    QSharedPointer<SkinModel2> model(new SkinModel2(project));
    model->setSkinWPtr(model);
    if (info.isFile() && model->load(skin)) {
        // The skin's elements name their media relative to the folder the skin lies in, not to the
        // project folder.
        const QDir folder = info.absoluteDir();
        for (const QString &file : ZvHtmlObject::skinMediaFiles(*model))
            if (!file.contains(QLatin1String("://")))
                sources.add(Kind::Media, QDir::cleanPath(folder.absoluteFilePath(file)));
    }
    // The name is cut at its first dot, not its last: house.v2.skin leads to the folder
    // house_translations beside the skin.
    QString base = info.fileName();
    if (const qsizetype dot = base.indexOf(QLatin1Char('.')); dot >= 0)
        base.truncate(dot);
    addCatalogues(info.absolutePath() + QLatin1Char('/') + base + QStringLiteral("_translations"), sources);
}

// The hotspots' local media and their translated versions.
void addHotspotMedia(const QSharedPointer<ZvObjectProject> &project, RdvConfigObjectOutputItem *item, Sources &sources)
{
    if (!project->config->hotspots)
        return;
    ZvTranslationsProcessor translations(project);
    bool translationsRead = false;
    for (RdvConfigObjectHotspotItem *hotspot : std::as_const(project->config->hotspots->items)) {
        const HotspotLinkType linkType = hotspot->linkType();
        const QString url = hotspot->url();
        // The link has to be of a medium type and look like a local file name: clip.mp4 passes,
        // while a name without a dot or with a scheme does not.
        if ((linkType == HotspotLinkImage || linkType == HotspotLinkVideo || linkType == HotspotLinkPdf) &&
            url.contains(QLatin1Char('.')) && !url.contains(QLatin1String("://"))) {
            sources.add(Kind::Media, ZvOutputPaths::hotspotMedium(*project, url));
            // The translations are created at most once, and only when a local medium turns up, so
            // a project without one is spared the work.
            if (!translationsRead) {
                translations.createTranslations(item);
                translationsRead = true;
            }
            for (const ZvPhraseMap &catalogue : std::as_const(translations.projectPhrases)) {
                // The catalogues are asked with the medium's own name as the phrase: if one
                // translates clip.mp4 as clip_de.mp4, that file is a source too. A catalogue
                // without an entry adds nothing.
                const QString translated = catalogue.value(url);
                if (translated.isEmpty())
                    continue;
                sources.add(Kind::Media, ZvOutputPaths::hotspotMedium(*project, translated));
            }
        }
        // Does not depend on the link type, so a hotspot without a medium still has its image
        // protected.
        if (!hotspot->customImage().isEmpty())
            sources.add(Kind::Media, project->expandFilename(hotspot->customImage(), true));
    }
}

// The order decides what an error calls a file, as the first kind added wins: a picture that is
// also listed as an asset is reported as a picture. The included texts come last because addSkin()
// first adds the texts of the skin to the list.
std::shared_ptr<Sources> projectSources(const QSharedPointer<ZvObjectProject> &project, RdvConfigObjectOutputItem *item,
                                        const QString &packageFile)
{
    auto sources = std::make_shared<Sources>(item->filename());
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project->images)) {
        if (image && !image->isEmpty()) {
            sources->add(Kind::Picture, image->expandFilename());
            sources->addPictureFolder(image->expandFilename());
        }
    }
    sources->add(Kind::ProjectFile, project->projectFilename());
    QStringList texts = includingTexts(project->config->asString());
    // Goes through all outputs, not just the one being exported, so that this run does not write
    // over a skin, template or asset that another output reads.
    for (RdvConfigObjectOutputItem *each : std::as_const(project->config->output->items)) {
        auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(each);
        if (!html)
            continue;
        addSkin(project, *html, each == item, *sources, texts);
        // The exported output needs its template for a package even when its page is off; the
        // others count only when they write a page.
        if (ZvOutputPaths::writesPage(*html) || (each == item && !packageFile.isEmpty()))
            sources->add(Kind::Template,
                         ZvObjectExport::templateFile(project, html, each == item ? packageFile : QString()));
        for (const QString &asset : html->assets())
            sources->add(Kind::Asset, project->expandFilename(asset, true));
    }
    if (const ZvOutputProjectData *data = project.data())
        addCatalogues(project->expandFilename(data->outputTranslationsPath(), true), *sources);
    addHotspotMedia(project, item, *sources);
    addIncludedTexts(*project, texts, *sources);
    return sources;
}

// What outputWrites() expects the output to write: single files where the names are known
// beforehand, and folders where they are not. check() tests files against every source, but
// folders only against those that hold pictures.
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

// The files and folders an output writes, as its writer and the built-in page templates name them.
Writes outputWrites(const ZvObjectProject &project, const RdvConfigObjectOutputHtmlCss &item,
                    const ZvOutputPaths::Resolved &paths, const QString &packageFile)
{
    Writes writes;
    const QDir folder(paths.folder);
    const QDir scripts(paths.scripts);
    writes.files << paths.configuration << folder.filePath(QStringLiteral(".rundivo_tiles.json"))
                 << scripts.filePath(QStringLiteral("rundivo_player.js"));
    // A package takes the place of the page, so the page and the files beside it are listed only
    // without one.
    if (!packageFile.isEmpty()) {
        writes.files << project.expandFilename(packageFile, true);
    } else if (paths.writesPage) {
        writes.files << paths.page;
        for (const char *name :
             { "rundivo_start.js", "rundivo_page.css", "zvinfo.json", "preview.jpg", "preview.webp" })
            writes.files << QDir(paths.pageFolder).filePath(QLatin1String(name));
    }
    if (!item.skinFile().isEmpty()) {
        writes.files << scripts.filePath(QStringLiteral("skin.js"));
        // A relative image folder is taken against the scripts' folder, which is the page's folder
        // when a page is written and the configuration's otherwise.
        const QString images = project.expandVariables(item.skinImagePath());
        writes.folders.append({ QDir::isAbsolutePath(images) ? QDir::cleanPath(images)
                                                             : QDir::cleanPath(scripts.absoluteFilePath(images)),
                                false });
        writes.folders.append({ scripts.filePath(QStringLiteral("media")), false });
    }
    for (const QString &asset : item.assets()) {
        const QString source = QDir::cleanPath(project.expandFilename(asset, true));
        // Just the file name is kept: art/logo.png is copied to assets/logo.png in the output
        // folder. If the asset already is that file, listing it would make check() refuse the
        // output because of its own asset.
        const QString copy = folder.filePath(QStringLiteral("assets/") + QFileInfo(source).fileName());
        // An asset already in its copy's place is left as it is.
        if (ZvFileIdentity::of(copy) != ZvFileIdentity::of(source) || !QFileInfo::exists(source))
            writes.files << copy;
    }

    if (!item.levelTileEnabled()) {
        // The views' names, as the writer gives them.
        const QString suffix = item.imageFormat() == 1 ? QStringLiteral(".jpg") : QStringLiteral(".png");
        // Only places that hold a picture give a view. State 0, row 2 and column 5 with views
        // named images and JPEG format give images/img_0_2_5.jpg; the name has the row before the
        // column, while image() takes the column first.
        for (int s = 0; s < project.states; ++s)
            for (int r = 0; r < project.rows; ++r)
                for (int c = 0; c < project.columns; ++c)
                    if (const QSharedPointer<ZvObjectImage> image = project.image(c, r, s, 0);
                        image && !image->isEmpty())
                        writes.files << paths.inFolder(
                            QStringLiteral("%1/img_%2_%3_%4").arg(paths.views).arg(s).arg(r).arg(c) + suffix);
        writes.folders.append({ paths.viewsFolder, false });
    } else if (item.levelTileGenerateFiles()) {
        // The tiles' folder: the part of the name pattern before its first field.
        const QString pattern = paths.inFolder(project.expandVariables(item.levelTileFilename()));
        const qsizetype field = pattern.indexOf(QLatin1Char('%'));
        const QString fixed = field < 0 ? pattern : pattern.left(field);
        // Fields in a folder's name make folders below it.
        const bool below = field >= 0 && pattern.indexOf(QLatin1Char('/'), field) >= 0;
        // From /out/tiles/n%1/a.jpg the fixed part is /out/tiles/n, which is cut to /out/tiles,
        // and the slash after the field sets below. From /out/tiles/a%1.jpg comes the same folder
        // without below.
        writes.folders.append({ fixed.left(fixed.lastIndexOf(QLatin1Char('/'))), below });
    }
    return writes;
}

} // namespace

ZvResult<std::shared_ptr<ZvWriteGuard>> check(const QSharedPointer<ZvObjectProject> &project,
                                              RdvConfigObjectOutputItem *item, const ZvOutputPaths::Resolved &paths,
                                              const QString &packageFile)
{
    const auto *html = qobject_cast<const RdvConfigObjectOutputHtmlCss *>(item);
    // Without a project, its outputs or an output of this type there is nothing to compare: the
    // result is a success that holds a null guard, so a caller has to test the pointer.
    if (!project || !html || !project->config || !project->config->output)
        return std::shared_ptr<ZvWriteGuard>();
    const std::shared_ptr<Sources> sources = projectSources(project, item, packageFile);
    const Writes writes = outputWrites(*project, *html, paths, packageFile);
    // The first clash ends the check, in the order outputWrites() lists the files. The identity is
    // taken from the file as it is now, so a target that is a source under another name is found
    // as well.
    for (const QString &file : writes.files)
        if (const QString refused = sources->refusal(QDir::cleanPath(file), ZvFileIdentity::of(file));
            !refused.isEmpty())
            return ZvError(refused);
    // Views, tiles and skin pictures beside the pictures would mix the output into its sources.
    for (const Writes::Folder &folder : writes.folders) {
        // Refuses even when no file name would clash, for instance when views go to /p/img and a
        // picture is /p/img/a.jpg.
        if (const QString picture = sources->pictureIn(folder.path, folder.below); !picture.isEmpty())
            return ZvError(trSources("The output '%1' would write into the folder of the project's picture '%2': "
                                     "give the output a folder of its own")
                               .arg(item->filename(), QDir::toNativeSeparators(picture)));
    }
    // Hands over the filled object itself, so sources that read() adds later count for the writes
    // that follow.
    return std::shared_ptr<ZvWriteGuard>(sources);
}

} // namespace ZvOutputSources
