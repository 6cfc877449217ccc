// The cell editors of the edit table: when each one commits, and when it stays quiet.
#include "support/widgetstesting.h"
#include "widgets/edittablecombobox.h"
#include "widgets/edittabledoublespinbox.h"
#include "widgets/edittablelineedit.h"
#include "widgets/edittablespinbox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

// Sends key, focus and mouse events to the cell editors and counts the signals that come back. In
// each test a plain QWidget plays the table and owns its editors as children, so they are
// destroyed with it at the end of the test. A commit shows as two facts together, one more
// finished signal and a hidden editor, and both are checked. The settings scope is created before
// the first test and deleted after the last, so it outlives each table.
class TestEditTableEditors : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    void lineEditCommitsOnce()
    {
        QWidget table;
        auto *edit = new EditTableLineEdit(&table);
        table.show();
        QSignalSpy finished(edit, &QLineEdit::editingFinished);
        sendFocus(edit, QEvent::FocusIn);
        QTest::keyClicks(edit, "name");
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier); // the keypad Enter commits nothing
        QCOMPARE(finished.count(), 0);
        QVERIFY(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QVERIFY(edit->isHidden());
        // Return has already committed and hidden the editor, so this focus loss must not raise
        // the count to 2.
        sendFocus(edit, QEvent::FocusOut);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(edit->text(), QString("name"));

        // Opening the menu takes the focus without committing; the next focus loss commits.
        edit->show();
        sendFocus(edit, QEvent::FocusIn);
        MenuAnswerer menu;
        sendMouse(edit, QEvent::MouseButtonPress, Qt::RightButton);
        sendMouse(edit, QEvent::MouseButtonRelease, Qt::RightButton);
        sendContextMenu(edit);
        QCOMPARE(menu.shown, 1);
        // The popup reason marks focus that went to the menu, so the count stays at 1 and the
        // editor stays visible.
        sendFocus(edit, QEvent::FocusOut, Qt::PopupFocusReason);
        QCOMPARE(finished.count(), 1);
        QVERIFY(edit->isVisible());
        sendFocus(edit, QEvent::FocusIn, Qt::PopupFocusReason);
        sendFocus(edit, QEvent::FocusOut);
        QCOMPARE(finished.count(), 2);
        QVERIFY(edit->isHidden());
    }

    void spinBoxesCommitOnFocusLoss()
    {
        QWidget table;
        auto *spin = new EditTableSpinBox(&table);
        auto *number = new EditTableDoubleSpinBox(&table);
        // Showing a parent also shows children that were not hidden explicitly. Hiding both first
        // keeps them hidden through table.show(), so number->show() is a real change and
        // signalShowing is counted once.
        spin->hide();
        number->hide();
        table.show();
        QSignalSpy showing(number, &EditTableDoubleSpinBox::signalShowing);
        QSignalSpy spinFinished(spin, &EditTableSpinBox::editingFinished);
        QSignalSpy numberFinished(number, &EditTableDoubleSpinBox::editingFinished);
        spin->show();
        number->show();
        QCOMPARE(showing.count(), 1);
        spin->setValue(7);
        sendFocus(spin, QEvent::FocusOut);
        sendFocus(number, QEvent::FocusOut);
        QCOMPARE(spinFinished.count(), 1);
        QCOMPARE(numberFinished.count(), 1);
        QVERIFY(spin->isHidden());
        QVERIFY(number->isHidden());
        QCOMPARE(spin->value(), 7);
    }

    void comboBoxEditItem()
    {
        QWidget table;
        auto *combo = new EditTableComboBox(&table);
        combo->addItems({ "first", "second" });
        // The edit item goes in at index 0 and shifts the others: "first" is then at 1 and
        // "second" at 2, which the later count of 3 and setCurrentIndex(2) rely on.
        combo->setEditItem("Custom value");
        QCOMPARE(combo->itemText(0), QString("Custom value"));
        QVERIFY(!combo->isEditable());
        table.show();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        QSignalSpy textFinished(combo, &EditTableComboBox::textEditingFinished);
        QSignalSpy finished(combo, &EditTableComboBox::editingFinished);

        // Choosing the edit item turns editing on with an empty text instead of the item's own
        // caption.
        combo->setCurrentIndex(0);
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->currentText(), QString());
        QTest::keyClicks(combo, "typed"); // keys reach the box, which hands them to its line edit
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(textFinished.count(), 1);
        QCOMPARE(combo->count(), 3); // the typed text is reported, not added
        QCOMPARE(combo->currentText(), QString("typed"));

        // Leaving the edit item for "second" ends text entry but not the editing of the cell, so
        // editingFinished is still at 0.
        combo->setCurrentIndex(2);
        QVERIFY(!combo->isEditable());
        QCOMPARE(finished.count(), 0);

        // A focus move into its own list is no end of editing; a move elsewhere is.
        auto *other = new QLineEdit(&table);
        // A child added to a window that is already visible stays hidden until shown, and a hidden
        // widget can't take the focus.
        other->show();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QTRY_VERIFY(combo->view()->hasFocus());
        sendFocus(combo, QEvent::FocusOut, Qt::PopupFocusReason);
        QCOMPARE(finished.count(), 0);
        QVERIFY(combo->isVisible());
        combo->hidePopup();
        QTRY_VERIFY(!combo->view()->isVisible());
        other->setFocus();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(combo->isHidden());

        // Without an edit item the box never becomes editable.
        EditTableComboBox plain;
        plain.addItems({ "a", "b" });
        // addItems has already made index 0 current, so the test goes to 1 first; otherwise
        // selecting 0 would change nothing.
        plain.setCurrentIndex(1);
        plain.setCurrentIndex(0);
        QVERIFY(!plain.isEditable());
    }
};

QTEST_MAIN(TestEditTableEditors)
#include "tst_edittableeditors.moc"
