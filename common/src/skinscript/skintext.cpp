/*
 * Turns a text with placeholders into a script expression. A replacement changes two strings in
 * step: the evaluation receives the value's expression and the format a numbered marker, while the
 * value joins the arguments at that marker's place. The overloads with an event compare the
 * evaluation before and after, and so record the event only when something was replaced. The short
 * form is matched without a word boundary, so a keyword that begins another one has to be replaced
 * after the longer one.
 */
#include "skinscript/skintext.h"

#include "skinscript/javascriptskin.h"

#include "skin/resources/skinvariable.h"
#include "text/zvtexttools.h"

SkinText::SkinText(const QString &text)
    : sourceText(text)
    , evaluation(text)
    , format(text)
{
}

qsizetype indexOfMarker(const QString &text, int n, qsizetype from)
{
    // For n = 1 and the text "%12 %1", the hit at 0 is followed by the digit 2 and is passed over;
    // the next one, at 4, ends the text and is returned.
    const QString marker = QLatin1Char('%') + QString::number(n);
    for (qsizetype pos = text.indexOf(marker, from); pos >= 0; pos = text.indexOf(marker, pos + 1)) {
        const qsizetype after = pos + marker.size();
        // "%1" must not match inside "%12".
        if (after >= text.size() || !text.at(after).isDigit())
            return pos;
    }
    return -1;
}

void replaceMarker(QString &text, int n, const QString &by)
{
    const QString marker = QLatin1Char('%') + QString::number(n);
    qsizetype pos = indexOfMarker(text, n);
    while (pos >= 0) {
        text.replace(pos, marker.size(), by);
        // The search goes on behind the inserted text, so a marker inside that text is not
        // replaced again.
        pos = indexOfMarker(text, n, pos + by.size());
    }
}

void replacePlaceholder(QString &text, const QString &keyword, const QString &value)
{
    text.replace(QLatin1Char('$') + keyword, value);
    text.replace(QStringLiteral("$(") + keyword + QLatin1Char(')'), value);
}

namespace {

// Whether "$keyword" or "$(keyword)" occurs (with prefix set: a placeholder starting with keyword).
// Most texts hold no placeholder at all, and the replacements below would otherwise build and
// search both forms for every keyword.
bool holdsPlaceholder(const QString &text, QStringView keyword, bool prefix = false)
{
    const QStringView view(text);
    // With prefix set, "$(ab1)" counts for the keyword "ab"; without it the closing bracket must
    // follow the keyword at once. The short form matches by its start in both cases.
    for (qsizetype pos = view.indexOf(QLatin1Char('$')); pos >= 0; pos = view.indexOf(QLatin1Char('$'), pos + 1)) {
        const QStringView rest = view.mid(pos + 1);
        if (rest.startsWith(keyword))
            return true;
        if (rest.startsWith(QLatin1Char('(')) && rest.mid(1).startsWith(keyword) &&
            (prefix || rest.mid(1 + keyword.size()).startsWith(QLatin1Char(')'))))
            return true;
    }
    return false;
}

} // namespace

void SkinText::addEvent(PlayerEvent event)
{
    if (!events.contains(event))
        events.append(event);
}

