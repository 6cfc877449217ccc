#include "cloud/gui/cloudstorageprogress.h"

#include "text/zvtexttools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

CloudStorageProgress::CloudStorageProgress(bool withCaption, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_layout = new QHBoxLayout;
    captionLabel = new QLabel(tr("Storage:"), withCaption ? this : nullptr);
    if (withCaption)
        m_layout->addWidget(captionLabel);
    else
        m_unplacedCaption = captionLabel;
    m_bar = new QProgressBar(this);
    m_bar->setFixedWidth(180);
    m_valueLabel = new QLabel(this);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(m_valueLabel);
    setLayout(m_layout);
    hide();
}

CloudStorageProgress::~CloudStorageProgress()
{
    if (m_unplacedCaption && !m_unplacedCaption->parent())
        delete m_unplacedCaption.data();
}

void CloudStorageProgress::setUsage(qint64 used, qint64 limit)
{
    // Whole megabytes, so that terabyte accounts fit the bar's int range.
    m_bar->setRange(0, int(limit / 1000000));
    m_bar->setValue(int(qMin(used, limit) / 1000000));
    m_valueLabel->setText(tr("%1 / %2").arg(formattedSize(used), formattedSize(limit)));
    const double ratio = double(used) / (double(limit) + 0.001);
    const char *chunk = ratio > 0.9   ? "QProgressBar::chunk {background: #b8382c; border-radius: 4px; }"
                        : ratio > 0.8 ? "QProgressBar::chunk {background: #efb31c; border-radius: 4px; }"
                                      : "QProgressBar::chunk {background: #5892e4; border-radius: 4px; }";
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 5px; text-align: center; }") +
                         QLatin1String(chunk));
    setVisible(limit > 0);
}
