#pragma once

class QLayout;

// Empties the layout before a panel is rebuilt: widgets are closed, nested layouts
// emptied first. deleteItems: the items (nested layouts, widget wrappers) are deleted;
// a widget itself stays with its parent unless it deletes itself on close. Otherwise
// the widgets are hidden and kept for later use.
void clearLayout(QLayout *layout, bool deleteItems);

// Enables or disables every widget in the layout and its nested layouts.
void setEnabledLayout(QLayout *layout, bool enabled);
