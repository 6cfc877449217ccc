/*
 * Builds the XML configuration of an object output as a DOM tree and, for a tiled output, cuts the
 * project's views into tiles. createOutput() drives the fixed order: sizes, skin, configuration,
 * images, player, assets, file list, and last the values handed to the page template. Most steps
 * collect their failures in errors and go on, and createOutput() reports them together at the end.
 * Tiles are rendered on pool threads, while the DOM, the messages, the file list and the record of
 * finished tiles are touched by the exporting thread alone. That record lets a later export skip
 * views whose source and settings have not changed. The steps for the skin, player, assets and
 * untiled images have empty bodies here.
 */
#include "output/zvxmlvrobject.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDomComment>
#include <QDomImplementation>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPolygon>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "config/zvprojectvocabulary.h"
#include "core/zvimage.h"
#include "core/zvimagebands.h"
#include "core/zvimageblocks.h"
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "export/translations/zvtranslationsprocessor.h"
#include "filelist/zvfilelist.h"
#include "formats/zvimagemeta.h"
#include "media/tiler/imagetiling.h"
#include "output/zvoutputfailures.h"
#include "output/zvoutputpaths.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspotpointitem.h"
#include "project/config/rdvconfigobjecthotspotpolyitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectoutputhotspotstyle.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputleveltile.h"
#include "project/config/rdvconfigobjectoutputmenulink.h"
#include "project/config/rdvconfigobjectoutputplayerhotspottext.h"
#include "project/config/rdvpolystring.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/processing/zvobjectprocessing.h"
#include "system/zvcheckedfile.h"
#include "system/zvtsan.h"
#include "text/zvtexttools.h"
#include "text/zvxmlattributeorder.h"
#include "tiled/zvtiledimagemanager.h"

namespace {

// The context is part of the translation's key: a text moved to another context would no longer
// find its translation.
QString trExport(const char *text) { return QCoreApplication::translate("Export", text); }

// Qt's DOM writes an element's attributes in the order of a hash whose seed changes with every
// start of the program: the same project gave other bytes each time, and the cloud upload sent
// the file again. Sorts the attributes of each start tag in the DOM's own text by name. In that
// text a value holds no '"' and no '<', so a start tag is found by its form alone; comments,
// character data and instructions are passed over unchanged.
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// "0xrrggbb": alpha goes into its own attribute.
QString colorText(const QColor &color) { return QStringLiteral("0x") + color.name(QColor::HexRgb).mid(1); }

// Six significant digits, so 1/3 becomes 0.333333. QString::number writes a decimal point whatever
// the locale is, which keeps the comma free as a separator between coordinates.
QString general6(double value) { return QString::number(value, 'g', 6); }

// The skin template id a hotspot gets when it names none.
QString defaultSkinId(HotspotLinkType type, HotspotLinkSubType subType)
{
    // Only videos are told apart by their subtype. A video with none of the four subtypes leaves
    // the switch and gets the general template of its type, like every other link.
    if (type == HotspotLinkVideo) {
        switch (subType) {
        case HotspotLinkSubVideoFile: return QStringLiteral("ht_video_file");
        case HotspotLinkSubVideoUrl: return QStringLiteral("ht_video_url");
        case HotspotLinkSubVideoVimeo: return QStringLiteral("ht_video_vimeo");
        case HotspotLinkSubVideoYoutube: return QStringLiteral("ht_video_youtube");
        default: break;
        }
    }
    return hotspotLinkTypeTemplateName.value(type);
}

} // namespace

ZvXmlVrObject::ZvXmlVrObject(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputHtmlCss *item,
                             QMap<QString, QVariant> *values, ZvOutputPaths::Resolved paths)
    : ZvXmlCommon(project)
    , item(item)
    , paths(std::move(paths))
    , templateValues(values)
{
    // Taken once, and the sizes worked out below use this value instead of asking the project
    // again. Without a project it is -1 x -1, which computeSizes() turns into an error.
    imageSize = projectImageSize();
    // The configuration's folder and the page's: every file of the output lies below them.
    if (project && item) {
        // The paths are resolved here only if the caller did not pass resolved ones. The parameter
        // has the member's name and has been moved from, so this-> is needed to reach the value
        // that counts.
        if (this->paths.configuration.isEmpty())
            this->paths = ZvOutputPaths::resolve(*project, *item);
        outputFolders.add(this->paths.folder);
        if (this->paths.writesPage)
            outputFolders.add(this->paths.pageFolder);
    }
}

ZvXmlVrObject::~ZvXmlVrObject() = default;

QSharedPointer<ZvObjectProject> ZvXmlVrObject::objectProject() const
{
    // The project is held weakly. The strong pointer keeps it alive while the calling method
    // works; it is null once the project is gone, or when it is no object project.
    return project.toStrongRef().objectCast<ZvObjectProject>();
}

QString ZvXmlVrObject::expandFilename(QString name)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    if (!strong)
        return name;
    // Variables come first, since one may expand to an absolute path. Tested before the expansion,
    // such a name would be taken for a relative one and put below the output folder.
    name = strong->expandVariables(name);
    if (QDir::isAbsolutePath(name))
        return name;
    return paths.inFolder(name);
}

QString ZvXmlVrObject::expandHtmlFilename(QString name)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    if (!strong)
        return name;
    // Same order as in expandFilename(), but a relative name ends up below the page's folder,
    // which need not be the configuration's.
    name = strong->expandVariables(name);
    if (QDir::isAbsolutePath(name))
        return name;
    return paths.inPageFolder(name);
}

void ZvXmlVrObject::addErrorMsg(QString message) { errors.append(message); }

void ZvXmlVrObject::addWarningMsg(QString message) { warnings.append(message); }

// The flag is never lowered here: once a cancel was seen, each later call answers true, with
// another progress or with none at all. Steps can therefore ask at any point without losing an
// earlier cancel.
bool ZvXmlVrObject::checkCanceled(const QSharedPointer<ZvProgress> &progress)
{
    if (progress && progress->canceled())
        canceled = true;
    return canceled;
}

ZvResult<> ZvXmlVrObject::writeOutputFile(const QString &path, const QByteArray &bytes, bool deferSync)
{
    // The path has to pass the preparation first; if that fails nothing is written and its error
    // goes back unchanged.
    if (ZvResult<> prepared = prepareOutputFile(path); !prepared)
        return prepared;
    return ZvCheckedFile::writeFile(path, bytes, deferSync ? ZvCheckedFile::Unsynced : ZvCheckedFile::Synced);
}

QSize ZvXmlVrObject::projectImageSize() const
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    return strong ? strong->imageSize(true) : QSize(-1, -1);
}

QRect ZvXmlVrObject::imageRect(int column, int row, int state) const
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    // Only the size of the source matters to the rectangle.
    QSharedPointer<ZvImage> source(new ZvImageMeta);
    source->init(imageSize.width(), imageSize.height(), ZvImageFormat8, ZvColor());
    return strong ? strong->getImageRect(source, column, row, state) : QRect(QPoint(0, 0), imageSize);
}

// The one source of the tile size for the XML, the level list, the memory estimate and the tiler.
// Using the setting directly in one of these places could make the configuration describe other
// tiles than those on the disk.
int ZvXmlVrObject::tileSize() const { return ImageTiling::effectiveTileSize(item->levelTileSize()); }

// Works out the window's size and the size of untiled images. With images of 4000x3000, a window
// 800 wide that keeps the aspect ratio and a largest zoom of 2.5, the window is 800x600 and the
// images are 2000x1500. With a zoom of 6 the width would be 4800, so the images stay at 4000x3000.
ZvResult<> ZvXmlVrObject::computeSizes()
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    const qint64 W = imageSize.width();
    const qint64 H = imageSize.height();
    // The size divides below and in getTileLevels(), so zero and the -1 of an unknown size must
    // stop here.
    if (!strong || W <= 0 || H <= 0) {
        return ZvError(
            trExport("The size of the project's images is unknown: the output needs at least one readable image"));
    }
    windowWidth = item->windowWidth();
    windowHeight = item->windowHeight();
    // H and W are 64-bit, so the product cannot overflow an int before the division. The result is
    // cut, not rounded: 800 * 3001 / 4000 is 600.2 and gives 600.
    if (item->keepWindowAspectRatio())
        windowHeight = int(windowWidth * H / W);

    outputWidth = windowWidth;
    outputHeight = windowHeight;
    // A fixed width is taken as given: this returns before the zoom and before the cap at the
    // source's width.
    if (!item->tileWidthAuto() && item->tileWidth() > 0) {
        outputWidth = item->tileWidth();
        outputHeight = int(outputWidth * H / W);
        return {};
    }
    RdvConfigObjectControl *control = strong->config ? strong->config->control : nullptr;
    // A project without control settings counts as zoomable, with a factor of 2. When zooming is
    // switched off the images need no more pixels than the window, so the size stays as it is.
    if (!control || control->allowZoom()) {
        const double zoom = control ? control->zoomMax() : 2.0;
        outputWidth = int(std::floor(outputWidth * zoom));
        outputHeight = int(std::floor(outputHeight * zoom));
    }
    // Enlarging beyond the source would add bytes but no detail. Both sides are replaced together,
    // so the capped size has the proportions of the source.
    if (outputWidth > W) {
        outputWidth = int(W);
        outputHeight = int(H);
    }
    return {};
}

