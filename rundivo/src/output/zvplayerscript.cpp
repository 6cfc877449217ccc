#include "output/zvplayerscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "system/zvcheckedfile.h"

static void initPlayerResource()
{
    // The resource lives in a static library: register it before the first read.
    Q_INIT_RESOURCE(rundivo_player);
}

namespace {

QString framed(const QString &text)
{
    return QStringLiteral("// ") + text.leftJustified(64, QLatin1Char(' ')) + QStringLiteral(" //");
}

} // namespace

QString ZvPlayerScript::defaultSource() { return QStringLiteral(":/resources/rundivo_player_gc.js"); }

QStringList ZvPlayerScript::banner(const Info &info)
{
    const QString rule(70, QLatin1Char('/'));
    const QString year = info.buildDate.right(4);
    return {
        rule,
        framed(QStringLiteral("%1/%2 Object Player").arg(info.appNameVersion, info.revision)),
        framed(QStringLiteral("(c) %1 Zevrin Software. All rights reserved.").arg(year)),
        rule,
        QString(),
        QString(),
    };
}

QStringList ZvPlayerScript::scriptLines(const QString &sourceText, const Info &info)
{
    const QString versionText = info.version + QLatin1Char('/') + info.revision;
    QStringList out;
    for (QString line : sourceText.split(QLatin1Char('\n'))) {
        line.replace(QLatin1String("Rundivo-version-###"), versionText);
        if (info.hideAboutBox)
            line.replace(QLatin1String("<<L>>"), QLatin1String("<<U>>"));
        if (line.startsWith(QLatin1String("//")))
            continue;
        out.append(line);
    }
    return out;
}

ZvResult<> ZvPlayerScript::write(const QString &source, const QString &target, const Info &info)
{
    initPlayerResource();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return ZvError(QCoreApplication::translate("Export", "Can not read from file '%1'").arg(source));
    const QString text = QString::fromUtf8(in.readAll());

    // The banner's last empty line leaves one blank line before the script.
    const QString body = banner(info).join(QLatin1Char('\n')) + scriptLines(text, info).join(QLatin1Char('\n'));

    QDir().mkpath(QFileInfo(target).absolutePath());
    // A half-written player would break the output: replace the file only when all of it is written.
    return ZvCheckedFile::writeFile(target, body.toUtf8());
}
