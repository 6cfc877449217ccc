#pragma once

#include <QComboBox>

// A language list that is as wide as its current entry.
class ZvLanguageCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit ZvLanguageCombobox(QWidget *parent = nullptr);

public slots:
    // The current text's width plus 30 pixels for the frame and the arrow.
    void updateWidth();
};
