// The controller's custom-property and cloud-id slots on its real undo stack: the
// project file after undo equals the one before the slot, after redo the one after
// it, and the change signals come once per redo and undo.
#include "support/undotesting.h"

#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "config/zvconfigmaps.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/undo/addcustompropertyundocommand.h"
#include "project/undo/deletecustompropertyundocommand.h"
#include "project/undo/deleteuserdatacustompropertyvalueundocommand.h"
#include "project/undo/modifycustompropertyundocommand.h"
#include "project/undo/modifyuserdatacustompropertyvalueundocommand.h"
#include "project/undo/zvloudsetidundocommand.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Step = std::function<void(ZvObjectProjectController &)>;

// Writes a definition straight into the config, past the undo stack, so set-up leaves the stack
// empty. The default "d" is the value that the "description, user data" row passes unchanged and
// that descriptionWritesDefaultToo expects back after undo.
void define(const ZvObjectProjectSPtr &project, const QString &name, SkinVariablePropertyType kind,
            const QString &description = QString(), const QString &defaultValue = QStringLiteral("d"))
{
    project->config->addNewCustomProperty(name, VariableTypeText, description, kind, defaultValue);
}

// Appends a stored user-data value without looking for an entry of the same name, so the order of
// calls is the order storedNames reports.
void storeValue(const ZvObjectProjectSPtr &project, const QString &name, const QString &value)
{
    ZvConfigCustomPropValue *node = project->config->userdata->customProps->addNewCustomPropValue();
    node->setVariableName(name);
    node->setPropValue(value);
}

// Gives the stored values as "name=value" in list order, so a comparison also catches an entry
// that came back at the wrong place.
QStringList storedNames(const ZvObjectProjectSPtr &project)
{
    QStringList names;
    for (const ZvConfigCustomPropValue *value : project->config->userdata->customProps->customPropValues)
        names << value->variableName() + QLatin1Char('=') + value->propValue();
    return names;
}

// Gives the definitions as "name/description" in list order. The description tells two definitions
// of one name apart, as with "title2/Second title" and "title2/Copy"; an empty one leaves the bare
// slash, "speed/".
QStringList definitions(const ZvObjectProjectSPtr &project)
{
    QStringList names;
    for (const ZvConfigCustomProperty *property : project->config->customProperties)
        names << property->variableName() + QLatin1Char('/') + property->description();
    return names;
}

// The undo fixture's project (grid, outputs, hotspots with a custom value) in the controller.
void loadFixture(ZvObjectProjectController &controller)
{
    // A throwaway fixture supplies the text; the controller's own project is then filled from it,
    // so the tests work on the project that the controller's slots and undo stack belong to.
    UndoFixture f;
    f.project->writeObjectElements();
    // QVERIFY returns without a value when it fails, which is why this helper is void.
    QVERIFY(controller.project()->initFromConfigString(f.project->saveConfigToString()));
    const ZvObjectProjectSPtr p = controller.project();
    p->readObjectElements();
    // One definition of each kind the slots treat differently. "title2" comes first here, so
    // deleting and undoing it moves it behind "misc"; fileText evens out that change of order.
    define(p, QStringLiteral("title2"), VariablePropertyTypeUserData, QStringLiteral("Second title"));
    define(p, QStringLiteral("price"), VariablePropertyTypeHotspot, QStringLiteral("Price"));
    define(p, QStringLiteral("speed"), VariablePropertyTypeAnimation);
    define(p, QStringLiteral("misc"), VariablePropertyTypeNone);
    // "other" has a value but no definition. It stands before "title2", so a value that undo
    // appends at the end gives the same list as before.
    storeValue(p, QStringLiteral("other"), QStringLiteral("o"));
    storeValue(p, QStringLiteral("title2"), QStringLiteral("T2"));
    // Set directly on the project, so there is no command for it; cloudIdCleared expects this pair
    // back after its undo.
    p->setZvloudId(QStringLiteral("cloud-1"), QStringLiteral("acc-1"));
}

