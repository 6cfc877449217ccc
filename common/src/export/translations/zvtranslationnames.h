#pragma once

#include <QLatin1String>
#include <QString>

// The titles of a project's translations, shared by the translations table and the project
// settings' undo step.
namespace ZvTranslationNames {

// Key of the project's own language in the stored translation maps, the same in every interface
// language (a translated key would be lost on a switch).
inline constexpr QLatin1String projectRowId{ "Project" };

// The title of a language code: its own name for itself, "English" for "en".
QString fromCode(const QString &code);

} // namespace ZvTranslationNames
