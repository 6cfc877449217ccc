#include "skineditor/canvas/skincanvascache.h"

#include "imagehelpers/zvimagehelpers.h"

#include <QSvgRenderer>
#include <QTextDocument>

namespace {
// Laid-out documents of a few hundred texts; SVG data in kilobytes.
constexpr int kTextEntries = 1000;
constexpr int kSvgKilobytes = 32 * 1024;
// Texts up to this length stand for themselves in a key; longer ones by a fingerprint.
constexpr qsizetype kKeyedTextLength = 4096;
// Up to this length a text is keyed by two hashes (a collision would show another text's
// pixels); a longer one, the owner's whole text, by a number of its own.
constexpr qsizetype kHashedTextLength = 1024 * 1024;
constexpr int kTextKeyEntries = 256;

int svgCost(const QByteArray &data) { return int(data.size() / 1024) + 1; }
} // namespace

// Outside any namespace, as the resource macro asks.
static void initCanvasPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(zvcanvaspictures);
        return true;
    }();
    Q_UNUSED(done);
}

SkinCanvasCache::SkinCanvasCache()
    : m_texts(kTextEntries)
    , m_svgs(kSvgKilobytes)
{
    initCanvasPictures();
}

SkinCanvasCache::~SkinCanvasCache() = default;

void SkinCanvasCache::setEnabled(bool on)
{
    m_enabled = on;
    clear();
}

void SkinCanvasCache::clear()
{
    m_texts.clear();
    m_textKeys.clear();
    m_svgs.clear();
    m_scratchText.reset();
    m_scratchSvg.reset();
    for (QPixmap &picture : m_placeholders)
        picture = QPixmap();
    m_placeholderRatio = 0;
}

QTextDocument *SkinCanvasCache::textDocument(const QString &key, const std::function<QTextDocument *()> &make)
{
    if (!m_enabled) {
        m_scratchText.reset(make());
        countLaidOut(m_scratchText->characterCount());
        return m_scratchText.get();
    }
    if (QTextDocument *document = m_texts.object(key))
        return document;
    QTextDocument *document = make();
    countLaidOut(document->characterCount());
    m_texts.insert(key, document, 1);
    return document;
}

QString SkinCanvasCache::textKey(const void *owner, const QString &text)
{
    if (text.size() <= kKeyedTextLength)
        return QLatin1Char('=') + text;
    // The part of a text that shows is made anew on each paint: its hashes find its layout.
    if (text.size() <= kHashedTextLength) {
        return QStringLiteral("#%1:%2:%3")
            .arg(text.size())
            .arg(quint64(qHash(text, size_t(0x9e3779b97f4a7c15ULL))), 0, 16)
            .arg(quint64(qHash(text, size_t(0x2545f4914f6cdd1dULL))), 0, 16);
    }
    auto found = m_textKeys.find(owner);
    if (found != m_textKeys.end() && found->text.constData() == text.constData() && found->text.size() == text.size())
        return found->key;
    // Texts held by nothing else (an element gone, its old text dropped from the undo history)
    // would only outlive it here.
    for (auto entry = m_textKeys.begin(); entry != m_textKeys.end();) {
        if (entry != found && entry->text.isDetached())
            entry = m_textKeys.erase(entry);
        else
            ++entry;
    }
    found = m_textKeys.find(owner);
    if (found == m_textKeys.end() && m_textKeys.size() >= kTextKeyEntries)
        m_textKeys.clear();
    // A number of its own while the entry holds the text: its data cannot come back under
    // another content, and hashing a text of many megabytes on every edit costs more than
    // laying out the part of it that shows.
    const QString key = QStringLiteral("@%1:%2").arg(text.size()).arg(++m_textSerial);
    m_textKeys.insert(owner, TextKey{ text, key });
    return key;
}

QSvgRenderer *SkinCanvasCache::svgRenderer(const QByteArray &data)
{
    if (!m_enabled) {
        m_scratchSvg.reset(new QSvgRenderer(data));
        return m_scratchSvg.get();
    }
    if (QSvgRenderer *renderer = m_svgs.object(data))
        return renderer;
    const int cost = svgCost(data);
    if (cost > kSvgKilobytes) {
        m_scratchSvg.reset(new QSvgRenderer(data));
        return m_scratchSvg.get();
    }
    auto *renderer = new QSvgRenderer(data);
    m_svgs.insert(data, renderer, cost);
    return renderer;
}

QPixmap SkinCanvasCache::placeholder(Placeholder kind, const QPaintDevice *device)
{
    // One tile covers 64 by 64 canvas units, at the density of the device.
    if (!m_enabled)
        return zvHiDPIPixmap(device, placeholderPath(kind), QSize(64, 64), false);
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    if (ratio != m_placeholderRatio) {
        for (QPixmap &picture : m_placeholders)
            picture = QPixmap();
        m_placeholderRatio = ratio;
    }
    QPixmap &picture = m_placeholders[kind];
    if (picture.isNull())
        picture = zvHiDPIPixmap(device, placeholderPath(kind), QSize(64, 64), false);
    return picture;
}

QString SkinCanvasCache::placeholderPath(Placeholder kind)
{
    switch (kind) {
    case PlaceholderPdf: return QStringLiteral(":/images/skin_pdf_bg.png");
    case PlaceholderExternal: return QStringLiteral(":/images/skin_external_bg.png");
    case PlaceholderLottie: return QStringLiteral(":/images/skin_lottie_bg.png");
    case PlaceholderVideo: return QStringLiteral(":/images/skin_video_bg.png");
    case PlaceholderCode: return QStringLiteral(":/images/skin_code_bg.png");
    }
    return QString();
}
