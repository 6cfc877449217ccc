#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A published address as a link, as embedding code and as a QR code, each to copy; the QR
// code can also be saved as a picture.
class ZvShareUrlDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZvShareUrlDialog(QWidget *parent = nullptr, QString url = QString(), bool readOnly = false);

    // Runs a self-deleting dialog modally.
    static void showUrl(QWidget *parent, QString url, bool readOnly);

    QString url() const;
    // The embedding code; the address is escaped for the attribute it goes into.
    QString iframeCode() const;

    QLineEdit *urlEdit = nullptr;
    QPlainTextEdit *embedEdit = nullptr;
    QLabel *qrLabel = nullptr;
    QImage qrImage; // one pixel per module, border of two light modules
    QPushButton *copyUrlButton = nullptr;
    QPushButton *copyCodeButton = nullptr;
    QPushButton *copyQrButton = nullptr;
    QPushButton *saveQrButton = nullptr;

    // The QR code as copied and saved: 16 pixels per module.
    QImage exportImage() const;

public slots:
    void urlEdited(const QString &url);
    void copyUrl();
    void copyIframeCode();
    void copyQrCode();
    void saveQrCode();

private:
    // The QR image, its label and the buttons that need it; without an image the label says why.
    void updateQrCode(const QString &url);
    QPushButton *newButton(const QString &icon, const QString &toolTip);
    // Writes the picture through a temporary file; false when nothing complete was written.
    static bool writeImage(const QImage &image, const QString &path);
};