// The file text, with definitions and values (which come back as the last of their lists)
// in name order within each parent.
QString fileText(const ZvObjectProjectSPtr &project)
{
    QDomDocument document;
    // Keeps what stands before the first "guideshor=" line, because the rest of the undo text is
    // not part of the XML document.
    document.setContent(undoProjectText(project).section(QStringLiteral("\nguideshor="), 0, 0));
    for (const QString &tag : { QStringLiteral("customproperty"), QStringLiteral("custompropvalue") }) {
        // This node list is live, so the parents are gathered first and entries are moved only
        // afterwards.
        const QDomNodeList found = document.elementsByTagName(tag);
        QList<QDomNode> parents;
        for (int i = 0; i < found.size(); ++i) {
            QDomNode parent = found.at(i).parentNode();
            bool known = false;
            // Comparing two QDomNode objects asks whether they refer to the same node, not whether
            // their content is equal, so two parents that look alike stay separate.
            for (const QDomNode &p : std::as_const(parents))
                known = known || p == parent;
            if (!known)
                parents << parent;
        }
        for (QDomNode &parent : parents) {
            QList<QDomElement> entries;
            // All entries are collected before any is moved; moving them during the walk would
            // change what the next sibling is.
            for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
                entries << e;
            // The stable sort leaves entries of equal name in file order, so a swap between two
            // definitions of one name still shows up as a difference.
            std::stable_sort(entries.begin(), entries.end(), [](const QDomElement &a, const QDomElement &b) {
                return a.firstChildElement(QStringLiteral("variablename")).text() <
                       b.firstChildElement(QStringLiteral("variablename")).text();
            });
            // Taking each entry out and appending it puts them in name order behind the parent's
            // other children. The fixture's title2, price, speed, misc become misc, price, speed,
            // title2.
            for (QDomElement &entry : entries)
                parent.appendChild(parent.removeChild(entry));
        }
    }
    return document.toString(1);
}

} // namespace

// Lets QtTest keep the callable in a data column, for addColumn and QFETCH in roundTrip. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Step)

class TestCustomPropertySlots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_scope.reset(new ProjectTestScope);
        initConfigMaps();
        initObjectConfigMaps();
    }
    void roundTrip_data();
    void roundTrip();
    void deleteUserdataProperty();
    void deleteHotspotPropertyKeepsValues();
    void unknownNamePushesNothing();
    void descriptionWritesDefaultToo();
    void newValueNodeAppearsOnce();
    void addUndoRemovesItsOwnDefinition();
    void cloudIdCleared();
    void projectGone();

private:
    // Created once in initTestCase and kept until the test object goes, so one scope spans all the
    // tests here.
    QScopedPointer<ProjectTestScope> m_scope;
};

