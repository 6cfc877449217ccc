/*
 * Builds a dialog around a copy of a property's logic block, or around a fresh block when there is
 * none. The mode selector and the transition fields write into that block at once, and accept()
 * passes it on by signal. Three sequences run in parallel and have to keep the same order: the
 * block's expressions, exprBlocks and the widgets in expressionLayout, which ends with a stretch.
 * Copy and paste exchange the block as XML through LogicClipboard, and paste appends to what is
 * there. The helpers at the top fill a read-only row with the element's own value or the
 * variable's initial value.
 */
#include "skineditor/editors/logic/logiceditor.h"

#include "app/core/zvmarkdown.h"
#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "config/zvconfigmaps.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/elements/skinelementabstractrectangle.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/logicclipboard.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvinfoicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Rounds instead of truncating, because a value such as 0.001 has no exact binary form and the
// product may fall just under the whole number. 0.25 gives 250.
int milliseconds(double seconds) { return qRound(seconds * 1000); }

QString fixedText(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString percentText(float factor)
{
    // The product is rounded to float before it is printed. 1.1f is slightly more than 1.1, but
    // times 100 it rounds to exactly 110 and shows as 110%; a product in double would print the
    // stray digits.
    const float percent = factor * 100.0f;
    return QStringLiteral("%1%").arg(QString::number(double(percent), 'g', QLocale::FloatingPointShortest));
}

// The read-only widgets of the default value row, lined up with the last expression block's edits
// (no width without an expression block: nothing to line up with).
struct DefaultValueRow
{
    QHBoxLayout *row;
    // Refers to the editor's own defaultValueWidgets, so whatever add() appends here stays listed
    // there after this helper is gone.
    QList<QWidget *> &widgets;
    int width1;
    int width2;

    QWidget *add(QWidget *widget)
    {
        // The row belongs to no widget yet. The added widgets get their parent when the
        // constructor puts the row into the group's layout.
        row->addWidget(widget);
        widgets.append(widget);
        return widget;
    }
    // A negative width leaves the widget at its natural size. buildDefaultValueRow() passes -1
    // when there is no expression block to measure.
    static void fixWidth(QWidget *widget, int width)
    {
        if (width >= 0)
            widget->setFixedWidth(width);
    }
    // Skin texts are shown as written, never as markup.
    QWidget *label(const QString &text, int width = -2)
    {
        auto *shown = new QLabel(text);
        // -2 is the default for captions such as "X:", which keep their natural width. Values pass
        // width1 or width2, and if that is -1, fixWidth() drops it.
        shown->setTextFormat(Qt::PlainText);
        if (width != -2)
            fixWidth(shown, width);
        return add(shown);
    }
    QWidget *readOnlyLine(const QString &text)
    {
        auto *edit = new QLineEdit(text);
        edit->setReadOnly(true);
        fixWidth(edit, width1);
        return add(edit);
    }
    void colorButton(const QColor &color)
    {
        auto *button = new ZvColorButton();
        button->setColor(color, false);
        button->setEditable(false);
        add(button);
    }
};

// Place, size, turn, visibility, opacity, tab order and classes: what every element has.
void showGeometryDefault(DefaultValueRow &r, SkinElementLogicProperty property, const SkinElement *e)
{
    // For a variable's block e is null, and dynamic_cast of a null pointer gives null as well. The
    // checks in the cases thus cover both a missing element and one of the wrong type, and in
    // either case nothing is added to the row.
    const auto *resizable = dynamic_cast<const SkinElementResizable *>(e);
    switch (property) {
    case LogicPropertyPosition:
        if (!e)
            break;
        r.label(LogicEditor::tr("X:"));
        // A CSS position is shown as written and wins over the number. Otherwise pixels get no
        // decimals and other units two, so 33.3 reads 33 in pixels and 33.30 in another unit.
        r.label(e->useXPosCSS() ? e->xPosCSS() : fixedText(e->dx(), e->xUnit() != ElementUnitPixels ? 2 : 0), r.width1);
        r.label(LogicEditor::tr("Y:"));
        r.label(e->useYPosCSS() ? e->yPosCSS() : fixedText(e->dy(), e->yUnit() != ElementUnitPixels ? 2 : 0), r.width2);
        break;
    case LogicPropertySize:
        if (!resizable)
            break;
        r.label(LogicEditor::tr("Width:"));
        // The same order of choice as for the position, but the source changes too: a size in
        // another unit comes from the stored width field, a pixel size from w().
        r.label(resizable->useWidthCSS                  ? resizable->widthCSS
                : resizable->wUnit != ElementUnitPixels ? fixedText(resizable->width, 2)
                                                        : fixedText(resizable->w(), 0),
                r.width1);
        r.label(LogicEditor::tr("Height:"));
        r.label(resizable->useHeightCSS                 ? resizable->heightCSS
                : resizable->hUnit != ElementUnitPixels ? fixedText(resizable->height, 2)
                                                        : fixedText(resizable->h(), 0),
                r.width2);
        break;
    case LogicPropertyScaling:
        if (!e)
            break;
        r.label(LogicEditor::tr("X:"));
        r.label(percentText(e->scaleX), r.width1);
        r.label(LogicEditor::tr("Y:"));
        r.label(percentText(e->scaleY), r.width2);
        break;
    case LogicPropertyAngle:
        if (!e)
            break;
        r.label(LogicEditor::tr("Angle:"));
        r.label(fixedText(e->angle, 1), r.width1);
        break;
    case LogicPropertyVisible:
        if (!e)
            break;
        r.label(LogicEditor::tr("Visible:"));
        r.label(e->visible ? QStringLiteral("true") : QStringLiteral("false"), r.width1);
        break;
    case LogicPropertyAlpha:
        if (!e)
            break;
        r.label(LogicEditor::tr("Alpha:"));
        r.label(fixedText(e->alpha, 3), r.width1);
        break;
    case LogicPropertyTabIndex:
        if (!e)
            break;
        r.label(LogicEditor::tr("Tab Index:"));
        r.label(QString::number(e->tabIndex), r.width1);
        break;
    case LogicPropertyCssClasses:
        if (!e)
            break;
        r.label(LogicEditor::tr("CSS Classes:"));
        r.readOnlyLine(e->cssClasses);
        break;
    default: break;
    }
}

// Colours, borders and text.
void showAppearanceDefault(DefaultValueRow &r, SkinElementLogicProperty property, const SkinElement *e)
{
    // Which cast has to succeed depends on the property: the border colour needs only the abstract
    // rectangle, background colour and border radius need SkinElementRectangle, the image border
    // radius needs a resizable element, and the text properties need a text element.
    const auto *resizable = dynamic_cast<const SkinElementResizable *>(e);
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(e);
    const auto *rectangle = dynamic_cast<const SkinElementRectangle *>(e);
    const auto *text = dynamic_cast<const SkinElementText *>(e);
    switch (property) {
    case LogicPropertyBackgroundColor:
        if (!rectangle)
            break;
        r.label(LogicEditor::tr("Background Color:"));
        r.colorButton(rectangle->backgroundColor);
        break;
    case LogicPropertyBorderColor: {
        if (!box)
            break;
        r.label(LogicEditor::tr("Border Color:"));
        auto *split = new SplitValuesWidget(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit);
        split->setSingleValue(box->borderColor);
        split->setSplitValueList(box->borderColorSplitValues);
        split->setSplitValueMode(box->splitBorderColor);
        split->setEditable(false);
        r.add(split);
        break;
    }
    case LogicPropertyBorderRadius:
    case LogicPropertyImageBorderRadius: {
        const bool border = property == LogicPropertyBorderRadius;
        // Both radii share this branch. The pointer tested here has to be the one that the
        // conditional expressions below dereference for the same value of border.
        if (border ? !rectangle : !resizable)
            break;
        r.label(border ? LogicEditor::tr("Border Radius:") : LogicEditor::tr("Image Border Radius:"));
        auto *split = new SplitValuesWidget(SplitValuesWidget::IntegerValue, SplitValuesWidget::CornerSplit);
        split->setSingleValue(border ? rectangle->borderRadius : resizable->imageBorderRadius);
        split->setSplitValueList(border ? rectangle->borderRadiusSplitValues : resizable->imageBorderRadiusSplitValues);
        split->setSplitValueMode(border ? rectangle->splitBorderRadius : resizable->splitImageBorderRadius);
        split->setEditable(false);
        split->setRange(0, 999);
        r.add(split);
        break;
    }
    case LogicPropertyText: {
        if (!text)
            break;
        r.label(LogicEditor::tr("Text:"));
        const QString marker = QStringLiteral("<!-- /");
        const QString end = QStringLiteral("-->");
        // Text counts as formatted only if it starts with the marker and the end mark is found as
        // well; with no end mark it is shown raw below. Everything up to and including the first
        // end mark is cut off: if it sits at index 8, mid(11) starts right after its three
        // characters.
        const int close = text->text.indexOf(end);
        if (text->text.startsWith(marker) && close >= 0) {
            // Formatted text shows as the output publishes it: cmark's HTML.
            const QString html = markdownToHtml(text->text.mid(close + end.size()));
            auto *shown = new QLabel();
            shown->setTextFormat(Qt::RichText);
            shown->setText(html);
            shown->setToolTip(html);
            shown->setFixedHeight(50);
            r.add(shown);
        } else {
            // A plain text edit shows tags as characters, so unformatted text that contains HTML
            // appears exactly as stored.
            auto *shown = new QPlainTextEdit(text->text);
            shown->setReadOnly(true);
            shown->setFixedHeight(50);
            r.add(shown);
        }
        break;
    }
    case LogicPropertyTextColor:
        if (!text)
            break;
        r.label(LogicEditor::tr("Text Color:"));
        r.colorButton(text->textColor);
        break;
    default: break;
    }
}

// The fields of one element kind, and a variable's value.
void showKindDefault(DefaultValueRow &r, SkinElementLogicProperty property, const SkinElement *e,
                     const SkinVariable *variable)
{
    switch (property) {
    case LogicPropertyClonerRepeat:
        if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(e)) {
            r.label(LogicEditor::tr("Cloner Repeat:"));
            // Here percent is the unit with two decimals and all others get none: 3 repeats read
            // 3, 50 percent reads 50.00.
            r.label(fixedText(cloner->clonerRepeat, cloner->clonerRepeatUnit == ElementUnitPercent ? 2 : 0), r.width1);
        }
        break;
    case LogicPropertyExternalUrl:
        if (const auto *external = dynamic_cast<const SkinElementExternal *>(e)) {
            r.label(LogicEditor::tr("External URL:"));
            r.readOnlyLine(external->url);
        }
        break;
    case LogicPropertyVariable:
        if (variable) {
            r.label(LogicEditor::tr("Variable - %1:").arg(variable->name));
            r.readOnlyLine(variable->initValue);
        }
        break;
    case LogicPropertyPdfFile:
        if (const auto *pdf = dynamic_cast<const SkinElementPdf *>(e)) {
            r.label(LogicEditor::tr("PDF File:"));
            r.readOnlyLine(pdf->pdfFile);
        }
        break;
    default: break;
    }
}

} // namespace

