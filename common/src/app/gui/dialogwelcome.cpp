/*
 * Fetches a news feed, turns its items into HTML lines and keeps the user's choices from the
 * footer. The constructor opens the HTML page in m_newsLines, parseXml() adds items as data comes
 * in, and slotReadFinished() closes the page and hands it to the news document. At the first start
 * nothing is fetched: the ticked box is stored when the dialog finishes, and the next start acts
 * on it. The update check is started after that storing, so it sees the new choice.
 */
#include "app/gui/dialogwelcome.h"

#include "app/gui/zvapplication.h"
#include "app/gui/zvapplog.h"
#include "system/zvgeneralsettings.h"
#include "system/zvoutsideaddresses.h"

#include <QCheckBox>
#include <QDebug>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>
#include <QTextDocument>
#include <QTimer>

namespace {

// An address on the maker's web site; its base is https (http only for a loopback test host).
QUrl makerPage(const QString &path)
{
    // DecodedMode takes the path literally, so a "%" in it is not read as an escape.
    QUrl url = ZvOutsideAddresses::base(ZvOutsideAddresses::MakerSite);
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

// A relative link has no scheme and so does not count as a web link.
bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

DialogWelcome::DialogWelcome(QMainWindow *parent, bool)
    : QDialog(parent, Qt::WindowTitleHint)
{
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    // The page is left open after the body tag; later steps append to it, and each way of showing
    // it adds the closing tags.
    m_newsLines
        << QStringLiteral("<html><head><title>Zevrin News</title>\n")
        << QStringLiteral(
               "<style>body {font-family: Arial, Helvetica, sans-serif; margin: 0; border: 0; background-color:")
        << palette().color(QPalette::Window).name() << QStringLiteral("} a:link {color: ")
        << palette().color(QPalette::Link).name()
        << QStringLiteral("; text-decoration: none;} a:hover {text-decoration: underline;} small {color: ")
        << (dark ? QStringLiteral("white") : QStringLiteral("black")) << QStringLiteral("}; </style>\n")
        << QStringLiteral("</head>\n") << QStringLiteral("<body>\n");

    m_network = new QNetworkAccessManager(this);
    // The news go over the network only once the user has seen their setting (this dialog
    // shows it; at the first start it is not set yet).
    connect(this, &QDialog::finished, this, &DialogWelcome::storeOnlineChoices);
    // The default is false here but true for the footer's box: an unset choice shows as ticked,
    // yet loads nothing before the user has seen it.
    if (zvGeneralSetting(QStringLiteral("newsfeed"), false).toBool())
        fetchNews();
    else
        QTimer::singleShot(0, this, [this] {
            if (!m_reply)
                showNewsOff();
        });
}

void DialogWelcome::fetchNews()
{
    // m_reply is not reset when the request ends, so ticking the box again does not load the feed
    // and append its items a second time.
    if (m_reply)
        return;
    QNetworkRequest request(makerPage(QStringLiteral("/rss.xml")));
    const QString version = zvApp ? zvApp->zvAppVerRev() : QCoreApplication::applicationVersion();
    request.setRawHeader("User-Agent", version.toLatin1() + ' ' + QSysInfo::prettyProductName().toLatin1());
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &DialogWelcome::slotReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DialogWelcome::slotReadFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &DialogWelcome::slotError);
    connect(m_reply, &QNetworkReply::sslErrors, this, &DialogWelcome::slotSslErrors);
}

void DialogWelcome::showNewsOff()
{
    if (!m_newsDocument)
        return;
    // Without a default the setting is invalid until it has been stored once, which tells "not
    // chosen yet" from "turned off".
    const bool firstStart = !zvGeneralSetting(QStringLiteral("newsfeed")).isValid();
    const QString text = firstStart ? tr("News from Zevrin is loaded from the Internet. It appears here from the next "
                                         "start on, as long as \"Show news\" below is ticked.")
                                    : tr("News is turned off. Tick \"Show news\" below to see it.");
    // Works on a copy: m_newsLines must stay open in case the user ticks the box and the feed is
    // appended after all.
    QStringList lines = m_newsLines;
    lines << QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p></body></html>");
    m_newsDocument->setHtml(lines.join(QString()));
}

// Connected to finished(), which follows both accept() and reject(), so these choices are kept
// however the dialog is closed. The boxes are null if the footer was never created; then the
// stored values stay.
void DialogWelcome::storeOnlineChoices()
{
    if (m_newsFeed)
        zvSetGeneralSetting(QStringLiteral("newsfeed"), m_newsFeed->isChecked());
    if (m_updateCheck)
        QSettings().setValue(QStringLiteral("versioncheck/enabled"), m_updateCheck->isChecked());
    // Runs only now that the user has seen (and may have unticked) its setting.
    if (zvApp)
        zvApp->automaticUpdateCheck();
}

void DialogWelcome::slotReadyRead()
{
    // The body of an HTTP error is the server's error page, not the feed.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400) {
        // Read and dropped, so the error page does not reach the XML parser. Without a status the
        // attribute converts to 0 and the data counts as feed.
        m_reply->readAll();
        return;
    }
    m_xml.addData(m_reply->readAll());
    parseXml();
}

