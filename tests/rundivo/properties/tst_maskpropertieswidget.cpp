// The mask panel: border and Enable codes, the reuse flags of the active polygon, copying it
// to every column with its confirmation, the controls hidden for one row and state, the eyedropper.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobjectmasks.h"
#include "properties/maskpropertieswidget.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

// Works the mask panel against a new project and compares undo steps, codes and project text.
// There is no init(): each test calls make() with the grid it needs, which builds fixture and
// panel, makes the first mask polygon the active element and takes m_before last. Message boxes
// are answered by one handler installed for the whole run, which logs them and returns m_answer,
// so a test sets its reply before it clicks.
class TestMaskPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void settings_data();
    void settings();
    void reuseFlags_data();
    void reuseFlags();
    void copyToColumns_data();
    void copyToColumns();
    void declinedCopy();
    void rowAndStateControls();
    void eyedropper();

private:
    void make(int columns = 24, int rows = 1);
    template <typename T> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }
    QSharedPointer<ZvObjectElementMaskPoly> mask() const;
    // Aims 5 pixels from the left edge, so that a check box is hit on its box even when the widget
    // is wider than its label.
    void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<MaskPropertiesWidget> m_panel;
    QString m_before;
    int m_answer = QMessageBox::Yes;
};

void TestMaskPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    // The lambda reads m_answer when a dialog comes up, not when it is installed, so one handler
    // serves both Yes and No. Dialogs other than message boxes get the answer without a log entry.
    ZvModalSeam::setHandler([this](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            m_scope->boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        return m_answer;
    });
}

void TestMaskPropertiesWidget::make(int columns, int rows)
{
    m_fixture.reset(new PropertiesFixture(columns, rows, 6));
    m_panel.reset(new MaskPropertiesWidget(m_fixture->controller, nullptr));
    // Set before m_before is taken: the enable row of settings() then starts from on, and its
    // click has to read as Disable Masks.
    m_fixture->project->config->imageProcessing->masks->setEnable(true);
    m_panel->setActiveMaskElement(mask());
    m_panel->updateValues();
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    // The scope lives for the whole run, so the boxes and the answer left by an earlier test are
    // reset here.
    m_scope->boxes.clear();
    m_answer = QMessageBox::Yes;
    m_before = m_fixture->text();
}

void TestMaskPropertiesWidget::cleanup()
{
    m_panel.reset();
    m_fixture.reset();
}

// Gives the project's own object, not a copy, so copyToColumns() can edit it in place; null when
// there is no mask polygon.
QSharedPointer<ZvObjectElementMaskPoly> TestMaskPropertiesWidget::mask() const
{
    for (const ZvObjectElementSPtr &element : std::as_const(m_fixture->project->elements))
        if (auto found = element.objectCast<ZvObjectElementMaskPoly>())
            return found;
    return {};
}

void TestMaskPropertiesWidget::settings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("enable") << "enable"
                            << "Disable Masks" << int(MasksEnable);
    QTest::newRow("top") << "top"
                         << "Modify Mask Top Border" << int(MasksTop);
    QTest::newRow("bottom") << "bottom"
                            << "Modify Mask Bottom Border" << int(MasksBottom);
    QTest::newRow("left") << "left"
                          << "Modify Mask Left Border" << int(MasksLeft);
    QTest::newRow("right") << "right"
                           << "Modify Mask Right Border" << int(MasksRight);
}

void TestMaskPropertiesWidget::settings()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, code);
    make();
    // The fixture stores enable on (set before the text was taken) and the top border.
    click(m_panel->findChild<QCheckBox *>(name));
    QCOMPARE(m_fixture->steps(), QStringList{ text });
    QCOMPARE(m_fixture->code(0), code);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestMaskPropertiesWidget::reuseFlags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    // The three flags share one step text, so the code is what tells them apart.
    QTest::newRow("columns") << "reuseColumns" << int(ElementMaskReuseColumn);
    QTest::newRow("rows") << "reuseRows" << int(ElementMaskReuseRow);
    QTest::newRow("states") << "reuseStates" << int(ElementMaskReuseState);
}

void TestMaskPropertiesWidget::reuseFlags()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    make(4, 2);
    m_fixture->project->states = 2; // the state controls show from two states on
    m_panel->updateControls();
    click(m_panel->findChild<QCheckBox *>(name));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Mask Polygon") });
    QCOMPARE(m_fixture->code(0), code);
    // m_before was taken before states was raised to 2, so the count goes back to 1 before the
    // texts are compared.
    m_fixture->project->states = 1;
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestMaskPropertiesWidget::copyToColumns_data()
{
    QTest::addColumn<bool>("reused");
    QTest::newRow("plain") << false;
    QTest::newRow("reused in all columns") << true;
}

