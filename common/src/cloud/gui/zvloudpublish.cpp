/*
 * Carries one publish through as a chain of callbacks: the login is tested or renewed, a project
 * without a cloud id gets the publish dialog, the project request is sent, and its answer starts
 * the upload pass that ends in runFinished(). The event loop runs between these steps, so the
 * project and zvapi are fetched again instead of being kept. publishCofirmed() sets the progress
 * dialog, queue, account and output folder that the later steps rely on, so those steps must not
 * run before it. A step that cannot go on calls stop() and returns.
 */
#include "cloud/gui/zvloudpublish.h"

#include "app/core/zvproject.h"
#include "app/gui/zvapplication.h"
#include "cloud/gui/zvcloudconnection.h"
#include "cloud/gui/zvpublishdialog.h"
#include "cloud/zvcloudaddresses.h"
#include "cloud/zvcloudlog.h"
#include "cloud/zvlouduploadpass.h"
#include "commonwidgets/zvasyncprogressdialog.h"
#include "commonwidgets/zvmodalseam.h"
#include "system/zvoutsideaddresses.h"
#include "text/zvtexttools.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTimer>

namespace {
// The cloud needs a moment before the page it was told about is served fresh.
constexpr int pageDelayMs = 1000;
} // namespace

ZvloudPublish::ZvloudPublish(Source source, QWidget *parent)
    : parentWidget(parent)
    , m_source(std::move(source))
{
}

ZvloudPublish::~ZvloudPublish()
{
    // A flow dropped mid-run (its window closed) takes its progress dialog along.
    delete m_progressDialog;
}

ZvProjectSPtr ZvloudPublish::project() const { return m_source.project ? m_source.project() : ZvProjectSPtr(); }

QDir ZvloudPublish::getOutputDir() const
{
    // An empty QDir path means the working directory, not "no folder", so a caller has to check
    // hasOutput() first, as publishCofirmed() does.
    if (!project() || !m_source.hasOutput || !m_source.hasOutput() || !m_source.outputFile)
        return QDir(QString());
    return QFileInfo(m_source.outputFile()).absoluteDir();
}

// Deletion waits for the event loop because stop() is called from handlers of objects this flow
// still uses; members stay valid until the caller returns.
void ZvloudPublish::stop() { deleteLater(); }

void ZvloudPublish::critical(const QString &title, const QString &text)
{
    // parentWidget is a QPointer, so a window closed in the meantime leaves the box without a
    // parent instead of with a dangling one.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parentWidget);
    ZvModalSeam::exec(&box);
}

void ZvloudPublish::publish()
{
    if (!zvApp) {
        stop();
        return;
    }
    ZvCloudConnection::create(zvApp);
    const auto auth = zvloudAuth;
    if (!auth) {
        stop();
        return;
    }
    // Whether the client is connected can only be judged once the stored tokens are in it, so the
    // test waits for them.
    ZvCloudConnection::whenLoaded(this, [this] {
        const auto client = zvloudAuth;
        const auto api = zvapi;
        if (client && api && client->isConnected(true) && api->currentAccount) {
            const ZvCloudRequestSPtr test = api->testConnection();
            ZvCloudRequest *raw = test.data();
            connect(raw, &ZvCloudRequest::done, this, [this, raw](const ZvResult<> &result) {
                const bool ok = result.ok();
                // Status 0 means that no HTTP answer came, as opposed to a refusal, which goes on
                // to a new login below.
                if (!ok && raw->httpStatus == 0) {
                    // Nothing answered: a login could not succeed either.
                    ZvCloudConnection::showUnreachable(parentWidget, ZvCloudAddresses::api());
                    stop();
                    return;
                }
                // An answer can succeed as a request and still carry an "error" key; both cases
                // lead to the login. The zero timer lets this done handler return before
                // connectDialog() opens.
                if (!ok || raw->returnJson().object().contains(QStringLiteral("error")))
                    QTimer::singleShot(0, this, &ZvloudPublish::reconnectZvloud);
                else
                    publishConnected();
            });
            return;
        }
        // whenReachable() is given the window as parent, not this object, so its callbacks may
        // come after the flow was deleted; the guard turns them into no-ops then.
        const QPointer<ZvloudPublish> guard(this);
        ZvCloudConnection::whenReachable(
            parentWidget,
            [guard] {
                if (guard)
                    guard->reconnectZvloud();
            },
            false,
            [guard] {
                if (guard)
                    guard->stop();
            });
    });
}