// Maps the current element to the field that collects its text; null for elements that are not
// shown. parseXml() relies on a non-null result while m_inValue is true.
QString *DialogWelcome::currentValue()
{
    if (m_currentElement == QLatin1String("title"))
        return &m_itemTitle;
    if (m_currentElement == QLatin1String("link"))
        return &m_itemLink;
    if (m_currentElement == QLatin1String("pubDate"))
        return &m_itemPubDate;
    return nullptr;
}

// Runs once per chunk of data. The reader, the current element and the half-filled fields are
// members, so an item cut in two by the network continues with the next chunk.
void DialogWelcome::parseXml()
{
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        if (m_xml.isStartElement()) {
            m_currentElement = m_xml.name().toString();
            // An element's text may arrive in several tokens (split across packets): it is
            // all of them, so it starts empty here.
            m_inValue = currentValue() != nullptr;
            if (m_inValue)
                currentValue()->clear();
        } else if (m_xml.isEndElement()) {
            // m_currentElement keeps its name after the end tag; without this, the white space
            // following a title would be added to it.
            m_inValue = false;
            if (m_xml.name() == QLatin1String("item")) {
                // The count is raised after the test, so the items with counts 0, 1 and 2 are
                // shown. Later ones are still counted, and itemCount() includes them.
                if (m_itemCount <= 2) {
                    // Feeds may put line breaks around the address, which would spoil the link.
                    const QUrl link(m_itemLink.trimmed());
                    const QString title = m_itemTitle.toHtmlEscaped();
                    // Feed texts are data: escaped, and a link only when it is a web address.
                    if (isWebLink(link)) {
                        m_newsLines << QStringLiteral("<a href=\"") +
                                           QString::fromLatin1(link.toEncoded()).toHtmlEscaped() +
                                           QStringLiteral("\">") + title + QStringLiteral("</a>");
                    } else {
                        m_newsLines << title;
                    }
                    // In the usual RSS date form with a two-digit day, 16 characters hold weekday,
                    // day, month and year (4+1+2+1+3+1+4) and cut off the time.
                    m_newsLines << QStringLiteral("<br><small>") + m_itemPubDate.left(16).toHtmlEscaped() +
                                       QStringLiteral("<br><br></small>");
                }
                ++m_itemCount;
                // Cleared so that an item without one of these elements does not show the previous
                // item's value.
                m_itemTitle.clear();
                m_itemLink.clear();
                m_itemPubDate.clear();
            }
        } else if (m_xml.isCharacters() && m_inValue) {
            currentValue()->append(m_xml.text());
        }
    }
    // A premature end only means that the chunk is used up; the reader goes on after the next
    // addData(). Other errors are final and logged.
    if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        qCWarning(zvAppLog).noquote() << "XML ERROR:" << m_xml.lineNumber() << ": " << m_xml.errorString();
}

// Adds its text without closing the page: Qt sends finished() after the error, and
// slotReadFinished() then shows the message with the closing link.
void DialogWelcome::slotError(QNetworkReply::NetworkError code)
{
    // Working offline is normal: say so in words, not as an error.
    m_newsLines << QStringLiteral("<p>") + offlineText().toHtmlEscaped() + QStringLiteral("</p>");
    qCDebug(zvAppLog) << "News feed: network error" << code;
}

