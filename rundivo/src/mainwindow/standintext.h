#pragma once

#include <QLabel>
#include <QString>

// The text a stand-in shows in place of a part not built yet: what is coming, readable at any
// width rather than one word in an empty panel.
inline QLabel *standInText(const QString &coming, QWidget *parent)
{
    auto *label = new QLabel(coming, parent);
    label->setObjectName(QStringLiteral("standInText"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(16);
    label->setMinimumWidth(240);
    return label;
}
