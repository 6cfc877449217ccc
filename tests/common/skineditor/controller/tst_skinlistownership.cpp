/*
 * Crosses a table of list edits with the undo state each is left in, the way its step is discarded
 * and the moment the document goes. makers() holds the edits as callbacks, dropped_data() adds the
 * combinations that make sense, and dropped() replays one of them on a fresh fixture and
 * controller. A weak pointer to the document shows whether anything still keeps it alive. A
 * separate test follows removed entries that an undo has put back before the history is cleared.
 */
#include "support/skinlisttestutil.h"
#include "support/skinroundtrip.h"

#include "skineditor/controller/zvskincontroller.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

// Who owns what: every list command, in each of its states, dropped by a new push, by clear()
// (oldest first) and with its controller, the document going before or after. Run under
// AddressSanitizer with LeakSanitizer (ZV_SANITIZE=address), a leak, a double delete or a
// destructor that reads what it does not own fails the run; without it the test still checks
// that the document keeps readable lists.

namespace {

using F = SkinListFixture;
using C = ZvSkinController;
using Call = std::function<void(F &, C &, const QString &folder)>;

// One edit of the table. The call must leave exactly one undo entry, since dropped() counts it
// together with an older one. An empty merge function marks an edit without merged states, and
// dropped_data() tests for that.
struct Maker
{
    const char *name;
    Call call;
    // A second call that merges into the first, for the four merging commands.
    Call merge;
};

// The callbacks get the fixture and controller as arguments and capture neither, so the table can
// be built before they exist. It is built anew on each call and must come out in the same order,
// because test rows refer to it by index.
QList<Maker> makers()
{
    const auto variableEdit = [](const QString &value) {
        // The value is captured by copy, as the outer parameter is gone when the callback runs.
        // The variable is looked up at call time: as a merge call, this edits the copy that the
        // first call put into the list.
        return [value](F &f, C &c, auto) {
            SkinVariable *copy = f.copyOfVariable(0);
            copy->initValue = value;
            c.slotModifyVariable(f.var(0), copy);
        };
    };
    const auto soundEdit = [](float level) {
        // Both calls in the table name the same sound and the same property, 0.5 first and then
        // 0.25, which is what lets the second merge into the first.
        return [level](F &f, C &c, auto) {
            SkinSound *copy = f.copyOfSound(0);
            copy->level = level;
            c.slotModifySound(f.model->sounds.at(0), copy,
                              SkinPropertyCodes::PropertiesElements(SkinPropertyCodes::SoundPropertyLevel));
        };
    };
    return {
        { "settings", [](F &, C &c, auto) { c.slotModifySkinSettings(10, SkinPropertyCodes::CanvasGrid); },
          [](F &, C &c, auto) { c.slotModifySkinSettings(11, SkinPropertyCodes::CanvasGrid); } },
        { "settings text",
          [](F &, C &c, auto) { c.slotModifySkinSettings(QString(), SkinPropertyCodes::CanvasSkinNotes); },
          {} },
        { "create action",
          [](F &f, C &c, auto) {
              // Actions and modifiers are handed over as shared pointers. Variables and sounds go
              // in as plain pointers that the test never deletes, so those rows depend on the
              // command or the document to free them.
              c.slotCreateAction(f.a, QSharedPointer<SkinElementAction>(new SkinElementAction(f.a)));
          },
          {} },
        { "modify action",
          [](F &f, C &c, auto) {
              c.slotModifyAction(f.a, QSharedPointer<SkinElementAction>(new SkinElementAction(f.a)), 0);
          },
          {} },
        { "rearrange action", [](F &f, C &c, auto) { c.slotRearrangeAction(f.a, f.a->actions.at(0), 4); }, {} },
        { "delete action", [](F &f, C &c, auto) { c.slotDeleteAction(f.a, f.a->actions.at(2)); }, {} },
        { "create modifier",
          [](F &f, C &c, auto) {
              c.slotCreateModifier(f.a, QSharedPointer<SkinElementModifier>(new SkinElementModifier(f.a)));
          },
          {} },
        { "modify modifier",
          [](F &f, C &c, auto) {
              c.slotModifyModifier(f.a, QSharedPointer<SkinElementModifier>(new SkinElementModifier(f.a)),
                                   f.a->modifiers.at(0));
          },
          {} },
        { "delete all modifiers",
          [](F &f, C &c, auto) {
              // The slot takes no element, so the selection tells it where to delete. True means
              // modifiers, false would mean actions.
              f.model->selection = { f.a };
              c.slotDeleteActionsModifiers(true);
          },
          {} },
        { "create logic blocks",
          [](F &f, C &c, auto) {
              // One block, built for the first element, is passed while two elements are selected,
              // so the step covers more than the element the block came from.
              f.model->selection = { f.a, f.b };
              c.slotCreateLogicBlock(f.elementBlock(f.a, LogicPropertyAlpha));
          },
          {} },
        { "remove logic block",
          [](F &f, C &c, auto) {
              f.model->selection = { f.a };
              c.slotRemoveLogicBlock(f.elementBlock(f.a, LogicPropertyPosition));
          },
          {} },
        { "create variable",
          [](F &, C &c, auto) { c.slotCreateVariable(F::variable(QStringLiteral("z"), VariableTypeText, QString())); },
          {} },
        { "modify variable", variableEdit(QStringLiteral("1")), variableEdit(QStringLiteral("2")) },
        { "delete variable", [](F &f, C &c, auto) { c.slotDeleteVariable(f.var(2)); }, {} },
        { "delete all variables", [](F &, C &c, auto) { c.slotDeleteAllVariables(); }, {} },
        { "variable logic block",
          [](F &f, C &c, auto) { c.slotCreateVariableLogicBlock(f.var(2), F::variableBlock(f.var(2))); },
          {} },
        { "remove variable logic block", [](F &f, C &c, auto) { c.slotRemoveVariableLogicBlock(f.var(2)); }, {} },
        { "skin: add external file",
          [](F &f, C &c, auto) {
              // The address of the list tells the slot where to work. The skin's own lists hold
              // plain pointers.
              c.slotAddExternalFile(F::externalFile(QStringLiteral("n.js")), &f.model->externalFiles);
          },
          {} },
        { "skin: remove external file",
          [](F &f, C &c, auto) { c.slotRemoveExternalFile(f.model->externalFiles.at(1), &f.model->externalFiles); },
          {} },
        { "skin: modify external file",
          [](F &f, C &c, auto) {
              c.slotModifyExternalFile(0, F::externalFile(QStringLiteral("m.css")), &f.model->externalFiles);
          },
          {} },
        { "skin: add local file",
          [](F &f, C &c, auto) { c.slotAddLocalFile(F::localFile(QStringLiteral("n")), &f.model->localFiles); },
          {} },
        { "skin: remove local file",
          [](F &f, C &c, auto) { c.slotRemoveLocalFile(f.model->localFiles.at(2), &f.model->localFiles); },
          {} },
        { "skin: modify local file",
          [](F &f, C &c, auto) { c.slotModifyLocalFile(1, F::localFile(QStringLiteral("m")), &f.model->localFiles); },
          {} },
        { "code: add external file",
          [](F &f, C &c, auto) {
              c.slotAddExternalFile(F::externalFile(QStringLiteral("n.js")), &f.codeOf()->externalFiles);
          },
          {} },
        { "code: remove external file",
          [](F &f, C &c, auto) {
              // A code element's lists hold smart pointers, hence data(). The same slots therefore
              // have to handle two kinds of ownership, and both get their own rows.
              c.slotRemoveExternalFile(f.codeOf()->externalFiles.at(0).data(), &f.codeOf()->externalFiles);
          },
          {} },
        { "code: add local file",
          [](F &f, C &c, auto) { c.slotAddLocalFile(F::localFile(QStringLiteral("n")), &f.codeOf()->localFiles); },
          {} },
        { "code: remove local file",
          [](F &f, C &c, auto) { c.slotRemoveLocalFile(f.codeOf()->localFiles.at(1).data(), &f.codeOf()->localFiles); },
          {} },
        { "code: modify local file",
          [](F &f, C &c, auto) {
              c.slotModifyLocalFile(0, F::localFile(QStringLiteral("m")), &f.codeOf()->localFiles);
          },
          {} },
        { "add sounds",
          [](F &, C &c, const QString &folder) {
              // Two files in one call still have to make a single undo entry.
              c.slotAddMultipleSounds({ writeSoundFile(folder + QStringLiteral("/a.mp3")),
                                        writeSoundFile(folder + QStringLiteral("/b.mp3")) });
          },
          {} },
        { "modify sound", soundEdit(0.5f), soundEdit(0.25f) },
        { "delete sound", [](F &f, C &c, auto) { c.slotDeleteSound(f.model->sounds.at(1)); }, {} },
    };
}

// The values index the state names in dropped_data(). The two merged states must stay last,
// because "state >= Merged" picks the rows that need the second call.
enum State { Pushed, Undone, Redone, Merged, MergedUndone };
// Indexes the drop names in dropped_data(), so both have to keep the same order.
enum Drop { NewPush, Clear, Destroy };

} // namespace

