// The formatted-text editors: the text dialog's stored forms, the compact field, what the
// rendered label shows, and the visual editor's styles, bold, italic and links.
#include "core/zvrun.h"
#include "skin/model/skinmodel2.h"
#include "support/skintestutil.h"
#include "support/widgetstesting.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvhtmledit.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvmultilineinputdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Presses the dialog's button of the given role, as a user would, and reports the result.
int pressButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    // Returns -1 when the dialog has no button box or no such button, a value that is neither
    // Accepted nor Rejected. click() runs the connected slots before it returns, so result()
    // already holds the outcome of the press.
    auto *box = dialog->findChild<QDialogButtonBox *>();
    if (!box || !box->button(which))
        return -1;
    box->button(which)->click();
    return dialog->result();
}

// Gives the format of the character that starts at the position. charFormat() describes the
// character before the cursor, so the cursor is first moved one character on: for position 2 of "A
// bold word" it ends at 3 and reports the "b".
QTextCharFormat formatAt(QTextEdit *edit, int position)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

// The caret ends at position and the selection starts at anchor; a negative anchor means no
// selection. placeCursor(edit, 9, 6) selects characters 6, 7 and 8.
void placeCursor(QTextEdit *edit, int position, int anchor = -1)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0)
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    // The cursor built above is independent of the one the widget shows, so nothing moves in the
    // editor until it is handed over here.
    edit->setTextCursor(cursor);
}

// True when every pixel equals the top left one, whatever that colour is. The image must have at
// least one pixel, since pixel(0, 0) is read before the loops.
bool blank(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

// QtTest runs each private slot as a test, apart from the setup and cleanup slots and those ending
// in _data, which fill the rows for the slot of the same name. Tests that open a dialog answer it
// through a ZvModalSeam handler: it receives the dialog, may change it, and returns the result the
// caller then sees. The handler is shared by all tests, so cleanup() has to clear it.
class TestZvTextEditors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void dialogStoredForms_data();
    void dialogStoredForms();
    void dialogVisualBackToPlain();
    void dialogReadOnly();
    void dialogCancel();
    void dialogGeometry();
    void lineEditStates_data();
    void lineEditStates();
    void lineEditTyping();
    void lineEditChangedInPlace_data();
    void lineEditChangedInPlace();
    void lineEditLongMarked();
    void lineEditLongLoad_data();
    void lineEditLongLoad();
    void lineEditLongLoadSuperseded();
    void lineEditLongTyping();
    void lineEditExpand();
    void lineEditDialog();
    void lineEditCopyAndPlaceholders();
    void rendering();
    void styles_data();
    void styles();
    void boldAndItalic();
    void links();
    void icons();

private:
    // Created before the first test and released with the test object, so one scope covers all
    // tests, including those that write to QSettings.
    QScopedPointer<TestSettingsScope> m_settings;
};

void TestZvTextEditors::initTestCase() { m_settings.reset(new TestSettingsScope); }

// Runs after each test and each data row. Several handlers capture local variables of their test
// by reference, and those are gone once the test has returned, so no handler may stay installed.
void TestZvTextEditors::cleanup() { ZvModalSeam::setHandler({}); }

// The column tab is -1 where there are no tabs; the test skips it for such rows. plainPage is what
// the first page shows when the dialog opens, result what getText() gives back when nothing was
// changed.
void TestZvTextEditors::dialogStoredForms_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("plainOnly");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("plainPage");
    QTest::addColumn<QString>("result");

    const QString source = QStringLiteral("Some *emphasis* and **bold**\n\n- one\n- two");
    // The marker is taken off for the plain page, ticks the box instead, and is put back by
    // getText(), so the stored form survives a round trip.
    QTest::newRow("markdown") << "<!-- /md -->" + source << false << 0 << true << source << "<!-- /md -->" + source;
    QTest::newRow("plain") << "just text" << false << 0 << false << "just text"
                           << "just text";
    QTest::newRow("plain-only keeps the marker") << "<!-- /md -->**x**" << true << -1 << false << "<!-- /md -->**x**"
                                                 << "<!-- /md -->**x**";
    // The opening characters alone do not make a marker: without its closing "-->" the value is
    // ordinary text, shown in full and returned unchanged.
    QTest::newRow("marker without end is plain") << "<!-- /md **x**" << false << 0 << false << "<!-- /md **x**"
                                                 << "<!-- /md **x**";
    QTest::newRow("visual marker without end is plain") << "<!-- /mv x" << false << 0 << false << "<!-- /mv x"
                                                        << "<!-- /mv x";
}

void TestZvTextEditors::dialogStoredForms()
{
    QFETCH(QString, value);
    QFETCH(bool, plainOnly);
    QFETCH(int, tab);
    QFETCH(bool, checked);
    QFETCH(QString, plainPage);
    QFETCH(QString, result);

    // The last two arguments are read-only and plain-only. A plain-only dialog has no tabs, no
    // Markdown box and no visual editor; these pointers are then null and must be tested before
    // use.
    ZvMultiLineInputDialog dialog(nullptr, "Enter Text", "Title:", value, false, plainOnly);
    QCOMPARE(dialog.tabs == nullptr, plainOnly);
    QCOMPARE(dialog.markdownCheck == nullptr, plainOnly);
    QCOMPARE(dialog.htmlEdit == nullptr, plainOnly);
    if (!plainOnly) {
        QCOMPARE(dialog.tabs->currentIndex(), tab);
        QCOMPARE(dialog.markdownCheck->isChecked(), checked);
    }
    QCOMPARE(dialog.plainTextEdit->toPlainText(), plainPage);
    ZvModalSeam::setHandler([](QDialog *shown) { return pressButton(shown, QDialogButtonBox::Ok); });
    // Starts as false, so the check below passes only if getText() sets it on Ok.
    bool accepted = false;
    QCOMPARE(dialog.getText(accepted), result);
    QVERIFY(accepted);
}

