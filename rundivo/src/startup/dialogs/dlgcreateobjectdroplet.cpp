/*
 * Turns the ticked options and the current project into a folder that desktops can start.
 * createDroplet asks for a name, checks it and passes the cleaned path to buildDroplet, which
 * writes the template, script, icon and desktop entry into a temporary folder and renames that to
 * the target. The quoting helpers at the top fit paths and names into the two text formats, and
 * they rely on control characters having been refused beforehand. A failure travels back as a
 * message to show, and an empty string means success.
 */
#include "startup/dialogs/dlgcreateobjectdroplet.h"

#include "commonwidgets/zvmodalseam.h"
#include "project/model/zvobjectproject.h"
#include "startup/rundivostartuplog.h"
#include "system/zvcheckedfile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// buildDroplet creates the files under these names, and the generated texts refer to them by the
// same constants. templateName lands inside double quotes in the script without escaping, so it
// must stay free of quotes, backslashes, backticks and dollar signs.
const QString templateName = QStringLiteral("droplet.rdvx");
const QString launcherName = QStringLiteral("rundivo-droplet");
const QString iconName = QStringLiteral("rundivo-droplet.png");

// Handing out a reference to the local static lets the setter and programPath share one value;
// empty means no override.
QString &programForTesting()
{
    static QString path;
    return path;
}

// Looks for Unicode category Cc, which includes newline and tab. A newline in a name would
// otherwise end its line in the desktop entry and begin another key.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// One word for sh, whatever it holds.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    // Nothing is special between single quotes, so a quote in the text has to close the word, add
    // an escaped quote and open it again: it's becomes 'it'\''s'. Empty text still gives a word,
    // ''.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A desktop-entry string value: the backslash is its one escape (control characters are refused
// before any file is written).
QString desktopString(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// One argument of a desktop-entry Exec line: quoted, with the quoting rule's escapes, then the
// string value's, and "%" doubled so that it is no field code.
QString desktopExecArgument(const QString &text)
{
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The order matters, because the string escape must also double the backslashes added by the
    // loop. For a$b% the loop gives a\$b%, this step gives "a\\$b%" with its quotes, and the last
    // step gives "a\\$b%%". A single backslash in the path ends up as four.
    quoted = desktopString(QLatin1Char('"') + quoted + QLatin1Char('"'));
    return quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The launcher runs through sh: desktops look the Exec program up before expanding "%%", so a
// program path holding "%" would never be found.
QString desktopEntry(const QString &name, const QString &folder)
{
    // The folder must be the droplet's final absolute path, not the one it is built in, because
    // the launcher and icon paths are written out in full.
    const QDir dir(folder);
    // The call to arg with several strings fills the numbered markers in one pass, so a "%2"
    // inside a name is left alone. "%F" is no marker for it and stays for the desktop, which
    // replaces it with the dropped files.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "Comment=Generates the output of the Rundivo projects dropped on it\n"
                          "Exec=/bin/sh %2 %F\n"
                          "Icon=%3\n"
                          "Terminal=false\n"
                          "Categories=Graphics;Photography;\n"
                          "MimeType=image/jpeg;image/png;image/tiff;inode/directory;application/x-rundivo;\n")
        .arg(desktopString(name), desktopExecArgument(dir.filePath(launcherName)),
             desktopString(dir.filePath(iconName)));
}

// Complete or not at all: a short write (full disk, size limit) fails before the file appears.
bool writeFile(const QString &path, const QByteArray &data) { return ZvCheckedFile::writeFile(path, data).ok(); }

} // namespace

