#include "project/config/rdvconfigobjectoutputplayer.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectoutputhotspotstyle.h"
#include "project/config/rdvconfigobjectoutputmenulink.h"
#include "project/config/rdvconfigobjectoutputplayerhotspottext.h"
#include "zvoutputdefaults.h"

RdvConfigObjectOutputPlayer::RdvConfigObjectOutputPlayer(QDomNode node)
    : RdvConfigObjectOutputItem(node)
{
    createPlayerChilds();
}

RdvConfigObjectOutputPlayer::~RdvConfigObjectOutputPlayer() { deletePlayerChilds(); }

void RdvConfigObjectOutputPlayer::deleteCfgChilds()
{
    deletePlayerChilds();
    RdvConfigObjectOutputItem::deleteCfgChilds();
}

void RdvConfigObjectOutputPlayer::createCfgChilds()
{
    RdvConfigObjectOutputItem::createCfgChilds();
    createPlayerChilds();
}

void RdvConfigObjectOutputPlayer::createPlayerChilds()
{
    hotspotText = rdvBuildChild<RdvConfigObjectOutputPlayerHotspotText>(this, "hotspottext");
    hotspotStyle = rdvBuildChild<RdvConfigObjectOutputHotspotStyle>(this, "hotspotstyle");
    menuLinks = rdvBuildList<RdvConfigObjectOutputMenuLink>(this, "menulink");
    // Files from before menu links existed had one custom entry.
    const QString legacyText = customMenuText();
    if (!legacyText.isEmpty()) {
        RdvConfigObjectOutputMenuLink *link = addNewMenuLink();
        link->setText(legacyText);
        link->setUrl(customMenuLink());
        setCustomMenuText(QString());
        setCustomMenuLink(QString());
    }
}

void RdvConfigObjectOutputPlayer::deletePlayerChilds()
{
    delete hotspotText;
    hotspotText = nullptr;
    delete hotspotStyle;
    hotspotStyle = nullptr;
    qDeleteAll(menuLinks);
    menuLinks.clear();
}

PreviewType RdvConfigObjectOutputPlayer::preview() const
{
    return previewTypeFromWord(readValueString("preview", QString()));
}

void RdvConfigObjectOutputPlayer::setPreview(PreviewType value)
{
    const QString word = previewTypeWord(value);
    if (!word.isEmpty())
        writeValueString("preview", word);
}

RdvConfigObjectOutputMenuLink *RdvConfigObjectOutputPlayer::addNewMenuLink()
{
    return rdvAppendNew(this, menuLinks, "menulink");
}

RdvConfigObjectOutputMenuLink *RdvConfigObjectOutputPlayer::insertMenuLink(int index, const QString &text,
                                                                           const QString &url)
{
    QDomElement element = node.ownerDocument().createElement(QStringLiteral("menulink"));
    auto *link = new RdvConfigObjectOutputMenuLink(element);
    link->setParent(this);
    link->setText(text);
    link->setUrl(url);
    index = qMax(index, 0);
    if (index < menuLinks.size()) {
        node.insertBefore(element, menuLinks[index]->node);
        menuLinks.insert(index, link);
    } else {
        if (menuLinks.isEmpty())
            node.appendChild(element);
        else
            node.insertAfter(element, menuLinks.last()->node);
        menuLinks.append(link);
    }
    return link;
}

void RdvConfigObjectOutputPlayer::removeMenuLink(RdvConfigObjectOutputMenuLink *link)
{
    rdvDetach(this, menuLinks, link);
}

void RdvConfigObjectOutputPlayer::clearMenuLinks()
{
    for (RdvConfigObjectOutputMenuLink *link : std::as_const(menuLinks)) {
        node.removeChild(link->node);
        delete link;
    }
    menuLinks.clear();
}

int RdvConfigObjectOutputPlayer::windowWidth() const { return readValueInteger("windowwidth", 640); }
void RdvConfigObjectOutputPlayer::setWindowWidth(int value) { writeValueInteger("windowwidth", value); }

int RdvConfigObjectOutputPlayer::windowHeight() const { return readValueInteger("windowheight", 480); }
void RdvConfigObjectOutputPlayer::setWindowHeight(int value) { writeValueInteger("windowheight", value); }

bool RdvConfigObjectOutputPlayer::keepWindowAspectRatio() const
{
    return readValueInteger("keepwindowaspectratio", 1) != 0;
}
void RdvConfigObjectOutputPlayer::setKeepWindowAspectRatio(bool value)
{
    writeValueInteger("keepwindowaspectratio", value ? 1 : 0);
}

