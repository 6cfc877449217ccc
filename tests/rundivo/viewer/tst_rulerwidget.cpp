/*
 * Drives a ruler widget with synthetic mouse events and checks what reaches the project, the undo
 * stack and the stored settings. Gestures make the ruler emit guide signals, the controller turns
 * them into undo commands, and the project's guidesChanged signal makes the ruler reload its list.
 * Dialogs opened on the way are answered by a handler set on ZvModalSeam before the gesture. A
 * ruler lists the guides that cross it, so a horizontal ruler holds vertical guides. Every test
 * starts with cleared settings, a new controller and an empty undo stack.
 */
#include "viewertesting.h"

#include "support/projecttesting.h"

#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobjectguide.h"
#include "project/model/zvguide.h"
#include "system/zvgeneralsettings.h"
#include "viewer/panel/addguidewidget.h"
#include "viewer/panel/editguidedialog.h"
#include "viewer/panel/rulerwidget.h"
#include "viewer/panel/zvobjectviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>

namespace {

// Delivers the event synchronously, so results can be checked on the next line. A move reports no
// changed button and carries the held ones in buttons; a release has to be sent with Qt::NoButton,
// since the default would claim that the left button is still down.
void send(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons = Qt::LeftButton,
          Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

// A press, moves and a release along a horizontal ruler.
void drag(QWidget *w, int from, int to)
{
    // The first move stops halfway, so the ruler sees an intermediate position before the final
    // one: from 60 to 101 it goes through 80.
    send(w, QEvent::MouseButtonPress, QPointF(from, 8));
    send(w, QEvent::MouseMove, QPointF((from + to) / 2, 8));
    send(w, QEvent::MouseMove, QPointF(to, 8));
    send(w, QEvent::MouseButtonRelease, QPointF(to, 8), Qt::NoButton);
}

// Wires the ruler's edit signals to the controller's slots. With reload set, the ruler also
// refreshes itself whenever the project's guides change; the direct connection makes that happen
// inside the emit, so guideList() is current once a gesture returns. Pass false where something
// else does the refresh, as the panel does in cornerButton.
void connectRuler(RulerWidget *ruler, ZvObjectProjectController *c, bool reload = true)
{
    QObject::connect(ruler, &RulerWidget::signalAddGuide, c, &ZvObjectProjectController::slotAddGuide);
    QObject::connect(ruler, &RulerWidget::signalModifyGuide, c, &ZvObjectProjectController::slotModifyGuide);
    QObject::connect(ruler, &RulerWidget::signalDeleteGuide, c, &ZvObjectProjectController::slotDeleteGuide);
    QObject::connect(ruler, &RulerWidget::signalModifyGlobalGuides, c,
                     &ZvObjectProjectController::slotModifyGlobalGuides);
    QObject::connect(ruler, &RulerWidget::signalBeginUndoMacro, c, &ZvObjectProjectController::slotBeginUndoMacro);
    QObject::connect(ruler, &RulerWidget::signalEndUndoMacro, c, &ZvObjectProjectController::slotEndUndoMacro);
    if (reload)
        QObject::connect(c->project().data(), &ZvObjectProject::guidesChanged, ruler, &RulerWidget::loadGuides,
                         Qt::DirectConnection);
}

// The list is a snapshot of pointers that belong to the project. Call this again after each edit
// or undo instead of keeping an element.
QList<RdvConfigObjectGuide *> projectGuides(ZvObjectProjectController *c)
{
    return c->project()->config->imageProcessing->guides;
}

// Builds a vertical guide, the kind a horizontal ruler shows. It is allocated on the heap for
// slotAddGuide, and no test deletes it afterwards. The fresh id keeps guides distinct.
ZvGuide *projectGuide(double position, bool mirrored = false, bool locked = false)
{
    auto *g = new ZvGuide;
    g->id = QUuid::createUuid().toString();
    g->orientation = Qt::Vertical;
    g->position = position;
    g->mirrored = mirrored;
    g->locked = locked;
    return g;
}

// Tells whether any pixel in the box differs from the background. The edges of a QRect are
// inclusive, hence the <= comparisons, and points outside the image are skipped, so a box may
// overhang the border.
bool inked(const QImage &image, const QRect &box, QRgb background)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

// Qt Test runs the private slots in declaration order, with init before and cleanup after each
// test and each data row. The ruler made by makeRuler is owned here and lasts until cleanup or the
// next makeRuler call, so tests hold only a plain pointer.
class TestRulerWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void limits();
    void scale_data();
    void scale();
    void doubleClickAndLimits();
    void newGuideDraggedOff();
    void lockedGuide();
    void mirrorDrag();
    void projectGuideMadeGlobal();
    void dialog();
    void cornerButton();

private:
    std::unique_ptr<ProjectTestScope> scope;
    std::unique_ptr<ZvObjectProjectController> controller;
    std::unique_ptr<RulerWidget> ruler;
    // A horizontal ruler over a crop 101 pixels wide: image coordinate v at x = v + 50.
    RulerWidget *makeRuler(int cropWidth = 101);
};

void TestRulerWidget::initTestCase()
{
    scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
    // Makes the pointer type known to the meta-object system by name, for signals such as
    // guideEdited that carry a guide.
    qRegisterMetaType<ZvGuide *>("ZvGuide*");
}

void TestRulerWidget::init()
{
    // Global guides and the ruler switch are kept in the settings, so entries left by one test
    // would show up in the guide counts of the next.
    QSettings().clear();
    controller = std::make_unique<ZvObjectProjectController>();
    ZvObjectProject &p = *controller->project();
    QVERIFY(p.load(QStringLiteral(":/resources/new_project.rdvx"), {}));
    p.init(1, 1, 1, 1);
    // Tests count commands from zero, so whatever the setup left on the stack has to go.
    controller->clearUndoStack();
}

void TestRulerWidget::cleanup()
{
    // The ruler goes first because it works on the controller's project and is connected to both.
    ruler.reset();
    controller.reset();
    // A handler may hold a reference to a local of the finished test, as in lockedGuide, so it
    // must not outlive that test.
    ZvModalSeam::setHandler({});
    scope = std::make_unique<ProjectTestScope>();
}

RulerWidget *TestRulerWidget::makeRuler(int cropWidth)
{
    setCrop(*controller->project(), QRect(0, 0, cropWidth, 80));
    ruler = std::make_unique<RulerWidget>(controller->project(), Qt::Horizontal);
    connectRuler(ruler.get(), controller.get());
    // The widget is wider than the crop: the upper limit lies at x = 101, which leaves room up to
    // 199 for dropping a guide outside the image.
    ruler->resize(200, 17);
    ruler->slotSetLimits(-50, 51, 0);
    ruler->slotSetZoom(1.0f);
    ruler->loadGuides();
    ruler->show();
    return ruler.get();
}

void TestRulerWidget::limits()
{
    RulerWidget *r = makeRuler(101);
    int lower = 0;
    int upper = 0;
    r->getGuideLimits(lower, upper);
    QCOMPARE(lower, -50);
    QCOMPARE(upper, 51);
    // At zoom 1 with the lower limit at -50, x = 60 is 60 - 50 = 10, and mapToRuler turns 10 back
    // into 60.
    QCOMPARE(r->getRulerPos(60, 0), 10);
    QCOMPARE(r->mapToRuler(10), 60);
}

// Each row names a zoom and a value and tells whether a tick and a number are expected there. The
// rows sit around the zooms where the scale changes: at 0.25 the value 40 has a tick and 50 has
// none, which fits a step of 20, while at 0.3 the value 50 has one. The number at 100 appears at
// 0.25 on the horizontal ruler, but is still absent at 0.3 on the vertical one.
void TestRulerWidget::scale_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("label");
    QTest::newRow("h 0.2, 50") << true << 0.2f << 50 << false << false;
    QTest::newRow("h 0.2, 100") << true << 0.2f << 100 << true << false;
    QTest::newRow("h 0.2, 0") << true << 0.2f << 0 << true << true;
    QTest::newRow("h 0.25, 40") << true << 0.25f << 40 << true << false;
    QTest::newRow("h 0.25, 50") << true << 0.25f << 50 << false << false;
    QTest::newRow("h 0.25, 100") << true << 0.25f << 100 << true << true;
    QTest::newRow("h 0.3, 50") << true << 0.3f << 50 << true << false;
    QTest::newRow("v 0.2, 100") << false << 0.2f << 100 << true << false;
    QTest::newRow("v 0.3, 100") << false << 0.3f << 100 << true << false;
    QTest::newRow("v 0.3, 0") << false << 0.3f << 0 << true << true;
    QTest::newRow("v 0.3, 50") << false << 0.3f << 50 << true << false;
    QTest::newRow("v 0.5, 100") << false << 0.5f << 100 << true << true;
}

