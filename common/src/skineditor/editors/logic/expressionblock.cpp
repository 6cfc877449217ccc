/*
 * Shows one logic expression as a condition table with its value editors below, and writes edits
 * back into that expression. The constructor builds the editors that suit the property and fills
 * them from newValue; later edits reach newValueEdited, which turns the editors back into text,
 * stores it and emits signalEdited when it changed. In the stored text "/" separates two axes or
 * the channels of a color, "|" separates four sides or corners, and "-" stands for an empty axis.
 * m_constructing holds back writes during the first fill, and setLogicMode switches between
 * absolute values and differences from the element.
 */
#include "skineditor/editors/logic/expressionblock.h"

#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/elements/skinelementabstractrectangle.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/editors/logic/logicclipboard.h"
#include "skineditor/editors/logic/logicedittable.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <functional>

// ---------------------------------------------------------------------------------------------

DeltaLabel::DeltaLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
    , plainText(text)
{
    // Captions may hold a variable's name: shown as written, never as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
}

// Builds on plainText rather than on the text shown, so repeated calls never stack up several
// delta signs.
void DeltaLabel::setUseDelta(bool useDelta) { setText(useDelta ? QString(QChar(0x0394)) + plainText : plainText); }

// ---------------------------------------------------------------------------------------------

namespace {
// Only marks the string for translation; the lookup happens in tr(). The context given here has to
// equal the class name, or tr() would not find the translation.
const char *const emptyToolTip =
    QT_TRANSLATE_NOOP("DefaultValueSpinBox", "You can leave this field empty.\nWhen left empty, the default "
                                             "value will be used.");
}

DefaultValueSpinBox::DefaultValueSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setToolTip(tr(emptyToolTip));
}

// Switches whether the lowest step is shown as an empty field. The value itself stays the same, so
// isEmptyValue answers as before.
void DefaultValueSpinBox::setAllowEmptyMode(bool allowEmpty)
{
    // Set before the value is shown again, because textFromValue reads the flag.
    m_allowEmpty = allowEmpty;
    setToolTip(allowEmpty ? tr(emptyToolTip) : QString());
    // The shown text depends on the flag: show the same value again, quietly.
    const QSignalBlocker quiet(this);
    // The detour goes to whichever end of the range differs from the current value, so the second
    // setValue is a real change. Without the blocker above, that passing extreme would be sent out
    // by valueChanged and stored in the expression.
    const double current = value();
    setValue(current == minimum() ? maximum() : minimum());
    setValue(current);
}

// Hides the base method, which is not virtual: a call through a QDoubleSpinBox pointer would leave
// out the extra step. After setRange(0, 10000), minimum() is -1, so -1 means empty and 0 is an
// ordinary value.
void DefaultValueSpinBox::setRange(double minimum, double maximum) { QDoubleSpinBox::setRange(minimum - 1, maximum); }

QValidator::State DefaultValueSpinBox::validate(QString &input, int &pos) const
{
    // The base class does not accept an empty text as finished input, so it is let through here
    // while empty mode is on.
    if (input.isEmpty() && m_allowEmpty)
        return QValidator::Acceptable;
    return QDoubleSpinBox::validate(input, pos);
}

double DefaultValueSpinBox::valueFromText(const QString &text) const
{
    // The counterpart of textFromValue: an empty text becomes the lowest step, which isEmptyValue
    // recognises.
    if (text.isEmpty())
        return minimum();
    return QDoubleSpinBox::valueFromText(text);
}

