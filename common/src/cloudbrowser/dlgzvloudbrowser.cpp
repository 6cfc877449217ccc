/*
 * Shows the cloud projects of an account in a sortable, filterable table and lets the user open,
 * share, delete or link them to the local project. Data arrives by signals of two client globals,
 * zvapi and zvloudAuth, either of which may be null and is tested before use. A login leads to the
 * account list, the account box picks the current account, its change calls listPhotos(), and
 * projectsUpdated then has the table model rebuilt. The link to the local project is changed only
 * through the callback given at construction, with empty strings to unlink.
 */
#include "cloudbrowser/dlgzvloudbrowser.h"

#include "app/core/zvproject.h"
#include "app/gui/zvapplication.h"
#include "cloud/gui/cloudstorageprogress.h"
#include "cloud/gui/zvcloudconnection.h"
#include "cloud/gui/zvcloudspinner.h"
#include "cloud/zvcloudlog.h"
#include "cloud/zvloudapi.h"
#include "cloudbrowser/zvloudprojectmodel.h"
#include "commonwidgets/zvasyncprogressdialog.h"
#include "commonwidgets/zvmodalseam.h"
#include "qtwaitingspinner/waitingspinnerwidget.h"
#include "system/zvoutsideaddresses.h"
#include "widgets/zvshareurldialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString geometryKey = QStringLiteral("zvloudbrowser/geometry");

// Every browser alive, oldest first: one error of the client shows one box, from the oldest.
QList<QPointer<DlgZvloudBrowser>> &liveBrowsers()
{
    // QPointer entries turn null by themselves when a browser is destroyed, and apiError() sweeps
    // those out before it looks for the oldest.
    static QList<QPointer<DlgZvloudBrowser>> browsers;
    return browsers;
}

} // namespace

DlgZvloudBrowser::DlgZvloudBrowser(Window window, QWidget *parent)
    : QDialog(parent)
    , m_project(window.project)
    , m_setZvloudId(std::move(window.setZvloudId))
{
    qCDebug(zvCloudLog) << "open zvloud browser";
    if (zvApp)
        ZvCloudConnection::create(zvApp);
    liveBrowsers().append(this);
    connectApi();

    qCDebug(zvCloudLog) << "adding ui";
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Filter:"), this));
    m_filterEdit = new QLineEdit(this);
    row->addWidget(m_filterEdit);
    row->addSpacing(16);
    m_refresh = new QPushButton(QIcon(QStringLiteral(":/images/cloud_refresh.png")), tr("Refresh"), this);
    row->addWidget(m_refresh);
    row->addStretch();
    row->addWidget(new QLabel(tr("Account:"), this));
    m_accountBox = new QComboBox(this);
    m_accountBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_accountBox->setFixedHeight(m_refresh->sizeHint().height());
    row->addWidget(m_accountBox);
    m_dashboard =
        new QPushButton(QIcon(QStringLiteral(":/images/actions/openinbrowser.png")), tr("Cloud Dashboard"), this);
    row->addWidget(m_dashboard);
    // Buttons in a QDialog are auto-default, so Enter in the filter field would otherwise press
    // one of them and, with Refresh, clear the filter just typed.
    for (QPushButton *button : { m_refresh, m_dashboard }) {
        button->setIconSize(QSize(28, 28));
        button->setAutoDefault(false);
    }
    layout->addLayout(row);

    m_tableView = new QTreeView(this);
    QPalette palette = m_tableView->palette();
    const bool dark = QSettings().value(QStringLiteral("general/darktheme"), true).toBool();
    palette.setColor(QPalette::All, QPalette::AlternateBase, QColor(dark ? "#6f6f6f" : "#f0f0f0"));
    m_tableView->setPalette(palette);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setAllColumnsShowFocus(true);
    m_tableView->setRootIsDecorated(false);
    m_tableView->header()->setSortIndicator(2, Qt::DescendingOrder);
    m_tableView->setSortingEnabled(true);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_tableView, 10);

    m_statusBar = new QStatusBar(this);
    m_storage = new CloudStorageProgress(true, m_statusBar);
    m_statusBar->addPermanentWidget(m_storage);
    layout->addWidget(m_statusBar);

    connect(m_refresh, &QPushButton::clicked, this, &DlgZvloudBrowser::listPhotos);
    connect(m_dashboard, &QPushButton::clicked, this, &DlgZvloudBrowser::openAccountInBrowser);
    connect(m_filterEdit, &QLineEdit::textChanged, this, &DlgZvloudBrowser::filterChanged);
    // Connected before the box is filled: accountsUpdated() relies on this signal to make an
    // account current.
    connect(m_accountBox, &QComboBox::currentIndexChanged, this, &DlgZvloudBrowser::cbAccountChanged);
    connect(m_tableView, &QTreeView::doubleClicked, this, &DlgZvloudBrowser::photoDoubleClicked);
    connect(m_tableView, &QTreeView::customContextMenuRequested, this, &DlgZvloudBrowser::showContextMenu);

    // Gives the view a model and with it a selection model, which getSelectedIDs() uses without a
    // null test.
    updateTableModel();

    qCDebug(zvCloudLog) << "waiting spinner";
    m_spinner = zvCloudSpinner(m_tableView);

    resize(900, 600);
    const QByteArray geometry = QSettings().value(geometryKey).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);

    const auto auth = zvloudAuth;
    const auto api = zvapi;
    // There are three ways to start. With a current account, the known accounts are shown and the
    // projects listed; connected without one, the account list is requested and accountsUpdated()
    // carries on from its signal; not connected, the connect dialog is opened.
    if (auth && api && auth->isConnected(true)) {
        if (api->currentAccount) {
            accountsUpdated();
            listPhotos();
        } else {
            api->requestAccountList();
        }
    } else {
        setConnectedButtons(false);
        // After the browser is on screen.
        QTimer::singleShot(0, this, [] {
            if (zvApp)
                ZvCloudConnection::connectDialog(zvApp);
        });
    }
    qCDebug(zvCloudLog) << "zvloud browser constructor done";
}

