#pragma once

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "export/translations/zvpofile.h"
#include "system/zvsystemtesting.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QUrl>

// The application object of the translation tests: help requests are recorded, not opened.
class TranslationsTestApplication : public ZvApplication
{
public:
    TranslationsTestApplication(int &argc, char **argv)
        : ZvApplication(argc, argv)
    {
        setOrganizationName(QStringLiteral("ZevrinSoftware"));
        setApplicationName(QStringLiteral("Rundivo"));
    }
    QWidget *mainAppWindow() override { return nullptr; }
    void openHelp(QString page, QString anchor) override { helpRequests << page + QLatin1Char('|') + anchor; }
    QStringList helpRequests; // "page|anchor"
};

// Answers every modal run: message boxes are recorded as "Title: text", other dialogs
// by the texts of their labels; onDialog may act on a dialog before it is answered.
class ModalRecorder
{
public:
    ModalRecorder()
    {
        ZvModalSeam::setHandler([this](QDialog *dialog) -> int {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                return QMessageBox::Ok;
            }
            QStringList labels;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                labels << label->text();
            dialogs << labels;
            if (onDialog)
                return onDialog(dialog);
            return QDialog::Accepted;
        });
    }
    ~ModalRecorder() { ZvModalSeam::setHandler({}); }
    QStringList boxes;
    QList<QStringList> dialogs;
    std::function<int(QDialog *)> onDialog;
};

// Records what would reach the desktop: opened addresses and revealed files.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    DesktopRecorder()
    {
        for (const char *scheme : { "http", "https", "mailto", "file", "ftp", "javascript" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        ZvSystemTesting::setShowInFinderRecorder(
            [this](const QUrl &item, const QUrl &, bool) { revealed << item.toLocalFile(); });
    }
    ~DesktopRecorder() override
    {
        for (const char *scheme : { "http", "https", "mailto", "file", "ftp", "javascript" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        ZvSystemTesting::setShowInFinderRecorder({});
    }
    QList<QUrl> opened;
    QStringList revealed;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Runs a gettext tool; its exit code, with its messages in output.
inline int runGettext(const QString &tool, const QStringList &arguments, QString *output = nullptr,
                      const QString &folder = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(tool, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

inline QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The entries of a written template as "text @ label|label", in file order, header left out.
inline QStringList potEntries(const QString &pot)
{
    QStringList entries;
    QStringList labels;
    for (const QString &line : pot.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("#. "))) {
            labels << line.mid(3);
        } else if (line.startsWith(QLatin1String("msgid \""))) {
            const QString text = descapePo(line.mid(7, line.size() - 8));
            if (!text.isEmpty())
                entries << text + QStringLiteral(" @ ") + labels.join(QLatin1Char('|'));
            labels.clear();
        }
    }
    return entries;
}
