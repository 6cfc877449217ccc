/*
 * Checks and parses project XML in stages, from cheap to costly. A byte scan limits the
 * attributes, a streaming pass limits the nesting and finds syntax errors, and then the DOM is
 * built with the config over it. For files, the size is checked first and the image grid last. The
 * first stage to fail ends the work with an error text, and the caller receives no document.
 */
#include "project/file/zvobjectprojectreader.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/model/zvobjectproject.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <utility>

namespace {

// An element at depth 256 is still accepted; the 257th open level is refused.
constexpr int maxXmlDepth = 256;

// The project's own element: the first element inside the root. Text or a comment before it
// would otherwise stand in for the project, and nodes built over it write nowhere.
QDomElement objectElement(QDomDocument &document)
{
    QDomElement root = document.documentElement();
    QDomElement object = root.firstChildElement();
    // A root without child elements gets an empty "object" appended, so the config has a node
    // inside the document to write to.
    if (object.isNull())
        object = root.appendChild(document.createElement(QStringLiteral("object"))).toElement();
    return object;
}

// Counts the attributes of every start tag, on the bytes, before any XML reader
// sees them: the readers check an element's attributes against each other, in
// time that grows with the square of their number. Comments, CDATA sections,
// processing instructions and declarations are stepped over.
bool checkAttributes(const QByteArray &data, QString *error, int *line, int *column)
{
    const char *p = data.constData();
    const qsizetype size = data.size();
    qint64 total = 0;
    int lineNumber = 1;
    qsizetype lineStart = 0;
    // Returns the index just after the end mark, counting the newlines passed on the way so that
    // later positions stay right. When the mark is missing it returns the end of the data; the
    // scan then finishes without an error, and the XML reader reports the broken syntax.
    const auto skipTo = [&](qsizetype from, const char *end) {
        const qsizetype at = data.indexOf(end, from);
        const qsizetype stop = at < 0 ? size : at + qsizetype(qstrlen(end));
        for (qsizetype k = from; k < stop; ++k) {
            if (p[k] == '\n') {
                ++lineNumber;
                lineStart = k + 1;
            }
        }
        return stop;
    };
    qsizetype i = 0;
    while (i < size) {
        if (p[i] == '\n') {
            ++lineNumber;
            lineStart = i + 1;
        }
        if (p[i] != '<') {
            ++i;
            continue;
        }
        const char next = i + 1 < size ? p[i + 1] : '\0';
        // The longer openings are tested before the general "<!" case, since a comment or CDATA
        // section may contain ">" and would otherwise end too early.
        if (data.mid(i, 4) == "<!--") {
            i = skipTo(i + 4, "-->");
        } else if (data.mid(i, 9) == "<![CDATA[") {
            i = skipTo(i + 9, "]]>");
        } else if (next == '?') {
            i = skipTo(i + 2, "?>");
        } else if (next == '!' || next == '/') {
            i = skipTo(i + 2, ">");
        } else {
            // Remembers where the tag begins, because the scan moves the line counter on through a
            // tag that spans several lines. The column counts bytes from 1.
            const int tagLine = lineNumber;
            const int tagColumn = int(i - lineStart) + 1;
            int attributes = 0;
            char quote = 0;
            qsizetype k = i + 1;
            for (; k < size; ++k) {
                const char c = p[k];
                if (c == '\n') {
                    ++lineNumber;
                    lineStart = k + 1;
                }
                // Inside quotes, "=" and ">" are plain text. In <a b="x=y" c='>'> the count is 2,
                // and the tag ends at the last ">".
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    ++attributes;
                } else if (c == '>') {
                    break;
                }
            }
            // The total runs over the whole file, so many elements that each stay within their own
            // limit can still be refused together.
            total += attributes;
            if (attributes > ZvObjectProjectReader::maxAttributesPerElement ||
                total > ZvObjectProjectReader::maxAttributes) {
                *error = attributes > ZvObjectProjectReader::maxAttributesPerElement
                             ? QCoreApplication::translate("ZvObjectProject", "An element has more than %1 attributes.")
                                   .arg(ZvObjectProjectReader::maxAttributesPerElement)
                             : QCoreApplication::translate("ZvObjectProject", "The file has more than %1 attributes.")
                                   .arg(ZvObjectProjectReader::maxAttributes);
                *line = tagLine;
                *column = tagColumn;
                return false;
            }
            // Continues after the ">". For a tag that never closes, k equals size and the outer
            // loop ends.
            i = k + 1;
        }
    }
    return true;
}

