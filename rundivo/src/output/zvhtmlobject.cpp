#include "output/zvhtmlobject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QQueue>
#include <QSet>
#include <QSettings>

#include "app/core/zvbuildinfo.h"
#include "core/zvimage.h"
#include "export/translations/zvtranslationsprocessor.h"
#include "formats/zvimagemeta.h"
#include "output/zvoutputpaths.h"
#include "output/zvplayerscript.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/processing/zvobjectprocessing.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "skincolors/zvskincolors.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skinscript/javascriptskin.h"
#include "system/zvcheckedfile.h"

namespace {

QString trExport(const char *text) { return QCoreApplication::translate("Export", text); }

} // namespace

ZvHtmlObject::ZvHtmlObject(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputHtmlCss *item,
                           QMap<QString, QVariant> *values, ZvOutputPaths::Resolved paths)
    : ZvXmlVrObject(project, item, values, std::move(paths))
{
}

ZvHtmlObject::~ZvHtmlObject() = default;

QString ZvHtmlObject::scriptFilename(const QString &name)
{
    return paths.writesPage ? expandHtmlFilename(name) : expandFilename(name);
}

QString ZvHtmlObject::skinFilename() const
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    if (!strong || item->skinFile().isEmpty())
        return QString();
    QString name = strong->expandVariables(item->skinFile());
    if (QDir::isRelativePath(name))
        name = Skin::defaultSkinDirectory(false).absolutePath() + QLatin1Char('/') + name;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".zvsk");
    return name;
}

void ZvHtmlObject::setMargins(int left, int top, int right, int bottom)
{
    if (!templateValues)
        return;
    templateValues->insert(QStringLiteral("_zv_margin_left"), left);
    templateValues->insert(QStringLiteral("_zv_margin_top"), top);
    templateValues->insert(QStringLiteral("_zv_margin_right"), right);
    templateValues->insert(QStringLiteral("_zv_margin_bottom"), bottom);
}

void ZvHtmlObject::addSkin(QSharedPointer<ZvProgress> progress)
{
    setMargins(0, 0, 0, 0);
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    const QString file = skinFilename();
    if (!strong || file.isEmpty())
        return;
    const ZvResult<QSharedPointer<SkinModel2>> loaded = loadSkin(file);
    if (!loaded) {
        collect(ZvError(loaded.error()));
        return;
    }
    skin = *loaded;
    // The code of code elements runs through eval, which a strict content security policy refuses.
    QStringList codeElements;
    for (const QSharedPointer<SkinElement> &element : skin->findAllSkinElements(ElementTypeCode))
        if (!element->notInHTML5())
            codeElements << QLatin1Char('\'') + element->id + QLatin1Char('\'');
    if (!codeElements.isEmpty())
        addWarningMsg(trExport("The skin's code elements %1 run their code through eval: a page with a "
                               "Content-Security-Policy needs 'unsafe-eval' in script-src for them")
                          .arg(codeElements.join(QStringLiteral(", "))));

    const QString imagePath = strong->expandVariables(item->skinImagePath());
    const QString script = scriptFilename(QStringLiteral("skin.js"));
    const QString folder = QFileInfo(script).absolutePath();
    if (!collect(entryInsideOutput(QDir(folder).absoluteFilePath(imagePath + QStringLiteral("/image.png")),
                                   trExport("skin image path"), item->skinImagePath())))
        return;
    const QString skinFolder = QFileInfo(file).absolutePath();
    const QStringList unavailable = unavailableSkinMedia(skinFolder);
    JavaScriptSkin generator(skin, imagePath, false);
    generator.project = strong;
    generator.missingMedia = unavailable;
    generator.createSkinElements();
    generator.skinConfiguration = item->skinConfiguration();
    generator.translations = translations->skinTranslationsJson;
    generator.outputPath = folder;
    generator.svgToPng = item->skinSvgToPng();

    const QStringList lines = generator.getCode();
    // What the page writes otherwise than the skin has it, or needs from its host's policy.
    for (const QString &warning : generator.warnings())
        addWarningMsg(warning);
    // The skin's pictures on a sub-progress: the export's bar keeps its maximum.
    generator.generateImages(progress ? progress->getSubProgress() : QSharedPointer<ZvProgress>());
    if (progress)
        progress->step();
    // A failed file costs that file only: the others and the script are still written.
    QStringList written;
    collectEach(generator.saveFiles(&written));
    for (const QString &path : std::as_const(written))
        fileList.append(path, QStringLiteral("skin"));
    collect(writeOutputFile(script, lines.join(QLatin1Char('\n')).toUtf8()));
    collectEach(copySkinMedia(skinFolder, folder, unavailable));

    addApiElements(progress, script, outputNeeds(*skin));
    setMargins(skin->marginLeft, skin->marginTop, skin->marginRight, skin->marginBottom);
}