// Gives the levels to cut, from the configured list if it has a usable entry, else by halving. For
// 4000x3000 and tiles of 512 that is 4000x3000, 2000x1500, 1000x750 and 500x375. Configured levels
// keep the order of the item's list, which addInputXml() sorts first, so the tiler later meets
// them in the order the XML names them.
QList<QSize> ZvXmlVrObject::getTileLevels()
{
    QList<QSize> levels;
    const qint64 W = imageSize.width();
    const qint64 H = imageSize.height();
    if (W <= 0 || H <= 0)
        return levels;
    const int T = tileSize();
    for (RdvConfigObjectOutputLevelTile *level : std::as_const(item->levelTiles)) {
        const qint64 w = level->width();
        // Width 0 marks an empty level.
        if (w > 0)
            levels.append(QSize(int(w), int(w * H / W)));
    }
    if (!levels.isEmpty())
        return levels;

    if (!item->tileWidthAuto() && item->tileWidth() > 0) {
        const qint64 w = item->tileWidth();
        levels.append(QSize(int(w), int(w * H / W)));
    } else {
        levels.append(imageSize);
    }
    // Stops at the first level that fits into one tile both ways. Rounding keeps a thin side at 1
    // instead of letting it fall to 0, as half of 1 rounds up to 1.
    while (levels.last().width() > T || levels.last().height() > T) {
        const QSize last = levels.last();
        levels.append(QSize(qRound(last.width() * 0.5), qRound(last.height() * 0.5)));
    }
    return levels;
}

QString ZvXmlVrObject::documentText() const
{
    // The declaration is put in front by hand, as the tree holds no node for it. Sorting gives the
    // attributes an order that does not change from one start of the program to the next.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + zvSortXmlAttributes(document.toString(2));
}

// Names the image file of the start view, if it can be known in advance. It reads the finished
// document instead of the settings, so it follows the same attributes and aliases as the
// configuration; it answers an empty list before addConfiguration() has filled input and view.
QStringList ZvXmlVrObject::startImageFiles() const
{
    const QDomElement root = document.documentElement();
    const QDomElement input = root.firstChildElement(QStringLiteral("input"));
    const QDomElement start = root.firstChildElement(QStringLiteral("view")).firstChildElement(QStringLiteral("start"));
    if (input.isNull() || start.isNull())
        return {};
    int column = start.attribute(QStringLiteral("column")).toInt();
    int row = start.attribute(QStringLiteral("row")).toInt();
    int state = start.attribute(QStringLiteral("state")).toInt();
    // A repeated view is read from the file it repeats.
    const QString id = QStringLiteral("%1.%2.%3.0").arg(column).arg(row).arg(state);
    for (QDomElement alias =
             input.firstChildElement(QStringLiteral("aliases")).firstChildElement(QStringLiteral("alias"));
         !alias.isNull(); alias = alias.nextSiblingElement(QStringLiteral("alias"))) {
        if (alias.attribute(QStringLiteral("id")) != id)
            continue;
        const QStringList cell = alias.attribute(QStringLiteral("replace")).split(QLatin1Char('.'));
        if (cell.size() >= 3) {
            column = cell.at(0).toInt();
            row = cell.at(1).toInt();
            state = cell.at(2).toInt();
        }
        break;
    }

    const QString tilePattern = input.attribute(QStringLiteral("leveltileurl"));
    if (tilePattern.isEmpty()) {
        // The file name counts state, row, column, the reverse of an alias id: column 5, row 1,
        // state 0 with the path "images" gives "images/img_0_1_5.jpg".
        return { input.attribute(QStringLiteral("imagepath")) +
                 QStringLiteral("/img_%1_%2_%3.").arg(state).arg(row).arg(column) +
                 input.attribute(QStringLiteral("fileextension")) };
    }
    // Tiled: the coarsest level, always one tile, is part of the preload; without preload the
    // player asks for the level the window needs, which only the browser knows.
    const QDomNodeList levels = input.elementsByTagName(QStringLiteral("level"));
    if (input.attribute(QStringLiteral("preload")) != QLatin1String("1") || levels.isEmpty())
        return {};
    const int coarsest = levels.size() - 1;
    const int columns = input.attribute(QStringLiteral("columns")).toInt();
    const int rows = input.attribute(QStringLiteral("rows")).toInt();
    // Columns run fastest, then rows, then states. With 36 columns and 2 rows, column 5, row 1,
    // state 1 is 5 + 36 + 72 = 113. prepareTiledView() takes the same number apart again, so both
    // must keep this order.
    const QString flat = QString::number(column + row * columns + state * columns * rows);
    QMap<QChar, QVariant> letters{ { QLatin1Char('c'), flat },     { QLatin1Char('s'), flat },
                                   { QLatin1Char('r'), coarsest }, { QLatin1Char('l'), 0 },
                                   { QLatin1Char('x'), 0 },        { QLatin1Char('y'), 0 } };
    QString name = tilePattern;
    expandPatternFilename(letters, name);
    return { name };
}

// Runs the whole export. The sizes come first because the input element holds them; the
// configuration comes before the images because it also sorts the tile levels; the file list comes
// after all steps that may add files. Errors of single steps do not end the run, so one export can
// report several of them.
ZvResult<> ZvXmlVrObject::createOutput(QSharedPointer<ZvProgress> progress)
{
    document.clear();
    // This setting is static in Qt and so holds for every DOM document of the process. Characters
    // that XML cannot hold are dropped from titles and other texts, where they would otherwise
    // give a document that parsers refuse.
    QDomImplementation::setInvalidDataPolicy(QDomImplementation::DropInvalidChars);
    translations->createTranslations(item);

    // Without a size no step can do its work, so all are skipped; the error collected here still
    // reaches the common report below.
    if (collect(computeSizes())) {
        addSkin(progress);
        QDomElement root = document.createElement(QStringLiteral("vrobject"));
        document.appendChild(root);
        addConfiguration(root);
        addImages(progress);

        const QString comment =
            QStringLiteral(" %1, object movie configuration,")
                .arg(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()) +
            QStringLiteral("created %1  ").arg(QDateTime::currentDateTime().toString(Qt::ISODate));
        root.insertBefore(document.createComment(comment), root.firstChild());

        addPlayer();
        addAssets();
        addFilelist();

        if (templateValues) {
            // The text is a snapshot: nodes changed after this point would not reach the page. It
            // has to stay behind the steps that build the document.
            templateValues->insert(QStringLiteral("_zv_object"), documentText());
            templateValues->insert(QStringLiteral("_zv_start_images"), startImageFiles());
            // Several parts of an output may ask for the same file. The first mention is kept and
            // the order of the rest stays, which matters for style sheets and scripts that build
            // on earlier ones.
            externalCssFiles.removeDuplicates();
            externalJsFiles.removeDuplicates();
            templateValues->insert(QStringLiteral("_zv_external_css"), externalCssFiles);
            templateValues->insert(QStringLiteral("_zv_external_js"), externalJsFiles);
            // The page's language, for its lang attribute.
            if (const QSharedPointer<ZvObjectProject> strong = objectProject())
                templateValues->insert(QStringLiteral("_zv_language"), strong->outputLanguage());
        }
    }

    checkCanceled(progress);
    // Each unreadable view has already added its own message. The total goes in front of them, so
    // that it is read first.
    if (unreadableViews > 0) {
        errors.prepend(unreadableViews == 1 ? trExport("1 view of the project cannot be read")
                                            : trExport("%1 views of the project cannot be read").arg(unreadableViews));
    }
    if (!errors.isEmpty() && progress) {
        const QString head = errors.size() == 1
                                 ? trExport("The output '%1' has 1 error:").arg(item->filename())
                                 : trExport("The output '%1' has %2 errors:").arg(item->filename()).arg(errors.size());
        progress->reportError(head + QLatin1Char('\n') + errors.join(QLatin1Char('\n')));
    }
    // Errors win over a cancel, so a run that was cancelled after something had failed still
    // answers what failed. Without a progress this result is the only report.
    if (!errors.isEmpty())
        return zvOutputFailures(errors);
    if (canceled)
        return ZvError(trExport("The output was cancelled"));
    return {};
}

