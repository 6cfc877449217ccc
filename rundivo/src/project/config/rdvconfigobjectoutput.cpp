/*
 * Creates one typed output object for each recognised child element, chosen by tag name, and
 * deletes those still listed on destruction.
 */
#include "project/config/rdvconfigobjectoutput.h"

#include "project/config/rdvconfigobjectoutputflash.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputqtvr.h"

RdvConfigObjectOutput::RdvConfigObjectOutput(QDomNode node)
    : ZvConfigNode(node)
{
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        // Tags are compared exactly, and other elements are skipped without an entry.
        if (tag == QLatin1String("flash"))
            items.append(new RdvConfigObjectOutputFlash(e));
        else if (tag == QLatin1String("qtvr"))
            items.append(new RdvConfigObjectOutputQtvr(e));
        else if (tag == QLatin1String("htmlcss"))
            items.append(new RdvConfigObjectOutputHtmlCss(e));
    }
}

RdvConfigObjectOutput::~RdvConfigObjectOutput()
{
    // The items were created without a parent object, so this list has to free them.
    qDeleteAll(items);
    items.clear();
}
