#pragma once

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>
#include <QWidget>

#include <atomic>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTextDocument;
class SkinModel2;
class ZvClickLabel;

// The compact field of a formatted text value: plain text is edited in place, a marked
// value is shown rendered (as the output publishes it) and edited in the text dialog.
class ZvMarkdownHtmlLineEdit : public QWidget
{
    Q_OBJECT
public:
    ZvMarkdownHtmlLineEdit(QString title, bool showCopyButton, QString copyToolTip, bool multiLine,
                           QWidget *parent = nullptr);
    ~ZvMarkdownHtmlLineEdit() override;

    // The stored value, marker included.
    QString text() const { return plainHeld ? plainShown : currentText; }
    // Shows a value; emits nothing.
    void setText(QString value);
    void addPlaceholdersMenuButton(QSharedPointer<SkinModel2> model);
    void showCopyButton(bool show);
    // Shows a plain value in the multi-line editor, setting only what differs from what it holds.
    void showPlain(const QString &value);
    // A long plain value is set into the multi-line editor on a worker; the editor is read-only
    // and ignores changes meanwhile.
    bool isLoading() const { return loading != nullptr; }
    // Values longer than this are loaded on a worker.
    static constexpr qsizetype backgroundLength = qsizetype(1) << 20;

    QHBoxLayout *layout = nullptr;
    QLineEdit *lineEdit = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr;
    QScrollArea *scrollArea = nullptr;
    ZvClickLabel *renderedLabel = nullptr;
    QPushButton *editButton = nullptr;
    QPushButton *expandButton = nullptr;
    QPushButton *copyButton = nullptr;
    // The value where plainShown is not it (held along, it would make each key copy a long
    // text whole).
    QString currentText;
    // What the multi-line editor holds, kept along with its edits.
    QString plainShown;
    bool plainHeld = false;
    // The part of a formatted value that is rendered.
    QString renderedText;
    QString title;
    bool multiLine = false;
    bool placeholdersEnabled = false;
    QWeakPointer<SkinModel2> skinModel;
    bool updating = false;

private:
    struct Load;
    void startLoad(const QString &value);
    void cancelLoad();
    void finishLoad(const std::shared_ptr<Load> &load);
    void replacePlain(qsizetype from, qsizetype gone, const QString &added);
    // Keeps a long text nothing else holds as the buffer the next change is made in.
    void keepSpare(QString text);
    QString spare;
    std::shared_ptr<Load> loading;

signals:
    void copyProperty();
    void editingFinished();
    void textChanged();

public slots:
    void slotValueEditor();
    void slotEmitCopyProperty();
    void slotEmitEditingFinished();
    void slotEmitTextChanged();
    void slotPlainContentsChange(int from, int removed, int added);
    void slotExpandTextEdit();
};
