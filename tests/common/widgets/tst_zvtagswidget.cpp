// The tag widgets: the flow layout, typing and picking tags, labels (remove icon, sizes,
// drag, rename, symbol dialog), automatic tags, the distance filter, and the form binding.
#include "support/widgetstesting.h"
#include "widgets/zvautotagswidget.h"
#include "widgets/zvdialog.h"
#include "widgets/zvfilterdistancespinbox.h"
#include "widgets/zvflowlayout.h"
#include "widgets/zvtagscombobox.h"
#include "widgets/zvtagswidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDrag>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QtTest>

namespace {

// Records what drags would carry; every drag ends as a copy.
class DragAnswerer
{
public:
    // The handler keeps a pointer to this object, so the object must stay in place and outlive the
    // drags. The optional function runs in the middle of the drag, where a test can look at the
    // state at that moment.
    explicit DragAnswerer(std::function<void()> during = {})
    {
        ZvModalSeam::setDragHandler([this, during](QDrag *drag) {
            // One entry "format=data" for each format. The bytes are read as Latin-1, so the
            // encoding of the data shows in the text.
            for (const QString &format : drag->mimeData()->formats())
                carried << format + QLatin1Char('=') + QString::fromLatin1(drag->mimeData()->data(format));
            pixmapSize = drag->pixmap().size();
            if (during)
                during();
            return Qt::CopyAction;
        });
    }
    // Clears the handler, which would otherwise go on pointing to a destroyed object.
    ~DragAnswerer() { ZvModalSeam::setDragHandler({}); }
    QStringList carried;
    QSize pixmapSize;
};

// Stands in for the object behind a form: the dialog finds the property by its name and exchanges
// all tags as one string joined by "|".
class TagsHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString tags MEMBER tags)
public:
    QString tags;
};

// Types the text and then the key that ends it. Which key it is matters: a separator and Return
// are treated differently by a filter. The key is an int because the data tables carry it that
// way.
void type(ZvTagsWidget &widget, const QString &text, int key)
{
    QTest::keyClicks(widget.comboBox, text);
    QTest::keyClick(widget.comboBox, Qt::Key(key));
}

// A point 6 pixels into the remove icon, at half height. It has to be worked out afresh after a
// switch of read-only, because removeX moves then.
QPoint removeIconPoint(const ZvTagLabel *label) { return QPoint(label->removeX + 6, label->height() / 2); }

} // namespace

class TestZvTagsWidget : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    void flowLayout();
    void typing_data();
    void typing();
    void filterAcceptsOnlyKnownTags();
    void focusLoss_data();
    void focusLoss();
    void setAndGetTags();
    void rename();
    void removeIconAndReadOnly();
    void labelWidths_data();
    void labelWidths();
    void dragCarriesTag();
    void symbolDialog();
    void autoTagsMuteAndUnmute();
    void distanceSpinBox();
    void formBinding();
};