// Does more than fill the tree: addInputXml() sorts the tile levels and addHotspotsXml() copies
// media into the output. It has to run before addImages(), which takes its levels from the sorted
// list.
void ZvXmlVrObject::addConfiguration(QDomElement root)
{
    addCustomPropertiesXml(root);
    addInputXml(root);
    addControlXml(root);
    addViewXml(root);
    addAutorotateXml(root);
    addUserdataXml(root);
    addHotspotsXml(root);
    addProjectTranslations(root);
}

QDomElement ZvXmlVrObject::addInputXml(QDomElement root)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    QDomElement input = document.createElement(QStringLiteral("input"));
    input.setAttribute(QStringLiteral("columns"), strong->columns);
    input.setAttribute(QStringLiteral("rows"), strong->rows);
    input.setAttribute(QStringLiteral("states"), strong->states);
    input.setAttribute(QStringLiteral("windowwidth"), windowWidth);
    input.setAttribute(QStringLiteral("windowheight"), windowHeight);
    // Format 1 is JPEG and any other value is PNG. startImageFiles() reads this extension back to
    // name the start image.
    input.setAttribute(QStringLiteral("fileextension"),
                       item->imageFormat() == 1 ? QStringLiteral("jpg") : QStringLiteral("png"));
    input.setAttribute(QStringLiteral("imagepath"), strong->expandVariables(item->imagePath()));
    input.setAttribute(QStringLiteral("preload"), flag(item->preloadImages()));
    const int resolution = item->previewResolution();
    // A resolution of 0 stands for no preview, both when the preview is switched off and when its
    // resolution is not positive.
    input.setAttribute(QStringLiteral("preview"), item->preview() != PreviewNone && resolution > 0 ? resolution : 0);

    const bool sizeKnown = imageSize.width() > 0;
    if (item->levelTileEnabled()) {
        item->sortTileLevels();
        const QList<QSize> levels = getTileLevels();
        // value() instead of first(), because the list is empty when the image size is unknown;
        // the default QSize then has a width of -1.
        const QSize first = levels.value(0);
        input.setAttribute(QStringLiteral("width"), first.width());
        if (sizeKnown)
            input.setAttribute(QStringLiteral("height"), first.height());
        input.setAttribute(QStringLiteral("leveltilesize"), tileSize());
        input.setAttribute(QStringLiteral("levelbias"), item->levelSwitchBias());
        input.setAttribute(QStringLiteral("overlap"), flag(item->levelTileOverlap()));
        input.setAttribute(QStringLiteral("leveltileurl"), strong->expandVariables(item->levelTileFilename()));
        input.setAttribute(QStringLiteral("levelmemraw"), item->levelMemRaw());
        input.setAttribute(QStringLiteral("levelmembmp"), item->levelMemBmp());
        input.setAttribute(QStringLiteral("levelqueueraw"), item->levelQueueRaw());
        input.setAttribute(QStringLiteral("levelqueuebmp"), item->levelQueueBmp());
        for (qsizetype i = 0; i < levels.size(); ++i) {
            QDomElement level = document.createElement(QStringLiteral("level"));
            level.setAttribute(QStringLiteral("width"), levels[i].width());
            if (sizeKnown)
                level.setAttribute(QStringLiteral("height"), levels[i].height());
            // Only the last level in the list is marked for preloading.
            level.setAttribute(QStringLiteral("preload"), flag(i == levels.size() - 1));
            input.appendChild(level);
        }
    } else {
        input.setAttribute(QStringLiteral("width"), outputWidth);
        input.setAttribute(QStringLiteral("height"), outputHeight);
    }

    if (item->repeatLastImage()) {
        QDomElement aliases = document.createElement(QStringLiteral("aliases"));
        const QString pattern = QStringLiteral("%1.%2.%3.%4");
        QString last;
        for (int s = 0; s < strong->states; ++s) {
            for (int r = 0; r < strong->rows; ++r) {
                for (int c = 0; c < strong->columns; ++c) {
                    const QSharedPointer<ZvObjectImage> image = strong->image(c, r, s, 0);
                    // Tests that the file exists, not that it can be decoded. A file that exists
                    // but cannot be read gets no alias and is reported when its view is rendered.
                    if (image && !image->isEmpty() && QFileInfo::exists(image->expandFilename())) {
                        last = pattern.arg(c).arg(r).arg(s).arg(0);
                    } else if (!last.isEmpty()) {
                        QDomElement alias = document.createElement(QStringLiteral("alias"));
                        alias.setAttribute(QStringLiteral("id"), pattern.arg(c).arg(r).arg(s).arg(0));
                        alias.setAttribute(QStringLiteral("replace"), last);
                        aliases.appendChild(alias);
                    }
                }
            }
        }
        if (aliases.hasChildNodes())
            input.appendChild(aliases);
    }
    root.appendChild(input);
    return input;
}

QDomElement ZvXmlVrObject::addControlXml(QDomElement root)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    RdvConfigObjectControl *control = strong->config->control;
    QDomElement element = document.createElement(QStringLiteral("control"));
    element.setAttribute(QStringLiteral("wrapx"), flag(control->wrapHorizontal()));
    element.setAttribute(QStringLiteral("wrapy"), flag(control->wrapVertical()));
    element.setAttribute(QStringLiteral("revx"), flag(control->reverseHorizontal()));
    element.setAttribute(QStringLiteral("revy"), flag(control->reverseVertical()));
    element.setAttribute(QStringLiteral("swapxy"), flag(control->swapVerticalHorizontal()));
    // The file stores grabber 0, absolute 1, joystick 2; the player counts 1, 3, 2.
    int controller = 1;
    if (control->controlType() == ControlTypeJoystick)
        controller = 2;
    else if (control->controlType() == ControlTypeAbsolute)
        controller = 3;
    element.setAttribute(QStringLiteral("controller"), controller);
    element.setAttribute(QStringLiteral("sensitivity"), item->sensitivity());
    element.setAttribute(QStringLiteral("simulatemass"), flag(item->massSimulation()));
    element.setAttribute(QStringLiteral("lockedmouse"), flag(item->locked()));
    element.setAttribute(QStringLiteral("lockedkeyboard"), flag(item->keyboardLocked()));
    element.setAttribute(QStringLiteral("lockedwheel"), flag(item->lockedWheel()));
    element.setAttribute(QStringLiteral("invertwheel"), flag(item->invertWheel()));
    element.setAttribute(QStringLiteral("trapwheel"), flag(item->trapWheel()));
    element.setAttribute(QStringLiteral("speedwheel"), item->readValueFloat("speedwheel", 1.0));
    element.setAttribute(QStringLiteral("automovemode"), flag(control->autoMoveMode()));
    element.setAttribute(QStringLiteral("dblclickfullscreen"), flag(item->dblclickFullscreen()));
    element.setAttribute(QStringLiteral("contextfullscreen"), flag(item->fullscreenContext()));
    element.setAttribute(QStringLiteral("hideabout"), flag(item->hideAboutBox()));
    for (RdvConfigObjectOutputMenuLink *link : std::as_const(item->menuLinks)) {
        QDomElement menu = document.createElement(QStringLiteral("menulink"));
        menu.setAttribute(QStringLiteral("text"), link->text());
        menu.setAttribute(QStringLiteral("url"), link->url());
        element.appendChild(menu);
    }
    root.appendChild(element);
    return element;
}

