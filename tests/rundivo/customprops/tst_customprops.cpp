// The custom-property editors as a user meets them: the name check, the add dialog, the
// rows with their captions and value editors, and the add button's menu over output skins.
// Dialogs, boxes and menus are answered through the modal seam.
#include "support/noiseskin.h"
#include "support/projecttesting.h"
#include "support/threadtimes.h"

#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigmaps.h"
#include "customprops/sanitycheckvariablename.h"
#include "customprops/zvaddcustompropbutton.h"
#include "customprops/zvcustompropedit.h"
#include "customprops/zvcustomproplabel.h"
#include "customprops/zvcustompropswidgets.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "widgets/zvfocusdoublespinbox.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// An aggregate, so the braced lists in the tests fill it in field order: name, type, kind,
// description, initial value. A new field belongs at the end, or those lists shift their values
// into the wrong members.
struct Variable
{
    QString name;
    SkinVariableType type;
    SkinVariablePropertyType kind;
    QString description;
    QString initValue;
};

// A skin file with these variables, written by our skin writer.
void writeSkin(const QString &path, const QList<Variable> &variables)
{
    auto model = QSharedPointer<SkinModel2>::create();
    // The model is given a pointer to its own shared owner, which is why it is created through
    // QSharedPointer and not as a local object. This comes before clear() and before any variable
    // is added.
    model->setSkinWPtr(model);
    model->clear();
    for (const Variable &v : variables) {
        auto *variable = new SkinVariable;
        variable->name = v.name;
        variable->type = v.type;
        variable->propertyType = v.kind;
        variable->description = v.description;
        variable->initValue = v.initValue;
        model->variables.append(variable);
    }
    // QVERIFY expands to a plain return on failure, so this helper has to return void. A failed
    // save leaves the helper and marks the test as failed, but the calling test goes on with its
    // next line.
    QVERIFY(model->save(path, false));
}

// A skin of about `megabytes` MB, mostly noise pictures (they do not compress), with one
// user-data variable "big".
void writeLargeSkin(const QString &path, int megabytes)
{
    const QSharedPointer<SkinModel2> model = noisePictureSkin(megabytes);
    auto *variable = new SkinVariable;
    variable->name = QStringLiteral("big");
    variable->type = VariableTypeText;
    variable->propertyType = VariablePropertyTypeUserData;
    model->variables.append(variable);
    QVERIFY(model->save(path, false));
}

// The text a tooltip shows, whatever markup carries it.
QString shownText(const QString &toolTip)
{
    // Going through a document drops tags and decodes entities. An escaped name such as w&lt;b&gt;
    // comes out as w<b>, while an unescaped <b> would vanish from the result, and so the
    // comparison shows the difference.
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// The texts come in menu order, and a submenu counts as one entry under its title. Comparing the
// whole list therefore checks order, number and wording at once.
QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase() once, then
// init() and cleanup() around every test function and every data row. A slot ending in _data
// supplies the rows for the test of the same name. The dialog handler, the menu handler and the
// skin cache live outside this object, so init() and cleanup() have to put them back between
// tests.
class TestCustomProps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nameCheck_data();
    void nameCheck();
    void addDialog_data();
    void addDialog();
    void addDialogKeepsEntriesOnRefusal();
    void addDialogCancel();
    void rows();
    void rowsRebuildOrKeep();
    void valueEditorsReportChanges();
    void captionMenu();
    void defaultValueDialog_data();
    void defaultValueDialog();
    void plainText();
    void skinMenu();
    void skinMenuDisabled_data();
    void skinMenuDisabled();
    void skinMenuReadsEachVersionOnce();
    void skinMenuReadsOffTheGuiThread();

private:
    ZvObjectProjectSPtr makeProject(const QString &outputs = QString());
    void define(const QString &name, SkinVariableType type, SkinVariablePropertyType kind,
                const QString &description = QString(), const QString &defaultValue = QString());
    // Answers the next dialogs: boxes are recorded and confirmed, other dialogs go to `answer`.
    void answerDialogs(std::function<int(QDialog *)> answer);

    // Declared first so that it is destroyed last: members go in reverse order, and the project
    // below is released while the scope still exists. It is filled in initTestCase(), not when the
    // object is built.
    QScopedPointer<ProjectTestScope> m_scope;
    // One folder for the whole run, not one per test. Skin files stay until the end, and a test
    // that uses the same file name again overwrites the old file, as skinMenuDisabled() does for
    // each of its rows.
    QTemporaryDir m_dir;
    // Replaced before every test by init(). Tests that need outputs assign another project, and
    // must do so before they build a button, since a button gets the project as it is at its
    // construction.
    ZvObjectProjectSPtr m_project;
    // One entry per message box in the order shown, as "title|text", for example "Warning|The
    // variable name must not be empty!". An empty list means that no box came up.
    QStringList m_boxes;
};

void TestCustomProps::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initConfigMaps();
    initObjectConfigMaps();
}

void TestCustomProps::init()
{
    m_boxes.clear();
    m_project = makeProject();
    // The cache is shared by all buttons, and the folder with the skins outlives a test. Without
    // this call, a skin read in one row could still be served in the next one, where a file of the
    // same name has other content or is gone.
    ZvAddCustomPropButton::clearSkinCache();
}

void TestCustomProps::cleanup()
{
    // The handlers installed by the tests capture local variables by reference. cleanup() also
    // runs after a failed check, when those locals no longer exist, so both handlers are replaced
    // here by ones that hold nothing from the test.
    ZvModalSeam::setMenuHandler({});
    answerDialogs([](QDialog *) { return int(QDialog::Rejected); });
}

