/*
 * Base behaviour of a project: where its folder is, how names are made absolute or relative to it,
 * and how variables in texts are replaced. basePath is the root of the file name methods, and it
 * depends on the project file name being set. expandVariables first runs the text through
 * processTextField for Markdown and includes, then fills in variables. Loading, saving, name, tags
 * and preview are plain defaults that report an error or return nothing.
 */
#include "app/core/zvproject.h"

#include "app/core/zvmarkdown.h"
#include "app/core/zvtextincludes.h"
#include "skin/folders/skinfolders.h"
#include "system/zvsystemtools.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Stops expandVariables when a value contains its own variable and would otherwise be replaced
// forever.
constexpr int maxVariableReplacements = 1000;

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

ZvProject::ZvProject() = default;

ZvProject::~ZvProject() = default;

// Stores the folder relative to the project file where it is near, so that it moves along with the
// project. Without a project file name the path is kept as given, so the name has to be set first.
void ZvProject::setBasePath(QString path)
{
    if (!path.isEmpty())
        path = withSlash(path);
    if (m_projectFilename.isEmpty()) {
        m_basePath = path;
        return;
    }
    const QFileInfo project(m_projectFilename);
    // The file name is appended only to have something to strip again. For project "/a/b/p.x", the
    // folder "/a/b/out" gives "out/p.x" and is stored as "out"; "/a" gives "../p.x" and is stored
    // as "..".
    const QString relative = project.absoluteDir().relativeFilePath(path + project.fileName());
    // Two or more levels up (or another branch further away): keep it absolute.
    if (relative.startsWith(QLatin1String("../.."))) {
        m_basePath = path;
        return;
    }
    QString folder = QFileInfo(relative).path();
    // The project's own folder is stored as an empty string, which basePath(true) turns back into
    // that folder.
    if (folder == QLatin1String("."))
        folder.clear();
    m_basePath = folder;
}

// With absolute set, a non-empty result ends in a slash, so callers can append a name directly. It
// is empty only when neither a base path nor a project file name is set. Without absolute, the
// stored form comes back as it is.
QString ZvProject::basePath(bool absolute) const
{
    if (!absolute)
        return m_basePath;
    QString text = m_basePath;
    if (!text.isEmpty())
        text = withSlash(text);
    const bool relative = m_basePath.isEmpty() || QDir::isRelativePath(m_basePath);
    if (relative && !m_projectFilename.isEmpty())
        return withSlash(QFileInfo(m_projectFilename).absolutePath()) + text;
    return text;
}

ZvResult<QStringList> ZvProject::load(QString, QSharedPointer<ZvProgress>, QString)
{
    return ZvError(QStringLiteral("This project has no file to load."));
}

ZvResult<> ZvProject::save(QString, QSharedPointer<ZvProgress>)
{
    return ZvError(QStringLiteral("This project has no file to save."));
}

QString ZvProject::expandVariables(QString text) const
{
    if (text.isEmpty())
        return text;
    text = processTextField(text);

    int replacements = 0;
    qsizetype pos = text.indexOf(QLatin1String("$("));
    while (pos >= 0 && replacements < maxVariableReplacements) {
        const qsizetype end = text.indexOf(QLatin1Char(')'), pos);
        if (end >= 0) {
            const QString name = text.mid(pos + 2, end - pos - 2);
            text.replace(pos, end - pos + 1, getVariableValue(name));
            ++replacements;
        } else {
            // An unclosed "$(" loses just these two characters, so "$(n" becomes "n". This is not
            // counted as a replacement, but it shortens the text, so the loop still ends.
            text.remove(pos, 2);
        }
        // From the start again: a value may itself hold "$(".
        pos = text.indexOf(QLatin1String("$("));
    }

    const QString name = projectName(false);
    // Without a project name these short forms stay in the text as typed, whereas the "$(n)" form
    // has already been replaced by an empty string above.
    if (!name.isEmpty()) {
        const QString base = withSlash(basePath(true));
        text.replace(QLatin1String("$n"), name);
        text.replace(QLatin1String("$p"), name);
        // "$d/" must go before "$d" because base already ends in a slash: with base "/p/", "$d/a"
        // becomes "/p/a" and not "/p//a".
        text.replace(QLatin1String("$d/"), base);
        text.replace(QLatin1String("$d"), base);
        text.replace(QLatin1String("$f"), base + name);
    }
    text.replace(QLatin1String("$t"), formattedProjectTime());
    return text;
}

QString ZvProject::processTextField(QString text) const
{
    if (text.isEmpty())
        return text;
    static const QRegularExpression skinVariable(QStringLiteral("\\$\\(\\*(\\S+)\\)"));
    // Rewrites "$(*abc)" to "$(;abc)" before the includes are resolved. A name containing blanks
    // does not match and stays as it is.
    text.replace(skinVariable, QStringLiteral("$(;\\1)"));
    return processTextFieldStatic(text, this);
}

