#include "skineditor/variables/skinpropstextedit.h"

SkinPropsTextEdit::SkinPropsTextEdit(QWidget *parent)
    : FocusTextEdit(parent)
{
}