void TestZvTextEditors::dialogVisualBackToPlain()
{
    ZvMultiLineInputDialog dialog(nullptr, "Enter Text", "Title:", "<!-- /mv -->A **bold** word", false, false);
    // The visual marker opens the dialog on the second page, index 1, with the text already turned
    // into formatting.
    QCOMPARE(dialog.tabs->currentIndex(), 1);
    QCOMPARE(dialog.htmlEdit->textEdit->toPlainText(), QString("A bold word"));
    // Positions count the shown text, without the asterisks: 2 is the "b" of "bold".
    QCOMPARE(formatAt(dialog.htmlEdit->textEdit, 2).fontWeight(), int(QFont::Bold));
    // The plain page kept what it had: nothing.
    QCOMPARE(dialog.plainTextEdit->toPlainText(), QString());

    ZvModalSeam::setHandler([](QDialog *shown) { return pressButton(shown, QDialogButtonBox::Ok); });
    bool accepted = false;
    // The expected value comes from the document itself, because Qt writes its own form of the
    // Markdown, with line breaks after the paragraph. That is also why the source text is only
    // compared as the beginning.
    const QString markdown = dialog.htmlEdit->textEdit->document()->toMarkdown(QTextDocument::MarkdownDialectGitHub);
    QCOMPARE(dialog.getText(accepted), "<!-- /mv -->" + markdown);
    QVERIFY(markdown.startsWith("A **bold** word"));

    // Back to the plain page: the text is replaced, the box stays as the user left it.
    dialog.markdownCheck->setChecked(false);
    // Gives the hidden page a text of its own, so that the switch to it must really replace
    // something. With the box cleared beforehand, the result then carries no marker.
    dialog.plainTextEdit->setPlainText("old text");
    dialog.tabs->setCurrentIndex(0);
    QCOMPARE(dialog.plainTextEdit->toPlainText(), markdown);
    QVERIFY(!dialog.markdownCheck->isChecked());
    QCOMPARE(dialog.getText(accepted), markdown);

    // And forward again: the visual page reads the plain page as Markdown, whatever the box says.
    dialog.plainTextEdit->setPlainText("# Head");
    // The box is still clear here, yet "# Head" has to arrive as a heading of level 1 and not as
    // literal text.
    dialog.tabs->setCurrentIndex(1);
    QCOMPARE(dialog.htmlEdit->textEdit->document()->firstBlock().blockFormat().headingLevel(), 1);
}

void TestZvTextEditors::dialogReadOnly()
{
    // A read-only dialog still splits the marker from the text: the plain page holds just "x". Ok
    // is the only button, as there is nothing to discard.
    ZvMultiLineInputDialog dialog(nullptr, "Enter Text", "Title:", "<!-- /md -->x", true, false);
    auto *box = dialog.findChild<QDialogButtonBox *>();
    QCOMPARE(box->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    QVERIFY(dialog.plainTextEdit->isReadOnly());
    QVERIFY(dialog.htmlEdit->textEdit->isReadOnly());
    dialog.show();
    dialog.plainTextEdit->setFocus();
    // The keys are sent to the editor itself, so only its read-only state keeps them out of the
    // text.
    QTest::keyClicks(dialog.plainTextEdit, "typed");
    QCOMPARE(dialog.plainTextEdit->toPlainText(), QString("x"));
}

void TestZvTextEditors::dialogCancel()
{
    // getText() returns the edited text even after Cancel. A caller must look at accepted before
    // it uses the returned value, or a cancelled edit would be stored.
    ZvMultiLineInputDialog dialog(nullptr, "Enter Text", "Title:", "before", false, false);
    ZvModalSeam::setHandler([](QDialog *shown) {
        static_cast<ZvMultiLineInputDialog *>(shown)->plainTextEdit->setPlainText("after");
        return pressButton(shown, QDialogButtonBox::Cancel);
    });
    // Starts as true, the opposite of the expected outcome, so that Cancel has to clear it.
    bool accepted = true;
    QCOMPARE(dialog.getText(accepted), QString("after"));
    QVERIFY(!accepted);
}

void TestZvTextEditors::dialogGeometry()
{
    // Any geometry left from earlier would make the later check for the key pass without the
    // dialog having saved anything.
    QSettings().remove("textfieldeditor");
    {
        // The inner block destroys this dialog before the settings are read and before the second
        // one is built, so the size can only reach the second dialog through the stored geometry.
        ZvMultiLineInputDialog dialog(nullptr, "Enter Text", "Title:", "x", false, false);
        QCOMPARE(dialog.settingsKey(), QString("textfieldeditor"));
        ZvModalSeam::setHandler([](QDialog *shown) {
            // The handler takes the place of the modal run, so the dialog has to be shown here to
            // get a real window size before it is closed.
            shown->show();
            shown->resize(612, 433);
            return pressButton(shown, QDialogButtonBox::Ok);
        });
        bool accepted = false;
        dialog.getText(accepted);
        QVERIFY(accepted);
    }
    QVERIFY(QSettings().contains("textfieldeditor/geometry"));
    ZvMultiLineInputDialog again(nullptr, "Enter Text", "Title:", "x", false, false);
    again.show();
    QCOMPARE(again.size(), QSize(612, 433));
}

void TestZvTextEditors::lineEditStates_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("rendered");
    // Four values in two modes make eight rows. A row is rendered only when its marker is
    // complete; the mode must make no difference to that.
    for (bool multi : { false, true }) {
        const char *mode = multi ? "multi" : "single";
        QTest::addRow("%s plain", mode) << multi << "plain *text*" << false;
        QTest::addRow("%s markdown", mode) << multi << "<!-- /md -->**a**" << true;
        QTest::addRow("%s visual", mode) << multi << "<!-- /mv -->**a**" << true;
        QTest::addRow("%s marker without end", mode) << multi << "<!-- /md **a**" << false;
    }
}

