/*
 * Drives the skin colour dialog as a user would and checks its swatches, the skin and the undo
 * stack afterwards. A fixture builds a small skin with known colours, a palette opens the dialog
 * over it and finds swatches by one-letter names, and helpers send mouse presses and answer menus
 * and modal boxes. Colour edits run from a preview through the swatch entries to the skin, which
 * changes only on Apply, as one undo step. Exposing a colour changes the skin at once, so leaving
 * the dialog any other way has to put it back. Menu and dialog answerers must be in place before
 * the call that opens a menu or box.
 */
#include "skincolorstestutil.h"

#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skincolors/dialog/dlgskincolors.h"
#include "skincolors/dialog/zvskincolorrow.h"
#include "skincolors/dialog/zvskincolorwidget.h"
#include "support/widgetstesting.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QUndoStack>
#include <QtTest>

namespace {

const QColor red(255, 0, 0);
const QColor grey(0x11, 0x22, 0x33);
// The one colour that isn't opaque. Its row comes first in the dialog, which tests use to reach it
// without a lookup.
const QColor halfBlue(0, 0, 255, 128);

// Two rectangles and a text in opaque red, a half-transparent blue rectangle; every other
// colour is one grey.
struct Fixture
{
    // Declared before the controller, whose initializer already uses the model.
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<ZvSkinController> controller{ new ZvSkinController(model) };

