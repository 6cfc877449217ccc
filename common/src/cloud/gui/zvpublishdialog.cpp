/*
 * Lets the user pick account and folder and accept the terms, and keeps Upload disabled while a
 * requirement is unmet. Choices in the account box go to zvapi, whose signals come back to move
 * the box, fill the storage bar and schedule a new check. checkRequirements() rebuilds the list of
 * open points from the current state, and its row count alone decides about the button. The dialog
 * uploads nothing itself: it is accepted or rejected, and the folder is read from its edit field.
 */
#include "cloud/gui/zvpublishdialog.h"

#include "app/gui/zvapplication.h"
#include "cloud/gui/cloudstorageprogress.h"
#include "cloud/zvcloudaddresses.h"
#include "cloud/zvloudapi.h"
#include "imagehelpers/zvimagehelpers.h"
#include "text/zvtexttools.h"
#include "webserver/zvwebserver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

ZvPublishDialog::ZvPublishDialog(QWidget *parent)
    : ZvDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Account:"), this));
    auto *accountRow = new QHBoxLayout;
    m_accountBox = new QComboBox(this);
    m_accountBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_refreshButton = new QPushButton(tr("Refresh"), this);
    accountRow->addWidget(m_accountBox, 1);
    accountRow->addWidget(m_refreshButton);
    layout->addLayout(accountRow);
    connect(m_accountBox, &QComboBox::currentIndexChanged, this, &ZvPublishDialog::cbAccountChanged);
    connect(m_refreshButton, &QPushButton::clicked, this, &ZvPublishDialog::btRefreshClicked);

    // The box is already connected, so filling it runs cbAccountChanged() and requests the limits
    // of the selected account.
    updateAccountList();

    m_folderEdit = new QLineEdit(this);
    m_folderEdit->setPlaceholderText(QStringLiteral("auto"));
    // Text that could still become a match may stay in the field: "ab" can be typed, "A" cannot.
    // Empty text is possible too and leaves the "auto" placeholder showing.
    m_folderEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z0-9-_]{3,31}")), m_folderEdit));
    // A folder of one or two characters would fail at the cloud.
    connect(m_folderEdit, &QLineEdit::textChanged, this, &ZvPublishDialog::checkRequirements);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Folder:"), this), 0, 0);
    grid->addWidget(m_folderEdit, 0, 1);
    m_storageBar = new CloudStorageProgress(false, this);
    grid->addWidget(m_storageBar->captionLabel, 1, 0);
    grid->addWidget(m_storageBar, 1, 1);
    m_storageBar->show();
    auto *buyRow = new QHBoxLayout;
    m_buyStorageButton = new QPushButton(tr("Buy Storage"), this);
    buyRow->addWidget(m_buyStorageButton);
    buyRow->addStretch();
    grid->addLayout(buyRow, 2, 1);
    layout->addLayout(grid);

    // Connected only now because accountLimitsUpdated() writes to the storage bar, which did not
    // exist when the account box was filled.
    if (const auto api = zvapi) {
        connect(api.data(), &ZvloudApi::accountLimitUpdated, this, &ZvPublishDialog::accountLimitsUpdated);
        connect(api.data(), &ZvloudApi::currentAccountChanged, this, &ZvPublishDialog::currentAccountChanged);
        connect(api.data(), &ZvloudApi::accountsUpdated, this, &ZvPublishDialog::updateAccountList);
    }
    if (const auto auth = zvloudAuth)
        connect(auth.data(), &ZvloudAuth::zvloudAuthenticated, this, &ZvPublishDialog::slotRequestAccountList);
    connect(m_buyStorageButton, &QPushButton::clicked, this, &ZvPublishDialog::btBuyStorageClicked);

    auto *buttons = new QDialogButtonBox(this);
    m_uploadButton = buttons->addButton(tr("Upload"), QDialogButtonBox::AcceptRole);
    connect(m_uploadButton, &QPushButton::clicked, this, &QDialog::accept);

    layout->addSpacing(20);
    m_termsLabel = new QLabel(
        tr("By uploading your images, you agree to the <a href='%1'>terms of Zevrin’s hosting service</a>, and you "
           "confirm that the content of your project does not violate these terms.")
            .arg(ZvCloudAddresses::hostingTerms().toHtmlEscaped()),
        this);
    m_termsLabel->setWordWrap(true);
    // Links are not opened by the label itself, so that linkActivated is emitted and openTerms()
    // can check the address.
    m_termsLabel->setOpenExternalLinks(false);
    connect(m_termsLabel, &QLabel::linkActivated, this, &ZvPublishDialog::openTerms);
    layout->addWidget(m_termsLabel);
    m_termsBox = new QCheckBox(tr("Accept Terms"), this);
    connect(m_termsBox, &QCheckBox::clicked, this, &ZvPublishDialog::checkRequirements);
    layout->addWidget(m_termsBox);
    layout->addStretch();
    m_requirementGrid = new QGridLayout;
    m_requirementGrid->setColumnStretch(1, 1);
    layout->addLayout(m_requirementGrid);
    layout->addWidget(buttons);

    setWindowTitle(tr("Upload to Zevrin Cloud"));
    // Needs the terms box, requirement grid and upload button, so it comes after them. Upload
    // starts disabled: either the account is missing or the terms are not accepted yet.
    checkRequirements();
    resize(350, 500);
}

