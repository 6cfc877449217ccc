/*
 * Implements the undo commands that add, edit and delete sounds of a skin. The create and delete
 * constructors hand their base the list found by soundsOf, while the modify one hands over a sound
 * and its new field values. Undo and redo go through the base's apply, and the overrides here
 * supply the parts special to sounds: copying fields, merging edits, logging, and clearing the
 * active sound when it leaves the list.
 */
#include "skineditor/controller/skinsoundundocommands.h"

#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

#include <memory>

namespace {

// Copies the fields out by value, then deletes modified on return. Null gives default fields, and
// the modify constructor then passes a null target as well.
SkinSoundFields takeFields(SkinSound *modified)
{
    const std::unique_ptr<SkinSound> taken(modified);
    return taken ? SkinSoundFields(*taken) : SkinSoundFields();
}

SkinListRef<SkinSound> soundsOf(const SkinModel2SPtr &document)
{
    // A null document gives an empty reference, because the address of its list can't be taken.
    return document ? SkinListRef<SkinSound>(&document->sounds) : SkinListRef<SkinSound>();
}

// A sound taken out of the list is no longer the one the editor plays.
void forgetActive(SkinModel2 &document, const SkinSound *sound)
{
    if (document.activeSound == sound)
        document.setActiveSound(nullptr);
}

} // namespace

// Create

CreateSoundUndoCommand::CreateSoundUndoCommand(SkinModel2SPtr document, QString id, QUndoCommand *parent)
    : InsertIntoListUndoCommand(document, soundsOf(document), static_cast<SkinSound *>(nullptr), SkinUndoWarnings::None,
                                parent)
    , m_id(id)
{
    log(Q_FUNC_INFO);
}

void CreateSoundUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    // Later redos find the adopted sound and skip this block. A second object would leave later
    // commands on the stack pointing at the first.
    if (document && !entry()) {
        auto *sound = new SkinSound(document);
        sound->id = m_id;
        // The data is read at this point, so setMp3Data must be called before the command is
        // pushed: QUndoStack::push runs redo at once.
        sound->data = m_data;
        sound->level = 1.0f;
        sound->loop = -1;
        sound->frame = 0;
        m_entry.adopt(sound);
    }
    apply(true, Q_FUNC_INFO);
}

void CreateSoundUndoCommand::left(SkinModel2 &document) { forgetActive(document, entry()); }

void CreateSoundUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Filename: " << m_id;
}

// Modify

ModifySoundUndoCommand::ModifySoundUndoCommand(SkinModel2SPtr document, SkinSound *sound, SkinSound *modified,
                                               SkinPropertyCodes::PropertiesElements code, QUndoCommand *parent)
    : MergingUndoCommand(int(code), document, modified ? sound : nullptr, takeFields(modified), SkinUndoWarnings::None,
                         parent)
    , m_targetId(sound ? sound->id : QString())
{
    log(Q_FUNC_INFO);
}

SkinSoundFields ModifySoundUndoCommand::read(const SkinSound &sound) const { return sound; }

void ModifySoundUndoCommand::write(SkinSound &sound, const SkinSoundFields &fields) const
{
    // Assigns just the SkinSoundFields base part, so the object stays the same one in the list and
    // anything SkinSound adds keeps its value.
    static_cast<SkinSoundFields &>(sound) = fields;
}

bool ModifySoundUndoCommand::joins(const ModifySoundUndoCommand &) const
{
    return m_mergeId == SkinPropertyCodes::SoundPropertyId || m_mergeId == SkinPropertyCodes::SoundPropertyLevel ||
           m_mergeId == SkinPropertyCodes::SoundPropertyLoop;
}

void ModifySoundUndoCommand::takeNewValue(const SkinSoundFields &fields)
{
    // One field is taken so that the others keep this command's values: with the level code, 0.5
    // followed by 0.8 stores 0.8 and leaves id and loop alone.
    switch (m_mergeId) {
    case SkinPropertyCodes::SoundPropertyId: m_newValue.id = fields.id; break;
    case SkinPropertyCodes::SoundPropertyLevel: m_newValue.level = fields.level; break;
    case SkinPropertyCodes::SoundPropertyLoop: m_newValue.loop = fields.loop; break;
    default: break;
    }
}

void ModifySoundUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Id: " << m_targetId
                             << " | Modified Property: " << m_mergeId;
}

// Delete

DeleteSoundUndoCommand::DeleteSoundUndoCommand(SkinModel2SPtr document, SkinSound *sound, QUndoCommand *parent)
    : RemoveFromListUndoCommand(document, soundsOf(document), sound, SkinUndoWarnings::None, parent)
    , m_soundId(sound ? sound->id : QString())
{
    log(Q_FUNC_INFO);
}

void DeleteSoundUndoCommand::left(SkinModel2 &document) { forgetActive(document, m_entry.entry()); }

void DeleteSoundUndoCommand::log(const char *signature) const
{
    // Uses the id copied at construction, so logging doesn't read the sound.
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Id: " << m_soundId;
}