    // The order is part of the fixture: the elements become the root's children 0 to 3, and
    // slidersCommitAndUndo reads the text at index 3.
    Fixture()
    {
        rectangle(QStringLiteral("r1"), red);
        rectangle(QStringLiteral("r2"), red);
        rectangle(QStringLiteral("r3"), halfBlue);
        auto t = add<SkinElementText>(model, model->root, QStringLiteral("t1"));
        auto *text = static_cast<SkinElementText *>(t.data());
        text->backgroundColor = red;
        // Each colour left at some other value would add a row to the dialog and break the count
        // of three.
        text->borderColor = text->textColor = grey;
    }
    void rectangle(const QString &id, const QColor &colour)
    {
        auto r = add<SkinElementRectangle>(model, model->root, id);
        auto *rect = static_cast<SkinElementRectangle *>(r.data());
        rect->backgroundColor = colour;
        rect->borderColor = grey;
    }
    // A snapshot of the whole skin. Comparing two of them shows whether anything at all has
    // changed, exposed colours included.
    QByteArray xml() const { return model->xmlString(nullptr); }
};

// A dialog over the fixture, shown offscreen, with the skin's exposed colours given.
struct Palette
{
    // The dialog works on the fixture's model and on its list of exposed colours, so the fixture
    // has to outlive the palette: declare it first.
    explicit Palette(Fixture &f)
        : dialog(f.controller, f.model, nullptr)
    {
        // Hands over the address of the model's own list, so what the dialog exposes shows up in
        // the model without Apply.
        dialog.setExternalizedColors(&f.model->externalizedColors);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    ZvSkinColorRow *row(const QColor &colour) const
    {
        for (ZvSkinColorRow *r : dialog.rows) {
            // Matched by the original colour, which stays put when the swatch is edited. A row can
            // still be found after its new colour has changed.
            if (r->masterSwatch->entry->originalColor == colour)
                return r;
        }
        return nullptr;
    }
    // "M" master of red, "R" red rectangle background, "T" red text background, "G" grey master.
    ZvSkinColorWidget *swatch(QChar name) const
    {
        // The row must exist, as it does for red and grey in the fixture; the result is used
        // without a check.
        ZvSkinColorRow *r = row(name == QLatin1Char('G') ? grey : red);
        if (name == QLatin1Char('M') || name == QLatin1Char('G'))
            return r->masterSwatch;
        const SkinColorCategory wanted =
            name == QLatin1Char('R') ? ColorCategoryRectangleBackground : ColorCategoryTextBackground;
        for (ZvSkinColorWidget *s : r->categorySwatches) {
            if (s->entry->category == wanted)
                return s;
        }
        return nullptr;
    }
    QString selection() const
    {
        QStringList names;
        // Names are joined in this fixed order whatever the order of the clicks, so a selection
        // can be compared as one short text such as "MRT".
        for (QChar c : QStringLiteral("MRTG")) {
            if (swatch(c)->selected)
                names << QString(c);
        }
        return names.join(QString());
    }
    DlgSkinColors dialog;
};

void press(QWidget *widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton,
           QEvent::Type type = QEvent::MouseButtonPress)
{
    // The event goes straight to the widget and is handled before press returns. No release
    // follows, so what the tests see is the effect of the press alone.
    const QPoint pos(3, 3);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, button, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Chooses a context-menu entry by its text, also inside submenus.
class DeepMenuAnswerer
{
public:
    explicit DeepMenuAnswerer(const QString &choose)
    {
        // The handler is shared by all menus and refers to this object. Keep the answerer alive
        // while the menu is open, and let one end before the next is made, since the destructor
        // clears the handler rather than restoring an earlier one.
        ZvModalSeam::setMenuHandler([this, choose](QMenu *menu) -> QAction * {
            entries.clear();
            return find(menu, choose);
        });
    }
    ~DeepMenuAnswerer() { ZvModalSeam::setMenuHandler({}); }
    QStringList entries;

private:
    QAction *find(QMenu *menu, const QString &choose)
    {
        for (QAction *action : menu->actions()) {
            // Texts are noted as the search passes them, and it stops at the match. The list is
            // complete only when nothing was chosen.
            entries << action->text();
            // A separator appears in the list but can't be chosen.
            if (action->isSeparator())
                continue;
            // An entry that opens a submenu is searched, never chosen by its own title.
            if (action->menu()) {
                if (QAction *inner = find(action->menu(), choose))
                    return inner;
            } else if (action->text() == choose) {
                return action;
            }
        }
        return nullptr;
    }
};

void contextMenu(ZvSkinColorWidget *swatch) { swatch->showContextMenu(QPoint(3, 3)); }

// Exposes the swatch under a new title through "New..." and its dialog.
void exposeNew(ZvSkinColorWidget *swatch, const QString &title, bool withAlpha, QStringList *boxes = nullptr)
{
    DeepMenuAnswerer menu(QStringLiteral("New..."));
    DialogAnswerer answer([&](QDialog *dialog) {
        // Runs for each modal dialog that opens. The message box has to be sorted out first,
        // because it has no line edit or check box to fill in.
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            if (boxes)
                boxes->append(box->windowTitle() + QStringLiteral(": ") + box->text());
            return int(QMessageBox::Ok);
        }
        dialog->findChild<QLineEdit *>()->setText(title);
        dialog->findChild<QCheckBox *>()->setChecked(withAlpha);
        return int(QDialog::Accepted);
    });
    // Returns only after the menu and the dialogs behind it have been answered, so callers can
    // check the result right away.
    contextMenu(swatch);
}

// Both images must have the same size. Two equal images give false as well: a change inside the
// area is required, not merely allowed.
bool differsOnlyInside(const QImage &a, const QImage &b, const QRect &area)
{
    bool inside = false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            if (!area.contains(x, y))
                return false;
            inside = true;
        }
    }
    return inside;
}

// Pixels of the area near the colour (text is smoothed).
int pixelsOf(const QImage &image, QRgb colour, const QRect &area)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence the
    // inclusive comparison.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Adds 1 when the three channel differences sum to less than 150. Against white, (210,
            // 210, 210) differs by 135 and counts, while (200, 200, 200) differs by 165 and
            // doesn't.
            n += qAbs(qRed(p) - qRed(colour)) + qAbs(qGreen(p) - qGreen(colour)) + qAbs(qBlue(p) - qBlue(colour)) < 150;
        }
    }
    return n;
}

} // namespace