void TestZvTextEditors::lineEditStates()
{
    QFETCH(bool, multiLine);
    QFETCH(QString, value);
    QFETCH(bool, rendered);

    // The field is a child created before window.show(), so it appears with the window.
    // isVisible() is false for any widget whose window is not shown, which would spoil the
    // visibility checks below.
    QWidget window;
    auto *edit = new ZvMarkdownHtmlLineEdit("Title", false, QString(), multiLine, &window);
    // Both spies are in place before setText(), so the zero counts show that setting a value from
    // code sends no signal; signals are kept for edits by the user.
    QSignalSpy changed(edit, &ZvMarkdownHtmlLineEdit::textChanged);
    QSignalSpy finished(edit, &ZvMarkdownHtmlLineEdit::editingFinished);
    window.show();
    edit->setText(value);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(edit->text(), value);
    // The mode decides which inner editor exists, and the other pointer stays null. The expand
    // button comes with the multi-line editor only.
    QWidget *inner = multiLine ? static_cast<QWidget *>(edit->plainTextEdit) : static_cast<QWidget *>(edit->lineEdit);
    QCOMPARE(multiLine ? edit->lineEdit == nullptr : edit->plainTextEdit == nullptr, true);
    QCOMPARE(multiLine, edit->expandButton != nullptr);
    QCOMPARE(inner->isVisible(), !rendered);
    QCOMPARE(edit->scrollArea->isVisible(), rendered);
    if (rendered) {
        // renderedText is the value without its marker, while text() keeps the marker. The tool
        // tip repeats the label's rich text.
        QCOMPARE(edit->renderedText, QString("**a**"));
        QVERIFY(edit->renderedLabel->text().contains("<strong>a</strong>"));
        QCOMPARE(edit->renderedLabel->toolTip(), edit->renderedLabel->text());
    } else {
        QCOMPARE(multiLine ? edit->plainTextEdit->toPlainText() : edit->lineEdit->text(), value);
    }
}

void TestZvTextEditors::lineEditTyping()
{
    QWidget window;
    auto *multi = new ZvMarkdownHtmlLineEdit("Description", false, QString(), true, &window);
    auto *single = new ZvMarkdownHtmlLineEdit("Title", false, QString(), false, &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(multi);
    layout->addWidget(single);
    window.show();
    // Setting the focus takes effect only once the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy multiChanged(multi, &ZvMarkdownHtmlLineEdit::textChanged);
    QStringList seen;
    // Reads the value inside the signal handler: at that moment text() must already give the new
    // value, not the one before the key.
    connect(multi, &ZvMarkdownHtmlLineEdit::textChanged, this, [&] { seen << multi->text(); });
    multi->plainTextEdit->setFocus();
    QTest::keyClicks(multi->plainTextEdit, "abc");
    QCOMPARE(multiChanged.count(), 3);
    QCOMPARE(seen, (QStringList{ "a", "ab", "abc" }));

    QSignalSpy singleFinished(single, &ZvMarkdownHtmlLineEdit::editingFinished);
    // The single-line field takes typed text over only when editing is finished. After "new" is
    // typed text() still gives "start"; Return makes it "new" and sends editingFinished once. The
    // multi-line field above reports each key instead.
    single->setText("start");
    single->lineEdit->setFocus();
    single->lineEdit->selectAll();
    QTest::keyClicks(single->lineEdit, "new");
    QCOMPARE(single->text(), QString("start"));
    QTest::keyClick(single->lineEdit, Qt::Key_Return);
    QCOMPARE(single->text(), QString("new"));
    QCOMPARE(singleFinished.count(), 1);

    // Typed with a marker, the value turns rendered at once.
    single->lineEdit->selectAll();
    QTest::keyClicks(single->lineEdit, "<!-- /md -->*x*");
    QTest::keyClick(single->lineEdit, Qt::Key_Return);
    QVERIFY(single->scrollArea->isVisible());
    QVERIFY(!single->lineEdit->isVisible());
    // A late focus loss of the hidden editor does not undo it.
    single->slotEmitEditingFinished();
    QCOMPARE(single->text(), QString("<!-- /md -->*x*"));
}

void TestZvTextEditors::lineEditChangedInPlace_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Each line has 16 characters, so the text has 32000, and position 15000 lies well inside it.
    const QString lines = QStringLiteral("a line of words\n").repeated(2000);
    QTest::newRow("one character in a long text") << lines << QString(lines).insert(15000, QLatin1Char('x'));
    QTest::newRow("a line break added") << lines << QString(lines).insert(7, QLatin1Char('\n'));
    QTest::newRow("head replaced") << lines << QStringLiteral("other") + lines.mid(3);
    QTest::newRow("tail removed") << lines << lines.left(100);
    QTest::newRow("emptied") << lines << QString();
    // The common beginning and the common end overlap here: all four letters match from either
    // side. Counting both in full would claim eight matching characters in a text of four.
    QTest::newRow("repeated run grown") << QStringLiteral("aaaa") << QStringLiteral("aaaaaa");
    // The document turns each CR LF into one block break, so the value and the editor's text
    // differ in length from here on.
    QTest::newRow("carriage returns") << lines << QStringLiteral("one\r\ntwo\r\n") + lines;
    QTest::newRow("after carriage returns") << QStringLiteral("one\r\ntwo") << QStringLiteral("one\ntwo!");
    QTest::newRow("paragraph separator") << lines
                                         << QStringLiteral("one") + QChar(QChar::ParagraphSeparator) +
                                                QStringLiteral("two");
    // toPlainText() gives an ordinary space for a no-break space. The value after typing must
    // still have the original character, so it cannot simply be read back from the editor.
    QTest::newRow("no-break space kept") << lines << QString(lines).insert(20, QChar(QChar::Nbsp));
}

