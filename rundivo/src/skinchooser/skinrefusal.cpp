/*
 * Goes through the ways a skin file can fail, from a missing file over an unreadable archive to
 * broken XML, and returns the message of the first one met. Each step relies on the one before it
 * having passed.
 */
#include "skinchooser/skinrefusal.h"

#include "media/zip/zipfile.h"
#include "skin/skinxmlguard.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFileInfo>

namespace {

// Uses the widget's translation context, since a free function has no tr() of its own.
QString tr(const char *text) { return QCoreApplication::translate("ZvOutputSkinWidget", text); }

} // namespace

QString skinRefusal(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (!QFileInfo(path).isFile())
        return tr("The skin file does not exist.");
    ZipFile archive;
    if (archive.load(path) != 0)
        return archive.errorString().isEmpty() ? tr("The skin file cannot be read.")
                                               : tr("The skin file cannot be read: %1.").arg(archive.errorString());
    // A negative index means the archive lists no such member.
    if (archive.findFile(QStringLiteral("skin.xml")) < 0) {
        // The reader says why it left skin.xml out: encrypted, ZIP64, an unknown method...
        const QString skipped = archive.skippedReason(QStringLiteral("skin.xml"));
        if (!skipped.isEmpty())
            return tr("This skin's skin.xml cannot be read: %1.").arg(skipped);
        return archive.entryCount() == 0
                   ? tr("This is not a skin: the file is no ZIP archive, or none of its members can be read.")
                   : tr("This is not a skin: the archive holds no readable skin.xml.");
    }
    QString readError;
    QString text = QString::fromUtf8(archive.getFileData(QStringLiteral("skin.xml"), &readError));
    if (!readError.isEmpty())
        return tr("This skin's skin.xml cannot be read: %1.").arg(readError);
    // The same checks the skin reader makes, for their message and place.
    text.remove(QChar(0));
    QString error;
    int line = 0;
    int column = 0;
    QDomDocument document;
    // The parser runs when the guard has passed the text; whichever of them fails fills in the
    // error, line and column shown.
    if (!SkinXmlGuard::check(text, &error, &line, &column) || !document.setContent(text, &error, &line, &column))
        return tr("The skin's skin.xml cannot be read: %1 (line %2, column %3).").arg(error).arg(line).arg(column);
    return {};
}