// Each test opens its own dialog over its own skin, so selections, edits and undo steps don't
// carry over from one to the next.
class TestDlgSkinColors : public QObject
{
    Q_OBJECT

private slots:
    void rowsByColour();
    void nothingToEdit_data();
    void nothingToEdit();
    void selection_data();
    void selection();
    void doubleClick_data();
    void doubleClick();
    void hslShift_data();
    void hslShift();
    void slidersCommitAndUndo();
    void copyPasteCarriesAlpha();
    void exposeWithdrawRename();
    void exposeMultiSelection();
    void leavingRestoresExposedColours_data();
    void leavingRestoresExposedColours();
    void acceptedExposureMarksSkinChanged();
    void applyWithoutChangeAddsNoStep();
    void painting();
    void titlePainting();
};

void TestDlgSkinColors::rowsByColour()
{
    Fixture f;
    Palette p(f);
    // One row per distinct colour: the half-transparent blue, red and grey.
    QCOMPARE(p.dialog.rows.size(), 3);
    // Alpha leads the key, so the half-transparent colour comes first.
    QCOMPARE(p.dialog.rows.first()->masterSwatch->entry->originalColor, halfBlue);
    ZvSkinColorRow *reds = p.row(red);
    QVERIFY(reds);
    QStringList labels;
    // r1 and r2 share one line, as lines stand for categories and not for elements. The lines
    // exist from the start but stay hidden until the arrow opens the row.
    for (QWidget *line : reds->categoryLines) {
        QVERIFY(line->isHidden());
        for (QLabel *label : line->findChildren<QLabel *>())
            labels << label->text();
    }
    labels.sort();
    QCOMPARE(labels, QStringList({ QStringLiteral("Rectangle Element Background"),
                                   QStringLiteral("Text Element Background") }));
    QCOMPARE(reds->originalSwatch->clickable, false);
    press(reds->arrow);
    QVERIFY(reds->open);
    QVERIFY(reds->categoryLines.first()->isVisible());
    // Opening a row selects nothing, and without a selection the sliders have nothing to act on.
    QVERIFY(!p.dialog.transformGroup->isEnabled());
}

void TestDlgSkinColors::nothingToEdit_data()
{
    QTest::addColumn<bool>("withSelection");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole skin") << false << "Your current skin has no elements with colorizable properties!";
    QTest::newRow("selection") << true << "Your current selection of skin elements has no colorizable properties!";
}

void TestDlgSkinColors::nothingToEdit()
{
    QFETCH(bool, withSelection);
    QFETCH(QString, text);
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    // A plain SkinElement has no colours. Both rows use the same skin; only the selection decides
    // which warning appears.
    auto container = add<SkinElement>(model, model->root, QStringLiteral("c"));
    if (withSelection)
        model->selection.append(container);
    QStringList boxes;
    // The warning comes up inside the dialog's constructor, so the answerer has to exist before
    // it.
    DialogAnswerer answer([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        boxes << (box ? box->windowTitle() + QStringLiteral(": ") + box->text() : QString());
        return int(QMessageBox::Ok);
    });
    DlgSkinColors dialog(controller, model, nullptr);
    QVERIFY(dialog.nothingToEdit);
    QCOMPARE(boxes, QStringList(QStringLiteral("Warning: ") + text));
    QVERIFY(dialog.rows.isEmpty());
}