// Renews the login, then loads the account list, because publishCofirmed() needs a current account
// and stops without one.
void ZvloudPublish::reconnectZvloud()
{
    if (!zvApp || !ZvCloudConnection::connectDialog(zvApp)) {
        stop();
        return;
    }
    const auto api = zvapi;
    if (!api) {
        stop();
        return;
    }
    const ZvCloudRequestSPtr list = api->requestAccountList();
    connect(list.data(), &ZvCloudRequest::done, this, [this](const ZvResult<> &result) {
        const auto client = zvapi;
        if (!result || !client) {
            stop();
            return;
        }
        // A current account that is already set is kept; otherwise the first of the list is taken.
        // With an empty list there is still none, and publishCofirmed() ends the flow.
        if (!client->currentAccount && !client->accounts.isEmpty())
            client->setCurrentAccount(client->accounts.first());
        QTimer::singleShot(0, this, &ZvloudPublish::publishConnected);
    });
}

void ZvloudPublish::publishConnected()
{
    const ZvProjectSPtr p = project();
    if (!p) {
        stop();
        return;
    }
    // A linked project already has its place in the cloud, so no folder is asked for and
    // publishDialog stays null.
    if (!p->zvloudId().isEmpty()) {
        publishCofirmed();
        return;
    }
    auto *dialog = new ZvPublishDialog(parentWidget);
    // Closing deletes the dialog through the event loop, so it still exists when accepted()
    // reaches publishCofirmed(), which reads the folder from it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    publishDialog = dialog;
    connect(dialog, &QDialog::accepted, this, &ZvloudPublish::publishCofirmed);
    connect(dialog, &QDialog::rejected, this, &ZvloudPublish::publishReject);
    dialog->show();
}

void ZvloudPublish::publishReject() { deleteLater(); }

void ZvloudPublish::publishCofirmed()
{
    // A second confirmation during a run would replace the request and progress dialog in use.
    if (m_running)
        return;
    const QString folder = publishDialog ? publishDialog->folderEdit()->text() : QString();
    const auto api = zvapi;
    m_account = api ? api->currentAccount : ZvloudAccountSPtr();
    if (!m_account) {
        stop();
        return;
    }
    // A linked project skips the dialog and its storage check, so the limit is tested here too.
    // Usage equal to the limit still passes.
    if (m_account->storageUsage > m_account->storageLimit) {
        critical(tr("Storage"),
                 tr("You have exhausted your account limit.\nUsage: %1, Limit: %2")
                     .arg(formattedSize(m_account->storageUsage), formattedSize(m_account->storageLimit)));
        stop();
        return;
    }
    const ZvProjectSPtr p = project();
    if (!p || !m_source.hasOutput || !m_source.hasOutput()) {
        stop();
        return;
    }
    m_running = true;

    // Without a parent widget nobody else deletes this dialog: closeProgressDialog() does so on a
    // normal end, the destructor otherwise.
    m_progressDialog = new ZvAsyncProgressDialog(nullptr);
    m_progressDialog->setModal(true);
    m_progressDialog->show();
    m_progressDialog->activateWindow();
    m_progressDialog->setCanceled(false);
    m_cloudProject.reset(new ZvloudProject);
    m_outputDir = getOutputDir();
    // The path is relative to the output folder, as it is appended to the public address later: a
    // page site/sub/a.html with output folder site gives sub/a.html.
    m_pagePath = m_source.pageFile ? m_outputDir.relativeFilePath(m_source.pageFile()) : QString();

    const QMap<QString, QStringList> groups =
        m_source.fileGroups ? m_source.fileGroups() : QMap<QString, QStringList>();
    int files = 0;
    for (const QStringList &group : groups)
        files += int(group.size());
    // Groups of 3 and 2 files give a maximum of 6; without any files it is 1, never 0.
    m_progressDialog->setMainMaximum(files + 1);
    m_progressDialog->setMainLabel(QStringLiteral("Uploading to Zevrin Cloud"));
    m_progressDialog->setCollectErrors(true);
    // Cancel stops the pass at once; the dialog's own polling would take up to 50 ms.
    const auto cancel = [guard = QPointer<ZvloudPublish>(this)] {
        if (!guard)
            return;
        guard->m_progressDialog->setCanceled(true);
        // Until the project request is answered there is no pass to cancel; the flag set above is
        // then picked up in projectRequestDone().
        if (guard->m_pass)
            guard->m_pass->cancel();
    };
    if (auto *buttons = m_progressDialog->findChild<QDialogButtonBox *>())
        connect(buttons, &QDialogButtonBox::rejected, this, cancel);
    connect(m_progressDialog, &QDialog::rejected, this, cancel);

    m_queue.reset(new ZvAsyncProgress);
    m_progressDialog->addAsyncProgress(m_queue);

    // The id decides between update and creation; the folder is passed only on creation.
    const bool linked = !p->zvloudId().isEmpty();
    // Refused before it is sent (an id unfit for an address), it fails as an unanswered one.
    m_request = linked ? api->updateProject(p) : api->addProject(m_account, p, folder);
    m_request->setHeader(linked ? QStringLiteral("Update Project") : QStringLiteral("Create Project"));
    m_request->ignoreClientErrors = true;
    connect(m_request.data(), &ZvCloudRequest::done, this, &ZvloudPublish::projectRequestDone);
}

