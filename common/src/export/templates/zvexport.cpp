/*
 * Runs an output's page template and writes what the run produced, either as loose files beside
 * the page or as one ZIP package. exportHtmlFile drives the run: it picks and checks the template,
 * evaluates it, gathers the folders that sources may come from and hands the document to
 * writeFolderOutput or writePackage. Both writers go on after a bad entry and collect its text
 * through reportFailure in one shared list. A list that is not empty at the end makes the run
 * fail.
 */
#include "export/templates/zvexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <cstdio>

#include "app/core/zvproject.h"
#include "app/core/zvtextincludes.h"
#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/templates/zvtemplateconsent.h"
#include "export/zvexportmessages.h"
#include "progress/zvprogress.h"
#include "system/zvcheckedfile.h"
#include "system/zvoutputfolders.h"

namespace {

// Sources go into the package in pieces of 64 KiB, so a large file is not held in memory whole.
constexpr qint64 chunkSize = 65536;

QString trExport(const char *text) { return QCoreApplication::translate("ZvExport", text); }

// A declared target or member name: relative, with no ".." component.
bool safeRelativeName(const QString &name)
{
    // Both slashes are tested by hand because isAbsolutePath follows the platform: a leading
    // backslash is not absolute on Unix.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('/')) ||
        name.startsWith(QLatin1Char('\\')))
        return false;
    // A backslash counts as a separator, so "a\..\b" is refused, while "a..b" passes because whole
    // components are compared.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

// The declared source as a file path, taken against the template folder; empty when it
// lies outside every allowed folder or does not exist.
QString resolveSource(const QString &src, const QString &templateDir, const QStringList &roots)
{
    const QString path = QDir::isAbsolutePath(src) ? src : QDir(templateDir).absoluteFilePath(src);
    // The canonical path has links and ".." resolved, so a link inside an allowed folder is judged
    // by where it points. It is empty for a file that does not exist.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    for (const QString &root : roots) {
        // The added slash keeps the root "/a/tpl" from admitting "/a/tpl2/x.css". The comparison
        // is plain text, so the roots must be canonical too.
        if (!root.isEmpty() && canonical.startsWith(root + QLatin1Char('/')))
            return canonical;
    }
    return QString();
}

// Writes one deflated member; the bytes come from the source file or from data.
bool addMember(QuaZip &zip, const QString &name, const QString &source, const QByteArray &data)
{
    // An empty source selects data, even when data is empty as well.
    const qint64 size = source.isEmpty() ? data.size() : QFileInfo(source).size();
    // Zip64 fields only where the sizes need them, so ordinary packages stay plain.
    zip.setZip64Enabled(size >= 0xffff0000LL);
    QuaZipFile member(&zip);
    QuaZipNewInfo info(name);
    info.dateTime = QDateTime::currentDateTime();
    info.uncompressedSize = quint64(size);
    if (!member.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
        return false;
    bool ok = true;
    if (source.isEmpty()) {
        // A short write counts as a failure, here and in the loop below.
        ok = member.write(data) == data.size();
    } else {
        QFile in(source);
        ok = in.open(QIODevice::ReadOnly);
        while (ok && !in.atEnd()) {
            const QByteArray chunk = in.read(chunkSize);
            // An empty chunk before the end of the file means a read error; without this test the
            // loop would never end.
            ok = !chunk.isEmpty() && member.write(chunk) == chunk.size();
        }
    }
    // Closing flushes the deflate stream and completes the member, so the ZIP error is meaningful
    // only afterwards.
    member.close();
    return ok && member.getZipError() == ZIP_OK;
}

} // namespace

// The member is a weak pointer: the export does not keep the project alive, and each use has to
// take a strong pointer and test it.
ZvExport::ZvExport(QSharedPointer<ZvProject> project)
    : project(project)
{
}

void ZvExport::reportFailure(QStringList &failures, const QSharedPointer<ZvProgress> &progress, const QString &text,
                             const QString &title)
{
    // The list gets title and text joined, as in "Template Error: ...", while the message box
    // below takes them apart and falls back to "Export" as its title.
    failures << (title.isEmpty() ? text : title + QStringLiteral(": ") + text);
    if (progress)
        progress->reportError(failures.last());
    else
        ZvExportMessages::show(ZvExportMessages::Kind::Warning, title.isEmpty() ? trExport("Export") : title, text);
}

