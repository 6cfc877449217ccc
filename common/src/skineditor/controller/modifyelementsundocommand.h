#pragma once

#include "skin/resources/skinexternalizedcolor.h"
#include "skineditor/controller/skinundotypes.h"

#include <QList>
#include <QString>
#include <QUndoCommand>
#include <QWeakPointer>

class SkinElement;

// Copies one property (named by its code) from an edited copy into each target element and
// keeps a full copy of every target for undo. Consecutive edits of a mergeable code on the
// same targets in the same order become one undo step.
class ModifyElementsUndoCommand : public QUndoCommand
{
public:
    // Without target, the document's selection at this moment is the list of targets.
    ModifyElementsUndoCommand(SkinModel2SPtr document, SkinElementSPtr editedCopy,
                              SkinPropertyCodes::PropertiesElements code, SkinElementSPtr target,
                              QUndoCommand *parent = nullptr);
    ~ModifyElementsUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    // Releases the old copies after emptying their shared lists.
    void clearTempElements();

    QList<SkinElementSPtr> targets() const { return m_targets; }
    static bool isMergeable(int code);

private:
    struct Renamed
    {
        SkinSubColor *sub = nullptr;
        int index = -1;
        QString from;
        QString to;
    };

    // Applies the code's member to one target; a target or copy of another kind is left alone.
    void applyCode(SkinModel2 &document, const SkinElementSPtr &target) const;
    bool warningsFollow() const;
    void renameInExposedColours(SkinModel2 &document, const QString &from, const QString &to);
    void renameBack(SkinModel2 &document);

    QWeakPointer<SkinModel2> m_document;
    QList<SkinElementSPtr> m_oldCopies;
    QList<SkinElementSPtr> m_targets;
    SkinElementSPtr m_editedCopy;
    SkinPropertyCodes::PropertiesElements m_code;
    // The exposed-colour entries the last redo renamed (code 0).
    QList<Renamed> m_renamed;
};
