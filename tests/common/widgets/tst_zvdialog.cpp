/*
 * Checks a dialog base class in three areas: keeping its geometry under a settings name, copying
 * values between form fields and object properties, and building rows of captioned fields in a
 * grid. registerUpdateWidget() makes a binding; updateDataToUI() then loads widgets from the
 * properties and updateUIToData() writes them back. Data is the bound object, and makeField(),
 * shownValue() and editField() hide the differences between widget classes so that one table can
 * cover them. The geometry tests depend on stored settings and on the held modifier keys, so
 * init() resets both before each test.
 */
#include "support/widgetstesting.h"
#include "system/zvheldmodifiers.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdialog.h"
#include "widgets/zvfilelineedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

namespace {

// A data object with one property per kind of field; it counts the writes.
class Data : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(int number READ number WRITE setNumber)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QDate date MEMBER date)
    Q_PROPERTY(QColor colour MEMBER colour)
    Q_PROPERTY(QVariant value MEMBER value)
    Q_PROPERTY(int resettable MEMBER resettable RESET resetResettable)
public:
    bool flag = false;
    // Can be set directly to change the number without counting a write, as
    // changeSignalDuringAPassIsIgnored() does.
    int numberValue = 0;
    double amount = 0;
    QString text;
    QDate date;
    QColor colour;
    // Takes a value of whatever type a test assigns, so a field can be loaded from text, a number
    // or a colour.
    QVariant value;
    int resettable = 0;
    // Counts calls of setNumber(), also when the value stays the same. The MEMBER properties
    // change without touching it.
    int writes = 0;
    int number() const { return numberValue; }
    void setNumber(int n)
    {
        numberValue = n;
        ++writes;
    }
    // The odd value tells a reset from an ordinary write of a default, which would leave 0.
    void resetResettable() { resettable = -77; }
};

// Three radio buttons with ids 0 to 2, none checked, so checkedId() starts at -1. The parent owns
// both the group and the buttons.
QButtonGroup *makeGroup(QWidget *parent)
{
    auto *group = new QButtonGroup(parent);
    for (int id = 0; id < 3; ++id)
        group->addButton(new QRadioButton(QString::number(id), parent), id);
    return group;
}

// Makes the field of one kind, bound to its property.
QObject *makeField(ZvDialog &dialog, const QString &kind)
{
    // Stays null for an unknown kind, which bindingBothWays() reports as a failure. The type is
    // QObject because a QButtonGroup is not a widget.
    QObject *field = nullptr;
    if (kind == QLatin1String("check box"))
        field = new QCheckBox(&dialog);
    else if (kind == QLatin1String("spin box"))
        field = new QSpinBox(&dialog);
    else if (kind == QLatin1String("double spin box"))
        field = new QDoubleSpinBox(&dialog);
    else if (kind.startsWith(QLatin1String("combo box"))) {
        auto *combo = new QComboBox(&dialog);
        // "not editable" contains "editable" too, so the second test is needed: "combo box,
        // editable" gives true, "combo box, not editable" gives false.
        combo->setEditable(kind.contains(QLatin1String("editable")) && !kind.contains(QLatin1String("not")));
        // Text and item data differ, so a test can tell which of the two a binding uses.
        combo->addItem(QStringLiteral("Alpha"), QStringLiteral("a"));
        combo->addItem(QStringLiteral("Beta"), QStringLiteral("b"));
        combo->addItem(QStringLiteral("Gamma"), QStringLiteral("c"));
        field = combo;
    } else if (kind.startsWith(QLatin1String("file line edit"))) {
        auto *edit = new ZvFileLineEdit;
        edit->setParent(&dialog);
        field = edit;
    } else if (kind == QLatin1String("line edit"))
        field = new QLineEdit(&dialog);
    else if (kind == QLatin1String("date edit"))
        field = new QDateEdit(&dialog);
    else if (kind.startsWith(QLatin1String("colour button"))) {
        auto *button = new ZvColorButton;
        button->setParent(&dialog);
        field = button;
    } else if (kind == QLatin1String("anchor"))
        field = new ZvAnchorWidget(&dialog);
    else if (kind == QLatin1String("button group"))
        field = makeGroup(&dialog);
    return field;
}

// What a field shows, in the property's terms.
QVariant shownValue(QObject *field)
{
    if (auto *box = qobject_cast<QCheckBox *>(field))
        return box->isChecked();
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        return spin->value();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(field))
        return spin->value();
    // Index and text are joined because an editable combo box can show text that is not the
    // current item's: "0:beta" is typed text over item 0.
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return QStringLiteral("%1:%2").arg(combo->currentIndex()).arg(combo->currentText());
    // A ZvFileLineEdit is a QLineEdit and is read here too, giving the text as displayed, with
    // native separators.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    if (auto *date = qobject_cast<QDateEdit *>(field))
        return date->date();
    if (auto *button = qobject_cast<ZvColorButton *>(field))
        return button->color();
    if (auto *anchor = qobject_cast<ZvAnchorWidget *>(field))
        return anchor->currentId();
    if (auto *group = qobject_cast<QButtonGroup *>(field))
        return group->checkedId();
    // Reached for a null field or a class not handled above; the invalid variant then fails the
    // comparison.
    return QVariant();
}