QDomElement ZvXmlVrObject::addViewXml(QDomElement root)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    RdvConfigObjectControl *control = strong->config->control;
    QDomElement view = document.createElement(QStringLiteral("view"));

    // The start cell is also read back from these attributes by startImageFiles(), so their names
    // must agree in both places.
    strong->outputStartCell(startColumn, startRow, startState);
    QDomElement start = document.createElement(QStringLiteral("start"));
    start.setAttribute(QStringLiteral("column"), startColumn);
    start.setAttribute(QStringLiteral("row"), startRow);
    start.setAttribute(QStringLiteral("state"), startState);
    view.appendChild(start);

    QDomElement zoom = document.createElement(QStringLiteral("zoom"));
    if (control->allowZoom()) {
        zoom.setAttribute(QStringLiteral("min"), 1);
        zoom.setAttribute(QStringLiteral("default"), control->zoomDefault());
        // The upper limit is written in one unit only, as pixels or as a factor, so the
        // configuration never holds two limits that disagree.
        if (control->zoomMaxUnit() == ZoomMaxUnitPixels)
            zoom.setAttribute(QStringLiteral("maxpixel"), control->zoomMaxPixels());
        else
            zoom.setAttribute(QStringLiteral("max"), control->zoomMax());
        zoom.setAttribute(QStringLiteral("centerx"), control->centerX());
        zoom.setAttribute(QStringLiteral("centery"), control->centerY());
    } else {
        // With zooming switched off all three values are 1, which leaves no range to zoom in.
        zoom.setAttribute(QStringLiteral("min"), 1);
        zoom.setAttribute(QStringLiteral("default"), 1);
        zoom.setAttribute(QStringLiteral("max"), 1);
    }
    view.appendChild(zoom);

    QDomElement limits = document.createElement(QStringLiteral("limits"));
    limits.setAttribute(QStringLiteral("panmin"), control->panMin());
    limits.setAttribute(QStringLiteral("panmax"), control->panMax());
    limits.setAttribute(QStringLiteral("tiltmin"), control->tiltMin());
    limits.setAttribute(QStringLiteral("tiltmax"), control->tiltMax());
    view.appendChild(limits);

    QDomElement viewer = document.createElement(QStringLiteral("viewer"));
    viewer.setAttribute(QStringLiteral("background"), flag(item->background()));
    viewer.setAttribute(QStringLiteral("backgroundcolor"), colorText(item->backgroundColor()));
    viewer.setAttribute(QStringLiteral("imagescaling"), int(item->imageScaling()));
    view.appendChild(viewer);

    root.appendChild(view);
    return view;
}

QDomElement ZvXmlVrObject::addAutorotateXml(QDomElement root)
{
    QDomElement element = document.createElement(QStringLiteral("autorotate"));
    const QtvrAutoPlayType mode = item->autoPlay();
    element.setAttribute(QStringLiteral("speed"), item->autoPlaySpeed());
    // Plain rotation gives start 1; ping-pong gives start 1 and its own attribute; rotating once
    // gives start 0 and onlyonce. The two extra attributes are left out in the other modes, not
    // written as 0.
    element.setAttribute(QStringLiteral("start"), flag(mode == AutoPlayRotate || mode == AutoPlayPingPong));
    element.setAttribute(QStringLiteral("delay"), item->autoPlayDelay());
    if (mode == AutoPlayPingPong)
        element.setAttribute(QStringLiteral("pingpong"), QStringLiteral("1"));
    if (mode == AutoPlayRotateOnce)
        element.setAttribute(QStringLiteral("onlyonce"), QStringLiteral("1"));
    root.appendChild(element);
    return element;
}

QDomElement ZvXmlVrObject::addUserdataXml(QDomElement root)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    QDomElement element = document.createElement(QStringLiteral("userdata"));
    // The project keeps the texts as written; the output gets them expanded and rendered.
    const QStringList texts = strong->expandedUserdata();
    // Matched by position with the texts: the names must stay in the order expandedUserdata()
    // uses, and that list may hold at most these eight entries, as the loop below runs over the
    // texts and not over the names.
    const char *names[] = { "title", "description", "author", "datetime", "copyright", "source", "info", "comment" };
    for (int i = 0; i < texts.size(); ++i)
        element.setAttribute(QLatin1String(names[i]), texts.at(i));
    addUserdataCustomPropsValuesXml(element);
    root.appendChild(element);
    return element;
}

