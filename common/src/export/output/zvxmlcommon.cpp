/*
 * Copies files into the output, keeps the list of what belongs to it, and builds the XML elements
 * for translations and custom properties. Copies of single files, folders, assets, translated
 * media and web libraries all pass through copyFile, which checks the destination, settles name
 * clashes and skips unchanged files. Most failures become error messages while the run continues.
 * The map of output paths to sources is shared by all copies of one writer, so the order of
 * copying decides which source keeps a contested name.
 */
#include "export/output/zvxmlcommon.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "app/core/zvtextincludes.h"
#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "export/templates/htmltemplate.h"
#include "export/translations/zvtranslationsprocessor.h"
#include "system/zvcheckedfile.h"
#include "system/zvoutsideaddresses.h"

namespace {

QString trExport(const char *text) { return QCoreApplication::translate("Export", text); }

// Gives null both for a null project and for one of another type, so callers need just one test.
ZvOutputProjectData *outputData(const QSharedPointer<ZvProject> &project)
{
    return dynamic_cast<ZvOutputProjectData *>(project.data());
}

// The canonical path, or the cleaned absolute path of a file that does not exist yet.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// "name_2.ext" for n = 2, keeping the folder of the name as given.
QString numberedName(const QString &name, int n)
{
    // Without a slash the index is -1, which makes the folder empty and the file the whole name.
    // The first dot starts the suffix: "images/photo.tar.gz" with n = 2 gives
    // "images/photo_2.tar.gz". The search begins at the second character, so ".htaccess" counts as
    // all stem and becomes ".htaccess_2".
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = name.left(slash + 1);
    const QString file = name.mid(slash + 1);
    const qsizetype dot = file.indexOf(QLatin1Char('.'), 1);
    const QString stem = dot < 0 ? file : file.left(dot);
    const QString suffix = dot < 0 ? QString() : file.mid(dot);
    return folder + stem + QLatin1Char('_') + QString::number(n) + suffix;
}

// Compares plain text, so links and dots must be resolved on both sides beforehand. The added
// slash keeps "/work/tour2/a.png" from counting as inside "/work/tour". A folder does not count as
// inside itself.
bool insideFolders(const QString &canonicalPath, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString root = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        if (canonicalPath.startsWith(root))
            return true;
    }
    return false;
}

} // namespace

ZvXmlCommon::ZvXmlCommon(QSharedPointer<ZvProject> project)
    : project(project)
    , translations(new ZvTranslationsProcessor(project))
{
}

// The processor is a raw pointer owned by this object. The project is held only weakly, which is
// why the methods take a strong reference before they use it.
ZvXmlCommon::~ZvXmlCommon() { delete translations; }

// copyFile sends each target through here to get the path on disk, while the target itself keeps
// the unexpanded name for its caller.
QString ZvXmlCommon::expandFilename(QString name) { return name; }

QString ZvXmlCommon::expandHtmlFilename(QString name) { return name; }

void ZvXmlCommon::addToFilelist(QString path) { fileList.append(path, QString()); }

ZvResult<> ZvXmlCommon::prepareOutputFile(const QString &path) const
{
    // With no output folders set there is nothing to check against: the parent folder is created
    // and the path accepted. Otherwise outputFolders decides.
    if (outputFolders.isEmpty()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return {};
    }
    if (outputFolders.prepare(path))
        return {};
    return ZvError(trExport("The file '%1' lies outside the output folder and was refused").arg(path));
}

// Only checks and creates nothing. The parameter what names the kind of entry in the error text,
// and entry is quoted as given so that the user can find it.
ZvResult<> ZvXmlCommon::entryInsideOutput(const QString &path, const QString &what, const QString &entry) const
{
    if (outputFolders.isEmpty() || outputFolders.contains(path))
        return {};
    return ZvError(trExport("The %1 '%2' leads outside the output folder and was refused").arg(what, entry));
}

// Bridges the two ways of reporting: the error goes to the message list, and the caller keeps a
// plain bool to branch on.
bool ZvXmlCommon::collect(const ZvResult<> &result)
{
    if (!result)
        addErrorMsg(result.error());
    return result.ok();
}

bool ZvXmlCommon::sourceInside(const QString &source, const QStringList &folders)
{
    // Resolves links first, so a link inside a folder is judged by where it leads. A file that
    // does not exist has no canonical path and gives false; callers that want to report it as
    // missing have to test for existence themselves.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return !canonical.isEmpty() && insideFolders(canonical, folders);
}

