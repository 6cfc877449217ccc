#pragma once

#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvobjectconfigmaps.h"

class RdvConfigObjectOutputHotspotStyle;
class RdvConfigObjectOutputMenuLink;
class RdvConfigObjectOutputPlayerHotspotText;

// Base of the three kinds of output item: the player window, preview, control and
// image settings, the hotspot text box and style and the context-menu links.
// imageFormat 1 means JPEG images, any other value PNG.
class RdvConfigObjectOutputPlayer : public RdvConfigObjectOutputItem
{
    Q_OBJECT
    Q_PROPERTY(int windowWidth READ windowWidth WRITE setWindowWidth)
    Q_PROPERTY(int windowHeight READ windowHeight WRITE setWindowHeight)
    Q_PROPERTY(bool keepWindowAspectRatio READ keepWindowAspectRatio WRITE setKeepWindowAspectRatio)
    Q_PROPERTY(int preview READ preview WRITE setPreview)
    Q_PROPERTY(int previewResolution READ previewResolution WRITE setPreviewResolution)
    Q_PROPERTY(int previewQuality READ previewQuality WRITE setPreviewQuality)
    Q_PROPERTY(bool repeatLastImage READ repeatLastImage WRITE setRepeatLastImage)
    Q_PROPERTY(int tileWidth READ tileWidth WRITE setTileWidth)
    Q_PROPERTY(bool tileWidthAuto READ tileWidthAuto WRITE setTileWidthAuto)
    Q_PROPERTY(double zoomDefault READ zoomDefault WRITE setZoomDefault)
    Q_PROPERTY(double zoomMax READ zoomMax WRITE setZoomMax)
    Q_PROPERTY(double centerX READ centerX WRITE setCenterX)
    Q_PROPERTY(double centerY READ centerY WRITE setCenterY)
    Q_PROPERTY(bool allowZoom READ allowZoom WRITE setAllowZoom)
    Q_PROPERTY(bool autoMoveMode READ autoMoveMode WRITE setAutoMoveMode)
    Q_PROPERTY(int autoPlay READ autoPlay WRITE setAutoPlay)
    Q_PROPERTY(double autoPlaySpeed READ autoPlaySpeed WRITE setAutoPlaySpeed)
    Q_PROPERTY(double autoPlayDelay READ autoPlayDelay WRITE setAutoPlayDelay)
    Q_PROPERTY(bool massSimulation READ massSimulation WRITE setMassSimulation)
    Q_PROPERTY(int sensitivity READ sensitivity WRITE setSensitivity)
    Q_PROPERTY(bool locked READ locked WRITE setLocked)
    Q_PROPERTY(bool lockedWheel READ lockedWheel WRITE setLockedWheel)
    Q_PROPERTY(bool invertWheel READ invertWheel WRITE setInvertWheel)
    Q_PROPERTY(float speedWheel READ speedWheel WRITE setSpeedWheel)
    Q_PROPERTY(bool trapWheel READ trapWheel WRITE setTrapWheel)
    Q_PROPERTY(bool keyboardLocked READ keyboardLocked WRITE setKeyboardLocked)
    Q_PROPERTY(bool mouseLocked READ mouseLocked WRITE setMouseLocked)
    Q_PROPERTY(bool dblclickFullscreen READ dblclickFullscreen WRITE setDblclickFullscreen)
    Q_PROPERTY(int imageFormat READ imageFormat WRITE setImageFormat)
    Q_PROPERTY(QString imagePath READ imagePath WRITE setImagePath)
    Q_PROPERTY(bool preloadImages READ preloadImages WRITE setPreloadImages)
    Q_PROPERTY(bool background READ background WRITE setBackground)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool exportHotspots READ exportHotspots WRITE setExportHotspots)
    Q_PROPERTY(int imageScaling READ imageScaling WRITE setImageScaling)
    Q_PROPERTY(QString customMenuText READ customMenuText WRITE setCustomMenuText)
    Q_PROPERTY(QString customMenuLink READ customMenuLink WRITE setCustomMenuLink)
    Q_PROPERTY(bool fullscreenContext READ fullscreenContext WRITE setFullscreenContext)
    Q_PROPERTY(bool hideAboutBox READ hideAboutBox WRITE setHideAboutBox)