void TestDlgSkinColors::selection_data()
{
    // Clicks: a swatch name, "^" before it for Control; "-" presses the list beside the swatches.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("selected");
    QTest::newRow("master takes its row") << QStringList{ "M" } << "MRT";
    // M selects the whole row. Taking R out also drops the master, because it stands for a
    // complete row, and only T is left.
    QTest::newRow("control on a category swatch") << QStringList{ "M", "^R" } << "T";
    // A plain click on a swatch that is already selected keeps the selection as it is, instead of
    // narrowing it to that swatch.
    QTest::newRow("plain click on a selected swatch") << QStringList{ "M", "R" } << "MRT";
    QTest::newRow("plain click on a category swatch") << QStringList{ "R" } << "R";
    QTest::newRow("plain click elsewhere") << QStringList{ "M", "G" } << "G";
    QTest::newRow("control adds another row") << QStringList{ "R", "^G" } << "RG";
    // Control on a selected master takes its whole row out, not just the master.
    QTest::newRow("control on the master again") << QStringList{ "M", "^M" } << "";
    QTest::newRow("press beside the swatches") << QStringList{ "M", "-" } << "";
    QTest::newRow("control press beside keeps") << QStringList{ "M", "^-" } << "MRT";
}

void TestDlgSkinColors::selection()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, selected);
    Fixture f;
    Palette p(f);
    for (const QString &click : clicks) {
        const bool ctrl = click.startsWith(QLatin1Char('^'));
        // The name is the last character, so it is read the same way with and without the leading
        // "^".
        const QChar name = click.back();
        // A press beside the swatches lands on the list's content.
        QWidget *target = name == QLatin1Char('-') ? p.dialog.scrollArea->widget() : p.swatch(name);
        press(target, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    QCOMPARE(p.selection(), selected);
    // Each swatch's own flag and the dialog's list hold the same fact twice. They must agree after
    // any sequence of clicks.
    for (ZvSkinColorWidget *s : p.dialog.swatchesByColor)
        QCOMPARE(s->selected, p.dialog.selectedSwatches.contains(s));
    QCOMPARE(p.dialog.transformGroup->isEnabled(), !selected.isEmpty());
}

void TestDlgSkinColors::doubleClick_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("original");
    QTest::addColumn<bool>("colours");
    QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << false << true;
    QTest::newRow("right") << int(Qt::RightButton) << int(Qt::NoModifier) << false << false;
    QTest::newRow("control") << int(Qt::LeftButton) << int(Qt::ControlModifier) << false << false;
    QTest::newRow("shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << false << false;
    QTest::newRow("original swatch") << int(Qt::LeftButton) << int(Qt::NoModifier) << true << false;
}

void TestDlgSkinColors::doubleClick()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, original);
    QFETCH(bool, colours);
    Fixture f;
    Palette p(f);
    const QColor chosen(10, 200, 30, 99);
    DialogAnswerer answer([&](QDialog *dialog) {
        static_cast<QColorDialog *>(dialog)->setCurrentColor(chosen);
        return int(QDialog::Accepted);
    });
    // Selects the red row, so a chosen colour has to reach M, R and T even though only T is
    // double-clicked.
    press(p.swatch('M'));
    QWidget *target = original ? p.row(red)->originalSwatch : p.swatch('T');
    // Only the double-click event is sent. With a real mouse a press comes first, and with Control
    // that press would already toggle the swatch.
    press(target, Qt::KeyboardModifiers(modifiers), Qt::MouseButton(button), QEvent::MouseButtonDblClick);
    QCOMPARE(answer.dialogs.size(), colours ? 1 : 0);
    for (QChar c : QStringLiteral("MRT"))
        QCOMPARE(p.swatch(c)->entry->newColor, colours ? chosen : red);
    QCOMPARE(p.swatch('G')->entry->newColor, grey);
}

void TestDlgSkinColors::hslShift_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("lightness");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("grey under hue") << QColor(90, 90, 90) << 137 << 0 << 0 << QColor(90, 90, 90);
    // QColor reports hue -1 for a grey, so simply adding -180 would give -181, which is no valid
    // hue. A grey has to come back unchanged, with its alpha.
    QTest::newRow("grey under negative hue") << QColor(90, 90, 90, 40) << -180 << 0 << 0 << QColor(90, 90, 90, 40);
    QTest::newRow("lightness -100 black") << QColor(10, 200, 30, 77) << 0 << 0 << -100 << QColor(0, 0, 0, 77);
    QTest::newRow("lightness +100 white") << QColor(10, 200, 30, 77) << 0 << 0 << 100 << QColor(255, 255, 255, 77);
}

