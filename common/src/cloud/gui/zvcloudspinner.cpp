/*
 * Builds a twelve-line spinner as a child of the widget it covers, so Qt deletes it along with
 * that widget; nothing here starts it turning.
 */
#include "cloud/gui/zvcloudspinner.h"

#include "qtwaitingspinner/waitingspinnerwidget.h"

WaitingSpinnerWidget *zvCloudSpinner(QWidget *over)
{
    auto *spinner = new WaitingSpinnerWidget(over, true, true);
    spinner->setRoundness(70);
    spinner->setMinimumTrailOpacity(15);
    spinner->setTrailFadePercentage(70);
    spinner->setNumberOfLines(12);
    spinner->setLineLength(20);
    spinner->setLineWidth(5);
    spinner->setInnerRadius(15);
    spinner->setRevolutionsPerSecond(1);
    spinner->setColor(QColor(192, 192, 192));
    return spinner;
}
