#pragma once

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelement.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QThreadPool>

#include <functional>
#include <memory>

class RdvConfigObject;
class ZvImage;
class ZvObjectElementMaskPoly;
class ZvObjectImage;
class ZvObjectProcessing;
class ZvTurntableSequence;

// The object project of one window: the grid of input images (column, row,
// state, animation), the hotspot and mask elements and the project file they
// are stored in. Settings are read from and written to the configuration nodes
// when needed; only the grid and the elements are copied out of the document
// on loading and written back on saving. Everything runs on the GUI thread but
// the rendering of thumbnails and export views, which works on copies of the
// settings taken there (ZvObjectProcessing).
class ZvObjectProject : public ZvProject, public ZvOutputProjectData
{
    Q_OBJECT
public:
    // Largest grid a file or an edit may ask for (columns x rows x states x animations).
    static constexpr qint64 maxGridCells = 250000;
    // The images of a grid of these sizes, sizes below 1 counting as 1.
    static qint64 gridCells(qint64 columns, qint64 rows, qint64 states, qint64 animations);

    ZvObjectProject();
    ~ZvObjectProject() override;

    // Grid size and addressing. Sizes below 1 count as 1; false (nothing changed)
    // for a grid beyond maxGridCells.
    bool init(int columns, int rows, int states, int animations);
    int imageIndex(int column, int row, int state, int animation) const;
    QSharedPointer<ZvObjectImage> image(int column, int row, int state, int animation) const;
    QSharedPointer<ZvObjectImage> image(int index) const;
    int imageIndexOf(const QSharedPointer<ZvObjectImage> &image) const;
    int imageIndexOf(const ZvObjectImage *image) const;
    int imageColumnOf(const ZvObjectImage *image) const;
    int imageRowOf(const ZvObjectImage *image) const;
    int imageStateOf(const ZvObjectImage *image) const;
    int imageAnimationOf(const ZvObjectImage *image) const;
    int imageColumnOf(const QSharedPointer<ZvObjectImage> &image) const { return imageColumnOf(image.data()); }
    int imageRowOf(const QSharedPointer<ZvObjectImage> &image) const { return imageRowOf(image.data()); }
    int imageStateOf(const QSharedPointer<ZvObjectImage> &image) const { return imageStateOf(image.data()); }
    int imageAnimationOf(const QSharedPointer<ZvObjectImage> &image) const { return imageAnimationOf(image.data()); }
    bool isEmpty() const override;
    ObjectInputType inputType() const;
    static int decodeQTVRObject() { return 0; }
    static QImage noImage();

    // Grid editing, as the input undo commands do it.
    bool insertImage(QSharedPointer<ZvObjectImage> image, int index, bool pushToNextRow);
    bool insertImage(QSharedPointer<ZvObjectImage> image, QSharedPointer<ZvObjectImage> before, bool pushToNextRow);
    void removeImage(QSharedPointer<ZvObjectImage> image);
    void swapImages(int a, int b);
    void swapImages(QSharedPointer<ZvObjectImage> a, QSharedPointer<ZvObjectImage> b);
    void moveImage(QSharedPointer<ZvObjectImage> target, QSharedPointer<ZvObjectImage> image);
    void checkImages();

    // Selection and current view.
    void setImagesSelected(bool selected);
    QList<QSharedPointer<ZvObjectImage>> selectedImages() const;
    void setCurrentView(int column, int row, int state);
    bool isCurrentImage(const QSharedPointer<ZvObjectImage> &image) const;

    void setActiveObjectElement(QSharedPointer<ZvObjectElement> element);
    void setActiveOutput(QPointer<RdvConfigObjectOutputItem> output, bool activatePanel);
    void setCaptureSequence(ZvTurntableSequence *sequence);
    void emitImagesUpdated();

    // What the output helpers read: language, translations and custom properties.
    QString outputLanguage() const override;
    QString outputTranslationsPath() const override;
    QMap<QString, QVariant> outputTranslationsMap(const QByteArray &key) const override;
    QList<ZvConfigCustomProperty *> outputCustomProperties() const override;
    ZvConfigCustomPropsValues *outputUserdataCustomProps() const override;