// The steps depend on each other. logicBlock has to be set before an expression is created for it,
// the expression widgets have to exist before the default row takes its widths from them, and the
// transition fields have to exist before slotTransitionChanged() reads them. The model is held
// weakly, so addClicked() and slotPasteLogicBlock() first take a strong reference and do nothing
// when the model is gone.
LogicEditor::LogicEditor(QSharedPointer<SkinModel2> model, QSharedPointer<SkinElement> logicElement,
                         SkinVariable *logicVariable, SkinElementLogicProperty logicProperty, bool isNewBlock,
                         ZvSkinEditorWindowBase *parent)
    : QDialog(parent)
    , skinModel(model)
    , skinEditor(parent)
    , element(logicElement)
    , variable(logicVariable)
    , property(logicProperty)
    , newBlock(isNewBlock)
{
    edited = false;
    setWindowTitle(tr("Logic Block Settings"));
    setMinimumWidth(720);
    mainLayout = new QVBoxLayout(this);

    auto *group = new QGroupBox(tr("Logic Block"));
    auto *groupLayout = new QVBoxLayout(group);
    auto *firstRow = new QHBoxLayout();
    infoIcon = new ZvInfoIcon(tr("See the documentation on logic blocks."), QStringLiteral("skin-logic"), QString());
    connect(infoIcon, &ZvInfoIcon::clicked, this, [this]() {
        if (auto *app = qobject_cast<ZvApplication *>(QCoreApplication::instance()))
            app->openHelp(infoIcon->helpPage);
    });
    firstRow->addWidget(infoIcon);
    firstRow->addStretch();
    addButton = new QPushButton();
    addButton->setIcon(QIcon(zvHiDPIPixmap(this, QStringLiteral(":/images/actions/add.png"), QSize(20, 20), false)));
    addButton->setToolTip(tr("Add Expression"));
    addButton->setMaximumWidth(25);
    addButton->setFlat(true);
    // Push buttons in a QDialog are auto-default unless told otherwise, so without these two calls
    // Enter in a field could add an expression.
    addButton->setDefault(false);
    addButton->setAutoDefault(false);
    connect(addButton, &QPushButton::clicked, this, &LogicEditor::addClicked);
    firstRow->addWidget(addButton);

    auto *scrollArea = new QScrollArea();
    scrollArea->setWidgetResizable(true);
    auto *content = new QWidget();
    expressionLayout = new QVBoxLayout(content);
    expressionLayout->setSpacing(0);

    SkinElementLogicBlockSPtr found;
    // The element takes precedence; the variable is consulted only when there is no element. A
    // null result from either one leads to a new block.
    if (element)
        found = element->getLogicBlockForProperty(property);
    else if (variable)
        found = variable->logicBlock;
    const bool existing = !found.isNull();
    if (existing) {
        logicBlock = SkinElementLogicBlockSPtr(new SkinElementLogicBlock(*found));
        // Widgets are created in the order of the list, so an expression has the same index in the
        // block, in exprBlocks and in the layout. The buttons are refreshed once, when all of them
        // exist.
        for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(logicBlock->expressions)) {
            ExpressionBlock *block = addExpressionBlock(expression);
            expressionLayout->addWidget(block);
        }
        updateExpressionButtons();
    } else {
        logicBlock = element ? SkinElementLogicBlockSPtr(new SkinElementLogicBlock(element, property))
                             : SkinElementLogicBlockSPtr(new SkinElementLogicBlock(variable));
        // A new block starts with one expression. The layout is still empty here and the list has
        // one entry after the append, so the widget goes in at index 0.
        addClicked();
    }
    // Added after the blocks, the stretch pushes them to the top. Later inserts count on it being
    // the last item of the layout.
    expressionLayout->addStretch(10);
    scrollArea->setWidget(content);
    scrollArea->setMinimumHeight(260);

    auto *defaultRow = new QHBoxLayout();
    defaultValueLabel = new QLabel(tr("Default Value:"));
    // When the property has no additive mode, modeSelector stays null. slotToggleLogicMode() takes
    // that as absolute, and the paste code checks for it.
    if (logicBlock->supportsAdditiveMode()) {
        defaultRow->addWidget(new QLabel(tr("Mode:")));
        modeSelector = new QComboBox();
        modeSelector->addItem(QIcon(QStringLiteral(":/images/logic_mode_selective.png")), tr("Absolute"));
        modeSelector->addItem(QIcon(QStringLiteral(":/images/logic_mode_additive.png")), tr("Additive"));
        modeSelector->setCurrentIndex(logicBlock->additiveMode ? 1 : 0);
        connect(modeSelector, &QComboBox::currentIndexChanged, this, &LogicEditor::slotToggleLogicMode);
        defaultRow->addWidget(modeSelector);
        // The index was set before the signal was connected, so the slot has not run yet. Calling
        // it by hand brings the label and the expression blocks in line with the stored mode; it
        // needs defaultValueLabel, which is why the label is created above.
        slotToggleLogicMode();
    }
    defaultRow->addStretch(10);
    defaultRow->addWidget(defaultValueLabel);
    defaultRow->addSpacing(10);
    buildDefaultValueRow(defaultRow, groupLayout->contentsMargins().right());

    auto *line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    groupLayout->addLayout(firstRow);
    groupLayout->addWidget(scrollArea);
    groupLayout->addWidget(line);
    groupLayout->addLayout(defaultRow);
    mainLayout->addWidget(group, 2);

    buildTransitionGroup(existing);
    // The fields were filled before their signals were connected, so nothing has been copied yet.
    // This call writes them into the block, which gives a new one a disabled transition of 1000 ms
    // with no delay, and it greys out the fields that depend on the check box.
    slotTransitionChanged();
    if (!element)
        transitionGroup->hide();

    buildButtonBox(existing);

    // For these properties the transition settings cannot be edited. slotPasteLogicBlock() reads
    // the same enabled state, so for them a paste neither asks about transition settings nor takes
    // them over.
    switch (property) {
    case LogicPropertyVisible:
    case LogicPropertyText:
    case LogicPropertyClonerRepeat:
    case LogicPropertyExternalUrl:
    case LogicPropertyPdfFile:
    case LogicPropertyTabIndex:
    case LogicPropertyCssClasses: transitionGroup->setEnabled(false); break;
    default: break;
    }
}

