#include "widgets/zvmarkdownhtmllineedit.h"

#include "app/core/zvmarkdown.h"
#include "core/zvrun.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvmultilineinputdialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace {
constexpr int collapsedHeight = 55;
constexpr int expandedHeight = 140;
// Far more than the expanded field shows.
constexpr qsizetype renderedLength = 16384;

// Compared a page at a time: a long text differs in few places.
constexpr qsizetype page = 4096;

// Characters that begin alike.
qsizetype commonHead(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype at = 0;
    while (at + page <= shorter && std::memcmp(a.data() + at, b.data() + at, page * sizeof(QChar)) == 0)
        at += page;
    while (at < shorter && a[at] == b[at])
        ++at;
    return at;
}

// Characters that end alike, at most limit of them.
qsizetype commonTail(QStringView a, QStringView b, qsizetype limit)
{
    qsizetype at = 0;
    while (at + page <= limit &&
           std::memcmp(a.data() + a.size() - at - page, b.data() + b.size() - at - page, page * sizeof(QChar)) == 0)
        at += page;
    while (at < limit && a[a.size() - 1 - at] == b[b.size() - 1 - at])
        ++at;
    return at;
}

// A copy of its own, every page of it touched.
QString ownCopy(QStringView text) { return QString(text.data(), text.size()); }

// The editor's text as its plain text gives it, without its conversion of the whole: block and
// line breaks become line feeds.
QString plainOf(QString text)
{
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}
} // namespace

// A long value's document, built on a worker without a layout (nothing there lays out text)
// and handed over to the GUI thread.
struct ZvMarkdownHtmlLineEdit::Load
{
    QString value;
    QString plain;
    QString spare;
    // Whether plain is the value.
    bool held = false;
    std::mutex mutex;
    bool cancelled = false;
    // Once built, it lives in the GUI thread.
    QTextDocument *document = nullptr;

    ~Load()
    {
        if (document)
            document->deleteLater();
    }
    bool isCancelled()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return cancelled;
    }
};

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
        connect(plainTextEdit->document(), &QTextDocument::contentsChange, this,
                &ZvMarkdownHtmlLineEdit::slotPlainContentsChange);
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

ZvMarkdownHtmlLineEdit::~ZvMarkdownHtmlLineEdit()
{
    if (loading) {
        const std::lock_guard<std::mutex> lock(loading->mutex);
        loading->cancelled = true;
    }
}

void ZvMarkdownHtmlLineEdit::setText(QString value)
{
    updating = true;
    currentText = value;
    plainHeld = false;
    if (value.size() < backgroundLength)
        spare = QString();
    QWidget *inner = multiLine ? static_cast<QWidget *>(plainTextEdit) : static_cast<QWidget *>(lineEdit);
    if (ZvMultiLineInputDialog::isMarked(value)) {
        cancelLoad();
        // The field shows a few lines: a long text is rendered as far as its leading blocks, read
        // in place (a copy of the whole held a long text's every step).
        const QStringView body = ZvMultiLineInputDialog::bodyOf(value);
        const qsizetype end = markdownBlocksEnd(body, renderedLength);
        renderedText = body.left(end).toString();
        const QString html = end < body.size() ? markdownToHtml(renderedText) + QStringLiteral("<p>\u2026</p>")
                                               : markdownToHtml(renderedText);
        renderedLabel->setText(html);
        renderedLabel->setToolTip(html);
        scrollArea->show();
        inner->hide();
    } else {
        if (multiLine)
            showPlain(value);
        else
            lineEdit->setText(value);
        if (plainHeld)
            currentText = QString();
        inner->show();
        scrollArea->hide();
    }
    updating = false;
}

void ZvMarkdownHtmlLineEdit::showPlain(const QString &value)
{
    // A long text changed in one place has only that place set anew. What the editor holds
    // has no carriage return (it makes one break of it and a line feed), so only the new part
    // is looked at: one there sets the whole.
    if (loading && value.isSharedWith(loading->value) && value.size() == loading->value.size())
        return;
    cancelLoad();
    if (value.isSharedWith(plainShown) && value.size() == plainShown.size()) {
        plainHeld = true;
        return;
    }
    const qsizetype head = commonHead(plainShown, value);
    const qsizetype tail = commonTail(plainShown, value, std::min(plainShown.size(), value.size()) - head);
    const QStringView part = QStringView(value).mid(head, value.size() - tail - head);
    // Setting a long part would hold the interface for a while.
    if (part.size() >= backgroundLength) {
        startLoad(value);
        return;
    }
    if (part.contains(QLatin1Char('\r'))) {
        plainTextEdit->setPlainText(value);
        plainShown = plainTextEdit->toPlainText();
        return;
    }
    if (!part.isEmpty() || head + tail < plainShown.size()) {
        QTextDocument *document = plainTextEdit->document();
        // As a new text would, it leaves the editor nothing to undo.
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.setPosition(int(head));
        cursor.setPosition(int(plainShown.size() - tail), QTextCursor::KeepAnchor);
        cursor.insertText(part.toString());
        document->setUndoRedoEnabled(true);
    }
    keepSpare(std::exchange(plainShown, value));
    plainHeld = true;
}

void ZvMarkdownHtmlLineEdit::keepSpare(QString text)
{
    if (text.size() < backgroundLength || !text.isDetached())
        return;
    if (!spare.isDetached() || spare.capacity() < text.capacity())
        spare = std::move(text);
}