// A streaming pass before the document is built: deeply nested XML is refused
// (the DOM is recursive), so are elements with more attributes than any
// project has, and the reader's limits apply to entity expansion.
bool checkXml(const QByteArray &data, QString *error, int *line, int *column)
{
    // Must come before the stream reader is created, as that reader already compares attributes
    // with each other.
    if (!checkAttributes(data, error, line, column))
        return false;
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > maxXmlDepth) {
            *error = QCoreApplication::translate("ZvObjectProject", "The elements are nested too deeply.");
            *line = int(reader.lineNumber());
            *column = int(reader.columnNumber());
            return false;
        }
        // Depth is the number of elements open at this moment, so siblings do not add up.
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (!reader.hasError())
        return true;
    *error = reader.errorString();
    *line = int(reader.lineNumber());
    *column = int(reader.columnNumber());
    return false;
}

} // namespace

ZvResult<ZvObjectProjectReader::Document> ZvObjectProjectReader::readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ZvError(tr("File can't be opened!"));
    // Tested before readAll, so an oversized file is never brought into memory.
    if (file.size() > maxFileSize)
        return ZvError(tr("The project file is too large (%1 bytes).").arg(file.size()));
    const QByteArray data = file.readAll();
    file.close();

    QString error;
    int line = 0;
    int column = 0;
    Document read;
    // The short circuit keeps setContent from seeing data that checkXml refused; both fill the
    // same error, line and column.
    if (!checkXml(data, &error, &line, &column) || !read.document.setContent(data, &error, &line, &column))
        return ZvError(tr("Error: %1\nLine %2, Column %3").arg(error).arg(line).arg(column));
    read.config = std::make_unique<RdvConfigObject>(objectElement(read.document));
    // The grid limits are not applied to QTVR input.
    if (read.config->input->inputType() != InputTypeQtvr) {
        if (const ZvResult<> grid = checkGrid(*read.config->input); !grid)
            return ZvError(grid.error());
    }
    return read;
}

// The text is checked as UTF-8 bytes but parsed from the string itself. Neither the file size
// limit nor the grid check applies here.
ZvResult<ZvObjectProjectReader::Document> ZvObjectProjectReader::readText(const QString &xml)
{
    QString error;
    int line = 0;
    int column = 0;
    Document read;
    if (!checkXml(xml.toUtf8(), &error, &line, &column) || !read.document.setContent(xml, &error, &line, &column))
        return ZvError(tr("Error: %1\nLine %2, Column %3").arg(error).arg(line).arg(column));
    read.config = std::make_unique<RdvConfigObject>(objectElement(read.document));
    return read;
}

ZvResult<> ZvObjectProjectReader::checkGrid(const RdvConfigObjectInput &input)
{
    // A size below 1 would be read as 1, leaving out the pictures listed beyond it.
    const QString wrong = gridSizesBelowOne(input);
    if (!wrong.isEmpty()) {
        return ZvError(tr("The project's image grid needs at least one column, row, state and animation, but the "
                          "file gives %1. Correct the value in the project file.")
                           .arg(wrong));
    }
    // Runs after the check for sizes below 1, so four positive sizes are multiplied; the 64-bit
    // result is compared with the limit.
    const qint64 cells = ZvObjectProject::gridCells(input.columns(), input.rows(), input.states(), input.animations());
    if (cells > ZvObjectProject::maxGridCells) {
        return ZvError(tr("The project's image grid of %1 x %2 x %3 x %4 images exceeds the limit of %5 images.")
                           .arg(input.columns())
                           .arg(input.rows())
                           .arg(input.states())
                           .arg(input.animations())
                           .arg(ZvObjectProject::maxGridCells));
    }
    return {};
}

QString ZvObjectProjectReader::gridSizesBelowOne(const RdvConfigObjectInput &input)
{
    const std::pair<const char *, int> sizes[] = { { "columns", input.columns() },
                                                   { "rows", input.rows() },
                                                   { "states", input.states() },
                                                   { "animations", input.animations() } };
    QStringList wrong;
    for (const auto &[key, value] : sizes) {
        if (value >= 1)
            continue;
        const QDomElement element = input.node.firstChildElement(QLatin1String(key));
        wrong << tr("%1 as \"%2\" (line %3)").arg(QLatin1String(key), element.text()).arg(element.lineNumber());
    }
    return wrong.join(QStringLiteral(", "));
}