int RdvConfigObjectOutputPlayer::previewResolution() const { return readValueInteger("previewresolution", 4); }
void RdvConfigObjectOutputPlayer::setPreviewResolution(int value) { writeValueInteger("previewresolution", value); }

int RdvConfigObjectOutputPlayer::previewQuality() const { return readValueInteger("previewquality", 25); }
void RdvConfigObjectOutputPlayer::setPreviewQuality(int value) { writeValueInteger("previewquality", value); }

bool RdvConfigObjectOutputPlayer::repeatLastImage() const { return readValueInteger("repeatlastimage", 0) != 0; }
void RdvConfigObjectOutputPlayer::setRepeatLastImage(bool value)
{
    writeValueInteger("repeatlastimage", value ? 1 : 0);
}

int RdvConfigObjectOutputPlayer::tileWidth() const { return readValueInteger("tilewidth", 0); }
void RdvConfigObjectOutputPlayer::setTileWidth(int value) { writeValueInteger("tilewidth", value); }

bool RdvConfigObjectOutputPlayer::tileWidthAuto() const { return readValueInteger("tilewidthauto", 1) != 0; }
void RdvConfigObjectOutputPlayer::setTileWidthAuto(bool value) { writeValueInteger("tilewidthauto", value ? 1 : 0); }

double RdvConfigObjectOutputPlayer::zoomDefault() const { return readValueFloat("zoomdefault", 1.0); }
void RdvConfigObjectOutputPlayer::setZoomDefault(double value) { writeValueFloat("zoomdefault", value); }

double RdvConfigObjectOutputPlayer::zoomMax() const { return readValueFloat("zoommax", ZvOutputDefaults::zoomMax); }
void RdvConfigObjectOutputPlayer::setZoomMax(double value) { writeValueFloat("zoommax", value); }

double RdvConfigObjectOutputPlayer::centerX() const { return readValueFloat("centerx", 0); }
void RdvConfigObjectOutputPlayer::setCenterX(double value) { writeValueFloat("centerx", value); }

double RdvConfigObjectOutputPlayer::centerY() const { return readValueFloat("centery", 0); }
void RdvConfigObjectOutputPlayer::setCenterY(double value) { writeValueFloat("centery", value); }

