/*
 * Edits a video id through a pasted address. A finished edit runs from urlEditingFinished through
 * idFromUrl to the parser of the current service, and the id found becomes a link that idClicked
 * opens. A Vimeo address with no number in its path starts a network lookup, whose redirect is
 * read in networkRequestFinished. The lookup in progress is held in m_lookup; the setters, a new
 * edit and a clear drop it before they change anything. setVideoType empties id and address and
 * setVideoId empties the address, so a caller that sets all three goes in the order type, id,
 * address.
 */
#include "widgets/zvvideoidedit.h"

#include "commonwidgets/zvmodalseam.h"
#include "system/zvoutsideaddresses.h"
#include "widgets/zvinfoicon.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {

// QUrl hands out host names in lower case, so an exact comparison is enough here and in the two
// checks below.
bool isYoutubeHost(const QString &host)
{
    return host == QLatin1String("youtube.com") || host == QLatin1String("www.youtube.com");
}

bool isYoutubeShortHost(const QString &host) { return host == QLatin1String("youtu.be"); }

bool isVimeoHost(const QString &host)
{
    return host == QLatin1String("vimeo.com") || host == QLatin1String("www.vimeo.com");
}

// Accepts ASCII digits only, where QChar::isDigit would let other scripts' digits through. Empty
// text is refused: the piece before a leading slash is empty and must not pass for an id.
bool isDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

IdLabel::IdLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // With this policy a right click arrives as customContextMenuRequested, in label coordinates,
    // which showContextMenu maps to the screen.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &IdLabel::showContextMenu);
}

void IdLabel::showContextMenu(QPoint point)
{
    QMenu menu(this);
    QAction *clear = menu.addAction(tr("Clear"));
    if (ZvModalSeam::execMenu(&menu, mapToGlobal(point)) == clear)
        emit clearId();
}

ZvVideoIdEdit::ZvVideoIdEdit(QWidget *parent)
    : QWidget(parent)
{
    layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    idLabel = new IdLabel(QStringLiteral("-"), this);
    idLabel->setTextFormat(Qt::RichText);
    urlEdit = new QLineEdit(this);
    layout->addWidget(idLabel);
    layout->addSpacing(10);
    layout->addWidget(urlEdit);
    connect(idLabel, &QLabel::linkActivated, this, &ZvVideoIdEdit::idClicked);
    connect(idLabel, &IdLabel::clearId, this, &ZvVideoIdEdit::idCleared);
    connect(urlEdit, &QLineEdit::editingFinished, this, &ZvVideoIdEdit::urlEditingFinished);
}

ZvVideoIdEdit::~ZvVideoIdEdit()
{
    // Replies abort with the manager; they must not report into a half-destroyed editor.
    if (networkManager) {
        disconnect(networkManager, nullptr, this, nullptr);
        delete networkManager;
    }
}

void ZvVideoIdEdit::setVideoType(SkinElementVideoType type)
{
    // The same type again keeps the id and address. The member starts at -1, so the first real
    // type gets past this check and sets up hint and icon.
    if (type == videoType)
        return;
    dropLookup();
    videoType = type;
    videoId.clear();
    videoUrl.clear();
    setIdLabel();
    urlEdit->clear();
    // Deleting the icon also takes it out of the layout; a type without a hint then stays without
    // one.
    delete infoIcon;
    infoIcon = nullptr;
    QString hint;
    if (type == ElementVideoTypeYoutube)
        hint = tr("Paste the YouTube video URL here!");
    else if (type == ElementVideoTypeVimeo)
        hint = tr("Paste the Vimeo video URL here!");
    urlEdit->setPlaceholderText(hint);
    if (!hint.isEmpty()) {
        infoIcon = new ZvInfoIcon(hint, QString(), QString(), this);
        layout->addWidget(infoIcon);
    }
}

void ZvVideoIdEdit::setVideoUrl(QString url)
{
    dropLookup();
    videoUrl = url;
    urlEdit->setText(url);
}

// Emits nothing, as the other setters do: editingFinished is kept for changes made by the user or
// by a lookup answer.
void ZvVideoIdEdit::setVideoId(QString id)
{
    dropLookup();
    videoId = id;
    setIdLabel();
    videoUrl.clear();
    urlEdit->clear();
}

