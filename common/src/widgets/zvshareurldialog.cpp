/*
 * Offers a link as text, as embed code and as a QR code, to be copied or saved. The link field is
 * the source: each edit by the user goes through urlEdited, which rebuilds the embed code and the
 * QR image. qrImage is kept at its original size and scaled separately for display and for export;
 * while it is null there is no code, and the two QR buttons are disabled. A successful copy or
 * save closes the dialog.
 */
#include "widgets/zvshareurldialog.h"

#include "commonwidgets/zvmodalseam.h"
#include "system/zvcheckedfile.h"
#include "widgets/zvfilepathtools.h"
#include "zvqrcode/zvqrcode.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {
const int QrShownSize = 250;
// A factor, not a size: an image 29 pixels wide is exported 464 pixels wide.
const int QrExportScale = 16;

// toHtmlEscaped leaves the single quote alone, but the embed code puts the link in single quotes,
// where one inside the link would end the attribute. It is replaced last, so that the ampersand of
// its own escape is not escaped again.
QString attributeEscaped(const QString &text)
{
    QString escaped = text.toHtmlEscaped(); // & < > "
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}
} // namespace

ZvShareUrlDialog::ZvShareUrlDialog(QWidget *parent, QString url, bool readOnly)
    : QDialog(parent)
{
    auto *grid = new QGridLayout(this);
    urlEdit = new QLineEdit;
    embedEdit = new QPlainTextEdit;
    embedEdit->setReadOnly(true);
    qrLabel = new QLabel;
    qrLabel->setTextFormat(Qt::PlainText);

    copyUrlButton = newButton(QStringLiteral(":/images/copy.png"), tr("Copy to Clipboard"));
    copyCodeButton = newButton(QStringLiteral(":/images/copy.png"), tr("Copy to Clipboard"));
    copyQrButton = newButton(QStringLiteral(":/images/copy.png"), tr("Copy to Clipboard"));
    saveQrButton = newButton(QStringLiteral(":/images/save.png"), tr("Save as Image"));

    grid->addWidget(new QLabel(tr("Project Link:")), 0, 0);
    grid->addWidget(urlEdit, 0, 1);
    grid->addWidget(copyUrlButton, 0, 2);
    grid->addWidget(new QLabel(tr("Embed:")), 1, 0, Qt::AlignTop);
    grid->addWidget(embedEdit, 1, 1);
    grid->addWidget(copyCodeButton, 1, 2, Qt::AlignTop);
    grid->addWidget(new QLabel(tr("QR Code:")), 2, 0, Qt::AlignTop);
    grid->addWidget(qrLabel, 2, 1);
    grid->addWidget(copyQrButton, 2, 2, Qt::AlignTop);
    grid->addWidget(saveQrButton, 2, 3, Qt::AlignTop);

    urlEdit->setFixedHeight(copyUrlButton->sizeHint().height());
    urlEdit->setReadOnly(readOnly);
    qrLabel->setMargin(embedEdit->contentsMargins().left());

    // textEdited reports edits by the user and not setText, so the constructor calls urlEdited
    // itself for the first link.
    connect(urlEdit, &QLineEdit::textEdited, this, &ZvShareUrlDialog::urlEdited);
    connect(copyUrlButton, &QPushButton::clicked, this, &ZvShareUrlDialog::copyUrl);
    connect(copyCodeButton, &QPushButton::clicked, this, &ZvShareUrlDialog::copyIframeCode);
    connect(copyQrButton, &QPushButton::clicked, this, &ZvShareUrlDialog::copyQrCode);
    connect(saveQrButton, &QPushButton::clicked, this, &ZvShareUrlDialog::saveQrCode);

    if (!url.isEmpty()) {
        urlEdit->setText(url);
        urlEdited(url);
    } else {
        // Without a link the embed field stays empty at the start, while the QR part still needs
        // its message and its disabled buttons.
        updateQrCode(url);
    }
    setWindowTitle(tr("Share"));
}

QPushButton *ZvShareUrlDialog::newButton(const QString &icon, const QString &toolTip)
{
    auto *button = new QPushButton(QIcon(icon), QString());
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    // Push buttons in a dialog are auto-default otherwise, and Enter in the link field would click
    // one of them.
    button->setAutoDefault(false);
    return button;
}

