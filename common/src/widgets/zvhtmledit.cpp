/*
 * Edits rich text with a toolbar for paragraph style, bold, italic and links. Control runs both
 * ways: a toolbar action writes formats into the document, and the editor's cursor and format
 * signals set the buttons and the style box to match the text. The slots for user input hang on
 * signals that code changes do not raise, so this feedback does not format the text again. The
 * position of an entry in the style box doubles as its heading level.
 */
#include "widgets/zvhtmledit.h"

#include "commonwidgets/zvmodalseam.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Positions in styleCombo. Entries 1 to 4 between them are used directly as heading levels, so the
// order of the box must not change without these values.
enum StyleIndex { StyleStandard = 0, StyleDisc = 5, StyleDecimal = 6 };
}

ZvHtmlEdit::ZvHtmlEdit(QWidget *parent, bool readOnly)
    : QWidget(parent)
{
    layout = new QVBoxLayout(this);
    toolBar = new QToolBar(this);
    styleCombo = new QComboBox(toolBar);
    toolBar->addWidget(styleCombo);
    toolBar->addWidget(new QLabel(QStringLiteral(" "), toolBar));
    styleCombo->addItems({ tr("Standard"), tr("Heading 1"), tr("Heading 2"), tr("Heading 3"), tr("Heading 4"),
                           tr("Unordered List"), tr("Ordered List") });
    // activated is raised by the user's choice and not by setCurrentIndex, so
    // cursorPositionChanged can update the box without restyling the text.
    connect(styleCombo, &QComboBox::activated, this, &ZvHtmlEdit::textStyle);

    boldAction = toolBar->addAction(QIcon(QStringLiteral(":/images/formatting_bold.png")), tr("Bold"));
    connect(boldAction, &QAction::triggered, this, &ZvHtmlEdit::textBold);
    boldAction->setCheckable(true);
    italicAction = toolBar->addAction(QIcon(QStringLiteral(":/images/formatting_italic.png")), tr("Italic"));
    connect(italicAction, &QAction::triggered, this, &ZvHtmlEdit::textItalic);
    italicAction->setCheckable(true);
    linkAction = toolBar->addAction(QIcon(QStringLiteral(":/images/formatting_link.png")), tr("Hyperlink"));
    connect(linkAction, &QAction::triggered, this, &ZvHtmlEdit::hyperlink);
    linkAction->setCheckable(true);
    layout->addWidget(toolBar);

    textEdit = new QTextEdit(this);
    textEdit->setReadOnly(readOnly);
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    textEdit->setFont(font);
    // Sets the first state of the buttons by hand, as the format signal is connected below. The
    // actions have to exist by now.
    fontChanged(textEdit->font());
    connect(textEdit, &QTextEdit::currentCharFormatChanged, this, &ZvHtmlEdit::currentCharFormatChanged);
    connect(textEdit, &QTextEdit::cursorPositionChanged, this, &ZvHtmlEdit::cursorPositionChanged);
    layout->addWidget(textEdit);
}