void TestDlgSkinColors::hslShift()
{
    QFETCH(QColor, colour);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, lightness);
    QFETCH(QColor, expected);
    // QColor equality also compares the colour model, so a result left in HSL form would not match
    // the RGB colours expected here.
    QCOMPARE(ZvSkinColorWidget::shiftedColor(colour, hue, saturation, lightness), expected);
    // Saturation +100 is full saturation, -100 none; alpha never moves.
    const QColor saturated = ZvSkinColorWidget::shiftedColor(QColor(200, 100, 100, 33), 0, 100, 0);
    QCOMPARE(saturated.hslSaturation(), 255);
    QCOMPARE(saturated.alpha(), 33);
    QCOMPARE(ZvSkinColorWidget::shiftedColor(QColor(200, 100, 100), 0, -100, 0).hslSaturation(), 0);
}

void TestDlgSkinColors::slidersCommitAndUndo()
{
    Fixture f;
    // Taken before the dialog opens, so the comparison after undo covers the dialog's whole stay.
    const QByteArray before = f.xml();
    Palette p(f);
    press(p.swatch('M'));
    // Moving a slider fills only the preview colour of the selected swatches. Their entries keep
    // the old colour until the shift is committed.
    p.dialog.hueSlider->setValue(180);
    QVERIFY(p.swatch('R')->previewColor.isValid());
    QCOMPARE(p.swatch('R')->entry->newColor, red); // only previewed
    press(p.swatch('G'));                          // a selection change commits
    // The slider must go back to 0 with the commit, or the same shift would act again on the newly
    // selected grey.
    QCOMPARE(p.dialog.hueSlider->value(), 0);
    // Red has hue 0, so half a turn gives hue 180.
    const QColor turned = ZvSkinColorWidget::shiftedColor(red, 180, 0, 0);
    QCOMPARE(turned.hslHue(), 180);
    QCOMPARE(p.swatch('R')->entry->newColor, turned);
    QCOMPARE(p.swatch('T')->entry->newColor, turned);
    QVERIFY(!p.swatch('R')->previewColor.isValid());
    QCOMPARE(p.swatch('G')->entry->newColor, grey);

    p.dialog.applyButton->click();
    QCOMPARE(p.dialog.result(), int(QDialog::Accepted));
    // Three elements change colour, yet one undo has to take all of it back.
    QCOMPARE(f.controller->undoStack->count(), 1);
    QCOMPARE(static_cast<SkinElementText *>(f.model->root->children.at(3).data())->backgroundColor, turned);
    f.controller->undoStack->undo();
    QCOMPARE(f.xml(), before);
}

void TestDlgSkinColors::copyPasteCarriesAlpha()
{
    Fixture f;
    Palette p(f);
    ZvSkinColorWidget *source = p.dialog.rows.first()->masterSwatch;
    {
        // The block ends this answerer before the next one sets its own menu handler.
        DeepMenuAnswerer menu(QStringLiteral("Copy Color"));
        contextMenu(source);
    }
    // Written as #AARRGGBB: alpha 128 is 80 in hex, followed by red 00, green 00 and blue ff. A
    // plain #RRGGBB text would lose the transparency.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#800000ff"));
    press(p.swatch('G'));
    {
        DeepMenuAnswerer menu(QStringLiteral("Paste Color"));
        contextMenu(p.swatch('G'));
        QVERIFY(menu.entries.contains(QStringLiteral("Paste Color")));
    }
    QCOMPARE(p.swatch('G')->entry->newColor, halfBlue);

    for (const QString &clip : { QStringLiteral("not a colour"), QString() }) {
        QApplication::clipboard()->setText(clip);
        // Nothing is chosen here, so the search runs through the entire menu and the missing entry
        // is really missing.
        DeepMenuAnswerer menu(QString{});
        contextMenu(p.swatch('G'));
        // Shows that the menu did open and was listed; otherwise the next check would pass on an
        // empty list.
        QVERIFY(menu.entries.contains(QStringLiteral("Copy Color")));
        QVERIFY(!menu.entries.contains(QStringLiteral("Paste Color")));
    }
}