ZvObjectProjectSPtr TestCustomProps::makeProject(const QString &outputs)
{
    auto project = ZvObjectProjectSPtr::create();
    // The argument is the inner XML of the output element, such as one htmlcss element per output.
    // Without an argument the element is empty and the project has no outputs.
    const QByteArray xml = projectXml(QStringLiteral("<output>%1</output>").arg(outputs));
    // QVERIFY cannot be used here because its plain return does not fit a function that returns a
    // value. A failed read gives a warning, and the project is returned all the same, so the test
    // fails later at its own checks.
    if (!project->initFromConfigString(QString::fromUtf8(xml)))
        qWarning("fixture project not read");
    return project;
}

void TestCustomProps::define(const QString &name, SkinVariableType type, SkinVariablePropertyType kind,
                             const QString &description, const QString &defaultValue)
{
    // The order changes here: define() takes the kind before the description, since tests often
    // leave the last two out, while the configuration wants the description before the kind.
    m_project->config->addNewCustomProperty(name, type, description, kind, defaultValue);
}

void TestCustomProps::answerDialogs(std::function<int(QDialog *)> answer)
{
    // The callback is copied into the handler, so it outlives this call. What the callback itself
    // captured by reference must still exist whenever a dialog opens. The int casts give both
    // return paths the same type, which a lambda without a declared return type needs.
    ZvModalSeam::setHandler([this, answer](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            return int(QMessageBox::Ok);
        }
        return answer(dialog);
    });
}

void TestCustomProps::nameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("warning");
    // These texts have the "title|text" form in which answerDialogs() records a box, so they can
    // be compared with m_boxes directly. A row with an empty warning expects no box at all.
    const QString empty = QStringLiteral("Warning|The variable name must not be empty!");
    const QString letters = QStringLiteral("Warning|Variable names may only contain letters, digits and _.");
    const QString used =
        QStringLiteral("Warning|The variable name is already used in this project.\nVariable names must be unique.");
    // Names as the add dialog passes them: typed text without its spaces.
    QTest::newRow("my var") << "myvar" << true << QString();
    // The dialog removes spaces before the check, so a name of spaces arrives as an empty string
    // and gets the message for empty names, not the one about characters.
    QTest::newRow("spaces only") << "" << false << empty;
    QTest::newRow("a-b") << "a-b" << false << letters;
    // "Letters" means the unaccented ones: the u with umlaut is refused with the same message as
    // the hyphen above.
    QTest::newRow("umlaut") << QStringLiteral("gr\u00fcn") << false << letters;
    // A leading digit is accepted, and so is a lone underscore in the next row. The rule looks at
    // which characters occur, not at their position.
    QTest::newRow("1x") << "1x" << true << QString();
    QTest::newRow("_") << "_" << true << QString();
    QTest::newRow("Speed, user data") << "Speed" << false << used;
    // Names are unique across the kinds: Price is a hotspot variable and still blocks the name for
    // every other kind. The last row shows that case counts, since "speed" is free while "Speed"
    // is taken.
    QTest::newRow("Price, hotspot") << "Price" << false << used;
    QTest::newRow("speed") << "speed" << true << QString();
}

void TestCustomProps::nameCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, warning);
    // Both definitions exist in every row, so the accepted names are also accepted in a project
    // that already has variables.
    define(QStringLiteral("Speed"), VariableTypeNumber, VariablePropertyTypeUserData);
    define(QStringLiteral("Price"), VariableTypeText, VariablePropertyTypeHotspot);
    answerDialogs([](QDialog *) { return int(QDialog::Rejected); });
    QCOMPARE(sanityCheckVariableName(m_project, name, true), accepted);
    QCOMPARE(m_boxes, warning.isEmpty() ? QStringList() : QStringList{ warning });
    // Without the uniqueness check a used name passes.
    m_boxes.clear();
    // The word "unique" occurs in just one of the three warnings, so this selects the rows with a
    // used name. The other refusals do not depend on the last argument and are not repeated.
    if (warning.contains(QLatin1String("unique")))
        QVERIFY(sanityCheckVariableName(m_project, name, false));
}

void TestCustomProps::addDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text") << int(VariableTypeText) << "hello"
                          << "hello";
    // The dialog hands over numbers as text with two decimals, so 2.5 is stored as "2.50".
    QTest::newRow("number") << int(VariableTypeNumber) << "2.5"
                            << "2.50";
    // An empty typed value means that the test leaves the chooser alone. The dialog starts on
    // "false", and that is what gets stored.
    QTest::newRow("boolean untouched") << int(VariableTypeBoolean) << ""
                                       << "false";
    QTest::newRow("boolean true") << int(VariableTypeBoolean) << "true"
                                  << "true";
}

