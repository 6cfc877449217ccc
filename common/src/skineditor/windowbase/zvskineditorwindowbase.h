#pragma once

#include "skineditor/controller/skinundotypes.h"
#include "skineditor/controller/zvskineditorhost.h"
#include "widgets/zvdialog.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class QAction;
class ZvProject;

// What the skin editor's views, panels and dialogs use of their editor window. `DialogSkin2`
// implements it and links them; they know the window only through this class, so that the
// window can build them without a cycle. Tests give a recording window.
class ZvSkinEditorWindowBase : public ZvDialog, public ZvSkinEditorHost
{
    Q_OBJECT
public:
    // The kind of graphic the properties panel asks the components toolbox to pick.
    enum PickGraphicType { PickImage = 0, PickSvg = 1, PickLottie = 2 };
    Q_ENUM(PickGraphicType)

    ZvSkinEditorWindowBase(QWidget *parent, QSharedPointer<ZvProject> project, bool generateOutputEnabled, bool vrMode);
    ~ZvSkinEditorWindowBase() override;

    QString currentSkinFile; // the file loaded or last saved
    QString projectFileName; // set by whoever opens the editor
    QWeakPointer<ZvProject> project;
    bool generateOutputEnabled = true; // the project flag: Set Language offers the project's translations
    bool vrMode = false;

    // The window's commands that the canvas's and the tree's context menus show. The window
    // owns them; null until it has made them.
    QAction *cutAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *lockInCanvasAction = nullptr;
    QAction *hideInCanvasAction = nullptr;
    QAction *revealInTreeAction = nullptr;
    QAction *revealInCanvasAction = nullptr;
    QAction *findElementUsageAction = nullptr;
    QAction *renameElementAction = nullptr;
    QAction *componentFromSelectionAction = nullptr;
    // Top, vertical centre, bottom, left, horizontal centre, right: for align and distribute.
    QList<QAction *> alignActions;
    QList<QAction *> distributeActions;
    QList<QAction *> centerActions;    // horizontal, vertical
    QList<QAction *> matchSizeActions; // width, height, both

public slots:
    virtual void slotResetTool() = 0;
    virtual void slotSelectionChanged() = 0;
    virtual void deselect() = 0;
    virtual void revealInTree() = 0;
    virtual void revealInCanvas() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void lockElements() = 0;
    virtual void hideElements() = 0;
    virtual void findElements() = 0;
    virtual void findWarnings() = 0;
    virtual void findElementUsage(bool rename = false) = 0;
    virtual void renameElement() = 0;
    virtual void findVariableUsage(QString name, bool replace) = 0;
    virtual void widgetFromSkin() = 0;
    virtual void widgetFromSelection() = 0;
    virtual void widgetsToolboxPickGraphic(ZvSkinEditorWindowBase::PickGraphicType type) = 0;
    virtual void loadDroppedFile(QString filename) = 0;
    virtual void slotAddDragDropWidget(SkinElementSPtr parent, QString widgetFile, int x, int y) = 0;
    virtual void slotAddDragDropIcon(SkinElementSPtr parent, QString iconFile, int x, int y) = 0;
    virtual void slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFile, int x, int y) = 0;
    virtual void slotAddDragDropMarker(SkinElementSPtr parent, QString markerId, int x, int y) = 0;

signals:
    void signalNewWindow(bool newWindow);
    void generateOutput();
    void signalSkinChanged();
};