void TestZvTagsWidget::flowLayout()
{
    QWidget host;
    // A margin of 3 and a spacing of 5 in both directions; the positions below follow from these.
    auto *layout = new ZvFlowLayout(&host, 3, 5, 5);
    QList<QSpacerItem *> items;
    for (int i = 0; i < 3; ++i) {
        items << new QSpacerItem(40, 20);
        layout->addItem(items.last());
    }
    layout->setGeometry(QRect(0, 0, 100, 100));
    QCOMPARE(items.at(0)->geometry().topLeft(), QPoint(3, 3));
    // The second item starts at 3 + 40 + 5 = 48.
    QCOMPARE(items.at(1)->geometry().topLeft(), QPoint(48, 3));
    // A third item in the first row would reach from 93 to 133, past the width of 100. It starts a
    // new row at 3 + 20 + 5 = 28.
    QCOMPARE(items.at(2)->geometry().topLeft(), QPoint(3, 28));
    QCOMPARE(layout->heightForWidth(100), 3 + 20 + 5 + 20 + 3);
    // Three items need 3 * 40 + 2 * 5 + 2 * 3 = 136, so a width of 200 takes them in one row.
    QCOMPARE(layout->heightForWidth(200), 3 + 20 + 3);
    QCOMPARE(layout->sizeHint(), layout->minimumSize());
    QCOMPARE(ZvFlowLayout().sizeHint(), QSize(-1, -1));
    QCOMPARE(layout->expandingDirections(), Qt::Orientations());
    QVERIFY(layout->hasHeightForWidth());
    QCOMPARE(layout->horizontalSpacing(), 5);

    // An index below zero or past the end gives a null pointer and leaves the items as they are.
    QVERIFY(!layout->itemAt(-1));
    QVERIFY(!layout->itemAt(3));
    QVERIFY(!layout->takeAt(3));
    QVERIFY(!layout->takeAt(-1));
    QCOMPARE(layout->count(), 3);
    layout->moveItem(2, 0);
    QCOMPARE(layout->itemAt(0), items.at(2));
    QLayoutItem *taken = layout->takeAt(0);
    QCOMPARE(taken, items.at(2));
    QCOMPARE(layout->count(), 2);
    // takeAt() hands the item to the caller, who has to delete it; the other two stay with the
    // layout.
    delete taken;
    // Without a set value the spacing comes from the parent's style.
    ZvFlowLayout loose;
    // This layout has no parent, so there is no style to ask, and -1 is the answer.
    QCOMPARE(loose.horizontalSpacing(), -1);
}

void TestZvTagsWidget::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("tag");
    QTest::newRow("comma, ! dropped") << "ab!c" << int(Qt::Key_Comma) << "abc";
    QTest::newRow("semicolon, - and = kept") << "a-b=c" << int(Qt::Key_Semicolon) << "a-b=c";
    QTest::newRow("space") << "word" << int(Qt::Key_Space) << "word";
    QTest::newRow("colon") << "x1" << int(Qt::Key_Colon) << "x1";
}

void TestZvTagsWidget::typing()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, tag);
    ZvTagsWidget widget(true, false, true, false);
    QSignalSpy changed(&widget, &ZvTagsWidget::tagsChanged);
    type(widget, typed, key);
    QCOMPARE(widget.tags, QStringList{ tag });
    // The letters themselves signal nothing; only the finished tag does.
    QCOMPARE(changed.size(), 1);
    QVERIFY(widget.comboBox->currentText().isEmpty());
    QCOMPARE(widget.labels.size(), 1);
    QCOMPARE(widget.labels.constFirst()->text(), tag);
    // The new tag is offered from now on, and the input stays last in the row.
    QVERIFY(widget.comboBox->findText(tag) >= 0);
    QCOMPARE(widget.flowLayout->itemAt(widget.flowLayout->count() - 1)->widget(), widget.comboContainer);
    // A separator on an empty box adds nothing.
    QTest::keyClick(widget.comboBox, Qt::Key_Comma);
    QCOMPARE(changed.size(), 1);
}