void TestCustomProps::addDialog()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeHotspot);
    QSignalSpy created(&widgets, &ZvCustomPropsWidgets::signalPropertyCreated);
    QStringList visible;
    QString title;
    QString firstType;
    // This runs in place of the user while the dialog is open. It finds the fields by object name,
    // so renaming one in the dialog makes findChild() return null here and the test crashes
    // instead of reporting a failure.
    answerDialogs([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QLineEdit *>(QStringLiteral("description"))->setText(QStringLiteral("My <b>var</b>"));
        dialog->findChild<QLineEdit *>(QStringLiteral("variableName"))->setText(QStringLiteral(" my var "));
        auto *chooser = dialog->findChild<QComboBox *>(QStringLiteral("type"));
        firstType = chooser->itemText(0);
        // The entry is looked up by its data, not by its position, so the test does not depend on
        // the order of the list. The default position is checked separately through firstType,
        // read before this change.
        chooser->setCurrentIndex(chooser->findData(type));
        for (const char *name : { "defaultText", "defaultNumber", "defaultBoolean" }) {
            // isHidden() tells whether the editor itself was hidden, even if the dialog is not on
            // the screen. isVisible() would also depend on the dialog being shown.
            if (!dialog->findChild<QWidget *>(QLatin1String(name))->isHidden())
                visible << QLatin1String(name);
        }
        if (type == VariableTypeText)
            dialog->findChild<QLineEdit *>(QStringLiteral("defaultText"))->setText(typed);
        else if (type == VariableTypeNumber)
            dialog->findChild<QDoubleSpinBox *>(QStringLiteral("defaultNumber"))->setValue(typed.toDouble());
        else if (!typed.isEmpty())
            dialog->findChild<QComboBox *>(QStringLiteral("defaultBoolean"))->setCurrentIndex(1);
        // Clicking the button takes the same path as a user, with the name check included. The
        // dialog's own result is returned, so a refused name would come back as not accepted
        // instead of being covered up by a fixed answer.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    widgets.addNewCustomProp();
    QCOMPARE(title, QStringLiteral("Add Custom Property"));
    QCOMPARE(firstType, QStringLiteral("Text"));
    const char *expected[] = { "defaultText", "defaultNumber", "defaultBoolean" };
    // The type is used as an index here, which relies on the enum values 0, 1 and 2 for text,
    // number and boolean. The list must have exactly one entry, so an editor of another type that
    // stays visible fails the test.
    QCOMPARE(visible, QStringList{ QLatin1String(expected[type]) });
    QCOMPARE(created.count(), 1);
    const QVariantList args = created.takeFirst();
    // All spaces are removed, the inner one too: " my var " becomes "myvar". The description below
    // keeps its markup exactly as typed.
    QCOMPARE(args.at(0).toString(), QStringLiteral("myvar"));
    QCOMPARE(args.at(1).value<SkinVariableType>(), SkinVariableType(type));
    QCOMPARE(args.at(2).toString(), QStringLiteral("My <b>var</b>"));
    // The dialog offers no choice of kind. It comes from the widgets object, which was built for
    // hotspots.
    QCOMPARE(args.at(3).value<SkinVariablePropertyType>(), VariablePropertyTypeHotspot);
    QCOMPARE(args.at(4).toString(), stored);
}

void TestCustomProps::addDialogKeepsEntriesOnRefusal()
{
    define(QStringLiteral("Speed"), VariableTypeNumber, VariablePropertyTypeUserData);
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeUserData);
    QSignalSpy created(&widgets, &ZvCustomPropsWidgets::signalPropertyCreated);
    QStringList afterRefusal;
    answerDialogs([&](QDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("variableName"));
        auto *description = dialog->findChild<QLineEdit *>(QStringLiteral("description"));
        description->setText(QStringLiteral("Top speed"));
        name->setText(QStringLiteral("Speed"));
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // The click returns after the warning has been answered. That box goes through the same
        // handler while this callback is still running, and is recorded in m_boxes without
        // reaching the callback a second time.
        ok->click();
        // Refused: still open, with what was typed.
        afterRefusal << QString::number(dialog->result()) << name->text() << description->text();
        name->setText(QStringLiteral("TopSpeed"));
        ok->click();
        return dialog->result();
    });
    widgets.addNewCustomProp();
    // The "0" is QDialog::Rejected, the result of a dialog that has not been finished, so the
    // first click did not close it. The outer parentheses keep the commas of the list from
    // splitting the macro's arguments.
    QCOMPARE(afterRefusal, (QStringList{ "0", "Speed", "Top speed" }));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().at(0).toString(), QStringLiteral("TopSpeed"));
}

