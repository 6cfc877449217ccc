/*
 * Builds grid forms whose editors are bound to named Qt properties, copies values between the two
 * on request, and keeps the window geometry in QSettings. The row builders create an editor, place
 * it in the grid and append a record to m_bindings. updateDataToUI() and updateUIToData() walk
 * those records and convert by widget kind through a pair of matching helpers. Both walks share
 * m_updating, so a slot that fires during one cannot start the other. The settings key has to be
 * set before the first show for the stored geometry to be found.
 */
#include "widgets/zvdialog.h"

#include "system/zvheldmodifiers.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilelineedit.h"
#include "widgets/zvfilepathtools.h"
#include "widgets/zvtagswidget.h"
#include "widgets/zvwidgetslog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>

namespace {

// Properties to widget: every row whose widget kind matches is applied, in this order.
void applyToWidget(QObject *widget, const QVariant &value)
{
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        box->setChecked(value.toBool());
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        spin->setValue(value.toInt());
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
        spin->setValue(value.toDouble());
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // An editable box takes free text, so the text is set first and stays even when no item
        // matches; a matching item is then made current as well.
        if (combo->isEditable()) {
            const QString text = value.toString();
            combo->setEditText(text);
            const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                combo->setCurrentIndex(index);
        } else {
            // A fixed list is matched by user data, not by caption. A value that no item carries
            // leaves the selection as it was.
            const int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                combo->setCurrentIndex(index);
        }
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        const QString text = value.toString();
        // On Windows C:/data/a.png is shown with backslashes. A text with "://" is a URL, whose
        // slashes must stay as they are.
        if (qobject_cast<ZvFileLineEdit *>(edit) && !text.contains(QLatin1String("://")))
            edit->setText(QDir::toNativeSeparators(text));
        else
            edit->setText(text);
    }
    if (auto *date = qobject_cast<QDateEdit *>(widget))
        date->setDate(value.toDate());
    if (auto *button = qobject_cast<ZvColorButton *>(widget))
        button->setColor(value.value<QColor>(), false);
    if (auto *anchor = qobject_cast<ZvAnchorWidget *>(widget))
        anchor->setCurrentId(value.toInt());
    // The property holds the tags as one text with "|" between them: "red|blue" gives two tags.
    if (auto *tags = qobject_cast<ZvTagsWidget *>(widget))
        tags->setTags(value.toString().split(QLatin1Char('|')));
    if (auto *group = qobject_cast<QButtonGroup *>(widget)) {
        // The value is the button's id in the group; an id that no button has leaves the checked
        // button alone.
        if (QAbstractButton *button = group->button(value.toInt()))
            button->setChecked(true);
    }
}

// Widget to property: each matching row replaces the value.
QVariant readFromWidget(QObject *widget)
{
    // Stays invalid for a widget that matches none of the rows below.
    QVariant value;
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        value = box->isChecked();
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        value = spin->value();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
        value = spin->value();
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // Free text for an editable box, user data for a fixed list. With nothing selected a fixed
        // list gives an empty string, not an invalid variant.
        if (combo->isEditable())
            value = combo->currentText();
        else if (combo->currentIndex() < 0)
            value = QString();
        else
            value = combo->currentData(Qt::UserRole);
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Back to forward slashes, so the stored path does not depend on the platform's separator.
        if (qobject_cast<ZvFileLineEdit *>(edit))
            value = QDir::fromNativeSeparators(edit->text());
        else
            value = edit->text();
    }
    if (auto *date = qobject_cast<QDateEdit *>(widget))
        value = date->date();
    if (auto *button = qobject_cast<ZvColorButton *>(widget))
        value = button->color();
    if (auto *anchor = qobject_cast<ZvAnchorWidget *>(widget))
        value = anchor->currentId();
    if (auto *tags = qobject_cast<ZvTagsWidget *>(widget))
        value = tags->getTags();
    if (auto *group = qobject_cast<QButtonGroup *>(widget)) {
        // checkedId() is -1 when no button is checked. Ids that Qt hands out itself are negative
        // too, so a bound group needs explicit ids from 0 upwards to be read here.
        if (group->checkedId() >= 0)
            value = group->checkedId();
    }
    return value;
}

