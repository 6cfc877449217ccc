/*
 * Declares the single object through which a project is edited and saved. Callers invoke a slot
 * with the changed data and, in most cases, the text for the undo step; push() takes the finished
 * command together with that text. The class also implements ZvObjectProjectEditing, so code that
 * knows only that interface can still reach project() and slotReplaceInputImage(). The project is
 * held by shared pointer, while the undo stack is watched through a QPointer that does not own it.
 */
#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/elements/zvobjectelement.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvundoproperties.h"
#include "project/undo/zvobjectcrop.h"
#include "project/undo/zvobjectinput.h"
#include "project/undo/zvobjectlevels.h"
#include "project/undo/zvobjectmasks.h"
#include "project/undo/zvobjectprojectediting.h"
#include "project/undo/zvobjectsharpen.h"
#include "project/undo/zvprojectsettings.h"
#include "project/undo/zvuserdata.h"
#include "project/undo/zvviewingparameters.h"

#include <QDomNode>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QUndoStack>

class QWidget;
class ZvProgress;

// The one way into a window's project: each edit arrives as a slot call with its
// undo text and leaves as one command on the window's undo stack. Also saves the
// project, keeps the recent files and turns image files into grid images.
class ZvObjectProjectController : public QObject, public ZvObjectProjectEditing
{
    Q_OBJECT
public:
    explicit ZvObjectProjectController(QObject *parent = nullptr);
    ~ZvObjectProjectController() override;

    ZvObjectProjectSPtr project() const override { return m_project; }
    // The raw pointer comes out of a QPointer, so it is null once the stack has been destroyed;
    // test it before use.
    QUndoStack *undoStack() const { return m_undoStack; }

    bool isClean() const;
    // No command on the stack and no image in the grid.
    bool isNew() const;
    // False when not saved; a file that cannot be written is shown to the user.
    bool saveFile();
    bool saveAsFile();
    void addRecentFile(QString fileName);
    // A message of the project file (a write that failed, a warning of a load) as a warning box
    // of its own.
    static void showProjectFileWarning(const QString &text);
    // Takes the same index and columnOverflow as slotInsertInputImage(), but starts from a file
    // name instead of a finished image.
    void addImage(QString fileName, QSharedPointer<ZvProgress> progress, int index, bool columnOverflow);

signals:
    void signalOpenProperties();
    void signalRecentFilesChanged();

public slots:
    void clearUndoStack();
    void cleanUndoStack();
    void slotBeginUndoMacro(QString text);
    void slotEndUndoMacro();
    void slotModifyProjectSettings(ZvProjectSettings *modifiedSettings);
    void slotModifyObjectInput(QString text, ZvObjectInput *editedInput, InputProperty modifiedProp);
    void slotReplaceInputImage(ZvObjectImageSPtr img, QString filename) override;
    void slotInsertInputImage(ZvObjectImageSPtr img, int index, bool columnOverflow);
    void slotRemoveInputImage(ZvObjectImageSPtr img);
    void slotSwapInputImages(QString text, ZvObjectImageSPtr img1, ZvObjectImageSPtr img2);
    void slotMoveInputImages(QString text, ZvObjectImages images, int index);
    // The default argument serves direct calls and string-based SLOT() connections. A connect()
    // with a member function pointer ignores it and needs a signal that carries all three
    // arguments.
    void slotCreateObjectElement(QString text, ZvObjectElementSPtr objectEl, bool openProperties = true);
    void slotModifyObjectElement(QString text, ZvObjectElementSPtr objectElOld, ZvObjectElementSPtr objectElNew,
                                 ObjectElementProperty objectElProp);
    void slotDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl);
    // Here and in the viewing parameter and output slots the undo text comes last, while most
    // other slots take it first.
    void slotModifyUserdata(ZvUserdata *editedUserdata, QString text);
    void slotModifyViewingParameters(ZvViewingParameters *editedViewingParameters, ViewingParametersProperty vpProp,
                                     QString text);
    void slotModifyCropObject(QString text, ZvObjectCrop *modifiedCrop, CropProperty modifiedProp);
    void slotModifyCrop(QString text, int x, int y, int width, int height, CropProperty modifiedProp);
    void slotModifyLevels(QString text, ZvObjectLevels *modifiedLevels, LevelsProperty modifiedProp);
    void slotModifySharpen(QString text, ZvObjectSharpen *modifiedSharpen, SharpenProperty modifiedProp);
    void slotModifyMasks(QString text, ZvObjectMasks *modifiedMasks, MasksProperty modifiedProp);
    void slotEnableTransformations(QString text, bool enabled);
    // Five ints in a row: a swapped pair still compiles, so keep to offset x, offset y, column,
    // row, state. QUndoStack can fold a command into the one before it, and mergable lets the
    // caller decide on that for each call.
    void slotModifyIndividualTransform(QString text, int offsetX, int offsetY, int column, int row, int state,
                                       bool mergable);
    void slotModifyDewobbleTransform(QString text, int anchorImage, int majorOffX, int majorOffY, int minorOffX,
                                     int minorOffY, int rowOffX, int rowOffY, int row, int state, bool mergable);
    void slotModify3dTransform(QString text, double translationX, double translationY, double translationZ,
                               double rotationX, double rotationY, double rotationZ, double scale,
                               Transform3DProperty prop);
    void slotAddGuide(QString text, ZvGuide *guide);
    void slotModifyGuide(QString text, ZvGuide *modifiedGuide);
    void slotDeleteGuide(QString text, ZvGuide *guide);
    void slotModifyGlobalGuides(QString text, Qt::Orientation orientation, QString guidesString);
    void slotCreateOutput(RdvConfigObjectOutputItem *outputConfig, QDomNode node, QString text);
    void slotDeleteOutput(RdvConfigObjectOutputItem *outputConfig, QString text);
    void slotModifyOutput(RdvConfigObjectOutputItem *outputConfig, RdvConfigObjectOutputItem *modifiedOutputConfig,
                          ObjectOutputProperty editedProperty, QString text);
    void slotAddUndoDummy(QString text);
    // The arguments match ZvAddCustomPropButton::propertyFromSkinVariable in type and order. The
    // default value travels as a string for every variable type; ZvCustomPropEdit turns it back
    // into a number or a choice.
    void slotCustomPropertiesAddProp(QString name, SkinVariableType type, QString description,
                                     SkinVariablePropertyType propertyType, QString defaultValue);
    // Takes neither a type nor a second name, so a change of type or a rename cannot be expressed
    // through this slot.
    void slotCustomPropertiesModifyProp(QString name, QString description, QString defaultValue,
                                        bool descriptionEdited);
    void slotCustomPropertiesDeleteProp(QString name);
    // Name and value come in the order in which ZvCustomPropEdit::valueEdited emits them.
    void slotCustomPropertiesModifyUserdataCustomProp(QString name, QString value);
    void slotSetZvloudId(QString id, QString accountId);

private:
    // QUndoStack::push() takes ownership of a command, runs its redo() at once and may delete it
    // after a merge, so a command must not be touched once it is on the stack.
    void push(QUndoCommand *command, const QString &text);

    ZvObjectProjectSPtr m_project;
    QPointer<QUndoStack> m_undoStack;
    QWidget *m_mainWindow = nullptr; // parent of the save dialog
};
