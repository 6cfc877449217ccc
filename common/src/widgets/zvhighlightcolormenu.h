#pragma once

#include <QIcon>
#include <QMenu>

// "Assign Color": one action per tag colour, reporting the colour's key.
class ZvHighlightColorMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ZvHighlightColorMenu(QWidget *parent = nullptr);

    // A 56 x 56 disc of the colour; a fully transparent colour is a dotted outline.
    static QIcon getColorIcon(const QString &colourText, bool darkTheme);

    bool darkTheme = true; // read once

signals:
    void colorSelected(QString key);

private slots:
    void emitColorSelected();
};