void TestDlgSkinColors::exposeWithdrawRename()
{
    Fixture f;
    Palette p(f);
    ZvSkinColorWidget *rect = p.swatch('R');
    press(rect, Qt::NoModifier);
    QStringList boxes;
    // An empty title is refused with a warning, and nothing is added to the model.
    exposeNew(rect, QString(), false, &boxes);
    QCOMPARE(boxes, QStringList("Warning: The title for the exposed color must not be empty!"));
    QVERIFY(f.model->externalizedColors.isEmpty());

    exposeNew(rect, QStringLiteral("Brand"), true);
    QCOMPARE(f.model->externalizedColors.size(), 1);
    SkinExternalizedColor *exposed = f.model->externalizedColors.first();
    QCOMPARE(exposed->title, QStringLiteral("Brand"));
    QVERIFY(exposed->withAlpha);
    QCOMPARE(exposed->subColors.size(), 1);
    // A sub colour pairs a colour with a category and a list of element ids; second.first is the
    // category.
    QCOMPARE(exposed->subColors.first()->second.first, ColorCategoryRectangleBackground);
    QVERIFY(rect->entry->externalized);

    // An empty rename is refused like an empty new title.
    const auto rename = [&](const QString &title) {
        QStringList seen;
        DeepMenuAnswerer menu(QStringLiteral("Rename exposed color"));
        DialogAnswerer answer([&](QDialog *dialog) {
            if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
                // Recorded before the new title is set, so it shows the old title that the dialog
                // offered.
                seen << input->windowTitle() + QLatin1Char('|') + input->labelText() + QLatin1Char('|') +
                            input->textValue();
                input->setTextValue(title);
                return int(QDialog::Accepted);
            }
            seen << static_cast<QMessageBox *>(dialog)->text();
            return int(QMessageBox::Ok);
        });
        contextMenu(rect);
        return seen;
    };
    QCOMPARE(rename(QString()), QStringList({ "Rename Exposed color|New Title:|Brand",
                                              "The title for the exposed color must not be empty!" }));
    QCOMPARE(exposed->title, QStringLiteral("Brand"));
    rename(QStringLiteral("Accent"));
    QCOMPARE(exposed->title, QStringLiteral("Accent"));
    // The swatch's entry keeps a copy of the title, which has to follow the rename of the exposed
    // colour.
    QCOMPARE(rect->entry->externalizedTitle, QStringLiteral("Accent"));

    {
        DeepMenuAnswerer menu(QStringLiteral("Do not expose color"));
        contextMenu(rect);
    }
    QVERIFY(!rect->entry->externalized);
}

void TestDlgSkinColors::exposeMultiSelection()
{
    Fixture f;
    Palette p(f);
    press(p.swatch('R'));
    press(p.swatch('T'), Qt::ControlModifier);
    // The menu is opened on T alone, but it acts on the selection: one exposed colour with a sub
    // colour for each of the two categories.
    exposeNew(p.swatch('T'), QStringLiteral("Brand"), false);
    QCOMPARE(f.model->externalizedColors.size(), 1);
    QList<int> categories;
    for (const SkinSubColor *sub : f.model->externalizedColors.first()->subColors)
        categories << int(sub->second.first);
    // The order of the sub colours is not part of the expectation, so the categories are sorted
    // before the comparison.
    std::sort(categories.begin(), categories.end());
    QCOMPARE(categories, QList<int>({ ColorCategoryRectangleBackground, ColorCategoryTextBackground }));
    QVERIFY(p.swatch('R')->entry->externalized && p.swatch('T')->entry->externalized);

    // Withdrawing from the selection withdraws both.
    DeepMenuAnswerer menu(QStringLiteral("Do not expose color"));
    contextMenu(p.swatch('R'));
    QVERIFY(!p.swatch('R')->entry->externalized);
    QVERIFY(!p.swatch('T')->entry->externalized);
}

