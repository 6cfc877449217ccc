#pragma once

#include "skin/elements/zvskinimage.h"
#include "skineditor/controller/skineditortools.h"
#include "skineditor/controller/skinundotypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <QWeakPointer>

// Creates one element of a drawing tool's kind. The first redo builds it (id, position, size,
// media) and hangs it under the parent; later redos put the same object back. The new element
// becomes the active and only selected one; undo takes it out and restores the active element.
class CreateElementUndoCommand : public QObject, public QUndoCommand
{
    Q_OBJECT

public:
    // x and y are canvas pixels; without parentElement the active element, else the root,
    // receives the element.
    CreateElementUndoCommand(SkinModel2SPtr document, SkinEditorTools::ElementTool tool, float x, float y, float width,
                             float height, SkinElementSPtr parentElement, QUndoCommand *parentCommand = nullptr);
    ~CreateElementUndoCommand() override;

    void undo() override;
    void redo() override;

    // The created element; null before the first redo.
    SkinElementSPtr element() const { return m_element; }
    SkinElementSPtr parentElement() const { return m_parent; }

    // The payload, written by the creator before the push and read by the first redo.
    ZvSkinImage skinImage;
    QByteArray svgData;
    QByteArray lottieData;
    QString sourceFilename;

private:
    SkinElementSPtr build(SkinModel2SPtr document) const;

    SkinElementSPtr m_parent;
    SkinElementSPtr m_element;
    SkinElementSPtr m_previousActive;
    QWeakPointer<SkinModel2> m_document;
    SkinEditorTools::ElementTool m_tool;
    float m_x = 0;
    float m_y = 0;
    float m_width = 0;
    float m_height = 0;
};
