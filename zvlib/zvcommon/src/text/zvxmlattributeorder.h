#pragma once

#include <QByteArray>
#include <QString>

// Qt's DOM keeps an element's attributes in a hash whose seed changes with every process, so the
// same document would be written with its attributes in another order each time. Writers pass
// the DOM's text through this to give the same content the same bytes: the attributes of every
// start tag in name order, everything else (text, comments, CDATA, processing instructions)
// untouched. Expects the DOM's own output: values in double quotes.
QString zvSortXmlAttributes(const QString &xml);
QByteArray zvSortXmlAttributes(const QByteArray &xml);