void TestCustomProps::addDialogCancel()
{
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeUserData);
    QSignalSpy created(&widgets, &ZvCustomPropsWidgets::signalPropertyCreated);
    answerDialogs([](QDialog *dialog) {
        // The name is a valid one, so Cancel is the sole reason why nothing is created. The empty
        // box list at the end shows that Cancel also passes without a warning.
        dialog->findChild<QLineEdit *>(QStringLiteral("variableName"))->setText(QStringLiteral("x"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        return dialog->result();
    });
    widgets.addNewCustomProp();
    QCOMPARE(created.count(), 0);
    QCOMPARE(m_boxes, QStringList());
}

void TestCustomProps::rows()
{
    define(QStringLiteral("a"), VariableTypeText, VariablePropertyTypeUserData, QStringLiteral("Alpha"), "x");
    define(QStringLiteral("h"), VariableTypeText, VariablePropertyTypeHotspot, QString(), "y");
    define(QStringLiteral("n"), VariableTypeNumber, VariablePropertyTypeUserData, QString(), "2.5");
    define(QStringLiteral("b"), VariableTypeBoolean, VariablePropertyTypeUserData, QString(), "true");
    define(QStringLiteral("r"), VariableTypeHotspot, VariablePropertyTypeUserData, QString(), "");
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeUserData);
    widgets.updateCustomProps();
    // Five definitions give four rows, because "h" is a hotspot variable and these widgets were
    // built for user data. The positions used below follow the order of definition without it: a,
    // n, b, r.
    QCOMPARE(widgets.edits().size(), 4);
    QStringList captions;
    for (ZvCustomPropLabel *label : widgets.labels()) {
        captions << label->label()->text();
        // Captions and editors sit in two separate widgets and are paired by index. Equal heights
        // keep a caption level with its editor.
        QCOMPARE(label->height(), widgets.edits().at(widgets.labels().indexOf(label))->sizeHint().height());
    }
    // A caption is the description, or the name if the description is empty, with a colon after
    // it: "Alpha" gives "Alpha:", while "n" has no description and gives "n:".
    QCOMPARE(captions, (QStringList{ "Alpha:", "n:", "b:", "r:" }));
    QCOMPARE(widgets.getCustomPropValue("a"), QStringLiteral("x"));
    QCOMPARE(widgets.getCustomPropValue("n"), QStringLiteral("2.50"));
    QCOMPARE(widgets.getCustomPropValue("b"), QStringLiteral("true"));
    // Two different cases give the same empty answer: "r" has a row but no editor for its type,
    // and "h" in the next line has no row at all.
    QCOMPARE(widgets.getCustomPropValue("r"), QString());
    QCOMPARE(widgets.getCustomPropValue("h"), QString());
    // No row has a copy button.
    for (ZvCustomPropEdit *edit : widgets.edits()) {
        QVERIFY(!edit->copyButton());
        if (edit->textEdit())
            QVERIFY(!edit->textEdit()->copyButton || edit->textEdit()->copyButton->isHidden());
    }
    QVERIFY(widgets.edits().at(1)->numberEdit());
    // The first entry in a row's boolean box is "true". In the add dialog the first one is
    // "false", so an index from one cannot be used in the other.
    QCOMPARE(widgets.edits().at(2)->booleanEdit()->itemData(0).toString(), QStringLiteral("true"));
    QVERIFY(!widgets.edits().at(3)->textEdit() && !widgets.edits().at(3)->numberEdit() &&
            !widgets.edits().at(3)->booleanEdit());
    // Stored values: shown without a report; unknown and invalid ones as documented.
    QSignalSpy edited(&widgets, &ZvCustomPropsWidgets::signalPropertyValueEdited);
    // Text that is no number shows as 0. A boolean is compared exactly, so "TRUE" matches no entry
    // and leaves the box without a selection (index -1). A name without a row is ignored.
    widgets.setCustomPropValue("n", "abc");
    QCOMPARE(widgets.edits().at(1)->numberEdit()->value(), 0.0);
    widgets.setCustomPropValue("b", "TRUE");
    QCOMPARE(widgets.edits().at(2)->booleanEdit()->currentIndex(), -1);
    widgets.setCustomPropValue("missing", "1");
    QCOMPARE(edited.count(), 0);
}

void TestCustomProps::rowsRebuildOrKeep()
{
    define(QStringLiteral("a"), VariableTypeText, VariablePropertyTypeUserData, QStringLiteral("Alpha"), "x");
    define(QStringLiteral("b"), VariableTypeText, VariablePropertyTypeUserData, QString(), "y");
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeUserData);
    widgets.updateCustomProps();
    widgets.setCustomPropValue("a", "stored");
    // The list holds the widget pointers themselves, so comparing it later tells whether the rows
    // were kept or built anew, even where they look the same.
    const QList<ZvCustomPropEdit *> first = widgets.edits();
    // A changed default keeps the widgets and shows the new default where nothing is stored.
    m_project->config->findCustomProperty("b")->setDefaultValue("new");
    widgets.updateCustomProps();
    QCOMPARE(widgets.edits(), first);
    QCOMPARE(widgets.getCustomPropValue("b"), QStringLiteral("new"));
    QCOMPARE(widgets.getCustomPropValue("a"), QStringLiteral("x")); // the host shows stored values again
    // A changed description rebuilds every row; so does a changed type or another definition.
    m_project->config->findCustomProperty("b")->setDescription("Beta");
    widgets.updateCustomProps();
    // Only the description of "b" changed, yet the row of "a" is a new object too. The old row has
    // not been deleted at this point, so the new one cannot have got its address by chance and the
    // comparison is reliable.
    QVERIFY(widgets.edits().at(0) != first.at(0));
    QCOMPARE(widgets.labels().at(1)->label()->text(), QStringLiteral("Beta:"));
    const QList<ZvCustomPropEdit *> second = widgets.edits();
    m_project->config->findCustomProperty("b")->setType(VariableTypeNumber);
    widgets.updateCustomProps();
    QVERIFY(widgets.edits().at(0) != second.at(0));
    define(QStringLiteral("c"), VariableTypeText, VariablePropertyTypeHotspot);
    const QList<ZvCustomPropEdit *> third = widgets.edits();
    widgets.updateCustomProps();
    QCOMPARE(widgets.edits(), third); // another kind's definition is no row here
    // Old rows are deleted by the event loop, after the signal that led there is delivered.
    QPointer<ZvCustomPropEdit> old = first.at(0);
    // The row was replaced at the first rebuild above, but no event loop has run since, so it must
    // still exist. The check below waits with the event loop running, which lets the pending
    // deletion happen.
    QVERIFY(!old.isNull());
    QTRY_VERIFY(old.isNull());
}

