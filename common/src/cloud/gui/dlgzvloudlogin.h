#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WaitingSpinnerWidget;

// The modal dialog that connects the application to the cloud: tries the stored refresh
// tokens by itself, offers the browser login and the two password logins, and closes itself
// once a cloud access token is held. It never accepts; callers ask the client instead.
class DlgZvloudLogin : public QDialog
{
    Q_OBJECT
public:
    explicit DlgZvloudLogin(QWidget *parent);

    QString statusText() const;

public slots:
    void loginClicked();
    void zevrinConnected();
    void methodChanged(int index);
    void loginZevrin();
    void oauth();
    void setPassword();
    void loginZvloud();
    void useZvloudToken();
    void useZevrinToken();

private:
    void setStatus(const QString &text);
    void setBusy(bool busy);

    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_userCaption = nullptr;
    QLabel *m_passwordCaption = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_login = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QComboBox *m_method = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QFrame *m_frame = nullptr;
    bool m_browserLoginWaiting = false;
};