// writeFolderOutput builds its permitted folders from this list, so an override that adds a folder
// also widens where a template's files may land.
QStringList ZvExport::outputFolders(const QString &pagePath) { return { QFileInfo(pagePath).absolutePath() }; }

QString ZvExport::pagePath(const ZvProject &project) { return project.expandFilename(getHtmlFile(), true); }

// With packageFile set, the order is the item's package variant, then "zvpkg.zvt"; otherwise the
// item's own template, then "normal.zvt". The fallbacks are returned without a test that they
// exist.
QString ZvExport::chooseTemplateFile(const QString &type)
{
    const QDir templateDir = HtmlTemplate::defaultDirectory(type);
    const QString name = getHtmlTemplateFile();
    QString path = templateDir.absoluteFilePath(name);
    // A name with "$" is expanded through the project and not joined to the template folder, so
    // the result may lie elsewhere; exportHtmlFile asks for consent for that reason.
    if (name.contains(QLatin1Char('$'))) {
        const QSharedPointer<ZvProject> strong = project.toStrongRef();
        path = strong ? strong->expandFilename(name, true) : name;
    }
    static const QString suffix = QStringLiteral(".zvt");
    if (!packageFile.isEmpty()) {
        // Only the file name's suffix: a folder called "x.zvt" stays as it is.
        if (path.endsWith(suffix)) {
            // "manual.zvt" has 10 characters, the suffix 4: the first 6 are kept and the result is
            // "manual_zvpkg.zvt".
            const QString variant = path.left(path.size() - suffix.size()) + QStringLiteral("_zvpkg.zvt");
            if (QFileInfo(variant).isFile())
                return variant;
        }
        return templateDir.absoluteFilePath(QStringLiteral("zvpkg.zvt"));
    }
    if (QFileInfo(path).isFile())
        return path;
    return templateDir.absoluteFilePath(QStringLiteral("normal.zvt"));
}

ZvResult<> ZvExport::exportHtmlFile(QString type, QMap<QString, QVariant> values, QSharedPointer<ZvProgress> progress)
{
    // Held to the end of the run, so the project cannot go away while the template or a writer
    // uses it.
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return ZvError(trExport("The project was closed before its page was written"));
    // Relative sources are taken against this folder, even when the template itself was chosen
    // from another one.
    const QString templateDir = HtmlTemplate::defaultDirectory(type).absolutePath();

    QStringList failures;
    // Joins the texts at the time of the call, so reportFailure has to come first.
    const auto failed = [&failures] { return ZvError(failures.join(QLatin1Char('\n'))); };
    const QString templateFile = chooseTemplateFile(type);
    HtmlTemplate htmlTemplate;
    // An unread template would run as an empty script and write an empty page.
    if (const ZvResult<> loaded = htmlTemplate.load(templateFile); !loaded) {
        reportFailure(failures, progress, loaded.error(), QStringLiteral("Template Error"));
        return failed();
    }
    // Running a template that came with the project is running its sender's code.
    if (!ZvTemplateConsent::mayRun(templateFile)) {
        reportFailure(failures, progress,
                      trExport("The template '%1' comes from outside the templates folder and was not run: "
                               "it may run only once you agreed to it (in batch runs, with "
                               "--allow-project-templates).")
                          .arg(QDir::toNativeSeparators(templateFile)),
                      QStringLiteral("Template Error"));
        return failed();
    }
    // Runs after the caller's values are in place and gets them by reference, so a subclass can
    // add to them or replace them.
    addTemplateValues(values);
    const QString pagePath = this->pagePath(*strong);

    ZvResult<std::unique_ptr<HtmlTemplateDocument>> ran =
        htmlTemplate.eval(values, strong, getInputConfig(), getOutputConfig(), pagePath);
    if (!ran) {
        reportFailure(failures, progress, ran.error(), QStringLiteral("Template Error"));
        return failed();
    }
    // The document is owned here; the writers only borrow it.
    const std::unique_ptr<HtmlTemplateDocument> document = std::move(ran).value();
    // Nobody saw the alerts as boxes: they go with the run's warnings.
    if (!ZvExportMessages::hasHandler())
        warnings << document->alerts;
    // Warnings are appended and not cleared here, so they add up over several runs of the same
    // object. They do not make the run fail.
    warnings << document->warnings;
    document->progress = progress;

    const QString pageDir = QFileInfo(pagePath).absolutePath();
    // Must come before the roots are built: canonicalFilePath is empty for a missing folder, and
    // on a first run the page's folder would drop out of the list.
    QDir().mkpath(pageDir);
    // Declared sources are read only from these folders.
    QStringList roots = ZvTextIncludes::allowedFolders(strong.data());
    for (const QString &folder : { templateDir, pageDir }) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty())
            roots << canonical;
    }

    // The template's flag decides, not packageFile. A template that asks for a package when no
    // packageFile is set gets it under the page's own path.
    if (document->zipOutput) {
        const QString archive = packageFile.isEmpty() ? pagePath : strong->expandFilename(packageFile, true);
        writePackage(*document, archive, roots, templateDir, progress, failures);
    } else {
        writeFolderOutput(*document, pagePath, roots, templateDir, progress, failures);
    }
    if (!failures.isEmpty())
        return failed();
    return {};
}

