#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include "system/zvresult.h"

class QTextStream;
class SkinModel2;
class ZvProject;

// Collects the texts of a project or skin for translators and writes them as a
// gettext template (POT). Made on the spot for one run and then destroyed; the
// project run lives in the object project's output library.
class ZvTranslationsGenerator : public QObject
{
    Q_OBJECT
public:
    ZvTranslationsGenerator() = default;

    // The skin's template "<base name>_translations/<base name>.pot" beside the skin file.
    void generateSkinTranslations(QSharedPointer<SkinModel2> skin);

    // Adds text under the context label; a text met before gains the label.
    void writePotEntry(const QString &context, QString text);
    // Numbers the "$(name)" placeholders "%1", "%2" ... in order of first occurrence;
    // true when nothing but "%1" is left.
    static bool potEntryReplacePlaceholders(QString &text);
    // The modal dialog after a template was written, with links to the file and help.
    void showSuccessDialog(const QString &path);

    // The header entry; the source language field only when the code is known.
    void writePotHeader(QTextStream &out, const QString &sourceLanguage) const;
    // One entry per collected text, with one "#." line per context label.
    void writePotFile(QTextStream &out) const;

    QSharedPointer<ZvProject> project;
    // In step: each text once, its context labels joined by "|".
    QStringList entryTexts;
    QStringList entryContexts;
    bool translateHotspotMedia = false;

public slots:
    // http(s) addresses open in the browser, file URLs and paths are revealed,
    // "page|section" opens the help.
    void openTranslationsLinks(QString link);

protected:
    // A box without parent, title "Warning" or "Information", through the modal seam.
    static void showMessage(bool warning, const QString &text);
    // Writes the header and the collected entries to path through a temporary file renamed
    // on success, so a failed write keeps the former template.
    ZvResult<> writeTemplate(const QString &path, const QString &sourceLanguage) const;
    // The end of a run: the template written, then the success dialog, the notice that
    // there was nothing to translate or the write error.
    void finishRun(const QString &path, const QString &sourceLanguage, const QString &writeError,
                   const QString &noTexts);
};
