#include "cloud/gui/dlgzvloudlogin.h"

#include "app/gui/zvapplication.h"
#include "cloud/gui/zvcloudconnection.h"
#include "cloud/gui/zvcloudspinner.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvloudauth.h"
#include "commonwidgets/zvmodalseam.h"
#include "qtwaitingspinner/waitingspinnerwidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

DlgZvloudLogin::DlgZvloudLogin(QWidget *parent)
    : QDialog(parent)
{
    if (zvApp)
        ZvCloudConnection::create(zvApp);
    if (const auto auth = zvloudAuth) {
        connect(auth.data(), &ZvloudAuth::zevrinAuthenticated, this, &DlgZvloudLogin::zevrinConnected);
        // A refused browser login must not leave the dialog waiting for ever.
        connect(auth.data(), &ZvloudAuth::requestError, this, [this] {
            if (!m_browserLoginWaiting)
                return;
            m_browserLoginWaiting = false;
            setStatus(tr("error"));
            setBusy(false);
        });
    }

    auto *layout = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(tr("Log in to your Zevrin Cloud account"), this));
    title->addStretch();
    layout->addLayout(title);

    m_frame = new QFrame(this);
    auto *grid = new QGridLayout(m_frame);
    m_method = new QComboBox(m_frame);
    m_method->addItem(tr("Web Browser"), QStringLiteral("oauth"));
    m_method->addItem(tr("Zevrin - User/Password"), QStringLiteral("comlogin"));
    m_method->addItem(tr("Zevrin Cloud - User/Password"), QStringLiteral("cloudlogin"));
    m_userCaption = new QLabel(tr("Username:"), m_frame);
    m_passwordCaption = new QLabel(tr("Password:"), m_frame);
    m_user = new QLineEdit(m_frame);
    m_password = new QLineEdit(m_frame);
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(tr("Method:"), m_frame), 0, 0);
    grid->addWidget(m_method, 0, 1);
    grid->addWidget(m_userCaption, 1, 0);
    grid->addWidget(m_user, 1, 1);
    grid->addWidget(m_passwordCaption, 2, 0);
    grid->addWidget(m_password, 2, 1);
    layout->addWidget(m_frame, 1);

    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(QStringLiteral("-"), this);
    m_status->setObjectName(QStringLiteral("status"));
    statusRow->addWidget(m_status);
    statusRow->addStretch();
    layout->addLayout(statusRow);

    m_spinner = zvCloudSpinner(m_frame);

    m_buttons = new QDialogButtonBox(this);
    m_login = m_buttons->addButton(tr("Log In"), QDialogButtonBox::ActionRole);
    connect(m_login, &QPushButton::clicked, this, &DlgZvloudLogin::loginClicked);
    layout->addWidget(m_buttons);
    connect(m_method, &QComboBox::currentIndexChanged, this, &DlgZvloudLogin::methodChanged);
    setWindowTitle(tr("Connect to Zevrin Cloud"));
    methodChanged(m_method->currentIndex());
    QTimer::singleShot(0, this, [this] {
        // The stored tokens may still be on their way from the keyring.
        ZvCloudConnection::whenLoaded(this, [this] { useZvloudToken(); });
    });
}

QString DlgZvloudLogin::statusText() const { return m_status->text(); }

void DlgZvloudLogin::setStatus(const QString &text) { m_status->setText(text); }

void DlgZvloudLogin::setBusy(bool busy)
{
    if (busy)
        m_spinner->start();
    else
        m_spinner->stop();
    m_login->setEnabled(!busy);
}

void DlgZvloudLogin::methodChanged(int)
{
    const bool browser = m_method->currentData().toString() == QLatin1String("oauth");
    for (QWidget *widget : { static_cast<QWidget *>(m_userCaption), static_cast<QWidget *>(m_passwordCaption),
                             static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_password) })
        widget->setEnabled(!browser);
}

void DlgZvloudLogin::loginClicked()
{
    const QString method = m_method->currentData().toString();
    if (method == QLatin1String("oauth"))
        oauth();
    else if (method == QLatin1String("comlogin"))
        loginZevrin();
    else if (method == QLatin1String("cloudlogin"))
        loginZvloud();
}

void DlgZvloudLogin::oauth()
{
    if (const auto auth = zvloudAuth) {
        m_browserLoginWaiting = true;
        auth->grant();
    }
}