void ZvHtmlEdit::textStyle(int index)
{
    QTextCursor cursor = textEdit->textCursor();
    // Joins the changes up to endEditBlock into one undo step.
    cursor.beginEditBlock();
    QTextBlockFormat blockFormat = cursor.blockFormat();
    if (index == StyleDisc || index == StyleDecimal) {
        // Removes a check box marker, which would otherwise stay beside the bullet or number.
        blockFormat.setMarker(QTextBlockFormat::MarkerType::NoMarker);
        cursor.setBlockFormat(blockFormat);
        QTextListFormat listFormat;
        // Inside a list its format is kept, so its indent survives and just the bullet or number
        // style changes.
        if (cursor.currentList()) {
            listFormat = cursor.currentList()->format();
        } else {
            // The indent moves from the block to the list, or the two would add up: a block indent
            // of 2 becomes list indent 3 and block indent 0.
            listFormat.setIndent(blockFormat.indent() + 1);
            blockFormat.setIndent(0);
            cursor.setBlockFormat(blockFormat);
        }
        listFormat.setStyle(index == StyleDisc ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
        cursor.createList(listFormat);
    } else {
        // Leaves any list.
        blockFormat.setObjectIndex(-1);
        blockFormat.setHeadingLevel(index);
        cursor.setBlockFormat(blockFormat);
        QTextCharFormat format;
        format.setFontWeight(index == StyleStandard ? QFont::Normal : QFont::Bold);
        // Heading 1 gets 3 and each further level one less, down to 0 for Heading 4, which then
        // differs from standard text by its weight.
        format.setProperty(QTextFormat::FontSizeAdjustment, index == StyleStandard ? 0 : 4 - index);
        cursor.select(QTextCursor::LineUnderCursor);
        cursor.mergeCharFormat(format);
        // The cursor above is a copy, so the editor's own format is set too, for text typed next.
        textEdit->mergeCurrentCharFormat(format);
    }
    cursor.endEditBlock();
}

void ZvHtmlEdit::textBold()
{
    QTextCharFormat format;
    // The action has switched before triggered is sent, so isChecked gives the wanted state.
    format.setFontWeight(boldAction->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormatOnWordOrSelection(format);
}

void ZvHtmlEdit::textItalic()
{
    QTextCharFormat format;
    format.setFontItalic(italicAction->isChecked());
    mergeFormatOnWordOrSelection(format);
}

// Without a selection the word under the cursor is formatted. It is selected in a copy of the
// cursor, so the user sees no selection appear; the second merge covers text typed next.
void ZvHtmlEdit::mergeFormatOnWordOrSelection(const QTextCharFormat &format)
{
    QTextCursor cursor = textEdit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    textEdit->mergeCurrentCharFormat(format);
}

// Sets, changes or removes the link on the selection or on the word under the cursor. An empty
// answer removes it, cancelling leaves the text as it is.
void ZvHtmlEdit::hyperlink()
{
    QTextCharFormat format;
    QTextCursor cursor = textEdit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    const QString current = cursor.charFormat().anchorHref();

    QInputDialog prompt(this);
    prompt.setWindowTitle(tr("Enter Link URL"));
    prompt.setLabelText(tr("URL (clear to remove link):"));
    prompt.setTextEchoMode(QLineEdit::Normal);
    prompt.setTextValue(current);
    if (ZvModalSeam::exec(&prompt) == QDialog::Accepted) {
        const QString answer = prompt.textValue();
        if (!answer.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(answer);
            cursor.mergeCharFormat(format);
            textEdit->mergeCurrentCharFormat(format);
        } else {
            // False when the cursor touches no word, for example between two spaces.
            const bool hadSelection = cursor.hasSelection();
            format.setAnchor(false);
            format.setAnchorHref(QString());
            if (!hadSelection) {
                // A marker word, so that white space under the cursor is not taken away.
                cursor.insertText(QStringLiteral("__"));
                cursor.movePosition(QTextCursor::Left);
                cursor.select(QTextCursor::WordUnderCursor);
            }
            const QString taken = cursor.selectedText();
            // The text is taken out and put back with a format that has no link.
            cursor.removeSelectedText();
            cursor.mergeCharFormat(format);
            textEdit->mergeCurrentCharFormat(format);
            // Without a selection, taken holds the marker word, which must not return to the text.
            if (hadSelection)
                cursor.insertText(taken, format);
        }
        // Noted before setHtml, which replaces the whole content, clears the undo history and puts
        // the cursor at the start.
        const int position = cursor.position();
        textEdit->setHtml(textEdit->toHtml());
        QTextCursor restored(textEdit->document());
        // The rebuilt text may be shorter. characterCount includes the closing paragraph mark:
        // "abc" counts 4, and its last valid position is 3.
        restored.setPosition(qMin(position, textEdit->document()->characterCount() - 1));
        textEdit->setTextCursor(restored);
    }
    // The click has already toggled the button, so its state is set from the format used here.
    linkAction->setChecked(format.isAnchor());
}

void ZvHtmlEdit::fontChanged(const QFont &font)
{
    // Medium (500) still counts as normal; DemiBold (600) and Bold (700) show as bold.
    boldAction->setChecked(font.weight() > 500);
    // Oblique fonts count as italic as well.
    italicAction->setChecked(font.style() != QFont::StyleNormal);
}

void ZvHtmlEdit::currentCharFormatChanged(const QTextCharFormat &format)
{
    boldAction->setChecked(format.fontWeight() > 500);
    italicAction->setChecked(format.fontItalic());
    linkAction->setChecked(format.isAnchor());
}

void ZvHtmlEdit::cursorPositionChanged()
{
    const QTextCursor cursor = textEdit->textCursor();
    if (const QTextList *list = cursor.currentList()) {
        switch (list->format().style()) {
        case QTextListFormat::ListDisc: styleCombo->setCurrentIndex(StyleDisc); break;
        case QTextListFormat::ListDecimal: styleCombo->setCurrentIndex(StyleDecimal); break;
        // Other list styles, such as circles or letters, have no entry, so the box shows none.
        default: styleCombo->setCurrentIndex(-1); break;
        }
    } else {
        // Levels 5 and 6 (from Markdown) have no entry: showing a list entry would mislead.
        const int level = cursor.blockFormat().headingLevel();
        // Level 0 is plain text and matches "Standard"; level 2 selects "Heading 2".
        styleCombo->setCurrentIndex(level <= 4 ? level : -1);
    }
}