void ZvloudPublish::projectRequestDone(const ZvResult<> &result)
{
    qCDebug(zvCloudLog) << "Create Project RV: " << result.ok();
    if (!result) {
        projectRequestFailed();
        return;
    }
    m_cloudProject->parseFromJson(m_request->returnJson().object());
    qCDebug(zvCloudLog) << "Folder: " << m_cloudProject->folder;
    const ZvProjectSPtr p = project();
    // The project or output may have been closed while the request ran. The cloud project then
    // exists already, but is not linked locally.
    if (!p || !m_source.hasOutput || !m_source.hasOutput()) {
        m_queue->emitFinished(false);
        closeProgressDialog();
        stop();
        return;
    }
    // A first publish compares the new id with an empty one and stores the link. An update that
    // returns the same id leaves the project unmodified, without an undo step.
    if (m_cloudProject->id != p->zvloudId()) {
        if (m_source.setLink)
            m_source.setLink(m_cloudProject->id, m_account->id);
        if (m_source.addUndoStep)
            m_source.addUndoStep(QStringLiteral("Set Cloud ID"));
    }
    m_pass = new ZvloudUploadPass(m_outputDir,
                                  m_source.fileGroups ? m_source.fileGroups() : QMap<QString, QStringList>(), p);
    // As a child of the flow the pass is deleted with it, also when the flow is dropped in the
    // middle of an upload.
    m_pass->setParent(this);
    m_queue->setLabel(QStringLiteral("Query existing files"));
    connect(m_pass, &ZvloudUploadPass::progress, this, [this](int done, int total, const QString &label) {
        m_queue->setLabel(label);
        m_queue->emitProgress(done, total);
    });
    connect(m_pass, &ZvloudUploadPass::finished, this, &ZvloudPublish::runFinished);
    // Catches a cancel made while the request ran. start() is still called, because only the
    // pass's finished signal leads to runFinished() and its cleanup.
    if (m_progressDialog->canceled())
        m_pass->cancel();
    m_pass->start();
}

