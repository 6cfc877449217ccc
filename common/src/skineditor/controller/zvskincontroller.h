#pragma once

#include "skin/elements/zvskinimage.h"
#include "skineditor/controller/skineditortools.h"
#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

#include <functional>
#include <memory>

class QDomElement;
class QFile;
class QTimer;
class QUndoStack;
class SkinExternalFile;
class SkinLocalFile;
class SkinSound;
class SkinVariable;
class ZvProgress;
class ZvSkinEditorHost;

// The one entry point of undoable skin edits: each slot turns a request into one undo
// command, or one macro of them, on the controller's own undo stack. The editor window makes
// one with itself as parent; the output's export step makes one without parent, only to
// recolour a private copy of a skin. The document is never kept alive by the controller.
class ZvSkinController : public QObject
{
    Q_OBJECT

public:
    explicit ZvSkinController(SkinModel2SPtr document, QObject *parent = nullptr);
    ~ZvSkinController() override;

    QPointer<QUndoStack> undoStack;
    QWeakPointer<SkinModel2> skinModel;

    // The editor window that owns the controller, when it is one; null for the export step
    // and for tests without a host.
    ZvSkinEditorHost *host() const;

    // The reference point of align and distribute; 0 to 2 are horizontal, 3 to 5 vertical.
    enum AlignDistributePosition : int { Left = 0, HorCenter = 1, Right = 2, Top = 3, VertCenter = 4, Bottom = 5 };
    Q_ENUM(AlignDistributePosition)

    // Shows the progress of a long step (its label and number of steps) until released, and
    // tells when the user cancelled. The editor's dialogs install a window-modal one; without
    // one nothing shows and nothing cancels.
    using ProgressMaker = std::function<QSharedPointer<ZvProgress>(const QString &label, int steps)>;
    static void setProgressMaker(ProgressMaker maker);
    // The installed one, for views that decode files before they call the controller.
    static ProgressMaker progressMaker();

    // The element's align or distribute reference value for pos, truncated; 0 for other values.
    static int getAlignAndDistributeValue(AlignDistributePosition pos, SkinElementSPtr element);
    // Reads an opened Lottie file whole into bytes; w and h take its "w" and "h" when present.
    static void getLottieData(QFile &f, QByteArray &bytes, int &w, int &h);

signals:
    void signalDeselect();
    void signalSelectionChanged();
    void signalUpdateEditor();

public slots:
    void slotBeginUndoMacro(const QString &text);
    void slotEndUndoMacro();

    // The properties panel's edit of the active element's copy, applied to the selection (or,
    // with nothing selected, to the expanded element).
    void slotModifySelectedElements(SkinElementSPtr modifiedElement,
                                    SkinPropertyCodes::PropertiesElements modifiedProperty);
    // Applies one property of modifiedElement to the one element se.
    void slotModifyElement(SkinElementSPtr se, SkinElementSPtr modifiedElement,
                           SkinPropertyCodes::PropertiesElements modifiedProperty);
    // Gives el the block modLB in place of its block for the same logic property. No undo
    // text of its own: callers push it inside their macro.
    void slotModifyLogicBlockOfElement(SkinElementSPtr el, SkinElementLogicBlockSPtr modLB);

    // Element edits: creating, moving, resizing, deleting, re-ordering, arranging and
    // converting elements (zvskincontrollerelements.cpp).
    void slotCreateElement(SkinEditorTools::ElementTool tool, int x, int y, int w, int h,
                           SkinElementSPtr parentElement);
    void slotCreateElement(SkinEditorTools::ElementTool tool, int x, int y, int w, int h);
    void slotMoveSelectedElements(int dx, int dy);
    void slotResizeSelectedElements(int dx, int dy, int dw, int dh);
    void slotDeleteSelectedElements();
    void slotRearrangeSelectedElements(SkinElementSPtr newParentElement, int newIndex);
    void slotConvertSelectedToButton();
    void slotConvertSelectedSVGToButton();
    // Inserts a prepared element tree under parent (the root when null) as one step.
    void slotPasteElement(SkinElementSPtr element, SkinElementSPtr parent, QString text);
    void slotAlignElements(AlignDistributePosition pos);
    void slotDistributeElements(AlignDistributePosition pos);
    void slotCenterElements(bool hor, bool vert);
    void slotMatchSizes(bool hor, bool vert);
    void slotResetImageSize(bool halfSize);

