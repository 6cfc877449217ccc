#pragma once

#include "skineditor/controller/skineditortools.h"
#include "skineditor/controller/skinundotypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

#include <functional>

class QFile;
class QUndoStack;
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

    // Asks for existing files to open (title, start folder, filter) and returns the chosen paths,
    // none when cancelled. The editor's dialogs install one that runs a file dialog through the
    // modal seam; without one every chooser answers nothing.
    using FileChooser = std::function<QStringList(const QString &title, const QString &folder, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);
    static FileChooser fileChooser();

    // Shows the progress of a long step (its label and number of steps) until released, and
    // tells when the user cancelled. The editor's dialogs install a window-modal one; without
    // one nothing shows and nothing cancels.
    using ProgressMaker = std::function<QSharedPointer<ZvProgress>(const QString &label, int steps)>;
    static void setProgressMaker(ProgressMaker maker);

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
                                    SkinProperties::PropertiesElements modifiedProperty);
    // Applies one property of modifiedElement to the one element se.
    void slotModifyElement(SkinElementSPtr se, SkinElementSPtr modifiedElement,
                           SkinProperties::PropertiesElements modifiedProperty);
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
    // sounds (zvskincontrollerlists.cpp).
};
