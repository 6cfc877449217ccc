/*
 * Makes two or more edits in a row through ZvSkinController's slots and counts the undo entries
 * they leave, which pins down the edits that collapse into one step. Each test starts from a fresh
 * SkinListFixture and a controller on its model, then moves the undo stack back and forth and
 * compares the model with what was noted on the way. The data functions pair the edits with the
 * expected number of entries. Settings, sounds and variables each have their own condition for
 * merging, so each has its own tests.
 */
#include "support/skinlisttestutil.h"

#include "skineditor/controller/zvskincontroller.h"

#include <QUndoStack>
#include <QtTest>

namespace {

// The position in the array is the setting's code: 0 is the width, 2 the grid, 6 the right margin.
// The order must agree with SkinPropertyCodes::CanvasProperties, because changeSetting() casts the
// same number to that enum. The index is not checked, so callers keep code within 0 to 6.
int numberSetting(const SkinModel2 &model, int code)
{
    const int values[] = { model.windowWidth(), model.windowHeight(), model.grid,       model.marginTop,
                           model.marginBottom,  model.marginLeft,     model.marginRight };
    return values[code];
}

// Code 7 reads the style sheet and 8 the notes; any other code falls through to the language,
// which the tests reach with 9.
QString textSetting(const SkinModel2 &model, int code)
{
    return code == 7 ? model.embeddedStylesheet : code == 8 ? model.skinNotes : model.language;
}

// The setting of code as text, numbers written out.
QString setting(const SkinModel2 &model, int code)
{
    // One string type for both kinds lets skinSettings() compare the start and end values of any
    // code with the same lines.
    return code <= 6 ? QString::number(numberSetting(model, code)) : textSetting(model, code);
}

// Passes an int for codes up to 6 and a string above, so value 40 arrives as 40 for the grid and
// as "text 40" for the notes. The limit of 6 must stay the same here, in setting() and in
// skinSettings_data().
void changeSetting(ZvSkinController &controller, int code, int value)
{
    const auto prop = SkinPropertyCodes::CanvasProperties(code);
    if (code <= 6)
        controller.slotModifySkinSettings(value, prop);
    else
        controller.slotModifySkinSettings(QStringLiteral("text %1").arg(value), prop);
}

} // namespace

class TestSkinListMerging : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot's _data() partner first and then runs the slot once for each row it
    // added.
    void skinSettings_data();
    void skinSettings();
    void skinSettingsSteps_data();
    void skinSettingsSteps();
    void skinSettingsOtherCodeOrSave();
    void sounds_data();
    void sounds();
    void variables_data();
    void variables();
    void variablesOneAfterAnother();
};

void TestSkinListMerging::skinSettings_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("entries");
    // Codes 0 to 6 expect one entry for the changes to 40 and 50, codes 7 to 9 expect two.
    for (int code = 0; code <= 9; ++code)
        QTest::addRow("code %d", code) << code << (code <= 6 ? 1 : 2);
}

// Two changes of one setting: numbers merge into one step, texts never.
void TestSkinListMerging::skinSettings()
{
    QFETCH(int, code);
    QFETCH(int, entries);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // Read before the first edit: a merged step has to undo to this value, not to the 40 in
    // between.
    const QString start = setting(*fixture.model, code);
    changeSetting(controller, code, 40);
    changeSetting(controller, code, 50);
    const QString last = setting(*fixture.model, code);
    QCOMPARE(controller.undoStack->count(), entries);
    for (int i = 0; i < entries; ++i)
        QCOMPARE(controller.undoStack->text(i), QStringLiteral("Modify Skin Settings"));
    // Index 0 undoes whatever is on the stack, so the same check serves rows with one entry and
    // rows with two.
    controller.undoStack->setIndex(0);
    QCOMPARE(setting(*fixture.model, code), start);
    controller.undoStack->setIndex(entries);
    QCOMPARE(setting(*fixture.model, code), last);
}

void TestSkinListMerging::skinSettingsSteps_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("steps");
    // The columns are the code, the value to start from and the later changes. The start value is
    // not one of the counted steps.
    QTest::newRow("grid 10, 11, 12") << 2 << 10 << QList<int>{ 11, 12 };
    QTest::newRow("width 800, 900, 1000") << 0 << 800 << QList<int>{ 900, 1000 };
}