// Writes the label settings, the polygon style and one element for each point or polygon hotspot.
// It copies the media the hotspots name on the way, because the url in the element has to be the
// one inside the output.
QDomElement ZvXmlVrObject::addHotspotsXml(QDomElement root)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    RdvConfigObjectOutputPlayerHotspotText *text = item->hotspotText;
    RdvConfigObjectOutputHotspotStyle *style = item->hotspotStyle;

    QDomElement qthotspots = document.createElement(QStringLiteral("qthotspots"));
    QDomElement label = document.createElement(QStringLiteral("label"));
    label.setAttribute(QStringLiteral("enabled"), flag(text->enabled()));
    label.setAttribute(QStringLiteral("width"), text->width());
    label.setAttribute(QStringLiteral("height"), text->autoSize() ? 0 : text->height());
    label.setAttribute(QStringLiteral("textcolor"), colorText(text->textColor()));
    label.setAttribute(QStringLiteral("background"), flag(text->background()));
    label.setAttribute(QStringLiteral("backgroundcolor"), colorText(text->backgroundColor()));
    label.setAttribute(QStringLiteral("border"), flag(text->border()));
    label.setAttribute(QStringLiteral("bordercolor"), colorText(text->borderColor()));
    label.setAttribute(QStringLiteral("borderradius"), text->borderRadius());
    label.setAttribute(QStringLiteral("wordwrap"), flag(text->textWrap()));
    label.setAttribute(QStringLiteral("textalpha"), float(text->textColor().alphaF()));
    label.setAttribute(QStringLiteral("backgroundalpha"), float(text->backgroundColor().alphaF()));
    label.setAttribute(QStringLiteral("borderalpha"), float(text->borderColor().alphaF()));
    qthotspots.appendChild(label);
    root.appendChild(qthotspots);

    QDomElement hotspots = document.createElement(QStringLiteral("hotspots"));
    // A DOM node has one parent, so appending label itself would take it out of qthotspots. The
    // deep copy lets both elements hold the same settings.
    hotspots.appendChild(label.cloneNode(true));
    QDomElement polystyle = document.createElement(QStringLiteral("polystyle"));
    polystyle.setAttribute(QStringLiteral("mode"), int(style->viewMode()));
    polystyle.setAttribute(QStringLiteral("backgroundcolor"), colorText(style->backgroundColor()));
    polystyle.setAttribute(QStringLiteral("bordercolor"), colorText(style->borderColor()));
    polystyle.setAttribute(QStringLiteral("backgroundalpha"), float(style->backgroundColor().alphaF()));
    polystyle.setAttribute(QStringLiteral("borderalpha"), float(style->borderColor().alphaF()));
    hotspots.appendChild(polystyle);

    const QList<RdvConfigObjectHotspotItem *> items =
        strong->config->hotspots ? strong->config->hotspots->items : QList<RdvConfigObjectHotspotItem *>();
    for (RdvConfigObjectHotspotItem *hotspot : items) {
        // One bit for each direction in which the hotspot repeats: 1 for columns, 2 for rows, 4
        // for states. A hotspot reused over columns and states has 5.
        const int reuse =
            (hotspot->reuseColumn() ? 1 : 0) | (hotspot->reuseRow() ? 2 : 0) | (hotspot->reuseState() ? 4 : 0);
        const HotspotLinkType linkType = hotspot->linkType();
        QString url = hotspot->url();

        // A name with a dot and without "://" is taken for a file of the project, such as
        // "clip.mp4", which becomes "media/clip.mp4". A video id without a dot and an address with
        // a scheme are passed on as they stand.
        if ((linkType == HotspotLinkImage || linkType == HotspotLinkVideo || linkType == HotspotLinkPdf) &&
            url.contains(QLatin1Char('.')) && !url.contains(QLatin1String("://"))) {
            const QString source = ZvOutputPaths::hotspotMedium(*strong, url);
            if (projectMediaInside(source)) {
                QString target = QStringLiteral("media/") + QFileInfo(source).fileName();
                copyFileToOutput(source, target, true);
                copyTranslatedMediaFilesToOutput(hotspot->url(), target, QStringLiteral("media/"));
                url = target;
            } else {
                // The hotspot itself stays in the output with its texts and its place; only its
                // link is empty.
                url.clear();
            }
        }
        // Without a skin the video's id has to become the address of the service's embedded
        // player. It is built from the hotspot's own url, not from the local one, which the step
        // above may have changed or cleared. The skin id decides which service it is; with any
        // other id the url stays as it is.
        if (linkType == HotspotLinkVideo && item->skinFile().isEmpty()) {
            const QString skinId = hotspot->skinId();
            if (skinId.contains(QLatin1String("youtube")))
                url = QStringLiteral("https://www.youtube.com/embed/") + hotspot->url() +
                      QStringLiteral("?autoplay=true");
            if (skinId.contains(QLatin1String("vimeo")))
                url = QStringLiteral("https://player.vimeo.com/video/") + hotspot->url() +
                      QStringLiteral("?autoplay=true");
        }

        // A direction in which the hotspot is reused is written as 0, since its own coordinate
        // means nothing there; the bits in reuse say which ones these are.
        const auto position = [&](QDomElement &element, int column, int row, int state) {
            element.setAttribute(QStringLiteral("column"), hotspot->reuseColumn() ? 0 : column);
            element.setAttribute(QStringLiteral("row"), hotspot->reuseRow() ? 0 : row);
            element.setAttribute(QStringLiteral("state"), hotspot->reuseState() ? 0 : state);
        };

        const HotspotItemType type = hotspot->itemType();
        if (type == HotspotItemPoint) {
            QDomElement element = document.createElement(QStringLiteral("hotspot"));
            element.setAttribute(QStringLiteral("id"), hotspot->id());
            const QString skinId = hotspot->skinId();
            element.setAttribute(QStringLiteral("skinid"),
                                 skinId.isEmpty() ? defaultSkinId(linkType, hotspot->linkSubType()) : skinId);
            element.setAttribute(QStringLiteral("reuse"), reuse);
            element.setAttribute(QStringLiteral("title"), hotspot->title());
            element.setAttribute(QStringLiteral("description"), hotspot->description());
            element.setAttribute(QStringLiteral("url"), url);
            element.setAttribute(QStringLiteral("target"), hotspot->target());
            for (RdvConfigObjectHotspotPointItem *point : std::as_const(hotspot->pointItems)) {
                QDomElement location = document.createElement(QStringLiteral("location"));
                position(location, point->column(), point->row(), point->state());
                // Positions are stored in pixels of the source, but the output may be cropped and
                // scaled. They are therefore written as fractions of the part of the view that is
                // shown: with a left edge of 100 and a width of 800, x 500 becomes (500 - 100) /
                // 800 = 0.5. A point outside that part gives a value below 0 or above 1.
                const QRect rect = imageRect(point->column(), point->row(), point->state());
                location.setAttribute(QStringLiteral("x"), float(point->xpos() - rect.left()) / float(rect.width()));
                location.setAttribute(QStringLiteral("y"), float(point->ypos() - rect.top()) / float(rect.height()));
                element.appendChild(location);
            }
            if (hotspot->vector) {
                element.setAttribute(QStringLiteral("vector"),
                                     QStringLiteral("%1|%2|%3")
                                         .arg(general6(hotspot->vector->x()), general6(hotspot->vector->y()),
                                              general6(hotspot->vector->z())));
            } else {
                element.setAttribute(QStringLiteral("vector"), QStringLiteral("0|0|0"));
            }
            // A picture outside the project folder leaves out all three attributes and adds a
            // warning; the hotspot is still written.
            if (!hotspot->customImage().isEmpty() &&
                projectMediaInside(strong->expandFilename(hotspot->customImage(), true))) {
                const QString source = strong->expandFilename(hotspot->customImage(), true);
                QString target = QStringLiteral("media/") + QFileInfo(source).fileName();
                copyFileToOutput(source, target, true);
                element.setAttribute(QStringLiteral("customimage"), target);
                element.setAttribute(QStringLiteral("customimagewidth"), hotspot->width());
                element.setAttribute(QStringLiteral("customimageheight"), hotspot->height());
            }
            addHotspotCustomPropsValuesXml(hotspot->customProps, element);
            hotspots.appendChild(element);
        } else if (type == HotspotItemPoly) {
            QDomElement element = document.createElement(QStringLiteral("polyhotspot"));
            element.setAttribute(QStringLiteral("id"), hotspot->id());
            element.setAttribute(QStringLiteral("title"), hotspot->title());
            element.setAttribute(QStringLiteral("description"), hotspot->description());
            element.setAttribute(QStringLiteral("url"), url);
            element.setAttribute(QStringLiteral("target"), hotspot->target());
            element.setAttribute(QStringLiteral("reuse"), reuse);
            for (RdvConfigObjectHotspotPolyItem *poly : std::as_const(hotspot->polyItems)) {
                QDomElement polygon = document.createElement(QStringLiteral("polygon"));
                position(polygon, poly->column(), poly->row(), poly->state());
                const QRect rect = imageRect(poly->column(), poly->row(), poly->state());
                QStringList outlines;
                // Three separators nest here: a comma inside a point, ';' between points and '|'
                // between outlines, as in "0,0;0.5,0;0.5,0.5|0.7,0.7;0.9,0.7;0.9,0.9". An item
                // with several outlines stays a single polygon element.
                for (const QString &textForm : poly->polygons()) {
                    QPolygon points;
                    parsePolyString(textForm, &points);
                    QStringList vertices;
                    for (const QPoint &p : std::as_const(points)) {
                        const float x = float(p.x() - rect.left()) / float(rect.width());
                        const float y = float(p.y() - rect.top()) / float(rect.height());
                        vertices << QStringLiteral("%1,%2").arg(general6(x), general6(y));
                    }
                    outlines << vertices.join(QLatin1Char(';'));
                }
                polygon.setAttribute(QStringLiteral("vertices"), outlines.join(QLatin1Char('|')));
                element.appendChild(polygon);
            }
            // Without these four attributes the hotspot has no colours of its own, and only those
            // of the polystyle element above are in the configuration.
            if (!hotspot->useDefaultColor()) {
                element.setAttribute(QStringLiteral("backgroundcolor"), colorText(hotspot->backgroundColor()));
                element.setAttribute(QStringLiteral("bordercolor"), colorText(hotspot->borderColor()));
                element.setAttribute(QStringLiteral("backgroundalpha"),
                                     general6(float(hotspot->backgroundColor().alphaF())));
                element.setAttribute(QStringLiteral("borderalpha"), general6(float(hotspot->borderColor().alphaF())));
            }
            addHotspotCustomPropsValuesXml(hotspot->customProps, element);
            hotspots.appendChild(element);
        }
    }
    root.appendChild(hotspots);
    return qthotspots;
}

void ZvXmlVrObject::addUnreadableView(const QSharedPointer<ZvObjectImage> &image)
{
    ++unreadableViews;
    // The grid counts from 0 inside the program, the message from 1: column index 4 is shown as
    // column 5.
    addErrorMsg(trExport("Cannot read the image '%1' (column %2, row %3, state %4)")
                    .arg(image->expandFilename())
                    .arg(image->getColumn() + 1)
                    .arg(image->getRow() + 1)
                    .arg(image->getState() + 1));
}

// A file outside the project folders gives a warning, not an error, so the export can still
// succeed without it.
bool ZvXmlVrObject::projectMediaInside(const QString &source)
{
    // A missing file is the copy's own error.
    if (!QFileInfo::exists(source) || sourceInside(source, projectFolders()))
        return true;
    addWarningMsg(trExport("The file '%1' lies outside the project folder and was skipped").arg(source));
    return false;
}

void ZvXmlVrObject::addImages(QSharedPointer<ZvProgress> progress)
{
    if (progress) {
        progress->setLabel(trExport("Adding Images"));
        progress->step();
    }
    // With the generation of files switched off the tiled path still runs: it lists the tiles'
    // names but renders nothing.
    if (item->levelTileEnabled())
        addTiledImages(progress, item->levelTileGenerateFiles() != 0);
    else
        addNormalImages(progress);
}