void TestZvTagsWidget::filterAcceptsOnlyKnownTags()
{
    ZvTagsWidget filter(false, false, true, false);
    QVERIFY(filter.isEmpty());
    filter.setAvailableTags({ "beta", "Alpha", "beta" });
    // The repeated "beta" is offered once, and the list is sorted, with "Alpha" first.
    QCOMPARE(filter.comboBox->count(), 2);
    QCOMPARE(filter.comboBox->itemText(0), QStringLiteral("Alpha"));
    // Filling the list must not select an entry, or the field would start with a tag nobody chose.
    QCOMPARE(filter.comboBox->currentIndex(), -1);
    // isEmpty() looks at the tags on offer: none is picked yet, but there is something to choose
    // from.
    QVERIFY(!filter.isEmpty());

    // In a filter a comma does not take a tag, even one on offer, until it has been picked once;
    // Return does.
    type(filter, "beta", Qt::Key_Comma);
    QVERIFY(filter.tags.isEmpty());
    type(filter, "unknown", Qt::Key_Comma);
    QVERIFY(filter.tags.isEmpty());
    type(filter, "beta", Qt::Key_Return);
    QCOMPARE(filter.tags, QStringList{ "beta" });
    QVERIFY(filter.comboBox->currentText().isEmpty());
    // Once picked, the tag is known to the comma too.
    filter.setTags({});
    type(filter, "beta", Qt::Key_Comma);
    QCOMPARE(filter.tags, QStringList{ "beta" });
    QCOMPARE(filter.comboBox->newOrAvailableTag(), QString());
    // The lookup ignores case and gives back the spelling from the list, so no second variant of a
    // tag comes up.
    filter.comboBox->setEditText(QStringLiteral("ALPHA"));
    QCOMPARE(filter.comboBox->newOrAvailableTag(), QStringLiteral("Alpha"));
}

void TestZvTagsWidget::focusLoss_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QStringList>("tags");
    // Leaving the box finishes the tag as a separator would, with the ! dropped: "ha!lf" gives
    // "half".
    QTest::newRow("to another widget") << int(Qt::TabFocusReason) << QStringList{ "half" };
    // Opening the box's own list also takes the focus away, but the user is still choosing, so the
    // half-typed word must not become a tag.
    QTest::newRow("to the box's own list") << int(Qt::PopupFocusReason) << QStringList();
}

void TestZvTagsWidget::focusLoss()
{
    QFETCH(int, reason);
    QFETCH(QStringList, tags);
    ZvTagsWidget widget(true, false, true, false);
    QTest::keyClicks(widget.comboBox, QStringLiteral("ha!lf"));
    sendFocus(widget.comboBox, QEvent::FocusOut, Qt::FocusReason(reason));
    QCOMPARE(widget.tags, tags);
    // The text is cleared exactly when a tag was made from it, so one comparison covers both rows.
    QCOMPARE(widget.comboBox->currentText().isEmpty(), !tags.isEmpty());
}

void TestZvTagsWidget::setAndGetTags()
{
    ZvTagsWidget widget(true, false, true, false);
    QSignalSpy changed(&widget, &ZvTagsWidget::tagsChanged);
    QCOMPARE(widget.getTags(), QString());
    widget.setTags({ "a", "b" });
    // There is one signal for each tag added, not one for the call.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(widget.getTags(), QStringLiteral("a|b"));
    const QList<ZvTagLabel *> before = widget.labels;
    widget.setTags({ "a", "b" });
    QCOMPARE(changed.size(), 2);
    // The same pointers mean that an unchanged list leaves the labels alone instead of building
    // new ones.
    QCOMPARE(widget.labels, before);
    widget.setTags({ "c", "", "c", "d" });
    // "c" and "d" add two signals to the earlier two. The empty entry and the second "c" are
    // skipped, and taking away "a" and "b" signals nothing.
    QCOMPARE(changed.size(), 4);
    QCOMPARE(widget.getTags(), QStringLiteral("c|d"));
    widget.setTags({});
    QCOMPARE(changed.size(), 4);
    QVERIFY(widget.labels.isEmpty());
    QCOMPARE(widget.getTags(), QString());
    // Only the container of the input box is left in the row.
    QCOMPARE(widget.flowLayout->count(), 1);
}

