#ifndef ZVOBJECTPROJECT_H
#define ZVOBJECTPROJECT_H

#include "app/core/zvproject.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelement.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QThreadPool>

#include <memory>

class RdvConfigObject;
class ZvObjectImage;
class ZvTurntableSequence;

// The object project of one window: the grid of input images (column, row,
// state, animation), the hotspot and mask elements and the project file they
// are stored in. Settings are read from and written to the configuration nodes
// when needed; only the grid and the elements are copied out of the document
// on loading and written back on saving. Everything runs on the GUI thread.
class ZvObjectProject : public ZvProject
{
    Q_OBJECT
public:
    // Largest grid a file or an edit may ask for (columns x rows x states x animations).
    static constexpr qint64 maxGridCells = 250000;
    // Larger project files are refused before they are read.
    static constexpr qint64 maxFileSize = 256 * 1024 * 1024;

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

    // Project file. load: 0, -1 (cannot be opened), -2 (not a readable project),
    // -3 (grid too large); a failed load changes nothing.
    int load(QString fileName, QSharedPointer<ZvProgress> progress, QString reserved = QString()) override;
    int save(QString fileName, QSharedPointer<ZvProgress> progress) override;
    // Writes the document without touching the file name or the saved state.
    int saveConfigAs(const QString &fileName);
    QString saveConfigToString();
    // Only for text made by saveConfigToString; false (nothing changed) when it does not parse.
    bool initFromConfigString(const QString &xml);
    void initFromConfig();
    void updateToConfig();
    void readObjectElements();
    void writeObjectElements();
    bool isModified() const override;
    void resetModified() override;

    // Variables, paths and names.
    QString expandVariables(QString text) const override;
    void expandUserdata();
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

    // The application's version ("4.0beta" when none is set) and its major number.
    static QString applicationVersion();

    QList<QSharedPointer<ZvObjectImage>> images;
    // The same images; the thumbnail pass walks this list.
    QList<QSharedPointer<ZvObjectImage>> thumbnailImages;
    int rows = 1;
    int columns = 1;
    int states = 1;
    int animations = 1;
    QThreadPool *threadPool = nullptr;
    QDateTime thumbnailRequestTime;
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
    int currentColumn = 0;
    int currentRow = 0;
    int currentState = 0;
    QList<QSharedPointer<ZvObjectElement>> elements;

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

private:
    // The grid size the input section asks for, or -1 with an error text when it is too large.
    static qint64 gridCells(qint64 columns, qint64 rows, qint64 states, qint64 animations);
    void migrateLegacyViewSettings(int fileMajor);
    void warnNewerVersion() const;
};

#endif // ZVOBJECTPROJECT_H