QStringList ZvXmlCommon::projectFolders() const { return ZvTextIncludes::allowedFolders(project.toStrongRef().data()); }

// The path comes back even if the copy was refused or failed, so code that depends on the outcome
// calls copyFile and reads its result. The target may return with a number added.
QString ZvXmlCommon::copyFileToOutput(QString source, QString &target, bool record)
{
    QString outputPath;
    copyFile(source, target, record, outputPath);
    return outputPath;
}

// Both target and outputPath are results: target is the name to refer to, possibly numbered, and
// outputPath the place on disk. The name is settled before the comparison of size and time, as
// that has to look at the file finally chosen.
ZvXmlCommon::CopyResult ZvXmlCommon::copyFile(const QString &source, QString &target, bool record, QString &outputPath)
{
    // An address stays where it is: nothing is copied or listed, and the address itself serves as
    // the output path.
    if (source.contains(QLatin1String("://"))) {
        outputPath = source;
        return CopyResult::Url;
    }
    outputPath = expandFilename(target);
    if (!collect(prepareOutputFile(outputPath)))
        return CopyResult::Refused;

    const QFileInfo sourceInfo(source);
    const QString sourceKey = comparablePath(source);
    QString outputKey = comparablePath(outputPath);
    // The source already lies at its output place, so copying would mean writing a file onto
    // itself. It is still entered in the map, so that no other source takes the name later.
    if (sourceKey == outputKey) {
        m_outputSources.insert(outputKey, sourceKey);
        return CopyResult::SameFile;
    }
    if (!sourceInfo.isFile()) {
        addErrorMsg(trExport("Source file '%1' not found").arg(source));
        return CopyResult::Missing;
    }

    // Another source took this name earlier in the run: keep both under distinct names.
    const QString requested = target;
    // If "a/logo.png" already holds "images/logo.png", then "b/logo.png" moves to
    // "images/logo_2.png" and a third source to "images/logo_3.png". Numbers are always added to
    // the requested name, never stacked. Copying "b/logo.png" again stops at "images/logo_2.png",
    // since that entry already names the same source.
    for (int n = 2; m_outputSources.contains(outputKey) && m_outputSources.value(outputKey) != sourceKey; ++n) {
        target = numberedName(requested, n);
        outputPath = expandFilename(target);
        outputKey = comparablePath(outputPath);
    }
    // The name is reserved before the copy, so it stays with this source even if the copy fails.
    m_outputSources.insert(outputKey, sourceKey);
    // A numbered name is a new path that the first check did not see, so it has to pass the same
    // check.
    if (target != requested && !collect(prepareOutputFile(outputPath)))
        return CopyResult::Refused;

    const QFileInfo outputInfo(outputPath);
    // Equal size and an output no older than the source count as unchanged; the contents are not
    // compared. The file is still recorded, because the list describes the whole output and not
    // just what was written this time.
    if (outputInfo.isFile() && outputInfo.size() == sourceInfo.size() &&
        outputInfo.lastModified() >= sourceInfo.lastModified()) {
        if (record)
            addToFilelist(outputPath);
        return CopyResult::UpToDate;
    }

    // Through a temporary file: a failed copy keeps the old file, never a truncated one
    // that the next run would skip as up to date.
    if (const ZvResult<> copied = ZvCheckedFile::copyFile(source, outputPath); !copied) {
        addErrorMsg(copied.error());
        return CopyResult::Failed;
    }
    if (record)
        addToFilelist(outputPath);
    return CopyResult::Copied;
}

