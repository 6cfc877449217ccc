#pragma once

#include "support/skincontrollertestutil.h"
#include "support/skineditorwindowtesting.h"

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigproject.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/variables/variablestable.h"

#include <QDomDocument>
#include <QJsonObject>
#include <QObject>
#include <QScopedPointer>
#include <QTest>
#include <QUndoStack>

// An object project as the skin editor sees it: custom-property definitions of both kinds,
// in the order they are added.
class PropertiesProject : public ZvProject, public ZvOutputProjectData
{
public:
    PropertiesProject()
    {
        document.setContent(QStringLiteral("<root/>"));
        root.reset(new ZvConfigProject(document.documentElement()));
    }
    void define(const QString &name, SkinVariableType type, const QString &description, SkinVariablePropertyType kind,
                const QString &defaultValue)
    {
        root->addNewCustomProperty(name, type, description, kind, defaultValue);
    }

    void getZvloudProjectData(QJsonObject &) const override {}
    QString outputLanguage() const override { return QStringLiteral("en"); }
    QString outputTranslationsPath() const override { return QStringLiteral("translations"); }
    QMap<QString, QVariant> outputTranslationsMap(const QByteArray &) const override { return {}; }
    QList<ZvConfigCustomProperty *> outputCustomProperties() const override { return root->customProperties; }
    ZvConfigCustomPropsValues *outputUserdataCustomProps() const override { return nullptr; }

    QDomDocument document;
    QScopedPointer<ZvConfigProject> root;
};

inline SkinVariable *addVariable(const QSharedPointer<SkinModel2> &model, const QString &name,
                                 SkinVariableType type = VariableTypeNumber,
                                 const QString &initValue = QStringLiteral("0"),
                                 SkinVariablePropertyType source = VariablePropertyTypeNone)
{
    auto *variable = new SkinVariable();
    variable->name = name;
    variable->type = type;
    variable->initValue = initValue;
    variable->propertyType = source;
    model->variables.append(variable);
    return variable;
}

// The variables table wired to a real skin controller the way the properties panel wires it.
struct VariablesFixture
{
    QSharedPointer<SkinModel2> model = newModel();
    FakeSkinEditorWindow window;
    QWidget host; // the panel's place: the table is shown, so it lays its columns out
    ZvSkinController *controller = nullptr;
    VariablesTable *table = nullptr;

    VariablesFixture()
    {
        controller = new ZvSkinController(model, &window);
        table = new VariablesTable(model, &window, nullptr);
        table->setParent(&host);
        table->setGeometry(0, 0, 640, 300);
        host.resize(900, 400);
        host.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&host);
        QObject::connect(table, &VariablesTable::signalCreateVariable, controller,
                         &ZvSkinController::slotCreateVariable);
        QObject::connect(table, &VariablesTable::signalModifyVariable, controller,
                         &ZvSkinController::slotModifyVariable);
        QObject::connect(table, &VariablesTable::signalDeleteVariable, controller,
                         &ZvSkinController::slotDeleteVariable);
        QObject::connect(table, &VariablesTable::signalDeleteAllVariables, controller,
                         &ZvSkinController::slotDeleteAllVariables);
        QObject::connect(table, &VariablesTable::signalRearrangeVariable, controller,
                         &ZvSkinController::slotRearrangeVariable);
        QObject::connect(table, &VariablesTable::signalCreateVariableLogicBlock, controller,
                         &ZvSkinController::slotCreateVariableLogicBlock);
        QObject::connect(table, &VariablesTable::signalModifyVariableLogicBlock, controller,
                         &ZvSkinController::slotModifyVariableLogicBlock);
        QObject::connect(table, &VariablesTable::signalRemoveVariableLogicBlock, controller,
                         &ZvSkinController::slotRemoveVariableLogicBlock);
        QObject::connect(table, &VariablesTable::signalBeginUndoMacro, controller,
                         &ZvSkinController::slotBeginUndoMacro);
        QObject::connect(table, &VariablesTable::signalEndUndoMacro, controller, &ZvSkinController::slotEndUndoMacro);
        QObject::connect(
            table, &VariablesTable::signalFindVariable, &window,
            [this](SkinVariable *variable, bool rename) { window.findVariableUsage(variable->name, rename); });
        QObject::connect(model.data(), &SkinModel2::changed, table, &VariablesTable::slotUpdateEditTable);
    }
    QUndoStack *stack() const { return controller->undoStack; }
    SkinVariable *add(const QString &name, SkinVariableType type = VariableTypeNumber,
                      const QString &initValue = QStringLiteral("0"),
                      SkinVariablePropertyType source = VariablePropertyTypeNone)
    {
        SkinVariable *variable = addVariable(model, name, type, initValue, source);
        table->slotUpdateEditTable();
        return variable;
    }
    // The middle of a cell, in table coordinates.
    QPoint cellCenter(int row, int column) const { return table->cellRect(row, column).center(); }
};