namespace {

// What a view tiled on a pool thread sees of the export's progress: only its cancel, through
// one flag, as progress objects are not thread-safe.
class ViewCancel : public ZvProgress
{
public:
    explicit ViewCancel(const std::atomic<bool> &flag)
        : m_flag(flag)
    {
    }
    bool canceled() const override { return m_flag.load(); }
    void setValue(int) override {}
    void step() override {}
    void start() override {}
    void stop() override {}
    void reportError(const QString &) override {}

private:
    // Only a reference: the flag is a local of addTiledImages(), which waits for each job it
    // started before it returns.
    const std::atomic<bool> &m_flag;
};

// Writes the tiles of the views taken so far back to the disk while later views render, so that
// the sync before the record names them finds little left to write and the cores do not stand
// idle at the end of the export. A failed sync is kept: the record then names none of them.
class SyncAhead
{
public:
    SyncAhead() = default;
    // The thread works on this very object, so it can be neither copied nor assigned.
    SyncAhead(const SyncAhead &) = delete;
    SyncAhead &operator=(const SyncAhead &) = delete;
    // Destroying a std::thread that is still joinable ends the program, so the thread is joined
    // even if nobody called finish().
    ~SyncAhead() { (void)finish(); }

    // The thread is started with the first files, so an export that renders nothing never has one.
    // Files must not be added after finish(): the stop flag stays set and they would never be
    // taken.
    void add(const QStringList &files)
    {
        if (files.isEmpty())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending += files;
        if (!m_thread.joinable()) {
            // zv-thread: it waits on the disk; on the Long pool it would take a view's core or queue behind the views.
            m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
    }

    // Waits for the sync under way; the first failure of any.
    ZvResult<> finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock. Otherwise the thread could test the condition, miss the change
            // and go to sleep just after the notification, and the join below would wait forever.
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        // Read without the lock, because the thread has ended by now. A second call, as from the
        // destructor, finds nothing to join and gives the same answer.
        return m_failure;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // The condition guards against wake-ups without cause and against files that were
            // added while a sync was under way, when nobody was waiting for the notification.
            m_wake.wait(lock, [this] { return m_stop || !m_pending.isEmpty(); });
            // What is left when the export ends is the final sync's.
            if (m_stop)
                return;
            QStringList files;
            // Takes the whole batch and leaves the list empty. The lock is let go during the slow
            // disk work, so add() never holds up the exporting thread for a sync.
            files.swap(m_pending);
            lock.unlock();
            ZvResult<> synced = ImageTiling::syncTiles(files);
            lock.lock();
            // A result counts as true while it is a success, so this stores a failure only if none
            // is stored yet. Later batches are still synced.
            if (!synced && m_failure)
                m_failure = std::move(synced);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    QStringList m_pending;
    bool m_stop = false;
    ZvResult<> m_failure;
};

} // namespace

// One grid view of a tiled output, from its look at the record to its tiles.
struct ZvXmlVrObject::TiledView
{
    int index = 0;
    QSharedPointer<ZvObjectImage> image;
    QString file;
    ImageTiling tiler;
    ZvFileList names;     // of this view, listed once its tiles are there
    QString key;          // its entry in the record
    // Empty when the source's path cannot be resolved. Such a view is always rendered and never
    // entered in the record.
    QString made;         // what makes its tiles now
    bool missing = false; // its file is gone
    bool render = false;
    qint64 reserved = 0; // bytes held against the tile cache while it renders
    // Written by the view's job before done is released.
    bool unreadable = false;
    bool written = false;
    QDateTime fileTime;
    QSemaphore done;
};

// Reads, processes and tiles one view, on a pool thread or on the exporting one. It adds no
// messages and touches no shared list: the outcome goes into the view alone, and addTiledImages()
// reports it in grid order.
void ZvXmlVrObject::renderTiledView(TiledView &view, const ZvObjectProcessing &settings,
                                    QSharedPointer<ZvProgress> levelProgress, QSharedPointer<ZvProgress> tileProgress)
{
    const int column = view.image->getColumn();
    const int row = view.image->getRow();
    const int state = view.image->getState();
    // Where the processing allows, the picture is cut a band at a time and never held whole.
    if (const std::unique_ptr<ZvImageBandSource> bands = settings.openBands(view.file, column, row, state);
        bands && view.tiler.canTileBands(bands->size())) {
        // Noted before the tiling, so the time belongs to the file as it was when the reading
        // began.
        view.fileTime = QFileInfo(view.file).lastModified();
        view.written = view.tiler.tileBands(*bands, levelProgress, tileProgress, view.index);
        return;
    }
    ZvObjectProcessing::Loaded loaded = settings.loadImage(view.file, column, row, state, QSize(), levelProgress);
    // A file that cannot be decoded is no view: it is reported instead of a blank one.
    if (!loaded.image || loaded.image->width() <= 0 || loaded.image->height() <= 0) {
        view.unreadable = true;
        return;
    }
    view.fileTime = loaded.fileTime;
    QSharedPointer<ZvImage> processed =
        settings.processImage(loaded.image, QRect(), 1.0f, column, row, state, QPointF(0, 0));
    // Lets go of the decoded picture before tiling, so that it need not stay in memory beside the
    // processed one for the longest part of the work.
    loaded.image.reset();
    if (!processed) {
        view.unreadable = true;
        return;
    }
    view.written = view.tiler.tileFlat(processed, levelProgress, tileProgress, true, view.index);
}

// Finds out what a view needs without rendering it. The answer is null for a cell without an
// image, a view marked missing for a file that is gone, and else a view with its tile names, its
// signature and the decision whether to render.
std::unique_ptr<ZvXmlVrObject::TiledView>
ZvXmlVrObject::prepareTiledView(const ZvObjectProject &project, int index, const QList<QSize> &levels,
                                const QString &pattern, const ZvObjectProcessing &settings, const QDir &recordFolder,
                                const QJsonObject &record, bool generateFiles)
{
    const QSharedPointer<ZvObjectImage> image = project.images.at(index);
    if (!image || image->isEmpty())
        return nullptr;
    auto view = std::make_unique<TiledView>();
    view->index = index;
    view->image = image;
    view->file = image->expandFilename();
    // A view gone from the disk is replaced by the last one when the output repeats it;
    // otherwise it would leave a hole in the output.
    if (!QFileInfo(view->file).isFile()) {
        // Returned before any tile is named, so the view has no names and no key and is not
        // rendered.
        view->missing = true;
        return view;
    }

    ImageTiling &tiler = view->tiler;
    tiler.tilePattern = pattern;
    tiler.fileGroupPattern = QStringLiteral("tiles_t%c");
    tiler.levelSizes = levels;
    tiler.levelNumEmbedded = item->levelNumEmbeded();
    tiler.levelNumLoaded = item->levelNumLoaded();
    tiler.levelNumDecoded = item->levelNumDecoded();
    tiler.tileSize = tileSize();
    tiler.quality = item->quality();
    tiler.overlap = item->levelTileOverlap() ? 1 : 0;
    tiler.preview = int(item->preview());
    tiler.previewResolution = item->previewResolution();
    tiler.previewQuality = item->previewQuality();
    tiler.flat = true;
    tiler.fileList = &view->names;
    tiler.outputFolders = &outputFolders;
    // Synced once, before the record names them.
    tiler.deferSync = true;
    // Fills the view's names through the pointer set above. It needs the pattern, the levels and
    // the tile size, so it has to come after them, and the key below needs the first name it
    // lists.
    tiler.generateCubeFaceFileList(index, 0);

    // Tiles are named by grid index: they are current only when the record says the
    // view now at this index, processed as now, made them.
    view->key = view->names.list().isEmpty() ? QString() : recordFolder.relativeFilePath(view->names.list().first());
    // The index is taken apart into its cell: with 36 columns and 2 rows, 113 is column 113 % 36 =
    // 5, row 3 % 2 = 1 and state 113 / 72 = 1. The processing may differ from cell to cell, so
    // each has its own signature.
    view->made =
        tileSignature(image, tiler,
                      processingSignature(settings, index % project.columns, (index / project.columns) % project.rows,
                                          (index / (project.columns * project.rows)) % project.states));
    // A view is rendered when it has no signature, when the record holds another one, or when
    // tiles are not there. The files are looked at last, so that the disk is asked only if the
    // record agrees.
    view->render = generateFiles && (view->made.isEmpty() || record.value(view->key).toString() != view->made ||
                                     !tiler.probeCubeFaceImageFiles(QDateTime::fromMSecsSinceEpoch(0), index, false));
    return view;
}

// Bytes a view holds against the tile cache while it renders: its decoded and its processed
// picture (a file without a readable header as large as the project's views).
qint64 ZvXmlVrObject::tiledViewReserve(const TiledView &view, const ZvObjectProcessing &settings) const
{
    ZvImageMeta meta;
    const bool known = meta.loadMeta(view.file) && meta.width() > 0 && meta.height() > 0;
    const QSize pixels = known ? QSize(meta.width(), meta.height()) : imageSize;
    const int column = view.image->getColumn();
    const int row = view.image->getRow();
    const int state = view.image->getState();
    if (known && settings.cutsInBands(view.file, column, row, state) &&
        view.tiler.canTileBands(settings.geometry.imageRect(pixels, column, row, state).size())) {
        // Cut from bands: a band of one row of tiles for each level, the levels below
        // together as large as the first, and the band decode's rows.
        return qint64(pixels.width()) * (tileSize() + 2) * 4 * 3;
    }
    // Two pictures with at least four bytes a pixel: 4000x3000 gives 4000 * 3000 * 4 * 2 =
    // 96,000,000 bytes. The first factor is 64-bit, so large views do not overflow.
    return qint64(qMax(1, pixels.width())) * qMax(1, pixels.height()) * qMax(4, meta.pixelBytes()) * 2;
}

// Works in phases: it prepares all views, takes the outdated ones out of the record on the disk,
// renders them, takes their results in grid order, syncs the tiles and writes the new record. The
// order of the last two is what lets an entry be believed later: it exists only for tiles that are
// on the disk.
void ZvXmlVrObject::addTiledImages(QSharedPointer<ZvProgress> progress, bool generateFiles)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    QSharedPointer<ZvProgress> imageProgress;
    QSharedPointer<ZvProgress> tileProgress;
    // The export's bar keeps its maximum: it moves by one per grid cell over all views,
    // while the sub-progresses show each view's reading and tiling.
    if (progress) {
        progress->setLabel(trExport("Tile Images"));
        if (generateFiles) {
            imageProgress = progress->getSubProgress();
            if (imageProgress)
                tileProgress = imageProgress->getSubProgress();
        }
    }
    const QList<QSize> levels = getTileLevels();
    const QString pattern = expandFilename(item->levelTileFilename());
    // The pattern may hold variables or an absolute path, so the expanded form is tested. One that
    // leads outside the output is an error and no tile is made.
    if (!collect(entryInsideOutput(pattern, trExport("tile name pattern"), item->levelTileFilename())))
        return;
    const qint64 views = strong->images.size();
    const qint64 cells = qint64(strong->columns) * strong->rows * strong->states;

