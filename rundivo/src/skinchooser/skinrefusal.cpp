#include "skinchooser/skinrefusal.h"

#include "media/zip/zipfile.h"
#include "skin/skinxmlguard.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ZvOutputSkinWidget", text);
}

} // namespace

QString skinRefusal(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (!QFileInfo(path).isFile())
        return tr("The skin file does not exist.");
    ZipFile archive;
    if (archive.load(path) != 0)
        return tr("The skin file cannot be read.");
    if (archive.findFile(QStringLiteral("skin.xml")) < 0) {
        return archive.entryCount() == 0
                   ? tr("This is not a skin: the file is no ZIP archive, or none of its members can be read.")
                   : tr("This is not a skin: the archive holds no readable skin.xml.");
    }
    // The same checks the skin reader makes, for their message and place.
    QString text = QString::fromUtf8(archive.getFileData(QStringLiteral("skin.xml")));
    text.remove(QChar(0));
    QString error;
    int line = 0;
    int column = 0;
    QDomDocument document;
    if (!SkinXmlGuard::check(text, &error, &line, &column) || !document.setContent(text, &error, &line, &column))
        return tr("The skin's skin.xml cannot be read: %1 (line %2, column %3).").arg(error).arg(line).arg(column);
    return {};
}
