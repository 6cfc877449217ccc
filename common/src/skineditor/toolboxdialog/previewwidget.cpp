/*
 * Shows one picture scaled to fit a label without changing its proportions, and lets the user pick
 * a new image for an editable widget record. The setters put their picture in previewImage and end
 * in fitImage, which a resize also runs, so the pixmap follows both the content and the pane. The
 * context menu and file drops never alter the record or the shown picture: they only emit
 * imageChanged with a path and leave the rest to whoever is connected.
 */
#include "skineditor/toolboxdialog/previewwidget.h"

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "system/zvsystemtools.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

PreviewWidget::PreviewWidget(QWidget *parent)
    : QLabel(parent)
{
    // With the Ignored policy the layout disregards the label's size hint, which follows the
    // pixmap. Otherwise a pixmap scaled to the pane could in turn push the pane's size.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PreviewWidget::showContextMenu);
    setAcceptDrops(true);
}

void PreviewWidget::setWidget(SkinWidget *widget)
{
    currentWidget = widget;
    // The record keeps a tile-sized picture; the pane shows the whole one.
    previewImage = widget ? widget->fullPreview() : QImage();
    // Falls back to the record's smaller picture when no full one can be had, so the pane isn't
    // left blank.
    if (widget && previewImage.isNull())
        previewImage = widget->preview;
    fitImage();
}

void PreviewWidget::setIcon(SkinIcon *icon)
{
    previewImage = icon ? icon->preview : QImage();
    fitImage();
}

void PreviewWidget::setIconPicture(const QImage &strip)
{
    previewImage = strip;
    fitImage();
}

void PreviewWidget::setLottie(SkinLottie *lottie)
{
    if (!lottie)
        previewImage = QImage();
    fitImage();
}

// The wider shape, picture or pane, decides which side is filled. In a 100x100 pane a 400x200
// picture has ratio 2 against 1 and becomes 100x50; a 200x400 one becomes 50x100. Fractions are
// cut off, so an extremely flat or thin picture can end with a zero side.
QSize PreviewWidget::fitSize(const QSize &picture, const QSize &pane)
{
    if (picture.isEmpty() || pane.isEmpty())
        return QSize();
    const float r = float(picture.width()) / float(picture.height());
    const float paneRatio = float(pane.width()) / float(pane.height());
    if (r > paneRatio)
        return QSize(pane.width(), int(pane.width() / r));
    return QSize(int(pane.height() * r), pane.height());
}

void PreviewWidget::fitImage()
{
    const QSize target = fitSize(previewImage.size(), size());
    // Covers a null picture, a pane without area and a side cut to zero; the old pixmap must go,
    // or it would stay on show.
    if (target.isEmpty()) {
        setPixmap(QPixmap());
        return;
    }
    // Always from the full picture, so repeated resizing loses nothing.
    setPixmap(zvHiDPIPixmap(this, previewImage, target, false));
}

void PreviewWidget::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitImage();
}

void PreviewWidget::showContextMenu(QPoint pos)
{
    if (!currentWidget || currentWidget->readOnly)
        return;
    QMenu menu(this);
    QAction *change = menu.addAction(tr("Change Preview Image"));
    if (ZvModalSeam::execMenu(&menu, mapToGlobal(pos)) != change)
        return;
    QFileDialog dialog(nullptr, tr("Choose Preview Image"), QString(), tr("Images (*.png *.jpg)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOptions(zvApp ? zvApp->getFileDlgOptions() : QFileDialog::Options());
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The path is made absolute, so receivers don't depend on the working directory.
    if (!path.isEmpty() && QFileInfo::exists(path))
        emit imageChanged(QFileInfo(path).absoluteFilePath());
}

void PreviewWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!currentWidget || currentWidget->readOnly || !event->mimeData()->hasUrls() ||
        event->mimeData()->urls().isEmpty()) {
        event->ignore();
        return;
    }
    // Only the first URL counts when several files are dragged. A non-local URL gives an empty
    // path and is refused below.
    const QString path = resolveMacFileUrl(event->mimeData()->urls().first()).toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!path.isEmpty() &&
        (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png")))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PreviewWidget::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls() || event->mimeData()->urls().isEmpty())
        return;
    event->acceptProposedAction();
    emit imageChanged(resolveMacFileUrl(event->mimeData()->urls().first()).toLocalFile());
}
