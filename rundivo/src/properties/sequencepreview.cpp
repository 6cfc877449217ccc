/*
 * Turns a sequence pattern into an HTML table of sample file names and opens the documentation
 * link shown under it. The overload taking a configuration extracts its user data and passes on to
 * the other, which evaluates up to four grid positions with one evaluator. The link written into
 * the HTML and the one accepted on a click come from the same function.
 */
#include "properties/sequencepreview.h"

#include "project/model/zvsequencepattern.h"
#include "webserver/zvapphelpredirect.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>

QString sequencePatternDocumentation()
{
    return ZvAppHelpRedirect::targetFor(QStringLiteral("image_sequence_patterns"));
}

void openSequencePatternLink(const QString &link)
{
    const QString documentation = sequencePatternDocumentation();
    if (link != documentation)
        return;
    // A matching address must still pass a scheme check: https for any host, plain http only for
    // the two loopback names.
    const QUrl url(documentation);
    const bool loopback = url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost");
    if (url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && loopback))
        QDesktopServices::openUrl(url);
}

QString sequencePreviewHtml(const QString &pattern, int columns, int rows, int states, const RdvConfigObject *config,
                            bool *timedOut, const QString &note)
{
    // Without a configuration the evaluator gets nullopt, which stays distinct from an empty list
    // of texts.
    return sequencePreviewHtml(pattern, columns, rows, states,
                               config ? std::optional<QStringList>(ZvSequencePatternEvaluator::userdataOf(*config))
                                      : std::nullopt,
                               timedOut, note);
}

QString sequencePreviewHtml(const QString &pattern, int columns, int rows, int states,
                            const std::optional<QStringList> &userdata, bool *timedOut, const QString &note)
{
    ZvSequencePatternEvaluator evaluator(pattern, columns, rows, states, 1, userdata);
    const auto tr = [](const char *text) { return QCoreApplication::translate("SequencePreview", text); };
    bool hung = false;
    QString hangError;
    const auto row = [&](const QString &label, int column, int r, int state) {
        // A pattern that ran into the watchdog once would only do so again: its error stands for the rest.
        QString name = hangError;
        if (!hung) {
            QElapsedTimer clock;
            clock.start();
            bool ok = true;
            name = evaluator.evaluate(column, r, state, 0, &ok);
            // A failure counts as a hang only when it also used up the time limit. After a quicker
            // failure the later rows are still evaluated, each showing its own text.
            if (!ok && clock.elapsed() >= ZvSequencePatternEvaluator::scriptTimeLimitMs) {
                hung = true;
                hangError = name;
            }
        }
        // Passing both texts in one arg call fills the markers in a single pass, so a %1 inside a
        // file name stays as it is.
        return QStringLiteral("<tr><td>%1</td>\n<td><b>%2</b></td>\n</tr>")
            .arg(label.toHtmlEscaped(), name.toHtmlEscaped());
    };
    QString html = QStringLiteral("<table>");
    html += row(tr("Column %1, Row %2:").arg(0).arg(0), 0, 0, 0);
    // A 36 x 2 x 1 grid lists (0, 0), (35, 0) and (35, 1); a 1 x 1 x 1 grid lists only the first
    // position.
    if (columns > 1)
        html += row(tr("Column %1, Row %2:").arg(columns - 1).arg(0), columns - 1, 0, 0);
    if (rows > 1)
        html += row(tr("Column %1, Row %2:").arg(columns - 1).arg(rows - 1), columns - 1, rows - 1, 0);
    if (states > 1)
        html += row(tr("Column %1, Row %2, State %3:").arg(columns - 1).arg(rows - 1).arg(states - 1), columns - 1,
                    rows - 1, states - 1);
    html += QStringLiteral("</table><br/>");
    // The note is inserted as markup, unlike the labels and names, which are escaped.
    if (!note.isEmpty())
        html += note + QStringLiteral("<br/><br/>");
    html += tr("For a detailed description visit the ") +
            QStringLiteral("<a href=\"%1\">").arg(sequencePatternDocumentation().toHtmlEscaped()) +
            tr("documentation") + QStringLiteral("</a>.");
    if (timedOut)
        *timedOut = hung;
    return html;
}
