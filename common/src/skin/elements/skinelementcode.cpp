/*
 * Stores script code with its properties and attached files, and picks apart the header comment of
 * such code. Load, save and the copy operations move the element's data and give each element file
 * objects of its own. The static functions work on the text alone: the header is separated first,
 * then a style block or a JSON array is searched inside it. The JSON search relies on the style
 * extraction to get CSS out of its way.
 */
#include "skin/elements/skinelementcode.h"

#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinexternalfile.h"
#include "config/klvconfigskinlocalfile.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/skin.h"

namespace {

const QLatin1String headerStart("/*!");
const QLatin1String styleOpen("<style>");
const QLatin1String styleClose("</style>");

// Splits after "/*!": the header with its nested comments removed (each with the
// character after it) and the script after the header, unchanged. False when unclosed.
bool splitHeader(const QString &code, QString *comment, QString *script)
{
    // Drops the three characters of the opening mark without looking at them, so callers must know
    // that the code starts with it.
    QString work = code.mid(3);
    for (;;) {
        const qsizetype end = work.indexOf(QLatin1String("*/"));
        if (end < 0)
            return false;
        const qsizetype nested = work.indexOf(QLatin1String("/*"));
        if (nested < 0 || nested >= end) {
            *comment = work.left(end);
            *script = work.mid(end + 2);
            return true;
        }
        // This search cannot fail, because end already lies behind nested.
        const qsizetype nestedEnd = work.indexOf(QLatin1String("*/"), nested);
        work.remove(nested, nestedEnd - nested + 3);
    }
}

bool headerComment(const QString &code, QString *comment)
{
    QString script;
    // The prefix test has to come first, because splitHeader does not check the opening mark
    // itself.
    return code.startsWith(headerStart) && splitHeader(code, comment, &script);
}

} // namespace

SkinElementCode::SkinElementCode(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementCode::SkinElementCode(const SkinElementCode &other)
    : SkinElementResizable(other)
    , code(other.code)
    , codeFile(other.codeFile)
    , codeFromFile(other.codeFromFile)
    , codeProps(other.codeProps)
    , codePropsTypes(other.codePropsTypes)
    , codePropsDefaults(other.codePropsDefaults)
{
    // Copying the lists directly would share the file objects through their pointers, and a change
    // in one element would show in the other.
    copyFiles(other);
}

SkinElementCode &SkinElementCode::operator=(const SkinElementCode &other)
{
    // copyFiles empties its own lists before it reads the other's, so without this test
    // self-assignment would lose all files.
    if (this == &other)
        return *this;
    SkinElementResizable::operator=(other);
    code = other.code;
    codeFile = other.codeFile;
    codeFromFile = other.codeFromFile;
    codeProps = other.codeProps;
    codePropsTypes = other.codePropsTypes;
    codePropsDefaults = other.codePropsDefaults;
    copyFiles(other);
    return *this;
}

SkinElementCode::~SkinElementCode() = default;

void SkinElementCode::copyFiles(const SkinElementCode &other)
{
    externalFiles.clear();
    for (const QSharedPointer<SkinExternalFile> &file : other.externalFiles)
        externalFiles.append(QSharedPointer<SkinExternalFile>(new SkinExternalFile(*file)));
    localFiles.clear();
    for (const QSharedPointer<SkinLocalFile> &file : other.localFiles)
        localFiles.append(QSharedPointer<SkinLocalFile>(new SkinLocalFile(*file)));
}

bool SkinElementCode::isPreProccess() const { return id.startsWith(QLatin1String("_pre_")); }

// The id prefix is enough on its own, even with the flag unset.
bool SkinElementCode::notInHTML5() const { return notInHtml5Flag || isPreProccess(); }

void SkinElementCode::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
    record->setElementType(ElementTypeCode);
    record->setCode(code);
    record->setCodeFile(codeFile);
    record->writeValueInteger("codefromfile", codeFromFile ? 1 : 0);
    record->setCodeProps(codeProps);
    record->setCodePropsTypes(codePropsTypes);
    record->setCodePropsDefaults(codePropsDefaults);
    for (const QSharedPointer<SkinExternalFile> &file : qAsConst(externalFiles))
        file->save(record->addExternalFile());
    for (const QSharedPointer<SkinLocalFile> &file : qAsConst(localFiles))
        file->save(record->addLocalFile(), archive);
}