LogicEditor::~LogicEditor() = default;

// The transition settings of an element's block, those of the block being edited or the defaults.
void LogicEditor::buildTransitionGroup(bool existing)
{
    transitionGroup = new QGroupBox(tr("Transition"));
    auto *transitionLayout = new QHBoxLayout(transitionGroup);
    transitionEnabled = new QCheckBox(tr("Enabled"));
    transitionLayout->addWidget(transitionEnabled);
    transitionLayout->addSpacing(15);
    // The block stores whole milliseconds and the fields show seconds. Three decimals make the
    // smallest difference 0.001, which is exactly one millisecond, so no finer input is lost in
    // the conversion.
    auto makeSeconds = [this]() {
        auto *spinBox = new QDoubleSpinBox();
        spinBox->setRange(0, 10);
        spinBox->setSuffix(tr("sec"));
        spinBox->setDecimals(3);
        return spinBox;
    };
    transitionLayout->addWidget(new QLabel(tr("Duration:")));
    transitionDuration = makeSeconds();
    transitionLayout->addWidget(transitionDuration);
    transitionLayout->addSpacing(5);
    transitionLayout->addWidget(new QLabel(tr("Easing Function:")));
    transitionEasing = new QComboBox();
    // Each entry carries the enum value as its data. Reading and selecting go through that data,
    // not through the position in the list.
    for (int function = 0; function <= 5; ++function)
        transitionEasing->addItem(timingFunctionName.value(SkinElementTimingFunction(function)), function);
    transitionLayout->addWidget(transitionEasing);
    transitionLayout->addSpacing(5);
    transitionLayout->addWidget(new QLabel(tr("Delay:")));
    transitionDelay = makeSeconds();
    transitionLayout->addWidget(transitionDelay);
    transitionLayout->addStretch();
    if (existing) {
        transitionEnabled->setChecked(logicBlock->transitionEnabled);
        transitionDuration->setValue(logicBlock->transitionTime / 1000.0);
        transitionEasing->setCurrentIndex(transitionEasing->findData(int(logicBlock->transitionTimingFunction)));
        transitionDelay->setValue(logicBlock->transitionDelay / 1000.0);
    } else {
        transitionEnabled->setChecked(false);
        transitionDuration->setValue(1);
        transitionEasing->setCurrentIndex(transitionEasing->findData(0));
        transitionDelay->setValue(0);
    }
    // Connected only after the fields have their values. Otherwise the first setter would run
    // slotTransitionChanged(), which copies all four fields, and overwrite stored settings that
    // had not been shown yet.
    connect(transitionEnabled, &QCheckBox::stateChanged, this, &LogicEditor::slotTransitionChanged);
    connect(transitionDuration, &QDoubleSpinBox::valueChanged, this, &LogicEditor::slotTransitionChanged);
    connect(transitionEasing, &QComboBox::currentIndexChanged, this, &LogicEditor::slotTransitionChanged);
    connect(transitionDelay, &QDoubleSpinBox::valueChanged, this, &LogicEditor::slotTransitionChanged);
    mainLayout->addWidget(transitionGroup);
}

