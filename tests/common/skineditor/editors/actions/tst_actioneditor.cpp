// The action editor: its lists, the round trip of every action type through the fields
// and the expert texts, targets and variables, driven offscreen and closed with accept.
#include "actioneditortestutil.h"

#include "app/core/zvoutputprojectdata.h"
#include "config/klvconfigskinelementaction.h"
#include "skin/actions/skinelementaction.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/editors/actions/actioneditor.h"
#include "skineditor/editors/actions/expertmodelineedit.h"
#include "support/skineditorwindowtesting.h"
#include "support/skinscripttestutil.h"
#include "widgets/zvcategoriescombobox.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {

using ActionSPtr = QSharedPointer<SkinElementAction>;

// One editor opened on a fixture of its own, together with what it needs to stay alive. The
// destructor body runs before the members are destroyed, so the fixture outlasts both the editor
// and the table.
struct Opened
{
    ActionFixture fixture;
    TestEditTable *table = nullptr;
    ActionEditor *editor = nullptr;
    // Filled by a lambda that holds this object's address, so an Opened must stay where it was
    // built and not be copied or moved while its editor lives.
    QList<ActionSPtr> committed;

    // Opens the editor on the element's action at index (the count for a new one).
    Opened(QSharedPointer<SkinElement> ActionFixture::*which, ActionSPtr stored = {},
           ZvSkinEditorWindowBase *window = nullptr)
    {
        // The caller names the element by pointer to member, for example &ActionFixture::text,
        // because the fixture it belongs to does not exist until this object is being built.
        QSharedPointer<SkinElement> element = fixture.*which;
        // A stored action is re-homed: it is attached to this fixture's element even if it was
        // committed by another Opened. formPerType relies on this to open a saved action a second
        // time.
        if (stored) {
            stored->element = element;
            element->actions.append(stored);
        }
        fixture.model->activeElement = element;
        table = new TestEditTable(fixture.model);
        table->element = element;
        table->slotUpdateEditTable();
        // Both branches come to 0 on a fixture element, which starts without actions. With a
        // stored action, 0 is an existing entry; without one it equals the count, which means a
        // new action.
        editor = new ActionEditor(stored ? 0 : element->actions.size(), table, window);
        QObject::connect(editor, &ActionEditor::signalCommitAction, [this](ActionSPtr action) { committed << action; });
    }
    // The editor goes first because it was given a pointer to the table. Deleting a null pointer
    // does nothing, so a test may delete the editor itself if it then sets the member to null.
    ~Opened()
    {
        delete editor;
        delete table;
    }
    // A number the list lacks makes findData() return -1, and index -1 clears the selection
    // instead of failing. Tests that depend on the choice check it afterwards or check the saved
    // type.
    void selectCategory(int category) { editor->cbAction->setCurrentIndex(editor->cbAction->findData(category)); }
    void selectType(int type) { editor->cbType->setCurrentIndex(editor->cbType->findData(type)); }
};

// Builds an action to store before the dialog opens. Time 1500, linear timing and delay 250 differ
// from the -1, ease-out and 0 that roundTrip expects for types without transition rows, so a value
// that is lost or wrongly kept shows up. The element is left null until Opened assigns it.
ActionSPtr makeAction(int type, const QString &value, const QString &value2, const QString &target)
{
    ActionSPtr action(new SkinElementAction(QSharedPointer<SkinElement>()));
    action->actionType = SkinElementActionType(type);
    action->actionSource = ActionSourceClick;
    action->actionValue = value;
    action->actionValue2 = value2;
    action->actionTarget = target;
    action->actionTransitionTime = 1500;
    action->actionTransitionTimingFunction = TimingFunctionLinear;
    action->actionTransitionDelay = 250;
    for (int i = 0; i < 2; ++i) {
        // An expression carries the address of the list that owns it. A copied action must
        // therefore point its copies at its own list, which roundTrip checks through ownerList.
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(&action->filterExpressions, QSharedPointer<SkinElement>()));
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        // Gives "5" and "6", so the two filters are unequal and a swap or a doubled entry is
        // noticed.
        condition->compareValue = QString::number(i + 5);
        expression->conditions.append(condition);
        action->filterExpressions.append(expression);
    }
    return action;
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Reads the data as numbers, so an item without numeric data, such as a separator, would appear as
// 0.
QList<int> itemData(const QComboBox *box)
{
    QList<int> data;
    for (int i = 0; i < box->count(); ++i)
        data << box->itemData(i).toInt();
    return data;
}

// How the dialog opens on a stored action. Plain means the form's fields can show the value,
// Expert means the stored texts appear in the expert fields, and Kept is a type no category
// offers, which also opens in expert mode.
enum Mode { Plain, Expert, Kept };

// An object project offering two translations.
class TranslatedProject : public ZvProject, public ZvOutputProjectData
{
public:
    void getZvloudProjectData(QJsonObject &) const override {}
    // Not one of the two translations offered below, so a test can tell the project's language
    // from a translated one.
    QString outputLanguage() const override { return QStringLiteral("en"); }
    QString outputTranslationsPath() const override { return QStringLiteral("translations"); }
    QMap<QString, QVariant> outputTranslationsMap(const QByteArray &key) const override
    {
        // Other keys get an empty map, so this project answers just the question about available
        // translations.
        if (key != "translationsavailable")
            return {};
        // File name to language. QMap sorts by key, so a.po with "de" comes before b.po with "fr"
        // whatever the order written here, and the test of the language field expects "de" as the
        // first choice.
        return { { QStringLiteral("b.po"), QStringLiteral("fr") }, { QStringLiteral("a.po"), QStringLiteral("de") } };
    }
    QList<ZvConfigCustomProperty *> outputCustomProperties() const override { return {}; }
    ZvConfigCustomPropsValues *outputUserdataCustomProps() const override { return nullptr; }
};

// Types whose transition rows the form shows.
bool hasTransition(int type) { return QList<int>({ 17, 18, 20, 84, 23, 24, 29, 30, 32, 33, 52, 94 }).contains(type); }

// One line per shown field of the form: what a user sees of it (text, range, unit, items,
// value), in the order the form lays them out.
QStringList shownFields(const ActionEditor *e)
{
    // The order and the names are part of the recorded forms: moving or renaming an entry changes
    // the recordings in which that widget is shown. A widget missing from this list is not covered
    // by them.
    const QList<QPair<const char *, const QWidget *>> fields = {
        { "lblType", e->lblType },
        { "cbType", e->cbType },
        { "lblKeptType", e->lblKeptType },
        { "lblVariableName", e->lblVariableName },
        { "cbVariableName", e->cbVariableName },
        { "lblValue1", e->lblValue1 },
        { "leValue1", e->leValue1 },
        { "btnValue1Editor", e->btnValue1Editor },
        { "lblValue1a", e->lblValue1a },
        { "sbValue1", e->sbValue1 },
        { "dsbValue1", e->dsbValue1 },
        { "lblValue1b", e->lblValue1b },
        { "sbValue1b", e->sbValue1b },
        { "dsbValue1b", e->dsbValue1b },
        { "cbValue1", e->cbValue1 },
        { "languageSelector", e->languageSelector },
        { "lblValue2", e->lblValue2 },
        { "leValue2", e->leValue2 },
        { "lblValue2a", e->lblValue2a },
        { "dsbValue2", e->dsbValue2 },
        { "sbValue2", e->sbValue2 },
        { "colValue2", e->colValue2 },
        { "lblValue2b", e->lblValue2b },
        { "dsbValue2b", e->dsbValue2b },
        { "sbValue2b", e->sbValue2b },
        { "colValue2b", e->colValue2b },
        { "cbValue2", e->cbValue2 },
        { "lblValue3", e->lblValue3 },
        { "leValue3", e->leValue3 },
        { "dsbValue3", e->dsbValue3 },
        { "sbValue3", e->sbValue3 },
        { "cbValue3", e->cbValue3 },
        { "lblValue4", e->lblValue4 },
        { "dsbValue4", e->dsbValue4 },
        { "sbValue4", e->sbValue4 },
        { "cbValue4", e->cbValue4 },
        { "chbValue4", e->chbValue4 },
        { "lblValue5", e->lblValue5 },
        { "dsbValue5", e->dsbValue5 },
        { "sbValue5", e->sbValue5 },
        { "cbValue5", e->cbValue5 },
        { "lblValue6", e->lblValue6 },
        { "cbValue6", e->cbValue6 },
        { "lblExpertValue1", e->lblExpertValue1 },
        { "leExpertValue1", e->leExpertValue1 },
        { "lblExpertValue2", e->lblExpertValue2 },
        { "leExpertValue2", e->leExpertValue2 },
        { "lblTransitionDuration", e->lblTransitionDuration },
        { "dsbTransitionDuration", e->dsbTransitionDuration },
        { "lblEasing", e->lblEasing },
        { "cbEasing", e->cbEasing },
        { "lblDelay", e->lblDelay },
        { "dsbDelay", e->dsbDelay },
        { "lblTarget", e->lblTarget },
        { "cbTarget", e->cbTarget },
        { "targetWarning", e->targetWarning },
        { "lblParameter", e->lblParameter },
        { "cbParameter", e->cbParameter },
        { "chbExpertMode", e->chbExpertMode },
    };
    QStringList lines;
    for (const auto &[name, widget] : fields) {
        // isHidden() and not isVisible(): these dialogs are mostly never shown, and a child of an
        // unshown window is not visible even when the form means to show it.
        if (widget->isHidden())
            continue;
        QString line = QString::fromLatin1(name);
        if (!widget->isEnabled())
            line += QStringLiteral(" disabled");
        // Each kind adds what a user could read from it. A widget that matches none of these casts
        // still leaves a line with its name, so its mere presence is recorded.
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            line += QStringLiteral(" \"%1\"").arg(label->text());
        } else if (const auto *box = qobject_cast<const QDoubleSpinBox *>(widget)) {
            // A box from 0 to 100 with two decimals and a percent sign would read [0,100] d2 step
            // 1 "%" "" = 30. The last quoted text is the one shown in place of the number at the
            // minimum.
            line += QStringLiteral(" [%1,%2] d%3 step %4 \"%5\" \"%6\" = %7")
                        .arg(box->minimum())
                        .arg(box->maximum())
                        .arg(box->decimals())
                        .arg(box->singleStep())
                        .arg(box->suffix(), box->specialValueText())
                        .arg(box->value());
        } else if (const auto *box = qobject_cast<const QSpinBox *>(widget)) {
            line += QStringLiteral(" [%1,%2] \"%3\" = %4")
                        .arg(box->minimum())
                        .arg(box->maximum())
                        .arg(box->suffix())
                        .arg(box->value());
        } else if (const auto *box = qobject_cast<const QComboBox *>(widget)) {
            QStringList items;
            // Text and data are joined as text|data, so a changed number behind an unchanged
            // caption still alters the line.
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i) + QLatin1Char('|') + box->itemData(i).toString();
            // Both index and text are needed, because an editable box can hold typed text that
            // matches no item.
            line += QStringLiteral(" %1{%2} @%3 \"%4\"")
                        .arg(box->isEditable() ? QStringLiteral("editable ") : QString(), items.join(QLatin1Char(',')))
                        .arg(box->currentIndex())
                        .arg(box->currentText());
        } else if (const auto *check = qobject_cast<const QCheckBox *>(widget)) {
            line += QStringLiteral(" \"%1\" %2").arg(check->text(), check->isChecked() ? "on" : "off");
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
            line += QStringLiteral(" \"%1\"").arg(edit->text());
        } else if (const auto *colour = qobject_cast<const ZvColorButton *>(widget)) {
            // HexArgb puts the alpha first, as #AARRGGBB, so a change in transparency alone is
            // recorded too.
            line += QLatin1Char(' ') + colour->color().name(QColor::HexArgb);
        } else if (const auto *language = qobject_cast<const ZvLanguageSelector *>(widget)) {
            line += QStringLiteral(" \"%1\"").arg(language->curLanguage());
        }
        lines << line;
    }
    return lines;
}

