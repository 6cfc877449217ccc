#pragma once

#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"

#include <QString>
#include <QUndoCommand>

class Skin;

// A skin-wide setting's value: the number or the text, as its code says.
struct SkinSettingValue
{
    int number = 0;
    QString text;
};

// One skin-wide setting: the window size, grid and margins (numbers) or the embedded style
// sheet, notes and language (texts). Consecutive changes of one numeric setting merge.
class ModifySkinSettingsCommand
    : public MergingUndoCommand<ModifySkinSettingsCommand, SetValueUndoCommand<Skin, SkinSettingValue>>
{
public:
    ModifySkinSettingsCommand(SkinModel2SPtr document, int value, SkinPropertyCodes::CanvasProperties code,
                              QUndoCommand *parent = nullptr);
    // An empty text is stored as one blank.
    ModifySkinSettingsCommand(SkinModel2SPtr document, QString value, SkinPropertyCodes::CanvasProperties code,
                              QUndoCommand *parent = nullptr);

    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    SkinSettingValue read(const Skin &skin) const override;
    void write(Skin &skin, const SkinSettingValue &value) const override;
    bool joins(const ModifySkinSettingsCommand &later) const override;
    void log(const char *signature) const override;
};