void TestZvTagsWidget::rename()
{
    // The second flag turns on the context menu of the labels, which the other tests leave off.
    ZvTagsWidget widget(true, true, true, false);
    widget.setTags({ "old", "other" });
    QSignalSpy renamed(&widget, &ZvTagsWidget::tagRenamed);
    QString answer = QStringLiteral("new tag!");
    QStringList boxes;
    // Captures by reference, so a later change of answer decides what the next prompt returns. The
    // prompt and the warning both arrive here and are told apart by their type.
    DialogAnswerer dialogs([&](QDialog *dialog) {
        if (auto *prompt = qobject_cast<QInputDialog *>(dialog)) {
            boxes << prompt->windowTitle() + QLatin1Char('|') + prompt->labelText() + QLatin1Char('|') +
                         prompt->textValue();
            prompt->setTextValue(answer);
            return int(QDialog::Accepted);
        }
        boxes << qobject_cast<QMessageBox *>(dialog)->text();
        return int(QMessageBox::Ok);
    });
    {
        MenuAnswerer menu(QStringLiteral("Rename"));
        sendContextMenu(widget.labels.at(0));
        QCOMPARE(menu.entries, QStringList({ "Rename", "Remove from Project" }));
    }
    QCOMPARE(boxes, QStringList{ "Rename Tag|Tag Name:|old" });
    // The typed "new tag!" is cleaned like any other input, so the space and the ! are gone.
    QCOMPARE(widget.tags, QStringList({ "newtag", "other" }));
    QCOMPARE(widget.labels.at(0)->text(), QStringLiteral("newtag"));
    QCOMPARE(renamed.size(), 1);
    QCOMPARE(renamed.at(0), QVariantList({ "old", "newtag" }));

    // Without the space this is "other", which the second label already has. The clash is found
    // only after cleaning, and the warning shows the cleaned name.
    answer = QStringLiteral("oth er");
    {
        MenuAnswerer menu(QStringLiteral("Rename"));
        sendContextMenu(widget.labels.at(0));
    }
    QCOMPARE(boxes.last(), QStringLiteral("The tag name 'other' is already used!"));
    QCOMPARE(widget.tags, QStringList({ "newtag", "other" }));
    QCOMPARE(widget.labels.size(), 2);
    // The refused rename emits nothing, so a listener never hears of a name that was not taken.
    QCOMPARE(renamed.size(), 1);

    QSignalSpy removedFromProject(&widget, &ZvTagsWidget::tagRemovedFromProject);
    {
        MenuAnswerer menu(QStringLiteral("Remove from Project"));
        sendContextMenu(widget.labels.at(1));
    }
    QCOMPARE(removedFromProject.size(), 1);
    QCOMPARE(removedFromProject.at(0).at(0).toString(), QStringLiteral("other"));
    QCOMPARE(widget.tags.size(), 2); // the owner removes it
}

void TestZvTagsWidget::removeIconAndReadOnly()
{
    ZvTagsWidget widget(true, false, true, false);
    widget.setTags({ "one", "two" });
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy changed(&widget, &ZvTagsWidget::tagsChanged);
    ZvTagLabel *first = widget.labels.at(0);
    // Taken while the label can still be removed: in read-only mode removeX is 10000, and a point
    // based on that would lie outside the label. The clicks below then hit the spot where the icon
    // was.
    const QPoint icon = removeIconPoint(first);

    widget.setReadOnly(true);
    QVERIFY(!widget.comboBox->isVisible());
    QCOMPARE(first->removeX, 10000);
    const QImage readOnlyLook = first->grab().toImage();
    sendMouse(first, QEvent::MouseButtonPress, Qt::LeftButton, icon);
    sendMouse(first, QEvent::MouseButtonRelease, Qt::LeftButton, icon);
    QCOMPARE(widget.tags.size(), 2);

    widget.setReadOnly(false);
    QVERIFY(widget.comboBox->isVisible());
    // The grabbed image counts real pixels, so it is divided by the ratio to compare with the
    // width. The label must have grown by the room for its icon.
    QVERIFY(first->width() > readOnlyLook.width() / readOnlyLook.devicePixelRatio());
    // A right button release does not remove; a left one over the icon does.
    sendMouse(first, QEvent::MouseButtonRelease, Qt::RightButton, removeIconPoint(first));
    QCOMPARE(widget.tags.size(), 2);
    sendMouse(first, QEvent::MouseButtonPress, Qt::LeftButton, removeIconPoint(first));
    sendMouse(first, QEvent::MouseButtonRelease, Qt::LeftButton, removeIconPoint(first));
    QCOMPARE(widget.tags, QStringList{ "two" });
    QCOMPARE(changed.size(), 1);
    QCOMPARE(widget.labels.size(), 1);
    // The entry stays offered.
    QVERIFY(widget.comboBox->findText(QStringLiteral("one")) >= 0);
}

