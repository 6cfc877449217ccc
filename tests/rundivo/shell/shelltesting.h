#pragma once

#include "support/windowtesting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

// What a run of the program gets: its home, data, config, cache and runtime folders inside
// home, and the offscreen platform.
inline QProcessEnvironment privateHomeEnvironment(const QString &home)
{
    const QDir dir(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// A project of the given number of small sample views (images/ beside it), written as the
// project file format has it; empty text when the generator failed.
inline QString writeImageProject(const QString &path, int columns = 2)
{
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder + QStringLiteral("/images"));
    QProcess gen;
    gen.start(QStringLiteral(RUNDIVO_SAMPLEGEN),
              { QStringLiteral("--size"), QStringLiteral("96x72"), QStringLiteral("--columns"),
                QString::number(columns), QStringLiteral("--rows"), QStringLiteral("1"),
                folder + QStringLiteral("/images") });
    if (!gen.waitForFinished(60000) || gen.exitCode() != 0)
        return QString();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><input><images>");
    for (int c = 0; c < columns; ++c)
        xml += QStringLiteral("<image><filename>images/sample_0_%1.jpg</filename><orderid>%2,0,0,0</orderid></image>")
                   .arg(c, 2, 10, QLatin1Char('0'))
                   .arg(c);
    xml += QStringLiteral("</images><columns>%1</columns><rows>1</rows><states>1</states><animations>1</animations>"
                          "</input></object></rundivoconfig>\n")
               .arg(columns);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(xml.toUtf8());
    return path;
}
