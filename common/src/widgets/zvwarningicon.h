#pragma once

#include <QLabel>

// An 18-pixel warning icon carrying its message in the tooltip; with a text the warning
// can be fixed, and a click asks for the fix.
class ZvWarningIcon : public QLabel
{
    Q_OBJECT
public:
    ZvWarningIcon(const QString &title, const QString &text = QString(), QWidget *parent = nullptr);

    void setWarningText(const QString &title, const QString &text);
    bool isFixable() const { return m_fixable; }

signals:
    void fixMe();
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_fixable = false;
};