QString ZvProject::getVariableValue(const QString &name) const
{
    // Answered before the name check, so the time is available even in a project without a name.
    // An unknown variable yields an empty string and so vanishes from the text.
    if (name == QLatin1String("t"))
        return formattedProjectTime();
    const QString project = projectName(false);
    if (project.isEmpty())
        return QString();
    if (name == QLatin1String("n") || name == QLatin1String("p"))
        return project;
    if (name == QLatin1String("d"))
        return withSlash(basePath(true));
    if (name == QLatin1String("f"))
        return withSlash(basePath(true)) + project;
    return QString();
}

QString ZvProject::expandFilename(QString name, bool expand) const
{
    if (name.isEmpty())
        return name;
    if (expand) {
        // A name made only of variables may expand to nothing. Returning it empty keeps it from
        // being completed to the project folder itself.
        name = expandVariables(name);
        if (name.isEmpty())
            return name;
    }
    // Addresses with a scheme are not files and must not get the base path put in front.
    if (name.contains(QLatin1String("://")))
        return name;
    return getAbsoluteFilename(name, expand);
}

QString ZvProject::projectName(bool) const { return QString(); }

QString ZvProject::getAbsoluteFilename(QString name, bool absoluteBase) const
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char(':')))
        return name;
    const QString base = basePath(absoluteBase);
    if (base.isEmpty())
        return name;
    // cleanPath folds the dots: base "/a/b/" and name "../c.png" give "/a/c.png".
    return QFileInfo(QDir::cleanPath(withSlash(QDir(base).absolutePath()) + name)).absoluteFilePath();
}

QString ZvProject::getRelativeFilename(QString name) const
{
    const QString base = basePath(true);
    if (base.isEmpty() || base.startsWith(QLatin1Char(':')) || base == QLatin1String(".") ||
        !QDir::isAbsolutePath(base))
        return name;
    const QString relative = QDir(base).relativeFilePath(name);
    // Same limit as in setBasePath. From base "/a/b/", "/a/c.png" becomes "../c.png", but "/c.png"
    // would need "../../c.png" and so stays absolute.
    if (relative.startsWith(QLatin1String("../..")))
        return name;
    return relative;
}

void ZvProject::resetModified() { m_savedText = m_document.toString(2); }

// Compares whole document texts, so a change that is taken back counts as unmodified again. Until
// resetModified has stored a text, the answer is false whatever the document holds.
bool ZvProject::isModified() const { return !m_savedText.isEmpty() && m_savedText != m_document.toString(2); }

bool ZvProject::isEmpty() const { return true; }

// No picture of its own: the page makes a plain one.
QImage ZvProject::getPreviewImage(int, int, QSharedPointer<ZvProgress>) { return QImage(); }

QString ZvProject::projectFilename() const { return m_projectFilename; }

void ZvProject::setProjectFilename(QString fileName)
{
    // An unchanged name sends no signal. Otherwise the new name is stored before the signal, so
    // receivers already read it.
    if (fileName == m_projectFilename)
        return;
    m_projectFilename = fileName;
    emit projectFilenameChanged();
}

QString ZvProject::zvloudId() const { return QString(); }

void ZvProject::setZvloudId(QString, QString) {}

QString ZvProject::zvloudAccountId() const { return QString(); }

QStringList ZvProject::userdataTags() const { return QStringList(); }

QStringList ZvProject::userdataPlusExportAutoTags() const { return QStringList(); }

// Changes name in place: variables first, then the skin folder for a relative result, then the
// extension.
void ZvProject::completeSkinFilename(QString &name, bool vr) const
{
    const QDir skinFolder = SkinFolders::defaultSkinDirectory(vr);
    // Puts a backslash after "$d" into the form that expandVariables replaces together with its
    // slash.
    name.replace(QLatin1String("$d\\"), QLatin1String("$d/"));
    name = expandVariables(name);
    if (QDir::isRelativePath(name))
        name = skinFolder.absolutePath() + QLatin1Char('/') + name;
    // Any text after the last dot counts as a suffix: "plain" gets the extension, "v1.2" does not.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(".zvsk");
}

QString ZvProject::processTextFieldStatic(QString text, const ZvProject *project)
{
    if (text.isEmpty())
        return text;
    if (text.startsWith(QLatin1String("<!-- /"))) {
        const qsizetype close = text.indexOf(QLatin1String("-->"));
        // A marker left open is plain text.
        if (close >= 0) {
            const bool markdown =
                text.startsWith(QLatin1String("<!-- /mv")) || text.startsWith(QLatin1String("<!-- /md"));
            // The three extra characters are the closing "-->". The marker is removed whatever its
            // kind, but only the two kinds tested above turn the remainder into HTML.
            text.remove(0, close + 3);
            if (markdown)
                text = QStringLiteral("<div class=\"zvmarkdown\">") + markdownToHtml(text) + QStringLiteral("</div>");
        }
    }
    // Includes are resolved last, so text they bring in does not pass through the Markdown
    // conversion above.
    return ZvTextIncludes::resolve(text, project);
}

QDir ZvProject::autoBackupDir() { return getAppDataSubDirectory(QStringLiteral("ZevrinSoftware/Autobackup")); }

QString ZvProject::formattedProjectTime() const
{
    // A project without a time gives an empty text, so "$t" and "$(t)" disappear.
    if (m_projectTime.isNull())
        return QString();
    return QLocale::system().toString(m_projectTime, QLocale::ShortFormat);
}
