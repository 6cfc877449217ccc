#include "startup/rundivobatch.h"

#include "startup/rundivobatchprogress.h"
#include "startup/rundivocommandline.h"
#include "startup/rundivostartuplog.h"

#include "export/templates/zvtemplateconsent.h"
#include "output/zvobjectexport.h"
#include "progress/zvprogress.h"
#include "project/model/zvobjectproject.h"

#include "commonwidgets/zvmodalseam.h"

#include <QDebug>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace RundivoBatch {

QString terminalText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\n' && code != u'\t') || (code >= 0x7f && code < 0xa0))
            shown += QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

namespace {

// Nobody is there to answer a box: its text goes to standard error and it is declined
// (a message box takes its escape button, any other dialog is rejected).
int answerDialog(QDialog *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        std::fprintf(stderr, "%s\n", qPrintable(terminalText(box->text())));
        if (QAbstractButton *escape = box->escapeButton())
            return box->standardButton(escape);
        return QMessageBox::Ok;
    }
    std::fprintf(stderr, "%s: not shown in a batch run\n", qPrintable(terminalText(dialog->windowTitle())));
    return QDialog::Rejected;
}

// A message as one line of the report: a template's message may span several.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    text.replace(QLatin1Char('\n'), QLatin1String(" / "));
    return terminalText(text);
}

// Generates every HTML5 output of one project file; says what was written on standard
// output and what went wrong on standard error. False after any failure.
bool generateProject(const QString &entry, const QSharedPointer<ZvProgress> &progress)
{
    const auto fail = [&entry](const QString &why) {
        std::fprintf(stderr, "error: %s: %s\n", qPrintable(terminalText(entry)), qPrintable(terminalText(why)));
        return false;
    };
    if (!QFileInfo(entry).isFile())
        return fail(QStringLiteral("no such project file"));

    // The loader's messages say what is wrong with the file.
    auto project = QSharedPointer<ZvObjectProject>::create();
    // The window shows a failing sequence pattern's own error; so does a batch run.
    QString patternError;
    QObject::connect(project.data(), &ZvObjectProject::sequencePatternFailed,
                     [&patternError](const QString &text) { patternError = oneLine(text); });
    const ZvResult<QStringList> loaded = project->load(QFileInfo(entry).absoluteFilePath(), {});
    if (!loaded)
        return fail(loaded.error());
    // As a box would be answered in a batch run (answerDialog).
    for (const QString &warning : *loaded)
        std::fprintf(stderr, "%s\n", qPrintable(terminalText(warning)));
    if (project->isEmpty())
        return fail(patternError.isEmpty() ? QStringLiteral("the project has no images") : patternError);
    // The cells the pattern did name are generated, as in the window.
    if (!patternError.isEmpty())
        std::fprintf(stderr, "warning: %s: %s\n", qPrintable(terminalText(entry)), qPrintable(patternError));

    // Each output is told as it ends, every collected error and warning on its own line.
    bool ok = true;
    const auto report = [&](const ZvObjectExport::Outcome &outcome) {
        for (const QString &warning : outcome.warnings)
            std::fprintf(stderr, "warning: %s: %s: %s\n", qPrintable(terminalText(entry)),
                         qPrintable(terminalText(outcome.mainFile)), qPrintable(oneLine(warning)));
        if (outcome.result) {
            std::fprintf(stdout, "generated: %s\n", qPrintable(terminalText(outcome.mainFile)));
        } else if (outcome.canceled) {
            // Stopped before anything failed; in the words batch runs have always used.
            ok = false;
            fail(QStringLiteral("%1: not generated (code 2)").arg(outcome.mainFile));
        } else {
            // A line for each failure.
            ok = false;
            for (const QString &error : outcome.result.error().split(QLatin1Char('\n')))
                fail(QStringLiteral("%1: %2").arg(outcome.mainFile, error));
        }
        std::fflush(stdout);
        std::fflush(stderr);
    };
    const QList<ZvObjectExport::Outcome> outcomes = ZvObjectExport::exportObjectAll(project, progress, report);
    if (outcomes.isEmpty())
        return fail(QStringLiteral("the project has no HTML5 output"));
    std::fflush(stdout);
    return ok;
}

} // namespace

int run(const RundivoCommandLine &line)
{
    RundivoBatchProgress::installSignalHandlers();
    ZvModalSeam::setHandler(answerDialog);
    // Nobody can agree to a template that came with a project, but the switch.
    ZvTemplateConsent::setTrustAll(line.allowProjectTemplates);
    auto progress = QSharedPointer<RundivoBatchProgress>::create();

    int projects = 0;
    bool failed = false;
    for (const QString &entry : line.files) {
        if (QFileInfo(entry).suffix().toLower() != QLatin1String("rdvx")) {
            // Building a project from a template and images is not something batch runs do.
            std::fprintf(stderr, "not generated: %s is not a project file\n", qPrintable(terminalText(entry)));
            failed = true;
            continue;
        }
        ++projects;
        qCDebug(zvStartupLog).noquote() << "Export All:" << entry;
        const bool ok = generateProject(entry, progress);
        qCDebug(zvStartupLog).noquote() << "Result:" << (ok ? 0 : 1);
        if (!ok)
            failed = true;
        if (progress->canceled()) {
            std::fprintf(stderr, "cancelled\n");
            return 1;
        }
    }
    if (projects == 0)
        return 2;
    return failed ? 1 : 0;
}

} // namespace RundivoBatch
