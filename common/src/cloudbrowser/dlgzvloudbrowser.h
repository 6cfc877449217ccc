#pragma once

#include "cloud/zvloudaccount.h"

#include <QDialog>
#include <QNetworkReply>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

#include <functional>

class CloudStorageProgress;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeView;
class WaitingSpinnerWidget;
class ZvProject;
class ZvloudProject;
class ZvloudProjectModel;

// The modeless browser of the current cloud account's projects: open, share, delete, and link
// the window's project to one of them or unlink it. Closing it only hides it.
class DlgZvloudBrowser : public QDialog
{
    Q_OBJECT
public:
    // What the browser needs of its window. setZvloudId makes one undoable link change and does
    // nothing once the window's controller has gone.
    struct Window
    {
        QWeakPointer<ZvProject> project;
        std::function<void(const QString &id, const QString &accountId)> setZvloudId;
    };

    DlgZvloudBrowser(Window window, QWidget *parent);
    ~DlgZvloudBrowser() override;

    void connectApi();
    void updateTableModel();
    QSharedPointer<ZvloudProject> getProject(QModelIndex index) const;
    QString getPhotoId(QModelIndex index) const;
    QStringList getSelectedIDs() const;

    QTreeView *tableView() const { return m_tableView; }
    ZvloudProjectModel *tableModel() const { return m_tableModel; }
    QLineEdit *filterEdit() const { return m_filterEdit; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *dashboardButton() const { return m_dashboard; }
    QComboBox *accountBox() const { return m_accountBox; }
    QStatusBar *statusBar() const { return m_statusBar; }
    CloudStorageProgress *storageBar() const { return m_storage; }
    WaitingSpinnerWidget *spinner() const { return m_spinner; }

    // Addresses the browser hands the desktop: https, or http on a loopback host.
    static bool mayOpen(const QString &address);

public slots:
    void listPhotos();
    void listPhotosComplete();
    bool deletePhoto(QString photoId);
    void zvloudRevoked();
    void cbAccountChanged();
    void photoDoubleClicked(const QModelIndex &index);
    void filterChanged(const QString &text);
    void showContextMenu(const QPoint &pos);
    void zevrinConnected();
    void zvloudConnected();
    void apiError(QNetworkReply::NetworkError code, QString message, QString detail);
    void accountLimitsUpdated(ZvloudAccountSPtr account);
    void accountsUpdated();
    void currentAccountChanged(ZvloudAccountSPtr account);
    void openAccountInBrowser();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setConnectedButtons(bool enabled);
    void showStatus(const QString &text);
    void repaintTable();
    void unlinkIfLinkedTo(const QString &id);

    WaitingSpinnerWidget *m_spinner = nullptr;
    QWeakPointer<ZvProject> m_project;
    std::function<void(const QString &, const QString &)> m_setZvloudId;
    QTreeView *m_tableView = nullptr;
    ZvloudProjectModel *m_tableModel = nullptr;
    QLineEdit *m_filterEdit = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_dashboard = nullptr;
    QComboBox *m_accountBox = nullptr;
    QStatusBar *m_statusBar = nullptr;
    CloudStorageProgress *m_storage = nullptr;
};
