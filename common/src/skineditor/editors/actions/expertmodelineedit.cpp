/*
 * Neither override calls the base handler or reads the event; each just emits.
 */
#include "skineditor/editors/actions/expertmodelineedit.h"

ExpertModeLineEdit::ExpertModeLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void ExpertModeLineEdit::showEvent(QShowEvent *) { emit wasSetVisible(); }

void ExpertModeLineEdit::hideEvent(QHideEvent *) { emit wasSetInvisible(); }
