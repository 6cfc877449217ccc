#include "skineditor/controller/skingenericundocommands.h"

#include "skin/model/skinmodel2.h"

SkinDocumentUndoCommand::SkinDocumentUndoCommand(SkinModel2SPtr document, SkinUndoWarnings warnings,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_warnings(warnings)
{
}

void SkinDocumentUndoCommand::finish(SkinModel2 &document, const char *signature) const
{
    if (m_warnings == SkinUndoWarnings::Elements || m_warnings == SkinUndoWarnings::ElementsAndVariables)
        document.generateElementWarnings();
    if (m_warnings == SkinUndoWarnings::Variables || m_warnings == SkinUndoWarnings::ElementsAndVariables)
        document.generateVariableWarnings();
    document.update();
    log(signature);
}