// A record is visited only while everything it was registered with is alive.
bool recordAlive(const ZvDialogUpdate *record) { return record->object && (!record->hasWidget || record->widget); }

} // namespace

ZvDialog::ZvDialog(QWidget *parent)
    : QDialog(parent)
{
    // accept(), reject() and done() end in finished, so the geometry is stored however the dialog
    // is answered.
    connect(this, &QDialog::finished, this, &ZvDialog::saveSettings);
}

// The records are plain structs without a Qt parent, so the dialog deletes them itself. The
// widgets and data objects they point at are not touched.
ZvDialog::~ZvDialog() { qDeleteAll(m_bindings); }

void ZvDialog::linkActivated(QString link) { ZvFilePath::openDesktopLink(link); }

void ZvDialog::loadSettings(QString dialogNameSettings) { m_settingsKey = dialogNameSettings; }

void ZvDialog::saveSettings()
{
    // A dialog that was given no key stores nothing.
    if (m_settingsKey.isEmpty())
        return;
    QSettings().setValue(m_settingsKey + QStringLiteral("/geometry"), saveGeometry());
}

void ZvDialog::resizeEvent(QResizeEvent *event) { QDialog::resizeEvent(event); }

void ZvDialog::closeEvent(QCloseEvent *event)
{
    saveSettings();
    QDialog::closeEvent(event);
}

void ZvDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_geometryRestored)
        return;
    // Set before the Shift test, so that a second show without Shift does not jump to the stored
    // place. Later shows keep the window where it is.
    m_geometryRestored = true;
    // Shift at the first show opens the dialog where Qt puts it; the next close stores that.
    if (zvHeldModifiers() & Qt::ShiftModifier)
        return;
    restoreGeometryFromSettings();
}

void ZvDialog::restoreGeometryFromSettings()
{
    QSettings settings;
    // restoreGeometry() returns false for an empty or unreadable byte array; only then are the
    // older keys tried.
    if (restoreGeometry(settings.value(m_settingsKey + QStringLiteral("/geometry")).toByteArray()))
        return;
    const QString posKey = m_settingsKey + QStringLiteral("/pos");
    if (!settings.contains(posKey))
        return;
    // Older stores kept size and position apart; clamp them to the screen.
    const QSize size = settings.value(m_settingsKey + QStringLiteral("/size"), QSize(500, 300)).toSize();
    const QPoint pos = settings.value(posKey, this->pos()).toPoint();
    // Without a screen the stored size stands in for it, so the size passes unclamped.
    const QRect screenRect = screen() ? screen()->geometry() : QRect(0, 0, size.width(), size.height());
    const int w = std::min(size.width(), screenRect.width());
    const int h = std::min(size.height(), screenRect.height());
    int x = pos.x();
    int y = pos.y();
    // A window that would cross the right edge moves left by the excess: 500 wide at x = 1600 on a
    // 1920 pixel screen goes to 1420. The bottom edge is handled the same way.
    if (x + w > screenRect.width())
        x = screenRect.width() - w;
    if (y + h > screenRect.height())
        y = screenRect.height() - h;
    resize(w, h);
    move(x, y);
}

// The record stays owned by the dialog until its destructor runs; a caller may adjust it but must
// not delete it. Registering the same pair twice makes two records, and both are visited.
ZvDialogUpdate *ZvDialog::registerUpdateWidget(QObject *widget, QObject *object, QByteArray property)
{
    auto *record = new ZvDialogUpdate;
    record->widget = widget;
    // A widget that was null from the start and one deleted later look the same through the
    // QPointer. This flag tells them apart: the first record is still visited, the second is
    // skipped.
    record->hasWidget = widget != nullptr;
    record->object = object;
    record->property = property;
    m_bindings.append(record);
    return record;
}