    // Project file (ZvObjectProjectFile). A load's value is the warnings for the user; a failed
    // load changes nothing, its error says why in the user's words. The progress is not used.
    ZvResult<QStringList> load(QString fileName, QSharedPointer<ZvProgress> progress,
                               QString reserved = QString()) override;
    // A failed save ("Error opening file '%1'!") leaves name, base path and image names as they were.
    ZvResult<> save(QString fileName, QSharedPointer<ZvProgress> progress) override;
    // Writes the document without touching the file name or the saved state.
    ZvResult<> saveConfigAs(const QString &fileName);
    QString saveConfigToString();
    // Only for text made by saveConfigToString; nothing changes when it does not parse.
    ZvResult<> initFromConfigString(const QString &xml);
    // The document mirrors the grid and the elements.
    void initFromConfig();
    void updateToConfig();
    void readObjectElements();
    void writeObjectElements();
    bool isModified() const override;
    void resetModified() override;

    // Variables, paths and names.
    QString expandVariables(QString text) const override;
    void expandUserdata();
    // The eight user-data texts (title, description, author, date and time, copyright, source,
    // information, comment) as the output shows them, expanded in that order as expandUserdata
    // would store them; the project keeps the texts as written.
    QStringList expandedUserdata() const;
    void setBasePath(QString path) override;
    QString basePath(bool absolute) const override;
    QString projectName(bool withPath) const override;
    static QDir defaultTemplateDirectory();
    QString zvloudId() const override;
    void setZvloudId(QString id, QString accountId) override;
    QString zvloudAccountId() const override;
    void getZvloudProjectData(QJsonObject &data) const override;

    // Image-sequence patterns.
    void setSequenceImageFilenames();
    bool sequencePatternImagesExist(const QString &pattern) const;
    QString buildCapturePattern() const;

    QString getNewElementId(ObjectElementType type) const;

    // Image geometry. Offsets take row, column, state like the transformation lookups.
    QRect getCropConfigRect() const;
    QRect getCropRect(QSharedPointer<ZvImage> image);
    QSize imageSize(bool useCrop);
    // The same without reading a file: (-1, -1) while no thumbnail pass has recorded the first
    // image's size. For the window's thread, which must not decode pictures.
    QSize knownImageSize(bool useCrop) const;
    QRect getImageRect(QSharedPointer<ZvImage> image, int column, int row, int state) const;
    void getCombinedOffsets(int &x, int &y, int row, int column, int state) const;
    void getDewobbleOffset(int &x, int &y, int row, int column, int state) const;
    void getDewobbleRowOffset(int &x, int &y, int row, int column, int state) const;

    // The image pipeline with the current settings (column, row, state).
    ZvObjectProcessing processingSettings() const;
    QSharedPointer<ZvImage> processImage(QSharedPointer<ZvImage> image, QRect rect, float scale, int column, int row,
                                         int state, QPointF origin) const;
    QSharedPointer<ZvImage> processImagePre(QSharedPointer<ZvImage> image, QRect rect, int column, int row,
                                            int state) const;
    QSharedPointer<ZvImage> processImagePost(QSharedPointer<ZvImage> image, QRect rect, float scale, int column,
                                             int row, int state, QPointF origin) const;
    QImage getMaskImage(int column, int row, int state, QSize size, QRect rect, float scale, QPointF origin) const;
    void loadMaskPolygons(QList<QSharedPointer<ZvObjectElementMaskPoly>> *list, int column, int row, int state) const;

    // Thumbnails, rendered on threadPool. loadThumbnails returns at once; its
    // progress steps and its end reach the progress object on this thread.
    void loadThumbnails(QSharedPointer<ZvProgress> progress);
    QSharedPointer<ZvObjectImage> findUpdateThumbnail() const;
    // Drops the thumbnail jobs not begun and waits for those running.
    void stopThumbnailJobs();
    // A strictly increasing time stamp (microseconds since the epoch) for
    // thumbnail requests and renderings.
    static qint64 stamp();

