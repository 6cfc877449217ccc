/*
 * Builds the rows that show camera settings and let the user change some of them.
 * connectCameraProperty ties a row to one setting: it drops the old connections, makes new ones
 * and ends in setupWidget, which picks between plain text and a combo box. Later changes arrive as
 * signals from the setting, while a choice in a box goes back through changeIndex. The special
 * rows add an icon, an exposure scale or a box with step buttons and refresh them from setupWidget
 * and updateWidget. If the setting is destroyed, the row cuts its connections and shows its empty
 * state.
 */
#include "camera/widgets/zvcamerapropertywidgets.h"

#include "camera/zvcameracontrol.h"
#include "camera/zvcameraproperty.h"
#include "imagehelpers/zvimagehelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <cmath>
#include <memory>

namespace {

const QSize kIconSize(28, 28);

// The label belongs to the row through its parent. An empty path leaves it blank but at full size,
// as the battery row needs, which picks its picture later.
QLabel *newIconLabel(QWidget *row, const QString &path)
{
    auto *icon = new QLabel(row);
    icon->setFixedSize(kIconSize);
    if (!path.isEmpty())
        icon->setPixmap(zvHiDPIPixmap(row, path, kIconSize, false));
    return icon;
}

} // namespace

// --- ZvCameraPropertyWidget ---

ZvCameraPropertyWidget::ZvCameraPropertyWidget(bool editable, QWidget *parent)
    : QWidget(parent)
    , m_editable(editable)
    , m_noPropertyText(tr("n/a"))
{
    m_layout = new QHBoxLayout();
    m_label = new QLabel(this);
    m_layout->addWidget(m_label);
    if (m_editable) {
        m_combo = new QComboBox(this);
        m_layout->addWidget(m_combo);
    }
    m_layout->addStretch();
    m_layout->setContentsMargins(2, 0, 0, 0);
    {
        // A throwaway combo box gives the minimum height, so rows that only show text are at least
        // as tall as those with a box.
        const std::unique_ptr<QComboBox> probe(new QComboBox());
        setMinimumHeight(probe->sizeHint().height());
    }
    setLayout(m_layout);
}

ZvCameraPropertyWidget::~ZvCameraPropertyWidget() = default;

