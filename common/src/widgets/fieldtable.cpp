#include "widgets/fieldtable.h"

#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>

bool fieldValue(const QCheckBox *box) { return box->isChecked(); }

bool fieldValue(const QGroupBox *box) { return box->isChecked(); }

int fieldValue(const QSpinBox *box) { return box->value(); }

double fieldValue(const QDoubleSpinBox *box) { return box->value(); }

int fieldValue(const QComboBox *box) { return box->currentData().toInt(); }

QColor fieldValue(const ZvColorButton *button) { return button->color(); }

void showFieldValue(QCheckBox *box, bool value) { box->setChecked(value); }

void showFieldValue(QSpinBox *box, int value) { box->setValue(value); }

void showFieldValue(QDoubleSpinBox *box, double value) { box->setValue(value); }

void showFieldValue(QComboBox *box, int value) { box->setCurrentIndex(box->findData(value)); }

void showFieldValue(ZvColorButton *button, const QColor &value) { button->setColor(value, false); }