bool RdvConfigObjectOutputPlayer::allowZoom() const { return readValueInteger("allowzoom", 0) != 0; }
void RdvConfigObjectOutputPlayer::setAllowZoom(bool value) { writeValueInteger("allowzoom", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayer::autoMoveMode() const { return readValueInteger("automovemode", 1) != 0; }
void RdvConfigObjectOutputPlayer::setAutoMoveMode(bool value) { writeValueInteger("automovemode", value ? 1 : 0); }

QtvrAutoPlayType RdvConfigObjectOutputPlayer::autoPlay() const
{
    return zvMapValue(qtvrAutoPlayTypeMap, readValueString("autoplay", QStringLiteral("off")), AutoPlayOff);
}
void RdvConfigObjectOutputPlayer::setAutoPlay(QtvrAutoPlayType value)
{
    writeValueString("autoplay", zvMapText(qtvrAutoPlayTypeMap, value));
}

double RdvConfigObjectOutputPlayer::autoPlaySpeed() const { return readValueFloat("autoplayspeed", 1.0); }
void RdvConfigObjectOutputPlayer::setAutoPlaySpeed(double value) { writeValueFloat("autoplayspeed", value); }

double RdvConfigObjectOutputPlayer::autoPlayDelay() const
{
    return readValueFloat("autoplaydelay", ZvOutputDefaults::autorotateDelay);
}
void RdvConfigObjectOutputPlayer::setAutoPlayDelay(double value) { writeValueFloat("autoplaydelay", value); }

bool RdvConfigObjectOutputPlayer::massSimulation() const { return readValueInteger("masssimulation", 1) != 0; }
void RdvConfigObjectOutputPlayer::setMassSimulation(bool value) { writeValueInteger("masssimulation", value ? 1 : 0); }

int RdvConfigObjectOutputPlayer::sensitivity() const
{
    return readValueInteger("sensitivity", ZvOutputDefaults::sensitivity);
}
void RdvConfigObjectOutputPlayer::setSensitivity(int value) { writeValueInteger("sensitivity", value); }

bool RdvConfigObjectOutputPlayer::locked() const { return readValueInteger("locked", 0) != 0; }
void RdvConfigObjectOutputPlayer::setLocked(bool value) { writeValueInteger("locked", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayer::lockedWheel() const { return readValueInteger("lockedwheel", 0) != 0; }
void RdvConfigObjectOutputPlayer::setLockedWheel(bool value) { writeValueInteger("lockedwheel", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayer::invertWheel() const { return readValueInteger("invertwheel", 0) != 0; }
void RdvConfigObjectOutputPlayer::setInvertWheel(bool value) { writeValueInteger("invertwheel", value ? 1 : 0); }

float RdvConfigObjectOutputPlayer::speedWheel() const { return float(readValueFloat("speedwheel", 1.0)); }
void RdvConfigObjectOutputPlayer::setSpeedWheel(float value) { writeValueFloat("speedwheel", double(value)); }

bool RdvConfigObjectOutputPlayer::trapWheel() const { return readValueInteger("trapwheel", 1) != 0; }
void RdvConfigObjectOutputPlayer::setTrapWheel(bool value) { writeValueInteger("trapwheel", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayer::keyboardLocked() const { return readValueInteger("keyboardlocked", 0) != 0; }
void RdvConfigObjectOutputPlayer::setKeyboardLocked(bool value) { writeValueInteger("keyboardlocked", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayer::mouseLocked() const { return readValueInteger("mouselocked", 0) != 0; }
void RdvConfigObjectOutputPlayer::setMouseLocked(bool value) { writeValueInteger("mouselocked", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayer::dblclickFullscreen() const { return readValueInteger("dblclickfullscreen", 0) != 0; }
void RdvConfigObjectOutputPlayer::setDblclickFullscreen(bool value)
{
    writeValueInteger("dblclickfullscreen", value ? 1 : 0);
}

int RdvConfigObjectOutputPlayer::imageFormat() const { return readValueInteger("imageformat", 0); }
void RdvConfigObjectOutputPlayer::setImageFormat(int value) { writeValueInteger("imageformat", value); }

QString RdvConfigObjectOutputPlayer::imagePath() const
{
    return readValueString("imagepath", QStringLiteral("images"));
}
void RdvConfigObjectOutputPlayer::setImagePath(const QString &value) { writeValueString("imagepath", value); }

bool RdvConfigObjectOutputPlayer::preloadImages() const { return readValueInteger("preloadimages", 1) != 0; }
void RdvConfigObjectOutputPlayer::setPreloadImages(bool value) { writeValueInteger("preloadimages", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayer::background() const { return readValueInteger("background", 1) != 0; }
void RdvConfigObjectOutputPlayer::setBackground(bool value) { writeValueInteger("background", value ? 1 : 0); }

QColor RdvConfigObjectOutputPlayer::backgroundColor() const
{
    return readValueColor("backgroundcolor", QColor(Qt::white));
}
void RdvConfigObjectOutputPlayer::setBackgroundColor(const QColor &value) { writeValueColor("backgroundcolor", value); }

bool RdvConfigObjectOutputPlayer::exportHotspots() const { return readValueInteger("exporthotspots", 1) != 0; }
void RdvConfigObjectOutputPlayer::setExportHotspots(bool value) { writeValueInteger("exporthotspots", value ? 1 : 0); }

HtmlScalingType RdvConfigObjectOutputPlayer::imageScaling() const
{
    return zvMapValue(htmlScalingTypeMap, readValueString("imagescaling", QStringLiteral("min")), HtmlScalingMin);
}
void RdvConfigObjectOutputPlayer::setImageScaling(HtmlScalingType value)
{
    writeValueString("imagescaling", zvMapText(htmlScalingTypeMap, value));
}

QString RdvConfigObjectOutputPlayer::customMenuText() const { return readValueString("custommenutext", QString()); }
void RdvConfigObjectOutputPlayer::setCustomMenuText(const QString &value) { writeValueString("custommenutext", value); }

QString RdvConfigObjectOutputPlayer::customMenuLink() const { return readValueString("custommenulink", QString()); }
void RdvConfigObjectOutputPlayer::setCustomMenuLink(const QString &value) { writeValueString("custommenulink", value); }

bool RdvConfigObjectOutputPlayer::fullscreenContext() const { return readValueInteger("fullscreencontext", 0) != 0; }
void RdvConfigObjectOutputPlayer::setFullscreenContext(bool value)
{
    writeValueInteger("fullscreencontext", value ? 1 : 0);
}

bool RdvConfigObjectOutputPlayer::hideAboutBox() const { return readValueInteger("hideaboutbox", 0) != 0; }
void RdvConfigObjectOutputPlayer::setHideAboutBox(bool value) { writeValueInteger("hideaboutbox", value ? 1 : 0); }
