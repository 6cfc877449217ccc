/*
 * Shows project figures in a grid of labels that refresh() fills from the project model. Change
 * requests and the dock becoming visible go through updateValues(), which queues a single
 * refresh() on the event loop; only the constructor calls refresh() directly. The row and state
 * lines appear only when the project has at least two rows or states.
 */
#include "overview/dockwidgetoverview.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "widgets/zvfilelabel.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

QFrame *lineFrame(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(15);
    return line;
}

QLabel *indentedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setIndent(20);
    return label;
}

} // namespace

DockWidgetOverview::DockWidgetOverview(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectDockWidget(controller, tr("Overview"), QStringLiteral(":/images/Toolbar_Overview.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetOverview"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *content = new QWidget(this);
    auto *grid = new QGridLayout(content);

    projectFileLabel = new ZvFileLabel(QString(), content, Qt::WindowFlags(), false);
    pixelsValue = new QLabel(content);
    columnValue = new QLabel(content);
    rowLabel = indentedLabel(tr("Row:"), content);
    rowValue = new QLabel(content);
    stateLabel = indentedLabel(tr("State:"), content);
    stateValue = new QLabel(content);

    grid->addWidget(new QLabel(tr("Project File:"), content), 0, 0, 1, 3);
    grid->addWidget(projectFileLabel, 0, 1, 1, 2);
    grid->addWidget(lineFrame(content), 1, 0, 1, 3);
    grid->addWidget(indentedLabel(tr("Pixels:"), content), 2, 0);
    grid->addWidget(pixelsValue, 2, 1, 1, 2);
    grid->addWidget(lineFrame(content), 3, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Default View:"), content), 4, 0, 1, 3);
    grid->addWidget(indentedLabel(tr("Column:"), content), 5, 0);
    grid->addWidget(columnValue, 5, 1);
    grid->addWidget(rowLabel, 6, 0);
    grid->addWidget(rowValue, 6, 1);
    grid->addWidget(stateLabel, 7, 0);
    grid->addWidget(stateValue, 7, 1);
    grid->addWidget(lineFrame(content), 8, 0, 1, 3);
    // Row 9 holds no widget and takes the spare height, which keeps the rows above packed at the
    // top.
    grid->setRowStretch(9, 2);

    setScrolledContent(content);
    // refresh() writes to the labels without null checks, so it must come after all of them are
    // created.
    refresh();
}

// The unit is chosen from the exact count, and floating point is used only for the two decimals:
// 999,999 is still shown in pixels, 1,000,000 becomes 1.00 Megapixels.
QString DockWidgetOverview::pixelText(qint64 pixels)
{
    if (pixels >= 1000000000)
        return tr("%L1 Gigapixels").arg(float(pixels) / 1e9f, 0, 'f', 2);
    if (pixels >= 1000000)
        return tr("%L1 Megapixels").arg(float(pixels) / 1e6f, 0, 'f', 2);
    return tr("%L1 Pixels").arg(pixels);
}

void DockWidgetOverview::updateValues()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QPointer<DockWidgetOverview> self(this);
    // A zero timeout runs once control is back in the event loop, after the code that is changing
    // the project has returned. Passing this as context drops the call if the dock is destroyed
    // first.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before refresh(), so a request arriving during the refresh queues another one
        // instead of being lost.
        self->m_refreshPending = false;
        self->refresh();
    });
}

void DockWidgetOverview::slotVisibilityChanged(bool visible)
{
    if (visible)
        updateValues();
}

void DockWidgetOverview::refresh()
{
    const ZvObjectProjectSPtr p = project();
    // Without a project the labels keep their last texts; a project without a config, further
    // down, has its values cleared instead.
    if (!p)
        return;
    ++refreshCount;
    const QString fileName = p->projectFilename();
    projectFileLabel->setText(QFileInfo(fileName).fileName());
    projectFileLabel->setFile(QDir::toNativeSeparators(fileName));

    if (!p->config) {
        pixelsValue->clear();
        columnValue->clear();
        rowValue->clear();
        stateValue->clear();
        return;
    }

    // 64-bit sum of recorded sizes; images not measured yet (-1 x -1) count nothing.
    qint64 total = 0;
    // The first factor is widened so that the whole product is computed in 64 bits. 36 columns, 2
    // rows, 1 animation and 1 state give 72 cells, and image() is asked for indexes 0 to 71.
    const qint64 cells = qint64(p->columns) * p->rows * p->animations * p->states;
    for (qint64 i = 0; i < cells; ++i) {
        const QSharedPointer<ZvObjectImage> image = p->image(int(i));
        if (!image || image->isEmpty())
            continue;
        const QSize size = image->recordedSize();
        if (size.width() > 0 && size.height() > 0)
            total += qint64(size.width()) * size.height();
    }
    // 200 images of 4000 x 3000 add up to 2,400,000,000, more than a 32-bit int can hold, and show
    // as 2.40 Gigapixels.
    pixelsValue->setText(pixelText(total));

    const RdvConfigObjectControl *control = p->config->control;
    // Shows the stored number unchanged, with nothing added to it; a project without a control
    // section shows 0.
    auto value = [control](const char *key) {
        return QString::number(control ? control->readValueInteger(key, 0) : 0);
    };
    columnValue->setText(value("startcolumn"));
    // With a single row there is no start row to choose, so label and value are hidden together
    // and the hidden text is left as it was. States work the same way below.
    const bool showRow = p->rows >= 2;
    rowLabel->setVisible(showRow);
    rowValue->setVisible(showRow);
    if (showRow)
        rowValue->setText(value("startrow"));
    const bool showState = p->states >= 2;
    stateLabel->setVisible(showState);
    stateValue->setVisible(showState);
    if (showState)
        stateValue->setText(value("startstate"));
}