void ZvExport::writeFolderOutput(const HtmlTemplateDocument &document, const QString &pagePath,
                                 const QStringList &roots, const QString &templateDir,
                                 const QSharedPointer<ZvProgress> &progress, QStringList &failures)
{
    // A refused or failed file is reported and skipped; the other files and the page are still
    // written.
    const ZvOutputFolders folders(outputFolders(pagePath));
    const bool pageFolder = folders.prepare(pagePath);
    if (!pageFolder)
        reportFailure(failures, progress, trExport("Cannot write the page '%1'").arg(pagePath));

    // The page goes last: a browser or the preview server that finds it finds what it names.
    QStringList written;
    const QDir pageDir = QFileInfo(pagePath).absoluteDir();
    for (const HtmlTemplateFile &file : document.files) {
        // A name may step out of the page's folder only into another folder of the same
        // output (the configuration beside a page kept elsewhere).
        const QString target = QDir::cleanPath(pageDir.absoluteFilePath(file.dst));
        // The path was cleaned first, so from a page in "/out/html" the name "../cfg/a.xml" is
        // checked as "/out/cfg/a.xml". An empty name would stand for the page's folder itself.
        if (file.dst.isEmpty() || QDir::isAbsolutePath(file.dst) || !folders.prepare(target)) {
            reportFailure(
                failures, progress,
                trExport("The template's file name '%1' leaves the output folder and was refused").arg(file.dst));
            continue;
        }
        bool ok = true;
        // A declared source wins over data when an entry has both.
        if (!file.src.isEmpty()) {
            const QString source = resolveSource(file.src, templateDir, roots);
            if (source.isEmpty()) {
                reportFailure(failures, progress,
                              trExport("The template's source file '%1' is missing or lies outside the "
                                       "template, project and output folders")
                                  .arg(file.src));
                ok = false;
            } else if (source != QFileInfo(target).canonicalFilePath()) {
                // A source that already is the target is not copied onto itself, yet counts as
                // written because ok stays true. A target that does not exist has an empty
                // canonical path and so differs.
                const ZvResult<> copied = ZvCheckedFile::copyFile(source, target);
                ok = copied.ok();
                if (!ok)
                    reportFailure(failures, progress, copied.error());
            }
        } else if (const ZvResult<> written = ZvCheckedFile::writeFile(target, file.data); !written) {
            // In this branch written is the result of the write and hides the list of the same
            // name.
            reportFailure(failures, progress, written.error());
            ok = false;
        }
        if (ok)
            written << target;
    }

    // A failed file does not hold the page back, but exportHtmlFile still returns the failure.
    if (pageFolder) {
        if (const ZvResult<> page = ZvCheckedFile::writeFile(pagePath, document.text.toUtf8()); !page)
            reportFailure(failures, progress, page.error());
        else
            appendToFileList(pagePath);
    }
    // The page is listed ahead of its files although it was written after them.
    for (const QString &target : std::as_const(written))
        appendToFileList(target);
}