    // Export-size encodings of every view (of those wanted says yes to, when given: the others are
    // neither rendered nor kept); false when cancelled (the key then stays). stored is called on
    // this thread for each view rendered now, in grid order, as soon as its encoding is stored,
    // while later views render.
    bool updateRawCache(int quality, int previewQuality, bool jpeg, QSize size, QSize previewSize,
                        PreviewType previewType, QSharedPointer<ZvProgress> progress,
                        const std::function<bool(const ZvObjectImage &)> &wanted = {},
                        const std::function<void(const QSharedPointer<ZvObjectImage> &)> &stored = {});
    void clearRawCache();
    // The page's preview: the picture the output's player starts on (see outputStartCell and
    // previewRepeatsLastImage), else the first picture of the grid on the disk.
    QImage getPreviewImage(int width, int height, QSharedPointer<ZvProgress> progress) override;
    // The view an output's player starts on: the start view of the control settings, a value
    // outside the grid read as 0.
    void outputStartCell(int &column, int &row, int &state) const;
    // Set by an export for its page step when its output shows the last picture before a gone
    // one in its place: the preview then shows that picture too.
    bool previewRepeatsLastImage = false;
    // Set by an export: the size of its views, whose shape the preview has when it is made from the
    // picture rather than from the start view's encoding. Invalid: the project's picture size.
    QSize previewViewSize;
    // Views rendered by updateRawCache since the project was made.
    int rawCacheRenderCount() const { return rawCacheRenders; }

    QList<QSharedPointer<ZvObjectImage>> images;
    // The same images; the thumbnail pass walks this list.
    QList<QSharedPointer<ZvObjectImage>> thumbnailImages;
    int rows = 1;
    int columns = 1;
    int states = 1;
    int animations = 1;
    QThreadPool *threadPool = nullptr;
    // Stamp of the last refresh request; 0: none.
    qint64 thumbnailRequestTime = 0;
    bool thumbnailPassRunning = false;
    int thumbnailSize = 256;
    int cacheQuality = 0;
    int cachePreviewQuality = 0;
    QSize cacheSize = QSize(0, 0);
    QSize cachePreviewSize = QSize(0, 0);
    PreviewType cachePreviewType = PreviewNone;
    std::unique_ptr<RdvConfigObject> config;
    QSharedPointer<ZvObjectElement> activeElement;
    QPointer<RdvConfigObjectOutputItem> activeOutput;
    ZvTurntableSequence *captureSequence = nullptr; // not owned
    // The folder the next add-images dialog opens in.
    QString lastImageFolder;
    // The image the viewer shows, stored by the viewer before it emits currentImageChanged; null before the first.
    QSharedPointer<ZvImage> currentImage;
    int currentColumn = 0;
    int currentRow = 0;
    int currentState = 0;
    QList<QSharedPointer<ZvObjectElement>> elements;

public slots:
    // Marks every thumbnail stale; the next passes render them again.
    void updateThumbnails();
    // One refresh pass: hands stale images to idle threads of the pool.
    void updateThumbnailsTimer();

signals:
    void objectProjectChanged();
    void projectSettingsChanged();
    void basePathChanged();
    void dimensionsChanged();
    void imagesUpdated();
    void inputModified(bool reload = false);
    void activeObjectElementChanged(QSharedPointer<ZvObjectElement> activeElement);
    void activeObjectElementEdited();
    void activeOutputChanged(QPointer<RdvConfigObjectOutputItem> activeOutput, bool activatePanel);
    void captureActive(bool active);
    void currentImageChanged();
    void currentViewChanged();
    void userdataUpdated();
    void viewingParametersUpdated();
    void outputModified();
    void cropChanged();
    void levelsChanged();
    void sharpenChanged();
    void masksChanged();
    void transformationsChanged();
    void updateImage(bool reload);
    void guidesChanged();
    void outputSkinChanged();
    void translationsFolderCreated(QString path);
    void captureSequenceChanged();
    // The image-sequence pattern gave no name for a cell; text names the pattern, the first
    // failing cell and the reason. Sent once per evaluation of the grid.
    void sequencePatternFailed(QString text);

private:
    // Reads and writes the document and the file name.
    friend class ZvObjectProjectFile;

    QStringList userdataTexts() const;
    static QString replaceUserdataForms(QString text, const QStringList &texts);
    int rawCacheRenders = 0;
};
