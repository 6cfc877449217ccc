// The properties panel's small fields: reset captions, the key field, the picture preview, the
// address field that takes drops and the text field that ends its edit on focus loss.
#include "support/skincontrollertestutil.h"
#include "support/widgetstesting.h"

#include "skineditor/variables/imagelabel.h"
#include "skineditor/variables/keycodelineedit.h"
#include "skineditor/variables/resetlabel.h"
#include "skineditor/variables/skinpropstextedit.h"
#include "skineditor/variables/urldroplineedit.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

// Most tests send events straight to a widget that is never shown. Only the focus test opens a
// window, because keyboard focus needs an active one.
class TestSkinValueWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initConfigMaps(); }

    // The plain click comes first and must leave the count at 0, so the one signal after it
    // belongs to the double click.
    void resetLabel()
    {
        ResetLabel label(QStringLiteral("Alpha:"));
        QSignalSpy reset(&label, &ResetLabel::doubleClicked);
        QCOMPARE(label.toolTip(), QStringLiteral("Double-click to reset property."));
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(reset.size(), 0);
        QTest::mouseDClick(&label, Qt::LeftButton);
        QCOMPARE(reset.size(), 1);
    }

    // "typed" is the text the event carries, "keyText" the name the field must derive for the key,
    // "shown" what it displays, and "emitted" the number of keyEdited signals.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("emitted");
        // The name follows the typed letter, here a small "a", while the display uses the capital
        // of the key.
        QTest::newRow("a") << int(Qt::Key_A) << Qt::KeyboardModifiers() << "a"
                           << "a"
                           << "A" << 1;
        // Shift changes the name to "A" but is not itself shown: the display is "A", without a
        // "Shift+" before it.
        QTest::newRow("shift a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A"
                                 << "A"
                                 << "A" << 1;
        // The event carries the control character 27, so the field has to name the key instead of
        // taking the typed text. The caption is asked from QKeySequence, as the field is expected
        // to show Qt's portable name.
        QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << QString(QChar(27)) << "Escape"
                                << QKeySequence(Qt::Key_Escape).toString(QKeySequence::PortableText) << 1;
        QTest::newRow("shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers() << ""
                               << "Shift"
                               << "Shift" << 1;
        // Name and display may differ: "Control" is the key's name, "Ctrl" its caption.
        QTest::newRow("control") << int(Qt::Key_Control) << Qt::KeyboardModifiers() << ""
                                 << "Control"
                                 << "Ctrl" << 1;
        // Shown and reported, yet with an empty name, so an empty name alone does not mean that no
        // key is set.
        QTest::newRow("alt gr") << int(Qt::Key_AltGr) << Qt::KeyboardModifiers() << ""
                                << ""
                                << "AltGr" << 1;
        // Here too the name replaces the typed control character: "Enter" is kept while the field
        // shows "Return".
        QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "\r"
                                << "Enter"
                                << "Return" << 1;
        QTest::newRow("left") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << ""
                              << "ArrowLeft"
                              << "Left" << 1;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << "\b"
                                   << "Backspace"
                                   << "Backspace" << 1;
        // The Super key: kept, not shown, not reported.
        QTest::newRow("super") << int(Qt::Key_Meta) << Qt::KeyboardModifiers() << ""
                               << ""
                               << "B" << 0;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, typed);
        QFETCH(QString, keyText);
        QFETCH(QString, shown);
        QFETCH(int, emitted);
        KeycodeLineEdit field;
        // Every row starts from the key B. That is how the Super key's row can tell a display left
        // alone, still "B", from one that was cleared.
        field.setKey(Qt::Key_B, QStringLiteral("b"), false);
        QSignalSpy edited(&field, &KeycodeLineEdit::keyEdited);
        // A hand-made event fixes the typed text whatever the keyboard layout is. sendEvent()
        // delivers it at once, so it can live on the stack.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
        QApplication::sendEvent(&field, &press);
        QCOMPARE(field.keyCode(), key);
        QCOMPARE(field.keyText(), keyText);
        QCOMPARE(field.text(), shown);
        QCOMPARE(edited.size(), emitted);
    }

    // One field goes through Tab, a shortcut, clearing and a delayed selection. The signal count
    // runs on through these stages, so their order matters to the numbers.
    void keyFieldKeepsTheFocusAndSelects()
    {
        QWidget window;
        auto *field = new KeycodeLineEdit(&window);
        // Somewhere for Tab to go if the field let it through, and later the plain field in which
        // the shortcut must work.
        auto *next = new QLineEdit(&window);
        next->move(0, 40);
        window.show();
        // Focus is given only in an active window, so every focus check below depends on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QSignalSpy edited(field, &KeycodeLineEdit::keyEdited);
        // Tab normally moves the focus on; this field has to keep the focus and record the key.
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->keyCode(), int(Qt::Key_Tab));
        QCOMPARE(field->keyText(), QStringLiteral("Tab"));
        QCOMPARE(field->text(), QStringLiteral("Tab"));
        QCOMPARE(edited.size(), 1);

        // A key that a window command holds is recorded, not run.
        QAction command(&window);
        command.setShortcut(QKeySequence(Qt::Key_F5));
        window.addAction(&command);
        QSignalSpy ran(&command, &QAction::triggered);
        QTest::keyClick(field, Qt::Key_F5);
        QCOMPARE(ran.size(), 0);
        QCOMPARE(field->keyCode(), int(Qt::Key_F5));
        QCOMPARE(edited.size(), 2);
        // The counter-check: the same key in an ordinary field does run the command, so its
        // silence above was the key field's doing.
        QTest::keyClick(next, Qt::Key_F5);
        QCOMPARE(ran.size(), 1);

        // The panel's Clear button; its own shortcut display does not report.
        field->setKey(-1, QString(), true);
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->keyCode(), -1);
        QCOMPARE(edited.size(), 3);
        // The given text "x" is not kept for a key with a name of its own; the field still answers
        // "F5".
        field->setKey(Qt::Key_F5, QStringLiteral("x"), false);
        QCOMPARE(field->keyText(), QStringLiteral("F5"));
        QCOMPARE(edited.size(), 3);

        // The whole text is selected 200 ms after the field takes the focus.
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        // Removes any earlier selection, so the one found later can only come from gaining the
        // focus.
        field->deselect();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // Must run straight after the focus arrives, before the delay is over; the next line then
        // polls until the text is selected.
        QVERIFY(!field->hasSelectedText());
        QTRY_COMPARE(field->selectedText(), QStringLiteral("F5"));
        QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);
    }

    // Three calls give three signals: a picture, a null picture with the flag set and one without
    // it are all reported.
    void imageLabel()
    {
        ImageLabel label;
        QSignalSpy changed(&label, &ImageLabel::signalImageChanged);
        QCOMPARE(label.height(), 24);
        QCOMPARE(label.minimumWidth(), 24);
        QPixmap picture(20, 10);
        picture.fill(Qt::red);
        label.setImagePixmap(picture, false);
        // The label keeps the picture at its own 20 by 10 and does not stretch it to its height of
        // 24.
        QCOMPARE(label.pixmap().size(), QSize(20, 10));
        label.setImagePixmap(QPixmap(), true);
        label.setImagePixmap(QPixmap(), false);
        QCOMPARE(changed.size(), 3);
        QVERIFY(label.pixmap().isNull());
    }

    // The image address in the dropped HTML goes first; the first URL is the fallback when no such
    // address is found.
    void urlDrops_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        const QUrl page(QStringLiteral("https://example.org/page.html"));
        // The space stays a space in the expected text and is not written as %20.
        QTest::newRow("file") << QList<QUrl>{ QUrl::fromLocalFile(QStringLiteral("/tmp/my pictures/a.png")) } << ""
                              << "file:///tmp/my pictures/a.png";
        QTest::newRow("first of several") << QList<QUrl>{ page, QUrl(QStringLiteral("https://example.org/b")) } << ""
                                          << "https://example.org/page.html";
        // The tag is found in capitals and inside a link, and the second image is ignored.
        QTest::newRow("image source") << QList<QUrl>{ page }
                                      << "<a href=\"x\"><IMG SRC=\"https://example.org/pic.png\" alt=\"\"></a>"
                                         "<img src=\"other.png\">"
                                      << "https://example.org/pic.png";
        // Three spellings are decoded in one address: &amp; and &#38; both become "&", and &#x33;
        // becomes "3".
        QTest::newRow("references decoded")
            << QList<QUrl>{ page } << "<img src=\"https://example.org/pic?a=1&amp;b=2&#38;c=&#x33;\">"
            << "https://example.org/pic?a=1&b=2&c=3";
        // Without a closing quote the address runs to the end of the HTML.
        QTest::newRow("unclosed source") << QList<QUrl>{ page } << "<img src=\"https://example.org/pic.png"
                                         << "https://example.org/pic.png";
        // A source in single quotes is not picked up, so the page's own address is taken.
        QTest::newRow("single quotes") << QList<QUrl>{ page } << "<img src='https://example.org/pic.png'>"
                                       << "https://example.org/page.html";
        QTest::newRow("html without image") << QList<QUrl>{ page } << "<b>page</b>"
                                            << "https://example.org/page.html";
    }

    void urlDrops()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        UrlDropLineEdit field;
        field.setText(QStringLiteral("old"));
        // QLineEdit sends textEdited for the user's edits and not for setText(), so a listener
        // sees the drop as an edit by hand.
        QSignalSpy edited(&field, &QLineEdit::textEdited);
        QMimeData data;
        data.setUrls(urls);
        // Rows without HTML leave the format out altogether instead of adding an empty one.
        if (!html.isEmpty())
            data.setHtml(html);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        QVERIFY(enter.isAccepted());
        // Of the two actions offered the field must choose the link, so the drag's source is not
        // told that its data was copied.
        QCOMPARE(enter.dropAction(), Qt::LinkAction);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &drop);
        // The old text is replaced as a whole, not joined with the address.
        QCOMPARE(field.text(), expected);
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().first().toString(), expected);
    }

    // Text alone is refused even if it reads like an address; a URL entry in the data is what
    // counts.
    void plainTextIsRefused()
    {
        UrlDropLineEdit field;
        field.setText(QStringLiteral("old"));
        QSignalSpy edited(&field, &QLineEdit::textEdited);
        QMimeData data;
        data.setText(QStringLiteral("https://example.org/typed"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event as refused, so an accepted state afterwards could only have been set by
        // the field.
        enter.setAccepted(false);
        QApplication::sendEvent(&field, &enter);
        QVERIFY(!enter.isAccepted());
        // Sent in spite of the refusal above, to show that the drop handler leaves the old text in
        // place by itself as well.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &drop);
        QCOMPARE(field.text(), QStringLiteral("old"));
        QCOMPARE(edited.size(), 0);
    }

    void characterReferences_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("none") << "https://a.org/p?x=1"
                              << "https://a.org/p?x=1";
        // Five named references, each turned into its one character.
        QTest::newRow("named") << "&lt;&gt;&quot;&apos;&amp;"
                               << "<>\"'&";
        // Decimal 65 is "A", hexadecimal 42 is "B" and 43 is "C"; the x may be small or capital.
        QTest::newRow("numeric") << "&#65;&#x42;&#X43;"
                                 << "ABC";
        // This code point does not fit in one QChar, so the result has to be a surrogate pair; the
        // four UTF-8 bytes spell the same character.
        QTest::newRow("astral") << "&#x1F600;" << QString::fromUtf8("\xF0\x9F\x98\x80");
        // A name the decoder does not know passes through as written, with its "&" and ";".
        QTest::newRow("unknown kept") << "a&copy;b&zz;"
                                      << "a&copy;b&zz;";
        QTest::newRow("no semicolon kept") << "a&amp b"
                                           << "a&amp b";
        // Zero and the half of a surrogate pair are no characters to insert, so both references
        // stay as text.
        QTest::newRow("control and surrogate kept") << "&#0;&#xD800;"
                                                    << "&#0;&#xD800;";
    }

    void characterReferences()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, decoded);
        QCOMPARE(UrlDropLineEdit::decodeCharacterReferences(attribute), decoded);
    }

    // The signal marks the end of an edit, not a change: it comes each time though the text stays
    // the same.
    void textFieldEndsOnEveryFocusLoss()
    {
        SkinPropsTextEdit field;
        field.setPlainText(QStringLiteral("details"));
        QSignalSpy finished(&field, &SkinPropsTextEdit::editingFinished);
        for (int i = 0; i < 2; ++i) {
            sendFocus(&field, QEvent::FocusIn, Qt::MouseFocusReason);
            sendFocus(&field, QEvent::FocusOut, Qt::MouseFocusReason);
        }
        // A third loss without a new gain before it, this time because the window goes inactive;
        // it has to count too.
        sendFocus(&field, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCOMPARE(finished.size(), 3);
        QCOMPARE(field.toPlainText(), QStringLiteral("details"));
    }
};

QTEST_MAIN(TestSkinValueWidgets)
#include "tst_skinvaluewidgets.moc"
