#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

// Hands web pages, files and mail addresses to the desktop's launcher (xdg-open, else a browser
// named by DEFAULT_BROWSER or BROWSER, else a well-known browser) as a child process, and reads
// how it ended. Whenever the address could not be shown (no launcher, one that cannot start,
// exits with an error or finds no program for the address) the user is told why, with the
// address to open by hand. It takes the addresses QDesktopServices::openUrl is given; a handler
// set later for a scheme (the tests' recorders) replaces it for that scheme.
class ZvUrlLauncher : public QObject
{
    Q_OBJECT
public:
    // Takes http, https, mailto and file addresses from QDesktopServices::openUrl.
    static void install();
    // The window the box for the next address is shown over (ZvApplication::openUrlInBrowser).
    static void setNextParent(QWidget *parent);
    // The program and its arguments that would show url; empty when there is no launcher.
    static QStringList command(const QUrl &url);
    // The box that says the address could not be shown; reason may be empty.
    static void tellNotShown(const QUrl &url, const QString &reason, QWidget *parent);
    // Launchers that have not ended yet.
    static int runningCount();

public slots:
    void open(const QUrl &url);

private:
    explicit ZvUrlLauncher(QObject *parent);
    ~ZvUrlLauncher() override;
};