    // List edits: skin settings, actions, modifiers, logic blocks, variables, files and
    // sounds (zvskincontrollerlists.cpp). Objects handed to a create, add or modify slot pass
    // to the undo command; an item or index the list does not hold makes the slot push nothing.

    // The numeric settings make the canvas rebuild (signalUpdateEditor); the texts do not.
    void slotModifySkinSettings(int value, SkinPropertyCodes::CanvasProperties prop);
    void slotModifySkinSettings(QString value, SkinPropertyCodes::CanvasProperties prop);

    void slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction, int originalActionIndex);
    void slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex);
    void slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                            SkinElementModifierSPtr originalModifier);
    void slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex);
    void slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    // Every action (or modifier) of every selected element, one undo step.
    void slotDeleteActionsModifiers(bool modifiers);

    // The one block lb goes to every selected element.
    void slotCreateLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotCreateLogicBlockForElement(SkinElementSPtr element, SkinElementLogicBlockSPtr lb);
    void slotModifyLogicBlock(SkinElementLogicBlockSPtr lb);
    // Removes the block of lb's logic property from the selected elements that have one.
    void slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb);

    void slotCreateVariable(SkinVariable *var);
    // modVar is an edited copy of var.
    void slotModifyVariable(SkinVariable *var, SkinVariable *modVar);
    void slotDeleteVariable(SkinVariable *var);
    void slotDeleteAllVariables();
    void slotRearrangeVariable(int oldIndex, int newIndex);
    void slotCreateVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb);
    void slotModifyVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb);
    void slotRemoveVariableLogicBlock(SkinVariable *var);

    // The skin's file lists hold plain pointers, a code element's shared ones.
    void slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotAddExternalFile(SkinExternalFile *extFile, QList<QSharedPointer<SkinExternalFile>> *externalFiles);
    void slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotRemoveExternalFile(SkinExternalFile *extFile, QList<QSharedPointer<SkinExternalFile>> *externalFiles);
    void slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile, QList<SkinExternalFile *> *externalFiles);
    void slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                QList<QSharedPointer<SkinExternalFile>> *externalFiles);
    void slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles);
    void slotRearrangeExternalFile(int oldIndex, int newIndex, QList<QSharedPointer<SkinExternalFile>> *externalFiles);
    void slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotAddLocalFile(SkinLocalFile *localFile, QList<QSharedPointer<SkinLocalFile>> *localFiles);
    // A rename: only the file name of modifiedLocalFile is taken.
    void slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, QList<SkinLocalFile *> *localFiles);
    void slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile,
                             QList<QSharedPointer<SkinLocalFile>> *localFiles);
    void slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotRemoveLocalFile(SkinLocalFile *localFile, QList<QSharedPointer<SkinLocalFile>> *localFiles);

    // Asks the host for sound files and adds each; without a host nothing is asked.
    void slotAddSound();
    // A missing file adds nothing; the sound's id is the file's base name.
    void slotAddOneSound(QString filename);
    void slotAddMultipleSounds(QStringList sounds);
    // modifySound is an edited copy of sound; modifyProperty one of the sound codes.
    void slotModifySound(SkinSound *sound, SkinSound *modifySound,
                         SkinPropertyCodes::PropertiesElements modifyProperty);
    void slotDeleteSound(SkinSound *sound);

