// Every field of the crop, levels, sharpen and mask panels, edited as a user does: one step
// with the field's undo text and code, and undoing it shows the stored value in that field again.
#include "support/propertiestesting.h"

#include "commonwidgets/zvmodalseam.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "properties/croppropertieswidget.h"
#include "properties/levelspropertieswidget.h"
#include "properties/maskpropertieswidget.h"
#include "properties/sharpenpropertieswidget.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

// Runs one edit per data row through a whole cycle: build the panel, change a single field, check
// the step, undo, and compare the field with its earlier value. The data gives the panel, the
// field's object name, the expected undo text and the code, while the kind of widget decides how
// the field is edited. Dialogs are answered by a handler installed once at the start, so the
// colour rows need no user. The undo stack is cleared after the setup, which makes the edit the
// only step on it.
class TestStepFields : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fields_data();
    void fields();

private:
    // What a field shows, comparable before and after.
    static QVariant shown(QWidget *field);

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<QWidget> m_panel;
};

void TestStepFields::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    // Stands in for the user in modal dialogs: a colour dialog gets a fixed colour, and the answer
    // is Accepted for any dialog. The colour has to differ from the stored ones, or the colour
    // rows would see no change.
    ZvModalSeam::setHandler([](QDialog *dialog) {
        if (auto *colour = qobject_cast<QColorDialog *>(dialog))
            colour->setCurrentColor(QColor(10, 20, 30));
        return int(QDialog::Accepted);
    });
}

void TestStepFields::cleanup()
{
    // The panel is destroyed before the fixture whose controller it was given.
    m_panel.reset();
    m_fixture.reset();
}

QVariant TestStepFields::shown(QWidget *field)
{
    if (auto *check = qobject_cast<QCheckBox *>(field))
        return check->isChecked();
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        return spin->value();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(field))
        return spin->value();
    // The index is compared, not the item's text, so moving to the next entry counts as a change.
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentIndex();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    if (auto *colour = qobject_cast<ZvColorButton *>(field))
        return colour->color();
    // An unhandled widget type gives an invalid value both before and after the edit, so the check
    // for a changed field fails instead of passing unnoticed.
    return {};
}

void TestStepFields::fields_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed"); // a line edit's new text; others step up or are clicked
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");

    // The values must follow the order of the columns above. QtTest stores a const char * as a
    // QString, which is why plain literals fit the QString columns.
    const auto row = [](const char *panel, const char *name, const char *typed, const char *text, int code) {
        QTest::addRow("%s %s", panel, name) << panel << name << typed << text << code;
    };
    // The enable rows expect "Disable" because fields() switches each processing step on before
    // the click.
    row("crop", "enable", "", "Disable Crop", CropEnable);
    row("crop", "x", "", "Modify Crop X Position", CropX);
    row("crop", "y", "", "Modify Crop Y Position", CropY);
    row("crop", "width", "", "Modify Crop Width", CropWidth);
    row("crop", "height", "", "Modify Crop Height", CropHeight);
    row("crop", "orientation", "", "Modify Image Orientation", CropOrientation);
    row("crop", "color", "", "Modify Crop Background Color", CropBackgroundColor);
    row("crop", "transparent", "", "Modify Crop Background Transparency", CropBackgroundTransparent);

    row("levels", "enable", "", "Disable Levels", LevelsEnable);
    // The typed text must differ from what the field shows at first, since an unchanged value
    // would fail the row.
    row("levels", "blackPoint", "20", "Modify Levels Black Point", LevelsBlackPoint);
    row("levels", "gamma", "1.50", "Modify Levels Gamma", LevelsGamma);
    row("levels", "whitePoint", "200", "Modify Levels White Point", LevelsWhitePoint);
    row("levels", "temperature", "", "Modify Temperature", LevelsTemperature);
    row("levels", "tint", "", "Modify Tint", LevelsTint);

    row("sharpen", "enable", "", "Disable Sharpen", SharpenEnable);
    row("sharpen", "amount", "", "Modify Sharpen Amount", SharpenAmount);
    row("sharpen", "radius", "", "Modify Sharpen Radius", SharpenRadius);
    row("sharpen", "threshold", "", "Modify Sharpen Threshold", SharpenThreshold);

    row("masks", "enable", "", "Disable Masks", MasksEnable);
    row("masks", "feather", "", "Modify Masks Feather", MasksFeather);
    row("masks", "color", "", "Modify Masks Color", MasksColor);
    row("masks", "top", "", "Modify Mask Top Border", MasksTop);
    row("masks", "bottom", "", "Modify Mask Bottom Border", MasksBottom);
    row("masks", "left", "", "Modify Mask Left Border", MasksLeft);
    row("masks", "right", "", "Modify Mask Right Border", MasksRight);
}

