/*
 * Builds the warning boxes for single errors and for collected ones and runs them through the
 * modal seam, so a handler can answer them. The boxes live on the stack, which works because the
 * call returns only once the box has been answered. Their result is ignored, as OK is the only
 * button.
 */
#include "commonwidgets/zvprogresserrorbox.h"

#include "commonwidgets/zvmodalseam.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

void ZvProgressErrorBox::showError(QWidget *parent, const QString &error)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText(error);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

void ZvProgressErrorBox::showSummary(QWidget *parent, const QString &text, const QStringList &errors)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.setDetailedText(errors.join(QStringLiteral("\n")));
    // A wide spacer keeps the details readable.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        auto *spacer = new QSpacerItem(500, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        // Added as a new row below the existing ones and across all columns: in a grid of 3 rows
        // and 3 columns it takes row 3, columns 0 to 2. The layout takes ownership of the spacer.
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.setMinimumWidth(600);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Measured after text, details and buttons are set, since they all affect the size. On a
        // 1920 by 1080 screen the centre is (959, 539), so a hint of 600 by 200 puts the box at
        // (659, 439).
        const QSize hint = box.sizeHint();
        box.move(screen->geometry().center() - QPoint(hint.width() / 2, hint.height() / 2));
    }
    ZvModalSeam::exec(&box);
}

void ZvProgressErrorBox::showCollected(QWidget *parent, const QStringList &errors)
{
    // An empty list would read "0 errors occurred.", so callers check for that first if they want
    // no box.
    const QString text =
        errors.size() == 1
            ? QCoreApplication::translate("ZvProgressErrorBox", "1 error occurred.")
            : QCoreApplication::translate("ZvProgressErrorBox", "%1 errors occurred.").arg(errors.size());
    showSummary(parent, text, errors);
}