// A value shown after another holds what a new editor given it would; typing in it then gives
// that value with what was typed.
void TestZvTextEditors::lineEditChangedInPlace()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QWidget window;
    auto *edit = new ZvMarkdownHtmlLineEdit("Description", false, QString(), true, &window);
    window.show();
    QSignalSpy changed(edit, &ZvMarkdownHtmlLineEdit::textChanged);
    edit->setText(before);
    edit->setText(after);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(edit->text(), after);
    QPlainTextEdit fresh;
    fresh.setPlainText(after);
    QCOMPARE(edit->plainTextEdit->toPlainText(), fresh.toPlainText());
    // Setting a value leaves no undo step; otherwise undo would bring back the text of a value
    // that was replaced.
    QVERIFY(!edit->plainTextEdit->document()->isUndoAvailable());

    // Limited by the length for the short rows: the emptied text takes the letter at position 0.
    const int at = int(std::min<qsizetype>(after.size(), 9));
    QTextCursor cursor(edit->plainTextEdit->document());
    cursor.setPosition(at);
    cursor.insertText(QStringLiteral("z"));
    QCOMPARE(changed.count(), 1);
    QString typed = edit->plainTextEdit->toPlainText();
    // With carriage returns, positions in the value and in the document drift apart: in
    // "one\r\ntwo" the "t" is at 5 in the value but at 4 in the document. The first edit then
    // gives the value the document's line feeds, so the document's text is expected. In the other
    // rows the value as set must come back with just the letter added.
    if (!after.contains(QLatin1Char('\r'))) {
        typed = after;
        typed.insert(at, QLatin1Char('z'));
    }
    QCOMPARE(edit->text(), typed);
    // A selection typed over and a deletion.
    cursor.setPosition(0);
    // In the emptied row the text is only "z", so one character is selected instead of four.
    cursor.setPosition(int(std::min<qsizetype>(typed.size(), 4)), QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("AB\nC"));
    typed.replace(0, std::min<qsizetype>(typed.size(), 4), QStringLiteral("AB\nC"));
    QCOMPARE(edit->text(), typed);
    // The cursor stands at 4 after "AB\nC", so this deletes the "C" and leaves the cursor at 3,
    // which is the index to remove from the expected text.
    cursor.deletePreviousChar();
    typed.remove(cursor.position(), 1);
    QCOMPARE(edit->text(), typed);
}

// A formatted value far longer than the field can show is rendered as far as its leading
// blocks, the whole value kept.
void TestZvTextEditors::lineEditLongMarked()
{
    ZvMarkdownHtmlLineEdit edit("Description", false, QString(), true);
    // The repeated part alone has 17 times 20000, or 340000 characters. The label must stay below
    // 40000, so rendering the whole text would fail.
    const QString body = QStringLiteral("**lead** words\n\n") + QStringLiteral("more words here\n\n").repeated(20000);
    edit.setText(QStringLiteral("<!-- /md -->") + body);
    QCOMPARE(edit.text(), QStringLiteral("<!-- /md -->") + body);
    // The rendered part is an unchanged beginning of the text. The ellipsis paragraph checked
    // below is added to the label only and is not part of renderedText.
    QVERIFY(body.startsWith(edit.renderedText));
    QVERIFY(edit.renderedText.size() < body.size());
    const QString shown = edit.renderedLabel->text();
    QVERIFY(shown.startsWith(QStringLiteral("<p><strong>lead</strong> words</p>")));
    QVERIFY2(shown.size() < 40000, qPrintable(QString::number(shown.size())));
    QVERIFY(shown.endsWith(QStringLiteral("<p>\u2026</p>")));
    QCOMPARE(edit.renderedLabel->toolTip(), shown);
}

namespace {
// Lets every load on a worker end and hand its document over.
void settleLoads()
{
    // The order matters: the finished document reaches the field through the event loop of this
    // thread, so events are processed after the workers have ended. The other way round, a load
    // ending late would not be handed over yet.
    zvJobPool(ZvJobKind::Background)->waitForDone();
    QCoreApplication::processEvents();
}
} // namespace

void TestZvTextEditors::lineEditLongLoad_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Enough lines of 16 characters to exceed the background length. The division rounds down and
    // the two extra lines make up for it: a length of 100 would give 6 + 2 lines, or 128
    // characters.
    const qsizetype lines = ZvMarkdownHtmlLineEdit::backgroundLength / 16 + 2;
    const QString plain = QStringLiteral("a line of words\n").repeated(lines);
    QTest::newRow("line feeds") << plain << plain;
    QTest::newRow("CR LF breaks") << QStringLiteral("a line of word\r\n").repeated(lines)
                                  << QStringLiteral("a line of word\n").repeated(lines);
    // Pairs placed so that a piece's end falls between the halves of one.
    const QString pairs =
        QLatin1Char('a') + (QStringLiteral("\U0001F600").repeated(49) + QLatin1Char('\n')).repeated(lines / 6);
    QTest::newRow("surrogate pairs") << pairs << pairs;
}