DlgCreateObjectDroplet::DlgCreateObjectDroplet(ZvObjectProject *project, QWidget *parent)
    : QDialog(parent)
    , m_project(project)
{
    setWindowTitle(tr("Create Droplet"));
    setMinimumWidth(400);
    // The boxes are made without a parent; adding the grid to the dialog's layout further down
    // makes them children of the dialog, which then deletes them.
    askProcess = new QCheckBox(tr("Image Processing"));
    askViewingParameters = new QCheckBox(tr("Viewing Parameters"));
    askUserData = new QCheckBox(tr("User Data"));
    createProjectFile = new QCheckBox(tr("Save values in project files"));
    noOutput = new QCheckBox(tr("Don't generate output"));
    foreground = new QCheckBox(tr("Force Rundivo to foreground"));

    auto *grid = new QGridLayout;
    // The label rows depend on the order of the list in the loop: the three popup boxes take rows
    // 0 to 2 and the options start at row 3. Another popup box would move the second label down.
    grid->addWidget(new QLabel(tr("Popup:")), 0, 0);
    grid->addWidget(new QLabel(tr("Options:")), 3, 0);
    int row = 0;
    for (QCheckBox *box : { askProcess, askViewingParameters, askUserData, createProjectFile, noOutput, foreground })
        grid->addWidget(box, row++, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The accept role only triggers createDroplet, which decides itself whether the dialog closes.
    buttons->addButton(tr("Create..."), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgCreateObjectDroplet::createDroplet);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
}

QString DlgCreateObjectDroplet::getCmdArguments() const
{
    QString options;
    // launcherScript splits the result at blanks, so an option here must not contain one. With
    // User Data and the foreground box ticked, the result is "--foreground --askud ".
    const QList<QPair<QCheckBox *, const char *>> boxes = { { askProcess, "--askprocess " },
                                                            { askViewingParameters, "--askvp " },
                                                            { askUserData, "--askud " },
                                                            { createProjectFile, "--createprojectfile " },
                                                            { noOutput, "--nooutput " } };
    for (const auto &[box, option] : boxes) {
        if (box->isChecked())
            options += QLatin1String(option);
    }
    if (foreground->isChecked())
        options.prepend(QStringLiteral("--foreground "));
    return options;
}

QString DlgCreateObjectDroplet::programPath()
{
    if (!programForTesting().isEmpty())
        return programForTesting();
    return QCoreApplication::applicationFilePath();
}

// Setting an empty path brings back the running executable.
void DlgCreateObjectDroplet::setProgramPathForTesting(const QString &path) { programForTesting() = path; }

QString DlgCreateObjectDroplet::launcherScript(const QString &program, const QString &options)
{
    QStringList words;
    // Skipping empty parts drops the one after the trailing blank, which would otherwise reach the
    // program as an empty argument.
    for (const QString &option : options.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << shellQuoted(option);
    // The script finds the template through its own location, so the caller's working directory
    // does not matter. A failing item does not stop the loop, and the first non-zero result is
    // kept: results 0, 3 and 5 make the script exit with 3.
    const QString text =
        QStringLiteral("#!/bin/sh\n"
                       "# Rundivo droplet: generates every item given to it, one after the other, with the\n"
                       "# template project beside this script. Without items it opens the template.\n"
                       "program=%1\n"
                       "here=$(CDPATH= cd -- \"$(dirname -- \"$0\")\" && pwd) || exit 1\n"
                       "template=\"$here/%2\"\n"
                       "if [ \"$#\" -eq 0 ]; then\n"
                       "    exec \"$program\" \"$template\"\n"
                       "fi\n"
                       "status=0\n"
                       "for item in \"$@\"; do\n"
                       "    # Absolute, so that no item reads as an option.\n"
                       "    case $item in\n"
                       "        /*) ;;\n"
                       "        *) item=\"$PWD/$item\" ;;\n"
                       "    esac\n"
                       "    \"$program\" %3 \"$template\" \"$item\"\n"
                       "    result=$?\n"
                       "    if [ \"$status\" -eq 0 ] && [ \"$result\" -ne 0 ]; then\n"
                       "        status=$result\n"
                       "    fi\n"
                       "done\n"
                       "exit \"$status\"\n");
    // These go last because the script puts the template path directly after the words, so it
    // follows -t.
    words << QStringLiteral("-x") << QStringLiteral("-t");
    return text.arg(shellQuoted(program), templateName, words.join(QLatin1Char(' ')));
}

void DlgCreateObjectDroplet::showError(const QString &text)
{
    qCWarning(zvStartupLog).noquote() << text;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Rundivo"), text, QMessageBox::Ok, this);
    ZvModalSeam::exec(&box);
}

// Cancelling the chooser or finishing a droplet closes the dialog, while a refused name or a
// failed build shows a message and leaves it open for another try.
void DlgCreateObjectDroplet::createDroplet()
{
    QFileDialog chooser(this, tr("Droplet Name"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    // An existing name gets our own message below, not a question to replace it.
    chooser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    chooser.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    chooser.selectFile(QStringLiteral("Rundivo Droplet"));
    const QString chosen =
        ZvModalSeam::exec(&chooser) == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
    if (chosen.isEmpty()) {
        // Cancelling also ends with accept, so an Accepted result does not tell the caller that a
        // droplet was made.
        accept();
        return;
    }
    // Cleaning removes a trailing slash and folds "..", so that fileName below returns the last
    // folder name; for "/a/x/" it would be empty without this.
    const QString target = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    qCDebug(zvStartupLog).noquote() << "Droplet:" << target;

    const QString name = QFileInfo(target).fileName();
    // The whole path is checked, not just the name, because the parent folders also appear in the
    // desktop entry.
    if (name.isEmpty() || hasControlCharacter(target)) {
        showError(tr("The name '%1' cannot be used for a droplet. Please select a different name.")
                      .arg(QDir::toNativeSeparators(target)));
        return;
    }
    // exists follows links and reports false for one whose destination is gone, so the link itself
    // is tested as well.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        showError(
            tr("Droplet '%1' already exists! Please select a different name.").arg(QDir::toNativeSeparators(target)));
        return;
    }
    const QString failure = buildDroplet(target);
    if (!failure.isEmpty()) {
        showError(failure);
        return;
    }
    accept();
}

QString DlgCreateObjectDroplet::buildDroplet(const QString &target)
{
    const QFileInfo targetInfo(target);
    const QDir parent = targetInfo.absoluteDir();
    const QString nativeTarget = QDir::toNativeSeparators(target);
    // Beside the target, so that the finished folder only has to be renamed into place.
    QTemporaryDir work(parent.filePath(QStringLiteral(".rundivo-droplet-XXXXXX")));
    // Until automatic removal is switched off at the end, the destructor deletes this folder, so
    // the early returns need no cleanup of their own.
    if (!work.isValid())
        return tr("The droplet '%1' could not be created: no folder can be made in '%2'.")
            .arg(nativeTarget, QDir::toNativeSeparators(parent.absolutePath()));
    const QDir dir(work.path());

    // A missing project gives empty data, which is reported like a failed write.
    const QByteArray project = m_project ? m_project->saveConfigToString().toUtf8() : QByteArray();
    if (project.isEmpty() || !writeFile(dir.filePath(templateName), project))
        return tr("The droplet '%1' could not be created: the project could not be saved as its template.")
            .arg(nativeTarget);

    QFile icon(QStringLiteral(":/images/rundivo-droplet.png"));
    // The desktop entry has to stay last, since the permission loop picks it with files.last(). It
    // is given target because the files will lie there after the rename.
    const QList<QPair<QString, QByteArray>> files = {
        { launcherName, launcherScript(programPath(), getCmdArguments()).toUtf8() },
        { iconName, icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray() },
        { targetInfo.fileName() + QStringLiteral(".desktop"), desktopEntry(targetInfo.fileName(), target).toUtf8() }
    };
    for (const auto &[fileName, data] : files) {
        // Empty data counts as a failure, which is how an icon that could not be opened is caught.
        if (data.isEmpty() || !writeFile(dir.filePath(fileName), data))
            return tr("The droplet '%1' could not be created: the file '%2' could not be written.")
                .arg(nativeTarget, fileName);
    }
    // This is mode 755: everyone may read and run, only the owner may write. On the folder, the
    // execute bits allow entering it.
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The desktop entry needs the execute bit too, as some desktops refuse to start one without
    // it.
    for (const QString &fileName : { launcherName, files.last().first }) {
        if (!QFile::setPermissions(dir.filePath(fileName), executable))
            return tr("The droplet '%1' could not be created: the file '%2' could not be made executable.")
                .arg(nativeTarget, fileName);
    }
    // The working folder was private while it was built.
    QFile::setPermissions(work.path(), executable);

    // Refuses to replace anything that appeared at the target meanwhile.
    if (!QDir().rename(work.path(), target))
        return tr("The droplet '%1' could not be moved into place.").arg(nativeTarget);
    // Must come after the rename: if it were switched off earlier, a failed move would leave the
    // working folder behind.
    work.setAutoRemove(false);
    qCDebug(zvStartupLog).noquote() << "Droplet created:" << target;
    return QString();
}
