#ifndef TRANSLATIONSTABLE_H
#define TRANSLATIONSTABLE_H

#include <QLatin1String>
#include <QString>

// The translations of a project, one row per language.
class TranslationsTable
{
public:
    // Key of the project's own language in the stored translation maps, the same
    // in every interface language (a translated key would be lost on a switch).
    static constexpr QLatin1String projectRowId{"Project"};

    // The title of a language code: its own name for itself, "English" for "en".
    static QString getTranslationNameFromCode(const QString &code);
};

#endif // TRANSLATIONSTABLE_H