public:
    explicit RdvConfigObjectOutputPlayer(QDomNode node);
    ~RdvConfigObjectOutputPlayer() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    int windowWidth() const;
    void setWindowWidth(int value);
    int windowHeight() const;
    void setWindowHeight(int value);
    bool keepWindowAspectRatio() const;
    void setKeepWindowAspectRatio(bool value);
    PreviewType preview() const;
    void setPreview(PreviewType value);
    void setPreview(int value) { setPreview(PreviewType(value)); }
    int previewResolution() const;
    void setPreviewResolution(int value);
    int previewQuality() const;
    void setPreviewQuality(int value);
    bool repeatLastImage() const;
    void setRepeatLastImage(bool value);
    int tileWidth() const;
    void setTileWidth(int value);
    bool tileWidthAuto() const;
    void setTileWidthAuto(bool value);
    double zoomDefault() const;
    void setZoomDefault(double value);
    double zoomMax() const;
    void setZoomMax(double value);
    double centerX() const;
    void setCenterX(double value);
    double centerY() const;
    void setCenterY(double value);
    bool allowZoom() const;
    void setAllowZoom(bool value);
    bool autoMoveMode() const;
    void setAutoMoveMode(bool value);
    QtvrAutoPlayType autoPlay() const;
    void setAutoPlay(QtvrAutoPlayType value);
    void setAutoPlay(int value) { setAutoPlay(QtvrAutoPlayType(value)); }
    double autoPlaySpeed() const;
    void setAutoPlaySpeed(double value);
    double autoPlayDelay() const;
    void setAutoPlayDelay(double value);
    bool massSimulation() const;
    void setMassSimulation(bool value);
    int sensitivity() const;
    void setSensitivity(int value);
    bool locked() const;
    void setLocked(bool value);
    bool lockedWheel() const;
    void setLockedWheel(bool value);
    bool invertWheel() const;
    void setInvertWheel(bool value);
    float speedWheel() const;
    void setSpeedWheel(float value);
    bool trapWheel() const;
    void setTrapWheel(bool value);
    bool keyboardLocked() const;
    void setKeyboardLocked(bool value);
    bool mouseLocked() const;
    void setMouseLocked(bool value);
    bool dblclickFullscreen() const;
    void setDblclickFullscreen(bool value);
    int imageFormat() const;
    void setImageFormat(int value);
    QString imagePath() const;
    void setImagePath(const QString &value);
    bool preloadImages() const;
    void setPreloadImages(bool value);
    bool background() const;
    void setBackground(bool value);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &value);
    bool exportHotspots() const;
    void setExportHotspots(bool value);
    HtmlScalingType imageScaling() const;
    void setImageScaling(HtmlScalingType value);
    void setImageScaling(int value) { setImageScaling(HtmlScalingType(value)); }
    QString customMenuText() const;
    void setCustomMenuText(const QString &value);
    QString customMenuLink() const;
    void setCustomMenuLink(const QString &value);
    bool fullscreenContext() const;
    void setFullscreenContext(bool value);
    bool hideAboutBox() const;
    void setHideAboutBox(bool value);

    RdvConfigObjectOutputMenuLink *addNewMenuLink();
    // Before the link at index, or after the last link when index is past the end.
    RdvConfigObjectOutputMenuLink *insertMenuLink(int index, const QString &text, const QString &url);
    // Detaches the link; the caller deletes it.
    void removeMenuLink(RdvConfigObjectOutputMenuLink *link);
    void clearMenuLinks();

    RdvConfigObjectOutputPlayerHotspotText *hotspotText = nullptr;
    RdvConfigObjectOutputHotspotStyle *hotspotStyle = nullptr;
    QList<RdvConfigObjectOutputMenuLink *> menuLinks;

private:
    void createPlayerChilds();
    void deletePlayerChilds();
};