void TestZvTextEditors::lineEditLongLoad()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    ZvMarkdownHtmlLineEdit edit("Text", false, QString(), true);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy changed(&edit, &ZvMarkdownHtmlLineEdit::textChanged);
    // A long value is loaded in the background. Until it arrives the editor is read-only, but
    // text() gives the full new value at once, so a caller never sees a half-loaded one.
    edit.setText(value);
    QVERIFY(edit.isLoading());
    QVERIFY(edit.plainTextEdit->isReadOnly());
    QCOMPARE(edit.text(), value);
    // Nothing put in meanwhile (a placeholder) takes the value's place.
    edit.plainTextEdit->insertPlainText(QStringLiteral("x"));
    settleLoads();
    QVERIFY(!edit.isLoading());
    QVERIFY(!edit.plainTextEdit->isReadOnly());
    QCOMPARE(changed.count(), 0);
    // The value keeps its CR LF breaks as long as nobody edits, although the editor shows line
    // feeds.
    QCOMPARE(edit.text(), value);
    QVERIFY(edit.plainTextEdit->toPlainText() == shown);
    QVERIFY(!edit.plainTextEdit->document()->isUndoAvailable());

    // Typed into, it is one undo step back to the loaded text.
    edit.plainTextEdit->setFocus();
    edit.plainTextEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit.plainTextEdit, "z");
    QCOMPARE(changed.count(), 1);
    // The first key turns the value into the editor's form: any CR LF breaks are now line feeds,
    // and undo leads back to that form, not to the stored one.
    QVERIFY(edit.text() == shown + QLatin1Char('z'));
    edit.plainTextEdit->undo();
    QVERIFY(edit.text() == shown);
    QVERIFY(!edit.plainTextEdit->document()->isUndoAvailable());
    // A small change of the long text is set in place.
    edit.setText(QString(shown).insert(5, QLatin1Char('y')));
    QVERIFY(!edit.isLoading());
    QVERIFY(edit.plainTextEdit->toPlainText() == QString(shown).insert(5, QLatin1Char('y')));
}

void TestZvTextEditors::lineEditLongLoadSuperseded()
{
    // Both lines have 11 characters, so the two texts are equally long and only their content
    // tells which load arrived.
    const QString first = QStringLiteral("first text\n").repeated(ZvMarkdownHtmlLineEdit::backgroundLength / 11 + 1);
    const QString second = QStringLiteral("second one\n").repeated(ZvMarkdownHtmlLineEdit::backgroundLength / 11 + 1);
    ZvMarkdownHtmlLineEdit edit("Text", false, QString(), true);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    edit.setText(first);
    // Set before any event is processed, so the first load cannot have been handed over yet.
    // Whichever worker ends last, the second text must win.
    edit.setText(second);
    settleLoads();
    QVERIFY(edit.plainTextEdit->toPlainText() == second);
    QVERIFY(edit.text() == second);

    // A short plain value and a formatted one each end the loading state at once. The old load is
    // then allowed to finish, to show that its late document changes neither the value nor the
    // read-only state.
    for (const QString &next : { QStringLiteral("short"), QStringLiteral("<!-- /md -->*x*") }) {
        edit.setText(first);
        QVERIFY(edit.isLoading());
        edit.setText(next);
        QVERIFY(!edit.isLoading());
        settleLoads();
        QCOMPARE(edit.text(), next);
        QVERIFY(!edit.plainTextEdit->isReadOnly());
        if (next == QLatin1String("short"))
            QCOMPARE(edit.plainTextEdit->toPlainText(), next);
        else
            QVERIFY(edit.scrollArea->isVisible());
    }
    // A load left running when the field goes ends with nothing to hand over.
    auto *gone = new ZvMarkdownHtmlLineEdit("Text", false, QString(), true);
    gone->setText(first);
    delete gone;
    // Lets the worker and any waiting events run after the field is gone; a delivery that still
    // used the deleted widget would show up here.
    settleLoads();
}

// Keys typed into a long text: every value sent stays as it was sent (as an undo history holds
// them), and while only the newest is held (as the element holds it) a key makes the text in
// the memory of the value two keys before, not in a fresh copy of the whole.
void TestZvTextEditors::lineEditLongTyping()
{
    const QString value =
        QStringLiteral("a line of words\n").repeated(ZvMarkdownHtmlLineEdit::backgroundLength / 16 + 2);
    ZvMarkdownHtmlLineEdit edit("Text", false, QString(), true);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setText(value);
    settleLoads();
    QVERIFY(!edit.isLoading());

    QStringList sent;
    QString held;
    bool keepAll = true;
    connect(&edit, &ZvMarkdownHtmlLineEdit::textChanged, this, [&] {
        // Assigning to held releases the value before it. QString copies share their memory, so
        // with keepAll off only the newest value is held here, and the one two keys back is free
        // to be reused. With keepAll on, sent keeps a share of each value, and none of them may be
        // overwritten.
        held = edit.text();
        if (keepAll)
            sent << held;
    });
    QString expected = value;
    QStringList expectedSent;
    // Addresses only, to compare which memory the values were in. After the next key the text
    // behind an address may have changed.
    QList<const QChar *> buffers;
    QTextCursor cursor(edit.plainTextEdit->document());
    // Replaces the given number of characters at a position, in the document and in the expected
    // text alike. The value has no carriage returns, so positions agree in both. insertText()
    // sends the change signal before it returns, so held is already the new value in the check.
    const auto type = [&](int at, const QString &key, int removed) {
        cursor.setPosition(at);
        cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
        cursor.insertText(key);
        expected.replace(at, removed, key);
        QVERIFY(held == expected);
        expectedSent << expected;
        buffers << held.constData();
    };
    // The same five edits in both rounds: at the start, deep inside with a surrogate pair, at the
    // end, a pure deletion of two characters, and one character replaced.
    for (int round = 0; round < 2; ++round) {
        type(0, QStringLiteral("x"), 0);
        type(70000, QStringLiteral("\U0001F600"), 0);
        type(int(expected.size()), QStringLiteral("y"), 0);
        type(3, QString(), 2);
        type(16, QStringLiteral("z"), 1);
        if (round == 0) {
            // Compared only after all five keys, because damage to an earlier value would come
            // from a later key reusing its memory.
            QCOMPARE(sent.size(), expectedSent.size());
            for (int i = 0; i < sent.size(); ++i)
                QVERIFY2(sent.at(i) == expectedSent.at(i), qPrintable(QString::number(i)));
            // From here on old values are given up. Clearing the lists drops the shares in them
            // and makes index 0 of buffers the first key of the second round.
            keepAll = false;
            sent.clear();
            buffers.clear();
        }
    }
    // Two blocks of memory take turns: keys 0, 2 and 4 use one, keys 1 and 3 the other. A fresh
    // copy of the text for each key would break this pattern.
    QCOMPARE(buffers.at(2), buffers.at(0));
    QCOMPARE(buffers.at(3), buffers.at(1));
    QCOMPARE(buffers.at(4), buffers.at(0));
    QVERIFY(edit.plainTextEdit->toPlainText() == expected);
}