void TestCustomProps::valueEditorsReportChanges()
{
    define(QStringLiteral("t"), VariableTypeText, VariablePropertyTypeUserData, QString(), "x");
    define(QStringLiteral("n"), VariableTypeNumber, VariablePropertyTypeUserData, QString(), "2.5");
    define(QStringLiteral("b"), VariableTypeBoolean, VariablePropertyTypeUserData, QString(), "false");
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeUserData);
    widgets.updateCustomProps();
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    layout->addWidget(widgets.labelsWidget());
    layout->addWidget(widgets.valuesWidget());
    auto *other = new QLineEdit(&host);
    layout->addWidget(other);
    host.show();
    // Focus moves for real only in an active window. Without this wait, the focus changes below
    // might send no events, and the number editor would have nothing to report.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QSignalSpy edited(&widgets, &ZvCustomPropsWidgets::signalPropertyValueEdited);

    // Text: edited and restored before Return reports nothing; a change reports once.
    QLineEdit *text = widgets.findCustomPropEdit("t")->textEdit()->lineEdit;
    text->setFocus();
    // With everything selected, the typed key replaces the old text. The text goes from "x" to "y"
    // and back to "x", so at Return it equals the stored value and there is nothing to report.
    text->selectAll();
    QTest::keyClicks(text, "y");
    text->selectAll();
    QTest::keyClicks(text, "x");
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(edited.count(), 0);
    text->selectAll();
    QTest::keyClicks(text, "z");
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(edited.takeFirst(), (QVariantList{ "t", "z" }));
    widgets.setCustomPropValue("t", "z"); // the host shows the stored value again

    // Number: only the loss of focus reports; leaving "2.5" untouched is no edit.
    ZvFocusDoubleSpinBox *number = widgets.findCustomPropEdit("n")->numberEdit();
    number->setFocus();
    other->setFocus();
    QCOMPARE(edited.count(), 0);
    number->setFocus();
    // Setting the value does not report, so the count stays at zero until the focus goes to the
    // other field. The report then carries the two-decimal text "7.00".
    number->setValue(7);
    QCOMPARE(edited.count(), 0);
    other->setFocus();
    QCOMPARE(edited.takeFirst(), (QVariantList{ "n", "7.00" }));

    // Boolean: every change of the entry.
    QComboBox *boolean = widgets.findCustomPropEdit("b")->booleanEdit();
    // The row starts with "false", the second entry, so index 0 is a real change. Selecting the
    // entry that is already current would send no signal.
    boolean->setCurrentIndex(0);
    QCOMPARE(edited.takeFirst(), (QVariantList{ "b", "true" }));
    // Showing a stored value reports nothing.
    widgets.setCustomPropValue("b", "true");
    widgets.setCustomPropValue("n", "3");
    QCOMPARE(edited.count(), 0);
}

void TestCustomProps::captionMenu()
{
    define(QStringLiteral("a"), VariableTypeText, VariablePropertyTypeUserData, QStringLiteral("Alpha"), "x");
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeUserData);
    widgets.updateCustomProps();
    ZvCustomPropLabel *label = widgets.labels().first();
    QSignalSpy deleted(&widgets, &ZvCustomPropsWidgets::signalPropertyDeleted);
    QSignalSpy described(&widgets, &ZvCustomPropsWidgets::signalPropertyDescriptionEdited);
    QStringList menuTexts;
    QString pick;
    // The handler captures the wanted text by reference, so assigning it again below steers the
    // next menu without a new handler. A text that is not in the menu returns null, which stands
    // for closing the menu without a choice.
    ZvModalSeam::setMenuHandler([&](QMenu *menu) -> QAction * {
        menuTexts = entries(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == pick)
                return action;
        }
        return nullptr;
    });
    // Delete: at once, no question.
    pick = QStringLiteral("Delete Custom Property");
    answerDialogs([](QDialog *) { return int(QDialog::Rejected); });
    label->showContextMenu(QPoint(1, 1));
    QCOMPARE(menuTexts, (QStringList{ "Delete Custom Property", "Edit Description", "Edit Default Value" }));
    // The label just reports the wish. The definition stays in the project, because nothing here
    // acts on the signal, and the same label can be used for the next steps.
    QCOMPARE(deleted.takeFirst(), QVariantList{ "a" });
    QCOMPARE(m_boxes, QStringList());
    // Edit Description, also unchanged, passes the current default along; Cancel sends nothing.
    pick = QStringLiteral("Edit Description");
    QString shown;
    answerDialogs([&](QDialog *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        shown = input->windowTitle() + QLatin1Char('|') + input->labelText() + QLatin1Char('|') + input->textValue();
        return int(QDialog::Accepted);
    });
    label->showContextMenu(QPoint(1, 1));
    QCOMPARE(shown, QStringLiteral("Edit Description|Description:|Alpha"));
    // Accepting without a change still reports. The third value is the default "x", sent along so
    // that a receiver can store the definition as a whole.
    QCOMPARE(described.takeFirst(), (QVariantList{ "a", "Alpha", "x" }));
    answerDialogs([](QDialog *) { return int(QDialog::Rejected); });
    label->showContextMenu(QPoint(1, 1));
    QCOMPARE(described.count(), 0);
    // A definition gone meanwhile: no dialog.
    m_project->config->removeAllCustomProperties();
    // The entry picked is still "Edit Description", so the flag stays false because the definition
    // is missing and not because nothing was chosen.
    bool asked = false;
    answerDialogs([&](QDialog *) {
        asked = true;
        return int(QDialog::Accepted);
    });
    label->showContextMenu(QPoint(1, 1));
    QVERIFY(!asked);
}

