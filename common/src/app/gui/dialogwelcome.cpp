#include "app/gui/dialogwelcome.h"

#include "app/gui/zvapplication.h"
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
#include <QSysInfo>
#include <QTextDocument>

namespace {

// An address on the maker's web site; its base is https (http only for a loopback test host).
QUrl makerPage(const QString& path)
{
    QUrl url = ZvOutsideAddresses::base(ZvOutsideAddresses::MakerSite);
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

bool isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

DialogWelcome::DialogWelcome(QMainWindow* parent, bool)
    : QDialog(parent, Qt::WindowTitleHint)
{
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    m_newsLines << QStringLiteral("<html><head><title>Zevrin News</title>\n")
                << QStringLiteral("<style>body {font-family: Arial, Helvetica, sans-serif; margin: 0; border: 0; background-color:")
                << palette().color(QPalette::Window).name() << QStringLiteral("} a:link {color: ")
                << palette().color(QPalette::Link).name()
                << QStringLiteral("; text-decoration: none;} a:hover {text-decoration: underline;} small {color: ")
                << (dark ? QStringLiteral("white") : QStringLiteral("black")) << QStringLiteral("}; </style>\n")
                << QStringLiteral("</head>\n") << QStringLiteral("<body>\n");

    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(makerPage(QStringLiteral("/rss.xml")));
    const QString version = zvApp ? zvApp->zvAppVerRev() : QCoreApplication::applicationVersion();
    request.setRawHeader("User-Agent", version.toLatin1() + ' ' + QSysInfo::prettyProductName().toLatin1());
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &DialogWelcome::slotReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DialogWelcome::slotReadFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &DialogWelcome::slotError);
    connect(m_reply, &QNetworkReply::sslErrors, this, &DialogWelcome::slotSslErrors);
}

void DialogWelcome::slotReadyRead()
{
    // The body of an HTTP error is the server's error page, not the feed.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400) {
        m_reply->readAll();
        return;
    }
    m_xml.addData(m_reply->readAll());
    parseXml();
}

QString* DialogWelcome::currentValue()
{
    if (m_currentElement == QLatin1String("title"))
        return &m_itemTitle;
    if (m_currentElement == QLatin1String("link"))
        return &m_itemLink;
    if (m_currentElement == QLatin1String("pubDate"))
        return &m_itemPubDate;
    return nullptr;
}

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
            m_inValue = false;
            if (m_xml.name() == QLatin1String("item")) {
                if (m_itemCount <= 2) {
                    const QUrl link(m_itemLink.trimmed());
                    const QString title = m_itemTitle.toHtmlEscaped();
                    // Feed texts are data: escaped, and a link only when it is a web address.
                    if (isWebLink(link)) {
                        m_newsLines << QStringLiteral("<a href=\"") + QString::fromLatin1(link.toEncoded()).toHtmlEscaped()
                                + QStringLiteral("\">") + title + QStringLiteral("</a>");
                    } else {
                        m_newsLines << title;
                    }
                    m_newsLines << QStringLiteral("<br><small>") + m_itemPubDate.left(16).toHtmlEscaped()
                            + QStringLiteral("<br><br></small>");
                }
                ++m_itemCount;
                m_itemTitle.clear();
                m_itemLink.clear();
                m_itemPubDate.clear();
            }
        } else if (m_xml.isCharacters() && m_inValue) {
            currentValue()->append(m_xml.text());
        }
    }
    if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        qDebug().noquote() << "XML ERROR:" << m_xml.lineNumber() << ": " << m_xml.errorString();
}

void DialogWelcome::slotError(QNetworkReply::NetworkError code)
{
    m_newsLines << QStringLiteral("<h4>Network error</h4>");
    qDebug() << "News feed: network error" << code;
}

void DialogWelcome::slotSslErrors(const QList<QSslError>& errors)
{
    for (const QSslError& error : errors)
        qDebug().noquote() << "News feed:" << error.errorString();
}

void DialogWelcome::slotReadFinished()
{
    m_newsLines << QStringLiteral("<small><a href=\"") + QString::fromLatin1(makerPage(QStringLiteral("/blog")).toEncoded()).toHtmlEscaped()
            + QStringLiteral("\">&lt;") + tr("more") + QStringLiteral("&gt;</a></small>")
                << QStringLiteral("</body></html>");
    if (m_newsDocument)
        m_newsDocument->setHtml(m_newsLines.join(QString()));
    m_reply->deleteLater();
}

QFrame* DialogWelcome::createFooterFrame()
{
    m_footerFrame = new QFrame(this);
    m_footerFrame->setFrameShape(QFrame::NoFrame);
    auto* layout = new QHBoxLayout(m_footerFrame);
    m_showOnStartup = new QCheckBox(tr("Show on startup"), m_footerFrame);
    m_showOnStartup->setChecked(true);
    layout->addWidget(m_showOnStartup);
    layout->addStretch();
    auto* close = new QPushButton(tr("Close"), m_footerFrame);
    connect(close, &QPushButton::clicked, this, &DialogWelcome::accept);
    layout->addWidget(close);
    return m_footerFrame;
}

void DialogWelcome::accept()
{
    if (m_showOnStartup)
        zvSetGeneralSetting(QStringLiteral("welcomescreen"), m_showOnStartup->isChecked());
    QDialog::accept();
    if (zvApp)
        zvApp->automaticUpdateCheck();
}

void DialogWelcome::reject()
{
    QDialog::reject();
    if (zvApp)
        zvApp->automaticUpdateCheck();
}

void DialogWelcome::newProject()
{
    accept();
}

void DialogWelcome::openProject()
{
    accept();
}

void DialogWelcome::openRecentProject(QListWidgetItem*)
{
    accept();
}

void DialogWelcome::linkActivated(const QString& link)
{
    const QUrl url(link);
    if (isWebLink(url))
        QDesktopServices::openUrl(url);
}

void DialogWelcome::showGettingStarted()
{
    QString version = QCoreApplication::applicationVersion();
    version.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    QDesktopServices::openUrl(makerPage(QStringLiteral("/tutorial/%1/%2").arg(4).arg(version)));
}

void DialogWelcome::showDocumentation()
{
    if (zvApp)
        zvApp->openHelp(QString(), QString());
}