// Disconnects by handle, so only this row's own connections are cut and others on the same setting
// stay. Clearing the list keeps old handles from piling up with each new binding.
void ZvCameraPropertyWidget::dropConnections(QList<QMetaObject::Connection> &connections)
{
    for (const QMetaObject::Connection &c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}

void ZvCameraPropertyWidget::connectCameraProperty(ZvCameraProperty *property, ZvCameraControl *camera)
{
    m_property = property;
    m_camera = camera;
    dropConnections(m_connections);
    // The index travels both ways without looping, because QComboBox signals only a real change:
    // when the setting echoes the index just chosen, the box already has it.
    if (property && m_editable) {
        m_connections << connect(m_combo, &QComboBox::currentIndexChanged, property, &ZvCameraProperty::changeIndex);
        m_connections << connect(property, &ZvCameraProperty::changedIndex, m_combo, &QComboBox::setCurrentIndex);
    }
    bindBase();
    setupWidget();
}

// Makes the connections that editable and plain rows share. They join m_connections, so the next
// binding or the end of the setting removes them together with the index links.
void ZvCameraPropertyWidget::bindBase()
{
    ZvCameraProperty *property = m_property;
    if (!property)
        return;
    m_connections << connect(property, &ZvCameraProperty::changedText, m_label, &QLabel::setText);
    // A changed list of choices rebuilds the whole row, whereas a changed value only goes to
    // updateWidget.
    m_connections << connect(property, &ZvCameraProperty::changedEnum, this, &ZvCameraPropertyWidget::setupWidget);
    m_connections << connect(property, &ZvCameraProperty::changedValue, this, &ZvCameraPropertyWidget::updateWidget);
    // A back-end that closes its session deletes its settings: the row falls back to "n/a". The
    // connections go first, so clearing the box sends nothing to the setting being destroyed.
    m_connections << connect(property, &QObject::destroyed, this, [this] {
        releaseBinding();
        setupWidget();
    });
}

void ZvCameraPropertyWidget::releaseBinding() { dropConnections(m_connections); }

// Tells two empty states apart: "-" without a camera, and the row's own text when a camera is
// there but lacks this setting. Rows that clear m_noPropertyText show nothing in the second case.
QString ZvCameraPropertyWidget::noSettingText() const { return m_camera ? m_noPropertyText : QStringLiteral("-"); }

void ZvCameraPropertyWidget::setupWidget()
{
    ZvCameraProperty *property = m_property;
    // A read-only setting is shown as text even in an editable row. The property is tested first
    // because the same branch serves an unbound row.
    if (!property || property->isReadOnly()) {
        m_label->setText(property ? property->strValue() : noSettingText());
        m_label->show();
        if (m_combo) {
            m_combo->clear();
            m_combo->hide();
        }
        return;
    }
    if (m_combo) {
        m_label->hide();
        property->setupCombobox(m_combo);
        m_combo->show();
    } else {
        m_label->setText(property->strValue());
        m_label->show();
    }
}

void ZvCameraPropertyWidget::updateWidget(QVariant) {}

// --- Battery ---

ZvCameraPropertyWidgetBattery::ZvCameraPropertyWidgetBattery(QWidget *parent)
    : ZvCameraPropertyWidget(false, parent)
{
    m_icon = newIconLabel(this, QString());
    m_layout->insertWidget(0, m_icon);
    // Loaded in order of level, so that updateWidget can use the level from 0 to 4 as the list
    // index.
    for (int level = 0; level <= 4; ++level)
        m_pixmaps << zvHiDPIPixmap(this, QStringLiteral(":/images/battery_%1.png").arg(level), kIconSize, false);
}

void ZvCameraPropertyWidgetBattery::setupWidget()
{
    ZvCameraPropertyWidget::setupWidget();
    // Without a setting an empty value is passed on, and updateWidget then hides the icon.
    updateWidget(m_property ? m_property->value() : QVariant());
}

void ZvCameraPropertyWidgetBattery::updateWidget(QVariant value)
{
    if (!m_property) {
        m_icon->hide();
        return;
    }
    const int level = value.toInt();
    // Picks one of five pictures by the lower bound of each step: 76 gives 4, 75 gives 3, 50 gives
    // 2, 25 gives 1 and 5 gives 0. A value that is no number converts to 0 and gets the first
    // picture.
    const int index = level >= 76 ? 4 : level >= 51 ? 3 : level >= 26 ? 2 : level >= 6 ? 1 : 0;
    m_icon->setPixmap(m_pixmaps.at(index));
    m_icon->show();
}

// --- Focal length ---

ZvCameraPropertyWidgetFocalLength::ZvCameraPropertyWidgetFocalLength(QWidget *parent)
    : ZvCameraPropertyWidget(false, parent)
{
    // With no text and a hidden icon, the row looks empty for a camera without this setting.
    m_noPropertyText.clear();
    m_icon = newIconLabel(this, QStringLiteral(":/images/focal_length.png"));
    m_layout->insertWidget(0, m_icon);
}

void ZvCameraPropertyWidgetFocalLength::setupWidget()
{
    ZvCameraPropertyWidget::setupWidget();
    m_icon->setVisible(!m_property.isNull());
}

// --- Exposure indicator ---

ZvExposureIndicatorWidget::ZvExposureIndicatorWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(140, 25);
}

void ZvExposureIndicatorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen thin(Qt::black, 1, Qt::SolidLine);
    const QPen thick(Qt::black, 2, Qt::SolidLine);
    const QPen dotted(Qt::black, 2, Qt::DotLine);
    const int w = width();
    const int m = w / 2;

    painter.setPen(thin);
    painter.drawEllipse(QRect(QPoint(m - 3, 12), QPoint(m + 1, 16)));

    painter.setPen(thick);
    painter.drawLine(10, 15, m - 3, 15);
    painter.drawLine(m + 3, 15, w - 10, 15);
    painter.drawLine(10, 11, 10, 15);
    painter.drawLine(w - 10, 11, w - 10, 15);

    painter.setPen(thin);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    // The scale runs from -2 to +2 in thirds, which makes 12 steps. At the fixed width of 140, a
    // step is 10 pixels and the marks lie at x 10 to 130.
    const float step = float(w - 20) / 12.0f;
    static const char *const numbers[] = { "2", "1", "0", "1", "2" };
    for (int j = 0; j <= 12; ++j) {
        const int x = int(float(j) * step) + 10;
        // The middle mark is left out, since the circle drawn above stands there; every third mark
        // is longer and carries a number.
        if (j != 6)
            painter.drawLine(x, j % 3 == 0 ? 11 : 13, x, 15);
        if (j % 3 == 0)
            painter.drawText(QRect(x - 4, 1, 8, 8), Qt::AlignCenter, QString::fromLatin1(numbers[j / 3]));
    }
    painter.drawText(QRect(0, 1, 8, 8), Qt::AlignCenter, QStringLiteral("-"));
    painter.drawText(QRect(w - 8, 1, 8, 8), Qt::AlignCenter, QStringLiteral("+"));

    // Without a value the scale is still painted, only the pointer is missing.
    if (!m_hasValue)
        return;
    const QPoint guideStart(int(float(w) * 0.5f), 20);
    QPolygon triangle;
    QPoint guideEnd;
    bool guide = true;
    const float v = m_value;
    if (v >= -2.0f && v <= 2.0f) {
        // Uses the same step as the marks: +1 gives (1 + 2) * 3 * 10 = 90, so the tip lies at x
        // 100, right under the mark of +1.
        const int p = int(std::lround((double(v) + 2.0) * 3.0 * double(step)));
        // The value is cut down to hundredths first, so 0.005 counts as zero. Zero gets an upright
        // pointer below the circle and no dotted line, as there is no distance to show.
        if (std::floor(double(v) * 100.0) / 100.0 == 0.0) {
            triangle << QPoint(p + 10, 17) << QPoint(p + 13, 22) << QPoint(p + 7, 22);
            guide = false;
        } else if (v < 0) {
            // The tip points away from the centre and marks the value, and the dotted line ends at
            // the base: -1 puts the tip at x 40 and the base at 43.
            triangle << QPoint(p + 10, 21) << QPoint(p + 13, 17) << QPoint(p + 13, 24);
            guideEnd = QPoint(p + 13, 20);
        } else {
            triangle << QPoint(p + 10, 21) << QPoint(p + 7, 17) << QPoint(p + 7, 24);
            guideEnd = QPoint(p + 7, 20);
        }
    } else if (v < -2.0f) {
        // Values off the scale get a pointer at a fixed place outside its last mark, so they
        // cannot be mistaken for exactly -2 or +2.
        triangle << QPoint(4, 21) << QPoint(7, 17) << QPoint(7, 24);
        guideEnd = QPoint(7, 20);
    } else { // above +2, or not a number
        triangle << QPoint(w - 4, 21) << QPoint(w - 7, 17) << QPoint(w - 7, 24);
        guideEnd = QPoint(w - 7, 20);
    }
    painter.setPen(thin);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawPolygon(triangle);
    if (guide) {
        painter.setPen(dotted);
        painter.drawLine(guideStart, guideEnd);
    }
}

ZvCameraPropertyWidgetExposureIndicator::ZvCameraPropertyWidgetExposureIndicator(QWidget *parent)
    : ZvCameraPropertyWidget(false, parent)
{
    m_noPropertyText.clear();
    m_icon = newIconLabel(this, QStringLiteral(":/images/exposure_compensation.png"));
    m_layout->insertWidget(0, m_icon);
    m_indicator = new ZvExposureIndicatorWidget(this);
    m_layout->insertWidget(m_layout->indexOf(m_label) + 1, m_indicator);
    m_layout->addSpacing(10);
    // A fixed width keeps the scale beside it from shifting when the text gets longer or shorter.
    m_label->setFixedWidth(40);
}

void ZvCameraPropertyWidgetExposureIndicator::setupWidget()
{
    ZvCameraPropertyWidget::setupWidget();
    const bool bound = !m_property.isNull();
    m_indicator->setVisible(bound);
    m_icon->setVisible(bound);
    // The scale shows the setting's value from the binding on, not only after its first change.
    if (bound)
        updateWidget(m_property->value());
    else
        m_indicator->clearValue();
}

void ZvCameraPropertyWidgetExposureIndicator::updateWidget(QVariant value)
{
    // The setting itself converts the value to a number, so without one there is nothing to show.
    if (!m_property)
        return;
    m_indicator->setValue(float(m_property->valueAsFloat(value)));
}

// --- White balance, program mode ---