void TestCustomProps::defaultValueDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("sent");
    QTest::newRow("text") << int(VariableTypeText) << "a"
                          << "b c"
                          << "b c";
    // The text sent is not padded to two decimals as in the row editors: "2.5" stays "2.5".
    QTest::newRow("number 2.5") << int(VariableTypeNumber) << "1"
                                << "2.5"
                                << "2.5";
    QTest::newRow("number 1234567.5") << int(VariableTypeNumber) << "1"
                                      << "1234567.5"
                                      << "1234567.5";
    // The input field limits a value to its range and rounds it to its decimals. This row fails if
    // the range ends before -99999999.99 or if digits are lost when the number becomes text.
    QTest::newRow("number 100000000") << int(VariableTypeNumber) << "1"
                                      << "-99999999.99"
                                      << "-99999999.99";
    // A round million is sent in exponent form, whereas 1234567.5 above is sent with all its
    // digits. Whoever reads the default back has to accept both forms.
    QTest::newRow("number 1e6") << int(VariableTypeNumber) << "1"
                                << "1000000"
                                << "1e+06";
    QTest::newRow("boolean") << int(VariableTypeBoolean) << "true"
                             << "true"
                             << "true";
    QTest::newRow("boolean false") << int(VariableTypeBoolean) << "true"
                                   << "false"
                                   << "false";
}

void TestCustomProps::defaultValueDialog()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    QFETCH(QString, sent);
    define(QStringLiteral("v"), SkinVariableType(type), VariablePropertyTypeUserData, QStringLiteral("V"), stored);
    ZvCustomPropLabel label(m_project, QStringLiteral("v"));
    QSignalSpy edited(&label, &ZvCustomPropLabel::defaultValueEdited);
    // The third entry is "Edit Default Value". It is picked by position, which depends on the menu
    // order checked in captionMenu().
    ZvModalSeam::setMenuHandler([](QMenu *menu) { return menu->actions().at(2); });
    QString preset;
    // Both variables start with the expected result, because only a number dialog overwrites the
    // decimals and only a boolean one the items. The comparisons at the end then hold for the
    // other types as well.
    int decimals = 2;
    QStringList items{ "false", "true" };
    answerDialogs([&](QDialog *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (type == VariableTypeNumber) {
            preset = QString::number(input->doubleValue());
            decimals = input->doubleDecimals();
            input->setDoubleValue(answer.toDouble());
        } else if (type == VariableTypeBoolean) {
            preset = input->textValue();
            items = input->comboBoxItems();
            input->setTextValue(answer);
        } else {
            preset = input->textValue();
            input->setTextValue(answer);
        }
        return int(QDialog::Accepted);
    });
    label.showContextMenu(QPoint(1, 1));
    // The boolean dialog is expected to open on "false" although both rows store "true". The other
    // types open with the stored default.
    QCOMPARE(preset, type == VariableTypeBoolean ? QStringLiteral("false") : stored);
    QCOMPARE(decimals, 2);
    QCOMPARE(items, (QStringList{ "false", "true" }));
    QCOMPARE(edited.takeFirst(), (QVariantList{ "v", "V", sent }));
}

void TestCustomProps::plainText()
{
    define(QStringLiteral("v"), VariableTypeText, VariablePropertyTypeUserData, QStringLiteral("<b>x</b>"),
           QStringLiteral("<i>d</i>"));
    ZvCustomPropsWidgets widgets(m_project, VariablePropertyTypeUserData);
    widgets.updateCustomProps();
    QLabel *caption = widgets.labels().first()->label();
    QCOMPARE(caption->text(), QStringLiteral("<b>x</b>:"));
    // With the plain format the label shows the tags as characters. Under Qt's automatic format a
    // text like this one would be taken for markup and appear in bold.
    QCOMPARE(caption->textFormat(), Qt::PlainText);
    QCOMPARE(shownText(widgets.labels().first()->toolTip()),
             QStringLiteral("Custom Property Variable Name: v\nRight-click for options"));
    ZvCustomPropEdit *edit = widgets.edits().first();
    QCOMPARE(edit->textEdit()->lineEdit->text(), QStringLiteral("<i>d</i>"));
    QCOMPARE(shownText(edit->textEdit()->lineEdit->toolTip()), QStringLiteral("Placeholder: $(*v)"));
    // A tooltip naming markup reads as typed.
    define(QStringLiteral("w<b>"), VariableTypeText, VariablePropertyTypeUserData);
    // The add dialog would refuse this name, but define() writes straight to the configuration
    // without the name check. If the tooltip did not escape it, the tag would disappear and the
    // text would read "w".
    ZvCustomPropLabel label(m_project, QStringLiteral("w<b>"));
    QCOMPARE(shownText(label.toolTip()),
             QStringLiteral("Custom Property Variable Name: w<b>\nRight-click for options"));
}

