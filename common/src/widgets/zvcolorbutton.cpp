/*
 * Shows a colour as the button's icon and lets the user edit it in a dialog. setColor is the one
 * place that changes the stored colour, and it redraws the icon without a signal;
 * signalColorChanged is emitted only after an accepted dialog.
 */
#include "widgets/zvcolorbutton.h"

#include "commonwidgets/zvmodalseam.h"

#include <QColorDialog>
#include <QPainter>
#include <QPolygon>

ZvColorButton::ZvColorButton()
    : QToolButton(nullptr)
{
    // Slots run in the order they were connected, so direct receivers of signalClicked finish
    // before the dialog opens and reads the colour.
    connect(this, &QToolButton::clicked, this, &ZvColorButton::emitSignalClicked);
    connect(this, &QToolButton::clicked, this, &ZvColorButton::changeColorDialog);
}

QImage ZvColorButton::swatch(const QColor &colour, bool undetermined)
{
    QImage image(19, 19, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (undetermined)
        return image;
    QPainter painter(&image);
    if (colour.alpha() == 0) {
        // Fully transparent: a checkerboard; the last row and column stay clear.
        painter.fillRect(QRect(0, 0, 9, 9), Qt::white);
        painter.fillRect(QRect(9, 0, 9, 9), Qt::lightGray);
        painter.fillRect(QRect(0, 9, 9, 9), Qt::lightGray);
        painter.fillRect(QRect(9, 9, 9, 9), Qt::white);
        return image;
    }
    // Replace pixels, so a translucent colour leaves its triangle translucent.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::white);
    // Inside a 2-pixel white border the upper left half shows the colour without its alpha, and
    // the lower right triangle shows it with alpha: at alpha 128 only that triangle is
    // translucent.
    QColor opaque = colour;
    opaque.setAlpha(255);
    painter.fillRect(QRect(2, 2, 15, 15), opaque);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({ QPoint(17, 2), QPoint(17, 17), QPoint(2, 17) }));
    return image;
}

void ZvColorButton::setColor(QColor colour, bool undetermined)
{
    m_color = colour;
    m_undetermined = undetermined;
    setIcon(QIcon(QPixmap::fromImage(swatch(m_color, m_undetermined))));
    update();
}

void ZvColorButton::setTransparent(bool transparent)
{
    QColor colour = m_color;
    // Switching transparency off gives full opacity, not the earlier alpha: 128 becomes 0, then
    // 255.
    colour.setAlpha(transparent ? 0 : 255);
    setColor(colour, false);
}

void ZvColorButton::emitSignalClicked() { emit signalClicked(); }

void ZvColorButton::changeColorDialog()
{
    if (!m_editable)
        return;
    auto *dialog = new QColorDialog(this);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setOption(QColorDialog::ShowAlphaChannel, m_useAlpha);
    dialog->setCurrentColor(m_color);
    if (ZvModalSeam::exec(dialog) == QDialog::Accepted) {
        // Going through rgba() stores plain 8-bit RGB with alpha, whatever colour model the dialog
        // returned.
        const QColor chosen = m_useAlpha ? QColor::fromRgba(dialog->currentColor().rgba()) : dialog->currentColor();
        setColor(chosen, false);
        emit signalColorChanged(m_color);
    }
    // The button is the dialog's parent, so without this each click would leave a dialog behind
    // until the button is destroyed.
    delete dialog;
}