void SkinText::replacePlaceholder(const QString &keyword, const QString &value, bool quoted)
{
    if (keyword.isEmpty() || !holdsPlaceholder(evaluation, keyword))
        return;
    const QString before = evaluation;
    QString inserted = value;
    if (quoted) {
        // The value is an expression, so the string literal around the placeholder is closed
        // before it and opened again after it. With double quotes, keyword "t" and value "x", the
        // text "Hi $t" gets the evaluation "Hi "+x+"" and the format "Hi %1".
        inserted = singleQuotes ? QStringLiteral("'+") + value + QStringLiteral("+'")
                                : QStringLiteral("\"+") + value + QStringLiteral("+\"");
    }
    const QString longForm = QStringLiteral("$(") + keyword + QLatin1Char(')');
    const QString shortForm = QLatin1Char('$') + keyword;
    evaluation.replace(longForm, inserted);
    evaluation.replace(shortForm, inserted);
    if (evaluation == before)
        return;
    const int c = int(arguments.size());
    // All occurrences of one keyword in a call share a single marker and a single argument.
    const QString marker = QLatin1Char('%') + QString::number(c + 1);
    format.replace(longForm, marker);
    format.replace(shortForm, marker);
    arguments.append(value);
    // Keep markers numbered in their order of appearance.
    int m = c + 1;
    // The new marker moves down past each marker that stands behind it in the text. If "a" was
    // replaced before "b" in "$b $a", the format is now "%2 %1" with the arguments A, B. The
    // arguments are swapped to B, A; marker 1 is parked as "%%" so that the two numbers cannot
    // merge while they change places, and the format ends as "%1 %2".
    for (int k = c; k >= 1; --k) {
        const qsizetype posM = indexOfMarker(format, m);
        const qsizetype posK = indexOfMarker(format, k);
        if (posM >= 0 && posK >= 0 && posM < posK) {
            arguments.swapItemsAt(m - 1, k - 1);
            replaceMarker(format, k, QStringLiteral("%%"));
            replaceMarker(format, m, QLatin1Char('%') + QString::number(k));
            format.replace(QStringLiteral("%%"), QLatin1Char('%') + QString::number(m));
            m = k;
        }
    }
}

void SkinText::replacePlaceholder(const QString &keyword, const QString &value, PlayerEvent event)
{
    const QString before = evaluation;
    replacePlaceholder(keyword, value, true);
    if (evaluation != before)
        addEvent(event);
}

void SkinText::replacePlaceholderWithParam(const QString &keyword, const QString &value)
{
    // Every digit's keyword starts with the part before the "%".
    const qsizetype percent = keyword.indexOf(QLatin1Char('%'));
    if (!holdsPlaceholder(evaluation, percent < 0 ? QStringView(keyword) : QStringView(keyword).left(percent), true))
        return;
    // Keyword "p%" with value "f(%)" replaces "p0" by "f(0)" and so on up to "p9" by "f(9)".
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        QString k = keyword;
        QString v = value;
        replacePlaceholder(k.replace(QLatin1Char('%'), digit), v.replace(QLatin1Char('%'), digit), true);
    }
}

void SkinText::replacePlaceholderWithParam(const QString &keyword, const QString &value, PlayerEvent event)
{
    const QString before = evaluation;
    replacePlaceholderWithParam(keyword, value);
    if (evaluation != before)
        addEvent(event);
}

void SkinText::replaceVariablePlaceholder(SkinVariable *variable, const QString &value, JavaScriptSkin *generator)
{
    if (!variable)
        return;
    // The placeholder stands in the escaped literal, so its name is matched in escaped form.
    const QString name = encodeJson(variable->name);
    const QString before = evaluation;
    replacePlaceholder(QLatin1Char('*') + name, value, true);
    replacePlaceholder(QLatin1Char(';') + name, value, true);
    if (evaluation == before)
        return;
    int number = 0;
    if (generator) {
        // The map leads from event number to variable name, so the number is found by walking it;
        // the first entry with the name counts.
        for (auto it = generator->variableEvents.constBegin(); it != generator->variableEvents.constEnd(); ++it) {
            if (it.value() == variable->name) {
                number = it.key();
                break;
            }
        }
    }
    addEvent(PlayerEvent(number));
    if (variable->propertyType == VariablePropertyTypeUserData || variable->propertyType == VariablePropertyTypeHotspot)
        events.append(PlayerEventConfigLoaded);
}

void SkinText::cleanEvString()
{
    // Quoted insertion leaves an empty literal where a placeholder stood at an end of the text:
    // ""+x+"" becomes x. Both quote styles are tried, whatever singleQuotes says.
    if (evaluation.startsWith(QLatin1String("\"\"+")))
        evaluation.remove(0, 3);
    if (evaluation.startsWith(QLatin1String("''+")))
        evaluation.remove(0, 3);
    if (evaluation.endsWith(QLatin1String("+''")))
        evaluation.chop(3);
    if (evaluation.endsWith(QLatin1String("+\"\"")))
        evaluation.chop(3);
}
