#include "project/model/zvobjectproject.h"
#include "core/zvrun.h"
#include "project/zvprojectlog.h"
#include "system/zvgeneralsettings.h"

#include "config/zvkeywordlookup.h"
#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "imagehelpers/zvimagehelpers.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectinputimage.h"
#include "project/config/rdvconfigobjectinputimages.h"
#include "project/config/rdvconfigobjectmaskpoly.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/file/zvobjectprojectfile.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvsequencepattern.h"
#include "project/processing/zvobjectprocessing.h"
#include "system/zvsystemtools.h"
#include "system/zvtsan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSettings>
#include <QThread>
#include <algorithm>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// A static library does not register its resources by itself; the project is
// always linked with this unit, so the new-project template is there for every user.
static int initProjectResources()
{
    Q_INIT_RESOURCE(project);
    return 0;
}

namespace {

[[maybe_unused]] const int projectResourcesRegistered = initProjectResources();

QString withSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Every processor the process may run on: the jobs render one thumbnail each, their image
// operations inline, so they take no threads of the image pool that other work uses, and the
// refresh pass starts one only on an idle thread.
int thumbnailThreads() { return qMax(1, QThread::idealThreadCount()); }

QString orderId(int column, int row, int state, int animation)
{
    return QStringLiteral("%1,%2,%3,%4").arg(column).arg(row).arg(state).arg(animation);
}

} // namespace

ZvObjectProject::ZvObjectProject()
{
    threadPool = new QThreadPool(this);
    threadPool->setMaxThreadCount(thumbnailThreads());
    threadPool->setThreadPriority(QThread::LowPriority);
    // A window kept open at a quit (its work unsaved) outlives the loop and the application: its
    // thumbnail jobs must not run on into the program's exit, where what they read is gone.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ZvObjectProject::stopThumbnailJobs);
    init(1, 1, 1, 1);
}

ZvObjectProject::~ZvObjectProject()
{
    // Thumbnail jobs use the project until they end.
    stopThumbnailJobs();
    activeElement.clear();
    elements.clear();
    thumbnailImages.clear();
    images.clear();
    config.reset();
}

// ---- grid

qint64 ZvObjectProject::gridCells(qint64 columns, qint64 rows, qint64 states, qint64 animations)
{
    return qMax<qint64>(columns, 1) * qMax<qint64>(rows, 1) * qMax<qint64>(states, 1) * qMax<qint64>(animations, 1);
}

bool ZvObjectProject::init(int columns, int rows, int states, int animations)
{
    columns = qMax(columns, 1);
    rows = qMax(rows, 1);
    states = qMax(states, 1);
    animations = qMax(animations, 1);
    const qint64 n = gridCells(columns, rows, states, animations);
    if (n > maxGridCells) {
        qCWarning(zvProjectLog, "ZvObjectProject: a grid of %lld images is beyond the limit", n);
        return false;
    }
    if (images.size() < n) {
        images.reserve(n);
        thumbnailImages.reserve(n);
        while (images.size() < n) {
            const auto image = QSharedPointer<ZvObjectImage>::create(this);
            images.append(image);
            thumbnailImages.append(image);
        }
    } else if (images.size() > n) {
        images.resize(n);
        thumbnailImages.resize(n);
    }
    this->columns = columns;
    this->rows = rows;
    this->states = states;
    this->animations = animations;
    checkImages();
    emit dimensionsChanged();
    return true;
}

int ZvObjectProject::imageIndex(int column, int row, int state, int animation) const
{
    if (column < 0 || row < 0 || state < 0 || animation < 0 || column >= columns || row >= rows || state >= states ||
        animation >= animations)
        return -1;
    return column + columns * (row + rows * (state + states * animation));
}

QSharedPointer<ZvObjectImage> ZvObjectProject::image(int column, int row, int state, int animation) const
{
    return image(imageIndex(column, row, state, animation));
}

QSharedPointer<ZvObjectImage> ZvObjectProject::image(int index) const
{
    if (index < 0 || index >= images.size())
        return {};
    return images[index];
}

int ZvObjectProject::imageIndexOf(const QSharedPointer<ZvObjectImage> &image) const
{
    return imageIndexOf(image.data());
}

int ZvObjectProject::imageIndexOf(const ZvObjectImage *image) const
{
    if (!image)
        return -1;
    for (int i = 0; i < images.size(); ++i) {
        if (images[i].data() == image)
            return i;
    }
    return -1;
}

int ZvObjectProject::imageColumnOf(const ZvObjectImage *image) const
{
    const int i = imageIndexOf(image);
    return i < 0 ? -1 : i % columns;
}

int ZvObjectProject::imageRowOf(const ZvObjectImage *image) const
{
    const int i = imageIndexOf(image);
    return i < 0 ? -1 : (i / columns) % rows;
}

int ZvObjectProject::imageStateOf(const ZvObjectImage *image) const
{
    const int i = imageIndexOf(image);
    return i < 0 ? -1 : (i / (columns * rows)) % states;
}

int ZvObjectProject::imageAnimationOf(const ZvObjectImage *image) const
{
    const int i = imageIndexOf(image);
    return i < 0 ? -1 : (i / (columns * rows * states)) % animations;
}

bool ZvObjectProject::isEmpty() const
{
    for (const QSharedPointer<ZvObjectImage> &image : images) {
        if (!image->isEmpty())
            return false;
    }
    return true;
}

ObjectInputType ZvObjectProject::inputType() const { return config ? config->input->inputType() : InputTypeImages; }

QImage ZvObjectProject::noImage()
{
    static const QImage picture = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        image.load(QStringLiteral(":/images/noimage.jpg"));
        return image;
    }();
    return picture;
}

bool ZvObjectProject::insertImage(QSharedPointer<ZvObjectImage> image, int index, bool pushToNextRow)
{
    checkImages();
    if (!image)
        return false;
    if (index >= 0 && index < images.size()) {
        if (!image->isEmpty() && images[index]->isEmpty()) {
            images[index] = image;
        } else {
            const int rowStart = index - index % columns;
            const int last = rowStart + columns - 1;
            const bool lastRowOfState = ((index / columns) + 1) % rows == 0;
            if (pushToNextRow && !images[last]->isEmpty() && !lastRowOfState)
                insertImage(images[last], rowStart + columns, true);
            std::move_backward(images.begin() + index, images.begin() + last, images.begin() + last + 1);
            images[index] = image;
        }
    } else {
        int free = -1;
        for (int i = 0; i < images.size() && free < 0; ++i) {
            if (images[i]->isEmpty())
                free = i;
        }
        if (free < 0) {
            checkImages();
            return false;
        }
        images[free] = image;
    }
    image->project = this;
    checkImages();
    return true;
}

