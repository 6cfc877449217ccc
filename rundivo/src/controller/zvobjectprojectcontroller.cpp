#include "controller/zvobjectprojectcontroller.h"

#include "controller/zvcontrollerlog.h"
#include "system/zvgeneralsettings.h"
#include "widgets/zvfilepathtools.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigcustompropsvalues.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/addcustompropertyundocommand.h"
#include "project/undo/addguideundocommand.h"
#include "project/undo/createobjectelementundocommand.h"
#include "project/undo/createoutputundocommand.h"
#include "project/undo/custompropertyundohelpers.h"
#include "project/undo/deletecustompropertyundocommand.h"
#include "project/undo/deleteguideundocommand.h"
#include "project/undo/deleteobjectelementundocommand.h"
#include "project/undo/deleteuserdatacustompropertyvalueundocommand.h"
#include "project/undo/dewobbleundocommand.h"
#include "project/undo/enabletransformundocommand.h"
#include "project/undo/individualtransformundocommand.h"
#include "project/undo/insertinputimageundocommand.h"
#include "project/undo/modifycropundocommand.h"
#include "project/undo/modifycustompropertyundocommand.h"
#include "project/undo/modifyglobalguidesundocommand.h"
#include "project/undo/modifyguideundocommand.h"
#include "project/undo/modifylevelsundocommand.h"
#include "project/undo/modifymasksundocommand.h"
#include "project/undo/modifyobjectelementundocommand.h"
#include "project/undo/modifyobjectinputundocommand.h"
#include "project/undo/modifyoutputundocommand.h"
#include "project/undo/modifyprojectsettingsundocommand.h"
#include "project/undo/modifysharpenundocommand.h"
#include "project/undo/modifyuserdatacustompropertyvalueundocommand.h"
#include "project/undo/modifyuserdataundocommand.h"
#include "project/undo/modifyviewingparametersundocommand.h"
#include "project/undo/moveinputimagesundocommand.h"
#include "project/undo/removeinputimageundocommand.h"
#include "project/undo/removeoutputundocommand.h"
#include "project/undo/replaceinputimageundocommand.h"
#include "project/undo/swapinputimagesundocommand.h"
#include "project/undo/transform3dundocommand.h"
#include "project/undo/zvloudsetidundocommand.h"
#include "project/undo/zvobjectcrop.h"
#include "project/undo/zvobjectinput.h"
#include "project/undo/zvobjectlevels.h"
#include "project/undo/zvobjectmasks.h"
#include "project/undo/zvobjectsharpen.h"
#include "project/undo/zvprojectsettings.h"
#include "project/undo/zvuserdata.h"
#include "project/undo/zvviewingparameters.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWidget>

namespace {

const int maxRecentFiles = 10;

// A null record or image cannot become a command: the edit is dropped.
bool refuseNull(bool isNull, const char *slot)
{
    if (isNull)
        qCWarning(zvControllerLog, "%s: no record or image given, nothing done", slot);
    return isNull;
}

} // namespace

ZvObjectProjectController::ZvObjectProjectController(QObject *parent)
    : QObject(parent)
{
    m_undoStack = new QUndoStack(this);
    m_project = ZvObjectProjectSPtr::create();
    m_mainWindow = qobject_cast<QWidget *>(parent);
}

ZvObjectProjectController::~ZvObjectProjectController() = default;

bool ZvObjectProjectController::isClean() const { return m_undoStack->isClean(); }

bool ZvObjectProjectController::isNew() const { return m_undoStack->count() == 0 && m_project->isEmpty(); }

void ZvObjectProjectController::cleanUndoStack() { m_undoStack->setClean(); }

void ZvObjectProjectController::clearUndoStack() { m_undoStack->clear(); }

void ZvObjectProjectController::slotBeginUndoMacro(QString text) { m_undoStack->beginMacro(text); }

void ZvObjectProjectController::slotEndUndoMacro() { m_undoStack->endMacro(); }

void ZvObjectProjectController::push(QUndoCommand *command, const QString &text)
{
    command->setText(text);
    m_undoStack->push(command);
}

bool ZvObjectProjectController::saveFile()
{
    if (m_project->projectFilename().isEmpty())
        return saveAsFile();
    if (const ZvResult<> saved = m_project->save(QString(), {}); !saved) {
        showProjectFileWarning(saved.error());
        return false;
    }
    m_undoStack->setClean();
    return true;
}

