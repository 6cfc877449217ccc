#pragma once

#include "skin/resources/skinsound.h"
#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

// Edits of the skin's sound list. A sound that a command holds outside the list belongs to the
// command, which deletes it when it goes in that state.

// Adds a sound made from an mp3 file; it comes last and does not become the active sound.
// The sound is made by the first redo, the same object afterwards.
class CreateSoundUndoCommand : public InsertIntoListUndoCommand<SkinSound>
{
public:
    CreateSoundUndoCommand(SkinModel2SPtr document, QString id, QUndoCommand *parent = nullptr);

    void setMp3Data(const QByteArray &data) { m_data = data; }

    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override;

private:
    void left(SkinModel2 &document) override;
    void log(const char *signature) const override;
    QString m_id;
    QByteArray m_data;
};

// Writes every field of an edited copy into the sound; consecutive changes of the same field of
// the same sound merge.
class ModifySoundUndoCommand
    : public MergingUndoCommand<ModifySoundUndoCommand, SetValueUndoCommand<SkinSound, SkinSoundFields>>
{
public:
    // Takes over modified.
    ModifySoundUndoCommand(SkinModel2SPtr document, SkinSound *sound, SkinSound *modified,
                           SkinPropertyCodes::PropertiesElements code, QUndoCommand *parent = nullptr);

    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    SkinSoundFields read(const SkinSound &sound) const override;
    void write(SkinSound &sound, const SkinSoundFields &fields) const override;
    bool joins(const ModifySoundUndoCommand &later) const override;
    // A joined edit brings the one field of its code.
    void takeNewValue(const SkinSoundFields &fields) override;
    void log(const char *signature) const override;

    // What the target's id was when the command was built, for the log (the command never
    // reads a sound it does not own once the document may be gone).
    QString m_targetId;
};

// Takes a sound out of the list; undo puts it back at the same place. The active sound, when it
// is this one, is cleared and stays cleared after undo.
class DeleteSoundUndoCommand : public RemoveFromListUndoCommand<SkinSound>
{
public:
    DeleteSoundUndoCommand(SkinModel2SPtr document, SkinSound *sound, QUndoCommand *parent = nullptr);

    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void left(SkinModel2 &document) override;
    void log(const char *signature) const override;
    QString m_soundId;
};