// Redirects the records only; the fields keep showing the old object's values until
// updateDataToUI() runs. A null oldObject matches the records whose object is already gone.
void ZvDialog::replaceRegisteredObject(QObject *oldObject, QObject *newObject)
{
    for (ZvDialogUpdate *record : std::as_const(m_bindings)) {
        if (record->object == oldObject)
            record->object = newObject;
    }
}

// Fills the fields in the order of registration, so a widget bound twice ends up with the later
// record's value.
void ZvDialog::updateDataToUI()
{
    // Setting a field can emit a change signal whose slot calls updateUIToData(). Without this
    // flag, that would write half-filled fields back into the objects.
    if (m_updating)
        return;
    m_updating = true;
    // Walks a copy of the list, because a slot run by a field may register more bindings; those
    // wait for the next pass. The copy holds the same record pointers.
    const QList<ZvDialogUpdate *> records = m_bindings;
    for (const ZvDialogUpdate *record : records) {
        if (!recordAlive(record))
            continue;
        QObject *object = record->object;
        const QMetaObject *meta = object->metaObject();
        // Looked up by name on each pass, since replaceRegisteredObject() may have put in an
        // object of another class with other indexes.
        const int index = meta->indexOfProperty(record->property.constData());
        QVariant value;
        // The widget still receives the invalid variant after the warning, which clears it: a
        // check box is unticked, a line edit emptied.
        if (index < 0)
            qCWarning(zvWidgetsLog) << "ZvDialog: the object has no property" << record->property;
        else
            value = meta->property(index).read(object);
        // The widget's own signals may run slots that end either object.
        if (record->widget && recordAlive(record))
            applyToWidget(record->widget, value);
    }
    m_updating = false;
}

// Writes the fields back in the order of registration, so when two widgets are bound to one
// property the later one decides its value.
void ZvDialog::updateUIToData()
{
    if (m_updating)
        return;
    m_updating = true;
    const QList<ZvDialogUpdate *> records = m_bindings;
    for (const ZvDialogUpdate *record : records) {
        if (!recordAlive(record))
            continue;
        // A record registered with a null widget writes an invalid variant, which makes Qt reset a
        // property that has a reset function.
        const QVariant value = record->widget ? readFromWidget(record->widget) : QVariant();
        QObject *object = record->object;
        const int index = object->metaObject()->indexOfProperty(record->property.constData());
        // An unknown name is skipped without a message here; updateDataToUI() logs it.
        if (index >= 0)
            object->metaObject()->property(index).write(object, value);
    }
    m_updating = false;
}

// Returns the index one past the grid's rows, where the caller must put its editor. A new
// QGridLayout already counts one row, so the first form row is row 1. An empty caption clears
// m_lastCaptionLabel, so that a caller does not adjust the label of the row before.
int ZvDialog::beginRow(QGridLayout *grid, const QString &caption)
{
    const int row = grid->rowCount();
    if (caption.isEmpty()) {
        m_lastCaptionLabel = nullptr;
    } else {
        m_lastCaptionLabel = new QLabel(caption);
        grid->addWidget(m_lastCaptionLabel, row, 0);
    }
    return row;
}

// The layout has no parent yet; the caller's addLayout() makes the grid its owner.
QHBoxLayout *ZvDialog::newRowLayout()
{
    m_lastRowLayout = new QHBoxLayout;
    return m_lastRowLayout;
}

void ZvDialog::addWidget(QGridLayout *grid, const QString &caption, QWidget *widget, QObject *object,
                         const QByteArray &property)
{
    const int row = beginRow(grid, caption);
    grid->addWidget(widget, row, 1);
    registerUpdateWidget(widget, object, property);
}

// The stretch behind the widget takes up the spare width, so the editor keeps its natural size,
// whereas addWidget() gives it the whole cell.
void ZvDialog::addWidgetHLayout(QGridLayout *grid, const QString &caption, QWidget *widget, QObject *object,
                                const QByteArray &property)
{
    const int row = beginRow(grid, caption);
    QHBoxLayout *layout = newRowLayout();
    layout->addWidget(widget);
    layout->addStretch();
    grid->addLayout(layout, row, 1);
    registerUpdateWidget(widget, object, property);
}

