#pragma once

#include "media/zip/zipfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <utility>

// "info.xml" text around element records.
inline QByteArray componentInfoXml(const QString &children)
{
    return QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo>%1</componentinfo>\n")
        .arg(children)
        .toUtf8();
}

// A small picture with something drawn on it.
inline QImage componentTestPicture(int width = 40, int height = 30, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(2, 2, width - 4, height - 4, color);
    return image;
}

inline QByteArray componentTestPng(int width = 40, int height = 30)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    componentTestPicture(width, height).save(&buffer, "PNG");
    return bytes;
}

// Writes a package with these members, in this order, through our own writer.
inline void writeComponentTestMembers(const QString &path, const QList<std::pair<QString, QByteArray>> &members)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ZipFile zip;
    for (const auto &m : members)
        zip.addFile(m.second, m.first);
    QCOMPARE(zip.save(path), 0);
}

// A package with a title, a preview and a small skin.
inline void writeComponentTestPackage(const QString &path, const QString &title, const QString &moreInfo = QString())
{
    writeComponentTestMembers(
        path, { { QStringLiteral("component.xml"), QByteArrayLiteral("<skin><elements/></skin>") },
                { QStringLiteral("preview.png"), componentTestPng() },
                { QStringLiteral("info.xml"),
                  componentInfoXml(QStringLiteral("<title>%1</title><version>3</version>%2").arg(title, moreInfo)) } });
}

// Runs python3 with a script; its output on failure.
inline bool runPython(const QString &script, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
            QStringList{ QStringLiteral("-c"), script } + args);
    if (!p.waitForFinished(120000))
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
