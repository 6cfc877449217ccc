#pragma once

// Shows the export library's messages as message boxes (through the modal seam), on
// the GUI thread also when the export runs on a worker. Installed once by the application.
void zvInstallExportMessageBoxes();

// Asks, through the modal seam and on the GUI thread, whether a page template from
// outside the templates folder may run. Installed once by the application.
void zvInstallTemplateConsentQuestion();
