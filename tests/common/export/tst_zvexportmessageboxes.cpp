#include "export/gui/zvexportmessageboxes.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/zvexportmessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QtTest>

#include "commonwidgets/zvmodalseam.h"

class TstZvExportMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxesThroughTheSeam();
    void fromAWorkerOnTheGuiThread();

private:
    struct Shown
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QThread *thread;
    };
    QList<Shown> m_shown;
};

void TstZvExportMessageBoxes::init()
{
    m_shown.clear();
    zvInstallExportMessageBoxes();
    ZvModalSeam::setHandler([this](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        m_shown.append({ box->windowTitle(), box->text(), box->icon(), QThread::currentThread() });
        return int(QMessageBox::Ok);
    });
}

void TstZvExportMessageBoxes::cleanup()
{
    ZvModalSeam::setHandler({});
    ZvExportMessages::setHandler({});
}

void TstZvExportMessageBoxes::boxesThroughTheSeam()
{
    ZvExportMessages::show(ZvExportMessages::Kind::Warning, "Template Error", "Template script:\nException: x");
    HtmlTemplateDocument document({}, QString());
    document.alert("Hello");
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.at(0).title, QStringLiteral("Template Error"));
    QCOMPARE(m_shown.at(0).icon, QMessageBox::Warning);
    QCOMPARE(m_shown.at(1).title, QStringLiteral("HTML"));
    QCOMPARE(m_shown.at(1).text, QStringLiteral("Hello"));
    QCOMPARE(m_shown.at(1).icon, QMessageBox::Information);
}

void TstZvExportMessageBoxes::fromAWorkerOnTheGuiThread()
{
    QThread *worker = QThread::create(
        [] { ZvExportMessages::show(ZvExportMessages::Kind::Warning, "Template Error", "from a worker"); });
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    delete worker;
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().thread, qApp->thread());
}

QTEST_MAIN(TstZvExportMessageBoxes)
#include "tst_zvexportmessageboxes.moc"