void TestDlgSkinColors::leavingRestoresExposedColours_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close button") << "close";
}

void TestDlgSkinColors::leavingRestoresExposedColours()
{
    QFETCH(QString, way);
    Fixture f;
    auto *old = new SkinExternalizedColor();
    old->title = QStringLiteral("Old");
    // Lists r1 and r3 but not r2, so the border colour is exposed only in part. The restored skin
    // must bring back exactly these ids.
    old->subColors.append(new SkinSubColor(grey, qMakePair(ColorCategoryRectangleBorder, QStringList({ "r1", "r3" }))));
    f.model->externalizedColors.append(old);
    const QByteArray before = f.xml();
    // Makes sure the snapshot contains the exposed colours; without them the final comparison
    // would prove nothing about restoring.
    QVERIFY(before.contains("externalizedcolor"));
    {
        Palette p(f);
        press(p.swatch('R'));
        // Both directions are tried before leaving: a new exposed colour that has to vanish and,
        // below, a withdrawn one that has to return.
        exposeNew(p.swatch('R'), QStringLiteral("Brand"), true);
        ZvSkinColorWidget *border = nullptr;
        for (ZvSkinColorWidget *s : p.row(grey)->categorySwatches) {
            if (s->entry->category == ColorCategoryRectangleBorder)
                border = s;
        }
        QVERIFY(border && border->entry->externalized);
        press(border);
        {
            DeepMenuAnswerer menu(QStringLiteral("Do not expose color"));
            contextMenu(border);
        }
        QVERIFY(!border->entry->externalized);
        // The changes are in the skin already, without Apply. Leaving has to undo them actively;
        // merely closing would keep them.
        QVERIFY(f.xml() != before);
        if (way == QLatin1String("cancel"))
            p.dialog.cancelButton->click();
        else if (way == QLatin1String("escape"))
            QTest::keyClick(&p.dialog, Qt::Key_Escape);
        else
            p.dialog.close();
        QCOMPARE(p.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!p.dialog.isVisible());
    }
    QCOMPARE(f.xml(), before);
    QCOMPARE(f.controller->undoStack->count(), 0);
}

void TestDlgSkinColors::acceptedExposureMarksSkinChanged()
{
    Fixture f;
    Palette p(f);
    press(p.swatch('R'));
    exposeNew(p.swatch('R'), QStringLiteral("Brand"), false);
    // The exposure has reached the model by now, but the skin is reported as changed only once
    // Apply confirms it.
    QVERIFY(f.controller->undoStack->isClean());
    p.dialog.applyButton->click();
    QCOMPARE(f.controller->undoStack->count(), 0);
    // Exposing is no undo step, and an empty undo stack normally counts as clean. The clean state
    // therefore has to be reset explicitly for the change to be noticed.
    QVERIFY(!f.controller->undoStack->isClean());
    QCOMPARE(f.model->externalizedColors.size(), 1);
}

void TestDlgSkinColors::applyWithoutChangeAddsNoStep()
{
    Fixture f;
    Palette p(f);
    press(p.swatch('M'));
    // The slider already stands at 0, so no change is signalled. Apply must still accept, without
    // an empty undo step.
    p.dialog.hueSlider->setValue(0);
    p.dialog.applyButton->click();
    QCOMPARE(p.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.controller->undoStack->count(), 0);
    QVERIFY(f.controller->undoStack->isClean());
}