QString DefaultValueSpinBox::textFromValue(double value) const
{
    // Compares with a whole step instead of testing for equality. With setRange(-10000, 10000),
    // minimum() is -10001: that value shows as empty, while -10000 shows as a number.
    if (m_allowEmpty && value < minimum() + 1)
        return QString();
    return QDoubleSpinBox::textFromValue(value);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Gives red, green, blue and alpha as decimal numbers, so opaque red becomes "255/0/0/255".
// readColor is the reverse.
QString colorText(const QColor &color)
{
    return QStringLiteral("%1/%2/%3/%4").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Returns false and leaves *color untouched unless there are exactly four pieces. A piece that is
// not a number counts as 0, because toInt returns 0 on failure.
bool readColor(const QString &text, QColor *color)
{
    const QStringList pieces = text.split(QLatin1Char('/'));
    if (pieces.size() != 4)
        return false;
    *color = QColor(pieces.at(0).toInt(), pieces.at(1).toInt(), pieces.at(2).toInt(), pieces.at(3).toInt());
    return true;
}

// Text that is not a number leaves the spin box as it is, instead of setting it to 0.
void readNumber(QDoubleSpinBox *spinBox, const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        spinBox->setValue(value);
}

QLineEdit *cssLineEdit()
{
    auto *edit = new QLineEdit();
    // The same width that getEdit1Dimensions and getEdit2Dimensions report for CSS fields; change
    // them together.
    edit->setMinimumWidth(120);
    return edit;
}

DefaultValueSpinBox *defaultSpinBox(double minimum, double maximum, int decimals)
{
    auto *spinBox = new DefaultValueSpinBox();
    // Decimals come first because setRange rounds its bounds to the decimals in force.
    spinBox->setDecimals(decimals);
    // This is the class's own setRange, so the field gets its extra empty step below the given
    // minimum.
    spinBox->setRange(minimum, maximum);
    return spinBox;
}

QDoubleSpinBox *makeNumberSpinBox(double minimum, double maximum, int decimals)
{
    auto *spinBox = new QDoubleSpinBox();
    spinBox->setDecimals(decimals);
    spinBox->setRange(minimum, maximum);
    return spinBox;
}

} // namespace

ExpressionBlock::ExpressionBlock(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *skinEditorWindow,
                                 QSharedPointer<SkinElementLogicExpression> logicExpression,
                                 SkinElementLogicProperty logicProperty, QWidget *parent)
    : QWidget(parent)
    , expression(logicExpression)
    , skinModel(model)
    , skinEditor(skinEditorWindow)
    , property(int(logicProperty))
{
    // While this is set, newValueEdited returns at once, so filling the editors does not write
    // half-loaded values into the expression.
    m_constructing = true;
    gridLayout = new QGridLayout(this);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    int r = 0;

    // The conditions of an action filter are alternatives, so a block that is not first gets an
    // "or" above it. The label is created only here; showOrLabel can later hide or show it but not
    // add one.
    if (property == ActionFilterProperty && expression->ownerList) {
        int index = -1;
        for (int i = 0; i < expression->ownerList->size(); ++i) {
            if (expression->ownerList->at(i) == expression)
                index = i;
        }
        if (index > 0) {
            orLabel = new QLabel(tr("or"));
            gridLayout->addWidget(orLabel, 0, 0);
            // Moves the rows below down by one: with the label, the table is in row 1, the values
            // in row 2, the spacer in row 3 and the stretch in row 4.
            r = 1;
        }
    }

    conditionTable = new LogicEditTable(model, this);
    connect(conditionTable, &LogicEditTable::signalEdited, this, &ExpressionBlock::emitEdited);
    conditionTable->setExpression(expression);
    gridLayout->setColumnStretch(0, 2);
    gridLayout->addWidget(conditionTable, r, 0);

    auto *strip = new QWidget();
    // A fixed width keeps the table's right edge in the same place whether or not the move buttons
    // exist.
    strip->setFixedWidth(130);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->addStretch();
    // For an action filter the move buttons stay null, which updateButtons checks for.
    if (property != ActionFilterProperty) {
        moveUpButton = makeButton(QStringLiteral(":/images/actions/up.png"), tr("Move Expression up"));
        moveDownButton = makeButton(QStringLiteral(":/images/actions/down.png"), tr("Move Expression down"));
        stripLayout->addWidget(moveUpButton);
        stripLayout->addWidget(moveDownButton);
        connect(moveUpButton, &QPushButton::clicked, this, &ExpressionBlock::moveUpClicked);
        connect(moveDownButton, &QPushButton::clicked, this, &ExpressionBlock::moveDownClicked);
    }
    stripLayout->addSpacing(10);
    removeButton = makeButton(QStringLiteral(":/images/actions/remove.png"), tr("Remove Expression"));
    stripLayout->addWidget(removeButton, 0, Qt::AlignTop);
    // The clicked signal carries a bool of its own, which a direct connection would hand over as
    // force. The lambda fixes it to false, so a click cannot bypass the check for the last
    // expression.
    connect(removeButton, &QPushButton::clicked, this, [this]() { deleteClicked(false); });
    gridLayout->addWidget(strip, r, 1, Qt::AlignRight | Qt::AlignVCenter);

    auto *valueRow = new QHBoxLayout();
    valueRow->addStretch();
    if (property != ActionFilterProperty) {
        // The editors must exist before readValue runs, since it uses most of them without a null
        // check.
        buildValueEditors(valueRow, model);
        readValue();
    }
    gridLayout->addLayout(valueRow, r + 1, 0, 1, 2);
    gridLayout->addItem(new QSpacerItem(20, 20), r + 2, 0);
    // The row after the spacer is empty and takes the spare height, which keeps the content at the
    // top.
    gridLayout->setRowStretch(r + 3, 2);

    if (expression->ownerBlock)
        setLogicMode(expression->ownerBlock->additiveMode, false);
    // Cleared only after setLogicMode, whose range changes can also alter a spin box value. That
    // call passes false for convertValues because the stored text of an additive block already
    // holds differences.
    m_constructing = false;
}

ExpressionBlock::~ExpressionBlock()
{
    // The child widgets still exist at this point; Qt deletes them later, in the QWidget
    // destructor.
    expression.clear();
    skinModel.clear();
}

QPushButton *ExpressionBlock::makeButton(const QString &icon, const QString &toolTip)
{
    auto *button = new QPushButton();
    button->setIcon(QIcon(zvHiDPIPixmap(this, icon, QSize(20, 20), false)));
    button->setMaximumWidth(25);
    button->setFlat(true);
    // In a dialog, an auto-default button could be pressed by the Enter key while the user is
    // typing in a field; both settings prevent that.
    button->setDefault(false);
    button->setAutoDefault(false);
    button->setToolTip(toolTip);
    return button;
}

// The block's element takes precedence; an expression without a block uses its own. The result is
// null once the element is gone, so callers have to check it.
QSharedPointer<SkinElement> ExpressionBlock::element() const
{
    if (expression->ownerBlock)
        return expression->ownerBlock->element.toStrongRef();
    return expression->element.toStrongRef();
}

// The value editors of one row; each edit ends in newValueEdited.

DeltaLabel *ExpressionBlock::addValueLabel(QLayout *row, const QString &text)
{
    auto *label = new DeltaLabel(text);
    row->addWidget(label);
    return label;
}

QLineEdit *ExpressionBlock::addValueLine(QLayout *row, QLineEdit *edit)
{
    row->addWidget(edit);
    // Fires on Enter or when focus leaves, not at each key, so half-typed text is not stored.
    // Leaving an unchanged field is harmless, as newValueEdited compares the texts.
    connect(edit, &QLineEdit::editingFinished, this, &ExpressionBlock::newValueEdited);
    return edit;
}

void ExpressionBlock::addTrueFalse(QLayout *row)
{
    trueFalseBox = new QComboBox();
    trueFalseBox->setEditable(false);
    // The order matters: readValue and valueText take index 0 as true and index 1 as false.
    trueFalseBox->addItem(tr("true"));
    trueFalseBox->addItem(tr("false"));
    row->addWidget(trueFalseBox);
    connect(trueFalseBox, &QComboBox::currentIndexChanged, this, &ExpressionBlock::newValueEdited);
}

// For properties that need a number: this plain spin box has no empty state, and it clamps values
// outside the range.
void ExpressionBlock::addNumber(QLayout *row, double minimum, double maximum, int decimals)
{
    numberSpinBox = makeNumberSpinBox(minimum, maximum, decimals);
    row->addWidget(numberSpinBox);
    connect(numberSpinBox, &QDoubleSpinBox::valueChanged, this, &ExpressionBlock::newValueEdited);
}

void ExpressionBlock::addColor(QLayout *row)
{
    colorButton = new ZvColorButton();
    row->addWidget(colorButton);
    connect(colorButton, &ZvColorButton::signalColorChanged, this, &ExpressionBlock::newValueEdited);
}

void ExpressionBlock::addSplit(QLayout *row, SplitValuesWidget *split)
{
    split->setLocked(true);
    row->addWidget(split);
    // Both signals can share one slot because valueText asks the widget for its current mode
    // itself.
    connect(split, &SplitValuesWidget::singleValueChanged, this, &ExpressionBlock::newValueEdited);
    connect(split, &SplitValuesWidget::splitValueChanged, this, &ExpressionBlock::newValueEdited);
}

// One axis or dimension: a CSS text field, or a number that may stay empty.
void ExpressionBlock::addValuePart(QLayout *row, bool css, double minimum, double maximum, bool decimals,
                                   QLineEdit **edit, DefaultValueSpinBox **spinBox)
{
    // Sets just one of the two pointers and leaves the other null. readValue, valueText and
    // setLogicMode tell a CSS field from a number field by which one is set.
    if (css) {
        *edit = addValueLine(row, cssLineEdit());
        return;
    }
    *spinBox = defaultSpinBox(minimum, maximum, decimals ? 2 : 0);
    row->addWidget(*spinBox);
    connect(*spinBox, &QDoubleSpinBox::valueChanged, this, &ExpressionBlock::newValueEdited);
}

// Creates the editors for this one property and leaves the other pointers null. The switches in
// readValue, valueText and getEdit1Dimensions use the pointers according to the same choice, so a
// new property has to be added to them as well.
void ExpressionBlock::buildValueEditors(QLayout *row, const QSharedPointer<SkinModel2> &)
{
    // May be null; the position case then falls back to number fields without decimals.
    const QSharedPointer<SkinElement> e = element();
    const auto *resizable = dynamic_cast<const SkinElementResizable *>(e.data());
    // Additive sizes may be negative, and the range has to allow that before readValue runs. With
    // a minimum of 0, loading "-50/20" would clamp -50 to the lowest step, and the width would
    // show as empty.
    const bool additive = expression->ownerBlock && expression->ownerBlock->additiveMode;
    switch (property) {
    case LogicPropertyPosition:
        valueLabel1 = addValueLabel(row, tr("X:"));
        // Pixel positions are whole numbers; other units get two decimals.
        addValuePart(row, e && e->useXPosCSS(), -10000, 10000, e && e->xUnit() != ElementUnitPixels, &lineEdit1,
                     &spinBox1);
        valueLabel2 = addValueLabel(row, tr("Y:"));
        addValuePart(row, e && e->useYPosCSS(), -10000, 10000, e && e->yUnit() != ElementUnitPixels, &lineEdit2,
                     &spinBox2);
        break;
    case LogicPropertySize:
        valueLabel1 = addValueLabel(row, tr("Width:"));
        // An element that cannot be resized gets the captions but no fields, and valueText then
        // refuses to write.
        if (resizable)
            addValuePart(row, resizable->useWidthCSS, additive ? -10000 : 0, 10000,
                         resizable->wUnit != ElementUnitPixels, &lineEdit1, &spinBox1);
        valueLabel2 = addValueLabel(row, tr("Height:"));
        if (resizable)
            addValuePart(row, resizable->useHeightCSS, additive ? -10000 : 0, 10000,
                         resizable->hUnit != ElementUnitPixels, &lineEdit2, &spinBox2);
        break;
    case LogicPropertyScaling:
        valueLabel1 = addValueLabel(row, tr("X:"));
        // Scaling is edited in whole percent and stored as a factor; readValue and valueText
        // convert by 100.
        addValuePart(row, false, -10000, 10000, false, &lineEdit1, &spinBox1);
        valueLabel2 = addValueLabel(row, tr("Y:"));
        addValuePart(row, false, -10000, 10000, false, &lineEdit2, &spinBox2);
        break;
    case LogicPropertyAngle:
        valueLabel1 = addValueLabel(row, tr("Angle:"));
        addNumber(row, -360, 360, 1);
        break;
    case LogicPropertyVisible:
        valueLabel1 = addValueLabel(row, tr("Visible:"));
        addTrueFalse(row);
        break;
    case LogicPropertyAlpha:
        valueLabel1 = addValueLabel(row, tr("Alpha:"));
        addNumber(row, 0, 1, 3);
        break;
    case LogicPropertyBackgroundColor:
        valueLabel1 = addValueLabel(row, tr("Background Color:"));
        addColor(row);
        break;
    case LogicPropertyBorderColor:
        valueLabel1 = addValueLabel(row, tr("Border Color:"));
        borderColorEdit = new SplitValuesWidget(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit);
        addSplit(row, borderColorEdit);
        break;
    case LogicPropertyBorderRadius:
    case LogicPropertyImageBorderRadius:
        // Both radius properties share one editor pointer, which works because a block edits a
        // single property.
        valueLabel1 = addValueLabel(row, property == LogicPropertyBorderRadius ? tr("Border Radius:")
                                                                               : tr("Image Border Radius:"));
        cornerRadiusEdit = new SplitValuesWidget(SplitValuesWidget::IntegerValue, SplitValuesWidget::CornerSplit);
        cornerRadiusEdit->setRange(0, 999);
        addSplit(row, cornerRadiusEdit);
        break;
    case LogicPropertyText:
        valueLabel1 = addValueLabel(row, tr("Text:"));
        textEdit = new ZvMarkdownHtmlLineEdit(tr("Text"), false, QString(), false);
        // The model is held weakly, so the placeholder menu is added only while the model exists.
        if (const QSharedPointer<SkinModel2> model = skinModel.toStrongRef())
            textEdit->addPlaceholdersMenuButton(model);
        row->addWidget(textEdit);
        connect(textEdit, &ZvMarkdownHtmlLineEdit::editingFinished, this, &ExpressionBlock::newValueEdited);
        break;
    case LogicPropertyTextColor:
        valueLabel1 = addValueLabel(row, tr("Text Color:"));
        addColor(row);
        break;
    case LogicPropertyClonerRepeat: {
        valueLabel1 = addValueLabel(row, tr("Cloner Repeat:"));
        const auto *cloner = dynamic_cast<const SkinElementCloner *>(e.data());
        // A repeat count in percent may have two decimals; otherwise, also when there is no
        // cloner, it is a whole number.
        addNumber(row, 1, 999, cloner && cloner->clonerRepeatUnit == ElementUnitPercent ? 2 : 0);
        break;
    }
    case LogicPropertyExternalUrl:
        valueLabel1 = addValueLabel(row, tr("External URL:"));
        lineEdit1 = addValueLine(row, new QLineEdit());
        break;
    case LogicPropertyVariable: {
        const SkinVariable *variable = expression->ownerBlock ? expression->ownerBlock->variable : nullptr;
        // Without a variable there is neither caption nor editor. A type outside the three below
        // gets a caption only.
        if (!variable)
            break;
        valueLabel1 = addValueLabel(row, tr("Variable - %1:").arg(variable->name));
        if (variable->type == VariableTypeText)
            lineEdit1 = addValueLine(row, new QLineEdit());
        else if (variable->type == VariableTypeNumber)
            addNumber(row, -99999999.99, 99999999.99, 2);
        else if (variable->type == VariableTypeBoolean)
            addTrueFalse(row);
        break;
    }
    case LogicPropertyPdfFile:
        valueLabel1 = addValueLabel(row, tr("PDF File:"));
        lineEdit1 = addValueLine(row, new QLineEdit());
        break;
    case LogicPropertyTabIndex:
        valueLabel1 = addValueLabel(row, tr("Tab Index:"));
        addNumber(row, -1, 99, 0);
        break;
    case LogicPropertyCssClasses:
        valueLabel1 = addValueLabel(row, tr("CSS Classes:"));
        lineEdit1 = addValueLine(row, new QLineEdit());
        break;
    default: break;
    }
}

// Fills the editors from the stored text and is the reverse of valueText. Text that does not fit
// the property mostly leaves the editors at their initial state.
void ExpressionBlock::readValue()
{
    // A reference to the stored text, not a copy: it stays unchanged during loading only because
    // newValueEdited does not write while m_constructing is set.
    const QString &text = expression->newValue;
    auto readPart = [](const QString &part, QLineEdit *edit, DefaultValueSpinBox *spinBox, double factor) {
        // A slash inside a CSS value is stored as "|", since "/" separates the axes. The stored
        // "calc(100% | 2)/10" splits into two parts, and the first is shown as "calc(100% / 2)".
        if (edit)
            edit->setText(part == QLatin1String("-") ? QString()
                                                     : QString(part).replace(QLatin1Char('|'), QLatin1Char('/')));
        // The minimum is the field's empty step, so "-" shows as an empty field.
        if (spinBox)
            spinBox->setValue(part == QLatin1String("-") ? spinBox->minimum() : part.toDouble() * factor);
    };
    switch (property) {
    case LogicPropertyPosition:
    case LogicPropertySize:
    case LogicPropertyScaling: {
        const QStringList parts = text.split(QLatin1Char('/'));
        // Without exactly two parts nothing is loaded, and the fields keep the value they were
        // created with.
        if (parts.size() != 2)
            break;
        // A stored "1.50/0.75" is shown as 150 and 75.
        const double factor = property == LogicPropertyScaling ? 100 : 1;
        readPart(parts.at(0), lineEdit1, spinBox1, factor);
        readPart(parts.at(1), lineEdit2, spinBox2, factor);
        break;
    }
    case LogicPropertyAngle:
    case LogicPropertyAlpha:
    case LogicPropertyClonerRepeat:
    case LogicPropertyTabIndex: readNumber(numberSpinBox, text); break;
    // Any text other than "false" selects true.
    case LogicPropertyVisible: trueFalseBox->setCurrentIndex(text == QLatin1String("false") ? 1 : 0); break;
    case LogicPropertyBackgroundColor:
    case LogicPropertyTextColor: {
        QColor color;
        if (readColor(text, &color))
            colorButton->setColor(color, false);
        break;
    }
    case LogicPropertyBorderColor: {
        const QStringList sides = text.split(QLatin1Char('|'));
        QColor color;
        // Four parts mean one color per side, each in the form "r/g/b/a"; anything else is read as
        // a single color for all sides.
        if (sides.size() == 4) {
            borderColorEdit->setSplitValueMode(true);
            for (int index = 0; index < 4; ++index) {
                // A side that cannot be read keeps the color its editor already has.
                if (readColor(sides.at(index), &color))
                    borderColorEdit->setSplitValue(color, index);
            }
        } else {
            borderColorEdit->setSplitValueMode(false);
            if (readColor(text, &color))
                borderColorEdit->setSingleValue(color);
        }
        break;
    }
    case LogicPropertyBorderRadius:
    case LogicPropertyImageBorderRadius: {
        const QStringList corners = text.split(QLatin1Char('|'));
        // "5|5|0|0" fills the four corners separately, while "8" is one radius for all of them.
        if (corners.size() == 4) {
            cornerRadiusEdit->setSplitValueMode(true);
            for (int index = 0; index < 4; ++index)
                cornerRadiusEdit->setSplitValue(corners.at(index).toInt(), index);
        } else {
            cornerRadiusEdit->setSplitValueMode(false);
            cornerRadiusEdit->setSingleValue(text.toInt());
        }
        break;
    }
    case LogicPropertyText: textEdit->setText(text); break;
    case LogicPropertyExternalUrl:
    case LogicPropertyPdfFile:
    case LogicPropertyCssClasses: lineEdit1->setText(text); break;
    case LogicPropertyVariable:
        // Whichever editor buildValueEditors created tells the variable's type, so the type is not
        // looked up again.
        if (lineEdit1)
            lineEdit1->setText(text);
        else if (numberSpinBox)
            numberSpinBox->setValue(text.toDouble());
        else if (trueFalseBox)
            trueFalseBox->setCurrentIndex(text == QLatin1String("false") ? 1 : 0);
        break;
    default: break;
    }
}

// On false, *text is not set and the caller keeps the old newValue. On true, the text is stored
// even if it is empty.
bool ExpressionBlock::valueText(QString *text) const
{
    const QSharedPointer<SkinElement> e = element();
    auto partText = [](QLineEdit *edit, DefaultValueSpinBox *spinBox, double factor) {
        if (edit) {
            // An empty CSS field is written as "-", so both sides of the separator are filled.
            if (edit->text().isEmpty())
                return QStringLiteral("-");
            return QString(edit->text()).replace(QLatin1Char('/'), QLatin1Char('|'));
        }
        // A missing field is written like an empty one.
        if (!spinBox || spinBox->isEmptyValue())
            return QStringLiteral("-");
        // Applies to scaling: 150 percent becomes "1.50" and 33 percent becomes "0.33".
        if (factor != 1)
            return QString::number(spinBox->value() / factor, 'f', 2);
        return LogicClipboard::numberText(spinBox->value());
    };
    auto truth = [this]() {
        return trueFalseBox->currentIndex() == 0 ? QStringLiteral("true") : QStringLiteral("false");
    };
    // Split values of an element that keeps four: in single mode the shown value goes to all four.
    auto joined = [](SplitValuesWidget *edit, const std::function<QString(const QVariant &)> &format) {
        // A single radius of 5 gives "5|5|5|5", which readValue then loads as four separate
        // values.
        QStringList parts;
        for (int index = 0; index < 4; ++index)
            parts.append(format(edit->splitValueMode() ? edit->splitValue(index) : edit->singleValue()));
        return parts.join(QLatin1Char('|'));
    };
    switch (property) {
    case LogicPropertyPosition:
    case LogicPropertySize:
        // Returns true with an empty text, so the stored value is cleared here, unlike in the
        // cases that return false.
        if (!expression->ownerBlock || !e) {
            *text = QString();
            return true;
        }
        // Such an element has no size fields to read.
        if (property == LogicPropertySize && !dynamic_cast<const SkinElementResizable *>(e.data()))
            return false;
        *text = partText(lineEdit1, spinBox1, 1) + QLatin1Char('/') + partText(lineEdit2, spinBox2, 1);
        return true;
    case LogicPropertyScaling:
        *text = partText(nullptr, spinBox1, 100) + QLatin1Char('/') + partText(nullptr, spinBox2, 100);
        return true;
    case LogicPropertyAngle:
    case LogicPropertyAlpha:
    case LogicPropertyClonerRepeat:
    case LogicPropertyTabIndex: *text = LogicClipboard::numberText(numberSpinBox->value()); return true;
    case LogicPropertyVisible: *text = truth(); return true;
    case LogicPropertyBackgroundColor:
    case LogicPropertyTextColor: *text = colorText(colorButton->color()); return true;
    case LogicPropertyBorderColor: {
        const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(e.data());
        if (!box)
            return false;
        // The element's own flag decides the stored form, not the mode of the editor: an element
        // with one border color gets the single value even if the editor is in split mode.
        if (box->splitBorderColor)
            *text = joined(borderColorEdit, [](const QVariant &v) { return colorText(v.value<QColor>()); });
        else
            *text = colorText(borderColorEdit->singleValue().value<QColor>());
        return true;
    }
    case LogicPropertyBorderRadius:
    case LogicPropertyImageBorderRadius: {
        bool split = false;
        // A border radius needs a rectangle element, an image border radius any resizable one;
        // each type has its own split flag.
        if (property == LogicPropertyBorderRadius) {
            const auto *rectangle = dynamic_cast<const SkinElementRectangle *>(e.data());
            if (!rectangle)
                return false;
            split = rectangle->splitBorderRadius;
        } else {
            const auto *resizable = dynamic_cast<const SkinElementResizable *>(e.data());
            if (!resizable)
                return false;
            split = resizable->splitImageBorderRadius;
        }
        if (split)
            *text = joined(cornerRadiusEdit, [](const QVariant &v) { return QString::number(v.toInt()); });
        else
            *text = QString::number(cornerRadiusEdit->singleValue().toInt());
        return true;
    }
    case LogicPropertyText: *text = textEdit->text(); return true;
    case LogicPropertyExternalUrl:
    case LogicPropertyPdfFile:
    case LogicPropertyCssClasses: *text = lineEdit1->text(); return true;
    case LogicPropertyVariable: {
        const SkinVariable *variable = expression->ownerBlock ? expression->ownerBlock->variable : nullptr;
        // A hotspot variable has no value editor, so there is nothing to write.
        if (!variable || variable->type == VariableTypeHotspot)
            return false;
        if (lineEdit1)
            *text = lineEdit1->text();
        else if (numberSpinBox)
            *text = LogicClipboard::numberText(numberSpinBox->value());
        else if (trueFalseBox)
            *text = truth();
        else
            return false;
        return true;
    }
    default: return false;
    }
}

// The slot behind all the value editors. It rebuilds the whole text, so editing one axis also
// writes the current value of the other.
void ExpressionBlock::newValueEdited()
{
    if (m_constructing)
        return;
    // Kept for the comparison below, which spares receivers a signal when the text is the same as
    // before.
    const QString before = expression->newValue;
    QString text;
    if (!valueText(&text))
        return;
    expression->newValue = text;
    if (text != before)
        emit signalEdited();
}

// Switches captions, ranges and, on request, values between absolute and additive. For an element
// at x 100, an absolute 130 becomes a difference of 30, and switching back gives 130 again.
void ExpressionBlock::setLogicMode(bool additiveMode, bool convertValues)
{
    // Besides saving work, this keeps a repeated call from subtracting or adding the element's
    // value twice.
    if (additiveMode == m_shownMode)
        return;
    m_shownMode = additiveMode;
    if (valueLabel1)
        valueLabel1->setUseDelta(additiveMode);
    if (valueLabel2)
        valueLabel2->setUseDelta(additiveMode);
    const QSharedPointer<SkinElement> e = element();
    // Going to differences subtracts the element's value; going back adds it.
    const double sign = additiveMode ? -1 : 1;
    // Only position, size and angle have values to convert; for other properties just the caption
    // changes.
    switch (property) {
    case LogicPropertyPosition: {
        // Empty, meaning the default, is offered only for absolute values.
        for (DefaultValueSpinBox *spinBox : { spinBox1, spinBox2 }) {
            if (spinBox)
                spinBox->setAllowEmptyMode(!additiveMode);
        }
        if (!convertValues || !e)
            break;
        auto convert = [sign](DefaultValueSpinBox *spinBox, double offset) {
            // A CSS field has no spin box, so its text stays as typed.
            if (!spinBox)
                return;
            const double value = spinBox->isEmptyValue() ? 0 : spinBox->value();
            // After construction, valueChanged carries the result into the expression by way of
            // newValueEdited. The axes change one after the other, so X may already be stored as
            // converted while Y is not.
            spinBox->setValue(value + sign * offset);
        };
        convert(spinBox1, e->dx());
        convert(spinBox2, e->dy());
        break;
    }
    case LogicPropertySize: {
        for (DefaultValueSpinBox *spinBox : { spinBox1, spinBox2 }) {
            if (spinBox)
                spinBox->setAllowEmptyMode(!additiveMode);
        }
        const auto *resizable = dynamic_cast<const SkinElementResizable *>(e.data());
        if (!resizable)
            break;
        // An empty field converts as 0, as position does.
        const double width = spinBox1 && !spinBox1->isEmptyValue() ? spinBox1->value() : 0;
        const double height = spinBox2 && !spinBox2->isEmptyValue() ? spinBox2->value() : 0;
        // The values had to be read before this loop. For an element 200 wide, a difference of -30
        // becomes 170; after the minimum rises to -1 the field would be clamped and read as empty,
        // giving 200.
        for (DefaultValueSpinBox *spinBox : { spinBox1, spinBox2 }) {
            // Absolute sizes are never negative: -1 is the empty value again.
            if (spinBox)
                spinBox->setMinimum(additiveMode ? -spinBox->maximum() : -1);
        }
        if (!convertValues)
            break;
        if (spinBox1) {
            // The element's width is taken in the unit the field uses, so the two numbers can be
            // added or subtracted.
            const double w = resizable->wUnit != ElementUnitPixels ? resizable->wInPercent() : resizable->w();
            spinBox1->setValue(width + sign * w);
        }
        if (spinBox2) {
            const double h = resizable->hUnit != ElementUnitPixels ? resizable->hInPercent() : resizable->h();
            spinBox2->setValue(height + sign * h);
        }
        break;
    }
    case LogicPropertyAngle:
        // With an element angle of 30, an absolute 45 becomes 15. The spin box clamps results to
        // its range of -360 to 360.
        if (convertValues && e && numberSpinBox)
            numberSpinBox->setValue(numberSpinBox->value() + sign * e->angle);
        break;
    default: break;
    }
}

// Removes the expression from its list and then this widget. Unless force is set, the last
// expression of a list stays and the user gets a warning instead.
void ExpressionBlock::deleteClicked(bool force)
{
    QList<QSharedPointer<SkinElementLogicExpression>> *list = nullptr;
    if (property == ActionFilterProperty)
        list = expression->ownerList;
    else if (expression->ownerBlock)
        list = &expression->ownerBlock->expressions;
    if (list && list->size() == 1 && !force) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                            property == ActionFilterProperty
                                ? tr("You cannot delete the last expression in an action filter!")
                                : tr("You cannot delete the last expression in a logic block!"),
                            QMessageBox::Ok, this);
        ZvModalSeam::exec(&warning);
        return;
    }
    // This block's own shared pointer keeps the expression alive after the list lets go of it, so
    // directly connected receivers of signalDeleted can still use it.
    if (list)
        list->removeAll(expression);
    // Deletion waits for the event loop. The pointer in the signal stays valid for directly
    // connected slots, and the remove button is not destroyed while its own click is being
    // handled.
    deleteLater();
    emit signalDeleted(this);
}

