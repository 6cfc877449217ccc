/*
 * Makes a change of one skin-wide setting undoable by telling the generic value command how to
 * read and write that setting. The constructors pack the new value into a pair of number and text,
 * and the setting's code goes to the base class as the merge id. read() and write() use that same
 * id to pick the field, so one class serves numbers and texts alike. The document itself is the
 * object being edited.
 */
#include "skineditor/controller/modifyskinsettingscommand.h"

#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

// Decides merging in joins(): settings listed here keep one undo step per change.
bool isTextSetting(int code)
{
    return code == SkinPropertyCodes::CanvasStylesheet || code == SkinPropertyCodes::CanvasSkinNotes ||
           code == SkinPropertyCodes::CanvasLanguage;
}

// Gives 0 for a text code, as textOf() gives an empty string for a numeric one, so read() can call
// both without asking which kind it has.
int numberOf(const Skin &skin, int code)
{
    switch (code) {
    case SkinPropertyCodes::CanvasWidth: return skin.windowWidth();
    case SkinPropertyCodes::CanvasHeight: return skin.windowHeight();
    case SkinPropertyCodes::CanvasGrid: return skin.grid;
    case SkinPropertyCodes::CanvasMarginTop: return skin.marginTop;
    case SkinPropertyCodes::CanvasMarginBottom: return skin.marginBottom;
    case SkinPropertyCodes::CanvasMarginLeft: return skin.marginLeft;
    case SkinPropertyCodes::CanvasMarginRight: return skin.marginRight;
    default: return 0;
    }
}

QString textOf(const Skin &skin, int code)
{
    switch (code) {
    case SkinPropertyCodes::CanvasStylesheet: return skin.embeddedStylesheet;
    case SkinPropertyCodes::CanvasSkinNotes: return skin.skinNotes;
    case SkinPropertyCodes::CanvasLanguage: return skin.language;
    default: return QString();
    }
}

// Uses either the number or the text and ignores the other. Width and height go through setters
// while the rest are plain fields; a new setting needs a case here and in the matching reader.
void writeSetting(Skin &skin, int code, int number, const QString &text)
{
    switch (code) {
    case SkinPropertyCodes::CanvasWidth: skin.setWindowWidth(number); break;
    case SkinPropertyCodes::CanvasHeight: skin.setWindowHeight(number); break;
    case SkinPropertyCodes::CanvasGrid: skin.grid = number; break;
    case SkinPropertyCodes::CanvasMarginTop: skin.marginTop = number; break;
    case SkinPropertyCodes::CanvasMarginBottom: skin.marginBottom = number; break;
    case SkinPropertyCodes::CanvasMarginLeft: skin.marginLeft = number; break;
    case SkinPropertyCodes::CanvasMarginRight: skin.marginRight = number; break;
    case SkinPropertyCodes::CanvasStylesheet: skin.embeddedStylesheet = text; break;
    case SkinPropertyCodes::CanvasSkinNotes: skin.skinNotes = text; break;
    case SkinPropertyCodes::CanvasLanguage: skin.language = text; break;
    default: break;
    }
}

} // namespace

ModifySkinSettingsCommand::ModifySkinSettingsCommand(SkinModel2SPtr document, int value,
                                                     SkinPropertyCodes::CanvasProperties code, QUndoCommand *parent)
    : MergingUndoCommand(int(code), document, document.data(), SkinSettingValue{ value, QString() },
                         SkinUndoWarnings::None, parent)
{
    // Called from this constructor because a virtual call made while the base class is being built
    // would not reach this class's log().
    log(Q_FUNC_INFO);
}

ModifySkinSettingsCommand::ModifySkinSettingsCommand(SkinModel2SPtr document, QString value,
                                                     SkinPropertyCodes::CanvasProperties code, QUndoCommand *parent)
    : MergingUndoCommand(int(code), document, document.data(),
                         SkinSettingValue{ 0, value.isEmpty() ? QStringLiteral(" ") : value }, SkinUndoWarnings::None,
                         parent)
{
    log(Q_FUNC_INFO);
}

SkinSettingValue ModifySkinSettingsCommand::read(const Skin &skin) const
{
    return { numberOf(skin, m_mergeId), textOf(skin, m_mergeId) };
}

void ModifySkinSettingsCommand::write(Skin &skin, const SkinSettingValue &value) const
{
    // Both halves are passed on, and the id decides which one reaches the skin.
    writeSetting(skin, m_mergeId, value.number, value.text);
}

// The later command is not examined; the kind of setting alone decides.
bool ModifySkinSettingsCommand::joins(const ModifySkinSettingsCommand &) const { return !isTextSetting(m_mergeId); }

void ModifySkinSettingsCommand::log(const char *signature) const
{
    // An empty text marks a numeric value, since the text constructor replaces an empty string by
    // a blank. A width of 800 is held as 800 with no text and logs 800; cleared notes are held as
    // 0 with a blank and log the blank.
    if (m_newValue.text.isEmpty())
        qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Property: " << m_mergeId
                                 << " | New Value: " << m_newValue.number;
    else
        qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Property: " << m_mergeId
                                 << " | New Value: " << m_newValue.text;
}