void LogicEditor::buildButtonBox(bool existing)
{
    buttonBox = new QDialogButtonBox();
    // The reset role emits neither accepted nor rejected, so these buttons do not close the dialog
    // by themselves; buttonClicked() handles them. They also give up auto-default, so Enter does
    // not trigger them.
    auto addResetButton = [this](const QString &text) {
        QPushButton *button = buttonBox->addButton(text, QDialogButtonBox::ResetRole);
        button->setDefault(false);
        button->setAutoDefault(false);
        return button;
    };
    deleteButton = addResetButton(tr("Delete"));
    copyButton = addResetButton(tr("Copy"));
    pasteButton = addResetButton(tr("Paste"));
    buttonBox->addButton(QDialogButtonBox::Cancel);
    buttonBox->addButton(QDialogButtonBox::Ok);
    // Deleting makes sense only for a block that was found and that the caller did not announce as
    // new.
    deleteButton->setEnabled(existing && !newBlock);
    // Evaluated once, while the dialog is built. The clipboard can change afterwards, so
    // slotPasteLogicBlock() reads and checks it again.
    pasteButton->setEnabled(LogicClipboard::offers(QStringLiteral("logicblock")));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &LogicEditor::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &LogicEditor::reject);
    // This signal comes for OK and Cancel too. buttonClicked() compares pointers and ignores those
    // two, which have their own connections.
    connect(buttonBox, &QDialogButtonBox::clicked, this, &LogicEditor::buttonClicked);
    mainLayout->addWidget(buttonBox);
}

