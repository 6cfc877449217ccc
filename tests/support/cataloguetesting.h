#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QtTest>

// Catalogues for language tests, made with lrelease (the test target defines ZV_LRELEASE).
struct CatalogueEntry
{
    QString context;
    QString source;
    QString translation;
};

// Makes folder/<name>.qm with lrelease from a translation source written here.
inline void makeCatalogue(const QString &folder, const QString &name, const QString &language,
                          const QList<CatalogueEntry> &entries)
{
    QDir().mkpath(folder);
    QString ts =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"%1\">\n")
            .arg(language);
    for (const CatalogueEntry &entry : entries) {
        ts += QStringLiteral("<context><name>%1</name><message><source>%2</source><translation>%3</translation></"
                             "message></context>\n")
                  .arg(entry.context.toHtmlEscaped(), entry.source.toHtmlEscaped(), entry.translation.toHtmlEscaped());
    }
    ts += QStringLiteral("</TS>\n");
    const QString tsPath = folder + QLatin1Char('/') + name + QStringLiteral(".ts");
    QFile file(tsPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ts.toUtf8());
    file.close();
    QProcess lrelease;
    lrelease.start(QStringLiteral(ZV_LRELEASE), { QStringLiteral("-silent"), tsPath, QStringLiteral("-qm"),
                                                  folder + QLatin1Char('/') + name + QStringLiteral(".qm") });
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);
    QFile::remove(tsPath);
}