    // What made the tiles of each view, beside the configuration.
    const QString recordPath = viewRecordPath();
    const QDir recordFolder = QFileInfo(recordPath).absoluteDir();
    // Without generation the record stays empty, no view is rendered and nothing sets
    // recordChanged, so the file on the disk is left alone.
    QJsonObject record = generateFiles ? readTileRecord(recordPath) : QJsonObject();
    bool recordChanged = false;
    // Copied here: the views render on the pool while the project stays with this thread.
    const auto settings = QSharedPointer<const ZvObjectProcessing>::create(*strong);

    // Several views render at once, each on one pool thread with its image operations and
    // tiles inline, so that decoding, scaling and tiling of different views fill the cores
    // without a barrier between levels; a view starts as soon as any other ends. Their
    // results are taken in grid order, so errors, the record and the file list come out as
    // from one view after another. The pictures in flight stay within half the tile cache's
    // limit. With one view at a time the view renders here, its operations spread over the pool.
    const int atOnce = qMax(1, zvImageTaskCount());
    // The shifts run from left to right: the limit in megabytes becomes bytes and is then halved.
    // A limit of 1024 gives 536,870,912 bytes.
    const qint64 budget = qint64(tiledImageManager->memoryLimit()) << 20 >> 1;
    // Each view decodes into the block an ended view let go of: a fresh block of that size
    // costs a page fault on every page as the decoder first writes it.
    const ZvImageBlockReuse reuseBlocks(atOnce);
    // The jobs hold references to this and the locals below it, so the method must not return
    // while one is running. The last loop over running sees to that, after a cancel as well.
    std::atomic<qint64> inFlight{ 0 };
    std::atomic<int> rendering{ 0 };
    QSemaphore ended; // a release for each view's end
    std::atomic<bool> cancel{ false };
    // Holds the views in grid order, also those that need no rendering, so that their names keep
    // their place in the file list.
    std::deque<std::unique_ptr<TiledView>> running;
    bool stopped = false;
    QStringList written; // tiles the record will name
    SyncAhead syncAhead;

    // Keeps the window alive and passes a cancel on while this thread waits.
    auto poll = [&] {
        if (progress) {
            progress->setValue(progress->value());
            if (progress->canceled())
                cancel = true;
        }
    };
    // Takes the oldest view's result: waits for it, then records, reports and lists it as
    // one view after another did.
    auto finish = [&] {
        std::unique_ptr<TiledView> view = std::move(running.front());
        running.pop_front();
        // With one view at a time the view has been rendered on this thread and nobody releases
        // done; waiting for it would never end.
        if (view->render && atOnce > 1) {
            // Waits in slices of 25 milliseconds so that the progress is polled in between; a
            // single long wait would freeze the window and notice no cancel.
            while (!view->done.tryAcquire(1, 25))
                poll();
            zvTsanAcquire(view.get());
        }
        // Comes after the wait on purpose: even when the result no longer counts, the job must
        // have ended before the view is destroyed.
        if (stopped)
            return;
        bool listed = true;
        if (view->missing) {
            if (!item->repeatLastImage())
                addUnreadableView(view->image);
            // With repeated images the alias in the configuration stands in for this view, so
            // there is no error; in both cases it has no tiles to list.
            listed = false;
        } else if (view->render) {
            if (view->fileTime.isValid()) {
                // The image belongs to the project, so its time is set here under its lock and not
                // by the job.
                std::lock_guard<std::mutex> lock(view->image->dataMutex);
                view->image->fileTime = view->fileTime;
            }
            // A view left unfinished by a cancel is no failed view, so no error is added. One that
            // was written completely before the cancel still goes on to the record below.
            if (!view->written &&
                (cancel || checkCanceled(progress) || checkCanceled(imageProgress) || checkCanceled(tileProgress))) {
                canceled = true;
                stopped = true;
                return;
            }
            if (view->unreadable) {
                addUnreadableView(view->image);
                listed = false;
            } else if (!view->written) {
                listed = false;
                const QStringList failures = view->tiler.failures();
                addErrorMsg(
                    failures.isEmpty()
                        ? trExport("Cannot write the tiles of the image '%1'").arg(view->image->expandFilename())
                        : failures.first());
            } else if (!view->made.isEmpty()) {
                // Changes the record in memory only. The file follows after all tiles have been
                // synced.
                record.insert(view->key, view->made);
                const QStringList tiles = view->tiler.writtenTiles();
                written += tiles;
                syncAhead.add(tiles);
            }
        }
        // Tiles that were already current are listed as well, so the file list is complete even
        // when an export renders nothing. Unreadable and unwritten views are left out.
        if (listed) {
            for (const QString &group : view->names.groups())
                fileList.append(view->names.list(group), group);
        }
    };

    // Takes the ended views at the front as they come.
    auto takeEnded = [&] {
        // Only the front is looked at: a view that ended early waits behind one still rendering,
        // which keeps messages and files in grid order. The test for done makes sure that finish()
        // does not have to wait here.
        while (!running.empty() && !stopped && (!running.front()->render || running.front()->done.available() > 0))
            finish();
    };

    // Each view's tiles and whether they are current, before any is written.
    std::vector<std::unique_ptr<TiledView>> prepared(size_t(strong->images.size()));
    bool claimed = false;
    for (int index = 0; index < strong->images.size(); ++index) {
        std::unique_ptr<TiledView> view =
            prepareTiledView(*strong, index, levels, pattern, *settings, recordFolder, record, generateFiles);
        if (view && view->render && record.contains(view->key)) {
            record.remove(view->key);
            claimed = true;
        }
        prepared[size_t(index)] = std::move(view);
    }
    // Tiles about to be replaced first lose their entry in the record on the disk, so that a
    // crash midway leaves no entry that names tiles which are not all there.
    if (claimed) {
        writeTileRecord(recordPath, record);
        // An entry taken out comes back only when its view has been written. After a cancel the
        // remaining ones are therefore rendered by the next export, even if their old tiles are
        // still there.
        recordChanged = true;
    }