bool ZvObjectProjectController::saveAsFile()
{
    QString start = m_project->projectFilename();
    if (start.isEmpty()) {
        QString name = m_project->projectName(false);
        if (name.isEmpty())
            name = tr("new_project");
        QString folder = m_project->basePath(true);
        if (folder == QLatin1String("./"))
            folder = m_project->lastImageFolder;
        folder = QDir::fromNativeSeparators(folder);
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        start = folder + name + QStringLiteral(".rdvx");
    }
    // A folder that does not exist (yet) would end up in the name field: the dialog opens in the
    // nearest folder that does, with the bare file name.
    const QString folder = ZvFilePath::existingStart(QFileInfo(start).absolutePath(), false);
    QFileDialog dialog(m_mainWindow, tr("Save %1 project file").arg(QStringLiteral("Rundivo")), folder,
                       tr("%1 project file (*.rdvx)").arg(QStringLiteral("Rundivo")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("rdvx"));
    dialog.selectFile(QFileInfo(start).dir().exists() ? start : QFileInfo(start).fileName());
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString fileName = dialog.selectedFiles().constFirst();
    if (fileName.isEmpty())
        return false;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".rdvx");
    const ZvResult<> saved = m_project->save(fileName, {});
    if (saved)
        m_undoStack->setClean();
    else
        showProjectFileWarning(saved.error());
    addRecentFile(fileName);
    return saved.ok();
}

void ZvObjectProjectController::showProjectFileWarning(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

void ZvObjectProjectController::addRecentFile(QString fileName)
{
    QStringList files = zvGeneralSetting(QStringLiteral("recentfiles")).toStringList();
    if (fileName.startsWith(QLatin1String(":/")))
        return;
    const int found = files.indexOf(fileName);
    if (found > 0) {
        files.move(found, 0);
    } else if (found < 0 && !fileName.isEmpty()) {
        files.prepend(fileName);
        while (files.size() > maxRecentFiles)
            files.removeLast();
    }
    zvSetGeneralSetting(QStringLiteral("recentfiles"), files);
    emit signalRecentFilesChanged();
}

void ZvObjectProjectController::addImage(QString fileName, QSharedPointer<ZvProgress>, int index, bool columnOverflow)
{
    if (!m_project)
        return;
    auto image = ZvObjectImageSPtr::create(m_project.data());
    image->fileName = m_project->projectFilename().isEmpty() ? fileName : m_project->getRelativeFilename(fileName);
    m_project->lastImageFolder = QFileInfo(fileName).absolutePath();
    slotInsertInputImage(image, index, columnOverflow);
}

void ZvObjectProjectController::slotModifyProjectSettings(ZvProjectSettings *modifiedSettings)
{
    if (refuseNull(!modifiedSettings, "slotModifyProjectSettings"))
        return;
    push(new ModifyProjectSettingsUndoCommand(m_project, modifiedSettings), tr("Modify Translations Settings"));
}

void ZvObjectProjectController::slotModifyObjectInput(QString text, ZvObjectInput *editedInput,
                                                      InputProperty modifiedProp)
{
    if (refuseNull(!editedInput, "slotModifyObjectInput"))
        return;
    const qint64 cells = qint64(qMax(editedInput->columns, 1)) * qMax(editedInput->rows, 1) *
                         qMax(editedInput->states, 1) * qMax(editedInput->animations, 1);
    if (cells > ZvObjectProject::maxGridCells) {
        qCWarning(zvControllerLog, "slotModifyObjectInput: a grid of %lld images is beyond the limit, nothing done",
                  cells);
        delete editedInput;
        return;
    }
    push(new ModifyObjectInputUndoCommand(m_project, editedInput, modifiedProp), text);
}

void ZvObjectProjectController::slotReplaceInputImage(ZvObjectImageSPtr img, QString filename)
{
    if (refuseNull(!img, "slotReplaceInputImage"))
        return;
    push(new ReplaceInputImageUndoCommand(m_project, img, filename), tr("Change Image File Name"));
}

void ZvObjectProjectController::slotInsertInputImage(ZvObjectImageSPtr img, int index, bool columnOverflow)
{
    if (refuseNull(!img, "slotInsertInputImage"))
        return;
    push(new InsertInputImageUndoCommand(m_project, img, index, columnOverflow), tr("Insert Input Image"));
}

void ZvObjectProjectController::slotRemoveInputImage(ZvObjectImageSPtr img)
{
    if (refuseNull(!img, "slotRemoveInputImage"))
        return;
    push(new RemoveInputImageUndoCommand(m_project, img), tr("Remove Input Image"));
}

void ZvObjectProjectController::slotSwapInputImages(QString text, ZvObjectImageSPtr img1, ZvObjectImageSPtr img2)
{
    if (refuseNull(!img1 || !img2, "slotSwapInputImages"))
        return;
    push(new SwapInputImagesUndoCommand(m_project, img1, img2), text);
}

void ZvObjectProjectController::slotMoveInputImages(QString text, ZvObjectImages images, int index)
{
    if (refuseNull(images.contains(ZvObjectImageSPtr()), "slotMoveInputImages"))
        return;
    push(new MoveInputImagesUndoCommand(m_project, images, index), text);
}

void ZvObjectProjectController::slotCreateObjectElement(QString text, ZvObjectElementSPtr objectEl, bool openProperties)
{
    if (refuseNull(!objectEl, "slotCreateObjectElement"))
        return;
    push(new CreateObjectElementUndoCommand(m_project, objectEl), text);
    if (openProperties)
        emit signalOpenProperties();
}

void ZvObjectProjectController::slotModifyObjectElement(QString text, ZvObjectElementSPtr objectElOld,
                                                        ZvObjectElementSPtr objectElNew,
                                                        ObjectElementProperty objectElProp)
{
    if (refuseNull(!objectElOld || !objectElNew, "slotModifyObjectElement"))
        return;
    push(new ModifyObjectElementUndoCommand(m_project, objectElOld, objectElNew, objectElProp), text);
    emit m_project->activeObjectElementEdited();
}

void ZvObjectProjectController::slotDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl)
{
    if (refuseNull(!objectEl, "slotDeleteObjectElement"))
        return;
    push(new DeleteObjectElementUndoCommand(m_project, objectEl), text);
}

