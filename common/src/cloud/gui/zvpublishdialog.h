#pragma once

#include "cloud/zvloudaccount.h"
#include "widgets/zvdialog.h"

#include <QSharedPointer>

class CloudStorageProgress;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Confirms the first upload of a project to the cloud: the account, the cloud folder, the storage
// in use and the hosting terms. Upload is enabled only while no requirement is unmet.
class ZvPublishDialog : public ZvDialog
{
    Q_OBJECT
public:
    explicit ZvPublishDialog(QWidget *parent);

    void updateAccountList();

    QCheckBox *termsBox() const { return m_termsBox; }
    QComboBox *accountBox() const { return m_accountBox; }
    QPushButton *uploadButton() const { return m_uploadButton; }
    QPushButton *buyStorageButton() const { return m_buyStorageButton; }
    QPushButton *refreshButton() const { return m_refreshButton; }
    CloudStorageProgress *storageBar() const { return m_storageBar; }
    QLineEdit *folderEdit() const { return m_folderEdit; }
    QLabel *termsLabel() const { return m_termsLabel; }
    int requirementCount() const { return m_requirementCount; }
    // The texts of the requirement rows, in order.
    QStringList requirements() const;
    // The icon label of a requirement row.
    QLabel *requirementIcon(int row) const;

    static QString iconResource(int kind);

public slots:
    void cbAccountChanged();
    void checkRequirements();
    void accountLimitsUpdated(QSharedPointer<ZvloudAccount> account);
    void currentAccountChanged(QSharedPointer<ZvloudAccount> account);
    void btBuyStorageClicked();
    void btRefreshClicked();
    void addItem(int kind, QString text);
    void slotRequestAccountList();

private:
    static void openTerms(const QString &link);

    QCheckBox *m_termsBox = nullptr;
    QComboBox *m_accountBox = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QPushButton *m_buyStorageButton = nullptr;
    QPushButton *m_refreshButton = nullptr;
    CloudStorageProgress *m_storageBar = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QGridLayout *m_requirementGrid = nullptr;
    int m_requirementCount = 0;
    bool m_checkPending = false;
    QLabel *m_termsLabel = nullptr;
};
