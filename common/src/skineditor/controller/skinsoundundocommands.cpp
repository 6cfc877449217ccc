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

} // namespace

// Create

CreateSoundUndoCommand::CreateSoundUndoCommand(SkinModel2SPtr document, QString id, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_id(id)
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Filename: " << m_id;
}

CreateSoundUndoCommand::~CreateSoundUndoCommand()
{
    if (m_owned)
        delete m_sound;
}

void CreateSoundUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    const int index = document->sounds.indexOf(m_sound);
    if (m_sound && index >= 0) {
        document->sounds.removeAt(index);
        m_owned = true;
        if (document->activeSound == m_sound)
            document->setActiveSound(nullptr);
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Filename: " << m_id;
}

void CreateSoundUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (!m_sound) {
        m_sound = new SkinSound(document);
        m_sound->id = m_id;
        m_sound->data = m_data;
        m_sound->level = 1.0f;
        m_sound->loop = -1;
        m_sound->frame = 0;
        m_owned = true;
    }
    if (m_owned) {
        document->sounds.append(m_sound);
        m_owned = false;
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Filename: " << m_id;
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
    : QUndoCommand(parent)
    , m_document(document)
    , m_sound(sound)
    , m_soundId(sound ? sound->id : QString())
{
    if (document)
        m_index = document->sounds.indexOf(sound);
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Id: " << m_soundId;
}

DeleteSoundUndoCommand::~DeleteSoundUndoCommand()
{
    if (m_owned)
        delete m_sound;
}

void DeleteSoundUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_owned) {
        document->sounds.insert(qBound(0, m_index, int(document->sounds.size())), m_sound);
        m_owned = false;
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Id: " << m_soundId;
}

void DeleteSoundUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    const int index = document->sounds.indexOf(m_sound);
    if (!m_owned && index >= 0) {
        m_index = index;
        document->sounds.removeAt(index);
        m_owned = true;
        if (document->activeSound == m_sound)
            document->setActiveSound(nullptr);
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Id: " << m_soundId;
}
