/*
 * Builds the widgets of the canvas, margin, variable, external file, notes and position groups and
 * puts them into the layouts that contentLayouts must already hold for each group.
 * createSkinProperties takes the document from the panel's weak model pointer, fills its fields
 * from it, hands it on to createMarginProperties and connects the tables' signals to the panel's
 * slots. createPositionProperties needs no document and sets up its fields without loading values.
 * captionBox ties the groups together: it notes each logic button and warning icon it makes under
 * a property code, so both can be found again later.
 */
#include "config/zvelementvocabulary.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/tables/externalfilestable.h"
#include "skineditor/variables/custompropertiestable.h"
#include "skineditor/variables/resetlabel.h"
#include "skineditor/variables/variablestable.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvtextedit.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include "imagehelpers/zvimagehelpers.h"

// Each item carries its unit code as item data, so a selection can be read or set by code. The
// visible text is translated and the index depends on the order here, so neither is a stable key.
void SkinProperties::addUnitItems(QComboBox *combo, bool withAuto)
{
    combo->addItem(QIcon(), tr("Pixels"), int(ElementUnitPixels));
    combo->addItem(QIcon(), tr("Percent"), int(ElementUnitPercent));
    combo->addItem(QIcon(), tr("CSS"), int(ElementUnitRawCss));
    if (withAuto)
        combo->addItem(QIcon(), tr("auto"), int(ElementUnitAuto));
}

