#pragma once

#include <QDateTime>
#include <QDomElement>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "export/output/zvxmlcommon.h"
#include "output/zvoutputpaths.h"
#include "system/zvresult.h"

class QDir;
class RdvConfigObjectOutputHtmlCss;
class ImageTiling;
class ZvImage;
class ZvObjectImage;
class ZvObjectProcessing;
class ZvObjectProject;
class ZvProgress;

// Writer of an object project's output: the player window and view sizes, the player
// configuration document with its hotspots, the view images or their tile levels and
// the template values of the page. The HTML5 writer fills the steps that are empty here
// (skin, configuration file, view images, player script, assets).
class ZvXmlVrObject : public ZvXmlCommon
{
public:
    // paths: the item's, as the export resolved them; empty: resolved here.
    ZvXmlVrObject(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputHtmlCss *item,
                  QMap<QString, QVariant> *values, ZvOutputPaths::Resolved paths = {});
    ~ZvXmlVrObject() override;

    QString expandFilename(QString name) override;
    QString expandHtmlFilename(QString name) override;
    void addErrorMsg(QString message) override;
    void addWarningMsg(QString message) override;

    virtual void addFilelist();
    // Fails when an error was collected (one line for each) or the run was cancelled; the
    // errors also go to the progress object once, as one summary.
    virtual ZvResult<> createOutput(QSharedPointer<ZvProgress> progress);
    virtual void addConfiguration(QDomElement root);
    virtual QDomElement addHotspotsXml(QDomElement root);
    virtual QDomElement addUserdataXml(QDomElement root);
    virtual QDomElement addViewXml(QDomElement root);
    virtual QDomElement addAutorotateXml(QDomElement root);
    virtual QDomElement addControlXml(QDomElement root);
    virtual QDomElement addInputXml(QDomElement root);
    virtual void addImages(QSharedPointer<ZvProgress> progress);
    virtual void addSkin(QSharedPointer<ZvProgress> progress);
    virtual void addPlayer();
    virtual void addNormalImages(QSharedPointer<ZvProgress> progress);
    virtual void addTiledImages(QSharedPointer<ZvProgress> progress, bool generateFiles);
    virtual bool externalImages();
    virtual void addAssets();

    // Level sizes, largest first.
    QList<QSize> getTileLevels();
    // The one tile size of the output: a stored size below 30 is 512.
    int tileSize() const;
    // The configuration document as the page gets it: declaration line, indent 2.
    QString documentText() const;
    // The pictures the player asks for first, for the start view, as the configuration names them
    // (relative to its folder): the page may ask for them early. Read from the written document.
    QStringList startImageFiles() const;

    // Window and view sizes (step 3 and 4 of createOutput); fails when the image size is unknown.
    ZvResult<> computeSizes();

    // The processed size of the project's views, (-1, -1) when unknown.
    QSize projectImageSize() const;
    // The rectangle of the output image inside the source of a grid position.
    QRect imageRect(int column, int row, int state) const;

    QStringList errors;
    // What the output lacks without failing (a medium a skin names that is not there).
    QStringList warnings;
    int unreadableViews = 0;
    bool canceled = false;
    int startColumn = -1;
    int startRow = -1;
    int startState = -1;
    int outputWidth = 0;
    int outputHeight = 0;
    int windowWidth = -1;
    int windowHeight = -1;
    QSize imageSize;
    RdvConfigObjectOutputHtmlCss *item = nullptr; // not owned
    ZvOutputPaths::Resolved paths;
    QMap<QString, QVariant> *templateValues = nullptr; // not owned; may be null

protected:
    QSharedPointer<ZvObjectProject> objectProject() const;
    // Records a cancel seen on the progress object.
    bool checkCanceled(const QSharedPointer<ZvProgress> &progress);
    // An error naming the view's file and grid cell; counted for the summary line.
    void addUnreadableView(const QSharedPointer<ZvObjectImage> &image);
    // Whether a file the project names may go with the output: it lies in the project's
    // folders; else a warning naming it.
    bool projectMediaInside(const QString &source);
    // What makes the tiles of a view: the source file (path, size, time), the processing and
    // the tiling settings; empty for a source that is not there.
    QString tileSignature(const QSharedPointer<ZvObjectImage> &image, const ImageTiling &tiler,
                          const QByteArray &processing) const;
    // The same for any view: output holds the settings of how the view is written.
    static QString viewSignature(const QSharedPointer<ZvObjectImage> &image, const QByteArray &processing,
                                 const QString &output);
    // The record of what made each view, beside the configuration file (kept on this machine).
    QString viewRecordPath() const;
    // What the processing does to the view of a grid cell: an edit of another cell, or one that
    // leaves this cell's pictures as they were, does not change it.
    static QByteArray processingSignature(const ZvObjectProcessing &settings, int column, int row, int state);
    static QJsonObject readTileRecord(const QString &path);
    struct TiledView;
    // Loads, processes and tiles one view (any thread; the progress objects belong to it).
    static void renderTiledView(TiledView &view, const ZvObjectProcessing &settings,
                                QSharedPointer<ZvProgress> levelProgress, QSharedPointer<ZvProgress> tileProgress);
    // The tiles of the view at a grid index and whether they are current; none for an empty cell.
    std::unique_ptr<TiledView> prepareTiledView(const ZvObjectProject &project, int index, const QList<QSize> &levels,
                                                const QString &pattern, const ZvObjectProcessing &settings,
                                                const QDir &recordFolder, const QJsonObject &record,
                                                bool generateFiles);
    // Bytes a view holds against the tile cache while it renders.
    qint64 tiledViewReserve(const TiledView &view, const ZvObjectProcessing &settings) const;
    void writeTileRecord(const QString &path, const QJsonObject &record);
    // Writes bytes through a temporary file: complete or not there, and on the disk unless
    // deferred (the caller then syncs the files with ImageTiling::syncTiles before anything
    // names them).
    ZvResult<> writeOutputFile(const QString &path, const QByteArray &bytes, bool deferSync = false);
};