void LogicEditor::buildDefaultValueRow(QHBoxLayout *row, int rightMargin)
{
    // The widths are taken from the expression block added last. With no block, -1 switches the
    // alignment off.
    DefaultValueRow values{ row, defaultValueWidgets, lastExprBlock ? lastExprBlock->getEdit1Dimensions().width() : -1,
                            lastExprBlock ? lastExprBlock->getEdit2Dimensions().width() : -1 };
    // The three functions handle disjoint sets of properties, so at most one of them adds widgets.
    // A new property needs a case in just one of them; without one the row shows no value.
    showGeometryDefault(values, property, element.data());
    showAppearanceDefault(values, property, element.data());
    showKindDefault(values, property, element.data(), variable);
    row->addSpacing(rightMargin);
}

// Creates and connects the widget and records it at the end of exprBlocks. Placing it in
// expressionLayout and adding the expression to logicBlock remain the caller's job, because the
// constructor, addClicked() and the paste code each find the position in their own way.
ExpressionBlock *LogicEditor::addExpressionBlock(QSharedPointer<SkinElementLogicExpression> expression)
{
    auto *block = new ExpressionBlock(skinModel.toStrongRef(), skinEditor, expression, property, this);
    connect(block, &ExpressionBlock::signalEdited, this, &LogicEditor::slotEdited);
    connect(block, &ExpressionBlock::signalDeleted, this, &LogicEditor::slotDeleted);
    connect(block, &ExpressionBlock::signalMoveUp, this, &LogicEditor::slotMoveUp);
    connect(block, &ExpressionBlock::signalMoveDown, this, &LogicEditor::slotMoveDown);
    lastExprBlock = block;
    exprBlocks.append(block);
    return block;
}

