#pragma once

#include <QDialog>
#include <QNetworkReply>
#include <QSslError>
#include <QStringList>
#include <QXmlStreamReader>

class QCheckBox;
class QFrame;
class QListWidgetItem;
class QMainWindow;
class QNetworkAccessManager;
class QTextDocument;

// Base of the start screen: fetches the maker's news feed and renders its first three
// items, offers the "Show on startup" footer and the actions of the screen's buttons and
// links, and starts the automatic update check when it closes. The derived screen builds
// the layout and sets the news document.
class DialogWelcome : public QDialog
{
    Q_OBJECT
public:
    DialogWelcome(QMainWindow* parent, bool flag = false);

    int itemCount() const { return m_itemCount; }

public slots:
    void accept() override;
    void reject() override;
    virtual void newProject();
    virtual void openProject();
    virtual void openRecentProject(QListWidgetItem* item);
    // Hands the browser http and https links only.
    virtual void linkActivated(const QString& link);
    virtual void showGettingStarted();
    virtual void showDocumentation();
    virtual void slotReadyRead();
    virtual void slotReadFinished();
    virtual void slotError(QNetworkReply::NetworkError code);
    virtual void slotSslErrors(const QList<QSslError>& errors);

protected:
    virtual void parseXml();
    virtual QFrame* createFooterFrame();

    QCheckBox* m_showOnStartup = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QXmlStreamReader m_xml;
    QString m_currentElement;
    QString m_itemLink;
    QString m_itemTitle;
    QString m_itemPubDate;
    QTextDocument* m_newsDocument = nullptr;
    QStringList m_newsLines;
    int m_itemCount = 0;
    QFrame* m_footerFrame = nullptr;

private:
    QString* currentValue();
    bool m_inValue = false; // inside a title, link or pubDate element
};