void TestDlgSkinColors::painting()
{
    Fixture f;
    Palette p(f);
    ZvSkinColorWidget *blue = p.dialog.rows.first()->masterSwatch;
    // One fixed format makes pixel values comparable between grabs.
    QImage plain = blue->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = plain.width();
    QCOMPARE(plain.height(), 32);
    // The 1 px black outline, then the colour over the checkerboard: the grey and the white
    // squares show through the half-transparent blue.
    QCOMPARE(plain.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(plain.pixel(w - 1, 31), qRgb(0, 0, 0));
    QCOMPARE(plain.pixel(w / 2, 0), qRgb(0, 0, 0));
    const QColor overGrey = plain.pixelColor(5, 5);
    const QColor overWhite = plain.pixelColor(20, 5);
    // Alpha 128 leaves 127 / 255 of the background: a grey of 192 gives red 95.6 and blue 128 +
    // 95.6 = 223.6, white gives red 127 and blue 255. The tolerance of 2 covers rounding in the
    // blend.
    QVERIFY(qAbs(overGrey.red() - 96) <= 2 && qAbs(overGrey.blue() - 223) <= 2);
    QVERIFY(qAbs(overWhite.red() - 127) <= 2 && overWhite.blue() == 255);
    // One square to the right and one down, the checkerboard is back at grey.
    QCOMPARE(plain.pixel(5, 5), plain.pixel(21, 21));

    // The check mark: a 20 x 20 picture at (width - 25, 6), nothing else changes.
    press(blue);
    const QImage selected = blue->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The mark covers x from w - 25 to w - 6 and y from 6 to 25. The helper also demands a change
    // in there, so a mark that isn't drawn fails too.
    QVERIFY(differsOnlyInside(plain, selected, QRect(w - 25, 6, 20, 20)));
}

void TestDlgSkinColors::titlePainting()
{
    // A dark colour gets a white title, a light one a black title; a partly exposed colour
    // gets a "*" after its title.
    const auto render = [](const QColor &colour, const QStringList &ids) {
        Fixture f;
        f.rectangle(QStringLiteral("x"), colour);
        auto *exposed = new SkinExternalizedColor();
        exposed->title = QStringLiteral("Brand");
        exposed->subColors.append(new SkinSubColor(colour, qMakePair(ColorCategoryRectangleBackground, ids)));
        // Has to happen before the palette is made, which passes the list to the dialog in its
        // constructor.
        f.model->externalizedColors.append(exposed);
        Palette p(f);
        for (ZvSkinColorRow *row : p.dialog.rows) {
            for (ZvSkinColorWidget *s : row->categorySwatches) {
                if (s->entry->originalColor == colour)
                    return s->grab().toImage().convertToFormat(QImage::Format_RGB32);
            }
        }
        return QImage();
    };
    // Rows 1 to 30 of 32 and columns from 10 on leave out the black outline, which would otherwise
    // count as title pixels.
    const QRect text(10, 1, 200, 30);
    const QImage dark = render(QColor(20, 20, 60), { QStringLiteral("*") });
    QVERIFY(pixelsOf(dark, qRgb(255, 255, 255), text) > 3);
    const QImage light = render(QColor(240, 240, 200), { QStringLiteral("*") });
    QVERIFY(pixelsOf(light, qRgb(0, 0, 0), text) > 3);
    // Here the exposed colour names an id instead of "*". That counts as partly exposed even
    // though x is the only element in this colour, and the added "*" shows as extra black pixels.
    const QImage partial = render(QColor(240, 240, 200), { QStringLiteral("x") });
    QVERIFY(pixelsOf(partial, qRgb(0, 0, 0), text) > pixelsOf(light, qRgb(0, 0, 0), text));
    // No title past width - 30.
    QCOMPARE(pixelsOf(light, qRgb(0, 0, 0), QRect(light.width() - 29, 1, 27, 30)), 0);
}

// Widgets, grabs and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestDlgSkinColors)
#include "tst_dlgskincolors.moc"