void ZvExport::writePackage(const HtmlTemplateDocument &document, const QString &archivePath, const QStringList &roots,
                            const QString &templateDir, const QSharedPointer<ZvProgress> &progress,
                            QStringList &failures)
{
    const QFileInfo archiveInfo(archivePath);
    // The temporary file is created in this folder, which must exist by then. It has to be the
    // package's own folder because a rename does not work across file systems.
    QDir().mkpath(archiveInfo.absolutePath());
    // Built beside the package and renamed over it once complete: an older package
    // stays until the new one is whole.
    QTemporaryFile temp(archiveInfo.absolutePath() + QStringLiteral("/.") + archiveInfo.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        reportFailure(failures, progress, trExport("Cannot create the package '%1'").arg(archivePath));
        return;
    }
    // A temporary file is private to its owner; a package is for handing on.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // The archive is written by name through QuaZip. The object must stay alive until the rename:
    // its destructor deletes the unfinished file on each early return.
    temp.close();

    QuaZip zip(temp.fileName());
    // Sizes and checksums then go into each member's local header instead of a descriptor after
    // its data.
    zip.setDataDescriptorWritingEnabled(false);
    // Marks member names as UTF-8, so names outside ASCII survive on other systems.
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate)) {
        reportFailure(failures, progress, trExport("Cannot create the package '%1'").arg(archivePath));
        return;
    }

    const auto refuse = [&](const QString &name) {
        reportFailure(failures, progress,
                      trExport("The template's member name '%1' leaves the package and was refused").arg(name));
    };
    // The page's text goes in first, ahead of the declared files; without a document name the
    // package holds only those files.
    if (!document.documentName.isEmpty()) {
        if (!safeRelativeName(document.documentName))
            refuse(document.documentName);
        else if (!addMember(zip, document.documentName, QString(), document.text.toUtf8()))
            reportFailure(failures, progress,
                          trExport("Cannot write '%1' into the package").arg(document.documentName));
    }
    // Members on a sub-progress: the export's bar keeps its maximum.
    const QSharedPointer<ZvProgress> members = progress ? progress->getSubProgress() : QSharedPointer<ZvProgress>();
    if (progress)
        progress->setLabel(trExport("Creating package"));
    if (members) {
        members->setValue(0);
        members->setMaximum(int(document.files.size()));
        members->start();
    }
    for (const HtmlTemplateFile &file : document.files) {
        // Steps before the checks, so refused entries count too and the bar still reaches the
        // number of files.
        if (members)
            members->step();
        if (!safeRelativeName(file.dst)) {
            refuse(file.dst);
            continue;
        }
        // Stays empty for an entry without a source, which makes addMember take file.data.
        QString source;
        if (!file.src.isEmpty()) {
            source = resolveSource(file.src, templateDir, roots);
            if (source.isEmpty()) {
                reportFailure(failures, progress,
                              trExport("The template's source file '%1' is missing or lies outside the "
                                       "template, project and output folders")
                                  .arg(file.src));
                continue;
            }
        }
        if (!addMember(zip, file.dst, source, file.data))
            reportFailure(failures, progress, trExport("Cannot write '%1' into the package").arg(file.dst));
    }
    if (members)
        members->stop();
    // Closing writes the archive's central directory, so its error can be read only after this.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        reportFailure(failures, progress, trExport("Cannot write the package '%1'").arg(archivePath));
    // Any failure keeps the older package.
    if (!failures.isEmpty())
        return;
    // The package's bytes reach the disk before its name does.
    if (const ZvResult<> synced = ZvCheckedFile::syncFile(temp.fileName()); !synced) {
        reportFailure(failures, progress, synced.error());
        return;
    }
    // The package's name may not replace a file the run reads.
    if (const ZvResult<> allowed = ZvCheckedFile::mayWrite(archivePath); !allowed) {
        reportFailure(failures, progress, allowed.error());
        return;
    }
    // On POSIX systems std::rename replaces an existing file in one step, whereas QFile::rename
    // refuses when the target exists.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        reportFailure(failures, progress, trExport("Cannot replace the package '%1'").arg(archivePath));
        return;
    }
    // The file now lives under the package's name, so nothing is left to delete under the
    // temporary one.
    temp.setAutoRemove(false);
    // By now the new package has replaced the old one; a failure here is reported but does not
    // undo that.
    if (const ZvResult<> synced = ZvCheckedFile::syncFile(archivePath); !synced)
        reportFailure(failures, progress, synced.error());
}
