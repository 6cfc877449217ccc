/*
 * Reads gettext catalogues and converts their quoted strings in both directions. Bytes go through
 * decodePoBytes first, because the parser splits at "\n" alone. parsePoText then walks the lines
 * with a small state machine and passes each quoted part through descapePo; escapePo is the
 * reverse for writing.
 */
#include "export/translations/zvpofile.h"

#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

QByteArray escapePo(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        // The apostrophe stays bare: gettext tools refuse "\'".
        default: out += c; break;
        }
    }
    return out.toUtf8();
}

// Works in one pass from left to right, so an escaped backslash followed by "n" gives a backslash
// and an "n". Replacing one escape after another over the whole text would turn it into a line
// break.
QString descapePo(const QString &quoted)
{
    QString out;
    out.reserve(quoted.size());
    const qsizetype n = quoted.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = quoted.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (i + 1 >= n) {
            // A lone trailing backslash has nothing to escape: keep it.
            out += c;
            break;
        }
        const QChar next = quoted.at(++i);
        switch (next.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        default: out += next; break; // quotes, backslash and anything else stand for themselves
        }
    }
    return out;
}

namespace {

enum class PoState { None, InMsgid, InMsgstr };

// Characters between the first and the last double quote of the line.
QString quotedPart(const QString &line)
{
    // Searching for the last quote keeps escaped quotes inside the string. A line with a single
    // quote gives an empty part.
    const qsizetype first = line.indexOf(QLatin1Char('"'));
    const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
    if (first < 0 || last <= first)
        return QString();
    return line.mid(first + 1, last - first - 1);
}

} // namespace

ZvPhraseMap parsePoText(const QString &text)
{
    ZvPhraseMap phrases;
    QString msgid;
    QString msgstr;
    PoState state = PoState::None;

    const auto complete = [&]() {
        // The header entry has an empty msgid and is dropped here. An untranslated entry is kept
        // with an empty value, and of two equal ids the later one wins.
        if (!msgid.isEmpty())
            phrases.insert(msgid, msgstr);
        msgid.clear();
        msgstr.clear();
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Leaves the state alone, so a comment does not end an entry. Obsolete "#~" entries are
        // skipped here too.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // A blank line or an unknown keyword leaves this at None. The space in "msgid " and
        // "msgstr " below keeps "msgid_plural" and "msgstr[0]" from matching.
        PoState next = PoState::None;
        bool keyword = false;
        bool continuation = false;
        if (line.startsWith(QLatin1String("msgid "))) {
            next = PoState::InMsgid;
            keyword = true;
        } else if (line.startsWith(QLatin1String("msgstr "))) {
            next = PoState::InMsgstr;
            keyword = true;
        } else if (line.startsWith(QLatin1Char('"'))) {
            next = state;
            continuation = true;
        }

        // Must run before the new msgid clears the old one, as entries may follow each other
        // without a blank line.
        if (next != state && state == PoState::InMsgstr)
            complete();
        state = next;

        if (keyword) {
            if (state == PoState::InMsgid)
                msgid.clear();
            else
                msgstr.clear();
        }
        if ((keyword || continuation) && state != PoState::None) {
            const QString part = descapePo(quotedPart(line));
            if (state == PoState::InMsgid)
                msgid += part;
            else
                msgstr += part;
        }
    }
    // The last entry has no line after it that would complete it.
    if (state == PoState::InMsgstr)
        complete();
    return phrases;
}

QString getLanguageFromPOFile(const QString &text, const QString &fileName)
{
    // The value runs from the colon to the backslash of the escaped line break: "Language:
    // pt_BR\n" gives "pt-BR".
    static const QString field = QStringLiteral("\"Language:");
    const qsizetype at = text.indexOf(field);
    if (at >= 0) {
        const qsizetype valueStart = at + field.size();
        const qsizetype backslash = text.indexOf(QLatin1Char('\\'), at);
        if (backslash >= valueStart) {
            QString value = text.mid(valueStart, backslash - valueStart).trimmed();
            if (!value.isEmpty())
                return value.replace(QLatin1Char('_'), QLatin1Char('-'));
        }
    }
    QString base = QFileInfo(fileName).fileName();
    // Cuts at the first dot, so "de_AT.project.po" gives "de-AT".
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    return base.replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString decodePoBytes(const QByteArray &bytes)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (const auto bom = QStringConverter::encodingForData(bytes))
        encoding = *bom;
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // A mark left in place would keep the first line from matching a keyword.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first; otherwise each would become two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