void ZvloudPublish::projectRequestFailed()
{
    // The modal progress dialog has to go before a message box is shown, as both would compete for
    // the user's input.
    m_queue->emitFinished(false);
    closeProgressDialog();
    const ZvProjectSPtr p = project();
    const bool linked = p && !p->zvloudId().isEmpty();
    const int status = m_request->httpStatus;
    // A 400 counts as a vanished project only when an id was sent; for a new project it falls
    // through to the general error text.
    if (status == 404 || status == 410 || (status == 400 && linked)) {
        QMessageBox box(QMessageBox::NoIcon, tr("Unkown Project"),
                        tr("This project doesn't exist anymore. Unlink your local project with the remote project?"),
                        QMessageBox::Yes | QMessageBox::No, nullptr);
        box.setDefaultButton(QMessageBox::No);
        // exec() runs an event loop in which the project can be closed, hence the second look.
        // After unlinking, the next publish finds no id and starts with the dialog again.
        if (ZvModalSeam::exec(&box) == QMessageBox::Yes && project()) {
            if (m_source.setLink)
                m_source.setLink(QString(), QString());
            if (m_source.addUndoStep)
                m_source.addUndoStep(QStringLiteral("Remove Cloud ID"));
        }
    } else if (status == 401) {
        critical(tr("Not authorized"), tr("You are not logged in!"));
    } else if (status == 403) {
        critical(tr("Not authorized"), tr("You are not authorized to modify the remote project!"));
    } else {
        // The text comes from the JSON "error" value if there is one, else from the raw answer
        // body.
        const QJsonDocument error = m_request->errorJson();
        QString text = error.isObject() && error.object().contains(QStringLiteral("error"))
                           ? error.object().value(QStringLiteral("error")).toString()
                           : QString::fromUtf8(m_request->errorData);
        // No answer at all (refused, timed out): the request's own reason.
        if (text.trimmed().isEmpty())
            text = m_request->result().error();
        critical(tr("Error"), text);
    }
    stop();
}

void ZvloudPublish::closeProgressDialog()
{
    // The pointer is cleared at the end, so a repeated call does nothing and the destructor does
    // not delete the dialog a second time.
    if (!m_progressDialog)
        return;
    m_progressDialog->hide();
    m_progressDialog->deleteLater();
    m_progressDialog = nullptr;
}

void ZvloudPublish::runFinished(const ZvResult<> &result)
{
    const bool cancelled = m_pass->isCancelled();
    const bool ok = result.ok();
    qCDebug(zvCloudLog) << "Queue Finnished" << true;
    m_queue->emitFinished(ok);
    // The pass's errors have to be handed over before showCollectedErrors(), and the dialog must
    // still exist for both.
    for (const QString &error : m_pass->errors())
        m_progressDialog->reportError(error);
    m_progressDialog->showCollectedErrors();
    closeProgressDialog();

    const ZvProjectSPtr p = project();
    const auto api = zvapi;
    if (api && p && !p->zvloudId().isEmpty()) {
        // A cancelled run still tells the cloud about the files it did replace.
        if (ok || (cancelled && !m_pass->uploaded().isEmpty()))
            api->invalidateProject(p);
        if (ok) {
            // The receiver is the client, not this object: stop() below deletes the flow, which
            // would drop the connection before the answer arrives.
            connect(api->updateStatsProject(p).data(), &ZvCloudRequest::done, api.data(), [] {
                if (const auto client = zvapi)
                    client->requestProjectList();
            });
            // A fresh random stamp gives the address a new query each time, so that a cached copy
            // of the page is not matched.
            const QString page =
                pageAddress(m_cloudProject->publicUrl, m_pagePath, QRandomGenerator::global()->generate());
            // The timer belongs to qApp and holds its own copy of the address, since this object
            // is gone before it fires.
            if (!page.isEmpty())
                QTimer::singleShot(pageDelayMs, qApp,
                                   [page] { QDesktopServices::openUrl(QUrl(page, QUrl::TolerantMode)); });
        }
    }
    stop();
}

QString ZvloudPublish::pageAddress(const QString &publicUrl, const QString &pagePath, quint32 stamp)
{
    // Strict parsing rejects a malformed address instead of repairing it, and an address without a
    // host is refused as well.
    const QUrl base(publicUrl, QUrl::StrictMode);
    if (publicUrl.isEmpty() || !base.isValid() || base.host().isEmpty() || !ZvOutsideAddresses::isAllowedAddress(base))
        return QString();
    const QString page = ZvloudApi::encodeRemotePath(pagePath);
    if (page.isEmpty())
        return publicUrl;
    // The parts are joined as they are, with no slash added: page index.html and stamp 7 append
    // index.html?ts=7.
    return publicUrl + page + QStringLiteral("?ts=") + QString::number(stamp);
}
