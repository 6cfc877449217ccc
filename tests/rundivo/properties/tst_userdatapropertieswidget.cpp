// The user-data panel driven as a user does: each committed field edit is one named undo
// step, a refresh makes none, and the custom-property rows follow the user-data definitions.
// Pictures in both colour sets are checked by pixels and texts (written to ZV_SCREENSHOT_DIR
// when set).
#include "support/propertiestesting.h"

#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "config/zvconfigmaps.h"
#include "customprops/zvaddcustompropbutton.h"
#include "customprops/zvcustompropedit.h"
#include "customprops/zvcustomproplabel.h"
#include "customprops/zvcustompropswidgets.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "properties/userdatapropertieswidget.h"
#include "widgets/zvfocusdoublespinbox.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Key presses and focus must go to the inner QLineEdit, as the markdown edit is a wrapper around
// it.
QLineEdit *lineOf(ZvMarkdownHtmlLineEdit *edit) { return edit->lineEdit; }

// Gives the caption texts in row order, so one comparison checks which custom properties have a
// row, their order and their wording.
QStringList captions(const UserdataPropertiesWidget &panel)
{
    QStringList texts;
    for (const ZvCustomPropLabel *label : panel.customProps()->labels())
        texts << label->label()->text();
    return texts;
}

} // namespace

// Drives the user-data panel on its own, without the dock, and checks the undo steps, the stored
// user data and the custom-property rows. init() runs before each test and builds a project with
// one user-data property, "price", and one hotspot property, "spot", both with stored values, then
// shows a new panel on it. Dialogs and context menus are answered by handlers set on ZvModalSeam,
// which have to be in place before the action that opens them and are cleared afterwards.
class TestUserdataPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void returnWithoutChange();
    void authorStep();
    void dateAsTyped();
    void lastDifferingFieldNamesStep();
    void addThroughButton();
    void hotspotPropertyDoesNotRefresh();
    void deletePropertyWithValue();
    void valueEditAndDefinitions();
    void withoutProject();
    void screenshots_data();
    void screenshots();

private:
    // Reverse destruction order matters here too: the panel goes first, then the fixture with its
    // controller, then the scope.
    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<UserdataPropertiesWidget> m_panel;
};

void TestUserdataPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initConfigMaps();
    initObjectConfigMaps();
}

void TestUserdataPropertiesWidget::init()
{
    // The panel from the previous test still refers to the old fixture, so it is released before
    // that fixture is replaced.
    m_panel.reset();
    m_fixture.reset(new PropertiesFixture);
    auto *config = m_fixture->project->config.get();
    // Everything below is written directly to the configuration and before the panel exists, so
    // each test begins with an empty undo stack and a panel that already shows these values.
    config->addNewCustomProperty(QStringLiteral("price"), VariableTypeNumber, QStringLiteral("Price"),
                                 VariablePropertyTypeUserData, QStringLiteral("2.50"));
    config->addNewCustomProperty(QStringLiteral("spot"), VariableTypeText, QString(), VariablePropertyTypeHotspot,
                                 QString());
    // "price" is stored as 9, unlike its default 2.50, so a test can tell a stored value from a
    // default. "spot" also gets a value, to show that a stored value alone does not earn a row.
    for (const auto &[name, value] : { std::pair<const char *, const char *>{ "price", "9" }, { "spot", "s" } }) {
        ZvConfigCustomPropValue *node = config->userdata->customProps->addNewCustomPropValue();
        node->setVariableName(QLatin1String(name));
        node->setPropValue(QLatin1String(value));
    }
    config->userdata->setComment(QStringLiteral("C"));
    m_panel.reset(new UserdataPropertiesWidget(m_fixture->controller, nullptr));
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
}

void TestUserdataPropertiesWidget::returnWithoutChange()
{
    QCOMPARE(lineOf(m_panel->titleEdit())->text(), QStringLiteral("T"));
    // Return commits the field, but a commit that leaves the text equal to the stored one must not
    // reach the undo stack.
    lineOf(m_panel->titleEdit())->setFocus();
    QTest::keyClick(lineOf(m_panel->titleEdit()), Qt::Key_Return);
    QTest::keyClick(m_panel->authorEdit(), Qt::Key_Return);
    QCOMPARE(m_fixture->stack()->count(), 0);
    // A refresh makes no step either.
    m_panel->updateValues();
    // The signal is sent by hand to cover the path by which the project itself triggers a refresh,
    // next to the direct call above.
    emit m_fixture->project->userdataUpdated();
    QCOMPARE(m_fixture->stack()->count(), 0);
}