ZvResult<QSharedPointer<SkinModel2>> ZvHtmlObject::loadSkin(const QString &file) const
{
    // An output without the skin it names would ship without its interface.
    if (!QFileInfo(file).isFile())
        return ZvError(trExport("Cannot load the skin '%1'").arg(file));
    // A document of the output's own: the exposed colours are laid over it, never over the file.
    QSharedPointer<SkinModel2> loaded(new SkinModel2(objectProject()));
    loaded->setSkinWPtr(loaded);
    // Generating whatever a failed load left would ship a broken interface.
    if (!loaded->load(file))
        return ZvError(trExport("Cannot load the skin '%1': %2").arg(file, loaded->loadError()));
    applySkinColors(loaded, item->skinColorsConfiguration());
    return loaded;
}

bool ZvHtmlObject::collectEach(const ZvResult<> &result)
{
    if (result)
        return true;
    for (const QString &line : result.error().split(QLatin1Char('\n')))
        addErrorMsg(line);
    return false;
}

void ZvHtmlObject::applySkinColors(QSharedPointer<SkinModel2> model, const QMap<QString, QVariant> &colors)
{
    if (!model || model->externalizedColors.isEmpty() || colors.isEmpty())
        return;
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model, nullptr));
    ZvSkinColors skinColors(controller, model);
    skinColors.setExternalizedColorsForExport(model->externalizedColors);
    skinColors.setColorsFromExternalizedColors(colors);
    skinColors.applyColors();
}

ZvSkinOutputNeeds ZvHtmlObject::outputNeeds(const Skin &skin)
{
    ZvSkinOutputNeeds needs;
    // Online videos that the skin drives need their service's player script on the page.
    skin.checkExternalVideoApis(needs.youtubeApi, needs.vimeoApi, {});
    // Breadth first, as the generator visits the elements.
    QQueue<QSharedPointer<SkinElement>> queue;
    if (skin.root)
        queue.enqueue(skin.root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : element->children)
            queue.enqueue(child);
        if (dynamic_cast<SkinElementLottie *>(element.data()))
            needs.lottie = true;
        else if (dynamic_cast<SkinElementPdf *>(element.data()))
            needs.pdf = true;
        else if (const auto *code = dynamic_cast<const SkinElementCode *>(element.data())) {
            // The scripts and style sheets a code element relies on, in the page before the skin's own.
            for (const QSharedPointer<SkinExternalFile> &file : code->externalFiles)
                if (file)
                    needs.externalFiles.append({ file->fileType, file->url });
        }
    }
    for (const SkinExternalFile *file : skin.externalFiles)
        needs.externalFiles.append({ file->fileType, file->url });
    return needs;
}

QStringList ZvHtmlObject::skinMediaFiles(const Skin &skin)
{
    QStringList files;
    QQueue<QSharedPointer<SkinElement>> queue;
    if (skin.root)
        queue.enqueue(skin.root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : element->children)
            queue.enqueue(child);
        if (const auto *video = dynamic_cast<const SkinElementVideo *>(element.data())) {
            if (video->videoType == ElementVideoTypeFile)
                files << video->fileOrUrl << video->posterFile;
        } else if (const auto *pdf = dynamic_cast<const SkinElementPdf *>(element.data())) {
            files << pdf->pdfFile;
            // The documents its logic blocks switch to go along as well.
            for (const QSharedPointer<SkinElementLogicBlock> &block : element->logicBlocks) {
                if (block && block->logicProperty == LogicPropertyPdfFile) {
                    for (const QSharedPointer<SkinElementLogicExpression> &expression : block->expressions)
                        files << expression->newValue;
                }
            }
        }
    }
    files.removeAll(QString());
    files.removeDuplicates();
    return files;
}

QStringList ZvHtmlObject::unavailableSkinMedia(const QString &skinFolder)
{
    QStringList unavailable;
    if (!skin)
        return unavailable;
    const QDir base(skinFolder);
    const QStringList allowed{ QFileInfo(skinFolder).canonicalFilePath() };
    for (const QString &file : skinMediaFiles(*skin)) {
        if (QFileInfo(file).fileName().isEmpty() || file.contains(QLatin1String("://")))
            continue;
        const QString source = QDir::cleanPath(base.absoluteFilePath(file));
        // A missing medium costs that element only: the page is still worth having.
        if (!QFileInfo(source).isFile()) {
            addWarningMsg(trExport("The skin's media file '%1' is missing").arg(source));
            unavailable << file;
        } else if (!sourceInside(source, allowed)) {
            // Only the skin's own files go online with it.
            addWarningMsg(
                trExport("The skin's media file '%1' lies outside the skin's folder and was skipped").arg(source));
            unavailable << file;
        }
    }
    return unavailable;
}

