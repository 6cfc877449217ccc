#include "widgets/zvmarkdownhtmllineedit.h"

#include "app/core/zvmarkdown.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvmultilineinputdialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int collapsedHeight = 55;
constexpr int expandedHeight = 140;
} // namespace

ZvMarkdownHtmlLineEdit::ZvMarkdownHtmlLineEdit(QString title, bool showCopyButton, QString copyToolTip, bool multiLine,
                                               QWidget *parent)
    : QWidget(parent)
    , title(title)
    , multiLine(multiLine)
{
    layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (multiLine) {
        plainTextEdit = new QPlainTextEdit(this);
        plainTextEdit->setFixedHeight(collapsedHeight);
        connect(plainTextEdit, &QPlainTextEdit::textChanged, this, &ZvMarkdownHtmlLineEdit::slotEmitTextChanged);
        layout->addWidget(plainTextEdit, 2);
    } else {
        lineEdit = new QLineEdit(this);
        connect(lineEdit, &QLineEdit::editingFinished, this, &ZvMarkdownHtmlLineEdit::slotEmitEditingFinished);
        layout->addWidget(lineEdit, 2);
    }

    // The same HTML the output publishes, not Qt's own reading of the Markdown.
    renderedLabel = new ZvClickLabel(this);
    renderedLabel->setTextFormat(Qt::RichText);
    renderedLabel->setWordWrap(true);
    connect(renderedLabel, &ZvClickLabel::mouseDoubleClick, this, &ZvMarkdownHtmlLineEdit::slotValueEditor);
    if (multiLine)
        renderedLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    scrollArea = new QScrollArea(this);
    scrollArea->setMaximumHeight(multiLine ? collapsedHeight : lineEdit->sizeHint().height());
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scrollArea->setContentsMargins(0, 0, 0, 0);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    scrollArea->setBackgroundRole(QPalette::NoRole);
    scrollArea->setAutoFillBackground(false);
    scrollArea->setWidget(renderedLabel);
    layout->addWidget(scrollArea, 2, Qt::AlignTop);
    scrollArea->hide();

    editButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/edit.png")), QString(), this);
    editButton->setDefault(false);
    editButton->setAutoDefault(false);
    connect(editButton, &QPushButton::clicked, this, &ZvMarkdownHtmlLineEdit::slotValueEditor);
    if (multiLine) {
        expandButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/expand.png")), QString(), this);
        expandButton->setDefault(false);
        expandButton->setAutoDefault(false);
        connect(expandButton, &QPushButton::clicked, this, &ZvMarkdownHtmlLineEdit::slotExpandTextEdit);
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(editButton);
        buttons->addWidget(expandButton);
        buttons->addStretch();
        layout->addLayout(buttons);
    } else {
        layout->addWidget(editButton);
    }

    if (showCopyButton) {
        copyButton = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
        copyButton->setFocusPolicy(Qt::ClickFocus);
        copyButton->setToolTip(copyToolTip);
        connect(copyButton, &QPushButton::clicked, this, &ZvMarkdownHtmlLineEdit::slotEmitCopyProperty);
        layout->addWidget(copyButton);
    }
}

void ZvMarkdownHtmlLineEdit::setText(QString value)
{
    updating = true;
    currentText = value;
    QWidget *inner = multiLine ? static_cast<QWidget *>(plainTextEdit) : static_cast<QWidget *>(lineEdit);
    if (ZvMultiLineInputDialog::isMarked(value)) {
        renderedText = ZvMultiLineInputDialog::withoutMarker(value);
        const QString html = markdownToHtml(renderedText);
        renderedLabel->setText(html);
        renderedLabel->setToolTip(html);
        scrollArea->show();
        inner->hide();
    } else {
        if (multiLine)
            plainTextEdit->setPlainText(value);
        else
            lineEdit->setText(value);
        inner->show();
        scrollArea->hide();
    }
    updating = false;
}

void ZvMarkdownHtmlLineEdit::addPlaceholdersMenuButton(QSharedPointer<SkinModel2> model)
{
    skinModel = model;
    placeholdersEnabled = true;
}

void ZvMarkdownHtmlLineEdit::showCopyButton(bool show)
{
    if (copyButton)
        copyButton->setVisible(show);
}

void ZvMarkdownHtmlLineEdit::slotEmitCopyProperty() { emit copyProperty(); }

void ZvMarkdownHtmlLineEdit::slotEmitEditingFinished()
{
    // A focus loss of the hidden editor must not put its stale text over a marked value.
    if (lineEdit->isHidden())
        return;
    setText(lineEdit->text());
    emit editingFinished();
}

void ZvMarkdownHtmlLineEdit::slotEmitTextChanged()
{
    if (updating)
        return;
    currentText = plainTextEdit->toPlainText();
    emit textChanged();
}

void ZvMarkdownHtmlLineEdit::slotValueEditor()
{
    ZvMultiLineInputDialog dialog(this, tr("Enter Text"), tr("%1:").arg(title), currentText, false, false);
    if (placeholdersEnabled) {
        if (const QSharedPointer<SkinModel2> model = skinModel.toStrongRef())
            dialog.addPlaceholdersMenuButton(model);
    }
    bool accepted = false;
    const QString result = dialog.getText(accepted);
    if (!accepted)
        return;
    setText(result);
    emit textChanged();
    emit editingFinished();
}

void ZvMarkdownHtmlLineEdit::slotExpandTextEdit()
{
    if (!plainTextEdit)
        return;
    const int height = plainTextEdit->maximumHeight() == collapsedHeight ? expandedHeight : collapsedHeight;
    plainTextEdit->setFixedHeight(height);
    renderedLabel->setFixedHeight(height);
    // The rendered text follows, or the label would be cut at the collapsed height.
    scrollArea->setMaximumHeight(height);
}