// A row holds one slot call, the undo text it must leave and the signals expected for a single run
// of the command. User-data rows expect userdataUpdated, hotspot rows activeObjectElementEdited;
// an empty list means that nothing may be logged.
void TestCustomPropertySlots::roundTrip_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QStringList>("signalsPerRun");
    const QStringList userdata{ QStringLiteral("userdataUpdated") };
    const QStringList hotspot{ QStringLiteral("activeObjectElementEdited") };
    // Builds the step for one kind. The kind is captured by value because the step runs in
    // roundTrip, long after this call has returned.
    auto add = [](SkinVariablePropertyType kind) {
        return Step([kind](ZvObjectProjectController &c) {
            c.slotCustomPropertiesAddProp(QStringLiteral("newprop"), VariableTypeNumber, QStringLiteral("New"), kind,
                                          QStringLiteral("2.50"));
        });
    };
    QTest::newRow("add user data") << add(VariablePropertyTypeUserData) << "Add Custom Property" << userdata;
    QTest::newRow("add hotspot") << add(VariablePropertyTypeHotspot) << "Add Custom Property" << hotspot;
    QTest::newRow("add animation") << add(VariablePropertyTypeAnimation) << "Add Custom Property" << QStringList();
    QTest::newRow("add none") << add(VariablePropertyTypeNone) << "Add Custom Property" << QStringList();
    // The last argument chooses the command's text: true gives the description text, false the
    // default-value text. The default "d" equals the stored one, so only the description differs
    // in the file.
    QTest::newRow("description, user data") << Step([](ZvObjectProjectController &c) {
        c.slotCustomPropertiesModifyProp("title2", "Other title", "d", true);
    }) << "Modify Custom Property Description"
                                            << userdata;
    QTest::newRow("default, hotspot") << Step([](ZvObjectProjectController &c) {
        c.slotCustomPropertiesModifyProp("price", "Price", "9", false);
    }) << "Modify Custom Property Default Value"
                                      << hotspot;
    // "speed" was defined without a description, so the empty string leaves that as it is and the
    // default goes from "d" to "3".
    QTest::newRow("default, animation") << Step([](ZvObjectProjectController &c) {
        c.slotCustomPropertiesModifyProp("speed", "", "3", false);
    }) << "Modify Custom Property Default Value"
                                        << QStringList();
    // Two things go here, the definition and the stored "T2", yet the row still expects one signal
    // per run and one entry on the stack.
    QTest::newRow("delete user data with value")
        << Step([](ZvObjectProjectController &c) { c.slotCustomPropertiesDeleteProp("title2"); })
        << "Delete Custom Property" << userdata;
    QTest::newRow("delete hotspot") << Step([](ZvObjectProjectController &c) {
        c.slotCustomPropertiesDeleteProp("price");
    }) << "Delete Custom Property" << hotspot;
    QTest::newRow("delete none") << Step([](ZvObjectProjectController &c) { c.slotCustomPropertiesDeleteProp("misc"); })
                                 << "Delete Custom Property" << QStringList();
    QTest::newRow("value, stored") << Step([](ZvObjectProjectController &c) {
        c.slotCustomPropertiesModifyUserdataCustomProp("title2", "X");
    }) << "Modify Custom Property Value"
                                   << userdata;
    // "fresh" has neither a definition nor a value in the fixture, so the slot has to create the
    // value entry and undo has to take it out again.
    QTest::newRow("value, new") << Step([](ZvObjectProjectController &c) {
        c.slotCustomPropertiesModifyUserdataCustomProp("fresh", "1");
    }) << "Modify Custom Property Value"
                                << userdata;
    // The empty list covers what SignalLog records. The id has a signal of its own,
    // zvloudIdChanged, which cloudIdCleared watches with a spy.
    QTest::newRow("cloud id") << Step([](ZvObjectProjectController &c) { c.slotSetZvloudId("cloud-2", "acc-2"); })
                              << "Update Zevrin Cloud Project ID" << QStringList();
}

// Takes the file text before and after the slot and holds each undo and redo against them. The
// slot call counts as the first run, since QUndoStack::push calls redo at once.
void TestCustomPropertySlots::roundTrip()
{
    QFETCH(Step, step);
    QFETCH(QString, undoText);
    QFETCH(QStringList, signalsPerRun);
    ZvObjectProjectController controller;
    loadFixture(controller);
    const ZvObjectProjectSPtr project = controller.project();
    QUndoStack *stack = controller.undoStack();
    // Made after the fixture is loaded, so the signals of the set-up are not counted.
    SignalLog log(project.data());
    const QString before = fileText(project);
    step(controller);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), undoText);
    QCOMPARE(log.take(), signalsPerRun);
    const QString after = fileText(project);
    // Without this check, a slot that pushed a command with no effect would pass the text
    // comparisons below.
    QVERIFY2(before != after, "the slot changed nothing");
    // The second round shows that a command still works on what its own first undo and redo left
    // behind.
    for (int round = 0; round < 2; ++round) {
        stack->undo();
        QCOMPARE(log.take(), signalsPerRun);
        UNDO_COMPARE_TEXT(fileText(project), before);
        stack->redo();
        QCOMPARE(log.take(), signalsPerRun);
        UNDO_COMPARE_TEXT(fileText(project), after);
    }
}

void TestCustomPropertySlots::deleteUserdataProperty()
{
    ZvObjectProjectController controller;
    loadFixture(controller);
    const ZvObjectProjectSPtr p = controller.project();
    // The definition is told about before its value goes, so the panel refresh sees no row for it.
    QStringList seenValues;
    // The lambda overwrites the list at each signal, so after the slot it holds what a listener
    // saw at the last userdataUpdated.
    connect(p.data(), &ZvObjectProject::userdataUpdated, this, [&] { seenValues = storedNames(p); });
    controller.slotCustomPropertiesDeleteProp(QStringLiteral("title2"));
    QCOMPARE(controller.undoStack()->count(), 1);
    // One command with two children, the definition and its value, so a single undo brings back
    // both.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 2);
    // "title2=T2" is still listed at the time of the signal, though it is gone once the slot has
    // returned.
    QCOMPARE(seenValues, (QStringList{ "other=o", "title2=T2" }));
    QCOMPARE(storedNames(p), QStringList{ "other=o" });
    QVERIFY(!p->config->findCustomProperty(QStringLiteral("title2")));
    controller.undoStack()->undo();
    // Both come back, each as the last of its list.
    QCOMPARE(definitions(p).last(), QStringLiteral("title2/Second title"));
    QCOMPARE(storedNames(p), (QStringList{ "other=o", "title2=T2" }));
    // A user-data property without a stored value is one command.
    controller.slotCustomPropertiesDeleteProp(QStringLiteral("speed"));
    // The undo above put the stack back to index 0, so this push dropped the undone command and
    // the new one is command 0 again.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 1);
}

