/*
 * Drives the small dialog helpers through Qt Test and compares what they return, emit or change
 * with fixed expectations. A test with a _data partner runs once for each row the partner adds;
 * the others build their widgets as locals and send events straight to them. Signal spies count
 * what comes out, so the counts within a test build on each other and the order of the events
 * matters. One settings scope is made before the first test and deleted after the last.
 */
#include "support/widgetstesting.h"
#include "widgets/focuseventfilter.h"
#include "widgets/focustextedit.h"
#include "widgets/zvdialogtools.h"
#include "widgets/zvfocusdoublespinbox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. initTestCase, cleanupTestCase and the slots ending in _data are called by the framework
// around the tests and are not tests themselves.
class TestZvDialogTools : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    void sanitize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank and punctuation") << "my tag!"
                                               << "mytag";
        QTest::newRow("kept characters") << "a-b=c_1"
                                         << "a-b=c_1";
        // Letters outside ASCII are dropped, not replaced by their base letter, so the result is
        // "caf" and not "cafe".
        QTest::newRow("accented letter") << QStringLiteral("caf\u00e9") << "caf";
        QTest::newRow("tabs, umlauts, quotes") << QStringLiteral("\u00c4\t\"x\"/y.z") << "xyz";
        QTest::newRow("empty") << ""
                               << "";
    }
    void sanitize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The text is changed in place, so the fetched copy is both the input and the result.
        sanitizeText(text);
        QCOMPARE(text, expected);
    }

    void keepOnScreen_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("expected");
        // With a widget of 300 by 200 and a margin of 20, x is limited to 1920 - 300 - 20 = 1600.
        // The limit for y is 760, which is 100 less than 1080 - 200 - 20 = 860.
        QTest::newRow("near the lower right") << QPoint(1700, 900) << QPoint(1600, 760);
        QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
        // An x of 2000 lies beyond the 1920 pixels of the screen, and then neither coordinate is
        // touched: y stays 900 although 760 is the limit for a point on the screen.
        QTest::newRow("right of the screen") << QPoint(2000, 900) << QPoint(2000, 900);
        QTest::newRow("only too low") << QPoint(100, 1000) << QPoint(100, 760);
    }
    void keepOnScreen()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, expected);
        QScreen *screen = QGuiApplication::primaryScreen();
        // The expected points hold for this screen size alone, so another platform setup stops
        // here and not in the sums below.
        QCOMPARE(screen->geometry().size(), QSize(1920, 1080));
        int x = position.x();
        int y = position.y();
        keepWidgetOnScreen(screen, x, y, 300, 200, 20);
        QCOMPARE(QPoint(x, y), expected);
    }

    void cleanFilterList_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("entry") << "Images (*.png *.jpg)" << QStringList{ "*.png", "*.jpg" };
        QTest::newRow("two spaces") << "Images (*.png  *.jpg)" << QStringList{ "*.png", "*.jpg" };
        QTest::newRow("bare pattern") << "*.txt" << QStringList{ "*.txt" };
        QTest::newRow("only parentheses") << "(*.mp3)" << QStringList{ "*.mp3" };
        QTest::newRow("last pair counts") << "Sound (lossy) (*.mp3 *.ogg)" << QStringList{ "*.mp3", "*.ogg" };
        // When the parentheses do not hold a pattern list, the whole filter is split at its
        // blanks, so the description and the parentheses come back as entries too.
        QTest::newRow("comma does not match") << "Data (a,b)" << QStringList{ "Data", "(a,b)" };
        QTest::newRow("empty") << "" << QStringList{};
    }
    void cleanFilterList()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, patterns);
        QCOMPARE(zv_clean_filter_list(filter), patterns);
    }

    void placeholderTooltip()
    {
        ZvProjectVocabulary vocabulary;
        vocabulary.placeholderMap.insert(PlaceholderPan, QStringLiteral("ap"));
        vocabulary.placeholderMap.insert(PlaceholderBytesLoaded, QStringLiteral("b"));
        zvInstallProjectVocabulary(vocabulary);
        // Taken after the vocabulary is installed and compared again at the end: asking for the
        // missing PlaceholderZoom has to give an empty name without adding a key to the shared
        // map.
        const int size = placeholderMap.size();
        QCOMPARE(getPlaceholderTooltip(PlaceholderPan), QStringLiteral("Placeholder: $(ap)"));
        QCOMPARE(getPlaceholderTooltip(PlaceholderBytesLoaded), QStringLiteral("Placeholder: $(b)"));
        QCOMPARE(getPlaceholderTooltip(PlaceholderZoom), QStringLiteral("Placeholder: $()"));
        QCOMPARE(placeholderMap.size(), size);
    }

    void tooltipStyleAndIndentedLabel()
    {
        QFrame frame;
        QPalette source = frame.palette();
        // Just the Inactive group gets these colours, so the loop below shows that they are
        // carried into all three groups. The alpha of 90 has to come out as 255.
        source.setColor(QPalette::Inactive, QPalette::ToolTipBase, QColor(250, 240, 200, 90));
        source.setColor(QPalette::Inactive, QPalette::ToolTipText, QColor(10, 20, 30));
        frame.setPalette(source);
        styleTooltipWidget(&frame);
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            QCOMPARE(frame.palette().color(group, QPalette::Window), QColor(250, 240, 200, 255));
            QCOMPARE(frame.palette().color(group, QPalette::WindowText), QColor(10, 20, 30));
        }
        QCOMPARE(frame.frameStyle(), 2);

        // The widget comes back without a parent, so the caller owns it; deleting it also deletes
        // its layout and the label inside.
        std::unique_ptr<QWidget> indented(getIndentedLabel(QStringLiteral("Sub-option")));
        QVERIFY(!indented->parent());
        auto *layout = qobject_cast<QHBoxLayout *>(indented->layout());
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(layout->itemAt(0)->spacerItem()->sizeHint().width(), 20);
        QCOMPARE(qobject_cast<QLabel *>(layout->itemAt(1)->widget())->text(), QStringLiteral("Sub-option"));
    }

    void focusEventFilterPassesEveryPressOn()
    {
        QPushButton button(QStringLiteral("Target"));
        FocusEventFilter filter;
        button.installEventFilter(&filter);
        QSignalSpy focused(&filter, &FocusEventFilter::signalFocusIn);
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1); // the press still reached the button
        sendMouse(&button, QEvent::MouseButtonPress, Qt::RightButton);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::RightButton);
        QCOMPARE(focused.count(), 2);
        sendMouse(&button, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
        // A quick second click arrives as a double-click event in place of a press. The count
        // rises from 2 to 3 over the whole sequence, so the press and the double click together
        // report one focus-in.
        sendMouse(&button, QEvent::MouseButtonDblClick, Qt::LeftButton);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
        QCOMPARE(focused.count(), 3);
    }

    void focusTextEditAndTheContextMenu()
    {
        FocusTextEdit edit;
        QSignalSpy finished(&edit, &FocusTextEdit::editingFinished);
        sendFocus(&edit, QEvent::FocusIn, Qt::MouseFocusReason);
        sendMouse(edit.viewport(), QEvent::MouseButtonPress, Qt::RightButton);
        {
            MenuAnswerer menus;
            sendContextMenu(edit.viewport());
            QCOMPARE(menus.shown, 1);
        }
        // An opening menu takes the focus with the popup reason. That is not the end of editing,
        // so the signal waits until the focus leaves for another reason, here the Tab key.
        sendFocus(&edit, QEvent::FocusOut, Qt::PopupFocusReason);
        QCOMPARE(finished.count(), 0);
        sendFocus(&edit, QEvent::FocusIn, Qt::PopupFocusReason);
        sendFocus(&edit, QEvent::FocusOut, Qt::TabFocusReason);
        QCOMPARE(finished.count(), 1);
        sendFocus(&edit, QEvent::FocusIn, Qt::TabFocusReason);
        sendMouse(edit.viewport(), QEvent::MouseButtonPress, Qt::LeftButton);
        sendFocus(&edit, QEvent::FocusOut, Qt::MouseFocusReason);
        QCOMPARE(finished.count(), 2);
    }

    void focusDoubleSpinBoxReportsEveryFocusLoss()
    {
        ZvFocusDoubleSpinBox spin;
        QSignalSpy finished(&spin, &ZvFocusDoubleSpinBox::editingFinished);
        // Nothing is typed between the two events, so three signals for three rounds show that a
        // focus loss is reported even when the value has not changed.
        for (int i = 0; i < 3; ++i) {
            sendFocus(&spin, QEvent::FocusIn, Qt::TabFocusReason);
            sendFocus(&spin, QEvent::FocusOut, Qt::TabFocusReason);
        }
        QCOMPARE(finished.count(), 3);
    }
};

// Supplies main() with the application object the widgets need. The moc file has to be included
// below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestZvDialogTools)
#include "tst_zvdialogtools.moc"
