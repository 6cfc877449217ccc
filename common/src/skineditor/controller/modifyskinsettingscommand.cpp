#include "skineditor/controller/modifyskinsettingscommand.h"

#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

bool isTextSetting(int code)
{
    return code == SkinProperties::CanvasStylesheet || code == SkinProperties::CanvasSkinNotes ||
           code == SkinProperties::CanvasLanguage;
}

int numberOf(const Skin &skin, int code)
{
    switch (code) {
    case SkinProperties::CanvasWidth: return skin.windowWidth();
    case SkinProperties::CanvasHeight: return skin.windowHeight();
    case SkinProperties::CanvasGrid: return skin.grid;
    case SkinProperties::CanvasMarginTop: return skin.marginTop;
    case SkinProperties::CanvasMarginBottom: return skin.marginBottom;
    case SkinProperties::CanvasMarginLeft: return skin.marginLeft;
    case SkinProperties::CanvasMarginRight: return skin.marginRight;
    default: return 0;
    }
}

QString textOf(const Skin &skin, int code)
{
    switch (code) {
    case SkinProperties::CanvasStylesheet: return skin.embeddedStylesheet;
    case SkinProperties::CanvasSkinNotes: return skin.skinNotes;
    case SkinProperties::CanvasLanguage: return skin.language;
    default: return QString();
    }
}

void write(Skin &skin, int code, int number, const QString &text)
{
    switch (code) {
    case SkinProperties::CanvasWidth: skin.setWindowWidth(number); break;
    case SkinProperties::CanvasHeight: skin.setWindowHeight(number); break;
    case SkinProperties::CanvasGrid: skin.grid = number; break;
    case SkinProperties::CanvasMarginTop: skin.marginTop = number; break;
    case SkinProperties::CanvasMarginBottom: skin.marginBottom = number; break;
    case SkinProperties::CanvasMarginLeft: skin.marginLeft = number; break;
    case SkinProperties::CanvasMarginRight: skin.marginRight = number; break;
    case SkinProperties::CanvasStylesheet: skin.embeddedStylesheet = text; break;
    case SkinProperties::CanvasSkinNotes: skin.skinNotes = text; break;
    case SkinProperties::CanvasLanguage: skin.language = text; break;
    default: break;
    }
}

} // namespace

ModifySkinSettingsCommand::ModifySkinSettingsCommand(SkinModel2SPtr document, int value,
                                                     SkinProperties::CanvasProperties code, QUndoCommand *parent)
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
                                                     SkinProperties::CanvasProperties code, QUndoCommand *parent)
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
