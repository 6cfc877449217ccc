#pragma once

// Registers the web libraries of outputs (":/resources/3rdparty/": lottie-web, qrcodejs, the PDF
// viewer). A static library does not do this by itself; users call it before they read them.
void zvWebLibsInitResources();