void SkinElementCode::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    // Comes from the record even when codeFromFile is set; the file named by codeFile is not
    // opened here.
    code = record->code();
    codeFile = record->codeFile();
    codeFromFile = record->readValueInteger("codefromfile", 0) != 0;
    codeProps = record->codeProps();
    codePropsTypes = record->codePropsTypes();
    codePropsDefaults = record->codePropsDefaults();
    // Only a file being opened keeps what the reader does not know of the records.
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    const bool keep = owner && owner->keepingUnknown;
    // Cleared so that a repeated load replaces the entries instead of adding to them.
    externalFiles.clear();
    for (KlvConfigSkinExternalFile *node : qAsConst(record->externalFiles)) {
        QSharedPointer<SkinExternalFile> file(new SkinExternalFile());
        file->load(node, keep);
        externalFiles.append(file);
    }
    localFiles.clear();
    for (KlvConfigSkinLocalFile *node : qAsConst(record->localFiles)) {
        QSharedPointer<SkinLocalFile> file(new SkinLocalFile());
        file->load(node, archive, keep);
        localFiles.append(file);
    }
}

SkinElementType SkinElementCode::elementType() const { return ElementTypeCode; }

void SkinElementCode::getStartCommentAndJsCode(const QString &code, QString &comment, QString &script)
{
    QString header;
    QString rest;
    if (!splitHeader(code, &header, &rest))
        return;
    comment = header;
    script = rest;
}

QString SkinElementCode::cssStylesText(const QString &code)
{
    QString comment;
    if (!headerComment(code, &comment))
        return QString();
    const qsizetype open = comment.indexOf(styleOpen);
    if (open < 0)
        return QString();
    const qsizetype close = comment.indexOf(styleClose, open);
    const qsizetype from = open + styleOpen.size();
    // For "x<style>b{}</style>" open is 1, from is 8 and close is 11, which gives "b{}". A block
    // that is never closed runs to the end of the header.
    return close < 0 ? comment.mid(from) : comment.mid(from, close - from);
}

QString SkinElementCode::extractJsonText(const QString &code, const QString &key)
{
    QString comment;
    if (!headerComment(code, &comment))
        return QString();
    // The CSS text is removed first, because brackets or a quoted key inside it could be taken for
    // JSON. The style tags themselves stay.
    if (comment.contains(styleOpen)) {
        const QString style = cssStylesText(code);
        if (!style.isEmpty())
            comment.remove(style);
    }
    // The quotes are part of the search, so a longer name that merely contains the key does not
    // match.
    const qsizetype start = comment.indexOf(QLatin1Char('"') + key + QLatin1Char('"'));
    if (start < 0)
        return QString();
    const qsizetype open = comment.indexOf(QLatin1Char('['), start);
    if (open < 0)
        return QString();
    // Brackets inside JSON strings do not count.
    int depth = 1;
    bool inString = false;
    for (qsizetype i = open + 1; i < comment.size(); ++i) {
        const QChar c = comment.at(i);
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                inString = false;
        } else if (c == QLatin1Char('"')) {
            inString = true;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']') && --depth == 0) {
            // The depth drops only for a closing bracket outside strings. In "k": ["a]", [1]] it
            // goes 1, 2, 1, 0, and the text from the key to the last bracket is returned inside
            // braces.
            return QLatin1Char('{') + comment.mid(start, i + 1 - start) + QLatin1Char('}');
        }
    }
    return QString();
}

QString SkinElementCode::propertiesJsonText(const QString &code)
{
    return extractJsonText(code, QStringLiteral("zvproperties"));
}

QString SkinElementCode::variablesJsonText(const QString &code)
{
    return extractJsonText(code, QStringLiteral("zvvariables"));
}