ZvResult<> ZvHtmlObject::copySkinMedia(const QString &skinFolder, const QString &scriptFolder,
                                       const QStringList &unavailable)
{
    if (!skin)
        return {};
    QStringList clashes;
    const QDir base(skinFolder);
    for (const QString &file : skinMediaFiles(*skin)) {
        const QString name = QFileInfo(file).fileName();
        if (name.isEmpty() || file.contains(QLatin1String("://")) || unavailable.contains(file))
            continue;
        const QString source = QDir::cleanPath(base.absoluteFilePath(file));
        QString target = scriptFolder + QStringLiteral("/media/") + name;
        const QString requested = target;
        copyFileToOutput(source, target, true);
        // The script names "media/" and the file name: a copy under another name would not be found.
        if (target != requested)
            clashes << trExport("Two different skin files are named '%1'; only one of them can be used").arg(name);
    }
    if (!clashes.isEmpty())
        return ZvError(clashes.join(QLatin1Char('\n')));
    return {};
}

void ZvHtmlObject::addConfiguration(QDomElement root)
{
    ZvXmlVrObject::addConfiguration(root);
    const QString path = paths.configuration;
    if (collect(writeOutputFile(path, documentText().toUtf8())))
        addToFilelist(path);
}

void ZvHtmlObject::addPlayer()
{
    const QString source =
        QSettings().value(QStringLiteral("html5/player"), ZvPlayerScript::defaultSource()).toString();
    ZvPlayerScript::Info info;
    info.appNameVersion =
        QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
    info.version = QCoreApplication::applicationVersion();
    info.revision = zvBuildRevisionNumber();
    info.buildDate = zvCompileDate().toString(QStringLiteral("yyyy"));
    info.hideAboutBox = item->hideAboutBox();
    const QString target = scriptFilename(QStringLiteral("rundivo_player.js"));
    if (!collect(prepareOutputFile(target)))
        return;
    if (collect(ZvPlayerScript::write(source, target, info)))
        addToFilelist(target);
}

QString ZvHtmlObject::viewImageName(int state, int row, int column) const
{
    const QString folder = objectProject() ? paths.views : QDir::fromNativeSeparators(item->imagePath());
    return QStringLiteral("%4/img_%1_%2_%3").arg(state).arg(row).arg(column).arg(folder) +
           (item->imageFormat() == 1 ? QStringLiteral(".jpg") : QStringLiteral(".png"));
}

