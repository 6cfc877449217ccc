#pragma once

#include "system/zvresult.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QString>

#include <memory>

class RdvConfigObject;
class RdvConfigObjectInput;

// Turns the bytes of a project file, or a text the project wrote, into a document and its
// configuration root, refusing what no project file holds before the DOM sees it. Nothing of a
// project changes here: the caller takes the result over only once it is accepted.
class ZvObjectProjectReader
{
    // The project's own texts, with their translations.
    Q_DECLARE_TR_FUNCTIONS(ZvObjectProject)

public:
    // Larger project files are refused before they are read.
    static constexpr qint64 maxFileSize = 256 * 1024 * 1024;
    // Far beyond what project files use (a few per element): more are refused
    // before parsing, whose checks of an element's attributes grow with their square.
    static constexpr int maxAttributesPerElement = 256;
    static constexpr qint64 maxAttributes = 1000000;

    struct Document
    {
        QDomDocument document;
        // Built over the document's project element.
        std::unique_ptr<RdvConfigObject> config;
    };

    // A project file; the error is the text for the user (the parser's with its place, or why the
    // grid cannot be).
    static ZvResult<Document> readFile(const QString &fileName);
    // A text made by the project itself: parsed with the same limits, the grid not checked.
    static ZvResult<Document> readText(const QString &xml);

private:
    static ZvResult<> checkGrid(const RdvConfigObjectInput &input);
    // The grid sizes of a project file's input below 1, as the file gives them with their lines;
    // empty when there is none.
    static QString gridSizesBelowOne(const RdvConfigObjectInput &input);
};
