/*
 * Rewrites text for JSON, HTML, XML, URLs and CSS, and expands, shortens and checks strings such
 * as file names, paths and program output. Nothing is remembered between calls except constants
 * built once. Most functions return a new string, but a few change the caller's string in place.
 * The two entity encoders share numericReference(), shortenFilePath() leaves its last cut to
 * shortenString(), and zvParseCR() builds its result through zvReplaceChunk().
 */
#include "text/zvtexttools.h"
#include "system/zvcommonlog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QChar kEllipsis(0x2026);

void appendHex(QByteArray &out, const char *prefix, uint value, int digits)
{
    static const char hex[] = "0123456789abcdef";
    out.append(prefix);
    // Goes from the highest digit down: 0x20ac with 4 digits takes shifts 12, 8, 4 and 0 and gives
    // "20ac". Bits above the asked digits are dropped.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.append(hex[(value >> shift) & 0xf]);
}

// Decimal character reference for the code point starting at text[i]; advances i past a surrogate pair.
QString numericReference(const QString &text, int &i)
{
    uint code = text.at(i).unicode();
    // A pair is one character and needs one reference: D83D DE00 becomes "&#128512;". The extra
    // step of i keeps the caller's loop from writing the second half again. A lone surrogate goes
    // out under its own number.
    if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        ++i;
    }
    return QStringLiteral("&#%1;").arg(code);
}

} // namespace

QByteArray escapeJson(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar ch : text) {
        const ushort c = ch.unicode();
        switch (c) {
        case 9: out.append("\\t"); break;
        case 10: out.append("\\n"); break;
        case 13: out.append("\\r"); break;
        case 34: out.append("\\\""); break;
        case 39: out.append("\\'"); break;
        case 47: out.append("\\/"); break;
        case 92: out.append("\\\\"); break;
        default:
            if (c >= 32 && c <= 127)
                out.append(char(c));
            else if (c < 256)
                appendHex(out, "\\x", c, 2);
            else
                appendHex(out, "\\u", c, 4);
        }
    }
    return out;
}

QString encodeJson(const QString &text) { return QString::fromUtf8(escapeJson(text)); }

QString encodeHtmlEntities(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        switch (c) {
        // Each of these becomes a space of its own, so a CR LF pair gives two.
        case 9:
        case 10:
        case 13: out += QLatin1Char(' '); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default:
            if (c < 32)
                break; // other control characters have no place in a page
            if (c < 128)
                out += QChar(c);
            else
                out += numericReference(text, i);
        }
    }
    return out;
}

// With onlyNonAscii the markup characters pass untouched, for text that already holds tags: "<b>é"
// becomes "<b>&#233;". ASCII control characters are kept in both modes, unlike in
// encodeHtmlEntities().
QString encodeXmlEntities(const QString &text, bool onlyNonAscii)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c >= 128) {
            out += numericReference(text, i);
            continue;
        }
        if (!onlyNonAscii) {
            // The continue statements belong to the for loop and skip the append below it; only
            // characters without an entity reach that append.
            switch (c) {
            case '"': out += QLatin1String("&quot;"); continue;
            case '&': out += QLatin1String("&amp;"); continue;
            case '\'': out += QLatin1String("&apos;"); continue;
            case '<': out += QLatin1String("&lt;"); continue;
            case '>': out += QLatin1String("&gt;"); continue;
            default: break;
            }
        }
        out += QChar(c);
    }
    return out;
}

QString removeHtmlTags(const QString &text)
{
    // This matches text and does not parse HTML: "a < b > c" loses everything from "<" to ">",
    // while a "<" with no ">" after it stays.
    static const QRegularExpression tag(QStringLiteral("<(.)[^>]*>"));
    QString out = text;
    out.remove(tag);
    return out;
}

QString percentEncode(const QString &text)
{
    // The slash is exempt so that a path keeps its folders: "a b/ü" becomes "a%20b/%C3%BC".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("/")));
}

QString urlSafeString(const QString &text)
{
    // Characters beyond ASCII are kept as they are; only the reserved ones go.
    static const QRegularExpression reserved(QStringLiteral("[\\!\\*'\\(\\);:@&=+%\\$,/\\?#\\[\\]]+"));
    QString out = text;
    out.remove(reserved);
    return out;
}

QString sanitizeCssCalcString(const QString &text)
{
    if (!text.startsWith(QLatin1String("calc")))
        return text;
    // CSS wants spaces around + and - inside calc(). Only an operator at the very end is treated,
    // so "calc(100%+" becomes "calc(100% + "; operators further inside stay as they are.
    QString out = text;
    if (out.endsWith(QLatin1Char('+')))
        out.replace(out.size() - 1, 1, QStringLiteral(" + "));
    if (out.endsWith(QLatin1Char('-')))
        out.replace(out.size() - 1, 1, QStringLiteral(" - "));
    return out;
}

