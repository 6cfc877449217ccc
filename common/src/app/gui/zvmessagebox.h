#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QLabel;

// An information box with a "Do not warn again" choice remembered per message
// under "ignoremessage/" + id. Shown through the modal seam.
class ZvMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit ZvMessageBox(QWidget *parent = nullptr, bool withCancel = false);

    void setText(const QString &text);
    void setDoNotWarnText(const QString &text);
    void setIgnoreId(const QString &id);

    // Shown once per id; an empty id is made from the text.
    static void showMessage(const QString &text, const QString &id = QString(),
                            const QString &doNotWarnText = QString());
    // OK and Cancel; true for OK or for a question silenced before.
    static bool showQuestion(const QString &text, const QString &id = QString(),
                             const QString &doNotWarnText = QString());
    // The id of a text: its MD5 digest's raw bytes read as UTF-8, as stored by
    // earlier versions, so choices already made stay valid.
    static QString messageId(const QString &text);
    static bool isIgnored(const QString &id);

public slots:
    void accept() override;

private:
    static int run(const QString &text, const QString &id, const QString &doNotWarnText, bool withCancel);

    QString m_ignoreId;
    QLabel *m_textLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QLabel *m_iconLabel = nullptr;
    QCheckBox *m_checkBox = nullptr;
};

// Information icon of the platform's message box, at its usual size.
QPixmap zvMessageBoxIcon(const QWidget *widget);
