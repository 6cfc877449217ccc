#pragma once

// Registers the embedded page templates (":/resources/Rundivo/HtmlTemplates/") and the
// web libraries of outputs (":/resources/3rdparty/"). A static library does not do this by
// itself; users of the resources without any other export class call it first.
void zvExportInitResources();