bool ZvObjectProject::insertImage(QSharedPointer<ZvObjectImage> image, QSharedPointer<ZvObjectImage> before,
                                  bool pushToNextRow)
{
    return insertImage(image, imageIndexOf(before), pushToNextRow);
}

void ZvObjectProject::removeImage(QSharedPointer<ZvObjectImage> image)
{
    const int index = imageIndexOf(image);
    if (index >= 0) {
        const int column = index % columns;
        const int lastCell = index + columns - column - 1;
        // Moved, not copied: no reference counting per shifted cell.
        std::move(images.begin() + index + 1, images.begin() + lastCell + 1, images.begin() + index);
        images[lastCell] = QSharedPointer<ZvObjectImage>::create(this);
        image->project = nullptr;
    }
    checkImages();
}

void ZvObjectProject::swapImages(int a, int b)
{
    if (a >= 0 && b >= 0 && a < images.size() && b < images.size())
        images.swapItemsAt(a, b);
    checkImages();
}

void ZvObjectProject::swapImages(QSharedPointer<ZvObjectImage> a, QSharedPointer<ZvObjectImage> b)
{
    const int indexA = imageIndexOf(a);
    const int indexB = imageIndexOf(b);
    if (indexA >= 0 && indexB >= 0)
        swapImages(indexA, indexB);
}

void ZvObjectProject::moveImage(QSharedPointer<ZvObjectImage> target, QSharedPointer<ZvObjectImage> image)
{
    const int targetIndex = imageIndexOf(target);
    const int imageIndex = imageIndexOf(image);
    if (targetIndex < 0 || imageIndex < 0) {
        checkImages();
        return;
    }
    if (target->isEmpty() && !image->isEmpty()) {
        images.swapItemsAt(targetIndex, imageIndex);
        checkImages();
        return;
    }
    // Out of its row: the rest of the row moves left, an empty image fills its end.
    const int fromColumn = imageIndex % columns;
    const int fromLast = imageIndex + columns - fromColumn - 1;
    for (int i = imageIndex; i < fromLast; ++i)
        images[i] = images[i + 1];
    images[fromLast] = QSharedPointer<ZvObjectImage>::create(this);
    // Into the target's row at the target's old index; the row's last image drops out.
    const int rowStart = targetIndex - targetIndex % columns;
    for (int k = columns - 1; k > targetIndex % columns; --k)
        images[rowStart + k] = images[rowStart + k - 1];
    images[targetIndex] = image;
    checkImages();
}

void ZvObjectProject::checkImages()
{
    // Entry by entry, so the two lists never share storage: a shared copy would make the
    // next grid edit copy the whole list, and an import of n images cost n squared.
    const qsizetype n = images.size();
    if (thumbnailImages.size() != n)
        thumbnailImages.resize(n);
    QSharedPointer<ZvObjectImage> *to = thumbnailImages.data();
    const QSharedPointer<ZvObjectImage> *from = images.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (to[i] != from[i])
            to[i] = from[i];
    }
}

void ZvObjectProject::setImagesSelected(bool selected)
{
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(images))
        image->selected = selected;
}

QList<QSharedPointer<ZvObjectImage>> ZvObjectProject::selectedImages() const
{
    QList<QSharedPointer<ZvObjectImage>> selected;
    for (const QSharedPointer<ZvObjectImage> &image : images) {
        if (image->selected)
            selected.append(image);
    }
    return selected;
}

void ZvObjectProject::setCurrentView(int column, int row, int state)
{
    currentColumn = column;
    currentRow = row;
    currentState = state;
    setImagesSelected(false);
    if (const QSharedPointer<ZvObjectImage> current = image(column, row, state, 0))
        current->selected = true;
    emit currentViewChanged();
}

bool ZvObjectProject::isCurrentImage(const QSharedPointer<ZvObjectImage> &image) const
{
    return imageIndexOf(image) == imageIndex(currentColumn, currentRow, currentState, 0);
}

void ZvObjectProject::setActiveObjectElement(QSharedPointer<ZvObjectElement> element)
{
    if (element == activeElement)
        return;
    activeElement = element;
    emit activeObjectElementChanged(activeElement);
}

void ZvObjectProject::setActiveOutput(QPointer<RdvConfigObjectOutputItem> output, bool activatePanel)
{
    if (activeOutput && activeOutput != output)
        setActiveObjectElement({});
    activeOutput = output;
    emit activeOutputChanged(activeOutput, activatePanel);
}

void ZvObjectProject::setCaptureSequence(ZvTurntableSequence *sequence)
{
    captureSequence = sequence;
    emit captureSequenceChanged();
}

void ZvObjectProject::emitImagesUpdated() { emit imagesUpdated(); }

// ---- what the output helpers read

QString ZvObjectProject::outputLanguage() const
{
    return config && config->projectSettings ? config->projectSettings->language() : QString();
}

QString ZvObjectProject::outputTranslationsPath() const
{
    return config && config->projectSettings ? config->projectSettings->translationsPath() : QString();
}

QMap<QString, QVariant> ZvObjectProject::outputTranslationsMap(const QByteArray &key) const
{
    if (!config || !config->projectSettings)
        return {};
    const RdvConfigObjectProjectSettings *settings = config->projectSettings;
    if (key == "translationsavailable")
        return settings->translationsAvailable();
    if (key == "translationsnames")
        return settings->translationsNames();
    if (key == "translationsenabled")
        return settings->translationsEnabled();
    return {};
}

QList<ZvConfigCustomProperty *> ZvObjectProject::outputCustomProperties() const
{
    return config ? config->customProperties : QList<ZvConfigCustomProperty *>();
}

ZvConfigCustomPropsValues *ZvObjectProject::outputUserdataCustomProps() const
{
    return config && config->userdata ? config->userdata->customProps : nullptr;
}

// ---- the document and the project file (read and written by ZvObjectProjectFile)

void ZvObjectProject::initFromConfig()
{
    if (!config || inputType() == InputTypeQtvr)
        return;
    const RdvConfigObjectInput *input = config->input;
    if (!init(input->columns(), input->rows(), input->states(), input->animations()))
        return;
    for (const RdvConfigObjectInputImage *node : std::as_const(input->images->items)) {
        QStringList parts = node->orderId().split(QLatin1Char(','));
        while (parts.size() < 4)
            parts.append(QStringLiteral("0"));
        const QSharedPointer<ZvObjectImage> cell =
            image(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
        if (cell)
            cell->fileName = node->filename();
    }
    if (inputType() == InputTypeSequence)
        setSequenceImageFilenames();
}

void ZvObjectProject::updateToConfig()
{
    if (!config)
        return;
    RdvConfigObjectInput *input = config->input;
    // A QuickTime VR project has no grid of its own: its stored size stays.
    if (inputType() != InputTypeQtvr) {
        input->setColumns(columns);
        input->setRows(rows);
        input->setStates(states);
        input->setAnimations(animations);
    }
    input->images->removeAllItems();
    if (inputType() != InputTypeImages)
        return;
    const bool relative = !projectFilename().isEmpty();
    for (int a = 0; a < animations; ++a) {
        for (int s = 0; s < states; ++s) {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    RdvConfigObjectInputImage *node = input->images->addNewItem();
                    node->setOrderId(orderId(c, r, s, a));
                    const QString name = image(c, r, s, a)->fileName;
                    node->setFilename(relative ? getRelativeFilename(name) : name);
                }
            }
        }
    }
}

