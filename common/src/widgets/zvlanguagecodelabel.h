#pragma once

#include <QLabel>

// Shows a language code; a double click asks for a code typed by hand.
class ZvLanguageCodeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZvLanguageCodeLabel(QWidget *parent = nullptr);

    // "_" as "-", the part after the language in capitals: "pt_br" gives "pt-BR".
    static QString normalizedCode(QString code);

signals:
    void langCodeEdited(QString code);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