bool ZvHtmlObject::sameContent(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

void ZvHtmlObject::addNormalImages(QSharedPointer<ZvProgress> progress)
{
    const QSharedPointer<ZvObjectProject> strong = objectProject();
    const bool jpeg = item->imageFormat() == 1;
    if (!collect(entryInsideOutput(expandFilename(viewImageName(0, 0, 0)), trExport("image path"), item->imagePath())))
        return;

    // A view whose file is there and whose record names what made it now (source, processing,
    // how it is written) is left as it is: an unchanged output renders nothing.
    const QString recordPath = viewRecordPath();
    const QDir recordFolder = QFileInfo(recordPath).absoluteDir();
    QJsonObject record = readTileRecord(recordPath);
    const QJsonObject recorded = record;
    const ZvObjectProcessing settings(*strong);
    // "rgb": opaque PNG views are written without alpha; "jpeg-opt": JPEG views with Huffman tables
    // of their own. Older files are made again.
    const QString output = QStringLiteral("view %1 %2 %3x%4 %5 rgb\n")
                               .arg(jpeg ? QStringLiteral("jpeg-opt") : QStringLiteral("png"))
                               .arg(jpeg ? item->quality() : 0)
                               .arg(outputWidth)
                               .arg(outputHeight)
                               .arg(QSettings().value(QStringLiteral("image/filter")).toString());
    struct View
    {
        QSharedPointer<ZvObjectImage> image;
        QString path;
        QString key;
        QString made;
        bool current = false;
        // Set once its file is written while later views render.
        bool handled = false;
        bool unreadable = false;
        ZvResult<> written;
    };
    QList<View> views;
    QSet<const ZvObjectImage *> stale;
    QHash<const ZvObjectImage *, int> viewOf;
    for (int s = 0; s < strong->states; ++s) {
        for (int r = 0; r < strong->rows; ++r) {
            for (int c = 0; c < strong->columns; ++c) {
                View view;
                view.image = strong->image(c, r, s, 0);
                if (view.image && !view.image->isEmpty()) {
                    view.path = expandFilename(viewImageName(s, r, c));
                    view.key = recordFolder.relativeFilePath(view.path);
                    view.made = viewSignature(view.image, processingSignature(settings, c, r, s), output);
                    view.current = !view.made.isEmpty() && recorded.value(view.key).toString() == view.made &&
                                   QFileInfo(view.path).size() > 0;
                    if (!view.current) {
                        stale.insert(view.image.data());
                        viewOf.insert(view.image.data(), int(views.size()));
                    }
                }
                views << view;
            }
        }
    }

    // The page's preview is made from the start view's encoding when it is still held, else fitted
    // to the views' shape as that encoding would be.
    strong->previewViewSize = QSize(outputWidth, outputHeight);
    const RdvConfigObjectControl *control = strong->config ? strong->config->control : nullptr;
    const QSharedPointer<ZvObjectImage> start =
        control ? strong->image(control->startColumn(), control->startRow(), control->startState(), 0) : nullptr;
    // Writes a view's file, synced, the moment its encoding is there: the disk works while
    // later views render, and no sync of everything waits at the end. Reported in grid order below.
    auto writeView = [&](View &view) {
        view.handled = true;
        const QByteArray bytes = jpeg ? view.image->cachedJpeg() : view.image->cachedPng();
        if (bytes.isEmpty()) {
            view.unreadable = true;
            return;
        }
        // A file with the same bytes keeps its time, so copies and uploads can skip it; a run cut
        // short may have left it unsynced.
        if (sameContent(view.path, bytes))
            view.written = ZvCheckedFile::syncFile(view.path);
        else
            view.written = writeOutputFile(view.path, bytes);
        // PNG views are several times the JPEG ones: once on the disk they are not held for the
        // whole grid, which would grow the export with the number of views.
        if (!jpeg && view.written.ok() && view.image != start)
            view.image->dropCache();
    };
    const auto renderedNow = [&](const QSharedPointer<ZvObjectImage> &image) {
        const int at = viewOf.value(image.data(), -1);
        // A file gone from the disk is the loop's below.
        if (at >= 0 && !views[at].handled && QFileInfo(image->expandFilename()).isFile())
            writeView(views[at]);
    };

    // The project encodes each view once; a repeated export in this process reuses its cache.
    if (!stale.isEmpty() &&
        !strong->updateRawCache(
            item->quality(), 0, jpeg, QSize(outputWidth, outputHeight), QSize(-1, -1), PreviewType(0), progress,
            [&stale](const ZvObjectImage &image) { return stale.contains(&image); }, renderedNow)) {
        // A cancel is the run's own outcome, not a failure of the views.
        if (!checkCanceled(progress))
            collect(ZvError(trExport("Cannot render the views of the output")));
        return;
    }
    QSharedPointer<ZvProgress> sub = progress ? progress->getSubProgress() : QSharedPointer<ZvProgress>();
    if (sub) {
        sub->setMaximum(views.size());
        sub->setLabel(QCoreApplication::translate("HTML5 Export", "Image Export"));
        sub->start();
    }
    for (View &view : views) {
        if (checkCanceled(progress))
            break;
        if (sub)
            sub->step();
        if (progress)
            progress->step();
        if (!view.image || view.image->isEmpty())
            continue;
        // A view gone from the disk is replaced by the last one when the output repeats it.
        if (!view.handled && !QFileInfo(view.image->expandFilename()).isFile()) {
            if (!item->repeatLastImage())
                addUnreadableView(view.image);
            record.remove(view.key);
            continue;
        }
        if (!view.current) {
            record.remove(view.key);
            // Encodings kept from an earlier export in this process were not rendered now.
            if (!view.handled)
                writeView(view);
            if (view.unreadable) {
                addUnreadableView(view.image);
                continue;
            }
            if (!collect(std::move(view.written)))
                continue;
            if (!view.made.isEmpty())
                record.insert(view.key, view.made);
        }
        fileList.append(view.path, QStringLiteral("tiles_lobj"));
    }
    if (sub)
        sub->stop();
    if (record != recorded)
        writeTileRecord(recordPath, record);
}

void ZvHtmlObject::addAssets() { ZvXmlCommon::addAssets(item->assets()); }
