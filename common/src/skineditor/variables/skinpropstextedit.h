#pragma once

#include "widgets/focustextedit.h"

// A multi-line field of the properties panel whose edit ends with every loss of the focus
// (editingFinished); a focus loss to its own context menu does not end it.
class SkinPropsTextEdit : public FocusTextEdit
{
    Q_OBJECT
public:
    explicit SkinPropsTextEdit(QWidget *parent = nullptr);
};