DlgZvloudBrowser::~DlgZvloudBrowser()
{
    // Taken out while the QPointer still points here, as it is cleared only later by the QObject
    // destructor. The next oldest browser then takes over the error boxes.
    liveBrowsers().removeAll(this);
    delete m_tableModel;
}

void DlgZvloudBrowser::connectApi()
{
    const auto auth = zvloudAuth;
    const auto api = zvapi;
    if (!auth || !api)
        return;
    connect(api.data(), &ZvloudApi::projectsUpdated, this, &DlgZvloudBrowser::listPhotosComplete);
    connect(auth.data(), &ZvloudAuth::revoked, this, &DlgZvloudBrowser::zvloudRevoked);
    // A logout after a cloud-password login revokes no site token: its end says it too.
    connect(api.data(), &ZvloudApi::loggedOut, this, &DlgZvloudBrowser::zvloudRevoked);
    connect(auth.data(), &ZvloudAuth::zevrinAuthenticated, this, &DlgZvloudBrowser::zevrinConnected);
    connect(auth.data(), &ZvloudAuth::refreshed, this, &DlgZvloudBrowser::zevrinConnected);
    connect(auth.data(), &ZvloudAuth::zvloudAuthenticated, this, &DlgZvloudBrowser::zvloudConnected);
    connect(auth.data(), &ZvloudAuth::requestError, this, &DlgZvloudBrowser::apiError);
    connect(api.data(), &ZvloudApi::accountLimitUpdated, this, &DlgZvloudBrowser::accountLimitsUpdated);
    connect(api.data(), &ZvloudApi::accountsUpdated, this, &DlgZvloudBrowser::accountsUpdated);
    connect(api.data(), &ZvloudApi::currentAccountChanged, this, &DlgZvloudBrowser::currentAccountChanged);
}

void DlgZvloudBrowser::setConnectedButtons(bool enabled)
{
    m_refresh->setEnabled(enabled);
    m_dashboard->setEnabled(enabled);
}

void DlgZvloudBrowser::showStatus(const QString &text) { m_statusBar->showMessage(text); }

void DlgZvloudBrowser::repaintTable() { m_tableView->viewport()->update(); }

// StrictMode makes a malformed address an invalid URL instead of a repaired one. The callers that
// open the address parse it with the same mode, so the URL tested is the URL opened.
bool DlgZvloudBrowser::mayOpen(const QString &address)
{
    return !address.isEmpty() && ZvOutsideAddresses::isAllowedAddress(QUrl(address, QUrl::StrictMode));
}