void ZvVideoIdEdit::setIdLabel()
{
    if (videoId.isEmpty()) {
        idLabel->setText(QStringLiteral("-"));
        return;
    }
    // The id comes from pasted addresses and project files: text, never markup.
    const QString shown = videoId.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
    // The address sits in single quotes, which toHtmlEscaped leaves alone, hence the extra
    // replacement above. The one argument fills both places: 123 gives a link to 123 with the text
    // 123.
    idLabel->setText(QStringLiteral("<a href = '%1'>%1</a>").arg(shown));
}

void ZvVideoIdEdit::urlEditingFinished()
{
    // The warning box takes the focus from the field, which finishes the edit once more.
    if (m_finishing)
        return;
    const QString text = urlEdit->text();
    // Emptying the field does not remove the stored id; that goes through the label's menu and
    // idCleared.
    if (text.isEmpty())
        return;
    // An unchanged address needs no parsing: the field is emptied, while videoUrl and the id stay.
    if (text == videoUrl) {
        urlEdit->clear();
        return;
    }
    m_finishing = true;
    dropLookup();
    // idFromUrl overwrites videoId and the label even when it fails, so the old pair is kept for
    // putting back after the warning.
    const QString oldUrl = videoUrl;
    const QString oldId = videoId;
    videoUrl = text;
    if (idFromUrl()) {
        m_finishing = false;
        emit editingFinished();
        return;
    }
    QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                        videoType == ElementVideoTypeYoutube ? tr("This does not seem to be a valid YouTube URL!")
                                                             : tr("This does not seem to be a valid Vimeo URL!"),
                        QMessageBox::Ok, this);
    ZvModalSeam::exec(&warning);
    videoUrl = oldUrl;
    urlEdit->setText(oldUrl);
    videoId = oldId;
    setIdLabel();
    m_finishing = false;
}

