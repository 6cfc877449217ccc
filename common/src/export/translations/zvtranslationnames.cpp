/*
 * Turns a language code into its title, preferring the language's own name and falling back to
 * QLocale's English names.
 */
#include "export/translations/zvtranslationnames.h"

#include <QLocale>

QString ZvTranslationNames::fromCode(const QString &code)
{
    const QLocale locale(code);
    QString name = locale.nativeLanguageName();
    // QLocale would call plain "en" American English.
    if (code == QLatin1String("en"))
        name = QStringLiteral("English");
    if (name.isEmpty()) {
        const QString language = QLocale::languageToString(locale.language());
        name = code.contains(QLatin1Char('-'))
                   ? QStringLiteral("%1/%2").arg(language, QLocale::countryToString(locale.country()))
                   : language;
    }
    return name;
}
