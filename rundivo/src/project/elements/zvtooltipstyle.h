#ifndef ZVTOOLTIPSTYLE_H
#define ZVTOOLTIPSTYLE_H

class QFrame;

// Gives a home-made tooltip frame the tooltip colours and a plain panel frame.
void styleTooltipWidget(QFrame *frame);

#endif // ZVTOOLTIPSTYLE_H