void ZvMarkdownHtmlLineEdit::replacePlain(qsizetype from, qsizetype gone, const QString &added)
{
    // A text held by nobody else is changed in place. One shared (the value sent holds it) is
    // made anew in the spare buffer, the text before a key or two ago that nothing holds
    // any more: a long text is then neither copied into fresh memory (its page faults were
    // most of a key's time) nor copied on its next change by whoever holds it.
    if (plainShown.isDetached() || plainShown.size() < backgroundLength) {
        plainShown.replace(from, gone, added);
        return;
    }
    const qsizetype size = plainShown.size() - gone + added.size();
    if (!spare.isDetached())
        spare = QString();
    spare.truncate(0);
    if (spare.capacity() < size)
        spare.reserve(size + size / 64);
    const QStringView text(plainShown);
    spare.append(text.left(from));
    spare.append(added);
    spare.append(text.mid(from + gone));
    std::swap(plainShown, spare);
}

void ZvMarkdownHtmlLineEdit::startLoad(const QString &value)
{
    // Emptied first, as nothing typed now could be kept.
    plainTextEdit->clear();
    plainShown.clear();
    spare.clear();
    plainTextEdit->setReadOnly(true);
    plainTextEdit->setPlaceholderText(tr("Loading the text\u2026"));
    auto load = std::make_shared<Load>();
    load->value = value;
    loading = load;
    QThread *gui = thread();
    (void)zvRun(ZvJobKind::Background, [this, load, gui] {
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document.get());
        // In pieces, so that a newer value stops it soon; never between the halves of a
        // character or of a CR LF break.
        const QStringView value(load->value);
        constexpr qsizetype piece = qsizetype(1) << 18;
        for (qsizetype at = 0; at < value.size();) {
            if (load->isCancelled())
                return;
            qsizetype end = std::min(value.size(), at + piece);
            while (end < value.size() && (value[end - 1].isHighSurrogate() || value[end - 1] == QLatin1Char('\r')))
                ++end;
            cursor.insertText(value.mid(at, end - at).toString());
            at = end;
        }
        // The field's own copies, made here, not at the first typed keys: the one it changes and
        // the spare it makes the next in.
        load->held = !value.contains(QLatin1Char('\r'));
        load->plain = load->held ? ownCopy(value) : document->toPlainText();
        load->spare = ownCopy(load->plain);
        document->setUndoRedoEnabled(true);
        // Each block's (empty) layout made here: made by the editor when it sets its width, they
        // held the GUI thread most of the handover. Nothing is laid out.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            block.layout();
        document->moveToThread(gui);
        const std::lock_guard<std::mutex> lock(load->mutex);
        load->document = document.release();
        // Cancelled under the lock before the field goes, so the field is there to post to.
        if (!load->cancelled)
            QMetaObject::invokeMethod(
                this, [this, load] { finishLoad(load); }, Qt::QueuedConnection);
    });
}

void ZvMarkdownHtmlLineEdit::cancelLoad()
{
    if (!loading)
        return;
    {
        const std::lock_guard<std::mutex> lock(loading->mutex);
        loading->cancelled = true;
    }
    loading.reset();
    plainTextEdit->setReadOnly(false);
    plainTextEdit->setPlaceholderText(QString());
}

void ZvMarkdownHtmlLineEdit::finishLoad(const std::shared_ptr<Load> &load)
{
    if (load != loading)
        return;
    loading.reset();
    QTextDocument *document = std::exchange(load->document, nullptr);
    QTextDocument *old = plainTextEdit->document();
    // The editor deletes only a document of its own making.
    QTextDocument *ours = old->parent() == plainTextEdit ? old : nullptr;
    document->setDefaultFont(old->defaultFont());
    document->setDocumentMargin(old->documentMargin());
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setParent(plainTextEdit);
    updating = true;
    // Editable before it is set, or the editor leaves the new document without undo.
    plainTextEdit->setReadOnly(false);
    plainTextEdit->setPlaceholderText(QString());
    plainTextEdit->setDocument(document);
    connect(document, &QTextDocument::contentsChange, this, &ZvMarkdownHtmlLineEdit::slotPlainContentsChange);
    plainShown = std::move(load->plain);
    spare = std::move(load->spare);
    plainHeld = load->held;
    if (plainHeld)
        currentText = QString();
    delete ours;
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

void ZvMarkdownHtmlLineEdit::slotPlainContentsChange(int from, int removed, int added)
{
    if (updating || loading)
        return;
    // Only the changed part is read back; where the counts do not meet what is kept (the
    // document counts its last break too), the whole is.
    QTextDocument *document = plainTextEdit->document();
    const qsizetype length = document->characterCount() - 1;
    const qsizetype gone = std::min<qsizetype>(removed, plainShown.size() - from);
    const qsizetype come = std::min<qsizetype>(added, length - from);
    if (from < 0 || gone < 0 || come < 0 || plainShown.size() - gone + come != length) {
        plainShown = document->toPlainText();
        return;
    }
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(int(from + come), QTextCursor::KeepAnchor);
    replacePlain(from, gone, plainOf(cursor.selectedText()));
}

void ZvMarkdownHtmlLineEdit::slotEmitTextChanged()
{
    // What the editor holds while loading is not the value.
    if (updating || loading)
        return;
    currentText = QString();
    plainHeld = true;
    emit textChanged();
}

void ZvMarkdownHtmlLineEdit::slotValueEditor()
{
    ZvMultiLineInputDialog dialog(this, tr("Enter Text"), tr("%1:").arg(title), text(), false, false);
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