// The button itself doesn't know its property. All of these buttons share slotLogic, and
// captionBox records in logicButtons which property belongs to which button.
QPushButton *SkinProperties::getLogicBlockButton()
{
    auto *button = new QPushButton(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/images/logic.png")))), QString());
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setDefault(false);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a line edit
    // would then press one of them.
    button->setAutoDefault(false);
    button->setMaximumWidth(32);
    connect(button, &QPushButton::pressed, this, &SkinProperties::slotLogic);
    return button;
}

// Lays out caption, stretch, logic button and warning icon in one row, so the button and icon end
// up at the right edge of the cell. The returned layout has no parent: the caller must add it to a
// layout, which then owns it and gives the widgets their parent. Pass button only if the caller
// needs the logic button itself, for example to hide it with its row.
QLayout *SkinProperties::captionBox(QLabel *caption, SkinElementLogicProperty property, QPushButton **button)
{
    auto *box = new QHBoxLayout();
    box->setSpacing(0);
    box->addWidget(caption);
    box->addStretch();
    QPushButton *logic = getLogicBlockButton();
    box->addWidget(logic);
    auto *icon = new ZvWarningIcon(QString(), QString());
    box->addWidget(icon);
    box->addSpacing(5);
    // The two maps run in opposite directions: from button to property for a press, from property
    // to icon for showing a warning. Use each property for one caption only, because a second
    // insert would replace the first icon in the map.
    logicButtons.insert(logic, property);
    logicWarningIcons.insert(property, icon);
    if (button)
        *button = logic;
    return box;
}

// "Margins": a cross of top, left and right, bottom.
void SkinProperties::createMarginProperties(const SkinModel2 &document)
{
    // The cast is not checked at run time, so the entry for this group must really be a grid
    // layout.
    auto *margins = static_cast<QGridLayout *>(contentLayouts[GroupMargins]);
    const auto marginSpin = []() {
        auto *spin = new QSpinBox();
        spin->setRange(0, 9999);
        spin->setSingleStep(10);
        return spin;
    };
    marginTopSpin = marginSpin();
    marginLeftSpin = marginSpin();
    marginRightSpin = marginSpin();
    marginBottomSpin = marginSpin();
    const auto rightAligned = [](const QString &text) {
        auto *box = new QHBoxLayout();
        box->addStretch();
        box->addWidget(new QLabel(text));
        return box;
    };
    // Left keeps its label and spin box together in column 0, which frees column 1 for the top and
    // bottom spin boxes. The label for the right margin shares column 1, and its spin box goes to
    // column 2. This gives the cross: top at row 0, left and right at row 1, bottom at row 2.
    margins->addLayout(rightAligned(tr("Top:")), 0, 0);
    margins->addWidget(marginTopSpin, 0, 1, Qt::AlignLeft);
    auto *leftBox = new QHBoxLayout();
    leftBox->addWidget(new QLabel(tr("Left:")));
    leftBox->addWidget(marginLeftSpin);
    leftBox->addStretch();
    margins->addLayout(leftBox, 1, 0);
    margins->addLayout(rightAligned(tr("Right:")), 1, 1);
    margins->addWidget(marginRightSpin, 1, 2, Qt::AlignLeft);
    margins->addLayout(rightAligned(tr("Bottom:")), 2, 0);
    margins->addWidget(marginBottomSpin, 2, 1, Qt::AlignLeft);
    // The spin boxes clamp to their range of 0 to 9999, so a stored margin of -5 would be
    // displayed as 0.
    marginLeftSpin->setValue(document.marginLeft);
    marginRightSpin->setValue(document.marginRight);
    marginTopSpin->setValue(document.marginTop);
    marginBottomSpin->setValue(document.marginBottom);
}

// The strong reference keeps the document alive while the widgets are built. If the document is
// already gone, the method returns before creating anything, and the member pointers set below
// keep their earlier values.
void SkinProperties::createSkinProperties(QAbstractScrollArea *scrollArea)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;

    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupSkinSettings]);
    auto *canvasBox = new QGroupBox(tr("Canvas"));
    auto *canvasGrid = new QGridLayout(canvasBox);
    canvasGrid->setHorizontalSpacing(15);
    const auto sizeSpin = [](int maximum, int step, int value) {
        auto *spin = new QSpinBox();
        // The range has to come before the value. A new QSpinBox ends at 99, so a width of 800 set
        // first would be cut to 99 and stay there after the range is widened.
        spin->setRange(0, maximum);
        spin->setSingleStep(step);
        spin->setWrapping(false);
        spin->setValue(value);
        return spin;
    };
    // Values above the maximum are clamped for display: a canvas 2400 wide would be shown as 2000.
    canvasWidthSpin = sizeSpin(2000, 10, document->windowWidth());
    canvasHeightSpin = sizeSpin(2000, 10, document->windowHeight());
    gridSpin = sizeSpin(99, 1, document->grid);
    canvasGrid->addWidget(new QLabel(tr("Width:")), 0, 0);
    canvasGrid->addWidget(canvasWidthSpin, 0, 1);
    canvasGrid->addWidget(new QLabel(tr("Height:")), 0, 2);
    canvasGrid->addWidget(canvasHeightSpin, 0, 3);
    canvasGrid->addWidget(new QLabel(tr("Grid:")), 1, 0);
    canvasGrid->addWidget(gridSpin, 1, 1);
    auto *canvasRow = new QHBoxLayout();
    canvasRow->addWidget(canvasBox);
    canvasRow->addStretch();
    grid->addLayout(canvasRow, 0, 0, 1, 3);

    grid->addItem(new QSpacerItem(7, 7), 1, 0);

    grid->addWidget(new QLabel(tr("Language:")), 2, 0);
    languageSelector = new ZvLanguageSelector(this, true);
    languageSelector->setCurLanguage(QString());
    auto *languageRow = new QHBoxLayout();
    languageRow->addWidget(languageSelector);
    languageRow->addStretch();
    grid->addLayout(languageRow, 2, 1, 1, 2);

    stylesheetLabel = new QLabel(tr("Embedded Stylesheet:"));
    grid->addWidget(stylesheetLabel, 3, 0);
    stylesheetEdit = new QLineEdit(document->embeddedStylesheet);
    stylesheetButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/edit.png")), QString());
    stylesheetButton->setDefault(false);
    stylesheetButton->setAutoDefault(false);
    auto *stylesheetRow = new QHBoxLayout();
    stylesheetRow->addWidget(stylesheetEdit);
    stylesheetRow->addWidget(stylesheetButton);
    grid->addLayout(stylesheetRow, 3, 1, 1, 4);
    // The label is read at the click, not now, so the editor gets whatever caption the label has
    // at that moment.
    connect(stylesheetButton, &QPushButton::clicked, this,
            [this]() { editValue(stylesheetEdit, stylesheetLabel->text()); });

    createMarginProperties(*document);

    auto *variables = static_cast<QVBoxLayout *>(contentLayouts[GroupVariables]);
    variablesTable = new VariablesTable(document, editorWindow, scrollArea);
    variables->addWidget(variablesTable);
    // The table reports what the user asks for through signals, and the slots of this panel take
    // it from there. A new kind of request in the table therefore needs its own connection here.
    connect(variablesTable, &VariablesTable::signalCreateVariable, this, &SkinProperties::slotCreateVariable);
    connect(variablesTable, &VariablesTable::signalModifyVariable, this, &SkinProperties::slotModifyVariable);
    connect(variablesTable, &VariablesTable::signalDeleteVariable, this, &SkinProperties::slotDeleteVariable);
    connect(variablesTable, &VariablesTable::signalDeleteAllVariables, this, &SkinProperties::slotDeleteAllVariables);
    connect(variablesTable, &VariablesTable::signalRearrangeVariable, this, &SkinProperties::slotRearrangeVariable);
    connect(variablesTable, &VariablesTable::signalFindVariable, this, &SkinProperties::slotFindVariable);
    connect(variablesTable, &VariablesTable::signalCutCopy, this, &SkinProperties::slotCutCopy);
    connect(variablesTable, &VariablesTable::signalPaste, this, &SkinProperties::slotPaste);
    connect(variablesTable, &VariablesTable::signalCreateVariableLogicBlock, this,
            &SkinProperties::slotCreateVariableLogicBlock);
    connect(variablesTable, &VariablesTable::signalModifyVariableLogicBlock, this,
            &SkinProperties::slotModifyVariableLogicBlock);
    connect(variablesTable, &VariablesTable::signalRemoveVariableLogicBlock, this,
            &SkinProperties::slotRemoveVariableLogicBlock);
    connect(variablesTable, &VariablesTable::signalBeginUndoMacro, this, &SkinProperties::slotBeginUndoMacro);
    connect(variablesTable, &VariablesTable::signalEndUndoMacro, this, &SkinProperties::slotEndUndoMacro);
    // This one runs the other way, from the document to the panel, so a selection made elsewhere
    // can reach the table.
    connect(document.data(), &SkinModel2::variableSelected, this, &SkinProperties::slotSelectVariable);
    // The project is reached through the editor window, so this section exists only when there is
    // one. Without a window none of its widgets are created, and code that uses them must allow
    // for that.
    if (editorWindow) {
        variables->addSpacing(10);
        auto *labelRow = new QHBoxLayout();
        projectPropertiesLabel = new QLabel(tr("Project Properties:"));
        projectPropertiesInfo = new ZvInfoIcon(tr("This table contains variables which were defined as properties in "
                                                  "your project, but are not part of this skin yet."));
        labelRow->addWidget(projectPropertiesLabel);
        labelRow->addWidget(projectPropertiesInfo);
        labelRow->addStretch();
        variables->addLayout(labelRow);
        // toStrongRef gives a null pointer if the project no longer exists, and the table is built
        // all the same.
        customPropertiesTable = new CustomPropertiesTable(document, editorWindow->project.toStrongRef(), this);
        connect(customPropertiesTable, &CustomPropertiesTable::signalChangeVisibility, this,
                &SkinProperties::slotShowHideCustomProperties);
        auto *tableRow = new QHBoxLayout();
        tableRow->addSpacing(1);
        tableRow->addWidget(customPropertiesTable);
        variables->addLayout(tableRow);
        auto *buttonRow = new QHBoxLayout();
        addCustomPropertiesButton = new QPushButton(tr("Add Variables to Skin"));
        addCustomPropertiesButton->setDefault(false);
        addCustomPropertiesButton->setAutoDefault(false);
        buttonRow->addWidget(addCustomPropertiesButton);
        buttonRow->addStretch();
        variables->addLayout(buttonRow);
        connect(addCustomPropertiesButton, &QPushButton::clicked, this, &SkinProperties::slotAddCustPropVariables);
        // The section starts hidden, and slotShowHideCustomProperties, connected above, is the
        // hook for changing that. The casts are needed because the braced list must have a single
        // element type.
        for (QWidget *w :
             { static_cast<QWidget *>(projectPropertiesLabel), projectPropertiesInfo,
               static_cast<QWidget *>(customPropertiesTable), static_cast<QWidget *>(addCustomPropertiesButton) })
            w->hide();
    }

    auto *files = static_cast<QVBoxLayout *>(contentLayouts[GroupExternalFiles]);
    // The table gets the address of the document's own list, not a shared pointer to the document.
    // The document must therefore outlive every use the table makes of that list.
    externalFilesTable = new ExternalFilesTable(&document->externalFiles, this);
    files->addWidget(externalFilesTable);
    // qOverload selects the signal by its exact parameter types, so a change to the signal's
    // signature has to be repeated here. The list pointer travels with the signal and tells the
    // slot which list is meant.
    connect(externalFilesTable,
            qOverload<SkinExternalFile *, QList<SkinExternalFile *> *>(&ExternalFilesTable::signalAddExternalFile),
            this, &SkinProperties::slotAddExternalFile);
    connect(externalFilesTable,
            qOverload<SkinExternalFile *, QList<SkinExternalFile *> *>(&ExternalFilesTable::signalRemoveExternalFile),
            this, &SkinProperties::slotRemoveExternalFile);
    connect(
        externalFilesTable,
        qOverload<int, SkinExternalFile *, QList<SkinExternalFile *> *>(&ExternalFilesTable::signalModifyExternalFile),
        this, &SkinProperties::slotModifyExternalFile);
    connect(externalFilesTable,
            qOverload<int, int, QList<SkinExternalFile *> *>(&ExternalFilesTable::signalRearrangeExternalFile), this,
            &SkinProperties::slotRearrangeExternalFile);
    files->addSpacing(10);

    skinNotesEdit = new ZvTextEdit();
    // No cast is needed here, since addWidget belongs to the common layout base class.
    contentLayouts[GroupSkinNotes]->addWidget(skinNotesEdit);
}

