#include "skineditor/controller/skinsoundundocommands.h"

#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

void copySound(SkinSound &to, const SkinSound &from)
{
    to.id = from.id;
    to.level = from.level;
    to.frame = from.frame;
    to.loop = from.loop;
    to.skin = from.skin;
    to.data = from.data;
}

SkinListRef<SkinSound> soundsOf(const SkinModel2SPtr &document)
{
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
    if (document && !entry()) {
        auto *sound = new SkinSound(document);
        sound->id = m_id;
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
    : QUndoCommand(parent)
    , m_document(document)
    , m_target(sound)
    , m_newState(modified)
    , m_oldState(new SkinSound(sound ? sound->skin.toStrongRef() : QSharedPointer<Skin>()))
    , m_code(code)
    , m_targetId(sound ? sound->id : QString())
{
    log(Q_FUNC_INFO);
}

ModifySoundUndoCommand::~ModifySoundUndoCommand() = default;

void ModifySoundUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_target)
        return;
    copySound(*m_target, *m_oldState);
    document->update();
    log(Q_FUNC_INFO);
}

void ModifySoundUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_target || !m_newState)
        return;
    copySound(*m_oldState, *m_target);
    copySound(*m_target, *m_newState);
    document->update();
    log(Q_FUNC_INFO);
}

int ModifySoundUndoCommand::id() const { return int(m_code); }

bool ModifySoundUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ModifySoundUndoCommand *>(other);
    if (!later || later->m_target != m_target || later->m_code != m_code || !m_newState || !later->m_newState)
        return false;
    switch (int(m_code)) {
    case SkinPropertyCodes::SoundPropertyId: m_newState->id = later->m_newState->id; return true;
    case SkinPropertyCodes::SoundPropertyLevel: m_newState->level = later->m_newState->level; return true;
    case SkinPropertyCodes::SoundPropertyLoop: m_newState->loop = later->m_newState->loop; return true;
    default: return false;
    }
}

void ModifySoundUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Id: " << m_targetId
                             << " | Modified Property: " << int(m_code);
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
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Id: " << m_soundId;
}