// A user's edit of the field.
void editField(QObject *field, const QVariant &to)
{
    // The value's type depends on the field. For a button group it must be an existing id, since
    // QButtonGroup::button() returns null for an unknown one.
    if (auto *box = qobject_cast<QCheckBox *>(field))
        box->setChecked(to.toBool());
    else if (auto *spin = qobject_cast<QSpinBox *>(field))
        spin->setValue(to.toInt());
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(field))
        spin->setValue(to.toDouble());
    else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        // An editable combo box takes text and a fixed one takes an index, so the table passes
        // "Delta" to the first and 2 to the second.
        if (combo->isEditable())
            combo->setEditText(to.toString());
        else
            combo->setCurrentIndex(to.toInt());
    } else if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(to.toString());
    else if (auto *date = qobject_cast<QDateEdit *>(field))
        date->setDate(to.toDate());
    else if (auto *button = qobject_cast<ZvColorButton *>(field))
        button->setColor(to.value<QColor>(), false);
    else if (auto *anchor = qobject_cast<ZvAnchorWidget *>(field))
        anchor->setCurrentId(to.toInt());
    else if (auto *group = qobject_cast<QButtonGroup *>(field))
        group->button(to.toInt())->setChecked(true);
}

} // namespace

class TestZvDialog : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

    // Where a dialog that restores nothing opens.
    QRect defaultGeometry()
    {
        // Measured from a real dialog, so the tests need not know the default placement. Callers
        // build their rectangle from pos() and size() as well, because pos() counts the window
        // frame and geometry() does not.
        ZvDialog dialog(nullptr);
        dialog.loadSettings(QStringLiteral("nothingstored"));
        dialog.show();
        return QRect(dialog.pos(), dialog.size());
    }

