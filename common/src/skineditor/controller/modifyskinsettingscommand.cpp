#include "skineditor/controller/modifyskinsettingscommand.h"

#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

bool isTextSetting(int code)
{
    return code == SkinPropertyCodes::CanvasStylesheet || code == SkinPropertyCodes::CanvasSkinNotes ||
           code == SkinPropertyCodes::CanvasLanguage;
}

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

void write(Skin &skin, int code, int number, const QString &text)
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
    : QUndoCommand(parent)
    , m_document(document)
    , m_code(code)
    , m_newNumber(value)
{
    if (document)
        m_oldNumber = numberOf(*document, code);
    log(Q_FUNC_INFO);
}

ModifySkinSettingsCommand::ModifySkinSettingsCommand(SkinModel2SPtr document, QString value,
                                                     SkinPropertyCodes::CanvasProperties code, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_code(code)
    , m_newText(value.isEmpty() ? QStringLiteral(" ") : value)
{
    if (document)
        m_oldText = textOf(*document, code);
    log(Q_FUNC_INFO);
}

void ModifySkinSettingsCommand::undo() { apply(m_oldNumber, m_oldText, Q_FUNC_INFO); }

void ModifySkinSettingsCommand::redo() { apply(m_newNumber, m_newText, Q_FUNC_INFO); }

int ModifySkinSettingsCommand::id() const { return int(m_code); }

bool ModifySkinSettingsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ModifySkinSettingsCommand *>(other);
    if (!later || later->m_code != m_code || isTextSetting(m_code))
        return false;
    m_newNumber = later->m_newNumber;
    m_newText = later->m_newText;
    return true;
}

void ModifySkinSettingsCommand::apply(int number, const QString &text, const char *signature)
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    write(*document, m_code, number, text);
    document->update();
    log(signature);
}

void ModifySkinSettingsCommand::log(const char *signature) const
{
    if (m_newText.isEmpty())
        qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Property: " << int(m_code)
                                 << " | New Value: " << m_newNumber;
    else
        qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Property: " << int(m_code)
                                 << " | New Value: " << m_newText;
}