void TestUserdataPropertiesWidget::authorStep()
{
    const QString before = m_fixture->text();
    typeAndEnter(m_panel->authorEdit(), QStringLiteral("Someone"));
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Author" });
    QCOMPARE(m_fixture->project->config->userdata->author(), QStringLiteral("Someone"));
    // Undo must bring back the project text and also refresh the field, with no updateValues call
    // from the test.
    m_fixture->stack()->undo();
    QCOMPARE(m_panel->authorEdit()->text(), QStringLiteral("A"));
    QCOMPARE(m_fixture->text(), before);
}

void TestUserdataPropertiesWidget::dateAsTyped()
{
    // A bare year is not a full date and time; the field stores the text as it is and neither
    // parses nor completes it.
    typeAndEnter(m_panel->dateTimeEdit(), QStringLiteral("1999"));
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Date and Time" });
    QCOMPARE(m_fixture->project->config->userdata->dateTime(), QStringLiteral("1999"));
}

void TestUserdataPropertiesWidget::lastDifferingFieldNamesStep()
{
    // The comment field holds text the project does not (typed, never committed).
    m_panel->commentEdit()->setText(QStringLiteral("draft"));
    // Committing the title sends the text of the other fields along with it. Title and comment
    // both differ from the project now, so a single step stores both, and it takes its name from
    // the comment, the later of the two.
    typeAndEnter(lineOf(m_panel->titleEdit()), QStringLiteral("New title"));
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Comment" });
    QCOMPARE(m_fixture->project->config->userdata->title(), QStringLiteral("New title"));
    QCOMPARE(m_fixture->project->config->userdata->comment(), QStringLiteral("draft"));
}