void LogicEditor::updateExpressionButtons()
{
    // All blocks are refreshed, not just the changed one, since adding, moving or removing a block
    // also changes which of its neighbours is first or last.
    for (ExpressionBlock *block : qAsConst(exprBlocks))
        block->updateButtons();
}

void LogicEditor::addClicked()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(logicBlock.data(), property));
    logicBlock->expressions.append(expression);
    ExpressionBlock *block = addExpressionBlock(expression);
    // The index counts expressions, so it lies just before the stretch: with two blocks present,
    // the appended third makes the size 3 and the widget goes in at index 2, where the stretch
    // was.
    expressionLayout->insertWidget(int(logicBlock->expressions.size()) - 1, block);
    updateExpressionButtons();
}

// Expressions are checked before anything is emitted. The first one without conditions brings up
// the warning and the dialog stays open with all edits kept.
void LogicEditor::accept()
{
    for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(logicBlock->expressions)) {
        if (expression->conditions.isEmpty()) {
            QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                                tr("This logic block contains expressions without conditions.\nPlease make sure "
                                   "that all expressions have at least one condition!"),
                                QMessageBox::Ok, this);
            ZvModalSeam::exec(&warning);
            return;
        }
    }
    if (edited) {
        // The flag given by the caller picks the signal, not whether the constructor found a
        // block. Either way the receiver gets the dialog's own block object, not a further copy.
        if (newBlock)
            emit signalCreateLogicBlock(logicBlock);
        else
            emit signalModifyLogicBlock(logicBlock);
    }
    QDialog::accept();
}