QCheckBox *ZvDialog::addCheckBox(QGridLayout *grid, const QString &caption, const QString &text, QObject *object,
                                 const QByteArray &property)
{
    auto *box = new QCheckBox(text);
    addWidget(grid, caption, box, object, property);
    return box;
}

QCheckBox *ZvDialog::addCheckBoxNoLabel(QGridLayout *grid, const QString &text, QObject *object,
                                        const QByteArray &property)
{
    // The box carries its own text, so it spans both the caption and the editor column.
    const int row = grid->rowCount();
    auto *box = new QCheckBox(text);
    grid->addWidget(box, row, 0, 1, 2);
    registerUpdateWidget(box, object, property);
    return box;
}

// Registers no binding, so neither update pass touches the label.
QLabel *ZvDialog::addLabel(QGridLayout *grid, const QString &text)
{
    const int row = grid->rowCount();
    auto *label = new QLabel(text);
    grid->addWidget(label, row, 0, 1, 2);
    return label;
}

// Captions a row that the caller has chosen, for rows it lays out itself; the grid's row count
// plays no part.
void ZvDialog::addLocalLabel(const QString &caption, QGridLayout *grid, int row)
{
    if (caption.isEmpty()) {
        m_lastCaptionLabel = nullptr;
        return;
    }
    m_lastCaptionLabel = new QLabel(caption);
    grid->addWidget(m_lastCaptionLabel, row, 0);
}

// Only the spin box is bound. The slider mirrors it through the signals, so a loaded value reaches
// the slider by way of the spin box.
QSpinBox *ZvDialog::addSliderSpin(QGridLayout *grid, const QString &caption, int minimum, int maximum, QObject *object,
                                  const QByteArray &property, const QString &lowText, const QString &highText)
{
    const int row = beginRow(grid, caption);
    auto *spin = new QSpinBox;
    spin->setMinimum(minimum);
    spin->setMaximum(maximum);
    auto *slider = new QSlider(Qt::Horizontal);
    // Paging moves by a tenth of the maximum, not of the range: 50 to 200 pages by 20.
    slider->setPageStep(maximum / 10);
    slider->setMinimum(spin->minimum());
    slider->setMaximum(spin->maximum());
    // The two connections do not run in circles, because both setters emit only when the value
    // really changes. Equal ranges on both sides keep one from clamping what the other sent.
    connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
    QHBoxLayout *layout = newRowLayout();
    layout->addWidget(spin);
    layout->addWidget(new QLabel(lowText.isEmpty() ? tr("Low") : lowText));
    layout->addWidget(slider);
    layout->addWidget(new QLabel(highText.isEmpty() ? tr("High") : highText));
    layout->addStretch();
    grid->addLayout(layout, row, 1);
    registerUpdateWidget(spin, object, property);
    return spin;
}

// Common end of addSpin() and addDoubleSpin(), which have already placed the caption and fixed the
// row.
void ZvDialog::addSpinRow(QGridLayout *grid, int row, QAbstractSpinBox *spin, const QString &unit, QObject *object,
                          const QByteArray &property)
{
    QHBoxLayout *layout = newRowLayout();
    layout->addWidget(spin);
    if (!unit.isEmpty()) {
        m_lastUnitLabel = new QLabel(unit);
        layout->addWidget(m_lastUnitLabel);
    }
    layout->addStretch();
    grid->addLayout(layout, row, 1);
    registerUpdateWidget(spin, object, property);
}

QSpinBox *ZvDialog::addSpin(QGridLayout *grid, const QString &caption, int minimum, int maximum, QObject *object,
                            const QByteArray &property, const QString &unit)
{
    const int row = beginRow(grid, caption);
    auto *spin = new QSpinBox;
    spin->setMinimum(minimum);
    spin->setMaximum(maximum);
    addSpinRow(grid, row, spin, unit, object, property);
    return spin;
}