void TestSkinListMerging::skinSettingsSteps()
{
    QFETCH(int, code);
    QFETCH(int, start);
    QFETCH(QList<int>, steps);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    controller.slotModifySkinSettings(start, SkinPropertyCodes::CanvasProperties(code));
    // Drops the entry that set the start value. Otherwise the first step would merge into it, and
    // the single undo below would go back past start.
    controller.undoStack->clear();
    for (int step : steps)
        controller.slotModifySkinSettings(step, SkinPropertyCodes::CanvasProperties(code));
    QCOMPARE(controller.undoStack->count(), 1);
    // One undo takes the grid from 12 straight back to 10, without a stop at 11.
    controller.undoStack->undo();
    QCOMPARE(numberSetting(*fixture.model, code), start);
    controller.undoStack->redo();
    QCOMPARE(numberSetting(*fixture.model, code), steps.last());
}

void TestSkinListMerging::skinSettingsOtherCodeOrSave()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    controller.slotModifySkinSettings(700, SkinPropertyCodes::CanvasWidth);
    controller.slotModifySkinSettings(500, SkinPropertyCodes::CanvasHeight);
    // Both are numbers and follow each other directly, yet width and height keep separate entries:
    // the code has to match too.
    QCOMPARE(controller.undoStack->count(), 2);

    // A save marks the stack clean; the next change starts a step of its own.
    controller.slotModifySkinSettings(500, SkinPropertyCodes::CanvasHeight);
    controller.undoStack->setClean();
    controller.slotModifySkinSettings(510, SkinPropertyCodes::CanvasHeight);
    // Two entries from above and one for 510; setting 500 again added none. QUndoStack does not
    // merge into a command at the clean index, so the undo below can land on the saved 500.
    QCOMPARE(controller.undoStack->count(), 3);
    controller.undoStack->undo();
    QCOMPARE(fixture.model->windowHeight(), 500);
}

void TestSkinListMerging::sounds_data()
{
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("secondCode");
    QTest::addColumn<int>("secondSound");
    QTest::addColumn<int>("entries");
    // The codes are those of the sound's id (98), level (99) and loop (100). The third value is
    // the index of the second sound edited, while the first edit always goes to sound 0. One entry
    // is expected only where both the code and the sound are the same.
    QTest::newRow("id twice") << 98 << 98 << 0 << 1;
    QTest::newRow("level twice") << 99 << 99 << 0 << 1;
    QTest::newRow("loop twice") << 100 << 100 << 0 << 1;
    QTest::newRow("level, then loop") << 99 << 100 << 0 << 2;
    QTest::newRow("id, then level") << 98 << 99 << 0 << 2;
    QTest::newRow("level of two sounds") << 99 << 99 << 1 << 2;
}

void TestSkinListMerging::sounds()
{
    QFETCH(int, firstCode);
    QFETCH(int, secondCode);
    QFETCH(int, secondSound);
    QFETCH(int, entries);
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // The states are read through these two pointers during the whole test, so the slot has to
    // write into the listed object instead of replacing it. In rows with secondSound 0 both point
    // to the same sound.
    SkinSound *first = fixture.model->sounds.at(0);
    SkinSound *second = fixture.model->sounds.at(secondSound);
    // The copy is taken at the time of the call, so a second edit of the same sound starts from
    // the result of the first. Value 3 becomes the id "id3", the level 0.3 or the loop 3,
    // depending on the code.
    auto edit = [&](int index, int code, int value) {
        SkinSound *copy = fixture.copyOfSound(index);
        // The panel changes the one field of its code in a full copy.
        if (code == SkinPropertyCodes::SoundPropertyId)
            copy->id = QStringLiteral("id%1").arg(value);
        else if (code == SkinPropertyCodes::SoundPropertyLevel)
            copy->level = value / 10.0f;
        else
            copy->loop = value;
        controller.slotModifySound(fixture.model->sounds.at(index), copy, SkinPropertyCodes::PropertiesElements(code));
    };
    // Joins all three editable fields, so a change that leaks into a field other than the edited
    // one shows up as well.
    auto state = [](const SkinSound *sound) {
        return QStringLiteral("%1 %2 %3").arg(sound->id).arg(sound->level).arg(sound->loop);
    };
    const QString firstBefore = state(first);
    const QString secondBefore = state(second);
    edit(0, firstCode, 3);
    edit(secondSound, secondCode, 7);
    const QString firstAfter = state(first);
    const QString secondAfter = state(second);
    QCOMPARE(controller.undoStack->count(), entries);
    QCOMPARE(controller.undoStack->text(entries - 1), QStringLiteral("Modify Sound"));
    controller.undoStack->setIndex(0);
    QCOMPARE(state(first), firstBefore);
    QCOMPARE(state(second), secondBefore);
    controller.undoStack->setIndex(entries);
    QCOMPARE(state(first), firstAfter);
    QCOMPARE(state(second), secondAfter);
    // Undo and redo moved values only; the list still holds the object it began with.
    QCOMPARE(fixture.model->sounds.at(0), first);
}

