#include "export/translations/zvtranslationsgenerator.h"

#include <QTextStream>

#include "export/translations/zvpofile.h"

// Lines end with "\n" on every platform; the stream must be opened without text mode.
void ZvTranslationsGenerator::writePotHeader(QTextStream& out, const QString& sourceLanguage) const
{
    out << "#, fuzzy\n";
    out << "msgid \"\"\n";
    out << "msgstr \"\"\n";
    // Without a charset gettext tools read the template as ASCII.
    out << "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    if (!sourceLanguage.isEmpty())
        out << "\"X-Source-Language: " << QString::fromUtf8(escapePo(sourceLanguage)) << "\"\n";
    out << "\n";
}

void ZvTranslationsGenerator::writePotFile(QTextStream& out) const
{
    for (qsizetype i = 0; i < entryTexts.size(); ++i) {
        const QString& text = entryTexts.at(i);
        if (text.isEmpty())
            continue;
        const QString context = entryContexts.value(i);
        for (const QString& label : context.split(QLatin1Char('|'))) {
            // A label with a line break would end the comment line early.
            QString flat = label;
            flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            out << "#. " << flat << "\n";
        }
        out << "msgid \"" << QString::fromUtf8(escapePo(text)) << "\"\n";
        out << "msgstr \"\"\n";
        out << "\n";
    }
}