void TestZvTagsWidget::labelWidths_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("readOnly");
    // The numbers are cast to ZvTagLabel::TagType in the test; four kinds in two modes give eight
    // rows.
    for (int kind : { 0, 1, 2, 3 }) {
        for (bool readOnly : { false, true })
            QTest::addRow("kind %d%s", kind, readOnly ? " read-only" : "") << kind << readOnly;
    }
}

// Repeats the size calculation from the metrics of the font in use, so the test does not depend on
// fixed text widths. For a plain tag with height 24 and a text 50 wide, pad is 6, the width 2 * 6
// + 14 + 50 = 76 and removeX 50 + 6 + 3 = 59.
void TestZvTagsWidget::labelWidths()
{
    QFETCH(int, kind);
    QFETCH(bool, readOnly);
    const auto type = ZvTagLabel::TagType(kind);
    ZvTagLabel label(QStringLiteral("Sample"), type, false, false, false, readOnly, nullptr);
    label.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // The size was worked out for the earlier font, so it has to be calculated again after the
    // change.
    label.calculateTagSize();
    const QFontMetrics metrics(label.font());
    // Labels are as high as a combo box, so that they line up with the input in the same row.
    const int height = QComboBox().sizeHint().height();
    const int pad = height / 4;
    // The room for the remove icon, which a read-only label leaves out.
    const int remove = readOnly ? 0 : 14;
    const int text = metrics.horizontalAdvance(QStringLiteral("Sample"));
    int width = 2 * pad + remove + text;
    int removeX = text + pad + 3;
    // This kind has 12 more pixels in front, and its caption with a gap of 7.
    if (type == ZvTagLabel::TextTag) {
        const int caption = metrics.horizontalAdvance(QStringLiteral("Text"));
        width = 12 + 2 * pad + remove + text + caption + 7;
        removeX = 12 + text + pad + caption + 10;
    } else if (type == ZvTagLabel::DistanceTag) {
        const int caption = metrics.horizontalAdvance(QStringLiteral("Distance"));
        // The number is shown with "<" before it and the unit after it, so both add to the width.
        const int distance =
            text + metrics.horizontalAdvance(QStringLiteral("<")) + metrics.horizontalAdvance(label.unit);
        width = 2 * pad + remove + distance + caption + 7;
        removeX = pad + caption + distance + 10;
    }
    QCOMPARE(label.width(), width + 1);
    QCOMPARE(label.height(), height);
    // 10000 lies far outside any label, so no click can hit the icon in read-only mode.
    QCOMPARE(label.removeX, readOnly ? 10000 : removeX);
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

void TestZvTagsWidget::dragCarriesTag()
{
    ZvTagsWidget widget(true, false, true, false);
    widget.setTags({ QStringLiteral("caf\u00e9") });
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy dragging(&widget, &ZvTagsWidget::dragInProgress);
    QList<int> seenDuring;
    // Notes how many signals had come when the drag ran. The expected 1 proves that the start is
    // announced before the drag blocks.
    DragAnswerer drags([&] { seenDuring << int(dragging.size()); });
    ZvTagLabel *label = widget.labels.constFirst();
    sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(4, 4));
    // One pixel beyond the system's drag distance. A move event has no button of its own, so the
    // held left button is passed separately.
    sendMouse(label, QEvent::MouseMove, Qt::NoButton, QPoint(4 + QApplication::startDragDistance() + 1, 4),
              Qt::LeftButton);
    // The é arrives as one Latin-1 byte; UTF-8 data would show up here as two characters.
    QCOMPARE(drags.carried, QStringList{ QStringLiteral("kalvero/tag=caf\u00e9") });
    QCOMPARE(drags.pixmapSize, label->size() * label->devicePixelRatio());
    QCOMPARE(seenDuring, QList<int>{ 1 });
    QCOMPARE(dragging.size(), 2);
    QCOMPARE(dragging.at(0).at(0).toBool(), true);
    // The end is announced after the drag returns, so listeners always get true and then false.
    QCOMPARE(dragging.at(1).at(0).toBool(), false);
    // A move shorter than the drag distance starts nothing.
    sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(4, 4));
    sendMouse(label, QEvent::MouseMove, Qt::NoButton, QPoint(5, 4), Qt::LeftButton);
    // Still the one entry from the first drag.
    QCOMPARE(drags.carried.size(), 1);
}