class TestSkinListOwnership : public QObject
{
    Q_OBJECT

private slots:
    void dropped_data();
    void dropped();
    void removedEntryBackInTheList();
};

void TestSkinListOwnership::dropped_data()
{
    QTest::addColumn<int>("maker");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("drop");
    QTest::addColumn<bool>("documentFirst");
    const char *states[] = { "pushed", "undone", "redone", "merged", "merged and undone" };
    const char *drops[] = { "new push", "clear", "destruction" };
    const QList<Maker> all = makers();
    // An edit without a merge call gets 3 states, 3 drops and 2 document orders, 18 rows; one with
    // a merge call gets 30. A row stores the index of the edit instead of the callbacks.
    for (int m = 0; m < all.size(); ++m) {
        for (int state = Pushed; state <= MergedUndone; ++state) {
            if (state >= Merged && !all.at(m).merge)
                continue;
            for (int drop = NewPush; drop <= Destroy; ++drop) {
                for (bool documentFirst : { false, true })
                    QTest::addRow("%s, %s, %s, document %s", all.at(m).name, states[state], drops[drop],
                                  documentFirst ? "first" : "last")
                        << m << state << drop << documentFirst;
            }
        }
    }
}

void TestSkinListOwnership::dropped()
{
    QFETCH(int, maker);
    QFETCH(int, state);
    QFETCH(int, drop);
    QFETCH(bool, documentFirst);
    const Maker made = makers().at(maker);
    QTemporaryDir folder;
    // Held by unique pointers so that either one can be destroyed first, at the point the row asks
    // for.
    auto fixture = std::make_unique<SkinListFixture>();
    auto controller = std::make_unique<ZvSkinController>(fixture->model);
    // An older step below, so that clear() deletes oldest first across commands.
    controller->slotModifySkinSettings(QStringLiteral("older"), SkinPropertyCodes::CanvasLanguage);
    made.call(*fixture, *controller, folder.path());
    if (state >= Merged)
        made.merge(*fixture, *controller, folder.path());
    // The older entry and the edit's own. The number is the same after a merge, because the second
    // call adds no entry.
    QCOMPARE(controller->undoStack->count(), 2);
    if (state == Undone || state == MergedUndone)
        controller->undoStack->undo();
    // Goes through undo as well as redo, so the command has changed hands with the list in both
    // directions before it is dropped.
    if (state == Redone) {
        controller->undoStack->undo();
        controller->undoStack->redo();
    }

    // Watches the document without keeping it alive.
    QWeakPointer<SkinModel2> document = fixture->model;
    if (documentFirst) {
        fixture.reset();
        // The controller and its undo stack still exist here, so neither they nor the commands may
        // hold a strong reference to the document.
        QVERIFY(!document.toStrongRef());
    }
    switch (drop) {
    // QUndoStack deletes the commands above its index on a push. After an undo that is the edit
    // under test; in the other states the push only adds a third entry, and the edit goes later
    // with the controller.
    case NewPush: controller->undoStack->push(new QUndoCommand(QStringLiteral("later"))); break;
    case Clear: controller->undoStack->clear(); break;
    default: controller.reset(); break;
    }
    if (fixture) {
        // Everything the document lists is still there to be read and written.
        QVERIFY(!savedSkinMembers(fixture->model).isEmpty());
        (void)fixture->identities();
    }
    // Resetting an empty pointer does nothing, so this ending fits every row, including those
    // where the controller or the fixture is already gone.
    controller.reset();
    fixture.reset();
    QVERIFY(!document.toStrongRef());
}