bool ZvXmlCommon::copyFolderToOutput(QString source, QString target, bool record)
{
    const QDir sourceDir(source);
    if (!sourceDir.exists())
        return false;
    // The destination is checked before anything is read or copied; a refusal ends this folder and
    // all below it.
    if (!collect(prepareOutputFile(target + QStringLiteral("/."))))
        return false;
    // Makes sure the folder exists even when the source holds no files.
    if (!QFileInfo(target).isDir())
        QDir().mkdir(target);

    const QStringList inside{ QFileInfo(source).canonicalFilePath() };
    for (const QString &name : sourceDir.entryList(QDir::Files, QDir::Name)) {
        // A link in the folder that points elsewhere takes nothing of the machine along.
        if (!sourceInside(source + QLatin1Char('/') + name, inside)) {
            addErrorMsg(trExport("The file '%1' lies outside the folder '%2' and was refused").arg(name, source));
            continue;
        }
        QString targetPath = target + QLatin1Char('/') + name;
        QString outputPath;
        // copyFile may put a number into targetPath, so the list below takes the name after the
        // call.
        const CopyResult result = copyFile(source + QLatin1Char('/') + name, targetPath, record, outputPath);
        if (result == CopyResult::Copied || result == CopyResult::UpToDate || result == CopyResult::SameFile)
            fileList.append(targetPath, QString());
    }
    // The result speaks for folders: a failing subfolder turns it false while its siblings are
    // still copied. A single file that fails leaves only an error message.
    bool ok = true;
    for (const QString &name : sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!copyFolderToOutput(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name, record))
            ok = false;
    }
    return ok;
}

// In each catalogue the phrase names a media file and its translation names the file to use for
// that language. That file is copied, and the entry is filed again under outputPhrase with the
// name it got in the output. If this fails, the entry is removed, so the catalogue no longer
// points to a file the output lacks.
void ZvXmlCommon::copyTranslatedMediaFilesToOutput(QString phrase, QString outputPhrase, QString targetFolder)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    const QStringList projectFolders = ZvTextIncludes::allowedFolders(strong.data());
    for (auto it = translations->projectPhrases.begin(); it != translations->projectPhrases.end(); ++it) {
        ZvPhraseMap &catalogue = it.value();
        const QString translated = catalogue.value(phrase);
        if (translated.isEmpty())
            continue;
        // Without variable expansion; a name relative to the project stays relative
        // there, so it is then taken against the project's base folder.
        QString path = strong->expandFilename(translated, false);
        if (QDir::isRelativePath(path))
            path = strong->getAbsoluteFilename(path, true);
        // Empty for a file that does not exist. Such a path passes the test below and reaches
        // copyFile, which reports it as not found.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // A catalogue comes from a translator: only media of the project itself go online.
        if (!canonical.isEmpty() && !insideFolders(canonical, projectFolders)) {
            addErrorMsg(trExport("Translated media file '%1' (%2) lies outside the project folder and was skipped")
                            .arg(translated, it.key()));
            catalogue.remove(phrase);
            continue;
        }
        // The folder is joined as it stands, so targetFolder has to end with a slash unless it is
        // empty.
        QString name = targetFolder + QFileInfo(path).fileName();
        QString outputPath;
        const CopyResult result = copyFile(path, name, true, outputPath);
        if (result != CopyResult::Copied && result != CopyResult::UpToDate && result != CopyResult::SameFile) {
            catalogue.remove(phrase);
            continue;
        }
        // Removal comes before insertion because phrase and outputPhrase may be equal; the other
        // way round would delete the new entry.
        catalogue.remove(phrase);
        catalogue.insert(outputPhrase, name);
        // The list of ids is shared by the catalogues: the first one to succeed renames the
        // phrase, and for later ones the index is normally -1.
        const qsizetype index = translations->projectPhraseIds.indexOf(phrase);
        if (index >= 0)
            translations->projectPhraseIds[index] = outputPhrase;
    }
}

void ZvXmlCommon::addAssets(QList<QString> assets)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    const QStringList allowed = projectFolders();
    for (const QString &entry : assets) {
        // Cleaning also strips a trailing slash. With "docs/" the file name taken below would be
        // empty, and the folder would lose its own name in the output.
        const QString expanded = QDir::cleanPath(strong->expandFilename(entry, true));
        // Assets come from the project; a shared project file must not pick up the machine's files.
        if (QFileInfo::exists(expanded) && !sourceInside(expanded, allowed)) {
            addErrorMsg(trExport("The asset '%1' lies outside the project folder and was refused").arg(entry));
            continue;
        }
        // Only the last part of the path is kept, so "media/a/x.png" goes to "assets/x.png".
        // Single files from different folders that share a name are told apart by copyFile.
        QString outputName = expandFilename(QStringLiteral("assets/") + QFileInfo(expanded).fileName());
        if (QFileInfo(expanded).isDir()) {
            if (!copyFolderToOutput(expanded, outputName, true))
                addErrorMsg(trExport("Cannot copy assets folder '%1'").arg(entry));
        } else {
            copyFileToOutput(expanded, outputName, true);
        }
    }
}

