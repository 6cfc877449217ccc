/*
 * Asks for a code in a modal dialog that starts from the shown text, and emits the answer
 * normalized; the label's own text is not changed here.
 */
#include "widgets/zvlanguagecodelabel.h"

#include "commonwidgets/zvmodalseam.h"

#include <QInputDialog>

ZvLanguageCodeLabel::ZvLanguageCodeLabel(QWidget *parent)
    : QLabel(parent)
{
    QFont labelFont = font();
    labelFont.setPointSize(14);
    setFont(labelFont);
    setToolTip(tr("Double-click to edit."));
}

QString ZvLanguageCodeLabel::normalizedCode(QString code)
{
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    const qsizetype hyphen = code.indexOf(QLatin1Char('-'));
    // Capitals start at the first hyphen: "zh_hant_tw" gives "zh-HANT-TW", while a code without
    // one comes back as typed.
    if (hyphen >= 0)
        code = code.left(hyphen) + code.mid(hyphen).toUpper();
    return code;
}

void ZvLanguageCodeLabel::mouseDoubleClickEvent(QMouseEvent *)
{
    QInputDialog dialog(this);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(tr("Enter Language Code"));
    dialog.setLabelText(tr("Language Code:"));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(text());
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return;
    const QString code = dialog.textValue();
    // Accepting an empty field emits nothing, just as cancelling does.
    if (!code.isEmpty())
        emit langCodeEdited(normalizedCode(code));
}