void TestRulerWidget::scale()
{
    QFETCH(bool, horizontal);
    QFETCH(float, zoom);
    QFETCH(int, value);
    QFETCH(bool, tick);
    QFETCH(bool, label);
    // The pixel checks take white as the background, so the light theme must be set before the
    // ruler is painted.
    zvSetGeneralSetting(QStringLiteral("darktheme"), false);
    setCrop(*controller->project(), QRect(0, 0, 4000, 4000));
    RulerWidget r(controller->project(), horizontal ? Qt::Horizontal : Qt::Vertical);
    r.resize(horizontal ? QSize(800, 17) : QSize(17, 800));
    r.slotSetLimits(-1000, 1000, 0);
    r.slotSetZoom(zoom);
    // RGB32 pixels read back with full alpha, which makes them comparable to the qRgb value below.
    const QImage image = r.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    // The ruler itself supplies the pixel for the value, so the checks test what is painted there
    // and not the mapping.
    const int p = r.mapToRuler(value);
    if (horizontal) {
        // Row 15, near the lower edge, is crossed by short and long ticks alike. The label box
        // covers columns p - 2 to p + 2 and rows 1 to 9, above the reach of a long tick, so a tick
        // without a number leaves it blank.
        QCOMPARE(image.pixel(p, 15) != white, tick);
        QCOMPARE(inked(image, QRect(p - 2, 1, 5, 9), white), label);
        if (tick)
            QCOMPARE(image.pixel(p, 12) != white, value % 100 == 0); // long ticks only at hundreds
    } else {
        // The same checks with the axes swapped; the label box is columns 1 to 7. Tick length is
        // not compared here.
        QCOMPARE(image.pixel(15, p) != white, tick);
        QCOMPARE(inked(image, QRect(1, p - 2, 7, 5), white), label);
    }
}

