/*
 * Builds the message box on the stack, runs it modally and hands back what ZvModalSeam::exec
 * returns.
 */
#include "properties/propertiesmessagebox.h"

#include "commonwidgets/zvmodalseam.h"

int propertiesMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                         QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    return ZvModalSeam::exec(&box);
}