// Gives the preferred size of the first value editor, or an invalid QSize where there is none or,
// as for border colors and radii, none is reported.
QSize ExpressionBlock::getEdit1Dimensions() const
{
    switch (property) {
    case LogicPropertyPosition:
    case LogicPropertySize:
        // Matches the minimum width set in cssLineEdit; the height is left at 0.
        if (lineEdit1)
            return QSize(120, 0);
        return spinBox1 ? spinBox1->sizeHint() : QSize();
    case LogicPropertyScaling: return spinBox1 ? spinBox1->sizeHint() : QSize();
    case LogicPropertyAngle:
    case LogicPropertyAlpha:
    case LogicPropertyClonerRepeat:
    case LogicPropertyTabIndex: return numberSpinBox->sizeHint();
    case LogicPropertyVisible: return trueFalseBox->sizeHint();
    case LogicPropertyBackgroundColor:
    case LogicPropertyTextColor: return colorButton->sizeHint();
    case LogicPropertyText: return textEdit->sizeHint();
    case LogicPropertyExternalUrl:
    case LogicPropertyPdfFile:
    case LogicPropertyCssClasses: return lineEdit1->sizeHint();
    case LogicPropertyVariable:
        if (lineEdit1)
            return lineEdit1->sizeHint();
        if (numberSpinBox)
            return numberSpinBox->sizeHint();
        if (trueFalseBox)
            return trueFalseBox->sizeHint();
        return QSize();
    default: return QSize();
    }
}