// An unknown kind gives an empty path, for which addItem() leaves the icon label blank.
QString ZvPublishDialog::iconResource(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("://images/actions/check.png");
    case 1: return QStringLiteral("://images/warning.png");
    case 2: return QStringLiteral("://images/actions/cancel.png");
    case 3: return QStringLiteral("://images/about.png");
    default: return QString();
    }
}

void ZvPublishDialog::openTerms(const QString &link)
{
    // Only a well-formed https address with a host is handed to the desktop; other links are
    // ignored.
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        QDesktopServices::openUrl(url);
}

void ZvPublishDialog::updateAccountList()
{
    const auto api = zvapi;
    // Read before clear(), because refilling moves the index and cbAccountChanged() then changes
    // the current account. With accounts A and B and B current, adding A selects A, and adding B
    // selects B again.
    const QString keep = api && api->currentAccount ? api->currentAccount->id : m_accountBox->currentData().toString();
    m_accountBox->clear();
    if (!api)
        return;
    const QList<ZvloudAccountSPtr> accounts = api->accounts;
    for (const ZvloudAccountSPtr &account : accounts) {
        if (!account)
            continue;
        m_accountBox->addItem(account->accountLabel, account->id);
        if (account->id == keep)
            m_accountBox->setCurrentIndex(m_accountBox->count() - 1);
    }
}

void ZvPublishDialog::cbAccountChanged()
{
    const auto api = zvapi;
    if (!api)
        return;
    const QString id = m_accountBox->currentData().toString();
    // A cleared box has no data, so the id is empty and the current account stays as it is.
    if (const ZvloudAccountSPtr account = api->findAccount(id); account && !id.isEmpty())
        api->setCurrentAccount(account);
    if (api->currentAccount)
        api->updateAccountLimit(api->currentAccount);
}

void ZvPublishDialog::currentAccountChanged(QSharedPointer<ZvloudAccount> account)
{
    // The change often started in this box; returning on the same id ends the round trip from box
    // to client and back.
    if (!account || account->id == m_accountBox->currentData().toString())
        return;
    // An account the box does not list gives -1, which would deselect everything if it were set.
    const int index = m_accountBox->findData(account->id);
    if (index >= 0)
        m_accountBox->setCurrentIndex(index);
}

void ZvPublishDialog::accountLimitsUpdated(QSharedPointer<ZvloudAccount> account)
{
    const auto api = zvapi;
    // The pointers are compared, not the ids, so only the very object that is current updates the
    // bar.
    if (!api || !account || account != api->currentAccount)
        return;
    m_storageBar->setUsage(account->storageUsage, account->storageLimit);
    // Bundles bursts of updates into one check: with updates at 0, 40 and 80 ms the first timer
    // checks at 100 ms and clears the flag, and the timers at 140 and 180 ms find nothing to do.
    m_checkPending = true;
    QTimer::singleShot(100, this, [this] {
        if (!m_checkPending)
            return;
        m_checkPending = false;
        checkRequirements();
    });
}