// Both limits are closed to new guides: x = 0 (-50) and x = 101 (51) leave the stack empty, while
// x = 60 adds a guide at 10. An existing guide may still be dragged onto a limit and is kept
// there.
void TestRulerWidget::doubleClickAndLimits()
{
    RulerWidget *r = makeRuler();
    QUndoStack *stack = controller->undoStack();
    send(r, QEvent::MouseButtonDblClick, QPointF(0, 8)); // on the lower limit
    send(r, QEvent::MouseButtonRelease, QPointF(0, 8), Qt::NoButton);
    send(r, QEvent::MouseButtonDblClick, QPointF(101, 8)); // on the upper limit
    send(r, QEvent::MouseButtonRelease, QPointF(101, 8), Qt::NoButton);
    QCOMPARE(stack->count(), 0);
    send(r, QEvent::MouseButtonDblClick, QPointF(60, 8));
    send(r, QEvent::MouseButtonRelease, QPointF(60, 8), Qt::NoButton);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->command(0)->text(), QStringLiteral("Add Guide"));
    QCOMPARE(projectGuides(controller.get()).size(), 1);
    QCOMPARE(projectGuides(controller.get())[0]->position(), 10.0);
    QCOMPARE(r->guideList().size(), 1);

    // Released exactly on the limit the guide stays.
    drag(r, 60, 101);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->command(1)->text(), QStringLiteral("Move Guide"));
    QCOMPARE(projectGuides(controller.get())[0]->position(), 51.0);
}

void TestRulerWidget::newGuideDraggedOff()
{
    RulerWidget *r = makeRuler();
    QUndoStack *stack = controller->undoStack();
    QSignalSpy dragged(r, &RulerWidget::signalDragGuide);
    // The double click adds a guide at 0 and leaves it grabbed, so the moves that follow drag it
    // without another press.
    send(r, QEvent::MouseButtonDblClick, QPointF(50, 8));
    send(r, QEvent::MouseMove, QPointF(80, 8));
    QCOMPARE(dragged.size(), 1);
    // The second signal argument is the position in image coordinates: 80 - 50 = 30.
    QCOMPARE(dragged[0][1].toDouble(), 30.0);
    // x = 150 is position 100, past the limit of 51, so the release deletes the guide. The drag
    // leaves no move command in between, hence two commands in total.
    send(r, QEvent::MouseMove, QPointF(150, 8));
    send(r, QEvent::MouseButtonRelease, QPointF(150, 8), Qt::NoButton);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->command(0)->text(), QStringLiteral("Add Guide"));
    QCOMPARE(stack->command(1)->text(), QStringLiteral("Delete Guide"));
    QVERIFY(projectGuides(controller.get()).isEmpty());
    QVERIFY(r->guideList().isEmpty());
    // Undoing the deletion brings the guide back to the project, and the reload on guidesChanged
    // brings it back to the ruler.
    stack->undo();
    QCOMPARE(projectGuides(controller.get()).size(), 1);
    QCOMPARE(r->guideList().size(), 1);
}

