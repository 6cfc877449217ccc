#include "app/gui/zvurllauncher.h"

#include "app/gui/zvapplog.h"
#include "commonwidgets/zvmodalseam.h"
#include "webserver/zvapphelpredirect.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

const char *const schemes[] = { "http", "https", "mailto", "file" };

QPointer<QWidget> nextParent;

// Launchers still running. A browser that the launcher runs in the foreground must outlive the
// application, so a process is never deleted while it runs; at the end the list just stays.
struct Running
{
    QProcess *process = nullptr;
    std::unique_ptr<QTemporaryFile> errors; // its standard error: a file, so no pipe can break
};
std::vector<Running> *running()
{
    static auto *list = new std::vector<Running>;
    return list;
}

// The last line the launcher wrote, as it would read on a terminal.
QString lastLine(QTemporaryFile *file)
{
    if (!file)
        return QString();
    file->seek(qMax<qint64>(0, file->size() - 2048));
    const QList<QByteArray> lines = file->readAll().trimmed().split('\n');
    const QString line = QString::fromLocal8Bit(lines.last().trimmed());
    return line.size() > 300 ? line.left(300) + QStringLiteral("…") : line;
}

// The kind of program an address needs.
enum class Needed { Browser, Mail, FileManager };

Needed neededFor(const QUrl &url)
{
    if (url.scheme() == QLatin1String("mailto"))
        return Needed::Mail;
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
        return Needed::FileManager;
    return Needed::Browser;
}

// The address as the user can use it: a file or folder by its path, the help by the
// documentation's own address rather than the local server's redirect, which lives only as long
// as the program.
QString shownAddress(const QUrl &url)
{
    if (url.isLocalFile())
        return QDir::toNativeSeparators(url.toLocalFile());
    const bool loopback = url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost");
    if (url.scheme() == QLatin1String("http") && loopback && url.path().startsWith(QLatin1String("/doc_redir/")))
        return ZvAppHelpRedirect::targetFor(url.path());
    return url.toDisplayString();
}

} // namespace

ZvUrlLauncher::ZvUrlLauncher(QObject *parent)
    : QObject(parent)
{
}

ZvUrlLauncher::~ZvUrlLauncher()
{
    // Gone with the application: the platform's own opening takes over what comes after.
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void ZvUrlLauncher::install()
{
    static QPointer<ZvUrlLauncher> launcher;
    if (!launcher) {
        launcher = new ZvUrlLauncher(qApp);
        connect(qApp, &QCoreApplication::aboutToQuit, launcher, [] {
            // What still runs goes on without us; only its error file goes.
            for (Running &entry : *running())
                entry.errors.reset();
        });
    }
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), launcher, "open");
}

void ZvUrlLauncher::setNextParent(QWidget *parent) { nextParent = parent; }

int ZvUrlLauncher::runningCount() { return int(running()->size()); }

QStringList ZvUrlLauncher::command(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return { opener, address };
    if (url.scheme() == QLatin1String("mailto"))
        return {};
    // As the platform would look for a browser: each variable names programs, never a command line.
    QStringList names;
    for (const char *variable : { "DEFAULT_BROWSER", "BROWSER" })
        names << qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    names << QStringLiteral("google-chrome") << QStringLiteral("firefox") << QStringLiteral("mozilla")
          << QStringLiteral("opera");
    for (const QString &name : std::as_const(names)) {
        const QString program = QStandardPaths::findExecutable(name.trimmed());
        if (!program.isEmpty())
            return { program, address };
    }
    return {};
}

void ZvUrlLauncher::tellNotShown(const QUrl &url, const QString &reason, QWidget *parent)
{
    const QString address = shownAddress(url);
    qCWarning(zvAppLog).noquote() << "could not be shown:" << address << reason;
    QString title;
    QString what;
    QString advice;
    switch (neededFor(url)) {
    case Needed::Mail:
        title = tr("E-Mail Program");
        what = tr("No e-mail program could be started for this address:\n%1");
        advice = tr("Write to the address with your e-mail program yourself, or set a default e-mail program for "
                    "your desktop.");
        break;
    case Needed::FileManager:
        title = tr("File Manager");
        what = tr("No file manager could be started to show this folder:\n%1");
        advice = tr("Open the folder in a file manager yourself, or set a default file manager for your desktop.");
        break;
    case Needed::Browser:
        title = tr("Web Browser");
        what = tr("No web browser could be started to show this page:\n%1");
        advice = tr("Open the address in a web browser yourself, or set a default web browser for your desktop.");
        break;
    }
    QString text = what.arg(address);
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    text += QStringLiteral("\n\n") + advice;
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent ? parent : QApplication::activeWindow());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    ZvModalSeam::exec(&box);
}

void ZvUrlLauncher::open(const QUrl &url)
{
    const QPointer<QWidget> parent = nextParent;
    nextParent = nullptr;
    const QStringList command = ZvUrlLauncher::command(url);
    if (command.isEmpty()) {
        // Without xdg-open only a browser is looked for, and it takes no mail addresses.
        tellNotShown(url,
                     neededFor(url) == Needed::Mail
                         ? tr("There is no program on this computer that opens addresses: xdg-open (from "
                              "xdg-utils) is not installed.")
                         : tr("There is no program on this computer that opens addresses: xdg-open (from "
                              "xdg-utils) is not installed and no web browser was found."),
                     parent);
        return;
    }
    const QString name = QFileInfo(command.first()).fileName();
    auto errors = std::make_unique<QTemporaryFile>();
    auto *process = new QProcess;
    process->setProgram(command.first());
    process->setArguments(command.mid(1));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    if (errors->open())
        process->setStandardErrorFile(errors->fileName());
    else
        process->setStandardErrorFile(QProcess::nullDevice());
    running()->push_back({ process, std::move(errors) });

    // Once, however it ended: the process goes and the user hears of a failure.
    const auto ended = [process, url, parent, name](const QString &reason) {
        auto &list = *running();
        std::unique_ptr<QTemporaryFile> file;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->process == process) {
                file = std::move(it->errors);
                list.erase(it);
                break;
            }
        }
        process->disconnect();
        process->deleteLater();
        if (reason.isNull())
            return;
        const QString said = lastLine(file.get());
        tellNotShown(url, said.isEmpty() ? reason + QLatin1Char('.') : reason + QStringLiteral(": ") + said, parent);
    };
    connect(process, &QProcess::errorOccurred, process, [process, ended, name](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(tr("%1 could not be started: %2").arg(name, process->errorString()));
    });
    connect(process, &QProcess::finished, process, [ended, name](int code, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            ended(tr("%1 ended abnormally").arg(name));
        else if (code != 0)
            ended(tr("%1 could not show it (exit code %2)").arg(name).arg(code));
        else
            ended(QString());
    });
    process->start();
}
