/*
 * Selects Qt's own file dialog if the nativedialogs setting, true by default, is off.
 */
#include "commonwidgets/zvfiledialogoptions.h"

#include "system/zvgeneralsettings.h"

QFileDialog::Options zvFileDialogOptions()
{
    if (!zvGeneralSetting(QStringLiteral("nativedialogs"), true).toBool())
        return QFileDialog::DontUseNativeDialog;
    return QFileDialog::Options();
}
