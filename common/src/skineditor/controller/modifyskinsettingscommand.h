#pragma once

#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"

#include <QString>
#include <QUndoCommand>
#include <QWeakPointer>

// One skin-wide setting: the window size, grid and margins (numbers) or the embedded style
// sheet, notes and language (texts). Consecutive changes of one numeric setting merge.
class ModifySkinSettingsCommand : public QUndoCommand
{
public:
    ModifySkinSettingsCommand(SkinModel2SPtr document, int value, SkinPropertyCodes::CanvasProperties code,
                              QUndoCommand *parent = nullptr);
    // An empty text is stored as one blank.
    ModifySkinSettingsCommand(SkinModel2SPtr document, QString value, SkinPropertyCodes::CanvasProperties code,
                              QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(int number, const QString &text, const char *signature);
    void log(const char *signature) const;

    QWeakPointer<SkinModel2> m_document;
    SkinPropertyCodes::CanvasProperties m_code;
    int m_newNumber = 0;
    int m_oldNumber = 0;
    QString m_newText;
    QString m_oldText;
};