// Rows 1 and 2 hold the position, 4 the anchor, 6 and 7 the size and 8 the reset buttons, with
// spacers in rows 3 and 5. Column 0 carries the main captions, column 1 the X, Y, width and height
// captions and column 2 the fields.
void SkinProperties::createPositionProperties()
{
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupPosition]);

    grid->addWidget(new QLabel(tr("ID:")), 0, 0);
    idEdit = new QLineEdit();
    idWarningIcon =
        new ZvWarningIcon(tr("This ID is not unique!"), tr("(Click the warning icon to generate a unique ID.)"));
    // Hidden until an ID is found to be taken. A click on the icon leads to generateUniqueId
    // through the connection below.
    idWarningIcon->hide();
    auto *idRow = new QHBoxLayout();
    idRow->addWidget(idEdit);
    idRow->addWidget(idWarningIcon);
    grid->addLayout(idRow, 0, 1, 1, 4);
    connect(idWarningIcon, &ZvWarningIcon::fixMe, this, &SkinProperties::generateUniqueId);
    // Column 2 takes the spare width, so the caption columns stay as narrow as their contents.
    grid->setColumnStretch(2, 2);

    // Creates a number field, a CSS text field and a unit combo side by side and stores them
    // through the three references. Both fields are always made; which one applies to the chosen
    // unit is not decided here. The row is returned without a final stretch so that the caller can
    // still append to it, as the width row does with the lock button.
    const auto unitBox = [this](ZvDoubleSpinBox *&spin, QLineEdit *&css, QComboBox *&unit) {
        auto *box = new QHBoxLayout();
        box->setSpacing(3);
        spin = new ZvDoubleSpinBox();
        spin->setDecimals(0);
        css = new QLineEdit();
        unit = new QComboBox();
        addUnitItems(unit, false);
        box->addWidget(spin);
        box->addWidget(css, 2);
        box->addWidget(unit);
        return box;
    };
    const auto pictureBox = [](QLabel *&caption, const QString &text, ZvClickLabel *&picture, const QString &tip,
                               const QString &path) {
        auto *box = new QHBoxLayout();
        caption = new QLabel(text);
        picture = new ZvClickLabel();
        picture->setToolTip(tip);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setPixmap(zvHiDPIPixmap(picture, path, QSize(16, 16), false));
        box->addWidget(caption);
        box->addStretch();
        box->addWidget(picture);
        return box;
    };

    positionLabel = new ResetLabel(tr("Position:"));
    positionLabel->setToolTip(tr("Double-click to set position to 0/0."));
    // One logic property covers X and Y together, so only the first of the two rows gets a logic
    // button and warning icon.
    grid->addLayout(captionBox(positionLabel, LogicPropertyPosition, &positionLogicButton), 1, 0);
    grid->addLayout(pictureBox(xLabel, tr("X:"), xAnchorPicture, tr("Double-click to set X position to 0."),
                               QStringLiteral(":/images/posX_fromLeft.png")),
                    1, 1);
    QHBoxLayout *xBox = unitBox(xSpin, xCssEdit, xUnitCombo);
    xBox->addStretch();
    grid->addLayout(xBox, 1, 2);
    xSpin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addLayout(pictureBox(yLabel, tr("Y:"), yAnchorPicture, tr("Double-click to set Y position to 0."),
                               QStringLiteral(":/images/posY_fromTop.png")),
                    2, 1);
    QHBoxLayout *yBox = unitBox(ySpin, yCssEdit, yUnitCombo);
    yBox->addStretch();
    grid->addLayout(yBox, 2, 2);
    // Negative positions are allowed, so an element can start left of or above the origin.
    for (ZvDoubleSpinBox *spin : { xSpin, ySpin })
        spin->setRange(-10000, 10000);
    // Only the number field is reset; the CSS field and the unit stay as they are.
    connect(xAnchorPicture, &ZvClickLabel::mouseDoubleClick, this, [this]() { xSpin->setValue(0); });
    connect(yAnchorPicture, &ZvClickLabel::mouseDoubleClick, this, [this]() { ySpin->setValue(0); });

    grid->addItem(new QSpacerItem(5, 5), 3, 0);
    anchorLabel = new QLabel(tr("Anchor:"));
    grid->addWidget(anchorLabel, 4, 1);
    anchorWidget = new ZvAnchorWidget();
    grid->addWidget(anchorWidget, 4, 2);
    // Unlike the spacer in row 3, this one is kept in a member so that it can be reached later.
    // The grid owns it once it is added, so it must not be deleted through the member while it is
    // still in the layout.
    sizeSpacer = new QSpacerItem(8, 8, QSizePolicy::Maximum, QSizePolicy::Maximum);
    grid->addItem(sizeSpacer, 5, 0);

    sizeLabel = new QLabel(tr("Size:"));
    // As with the position, a single logic property stands for width and height together.
    grid->addLayout(captionBox(sizeLabel, LogicPropertySize, &sizeLogicButton), 6, 0);
    widthLabel = new QLabel(tr("Width:"));
    grid->addWidget(widthLabel, 6, 1);
    QHBoxLayout *widthBox = unitBox(widthSpin, widthCssEdit, widthUnitCombo);
    lockButton = new QPushButton(QIcon(QStringLiteral(":/images/link_disabled.png")), QString());
    lockButton->setFlat(true);
    lockButton->setToolTip(tr("Lock Aspect Ratio"));
    lockButton->setCursor(Qt::PointingHandCursor);
    lockButton->setDefault(false);
    lockButton->setAutoDefault(false);
    // The lock button has to be added before the stretch, otherwise it would be pushed away from
    // the unit combo to the far edge.
    widthBox->addWidget(lockButton);
    widthBox->addStretch();
    grid->addLayout(widthBox, 6, 2);
    heightLabel = new QLabel(tr("Height:"));
    grid->addWidget(heightLabel, 7, 1);
    QHBoxLayout *heightBox = unitBox(heightSpin, heightCssEdit, heightUnitCombo);
    heightBox->addStretch();
    grid->addLayout(heightBox, 7, 2);
    // The lower bound of 1 keeps a width or height of zero from being entered, and it also lifts
    // the initial 0 of a new spin box to 1.
    for (ZvDoubleSpinBox *spin : { widthSpin, heightSpin })
        spin->setRange(1, 10000);

    auto *resetRow = new QHBoxLayout();
    resetSizeButton = new QPushButton(tr("Reset Size"));
    resetSizeHalfButton = new QPushButton(tr("Reset Size / 2"));
    resetSizeHalfButton->setToolTip(tr("This will give you the best quality images for HiDPI displays."));
    for (QPushButton *button : { resetSizeButton, resetSizeHalfButton }) {
        button->setDefault(false);
        button->setAutoDefault(false);
        resetRow->addWidget(button);
    }
    resetRow->addStretch();
    grid->addLayout(resetRow, 8, 2, 1, 2);
}