void ZvObjectProject::readObjectElements()
{
    elements.clear();
    if (!config)
        return;
    for (RdvConfigObjectHotspotItem *item : std::as_const(config->hotspots->items)) {
        if (item->itemType() == HotspotItemPoint) {
            auto element = QSharedPointer<ZvObjectElementPointHotspot>::create();
            element->cfgToElement(item);
            elements.append(element);
        } else if (item->itemType() == HotspotItemPoly) {
            auto element = QSharedPointer<ZvObjectElementPolyHotspot>::create();
            element->cfgToElement(item);
            elements.append(element);
        }
    }
    for (RdvConfigObjectMaskPoly *node : std::as_const(config->imageProcessing->masks->polygons)) {
        auto element = QSharedPointer<ZvObjectElementMaskPoly>::create();
        element->cfgToElement(node);
        elements.append(element);
    }
}

void ZvObjectProject::writeObjectElements()
{
    if (!config)
        return;
    RdvConfigObjectHotspots *hotspots = config->hotspots;
    // Items that make no element (type area or none) are kept, not dropped.
    QList<RdvConfigObjectHotspotItem *> kept;
    for (RdvConfigObjectHotspotItem *item : std::as_const(hotspots->items)) {
        const HotspotItemType type = item->itemType();
        if (type == HotspotItemPoint || type == HotspotItemPoly)
            hotspots->node.removeChild(item->node);
        else
            kept.append(item);
    }
    hotspots->items = kept;
    hotspots->assignChildNames();
    config->imageProcessing->masks->clear();
    for (const QSharedPointer<ZvObjectElement> &element : std::as_const(elements)) {
        if (auto *point = qobject_cast<ZvObjectElementPointHotspot *>(element.data()))
            point->elementToCfg(hotspots->addNewHotspot());
        else if (auto *poly = qobject_cast<ZvObjectElementPolyHotspot *>(element.data()))
            poly->elementToCfg(hotspots->addNewHotspot());
        else if (auto *mask = qobject_cast<ZvObjectElementMaskPoly *>(element.data()))
            mask->elementToCfg(config->imageProcessing->masks->addNewPolygon());
    }
}

ZvResult<QStringList> ZvObjectProject::load(QString fileName, QSharedPointer<ZvProgress>, QString)
{
    return ZvObjectProjectFile(*this).load(fileName);
}

ZvResult<> ZvObjectProject::save(QString fileName, QSharedPointer<ZvProgress>)
{
    return ZvObjectProjectFile(*this).save(fileName);
}

ZvResult<> ZvObjectProject::saveConfigAs(const QString &fileName)
{
    return ZvObjectProjectFile(*this).saveConfigAs(fileName);
}

QString ZvObjectProject::saveConfigToString() { return ZvObjectProjectFile(*this).saveConfigToString(); }

ZvResult<> ZvObjectProject::initFromConfigString(const QString &xml)
{
    return ZvObjectProjectFile(*this).initFromConfigString(xml);
}

bool ZvObjectProject::isModified() const
{
    // The document mirrors the grid before it is compared.
    const_cast<ZvObjectProject *>(this)->updateToConfig();
    return ZvProject::isModified();
}

void ZvObjectProject::resetModified()
{
    updateToConfig();
    ZvProject::resetModified();
}

// ---- variables, paths and names

namespace {

// The user-data keys in the order of their short forms.
constexpr const char *userdataKeys[] = { "title",     "description", "author",      "datetime",
                                         "copyright", "source",      "information", "comment" };
constexpr const char *userdataShortForms[] = { "$ut", "$ud", "$ua", "$ue", "$uc", "$us", "$ui", "$uo" };

} // namespace

QString ZvObjectProject::expandVariables(QString text) const
{
    text = ZvProject::expandVariables(text);
    if (!config)
        return text;
    return replaceUserdataForms(text, userdataTexts());
}

QStringList ZvObjectProject::userdataTexts() const
{
    QStringList texts;
    for (const char *key : userdataKeys)
        texts << config->userdata->readValueString(key, QString());
    return texts;
}

QString ZvObjectProject::replaceUserdataForms(QString text, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        text.replace(QLatin1String(userdataShortForms[i]), texts.at(i));
    return text;
}

QStringList ZvObjectProject::expandedUserdata() const
{
    if (!config)
        return QStringList(std::size(userdataKeys), QString());
    QStringList texts = userdataTexts();
    // A text referring to an earlier one gets that one's expanded form.
    for (QString &text : texts)
        text = replaceUserdataForms(ZvProject::expandVariables(text), texts);
    return texts;
}

void ZvObjectProject::expandUserdata()
{
    if (!config)
        return;
    const QStringList texts = expandedUserdata();
    for (int i = 0; i < texts.size(); ++i)
        config->userdata->writeValueString(userdataKeys[i], texts.at(i));
}

void ZvObjectProject::setBasePath(QString path) { ZvProject::setBasePath(path); }

QString ZvObjectProject::basePath(bool absolute) const
{
    QString base = config ? config->basePath() : m_basePath;
    if (!absolute)
        return base;
    base = withSlash(base);
    if (QDir::isAbsolutePath(base))
        return base;
    if (!projectFilename().isEmpty()) {
        const QString projectFolder = QFileInfo(projectFilename()).absolutePath();
        if (inputType() == InputTypeSequence)
            return withSlash(QDir::cleanPath(QDir(projectFolder).filePath(base)));
        return withSlash(projectFolder);
    }
    if (config && inputType() == InputTypeImages) {
        for (const QSharedPointer<ZvObjectImage> &image : images) {
            if (!image->isEmpty())
                return QFileInfo(image->fileName).absolutePath() + QLatin1Char('/');
        }
    }
    return base;
}

QString ZvObjectProject::projectName(bool withPath) const
{
    if (!config)
        return QString();
    QString name = QFileInfo(projectFilename()).baseName();
    if (name.isEmpty()) {
        const QString folder = QDir(basePath(true)).dirName();
        if (folder.size() > 3)
            name = folder;
    }
    if (name.isEmpty()) {
        if (const QSharedPointer<ZvObjectImage> first = image(0, 0, 0, 0))
            name = QFileInfo(first->fileName).baseName();
    }
    if (withPath) {
        const QString folder = projectFilename().isEmpty() ? QStringLiteral(".") : QFileInfo(projectFilename()).path();
        if (folder != QLatin1String("."))
            name = withSlash(folder) + name;
    }
    return name;
}