void TestMaskPropertiesWidget::copyToColumns()
{
    QFETCH(bool, reused);
    make(24);
    const QSharedPointer<ZvObjectElementMaskPoly> source = mask();
    source->column = 3;
    source->reuseColumn = reused;
    // The direct edits are written back before m_before is taken again, so the text that undo must
    // restore includes them.
    m_fixture->project->writeObjectElements();
    m_panel->updateValues();
    m_before = m_fixture->text();
    const int elementsBefore = m_fixture->project->elements.size();

    click(field<QPushButton>("copyColumns"));
    QCOMPARE(m_scope->boxes, QStringList{ QStringLiteral("Copy Mask|This will create a copy of the mask in every "
                                                         "column.\nAre you sure?") });
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Copy mask to columns") });
    // 24 columns less the one the source already has: 23 copies.
    QCOMPARE(m_fixture->project->elements.size(), elementsBefore + 23);
    QList<int> columns;
    QSet<QString> ids;
    for (const ZvObjectElementSPtr &element : std::as_const(m_fixture->project->elements)) {
        const auto copy = element.objectCast<ZvObjectElementMaskPoly>();
        if (!copy)
            continue;
        columns << copy->column;
        // Holds for the source too: left reused in all columns, it would lie on top of every copy.
        QVERIFY(!copy->reuseColumn);
        QCOMPARE(copy->points, source->points);
        // Compares pointers, so the source has to stay in the list as the same object; a replaced
        // one would add a 24th id.
        if (copy != source) {
            // 36 characters of UUID text plus two braces; fromString() gives a null id for text it
            // can't parse.
            QCOMPARE(copy->id.size(), 38);
            QVERIFY(copy->id.startsWith(QLatin1Char('{')) && copy->id.endsWith(QLatin1Char('}')));
            QVERIFY(!QUuid::fromString(copy->id).isNull());
            ids << copy->id;
        }
    }
    // The order of the copies doesn't matter. Sorted, they must run from 0 to 23, which catches a
    // missing column as well as a doubled one.
    std::sort(columns.begin(), columns.end());
    QList<int> every(24);
    std::iota(every.begin(), every.end(), 0);
    QCOMPARE(columns, every); // each column shows the polygon once
    QCOMPARE(ids.size(), 23);

    m_fixture->stack()->undo();
    QCOMPARE(m_fixture->project->elements.size(), elementsBefore);
    // Looked up in the list again, so the check holds whether undo keeps or replaces the object.
    QCOMPARE(mask()->reuseColumn, reused);
    QCOMPARE(m_fixture->text(), m_before);
}

void TestMaskPropertiesWidget::declinedCopy()
{
    make(24);
    // Must follow make(), which sets the answer back to Yes.
    m_answer = QMessageBox::No;
    click(field<QPushButton>("copyColumns"));
    QCOMPARE(m_scope->boxes.size(), 1);
    QCOMPARE(m_fixture->stack()->count(), 0);
    QCOMPARE(m_fixture->text(), m_before);
}

void TestMaskPropertiesWidget::rowAndStateControls()
{
    make(8, 1);
    for (const char *name : { "reuseRows", "copyRows", "reuseStates", "copyStates" })
        QVERIFY2(m_panel->findChild<QWidget *>(QLatin1String(name))->isHidden(), name);
    QVERIFY(field<QCheckBox>("reuseColumns")->isVisible());
    // A second row brings the row controls, while the state controls stay hidden because they
    // depend on states, not rows.
    make(4, 2);
    QVERIFY(field<QCheckBox>("reuseRows")->isVisible());
    QVERIFY(field<QPushButton>("copyRows")->isVisible());
    QVERIFY(field<QCheckBox>("reuseStates")->isHidden());
}

void TestMaskPropertiesWidget::eyedropper()
{
    make();
    QSignalSpy modes(m_panel.data(), &MaskPropertiesWidget::signalEyedropperMode);
    auto *button = field<QPushButton>("eyedropper");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(modes.count(), 1);
    const QColor shown = field<ZvColorButton>("color")->color();
    // The second colour counts here, so the blue passed first makes no step.
    m_panel->setSampledColor(Qt::blue, shown); // the displayed colour is the one already shown
    QCOMPARE(m_fixture->stack()->count(), 0);
    m_panel->setSampledColor(Qt::blue, Qt::red);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Masks Color") });
    QCOMPARE(m_fixture->code(0), int(MasksColor));
    QCOMPARE(m_fixture->project->config->imageProcessing->masks->color(), QColor(Qt::red));
    m_panel->hide();
    // One more signal since the click, carrying false; the button must come up as well, so that it
    // agrees with the mode.
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.last().at(0).toBool(), false);
    QVERIFY(!button->isChecked());
}

QTEST_MAIN(TestMaskPropertiesWidget)
#include "tst_maskpropertieswidget.moc"
