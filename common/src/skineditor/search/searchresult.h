#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

class SkinElement;
class SkinElementLogicBlock;
class SkinVariable;

// One hit of the skin search: the line shown in the result list and exactly which field
// holds the hit, so that Replace can rewrite it. Heap objects without a Qt parent: whoever
// holds the result list owns them.
class SearchResult : public QObject
{
    Q_OBJECT

public:
    // The field a hit lies in. Only ever held in memory.
    enum ReplaceTarget {
        None,
        ElementId,
        ActionTarget,
        ActionValue,
        ActionVariableValue,
        ActionSourceVariable,
        ActionFilterVariable,
        ActionFilterCompareValue,
        LogicConditionVariable,
        LogicCompareValue,
        LogicValue,
        Text,
        TextVariable,
        LogicTextVariable,
        TableTag,
        FilterTag,
        MarkerTag,
        TableTitle,
        TableDescription,
        ExternalUrl,
        CloneAsNormal,
        CloneAsActive,
        VideoFile,
        PosterFrameFile,
        PdfFile,
        ElementNotes,
        Code,
        HotspotProxyId,
        CssClasses,
        CssStyles,
        CssStylesInner,
        VariableName,
        VariableDescription,
        VariableInitValue
    };
    Q_ENUM(ReplaceTarget)

    SearchResult(QSharedPointer<SkinElement> element, QString text, ReplaceTarget target);
    SearchResult(SkinVariable *variable, QString text, ReplaceTarget target);

    QString text;
    QSharedPointer<SkinElement> element;
    int actionIndex = -1;
    QSharedPointer<SkinElementLogicBlock> logicBlock;
    int conditionTrigger = -1;
    QString key;
    SkinVariable *variable = nullptr;
    bool checked = true;
    ReplaceTarget target = None;
    // The hit matched a variable reference "$(*name)": it must be rewritten in that form only,
    // so that renaming 'count' leaves "counter" in the same field alone.
    bool variableReference = false;
};