QDir ZvObjectProject::defaultTemplateDirectory()
{
    const QString configured = zvGeneralSetting(QStringLiteral("template/dir")).toString();
    if (!configured.isEmpty())
        return QDir(configured);
    return getAppDataSubDirectory(QStringLiteral("ZevrinSoftware/Templates"));
}

QString ZvObjectProject::zvloudId() const { return config ? config->projectSettings->cloudId() : QString(); }

void ZvObjectProject::setZvloudId(QString id, QString accountId)
{
    if (config) {
        config->projectSettings->setCloudId(id);
        config->projectSettings->setCloudAccountId(accountId);
    }
    emit zvloudIdChanged(id, accountId);
}

QString ZvObjectProject::zvloudAccountId() const
{
    return config ? config->projectSettings->cloudAccountId() : QString();
}

void ZvObjectProject::getZvloudProjectData(QJsonObject &data) const
{
    QString name = config ? config->userdata->title() : QString();
    if (name.isEmpty())
        name = QFileInfo(projectFilename()).baseName();
    if (name.isEmpty())
        name = QStringLiteral("<new>");
    data.insert(QStringLiteral("name"), name);
    data.insert(QStringLiteral("published"), true);
    data.insert(QStringLiteral("projectType"), QStringLiteral("rundivo"));
}

// ---- image sequences

void ZvObjectProject::setSequenceImageFilenames()
{
    if (!config)
        return;
    const QString pattern = config->input->sequencePattern();
    // Made here (it reads the user data), used and dropped by the worker, whose thread then
    // owns the script engine.
    auto evaluator =
        std::make_shared<ZvSequencePatternEvaluator>(pattern, columns, rows, states, animations, config.get());
    const ZvSequencePatternGrid grid = runSequencePatternOffThread(
        [evaluator = std::move(evaluator), c = columns, r = rows, s = states, a = animations]() mutable {
            return evaluateSequencePatternGrid(std::exchange(evaluator, nullptr).get(), c, r, s, a);
        });
    const int cells = qMin(int(grid.names.size()), int(images.size()));
    for (int i = 0; i < cells; ++i) {
        // A failing pattern names nothing: its error text is no file name.
        images[i]->fileName = grid.names.at(i).isNull() ? QString() : expandFilename(grid.names.at(i), true);
    }
    for (int i = cells; i < images.size(); ++i)
        images[i]->fileName.clear();
    if (grid.failedCell >= 0) {
        const int c = grid.failedCell % qMax(1, columns);
        const int r = grid.failedCell / qMax(1, columns) % qMax(1, rows);
        const int s = grid.failedCell / qMax(1, columns * rows) % qMax(1, states);
        const QString cell =
            states > 1 ? tr("column %1, row %2, state %3").arg(c).arg(r).arg(s) : tr("column %1, row %2").arg(c).arg(r);
        emit sequencePatternFailed(
            tr("The image sequence pattern\n%1\ngives no file name for %2:\n%3").arg(pattern, cell, grid.error));
    }
}

bool ZvObjectProject::sequencePatternImagesExist(const QString &pattern) const
{
    ZvSequencePatternEvaluator evaluator(pattern, columns, rows, states, animations, config.get());
    for (int s = 0; s < states; ++s) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                bool ok = false;
                const QString name = evaluator.evaluate(c, r, s, 0, &ok);
                if (!ok)
                    continue;
                const QString path = expandFilename(name, true);
                if (!path.isEmpty() && QFileInfo::exists(path))
                    return true;
            }
        }
    }
    return false;
}

QString ZvObjectProject::buildCapturePattern() const
{
    const QString format =
        QSettings().value(QStringLiteral("convert/defaultfileformat"), QStringLiteral("jpg")).toString();
    QString pattern = QStringLiteral("'image_'+ fill(column,3,'0') ");
    if (rows > 1)
        pattern += QStringLiteral("+ '_' + fill(row,3,'0') ");
    if (states > 1)
        pattern += QStringLiteral(" + '_' + fill(state,3,'0') ");
    pattern += QStringLiteral("+ '.") + format + QLatin1Char('\'');
    return pattern;
}

// ---- elements

QString ZvObjectProject::getNewElementId(ObjectElementType type) const
{
    QString prefix;
    if (type == ObjectElementPoint)
        prefix = QStringLiteral("Point");
    else if (type == ObjectElementPolygon)
        prefix = QStringLiteral("Poly");
    else if (type == ObjectElementMask)
        prefix = QStringLiteral("Mask");
    else
        return QString();

    // Ids in use in this id space: point and polygon hotspots share one.
    QSet<QString> used;
    for (const QSharedPointer<ZvObjectElement> &element : elements) {
        if (type == ObjectElementMask) {
            if (auto *mask = qobject_cast<ZvObjectElementMaskPoly *>(element.data()))
                used.insert(mask->id);
        } else if (auto *hotspot = qobject_cast<ZvObjectElementHotspot *>(element.data())) {
            used.insert(hotspot->id);
        }
    }
    for (int i = 1;; ++i) {
        const QString candidate = prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        if (!used.contains(candidate))
            return candidate;
    }
}

// ---- image geometry

QRect ZvObjectProject::getCropConfigRect() const { return ZvObjectGeometry(*this).cropConfigRect; }

QRect ZvObjectProject::getCropRect(QSharedPointer<ZvImage> image)
{
    const ZvObjectGeometry geometry(*this);
    if (geometry.hasConfig && geometry.cropEnabled)
        return geometry.cropConfigRect;
    if (image)
        return QRect(0, 0, image->width(), image->height());
    // Asked by the viewer on the window's thread, which decodes no picture: the size the
    // thumbnails recorded, else that of the picture on screen.
    QSize size = knownImageSize(true);
    if (size.width() < 0 && currentImage && currentImage->width() > 0)
        size = QSize(currentImage->width(), currentImage->height());
    return QRect(QPoint(0, 0), size);
}

namespace {

// The views whose size stands for the project's: the first cell, then every other picture.
QList<QSharedPointer<ZvObjectImage>> sizeCandidates(const ZvObjectProject &project)
{
    QList<QSharedPointer<ZvObjectImage>> candidates;
    const QSharedPointer<ZvObjectImage> first = project.image(0, 0, 0, 0);
    if (first)
        candidates << first;
    for (const QSharedPointer<ZvObjectImage> &view : std::as_const(project.images))
        if (view && view != first && !view->isEmpty())
            candidates << view;
    return candidates;
}

} // namespace