void LogicEditor::buttonClicked(QAbstractButton *button)
{
    if (button == deleteButton) {
        // The signal carries the dialog's own block, which is a different object from the one in
        // the skin, so a receiver cannot find the skin's block by comparing pointers. Closing
        // through reject() keeps accept() from also sending a create or modify signal.
        emit signalRemoveLogicBlock(logicBlock);
        reject();
    } else if (button == copyButton) {
        slotCopyLogicBlock();
    } else if (button == pasteButton) {
        slotPasteLogicBlock();
    }
}

void LogicEditor::slotEdited() { edited = true; }

// Takes the widget out of the layout and out of exprBlocks. removeWidget() does not destroy it,
// and the block's expression list is not changed here.
void LogicEditor::slotDeleted(ExpressionBlock *exprBlock)
{
    expressionLayout->removeWidget(exprBlock);
    exprBlocks.removeAll(exprBlock);
    // The pointer must not keep naming a removed block; it moves to the last remaining one, or to
    // null when none is left.
    if (lastExprBlock == exprBlock)
        lastExprBlock = exprBlocks.isEmpty() ? nullptr : exprBlocks.last();
    edited = true;
    updateExpressionButtons();
}

// Moves a block by one place, with step -1 for up and 1 for down, in the layout, the expression
// list and exprBlocks together.
void LogicEditor::moveBlock(ExpressionBlock *exprBlock, int step)
{
    const int layoutIndex = expressionLayout->indexOf(exprBlock);
    const int listIndex = int(logicBlock->expressions.indexOf(exprBlock->expression));
    const int blockIndex = int(exprBlocks.indexOf(exprBlock));
    const int count = int(exprBlocks.size());
    // All indexes are checked before the first change, so a refused move leaves the three
    // sequences as they were. With three blocks, moving the last one down gives 2 + 1 = 3, which
    // is not below the count, and nothing happens; this also keeps blocks from passing the
    // stretch.
    if (layoutIndex < 0 || listIndex < 0 || blockIndex < 0 || blockIndex + step < 0 || blockIndex + step >= count)
        return;
    expressionLayout->removeWidget(exprBlock);
    // The index is right in both directions although the widget was just removed: moving block 0
    // down shifts its neighbour to 0, and inserting at 1 lands behind it.
    expressionLayout->insertWidget(layoutIndex + step, exprBlock);
    logicBlock->expressions.move(listIndex, listIndex + step);
    exprBlocks.move(blockIndex, blockIndex + step);
    updateExpressionButtons();
    edited = true;
}

void LogicEditor::slotMoveUp(ExpressionBlock *exprBlock) { moveBlock(exprBlock, -1); }

void LogicEditor::slotMoveDown(ExpressionBlock *exprBlock) { moveBlock(exprBlock, 1); }

// Copies all four fields whichever one changed, so it serves every transition signal as well as
// the constructor. Duration, easing and delay are stored even while the transition is off, so
// switching it on again brings them back.
void LogicEditor::slotTransitionChanged()
{
    logicBlock->transitionEnabled = transitionEnabled->isChecked();
    logicBlock->transitionTime = milliseconds(transitionDuration->value());
    logicBlock->transitionTimingFunction = SkinElementTimingFunction(transitionEasing->currentData().toInt());
    logicBlock->transitionDelay = milliseconds(transitionDelay->value());
    edited = true;
    const bool enabled = transitionEnabled->isChecked();
    transitionDuration->setEnabled(enabled);
    transitionEasing->setEnabled(enabled);
    transitionDelay->setEnabled(enabled);
}

void LogicEditor::slotCopyLogicBlock()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("logicblock"));
    document.appendChild(root);
    {
        // The scope ends the config node's life before the document is turned into text. What is
        // saved is the dialog's block, including changes not yet confirmed with OK.
        KlvConfigSkinElementLogic node(root);
        logicBlock->saveCfg(&node);
    }
    LogicClipboard::write(document);
}