void ZvObjectProjectController::slotModifyUserdata(ZvUserdata *editedUserdata, QString text)
{
    if (refuseNull(!editedUserdata, "slotModifyUserdata"))
        return;
    push(new ModifyUserdataUndoCommand(m_project, editedUserdata), text);
}

void ZvObjectProjectController::slotModifyViewingParameters(ZvViewingParameters *editedViewingParameters,
                                                            ViewingParametersProperty vpProp, QString text)
{
    if (refuseNull(!editedViewingParameters, "slotModifyViewingParameters"))
        return;
    push(new ModifyViewingParametersUndoCommand(m_project, editedViewingParameters, vpProp), text);
}

void ZvObjectProjectController::slotModifyCropObject(QString text, ZvObjectCrop *modifiedCrop,
                                                     CropProperty modifiedProp)
{
    if (refuseNull(!modifiedCrop, "slotModifyCropObject"))
        return;
    push(new ModifyCropUndoCommand(m_project, modifiedCrop, modifiedProp), text);
}

void ZvObjectProjectController::slotModifyCrop(QString text, int x, int y, int width, int height,
                                               CropProperty modifiedProp)
{
    push(new ModifyCropUndoCommand(m_project, x, y, width, height, modifiedProp), text);
}

void ZvObjectProjectController::slotModifyLevels(QString text, ZvObjectLevels *modifiedLevels,
                                                 LevelsProperty modifiedProp)
{
    if (refuseNull(!modifiedLevels, "slotModifyLevels"))
        return;
    push(new ModifyLevelsUndoCommand(m_project, modifiedLevels, modifiedProp), text);
}

void ZvObjectProjectController::slotModifySharpen(QString text, ZvObjectSharpen *modifiedSharpen,
                                                  SharpenProperty modifiedProp)
{
    if (refuseNull(!modifiedSharpen, "slotModifySharpen"))
        return;
    push(new ModifySharpenUndoCommand(m_project, modifiedSharpen, modifiedProp), text);
}

void ZvObjectProjectController::slotModifyMasks(QString text, ZvObjectMasks *modifiedMasks, MasksProperty modifiedProp)
{
    if (refuseNull(!modifiedMasks, "slotModifyMasks"))
        return;
    push(new ModifyMasksUndoCommand(m_project, modifiedMasks, modifiedProp), text);
}

void ZvObjectProjectController::slotEnableTransformations(QString text, bool enabled)
{
    push(new EnableTransformUndoCommand(m_project, enabled), text);
}

void ZvObjectProjectController::slotModifyIndividualTransform(QString text, int offsetX, int offsetY, int column,
                                                              int row, int state, bool mergable)
{
    push(new IndividualTransformUndoCommand(m_project, offsetX, offsetY, column, row, state, mergable), text);
}

void ZvObjectProjectController::slotModifyDewobbleTransform(QString text, int anchorImage, int majorOffX, int majorOffY,
                                                            int minorOffX, int minorOffY, int rowOffX, int rowOffY,
                                                            int row, int state, bool mergable)
{
    push(new DewobbleUndoCommand(m_project, anchorImage, majorOffX, majorOffY, minorOffX, minorOffY, rowOffX, rowOffY,
                                 row, state, mergable),
         text);
}