QStringList srcIntend(QStringList lines, int n)
{
    if (n <= 0)
        return lines;
    const QString tabs(n, QLatin1Char('\t'));
    for (QString &line : lines)
        line.prepend(tabs);
    return lines;
}

// A placeholder is "%", any number of zeros and a letter. The zeros set the least width: with s at
// 5, "%00S" has two zeros, so 6 is padded to "006". The keys of patterns must be lower case, as
// the letter is lowered for the lookup and its case only chooses the variant.
void expandPatternFilename(const QMap<QChar, QVariant> &patterns, QString &text)
{
    int from = 0;
    for (;;) {
        const int pos = text.indexOf(QLatin1Char('%'), from);
        if (pos < 0)
            return;
        int i = pos + 1;
        int zeros = 0;
        while (i < text.size() && text.at(i) == QLatin1Char('0')) {
            ++zeros;
            ++i;
        }
        QChar letter = i < text.size() ? text.at(i) : QChar(0);
        if (letter.unicode() > 255)
            letter = QChar(0);
        const QChar lower = letter.toLower();
        const bool upper = lower != letter;

        QString value;
        const auto it = patterns.constFind(lower);
        if (it != patterns.constEnd()) {
            // An Int is raised as a number, so 9 becomes 10; values of other types are raised
            // character by character in their text.
            if (it->typeId() == QMetaType::Int) {
                value = QString::number(it->toInt() + (upper ? 1 : 0));
            } else {
                value = it->toString();
                if (upper) {
                    // "%S" counts from 1 where "%s" counts from 0, digit by digit.
                    for (QChar &ch : value) {
                        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                            ch = QChar(ch.unicode() + 1);
                        else
                            ch = ch.toUpper();
                    }
                }
            }
        }
        // The width is a minimum and longer values are not cut. An unknown letter, or a "%" at the
        // end, has an empty value and is filled with zeros too: "a%" becomes "a0".
        if (value.size() < zeros + 1)
            value.prepend(QString(zeros + 1 - value.size(), QLatin1Char('0')));

        // The length covers the "%", the zeros and the letter.
        text.replace(pos, zeros + 2, value);
        // Continue after the inserted text: a value holding "%" must not be expanded again.
        from = pos + value.size();
    }
}

QString formattedSize(qint64 bytes)
{
    const QLocale locale = QLocale::system();
    const double size = double(bytes);
    static const struct
    {
        double threshold;
        const char *unit;
    } units[] = { { 1e12, "TB" }, { 1e9, "GB" }, { 1e6, "MB" }, { 1e3, "kB" } };
    QString number;
    QString unit = QStringLiteral("B");
    // The units run from the largest down and the first one reached wins. Below 1000 none matches,
    // number stays empty and the plain byte count is used.
    for (const auto &u : units) {
        if (size >= u.threshold) {
            number = locale.toString(size / u.threshold, 'f', 3);
            unit = QLatin1String(u.unit);
            break;
        }
    }
    if (number.isEmpty())
        number = locale.toString(bytes);
    // The digits are cut here, not rounded: 12345678 is first "12.346" and then "12.34 MB" in a
    // locale with a decimal point.
    number.truncate(5);
    const QString point = locale.decimalPoint();
    // Where the cut falls right behind the decimal point, as in "1234.", the point goes too.
    if (!point.isEmpty() && number.endsWith(point))
        number.chop(point.size());
    return number + QLatin1Char(' ') + unit;
}

QString shortenString(const QString &text, int maxLen)
{
    if (text.size() <= maxLen)
        return text;
    if (maxLen <= 0)
        return QString();
    // One place is kept for the ellipsis, so the result is never longer than maxLen.
    QString out = text.left(maxLen - 1);
    const int space = out.lastIndexOf(QLatin1Char(' '));
    // A word break is used only if at least two thirds of maxLen remain. With maxLen 12 the limit
    // is 8: "quarterly report" is cut to "quarterly r", its space at 9 counts, and the result is
    // "quarterly…".
    if (space >= 0 && space >= 2 * maxLen / 3)
        out.truncate(space);
    return out + kEllipsis;
}

void shortenStringToFitWidth(QString &text, int width, QPainter *painter)
{
    if (!painter)
        return;
    text = painter->fontMetrics().elidedText(text, Qt::ElideRight, width);
}

