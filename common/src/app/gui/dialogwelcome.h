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

// Base of the start screen: fetches the maker's news feed (when the user wants it) and renders
// its first three items, offers the footer ("Show on startup", the news and the automatic
// update check) and the actions of the screen's buttons and links, and starts the automatic
// update check when it closes. The derived screen builds the layout and sets the news document.
class DialogWelcome : public QDialog
{
    Q_OBJECT
public:
    DialogWelcome(QMainWindow *parent, bool flag = false);

    int itemCount() const { return m_itemCount; }
    // What the news area says when the feed cannot be reached.
    static QString offlineText();
    // The maker's online tutorial for this version.
    static QUrl onlineTutorial();

public slots:
    void accept() override;
    void reject() override;
    virtual void newProject();
    virtual void openProject();
    virtual void openRecentProject(QListWidgetItem *item);
    // Hands the browser http and https links only.
    virtual void linkActivated(const QString &link);
    virtual void showGettingStarted();
    virtual void showDocumentation();
    virtual void slotReadyRead();
    virtual void slotReadFinished();
    virtual void slotError(QNetworkReply::NetworkError code);
    virtual void slotSslErrors(const QList<QSslError> &errors);

protected:
    virtual void parseXml();
    virtual QFrame *createFooterFrame();
    // Asks for the news feed (once); the panel fills as it arrives.
    void fetchNews();

    QCheckBox *m_newsFeed = nullptr;
    QCheckBox *m_updateCheck = nullptr;

    QCheckBox *m_showOnStartup = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QXmlStreamReader m_xml;
    QString m_currentElement;
    QString m_itemLink;
    QString m_itemTitle;
    QString m_itemPubDate;
    QTextDocument *m_newsDocument = nullptr;
    QStringList m_newsLines;
    int m_itemCount = 0;
    QFrame *m_footerFrame = nullptr;

private:
    // The news panel while the feed is off or not chosen yet.
    void showNewsOff();
    // Keeps the footer's online choices and then runs the update check if it is wanted.
    void storeOnlineChoices();
    QString *currentValue();
    bool m_inValue = false; // inside a title, link or pubDate element
};
