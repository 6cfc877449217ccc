/*
 * Keeps each template as one XML file in a single folder; apart from names(), every method that
 * touches a file gets its location from path(). Nothing is cached, so each call sees the disk as
 * it is. Nodes are deep-copied on the way in and out, so neither save() nor load() ties a caller's
 * tree to the document of the file. validName() is a separate test that no method here calls.
 */
#include "output/zvoutputtemplates.h"

#include "system/zvcheckedfile.h"
#include "text/zvxmlattributeorder.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <QRegularExpression>

namespace {

QString trTemplates(const char *text) { return QCoreApplication::translate("ZvOutputTemplates", text); }

} // namespace

ZvOutputTemplates::ZvOutputTemplates(QDir folder)
    : m_folder(std::move(folder))
{
}

QStringList ZvOutputTemplates::names() const
{
    // A copy, because setting the filter and sorting changes a QDir and this method is const.
    QDir folder = m_folder;
    folder.setNameFilters({ QStringLiteral("*.zvt") });
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    // Only the last suffix is cut: "a.b.zvt" gives "a.b", which path() maps back to the same file.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        names << entry.completeBaseName();
    return names;
}

QString ZvOutputTemplates::path(const QString &name) const { return m_folder.filePath(name + QStringLiteral(".zvt")); }

bool ZvOutputTemplates::contains(const QString &name) const { return QFileInfo::exists(path(name)); }

bool ZvOutputTemplates::validName(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
    return valid.match(name).hasMatch();
}

ZvResult<> ZvOutputTemplates::save(const QString &name, const QDomNode &settings, bool replacing) const
{
    QDomDocument document;
    document.appendChild(document.importNode(settings, true));
    const QString failed =
        replacing ? trTemplates("Error opening template file!") : trTemplates("Error creating template file!");
    // Written beside the old file and renamed on success, so a failed write keeps the old one.
    if (const ZvResult<> written =
            ZvCheckedFile::writeFile(path(name), zvSortXmlAttributes(document.toString(1)).toUtf8());
        !written)
        return ZvError(failed + QLatin1Char('\n') + written.error());
    return {};
}

ZvResult<> ZvOutputTemplates::remove(const QString &name) const
{
    // QFile::remove also answers false when the file does not exist, so removing an unknown name
    // is an error.
    if (!QFile::remove(path(name)))
        return ZvError(trTemplates("Error deleting template file!"));
    return {};
}

ZvResult<QDomElement> ZvOutputTemplates::load(const QString &name, QDomDocument &document) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return ZvError(trTemplates("Error opening template file!"));
    // Parsed apart, so a failure leaves the caller's document untouched.
    QDomDocument read;
    if (!read.setContent(&file))
        return ZvError(trTemplates("Error reading template file!"));
    // The document element, so a declaration or a comment before it does not hide it.
    const QDomElement root = read.documentElement();
    if (root.tagName() != QLatin1String("htmlcss"))
        return ZvError(trTemplates("Error reading template file!"));
    // The copy belongs to document but has no parent yet; the caller inserts it.
    return document.importNode(root, true).toElement();
}
