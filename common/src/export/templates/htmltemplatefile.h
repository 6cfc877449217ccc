#pragma once

#include <QByteArray>
#include <QString>

// One extra file of a template run: copied from src, or written from data when src is empty.
struct HtmlTemplateFile
{
    QString src;
    QString dst;
    QByteArray data;
    bool process = false;
};