// Asks for the project list again; the new rows arrive through projectsUpdated and
// listPhotosComplete(), which also stops the spinner. Clearing the filter edit reaches
// filterChanged(), so the present model drops its filter while the request runs.
void DlgZvloudBrowser::listPhotos()
{
    const auto auth = zvloudAuth;
    const auto api = zvapi;
    if (!auth || !api)
        return;
    qCDebug(zvCloudLog) << "list photos";
    // Shift+Refresh rebuilds every preview and mark from the bytes the records hold.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        QPixmapCache::clear();
    m_filterEdit->clear();
    const ZvCloudRequestSPtr progress = api->requestProjectList();
    m_spinner->start();
    const QPointer<DlgZvloudBrowser> guard(this);
    connect(progress.data(), &ZvCloudRequest::done, this, [guard](const ZvResult<> &) {
        qCDebug(zvCloudLog) << "list photos complete";
        // Previews that arrive late are drawn by these.
        for (const int ms : { 1000, 3000, 6000, 10000 })
            QTimer::singleShot(ms, [guard] {
                // These timers have no context object and can fire after the browser is gone, so
                // guard is tested. The model is fetched anew because a later list may have
                // replaced it by then.
                if (!guard || !guard->m_tableView->model())
                    return;
                QAbstractItemModel *model = guard->m_tableView->model();
                const int rows = model->rowCount();
                if (rows > 0)
                    emit model->dataChanged(model->index(0, 0), model->index(rows - 1, 0));
            });
    });
    connect(progress.data(), &ZvAsyncProgress::progress, this,
            [](int value, int maximum) { qCDebug(zvCloudLog) << value << maximum; });
    if (api->currentAccount)
        api->updateAccountLimit(api->currentAccount);
}

void DlgZvloudBrowser::listPhotosComplete()
{
    updateTableModel();
    repaintTable();
    m_spinner->stop();
}

void DlgZvloudBrowser::updateTableModel()
{
    qCDebug(zvCloudLog) << "update table model";
    // setModel() creates a new selection model and leaves the old one to the caller, hence its
    // delete below. Both old objects go only after the view has let go of them. On the first call
    // there is no old selection model, and deleting null does nothing. The selection does not
    // survive a rebuild.
    ZvloudProjectModel *old = m_tableModel;
    QItemSelectionModel *oldSelection = m_tableView->selectionModel();
    m_tableModel = new ZvloudProjectModel(m_project.toStrongRef());
    // The view sorts the new model at once by the header's column and order.
    m_tableView->setModel(m_tableModel);
    delete oldSelection;
    delete old;
    m_tableView->setUniformRowHeights(true);
    m_tableView->setColumnWidth(0, 160);
    m_tableView->setColumnWidth(1, 250);
    m_tableView->setColumnWidth(2, 200);
    m_tableView->setColumnWidth(3, 100);
    m_tableView->setColumnWidth(4, 100);
    repaintTable();
    qCDebug(zvCloudLog) << "update table model done";
}

// Rows are looked up in the current model, so an index must not be kept across updateTableModel().
// An invalid index, as from a click below the last row, gives null.
QSharedPointer<ZvloudProject> DlgZvloudBrowser::getProject(QModelIndex index) const
{
    return m_tableModel && index.isValid() ? m_tableModel->projectAt(index.row()) : ZvloudProjectSPtr();
}

QString DlgZvloudBrowser::getPhotoId(QModelIndex index) const
{
    const ZvloudProjectSPtr project = getProject(index);
    return project ? project->id : QString();
}