void ZvShareUrlDialog::showUrl(QWidget *parent, QString url, bool readOnly)
{
    // Must be on the heap: WA_DeleteOnClose makes the dialog delete itself, so the pointer is not
    // to be used after exec.
    auto *dialog = new ZvShareUrlDialog(parent, url, readOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    ZvModalSeam::exec(dialog);
}

QString ZvShareUrlDialog::url() const { return urlEdit->text(); }

// Reads the field anew on each call. The single arg call fills the template's one place mark, so
// percent escapes in a link, such as %20, are kept as they are.
QString ZvShareUrlDialog::iframeCode() const
{
    return QStringLiteral("<iframe src='%1' frameborder='0' width='640' height='480' allow='accelerometer; "
                          "magnetometer; gyroscope; fullscreen; autoplay; clipboard-write; encrypted-media; "
                          "xr-spatial-tracking; gamepad;' allowfullscreen></iframe>")
        .arg(attributeEscaped(urlEdit->text()));
}

QImage ZvShareUrlDialog::exportImage() const
{
    if (qrImage.isNull())
        return QImage();
    // A whole factor and the fast transformation turn each pixel into a 16 by 16 block with sharp
    // edges; smooth scaling would blur them.
    return qrImage.scaled(qrImage.width() * QrExportScale, qrImage.height() * QrExportScale, Qt::IgnoreAspectRatio,
                          Qt::FastTransformation);
}

// The embed code comes from the field and the QR code from the argument, so the field must already
// hold the same link when this is called.
void ZvShareUrlDialog::urlEdited(const QString &url)
{
    embedEdit->setPlainText(iframeCode());
    updateQrCode(url);
}

void ZvShareUrlDialog::updateQrCode(const QString &url)
{
    // An empty link gives a null image without asking the encoder; a null image for any other link
    // is reported as too long.
    qrImage = url.isEmpty() ? QImage() : ZvQrCode().getTextImage(url);
    const bool hasQr = !qrImage.isNull();
    if (hasQr) {
        // A QLabel holds either a picture or a text, and setting one clears the other, so no old
        // message stays beside a new code.
        qrLabel->setPixmap(QPixmap::fromImage(
            qrImage.scaled(QrShownSize, QrShownSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    } else {
        qrLabel->setPixmap(QPixmap());
        qrLabel->setText(url.isEmpty() ? tr("No address to show as a QR code.")
                                       : tr("The address is too long for a QR code."));
    }
    copyQrButton->setEnabled(hasQr);
    saveQrButton->setEnabled(hasQr);
}

void ZvShareUrlDialog::copyUrl()
{
    QApplication::clipboard()->setText(urlEdit->text());
    close();
}

void ZvShareUrlDialog::copyIframeCode()
{
    QApplication::clipboard()->setText(iframeCode());
    close();
}

void ZvShareUrlDialog::copyQrCode()
{
    // The button is disabled without a code, but the slot is public and can be called directly.
    if (qrImage.isNull())
        return;
    QApplication::clipboard()->setImage(exportImage());
    close();
}

void ZvShareUrlDialog::saveQrCode()
{
    if (qrImage.isNull())
        return;
    const QString proposed = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .absoluteFilePath(QStringLiteral("qrcode.png"));
    // Taken before the file dialog opens, so what is saved is the code that was there when saving
    // began.
    const QImage image = exportImage();
    const QString path =
        ZvFilePath::chooseFile(this, tr("Save File"), proposed, tr("Images (*.png *.jpg *.tif)"), false);
    if (path.isEmpty())
        return;
    if (!writeImage(image, path)) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                            tr("The QR code could not be saved as '%1'.").arg(QDir::toNativeSeparators(path)),
                            QMessageBox::Ok, this);
        // The message contains the chosen path; as plain text, characters in it can't be read as
        // formatting.
        warning.setTextFormat(Qt::PlainText);
        ZvModalSeam::exec(&warning);
        // Returns without closing, so the user can try another place.
        return;
    }
    close();
}

// The suffix of the path chooses the format, in lower case: "a.PNG" is written as png. The file is
// touched only after encoding has succeeded, so an unsupported suffix returns false and leaves an
// existing file as it was.
bool ZvShareUrlDialog::writeImage(const QImage &image, const QString &path)
{
    // Encoded in memory first: some image writers ignore a failed write of their device.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    if (!writer.write(image))
        return false;
    return ZvCheckedFile::writeFile(path, data).ok();
}