QSize ExpressionBlock::getEdit2Dimensions() const
{
    // Only position, size and scaling have a second editor.
    switch (property) {
    case LogicPropertyPosition:
    case LogicPropertySize:
        if (lineEdit2)
            return QSize(120, 0);
        return spinBox2 ? spinBox2->sizeHint() : QSize();
    case LogicPropertyScaling: return spinBox2 ? spinBox2->sizeHint() : QSize();
    default: return QSize();
    }
}

// Hides the move buttons that would lead past either end of the list; the only expression in a
// block shows neither. The result depends on the list's present order, so it has to be called
// again after that changes.
void ExpressionBlock::updateButtons()
{
    if (!expression->ownerBlock || !moveUpButton)
        return;
    const QList<QSharedPointer<SkinElementLogicExpression>> &list = expression->ownerBlock->expressions;
    const int index = int(list.indexOf(expression));
    moveUpButton->setHidden(index == 0);
    // The check for index >= 0 matters when the list is empty: a missing expression gives -1,
    // which would equal size() - 1.
    moveDownButton->setHidden(index >= 0 && index == list.size() - 1);
}

void ExpressionBlock::showOrLabel()
{
    if (!orLabel || !expression->ownerList)
        return;
    // When the expressions before this one are removed it becomes the first alternative, and the
    // label has to disappear.
    orLabel->setVisible(expression->ownerList->indexOf(expression) > 0);
}

// Passes on edits from the condition table, which leave newValue alone and so do not go through
// newValueEdited.
void ExpressionBlock::emitEdited() { emit signalEdited(); }

// The block does not reorder the list itself; it only tells the receiver which block is to move.
void ExpressionBlock::moveUpClicked() { emit signalMoveUp(this); }

void ExpressionBlock::moveDownClicked() { emit signalMoveDown(this); }