// Sets videoId and the label from videoUrl. An empty address counts as success and leaves no id;
// otherwise the result tells whether an id was read straight from the address.
bool ZvVideoIdEdit::idFromUrl()
{
    videoId.clear();
    if (videoUrl.isEmpty()) {
        setIdLabel();
        return true;
    }
    QString text = videoUrl;
    // Without a scheme QUrl would take "youtu.be/abc" for a bare path with no host, and the host
    // checks would fail.
    if (!text.startsWith(QLatin1String("http")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::TolerantMode);
    QString id;
    if (url.isValid() && videoType == ElementVideoTypeYoutube) {
        id = parseYoutubeId(url);
    } else if (url.isValid() && videoType == ElementVideoTypeVimeo) {
        id = parseVimeoId(url);
        // A name instead of a number, as in vimeo.com/somename, can only be resolved by asking the
        // service; a bare host has nothing to ask for.
        if (id.isEmpty() && isVimeoHost(url.host()) && !url.path(QUrl::FullyDecoded).isEmpty())
            startRedirectLookup(url);
    }
    videoId = id;
    setIdLabel();
    return !id.isEmpty();
}

QString ZvVideoIdEdit::parseYoutubeId(QUrl url)
{
    const QString host = url.host();
    const QString path = url.path(QUrl::FullyDecoded);
    if (isYoutubeHost(host)) {
        // The prefix with its following slash is 8 characters long, so "/shorts/abc" gives "abc".
        if (path.startsWith(QLatin1String("/shorts")))
            return path.mid(8);
        const QUrlQuery query(url);
        if (url.hasQuery() && query.hasQueryItem(QStringLiteral("v")))
            return query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        return QString();
    }
    if (isYoutubeShortHost(host)) {
        if (path.isEmpty())
            return QString();
        // The query is joined with '&' because idClicked puts the id after "v=": youtu.be/abc?t=30
        // becomes "abc&t=30" and opens as watch?v=abc&t=30.
        QString id = path.mid(1);
        if (url.hasQuery() && !url.query().isEmpty())
            id += QLatin1Char('&') + url.query(QUrl::FullyDecoded);
        return id;
    }
    return QString();
}

QString ZvVideoIdEdit::parseVimeoId(QUrl url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    if (!isVimeoHost(url.host()) || path.isEmpty())
        return QString();
    bool found = false;
    QString id = extractVimeoId(path, found);
    if (!found)
        return QString();
    // The fragment travels inside the id, as in "123#t=10s"; idClicked splits it off again at the
    // '#'.
    if (url.hasFragment() && !url.fragment().isEmpty())
        id += QLatin1Char('#') + url.fragment(QUrl::FullyDecoded);
    return id;
}

// Drops leading segments until one is a number and returns it with all that follows:
// "/channels/x/123/ab" gives "123/ab". When found comes back false, the returned text is just the
// last segment and no id.
QString ZvVideoIdEdit::extractVimeoId(QString path, bool &found)
{
    found = false;
    int slash;
    while ((slash = path.indexOf(QLatin1Char('/'))) >= 0) {
        const QString segment = path.left(slash);
        if (isDigitsOnly(segment)) {
            found = true;
            return path;
        }
        path = path.mid(slash + 1);
    }
    found = isDigitsOnly(path);
    return path;
}

void ZvVideoIdEdit::startRedirectLookup(const QUrl &url)
{
    // Only the service's own web host is asked, whatever host the pasted address named.
    QUrl target = ZvOutsideAddresses::base(ZvOutsideAddresses::VimeoRedirect);
    // Path and query are passed on in encoded form, so that escapes in the pasted address keep
    // their meaning.
    target.setPath(url.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (url.hasQuery())
        target.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
    // Made on first use and then kept, so the finished signal is connected once and each reply is
    // handled once.
    if (!networkManager) {
        networkManager = new QNetworkAccessManager(this);
        connect(networkManager, &QNetworkAccessManager::finished, this, &ZvVideoIdEdit::networkRequestFinished);
    }
    QNetworkRequest request(target);
    // The redirect itself is the answer. If it were followed, the reply would describe the final
    // page and not carry the target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(lookupTimeoutMs);
    m_lookup = networkManager->get(request);
}

void ZvVideoIdEdit::dropLookup()
{
    if (m_lookup) {
        QNetworkReply *reply = m_lookup;
        // abort() emits finished at once, which leads into networkRequestFinished. With m_lookup
        // already null, that call sees a foreign reply and only schedules its deletion.
        m_lookup = nullptr;
        reply->abort();
    }
}

void ZvVideoIdEdit::networkRequestFinished(QNetworkReply *reply)
{
    // Comes before the check so that dropped replies are freed too.
    reply->deleteLater();
    if (reply != m_lookup)
        return;
    m_lookup = nullptr;
    // A lookup that fails or runs into the transfer timeout ends here without a message, and the
    // id stays as it is.
    if (reply->error() != QNetworkReply::NoError)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 301 && status != 302 && status != 307)
        return;
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    QString path = location.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // The target counts only if its whole path is a number: "/123" gives the id 123, "/123/ab" or
    // an empty path changes nothing.
    if (!isDigitsOnly(path))
        return;
    videoId = path;
    setIdLabel();
    emit editingFinished();
}

void ZvVideoIdEdit::idClicked()
{
    if (videoId.isEmpty())
        return;
    QUrl url;
    if (videoType == ElementVideoTypeYoutube) {
        url = ZvOutsideAddresses::base(ZvOutsideAddresses::YoutubeWebPage);
        url.setPath(QStringLiteral("/watch"));
        url.setQuery(QStringLiteral("v=") + videoId, QUrl::TolerantMode);
    } else if (videoType == ElementVideoTypeVimeo) {
        url = ZvOutsideAddresses::base(ZvOutsideAddresses::VimeoWebPage);
        const int hash = videoId.indexOf(QLatin1Char('#'));
        // Without a '#' the index is -1, and left(-1) returns the whole id. "123#t=10s" gives the
        // path "/123" and the fragment "t=10s".
        url.setPath(QLatin1Char('/') + videoId.left(hash), QUrl::DecodedMode);
        if (hash >= 0)
            url.setFragment(videoId.mid(hash + 1), QUrl::DecodedMode);
    } else {
        return;
    }
    QDesktopServices::openUrl(url);
}

// Unlike setVideoId with an empty id, this reports the change, since the user asked for it.
void ZvVideoIdEdit::idCleared()
{
    dropLookup();
    videoId.clear();
    videoUrl.clear();
    setIdLabel();
    urlEdit->clear();
    emit editingFinished();
}
