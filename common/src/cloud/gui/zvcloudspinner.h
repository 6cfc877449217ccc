#pragma once

class QWidget;
class WaitingSpinnerWidget;

// The busy indicator of the cloud dialogs: grey spokes centred on the widget, which it disables
// while it turns.
WaitingSpinnerWidget *zvCloudSpinner(QWidget *over);
