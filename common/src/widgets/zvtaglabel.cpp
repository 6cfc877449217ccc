/*
 * Draws a tag as a rounded box and turns mouse, menu and dialog actions on it into signals; the
 * label keeps no list of tags and leaves renaming or removal to the receivers. calculateTagSize
 * measures the text, fixes the widget's size and places the remove icon. paintEvent and
 * overRemoveIcon rely on those numbers, so it must run again whenever the text or the read-only
 * state changes. Menus, dialogs and drags run through ZvModalSeam.
 */
#include "widgets/zvtaglabel.h"

#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "widgets/zvcolorbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QStyle>
#include <QTransform>
#include <QVBoxLayout>

namespace {
const QSize IconSize(12, 12);

// The symbols the symbol dialog offers.
QStringList tagSymbols()
{
    // Ten single code points, then ranges of 10, 10 and 26: 56 symbols, which the dialog lays out
    // as five full rows of ten and one of six.
    QList<char32_t> codes = { 0x2605, 0x2691, 0x2764, 0x2714, 0x2717, 0x25A0, 0x25B2, 0x25C6, 0x2B1F, 0x2731 };
    for (char32_t code = 0x2776; code <= 0x277F; ++code)
        codes << code;
    for (char32_t code = 0x24EB; code <= 0x24F4; ++code)
        codes << code;
    // These lie above 0xFFFF, so each takes two UTF-16 units in a QString; the symbol field's
    // maximum length of 2 leaves room for that.
    for (char32_t code = 0x1F150; code <= 0x1F169; ++code)
        codes << code;
    QStringList symbols;
    for (char32_t code : codes)
        symbols << QString::fromUcs4(&code, 1);
    return symbols;
}

// Where this family is not installed, Qt substitutes another font.
QFont symbolFont(int pixels)
{
    QFont font(QStringLiteral("Symbola"));
    font.setPixelSize(pixels);
    return font;
}
} // namespace

ZvTagLabel::ZvTagLabel(QString tag, TagType type, bool hasContextMenu, bool draggable, bool extraFlag, bool readOnly,
                       QWidget *parent)
    : QLabel(parent)
    , tagType(type)
    , draggable(draggable)
    , readOnly(readOnly)
    , hasContextMenu(hasContextMenu)
    , extraFlag(extraFlag)
{
    // Tags come from skins and projects: never read as rich text.
    setTextFormat(Qt::PlainText);
    setText(tag);
    unit = distanceUnit();
    removeImage = zvHiDPIPixmap(this, QStringLiteral(":/images/actions/remove.png"), IconSize, false).toImage();
    const QImage arrow = QImage(QStringLiteral(":/images/arrow_right.png")).transformed(QTransform().rotate(90));
    arrowImage = zvHiDPIPixmap(this, arrow, IconSize, false).toImage();
    // Measures the text, the unit and both images, so it comes after all of them are set.
    calculateTagSize();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking, moves would arrive only while a button is held and the cursor would not
    // change over the remove icon.
    setMouseTracking(true);
    if (hasContextMenu) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, &ZvTagLabel::showContextMenu);
    }
}

// With no stored setting the system locale decides: a metric locale gives 0 and so "km", others
// give 1 and so "mi". The constructor reads this once, so a later change of the setting does not
// alter the unit of an existing label.
QString ZvTagLabel::distanceUnit()
{
    const int byLocale = QLocale::system().measurementSystem() == QLocale::MetricSystem ? 0 : 1;
    return QSettings().value(QStringLiteral("general/%1").arg(QStringLiteral("units")), byLocale).toInt() != 0
               ? QStringLiteral("mi")
               : QStringLiteral("km");
}

QString ZvTagLabel::identity() const { return tagType == AutoTag ? name : text(); }

QString ZvTagLabel::caption() const
{
    if (tagType == TextTag)
        return tr("Text");
    if (tagType == DistanceTag)
        return tr("Distance");
    return QString();
}

// Image width in widget coordinates: 24 pixels at a device pixel ratio of 2 count as 12. A ratio
// of zero is treated as 1.
int ZvTagLabel::logicalWidth(const QImage &image) const
{
    return qRound(image.width() / (image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0));
}

// The remove icon takes up width, so the label is measured again and not merely repainted.
void ZvTagLabel::setReadOnly(bool value)
{
    readOnly = value;
    calculateTagSize();
    update();
}