void ZvXmlCommon::addProjectTranslations(QDomElement parent)
{
    // Fills projectTranslationsJson, so it has to run before the test. Without translations the
    // parent gets no element at all.
    translations->createProjectTranslationsJson();
    if (translations->projectTranslationsJson.isEmpty())
        return;
    QDomElement element = document.createElement(QStringLiteral("translations"));
    QDomElement json = document.createElement(QStringLiteral("json"));
    json.appendChild(document.createTextNode(translations->projectTranslationsJson));
    element.appendChild(json);

    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (ZvOutputProjectData *data = outputData(strong)) {
        // The three maps share their keys. The names decide which languages are listed; a key
        // missing from the available ones gives an empty langcode.
        const QMap<QString, QVariant> names = data->outputTranslationsMap("translationsnames");
        const QMap<QString, QVariant> available = data->outputTranslationsMap("translationsavailable");
        const QMap<QString, QVariant> enabled = data->outputTranslationsMap("translationsenabled");
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            // As when reading catalogues: one without an entry is used.
            const auto flag = enabled.constFind(it.key());
            if (flag != enabled.constEnd() && !ZvTranslationsProcessor::enabledFlag(flag.value()))
                continue;
            QDomElement language = document.createElement(QStringLiteral("projecttranslation"));
            language.setAttribute(QStringLiteral("langcode"), available.value(it.key()).toString());
            language.setAttribute(QStringLiteral("langname"), it.value().toString());
            element.appendChild(language);
        }
    }
    parent.appendChild(element);
}

void ZvXmlCommon::addCustomPropertiesXml(QDomElement parent)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    ZvOutputProjectData *data = outputData(strong);
    if (!data)
        return;
    for (ZvConfigCustomProperty *property : data->outputCustomProperties()) {
        QDomElement element = document.createElement(QStringLiteral("customproperty"));
        element.setAttribute(QStringLiteral("variablename"), property->variableName());
        // The enum values are written as bare numbers, so renumbering either enum changes the
        // meaning of the XML for whoever reads it.
        element.setAttribute(QStringLiteral("variabletype"), int(property->type()));
        element.setAttribute(QStringLiteral("propertytype"), int(property->propertyType()));
        element.setAttribute(QStringLiteral("defaultvalue"), property->defaultValue());
        parent.appendChild(element);
    }
}

// Returns the element unattached; the caller decides where it goes, as appendPropertyValues does.
QDomElement ZvXmlCommon::addCustomPropValueXml(QString name, QString value)
{
    QDomElement element = document.createElement(QStringLiteral("custompropertyvalue"));
    element.setAttribute(QStringLiteral("variablename"), name);
    element.setAttribute(QStringLiteral("value"), value);
    return element;
}

namespace {

// One value per definition of the owner kind: the stored one, else the default.
void appendPropertyValues(ZvXmlCommon *writer, const QSharedPointer<ZvProject> &project, SkinVariablePropertyType owner,
                          ZvConfigCustomPropsValues *stored, QDomElement parent)
{
    ZvOutputProjectData *data = outputData(project);
    if (!data)
        return;
    for (ZvConfigCustomProperty *property : data->outputCustomProperties()) {
        if (property->propertyType() != owner)
            continue;
        // Null is allowed for stored and means that each property of this owner falls back to its
        // default.
        const ZvConfigCustomPropValue *value = stored ? stored->findCustomPropValue(property->variableName()) : nullptr;
        QString text = value ? value->propValue() : property->defaultValue();
        // Only text values have their variables expanded; other types are written as stored. The
        // project cannot be null here, because data was obtained from it.
        if (property->type() == VariableTypeText)
            text = project->expandVariables(text);
        parent.appendChild(writer->addCustomPropValueXml(property->variableName(), text));
    }
}

} // namespace

void ZvXmlCommon::addUserdataCustomPropsValuesXml(QDomElement parent)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    ZvOutputProjectData *data = outputData(strong);
    if (!data)
        return;
    appendPropertyValues(this, strong, VariablePropertyTypeUserData, data->outputUserdataCustomProps(), parent);
}