void TestCustomProps::skinMenu()
{
    const QString first = m_dir.filePath(QStringLiteral("first.zvsk"));
    const QString second = m_dir.filePath(QStringLiteral("second.zvsk"));
    // Only "shared" and "only1" can come from this skin. "used" is defined in the project below,
    // "spot" is a hotspot variable, "free" has no property kind, and the last name contains
    // characters that variable names may not have.
    writeSkin(first, { { "shared", VariableTypeNumber, VariablePropertyTypeUserData, "From first", "1" },
                       { "only1", VariableTypeText, VariablePropertyTypeUserData, "<b>One</b>", "a" },
                       { "used", VariableTypeText, VariablePropertyTypeUserData, "", "" },
                       { "spot", VariableTypeText, VariablePropertyTypeHotspot, "", "" },
                       { "free", VariableTypeText, VariablePropertyTypeNone, "", "" },
                       { "a b'c", VariableTypeText, VariablePropertyTypeUserData, "", "" } });
    writeSkin(second, { { "shared", VariableTypeText, VariablePropertyTypeUserData, "From second", "2" },
                        { "only2", VariableTypeBoolean, VariablePropertyTypeUserData, "Two", "true" } });
    m_project = makeProject(QStringLiteral("<htmlcss><skinfile>%1</skinfile></htmlcss><htmlcss></htmlcss>"
                                           "<htmlcss><skinfile>%2</skinfile></htmlcss>")
                                .arg(first, second));
    // Confirms that the middle output, which has no skin, is really in the project. Otherwise the
    // menu would not be tested against an output without a skin file.
    QCOMPARE(m_project->config->output->items.size(), 3);
    // Defined as a hotspot on purpose: the skin's "used" is user data, but a name taken by any
    // kind is not offered.
    define(QStringLiteral("used"), VariableTypeText, VariablePropertyTypeHotspot);
    ZvAddCustomPropButton button(m_project, VariablePropertyTypeUserData);
    QCOMPARE(button.toolTip(), QStringLiteral("Add Custom Property"));
    QCOMPARE(button.popupMode(), QToolButton::DelayedPopup);
    QSignalSpy clicked(&button, &QToolButton::clicked);
    QSignalSpy fromSkin(&button, &ZvAddCustomPropButton::propertyFromSkinVariable);
    button.populateMenu();
    QCOMPARE(entries(button.menu()), (QStringList{ "Add Custom Property", "Create Property from Skin Variable" }));
    QMenu *submenu = button.menu()->actions().at(1)->menu();
    // The entries may arrive only after the skins are read, so the check repeats with the event
    // loop running. They follow the order of the outputs, and "shared" appears once although both
    // skins have it.
    QTRY_COMPARE(entries(submenu), (QStringList{ "shared", "only1", "only2" }));
    QVERIFY(submenu->isEnabled());
    // The first menu entry emits the button's own clicked signal, so a receiver handles the click
    // and the menu entry through one connection.
    button.menu()->actions().at(0)->trigger();
    QCOMPARE(clicked.count(), 1);
    submenu->actions().at(0)->trigger();
    const QVariantList shared = fromSkin.takeFirst();
    QCOMPARE(shared.at(0).toString(), QStringLiteral("shared"));
    // A number with the description "From first" proves that the first output's variable was kept.
    // The one in the second skin is a text.
    QCOMPARE(shared.at(1).value<SkinVariableType>(), VariableTypeNumber);
    QCOMPARE(shared.at(2).toString(), QStringLiteral("From first"));
    QCOMPARE(shared.at(3).value<SkinVariablePropertyType>(), VariablePropertyTypeUserData);
    QCOMPARE(shared.at(4).toString(), QStringLiteral("1"));
    submenu->actions().at(1)->trigger();
    QCOMPARE(fromSkin.takeFirst().at(2).toString(), QStringLiteral("<b>One</b>"));

    // The hotspot kind sees its own variables.
    ZvAddCustomPropButton hotspots(m_project, VariablePropertyTypeHotspot);
    hotspots.populateMenu();
    // No waiting is needed here: the first button has already read both skins, and the second one
    // takes them from the shared cache.
    QCOMPARE(entries(hotspots.menu()->actions().at(1)->menu()), QStringList{ "spot" });
}

void TestCustomProps::skinMenuDisabled_data()
{
    QTest::addColumn<QString>("outputs");
    QTest::addColumn<bool>("defineAll");
    QTest::addColumn<bool>("removeSkin");
    QTest::newRow("no output") << QString() << false << false;
    QTest::newRow("output without skin") << "<htmlcss></htmlcss>" << false << false;
    QTest::newRow("skin file missing") << "<htmlcss><skinfile>%1</skinfile></htmlcss>" << false << true;
    QTest::newRow("all taken") << "<htmlcss><skinfile>%1</skinfile></htmlcss>" << true << false;
}

void TestCustomProps::skinMenuDisabled()
{
    QFETCH(QString, outputs);
    QFETCH(bool, defineAll);
    QFETCH(bool, removeSkin);
    const QString skin = m_dir.filePath(QStringLiteral("one.zvsk"));
    writeSkin(skin, { { "x", VariableTypeText, VariablePropertyTypeUserData, "", "" },
                      { "h", VariableTypeText, VariablePropertyTypeHotspot, "", "" } });
    // The path is put in only where the placeholder exists, because arg() on a string without one
    // prints a warning.
    m_project = makeProject(outputs.contains(QLatin1String("%1")) ? outputs.arg(skin) : outputs);
    // The file is deleted after the project was read, so the project still names a skin that is no
    // longer there.
    if (removeSkin)
        QVERIFY(QFile::remove(skin));
    if (defineAll)
        define(QStringLiteral("x"), VariableTypeText, VariablePropertyTypeUserData);
    ZvAddCustomPropButton button(m_project, VariablePropertyTypeUserData);
    button.populateMenu();
    // While a skin is being read the submenu is enabled to show its message, so the disabled state
    // may come only after the read has ended.
    QTRY_VERIFY(!button.menu()->actions().at(1)->menu()->isEnabled());
    if (removeSkin)
        return;
    // No variable of the kind: the animation kind has none here.
    m_project = makeProject(QStringLiteral("<htmlcss><skinfile>%1</skinfile></htmlcss>").arg(skin));
    ZvAddCustomPropButton animation(m_project, VariablePropertyTypeAnimation);
    animation.populateMenu();
    QTRY_VERIFY(!animation.menu()->actions().at(1)->menu()->isEnabled());
}

