/*
 * Lays out a camera preview above a row of buttons and wires both, together with a 50 ms timer, to
 * the dialog's slots. Settings are loaded at the end of construction and saved on moves and
 * resizes once the dialog has been shown.
 */
#include "camera/widgets/dlgcameraliveview.h"

#include "camera/widgets/zvcamerapreview.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTimer>

DlgCameraLiveView::DlgCameraLiveView(QWidget *parent)
    : ZvDialog(parent)
{
    auto *layout = new QVBoxLayout();
    m_preview = new ZvCameraPreview();
    layout->addWidget(m_preview, 0);
    connect(m_preview, &ZvCameraPreview::changeFocusPoint, this, &DlgCameraLiveView::changeFocusPoint);

    auto *buttons = new QHBoxLayout();
    // Buttons appear from left to right in the order of the calls.
    auto addButton = [&](const QString &text) {
        auto *button = new QPushButton(text);
        buttons->addWidget(button, 0, Qt::AlignRight | Qt::AlignTop);
        return button;
    };
    QPushButton *start = addButton(tr("Start Live"));
    QPushButton *stop = addButton(tr("Stop Live"));
    m_left3 = addButton(tr("<<<"));
    m_left2 = addButton(tr("<<"));
    m_left1 = addButton(tr("<"));
    QPushButton *af = addButton(tr("AF"));
    m_right1 = addButton(tr(">"));
    m_right2 = addButton(tr(">>"));
    m_right3 = addButton(tr(">>>"));
    connect(start, &QPushButton::clicked, this, &DlgCameraLiveView::startLiveView);
    connect(stop, &QPushButton::clicked, this, &DlgCameraLiveView::stopLiveView);
    connect(af, &QPushButton::clicked, this, &DlgCameraLiveView::autoFocus);
    layout->addLayout(buttons, 0);
    // Makes the dialog the parent of the preview and the buttons, which were created without one.
    setLayout(layout);

    // Runs from construction on, also while the dialog is hidden, and is deleted with it.
    auto *tick = new QTimer(this);
    tick->setInterval(50);
    connect(tick, &QTimer::timeout, this, &DlgCameraLiveView::timer);
    tick->start();

    loadSettings(QStringLiteral("cameraliveview"));
}

DlgCameraLiveView::~DlgCameraLiveView() = default;

void DlgCameraLiveView::startLiveView() {}

void DlgCameraLiveView::stopLiveView() {}

void DlgCameraLiveView::changeFocusPoint(int, int) {}

void DlgCameraLiveView::autoFocus() {}

void DlgCameraLiveView::timer() {}

void DlgCameraLiveView::resizeEvent(QResizeEvent *event)
{
    ZvDialog::resizeEvent(event);
    // Qt delivers pending resize and move events before showEvent, so the flag keeps those of
    // construction and first display from being saved over the stored settings.
    if (m_shown)
        saveSettings();
}

void DlgCameraLiveView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_shown)
        saveSettings();
}

void DlgCameraLiveView::showEvent(QShowEvent *event)
{
    ZvDialog::showEvent(event);
    m_shown = true;
}
