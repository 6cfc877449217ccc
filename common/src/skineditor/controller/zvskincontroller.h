#pragma once

#include "skineditor/controller/skinundotypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWeakPointer>

class QUndoStack;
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

    // List edits: skin settings, actions, modifiers, logic blocks, variables, files and
    // sounds (zvskincontrollerlists.cpp).
};