ZvCameraPropertyWidgetWB::ZvCameraPropertyWidgetWB(bool editable, QWidget *parent)
    : ZvCameraPropertyWidget(editable, parent)
{
}

ZvCameraPropertyWidgetProgramMode::ZvCameraPropertyWidgetProgramMode(QWidget *parent)
    : ZvCameraPropertyWidget(true, parent)
{
}

// --- Quick access combo box ---

ZvQuickAccessCombobox::ZvQuickAccessCombobox(QWidget *parent)
    : QComboBox(parent)
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    // Measured once; mouse presses and cursor shapes use it to tell the arrow from the rest of the
    // box.
    m_arrowWidth = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).width();
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

// A press beside the arrow starts a drag and is kept from QComboBox, so the list does not open
// there; a press on the arrow takes the usual path.
void ZvQuickAccessCombobox::mousePressEvent(QMouseEvent *event)
{
    const int x = qRound(event->position().x());
    if (x < width() - m_arrowWidth) {
        m_dragging = true;
        // Start position and start index are both kept, because each move is measured from the
        // press and not from the previous move.
        m_pressX = qRound(event->globalPosition().x());
        m_pressIndex = currentIndex();
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void ZvQuickAccessCombobox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        // Five pixels make one step and the rest is dropped: 17 pixels to the right are 3 steps, 4
        // pixels are none. Dragging back to the start brings back the first index.
        const int steps = ((qRound(event->globalPosition().x()) - m_pressX) / 5) * m_direction;
        int i = m_pressIndex + steps;
        if (i >= count())
            i = count() - 1;
        else if (i < 0)
            i = 0;
        // The index is held within the list: from 8 in a list of 10, five steps up end at 9. Each
        // change is signalled at once, so a bound setting follows during the drag.
        setCurrentIndex(i);
        return;
    }
    const int x = qRound(event->position().x());
    setCursor(x < width() - m_arrowWidth ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void ZvQuickAccessCombobox::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

void ZvQuickAccessCombobox::leaveEvent(QEvent *) { setCursor(Qt::ArrowCursor); }

// --- Quick access row ---

ZvCameraPropertyWidgetQuickCombobox::ZvCameraPropertyWidgetQuickCombobox(QWidget *parent)
    : ZvCameraPropertyWidget(false, parent)
{
    const bool dark = QSettings().value(QStringLiteral("general/%1").arg(QStringLiteral("darktheme")), true).toBool();
    QImage right;
    QImage rightDisabled(QStringLiteral(":/images/arrow_right_disabled.png"));
    if (dark) {
        right = QImage(QStringLiteral(":/images/arrow_right_white.png"));
        fadeImage(rightDisabled, 0.3f);
    } else {
        right = QImage(QStringLiteral(":/images/arrow_right.png"));
    }
    // The icons made from this list are fetched by the number of an Arrow, so its order must match
    // that enum. The left arrows are mirrored from the right ones.
    m_images = { right.mirrored(true, false), rightDisabled.mirrored(true, false), right, rightDisabled };
    for (const QImage &image : std::as_const(m_images))
        m_icons << QIcon(QPixmap::fromImage(image));

    auto makeButton = [this](const QIcon &icon) {
        auto *button = new QPushButton(QString(), this);
        button->setIcon(icon);
        button->setDefault(false);
        // In a dialog, Qt makes push buttons auto-default; switched off, Enter in the dialog does
        // not trigger a step.
        button->setAutoDefault(false);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton{border: none; margin: 0px -5px;}"));
        return button;
    };
    m_leftButton = makeButton(m_icons.at(int(Arrow::Left)));
    m_rightButton = makeButton(m_icons.at(int(Arrow::Right)));
    m_quick = new ZvQuickAccessCombobox(this);
    // Connected to pressed, so the step happens when the mouse goes down and not on release.
    connect(m_leftButton, &QPushButton::pressed, this, &ZvCameraPropertyWidgetQuickCombobox::leftPressed);
    connect(m_rightButton, &QPushButton::pressed, this, &ZvCameraPropertyWidgetQuickCombobox::rightPressed);

    auto *quickLayout = new QHBoxLayout();
    quickLayout->addWidget(m_leftButton);
    quickLayout->addWidget(m_quick);
    quickLayout->addWidget(m_rightButton);
    m_layout->insertLayout(m_layout->indexOf(m_label) + 1, quickLayout);
}

// These links need a list of their own, since the base method empties m_connections and would cut
// them again. The base call comes last because it ends in setupWidget, which works on m_quick. The
// base makes no index links here, as this row is created without its combo box.
void ZvCameraPropertyWidgetQuickCombobox::connectCameraProperty(ZvCameraProperty *property, ZvCameraControl *camera)
{
    dropConnections(m_quickConnections);
    if (property) {
        m_quickConnections << connect(m_quick, &QComboBox::currentIndexChanged, property,
                                      &ZvCameraProperty::changeIndex);
        m_quickConnections << connect(m_quick, &QComboBox::currentIndexChanged, this,
                                      &ZvCameraPropertyWidgetQuickCombobox::updateButtons);
        m_quickConnections << connect(property, &ZvCameraProperty::changedIndex, m_quick, &QComboBox::setCurrentIndex);
    }
    ZvCameraPropertyWidget::connectCameraProperty(property, camera);
}

// Both lists must go before the row is reset, or emptying m_quick would still reach the setting.
void ZvCameraPropertyWidgetQuickCombobox::releaseBinding()
{
    dropConnections(m_quickConnections);
    ZvCameraPropertyWidget::releaseBinding();
}

void ZvCameraPropertyWidgetQuickCombobox::setInverted(bool inverted)
{
    // The box gets the same direction, so dragging and the buttons keep agreeing on which side
    // leads to higher indices.
    m_direction = inverted ? -1 : 1;
    m_quick->setInverted(inverted);
    updateButtons();
}

// Takes the place of the base version instead of extending it: the text label and the box with its
// buttons exclude each other.
void ZvCameraPropertyWidgetQuickCombobox::setupWidget()
{
    ZvCameraProperty *property = m_property;
    if (!property || property->isReadOnly()) {
        m_quick->clear();
        m_quick->hide();
        m_leftButton->hide();
        m_rightButton->hide();
        m_label->setText(property ? property->strValue() : noSettingText());
        m_label->show();
    } else {
        property->setupCombobox(m_quick);
        m_quick->show();
        m_leftButton->show();
        m_rightButton->show();
        m_label->hide();
    }
    updateButtons();
}

// A target outside the list is ignored, not moved to the nearest end: from index 8 of 10, three
// steps aim at 11 and the index stays 8.
void ZvCameraPropertyWidgetQuickCombobox::stepTo(int index)
{
    if (index >= 0 && index < m_quick->count())
        m_quick->setCurrentIndex(index);
    // Needed because an unchanged index sends no signal that would refresh the arrows.
    updateButtons();
}

// With normal direction, left goes from index 4 to 3; inverted, 4 - (-1) leads to 5.
void ZvCameraPropertyWidgetQuickCombobox::leftPressed() { stepTo(m_quick->currentIndex() - m_direction); }

void ZvCameraPropertyWidgetQuickCombobox::rightPressed() { stepTo(m_quick->currentIndex() + m_direction); }

void ZvCameraPropertyWidgetQuickCombobox::changeIndex(int steps)
{
    stepTo(m_quick->currentIndex() + steps * m_direction);
}

// Only the icons change here and the buttons stay enabled; the range check in stepTo is what stops
// a press at the end of the list.
void ZvCameraPropertyWidgetQuickCombobox::updateButtons()
{
    // The button that steps towards lower indices, and the one towards higher.
    QPushButton *lower = m_direction > 0 ? m_leftButton : m_rightButton;
    QPushButton *higher = m_direction > 0 ? m_rightButton : m_leftButton;
    auto icon = [this](QPushButton *button, bool disabled) {
        const bool left = button == m_leftButton;
        const Arrow arrow =
            left ? (disabled ? Arrow::LeftDisabled : Arrow::Left) : (disabled ? Arrow::RightDisabled : Arrow::Right);
        button->setIcon(m_icons.at(int(arrow)));
    };
    const int current = m_quick->currentIndex();
    // At index 0 the lower side is greyed, which is the left button normally and the right one
    // when inverted.
    if (current == 0) {
        icon(lower, true);
        icon(higher, false);
    } else if (current == m_quick->count() - 1) {
        icon(higher, true);
        icon(lower, false);
    } else {
        icon(lower, false);
        icon(higher, false);
    }
}