QStringList DlgZvloudBrowser::getSelectedIDs() const
{
    // selectedIndexes() lists cells, not rows: two selected rows of five columns give ten indexes
    // but two IDs, so repeats are dropped.
    QStringList ids;
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedIndexes()) {
        const QString id = getPhotoId(index);
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

void DlgZvloudBrowser::zevrinConnected() { showStatus(tr("Zevrin Connected")); }

// After a login the buttons are enabled only when the account list has arrived, not at the login
// itself; zvloudRevoked() disables them again.
void DlgZvloudBrowser::zvloudConnected()
{
    const auto api = zvapi;
    if (!api)
        return;
    showStatus(tr("Request account list"));
    const ZvCloudRequestSPtr progress = api->requestAccountList();
    connect(progress.data(), &ZvCloudRequest::done, this, [this](const ZvResult<> &result) {
        const auto auth = zvloudAuth;
        // The client's error box tells why. Logged out while the list was on its way: the
        // browser stays disconnected.
        if (!result || !auth || !auth->isConnected(true))
            return;
        showStatus(tr("Connected"));
        setConnectedButtons(true);
        if (const auto client = zvapi)
            client->updateProfileInformation();
        listPhotos();
    });
}

void DlgZvloudBrowser::zvloudRevoked()
{
    updateTableModel();
    repaintTable();
    m_spinner->stop();
    showStatus(tr("Disconnected"));
    setConnectedButtons(false);
}

// Refills the box while keeping the chosen account. With accounts A, B, C and B to keep, adding A
// to the empty box makes A current, reaching B makes B current, and C changes nothing; if B is
// gone, A stays current.
void DlgZvloudBrowser::accountsUpdated()
{
    const auto api = zvapi;
    if (!api)
        return;
    // Read before clear(), which drops the box's current data. The client's current account counts
    // first, the box's own choice only when there is none.
    const QString keep =
        api->currentAccount ? api->currentAccount->id : m_accountBox->currentData(Qt::UserRole).toString();
    m_accountBox->clear();
    // Notifications stay on: each change of the current item makes its account current.
    const QList<ZvloudAccountSPtr> accounts = api->accounts;
    for (const ZvloudAccountSPtr &account : accounts) {
        m_accountBox->addItem(account->accountLabel, account->id);
        if (account->id == keep)
            m_accountBox->setCurrentIndex(m_accountBox->count() - 1);
    }
}

void DlgZvloudBrowser::cbAccountChanged()
{
    const auto api = zvapi;
    if (!api)
        return;
    // During clear() the index becomes -1 and id is empty; with no account of that id, match stays
    // null and the client's current account is left alone.
    const QString id = m_accountBox->currentData(Qt::UserRole).toString();
    ZvloudAccountSPtr match;
    for (const ZvloudAccountSPtr &account : std::as_const(api->accounts))
        if (account->id == id)
            match = account;
    if (match)
        api->setCurrentAccount(match);
}

// Also covers a change made elsewhere, such as in another browser window: the box is moved to
// follow it. The id test leaves the box alone when it already shows the account, so a change that
// began in the box does not come back to it.
void DlgZvloudBrowser::currentAccountChanged(ZvloudAccountSPtr account)
{
    listPhotos();
    const auto api = zvapi;
    if (!api || !api->currentAccount)
        m_storage->hide();
    if (account && account->id != m_accountBox->currentData(Qt::UserRole).toString()) {
        const int index = m_accountBox->findData(account->id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_accountBox->setCurrentIndex(index);
    }
}

void DlgZvloudBrowser::accountLimitsUpdated(ZvloudAccountSPtr account)
{
    const auto api = zvapi;
    // An answer for account A that arrives after a switch to B is dropped. The comparison is by
    // object, not by id.
    if (!api || !account || account != api->currentAccount)
        return;
    m_storage->setUsage(account->storageUsage, account->storageLimit);
}

void DlgZvloudBrowser::filterChanged(const QString &text)
{
    if (m_tableModel)
        m_tableModel->setFilter(text);
}

void DlgZvloudBrowser::photoDoubleClicked(const QModelIndex &index)
{
    const ZvloudProjectSPtr project = getProject(index);
    if (project && mayOpen(project->publicUrl))
        QDesktopServices::openUrl(QUrl(project->publicUrl, QUrl::StrictMode));
}

// local and project are strong references held while the menu runs its own event loop, in which a
// new list may replace the model. The row is therefore resolved once, before the menu opens.
void DlgZvloudBrowser::showContextMenu(const QPoint &pos)
{
    const QSharedPointer<ZvProject> local = m_project.toStrongRef();
    if (!local)
        return;
    const ZvloudProjectSPtr project = getProject(m_tableView->indexAt(pos));
    if (!project || project->publicUrl.isEmpty())
        return;
    const QString linkedId = local->zvloudId();
    const bool opens = mayOpen(project->publicUrl);
    QMenu menu(this);
    QAction *open = menu.addAction(tr("Open in Browser"));
    QAction *share = menu.addAction(tr("Share"));
    QAction *remove = menu.addAction(tr("Delete"));
    QAction *connectTo = menu.addAction(tr("Connect to current Project"));
    QAction *disconnect = menu.addAction(tr("Disconnect from Project"));
    // An address that is neither https nor loopback http is never handed on.
    open->setEnabled(opens);
    share->setEnabled(opens);
    // Linking needs a local project without a link, and unlinking is offered only on the linked
    // row. With a link to X, a click on Y enables neither.
    connectTo->setEnabled(linkedId.isEmpty());
    disconnect->setEnabled(!linkedId.isEmpty() && linkedId == project->id);
    // pos is in the viewport, which sits below the header.
    const QPoint at = m_tableView->mapToGlobal(pos) + QPoint(0, m_tableView->header()->height());
    QAction *chosen = ZvModalSeam::execMenu(&menu, at);
    if (!chosen || !chosen->isEnabled())
        return;
    const QString id = project->id;
    if (chosen == open) {
        qCDebug(zvCloudLog).noquote() << project->publicUrl;
        QDesktopServices::openUrl(QUrl(project->publicUrl, QUrl::StrictMode));
    } else if (chosen == share) {
        ZvShareUrlDialog::showUrl(this, project->publicUrl, true);
    } else if (chosen == remove) {
        deletePhoto(id);
    } else if (chosen == connectTo) {
        const auto api = zvapi;
        const QString account = api && api->currentAccount ? api->currentAccount->id : QString();
        if (m_setZvloudId)
            m_setZvloudId(id, account);
    } else if (chosen == disconnect) {
        if (m_setZvloudId)
            m_setZvloudId(QString(), QString());
    }
}

// Compares with the link as it is when the delete ends, so one changed to another project
// meanwhile stays. The test for an empty link keeps an unlinked project from matching an empty id.
void DlgZvloudBrowser::unlinkIfLinkedTo(const QString &id)
{
    const QSharedPointer<ZvProject> local = m_project.toStrongRef();
    if (local && !local->zvloudId().isEmpty() && local->zvloudId() == id && m_setZvloudId)
        m_setZvloudId(QString(), QString());
}

// Returns true once the request is started, not when the project is gone; the outcome arrives
// later in done. False means that the user declined or that there is no client.
bool DlgZvloudBrowser::deletePhoto(QString photoId)
{
    QMessageBox question(QMessageBox::Question, tr("Delete Project"), tr("Delete project from your cloud account?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    if (ZvModalSeam::exec(&question) != QMessageBox::Yes)
        return false;
    const auto api = zvapi;
    if (!api)
        return false;
    auto *dialog = new ZvAsyncProgressDialog(this);
    dialog->show();
    dialog->setMainMaximum(1);
    const ZvCloudRequestSPtr progress = api->deleteProject(photoId);
    dialog->addAsyncProgress(progress);
    const QPointer<DlgZvloudBrowser> guard(this);
    // The progress dialog may be gone before the answer comes, so it is reached through a
    // QPointer.
    const QPointer<ZvAsyncProgressDialog> dialogGuard(dialog);
    const auto done = [guard, dialogGuard, photoId](bool ok) {
        if (dialogGuard) {
            dialogGuard->hide();
            dialogGuard->deleteLater();
        }
        if (!guard)
            return;
        // Unlinked only once the cloud project is gone: a failed delete keeps the link to it.
        if (ok)
            guard->unlinkIfLinkedTo(photoId);
        // Listed again after a failure too, so the table goes by what the cloud reports and not by
        // what was asked for.
        guard->listPhotos();
    };
    connect(progress.data(), &ZvCloudRequest::done, this, [done](const ZvResult<> &result) { done(result.ok()); });
    return true;
}

void DlgZvloudBrowser::apiError(QNetworkReply::NetworkError code, QString message, QString detail)
{
    // Several windows' browsers hear the same error; the oldest one shows it.
    liveBrowsers().removeAll(nullptr);
    // value(0) gives null for an empty list, where first() would not be allowed, and null never
    // equals this.
    if (liveBrowsers().value(0) != this)
        return;
    // Shown from the event loop, not inside the client's emission.
    QTimer::singleShot(0, this, [code, message, detail] {
        QMessageBox box(QMessageBox::Warning, tr("Cloud Error"), message, QMessageBox::NoButton);
        box.setDetailedText(detail);
        QAbstractButton *grant = nullptr;
        // An authentication error is one the user can settle by granting access, so this button
        // takes the place of OK.
        if (code == QNetworkReply::AuthenticationRequiredError)
            grant = box.addButton(tr("Grant Access"), QMessageBox::ActionRole);
        else
            box.addButton(QMessageBox::Ok);
        ZvModalSeam::exec(&box);
        if (grant && box.clickedButton() == grant)
            if (const auto auth = zvloudAuth)
                auth->grant();
    });
}

void DlgZvloudBrowser::openAccountInBrowser()
{
    if (const auto auth = zvloudAuth)
        auth->openCloudDashboard();
}

void DlgZvloudBrowser::closeEvent(QCloseEvent *event)
{
    // Stored under the key the constructor reads, and before the base class handles the close and
    // may hide the dialog.
    QSettings().setValue(geometryKey, saveGeometry());
    QDialog::closeEvent(event);
}
