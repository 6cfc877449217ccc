#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// A notice with "Do not show this message again", bound to the general setting
// "showcopymessage". Shown through the modal seam.
class ZvCopyMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit ZvCopyMessageBox(QWidget *parent = nullptr);

    void setText(const QString &text);
    // Rejected at once, without a window, once the user silenced the notice.
    int exec() override;

public slots:
    void accept() override;

private:
    QLabel *m_textLabel = nullptr;
    QCheckBox *m_checkBox = nullptr;
};
