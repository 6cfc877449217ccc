#pragma once

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "output/zvhtmlobject.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"

// The colour of the view at (column, row, state): tests read the position back from it.
inline QColor viewColor(int column, int row, int state)
{
    return QColor(40 + column * 20 % 200, 60 + row * 60 % 180, 80 + state * 120 % 160);
}

// Colours within a JPEG's rounding of each other.
inline bool nearColor(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 6 && qAbs(a.green() - b.green()) < 6 && qAbs(a.blue() - b.blue()) < 6;
}

// A progress object that remembers what it was told.
class RecordingProgress : public ZvProgress
{
public:
    void setMaximum(int maximum) override
    {
        maxima << maximum;
        ZvProgress::setMaximum(maximum);
    }
    void setLabel(const QString &label) override
    {
        labels << label;
        ZvProgress::setLabel(label);
    }
    void reportError(const QString &error) override
    {
        reported << error;
        ZvProgress::reportError(error);
    }
    // Cancels once step() was called this many times.
    int cancelAfterSteps = -1;
    void step() override
    {
        ZvProgress::step();
        if (--cancelAfterSteps == 0)
            setCanceled(true);
    }
    QList<int> maxima;
    QStringList labels;
    QStringList reported;
};

// A project of synthetic views in a temporary folder, with one HTML5 output whose
// configuration file is "out/object.xml" and whose page is "out/index.html".
class OutputFixture
{
public:
    struct Grid
    {
        int columns = 1;
        int rows = 1;
        int states = 1;
        QSize size = QSize(160, 120);
        bool jpeg = false;
    };

    // objectChildren: more children of "object"; outputChildren: more children of "htmlcss".
    bool make(const Grid &grid, const QString &objectChildren = QString(), const QString &outputChildren = QString())
    {
        this->grid = grid;
        QString images;
        for (int s = 0; s < grid.states; ++s) {
            for (int r = 0; r < grid.rows; ++r) {
                for (int c = 0; c < grid.columns; ++c) {
                    const QString name = sourceName(c, r, s);
                    QImage image(grid.size, QImage::Format_RGB32);
                    image.fill(viewColor(c, r, s));
                    if (!image.save(dir.filePath(name), nullptr, 95))
                        return false;
                    images += QStringLiteral("<image><orderid>%1,%2,%3,0</orderid><filename>%4</filename></image>")
                                  .arg(c)
                                  .arg(r)
                                  .arg(s)
                                  .arg(name);
                }
            }
        }
        const QString xml =
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><basepath>%1</basepath>"
                "<input><images>%2</images><columns>%3</columns><rows>%4</rows><states>%5</states></input>%6"
                "<output><htmlcss><filename>out/object.xml</filename><html><filename>out/index.html</filename></html>"
                "%7</htmlcss></output></object></rundivoconfig>\n")
                .arg(dir.path(), images)
                .arg(grid.columns)
                .arg(grid.rows)
                .arg(grid.states)
                .arg(objectChildren, outputChildren);
        project.reset(new ZvObjectProject);
        if (!project->initFromConfigString(xml))
            return false;
        item = qobject_cast<RdvConfigObjectOutputHtmlCss *>(project->config->output->items.value(0));
        return item != nullptr;
    }

    // One run of the HTML5 writer; its errors are kept in errors.
    ZvResult<> write(QMap<QString, QVariant> *values = nullptr, QSharedPointer<ZvProgress> progress = {})
    {
        ZvHtmlObject writer(project, item, values);
        const ZvResult<> result = writer.createOutput(progress);
        errors = writer.errors;
        return result;
    }

    QString sourceName(int column, int row, int state) const
    {
        return QStringLiteral("src_%1_%2_%3.%4").arg(column).arg(row).arg(state).arg(grid.jpeg ? "jpg" : "png");
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString out(const QString &name) const { return dir.filePath(QStringLiteral("out/") + name); }

    // Modification times of every file below out/, by relative name.
    QMap<QString, QDateTime> outputTimes() const
    {
        QMap<QString, QDateTime> times;
        QDirIterator it(dir.filePath("out"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            times.insert(QDir(dir.filePath("out")).relativeFilePath(info.absoluteFilePath()),
                         info.fileTime(QFileDevice::FileModificationTime));
        }
        return times;
    }

    QTemporaryDir dir;
    Grid grid;
    QSharedPointer<ZvObjectProject> project;
    RdvConfigObjectOutputHtmlCss *item = nullptr;
    QStringList errors;
};

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True when xmllint accepts the file.
inline bool xmllintAccepts(const QString &path)
{
    QProcess lint;
    lint.start(QStandardPaths::findExecutable(QStringLiteral("xmllint")), { QStringLiteral("--noout"), path });
    return lint.waitForFinished(10000) && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// The document canonicalised by xmllint: attribute order and white space between
// elements no longer matter when two documents are compared.
inline QByteArray canonicalXml(const QByteArray &xml)
{
    QProcess lint;
    lint.start(QStandardPaths::findExecutable(QStringLiteral("xmllint")),
               { QStringLiteral("--noblanks"), QStringLiteral("--c14n"), QStringLiteral("-") });
    lint.write(xml);
    lint.closeWriteChannel();
    lint.waitForFinished(10000);
    return lint.readAllStandardOutput();
}