void TestUserdataPropertiesWidget::addThroughButton()
{
    QCOMPARE(captions(*m_panel), QStringList{ "Price:" });
    // Stands in for the user while the add dialog is open: it fills name and default, presses Ok
    // and hands back the result that the press produced. No description is entered.
    ZvModalSeam::setHandler([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("variableName"))->setText(QStringLiteral("colour"));
        dialog->findChild<QLineEdit *>(QStringLiteral("defaultText"))->setText(QStringLiteral("red"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    // The button's menu entry, as a user picks it.
    m_panel->addButton()->populateMenu();
    m_panel->addButton()->menu()->actions().at(0)->trigger();
    ZvModalSeam::setHandler({});
    m_scope.reset(new ProjectTestScope);
    QCOMPARE(m_fixture->steps(), QStringList{ "Add Custom Property" });
    // A property without a description is captioned by its name, hence "colour:" next to "Price:".
    QCOMPARE(captions(*m_panel), (QStringList{ "Price:", "colour:" }));
    QCOMPARE(m_panel->customProps()->getCustomPropValue("colour"), QStringLiteral("red"));
    // The rows keep their values when one is added: the stored 9 is still there, shown by the
    // number editor with two decimals.
    QCOMPARE(m_panel->customProps()->getCustomPropValue("price"), QStringLiteral("9.00"));
    m_fixture->stack()->undo();
    QCOMPARE(captions(*m_panel), QStringList{ "Price:" });
}

void TestUserdataPropertiesWidget::hotspotPropertyDoesNotRefresh()
{
    QSignalSpy refreshed(m_fixture->project.data(), &ZvObjectProject::userdataUpdated);
    // The row pointers are kept so that the later comparison shows the same widgets are still in
    // place; rows rebuilt with equal content would fail it.
    const QList<ZvCustomPropEdit *> rows = m_panel->customProps()->edits();
    m_fixture->controller->slotCustomPropertiesAddProp(QStringLiteral("hs"), VariableTypeText, QString(),
                                                       VariablePropertyTypeHotspot, QString());
    QCOMPARE(refreshed.count(), 0);
    QCOMPARE(m_panel->customProps()->edits(), rows);
    // Even a refresh shows no row for it: it belongs to the hotspots.
    m_panel->updateValues();
    QCOMPARE(captions(*m_panel), QStringList{ "Price:" });
}

void TestUserdataPropertiesWidget::deletePropertyWithValue()
{
    // The menu handler returns the entry to be picked, so the position given to showContextMenu
    // plays no part. Entry 0 deletes the property.
    ZvModalSeam::setMenuHandler([](QMenu *menu) { return menu->actions().at(0); });
    m_panel->customProps()->labels().first()->showContextMenu(QPoint(1, 1));
    ZvModalSeam::setMenuHandler({});
    QCOMPARE(m_fixture->steps(), QStringList{ "Delete Custom Property" });
    // One step with two child commands covers the definition and its stored value, so a single
    // undo brings back both the row and the 9.00.
    QCOMPARE(m_fixture->stack()->command(0)->childCount(), 2);
    QCOMPARE(captions(*m_panel), QStringList());
    QVERIFY(!m_fixture->project->config->userdata->customProps->findCustomPropValue(QStringLiteral("price")));
    m_fixture->stack()->undo();
    QCOMPARE(captions(*m_panel), QStringList{ "Price:" });
    QCOMPARE(m_panel->customProps()->getCustomPropValue("price"), QStringLiteral("9.00"));
}

void TestUserdataPropertiesWidget::valueEditAndDefinitions()
{
    // A value stored for the hotspot property "spot" has no row here.
    QVERIFY(!m_panel->customProps()->findCustomPropEdit(QStringLiteral("spot")));
    QDoubleSpinBox *number = m_panel->customProps()->findCustomPropEdit(QStringLiteral("price"))->numberEdit();
    number->setFocus();
    // setValue only changes the field. The edit is committed when the focus leaves for the author
    // field, which is why that setFocus call comes before the check.
    number->setValue(12.5);
    m_panel->authorEdit()->setFocus();
    QCOMPARE(m_fixture->steps().first(), QStringLiteral("Modify Custom Property Value"));
    // The stored text carries the editor's two decimals: 12.5 becomes "12.50".
    QCOMPARE(m_fixture->project->config->userdata->customProps->findCustomPropValue("price")->propValue(),
             QStringLiteral("12.50"));
    // Description and default value edits from the caption's menu.
    ZvModalSeam::setMenuHandler([](QMenu *menu) { return menu->actions().at(1); });
    ZvModalSeam::setHandler([](QDialog *dialog) {
        qobject_cast<QInputDialog *>(dialog)->setTextValue(QStringLiteral("Cost"));
        return int(QDialog::Accepted);
    });
    m_panel->customProps()->labels().first()->showContextMenu(QPoint(1, 1));
    ZvModalSeam::setMenuHandler([](QMenu *menu) { return menu->actions().at(2); });
    ZvModalSeam::setHandler([](QDialog *dialog) {
        qobject_cast<QInputDialog *>(dialog)->setDoubleValue(4);
        return int(QDialog::Accepted);
    });
    m_panel->customProps()->labels().first()->showContextMenu(QPoint(1, 1));
    ZvModalSeam::setMenuHandler({});
    m_scope.reset(new ProjectTestScope);
    // The three edits concern the same property but stay three steps.
    QCOMPARE(m_fixture->steps(), (QStringList{ "Modify Custom Property Value", "Modify Custom Property Description",
                                               "Modify Custom Property Default Value" }));
    QCOMPARE(captions(*m_panel), QStringList{ "Cost:" });
    const ZvConfigCustomProperty *property = m_fixture->project->config->findCustomProperty("price");
    QCOMPARE(property->description(), QStringLiteral("Cost"));
    // The default is stored without padding, "4", unlike the value edit above, which gave "12.50".
    QCOMPARE(property->defaultValue(), QStringLiteral("4"));
}

void TestUserdataPropertiesWidget::withoutProject()
{
    // No configuration root.
    m_fixture->project->config.reset();
    m_panel->updateValues();
    QVERIFY(!m_panel->isEnabled());
    for (ZvMarkdownHtmlLineEdit *edit : { m_panel->titleEdit(), m_panel->descriptionEdit(), m_panel->copyrightEdit(),
                                          m_panel->sourceEdit(), m_panel->informationEdit(), m_panel->commentEdit() })
        QCOMPARE(edit->text(), QStringLiteral("-"));
    QCOMPARE(m_panel->authorEdit()->text(), QStringLiteral("-"));
    QCOMPARE(m_panel->dateTimeEdit()->text(), QStringLiteral("-"));
    // No project at all: the controller and its project are gone.
    QScopedPointer<UserdataPropertiesWidget> panel(new UserdataPropertiesWidget(m_fixture->controller, nullptr));
    m_panel.reset();
    m_fixture.reset();
    panel->updateValues();
    QVERIFY(!panel->isEnabled());
    QCOMPARE(panel->titleEdit()->text(), QStringLiteral("-"));
    // Called directly, as a late signal would do. With no project left, both slots have to return
    // without touching one.
    panel->slotUserdataEdited();
    panel->slotCustomPropertyDeleted(QStringLiteral("price"));
}

void TestUserdataPropertiesWidget::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestUserdataPropertiesWidget::screenshots()
{
    QFETCH(bool, dark);
    // The palette belongs to the whole application, so the current one is kept in order to be put
    // back.
    const QPalette light = QApplication::palette();
    // The setting and the palette are both in place before the panel is built below, so the new
    // panel picks them up from the start.
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    if (dark) {
        QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
        QApplication::setPalette(palette);
    }
    // The markup in the description is there to prove that captions show it as typed.
    m_fixture->project->config->addNewCustomProperty(QStringLiteral("flag"), VariableTypeBoolean,
                                                     QStringLiteral("<b>Flag</b>"), VariablePropertyTypeUserData,
                                                     QStringLiteral("true"));
    m_panel.reset(new UserdataPropertiesWidget(m_fixture->controller, nullptr));
    m_panel->resize(360, 480);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    const QImage shot = m_panel->grab().toImage();
    // Restored right after the picture is taken: a failing check further down returns at once and
    // would leave the dark palette to the next test.
    QApplication::setPalette(light);
    // Saved ahead of the checks, so a picture exists even when one of them fails.
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(QDir(qEnvironmentVariable("ZV_SCREENSHOT_DIR"))
                      .filePath(QStringLiteral("userdata-%1.png").arg(dark ? "dark" : "light")));
    // Samples a pixel three in from the bottom right corner as background. The dark palette's
    // window colour 0x2a has lightness 42, well under the limit of 100.
    const int lightness = shot.pixelColor(shot.width() - 3, shot.height() - 3).lightness();
    QVERIFY2(dark ? lightness < 100 : lightness > 150, qPrintable(QString::number(lightness)));
    // What the window reads: labels, fields, the custom rows with the description as typed.
    QStringList labels;
    for (const QLabel *label : m_panel->findChildren<QLabel *>()) {
        // Hidden and empty labels are left out, so a text counts only if the user can read it.
        if (label->isVisible() && !label->text().isEmpty())
            labels << label->text();
    }
    for (const char *expected : { "Title:", "Description:", "Author:", "Date and Time:", "Copyright:", "Source:",
                                  "Information:", "Comment:", "Custom Properties:", "Price:", "<b>Flag</b>:" })
        QVERIFY2(labels.contains(QLatin1String(expected)), expected);
    QCOMPARE(lineOf(m_panel->titleEdit())->text(), QStringLiteral("T"));
    QCOMPARE(m_panel->authorEdit()->text(), QStringLiteral("A"));
    // This test stores no value for "flag", so the true shown here comes from its default.
    QCOMPARE(m_panel->customProps()->findCustomPropEdit("flag")->booleanEdit()->currentText(), QStringLiteral("true"));
    // The rows line up: each caption sits level with its editor.
    const ZvCustomPropLabel *caption = m_panel->customProps()->labels().last();
    const ZvCustomPropEdit *editor = m_panel->customProps()->edits().last();
    QCOMPARE(caption->mapTo(m_panel.data(), QPoint()).y(), editor->mapTo(m_panel.data(), QPoint()).y());
    // The separator line is drawn between the fields and the custom properties.
    const auto *line = m_panel->findChild<QFrame *>(QStringLiteral("separator"));
    QVERIFY(line && line->frameShape() == QFrame::HLine && line->isVisible());
}

QTEST_MAIN(TestUserdataPropertiesWidget)
#include "tst_userdatapropertieswidget.moc"