void TestZvTextEditors::lineEditExpand()
{
    ZvMarkdownHtmlLineEdit edit("Description", false, QString(), true);
    // The field starts at the low height, and each click switches between 55 and 140. The rendered
    // label follows even while it is hidden, so a change between the two views does not change the
    // height.
    QCOMPARE(edit.plainTextEdit->height(), 55);
    QList<int> heights;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(edit.expandButton, Qt::LeftButton);
        QCOMPARE(edit.renderedLabel->height(), edit.plainTextEdit->height());
        heights << edit.plainTextEdit->height();
    }
    QCOMPARE(heights, (QList<int>{ 140, 55, 140 }));
}

void TestZvTextEditors::lineEditDialog()
{
    QWidget window;
    auto *edit = new ZvMarkdownHtmlLineEdit("Description", false, QString(), true, &window);
    window.show();
    edit->setText("<!-- /md -->**old**");
    QStringList events;
    connect(edit, &ZvMarkdownHtmlLineEdit::textChanged, this, [&] { events << "changed:" + edit->text(); });
    connect(edit, &ZvMarkdownHtmlLineEdit::editingFinished, this, [&] { events << "finished"; });

    QStringList opened;
    // The handler captures answer and button by reference, so the later steps change what it does
    // without installing it again.
    QString answer = "<!-- /md -->*new*";
    int button = QDialogButtonBox::Ok;
    ZvModalSeam::setHandler([&](QDialog *shown) {
        auto *dialog = qobject_cast<ZvMultiLineInputDialog *>(shown);
        opened << shown->windowTitle() + "|" + shown->findChild<QLabel *>()->text() + "|" +
                      dialog->plainTextEdit->toPlainText();
        dialog->setText(answer);
        // The box was ticked by the marked value the dialog opened with. Left ticked, it would
        // have getText() put the Markdown marker before a plain answer.
        if (!ZvMultiLineInputDialog::isMarked(answer))
            dialog->markdownCheck->setChecked(false);
        return pressButton(shown, QDialogButtonBox::StandardButton(button));
    });

    QTest::mouseClick(edit->editButton, Qt::LeftButton);
    QCOMPARE(opened, (QStringList{ "Enter Text|Description:|**old**" }));
    // The change is reported before the end of editing, and text() already gives the new value at
    // that time.
    QCOMPARE(events, (QStringList{ "changed:<!-- /md -->*new*", "finished" }));

    // A double click on the rendered text opens it too; Cancel leaves all as it was.
    events.clear();
    // The handler still changes the dialog's text before it cancels, and getText() returns that
    // text, so the field has to go by the accepted flag to stay unchanged.
    button = QDialogButtonBox::Cancel;
    answer = "changed";
    sendMouse(edit->renderedLabel, QEvent::MouseButtonDblClick, Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(events, QStringList());
    QCOMPARE(edit->text(), QString("<!-- /md -->*new*"));

    // OK with a plain answer brings the inner editor back.
    button = QDialogButtonBox::Ok;
    answer = "plain now";
    QTest::mouseClick(edit->editButton, Qt::LeftButton);
    QCOMPARE(events, (QStringList{ "changed:plain now", "finished" }));
    QVERIFY(edit->plainTextEdit->isVisible());
    QCOMPARE(edit->plainTextEdit->toPlainText(), QString("plain now"));
}

void TestZvTextEditors::lineEditCopyAndPlaceholders()
{
    ZvMarkdownHtmlLineEdit withCopy("Value", true, "Copy custom property value to all nodes.", false);
    QVERIFY(withCopy.copyButton);
    QCOMPARE(withCopy.copyButton->toolTip(), QString("Copy custom property value to all nodes."));
    // Click focus keeps the button out of the Tab order.
    QCOMPARE(withCopy.copyButton->focusPolicy(), Qt::ClickFocus);
    QSignalSpy copied(&withCopy, &ZvMarkdownHtmlLineEdit::copyProperty);
    QTest::mouseClick(withCopy.copyButton, Qt::LeftButton);
    QCOMPARE(copied.count(), 1);
    withCopy.showCopyButton(false);
    // The field is never shown in this test, so isVisible() would be false in any case; isHidden()
    // tells that the button itself was hidden.
    QVERIFY(withCopy.copyButton->isHidden());
    ZvMarkdownHtmlLineEdit without("Value", false, QString(), false);
    QVERIFY(!without.copyButton);
    // Without a copy button the call must simply do nothing, as the pointer it would act on is
    // null.
    without.showCopyButton(true);

    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    without.addPlaceholdersMenuButton(model);
    QList<bool> buttons;
    ZvModalSeam::setHandler([&](QDialog *shown) {
        buttons << (static_cast<ZvMultiLineInputDialog *>(shown)->placeholdersButton != nullptr);
        return int(QDialog::Rejected);
    });
    without.slotValueEditor();
    // Drops the model while the field still exists. The second dialog must come without the
    // placeholders button, which also shows that the field does not keep the model alive.
    model.reset();
    without.slotValueEditor();
    QCOMPARE(buttons, (QList<bool>{ true, false }));
}

void TestZvTextEditors::rendering()
{
    QTemporaryDir folder;
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = folder.filePath("red.png");
    QVERIFY(red.save(picture));

    // Gives back the label's rich text and a picture of how it is painted. The size is fixed for
    // all values, and the events are processed so that the layout is done before the grab.
    auto grabOf = [](const QString &value) {
        ZvMarkdownHtmlLineEdit edit("Title", false, QString(), true);
        edit.resize(300, 80);
        edit.setText(value);
        edit.show();
        QCoreApplication::processEvents();
        return qMakePair(edit.renderedLabel->text(), edit.renderedLabel->grab().toImage());
    };

    const auto smart = grabOf("<!-- /md -->**a** 'b'");
    QVERIFY(smart.first.contains("<strong>a</strong>"));
    // Straight quotes in the source become typographic ones in the rendered text.
    QVERIFY(smart.first.contains(QString::fromUtf8("\u2018b\u2019")));
    QVERIFY(!blank(smart.second));
    const auto plainA = grabOf("<!-- /md -->a 'b'");
    QVERIFY(smart.second != plainA.second); // bold draws differently

    // A picture next to the raw tag shows that pictures would be drawn; the raw tag itself shows nothing.
    const auto drawn = grabOf("<!-- /md -->![x](file://" + picture + ")");
    QVERIFY(!blank(drawn.second));
    const auto raw = grabOf("<!-- /md --><img src=\"file://" + picture + "\">\n\n<script>alert(1)</script>");
    QVERIFY(!raw.first.contains("<img"));
    QVERIFY(!raw.first.contains("alert"));
    // The text checks show that the tag and the script are gone from the rich text; this one shows
    // that nothing of them is painted either, not even as literal text.
    QVERIFY(blank(raw.second));
}

void TestZvTextEditors::styles_data()
{
    // The index is the entry in the style box: 0 for standard, 1 to 4 for the heading levels, 5
    // and 6 for the lists. A listStyle of 0 stands for no list, which is distinct from the styles
    // used here, as Qt numbers those below zero.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("heading");
    QTest::addColumn<int>("listStyle");
    QTest::addColumn<QString>("markdown");
    QTest::newRow("standard") << 0 << 0 << 0 << "Line";
    QTest::newRow("heading 1") << 1 << 1 << 0 << "# Line";
    QTest::newRow("heading 2") << 2 << 2 << 0 << "## Line";
    QTest::newRow("heading 4") << 4 << 4 << 0 << "#### Line";
    QTest::newRow("unordered") << 5 << 0 << int(QTextListFormat::ListDisc) << "- Line";
    QTest::newRow("ordered") << 6 << 0 << int(QTextListFormat::ListDecimal) << "1.  Line";
}

void TestZvTextEditors::styles()
{
    QFETCH(int, index);
    QFETCH(int, heading);
    QFETCH(int, listStyle);
    QFETCH(QString, markdown);

    ZvHtmlEdit edit(nullptr, false);
    QStringList labels;
    for (int i = 0; i < edit.styleCombo->count(); ++i)
        labels << edit.styleCombo->itemText(i);
    QCOMPARE(labels, (QStringList{ "Standard", "Heading 1", "Heading 2", "Heading 3", "Heading 4", "Unordered List",
                                   "Ordered List" }));
    // The second line gives the cursor somewhere to go later. The style is applied with the cursor
    // inside the first line and nothing selected, and must take in that whole line.
    edit.textEdit->setPlainText("Line\nNext");
    placeCursor(edit.textEdit, 2);
    edit.textStyle(index);
    const QTextBlock block = edit.textEdit->document()->firstBlock();
    QCOMPARE(block.blockFormat().headingLevel(), heading);
    QCOMPARE(block.textList() ? int(block.textList()->format().style()) : 0, listStyle);
    QCOMPARE(edit.textEdit->document()->toMarkdown(QTextDocument::MarkdownDialectGitHub).split('\n').first(), markdown);
    if (index >= 1 && index <= 4) {
        QCOMPARE(formatAt(edit.textEdit, 1).fontWeight(), int(QFont::Bold));
        // The size step shrinks with the level: heading 1 gets 3, heading 2 gets 2 and heading 4
        // gets 0, which leaves it bold at normal size.
        QCOMPARE(formatAt(edit.textEdit, 1).property(QTextFormat::FontSizeAdjustment).toInt(), 4 - index);
    }
    // Read back as the cursor moves onto the line from the next one.
    placeCursor(edit.textEdit, edit.textEdit->document()->characterCount() - 1);
    placeCursor(edit.textEdit, 1);
    QCOMPARE(edit.styleCombo->currentIndex(), index);
}

void TestZvTextEditors::boldAndItalic()
{
    ZvHtmlEdit edit(nullptr, false);
    QVERIFY(!edit.boldAction->isChecked());
    QVERIFY(!edit.italicAction->isChecked());
    QCOMPARE(edit.textEdit->font().family(), QString("Helvetica"));
    // Asked for as a sans-serif face, so that a machine without Helvetica stands a sans-serif
    // one in; which face that is belongs to the machine.
    QCOMPARE(edit.textEdit->font().styleHint(), QFont::SansSerif);

    edit.textEdit->setPlainText("hello world again");
    // The word under the cursor.
    placeCursor(edit.textEdit, 2);
    edit.boldAction->trigger();
    QCOMPARE(formatAt(edit.textEdit, 0).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(edit.textEdit, 4).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(edit.textEdit, 6).fontWeight(), int(QFont::Normal));
    // A selection: "wor" of world.
    placeCursor(edit.textEdit, 9, 6);
    edit.italicAction->trigger();
    QVERIFY(formatAt(edit.textEdit, 6).fontItalic());
    QVERIFY(formatAt(edit.textEdit, 8).fontItalic());
    QVERIFY(!formatAt(edit.textEdit, 9).fontItalic());
    QVERIFY(!formatAt(edit.textEdit, 0).fontItalic());
    QCOMPARE(edit.textEdit->document()->toMarkdown().trimmed(), QString("**hello** *wor*ld again"));

    // The check states follow the cursor.
    placeCursor(edit.textEdit, 3);
    // A cursor without a selection reports the format of the character before it: position 3 reads
    // the bold "l" at 2, position 8 the italic "o" at 7.
    QVERIFY(edit.boldAction->isChecked());
    QVERIFY(!edit.italicAction->isChecked());
    placeCursor(edit.textEdit, 8);
    QVERIFY(!edit.boldAction->isChecked());
    QVERIFY(edit.italicAction->isChecked());
    placeCursor(edit.textEdit, 15);
    QVERIFY(!edit.boldAction->isChecked());
    QVERIFY(!edit.italicAction->isChecked());

    // Unchecking takes it away again.
    placeCursor(edit.textEdit, 3);
    // Moving onto the bold word has checked the action, so this trigger unchecks it and takes bold
    // from the whole word, not just from text typed next.
    edit.boldAction->trigger();
    QCOMPARE(formatAt(edit.textEdit, 1).fontWeight(), int(QFont::Normal));
}

void TestZvTextEditors::links()
{
    ZvHtmlEdit edit(nullptr, false);
    QStringList prompts;
    QString answer;
    int result = QDialog::Accepted;
    // Records title, label and the value offered, and adds a suffix if the input would be masked,
    // so the comparisons below also check the echo mode. The answer and the result are captured by
    // reference and set anew before the steps that need them.
    ZvModalSeam::setHandler([&](QDialog *shown) {
        auto *prompt = qobject_cast<QInputDialog *>(shown);
        prompts << prompt->windowTitle() + "|" + prompt->labelText() + "|" + prompt->textValue() +
                       (prompt->textEchoMode() == QLineEdit::Normal ? "" : "|not normal");
        prompt->setTextValue(answer);
        return result;
    });

    edit.textEdit->setPlainText("visit the  site now");
    answer = "https://example.org/a";
    // In "visit the  site now" the two spaces are at 9 and 10, so "site" covers 11 to 14 and the
    // selection ends at 15.
    placeCursor(edit.textEdit, 15, 11); // "site"
    edit.linkAction->trigger();
    QCOMPARE(prompts.last(), QString("Enter Link URL|URL (clear to remove link):|"));
    QVERIFY(edit.linkAction->isChecked());
    QVERIFY(formatAt(edit.textEdit, 12).isAnchor());
    QCOMPARE(formatAt(edit.textEdit, 12).anchorHref(), QString("https://example.org/a"));
    QVERIFY(!formatAt(edit.textEdit, 5).isAnchor());
    QVERIFY(edit.textEdit->document()->toMarkdown().contains("[site](https://example.org/a)"));

    // The prompt shows the current target; Cancel changes nothing and leaves the box unchecked.
    const QString before = edit.textEdit->toHtml();
    // Nothing is selected now: a cursor inside the link is enough for the prompt to offer its
    // target.
    placeCursor(edit.textEdit, 13);
    result = QDialog::Rejected;
    edit.linkAction->trigger();
    QCOMPARE(prompts.last(), QString("Enter Link URL|URL (clear to remove link):|https://example.org/a"));
    QCOMPARE(edit.textEdit->toHtml(), before);
    QVERIFY(!edit.linkAction->isChecked());

    // An empty answer on white space, nothing selected: the characters stay as they were.
    result = QDialog::Accepted;
    answer.clear();
    placeCursor(edit.textEdit, 10); // between the two spaces
    edit.linkAction->trigger();
    QCOMPARE(edit.textEdit->toPlainText(), QString("visit the  site now"));
    QVERIFY(!edit.linkAction->isChecked());
    QVERIFY(formatAt(edit.textEdit, 12).isAnchor());

    // An empty answer inside the linked word removes the link, keeping the word.
    placeCursor(edit.textEdit, 13);
    edit.linkAction->trigger();
    QCOMPARE(edit.textEdit->toPlainText(), QString("visit the  site now"));
    // All four letters are checked, as the cursor stood in the middle of the word and removal must
    // reach both ends.
    for (int i = 11; i < 15; ++i)
        QVERIFY(!formatAt(edit.textEdit, i).isAnchor());
    QVERIFY(!edit.linkAction->isChecked());

    // Removal over a selection keeps its text too.
    placeCursor(edit.textEdit, 5, 0);
    answer = "https://example.org/b";
    edit.linkAction->trigger();
    QVERIFY(formatAt(edit.textEdit, 2).isAnchor());
    placeCursor(edit.textEdit, 5, 0);
    answer.clear();
    edit.linkAction->trigger();
    QCOMPARE(edit.textEdit->toPlainText(), QString("visit the  site now"));
    QVERIFY(!formatAt(edit.textEdit, 2).isAnchor());
    // One prompt for each of the six triggers in this test, the cancelled one and the one on white
    // space included.
    QCOMPARE(prompts.size(), 6);
}

void TestZvTextEditors::icons()
{
    const QStringList names{ ":/images/formatting_bold.png", ":/images/formatting_italic.png",
                             ":/images/formatting_link.png", ":/images/actions/edit.png",
                             ":/images/actions/expand.png",  ":/images/copy.png",
                             ":/images/editor_text.png",     ":/images/editor_html.png",
                             ":/images/placeholder.png" };
    // Loading as QImage decodes the picture at once, so a path missing from the resources gives a
    // null image, and the message names it.
    for (const QString &name : names)
        QVERIFY2(!QImage(name).isNull(), qPrintable(name));
    ZvHtmlEdit edit(nullptr, false);
    QVERIFY(!edit.boldAction->icon().isNull());
    QCOMPARE(edit.boldAction->toolTip(), QString("Bold"));
    ZvMultiLineInputDialog dialog(nullptr, "t", "l", QString(), false, false);
    // The page order is relied on elsewhere: index 0 is the plain page and index 1 the visual one
    // in the tests that switch tabs.
    QCOMPARE(dialog.tabs->tabText(0), QString("Text/Markdown"));
    QCOMPARE(dialog.tabs->tabText(1), QString("Visual"));
    QVERIFY(!dialog.tabs->tabIcon(1).isNull());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestZvTextEditors)
#include "tst_zvtexteditors.moc"