void TestZvTagsWidget::symbolDialog()
{
    ZvTagLabel label(QStringLiteral("tag"), ZvTagLabel::PlainTag, true, false, false, false, nullptr);
    QSignalSpy assigned(&label, &ZvTagLabel::tagSymbolAssigned);
    // The character lies above U+FFFF and takes two QChars, so it also tests that the field and
    // its validator accept a pair.
    const QString squared = QString::fromUcs4(U"\U0001F150");
    int buttons = 0;
    QString family;
    // Starts as Invalid, so the test fails if the handler never gets as far as the validator.
    QValidator::State validity = QValidator::Invalid;
    DialogAnswerer answer([&](QDialog *dialog) {
        if (dialog->windowTitle() != QStringLiteral("Tag Symbol"))
            return int(QDialog::Rejected);
        QPushButton *pick = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            // The size tells the symbol buttons from the dialog's other buttons. The minimum size
            // is checked too, since a button may not have been laid out yet.
            if (button->size() != QSize(28, 28) && button->minimumSize() != QSize(28, 28))
                continue;
            ++buttons;
            family = button->font().family(); // asked for; the machine may stand another face in
            if (button->text() == squared)
                pick = button;
        }
        if (!pick)
            return int(QDialog::Rejected);
        pick->click();
        // The field has to be read while the dialog is open, as symbolEdit is null afterwards.
        // validate() takes references that can be changed, hence the local copies.
        QString text = label.symbolEdit->text();
        int pos = 0;
        validity = label.symbolEdit->validator()->validate(text, pos);
        return int(QDialog::Accepted);
    });
    label.showSymbolsDialog();
    QCOMPARE(buttons, 56);
    QCOMPARE(family, QStringLiteral("Symbola"));
    QCOMPARE(validity, QValidator::Acceptable);
    QCOMPARE(assigned.size(), 1);
    // The colour comes along although the test sets none, so white is what an untouched dialog
    // reports.
    QCOMPARE(assigned.at(0), QVariantList({ "tag", squared, "#ffffff" }));
    QVERIFY(!label.symbolEdit);
}

void TestZvTagsWidget::autoTagsMuteAndUnmute()
{
    ZvAutoTagsWidget widget;
    widget.setTags({ "sky", "", "sky", "tree" });
    QCOMPARE(widget.tags, QStringList({ "sky", "tree" }));
    ZvTagLabel *label = widget.labels.constFirst();
    QCOMPARE(label->tagType, ZvTagLabel::AutoTag);
    QVERIFY(label->readOnly);
    QVERIFY(!label->draggable);
    // Makes the name differ from the shown text "sky", so the signals below prove that they carry
    // the name.
    label->name = QStringLiteral("auto:sky");
    QSignalSpy muted(&widget, &ZvAutoTagsWidget::tagMuted);
    emit label->tagRemoved(label->identity());
    QCOMPARE(muted.size(), 1);
    QCOMPARE(muted.at(0), QVariantList({ "auto:sky", true }));
    QAction unmute;
    unmute.setData(QStringLiteral("auto:sky"));
    // The slot takes the tag from the data of the action that called it, so it has to be reached
    // through a connection.
    connect(&unmute, &QAction::triggered, label, &ZvTagLabel::tagUnmuteSelected);
    unmute.trigger();
    QCOMPARE(muted.size(), 2);
    // The flag is true for muting and false for taking it back.
    QCOMPARE(muted.at(1), QVariantList({ "auto:sky", false }));
    // Called directly, without an action, it does nothing.
    label->tagUnmuteSelected();
    QCOMPARE(muted.size(), 2);
    QSignalSpy colored(&widget, &ZvAutoTagsWidget::tagColorAssigned);
    label->tagColorSelected(QStringLiteral("orange"));
    QCOMPARE(colored.at(0), QVariantList({ "auto:sky", "orange" }));
}

