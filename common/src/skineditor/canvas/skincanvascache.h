#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;
class QSvgRenderer;
class QTextDocument;

// What the canvas keeps between paints: laid-out text documents keyed by everything that
// changes their pixels, SVG renderers keyed by their data, and the placeholder pictures per
// screen ratio. Both caches are bounded. Switched off, every request makes its object anew
// (it lives until the next request of its kind), so both ways paint the same pixels.
class SkinCanvasCache
{
public:
    enum Placeholder : int {
        PlaceholderPdf,
        PlaceholderExternal,
        PlaceholderLottie,
        PlaceholderVideo,
        PlaceholderCode
    };

    SkinCanvasCache();
    ~SkinCanvasCache();

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    void clear();

    QTextDocument *textDocument(const QString &key, const std::function<QTextDocument *()> &make);
    // What stands for a text in a document key: a short text itself, a longer one its length
    // and hashes, the owner's text of megabytes its length and a number given anew when that
    // text changes.
    QString textKey(const void *owner, const QString &text);
    // Characters of all documents laid out so far: what painting costs, for tests.
    qint64 laidOutCharacters() const { return m_laidOut; }
    void countLaidOut(qint64 characters) { m_laidOut += characters; }
    // On (the default), a text lays out only the part that can show in its box.
    void setTextLimit(bool on)
    {
        m_textLimit = on;
        m_texts.clear();
    }
    bool textLimit() const { return m_textLimit; }
    // Never null; data that does not load gives an invalid renderer.
    QSvgRenderer *svgRenderer(const QByteArray &data);
    QPixmap placeholder(Placeholder kind, const QPaintDevice *device);

    static QString placeholderPath(Placeholder kind);
    int textCount() const { return m_texts.count(); }
    int textKeyCount() const { return int(m_textKeys.size()); }
    int svgCount() const { return m_svgs.count(); }

private:
    bool m_enabled = true;
    QCache<QString, QTextDocument> m_texts;
    struct TextKey
    {
        QString text; // shares the owner's data, so an edit of it detaches
        QString key;
    };
    QHash<const void *, TextKey> m_textKeys;
    quint64 m_textSerial = 0;
    qint64 m_laidOut = 0;
    bool m_textLimit = true;
    QCache<QByteArray, QSvgRenderer> m_svgs;
    std::unique_ptr<QTextDocument> m_scratchText;
    std::unique_ptr<QSvgRenderer> m_scratchSvg;
    QPixmap m_placeholders[5];
    qreal m_placeholderRatio = 0;
};