private slots:
    void initTestCase()
    {
        m_settings = new TestSettingsScope;
        // The expected rectangles in olderGeometryNames_data() are worked out for this screen
        // size. A failure in initTestCase() keeps the test functions from running.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    }
    void cleanupTestCase() { delete m_settings; }
    void init()
    {
        QSettings().clear();
        // Shift left held by one test would stop the next one from restoring its geometry.
        zvSetHeldModifiersForTesting(Qt::NoModifier);
    }

    void geometryStoredAtCloseAndFinish()
    {
        ZvDialog dialog(nullptr);
        dialog.loadSettings(QStringLiteral("webserver"));
        dialog.show();
        // Set after show(), because the first show may restore a stored geometry over it.
        dialog.setGeometry(300, 200, 640, 480);
        dialog.close();
        const QByteArray stored = QSettings().value(QStringLiteral("webserver/geometry")).toByteArray();
        QVERIFY(!stored.isEmpty());

        // With the settings emptied, the value found after accept() can only have been written on
        // that path. The geometry has not changed, so the bytes must match.
        QSettings().clear();
        dialog.show();
        dialog.accept();
        QCOMPARE(QSettings().value(QStringLiteral("webserver/geometry")).toByteArray(), stored);

        // Without loadSettings() the dialog has no name to store under, so closing it must add no
        // key.
        ZvDialog unnamed(nullptr);
        unnamed.show();
        unnamed.close();
        QVERIFY(QSettings().allKeys() == QStringList{ QStringLiteral("webserver/geometry") });

        ZvDialog again(nullptr);
        again.loadSettings(QStringLiteral("webserver"));
        again.show();
        QCOMPARE(again.geometry(), QRect(300, 200, 640, 480));
    }

    void shiftAtFirstShowSkipsRestore()
    {
        {
            ZvDialog dialog(nullptr);
            dialog.loadSettings(QStringLiteral("webserver"));
            dialog.show();
            dialog.setGeometry(300, 200, 640, 480);
            dialog.close();
        }
        const QByteArray old = QSettings().value(QStringLiteral("webserver/geometry")).toByteArray();
        // Taken before Shift is set, so the reference dialog opens in the ordinary way.
        const QRect plain = defaultGeometry();
        zvSetHeldModifiersForTesting(Qt::ShiftModifier);
        ZvDialog dialog(nullptr);
        dialog.loadSettings(QStringLiteral("webserver"));
        dialog.show();
        // Released before the second show below, so Shift cannot be what holds back another
        // restore.
        zvSetHeldModifiersForTesting(Qt::NoModifier);
        QCOMPARE(QRect(dialog.pos(), dialog.size()), plain);
        dialog.hide();
        dialog.show(); // the restore is not tried again
        QCOMPARE(QRect(dialog.pos(), dialog.size()), plain);
        dialog.close();
        const QByteArray replaced = QSettings().value(QStringLiteral("webserver/geometry")).toByteArray();
        // Skipping the restore does not stop saving: closing replaces the old entry with the
        // geometry the dialog has now.
        QVERIFY(replaced != old);
    }

    void restoresOnlyAtFirstShow()
    {
        {
            ZvDialog dialog(nullptr);
            dialog.loadSettings(QStringLiteral("webserver"));
            dialog.show();
            dialog.setGeometry(300, 200, 640, 480);
            dialog.close();
        }
        ZvDialog dialog(nullptr);
        dialog.loadSettings(QStringLiteral("webserver"));
        dialog.show();
        QCOMPARE(dialog.pos(), QPoint(300, 200));
        dialog.hide();
        // Moved while hidden. A second restore would put the dialog back at 300, 200.
        dialog.move(50, 60);
        dialog.show();
        QCOMPARE(dialog.pos(), QPoint(50, 60));
    }

    void olderGeometryNames_data()
    {
        QTest::addColumn<QVariant>("pos");
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QRect>("expected"); // null: nothing restored
        // 1700 + 800 passes the right edge at 1920, so x becomes 1920 - 800 = 1120. 900 + 600
        // passes the bottom at 1080, so y becomes 1080 - 600 = 480.
        QTest::newRow("moved onto the screen")
            << QVariant(QPoint(1700, 900)) << QVariant(QSize(800, 600)) << QRect(1120, 480, 800, 600);
        // With no stored size the dialog comes out at 500 by 300.
        QTest::newRow("position alone") << QVariant(QPoint(100, 100)) << QVariant() << QRect(100, 100, 500, 300);
        // The size is cut to the screen, from 3000 by 2000 to 1920 by 1080.
        QTest::newRow("larger than the screen")
            << QVariant(QPoint(0, 0)) << QVariant(QSize(3000, 2000)) << QRect(0, 0, 1920, 1080);
        // A size without a position is ignored, and the dialog opens where one without stored
        // geometry would.
        QTest::newRow("size alone") << QVariant() << QVariant(QSize(800, 600)) << QRect();
    }
    void olderGeometryNames()
    {
        QFETCH(QVariant, pos);
        QFETCH(QVariant, size);
        QFETCH(QRect, expected);
        const QRect plain = defaultGeometry();
        QSettings settings;
        // An invalid variant in the table means that the key is not written at all.
        if (pos.isValid())
            settings.setValue(QStringLiteral("skinwidgets/pos"), pos);
        if (size.isValid())
            settings.setValue(QStringLiteral("skinwidgets/size"), size);
        ZvDialog dialog(nullptr);
        dialog.loadSettings(QStringLiteral("skinwidgets"));
        dialog.show();
        QCOMPARE(QRect(dialog.pos(), dialog.size()), expected.isNull() ? plain : expected);
    }

    void bindingBothWays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("property");
        // stored is put into the property and shown is what shownValue() must report after
        // loading. edit is handed to editField(), and written is what the property must hold after
        // the write-back.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QVariant>("edit");
        QTest::addColumn<QVariant>("written");
        QTest::newRow("check box") << "check box" << QByteArray("flag") << QVariant(true) << QVariant(true)
                                   << QVariant(false) << QVariant(false);
        QTest::newRow("spin box") << "spin box" << QByteArray("number") << QVariant(42) << QVariant(42) << QVariant(7)
                                  << QVariant(7);
        QTest::newRow("double spin box") << "double spin box" << QByteArray("amount") << QVariant(2.5) << QVariant(2.5)
                                         << QVariant(1.25) << QVariant(1.25);
        // An editable combo box is bound by its text. "Beta" is item 1, hence "1:Beta"; "Delta" is
        // no item and is written as typed.
        QTest::newRow("combo box, editable") << "combo box, editable" << QByteArray("text") << QVariant("Beta")
                                             << QVariant("1:Beta") << QVariant("Delta") << QVariant("Delta");
        // Matching is case-sensitive, so "beta" finds no item: the index stays at 0 while the edit
        // text shows the stored value.
        QTest::newRow("combo box, editable, no item") << "combo box, editable" << QByteArray("text") << QVariant("beta")
                                                      << QVariant("0:beta") << QVariant("Omega") << QVariant("Omega");
        // A combo box that is not editable is bound by item data: "b" selects item 1, and choosing
        // item 2 writes "c".
        QTest::newRow("combo box, not editable") << "combo box, not editable" << QByteArray("text") << QVariant("b")
                                                 << QVariant("1:Beta") << QVariant(2) << QVariant("c");
        // The field shows native separators while the property keeps forward slashes. On Windows,
        // img/a b.png is displayed with a backslash; elsewhere both forms are the same.
        QTest::newRow("file line edit") << "file line edit" << QByteArray("text") << QVariant("img/a b.png")
                                        << QVariant(QDir::toNativeSeparators(QStringLiteral("img/a b.png")))
                                        << QVariant(QDir::toNativeSeparators(QStringLiteral("../x/y.png")))
                                        << QVariant("../x/y.png");
        // A web address is exempt from the separator conversion and keeps its slashes both ways.
        QTest::newRow("file line edit, address")
            << "file line edit" << QByteArray("text") << QVariant("https://example.org/a/b?x=1")
            << QVariant("https://example.org/a/b?x=1") << QVariant("http://example.org/c")
            << QVariant("http://example.org/c");
        QTest::newRow("line edit") << "line edit" << QByteArray("text") << QVariant("hello") << QVariant("hello")
                                   << QVariant("bye") << QVariant("bye");
        QTest::newRow("date edit") << "date edit" << QByteArray("date") << QVariant(QDate(2024, 2, 29))
                                   << QVariant(QDate(2024, 2, 29)) << QVariant(QDate(2020, 1, 1))
                                   << QVariant(QDate(2020, 1, 1));
        // The alpha value 40 has to survive loading.
        QTest::newRow("colour button") << "colour button" << QByteArray("colour") << QVariant(QColor(10, 20, 30, 40))
                                       << QVariant(QColor(10, 20, 30, 40)) << QVariant(QColor(Qt::red))
                                       << QVariant(QColor(Qt::red));
        // Text is accepted when loading, but the write-back stores a QColor, so the property's
        // type changes from string to colour.
        QTest::newRow("colour button, from text")
            << "colour button" << QByteArray("value") << QVariant("#00ff00") << QVariant(QColor(Qt::green))
            << QVariant(QColor(Qt::blue)) << QVariant(QColor(Qt::blue));
        // A value that is no colour loads as an invalid QColor, and a later edit is still written.
        QTest::newRow("colour button, no colour")
            << "colour button" << QByteArray("value") << QVariant(17) << QVariant(QColor())
            << QVariant(QColor(Qt::blue)) << QVariant(QColor(Qt::blue));
        QTest::newRow("anchor") << "anchor" << QByteArray("number") << QVariant(4) << QVariant(4) << QVariant(8)
                                << QVariant(8);
        QTest::newRow("button group") << "button group" << QByteArray("number") << QVariant(2) << QVariant(2)
                                      << QVariant(1) << QVariant(1);
        // The group has ids 0 to 2, so 9 leaves no button checked and checkedId() gives -1.
        QTest::newRow("button group, no such id")
            << "button group" << QByteArray("number") << QVariant(9) << QVariant(-1) << QVariant(0) << QVariant(0);
    }
    void bindingBothWays()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, edit);
        QFETCH(QVariant, written);
        ZvDialog dialog(nullptr);
        Data data;
        QObject *field = makeField(dialog, kind);
        QVERIFY(field);
        // Registered before the property gets its value: loading happens in updateDataToUI().
        dialog.registerUpdateWidget(field, &data, property);
        // setProperty() returns false for a name the class does not declare, so a misspelt
        // property in the table fails here.
        QVERIFY(data.setProperty(property.constData(), stored));
        dialog.updateDataToUI();
        // QCOMPARE on doubles allows for rounding, which a comparison of two variants does not
        // promise.
        if (shown.userType() == QMetaType::Double)
            QCOMPARE(shownValue(field).toDouble(), shown.toDouble());
        else
            QCOMPARE(shownValue(field), shown);
        editField(field, edit);
        dialog.updateUIToData();
        QCOMPARE(data.property(property.constData()), written);
    }

    void missingPropertyLeavesTheObjectAlone()
    {
        ZvDialog dialog(nullptr);
        Data data;
        data.flag = true;
        auto *box = new QCheckBox(&dialog);
        box->setChecked(true);
        auto *spin = new QSpinBox(&dialog);
        spin->setValue(5);
        dialog.registerUpdateWidget(box, &data, "noSuchFlag");
        dialog.registerUpdateWidget(spin, &data, "noSuchNumber");
        // Expected messages must be announced before the call that prints them. A message that
        // never comes fails the test, so both warnings are required.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchFlag")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchNumber")));
        dialog.updateDataToUI();
        // A missing property loads as an empty value: the box loses its check and the spin box
        // goes from 5 to 0.
        QVERIFY(!box->isChecked());
        QCOMPARE(spin->value(), 0);
        box->setChecked(true);
        dialog.updateUIToData();
        // QObject::setProperty() with an unknown name would create a dynamic property, so an empty
        // list shows that nothing was written.
        QVERIFY(data.dynamicPropertyNames().isEmpty());
        QCOMPARE(data.flag, true);
        QCOMPARE(data.writes, 0);
    }

    void comboBoxEdges()
    {
        ZvDialog dialog(nullptr);
        Data data;
        auto *combo = qobject_cast<QComboBox *>(makeField(dialog, QStringLiteral("combo box, not editable")));
        dialog.registerUpdateWidget(combo, &data, "value");
        // Item 2 is neither the first item nor "none", so a fallback to either would show.
        combo->setCurrentIndex(2);
        data.value = QStringLiteral("zzz");
        dialog.updateDataToUI();
        QCOMPARE(combo->currentIndex(), 2); // unmatched: the selection stays
        data.value = QStringLiteral("B");
        dialog.updateDataToUI();
        QCOMPARE(combo->currentIndex(), 2); // exact, case-sensitive
        // With no current item the property receives an empty string, not the last selection.
        combo->setCurrentIndex(-1);
        dialog.updateUIToData();
        QCOMPARE(data.value, QVariant(QString()));
    }

    void emptyValuesWriteDefaults()
    {
        ZvDialog dialog(nullptr);
        Data data;
        // One unchecked group feeds two properties, which shows what a RESET function changes:
        // number is written as 0, while resettable gets -77 from resetResettable().
        QButtonGroup *group = makeGroup(&dialog);
        data.setNumber(5);
        data.resettable = 5;
        dialog.registerUpdateWidget(group, &data, "number");
        dialog.registerUpdateWidget(group, &data, "resettable");
        // Registered with null from the start, unlike a widget deleted later, whose record is
        // skipped in deadRecordsAreSkipped().
        dialog.registerUpdateWidget(nullptr, &data, "text");
        data.text = QStringLiteral("kept?");
        dialog.updateUIToData();
        QCOMPARE(data.number(), 0);     // no checked button
        QCOMPARE(data.resettable, -77); // a resettable property is reset
        QCOMPARE(data.text, QString()); // a record without a widget writes too
    }

    void changeSignalDuringAPassIsIgnored()
    {
        ZvDialog dialog(nullptr);
        Data data;
        auto *spin = new QSpinBox(&dialog);
        spin->setRange(0, 100);
        auto *box = new QCheckBox(&dialog);
        dialog.registerUpdateWidget(spin, &data, "number");
        dialog.registerUpdateWidget(box, &data, "flag");
        // Loading 30 makes the spin box emit valueChanged in the middle of the pass. If that call
        // were obeyed, it would write back while the check box might not be loaded yet.
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), &dialog, &ZvDialog::updateUIToData);
        // Set past setNumber(), so writes is still 0 and a write during loading would show.
        data.numberValue = 30;
        dialog.updateDataToUI();
        QCOMPARE(spin->value(), 30);
        QCOMPARE(data.writes, 0);
        spin->setValue(31); // outside a pass the signal writes back
        QCOMPARE(data.writes, 1);
        QCOMPARE(data.number(), 31);
    }

    void replaceRegisteredObject()
    {
        ZvDialog dialog(nullptr);
        Data a, b, other;
        a.text = QStringLiteral("a");
        b.text = QStringLiteral("b");
        other.flag = true;
        auto *edit = new QLineEdit(&dialog);
        auto *box = new QCheckBox(&dialog);
        dialog.registerUpdateWidget(edit, &a, "text");
        dialog.registerUpdateWidget(box, &other, "flag");
        // Only bindings to a move to b; the check box stays bound to other, and its flag must
        // still load.
        dialog.replaceRegisteredObject(&a, &b);
        dialog.updateDataToUI();
        QCOMPARE(edit->text(), QStringLiteral("b"));
        QVERIFY(box->isChecked());
        edit->setText(QStringLiteral("new"));
        dialog.updateUIToData();
        // The old object must get no more writes once it is replaced.
        QCOMPARE(a.text, QStringLiteral("a"));
        QCOMPARE(b.text, QStringLiteral("new"));
    }

    // Records whose widget or object is gone are skipped; the others still work.
    void deadRecordsAreSkipped()
    {
        ZvDialog dialog(nullptr);
        Data live;
        auto *dead = new Data;
        auto *goneEdit = new QLineEdit(&dialog);
        auto *edit = new QLineEdit(&dialog);
        auto *box = new QCheckBox(&dialog);
        dialog.registerUpdateWidget(edit, dead, "text");
        dialog.registerUpdateWidget(goneEdit, &live, "text");
        dialog.registerUpdateWidget(box, &live, "flag");
        // Both deletions come after registration, so a binding has to notice by itself that its
        // object or widget is gone.
        delete dead;
        delete goneEdit;
        live.flag = true;
        live.text = QStringLiteral("untouched");
        // The object behind this field no longer exists, so loading must leave the text alone
        // instead of clearing it.
        edit->setText(QStringLiteral("as typed"));
        dialog.updateDataToUI();
        QVERIFY(box->isChecked());
        QCOMPARE(edit->text(), QStringLiteral("as typed"));
        box->setChecked(false);
        dialog.updateUIToData();
        QCOMPARE(live.flag, false);
        // The deleted line edit was bound to this text. Treating it as an empty value would have
        // cleared it.
        QCOMPARE(live.text, QStringLiteral("untouched"));
    }

    // A widget that a change signal deletes during the pass is not touched afterwards.
    void widgetDeletedDuringAPass()
    {
        ZvDialog dialog(nullptr);
        Data data;
        data.flag = true;
        data.text = QStringLiteral("x");
        // The QPointer turns null when the box is deleted, so the lambda may run again without
        // deleting it twice.
        QPointer<QCheckBox> box = new QCheckBox(&dialog);
        auto *edit = new QLineEdit(&dialog);
        // Registered ahead of the box: in a pass that keeps this order, loading "x" deletes the
        // box just before its own record comes up.
        dialog.registerUpdateWidget(edit, &data, "text");
        dialog.registerUpdateWidget(box, &data, "flag");
        connect(edit, &QLineEdit::textChanged, &dialog, [&box] { delete box.data(); });
        dialog.updateDataToUI();
        QVERIFY(!box);
        QCOMPARE(edit->text(), QStringLiteral("x"));
        dialog.updateUIToData();
        // The box is gone, so its record must not overwrite the flag with false.
        QCOMPARE(data.flag, true);
        QCOMPARE(data.text, QStringLiteral("x"));
    }

    void linksReachTheDesktopOnlyForWebAndMail()
    {
        // Has to exist before the links are activated, because it records what would be opened.
        DesktopRecorder desktop;
        ZvDialog dialog(nullptr);
        for (const char *link : { "https://example.org/help", "http://example.org", "mailto:support@example.org",
                                  "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x", "/etc/passwd" })
            dialog.linkActivated(QString::fromLatin1(link));
        // Of the seven links, http, https and mailto pass, in their original order. The file,
        // javascript and ftp links and the bare path are dropped.
        QCOMPARE(desktop.opened, (QList<QUrl>{ QUrl(QStringLiteral("https://example.org/help")),
                                               QUrl(QStringLiteral("http://example.org")),
                                               QUrl(QStringLiteral("mailto:support@example.org")) }));
    }

    void formBuilderRows()
    {
        ZvDialog dialog(nullptr);
        auto *grid = new QGridLayout(&dialog);
        Data data;
        QSpinBox *first = dialog.addSpin(grid, QStringLiteral("Width"), 0, 100, &data, "number", QStringLiteral("px"));
        QLabel *unit = dialog.lastUnitLabel();
        QCOMPARE(unit->text(), QStringLiteral("px"));
        QCOMPARE(dialog.lastCaptionLabel()->text(), QStringLiteral("Width"));
        QCOMPARE(grid->rowCount(), 2); // an empty grid counts one row: the form starts below it
        // An empty caption creates no label: column 0 of the row stays free and lastCaptionLabel()
        // becomes null.
        QLineEdit *edit = dialog.addLineEdit(grid, QString(), &data, "text");
        QVERIFY(!dialog.lastCaptionLabel());
        QCOMPARE(grid->itemAtPosition(2, 0), nullptr);
        QSpinBox *second = dialog.addSpin(grid, QStringLiteral("Height"), 0, 100, &data, "number", QString());
        QCOMPARE(dialog.lastUnitLabel(), unit); // no unit: the earlier label stays last
        QLabel *caption = dialog.lastCaptionLabel();
        // A row type without a caption leaves lastCaptionLabel() as it was, unlike the empty
        // caption above, which clears it.
        dialog.addCheckBoxNoLabel(grid, QStringLiteral("Loop"), &data, "flag");
        QCOMPARE(dialog.lastCaptionLabel(), caption);
        const int bindings = dialog.bindings().size();
        QLabel *note = dialog.addLabel(grid, QStringLiteral("A note"));
        QCOMPARE(dialog.lastCaptionLabel(), caption);
        QCOMPARE(dialog.bindings().size(), bindings); // a label binds nothing

        // Rows follow the order of the calls: Width 1, the field without caption 2, Height 3, Loop
        // 4, the note 5. A spin box sits in a nested row layout, while a line edit fills its cell
        // directly.
        QCOMPARE(grid->itemAtPosition(1, 1)->layout()->itemAt(0)->widget(), first);
        QCOMPARE(grid->itemAtPosition(2, 1)->widget(), edit);
        QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(3, 0)->widget())->text(), QStringLiteral("Height"));
        QCOMPARE(grid->itemAtPosition(3, 1)->layout()->itemAt(0)->widget(), second);
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(note), &row, &column, &rowSpan, &columnSpan);
        // Row 5, column 0, one row high and two columns wide, so the note runs below both captions
        // and fields.
        QCOMPARE(QList<int>({ row, column, rowSpan, columnSpan }), QList<int>({ 5, 0, 1, 2 }));

        // Fills the caption cell of an existing row, here the one row 2 left free, and adds no
        // row.
        dialog.addLocalLabel(QStringLiteral("Beside"), grid, 2);
        QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(2, 0)->widget())->text(), QStringLiteral("Beside"));

        // Changed by hand before loading: with no binding, the new text must survive the pass.
        note->setText(QStringLiteral("changed"));
        data.text = QStringLiteral("t");
        dialog.updateDataToUI();
        QCOMPARE(note->text(), QStringLiteral("changed"));
        QCOMPARE(edit->text(), QStringLiteral("t"));
    }

    void formBuilderSliderSpin_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pageStep");
        // The page step is a tenth of the maximum in whole numbers: 255 / 10 gives 25 and 5 / 10
        // gives 0.
        QTest::newRow("255") << 255 << 25;
        QTest::newRow("5") << 5 << 0;
    }
    void formBuilderSliderSpin()
    {
        QFETCH(int, maximum);
        QFETCH(int, pageStep);
        ZvDialog dialog(nullptr);
        auto *grid = new QGridLayout(&dialog);
        Data data;
        // Empty end labels fall back to "Low" and "High". The second call further down passes its
        // own texts, which replace them.
        QSpinBox *spin =
            dialog.addSliderSpin(grid, QStringLiteral("Quality"), 0, maximum, &data, "number", QString(), QString());
        QHBoxLayout *row = dialog.lastRowLayout();
        // The row holds spin box, low label, slider and high label, in that order.
        QCOMPARE(row->itemAt(0)->widget(), spin);
        QCOMPARE(qobject_cast<QLabel *>(row->itemAt(1)->widget())->text(), QStringLiteral("Low"));
        auto *slider = qobject_cast<QSlider *>(row->itemAt(2)->widget());
        QCOMPARE(qobject_cast<QLabel *>(row->itemAt(3)->widget())->text(), QStringLiteral("High"));
        QCOMPARE(slider->pageStep(), pageStep);
        QCOMPARE(slider->maximum(), maximum);
        // Spin box and slider follow each other both ways. The values 3 and 4 fit the smaller
        // maximum of 5, so neither is clamped.
        slider->setValue(3);
        QCOMPARE(spin->value(), 3);
        spin->setValue(4);
        QCOMPARE(slider->value(), 4);
        dialog.updateUIToData();
        QCOMPARE(data.number(), 4);
        dialog.addSliderSpin(grid, QString(), 0, 9, &data, "number", QStringLiteral("soft"), QStringLiteral("hard"));
        QCOMPARE(qobject_cast<QLabel *>(dialog.lastRowLayout()->itemAt(1)->widget())->text(), QStringLiteral("soft"));
        QCOMPARE(qobject_cast<QLabel *>(dialog.lastRowLayout()->itemAt(3)->widget())->text(), QStringLiteral("hard"));
    }

    void formBuilderFieldsAndSpans()
    {
        ZvDialog dialog(nullptr);
        auto *grid = new QGridLayout(&dialog);
        Data data;
        // From here on, line edit and file rows cover columns 1 and 2, while the rows of spin box
        // and combo box stay one column wide.
        dialog.setValueSpan(1, 2);
        QLineEdit *edit = dialog.addLineEdit(grid, QStringLiteral("Title"), &data, "text");
        QSpinBox *spin = dialog.addSpin(grid, QStringLiteral("Count"), 0, 9, &data, "number", QString());
        QComboBox *combo = dialog.addComboBox(grid, QStringLiteral("Kind"), &data, "value");
        ZvFileLineEdit *save =
            dialog.addLineEditFile(grid, QStringLiteral("Output"), &data, "text", QStringLiteral("Save as"),
                                   QStringLiteral("Images (*.png)"), QStringLiteral("/p/proj"), false);
        ZvFileLineEdit *folder = dialog.addLineEditPath(grid, QStringLiteral("Folder"), &data, "text",
                                                        QStringLiteral("Pick"), QStringLiteral("/p/proj"));
        QDateEdit *date = dialog.addDateEdit(grid, QStringLiteral("Date"), &data, "date");
        ZvColorButton *colour = dialog.addColorButton(grid, QStringLiteral("Colour"), &data, "colour");
        // getItemPosition() needs an index, so the item is looked up first. An empty cell gives a
        // null item, which matches nothing and returns -1.
        auto spanOf = [grid](QLayoutItem *item) {
            for (int i = 0; i < grid->count(); ++i) {
                if (grid->itemAt(i) == item) {
                    int r, c, rs, cs;
                    grid->getItemPosition(i, &r, &c, &rs, &cs);
                    return cs;
                }
            }
            return -1;
        };
        QCOMPARE(spanOf(grid->itemAtPosition(1, 1)), 2);
        // The edit is found at column 2 because it covers both columns from column 1.
        QCOMPARE(grid->itemAtPosition(1, 2)->widget(), edit);
        QCOMPARE(spanOf(grid->itemAtPosition(2, 1)), 1);
        QCOMPARE(grid->itemAtPosition(2, 1)->layout()->itemAt(0)->widget(), spin);
        QCOMPARE(spanOf(grid->itemAtPosition(3, 1)), 1);
        QCOMPARE(grid->itemAtPosition(3, 1)->layout()->itemAt(0)->widget(), combo);
        QCOMPARE(spanOf(grid->itemAtPosition(4, 1)), 2);
        QLayout *fileRow = grid->itemAtPosition(4, 1)->layout();
        QCOMPARE(fileRow->itemAt(0)->widget(), save);
        QCOMPARE(fileRow->itemAt(1)->widget(), save->browseButton);
        QCOMPARE(fileRow->count(), 2);
        // The stretch lets the edit take the spare width, so the browse button keeps its own size.
        QCOMPARE(static_cast<QHBoxLayout *>(fileRow)->stretch(0), 1);
        // The last argument of addLineEditFile() was false, so the field asks for a file to write
        // and not for an existing one.
        QVERIFY(!save->openExisting);
        QVERIFY(!save->folderMode);
        QCOMPARE(save->filter, QStringLiteral("Images (*.png)"));
        QCOMPARE(save->baseFolder, QStringLiteral("/p/proj"));
        QCOMPARE(save->dialogCaption, QStringLiteral("Save as"));
        QVERIFY(folder->folderMode);
        QCOMPARE(folder->baseFolder, QStringLiteral("/p/proj"));
        QVERIFY(date->calendarPopup());
        QCOMPARE(date->displayFormat(), QLocale().dateFormat(QLocale::ShortFormat));
        // Nothing has been loaded yet, so the button has no colour.
        QVERIFY(!colour->color().isValid());
        QVERIFY(colour->useAlpha());
        QVERIFY(colour->isEditable());
        // One binding for each of the seven fields added above; the browse buttons add none.
        QCOMPARE(dialog.bindings().size(), 7);

        // The browse button of the save row asks for a name to save.
        bool asksForNewName = false;
        // Set up before the click, because it answers the file dialog that the click opens. The
        // returned value rejects the dialog.
        DialogAnswerer answerer([&asksForNewName](QDialog *d) {
            auto *chooser = qobject_cast<QFileDialog *>(d);
            asksForNewName = chooser && chooser->acceptMode() == QFileDialog::AcceptSave &&
                             chooser->windowTitle() == QLatin1String("Save as");
            return int(QDialog::Rejected);
        });
        QSignalSpy finished(save, &QLineEdit::editingFinished);
        save->browseButton->click();
        QCOMPARE(answerer.dialogs, QStringList{ QStringLiteral("QFileDialog") });
        QVERIFY(asksForNewName);
        // Cancelling the chooser must not count as an edit of the field.
        QCOMPARE(finished.count(), 0);
    }

    void grabOfASmallForm()
    {
        ZvDialog dialog(nullptr);
        auto *grid = new QGridLayout(&dialog);
        Data data;
        dialog.addLineEdit(grid, QStringLiteral("Title"), &data, "text");
        QCheckBox *box = dialog.addCheckBox(grid, QStringLiteral("Options"), QStringLiteral("Autoplay"), &data, "flag");
        dialog.addSpin(grid, QStringLiteral("Count"), 0, 9, &data, "number", QStringLiteral("frames"));
        dialog.show();
        // Geometry and pixels are read below, so the layout has to be applied and the window on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        QVERIFY(!image.isNull());
        QLabel *title = qobject_cast<QLabel *>(grid->itemAtPosition(1, 0)->widget());
        QLabel *options = qobject_cast<QLabel *>(grid->itemAtPosition(2, 0)->widget());
        QVERIFY(title->geometry().bottom() < options->geometry().top());
        QVERIFY(options->geometry().right() < box->geometry().left());
        // Caption text is drawn in the caption's cell.
        const QRect cell = title->geometry();
        // The corner pixel serves as background, as the caption text does not reach it. Widget
        // coordinates are used as image coordinates, which holds at a device pixel ratio of 1.
        const QColor background = image.pixelColor(cell.topLeft() + QPoint(0, 0));
        bool drawn = false;
        // Both loop conditions test drawn, so the search ends at the first differing pixel.
        for (int y = cell.top(); y <= cell.bottom() && !drawn; ++y)
            for (int x = cell.left(); x <= cell.right() && !drawn; ++x)
                drawn = image.pixelColor(x, y) != background;
        QVERIFY(drawn);
    }
};

// With Qt Widgets in use, the macro's main() creates a QApplication, which must exist before a
// dialog is built.
QTEST_MAIN(TestZvDialog)
#include "tst_zvdialog.moc"