// Deleting a hotspot definition takes no stored values with it: the command has one child, and the
// 12 that a fixture hotspot holds for a custom property is still in the saved text.
void TestCustomPropertySlots::deleteHotspotPropertyKeepsValues()
{
    ZvObjectProjectController controller;
    loadFixture(controller);
    const ZvObjectProjectSPtr p = controller.project();
    controller.slotCustomPropertiesDeleteProp(QStringLiteral("price"));
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 1);
    // The elements are written into the config again first, so the text checked next reflects the
    // elements as they are after the delete.
    p->writeObjectElements();
    QVERIFY(p->saveConfigToString().contains(QStringLiteral("<propvalue>12</propvalue>")));
}

// Names are matched by case, so "Title2" does not find "title2", and an empty name finds nothing.
// Neither may leave an empty step on the undo stack.
void TestCustomPropertySlots::unknownNamePushesNothing()
{
    ZvObjectProjectController controller;
    loadFixture(controller);
    SignalLog log(controller.project().data());
    controller.slotCustomPropertiesDeleteProp(QStringLiteral("Title2"));
    controller.slotCustomPropertiesDeleteProp(QString());
    QCOMPARE(controller.undoStack()->count(), 0);
    QCOMPARE(log.take(), QStringList());
}

// The flag true picks the description text for the command, but both fields are written and both
// are undone: "Second title" and "d" become "New" and "z" and come back together.
void TestCustomPropertySlots::descriptionWritesDefaultToo()
{
    ZvObjectProjectController controller;
    loadFixture(controller);
    // The same pointer is read after the change and after the undo, so the command has to edit the
    // definition in place and not replace it.
    ZvConfigCustomProperty *property = controller.project()->config->findCustomProperty(QStringLiteral("title2"));
    controller.slotCustomPropertiesModifyProp(QStringLiteral("title2"), QStringLiteral("New"), QStringLiteral("z"),
                                              true);
    QCOMPARE(property->description(), QStringLiteral("New"));
    QCOMPARE(property->defaultValue(), QStringLiteral("z"));
    controller.undoStack()->undo();
    QCOMPARE(property->description(), QStringLiteral("Second title"));
    QCOMPARE(property->defaultValue(), QStringLiteral("d"));
}

void TestCustomPropertySlots::newValueNodeAppearsOnce()
{
    ZvObjectProjectController controller;
    loadFixture(controller);
    const ZvObjectProjectSPtr p = controller.project();
    QUndoStack *stack = controller.undoStack();
    controller.slotCustomPropertiesModifyUserdataCustomProp(QStringLiteral("fresh"), QStringLiteral("1"));
    stack->undo();
    QCOMPARE(storedNames(p), (QStringList{ "other=o", "title2=T2" }));
    // Searches the saved text as well as the list, so an entry left behind in the file would be
    // noticed.
    QCOMPARE(p->saveConfigToString().count(QStringLiteral("fresh")), 0);
    stack->redo();
    QCOMPARE(storedNames(p), (QStringList{ "other=o", "title2=T2", "fresh=1" }));
    // Two sets are two steps; one undo goes back to the first value.
    controller.slotCustomPropertiesModifyUserdataCustomProp(QStringLiteral("fresh"), QStringLiteral("2"));
    QCOMPARE(stack->count(), 2);
    stack->undo();
    QCOMPARE(storedNames(p).last(), QStringLiteral("fresh=1"));
    // Goes back to before the entry existed. The second redo must then reach the entry that the
    // first redo put back; otherwise "fresh" would stay at 1 or appear twice.
    stack->undo();
    stack->redo();
    stack->redo();
    QCOMPARE(storedNames(p), (QStringList{ "other=o", "title2=T2", "fresh=2" }));
}

