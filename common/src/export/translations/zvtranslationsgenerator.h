#pragma once

#include <QStringList>

class QTextStream;

// Collects the texts of a project or skin for translators and writes them as a
// gettext template (POT). The collecting and the file dialogs build on this.
class ZvTranslationsGenerator
{
public:
    virtual ~ZvTranslationsGenerator() = default;

    // The header entry; the source language field only when the code is known.
    void writePotHeader(QTextStream& out, const QString& sourceLanguage) const;
    // One entry per collected text, with one "#." line per context label.
    void writePotFile(QTextStream& out) const;

    // In step: each text once, its context labels joined by "|".
    QStringList entryTexts;
    QStringList entryContexts;
};