void TestZvTagsWidget::distanceSpinBox()
{
    // The box reads the unit when it is made, so the setting has to be in place first.
    QSettings().setValue(QStringLiteral("general/units"), 0);
    ZvFilterDistanceSpinBox box;
    QCOMPARE(box.suffix(), QStringLiteral("km"));
    QCOMPARE(box.decimals(), 3);
    QCOMPARE(box.maximum(), 999999.0);
    // The start value is shown as a word, meaning that no distance limits the filter.
    QCOMPARE(box.text(), QStringLiteral("unlimited"));
    QSettings().setValue(QStringLiteral("general/units"), 1);
    // The box that already exists picks up the new setting through this call; the label below is
    // made afterwards and reads it itself.
    box.changeUnits();
    QCOMPARE(box.suffix(), QStringLiteral("mi"));
    ZvTagLabel label(QStringLiteral("5"), ZvTagLabel::DistanceTag, false, false, false, false, nullptr);
    QCOMPARE(label.unit, QStringLiteral("mi"));
    // This class has no init() that clears the settings, so the miles would stay for the tests
    // that follow.
    QSettings().remove(QStringLiteral("general/units"));

    QSignalSpy selected(&box, &ZvFilterDistanceSpinBox::distanceSelected);
    sendFocus(&box, QEvent::FocusOut);
    // Leaving the box without having set a distance must not start a filter.
    QCOMPARE(selected.size(), 0);
    box.setValue(12.5);
    sendFocus(&box, QEvent::FocusOut);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toDouble(), 12.5);
}

void TestZvTagsWidget::formBinding()
{
    ZvDialog dialog(nullptr);
    auto *grid = new QGridLayout(&dialog);
    TagsHolder holder;
    // The last argument is the name of the property in holder. The dialog copies in both
    // directions only when asked, through the two update calls.
    ZvTagsWidget *tags = dialog.addTagsWidget(grid, QStringLiteral("Tags:"), &holder, "tags");
    QVERIFY(tags->allowNewTags);
    QVERIFY(!tags->labelContextMenu);
    QVERIFY(tags->draggableLabels);
    QVERIFY(!tags->parentWidget() || tags->parentWidget() == &dialog);
    dialog.updateDataToUI();
    // An empty string means no tags, not one tag without a name.
    QVERIFY(tags->labels.isEmpty());
    holder.tags = QStringLiteral("a|b");
    dialog.updateDataToUI();
    QCOMPARE(tags->tags, QStringList({ "a", "b" }));
    // Emptied first, so the next check can only pass if the widget's tags were really written
    // back.
    holder.tags.clear();
    dialog.updateUIToData();
    QCOMPARE(holder.tags, QStringLiteral("a|b"));
    // A tag typed by hand has to reach the holder in the same way as those that were loaded, at
    // the end of the list.
    type(*tags, "c", Qt::Key_Comma);
    dialog.updateUIToData();
    QCOMPARE(holder.tags, QStringLiteral("a|b|c"));
}

QTEST_MAIN(TestZvTagsWidget)
#include "tst_zvtagswidget.moc"