// The add slot does not refuse a name that is taken, so two definitions can share one. Undo must
// then know its own definition, since the name alone does not settle it.
void TestCustomPropertySlots::addUndoRemovesItsOwnDefinition()
{
    ZvObjectProjectController controller;
    loadFixture(controller);
    const ZvObjectProjectSPtr p = controller.project();
    // A file that already holds the name: undo takes out the new definition, not the older one.
    controller.slotCustomPropertiesAddProp(QStringLiteral("title2"), VariableTypeText, QStringLiteral("Copy"),
                                           VariablePropertyTypeUserData, QString());
    controller.undoStack()->undo();
    QCOMPARE(definitions(p), (QStringList{ "title2/Second title", "price/Price", "speed/", "misc/" }));
    // Still so after the older one went and came back meanwhile.
    controller.undoStack()->redo();
    // The delete takes the older title2, and its undo appends it behind "Copy". The order of the
    // two is now reversed, so undoing the add by taking the last definition of that name would
    // remove the wrong one.
    controller.slotCustomPropertiesDeleteProp(QStringLiteral("title2"));
    controller.undoStack()->undo();
    controller.undoStack()->undo();
    QCOMPARE(definitions(p).count(QStringLiteral("title2/Second title")), 1);
    QCOMPARE(definitions(p).count(QStringLiteral("title2/Copy")), 0);
}

void TestCustomPropertySlots::cloudIdCleared()
{
    ZvObjectProjectController controller;
    loadFixture(controller);
    const ZvObjectProjectSPtr p = controller.project();
    // Created after loadFixture, so the fixture's own call to setZvloudId is not counted.
    QSignalSpy changed(p.data(), &ZvProject::zvloudIdChanged);
    controller.slotSetZvloudId(QString(), QString());
    QCOMPARE(p->zvloudId(), QString());
    QCOMPARE(p->zvloudAccountId(), QString());
    // takeFirst also removes the record, so the count of 1 after the undo belongs to the undo
    // alone.
    QCOMPARE(changed.takeFirst(), (QVariantList{ QString(), QString() }));
    controller.undoStack()->undo();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst(), (QVariantList{ QStringLiteral("cloud-1"), QStringLiteral("acc-1") }));
    QCOMPARE(p->zvloudId(), QStringLiteral("cloud-1"));
    // With its one command undone the stack has nothing left to undo and gives an empty text; the
    // command is now found under redoText.
    QCOMPARE(controller.undoStack()->undoText(), QString());
    QCOMPARE(controller.undoStack()->redoText(), QStringLiteral("Update Zevrin Cloud Project ID"));
}

// An undo stack can outlive its project. The commands are pushed while the project is there and
// then undone and redone without it, which must neither crash nor stop the stack from moving.
void TestCustomPropertySlots::projectGone()
{
    UndoFixture f;
    define(f.project, QStringLiteral("a"), VariablePropertyTypeUserData);
    storeValue(f.project, QStringLiteral("a"), QStringLiteral("1"));
    // Each of the six custom-property and cloud-id commands is pushed once. A push runs redo, so
    // all of them have done their work before the project goes.
    f.stack.push(
        new AddCustomPropertyUndoCommand(f.project, "b", VariableTypeText, "", VariablePropertyTypeUserData, ""));
    f.stack.push(new ModifyCustomPropertyUndoCommand(f.project, "a", "x", "y"));
    f.stack.push(new ModifyUserdataCustomPropertyValueUndoCommand(f.project, "c", "2"));
    f.stack.push(new DeleteUserdataCustomPropertyValueUndoCommand(f.project, "a"));
    f.stack.push(new DeleteCustomPropertyUndoCommand(f.project, "a"));
    f.stack.push(new ZvloudSetIdUndoCommand(f.project, "i", "j"));
    // Drops the fixture's reference; a command that used the project unchecked would fail in the
    // loops below.
    f.project.reset();
    while (f.stack.canUndo())
        f.stack.undo();
    while (f.stack.canRedo())
        f.stack.redo();
    // All six commands were stepped back to index 0 and forward again, so the index ends at 6.
    QCOMPARE(f.stack.index(), 6);
}

QTEST_MAIN(TestCustomPropertySlots)
#include "tst_custompropertyslots.moc"