// An undone removal gives the entry back to its list for good: clearing the history leaves it
// alive there, in the skin's and in a code element's list.
void TestSkinListOwnership::removedEntryBackInTheList()
{
    SkinListFixture fixture;
    ZvSkinController controller(fixture.model);
    // Both pointers are noted before the removal, to check later that the same objects return and
    // not equal ones.
    SkinExternalFile *skinEntry = fixture.model->externalFiles.at(0);
    SkinLocalFile *codeEntry = fixture.codeOf()->localFiles.at(0).data();
    controller.slotRemoveExternalFile(skinEntry, &fixture.model->externalFiles);
    controller.slotRemoveLocalFile(codeEntry, &fixture.codeOf()->localFiles);
    // Undoes both removals, the later one first. Clearing then deletes two commands in their
    // undone state, which must not take the entries with them.
    controller.undoStack->setIndex(0);
    controller.undoStack->clear();
    QCOMPARE(fixture.model->externalFiles.at(0), skinEntry);
    // Reading a field touches the object itself; comparing the pointers alone would not notice
    // that it had been freed.
    QCOMPARE(skinEntry->url, QStringLiteral("a.js"));
    QCOMPARE(fixture.codeOf()->localFiles.at(0).data(), codeEntry);
    QCOMPARE(codeEntry->fileName, QStringLiteral("l1.txt"));
}

QTEST_GUILESS_MAIN(TestSkinListOwnership)
#include "tst_skinlistownership.moc"