QSize ZvObjectProject::imageSize(bool useCrop)
{
    const QSize known = knownImageSize(useCrop);
    if (known.width() >= 0 || !config || (useCrop && ZvObjectGeometry(*this).cropEnabled))
        return known;
    // The first readable view gives the size: one missing picture does not make it unknown.
    // A recorded width of 10 is no size, but one not to be looked up again. Only the header is
    // read: a thumbnail of a 100 MP picture costs a reduced decode of all of it.
    const ZvObjectProcessing settings(*this);
    for (const QSharedPointer<ZvObjectImage> &view : sizeCandidates(*this)) {
        if (view->recordedSize().width() >= 10)
            continue;
        const QSize size = settings.pictureSize(view->expandFilename());
        if (size.width() > 10) {
            std::lock_guard<std::mutex> lock(view->dataMutex);
            // A thumbnail that was rendered meanwhile has the last word.
            if (view->imageSize.width() < 0)
                view->imageSize = size;
            return size;
        }
    }
    return QSize(-1, -1);
}

QSize ZvObjectProject::knownImageSize(bool useCrop) const
{
    if (!config)
        return QSize(-1, -1);
    const ZvObjectGeometry geometry(*this);
    if (geometry.cropEnabled && useCrop)
        return geometry.cropConfigRect.size();
    for (const QSharedPointer<ZvObjectImage> &view : sizeCandidates(*this)) {
        const QSize size = view->recordedSize();
        if (size.width() > 10)
            return size;
    }
    return QSize(-1, -1);
}

QRect ZvObjectProject::getImageRect(QSharedPointer<ZvImage> image, int column, int row, int state) const
{
    const QSize size = image ? QSize(image->width(), image->height()) : QSize(-1, -1);
    return ZvObjectGeometry(*this).imageRect(size, column, row, state);
}

void ZvObjectProject::getCombinedOffsets(int &x, int &y, int row, int column, int state) const
{
    ZvObjectGeometry(*this).combinedOffsets(x, y, row, column, state);
}

void ZvObjectProject::getDewobbleOffset(int &x, int &y, int row, int column, int state) const
{
    ZvObjectGeometry(*this).dewobbleOffset(x, y, row, column, state);
}

void ZvObjectProject::getDewobbleRowOffset(int &x, int &y, int row, int column, int state) const
{
    ZvObjectGeometry(*this).dewobbleRowOffset(x, y, row, column, state);
}

// ---- image pipeline

ZvObjectProcessing ZvObjectProject::processingSettings() const { return ZvObjectProcessing(*this); }

QSharedPointer<ZvImage> ZvObjectProject::processImage(QSharedPointer<ZvImage> image, QRect rect, float scale,
                                                      int column, int row, int state, QPointF origin) const
{
    return processingSettings().processImage(image, rect, scale, column, row, state, origin);
}

QSharedPointer<ZvImage> ZvObjectProject::processImagePre(QSharedPointer<ZvImage> image, QRect rect, int column, int row,
                                                         int state) const
{
    return processingSettings().processImagePre(image, rect, column, row, state);
}

QSharedPointer<ZvImage> ZvObjectProject::processImagePost(QSharedPointer<ZvImage> image, QRect rect, float scale,
                                                          int column, int row, int state, QPointF origin) const
{
    return processingSettings().processImagePost(image, rect, scale, column, row, state, origin);
}

QImage ZvObjectProject::getMaskImage(int column, int row, int state, QSize size, QRect rect, float scale,
                                     QPointF origin) const
{
    return processingSettings().maskImage(column, row, state, size, rect, scale, origin);
}

void ZvObjectProject::loadMaskPolygons(QList<QSharedPointer<ZvObjectElementMaskPoly>> *list, int column, int row,
                                       int state) const
{
    if (!list)
        return;
    list->clear();
    for (const QSharedPointer<ZvObjectElement> &element : elements) {
        const QSharedPointer<ZvObjectElementMaskPoly> poly = element.dynamicCast<ZvObjectElementMaskPoly>();
        if (poly && (poly->column == column || poly->reuseColumn) && (poly->row == row || poly->reuseRow) &&
            (poly->state == state || poly->reuseState))
            list->append(poly);
    }
}

// ---- thumbnails