// Gives every shown value field a value of its own, the way a user edits the form.
void editShownFields(ActionEditor *e)
{
    // Each value lies 0.3 of the way into the box's range, so 0 to 100 gives 30. Hidden boxes are
    // skipped, which limits the edit to what a user could have done on this form.
    for (QDoubleSpinBox *box :
         { e->dsbValue1, e->dsbValue1b, e->dsbValue2, e->dsbValue2b, e->dsbValue3, e->dsbValue4, e->dsbValue5 }) {
        if (!box->isHidden())
            box->setValue(box->minimum() + (box->maximum() - box->minimum()) * 0.3);
    }
    // Whole numbers use a third of the range with integer division: 0 to 100 gives 33.
    for (QSpinBox *box :
         { e->sbValue1, e->sbValue1b, e->sbValue2, e->sbValue2b, e->sbValue3, e->sbValue4, e->sbValue5 }) {
        if (!box->isHidden())
            box->setValue(box->minimum() + (box->maximum() - box->minimum()) / 3);
    }
    // Takes the last item; an empty box gets index -1, which is no selection. Hiding is tested as
    // the loops run, so a choice made here decides which line edits below still count as shown.
    for (QComboBox *box :
         { e->cbValue1, e->cbValue2, e->cbValue3, e->cbValue4, e->cbValue5, e->cbValue6, e->cbParameter }) {
        if (!box->isHidden())
            box->setCurrentIndex(box->count() - 1);
    }
    for (QLineEdit *edit : { e->leValue1, e->leValue2, e->leValue3 }) {
        if (!edit->isHidden())
            edit->setText(QStringLiteral("typed"));
    }
    // One check stands for the three transition fields, which are edited together. 2.25 and 0.5
    // seconds are saved as 2250 and 500 milliseconds.
    if (!e->dsbTransitionDuration->isHidden()) {
        e->dsbTransitionDuration->setValue(2.25);
        e->cbEasing->setCurrentIndex(0);
        e->dsbDelay->setValue(0.5);
    }
    // A target the form has filled in itself, such as "_main", is left alone. Only an empty one
    // gets the id of an element the fixture really has.
    if (!e->cbTarget->isHidden() && e->cbTarget->currentText().isEmpty())
        e->cbTarget->setEditText(QStringLiteral("textEl"));
}

// Puts the saved fields into one text, both for the recording and for comparing two saves. The
// source, the variable name and the filters are not part of it.
QString savedAction(const SkinElementAction &a)
{
    return QStringLiteral("saved type %1 value \"%2\" value2 \"%3\" target \"%4\" time %5 timing %6 delay %7")
        .arg(int(a.actionType))
        .arg(a.actionValue, a.actionValue2, a.actionTarget)
        .arg(a.actionTransitionTime)
        .arg(int(a.actionTransitionTimingFunction))
        .arg(a.actionTransitionDelay);
}

// The recorded form of each case, kept beside the test; ZV_WRITE_FORMS=1 records anew.
QMap<QString, QStringList> recordedForms()
{
    // Parses blocks of the form "== name" followed by the lines of that case, and drops blank
    // lines. An unreadable file gives an empty map, so the failure appears later under the name of
    // the case being compared. A heading with no lines after it makes no entry.
    QMap<QString, QStringList> forms;
    QFile file(QStringLiteral(ZV_TEST_SOURCE_DIR "/actioneditorforms.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return forms;
    QString current;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("== ")))
            current = line.mid(3);
        else if (!line.isEmpty())
            forms[current] << line;
    }
    return forms;
}

// A failed check in here returns from this helper and not from the test that called it, so callers
// make this their last step.
void compareWithRecorded(const QString &name, const QStringList &lines)
{
    if (qEnvironmentVariableIsSet("ZV_WRITE_FORMS")) {
        // Recording writes beside the test program, not over the file in the source folder that
        // the comparison reads. It appends, since each case adds its own block; an old output file
        // must be removed first, or its blocks would be joined with the new ones of the same name
        // on reading.
        QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/actioneditorforms.txt"));
        QVERIFY(file.open(QIODevice::Append | QIODevice::Text));
        file.write(("== " + name + "\n" + lines.join(QLatin1Char('\n')) + "\n").toUtf8());
        return;
    }
    // Static, so the file is read once, at the first comparison, and shared by the later ones.
    static const QMap<QString, QStringList> recorded = recordedForms();
    // The name is looked up first, so a case that was never recorded fails with its name instead
    // of as a difference from an empty list.
    QVERIFY2(recorded.contains(name), qPrintable(name));
    QCOMPARE(lines, recorded.value(name));
}

// The enumerator's spelling becomes the row's tag, and formPerType uses that tag as the key of its
// recording. Renaming an enumerator therefore detaches its recorded block.
#define TYPE_ROW(type) QTest::newRow(#type) << int(type)
} // namespace

class TestActionEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so the test paths and placeholders are in
    // place before the first editor opens.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        installPlaceholders();
    }

    void offersSourcesAndCategories()
    {
        Opened o(&ActionFixture::text);
        // These are source numbers in list order, not positions. Index 1 holds 3, which is Click,
        // and tests that call setCurrentIndex(1) on this box depend on that place.
        QCOMPARE(itemData(o.editor->cbSource),
                 QList<int>({ 0, 3, 4, 5, 10, 6, 7, 8, 9, 17, 18, 21, 1, 2, 11, 15, 16, 14, 13, 22, 19 }));
        QCOMPARE(o.editor->cbSource->itemText(1), actionSourceName.value(ActionSourceClick));
        QCOMPARE(o.editor->cbSource->categoryMenus.keys(),
                 QStringList({ "Activation", "Fullscreen", "More Mouse Actions", "Tiles" }));
        QCOMPARE(o.editor->cbSource->categoryMenus.value("More Mouse Actions")->actions().size(), 7);
        QCOMPARE(itemData(o.editor->cbAction),
                 QList<int>({ 0, 1, 59, 60, 14, 25, 9, 7, 16, 22, 35, 31, 28, 44, 45, 46, 54, 62 }));
        QCOMPARE(o.editor->cbAction->itemText(1), QStringLiteral("Object Movement"));
        QCOMPARE(o.editor->windowTitle(), QStringLiteral("Action Settings"));
    }

    // Takes one dialog through three steps: an accept that is refused for want of a source, a
    // reject that commits nothing, and an accept that succeeds once the source and category are
    // set.
    void newActionAsksForSource()
    {
        Opened o(&ActionFixture::text);
        QCOMPARE(o.editor->cbSource->currentData().toInt(), 0);
        QCOMPARE(o.editor->cbAction->currentData().toInt(), 0);
        QVERIFY(o.editor->localFilter.isEmpty());
        QVERIFY(o.editor->chbExpertMode->isHidden());

        QStringList boxes;
        // Answers the warning in code, so the test does not wait for a user. A dialog that is not
        // a message box leaves an empty string, which makes an unexpected dialog visible in the
        // comparison.
        ZvModalSeam::setHandler([&boxes](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            boxes << (box ? box->windowTitle() + "|" + box->text() : QString());
            return int(QMessageBox::Ok);
        });
        o.editor->accept();
        QCOMPARE(boxes, QStringList({ "Warning|You have to set a source for the action!" }));
        QVERIFY(o.committed.isEmpty());
        // Zero is QDialog's rejected result, so the refused accept() has not finished the dialog
        // as accepted.
        QCOMPARE(o.editor->result(), 0);

        o.editor->reject();
        QVERIFY(o.committed.isEmpty());

        o.editor->cbSource->setCurrentIndex(o.editor->cbSource->findData(3));
        o.selectCategory(44);
        o.editor->cbTarget->setEditText(QStringLiteral("textEl"));
        o.editor->accept();
        // The handler holds a reference to the local list, so it has to be removed before the test
        // returns.
        ZvModalSeam::setHandler({});
        // Still the one warning from the first try, so the successful accept() asked nothing.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(o.committed.size(), 1);
        QCOMPARE(int(o.committed.first()->actionType), 44);
        QCOMPARE(o.committed.first()->actionTarget, QStringLiteral("textEl"));
    }

    void destroyingClearsHighlight()
    {
        // On the heap so that the editor can be destroyed by itself, while the model that carries
        // the highlight goes on living and can be asked about it.
        auto *o = new Opened(&ActionFixture::text);
        o->selectCategory(44);
        o->editor->cbTarget->setEditText(QStringLiteral("pdf"));
        QSharedPointer<SkinModel2> model = o->fixture.model;
        QCOMPARE(model->targetHighlightElement, o->fixture.pdf);
        delete o->editor;
        // Keeps the destructor of Opened from deleting the editor a second time.
        o->editor = nullptr;
        QVERIFY(!model->targetHighlightElement);
        delete o;
    }

    // Runs on a single form and depends on its order: what one category leaves in the fields is
    // the starting point for the next check.
    void categoryDefaults()
    {
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        o.selectCategory(16);
        QCOMPARE(e->dsbTransitionDuration->value(), 1.0);
        o.selectCategory(28);
        QCOMPARE(e->dsbValue1->value(), 100.0);
        QCOMPARE(e->dsbValue1b->value(), 100.0);
        QVERIFY(e->chbValue4->isChecked());
        QCOMPARE(e->dsbTransitionDuration->value(), 0.5);
        // While chbValue4 is ticked, either scale box drives the other: 80 in the first moves the
        // second to 80, then 60 in the second moves the first back to 60.
        e->dsbValue1->setValue(80);
        QCOMPARE(e->dsbValue1b->value(), 80.0);
        e->dsbValue1b->setValue(60);
        QCOMPARE(e->dsbValue1->value(), 60.0);
        e->chbValue4->setChecked(false);
        // With the tick removed, 30 goes into the first box and the second stays at 60.
        e->dsbValue1->setValue(30);
        QCOMPARE(e->dsbValue1b->value(), 60.0);
        // Categories that set no duration keep the last one.
        e->dsbTransitionDuration->setValue(2.5);
        o.selectCategory(7);
        QCOMPARE(e->dsbTransitionDuration->value(), 2.5);
        o.selectCategory(46);
        QCOMPARE(e->dsbTransitionDuration->value(), 0.0);
        QCOMPARE(e->sbValue1->value(), 1);
        o.selectCategory(54);
        QCOMPARE(e->dsbValue1->value(), 100.0);
        o.selectCategory(25);
        // Compares text() and not value(), because the box shows a word where the number would be.
        QCOMPARE(e->dsbValue2->text(), QStringLiteral("default"));
    }

    void fieldsPerType_data()
    {
        // The labels are the visible ones among lblValue1 to lblValue4, in that order. expert1 is
        // the caption of the first expert field and is compared only if box says that the type
        // offers expert mode; otherwise the row leaves it empty.
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("expert1");
        QTest::addColumn<bool>("transition");
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("box");

        QTest::newRow("pan") << 1 << 1 << QStringList({ "Speed:" }) << "Speed:" << false << false << true;
        QTest::newRow("viewstate") << 59 << 59 << QStringList({ "State:", "Speed:" }) << "State:" << false << false
                                   << true;
        QTest::newRow("viewer mode") << 60 << 60 << QStringList({ "Mode:" }) << "Mode:" << false << false << true;
        QTest::newRow("polygon color") << 60 << 67 << QStringList({ "ID:", "Colors:" }) << "ID:" << false << false
                                       << true;
        // Margin has transition rows but no target, while the position types 17 and 84 have both.
        // The two columns are independent and have to be stated for each row.
        QTest::newRow("margin") << 60 << 94 << QStringList({ "From Edge:", "Margin:" }) << "From Edge:" << true << false
                                << false;
        QTest::newRow("fullscreen") << 14 << 13 << QStringList() << "" << false << false << false;
        QTest::newRow("auto rotate") << 25 << 25 << QStringList({ "Speed:", "Delay:", "Return to Horizon:" })
                                     << "Speed:" << false << false << true;
        QTest::newRow("stop rotate") << 25 << 26 << QStringList() << "" << false << false << false;
        QTest::newRow("set view") << 9 << 11 << QStringList({ "Column:", "Row:", "Zoom:" })
                                  << "Column/Row/Zoom:" << false << false << true;
        // A type can have a plain value and still offer no expert box, as with this zoom and the
        // URL row.
        QTest::newRow("set zoom") << 9 << 95 << QStringList({ "Zoom:" }) << "" << false << false << false;
        QTest::newRow("url") << 7 << 7 << QStringList({ "URL:", "Target:" }) << "" << false << false << false;
        QTest::newRow("change position") << 16 << 17 << QStringList({ "Offset:" }) << "Offset X/Y:" << true << true
                                         << true;
        QTest::newRow("relative") << 16 << 19 << QStringList({ "Offset:", "Limit:" })
                                  << "Offset X/Y (/Limit X/Y):" << false << true << true;
        QTest::newRow("z-index") << 16 << 87 << QStringList({ "Z-Index:" }) << "Z-Index:" << false << true << true;
        QTest::newRow("scroll into view") << 16 << 21 << QStringList() << "" << false << true << false;
        QTest::newRow("change size") << 16 << 84 << QStringList({ "Size:" }) << "Size X/Y:" << true << true << true;
        QTest::newRow("toggle angle") << 22 << 24 << QStringList({ "Angle:" }) << "Angle:" << true << true << true;
        QTest::newRow("hide") << 35 << 34 << QStringList() << "" << false << true << false;
        QTest::newRow("alpha") << 31 << 31 << QStringList({ "Alpha:" }) << "Alpha:" << false << true << true;
        QTest::newRow("scale") << 28 << 29 << QStringList({ "Scale:" }) << "Scale X/Y:" << true << true << true;
        QTest::newRow("trigger") << 44 << 44 << QStringList() << "" << false << true << false;
        QTest::newRow("set value") << 45 << 45 << QStringList({ "Value:" }) << "Value:" << false << true << true;
        QTest::newRow("play") << 46 << 46 << QStringList({ "Loop:" }) << "Loop:" << false << true << true;
        QTest::newRow("pause") << 46 << 48 << QStringList() << "" << false << true << false;
        QTest::newRow("seek") << 46 << 51 << QStringList({ "Time Difference:" }) << "Time Difference:" << false << true
                              << true;
        QTest::newRow("media visibility") << 46 << 52 << QStringList({ "Mode:" }) << "Mode:" << true << true << true;
        QTest::newRow("autoplay") << 46 << 92 << QStringList() << "" << false << false << false;
        QTest::newRow("volume") << 54 << 54 << QStringList({ "Level:" }) << "Level:" << false << true << true;
        QTest::newRow("mute") << 54 << 56 << QStringList() << "" << false << true << false;
        QTest::newRow("variable") << 62 << 62 << QStringList({ "Operation:", "Value:" }) << "Operation:" << false
                                  << false << true;
    }

    void fieldsPerType()
    {
        QFETCH(int, category);
        QFETCH(int, type);
        QFETCH(QStringList, labels);
        QFETCH(QString, expert1);
        QFETCH(bool, transition);
        QFETCH(bool, target);
        QFETCH(bool, box);
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        o.selectCategory(category);
        // Categories without a type list get their type from the category itself, so there is
        // nothing to pick in cbType for them.
        if (ActionEditor::categoryHasTypeList(category))
            o.selectType(type);
        QStringList shown;
        // Collects captions of the labels not hidden, so a field left over from the type shown
        // before would add an extra entry and fail the comparison.
        for (QLabel *label : { e->lblValue1, e->lblValue2, e->lblValue3, e->lblValue4 }) {
            if (!label->isHidden())
                shown << label->text();
        }
        QCOMPARE(shown, labels);
        QCOMPARE(!e->dsbTransitionDuration->isHidden(), transition);
        QCOMPARE(!e->cbTarget->isHidden(), target);
        QCOMPARE(!e->chbExpertMode->isHidden(), box);
        if (box) {
            e->chbExpertMode->setChecked(true);
            QCOMPARE(e->lblExpertValue1->text(), expert1);
            QVERIFY(!e->leExpertValue1->isHidden());
            for (QLabel *label : { e->lblValue1, e->lblValue2, e->lblValue3 }) {
                if (type != 25)
                    QVERIFY2(label->isHidden(), qPrintable(label->text()));
            }
        }
    }

    // Every type a category offers, on a new action: the fields shown in plain mode, in
    // expert mode and back, and what OK saves once the shown fields are edited.
    void formPerType_data()
    {
        // Rows are types that a category offers, plus None. formPerType fails if a listed type
        // other than None has no category, so a type that loses its category belongs among the
        // kept rows of roundTrip_data instead.
        QTest::addColumn<int>("type");
        TYPE_ROW(ActionTypeNone);
        TYPE_ROW(ActionTypePanLeft);
        TYPE_ROW(ActionTypePanRight);
        TYPE_ROW(ActionTypeTiltUp);
        TYPE_ROW(ActionTypeTiltDown);
        TYPE_ROW(ActionTypeZoomIn);
        TYPE_ROW(ActionTypeZoomOut);
        TYPE_ROW(ActionTypeGotoUrl);
        TYPE_ROW(ActionTypeHome);
        TYPE_ROW(ActionTypeMoveHome);
        TYPE_ROW(ActionTypeSetView);
        TYPE_ROW(ActionTypeMoveTo);
        TYPE_ROW(ActionTypeToggleFullscreen);
        TYPE_ROW(ActionTypeEnterFullscreen);
        TYPE_ROW(ActionTypeExitFullscreen);
        TYPE_ROW(ActionTypeSetPosition);
        TYPE_ROW(ActionTypeChangePosition);
        TYPE_ROW(ActionTypeTogglePosition);
        TYPE_ROW(ActionTypeSetRelativePosition);
        TYPE_ROW(ActionTypeChangeRelativePosition);
        TYPE_ROW(ActionTypeScrollIntoView);
        TYPE_ROW(ActionTypeSetRotation);
        TYPE_ROW(ActionTypeChangeRotation);
        TYPE_ROW(ActionTypeToggleRotation);
        TYPE_ROW(ActionTypeStartAutorotate);
        TYPE_ROW(ActionTypeStopAutorotate);
        TYPE_ROW(ActionTypeToggleAutorotate);
        TYPE_ROW(ActionTypeSetScale);
        TYPE_ROW(ActionTypeChangeScale);
        TYPE_ROW(ActionTypeToggleScale);
        TYPE_ROW(ActionTypeSetAlpha);
        TYPE_ROW(ActionTypeChangeAlpha);
        TYPE_ROW(ActionTypeToggleAlpha);
        TYPE_ROW(ActionTypeHide);
        TYPE_ROW(ActionTypeShow);
        TYPE_ROW(ActionTypeToggleVisible);
        TYPE_ROW(ActionTypeTriggerClick);
        TYPE_ROW(ActionTypeSetText);
        TYPE_ROW(ActionTypePlaySound);
        TYPE_ROW(ActionTypeStopSound);
        TYPE_ROW(ActionTypePauseSound);
        TYPE_ROW(ActionTypePlayPauseSound);
        TYPE_ROW(ActionTypeActivateSound);
        TYPE_ROW(ActionTypeSeekSound);
        TYPE_ROW(ActionTypeMediaVisibility);
        TYPE_ROW(ActionTypeMediaSpeed);
        TYPE_ROW(ActionTypeSetVolume);
        TYPE_ROW(ActionTypeChangeVolume);
        TYPE_ROW(ActionTypeMute);
        TYPE_ROW(ActionTypeUnmute);
        TYPE_ROW(ActionTypeToggleMuted);
        TYPE_ROW(ActionTypeChangeViewState);
        TYPE_ROW(ActionTypeChangeViewerMode);
        TYPE_ROW(ActionTypeChangePolygonMode);
        TYPE_ROW(ActionTypeSetVariableValue);
        TYPE_ROW(ActionTypePlayStopSound);
        TYPE_ROW(ActionTypeChangePolygonColor);
        TYPE_ROW(ActionTypeScrollBy);
        TYPE_ROW(ActionTypeAdd);
        TYPE_ROW(ActionTypeRemove);
        TYPE_ROW(ActionTypeSetSize);
        TYPE_ROW(ActionTypeChangeSize);
        TYPE_ROW(ActionTypeChangeLanguage);
        TYPE_ROW(ActionTypeSetZIndex);
        TYPE_ROW(ActionTypePauseAutorotate);
        TYPE_ROW(ActionTypeResumeAutorotate);
        TYPE_ROW(ActionTypeStartAutoplay);
        TYPE_ROW(ActionTypeMargin);
        TYPE_ROW(ActionTypeSetZoom);
    }

    // Lists the form at each stage into one block of lines, saves, opens the saved action again,
    // and compares the block with the recording at the end. The markers such as "-- expert"
    // separate the stages in that block.
    void formPerType()
    {
        QFETCH(int, type);
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        e->cbSource->setCurrentIndex(e->cbSource->findData(int(ActionSourceClick)));
        // None is the one type without a category, so it is mapped to entry 0 by hand and excused
        // from the check that follows.
        const int category = type == 0 ? 0 : ActionEditor::categoryOfType(type);
        QVERIFY(type == 0 || category != 0);
        o.selectCategory(category);
        if (ActionEditor::categoryHasTypeList(category))
            o.selectType(type);
        QCOMPARE(e->cbAction->currentData().toInt(), category);
        QStringList lines = QStringList(QStringLiteral("-- plain")) + shownFields(e);
        // Types without an expert box skip these two stages, so their recordings go straight from
        // the plain form to the edited one.
        if (!e->chbExpertMode->isHidden()) {
            e->chbExpertMode->setChecked(true);
            lines << QStringLiteral("-- expert") << shownFields(e);
            // Back to plain before the edit, because editShownFields() fills the plain fields and
            // OK would take the expert texts while the box is ticked.
            e->chbExpertMode->setChecked(false);
            lines << QStringLiteral("-- plain again") << shownFields(e);
        }
        // The form is listed again after the edit, since a changed list choice can alter which
        // fields are shown.
        editShownFields(e);
        lines << QStringLiteral("-- edited") << shownFields(e);
        e->accept();
        QCOMPARE(o.committed.size(), 1);
        lines << savedAction(*o.committed.first());

        // The saved action opens again on the same fields and saves unchanged.
        Opened again(&ActionFixture::text, o.committed.first());
        // The committed action now sits on the second fixture's element. It was written by the
        // form, so the listing shows how the form reads back its own text.
        lines << QStringLiteral("-- reopened") << shownFields(again.editor);
        again.editor->accept();
        QCOMPARE(again.committed.size(), 1);
        // Saving without an edit must give the same text as the first save, which catches a value
        // that shifts a little each time it is opened.
        QCOMPARE(savedAction(*again.committed.first()), savedAction(*o.committed.first()));
        // The block is stored under the enumerator's name, for example ActionTypeSetZoom.
        compareWithRecorded(QString::fromLatin1(QTest::currentDataTag()), lines);
    }

    // Moving through a category's types, forth and back, on one form: each type shows its own
    // fields whatever came before it.
    void formWithinCategory_data()
    {
        QTest::addColumn<int>("category");
        // The category number serves as the row's tag, and the recording is kept under a name such
        // as "category 16".
        for (int category : { 1, 9, 14, 16, 22, 25, 28, 31, 35, 46, 54, 60 })
            QTest::newRow(qPrintable(QString::number(category))) << category;
    }

    void formWithinCategory()
    {
        QFETCH(int, category);
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        o.selectCategory(category);
        QStringList lines = QStringList(QStringLiteral("-- category")) + shownFields(e);
        // Visits the list forwards and then backwards without repeating the last entry. Three
        // types give 0, 1, 2, 1, 0, so a type in the middle is reached from both of its
        // neighbours.
        QList<int> order;
        for (int i = 0; i < e->cbType->count(); ++i)
            order << i;
        for (int i = e->cbType->count() - 2; i >= 0; --i)
            order << i;
        for (int index : order) {
            // A separator has no data and cannot stand for a type, so it gets no block of its own.
            if (e->cbType->itemData(index).isNull())
                continue; // a separator
            e->cbType->setCurrentIndex(index);
            lines << QStringLiteral("-- type %1").arg(e->cbType->currentData().toInt()) << shownFields(e);
        }
        compareWithRecorded(QStringLiteral("category %1").arg(category), lines);
    }

    // The value fields follow the variable picked and its operation.
    void formPerVariable()
    {
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        o.selectCategory(62);
        QStringList lines;
        // vText comes first and last, so the recording shows whether the text fields return to
        // their first state after the other kinds of variable.
        for (const char *name : { "vText", "vNum", "vBool", "vHot", "vText" }) {
            e->cbVariableName->setCurrentText(QString::fromLatin1(name));
            lines << QStringLiteral("-- %1").arg(QString::fromLatin1(name)) << shownFields(e);
            // The operations depend on the variable, so the count is read after the variable has
            // been picked. Listing after each one records the operations that hide the value
            // field.
            for (int i = 0; i < e->cbValue1->count(); ++i) {
                e->cbValue1->setCurrentIndex(i);
                lines << QStringLiteral("-- operation %1").arg(e->cbValue1->currentData().toInt()) << shownFields(e);
            }
        }
        compareWithRecorded(QStringLiteral("variables"), lines);
    }

    // A type picked while expert mode is on shows the expert text that OK saves, not a plain
    // field beside it whose value would be dropped.
    void typeChangeInExpertMode_data()
    {
        // Starts from one type in expert mode and moves to another in the same category. The
        // expected caption belongs to the type moved to.
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expert1");
        QTest::newRow("change volume") << int(ActionTypeSetVolume) << int(ActionTypeSetVolume)
                                       << int(ActionTypeChangeVolume) << "Level:";
        QTest::newRow("back to start rotate") << int(ActionTypeStartAutorotate) << int(ActionTypeStopAutorotate)
                                              << int(ActionTypeStartAutorotate) << "Speed:";
        QTest::newRow("set zoom") << int(ActionTypeHome) << int(ActionTypeMoveHome) << int(ActionTypeSetZoom)
                                  << "Zoom:";
    }

    void typeChangeInExpertMode()
    {
        QFETCH(int, category);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expert1);
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        e->cbSource->setCurrentIndex(e->cbSource->findData(int(ActionSourceClick)));
        o.selectCategory(category);
        // Leaves another type selected first when the category opens on the starting type. For
        // volume, category and start are both 54, so it goes to 55 and then back to 54, which
        // makes the next choice a real change.
        o.selectType(category == from ? to : from);
        o.selectType(from);
        e->chbExpertMode->setChecked(true);
        // A placeholder that no number box could hold. If the change of type passed the value
        // through a plain field, this text would be lost.
        e->leExpertValue1->setText(QStringLiteral("$(x)"));
        o.selectType(to);
        // The plain fields must stay hidden after the change, or a user could type a value there
        // that OK ignores.
        for (QWidget *plain : std::initializer_list<QWidget *>{ e->lblValue1, e->dsbValue1, e->lblValue2, e->dsbValue2,
                                                                e->lblValue3, e->dsbValue3 })
            QVERIFY(plain->isHidden());
        QVERIFY(!e->leExpertValue1->isHidden());
        QCOMPARE(e->lblExpertValue1->text(), expert1);
        e->accept();
        QCOMPARE(int(o.committed.first()->actionType), to);
        QCOMPARE(o.committed.first()->actionValue, QStringLiteral("$(x)"));
    }

    void fieldEdgeCases()
    {
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        auto *sized = static_cast<SkinElementResizable *>(o.fixture.pdf.data());
        // Only the height of the pdf element is set to percent, so the two size boxes must show
        // different units. This proves that each box takes the unit of its own dimension from the
        // target.
        sized->hUnit = ElementUnitPercent;
        o.selectCategory(16);
        o.selectType(83);
        e->cbTarget->setEditText(QStringLiteral("pdf"));
        QCOMPARE(e->sbValue1->suffix(), QStringLiteral("px"));
        QCOMPARE(e->sbValue1b->suffix(), QStringLiteral("%"));
        // The active element is the text element, so the target's percent unit must give way to px
        // again.
        e->cbTarget->setEditText(QStringLiteral("$self"));
        QCOMPARE(e->sbValue1b->suffix(), QStringLiteral("px"));

        o.selectType(19);
        // For the relative position, chbValue4 switches the limit boxes on; for the scale in
        // categoryDefaults it ties two boxes together. A change to the checkbox has to respect
        // both uses.
        QVERIFY(!e->sbValue2->isEnabled());
        e->chbValue4->setChecked(true);
        QVERIFY(e->sbValue2->isEnabled() && e->sbValue2b->isEnabled());
        QCOMPARE(e->sbValue2->minimum(), -999999);

        o.selectCategory(54);
        o.selectType(56);
        // The mute type offers "_all" among its targets and starts with "_main" already chosen, so
        // the target is not empty on a new action.
        QCOMPARE(e->cbTarget->itemText(3), QStringLiteral("_all"));
        QCOMPARE(e->cbTarget->currentText(), QStringLiteral("_main"));

        o.selectCategory(46);
        // Within this category only types 47, 48 and 52 may offer "_main". The list visits types
        // with and without it in turn, so an entry left over from the type before would be caught.
        for (int type : { 46, 48, 47, 49, 63, 51, 50, 52, 53 }) {
            o.selectType(type);
            const bool main = e->cbTarget->findText(QStringLiteral("_main")) >= 0;
            QCOMPARE(main, type == 47 || type == 48 || type == 52);
        }
        o.selectType(52);
        QVERIFY(e->cbTarget->findText(QStringLiteral("videoYt")) >= 0);

        o.selectCategory(9);
        o.selectType(11);
        e->dsbValue1->setValue(5);
        o.selectType(12);
        // The 5 typed for type 11 must not carry over to type 12, which starts with its own
        // values: 0 in the first box, 100 in the third and 1 in the fourth.
        QCOMPARE(e->dsbValue1->value(), 0.0);
        QCOMPARE(e->dsbValue3->value(), 100.0);
        QCOMPARE(e->dsbValue4->value(), 1.0);

        // Two decimals wherever they are written with two, whatever came before.
        o.selectCategory(31);
        // Category 31 was chosen just before so that the seek type has to set its two decimals
        // itself and cannot inherit them.
        o.selectCategory(46);
        o.selectType(51);
        QCOMPARE(e->dsbValue1->decimals(), 2);
    }

    void polygonIdRow()
    {
        // The second expert field depends on the mode text: it is hidden for "3" and shown for "4"
        // and "6". Each mode gets a new dialog, so none starts from the layout of the one before.
        for (const QString mode : { "3", "4", "6" }) {
            Opened o(&ActionFixture::text);
            o.selectCategory(60);
            o.selectType(61);
            o.editor->chbExpertMode->setChecked(true);
            o.editor->leExpertValue1->setText(mode);
            // Lays the fields out again on request, so that the row follows the mode text just
            // written.
            o.editor->setupUIFields();
            QCOMPARE(!o.editor->leExpertValue2->isHidden(), mode != QLatin1String("3"));
        }
    }

    void roundTrip_data()
    {
        // Each row gives the stored value, second value and target, the mode the dialog must open
        // in, and the three texts it must save without an edit. Where input and output differ, the
        // row documents a rewriting that is intended.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("outValue");
        QTest::addColumn<QString>("outValue2");
        QTest::addColumn<QString>("outTarget");

        auto row = [](const char *name, int type, const QString &value, const QString &value2, const QString &target,
                      int mode, const QString &outValue, const QString &outValue2, const QString &outTarget) {
            QTest::newRow(name) << type << value << value2 << target << mode << outValue << outValue2 << outTarget;
        };
        // Types no category offers keep everything.
        const QList<int> kept = { 8,  36, 37, 38, 39, 40, 41, 42, 64, 65, 66, 68, 69, 70,
                                  71, 72, 73, 74, 75, 76, 78, 79, 80, 86, 88, 89, 93 };
        for (int type : kept) {
            QTest::newRow(qPrintable(QStringLiteral("kept %1").arg(type))) << type << "v$(x)"
                                                                           << "w"
                                                                           << "tgt" << int(Kept) << "v$(x)"
                                                                           << "w"
                                                                           << "tgt";
        }
        row("none", 0, "", "", "", Plain, "", "", "");
        row("pan 1.5", 1, "1.5000", "", "", Plain, "1.5000", "", "");
        // A number that the field can show is written back in the field's own format, here with
        // four decimals, so "2" becomes "2.0000".
        row("pan 2", 2, "2", "", "", Plain, "2.0000", "", "");
        row("tilt placeholder", 3, "$(*speed)", "", "", Expert, "$(*speed)", "", "");
        // More decimals than the field keeps. Plain mode would round the value on OK, so the
        // dialog opens in expert mode and saves the text as it was.
        row("tilt rounded", 4, "1.23456", "", "", Expert, "1.23456", "", "");
        row("zoom in", 5, "0.5000", "", "", Plain, "0.5000", "", "");
        row("zoom out clamped", 6, "101", "", "", Expert, "101", "", "");
        // The target goes in empty and comes out as "_blank": for this type the second value is
        // saved as the target as well. The rows for moving to a view, the viewstate, the polygon
        // types and the margin show the same pairing.
        row("url", 7, "https://example.com/?a=1", "_blank", "", Plain, "https://example.com/?a=1", "_blank", "_blank");
        row("home", 9, "", "", "", Plain, "", "", "");
        row("move home", 10, "1.0000", "", "", Expert, "1.0000", "", "");
        row("set view", 11, "10/20/70", "", "", Plain, "10/20/70", "", "");
        // Spaces around the parts do not force expert mode; they disappear on saving. The fraction
        // in the next row does, because 70.5 would not survive the plain field.
        row("set view spaced", 11, " 10 / 20 / 70 ", "", "", Plain, "10/20/70", "", "");
        row("set view fraction", 11, "10/20/70.5", "", "", Expert, "10/20/70.5", "", "");
        row("set view two parts", 11, "10/20", "", "", Expert, "10/20", "", "");
        row("move to view", 12, "1/2/150", "0.5000", "", Plain, "1/2/150", "0.5000", "0.5000");
        row("toggle fullscreen", 13, "", "", "", Plain, "", "", "");
        row("enter fullscreen", 14, "", "", "", Plain, "", "", "");
        row("exit fullscreen", 15, "", "", "", Plain, "", "", "");
        row("position", 16, "10/-20", "", "textEl", Plain, "10/-20", "", "textEl");
        row("position spaced", 16, " 10 / 20 ", "", "textEl", Plain, "10/20", "", "textEl");
        // Three parts where the form has two boxes: the third would be lost, so the text stays in
        // expert mode.
        row("position three", 16, "10/20/30", "", "textEl", Expert, "10/20/30", "", "textEl");
        row("change position", 17, "5/5", "", "textEl", Plain, "5/5", "", "textEl");
        row("toggle position", 18, "1/2", "", "$self", Plain, "1/2", "", "$self");
        // Four parts are an offset and its limit. With two, as in the next row, no limit is set,
        // and none is added on saving.
        row("relative limits", 19, "1/2/3/4", "", "textEl", Plain, "1/2/3/4", "", "textEl");
        row("relative", 19, "1/2", "", "textEl", Plain, "1/2", "", "textEl");
        row("change relative", 20, "1/2", "", "textEl", Plain, "1/2", "", "textEl");
        row("scroll into view", 21, "", "", "textEl", Plain, "", "", "textEl");
        row("angle", 22, "45.0000", "", "textEl", Plain, "45.0000", "", "textEl");
        row("angle rounded", 22, "12.34", "", "textEl", Expert, "12.34", "", "textEl");
        row("change angle", 23, "90.0000", "", "textEl", Plain, "90.0000", "", "textEl");
        row("toggle angle", 24, "-90.0000", "", "textEl", Plain, "-90.0000", "", "textEl");
        // The delay is optional in this text. A speed alone is saved without a slash, and in the
        // next row "0.5/2" keeps its second part.
        row("auto rotate", 25, "0.5", "", "", Plain, "0.5", "", "");
        row("auto rotate delay", 25, "0.5/2", "", "", Plain, "0.5/2", "", "");
        row("auto rotate text", 25, "$(x)", "", "", Expert, "$(x)", "", "");
        row("stop rotate", 26, "", "", "", Plain, "", "", "");
        row("toggle rotate", 27, "", "", "", Plain, "", "", "");
        row("scale", 28, "0.5000/0.7000", "", "textEl", Plain, "0.5000/0.7000", "", "textEl");
        // A single number counts for both axes, so "0.5" is saved as "0.5000/0.5000".
        row("scale single", 28, "0.5", "", "textEl", Plain, "0.5000/0.5000", "", "textEl");
        row("scale three", 28, "1/2/3", "", "textEl", Expert, "1/2/3", "", "textEl");
        row("change scale", 29, "1.0000/1.0000", "", "textEl", Plain, "1.0000/1.0000", "", "textEl");
        row("toggle scale", 30, "2.0000/1.0000", "", "textEl", Plain, "2.0000/1.0000", "", "textEl");
        row("alpha", 31, "0.5000", "", "textEl", Plain, "0.5000", "", "textEl");
        row("change alpha", 32, "0.2500", "", "textEl", Plain, "0.2500", "", "textEl");
        row("toggle alpha", 33, "1.0000", "", "textEl", Plain, "1.0000", "", "textEl");
        row("hide", 34, "", "", "textEl", Plain, "", "", "textEl");
        row("show", 35, "", "", "textEl", Plain, "", "", "textEl");
        row("toggle visible", 43, "", "", "#^t.*$", Plain, "", "", "#^t.*$");
        row("trigger", 44, "", "", "textEl", Plain, "", "", "textEl");
        row("set value", 45, "hello", "0", "textEl", Plain, "hello", "0", "textEl");
        row("set value pdf page", 45, "3", "1", "pdf", Plain, "3", "1", "pdf");
        // The pdf element offers two parameters, as setValueParameters_data lists them. Number 5
        // matches neither, so the action opens in expert mode and keeps it.
        row("set value parameter", 45, "x", "5", "pdf", Expert, "x", "5", "pdf");
        row("play", 46, "1", "", "snd1", Plain, "1", "", "snd1");
        row("play placeholder", 46, "$(loop)", "", "snd1", Expert, "$(loop)", "", "snd1");
        row("stop", 47, "", "", "_main", Plain, "", "", "_main");
        row("pause", 48, "", "", "snd1", Plain, "", "", "snd1");
        row("play pause", 49, "2", "", "videoFile", Plain, "2", "", "videoFile");
        row("activate", 50, "1", "", "snd2", Plain, "1", "", "snd2");
        row("activate 7", 50, "7", "", "snd2", Expert, "7", "", "snd2");
        row("seek", 51, "15.00", "", "snd1", Plain, "15.00", "", "snd1");
        // The seek field holds two decimals, so 0.125 would be rounded; compare "15.00" in the row
        // above, which fits.
        row("seek rounded", 51, "0.125", "", "snd1", Expert, "0.125", "", "snd1");
        row("media visibility", 52, "0", "", "videoYt", Plain, "0", "", "videoYt");
        row("media speed", 53, "1.00", "", "lottie", Plain, "1.00", "", "lottie");
        row("volume", 54, "1.0000", "", "_main", Plain, "1.0000", "", "_main");
        // The level is edited in percent and saved as a fraction: 0.5 appears as 50 and is written
        // as "0.5000".
        row("volume half", 54, "0.5", "", "snd1", Plain, "0.5000", "", "snd1");
        row("change volume", 55, "-0.2500", "", "snd1", Plain, "-0.2500", "", "snd1");
        row("mute", 56, "", "", "_all", Plain, "", "", "_all");
        row("unmute", 57, "", "", "snd2", Plain, "", "", "snd2");
        row("toggle muted", 58, "", "", "_background", Plain, "", "", "_background");
        row("viewstate", 59, "3", "1.5000", "", Plain, "3", "1.5000", "1.5000");
        row("viewer mode", 60, "1", "", "", Plain, "1", "", "");
        row("polygon mode", 61, "2", "", "", Plain, "2", "", "");
        row("polygon mode id", 61, "4", "poly1", "", Expert, "4", "poly1", "poly1");
        row("variable number", 62, "1", "5.00", "vNum", Plain, "1", "5.00", "vNum");
        // Operation 10 takes no second value, so an empty one is complete here and does not lead
        // to expert mode.
        row("variable not", 62, "10", "", "vBool", Plain, "10", "", "vBool");
        row("variable bool", 62, "0", "true", "vBool", Plain, "0", "true", "vBool");
        row("variable text", 62, "2", "abc", "vText", Plain, "2", "abc", "vText");
        // Neither a hotspot variable nor, in the next row, a variable the skin lacks has a plain
        // field for its value, so both open in expert mode with the stored text.
        row("variable hotspot", 62, "0", "x", "vHot", Expert, "0", "x", "vHot");
        row("variable missing", 62, "0", "1", "vGone", Expert, "0", "1", "vGone");
        row("play stop", 63, "1", "", "snd1", Plain, "1", "", "snd1");
        // Two colours in one text, each as #AARRGGBB with the alpha first, separated by a slash.
        row("polygon color", 67, "poly1", "#400000ff/#ff0000ff", "", Plain, "poly1", "#400000ff/#ff0000ff",
            "#400000ff/#ff0000ff");
        row("scroll by", 77, "0/100", "", "textEl", Plain, "0/100", "", "textEl");
        row("add element", 81, "", "", "textEl", Plain, "", "", "textEl");
        row("remove element", 82, "", "", "textEl", Plain, "", "", "textEl");
        row("set size", 83, "100/50", "", "textEl", Plain, "100/50", "", "textEl");
        row("set size clamped", 83, "20000/50", "", "textEl", Expert, "20000/50", "", "textEl");
        row("change size", 84, "10/10", "", "textEl", Plain, "10/10", "", "textEl");
        row("language", 85, "de", "", "", Plain, "de", "", "");
        row("z-index", 87, "5", "", "textEl", Plain, "5", "", "textEl");
        row("pause rotate", 90, "", "", "", Plain, "", "", "");
        row("resume rotate", 91, "", "", "", Plain, "", "", "");
        row("autoplay", 92, "", "", "", Plain, "", "", "");
        row("margin", 94, "left", "10px", "", Plain, "left", "10px", "10px");
        // The plain form works with lower-case edges, whole numbers and the units in its list.
        // "LEFT" and "12.5px" would be changed by it, so they are kept as expert text.
        row("margin upper case", 94, "LEFT", "12.5px", "", Expert, "LEFT", "12.5px", "12.5px");
        row("margin em", 94, "top", "10em", "", Expert, "top", "10em", "10em");
        row("zoom", 95, "1.00", "", "", Plain, "1.00", "", "");
        row("zoom placeholder", 95, "$(*z)", "", "", Expert, "$(*z)", "", "");
    }

    // Opens the stored action, checks the mode the dialog picked, presses OK without an edit, and
    // compares what was committed with the row. The transition and the filters are checked against
    // the values makeAction() gave them.
    void roundTrip()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, value2);
        QFETCH(QString, target);
        QFETCH(int, mode);
        QFETCH(QString, outValue);
        QFETCH(QString, outValue2);
        QFETCH(QString, outTarget);

        ActionSPtr stored = makeAction(type, value, value2, target);
        Opened o(&ActionFixture::text, stored);
        ActionEditor *e = o.editor;
        QCOMPARE(e->expertMode, mode != Plain);
        // keptType is negative unless the stored type is one that no category offers.
        QCOMPARE(e->keptType >= 0, mode == Kept);
        if (mode == Kept) {
            QVERIFY(!e->lblKeptType->isHidden());
            // Falls back to the bare number for a type that has no entry in the name table.
            QCOMPARE(e->lblKeptType->text(), actionTypeName.value(SkinElementActionType(type), QString::number(type)));
        }
        if (mode != Plain) {
            // The expert field must hold the stored text untouched, before rounding or trimming,
            // because that is what OK saves.
            QCOMPARE(e->leExpertValue1->text(), value);
            QVERIFY(!e->leExpertValue1->isHidden());
        }
        if (mode == Plain && !e->chbExpertMode->isHidden()) {
            // On and off again changes no plain value.
            const ActionEditor::PlainTexts before = e->plainTexts();
            // Going to expert mode writes the plain values into the expert texts, and coming back
            // reads them again. The two copies of the plain texts show whether that trip loses
            // anything; has1 tells whether there is a first text to compare.
            e->chbExpertMode->setChecked(true);
            if (before.has1)
                QCOMPARE(e->leExpertValue1->text(), before.text1);
            e->chbExpertMode->setChecked(false);
            const ActionEditor::PlainTexts after = e->plainTexts();
            QCOMPARE(after.text1, before.text1);
            QCOMPARE(after.text2, before.text2);
        }

        e->accept();
        QCOMPARE(o.committed.size(), 1);
        const ActionSPtr out = o.committed.first();
        QCOMPARE(int(out->actionType), type);
        QCOMPARE(int(out->actionSource), int(ActionSourceClick));
        QCOMPARE(out->actionValue, outValue);
        QCOMPARE(out->actionValue2, outValue2);
        QCOMPARE(out->actionTarget, outTarget);
        QCOMPARE(out->actionVariableName, QString());
        // A kept type holds on to its transition because the form cannot know whether it matters.
        // Other types without transition rows are saved with -1, ease-out and 0, which drops the
        // 1500 and 250 from makeAction().
        const bool transition = mode == Kept || hasTransition(type);
        QCOMPARE(out->actionTransitionTime, transition ? 1500 : -1);
        QCOMPARE(int(out->actionTransitionTimingFunction),
                 int(transition ? TimingFunctionLinear : TimingFunctionEaseOut));
        QCOMPARE(out->actionTransitionDelay, transition ? 250 : 0);
        QCOMPARE(out->filterExpressions.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The filters must be equal copies, not the same objects: otherwise editing the
            // committed action would alter the stored one. Each copy must also name the new
            // action's list as its owner.
            QVERIFY(out->filterExpressions.at(i) != stored->filterExpressions.at(i));
            QVERIFY(*out->filterExpressions.at(i) == *stored->filterExpressions.at(i));
            QCOMPARE(out->filterExpressions.at(i)->ownerList, &out->filterExpressions);
        }
    }

    // The stored action comes from XML with a haptic element that the dialog has no field for. It
    // must still be in the output after OK, even though the dialog commits a new object.
    void editKeepsWhatTheReaderDoesNotKnow()
    {
        QDomDocument file;
        file.setContent(
            QStringLiteral("<action><type>gotourl</type><source>click</source>"
                           "<actionvalue>https://example.org</actionvalue><haptic>short</haptic></action>"));
        KlvConfigSkinElementAction read(file.documentElement());
        ActionSPtr stored(new SkinElementAction(QSharedPointer<SkinElement>()));
        stored->loadCfg(&read, true);
        Opened o(&ActionFixture::text, stored);
        o.editor->accept();
        QCOMPARE(o.committed.size(), 1);
        // The commit is a separate object, so data the form does not show survives only if it is
        // carried over on purpose.
        QVERIFY(o.committed.first() != stored);
        QDomDocument saved;
        // Saved into an empty action element, so whatever is read back below was written by
        // saveCfg() and not left over from the input.
        saved.appendChild(saved.createElement(QStringLiteral("action")));
        KlvConfigSkinElementAction written(saved.documentElement());
        o.committed.first()->saveCfg(&written);
        QCOMPARE(written.actionValue(), QStringLiteral("https://example.org"));
        QCOMPARE(written.readValueString("haptic", QString()), QStringLiteral("short"));
    }

    void roundTripRules()
    {
        {
            // A source the list does not offer leaves None.
            ActionSPtr stored = makeAction(1, "1.0000", "", "");
            // This source is missing from the list checked in offersSourcesAndCategories, so the
            // box falls back to the entry with 0, the same state that makes accept() ask for a
            // source.
            stored->actionSource = ActionSourceNodeChanged;
            Opened o(&ActionFixture::text, stored);
            QCOMPARE(o.editor->cbSource->currentData().toInt(), 0);
        }
        {
            // Variable Changed keeps a variable the skin lacks.
            ActionSPtr stored = makeAction(1, "1.0000", "", "");
            stored->actionSource = ActionSourceVariableChanged;
            // The fixture has no variable of this name. The dialog must keep the name instead of
            // dropping it or choosing an existing variable.
            stored->actionVariableName = QStringLiteral("gone");
            Opened o(&ActionFixture::text, stored);
            QVERIFY(!o.editor->cbSourceVariable->isHidden());
            o.editor->accept();
            QCOMPARE(o.committed.first()->actionVariableName, QStringLiteral("gone"));
        }
        {
            // Seconds become the nearest millisecond; picking a category ends a kept type.
            ActionSPtr stored = makeAction(64, "a", "b", "c");
            Opened o(&ActionFixture::text, stored);
            o.selectCategory(22);
            o.selectType(23);
            // 1.001 must become 1001 and 0.009 must become 9. A double can lie just below the
            // decimal number typed, so cutting off the fraction after multiplying by 1000 could
            // lose a millisecond.
            o.editor->dsbTransitionDuration->setValue(1.001);
            o.editor->dsbDelay->setValue(0.009);
            o.editor->accept();
            QCOMPARE(int(o.committed.first()->actionType), 23);
            QCOMPARE(o.committed.first()->actionTransitionTime, 1001);
            QCOMPARE(o.committed.first()->actionTransitionDelay, 9);
        }
    }

    void setLanguageOffersProjectTranslations_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expert");
        QTest::newRow("offered") << "fr" << false;
        QTest::newRow("not offered") << "it" << true;
    }

    void setLanguageOffersProjectTranslations()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expert);
        QSharedPointer<ZvProject> project(new TranslatedProject());
        // Declared ahead of the editors opened on it, so it is destroyed after them.
        FakeSkinEditorWindow window(project, true);
        {
            // In a scope of its own, so this editor is gone before the next one opens on the same
            // window.
            Opened fresh(&ActionFixture::text, {}, &window);
            fresh.selectCategory(60);
            fresh.selectType(85);
            // A new action starts on the first offered translation, and a.po with "de" sorts
            // before b.po.
            QCOMPARE(fresh.editor->languageSelector->curLanguage(), QStringLiteral("de"));
            QVERIFY(fresh.editor->languageSelector->isLanguageAvailable(QStringLiteral("fr")));
            QVERIFY(!fresh.editor->languageSelector->isLanguageAvailable(QStringLiteral("it")));
        }
        Opened o(&ActionFixture::text, makeAction(85, stored, QString(), QString()), &window);
        // "fr" is in the selector and opens plain. "it" is not, so showing it in the selector
        // would lose it; it opens as expert text and is saved unchanged.
        QCOMPARE(o.editor->expertMode, expert);
        o.editor->accept();
        QCOMPARE(o.committed.first()->actionValue, stored);
    }

    void plainFormats_data()
    {
        // The same number is written differently by type: 1.0 becomes "1.0000" for pan but "1.00"
        // for zoom and seek, a volume of 100 percent becomes "1.0000", and the auto rotate speed
        // has no padding. Stored actions are compared as text, so these formats must hold.
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pan") << 1 << 1 << 1.0 << "1.0000";
        QTest::newRow("zoom") << 9 << 95 << 1.0 << "1.00";
        QTest::newRow("seek") << 46 << 51 << 1.0 << "1.00";
        QTest::newRow("volume") << 54 << 54 << 100.0 << "1.0000";
        QTest::newRow("auto rotate") << 25 << 25 << 0.5 << "0.5";
    }

    void plainFormats()
    {
        QFETCH(int, category);
        QFETCH(int, type);
        QFETCH(double, number);
        QFETCH(QString, expected);
        Opened o(&ActionFixture::text);
        // Index 1 is Click, as offersSourcesAndCategories checks.
        o.editor->cbSource->setCurrentIndex(1);
        o.selectCategory(category);
        o.selectType(type);
        o.editor->dsbValue1->setValue(number);
        o.editor->accept();
        QCOMPARE(o.committed.first()->actionValue, expected);
    }

    void setValueParameters_data()
    {
        // The parameter list follows the element the target resolves to, so the rows cover
        // "_self", "$parent" and plain ids. A target that matches nothing still offers one entry,
        // "Default", together with a warning.
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<bool>("warning");
        QTest::newRow("self text") << "textEl"
                                   << "_self" << QStringList({ "Text" }) << false;
        QTest::newRow("parent external") << "inExt"
                                         << "$parent" << QStringList({ "External URL", "Alternative Text" }) << false;
        QTest::newRow("pdf") << "textEl"
                             << "pdf" << QStringList({ "PDF File", "Start Page" }) << false;
        QTest::newRow("timer") << "textEl"
                               << "timer" << QStringList({ "Timeout (seconds)" }) << false;
        QTest::newRow("none") << "textEl"
                              << "nothing" << QStringList({ "Default" }) << true;
    }

    void setValueParameters()
    {
        QFETCH(QString, active);
        QFETCH(QString, target);
        QFETCH(QStringList, parameters);
        QFETCH(bool, warning);
        // The start element matters for the relative target: from inExt, "$parent" leads to the
        // external element and so to its two parameters.
        Opened o(active == QLatin1String("inExt") ? &ActionFixture::inExternal : &ActionFixture::text);
        o.selectCategory(45);
        o.editor->cbTarget->setEditText(target);
        QCOMPARE(itemTexts(o.editor->cbParameter), parameters);
        QCOMPARE(!o.editor->targetWarning->isHidden(), warning);
        // With no such element there is nothing to rewrite the target into, so the warning must
        // not offer to correct it.
        if (warning)
            QVERIFY(!o.editor->targetWarning->isFixable());
    }

    void scopeWarnings_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("warning");
        const QString none;
        const QString cloned = QStringLiteral("cloned");
        const QString unreachable = QStringLiteral("unreachable");
        // An element in a cloner may aim at a global one without a warning, but the other
        // direction in the next row warns, since the target is cloned.
        QTest::newRow("cloner to global") << "inA" << 35 << "textEl" << none;
        QTest::newRow("global to cloner") << "textEl" << 35 << "inA" << cloned;
        QTest::newRow("template to own child") << "t1child" << 35 << "t1other" << none;
        // The template itself counts as cloned when aimed at from its own child, although a
        // sibling inside the same template, as in the row above, is accepted.
        QTest::newRow("template to itself") << "t1child" << 35 << "templ1" << cloned;
        QTest::newRow("template to other template") << "t1child" << 35 << "t2child" << unreachable;
        // Two top-level cloners cannot reach each other, while an element in a nested cloner may
        // aim at one in the cloner around it, as the next row shows.
        QTest::newRow("between top cloners") << "inA" << 35 << "inB" << unreachable;
        QTest::newRow("nested to top cloner") << "inNested" << 35 << "inA" << none;
        // Media and volume targets get no scope warning, not even for an id the skin lacks, as
        // "whatever" shows in the next row.
        QTest::newRow("media") << "textEl" << 46 << "inA" << none;
        QTest::newRow("volume") << "textEl" << 54 << "whatever" << none;
        // Targets that start with # or % are not looked up as a single id, so they neither warn
        // nor highlight an element.
        QTest::newRow("hash") << "textEl" << 35 << "#in.*" << none;
        QTest::newRow("percent") << "textEl" << 35 << "%inA" << none;
        QTest::newRow("missing") << "textEl" << 35 << "gone"
                                 << "missing";
    }

    void scopeWarnings()
    {
        QFETCH(QString, from);
        QFETCH(int, category);
        QFETCH(QString, target);
        QFETCH(QString, warning);
        ActionFixture probe;
        // Maps the ids in the "from" column to fixture members. An id without an entry would give
        // a null member pointer, so a new row with another start element needs a line here.
        static const QHash<QString, QSharedPointer<SkinElement> ActionFixture::*> members = {
            { "inA", &ActionFixture::inA },
            { "textEl", &ActionFixture::text },
            { "t1child", &ActionFixture::t1child },
            { "inNested", &ActionFixture::inNested },
        };
        Opened o(members.value(from));
        o.selectCategory(category);
        o.editor->cbTarget->setEditText(target);
        // The kind of warning is known only from its wording, so these phrases have to follow the
        // tool tip's text.
        const QString tip = o.editor->targetWarning->toolTip();
        QString shown;
        if (!o.editor->targetWarning->isHidden()) {
            if (tip.contains(QLatin1String("dynamically cloned")))
                shown = QStringLiteral("cloned");
            else if (tip.contains(QLatin1String("cannot be reached")))
                shown = QStringLiteral("unreachable");
            else if (tip.contains(QLatin1String("does not contain")))
                shown = QStringLiteral("missing");
        }
        QCOMPARE(shown, warning);
        // A pattern can stand for several elements, so no single one may be highlighted.
        if (target.startsWith('#') || target.startsWith('%'))
            QVERIFY(!o.fixture.model->targetHighlightElement);
    }

    void fixTargetEscapes()
    {
        Opened o(&ActionFixture::text);
        // Inside a cloner, so aiming at it from the global text element raises the warning. The
        // dot in the id matters: left unescaped in a pattern it would match other characters as
        // well, such as the X of the element added next.
        QSharedPointer<SkinElement> odd = add<SkinElementText>(o.fixture.model, o.fixture.clonerA, "btn.1");
        add<SkinElementText>(o.fixture.model, o.fixture.root, "btnX1");
        // The tree changed after Opened had set up the table, so the table is brought up to date
        // before a category is chosen.
        o.table->slotUpdateEditTable();
        o.selectCategory(35);
        o.editor->cbTarget->setEditText(QStringLiteral("btn.1"));
        QVERIFY(!o.editor->targetWarning->isHidden());
        QVERIFY(o.editor->targetWarning->isFixable());
        // Emits the icon's own signal, which also tests that the dialog is connected to it.
        emit o.editor->targetWarning->fixMe();
        QCOMPARE(o.editor->cbTarget->currentText(), QStringLiteral("#^btn\\.1$"));
        QVERIFY(o.editor->targetWarning->isHidden());
        // The leading # only marks the target as a pattern, so it is dropped before the rest is
        // used as a regular expression.
        const QRegularExpression pattern(o.editor->cbTarget->currentText().mid(1));
        QVERIFY(pattern.match(QStringLiteral("btn.1")).hasMatch());
        QVERIFY(!pattern.match(QStringLiteral("btnX1")).hasMatch());

        o.editor->cbSource->setCurrentIndex(1);
        o.editor->accept();
        // The model's own check must accept the rewritten target too, not only the dialog.
        QVERIFY(o.fixture.model->isActionTargetValid(o.committed.first()));
    }

    void variableOperations()
    {
        Opened o(&ActionFixture::text);
        ActionEditor *e = o.editor;
        o.selectCategory(62);
        e->cbVariableName->setCurrentText(QStringLiteral("vNum"));
        // The list order is not numeric, since 7 comes before 6. Operations are therefore found by
        // their data and not by position.
        QCOMPARE(itemData(e->cbValue1), QList<int>({ 0, 1, 2, 3, 4, 5, 7, 6 }));
        QCOMPARE(e->dsbValue2->value(), 0.0);
        QVERIFY(!e->dsbValue2->isHidden());
        e->cbVariableName->setCurrentText(QStringLiteral("vBool"));
        QCOMPARE(itemData(e->cbValue1), QList<int>({ 0, 8, 9, 10 }));
        QCOMPARE(itemTexts(e->cbValue2), QStringList({ "true", "false" }));
        // Index 3 is operation 10 in this list. It needs no operand, so the value list disappears.
        e->cbValue1->setCurrentIndex(3);
        QVERIFY(e->cbValue2->isHidden());
        e->cbVariableName->setCurrentText(QStringLiteral("vText"));
        QCOMPARE(itemData(e->cbValue1), QList<int>({ 0, 1, 2 }));
        QVERIFY(!e->leValue2->isHidden());
        e->cbVariableName->setCurrentText(QStringLiteral("vHot"));
        QCOMPARE(itemData(e->cbValue1), QList<int>({ 0, 1, 2 }));
    }

    void valueEditorThroughSeam()
    {
        Opened o(&ActionFixture::text);
        o.selectCategory(7);
        o.editor->leValue1->setText(QStringLiteral("https://a"));
        // Holds copies of what the dialog showed, so the checks can run after the dialog itself is
        // gone.
        struct Seen
        {
            QString title;
            QStringList labels;
            bool rich;
        };
        QList<Seen> seen;
        ZvModalSeam::setHandler([&seen](QDialog *dialog) {
            auto *editor = qobject_cast<ZvMultiLineInputDialog *>(dialog);
            // Another kind of dialog is turned down and not counted, so the size checks below
            // cover the text editor alone.
            if (!editor)
                return int(QDialog::Rejected);
            QStringList labels;
            for (const QLabel *label : editor->findChildren<QLabel *>())
                labels << label->text();
            // The presence of the tabs is what tells the rich text form from the plain one: the
            // URL gets none, the value of a text element does.
            seen << Seen{ editor->windowTitle(), labels, editor->tabs != nullptr };
            // The reply carries a markup comment at its front and a line break, so the checks can
            // see what reaches the line edit.
            editor->setText(QStringLiteral("<!-- /md -->changed\nline"));
            return int(QDialog::Accepted);
        });
        o.editor->openValue1Editor();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).title, QStringLiteral("Enter Value"));
        QVERIFY(seen.at(0).labels.contains(QStringLiteral("URL:")));
        QVERIFY(!seen.at(0).rich);
        QVERIFY(o.editor->leValue1->text().contains(QLatin1String("changed")));

        o.selectCategory(45);
        o.editor->chbExpertMode->setChecked(true);
        o.editor->openExpertModeValue1Editor();
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.at(1).rich);
        QVERIFY(seen.at(1).labels.contains(QStringLiteral("Value:")));
        // The comment at the start of the text must survive the way back into the expert field.
        QVERIFY(o.editor->leExpertValue1->text().startsWith(QLatin1String("<!-- /md -->")));
        QCOMPARE(o.editor->valueEditor->parent(), o.editor);

        // Without the document nothing opens and the text stays.
        o.editor->leExpertValue2->setText(QStringLiteral("kept"));
        // Takes the model away from the table only; the fixture still holds it, so the editor can
        // be destroyed normally afterwards.
        o.table->skinModel.clear();
        o.editor->openExpertModeValue2Editor();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(o.editor->leExpertValue2->text(), QStringLiteral("kept"));
        // The handler refers to the local list and must not outlast this test.
        ZvModalSeam::setHandler({});
    }

    // Edits made through the dialog, one per category and the hostile expert texts, give a
    // script that parses.
    void editedActionsGiveParsingScript()
    {
        struct Edit
        {
            int category;
            int type;
            std::function<void(ActionEditor *)> fill;
        };
        // Builds a fill step that ticks expert mode before it writes both texts. They are captured
        // by value, since the step runs after this lambda has returned.
        const auto expert = [](const QString &one, const QString &two) {
            return [one, two](ActionEditor *e) {
                e->chbExpertMode->setChecked(true);
                e->leExpertValue1->setText(one);
                e->leExpertValue2->setText(two);
            };
        };
        const auto target = [](const QString &id) { return [id](ActionEditor *e) { e->cbTarget->setEditText(id); }; };
        const QList<Edit> edits = {
            { 1, 1, {} },
            { 59, 59, {} },
            { 60, 60, {} },
            { 60, 67, [](ActionEditor *e) { e->leValue1->setText(QStringLiteral("poly1")); } },
            { 60, 94, {} },
            { 14, 13, {} },
            { 25, 25, {} },
            { 9, 12, {} },
            { 7, 7, [](ActionEditor *e) { e->leValue1->setText(QStringLiteral("https://example.com/")); } },
            { 16, 17, target(QStringLiteral("textEl")) },
            { 22, 23, target(QStringLiteral("textEl")) },
            { 35, 43, target(QStringLiteral("textEl")) },
            { 31, 32, target(QStringLiteral("textEl")) },
            { 28, 29, target(QStringLiteral("textEl")) },
            { 44, 44, target(QStringLiteral("textEl")) },
            { 45, 45,
              [](ActionEditor *e) {
                  e->cbTarget->setEditText(QStringLiteral("textEl"));
                  e->leValue1->setText(QStringLiteral("new text"));
              } },
            { 46, 46, target(QStringLiteral("videoFile")) },
            { 54, 54, target(QStringLiteral("_main")) },
            { 62, 62, [](ActionEditor *e) { e->cbVariableName->setCurrentText(QStringLiteral("vNum")); } },
            { 62, 62, [](ActionEditor *e) { e->cbVariableName->setCurrentText(QStringLiteral("vText")); } },
            { 62, 62, [](ActionEditor *e) { e->cbVariableName->setCurrentText(QStringLiteral("vBool")); } },
            { 45, 45, expert(QStringLiteral("a\"b'c</script>\u2028\\"), QStringLiteral("0")) },
            { 7, 7, [](ActionEditor *e) { e->leValue1->setText(QStringLiteral("line\nbreak")); } },
            { 35, 34, target(QStringLiteral("#^btn\\.1$")) },
            { 35, 34, target(QStringLiteral("a(b")) },
        };
        // Shared pointers keep the committed actions alive after the dialog and fixture that made
        // them are destroyed at the end of each pass.
        QList<ActionSPtr> made;
        for (const Edit &edit : edits) {
            Opened o(&ActionFixture::text);
            o.editor->cbSource->setCurrentIndex(o.editor->cbSource->findData(3));
            o.selectCategory(edit.category);
            if (ActionEditor::categoryHasTypeList(edit.category))
                o.selectType(edit.type);
            // Rows with {} hold an empty function, and calling one would throw, so it is tested
            // first. Such a row accepts the form with its default values.
            if (edit.fill)
                edit.fill(o.editor);
            o.editor->accept();
            QCOMPARE(o.committed.size(), 1);
            QCOMPARE(int(o.committed.first()->actionType), edit.type);
            made << o.committed.first();
        }
        // The actions are gathered on one element of a fresh fixture, so a single script contains
        // them together. Their element pointer is set again because the fixtures they were made on
        // are gone.
        ActionFixture f;
        for (const ActionSPtr &action : std::as_const(made)) {
            action->element = f.text;
            f.text->actions.append(action);
        }
        // An empty text means that the script parsed. Otherwise the text is the failure message,
        // so the cause shows in the test output.
        const QString problem = nodeCheck(joined(generateScript(f.model)));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Pictures of four forms in both modes, kept beside the test for review.
    void formScreenshots()
    {
        // Written beside the test program. mkpath() also succeeds when the folder is already
        // there, and pictures of an earlier run are overwritten under the same names.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/actioneditor-forms");
        QDir().mkpath(folder);
        const QList<std::tuple<const char *, int, int, QString>> forms = {
            { "relative-position", 16, 19, QString() },
            { "polygon-color", 60, 67, QString() },
            { "variable-number", 62, 62, QStringLiteral("vNum") },
            { "scale", 28, 28, QString() },
        };
        for (const auto &[name, category, type, variable] : forms) {
            Opened o(&ActionFixture::text);
            o.selectCategory(category);
            if (ActionEditor::categoryHasTypeList(category))
                o.selectType(type);
            if (!variable.isEmpty())
                o.editor->cbVariableName->setCurrentText(variable);
            // Both modes are taken from the same dialog, plain first, giving for example
            // scale-plain.png and scale-expert.png.
            for (bool expert : { false, true }) {
                o.editor->chbExpertMode->setChecked(expert);
                // Unlike the other tests this one really shows the dialog: isVisible() is true
                // only below a shown window, and the pending events let the layout settle before
                // the picture is taken.
                o.editor->show();
                QCoreApplication::processEvents();
                const QImage picture = o.editor->grab().toImage();
                QVERIFY(!picture.isNull());
                QVERIFY(picture.save(QStringLiteral("%1/%2-%3.png")
                                         .arg(folder, QString::fromLatin1(name), expert ? "expert" : "plain")));
                // The expert edit buttons follow their line edits once shown.
                QCOMPARE(o.editor->btnExpertValue1Editor->isVisible(), o.editor->leExpertValue1->isVisible());
            }
        }
    }

    void expertLineEditReportsVisibility()
    {
        QWidget parent;
        // Owned by the parent widget, which deletes it. It is never shown or hidden by itself, so
        // the signals counted below come from the parent's change of visibility.
        auto *edit = new ExpertModeLineEdit(&parent);
        QSignalSpy shown(edit, &ExpertModeLineEdit::wasSetVisible);
        QSignalSpy hidden(edit, &ExpertModeLineEdit::wasSetInvisible);
        // Showing the parent shows the child once, and hiding it hides the child once. A second
        // signal would mean that one change was reported twice.
        parent.show();
        QCOMPARE(shown.count(), 1);
        parent.hide();
        QCOMPARE(hidden.count(), 1);
    }
};

// Provides main() with an application object, which the widgets need. The include after it brings
// in the meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_MAIN(TestActionEditor)
#include "tst_actioneditor.moc"
