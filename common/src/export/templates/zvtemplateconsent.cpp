/*
 * Decides whether a page template may run and keeps the user's agreements in the general settings.
 * mayRun passes templates of the application at once, then looks for the file's fingerprint among
 * the stored ones, and asks the handler only when both fail.
 */
#include "export/templates/zvtemplateconsent.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <atomic>

#include "export/templates/htmltemplate.h"
#include "system/zvgeneralsettings.h"

namespace {

const QString agreedKey = QStringLiteral("html/agreedtemplates");

QMutex &handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

ZvTemplateConsent::Handler &handler()
{
    static ZvTemplateConsent::Handler h;
    return h;
}

std::atomic<bool> trustAll{ false };

bool isBelow(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// Names the template's path and content; empty when it cannot be read.
QString fingerprint(const QString &canonical)
{
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(canonical.toUtf8());
    // The zero byte parts path and content, so "/a/b" with content "c" does not hash like "/a/bc"
    // with none. The length is given because a zero byte ends a C string.
    hash.addData(QByteArrayView("\0", 1));
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

void ZvTemplateConsent::setHandler(Handler h)
{
    QMutexLocker lock(&handlerMutex());
    handler() = std::move(h);
}

void ZvTemplateConsent::setTrustAll(bool on) { trustAll = on; }

bool ZvTemplateConsent::comesWithTheApplication(const QString &templatePath)
{
    if (templatePath.startsWith(QLatin1String(":/")))
        return true;
    // Empty for a missing file, which is then below no folder.
    const QString canonical = QFileInfo(templatePath).canonicalFilePath();
    const QString folder = QFileInfo(HtmlTemplate::defaultDirectory(QString()).absolutePath()).canonicalFilePath();
    return isBelow(canonical, folder);
}

bool ZvTemplateConsent::mayRun(const QString &templatePath)
{
    if (trustAll || comesWithTheApplication(templatePath))
        return true;
    const QString canonical = QFileInfo(templatePath).canonicalFilePath();
    const QString print = fingerprint(canonical);
    if (print.isEmpty())
        return false;
    if (zvGeneralSetting(agreedKey).toStringList().contains(print))
        return true;
    Handler ask;
    {
        QMutexLocker lock(&handlerMutex());
        // Copied under the lock and called without it, so a handler that waits for the user does
        // not block setHandler.
        ask = handler();
    }
    if (!ask || !ask(canonical))
        return false;
    // Read again, since the list may have changed while the user was answering.
    QStringList agreed = zvGeneralSetting(agreedKey).toStringList();
    agreed.append(print);
    zvSetGeneralSetting(agreedKey, agreed);
    return true;
}

void ZvTemplateConsent::forgetAll() { zvSetGeneralSetting(agreedKey, QStringList()); }