// Sets the fixed size and removeX. For a plain tag with height 24, text 40 wide and an icon 12
// wide, pad() is 6 and removeWidth 14, so tagWidth is 12 + 14 + 40 = 66 and removeX is 40 + 6 + 3
// = 49.
void ZvTagLabel::calculateTagSize()
{
    QComboBox measure; // tags line up with the input box
    tagHeight = measure.sizeHint().height();
    const QFontMetrics metrics = fontMetrics();
    textHeight = metrics.height();
    captionWidth = caption().isEmpty() ? 0 : metrics.horizontalAdvance(caption());
    // pad() is a quarter of tagHeight, so the height has to be known by now.
    const int p = pad();
    const int removeWidth = readOnly ? 0 : logicalWidth(removeImage) + 2;
    int textWidth = metrics.horizontalAdvance(text());
    // Measures what paintEvent draws around the text: "10" appears as "<10km".
    if (tagType == DistanceTag)
        textWidth += metrics.horizontalAdvance(QStringLiteral("<")) + metrics.horizontalAdvance(unit);
    const int a = logicalWidth(arrowImage);
    // In each case removeX lies 3 pixels after the end of the drawn text; the constants 7 and 10
    // belong to the offsets in paintEvent and have to change together with them.
    switch (tagType) {
    case TextTag:
        tagWidth = a + 2 * p + removeWidth + textWidth + captionWidth + 7;
        removeX = a + textWidth + p + captionWidth + 10;
        break;
    case DistanceTag:
        tagWidth = 2 * p + removeWidth + textWidth + captionWidth + 7;
        removeX = p + captionWidth + textWidth + 10;
        break;
    default:
        tagWidth = 2 * p + removeWidth + textWidth;
        removeX = textWidth + p + 3;
        break;
    }
    // Puts the icon far to the right of the label, so overRemoveIcon finds nothing there and no
    // pointing hand is shown for it.
    if (readOnly)
        removeX = 10000;
    setFixedWidth(tagWidth + 1);
    setFixedHeight(tagHeight);
}

void ZvTagLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Colours come from the style's standard palette, so a palette set on the label itself does
    // not affect the box or the text.
    const QPalette palette = style()->standardPalette();
    const int p = pad();
    painter.setBrush(palette.color(QPalette::Midlight));
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRoundedRect(QRect(0, 0, width(), height() - 1), p, p);
    painter.setPen(palette.color(QPalette::Text));
    const int baseline = textHeight + 1;
    const int a = logicalWidth(arrowImage);
    // Top edge that centres an image vertically: a picture 24 pixels high at ratio 2 is 12 high,
    // which gives 7 in a label of height 26.
    auto centred = [this](const QImage &image) {
        return (height() - qRound(image.height() / qMax(1.0, image.devicePixelRatio()))) / 2;
    };
    switch (tagType) {
    case TextTag:
        painter.drawText(p, baseline, caption());
        painter.drawImage(p + captionWidth, centred(arrowImage), arrowImage);
        painter.drawLine(a + captionWidth + p + 3, 0, a + captionWidth + p + 3, height());
        painter.drawText(a + captionWidth + p + 7, baseline, text());
        break;
    case DistanceTag:
        painter.drawText(p, baseline, caption());
        painter.drawLine(p + captionWidth + 3, 0, p + captionWidth + 3, height());
        painter.drawText(captionWidth + p + 7, baseline, QStringLiteral("<") + text() + unit);
        break;
    default: painter.drawText(p, baseline, text()); break;
    }
    if (!readOnly)
        painter.drawImage(removeX, centred(removeImage), removeImage);
}

// Tests x only, with both edges excluded: with removeX 49 and an icon 12 wide, 50 to 60 hit at
// whatever height.
bool ZvTagLabel::overRemoveIcon(const QPoint &pos) const
{
    return pos.x() > removeX && pos.x() < removeX + logicalWidth(removeImage);
}

void ZvTagLabel::mousePressEvent(QMouseEvent *event)
{
    // Remembers where a drag could begin; mouseMoveEvent measures the distance from here.
    if (event->button() != Qt::RightButton)
        dragStart = event->position().toPoint();
    QLabel::mousePressEvent(event);
}

void ZvTagLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // On a text tag the caption and its arrow show the pointing hand as well.
    const bool pointing =
        overRemoveIcon(pos) || (tagType == TextTag && pos.x() < captionWidth + 3 + logicalWidth(arrowImage));
    setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A drag starts once the horizontal and vertical distances add up to the platform's threshold:
    // with a threshold of 10, moving 6 across and 4 down is enough.
    if (draggable && (event->buttons() & Qt::LeftButton) &&
        (pos - dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("kalvero/tag"), text().toLatin1());
        QPixmap picture(size());
        picture.fill(Qt::transparent);
        // Renders without the window background, so the corners outside the rounded box stay
        // transparent in the drag picture.
        render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(picture);
        // Handlers running during the drag can destroy this label, so the guarded pointer is
        // checked before the label is used again.
        QPointer<ZvTagLabel> self(this);
        emit dragInProgress(true);
        ZvModalSeam::execDrag(drag, Qt::CopyAction);
        if (!self)
            return;
        emit dragInProgress(false);
    }
    QLabel::mouseMoveEvent(event);
}

void ZvTagLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton && !readOnly && overRemoveIcon(event->position().toPoint())) {
        // The receiver may delete this label.
        emit tagRemoved(identity());
        // Leaves without calling the base handler, which would use a label that may be gone.
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

// Offers renaming and removal for plain tags only. The label's text stays as it is here;
// ZvTagsWidget::emitTagRenamed cleans the new name, checks it and then sets it.
void ZvTagLabel::showContextMenu(const QPoint &pos)
{
    if (tagType != PlainTag)
        return;
    QMenu menu(this);
    QAction *rename = menu.addAction(tr("Rename"));
    QAction *remove = menu.addAction(tr("Remove from Project"));
    QPointer<ZvTagLabel> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
    if (!self || !chosen)
        return;
    if (chosen == rename) {
        QInputDialog prompt(this);
        prompt.setWindowTitle(tr("Rename Tag"));
        prompt.setLabelText(tr("Tag Name:"));
        prompt.setInputMode(QInputDialog::TextInput);
        prompt.setTextValue(text());
        if (ZvModalSeam::exec(&prompt) != QDialog::Accepted || !self)
            return;
        const QString answer = prompt.textValue();
        // An empty answer counts as no renaming. The text is passed on as typed.
        if (!answer.isEmpty())
            emit tagRenamed(text(), answer);
    } else if (chosen == remove) {
        emit tagRemovedFromProject(text());
    }
}

void ZvTagLabel::tagColorSelected(QString color) { emit tagColorAssigned(identity(), color); }

// Works only as a slot of a QAction whose data holds the tag; called directly, sender() is null
// and nothing is emitted.
void ZvTagLabel::tagUnmuteSelected()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        emit tagUnmuted(action->data().toString());
}

// Lets the user type a symbol or pick one from the table, along with a colour, and emits both on
// OK. The field's text goes out as it stands, so it can be empty.
void ZvTagLabel::showSymbolsDialog()
{
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Tag Symbol"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Symbol:")));
    auto *edit = new QLineEdit;
    // Counts UTF-16 units, not characters; the validator's single "." still limits the input to
    // one code point, since QRegularExpression matches a surrogate pair as one.
    edit->setMaxLength(2);
    edit->setFont(symbolFont(17));
    edit->setToolTip(tr("Enter a symbol or pick one from the table below."));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.$")), edit));
    row->addWidget(edit);
    auto *colorButton = new ZvColorButton;
    colorButton->setColor(Qt::white, false);
    colorButton->setUseAlpha(false);
    row->addWidget(colorButton);
    layout->addLayout(row);
    layout->addSpacing(10);

    auto *grid = new QVBoxLayout;
    grid->setSpacing(0);
    QHBoxLayout *line = nullptr;
    const QStringList symbols = tagSymbols();
    for (int i = 0; i < symbols.size(); ++i) {
        // Every tenth symbol starts a new row; the stretch closes the finished row so that its
        // buttons stay at the left.
        if (i % 10 == 0) {
            if (line)
                line->addStretch();
            line = new QHBoxLayout;
            line->setSpacing(0);
            grid->addLayout(line);
        }
        auto *button = new QPushButton(symbols.at(i));
        button->setFlat(true);
        button->setFixedSize(28, 28);
        button->setFont(symbolFont(20));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, &ZvTagLabel::symbolClicked);
        line->addWidget(button);
    }
    line->addStretch();
    layout->addLayout(grid);
    layout->addSpacing(10);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Gives symbolClicked its target; it is set only while the dialog runs, because the field goes
    // away with the dialog.
    symbolEdit = edit;
    QPointer<ZvTagLabel> self(this);
    const int result = ZvModalSeam::exec(&dialog);
    if (!self)
        return;
    symbolEdit = nullptr;
    // The colour is sent as "#rrggbb", without alpha.
    if (result == QDialog::Accepted)
        emit tagSymbolAssigned(identity(), edit->text(), colorButton->color().name());
}

// The button's caption is the symbol itself and replaces whatever the field held.
void ZvTagLabel::symbolClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (button && symbolEdit)
        symbolEdit->setText(button->text());
}
