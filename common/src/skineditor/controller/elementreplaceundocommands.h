#pragma once

#include "skineditor/controller/skinundotypes.h"

#include <QByteArray>
#include <QImage>
#include <QUndoCommand>
#include <QWeakPointer>

class SkinElementImage;
class SkinElementResizable;
class SkinElementSvg;

// Gives an image, button or SVG element the natural size of its picture (half of it for
// pictures made at double resolution); undo restores the old units and sizes, forced.
class ResetImageSizeUndoCommand : public QUndoCommand
{
public:
    ResetImageSizeUndoCommand(SkinModel2SPtr document, SkinElementResizable *element, bool half,
                              QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    float m_oldWidth = 0;
    float m_oldHeight = 0;
    bool m_half = false;
    int m_oldWidthUnit = 0;
    int m_oldHeightUnit = 0;
};

// Hangs a ready-made element tree under a parent (the root without one), adds it to the
// selection and makes it active when nothing is; undo takes the whole tree out of the selection.
class PasteElementUndoCommand : public QUndoCommand
{
public:
    PasteElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementSPtr parentElement,
                            QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementSPtr m_parent;
};

// Replaces an element by a button at the same place in the tree, the selection and the active
// element; undo puts the converted element object back. Shared by both conversions.
class ConvertElementUndoCommand : public QUndoCommand
{
public:
    void undo() override;
    void redo() override;

protected:
    ConvertElementUndoCommand(SkinModel2SPtr document, SkinElementSPtr converted, QUndoCommand *parent);
    // A new button made from the converted element's state now.
    virtual SkinElementSPtr makeButton() = 0;
    virtual const char *redoSignature() const = 0;
    virtual const char *undoSignature() const = 0;
    void swap(const SkinElementSPtr &out, const SkinElementSPtr &in);

    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_parent;
    SkinElementSPtr m_converted;
    SkinElementSPtr m_button;
};

class ConvertToButtonUndoCommand : public ConvertElementUndoCommand
{
public:
    ConvertToButtonUndoCommand(SkinModel2SPtr document, SkinElementImage *image, QUndoCommand *parent = nullptr);

protected:
    SkinElementSPtr makeButton() override;
    const char *redoSignature() const override;
    const char *undoSignature() const override;
};

class ConvertSVGToButtonUndoCommand : public ConvertElementUndoCommand
{
public:
    ConvertSVGToButtonUndoCommand(SkinModel2SPtr document, SkinElementSvg *svg, QUndoCommand *parent = nullptr);

    // Makes the button from the SVG element and renders its three drawings into it.
    void createButton();
    // Renders one drawing at twice the element's size, within Qt's image allocation limit.
    void renderSVG(const QByteArray &svg, QImage &image) const;

protected:
    SkinElementSPtr makeButton() override;
    const char *redoSignature() const override;
    const char *undoSignature() const override;
};