QDoubleSpinBox *ZvDialog::addDoubleSpin(QGridLayout *grid, const QString &caption, double minimum, double maximum,
                                        QObject *object, const QByteArray &property, int decimals, const QString &unit)
{
    const int row = beginRow(grid, caption);
    auto *spin = new QDoubleSpinBox;
    spin->setMinimum(minimum);
    spin->setMaximum(maximum);
    spin->setDecimals(decimals);
    addSpinRow(grid, row, spin, unit, object, property);
    return spin;
}

QLineEdit *ZvDialog::addLineEdit(QGridLayout *grid, const QString &caption, QObject *object, const QByteArray &property)
{
    const int row = beginRow(grid, caption);
    auto *edit = new QLineEdit;
    grid->addWidget(edit, row, 1, m_valueRowSpan, m_valueColumnSpan);
    registerUpdateWidget(edit, object, property);
    return edit;
}

ZvTagsWidget *ZvDialog::addTagsWidget(QGridLayout *grid, const QString &caption, QObject *object,
                                      const QByteArray &property)
{
    const int row = beginRow(grid, caption);
    auto *tags = new ZvTagsWidget(true, false, true, false);
    grid->addWidget(tags, row, 1, m_valueRowSpan, m_valueColumnSpan);
    registerUpdateWidget(tags, object, property);
    return tags;
}

// Common end of the file and folder rows. The stretch factor of 1 lets the path field grow while
// the browse button keeps its size. Only the field is bound.
ZvFileLineEdit *ZvDialog::addFileRow(QGridLayout *grid, const QString &caption, ZvFileLineEdit *edit, QObject *object,
                                     const QByteArray &property)
{
    const int row = beginRow(grid, caption);
    QHBoxLayout *layout = newRowLayout();
    layout->addWidget(edit, 1);
    layout->addWidget(edit->browseButton);
    grid->addLayout(layout, row, 1, m_valueRowSpan, m_valueColumnSpan);
    registerUpdateWidget(edit, object, property);
    return edit;
}

ZvFileLineEdit *ZvDialog::addLineEditFile(QGridLayout *grid, const QString &caption, QObject *object,
                                          const QByteArray &property, const QString &dialogCaption,
                                          const QString &filter, const QString &baseFolder, bool openExisting)
{
    auto *edit = new ZvFileLineEdit;
    edit->dialogCaption = dialogCaption;
    edit->filter = filter;
    edit->baseFolder = baseFolder;
    edit->openExisting = openExisting;
    return addFileRow(grid, caption, edit, object, property);
}

ZvFileLineEdit *ZvDialog::addLineEditPath(QGridLayout *grid, const QString &caption, QObject *object,
                                          const QByteArray &property, const QString &dialogCaption,
                                          const QString &baseFolder)
{
    auto *edit = new ZvFileLineEdit;
    edit->folderMode = true;
    edit->dialogCaption = dialogCaption;
    edit->baseFolder = baseFolder;
    return addFileRow(grid, caption, edit, object, property);
}

QDateEdit *ZvDialog::addDateEdit(QGridLayout *grid, const QString &caption, QObject *object, const QByteArray &property)
{
    auto *date = new QDateEdit;
    date->setCalendarPopup(true);
    // The order of day, month and year follows the locale; the bound value is a QDate and does not
    // depend on it.
    date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    addWidget(grid, caption, date, object, property);
    return date;
}

// The box is returned empty. Fill it, with user data on the items, before updateDataToUI() runs,
// because a value can only select an item that is already there.
QComboBox *ZvDialog::addComboBox(QGridLayout *grid, const QString &caption, QObject *object, const QByteArray &property)
{
    auto *combo = new QComboBox;
    addWidgetHLayout(grid, caption, combo, object, property);
    return combo;
}

ZvColorButton *ZvDialog::addColorButton(QGridLayout *grid, const QString &caption, QObject *object,
                                        const QByteArray &property)
{
    auto *button = new ZvColorButton;
    addWidgetHLayout(grid, caption, button, object, property);
    return button;
}