qint64 ZvObjectProject::stamp()
{
    static std::atomic<qint64> last{ 0 };
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
    qint64 previous = last.load();
    qint64 next;
    do {
        next = qMax(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

void ZvObjectProject::loadThumbnails(QSharedPointer<ZvProgress> progress)
{
    if (progress) {
        progress->setLabel(tr("Loading Thumbnails"));
        progress->setMaximum(int(images.size()));
        progress->start();
    }
    // Everything a job needs of the project is read here, on the project's thread.
    const auto settings = QSharedPointer<const ZvObjectProcessing>::create(*this);
    threadPool->setMaxThreadCount(thumbnailThreads());
    threadPool->setThreadPriority(QThread::LowPriority);

    // What the jobs of one load share. The last job to end hands the end to the project's
    // thread; jobs the pool drops unrun (the project is being destroyed) let go of it, so no
    // part of a load outlives the project. Progress objects live on the project's thread: steps
    // and cancels pass through queued calls. One cancelled already renders nothing (on a busy
    // machine every job could finish before the first step is seen here).
    struct Load
    {
        QSharedPointer<ZvProgress> progress;
        std::atomic<bool> cancelled{ false };
        std::atomic<int> left{ 0 };
    };
    const auto load = std::make_shared<Load>();
    load->progress = progress;
    load->cancelled = progress && progress->canceled();
    load->left = int(images.size());
    ZvObjectProject *owner = this;
    const auto end = [owner, load] {
        zvTsanQueuedCall(owner, [owner, progress = load->progress] {
            qCDebug(zvProjectLog) << "Done";
            if (owner->inputType() != InputTypeQtvr) {
                if (const QSharedPointer<ZvObjectImage> first = owner->image(0))
                    owner->m_projectTime = first->recordedFileTime();
            }
            if (progress)
                progress->stop();
        });
    };
    if (images.isEmpty()) {
        end();
        return;
    }
    for (int i = 0; i < images.size(); ++i) {
        const QWeakPointer<ZvObjectImage> weak = images[i];
        const QString file = images[i]->expandFilename();
        const int column = i % columns;
        const int row = (i / columns) % rows;
        const int state = (i / (columns * rows)) % states;
        (void)zvRun(threadPool, [owner, settings, load, end, weak, file, column, row, state] {
            if (load->progress) {
                zvTsanQueuedCall(owner, [load] {
                    load->progress->step();
                    if (load->progress->canceled())
                        load->cancelled = true;
                });
            }
            if (!load->cancelled) {
                if (const QSharedPointer<ZvObjectImage> image = weak.toStrongRef()) {
                    ZvImageInlineTasks inlineTasks;
                    image->renderThumbnail(*settings, file, column, row, state, owner);
                }
            }
            if (--load->left == 0)
                end();
        });
    }
}

void ZvObjectProject::stopThumbnailJobs()
{
    threadPool->clear();
    threadPool->waitForDone();
}

void ZvObjectProject::updateThumbnails() { thumbnailRequestTime = stamp(); }

QSharedPointer<ZvObjectImage> ZvObjectProject::findUpdateThumbnail() const
{
    for (const QSharedPointer<ZvObjectImage> &image : thumbnailImages) {
        if (image->thumbnailTime.load() < thumbnailRequestTime)
            return image;
    }
    return {};
}

void ZvObjectProject::updateThumbnailsTimer()
{
    if (thumbnailPassRunning)
        return;
    thumbnailPassRunning = true;
    QSharedPointer<const ZvObjectProcessing> settings;
    QSharedPointer<ZvObjectImage> image = findUpdateThumbnail();
    while (image) {
        if (!settings)
            settings = QSharedPointer<const ZvObjectProcessing>::create(*this);
        const int index = imageIndexOf(image);
        const int column = index < 0 ? -1 : index % columns;
        const int row = index < 0 ? -1 : (index / columns) % rows;
        const int state = index < 0 ? -1 : (index / (columns * rows)) % states;
        const QString file = image->expandFilename();
        ZvObjectProject *owner = image->project ? this : nullptr;
        // Only as many as there are free threads: the rest wait for the next pass, which sees the
        // newest request times.
        if (threadPool->activeThreadCount() >= threadPool->maxThreadCount())
            break;
        (void)zvRun(threadPool, [image, settings, file, column, row, state, owner] {
            ZvImageInlineTasks inlineTasks;
            image->renderThumbnail(*settings, file, column, row, state, owner);
        });
        image->thumbnailTime = stamp();
        image = findUpdateThumbnail();
    }
    thumbnailPassRunning = false;
}

// ---- export-size cache

namespace {

struct ViewResult
{
    QByteArray main;
    QByteArray preview;
    bool previewMade = false;
    QString missing; // a named file that does not exist
};

// Steps of one view in the sub-progress of an export.
constexpr int viewSteps = 100;

// What makes a view's export encoding now: the processing of its cell and its source file.
QByteArray viewMadeBy(const ZvObjectProcessing &settings, const QString &file, int column, int row, int state)
{
    const QFileInfo source(file);
    return settings.cellSignature(column, row, state) + source.absoluteFilePath().toUtf8() + '\n' +
           QByteArray::number(source.size()) + ' ' + QByteArray::number(source.lastModified().toMSecsSinceEpoch());
}

// The views' shape, as the encoding a fresh export scales the preview from has it: a picture of
// another size or orientation than the grid's is stretched to it in every view.
QSize viewShape(ZvObjectProject &project)
{
    QSize shape = project.previewViewSize;
    if (shape.width() <= 0 || shape.height() <= 0)
        shape = project.imageSize(true);
    return shape;
}

// The largest size of that shape within width x height (at least one pixel a side).
QSize fitted(QSize shape, int width, int height)
{
    const qint64 pw = shape.width();
    const qint64 ph = shape.height();
    if (height < ph * width / pw)
        width = int(pw * height / ph);
    else
        height = int(ph * width / pw);
    return QSize(qMax(width, 1), qMax(height, 1));
}

// The preview of at most width x height from the start view's export encoding, when one is
// stored for the view as it is now and at least as large: scaling that down costs far less
// than decoding the source again. Null otherwise.
QImage previewFromExport(const ZvObjectProcessing &settings, ZvObjectImage &start, int width, int height)
{
    const QByteArray madeBy =
        viewMadeBy(settings, start.expandFilename(), start.getColumn(), start.getRow(), start.getState());
    QByteArray bytes;
    {
        std::lock_guard<std::mutex> lock(start.dataMutex);
        if (start.cacheGenerationStored != start.cacheGeneration || start.cacheMadeBy != madeBy)
            return QImage();
        bytes = start.jpegCache.isEmpty() ? start.pngCache : start.jpegCache;
    }
    if (bytes.isEmpty())
        return QImage();
    auto picture = QSharedPointer<ZvImage>::create();
    if (!picture->fromData(&bytes, {}) || picture->width() <= 0 || picture->height() <= 0)
        return QImage();
    const QSize size = fitted(QSize(picture->width(), picture->height()), width, height);
    if (size.width() > picture->width() || size.height() > picture->height())
        return QImage();
    if (size == QSize(picture->width(), picture->height()))
        return picture->toQImage();
    auto small = QSharedPointer<ZvImage>::create();
    if (!small->scaled(picture, {}, size))
        return QImage();
    return small->toQImage();
}

// The preview made from one cell's picture; null when the cell has none or it cannot be read.
// Whether the cell's picture is on the disk: the output carries no other (a gone one is left out or
// repeated, and its export-size encoding is a blank).
bool onDisk(const QSharedPointer<ZvObjectImage> &image)
{
    return image && !image->isEmpty() && QFileInfo::exists(image->expandFilename());
}

QImage previewOf(ZvObjectProject &project, const QSharedPointer<ZvObjectImage> &start, int width, int height)
{
    if (!onDisk(start))
        return QImage();
    QSize shape = viewShape(project);
    if (width > project.thumbnailSize || height > project.thumbnailSize) {
        const ZvObjectProcessing settings(project);
        if (QImage reused = previewFromExport(settings, *start, width, height); !reused.isNull())
            return reused;
        // Decoded reduced where the preview is small beside the picture, as the views are: a
        // full-size decode of the start view took 96 MB for 24 MP and 400 MB for 100 MP.
        const int column = start->getColumn();
        const int row = start->getRow();
        const int state = start->getState();
        const ZvObjectProcessing::Loaded loaded =
            settings.loadImage(start->expandFilename(), column, row, state, QSize(width, height), {});
        const QRect cut = loaded.image && loaded.image->width() > 0 && loaded.image->height() > 0
                              ? settings.geometry.imageRect(loaded.fullSize, column, row, state)
                              : QRect();
        if (cut.width() <= 0 || cut.height() <= 0)
            return QImage();
        if (shape.width() <= 0 || shape.height() <= 0)
            shape = cut.size();
        const QSharedPointer<ZvImage> picture =
            settings.exportPicture(loaded, fitted(shape, width, height), column, row, state, {});
        return picture ? picture->toQImage() : QImage();
    }
    QImage thumbnail = start->thumbnailImage();
    if (thumbnail.isNull()) {
        start->loadThumbnail({});
        thumbnail = start->thumbnailImage();
    }
    if (thumbnail.isNull())
        return QImage();
    if (shape.width() <= 0 || shape.height() <= 0)
        shape = thumbnail.size();
    return thumbnail.scaled(fitted(shape, width, height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The part of one view that is done, written by the view's pool thread and read by the
// thread that owns the progress display (progress objects are not thread-safe). The
// library's loading and scaling report rows here, each into its own stretch of the view.
class ViewShare : public ZvProgress
{
public:
    explicit ViewShare(std::atomic<int> &share)
        : m_share(share)
    {
    }
    void enter(int from, int to)
    {
        m_from = from;
        m_to = to;
        advance(from);
    }
    void setValue(int value) override
    {
        ZvProgress::setValue(value);
        if (maximum() > 0)
            advance(m_from + int(qint64(m_to - m_from) * qBound(0, value, maximum()) / maximum()));
    }

private:
    void advance(int done)
    {
        if (done > m_share.load(std::memory_order_relaxed))
            m_share.store(done, std::memory_order_relaxed);
    }

    std::atomic<int> &m_share;
    int m_from = 0;
    int m_to = 0;
};

// What the views' encodings are made with.
struct ViewEncoding
{
    int quality = 0;
    int previewQuality = 0;
    bool jpeg = false;
    QSize size;
    QSize previewSize;
    PreviewType previewType = PreviewNone;
    bool previewUsable = false;
};

// Renders one view on its pool thread: its picture at the export size, encoded, and its preview.
void renderView(const ZvObjectProcessing &settings, const QString &file, int column, int row, int state,
                const ViewEncoding &encoding, const QSharedPointer<ViewShare> &viewShare, ViewResult &result)
{
    QElapsedTimer timer;
    timer.start();
    if (viewShare)
        viewShare->enter(0, viewSteps * 6 / 10);
    const ZvObjectProcessing::Loaded loaded = settings.loadImage(file, column, row, state, encoding.size, viewShare);
    if (!loaded.image && !file.isEmpty() && !QFileInfo(file).isFile())
        result.missing = file;
    // A file that is there but cannot be decoded gets no encoding, not a blank view: the
    // export reports it.
    const bool unreadable = loaded.image && (loaded.image->width() <= 0 || loaded.image->height() <= 0);
    if (viewShare)
        viewShare->enter(viewSteps * 6 / 10, viewSteps * 9 / 10);
    const QSharedPointer<ZvImage> processed =
        unreadable ? nullptr : settings.exportPicture(loaded, encoding.size, column, row, state, viewShare);
    qCDebug(zvProjectLog).nospace() << "Processing Time: " << timer.elapsed() << " ms";
    // A view without transparency needs no alpha channel: smaller files, faster decodes.
    if (processed && !encoding.jpeg)
        processed->m_options.insert("opaquenoalpha", true);
    // Views travel to every visitor: tables made for the picture save about a sixth of the
    // bytes with the same pixels.
    if (processed && encoding.jpeg)
        processed->m_options.insert("optimize", true);
    if (processed)
        result.main = encoding.jpeg ? getImageJpeg(processed, encoding.quality) : getImagePNG(processed);
    if (viewShare)
        viewShare->enter(viewSteps * 95 / 100, viewSteps * 95 / 100);
    if (processed && encoding.previewType != PreviewNone && encoding.previewUsable) {
        auto small = QSharedPointer<ZvImage>::create();
        small->scaled(processed, {}, encoding.previewSize);
        QImage picture = small->toQImage();
        if (encoding.previewType == PreviewGrayscale)
            convertToGrayscale(picture);
        else if (encoding.previewType == PreviewSepia)
            convertToSepia(picture);
        result.preview = getImageJpeg(picture, encoding.previewQuality);
        result.previewMade = true;
    }
}

// One view in flight: rendered on the pool, stored by the thread that asked for it.
struct CacheSlot
{
    QSharedPointer<ZvObjectImage> image;
    quint64 generation = 0;
    QByteArray madeBy;
    ViewResult result;
    QSemaphore done;
    std::atomic<int> share{ 0 }; // of viewSteps
};

// Puts a rendered view's encodings on its image, with what made them.
void keepEncodings(const CacheSlot &slot, bool jpeg, PreviewType previewType)
{
    ZvObjectImage *image = slot.image.data();
    std::lock_guard<std::mutex> lock(image->dataMutex);
    if (jpeg) {
        image->jpegCache = slot.result.main;
        image->pngCache.clear();
    } else {
        image->pngCache = slot.result.main;
        image->jpegCache.clear();
    }
    if (previewType == PreviewNone || slot.result.main.isEmpty())
        image->previewCache.clear();
    else if (slot.result.previewMade)
        image->previewCache = slot.result.preview;
    image->cacheGenerationStored = slot.generation;
    image->cacheMadeBy = slot.madeBy;
}

} // namespace

bool ZvObjectProject::updateRawCache(int quality, int previewQuality, bool jpeg, QSize size, QSize previewSize,
                                     PreviewType previewType, QSharedPointer<ZvProgress> progress,
                                     const std::function<bool(const ZvObjectImage &)> &wanted,
                                     const std::function<void(const QSharedPointer<ZvObjectImage> &)> &stored)
{
    const bool needMain = !(quality == cacheQuality && size == cacheSize);
    const bool needPreview =
        previewType != PreviewNone &&
        !(previewQuality == cachePreviewQuality && previewSize == cachePreviewSize && previewType == cachePreviewType);
    const bool needAll = needMain || needPreview;
    const bool previewUsable = previewSize.width() > 0 && previewSize.height() > 0;
    const auto settings = QSharedPointer<const ZvObjectProcessing>::create(*this);
    // What makes each view now: the processing of its cell and its source file. An edit that
    // calls for no thumbnail (sharpening) or comes before the refresh drops no entry.
    std::vector<QByteArray> madeBy(size_t(images.size()));
    for (int i = 0; i < images.size(); ++i) {
        if (wanted && !wanted(*images[i]))
            continue;
        madeBy[size_t(i)] = viewMadeBy(*settings, images[i]->expandFilename(), i % columns, (i / columns) % rows,
                                       (i / (columns * rows)) % states);
    }
    // An entry made for the current parameters and not dropped since is kept.
    auto complete = [&](const ZvObjectImage &image, int index) {
        return !needAll && image.cacheGenerationStored == image.cacheGeneration &&
               image.cacheMadeBy == madeBy[size_t(index)] && !(jpeg ? image.jpegCache : image.pngCache).isEmpty() &&
               (previewType == PreviewNone || !image.previewCache.isEmpty());
    };

    // Views render side by side on the image pool, each on one thread, so a
    // view comes out the same whatever the number of threads.
    const int parallel = qMax(1, zvImageTaskCount());
    std::deque<std::unique_ptr<CacheSlot>> running;
    const ViewEncoding encoding{ quality, previewQuality, jpeg, size, previewSize, previewType, previewUsable };

    // The sub-progress shows the rendering work of all views to render, the views in
    // flight by their share, so that it moves while a few large views render at once.
    const QSharedPointer<ZvProgress> sub = progress ? progress->getSubProgress() : QSharedPointer<ZvProgress>();
    int toRender = 0;
    auto growSub = [&](int views) {
        if (toRender == 0) {
            sub->setLabel(tr("Rendering the views"));
            sub->setValue(0);
            sub->start();
        }
        toRender = views;
        sub->setMaximum(toRender * viewSteps);
    };
    if (sub) {
        int views = 0;
        for (int i = 0; i < images.size(); ++i) {
            const QSharedPointer<ZvObjectImage> &image = images[i];
            if (wanted && !wanted(*image))
                continue;
            std::lock_guard<std::mutex> lock(image->dataMutex);
            if (!complete(*image, i))
                ++views;
        }
        if (views > 0)
            growSub(views);
    }
    int handedOut = 0;
    int storedCount = 0;
    int subValue = 0;
    // Views stored and not yet told: told once the next view is handed out, so that the pool
    // does not wait on what the caller does with them.
    std::vector<QSharedPointer<ZvObjectImage>> toTell;
    auto tell = [&] {
        for (const QSharedPointer<ZvObjectImage> &image : toTell)
            stored(image);
        toTell.clear();
    };
    auto feedSub = [&] {
        if (!sub || toRender == 0)
            return;
        int done = storedCount * viewSteps;
        for (const std::unique_ptr<CacheSlot> &slot : running)
            done += slot->share.load(std::memory_order_relaxed);
        if (done > subValue) {
            subValue = done;
            sub->setValue(done);
        }
    };

    auto store = [&](CacheSlot &slot) {
        while (!slot.done.tryAcquire(1, 25)) {
            feedSub();
            if (progress)
                progress->setValue(progress->value());
        }
        zvTsanAcquire(&slot);
        keepEncodings(slot, jpeg, previewType);
        ++rawCacheRenders;
        ++storedCount;
        if (stored)
            toTell.push_back(slot.image);
        if (!slot.result.missing.isEmpty() && progress)
            progress->reportError(tr("The image file %1 does not exist.").arg(slot.result.missing));
    };

    bool cancelled = false;
    int counter = 0;
    for (int i = 0; i < images.size(); ++i) {
        ++counter;
        if (progress) {
            progress->setValue(counter);
            if (progress->canceled())
                cancelled = true;
        }
        if (cancelled)
            continue;
        const QSharedPointer<ZvObjectImage> image = images[i];
        if (wanted && !wanted(*image)) {
            // Encodings for other parameters must not pass for these ones later.
            if (needAll) {
                std::lock_guard<std::mutex> lock(image->dataMutex);
                image->jpegCache.clear();
                image->pngCache.clear();
                image->previewCache.clear();
            }
            continue;
        }
        auto slot = std::make_unique<CacheSlot>();
        {
            std::lock_guard<std::mutex> lock(image->dataMutex);
            if (complete(*image, i))
                continue;
            slot->generation = image->cacheGeneration;
        }
        slot->madeBy = madeBy[size_t(i)];
        slot->image = image;
        const QString file = image->expandFilename();
        const int column = i % columns;
        const int row = (i / columns) % rows;
        const int state = (i / (columns * rows)) % states;
        while (int(running.size()) >= parallel) {
            store(*running.front());
            running.pop_front();
            feedSub();
        }
        // An entry dropped by a thumbnail since the count above adds a view.
        if (sub && ++handedOut > toRender)
            growSub(handedOut);
        CacheSlot *target = slot.get();
        running.push_back(std::move(slot));
        const bool share = bool(sub);
        std::function<void()> job = [=] {
            ZvImageInlineTasks inlineTasks;
            // Made here: the view's progress lives on its pool thread.
            const auto viewShare = share ? QSharedPointer<ViewShare>::create(target->share) : nullptr;
            renderView(*settings, file, column, row, state, encoding, viewShare, target->result);
            zvTsanRelease(target);
            target->done.release();
        };
        (void)zvRun(ZvJobKind::Blocks, std::move(job));
        tell();
    }
    while (!running.empty()) {
        store(*running.front());
        running.pop_front();
        feedSub();
        tell();
    }
    if (sub && toRender > 0)
        sub->stop();
    if (progress && progress->canceled())
        return false;
    cacheQuality = quality;
    cacheSize = size;
    if (previewType != PreviewNone) {
        cachePreviewQuality = previewQuality;
        cachePreviewSize = previewSize;
        cachePreviewType = previewType;
    }
    return true;
}

void ZvObjectProject::clearRawCache()
{
    cacheQuality = 0;
    cachePreviewQuality = 0;
    cacheSize = QSize(0, 0);
    cachePreviewSize = QSize(0, 0);
    for (const QSharedPointer<ZvObjectImage> &image : images)
        image->dropCache();
}

void ZvObjectProject::outputStartCell(int &column, int &row, int &state) const
{
    const auto inside = [](int value, int count) { return value >= count || value < 0 ? 0 : value; };
    const RdvConfigObjectControl *control = config ? config->control : nullptr;
    column = control ? inside(control->startColumn(), columns) : 0;
    row = control ? inside(control->startRow(), rows) : 0;
    state = control ? inside(control->startState(), states) : 0;
}

QImage ZvObjectProject::getPreviewImage(int width, int height, QSharedPointer<ZvProgress>)
{
    if (!config || width <= 0 || height <= 0)
        return QImage();
    // The view the player starts on; when its picture is gone and the output repeats the last one
    // in its place, that one (the last before it in the grid, as the output's aliases name it).
    // Else the first picture of the grid that can be read; without any the page makes a plain one
    // of its background.
    int column = 0;
    int row = 0;
    int state = 0;
    outputStartCell(column, row, state);
    QSharedPointer<ZvObjectImage> start = image(column, row, state, 0);
    if (!onDisk(start) && previewRepeatsLastImage) {
        for (int flat = column + row * columns + state * columns * rows - 1; flat >= 0; --flat) {
            const QSharedPointer<ZvObjectImage> before =
                image(flat % columns, (flat / columns) % rows, flat / (columns * rows), 0);
            if (onDisk(before)) {
                start = before;
                break;
            }
        }
    }
    if (QImage picture = previewOf(*this, start, width, height); !picture.isNull())
        return picture;
    for (const QSharedPointer<ZvObjectImage> &other : std::as_const(images)) {
        if (other == start)
            continue;
        if (QImage picture = previewOf(*this, other, width, height); !picture.isNull())
            return picture;
    }
    return QImage();
}