void TestRulerWidget::lockedGuide()
{
    RulerWidget *r = makeRuler();
    controller->slotAddGuide(QStringLiteral("Add Guide"), projectGuide(10, false, true));
    QCOMPARE(r->guideList().size(), 1);
    // The guide at 10 is drawn at x = 60; one pixel beside it still counts as a hit.
    send(r, QEvent::MouseMove, QPointF(61, 8), Qt::NoButton);
    QCOMPARE(r->cursor().shape(), Qt::PointingHandCursor);
    drag(r, 60, 90);
    // The single command is the one that added the guide; the drag from 60 to 90 must not push
    // another.
    QCOMPARE(controller->undoStack()->count(), 1);
    QCOMPARE(projectGuides(controller.get())[0]->position(), 10.0);

    QStringList opened;
    // A double click on an existing guide opens the edit dialog instead of adding a guide, even
    // when it is locked. Any other dialog would be logged as "?", and rejecting leaves the stack
    // as it was.
    ZvModalSeam::setHandler([&opened](QDialog *d) {
        auto *dialog = qobject_cast<EditGuideDialog *>(d);
        opened << (dialog && dialog->lockedBox->isChecked() ? QStringLiteral("locked") : QStringLiteral("?"));
        return int(QDialog::Rejected);
    });
    send(r, QEvent::MouseButtonDblClick, QPointF(60, 8));
    QCOMPARE(opened, QStringList{ QStringLiteral("locked") });
    QCOMPARE(controller->undoStack()->count(), 1);
}

void TestRulerWidget::mirrorDrag()
{
    RulerWidget *r = makeRuler();
    controller->slotAddGuide(QStringLiteral("Add Guide"), projectGuide(20, true));
    // The stored position is that of the original, so moving the image from x = 30 (-20) to x = 20
    // (-30) has to change it from 20 to 30.
    drag(r, 30, 20); // the mirror image at -20 moved 10 to the left
    QCOMPARE(controller->undoStack()->count(), 2);
    QCOMPARE(projectGuides(controller.get())[0]->position(), 30.0);
}

void TestRulerWidget::projectGuideMadeGlobal()
{
    RulerWidget *r = makeRuler();
    // Written after the ruler's first load; the reload set off by adding the project guide picks
    // it up, which gives two guides in the list.
    QSettings().setValue(QStringLiteral("imageprocessing/guidesvert"), QStringLiteral("{g1}/0/5/0/0/0"));
    controller->slotAddGuide(QStringLiteral("Add Guide"), projectGuide(10));
    QCOMPARE(r->guideList().size(), 2);
    // Read just before the edit, so the comparison after the undo does not depend on how the entry
    // was first written.
    const QString before = QSettings().value(QStringLiteral("imageprocessing/guidesvert")).toString();
    ZvModalSeam::setHandler([](QDialog *d) {
        auto *dialog = qobject_cast<EditGuideDialog *>(d);
        dialog->globalButton->setChecked(true);
        dialog->positionBox->setValue(12);
        dialog->accept();
        return int(QDialog::Accepted);
    });
    send(r, QEvent::MouseButtonDblClick, QPointF(60, 8));
    QUndoStack *stack = controller->undoStack();
    // Leaving the project and joining the settings count as one command on top of the added guide,
    // so a single undo reverts both.
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->command(1)->text(), QStringLiteral("Modify Guide"));
    QVERIFY(projectGuides(controller.get()).isEmpty());
    const QStringList global =
        QSettings().value(QStringLiteral("imageprocessing/guidesvert")).toString().split(QLatin1Char('|'));
    QCOMPARE(global.size(), 2);
    // Entries are separated by '|' and store the position with two decimals; exactly one may carry
    // the new position 12.
    QVERIFY2(global.filter(QStringLiteral("/12.00/")).size() == 1, qPrintable(global.join(QLatin1Char(' '))));
    QCOMPARE(r->guideList().size(), 2);

    // Another window sees the global guide after its reload.
    auto other = QSharedPointer<ZvObjectProject>::create();
    QVERIFY(other->load(QStringLiteral(":/resources/new_project.rdvx"), {}));
    RulerWidget second(other, Qt::Horizontal);
    second.loadGuides();
    QCOMPARE(second.guideList().size(), 2);

    stack->undo();
    QCOMPARE(projectGuides(controller.get()).size(), 1);
    QCOMPARE(projectGuides(controller.get())[0]->position(), 10.0);
    QCOMPARE(QSettings().value(QStringLiteral("imageprocessing/guidesvert")).toString(), before);
}

