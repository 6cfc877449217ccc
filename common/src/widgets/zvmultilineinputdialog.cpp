/*
 * Edits one text value that may carry a leading marker telling how its body is to be read. setText
 * takes the marker off and picks the page, the user edits, and getText runs the dialog and puts
 * the marker of the page in front before the text. Changing the tab carries the text across as
 * Markdown, so the page in front holds the current text and the other one a stale copy. With
 * plainOnly the tabs, the check box and the visual editor stay null, which is why the methods test
 * them before use.
 */
#include "widgets/zvmultilineinputdialog.h"

#include "commonwidgets/zvmodalseam.h"
#include "widgets/placeholdersmenu.h"
#include "widgets/zvhtmledit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

const QString ZvMultiLineInputDialog::markdownMarker = QStringLiteral("<!-- /md -->");
const QString ZvMultiLineInputDialog::visualMarker = QStringLiteral("<!-- /mv -->");

namespace {
// Just the start that both markers share, so a value with other letters after the slash counts as
// marked too.
const QLatin1String markerStart("<!-- /");
const QLatin1String markerEnd("-->");
} // namespace

// Both tests are needed: bodyOf uses the position of the end sign without checking that it was
// found.
bool ZvMultiLineInputDialog::isMarked(const QString &value)
{
    return value.startsWith(markerStart) && value.contains(markerEnd);
}

QString ZvMultiLineInputDialog::withoutMarker(const QString &value)
{
    if (!isMarked(value))
        return value;
    return bodyOf(value).toString();
}

// The view points into the buffer of value, so value must outlive it and stay unchanged; don't
// pass a temporary. For the Markdown marker followed by "Hi" the end sign is found at 9, 9 + 3 =
// 12, and the view from 12 on is "Hi".
QStringView ZvMultiLineInputDialog::bodyOf(const QString &value)
{
    if (!isMarked(value))
        return value;
    return QStringView(value).mid(value.indexOf(markerEnd) + markerEnd.size());
}

ZvMultiLineInputDialog::ZvMultiLineInputDialog(QWidget *parent, QString title, QString label, QString text,
                                               bool readOnly, bool plainOnly)
    : ZvDialog(parent)
{
    setWindowTitle(title);
    loadSettings(QStringLiteral("textfieldeditor"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    plainTextEdit = new QPlainTextEdit(this);
    if (plainOnly) {
        layout->addWidget(plainTextEdit);
    } else {
        tabs = new QTabWidget(this);
        auto *plainPage = new QWidget(tabs);
        auto *plainLayout = new QVBoxLayout(plainPage);
        markdownCheck = new QCheckBox(tr("Markdown"), plainPage);
        plainLayout->addWidget(markdownCheck);
        plainLayout->addWidget(plainTextEdit);
        tabs->addTab(plainPage, QIcon(QStringLiteral(":/images/editor_text.png")), tr("Text/Markdown"));
        htmlEdit = new ZvHtmlEdit(tabs, readOnly);
        tabs->addTab(htmlEdit, QIcon(QStringLiteral(":/images/editor_html.png")), tr("Visual"));
        // Connected after both pages are in: the first addTab makes its page current and emits
        // currentChanged, and tabChanged would then read htmlEdit while it is still null.
        connect(tabs, &QTabWidget::currentChanged, this, &ZvMultiLineInputDialog::tabChanged);
        layout->addWidget(tabs);
    }
    plainTextEdit->setReadOnly(readOnly);
    setText(text);

    auto *buttons =
        new QDialogButtonBox(readOnly ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttonRow = new QHBoxLayout;
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);
}

// Defined here, where PlaceholdersMenu is a complete type; the unique_ptr member can't be
// destroyed with the forward declaration in the header.
ZvMultiLineInputDialog::~ZvMultiLineInputDialog() = default;

void ZvMultiLineInputDialog::setText(QString value)
{
    if (tabs && isMarked(value) && value.startsWith(QLatin1String("<!-- /mv"))) {
        // Switching the page runs tabChanged, which fills the visual document from the plain page.
        // The value is therefore set after the switch; set before, it would be overwritten.
        tabs->setCurrentIndex(1);
        markdownCheck->setChecked(true);
        QTextDocument *document = htmlEdit->textEdit->document();
        document->clear();
        document->setMarkdown(withoutMarker(value));
    } else if (tabs && isMarked(value) && value.startsWith(QLatin1String("<!-- /md"))) {
        // The same order as above: coming from the visual page, the switch writes that page's text
        // into the plain editor first.
        tabs->setCurrentIndex(0);
        markdownCheck->setChecked(true);
        plainTextEdit->setPlainText(withoutMarker(value));
    } else {
        // A marked value of another kind, or one in a dialog without tabs, is shown whole with its
        // marker, so the marker is not dropped when the text is read back.
        plainTextEdit->setPlainText(value);
    }
}

// Index is the page being entered, and the page being left is the source. The way back writes the
// Markdown anew from the document, so the source may come back spelled differently, for example
// with other list signs or line breaks.
void ZvMultiLineInputDialog::tabChanged(int index)
{
    if (index == 1) {
        QTextDocument *document = htmlEdit->textEdit->document();
        document->clear();
        document->setMarkdown(plainTextEdit->toPlainText());
    } else {
        plainTextEdit->setPlainText(visualMarkdown());
    }
}

QString ZvMultiLineInputDialog::visualMarkdown() const
{
    return htmlEdit->textEdit->document()->toMarkdown(QTextDocument::MarkdownDialectGitHub);
}

QString ZvMultiLineInputDialog::getText(bool &accepted)
{
    accepted = ZvModalSeam::exec(this) == QDialog::Accepted;
    // The visual page decides first: its text gets the visual marker whatever the check box says.
    // On the plain page the check box chooses between the Markdown marker and bare text.
    if (tabs && tabs->currentIndex() == 1)
        return visualMarker + visualMarkdown();
    if (markdownCheck && markdownCheck->isChecked())
        return markdownMarker + plainTextEdit->toPlainText();
    return plainTextEdit->toPlainText();
}

void ZvMultiLineInputDialog::addPlaceholdersMenuButton(QSharedPointer<SkinModel2> model)
{
    // A later call changes nothing: the button, the menu and the model of the first call stay.
    if (placeholdersButton)
        return;
    placeholdersButton = new QToolButton(this);
    placeholdersButton->setIcon(QIcon(QStringLiteral(":/images/placeholder.png")));
    placeholdersButton->setToolTip(tr("Insert Placeholder"));
    placeholdersButton->setPopupMode(QToolButton::InstantPopup);
    m_placeholdersMenu.reset(new PlaceholdersMenu(model, nullptr));
    if (model)
        m_placeholdersMenu->enableClonerPlaceholders(model);
    connect(m_placeholdersMenu.get(), &PlaceholdersMenu::insertPlaceholder, this,
            &ZvMultiLineInputDialog::insertPlaceholder);
    // QToolButton::setMenu takes no ownership; the menu belongs to the unique_ptr of the dialog.
    placeholdersButton->setMenu(m_placeholdersMenu.get());
    buttonRow->insertWidget(0, placeholdersButton);
}

// Inserts at the cursor of the page in front, since that is the page getText reads. The focus goes
// back to the editor so that typing can go on there.
void ZvMultiLineInputDialog::insertPlaceholder(QString text)
{
    if (tabs && tabs->currentIndex() != 0) {
        htmlEdit->textEdit->insertPlainText(text);
        htmlEdit->textEdit->setFocus();
    } else {
        plainTextEdit->insertPlainText(text);
        plainTextEdit->setFocus();
    }
}
