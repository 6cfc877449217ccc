#pragma once

#include <QLabel>

// An 18-pixel info icon carrying its message in the tooltip; a click shows the tooltip.
class ZvInfoIcon : public QLabel
{
    Q_OBJECT
public:
    ZvInfoIcon(const QString &text, const QString &helpPage = QString(), const QString &helpAnchor = QString(),
               QWidget *parent = nullptr);

    QString helpPage;
    QString helpAnchor;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