// Keeps the start of the path and the file name and leaves out folders between them. For
// "/home/work/projects/site/index.html" and maxLen 30, head is "/home/" and budget 6 + 10 + 5 =
// 21; "site" fits (25), "projects" does not (21 + 8 + 5 = 34), which gives
// "/home/…/site/index.html".
QString shortenFilePath(const QString &path, int maxLen)
{
    if (path.size() <= maxLen)
        return path;
    const QString cleanSeparators = QDir::fromNativeSeparators(path);
    const int lastSlash = cleanSeparators.lastIndexOf(QLatin1Char('/'));
    if (lastSlash < 0)
        return shortenString(path, maxLen); // no folder to shorten

    const QString fileName = cleanSeparators.mid(lastSlash + 1);
    const QString dirPart = lastSlash == 0 ? QStringLiteral("/") : cleanSeparators.left(lastSlash);
    // Splitting "/" would give two empty parts and a head of "//", so the root gets a single part.
    QStringList parts = dirPart == QLatin1String("/") ? QStringList{ QString() } : dirPart.split(QLatin1Char('/'));

    QString head = parts.takeFirst() + QLatin1Char('/');
    if (!parts.isEmpty())
        head += parts.takeFirst() + QLatin1Char('/');

    const int budget = head.size() + fileName.size() + 5;
    QString tail;
    bool leftOut = false;
    // Starts with the folder nearest the file and stops at the first that does not fit, so the
    // kept folders are neighbours and one ellipsis covers the gap.
    for (int i = parts.size() - 1; i >= 0; --i) {
        if (budget + parts.at(i).size() + tail.size() >= maxLen) {
            leftOut = true;
            break;
        }
        tail.prepend(parts.at(i) + QLatin1Char('/'));
    }
    QString out = head;
    if (leftOut)
        out += kEllipsis + QLatin1Char('/');
    out += tail + fileName;
    // Head and file name are taken whatever their length; if they alone exceed maxLen,
    // shortenString() cuts the end.
    return QDir::toNativeSeparators(shortenString(out, maxLen));
}

void zvReplaceChunk(QString &text, const QString &chunk)
{
    // Without a line feed lastIndexOf() gives -1, and the line starts at 0.
    const int lineStart = text.lastIndexOf(QLatin1Char('\n')) + 1;
    // Overwrites as many characters as chunk has: "xy" over "abcdef" leaves "xycdef", and a chunk
    // longer than the line extends it.
    text.replace(lineStart, chunk.size(), chunk);
}

// For example, current "a\n10%" and output "\r20%\nok" give "a\n20%\nok".
QString zvParseCR(const QString &current, const QString &output)
{
    if (!output.contains(QLatin1Char('\r')))
        return current + output;
    QString result = current;
    const QStringList pieces = output.split(QLatin1Char('\r'));
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            continue;
        // As on a terminal: the text up to a line feed overwrites the current line,
        // the rest starts new lines after it.
        const int lineFeed = piece.indexOf(QLatin1Char('\n'));
        if (lineFeed < 0) {
            zvReplaceChunk(result, piece);
        } else {
            // After a CR LF the piece begins with the line feed: the part before it is empty,
            // overwrites nothing, and the finished line stays.
            zvReplaceChunk(result, piece.left(lineFeed));
            result += piece.mid(lineFeed);
        }
    }
    return result;
}

// A document is null when parsing fails. The top level must be an object or an array; "{}" passes,
// empty text does not.
bool validJsonString(const QString &text) { return !QJsonDocument::fromJson(text.toUtf8()).isNull(); }

bool validJsonObject(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return !doc.isNull() && doc.isObject();
}

// Compares counts only, not order or nesting, so ")(" passes; square brackets are not looked at.
bool checkBrackets(const QString &text)
{
    if (text.count(QLatin1Char('(')) != text.count(QLatin1Char(')'))) {
        qCDebug(zvCommonLog) << "( ) brackets don't match";
        return false;
    }
    if (text.count(QLatin1Char('{')) != text.count(QLatin1Char('}'))) {
        qCDebug(zvCommonLog) << "{ } brackets don't match";
        return false;
    }
    return true;
}

QString useDefault(const QString &text, const QString &fallback) { return text.isEmpty() ? fallback : text; }

QString getTargetStringFromPanTiltFov(double pan, double tilt, double fov)
{
    // QString::number() writes a decimal point in every locale, so getPanTiltFovFromTargetString()
    // can read the text back: 12.34, -5 and 90 give "12.3/-5.0/90.0".
    return QStringLiteral("%1/%2/%3")
        .arg(QString::number(pan, 'f', 1), QString::number(tilt, 'f', 1), QString::number(fov, 'f', 1));
}

bool getPanTiltFovFromTargetString(const QString &text, double &pan, double &tilt, double &fov)
{
    // Each number must end in a digit: ".5" fits, "5." and "1e3" do not.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("[-+]?[0-9]*\\.?[0-9]+/[-+]?[0-9]*\\.?[0-9]+/[-+]?[0-9]*\\.?[0-9]+")));
    // On a mismatch pan, tilt and fov keep their values. A match guarantees the three parts read
    // below.
    if (!form.match(text).hasMatch())
        return false;
    const QStringList values = text.split(QLatin1Char('/'));
    pan = values.at(0).toDouble();
    tilt = values.at(1).toDouble();
    fov = values.at(2).toDouble();
    return true;
}