// Appends the clipboard's expressions to the block instead of replacing those present. Text that
// LogicClipboard::read() does not accept changes nothing in the block.
void LogicEditor::slotPasteLogicBlock()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    const QDomDocument document = LogicClipboard::read(QStringLiteral("logicblock"));
    if (document.isNull()) {
        updateExpressionButtons();
        return;
    }
    KlvConfigSkinElementLogic node(document.documentElement());

    // The question appears only if the settings can be edited and at least one of the four
    // differs. Any outcome other than the Copy button keeps the current settings.
    if (transitionGroup->isEnabled()) {
        const bool differs = logicBlock->transitionEnabled != node.transitionEnabled() ||
                             logicBlock->transitionTime != node.transitionTime() ||
                             logicBlock->transitionTimingFunction != node.transitionTimingFunction() ||
                             logicBlock->transitionDelay != node.transitionDelay();
        if (differs) {
            QMessageBox question(QMessageBox::Question, tr("Transition Settings"),
                                 tr("The transition settings of the current logic block are different from those "
                                    "in the clipboard.\nDo you want to keep the current transition settings, or "
                                    "copy the settings from the clipboard?"),
                                 QMessageBox::NoButton, this);
            question.addButton(tr("Keep"), QMessageBox::YesRole);
            QPushButton *copy = question.addButton(tr("Copy"), QMessageBox::NoRole);
            ZvModalSeam::exec(&question);
            if (question.clickedButton() == copy) {
                // The values go into the fields, not into the block. Each field that changes runs
                // slotTransitionChanged(), which updates the block and the enabled states along
                // with it.
                transitionEnabled->setChecked(node.transitionEnabled());
                transitionDuration->setValue(node.transitionTime() / 1000.0);
                transitionEasing->setCurrentIndex(transitionEasing->findData(int(node.transitionTimingFunction())));
                transitionDelay->setValue(node.transitionDelay() / 1000.0);
            }
        }
    }

    // Where the dialog offers the mode, it takes the pasted one first, converting what it holds.
    const bool pastedAdditive = node.additiveMode();
    // This has to come before the pasted expressions are added. Changing the index runs
    // slotToggleLogicMode() over all blocks in exprBlocks, and the pasted ones already hold values
    // written for the pasted mode, so they must not be in the list yet.
    if (modeSelector && modeSelector->currentIndex() != (pastedAdditive ? 1 : 0))
        modeSelector->setCurrentIndex(pastedAdditive ? 1 : 0);

    // Drops a last expression that has no conditions, such as the one a new block starts with;
    // left in place, it would make accept() refuse the block. An empty paste leaves it alone, and
    // earlier expressions are not looked at.
    if (!node.expressions.isEmpty() && !exprBlocks.isEmpty() && exprBlocks.last()->expression->conditions.isEmpty())
        exprBlocks.last()->deleteClicked(true);

    // Conditions can be pasted between different properties, but a value fits only its own. When
    // an angle block is pasted into an opacity block, the conditions arrive and each new
    // expression keeps the value it was constructed with.
    const bool sameProperty = node.logicProperty() == property;
    for (KlvConfigSkinElementLogicExpression *expressionNode : qAsConst(node.expressions)) {
        // The expression is built for this dialog's block and property, not for those named in the
        // clipboard.
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(logicBlock.data(), property));
        for (KlvConfigSkinElementLogicCondition *conditionNode : qAsConst(expressionNode->conditions)) {
            QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
            condition->loadCfg(conditionNode);
            expression->conditions.append(condition);
        }
        if (sameProperty)
            expression->newValue = expressionNode->newValue();
        logicBlock->expressions.append(expression);
        ExpressionBlock *block = addExpressionBlock(expression);
        // The last layout item is the stretch, so count() - 1 places the widget right before it:
        // two blocks and the stretch make 3 items, and the new block goes in at index 2. Several
        // pasted expressions thus keep their order.
        expressionLayout->insertWidget(expressionLayout->count() - 1, block);
    }

    logicBlock->additiveMode = pastedAdditive;
    if (modeSelector) {
        // With signals blocked, setting the index cannot run slotToggleLogicMode() over the blocks
        // just pasted.
        const QSignalBlocker quiet(modeSelector);
        modeSelector->setCurrentIndex(pastedAdditive ? 1 : 0);
    }
    edited = true;
    updateExpressionButtons();
}

void LogicEditor::slotToggleLogicMode()
{
    // Index 1 is the additive entry, matching the order in which the constructor fills the
    // selector. The label changes with the mode, since in additive mode the value shown beside it
    // is a start value.
    const bool additive = modeSelector && modeSelector->currentIndex() == 1;
    defaultValueLabel->setText(additive ? tr("Start Value") : tr("Default Value"));
    logicBlock->additiveMode = additive;
    for (ExpressionBlock *block : qAsConst(exprBlocks))
        block->setLogicMode(additive, true);
}