void ZvXmlCommon::addHotspotCustomPropsValuesXml(ZvConfigCustomPropsValues *hotspotValues, QDomElement parent)
{
    appendPropertyValues(this, project.toStrongRef(), VariablePropertyTypeHotspot, hotspotValues, parent);
}

void ZvXmlCommon::addApiElements(QSharedPointer<ZvProgress> progress, QString skinScriptFile,
                                 const ZvSkinOutputNeeds &needs)
{
    Q_UNUSED(progress);
    // Runs first, so the skin's own scripts stand before the player scripts in externalJsFiles.
    addExternalFiles(needs.externalFiles);
    if (needs.youtubeApi)
        externalJsFiles.append(ZvOutsideAddresses::address(ZvOutsideAddresses::YoutubeIframeApi));
    if (needs.vimeoApi)
        externalJsFiles.append(ZvOutsideAddresses::address(ZvOutsideAddresses::VimeoPlayerApi));
    QFileInfo script(skinScriptFile);
    // The skin fetches the animation library itself: the page does not wait for it. The library's
    // folder also holds the editor preview's page, which no output uses.
    if (needs.lottie)
        copy3rdPartyResource(script, QStringLiteral("lottie"), { QStringLiteral("lottie.min.js") });
    // Without a list of names the whole library folder is copied, unlike the single file taken
    // above.
    if (needs.pdf)
        copy3rdPartyResource(script, QStringLiteral("pdfjs"));
}

void ZvXmlCommon::addExternalFiles(const QList<QPair<SkinExternalFileType, QString>> &files)
{
    for (const auto &file : files) {
        if (file.second.isEmpty())
            continue;
        // The order of the files is kept within each list; a type other than script or style sheet
        // is passed over.
        if (file.first == ExternalFileTypeJs)
            externalJsFiles.append(file.second);
        else if (file.first == ExternalFileTypeCss)
            externalCssFiles.append(file.second);
    }
}

void ZvXmlCommon::copy3rdPartyResource(QFileInfo &skinScriptFile, QString library, const QStringList &only)
{
    // The library goes beside the skin script: for "/out/skin.js" and "lottie" the target is
    // "/out/3rdparty/lottie".
    const QString target = skinScriptFile.absolutePath() + QStringLiteral("/3rdparty/") + library;
    const QDir librariesFolder = HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty"));
    const QString sourcePath = librariesFolder.absoluteFilePath(library);
    if (!QFileInfo(sourcePath).isDir()) {
        addErrorMsg(trExport("The web library '%1' is missing from '%2'").arg(library, librariesFolder.absolutePath()));
        return;
    }
    // File by file through the output's checks: a link in the output folder leads no copy out.
    const QDir source(sourcePath);
    QDirIterator it(sourcePath, QDir::Files, QDirIterator::Subdirectories);
    QStringList copied;
    while (it.hasNext()) {
        const QString file = it.next();
        // The path relative to the library keeps its subfolders in the output. It is also what the
        // names in only are compared with, so a file in a subfolder has to be given with that
        // subfolder.
        const QString relative = source.relativeFilePath(file);
        if (!only.isEmpty() && !only.contains(relative))
            continue;
        QString name = target + QLatin1Char('/') + relative;
        QString outputPath;
        // Recording is off because library files are listed further down with the mark "3rdparty",
        // which addToFilelist would not set.
        const CopyResult result = copyFile(file, name, false, outputPath);
        // The first failure ends the library. Files copied until then stay on disk, but none of
        // them is listed.
        if (result != CopyResult::Copied && result != CopyResult::UpToDate && result != CopyResult::SameFile) {
            addErrorMsg(trExport("Cannot copy the web library '%1' to '%2'").arg(library, target));
            return;
        }
        copied << name;
    }
    if (only.isEmpty()) {
        add3rdPartyDir(QDir(target));
        return;
    }
    // Only what was copied: a file an earlier output left in the folder is not the page's.
    copied.sort();
    for (const QString &file : std::as_const(copied))
        fileList.append(QFileInfo(file).absoluteFilePath(), QStringLiteral("3rdparty"));
}

void ZvXmlCommon::add3rdPartyDir(QDir folder)
{
    // Sorted by name for a steady list. Folders are not listed themselves, only the files found in
    // them at any depth.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir())
            add3rdPartyDir(QDir(entry.absoluteFilePath()));
        else
            fileList.append(entry.absoluteFilePath(), QStringLiteral("3rdparty"));
    }
}