QString DialogWelcome::offlineText()
{
    return tr("No news right now: this computer seems to be offline, or the news site cannot be reached. "
              "Everything else works without a connection.");
}

// Only logs. As ignoreSslErrors() is not called, Qt ends the request with an error, and the news
// area shows the offline text.
void DialogWelcome::slotSslErrors(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors)
        qCWarning(zvAppLog).noquote() << "News feed:" << error.errorString();
}

// Runs after success and failure alike, and is the one place where fetched news reach the
// document: until then the items gather in m_newsLines.
void DialogWelcome::slotReadFinished()
{
    m_newsLines << QStringLiteral("<small><a href=\"") +
                       QString::fromLatin1(makerPage(QStringLiteral("/blog")).toEncoded()).toHtmlEscaped() +
                       QStringLiteral("\">&lt;") + tr("more") + QStringLiteral("&gt;</a></small>")
                << QStringLiteral("</body></html>");
    if (m_newsDocument)
        m_newsDocument->setHtml(m_newsLines.join(QString()));
    // Deleted later, not at once, because this slot is running on a signal of the reply itself.
    m_reply->deleteLater();
}

QFrame *DialogWelcome::createFooterFrame()
{
    m_footerFrame = new QFrame(this);
    m_footerFrame->setFrameShape(QFrame::NoFrame);
    auto *layout = new QHBoxLayout(m_footerFrame);
    m_showOnStartup = new QCheckBox(tr("Show on startup"), m_footerFrame);
    // Starts ticked whatever is stored; accept() writes the state back.
    m_showOnStartup->setChecked(true);
    layout->addWidget(m_showOnStartup);
    // Both go online: the user decides, here, before either runs for the first time.
    m_newsFeed = new QCheckBox(tr("Show news"), m_footerFrame);
    m_newsFeed->setObjectName(QStringLiteral("newsFeed"));
    m_newsFeed->setToolTip(tr("Load the news of the Zevrin blog from the internet."));
    // Set before toggled is connected below, so that filling in the stored value does not start a
    // request.
    m_newsFeed->setChecked(zvGeneralSetting(QStringLiteral("newsfeed"), true).toBool());
    connect(m_newsFeed, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            fetchNews();
    });
    layout->addWidget(m_newsFeed);
    m_updateCheck = new QCheckBox(tr("Check for updates automatically"), m_footerFrame);
    m_updateCheck->setObjectName(QStringLiteral("updateCheck"));
    m_updateCheck->setChecked(QSettings().value(QStringLiteral("versioncheck/enabled"), true).toBool());
    layout->addWidget(m_updateCheck);
    layout->addStretch();
    auto *close = new QPushButton(tr("Close"), m_footerFrame);
    connect(close, &QPushButton::clicked, this, &DialogWelcome::accept);
    layout->addWidget(close);
    return m_footerFrame;
}

// "Show on startup" is stored only on this path. Closing by reject() leaves that setting as it
// was, while the online choices are stored either way.
void DialogWelcome::accept()
{
    if (m_showOnStartup)
        zvSetGeneralSetting(QStringLiteral("welcomescreen"), m_showOnStartup->isChecked());
    QDialog::accept();
}

void DialogWelcome::reject() { QDialog::reject(); }

// This and the next two actions only close the dialog, by accept(), so the footer settings are
// kept; they are virtual, so a derived screen can add the action itself.
void DialogWelcome::newProject() { accept(); }

void DialogWelcome::openProject() { accept(); }

void DialogWelcome::openRecentProject(QListWidgetItem *) { accept(); }

void DialogWelcome::linkActivated(const QString &link)
{
    const QUrl url(link);
    if (isWebLink(url))
        ZvApplication::openUrlInBrowser(url, this);
}

QUrl DialogWelcome::onlineTutorial()
{
    QString version = QCoreApplication::applicationVersion();
    // Blanks and dots both become "_": a version written "a.b c" gives the path
    // "/tutorial/4/a_b_c".
    version.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    return makerPage(QStringLiteral("/tutorial/%1/%2").arg(4).arg(version));
}

// Both lead to the program's own first steps, which link the online pages: offline they still help.
void DialogWelcome::showGettingStarted()
{
    if (zvApp)
        zvApp->openGettingStarted();
}

void DialogWelcome::showDocumentation()
{
    if (zvApp)
        zvApp->openGettingStarted();
}