private:
    // Where the file-list slots of both list kinds meet.
    template <typename List> void addExternalFile(SkinExternalFile *extFile, List *externalFiles);
    template <typename List> void removeExternalFile(SkinExternalFile *extFile, List *externalFiles);
    template <typename List> void modifyExternalFile(int index, SkinExternalFile *modifiedExtFile, List *externalFiles);
    template <typename List> void rearrangeExternalFile(int oldIndex, int newIndex, List *externalFiles);
    template <typename List> void addLocalFile(SkinLocalFile *localFile, List *localFiles);
    template <typename List> void modifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, List *localFiles);
    template <typename List> void removeLocalFile(SkinLocalFile *localFile, List *localFiles);
    void logicBlockToSelection(const SkinElementLogicBlockSPtr &lb, const QString &one, const QString &several);
    // The steps of slotCreateElement: a grouping element drawn around the selection, and the
    // elements made from picked picture, SVG and animation files (10 pixels apart).
    void createAroundSelection(const SkinModel2SPtr &document, SkinEditorTools::ElementTool tool, QRect drawn);
    void createImageElements(const SkinModel2SPtr &document, SkinEditorTools::ElementTool tool, int x, int y,
                             const SkinElementSPtr &parentElement);
    void createSvgElements(const SkinModel2SPtr &document, int x, int y, const SkinElementSPtr &parentElement);
    void createLottieElements(const SkinModel2SPtr &document, QRect drawn, const SkinElementSPtr &parentElement);
    void addSounds(const QStringList &paths);

    // Clipboard and media: pictures, videos, SVG data, toolbox icons and animations dropped or
    // picked into the skin (zvskincontrollermedia.cpp), and copy, cut and paste through the
    // system clipboard's text (zvskincontrollerclipboard.cpp).
public:
    // The names of the skin variables that the selected elements and their descendants use,
    // in the order found.
    QStringList variablesFromSelectedElements();

public slots:
    // x and y are canvas pixels: the new element's top-left corner lands there.
    void slotAddDragDropImage(SkinElementSPtr parent, QImage img, int x, int y, QString sourceFilename = QString());
    void slotAddDragDropImage(SkinElementSPtr parent, QString sourceFilename, int x, int y);
    // In the mouse-over or mouse-pressed canvas state the picture replaces that state's image
    // of the button parent instead.
    void slotAddDragDropImage(SkinElementSPtr parent, ZvSkinImage img, int x, int y, QString sourceFilename);
    void slotAddDragDropVideo(SkinElementSPtr parent, QString filename, QSize videoSize, int x, int y);
    void slotAddDragDropSvgSwf(SkinElementSPtr parent, QByteArray svgData, int x, int y, bool isSvg,
                               QString sourceFilename = QString());
    void slotAddDragDropImageIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                  QString activeFilename, int x, int y);
    void slotAddDragDropSvgIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                QString activeFilename, int x, int y);
    void slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFilename, int x, int y);
    // An external element showing the hotspot's custom image, centred in the hotspot template.
    void slotAddHotspotCustomImageElement(SkinElementSPtr parent);
    // Writes the panel's selected actions, modifiers or variables, else the selected elements,
    // to the clipboard; cut then deletes them.
    void slotCutCopy(bool cut);
    // Inserts the clipboard's picture, skin XML or plain text. Without keepSelection elements
    // and text go to the skin root after signalDeselect.
    void slotPaste(bool keepSelection = false);

public:
    // Whether dropped picture files are still decoding; their elements come when all are done.
    bool imageDropPending() const { return bool(m_openImageDrop) || !m_imageDrops.isEmpty(); }

private:
    // Picture files dropped one call at a time (one drop event) decode together on the image
    // pool, with progress and Cancel, and go into the skin in one step once all have decoded.
    struct ImageDrop;
    std::shared_ptr<ImageDrop> m_openImageDrop;
    QList<std::shared_ptr<ImageDrop>> m_imageDrops;
    QTimer *m_imageDropTimer = nullptr;
    void startImageDrop();
    void cancelImageDrops();
    void checkImageDrops();
    void applyImageDrop(const ImageDrop &drop);

    void pasteText(const QString &text, bool keepSelection);
    void pasteActionsOrModifiers(const QDomElement &root, bool modifiers);
    void pasteVariables(const QDomElement &root);
    void pasteElements(const QDomElement &root, bool keepSelection);
    void pasteActionFilter(const QDomElement &root);
};
