#pragma once

#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QSharedPointer>
#include <QString>

class ZvProject;

// The skin editor window of a project. For now a dialog that records which skin it holds;
// the editor itself comes later under the same names.
class DialogSkin2 : public ZvSkinEditorWindowBase
{
    Q_OBJECT
public:
    DialogSkin2(QWidget *parent, QSharedPointer<ZvProject> project, bool generateOutputEnabled, bool vrMode);

    // Takes the skin file; the current skin file becomes the path (the name when useName is set).
    void loadFile(QString path, QString name, bool useName);
    // Adds the project's custom properties that the skin lacks as skin variables.
    void addProjectProperties();

    QString lastUsedDirectory() const override { return QString(); }
    void setLastUsedDirectory(const QString &) override {}
    int canvasElementState() const override { return 0; }
    SkinEditorTools::ElementTool canvasTool() const override { return SkinEditorTools::ToolSelect; }
    QList<QSharedPointer<SkinElementAction>> selectedActions() const override { return {}; }
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return {}; }
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return {}; }

public slots:
    void slotResetTool() override {}
    void slotSelectionChanged() override {}
    void deselect() override {}
    void revealInTree() override {}
    void revealInCanvas() override {}
    void cut() override {}
    void copy() override {}
    void lockElements() override {}
    void hideElements() override {}
    void findElements() override {}
    void findWarnings() override {}
    void findElementUsage(bool) override {}
    void renameElement() override {}
    void findVariableUsage(QString, bool) override {}
    void widgetFromSkin() override {}
    void widgetFromSelection() override {}
    void widgetsToolboxPickGraphic(ZvSkinEditorWindowBase::PickGraphicType) override {}
    void loadDroppedFile(QString) override {}
    void slotAddDragDropWidget(SkinElementSPtr, QString, int, int) override {}
    void slotAddDragDropIcon(SkinElementSPtr, QString, int, int) override {}
    void slotAddDragDropLottie(SkinElementSPtr, QString, int, int) override {}
    void slotAddDragDropMarker(SkinElementSPtr, QString, int, int) override {}
};
