/*
 * Runs one update check from the request to the user's choice. checkForUpdates starts the
 * download, replyFinished judges the reply and has ZvAppcast::read fill m_newest, and showDialog
 * presents that release, whose fields the button slots use later. Each path that ends the check
 * calls finish, which deletes the updater unless a dialog is open; in that case the dialog's
 * destruction does it. An updater therefore serves a single check and must be created on the heap.
 */
#include "zvsparkle/zvautoupdater.h"

#include "commonwidgets/zvmodalseam.h"
#include "zvsparkle/updaterwebpage.h"
#include "zvsparkle/zvsparklelog.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

ZvAutoUpdater::ZvAutoUpdater(const QString &feedUrl, const QString &version, QObject *)
    : m_feedUrl(feedUrl)
    , m_runningBuild(ZvAppcast::buildFromVersion(version))
{
}

// A dialog still open is deleted here, before the QObject destructor deletes the children, so the
// web page goes before the profile it uses. After a normal close m_dialog is already null.
ZvAutoUpdater::~ZvAutoUpdater()
{
    if (m_dialog)
        delete m_dialog.data();
}

QString ZvAutoUpdater::getOsString() { return ZvAppcast::getOsString(); }

void ZvAutoUpdater::checkForUpdates()
{
    if (!ZvAppcast::isAllowedAddress(m_feedUrl)) {
        qCWarning(zvSparkleLog).noquote() << "Update feed refused, not https:" << m_feedUrl.toDisplayString();
        if (interactive)
            showBox(tr("Connection Error"));
        finish();
        return;
    }
    m_network = new QNetworkAccessManager(this);
    connect(m_network, &QNetworkAccessManager::finished, this, &ZvAutoUpdater::replyFinished);
    QNetworkRequest request(m_feedUrl);
    // A redirect must stay on an address the feed itself could have.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Under this policy a redirect waits until redirectAllowed is emitted. Aborting instead ends
    // the reply with an error, which replyFinished handles like a failed connection.
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &url) {
        if (ZvAppcast::isAllowedAddress(url))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // The total is -1 when the server gives no length, so the received count is checked as well.
    // Exactly 4194304 bytes still pass.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received > ZvAppcast::MaxFeedBytes || total > ZvAppcast::MaxFeedBytes) {
            // Set before the abort, because aborting makes the reply finish and replyFinished has
            // to see the flag.
            m_tooLarge = true;
            reply->abort();
        }
    });
}

void ZvAutoUpdater::replyFinished(QNetworkReply *reply)
{
    // Deferred, since the reply is still in use here: its error and body are read below.
    reply->deleteLater();
    // Tested before the error, because an aborted reply also carries one and would be reported as
    // a connection failure.
    if (m_tooLarge) {
        qCWarning(zvSparkleLog).noquote()
            << QStringLiteral("Error: feed larger than %1 bytes").arg(ZvAppcast::MaxFeedBytes);
        finish();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(zvSparkleLog).noquote() << "Update feed:" << reply->errorString();
        if (interactive)
            showBox(tr("Connection Error"));
        finish();
        return;
    }
    QString error;
    if (ZvAppcast::read(reply->readAll(), m_runningBuild, &m_newest, &error) == ZvAppcast::NotXml) {
        qCWarning(zvSparkleLog).noquote() << error;
        finish();
        return;
    }
    // An interactive check ignores a skipped version and always answers when the feed was read.
    // Otherwise only a version above the stored one opens the dialog: after skipping 7005, 7005
    // stays quiet and 7006 shows. With no newer release the version is 0, which does not exceed
    // the default of 0.
    if (interactive) {
        if (m_newest.version > 0)
            showDialog();
        else
            showBox(tr("No updates available."));
    } else if (m_newest.version > QSettings().value(QStringLiteral("versioncheck/skipversion"), 0).toLongLong()) {
        showDialog();
    }
    finish();
}