void TestCustomProps::skinMenuReadsEachVersionOnce()
{
    const QString first = m_dir.filePath(QStringLiteral("a.zvsk"));
    const QString second = m_dir.filePath(QStringLiteral("b.zvsk"));
    writeSkin(first, { { "x", VariableTypeText, VariablePropertyTypeUserData, "", "" } });
    writeSkin(second, { { "y", VariableTypeText, VariablePropertyTypeUserData, "", "" } });
    m_project = makeProject(QStringLiteral("<htmlcss><skinfile>%1</skinfile></htmlcss>"
                                           "<htmlcss><skinfile>%2</skinfile></htmlcss>")
                                .arg(first, second));
    ZvAddCustomPropButton button(m_project, VariablePropertyTypeUserData);
    // The counter covers all buttons of the process, earlier tests included, so only differences
    // from this value mean anything.
    const int start = ZvAddCustomPropButton::skinLoadCount();
    // Opening the menu is imitated by its signal, which is what fills it. The count is already 2
    // right afterwards, without the event loop having run in this test, and a second opening adds
    // nothing.
    emit button.menu()->aboutToShow();
    QCOMPARE(ZvAddCustomPropButton::skinLoadCount() - start, 2);
    emit button.menu()->aboutToShow();
    QCOMPARE(ZvAddCustomPropButton::skinLoadCount() - start, 2);
    // Another panel's button shares what was read.
    ZvAddCustomPropButton other(m_project, VariablePropertyTypeHotspot);
    other.populateMenu();
    QCOMPARE(ZvAddCustomPropButton::skinLoadCount() - start, 2);
    // A skin written again is read again, the other one not.
    writeSkin(second, { { "y", VariableTypeText, VariablePropertyTypeUserData, "", "" },
                        { "z", VariableTypeText, VariablePropertyTypeUserData, "", "" } });
    QFile touched(second);
    // The file must be open for its time to be set, and ReadWrite keeps the content, where
    // WriteOnly would empty it.
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // Both versions may be written so quickly that their file times are equal. Moving the time 60
    // seconds ahead makes the second version differ for certain.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    button.populateMenu();
    QCOMPARE(ZvAddCustomPropButton::skinLoadCount() - start, 3);
    QTRY_COMPARE(entries(button.menu()->actions().at(1)->menu()), (QStringList{ "x", "y", "z" }));
}

// The first opening over a large skin: the submenu says the skin is being read, the GUI thread
// stays free, and the entries come into the open menu when the read is done. A button gone
// before that is left alone.
void TestCustomProps::skinMenuReadsOffTheGuiThread()
{
    const QString skin = m_dir.filePath(QStringLiteral("large.zvsk"));
    // The skin has to be large enough for reading it on the GUI thread to cost clearly more than
    // the limit below. Noise pictures keep the file at about that size.
    writeLargeSkin(skin, 12);
    m_project = makeProject(QStringLiteral("<htmlcss><skinfile>%1</skinfile></htmlcss>").arg(skin));
    ZvAddCustomPropButton button(m_project, VariablePropertyTypeUserData);
    // Held by a pointer so that it can be destroyed in the middle of the read, while the first
    // button lives on to the end of the test.
    auto gone = std::make_unique<ZvAddCustomPropButton>(m_project, VariablePropertyTypeUserData);
    const int loads = ZvAddCustomPropButton::skinLoadCount();
    const qint64 before = threadCpuMilliseconds();
    emit button.menu()->aboutToShow();
    // Processor time is measured, not elapsed time, so other programs on a busy machine do not
    // spoil the result. The span covers just the opening of the first menu.
    const qint64 spent = threadCpuMilliseconds() - before;
    emit gone->menu()->aboutToShow();
    // Destroyed before the event loop has run, so this button cannot have received its result yet.
    // The wait below would crash if the finished read still went to it.
    gone.reset();
    QMenu *submenu = button.menu()->actions().at(1)->menu();
    QCOMPARE(entries(submenu), QStringList{ "Reading the skin..." });
    QVERIFY(submenu->isEnabled());
    // The message is there to be read, not chosen: the submenu can be opened, but its single entry
    // is disabled.
    QVERIFY(!submenu->actions().at(0)->isEnabled());
    QVERIFY2(spent < 100, qPrintable(QStringLiteral("%1 ms of the GUI thread").arg(spent)));
    // The default wait of five seconds could be too short for a file of this size on a slow
    // machine, so 30 seconds are allowed. The submenu is the same object as before, which shows
    // that an open menu is filled in place.
    QTRY_COMPARE_WITH_TIMEOUT(entries(submenu), QStringList{ "big" }, 30000);
    QVERIFY(submenu->isEnabled());
    // Two buttons were opened, but the skin was loaded once: the second one joined the read
    // already under way.
    QCOMPARE(ZvAddCustomPropButton::skinLoadCount() - loads, 1);
}

// Creates the application object that widgets need and runs the slots. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCustomProps)
#include "tst_customprops.moc"
