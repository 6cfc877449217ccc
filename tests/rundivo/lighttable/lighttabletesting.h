#pragma once

// A window's controller on a project of a given grid, with file names and thumbnails in every
// filled cell, for driving the light table as a user does.

#include "support/undotesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "lighttable/dockwidgetlighttable.h"
#include "lighttable/imagesthumbnailscrollarea.h"
#include "lighttable/imagesthumbnailview.h"
#include "lighttable/imagesthumbnailviewport.h"

#include <QApplication>
#include <QImage>
#include <QUndoStack>

class LightTableFixture
{
public:
    // columns x rows x states; the first `filled` cells (all when negative) hold img000.jpg, ...
    LightTableFixture(int columns, int rows, int states, int filled = -1,
                      const QString &type = QStringLiteral("images"))
        : controller(QSharedPointer<ZvObjectProjectController>::create())
    {
        project = controller->project();
        const QString xml = QString::fromUtf8(projectXml(
            QStringLiteral("<input><columns>%1</columns><rows>%2</rows><states>%3</states><animations>1</animations>"
                           "<type>%4</type></input><basepath>%5</basepath>")
                .arg(columns)
                .arg(rows)
                .arg(states)
                .arg(type, dir.path())));
        QVERIFY(project->initFromConfigString(xml));
        const int n = filled < 0 ? int(project->images.size()) : filled;
        for (int i = 0; i < n; ++i)
            fill(i, QStringLiteral("img%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        controller->clearUndoStack();
    }

    // Gives the cell a file name and a 256 x 192 thumbnail of its own colour.
    void fill(int index, const QString &name, QSize thumbnailSize = QSize(256, 192))
    {
        const ZvObjectImageSPtr image = project->image(index);
        image->fileName = dir.filePath(name);
        image->imageSize = QSize(4000, 3000);
        QImage picture(thumbnailSize, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((index * 37) % 360, 200, 200));
        image->thumbnail = picture;
    }

    QUndoStack *stack() const { return controller->undoStack(); }
    QString text() const { return undoProjectText(project); }
    QList<int> selectedIndexes() const
    {
        QList<int> indexes;
        for (int i = 0; i < project->images.size(); ++i)
            if (project->images[i]->selected)
                indexes << i;
        return indexes;
    }
    QStringList names() const
    {
        QStringList list;
        for (const ZvObjectImageSPtr &image : project->images)
            list << QFileInfo(image->fileName).fileName();
        return list;
    }

    QTemporaryDir dir;
    QSharedPointer<ZvObjectProjectController> controller;
    ZvObjectProjectSPtr project;
};

// Counts the paint events of a widget and collects the regions they painted.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
    int count = 0;
    QRegion painted;
};
