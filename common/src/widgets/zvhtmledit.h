#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QFont;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QVBoxLayout;

// The visual page of the text dialog: a rich-text editor with paragraph styles,
// bold, italic and links.
class ZvHtmlEdit : public QWidget
{
    Q_OBJECT
public:
    ZvHtmlEdit(QWidget *parent, bool readOnly);

    // Applies to the selection, or to the word under the cursor, and to the typing format.
    void mergeFormatOnWordOrSelection(const QTextCharFormat &format);
    void fontChanged(const QFont &font);

    QTextEdit *textEdit = nullptr;
    QVBoxLayout *layout = nullptr;
    QToolBar *toolBar = nullptr;
    QComboBox *styleCombo = nullptr;
    QAction *boldAction = nullptr;
    QAction *italicAction = nullptr;
    QAction *linkAction = nullptr;

public slots:
    void textStyle(int index);
    void textBold();
    void textItalic();
    void hyperlink();
    void currentCharFormatChanged(const QTextCharFormat &format);
    void cursorPositionChanged();
};