    for (int index = 0; index < strong->images.size() && !stopped; ++index) {
        if (checkCanceled(progress))
            break;
        // Spreads the steps of the bar over the views. With 72 images for 36 cells, index 0 gives
        // 0 > 0 and no step, index 1 gives 1 > 0 and one step, so the total is again 36.
        if (progress && (index + 1) * cells / views > index * cells / views)
            progress->step();
        std::unique_ptr<TiledView> view = std::move(prepared[size_t(index)]);
        if (!view)
            continue;
        // Current views are queued too instead of being listed at once, because their names must
        // not overtake those of earlier views that are still rendering.
        if (!view->render) {
            running.push_back(std::move(view));
            continue;
        }
        if (atOnce == 1) {
            recordChanged = true;
            renderTiledView(*view, *settings, imageProgress, tileProgress);
            running.push_back(std::move(view));
            while (!running.empty())
                finish();
            continue;
        }
        view->reserved = tiledViewReserve(*view, *settings);
        // A view waits for a thread and for room in the budget.
        takeEnded();
        // The budget counts only while another view renders. A view larger than the whole budget
        // thus waits until it is alone and then starts; without that condition it would wait
        // forever.
        while (!stopped && !cancel && (rendering >= atOnce || (rendering > 0 && inFlight + view->reserved > budget))) {
            // A release tells only that some view has ended, not that there is room now, so the
            // loop tests its condition again each time.
            if (!ended.tryAcquire(1, 25))
                poll();
            takeEnded();
        }
        if (stopped || cancel)
            break;
        recordChanged = true;
        // Counted before the job is handed over, not when it starts, so the next turn of the loop
        // already sees this load.
        ++rendering;
        inFlight += view->reserved;
        tiledImageManager->reserveMemory(view->reserved);
        // The job gets a plain pointer; the view stays owned by running and keeps its address
        // while its owner moves through the queue.
        TiledView *target = view.get();
        running.push_back(std::move(view));
        (void)zvRun(ZvJobKind::Long, [target, settings, &cancel, &rendering, &inFlight, &ended] {
            {
                // Ends with the inner block, together with the pictures of the view, so the memory
                // is given back below only after it is really free.
                ZvImageInlineTasks inlineTasks;
                // The job gets its own progress that knows the cancel flag alone, and none for the
                // tiles, because the export's progress belongs to the exporting thread.
                renderTiledView(*target, *settings, QSharedPointer<ViewCancel>::create(cancel), {});
            }
            // Its pictures are gone: the next view may start. Done comes last, as the
            // export may end once it is released.
            tiledImageManager->releaseMemory(target->reserved);
            // The counters go down before ended is released: a waiting thread that wakes up must
            // find the room, or it would sleep on for another slice.
            inFlight -= target->reserved;
            --rendering;
            ended.release();
            zvTsanRelease(target);
            target->done.release();
        });
    }
    // Views in flight end (at their next tile after a cancel) before their data goes.
    if (checkCanceled(progress))
        cancel = true;
    // Also runs after a break out of the loop above. The jobs still use the locals of this method,
    // so each one has to end first.
    while (!running.empty())
        finish();
    // Every tile the record is about to name is on the disk first.
    ZvResult<> synced = syncAhead.finish();
    // Covers all tiles again, since the background thread stops without taking the files still in
    // its list.
    if (synced && recordChanged && !written.isEmpty())
        synced = ImageTiling::syncTiles(written);
    // When a sync fails the new record is not written. The one on the disk has already lost the
    // entries of the replaced tiles, so the next export renders them again.
    if (!synced)
        collect(std::move(synced));
    else if (recordChanged)
        writeTileRecord(recordPath, record);
    if (!canceled && imageProgress)
        imageProgress->stop();
}

QByteArray ZvXmlVrObject::processingSignature(const ZvObjectProcessing &settings, int column, int row, int state)
{
    return QCryptographicHash::hash(settings.cellSignature(column, row, state), QCryptographicHash::Sha1);
}

// Gathers the settings that shape the tiles. A setting that changes their pixels or names has to
// be part of this text, or tiles made with its old value would pass as current. Adding one changes
// each signature and so has all views rendered once more.
QString ZvXmlVrObject::tileSignature(const QSharedPointer<ZvObjectImage> &image, const ImageTiling &tiler,
                                     const QByteArray &processing) const
{
    QString output;
    for (const QSize &level : tiler.levelSizes)
        output += QStringLiteral("%1x%2\n").arg(level.width()).arg(level.height());
    output += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                  .arg(tiler.tileSize)
                  .arg(tiler.quality)
                  .arg(tiler.overlap)
                  .arg(tiler.preview)
                  .arg(tiler.previewResolution)
                  .arg(tiler.previewQuality)
                  .arg(tiler.levelNumEmbedded)
                  .arg(tiler.convertSrgb ? 1 : 0);
    return viewSignature(image, processing, output);
}

// Identifies a source by path, size and time of change, joined with its processing and the output
// settings. The picture's content is not read, which keeps the check of a large project fast. An
// empty answer means that nothing can be compared.
QString ZvXmlVrObject::viewSignature(const QSharedPointer<ZvObjectImage> &image, const QByteArray &processing,
                                     const QString &output)
{
    const QFileInfo source(image->expandFilename());
    const QString canonical = source.canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The line break keeps neighbouring values apart: without it a path ending in "1" with size 23
    // would hash like one without that "1" and size 123.
    const auto add = [&hash](const QString &text) { hash.addData((text + QLatin1Char('\n')).toUtf8()); };
    add(canonical);
    add(QString::number(source.size()));
    add(QString::number(source.lastModified().toMSecsSinceEpoch()));
    hash.addData(processing);
    hash.addData(output.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString ZvXmlVrObject::viewRecordPath() const
{
    return QDir(paths.folder).filePath(QStringLiteral(".rundivo_tiles.json"));
}

QJsonObject ZvXmlVrObject::readTileRecord(const QString &path)
{
    // A record that cannot be read makes every view's tiles again.
    QFile file(path);
    // A file above 16 MiB, 16,777,216 bytes, is treated as unreadable and not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024)
        return QJsonObject();
    // Text that is no JSON object gives an empty one, which has the same effect as no record: each
    // view is rendered.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A record that cannot be written is collected as an error of the export, like the other output
// files.
void ZvXmlVrObject::writeTileRecord(const QString &path, const QJsonObject &record)
{
    // Not listed: the record stays on this machine.
    collect(writeOutputFile(path, QJsonDocument(record).toJson(QJsonDocument::Compact)));
}

void ZvXmlVrObject::addFilelist()
{
    const QDir folder(paths.folder);
    // The writer's list may name a file twice (a folder copy records each file twice); the
    // output's list, which the page, the package and the cloud upload read, names each once.
    QSet<QString> seen;
    // The item outlives the export, so the names of an earlier run have to go first.
    item->fileList.clear();
    for (const QString &group : fileList.groups()) {
        for (const QString &name : fileList.list(group)) {
            // The cleaned form is used for comparing only, so "a/./b" and "a/b" count as one file
            // while the list keeps the first spelling. The set is shared by all groups: a file
            // named in two of them stays in the first.
            const QString clean = QDir::cleanPath(name);
            if (!seen.contains(clean)) {
                seen.insert(clean);
                item->fileList.append(name, group);
            }
        }
    }
    QStringList relative;
    for (const QString &name : fileList.list())
        relative << folder.relativeFilePath(name);
    // The writer's list still holds its repeats, so the relative names need their own clean-up.
    relative.removeDuplicates();
    if (templateValues)
        templateValues->insert(QStringLiteral("_zv_filelist"), relative);
}

// createOutput() and addImages() call these steps without asking whether they do anything, so an
// empty body is a valid answer: the step then adds nothing to the output and reports no error.
void ZvXmlVrObject::addSkin(QSharedPointer<ZvProgress>) {}
void ZvXmlVrObject::addPlayer() {}
void ZvXmlVrObject::addNormalImages(QSharedPointer<ZvProgress>) {}
bool ZvXmlVrObject::externalImages() { return true; }
void ZvXmlVrObject::addAssets() {}