void ZvAutoUpdater::showBox(const QString &text)
{
    QMessageBox box(QMessageBox::Information, tr("Software Update"), text, QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

// Deletion is deferred because callers are still running inside a method of this object.
void ZvAutoUpdater::finish()
{
    if (!m_dialog)
        deleteLater();
}

void ZvAutoUpdater::showDialog()
{
    auto *dialog = new QDialog(nullptr);
    // Has to be set before replyFinished reaches finish, which would otherwise delete the updater
    // under the open dialog.
    m_dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("ZvAutoUpdaterDialog"));
    dialog->setWindowTitle(tr("Software Update"));
    // Closing the dialog in any way deletes it through WA_DeleteOnClose, and that in turn ends the
    // updater.
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);

    auto *layout = new QHBoxLayout(dialog);
    auto *left = new QVBoxLayout;
    auto *icon = new QLabel(dialog);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    left->addWidget(icon);
    left->addStretch(10);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    const QString appName = QCoreApplication::applicationName();
    // The label is rich text, so the application name is escaped to keep characters such as angle
    // brackets from being read as markup.
    auto *heading =
        new QLabel(tr("<b>There is a new version of %1 available!</b>").arg(appName.toHtmlEscaped()), dialog);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setTextFormat(Qt::RichText);
    right->addWidget(heading);
    // The version text comes from the feed: shown as plain text.
    auto *versionLine = new QLabel(tr("%1 Version %2 is now available.").arg(appName, m_newest.shortVersion), dialog);
    versionLine->setObjectName(QStringLiteral("version"));
    versionLine->setTextFormat(Qt::PlainText);
    right->addWidget(versionLine);

    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    auto *view = new QWebEngineView(scroll);
    // Notes come from the network: no script, no plug-ins, nothing kept on disk. The profile
    // outlives the page: it belongs to the updater, which goes after the dialog.
    auto *profile = new QWebEngineProfile(this);
    {
        QWebEngineSettings *settings = profile->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    }
    // Owned by the view and so destroyed with the dialog, while the profile lives on until the
    // updater goes.
    auto *page = new UpdaterWebPage(profile, view);
    const QPalette palette = dialog->palette();
    page->setBackgroundColor(palette.color(QPalette::Base));
    view->setPage(page);
    scroll->setWidget(view);
    right->addWidget(scroll);
    // A missing or refused notes link falls back to the description carried in the feed itself.
    if (!m_newest.releaseNotesLink.isEmpty() && ZvAppcast::isAllowedAddress(m_newest.releaseNotesLink)) {
        view->load(m_newest.releaseNotesLink);
    } else {
        // The description is appended after the colours are filled in, so a "%1" inside it is left
        // alone.
        const QString html =
            QStringLiteral("<style>body { font-family: helvetica, arial, sans-serif;color:%1;background:%2; }</style>")
                .arg(palette.color(QPalette::Text).name(), palette.color(QPalette::Base).name()) +
            m_newest.description;
        // The feed address is the base against which relative links in the notes resolve.
        view->setHtml(html, m_feedUrl);
    }

    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *download = buttons->addButton(tr("Download Update"), QDialogButtonBox::YesRole);
    QPushButton *skip = buttons->addButton(tr("Skip This Version"), QDialogButtonBox::DestructiveRole);
    QPushButton *later = buttons->addButton(tr("Remind Me Later"), QDialogButtonBox::RejectRole);
    // Without auto-default a focused button does not take over the Enter key, which stays with
    // Remind Me Later, the choice that stores nothing.
    for (QPushButton *button : { download, skip, later })
        button->setAutoDefault(false);
    later->setDefault(true);
    connect(download, &QPushButton::clicked, this, &ZvAutoUpdater::downloadVersion);
    connect(skip, &QPushButton::clicked, this, &ZvAutoUpdater::skipVersion);
    connect(later, &QPushButton::clicked, dialog, &QDialog::reject);
    right->addWidget(buttons);
    layout->addLayout(right);

    // show returns at once, so replyFinished goes on to finish while the dialog stays open.
    dialog->show();
    dialog->resize(600, 400);
}

// Other schemes, such as file or mailto, are ignored, so a link cannot start another handler on
// the desktop.
void ZvAutoUpdater::linkClicked(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

// The address has already passed isAllowedAddress, as read drops items that fail it.
void ZvAutoUpdater::downloadVersion()
{
    // Only the page opens; the application keeps its windows, since nothing is installed.
    QDesktopServices::openUrl(m_newest.downloadUrl);
    if (m_dialog)
        m_dialog->accept();
}

void ZvAutoUpdater::skipVersion()
{
    if (m_dialog)
        m_dialog->reject();
    // Rejecting only schedules the dialog's deletion, so this object and m_newest are still valid
    // here. The key must match the one replyFinished reads.
    QSettings().setValue(QStringLiteral("versioncheck/skipversion"), m_newest.version);
}