void ZvPublishDialog::btBuyStorageClicked()
{
    const auto api = zvapi;
    ZvWebServer *web = zvApp ? zvApp->webServer() : nullptr;
    if (api && api->currentAccount && web)
        QDesktopServices::openUrl(QUrl(web->localUrl(QStringLiteral("/zvloud/buysub"))));
}

void ZvPublishDialog::btRefreshClicked()
{
    const auto api = zvapi;
    if (api && api->currentAccount)
        api->updateAccountLimit(api->currentAccount);
}

void ZvPublishDialog::slotRequestAccountList()
{
    if (const auto api = zvapi)
        api->requestAccountList();
}

void ZvPublishDialog::checkRequirements()
{
    // takeAt() only detaches an item from the layout; the label and the item both have to be
    // deleted here, or old rows would stay visible.
    while (QLayoutItem *item = m_requirementGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_requirementCount = 0;
    const auto api = zvapi;
    const ZvloudAccountSPtr account = api ? api->currentAccount : ZvloudAccountSPtr();
    // The limits are read from the account, so without one this is the only point listed.
    if (!account) {
        addItem(2, tr("No Account selected!"));
    } else {
        // A limit of 0 means no storage, and a negative one skips both tests. Usage that equals
        // the limit already blocks, for example 100 of 100.
        if (account->storageLimit == 0)
            addItem(1, tr("No storage available"));
        else if (account->storageLimit > 0 && account->storageUsage >= account->storageLimit)
            addItem(2, tr("You have reached your storage limit. (%1 / %2)")
                           .arg(formattedSize(account->storageLimit), formattedSize(account->storageUsage)));
        // Here 0 is a real limit that blocks at once, while a negative value turns the test off.
        if (account->projectLimit >= 0 && account->projectUsage >= account->projectLimit)
            addItem(2, tr("You have reached your project limit (%1 / %2)")
                           .arg(QString::number(account->projectLimit), QString::number(account->projectUsage)));
        const int folder = int(m_folderEdit->text().size());
        // Empty text passes, since the folder is optional; one or two characters are what the
        // validator lets stand.
        if (folder > 0 && folder < 3)
            addItem(2, tr("Folder names need 3 to 31 characters"));
        if (!m_termsBox->isChecked())
            addItem(1, tr("Terms not accepted"));
    }
    // The kind of a row changes only its icon: a warning blocks the upload just as an error does.
    m_uploadButton->setEnabled(m_requirementCount == 0);
}

void ZvPublishDialog::addItem(int kind, QString text)
{
    auto *icon = new QLabel(this);
    const QString resource = iconResource(kind);
    if (!resource.isEmpty())
        icon->setPixmap(zvHiDPIPixmap(icon, resource, QSize(24, 24), false));
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);
    // The count doubles as the next free grid row, so it is raised only after both labels are
    // placed.
    m_requirementGrid->addWidget(icon, m_requirementCount, 0);
    m_requirementGrid->addWidget(label, m_requirementCount, 1);
    // Shown now, not on a later turn of the event loop, so that a row never lags its check.
    icon->show();
    label->show();
    ++m_requirementCount;
}

QStringList ZvPublishDialog::requirements() const
{
    QStringList texts;
    // Reads the texts back from the labels in column 1, so the result is what the user sees, in
    // row order.
    for (int row = 0; row < m_requirementCount; ++row)
        if (QLayoutItem *item = m_requirementGrid->itemAtPosition(row, 1))
            if (auto *label = qobject_cast<QLabel *>(item->widget()))
                texts << label->text();
    return texts;
}

QLabel *ZvPublishDialog::requirementIcon(int row) const
{
    // A row that is not filled has no item, and the result is null.
    QLayoutItem *item = m_requirementGrid->itemAtPosition(row, 0);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}
