/*
 * Refits the fixed width each time the current index changes; with no current entry, 30 pixels
 * remain.
 */
#include "widgets/zvlanguagecombobox.h"

#include <QFontMetrics>

ZvLanguageCombobox::ZvLanguageCombobox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &ZvLanguageCombobox::updateWidth);
}

void ZvLanguageCombobox::updateWidth() { setFixedWidth(fontMetrics().horizontalAdvance(currentText()) + 30); }