void ZvObjectProjectController::slotModify3dTransform(QString text, double translationX, double translationY,
                                                      double translationZ, double rotationX, double rotationY,
                                                      double rotationZ, double scale, Transform3DProperty prop)
{
    push(new Transform3dUndoCommand(m_project, translationX, translationY, translationZ, rotationX, rotationY,
                                    rotationZ, scale, prop),
         text);
}

void ZvObjectProjectController::slotAddGuide(QString text, ZvGuide *guide)
{
    if (refuseNull(!guide, "slotAddGuide"))
        return;
    push(new AddGuideUndoCommand(m_project, guide), text);
}

void ZvObjectProjectController::slotModifyGuide(QString text, ZvGuide *modifiedGuide)
{
    if (refuseNull(!modifiedGuide, "slotModifyGuide"))
        return;
    push(new ModifyGuideUndoCommand(m_project, modifiedGuide), text);
}

void ZvObjectProjectController::slotDeleteGuide(QString text, ZvGuide *guide)
{
    if (refuseNull(!guide, "slotDeleteGuide"))
        return;
    push(new DeleteGuideUndoCommand(m_project, guide), text);
}

void ZvObjectProjectController::slotModifyGlobalGuides(QString text, Qt::Orientation orientation, QString guidesString)
{
    push(new ModifyGlobalGuidesUndoCommand(m_project, orientation, guidesString), text);
}

void ZvObjectProjectController::slotCreateOutput(RdvConfigObjectOutputItem *outputConfig, QDomNode node, QString text)
{
    if (refuseNull(!outputConfig, "slotCreateOutput"))
        return;
    push(new CreateOutputUndoCommand(m_project, outputConfig, node), text);
}

void ZvObjectProjectController::slotDeleteOutput(RdvConfigObjectOutputItem *outputConfig, QString text)
{
    if (refuseNull(!outputConfig, "slotDeleteOutput"))
        return;
    push(new RemoveOutputUndoCommand(m_project, outputConfig), text);
}

void ZvObjectProjectController::slotModifyOutput(RdvConfigObjectOutputItem *outputConfig,
                                                 RdvConfigObjectOutputItem *modifiedOutputConfig,
                                                 ObjectOutputProperty editedProperty, QString text)
{
    if (refuseNull(!outputConfig || !modifiedOutputConfig, "slotModifyOutput")) {
        delete modifiedOutputConfig;
        return;
    }
    push(new ModifyOutputUndoCommand(m_project, outputConfig, modifiedOutputConfig, editedProperty), text);
}

void ZvObjectProjectController::slotAddUndoDummy(QString text) { push(new QUndoCommand, text); }

void ZvObjectProjectController::slotCustomPropertiesAddProp(QString name, SkinVariableType type, QString description,
                                                            SkinVariablePropertyType propertyType, QString defaultValue)
{
    push(new AddCustomPropertyUndoCommand(m_project, name, type, description, propertyType, defaultValue),
         tr("Add Custom Property"));
}

void ZvObjectProjectController::slotCustomPropertiesModifyProp(QString name, QString description, QString defaultValue,
                                                               bool descriptionEdited)
{
    push(new ModifyCustomPropertyUndoCommand(m_project, name, description, defaultValue),
         descriptionEdited ? tr("Modify Custom Property Description") : tr("Modify Custom Property Default Value"));
}

void ZvObjectProjectController::slotCustomPropertiesDeleteProp(QString name)
{
    const ZvConfigCustomProperty *property = m_project->config ? m_project->config->findCustomProperty(name) : nullptr;
    if (!property)
        return;
    const bool userdata = property->propertyType() == VariablePropertyTypeUserData;
    m_undoStack->beginMacro(tr("Delete Custom Property"));
    m_undoStack->push(new DeleteCustomPropertyUndoCommand(m_project, name));
    const ZvConfigCustomPropsValues *values = CustomPropertyUndo::userdataValues(*m_project);
    if (userdata && values && values->findCustomPropValue(name))
        m_undoStack->push(new DeleteUserdataCustomPropertyValueUndoCommand(m_project, name));
    m_undoStack->endMacro();
}

void ZvObjectProjectController::slotCustomPropertiesModifyUserdataCustomProp(QString name, QString value)
{
    push(new ModifyUserdataCustomPropertyValueUndoCommand(m_project, name, value), tr("Modify Custom Property Value"));
}

void ZvObjectProjectController::slotSetZvloudId(QString id, QString accountId)
{
    push(new ZvloudSetIdUndoCommand(m_project, id, accountId), tr("Update Zevrin Cloud Project ID"));
}