void TestRulerWidget::dialog()
{
    // Cancel emits nothing.
    {
        // A null guide means a new one is being made, so there is nothing to delete. isHidden() is
        // used because isVisible() would be false for any child of a dialog that was never shown.
        EditGuideDialog d(nullptr);
        QSignalSpy edited(&d, &EditGuideDialog::guideEdited);
        d.buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(edited.size(), 0);
        QVERIFY(d.deleteButton->isHidden());
    }
    // Percent clamps and shows two decimals; pixels take negatives again.
    {
        EditGuideDialog d(nullptr);
        d.positionBox->setValue(150);
        // Index 1 is percent and index 0 pixels. Switching to percent cuts 150 down to 100;
        // switching back must lift that range again, or -40 would be clamped.
        d.unitBox->setCurrentIndex(1);
        QCOMPARE(d.positionBox->value(), 100.0);
        QCOMPARE(d.positionBox->decimals(), 2);
        d.unitBox->setCurrentIndex(0);
        d.positionBox->setValue(-40);
        QCOMPARE(d.positionBox->value(), -40.0);
        QCOMPARE(d.positionBox->decimals(), 0);
    }
    // An edited guide keeps its orientation; Delete, in the reset role, only for it.
    {
        ZvGuide guide;
        guide.id = QStringLiteral("{x}");
        guide.orientation = Qt::Vertical;
        guide.unit = GuideUnitPercent;
        guide.position = 33.5;
        EditGuideDialog d(&guide);
        QCOMPARE(d.positionBox->value(), 33.5);
        // A button in the reset role triggers neither accepted nor rejected of the button box, so
        // deleting stays separate from both.
        QCOMPARE(d.buttons->buttonRole(d.deleteButton), QDialogButtonBox::ResetRole);
        QVERIFY(!d.deleteButton->isHidden());
        // Tries to turn the vertical guide; the result below must still be vertical.
        d.horizontalButton->setChecked(true);
        ZvGuide *result = nullptr;
        connect(&d, &EditGuideDialog::guideEdited, [&result](ZvGuide *g) { result = g; });
        d.accept();
        QVERIFY(result);
        // The guide sent with guideEdited belongs to the receiver, so the test has to free it.
        std::unique_ptr<ZvGuide> owned(result);
        QCOMPARE(result->orientation, Qt::Vertical);
        QCOMPARE(result->id, QStringLiteral("{x}"));
        QCOMPARE(result->unit, GuideUnitPercent);
        QSignalSpy deleted(&d, &EditGuideDialog::guideDeleted);
        d.deleteButton->click();
        QCOMPARE(deleted.size(), 1);
    }
}

void TestRulerWidget::cornerButton()
{
    // The panel, with rulers on, wired to the controller as the window does.
    QSettings().setValue(QStringLiteral("imageprocessing/showrulers"), true);
    ZvObjectViewer panel(controller->project(), nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // No reload here: the panel's updateGuides refreshes its rulers, through a direct connection
    // so that their lists are current as soon as the press returns.
    connectRuler(panel.horizontalRuler(), controller.get(), false);
    connectRuler(panel.verticalRuler(), controller.get(), false);
    connect(controller->project().data(), &ZvObjectProject::guidesChanged, &panel, &ZvObjectViewer::updateGuides,
            Qt::DirectConnection);
    QSignalSpy pressed(panel.addGuideButton(), &AddGuideWidget::pressed);
    QTest::mousePress(panel.addGuideButton(), Qt::RightButton);
    QTest::mouseRelease(panel.addGuideButton(), Qt::RightButton);
    QCOMPARE(pressed.size(), 0);

    // A horizontal guide belongs to the vertical ruler, so that is the one expected to emit the
    // request, although the corner button was pressed.
    QSignalSpy fromVertical(panel.verticalRuler(), &RulerWidget::signalAddGuide);
    ZvModalSeam::setHandler([](QDialog *d) {
        auto *dialog = qobject_cast<EditGuideDialog *>(d);
        dialog->horizontalButton->setChecked(true);
        dialog->positionBox->setValue(-7);
        dialog->accept();
        return int(QDialog::Accepted);
    });
    // The press alone opens the dialog, and the handler answers it before mousePress returns; no
    // release is needed.
    QTest::mousePress(panel.addGuideButton(), Qt::LeftButton);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(fromVertical.size(), 1);
    QCOMPARE(projectGuides(controller.get()).size(), 1);
    QVERIFY(projectGuides(controller.get())[0]->horizontal());
    QCOMPARE(panel.verticalRuler()->guideList().size(), 1);
    QCOMPARE(panel.horizontalRuler()->guideList().size(), 0);
}

// The test class is declared in a source file, so its moc output has to be included below for its
// meta-object code to be compiled in.
QTEST_MAIN(TestRulerWidget)
#include "tst_rulerwidget.moc"
