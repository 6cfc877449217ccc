#pragma once

#include <QLineEdit>

// A line edit that reports when it is shown or hidden, so that a companion button can
// follow its visibility.
class ExpertModeLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ExpertModeLineEdit(QWidget *parent = nullptr);

signals:
    void wasSetVisible();
    void wasSetInvisible();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