void TestStepFields::fields()
{
    QFETCH(QString, panel);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, code);

    // Every step switched on, so its fields take input.
    m_fixture.reset(new PropertiesFixture);
    // Set directly on the config before the panel is built, so the panel starts with these values.
    RdvConfigObjectImageProcessing *steps = m_fixture->project->config->imageProcessing;
    steps->crop->setEnable(true);
    steps->crop->setWidth(100);
    steps->crop->setHeight(100);
    steps->levels->setEnable(true);
    steps->sharpen->setEnable(true);
    steps->masks->setEnable(true);
    if (panel == QLatin1String("crop"))
        m_panel.reset(new CropPropertiesWidget(m_fixture->controller, nullptr));
    else if (panel == QLatin1String("levels"))
        m_panel.reset(new LevelsPropertiesWidget(m_fixture->controller, nullptr));
    else if (panel == QLatin1String("sharpen"))
        m_panel.reset(new SharpenPropertiesWidget(m_fixture->controller, nullptr));
    else
        m_panel.reset(new MaskPropertiesWidget(m_fixture->controller, nullptr));
    // Called by name because the pointer is a plain QWidget holding one of four panel classes;
    // each must offer updateValues as a slot or invokable method.
    QMetaObject::invokeMethod(m_panel.data(), "updateValues");
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    // Drops whatever the setup may have pushed, so that index 0 below is the edit's own step.
    m_fixture->controller->clearUndoStack();
    const QString before = m_fixture->text();

    auto *field = m_panel->findChild<QWidget *>(name);
    QVERIFY(field);
    QVERIFY(field->isEnabled());
    const QVariant was = shown(field);
    // Typed text takes precedence over the widget's type. The row "levels blackPoint" types 20 and
    // expects one step, "Modify Levels Black Point".
    if (!typed.isEmpty()) {
        typeAndEnter(field, typed);
    } else if (auto *check = qobject_cast<QCheckBox *>(field)) {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    } else if (qobject_cast<QComboBox *>(field) || qobject_cast<QAbstractSpinBox *>(field)) {
        field->setFocus();
        // Down selects the next entry of a combo box and Up raises a spin box by one step, so
        // neither may start at its last entry or its maximum.
        QTest::keyClick(field, qobject_cast<QComboBox *>(field) ? Qt::Key_Down : Qt::Key_Up);
    } else {
        // This branch is left for the colour buttons; the dialog handler from initTestCase()
        // supplies the new colour.
        QTest::mouseClick(field, Qt::LeftButton);
    }
    // Temperature and tint are applied on the panel's next tick.
    QTRY_COMPARE(m_fixture->steps(), QStringList{ text });
    QCOMPARE(m_fixture->code(0), code);
    // The edit has to show in the project text and in the field; either one alone would mean that
    // panel and config have drifted apart.
    QVERIFY(m_fixture->text() != before);
    QVERIFY(shown(field) != was);

    QVERIFY(m_fixture->undoAllGivesBack(before));
    // Checked after the project text, because a correct undo in the config could still leave the
    // old edit showing in the field.
    QCOMPARE(shown(field), was);
}

QTEST_MAIN(TestStepFields)
#include "tst_stepfields.moc"