void TestSkinListMerging::variables_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("sameVariable");
    QTest::addColumn<bool>("valueChanged");
    QTest::addColumn<int>("entries");
    const char *types[] = { "text", "number", "boolean", "hotspot" };
    // The number serves as an index into types and is cast to SkinVariableType in the test, so the
    // names must stand in the order of the enum.
    for (int type = 0; type < 4; ++type) {
        for (bool same : { true, false }) {
            for (bool changed : { true, false }) {
                // Of the 16 rows only "number, same variable, value changed" expects a single
                // entry.
                const bool merges = type == VariableTypeNumber && same && changed;
                QTest::addRow("%s, %s variable, value %s", types[type], same ? "same" : "other",
                              changed ? "changed" : "kept")
                    << type << same << changed << (merges ? 1 : 2);
            }
        }
    }
}

// Only a run of initial-value changes of one Number variable is one step; the step undoes to the
// value before the first change and redoes to the last.
void TestSkinListMerging::variables()
{
    QFETCH(int, type);
    QFETCH(bool, sameVariable);
    QFETCH(bool, valueChanged);
    QFETCH(int, entries);
    SkinListFixture fixture;
    // Set before any copy is made, so that the copies carry the type under test.
    fixture.var(0)->type = SkinVariableType(type);
    fixture.var(1)->type = SkinVariableType(type);
    ZvSkinController controller(fixture.model);
    SkinVariable *x = fixture.var(0);
    SkinVariable *y = fixture.var(1);

    // Unlike a sound, the copy itself takes the variable's place in the list, which is why the
    // checks below compare pointers.
    SkinVariable *firstCopy = fixture.copyOfVariable(0);
    firstCopy->initValue = QStringLiteral("1");
    controller.slotModifyVariable(x, firstCopy);
    const int second = sameVariable ? 0 : 1;
    // Copied after the first edit: for the same variable it starts from firstCopy and already has
    // the initial value "1".
    SkinVariable *secondCopy = fixture.copyOfVariable(second);
    if (valueChanged)
        secondCopy->initValue = QStringLiteral("2");
    else
        secondCopy->description = QStringLiteral("described");
    controller.slotModifyVariable(fixture.var(second), secondCopy);

    QCOMPARE(controller.undoStack->count(), entries);
    QCOMPARE(fixture.var(second), secondCopy);
    controller.undoStack->setIndex(0);
    // The original objects come back, and their values were never written to.
    QCOMPARE(fixture.var(0), x);
    QCOMPARE(fixture.var(1), y);
    QCOMPARE(x->initValue, QStringLiteral("0"));
    QCOMPARE(y->initValue, QStringLiteral("0"));
    controller.undoStack->setIndex(entries);
    QCOMPARE(fixture.var(second), secondCopy);
    // A changed value is "2". A kept one is "1" where the copy was made from firstCopy, and "0"
    // where it came from the untouched second variable.
    QCOMPARE(secondCopy->initValue, valueChanged   ? QStringLiteral("2")
                                    : sameVariable ? QStringLiteral("1")
                                                   : QStringLiteral("0"));
    if (!sameVariable)
        QCOMPARE(fixture.var(0), firstCopy);
}

void TestSkinListMerging::variablesOneAfterAnother()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    SkinVariable *x = fixture.var(0);
    SkinVariable *y = fixture.var(1);
    SkinVariable *xCopy = fixture.copyOfVariable(0);
    xCopy->initValue = QStringLiteral("4");
    controller.slotModifyVariable(x, xCopy);
    SkinVariable *yCopy = fixture.copyOfVariable(1);
    yCopy->initValue = QStringLiteral("5");
    controller.slotModifyVariable(y, yCopy);
    QCOMPARE(controller.undoStack->count(), 2);
    // Takes back only the second variable's edit; the first one's copy stays listed until the next
    // undo.
    controller.undoStack->undo();
    QCOMPARE(fixture.var(1), y);
    QCOMPARE(fixture.var(0), xCopy);
    controller.undoStack->undo();
    QCOMPARE(fixture.var(0), x);
    QCOMPARE(x->initValue, QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestSkinListMerging)
#include "tst_skinlistmerging.moc"
