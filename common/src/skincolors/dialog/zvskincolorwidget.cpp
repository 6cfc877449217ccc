/*
 * Draws one palette swatch and turns mouse and menu input into signals. Hue, saturation and
 * lightness shifts are held as a preview computed from the entry's new colour, until applyHSL
 * writes the result into the entry or resetHSL drops it. Picking, pasting, exposing and renaming
 * do not touch the entry here: they are only emitted, and the receiver has to carry them out, for
 * instance through setModifiedColor. The swatch keeps a plain pointer to its entry, which must
 * outlive it.
 */
#include "skincolors/dialog/zvskincolorwidget.h"

#include "commonwidgets/zvmodalseam.h"
#include "skincolors/dialog/dlgskincolors.h"
#include "skincolors/zvskincolor.h"
#include "skincolors/zvskincolors.h"
#include "text/zvtexttools.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

namespace {

QString rgbName(const QColor &color) { return color.name(QColor::HexRgb); }

// s + f * (255 - s) upwards, s - f * s downwards, truncated.
int shiftComponent(int value, int shift)
{
    // With value 100, a shift of 50 gives 100 + 0.5 * 155 = 177.5, cut to 177, and a shift of -50
    // gives 50. Shifts of 100 and -100 reach 255 and 0; the bound also holds larger shifts in
    // range.
    const float f = float(qAbs(shift)) / 100.0f;
    const float shifted = shift >= 0 ? float(value) + f * float(255 - value) : float(value) - f * float(value);
    return qBound(0, int(shifted), 255);
}

} // namespace

ZvSkinColorWidget::ZvSkinColorWidget(DlgSkinColors *owner, ZvSkinColor *color, bool canClick)
    : QWidget(owner)
    , entry(color)
    , dialog(owner)
    , clickable(canClick)
    , checkerboard(32, 32)
    , checkMark(QStringLiteral(":/images/actions/check.png"))
{
    checkerboard.fill(Qt::white);
    {
        QPainter painter(&checkerboard);
        // Two grey squares on white, 16 pixels each, make a tile that repeats without a seam when
        // used as a brush.
        painter.fillRect(0, 0, 16, 16, Qt::lightGray);
        painter.fillRect(16, 16, 16, 16, Qt::lightGray);
    }
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(rgbName(entry->originalColor));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZvSkinColorWidget::showContextMenu);
}

QColor ZvSkinColorWidget::shiftedColor(const QColor &color, int hue, int saturation, int lightness)
{
    int h = color.hslHue();
    // The remainder keeps the sign of the sum, so negative results are lifted by 360: 350 + 20
    // gives 10, and 10 - 30 gives 340. A grey reports hue -1, which becomes 359 and does not show
    // while its saturation is 0.
    h = (h + hue) % 360;
    if (h < 0)
        h += 360;
    const int s = shiftComponent(color.hslSaturation(), saturation);
    const int l = shiftComponent(color.lightness(), lightness);
    QColor shifted = QColor::fromHsl(h, s, l, color.alpha());
    // Back to RGB, because QColor's comparison takes the colour model into account and entries are
    // matched with it.
    return shifted.toRgb();
}

void ZvSkinColorWidget::changeHue(int value)
{
    // The value is the total shift and not a step, so it replaces the former one.
    hueShift = value;
    calculateTempColor();
    update();
}

void ZvSkinColorWidget::changeSaturation(int value)
{
    saturationShift = value;
    calculateTempColor();
    update();
}

void ZvSkinColorWidget::changeLightness(int value)
{
    lightnessShift = value;
    calculateTempColor();
    update();
}

void ZvSkinColorWidget::calculateTempColor()
{
    // Starts from newColor each time and not from the last preview, so moving a slider back and
    // forth adds up neither shifts nor rounding errors.
    previewColor = shiftedColor(entry->newColor, hueShift, saturationShift, lightnessShift);
    setToolTip(rgbName(previewColor));
}

void ZvSkinColorWidget::applyHSL()
{
    // Without a shift newColor is left alone, as even a zero shift would send it through HSL and
    // could change it by rounding.
    if (hueShift != 0 || saturationShift != 0 || lightnessShift != 0) {
        calculateTempColor();
        entry->newColor = previewColor;
    }
    resetHSL();
}

void ZvSkinColorWidget::resetHSL()
{
    // An invalid preview is the sign for "no shift pending": shownColor then falls back to
    // newColor.
    previewColor = QColor();
    hueShift = saturationShift = lightnessShift = 0;
    setToolTip(rgbName(entry->newColor));
    update();
}

void ZvSkinColorWidget::setModifiedColor(QColor color)
{
    entry->newColor = color;
    setToolTip(rgbName(color));
    update();
}

QColor ZvSkinColorWidget::shownColor() const
{
    if (!clickable)
        return entry->originalColor;
    return previewColor.isValid() ? previewColor : entry->newColor;
}

void ZvSkinColorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    // Painted first so that it shows through colours with an alpha below 255.
    painter.fillRect(area, QBrush(checkerboard));
    const QColor colour = shownColor();
    painter.fillRect(area, colour);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one pixel outline is drawn one pixel beyond the rectangle's width and height, so the
    // rectangle is reduced to keep the right and bottom edges visible.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (selected)
        painter.drawPixmap(QRect(width() - 25, 6, 20, 20), checkMark);
    // The title appears only if the exposure reaches the edited elements; an asterisk marks one
    // that covers them in part.
    if (clickable && entry->externalized && entry->externalizedInScope) {
        QString title = entry->externalizedTitle;
        if (entry->partiallyExternalized)
            title += QLatin1Char('*');
        QFont font = painter.font();
        font.setPixelSize(qMax(1, height() - 15));
        painter.setFont(font);
        shortenStringToFitWidth(title, width() - 40, &painter);
        // Value is the largest of the three RGB channels: (100, 0, 0) gets white text, (0, 0, 255)
        // black text.
        painter.setPen(colour.value() < 128 ? Qt::white : Qt::black);
        painter.drawText(QRect(10, 0, width() - 30, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
}

void ZvSkinColorWidget::mousePressEvent(QMouseEvent *event)
{
    // Every mouse button counts, so the right press that opens the context menu is reported as a
    // click too.
    if (clickable)
        emit colorClicked(this, event->modifiers().testFlag(Qt::ControlModifier));
}

void ZvSkinColorWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !clickable ||
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    auto *chooser = new QColorDialog(this);
    chooser->setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::ShowAlphaChannel);
    chooser->setCurrentColor(entry->newColor);
    const int answer = ZvModalSeam::exec(chooser);
    // Read before the chooser is deleted, and brought to plain 8-bit RGB, so that the result
    // compares equal to the same colour from another source.
    const QColor chosen = QColor::fromRgba(chooser->currentColor().rgba());
    delete chooser;
    if (answer == QDialog::Accepted && chosen.isValid())
        emit colorChanged(chosen);
}

void ZvSkinColorWidget::showContextMenu(const QPoint &point)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy Color"));
    QAction *paste = nullptr;
    // Read once, so the colour pasted is the one that was checked, even if the clipboard changes
    // while the menu is open.
    const QString clip = QApplication::clipboard()->text();
    if (!clip.isEmpty() && QColor::isValidColor(clip))
        paste = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste Color"));
    QAction *withdraw = nullptr;
    QAction *rename = nullptr;
    QAction *newTitle = nullptr;
    QList<QAction *> titles;
    if (dialog) {
        menu.addSeparator();
        if (entry->externalized && entry->externalizedInScope) {
            withdraw = menu.addAction(tr("Do not expose color"));
            rename = menu.addAction(tr("Rename exposed color"));
        } else {
            QMenu *sub = menu.addMenu(tr("Expose Color As"));
            for (const QString &title : dialog->getAllExternalizedTitles()) {
                QAction *action = sub->addAction(title);
                action->setData(title);
                titles.append(action);
            }
            sub->addSeparator();
            newTitle = sub->addAction(tr("New..."));
        }
    }
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(point));
    // This has to come before the comparisons: actions that were not offered are null, and a
    // dismissed menu would match the first of them.
    if (!chosen)
        return;
    if (chosen == copy) {
        // The form is #AARRGGBB, which Paste Color reads back with its alpha: half transparent red
        // is #80ff0000.
        QApplication::clipboard()->setText(entry->newColor.name(QColor::HexArgb));
    } else if (chosen == paste) {
        emit colorChanged(QColor(clip));
        update();
    } else if (chosen == withdraw) {
        // Withdrawing uses the same signal as exposing. ZvSkinColors::externalizeColor takes a
        // colour that is already exposed in scope as one to withdraw.
        emit externalizeColor(entry, entry->externalizedTitle, entry->withAlpha);
    } else if (chosen == rename) {
        renameExposed();
    } else if (chosen == newTitle) {
        exposeUnderNewTitle();
    } else if (titles.contains(chosen)) {
        // The false has no effect on an existing title, since ZvSkinColors::externalizeColor uses
        // the alpha choice only when it creates the exposed colour.
        emit externalizeColor(entry, chosen->data().toString(), false);
    }
}

void ZvSkinColorWidget::renameExposed()
{
    QInputDialog input(this);
    input.setWindowTitle(tr("Rename Exposed color"));
    input.setLabelText(tr("New Title:"));
    input.setTextValue(entry->externalizedTitle);
    if (ZvModalSeam::exec(&input) != QDialog::Accepted)
        return;
    const QString title = input.textValue();
    // An empty title ends the renaming after the warning, with nothing emitted; the user has to
    // start again from the menu.
    if (title.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("The title for the exposed color must not be empty!"),
                        QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    emit renameExternalizedColor(entry->externalizedTitle, title);
}

void ZvSkinColorWidget::exposeUnderNewTitle()
{
    QDialog ask(this);
    ask.setWindowTitle(tr("Expose Color"));
    auto *grid = new QGridLayout(&ask);
    auto *edit = new QLineEdit(&ask);
    auto *alpha = new QCheckBox(tr("With Alpha"), &ask);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    grid->addWidget(new QLabel(tr("Title:"), &ask), 0, 0);
    grid->addWidget(edit, 0, 1);
    grid->addWidget(alpha, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    if (ZvModalSeam::exec(&ask) != QDialog::Accepted)
        return;
    if (edit->text().isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("The title for the exposed color must not be empty!"),
                        QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    emit externalizeColor(entry, edit->text(), alpha->isChecked());
}