void DlgZvloudLogin::loginZevrin()
{
    const auto auth = zvloudAuth;
    if (!auth)
        return;
    const ZvCloudRequestSPtr progress = auth->getTokenWithUsername(m_user->text(), m_password->text());
    const QPointer<DlgZvloudLogin> self(this);
    connect(progress.data(), &ZvCloudRequest::done, progress.data(), [self](const ZvResult<> &result) {
        if (!self)
            return;
        if (result) {
            self->setStatus(tr("Requesting Zevrin Cloud token"));
            return;
        }
        QMessageBox box(QMessageBox::Warning, tr("Login failed"), result.error(), QMessageBox::Ok, self);
        ZvModalSeam::exec(&box);
    });
}

void DlgZvloudLogin::loginZvloud()
{
    const auto auth = zvloudAuth;
    if (!auth)
        return;
    const QJsonObject body{ { QStringLiteral("username"), m_user->text() },
                            { QStringLiteral("password"), m_password->text() } };
    const ZvCloudRequestSPtr progress =
        auth->postZvloud(QStringLiteral("/api/login"), QJsonDocument(body).toJson(QJsonDocument::Indented));
    const QPointer<DlgZvloudLogin> self(this);
    ZvCloudRequest *raw = progress.data();
    connect(raw, &ZvCloudRequest::done, raw, [self, raw](const ZvResult<> &result) {
        if (!self)
            return; // closed meanwhile: no token is taken
        if (!result) {
            self->setStatus(tr("not logged in"));
            return;
        }
        self->setStatus(tr("Logged in"));
        const QJsonValue token = raw->returnJson().object().value(QStringLiteral("token"));
        const auto client = zvloudAuth;
        if (!token.isString() || !client)
            return;
        // A token unfit for a header is not kept: the user is not signed in after all.
        if (!client->setAccessToken(token.toString(), true)) {
            self->setStatus(tr("not logged in"));
            return;
        }
        emit client->zvloudAuthenticated();
        self->close();
    });
}

void DlgZvloudLogin::setPassword()
{
    const auto auth = zvloudAuth;
    if (!auth)
        return;
    const QJsonObject body{ { QStringLiteral("new"), m_password->text() } };
    const ZvCloudRequestSPtr progress =
        auth->postZvloud(QStringLiteral("/api/user/setpassword"), QJsonDocument(body).toJson(QJsonDocument::Indented));
    const QPointer<DlgZvloudLogin> self(this);
    connect(progress.data(), &ZvCloudRequest::done, progress.data(), [self](const ZvResult<> &result) {
        if (self)
            self->setStatus(result ? tr("Password set") : tr("Password NOT set"));
    });
}

void DlgZvloudLogin::zevrinConnected()
{
    m_browserLoginWaiting = false;
    setStatus(tr("Requesting token"));
    const ZvCloudRequestSPtr progress = ZvCloudConnection::requestApiToken();
    if (!progress)
        return;
    const QPointer<DlgZvloudLogin> self(this);
    connect(progress.data(), &ZvCloudRequest::done, progress.data(), [self](const ZvResult<> &result) {
        if (!self)
            return;
        if (result) {
            self->close();
            return;
        }
        self->setStatus(tr("error"));
        self->setBusy(false);
    });
}

void DlgZvloudLogin::useZvloudToken()
{
    const auto auth = zvloudAuth;
    if (!auth || auth->refreshToken(true).isEmpty()) {
        useZevrinToken();
        return;
    }
    setBusy(true);
    setStatus(tr("use cloud refresh token"));
    const ZvCloudRequestSPtr progress = auth->refreshAccessZvloudToken();
    const QPointer<DlgZvloudLogin> self(this);
    connect(progress.data(), &ZvCloudRequest::done, progress.data(), [self](const ZvResult<> &result) {
        if (!self)
            return;
        if (result) {
            self->close();
            return;
        }
        self->setBusy(false);
        self->useZevrinToken();
    });
}

void DlgZvloudLogin::useZevrinToken()
{
    const auto auth = zvloudAuth;
    if (!auth || auth->refreshToken(false).isEmpty())
        return;
    setBusy(true);
    setStatus(tr("use Zevrin refresh token"));
    const ZvCloudRequestSPtr progress = auth->refreshAccessToken(true);
    const QPointer<DlgZvloudLogin> self(this);
    connect(progress.data(), &ZvCloudRequest::done, progress.data(), [self](const ZvResult<> &result) {
        if (!self)
            return;
        if (result)
            self->setStatus(tr("Requesting Zevrin Cloud token"));
        else
            self->setBusy(false);
    });
}
