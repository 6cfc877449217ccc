#include "skineditor/editors/actions/actioneditor.h"

#include "app/core/zvoutputprojectdata.h"
#include "config/zvactionvocabulary.h"
#include "config/zvpolygonmode.h"
#include "config/zvvariablevocabulary.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/editors/actions/actionfiltereditor.h"
#include "skineditor/editors/actions/edittable.h"
#include "skineditor/editors/actions/expertmodelineedit.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "skinscript/actions/actioncodehelpers.h"
#include "widgets/zvcategoriescombobox.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvwarningicon.h"

#include "app/core/zvproject.h"
#include "commonwidgets/zvmodalseam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Categories whose type comes from the type list.
const int kTypeListCategories[] = { 1, 9, 14, 16, 22, 25, 28, 31, 35, 46, 54, 60 };

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString general(double value) { return QString::number(value, 'g', 6); }

bool isSelfAlias(const QString &text)
{
    return text == QLatin1String("$self") || text == QLatin1String("$(self)") || text == QLatin1String("_self");
}

bool isParentAlias(const QString &text)
{
    return text == QLatin1String("$parent") || text == QLatin1String("$(parent)") || text == QLatin1String("_parent");
}

// Whether two value parts mean the same: numbers as numbers, colours as colours,
// anything else as text.
bool samePart(const QString &stored, const QString &written)
{
    if (stored == written)
        return true;
    bool okStored = false;
    bool okWritten = false;
    const double a = stored.toDouble(&okStored);
    const double b = written.toDouble(&okWritten);
    if (okStored && okWritten)
        return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
    if (stored.startsWith(QLatin1Char('#')) && written.startsWith(QLatin1Char('#'))) {
        const QColor ca = QColor::fromString(stored);
        const QColor cb = QColor::fromString(written);
        return ca.isValid() && ca == cb;
    }
    return false;
}

bool sameValue(const QString &stored, const QString &written)
{
    const QStringList a = stored.split(QLatin1Char('/'));
    const QStringList b = written.split(QLatin1Char('/'));
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!samePart(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

void selectByData(QComboBox *box, const QVariant &data) { box->setCurrentIndex(box->findData(data)); }

} // namespace

ActionEditor::ActionEditor(int index, EditTable *table, ZvSkinEditorWindowBase *window)
    : QDialog(table)
    , editTable(table)
    , skinDialog(window)
    , actionIndex(index)
{
    setWindowTitle(tr("Action Settings"));
    buildForm();
    cbSourceVariable->addItems(editTable->variableNames);

    cbActionChanged();
    if (storedAction())
        action2ui(actionIndex);
    cbSourceChanged();
    setupLocalActionFilter();
    setFilterIcon();
}

ActionEditor::~ActionEditor()
{
    if (const QSharedPointer<SkinModel2> model = editTable ? editTable->skinModel.toStrongRef() : nullptr)
        model->setTargetHighlightElement(QSharedPointer<SkinElement>());
}

QSharedPointer<SkinElementAction> ActionEditor::storedAction() const
{
    if (!editTable || !editTable->element)
        return nullptr;
    const auto &actions = editTable->element->actions;
    if (actionIndex >= 0 && actionIndex < actions.size())
        return actions.at(actionIndex);
    return nullptr;
}

SkinVariable *ActionEditor::variableNamed(const QString &name) const
{
    const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
    if (!model || name.isEmpty())
        return nullptr;
    return model->findVariable(name);
}

int ActionEditor::currentCategory() const
{
    return cbAction->currentIndex() < 0 ? -1 : cbAction->currentData().toInt();
}

int ActionEditor::currentType() const
{
    const QVariant data = cbType->currentData();
    return data.isValid() ? data.toInt() : -1;
}

bool ActionEditor::categoryHasTypeList(int category)
{
    for (int c : kTypeListCategories) {
        if (c == category)
            return true;
    }
    return false;
}

int ActionEditor::categoryOfType(int type)
{
    switch (type) {
    case 0:
    case 7:
    case 44:
    case 45:
    case 59:
    case 62: return type;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: return 1;
    case 9:
    case 10:
    case 11:
    case 12:
    case 95: return 9;
    case 13:
    case 14:
    case 15: return 14;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 77:
    case 83:
    case 84:
    case 87: return 16;
    case 22:
    case 23:
    case 24: return 22;
    case 25:
    case 26:
    case 27:
    case 90:
    case 91: return 25;
    case 28:
    case 29:
    case 30: return 28;
    case 31:
    case 32:
    case 33: return 31;
    case 34:
    case 35:
    case 43:
    case 81:
    case 82: return 35;
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 63:
    case 92: return 46;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58: return 54;
    case 60:
    case 61:
    case 67:
    case 85:
    case 94: return 60;
    default: return 0;
    }
}

void ActionEditor::buildForm()
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    groupBox = new QGroupBox(tr("Action"), this);
    auto *grid = new QGridLayout(groupBox);
    grid->setColumnStretch(1, 2);
    mainLayout->addWidget(groupBox);

    auto line = [grid](int row) {
        auto *layout = new QHBoxLayout();
        layout->setContentsMargins(0, 0, 0, 0);
        grid->addLayout(layout, row, 1);
        return layout;
    };
    auto editButton = [this]() {
        auto *button = new QToolButton(this);
        button->setIcon(QIcon(QStringLiteral(":/images/actions/edit.png")));
        return button;
    };

    // Source and action.
    cbSource = new ZvCategoriesComboBox(this);
    grid->addWidget(new QLabel(tr("Source:"), this), 0, 0);
    grid->addWidget(cbSource, 0, 1);
    const QString more = tr("More Mouse Actions");
    const QString activation = tr("Activation");
    const QString fullscreen = tr("Fullscreen");
    const QString tiles = tr("Tiles");
    const QList<QPair<int, QString>> sources = {
        { 0, QString() },   { 3, QString() },   { 4, more },      { 5, more },      { 10, more },
        { 6, more },        { 7, more },        { 8, more },      { 9, more },      { 17, activation },
        { 18, activation }, { 21, QString() },  { 1, QString() }, { 2, QString() }, { 11, QString() },
        { 15, fullscreen }, { 16, fullscreen }, { 14, tiles },    { 13, tiles },    { 22, QString() },
        { 19, QString() },
    };
    for (const auto &source : sources) {
        cbSource->addItem(actionSourceName.value(SkinElementActionSource(source.first)), source.first, source.second);
    }

    lblSourceVariable = new QLabel(tr("Variable:"), this);
    cbSourceVariable = new QComboBox(this);
    grid->addWidget(lblSourceVariable, 1, 0);
    grid->addWidget(cbSourceVariable, 1, 1);

    cbAction = new QComboBox(this);
    grid->addWidget(new QLabel(tr("Action:"), this), 2, 0);
    grid->addWidget(cbAction, 2, 1);
    const QList<QPair<int, QString>> categories = {
        { 0, actionTypeName.value(ActionTypeNone) },
        { 1, tr("Object Movement") },
        { 59, actionTypeName.value(ActionTypeChangeViewState) },
        { 60, tr("Player Settings") },
        { 14, tr("Fullscreen") },
        { 25, tr("Auto Rotate") },
        { 9, tr("View") },
        { 7, actionTypeName.value(ActionTypeGotoUrl) },
        { 16, tr("Position / Size") },
        { 22, tr("Angle") },
        { 35, tr("Visibility") },
        { 31, tr("Alpha") },
        { 28, tr("Scale") },
        { 44, actionTypeName.value(ActionTypeTriggerClick) },
        { 45, actionTypeName.value(ActionTypeSetText) },
        { 46, tr("Media") },
        { 54, tr("Volume") },
        { 62, actionTypeName.value(ActionTypeSetVariableValue) },
    };
    for (const auto &category : categories)
        cbAction->addItem(category.second, category.first);

    lblType = new QLabel(this);
    cbType = new QComboBox(this);
    cbType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblKeptType = new QLabel(this);
    grid->addWidget(lblType, 3, 0);
    {
        QHBoxLayout *l = line(3);
        l->addWidget(cbType);
        l->addWidget(lblKeptType);
        l->addStretch();
    }

    lblVariableName = new QLabel(tr("Variable Name:"), this);
    cbVariableName = new QComboBox(this);
    cbVariableName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(lblVariableName, 4, 0);
    grid->addWidget(cbVariableName, 4, 1);

    // Value row 1.
    lblValue1 = new QLabel(this);
    grid->addWidget(lblValue1, 5, 0);
    {
        QHBoxLayout *l = line(5);
        leValue1 = new QLineEdit(this);
        btnValue1Editor = editButton();
        lblValue1a = new QLabel(this);
        sbValue1 = new QSpinBox(this);
        dsbValue1 = new QDoubleSpinBox(this);
        lblValue1b = new QLabel(this);
        sbValue1b = new QSpinBox(this);
        dsbValue1b = new QDoubleSpinBox(this);
        cbValue1 = new QComboBox(this);
        cbValue1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        languageSelector = new ZvLanguageSelector(this);
        l->addWidget(leValue1);
        l->addWidget(btnValue1Editor);
        l->addWidget(lblValue1a);
        l->addWidget(sbValue1);
        l->addWidget(dsbValue1);
        l->addWidget(lblValue1b);
        l->addWidget(sbValue1b);
        l->addWidget(dsbValue1b);
        l->addWidget(cbValue1);
        l->addWidget(languageSelector);
        l->addStretch();
    }

    // Value row 2.
    lblValue2 = new QLabel(this);
    grid->addWidget(lblValue2, 6, 0);
    {
        QHBoxLayout *l = line(6);
        leValue2 = new QLineEdit(this);
        lblValue2a = new QLabel(this);
        dsbValue2 = new QDoubleSpinBox(this);
        sbValue2 = new QSpinBox(this);
        colValue2 = new ZvColorButton();
        lblValue2b = new QLabel(this);
        dsbValue2b = new QDoubleSpinBox(this);
        sbValue2b = new QSpinBox(this);
        colValue2b = new ZvColorButton();
        cbValue2 = new QComboBox(this);
        cbValue2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        l->addWidget(leValue2);
        l->addWidget(lblValue2a);
        l->addWidget(dsbValue2);
        l->addWidget(sbValue2);
        l->addWidget(colValue2);
        l->addWidget(lblValue2b);
        l->addWidget(dsbValue2b);
        l->addWidget(sbValue2b);
        l->addWidget(colValue2b);
        l->addWidget(cbValue2);
        l->addStretch(10);
    }

    lblValue3 = new QLabel(this);
    grid->addWidget(lblValue3, 7, 0);
    {
        QHBoxLayout *l = line(7);
        leValue3 = new QLineEdit(this);
        dsbValue3 = new QDoubleSpinBox(this);
        sbValue3 = new QSpinBox(this);
        cbValue3 = new QComboBox(this);
        cbValue3->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        l->addWidget(leValue3);
        l->addWidget(dsbValue3);
        l->addWidget(sbValue3);
        l->addWidget(cbValue3);
        l->addStretch();
    }

    lblValue4 = new QLabel(this);
    grid->addWidget(lblValue4, 8, 0);
    {
        QHBoxLayout *l = line(8);
        dsbValue4 = new QDoubleSpinBox(this);
        sbValue4 = new QSpinBox(this);
        cbValue4 = new QComboBox(this);
        cbValue4->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        chbValue4 = new QCheckBox(this);
        l->addWidget(dsbValue4);
        l->addWidget(sbValue4);
        l->addWidget(cbValue4);
        l->addWidget(chbValue4);
        l->addStretch();
    }

    lblValue5 = new QLabel(this);
    grid->addWidget(lblValue5, 9, 0);
    {
        QHBoxLayout *l = line(9);
        dsbValue5 = new QDoubleSpinBox(this);
        sbValue5 = new QSpinBox(this);
        cbValue5 = new QComboBox(this);
        cbValue5->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        l->addWidget(dsbValue5);
        l->addWidget(sbValue5);
        l->addWidget(cbValue5);
        l->addStretch();
    }

    lblValue6 = new QLabel(this);
    cbValue6 = new QComboBox(this);
    cbValue6->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(lblValue6, 10, 0);
    grid->addWidget(cbValue6, 10, 1);

    lblExpertValue1 = new QLabel(this);
    leExpertValue1 = new ExpertModeLineEdit(this);
    btnExpertValue1Editor = editButton();
    grid->addWidget(lblExpertValue1, 11, 0);
    {
        QHBoxLayout *l = line(11);
        l->addWidget(leExpertValue1);
        l->addWidget(btnExpertValue1Editor);
    }
    lblExpertValue2 = new QLabel(this);
    leExpertValue2 = new ExpertModeLineEdit(this);
    btnExpertValue2Editor = editButton();
    grid->addWidget(lblExpertValue2, 12, 0);
    {
        QHBoxLayout *l = line(12);
        l->addWidget(leExpertValue2);
        l->addWidget(btnExpertValue2Editor);
    }

    lblTransitionDuration = new QLabel(tr("Transition Duration:"), this);
    dsbTransitionDuration = new QDoubleSpinBox(this);
    lblEasing = new QLabel(tr("Easing Function:"), this);
    cbEasing = new QComboBox(this);
    lblDelay = new QLabel(tr("Delay:"), this);
    dsbDelay = new QDoubleSpinBox(this);
    for (QDoubleSpinBox *box : { dsbTransitionDuration, dsbDelay }) {
        box->setDecimals(3);
        box->setRange(0, 10);
        box->setSuffix(tr("sec"));
        box->setSingleStep(1);
    }
    for (int timing = 0; timing <= 5; ++timing)
        cbEasing->addItem(timingFunctionName.value(SkinElementTimingFunction(timing)), timing);
    grid->addWidget(lblTransitionDuration, 13, 0);
    line(13)->addWidget(dsbTransitionDuration);
    grid->itemAtPosition(13, 1)->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
    grid->addWidget(lblEasing, 14, 0);
    line(14)->addWidget(cbEasing);
    grid->itemAtPosition(14, 1)->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
    grid->addWidget(lblDelay, 15, 0);
    line(15)->addWidget(dsbDelay);
    grid->itemAtPosition(15, 1)->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

    lblTarget = new QLabel(this);
    cbTarget = new QComboBox(this);
    cbTarget->setEditable(true);
    cbTarget->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    targetWarning = new ZvWarningIcon(QString(), QString(), this);
    grid->addWidget(lblTarget, 16, 0);
    {
        QHBoxLayout *l = line(16);
        l->addWidget(cbTarget, 2);
        l->addWidget(targetWarning);
    }

    lblParameter = new QLabel(tr("Parameter:"), this);
    cbParameter = new QComboBox(this);
    cbParameter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(lblParameter, 17, 0);
    line(17)->addWidget(cbParameter);
    grid->itemAtPosition(17, 1)->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

    chbExpertMode = new QCheckBox(tr("Expert mode"), this);
    grid->addWidget(chbExpertMode, 18, 1);
    grid->setRowStretch(19, 1);

    for (QToolButton *button : { btnValue1Editor, btnExpertValue1Editor, btnExpertValue2Editor })
        button->setAutoRaise(false);
    // The expert buttons appear with their line edits.
    btnExpertValue1Editor->hide();
    btnExpertValue2Editor->hide();

    auto *bottom = new QHBoxLayout();
    btnFilter = new QPushButton(this);
    btnFilter->setDefault(false);
    btnFilter->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottom->addWidget(btnFilter);
    bottom->addWidget(buttons);
    mainLayout->addLayout(bottom);

    connect(cbSource, &QComboBox::currentIndexChanged, this, &ActionEditor::cbSourceChanged);
    connect(cbAction, &QComboBox::currentIndexChanged, this, &ActionEditor::cbActionChanged);
    connect(cbType, &QComboBox::currentIndexChanged, this, &ActionEditor::slotTypeChanged);
    connect(cbVariableName, &QComboBox::currentIndexChanged, this, &ActionEditor::slotVariableNameChanged);
    connect(btnValue1Editor, &QToolButton::clicked, this, &ActionEditor::openValue1Editor);
    connect(dsbValue1, &QDoubleSpinBox::valueChanged, this, &ActionEditor::dsbValue1ValueChanged);
    connect(dsbValue1b, &QDoubleSpinBox::valueChanged, this, &ActionEditor::dsbValue1bValueChanged);
    connect(cbValue1, &QComboBox::currentIndexChanged, this, &ActionEditor::cbValue1ItemSelected);
    connect(cbValue2, &QComboBox::currentIndexChanged, this, &ActionEditor::cbValue2ItemSelected);
    connect(chbValue4, &QCheckBox::stateChanged, this, &ActionEditor::chbValue4StateChanged);
    connect(btnExpertValue1Editor, &QToolButton::clicked, this, &ActionEditor::openExpertModeValue1Editor);
    connect(btnExpertValue2Editor, &QToolButton::clicked, this, &ActionEditor::openExpertModeValue2Editor);
    connect(leExpertValue1, &ExpertModeLineEdit::wasSetVisible, btnExpertValue1Editor, &QWidget::show);
    connect(leExpertValue1, &ExpertModeLineEdit::wasSetInvisible, btnExpertValue1Editor, &QWidget::hide);
    connect(leExpertValue2, &ExpertModeLineEdit::wasSetVisible, btnExpertValue2Editor, &QWidget::show);
    connect(leExpertValue2, &ExpertModeLineEdit::wasSetInvisible, btnExpertValue2Editor, &QWidget::hide);
    connect(cbTarget, &QComboBox::currentIndexChanged, this, &ActionEditor::slotTargetChanged);
    connect(cbTarget, &QComboBox::editTextChanged, this, &ActionEditor::slotTargetChanged);
    connect(targetWarning, &ZvWarningIcon::fixMe, this, &ActionEditor::slotFixTarget);
    connect(chbExpertMode, &QCheckBox::stateChanged, this, &ActionEditor::expertModeToggled);
    connect(btnFilter, &QPushButton::clicked, this, &ActionEditor::openFilterEditor);
    connect(buttons, &QDialogButtonBox::accepted, this, &ActionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ActionEditor::reject);
}

void ActionEditor::setFilterIcon()
{
    btnFilter->setIcon(QIcon(localFilter.isEmpty() ? QStringLiteral(":/images/logic.png")
                                                   : QStringLiteral(":/images/logic_active.png")));
}

void ActionEditor::showTransitionFields(bool show)
{
    for (QWidget *widget :
         { static_cast<QWidget *>(lblTransitionDuration), static_cast<QWidget *>(dsbTransitionDuration),
           static_cast<QWidget *>(lblEasing), static_cast<QWidget *>(cbEasing), static_cast<QWidget *>(lblDelay),
           static_cast<QWidget *>(dsbDelay) })
        widget->setVisible(show);
}

void ActionEditor::cbSourceChanged()
{
    const bool variable = cbSource->currentData().toInt() == ActionSourceVariableChanged;
    lblSourceVariable->setVisible(variable);
    cbSourceVariable->setVisible(variable);
}

void ActionEditor::cbActionChanged()
{
    if (!m_loading)
        keptType = -1;
    {
        const QSignalBlocker blocker(chbExpertMode);
        chbExpertMode->setChecked(false);
    }
    expertMode = false;
    setupUIFields();

    for (QDoubleSpinBox *box : { dsbValue1, dsbValue1b, dsbValue2, dsbValue2b, dsbValue3, dsbValue4, dsbValue5 })
        box->setValue(0);
    for (QSpinBox *box : { sbValue1, sbValue1b, sbValue2, sbValue2b, sbValue3, sbValue4, sbValue5 })
        box->setValue(0);
    colValue2->setColor(QColor::fromString(QStringLiteral("#400000ff")), false);
    colValue2b->setColor(QColor::fromString(QStringLiteral("#0000ff")), false);
    for (QLineEdit *edit : { leValue1, leValue2, leValue3, static_cast<QLineEdit *>(leExpertValue1),
                             static_cast<QLineEdit *>(leExpertValue2) })
        edit->clear();
    dsbDelay->setValue(0);
    selectByData(cbEasing, int(TimingFunctionEaseOut));

    switch (currentCategory()) {
    case 1: dsbValue1->setValue(1); break;
    case 16:
    case 22: dsbTransitionDuration->setValue(1); break;
    case 25:
        dsbValue2->setValue(-0.01);
        dsbValue3->setValue(-0.01);
        break;
    case 28:
        dsbValue1->setValue(100);
        dsbValue1b->setValue(100);
        chbValue4->setChecked(true);
        if (!linkScaleValues)
            chbValue4StateChanged(Qt::Checked);
        dsbTransitionDuration->setValue(0.5);
        break;
    case 31:
        dsbTransitionDuration->setValue(0.5);
        dsbValue1->setValue(1);
        break;
    case 46:
        sbValue1->setValue(1);
        dsbValue1->setValue(15);
        dsbTransitionDuration->setValue(0);
        break;
    case 54: dsbValue1->setValue(100); break;
    default: break;
    }
}

void ActionEditor::setupUIFields()
{
    lblType->setText(tr("Type:"));
    for (QWidget *widget : std::initializer_list<QWidget *>{
             lblType, lblKeptType, lblVariableName, cbVariableName, lblValue1, lblValue1a, lblValue1b, lblValue2,
             lblValue2a, lblValue2b, lblValue3, lblValue4, lblValue5, lblValue6, lblExpertValue1, lblExpertValue2 })
        widget->hide();
    lblExpertValue1->clear();
    lblExpertValue2->clear();
    showTransitionFields(false);
    lblTarget->hide();
    lblTarget->clear();
    lblParameter->hide();
    cbParameter->hide();
    cbParameter->clear();

    dsbValue1->hide();
    dsbValue1->setSingleStep(1);
    dsbValue1->setSuffix(QString());
    dsbValue1b->hide();
    dsbValue1b->setSingleStep(1);
    for (QDoubleSpinBox *box : { dsbValue2, dsbValue3 }) {
        box->hide();
        box->setSingleStep(1);
        box->setSpecialValueText(QString());
        box->setSuffix(QString());
    }
    dsbValue2b->hide();
    dsbValue2b->setSingleStep(1);
    colValue2->hide();
    colValue2b->hide();
    dsbValue4->hide();
    dsbValue4->setSingleStep(1);
    dsbValue5->hide();
    dsbValue5->setSingleStep(1);
    for (QSpinBox *box : { sbValue1, sbValue1b, sbValue2, sbValue2b }) {
        box->hide();
        box->setSuffix(QString());
    }
    sbValue2->setEnabled(true);
    sbValue2b->setEnabled(true);
    sbValue3->hide();
    sbValue4->hide();
    sbValue5->hide();
    for (QWidget *widget : std::initializer_list<QWidget *>{ leValue1, btnValue1Editor, leValue2, leValue3,
                                                             leExpertValue1, leExpertValue2, cbType })
        widget->hide();
    cbValue1->hide();
    cbValue1->setEditable(false);
    cbValue2->hide();
    cbValue2->setEditable(false);
    for (QWidget *widget : std::initializer_list<QWidget *>{ cbValue3, cbValue4, cbValue5, cbValue6, languageSelector,
                                                             cbTarget, targetWarning, chbValue4 })
        widget->hide();
    chbExpertMode->show();

    cbSourceChanged();

    const int category = currentCategory();
    const bool isNew = category != lastCategory;
    const bool plain = !expertMode;

    auto typeList = [&](const QList<int> &types, bool runSame) {
        lblType->show();
        cbType->show();
        if (isNew) {
            cbType->clear();
            for (int type : types) {
                if (type < 0)
                    cbType->insertSeparator(cbType->count());
                else
                    cbType->addItem(actionTypeName.value(SkinElementActionType(type)), type);
            }
        } else if (runSame) {
            slotTypeChanged(cbType->currentIndex());
        }
    };
    auto targetFrom = [&](const QStringList &list) {
        lblTarget->setText(tr("Target:"));
        lblTarget->show();
        if (isNew)
            fillTargets(list);
        cbTarget->show();
    };
    auto expertRow1 = [&](const QString &label) {
        lblExpertValue1->setText(label);
        lblExpertValue1->setVisible(expertMode);
        leExpertValue1->setVisible(expertMode);
    };
    auto expertRow2 = [&](const QString &label) {
        lblExpertValue2->setText(label);
        lblExpertValue2->setVisible(expertMode);
        leExpertValue2->setVisible(expertMode);
    };

    enum End { HideBox, ExpertRow1, Nothing } end = HideBox;
    QString expert1Label;
    switch (category) {
    case 1:
        typeList({ 1, 2, 3, 4, 5, 6 }, true);
        lblValue1->setText(tr("Speed:"));
        lblValue1->setVisible(plain);
        dsbValue1->setDecimals(2);
        dsbValue1->setRange(0, 100);
        dsbValue1->setVisible(plain);
        expert1Label = tr("Speed:");
        end = ExpertRow1;
        break;
    case 7:
        lblValue1->setText(tr("URL:"));
        lblValue1->show();
        leValue1->show();
        btnValue1Editor->show();
        lblValue2->setText(tr("Target:"));
        lblValue2->show();
        cbValue2->show();
        cbValue2->setEditable(true);
        cbValue2->clear();
        cbValue2->addItems(
            { QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"), QStringLiteral("_top") });
        cbValue2->setCurrentIndex(-1);
        end = HideBox;
        break;
    case 9:
        typeList({ 9, 10, 11, 12, 95 }, true);
        end = Nothing;
        break;
    case 14:
        typeList({ 14, 15, 13 }, false);
        end = HideBox;
        break;
    case 16: {
        typeList({ 16, 17, 18, 19, 20, 87, -1, 21, 77, -1, 83, 84 }, true);
        const int position = cbType->currentIndex();
        showTransitionFields(position == 1 || position == 2 || position == 4 || position == 11);
        targetFrom(editTable->targetIds);
        end = Nothing;
        break;
    }
    case 22: {
        typeList({ 22, 23, 24 }, false);
        lblValue1->setText(tr("Angle:"));
        lblValue1->setVisible(plain);
        dsbValue1->setDecimals(1);
        dsbValue1->setRange(-10000, 10000);
        dsbValue1->setSuffix(QStringLiteral("\u00b0"));
        dsbValue1->setVisible(plain);
        const int position = cbType->currentIndex();
        showTransitionFields(position == 1 || position == 2);
        targetFrom(editTable->targetIds);
        expert1Label = tr("Angle:");
        end = ExpertRow1;
        break;
    }
    case 25:
        typeList({ 25, 26, 27, 90, 91 }, true);
        lblValue1->setText(tr("Speed:"));
        lblValue1->setVisible(plain);
        dsbValue1->setDecimals(2);
        dsbValue1->setRange(-100, 100);
        dsbValue1->setSuffix(tr("%1/Frame").arg(QStringLiteral("\u00b0")));
        dsbValue1->setVisible(plain);
        cbValue1->setEditable(true);
        lblValue2->setText(tr("Delay:"));
        lblValue2->setVisible(plain);
        lblValue3->setText(tr("Return to Horizon:"));
        lblValue3->setVisible(plain);
        for (QDoubleSpinBox *box : { dsbValue2, dsbValue3 }) {
            box->setDecimals(2);
            box->setRange(-0.01, 100);
            box->setSuffix(QStringLiteral("s"));
            box->setSpecialValueText(tr("default"));
            box->setVisible(plain);
        }
        if (cbType->currentIndex() != 0) {
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblValue1, dsbValue1, lblValue2, dsbValue2, lblValue3, dsbValue3 })
                widget->hide();
        }
        expert1Label = tr("Speed:");
        end = ExpertRow1;
        break;
    case 28: {
        typeList({ 28, 29, 30 }, false);
        lblValue1->setText(tr("Scale:"));
        lblValue1a->setText(tr("X:"));
        lblValue1b->setText(tr("Y:"));
        for (QWidget *widget : std::initializer_list<QWidget *>{ lblValue1, lblValue1a, lblValue1b })
            widget->setVisible(plain);
        for (QDoubleSpinBox *box : { dsbValue1, dsbValue1b }) {
            box->setDecimals(0);
            box->setSuffix(QStringLiteral("%"));
            box->setRange(0, 10000);
            box->setVisible(plain);
        }
        chbValue4->setText(tr("Link X and Y Scale"));
        chbValue4->setVisible(plain);
        {
            const QSignalBlocker blocker(chbValue4);
            chbValue4->setChecked(linkScaleValues);
        }
        const int position = cbType->currentIndex();
        showTransitionFields(position == 1 || position == 2);
        targetFrom(editTable->targetIds);
        expert1Label = tr("Scale X/Y:");
        end = ExpertRow1;
        break;
    }
    case 31: {
        typeList({ 31, 32, 33 }, false);
        lblValue1->setText(tr("Alpha:"));
        lblValue1->setVisible(plain);
        dsbValue1->setDecimals(3);
        dsbValue1->setRange(0, 1);
        dsbValue1->setSingleStep(0.1);
        dsbValue1->setVisible(plain);
        const int position = cbType->currentIndex();
        showTransitionFields(position == 1 || position == 2);
        targetFrom(editTable->targetIds);
        expert1Label = tr("Alpha:");
        end = ExpertRow1;
        break;
    }
    case 35:
        typeList({ 35, 34, 43, 81, 82 }, false);
        targetFrom(editTable->targetIds);
        end = HideBox;
        break;
    case 44:
        targetFrom(editTable->targetIds);
        end = HideBox;
        break;
    case 45:
        lblValue1->setText(tr("Value:"));
        lblValue1->setVisible(plain);
        leValue1->setVisible(plain);
        if (isNew)
            leValue1->clear();
        btnValue1Editor->setVisible(plain);
        targetFrom(editTable->setValueTargetIds);
        lblParameter->setVisible(plain);
        cbParameter->setVisible(plain);
        chbExpertMode->show();
        expertRow1(tr("Value:"));
        expertRow2(tr("Parameter:"));
        slotTargetChanged();
        end = Nothing;
        break;
    case 46:
        if (isNew) {
            typeList({ 46, 48, 47, 49, 63, 51, 50, 52, 53, 92 }, true);
            cbValue1->clear();
            cbValue1->addItem(tr("Activate"), 1);
            cbValue1->addItem(tr("Deactivate"), 0);
            cbValue1->addItem(tr("Toggle"), 2);
        } else {
            typeList({}, true);
        }
        lblTarget->setText(tr("Target:"));
        lblTarget->setVisible(cbType->currentIndex() != 9);
        cbTarget->setVisible(cbType->currentIndex() != 9);
        showTransitionFields(cbType->currentIndex() == 7);
        end = Nothing;
        break;
    case 54:
        typeList({ 54, 55, 56, 57, 58 }, true);
        lblValue1->setText(tr("Level:"));
        lblValue1->setVisible(plain && cbType->currentIndex() <= 1);
        dsbValue1->setDecimals(2);
        dsbValue1->setSuffix(QStringLiteral("%"));
        dsbValue1->setVisible(plain && cbType->currentIndex() <= 1);
        lblTarget->setText(tr("Target:"));
        lblTarget->show();
        cbTarget->show();
        if (cbType->currentIndex() > 1)
            chbExpertMode->hide();
        expert1Label = tr("Level:");
        end = cbType->currentIndex() <= 1 ? ExpertRow1 : HideBox;
        break;
    case 59:
        lblValue1->setText(tr("State:"));
        lblValue1->setVisible(plain);
        sbValue1->setRange(0, 99);
        sbValue1->setVisible(plain);
        lblValue2->setText(tr("Speed:"));
        lblValue2->setVisible(plain);
        dsbValue2->setDecimals(2);
        dsbValue2->setRange(0, 100);
        dsbValue2->setVisible(plain);
        expertRow1(tr("State:"));
        expertRow2(tr("Speed:"));
        end = Nothing;
        break;
    case 60:
        typeList({ 60, 61, 67, 85, 94 }, true);
        showTransitionFields(currentType() == ActionTypeMargin);
        end = Nothing;
        break;
    case 62:
        lblVariableName->show();
        cbVariableName->show();
        if (isNew) {
            const QSignalBlocker blocker(cbVariableName);
            cbVariableName->clear();
            cbVariableName->addItems(editTable->variableNames);
        } else {
            const QSignalBlocker blocker(cbVariableName);
            cbVariableName->setCurrentIndex(lastVariableIndex);
        }
        lastCategory = category; // the variable handler runs for this category
        slotVariableNameChanged(cbVariableName->currentIndex());
        lblValue1->setText(tr("Operation:"));
        lblValue1->setVisible(plain);
        cbValue1->setVisible(plain);
        expertRow1(tr("Operation:"));
        expertRow2(QStringLiteral("Value:"));
        lblTarget->setText(tr("Variable Name:"));
        end = Nothing;
        break;
    default: end = HideBox; break;
    }

    if (keptType >= 0) {
        // A type no category offers: named, with its values as the expert texts.
        lblType->show();
        lblKeptType->setText(actionTypeName.value(SkinElementActionType(keptType), QString::number(keptType)));
        lblKeptType->show();
        lblExpertValue1->setText(tr("Value:"));
        lblExpertValue1->show();
        leExpertValue1->show();
        lblExpertValue2->setText(tr("Value 2:"));
        lblExpertValue2->show();
        leExpertValue2->show();
        end = HideBox;
    } else if (expertMode && category == 9 && currentType() == ActionTypeSetZoom) {
        // Set Zoom has no expert row of its own; a stored text the field cannot hold shows here.
        lblValue1->hide();
        dsbValue1->hide();
        lblExpertValue1->setText(tr("Zoom:"));
        lblExpertValue1->show();
        leExpertValue1->show();
    }

    switch (end) {
    case HideBox: chbExpertMode->hide(); break;
    case ExpertRow1:
        lblExpertValue1->setText(expert1Label);
        lblExpertValue1->setVisible(expertMode);
        leExpertValue1->setVisible(expertMode);
        break;
    case Nothing: break;
    }
    lastCategory = category;
}

void ActionEditor::fillTargets(const QStringList &list)
{
    cbTarget->clear();
    cbTarget->addItems(list);
}

void ActionEditor::slotTypeChanged(int index)
{
    if (!m_loading && sender() == cbType && keptType >= 0 && index >= 0)
        keptType = -1;
    const int category = currentCategory();
    const bool plain = !expertMode;
    auto expertRow1 = [&](const QString &label) {
        lblExpertValue1->setText(label);
        lblExpertValue1->setVisible(expertMode);
        leExpertValue1->setVisible(expertMode);
    };
    auto hideExpertRow2 = [&]() {
        lblExpertValue2->hide();
        lblExpertValue2->clear();
        leExpertValue2->hide();
        leExpertValue2->clear();
    };
    switch (category) {
    case 9:
        dsbValue1->setValue(0);
        dsbValue2->setValue(0);
        dsbValue3->setValue(100);
        lblValue5->hide();
        cbValue5->hide();
        lblValue6->hide();
        cbValue6->hide();
        switch (index) {
        case 0:
            for (QWidget *widget : std::initializer_list<QWidget *>{
                     lblValue1, dsbValue1, cbValue1, lblValue2, dsbValue2, lblValue3, dsbValue3, lblValue4, dsbValue4 })
                widget->hide();
            lblExpertValue1->hide();
            lblExpertValue1->clear();
            leExpertValue1->hide();
            leExpertValue1->clear();
            hideExpertRow2();
            chbExpertMode->hide();
            break;
        case 1:
            lblValue1->setText(tr("Speed:"));
            lblValue1->setVisible(plain);
            dsbValue1->setDecimals(2);
            dsbValue1->setRange(0, 100);
            dsbValue1->setValue(1);
            dsbValue1->setVisible(plain);
            for (QWidget *widget : std::initializer_list<QWidget *>{ cbValue1, lblValue2, dsbValue2, lblValue3,
                                                                     dsbValue3, lblValue4, dsbValue4 })
                widget->hide();
            expertRow1(tr("Speed:"));
            hideExpertRow2();
            chbExpertMode->show();
            break;
        case 2:
        case 3:
            lblValue1->setText(tr("Column:"));
            lblValue2->setText(tr("Row:"));
            lblValue3->setText(tr("Zoom:"));
            for (QDoubleSpinBox *box : { dsbValue1, dsbValue2, dsbValue3 })
                box->setDecimals(0);
            dsbValue1->setRange(0, 99);
            dsbValue2->setRange(0, 99);
            dsbValue3->setRange(0, 9999);
            dsbValue3->setSuffix(QStringLiteral("%"));
            dsbValue1->setValue(0);
            dsbValue2->setValue(0);
            dsbValue3->setValue(100);
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblValue1, dsbValue1, lblValue2, dsbValue2, lblValue3, dsbValue3 })
                widget->setVisible(plain);
            cbValue1->hide();
            expertRow1(tr("Column/Row/Zoom:"));
            if (index == 2) {
                lblValue4->hide();
                dsbValue4->hide();
                hideExpertRow2();
            } else {
                lblValue4->setText(tr("Speed:"));
                lblValue4->setVisible(plain);
                dsbValue4->setDecimals(2);
                dsbValue4->setRange(0, 100);
                dsbValue4->setValue(1);
                dsbValue4->setVisible(plain);
                lblExpertValue2->setText(tr("Speed:"));
                lblExpertValue2->setVisible(expertMode);
                leExpertValue2->setVisible(expertMode);
            }
            chbExpertMode->show();
            break;
        case 4:
            lblValue1->setText(tr("Zoom:"));
            lblValue1->show();
            dsbValue1->show();
            dsbValue1->setDecimals(2);
            dsbValue1->setRange(1, 99);
            for (QWidget *widget : std::initializer_list<QWidget *>{
                     cbValue1, lblValue2, dsbValue2, lblValue3, dsbValue3, lblValue4, dsbValue4, lblExpertValue1,
                     leExpertValue1, lblExpertValue2, leExpertValue2, chbExpertMode })
                widget->hide();
            break;
        default: break;
        }
        break;
    case 14:
        lblValue1->hide();
        cbValue1->hide();
        lblValue1->setText(tr("Mode:"));
        break;
    case 16: {
        const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
        QSharedPointer<SkinElement> target;
        if (model && model->root) {
            target = model->root->findElement(cbTarget->currentText(), false);
            if (target && !dynamic_cast<SkinElementResizable *>(target.data()))
                target.reset();
        }
        for (QWidget *widget :
             std::initializer_list<QWidget *>{ lblValue1, lblValue1a, lblValue1b, sbValue1, sbValue1b })
            widget->show();
        chbExpertMode->setVisible(index != 7);
        showTransitionFields(index == 1 || index == 2 || index == 4 || index == 11);
        auto hideRow2 = [&]() {
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblValue2, lblValue2a, sbValue2, lblValue2b, sbValue2b })
                widget->hide();
        };
        switch (index) {
        case 0:
        case 1:
        case 2:
        case 8:
            lblValue1->setText(tr("Offset:"));
            lblValue1a->setText(tr("X:"));
            lblValue1b->setText(tr("Y:"));
            for (QSpinBox *box : { sbValue1, sbValue1b }) {
                box->setRange(-999999, 999999);
                box->setSuffix(tr("px"));
            }
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblValue1, lblValue1a, lblValue1b, sbValue1, sbValue1b })
                widget->setVisible(plain);
            hideRow2();
            expertRow1(tr("Offset X/Y:"));
            chbValue4->hide();
            break;
        case 10:
        case 11: {
            lblValue1->setText(tr("Size:"));
            lblValue1a->setText(tr("Width:"));
            lblValue1b->setText(tr("Height:"));
            sbValue1->setRange(0, 9999);
            sbValue1b->setRange(0, 9999);
            const auto *sized = static_cast<const SkinElementResizable *>(target.data());
            sbValue1->setSuffix(sized && sized->wUnit != ElementUnitPixels ? QStringLiteral("%") : tr("px"));
            sbValue1b->setSuffix(sized && sized->hUnit != ElementUnitPixels ? QStringLiteral("%") : tr("px"));
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblValue1, lblValue1a, lblValue1b, sbValue1, sbValue1b })
                widget->setVisible(plain);
            hideRow2();
            expertRow1(tr("Size X/Y:"));
            chbValue4->hide();
            break;
        }
        case 3:
        case 4:
            lblValue1->setText(tr("Offset:"));
            lblValue1a->setText(tr("X:"));
            lblValue1b->setText(tr("Y:"));
            lblValue2->setText(tr("Limit:"));
            lblValue2a->setText(tr("X:"));
            lblValue2b->setText(tr("Y:"));
            for (QSpinBox *box : { sbValue1, sbValue1b, sbValue2, sbValue2b }) {
                box->setRange(-999999, 999999);
                box->setSuffix(tr("px"));
            }
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblValue1, lblValue1a, lblValue1b, sbValue1, sbValue1b, lblValue2,
                                                   lblValue2a, sbValue2, lblValue2b, sbValue2b })
                widget->setVisible(plain);
            chbValue4->setVisible(plain);
            chbValue4->setText(tr("Use Limits"));
            chbValue4->setChecked(false);
            chbValue4StateChanged(chbValue4->checkState());
            expertRow1(tr("Offset X/Y (/Limit X/Y):"));
            break;
        case 5:
            lblValue1->setText(tr("Z-Index:"));
            lblValue1->setVisible(plain);
            sbValue1->setRange(-9999, 9999);
            sbValue1->setSuffix(QString());
            sbValue1->setVisible(plain);
            for (QWidget *widget : std::initializer_list<QWidget *>{ lblValue1a, lblValue1b, sbValue1b, chbValue4 })
                widget->hide();
            hideRow2();
            expertRow1(tr("Z-Index:"));
            hideExpertRow2();
            break;
        case 7:
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblValue1, lblValue1a, lblValue1b, sbValue1, sbValue1b, chbValue4,
                                                   lblExpertValue1, leExpertValue1, lblExpertValue2, leExpertValue2 })
                widget->hide();
            hideRow2();
            break;
        default: break;
        }
        break;
    }
    case 22:
    case 28:
    case 31: showTransitionFields(index == 1 || index == 2); break;
    case 25:
        if (index == 0) {
            expertRow1(tr("Speed:"));
            lblValue1->setText(tr("Speed:"));
            for (QWidget *widget : std::initializer_list<QWidget *>{ lblValue1, dsbValue1, lblValue2, dsbValue2,
                                                                     lblValue3, dsbValue3, chbExpertMode })
                widget->show();
            cbValue1->hide();
        } else {
            for (QWidget *widget :
                 std::initializer_list<QWidget *>{ lblExpertValue1, leExpertValue1, lblValue1, dsbValue1, cbValue1,
                                                   lblValue2, dsbValue2, lblValue3, dsbValue3, chbExpertMode })
                widget->hide();
        }
        break;
    case 46: {
        const QString remembered = cbTarget->currentText();
        cbTarget->clear();
        showTransitionFields(index == 7);
        QStringList items;
        if (index == 7) {
            items = editTable->visibilityMediaIds;
        } else {
            items = editTable->mediaTargetIds;
            if (index != 6)
                items += editTable->externalVideoIds;
        }
        if (index != 1 && index != 2 && index != 7)
            items.removeAll(QStringLiteral("_main"));
        cbTarget->addItems(items);
        cbTarget->setCurrentIndex(cbTarget->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
        lblTarget->setVisible(index != 9);
        cbTarget->setVisible(index != 9);
        switch (index) {
        case 0:
        case 3:
        case 4:
            lblValue1->setText(tr("Loop:"));
            lblValue1->setVisible(plain);
            sbValue1->setRange(-1, 9999999);
            sbValue1->setVisible(plain);
            expertRow1(QStringLiteral("Loop:"));
            dsbValue1->hide();
            cbValue1->hide();
            chbExpertMode->show();
            break;
        case 1:
        case 2:
        case 9:
            for (QWidget *widget : std::initializer_list<QWidget *>{ lblValue1, sbValue1, dsbValue1, cbValue1,
                                                                     leExpertValue1, chbExpertMode })
                widget->hide();
            lblExpertValue1->clear();
            lblExpertValue1->hide();
            break;
        case 5:
            lblValue1->setText(tr("Time Difference:"));
            lblValue1->setVisible(plain);
            dsbValue1->setDecimals(2);
            dsbValue1->setRange(-999.9, 999.9);
            dsbValue1->setSuffix(tr("sec"));
            dsbValue1->setSingleStep(1);
            dsbValue1->setValue(15);
            dsbValue1->setVisible(plain);
            expertRow1(QStringLiteral("Time Difference:"));
            cbValue1->hide();
            sbValue1->hide();
            chbExpertMode->show();
            break;
        case 6:
        case 7:
            sbValue1->hide();
            dsbValue1->hide();
            lblValue1->setText(tr("Mode:"));
            lblValue1->setVisible(plain);
            cbValue1->setVisible(plain);
            cbValue1->clear();
            if (index == 6) {
                cbValue1->addItem(tr("Activate"), 1);
                cbValue1->addItem(tr("Deactivate"), 0);
            } else {
                cbValue1->addItem(tr("Show"), 1);
                cbValue1->addItem(tr("Hide"), 0);
            }
            cbValue1->addItem(tr("Toggle"), 2);
            expertRow1(tr("Mode:"));
            chbExpertMode->show();
            break;
        case 8:
            lblValue1->setText(tr("Speed:"));
            lblValue1->setVisible(plain);
            dsbValue1->setDecimals(2);
            dsbValue1->setRange(-9.9, 9.9);
            dsbValue1->setSingleStep(0.1);
            dsbValue1->setSuffix(QString());
            dsbValue1->setValue(1);
            dsbValue1->setVisible(plain);
            expertRow1(QStringLiteral("Speed:"));
            cbValue1->hide();
            sbValue1->hide();
            chbExpertMode->show();
            break;
        default: break;
        }
        break;
    }
    case 54:
        cbTarget->clear();
        cbTarget->addItems(editTable->soundTargetIds);
        if (index >= 2 && index <= 4)
            cbTarget->insertItem(3, QStringLiteral("_all"));
        if (index == 1)
            dsbValue1->setRange(-100, 100);
        else if (index == 0)
            dsbValue1->setRange(0, 100);
        lblValue1->setVisible(index == 0 || index == 1);
        dsbValue1->setVisible(index == 0 || index == 1);
        chbExpertMode->setVisible(index == 0 || index == 1);
        if (index > 1) {
            lblExpertValue1->hide();
            leExpertValue1->hide();
        }
        break;
    case 60: {
        showTransitionFields(index == 4);
        chbExpertMode->show();
        auto hideOthers = [&](std::initializer_list<QWidget *> widgets) {
            for (QWidget *widget : widgets)
                widget->hide();
        };
        if (index == 0 || index == 1 || index == 3) {
            lblValue1->setText(tr("Mode:"));
            lblValue1->setVisible(plain);
            cbValue1->setVisible(plain);
            cbValue1->setEditable(false);
            cbValue1->clear();
            hideOthers({ lblValue2, leValue2, cbValue2, sbValue2, lblValue3, cbValue3, lblValue2a, colValue2,
                         lblValue2b, colValue2b, languageSelector });
            expertRow1(tr("Mode:"));
            lblExpertValue2->setText(tr("ID:"));
            const QString text1 = leExpertValue1->text();
            const bool idRow =
                index == 1 && expertMode &&
                (text1 == QLatin1String("4") || text1 == QLatin1String("5") || text1 == QLatin1String("6"));
            lblExpertValue2->setVisible(idRow);
            leExpertValue2->setVisible(idRow);
            if (index == 0) {
                cbValue1->addItem(tr("Rotate Mode"), 0);
                cbValue1->addItem(tr("Move Mode"), 1);
                cbValue1->addItem(tr("Toggle Modes"), 2);
            } else if (index == 1) {
                for (PolygonViewMode mode : { PolygonModeHidden, PolygonModeVisible, PolygonModeShowOne,
                                              PolygonModeShowAll, PolygonModeDisabled })
                    cbValue1->addItem(polygonModeName.value(mode), int(mode));
            } else {
                lblValue1->setText(tr("Language:"));
                lblExpertValue1->setText(tr("Language:"));
                cbValue1->hide();
                languageSelector->setVisible(plain);
                QSharedPointer<ZvProject> project = skinDialog ? skinDialog->project.toStrongRef() : nullptr;
                const ZvOutputProjectData *data = dynamic_cast<const ZvOutputProjectData *>(project.data());
                if (skinDialog && skinDialog->generateOutputEnabled && data) {
                    const QMap<QString, QVariant> available = data->outputTranslationsMap("translationsavailable");
                    QList<QString> codes;
                    for (auto it = available.constBegin(); it != available.constEnd(); ++it)
                        codes.append(it.value().toString());
                    if (!codes.isEmpty()) {
                        languageSelector->setAvailableLanguages(codes);
                        languageSelector->setCurLanguage(codes.first());
                    }
                }
            }
        } else if (index == 2) {
            lblValue1->setText(tr("ID:"));
            lblValue2->setText(tr("Colors:"));
            lblValue2a->setText(tr("Background:"));
            lblValue2b->setText(tr("Border:"));
            for (QWidget *widget : std::initializer_list<QWidget *>{ lblValue1, leValue1, lblValue2, lblValue2a,
                                                                     colValue2, lblValue2b, colValue2b })
                widget->setVisible(plain);
            hideOthers({ cbValue1, cbValue2, sbValue2, lblValue3, cbValue3, languageSelector });
            expertRow1(tr("ID:"));
            lblExpertValue2->setText(tr("Colors:"));
            lblExpertValue2->setVisible(expertMode);
            leExpertValue2->setVisible(expertMode);
        } else if (index == 4) {
            chbExpertMode->hide();
            lblValue1->setText(tr("From Edge:"));
            lblValue1->setVisible(plain);
            cbValue1->setVisible(plain);
            cbValue1->clear();
            cbValue1->setEditable(false);
            cbValue1->addItem(tr("Left"), QStringLiteral("left"));
            cbValue1->addItem(tr("Top"), QStringLiteral("top"));
            cbValue1->addItem(tr("Right"), QStringLiteral("right"));
            cbValue1->addItem(tr("Bottom"), QStringLiteral("bottom"));
            lblValue2->setText(tr("Margin:"));
            lblValue2->setVisible(plain);
            sbValue2->setVisible(plain);
            sbValue2->setRange(0, 9999);
            cbValue2->setVisible(plain);
            cbValue2->clear();
            cbValue2->addItems({ QStringLiteral("px"), QStringLiteral("%") });
            hideOthers({ leValue1, lblValue2a, colValue2, lblValue2b, colValue2b, languageSelector });
            expertRow1(tr("From Edge:"));
            lblExpertValue2->setText(tr("Margin:"));
            lblExpertValue2->setVisible(expertMode);
            leExpertValue2->setVisible(expertMode);
        }
        break;
    }
    default: break;
    }
}

void ActionEditor::switchToExpert(const QString &value, const QString &value2, bool withValue2)
{
    {
        const QSignalBlocker blocker(chbExpertMode);
        chbExpertMode->setChecked(true);
    }
    expertMode = true;
    // Set before the set-up too: it reads the first text for the polygon id row.
    leExpertValue1->setText(value);
    if (withValue2)
        leExpertValue2->setText(value2);
    setupUIFields();
    leExpertValue1->setText(value);
    if (withValue2)
        leExpertValue2->setText(value2);
}

// Fills the plain fields; false when a value does not fit them.
bool ActionEditor::loadValues(const SkinElementAction &action)
{
    const int type = action.actionType;
    const QString &value = action.actionValue;
    const QString &value2 = action.actionValue2;
    const QStringList parts = value.split(QLatin1Char('/'));
    bool ok = true;
    auto number = [&ok](const QString &text) {
        bool good = false;
        const double result = text.toDouble(&good);
        if (!good)
            ok = false;
        return good ? result : 0.0;
    };
    auto integer = [&ok](const QString &text) {
        bool good = false;
        const int result = text.toInt(&good, 10);
        if (!good)
            ok = false;
        return good ? result : 0;
    };
    auto transitionDefault = [&](double seconds) {
        if (action.actionTransitionTime == -1)
            dsbTransitionDuration->setValue(seconds);
    };
    auto target = [&]() { cbTarget->setEditText(action.actionTarget); };

    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: dsbValue1->setValue(number(value)); break;
    case 7:
        leValue1->setText(value);
        cbValue2->setEditText(value2);
        break;
    case 10:
        dsbValue1->setValue(number(value));
        cbValue6->setCurrentIndex(cbValue6->findData(integer(value2)));
        if (cbValue6->currentIndex() < 0)
            ok = false;
        break;
    case 11:
    case 12:
        if (parts.size() < 3) {
            ok = false;
        } else {
            dsbValue1->setValue(number(parts.at(0).trimmed()));
            dsbValue2->setValue(number(parts.at(1).trimmed()));
            dsbValue3->setValue(number(parts.at(2).trimmed()));
        }
        if (type == 12)
            dsbValue4->setValue(number(value2));
        break;
    case 16:
    case 17:
    case 18:
    case 77:
    case 83:
    case 84:
        transitionDefault(1);
        target();
        slotTargetChanged();
        if (parts.size() != 2) {
            ok = false;
        } else {
            sbValue1->setValue(integer(parts.at(0).trimmed()));
            sbValue1b->setValue(integer(parts.at(1).trimmed()));
        }
        break;
    case 19:
    case 20:
        transitionDefault(1);
        target();
        if (parts.size() != 2 && parts.size() != 4) {
            ok = false;
        } else {
            sbValue1->setValue(integer(parts.at(0).trimmed()));
            sbValue1b->setValue(integer(parts.at(1).trimmed()));
            if (parts.size() == 4) {
                chbValue4->setChecked(true);
                sbValue2->setValue(integer(parts.at(2).trimmed()));
                sbValue2b->setValue(integer(parts.at(3).trimmed()));
            } else {
                chbValue4->setChecked(false);
                sbValue2->setValue(0);
                sbValue2b->setValue(0);
            }
        }
        break;
    case 21:
    case 34:
    case 35:
    case 43:
    case 81:
    case 82:
    case 44:
    case 47:
    case 48:
    case 56:
    case 57:
    case 58: target(); break;
    case 22:
    case 23:
    case 24:
    case 31:
    case 32:
    case 33:
        dsbValue1->setValue(number(value));
        if (type == 23 || type == 24)
            transitionDefault(1);
        else if (type == 32 || type == 33)
            transitionDefault(0.5);
        target();
        break;
    case 25:
        dsbValue1->setValue(-1);
        dsbValue2->setValue(-1);
        if (parts.size() > 3)
            ok = false;
        if (!parts.isEmpty())
            dsbValue1->setValue(number(parts.at(0).trimmed()));
        if (parts.size() > 1)
            dsbValue2->setValue(number(parts.at(1).trimmed()));
        if (parts.size() > 2)
            dsbValue3->setValue(number(parts.at(2).trimmed()));
        break;
    case 28:
    case 29:
    case 30:
        transitionDefault(0.5);
        target();
        if (parts.size() == 1) {
            chbValue4->setChecked(true);
            const double x = number(parts.at(0)) * 100;
            dsbValue1->setValue(x);
            dsbValue1b->setValue(x);
        } else if (parts.size() == 2) {
            const double x = number(parts.at(0)) * 100;
            const double y = number(parts.at(1)) * 100;
            chbValue4->setChecked(false);
            dsbValue1->setValue(x);
            dsbValue1b->setValue(y);
            if (x == y)
                chbValue4->setChecked(true);
        } else {
            ok = false;
        }
        break;
    case 45:
        leValue1->setText(value);
        target();
        slotTargetChanged();
        cbParameter->setCurrentIndex(cbParameter->findData(value2.isEmpty() ? 0 : integer(value2)));
        if (cbParameter->currentIndex() < 0)
            ok = false;
        break;
    case 46:
    case 49:
    case 63:
        sbValue1->setValue(integer(value));
        target();
        break;
    case 50:
    case 52:
        selectByData(cbValue1, integer(value));
        if (cbValue1->currentIndex() < 0)
            ok = false;
        target();
        transitionDefault(0);
        break;
    case 51:
    case 53:
        target();
        dsbValue1->setValue(number(value));
        break;
    case 54:
    case 55:
        dsbValue1->setValue(number(value) * 100);
        target();
        break;
    case 59:
        sbValue1->setValue(integer(value));
        dsbValue2->setValue(number(value2));
        break;
    case 60:
    case 61:
        selectByData(cbValue1, integer(value));
        if (cbValue1->currentIndex() < 0)
            ok = false;
        if (type == 61)
            leValue2->setText(value2);
        break;
    case 62: {
        const SkinVariable *variable = variableNamed(action.actionTarget);
        int index = cbVariableName->findText(action.actionTarget, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0 && !action.actionTarget.isEmpty()) {
            // A variable the skin lacks stays offered, so the target is kept.
            const QSignalBlocker blocker(cbVariableName);
            cbVariableName->addItem(action.actionTarget);
            index = cbVariableName->count() - 1;
        }
        cbVariableName->setCurrentIndex(index);
        slotVariableNameChanged(cbVariableName->currentIndex());
        selectByData(cbValue1, integer(value));
        if (cbValue1->currentIndex() < 0)
            ok = false;
        if (!variable) {
            ok = false;
        } else if (variable->type == VariableTypeText) {
            leValue2->setText(value2);
        } else if (variable->type == VariableTypeNumber) {
            dsbValue2->setValue(number(value2));
        } else if (variable->type == VariableTypeBoolean) {
            selectByData(cbValue2, value2);
            if (cbValue2->currentIndex() < 0 && integer(value) != VariableOperationNot)
                ok = false;
        } else {
            ok = false; // Hotspot variables have no plain value field.
        }
        break;
    }
    case 67: {
        const QStringList colours = value2.split(QLatin1Char('/'));
        if (colours.size() == 2 && QColor::isValidColorName(colours.at(0)) && QColor::isValidColorName(colours.at(1))) {
            leValue1->setText(value);
            colValue2->setColor(QColor::fromString(colours.at(0)), false);
            colValue2b->setColor(QColor::fromString(colours.at(1)), false);
        } else {
            ok = false;
        }
        break;
    }
    case 85:
        if (languageSelector->isLanguageAvailable(value))
            languageSelector->setCurLanguage(value);
        else
            ok = false;
        break;
    case 87:
        target();
        sbValue1->setValue(integer(value));
        break;
    case 94: {
        selectByData(cbValue1, value);
        int margin = 0;
        QString unit;
        parseValAndUnitFromString(value2, margin, unit);
        sbValue2->setValue(margin);
        cbValue2->setCurrentText(unit);
        if (action.actionTransitionTime != -1)
            dsbTransitionDuration->setValue(action.actionTransitionTime / 1000.0);
        break;
    }
    case 95: dsbValue1->setValue(number(value.trimmed())); break;
    default: break;
    }
    return ok;
}

void ActionEditor::action2ui(int index)
{
    const QSharedPointer<SkinElementAction> stored = storedAction();
    if (!stored || index != actionIndex)
        return;
    const SkinElementAction &action = *stored;
    m_loading = true;

    selectByData(cbSource, int(action.actionSource));
    if (cbSource->currentIndex() < 0)
        cbSource->setCurrentIndex(0);
    if (!action.actionVariableName.isEmpty()) {
        int found = cbSourceVariable->findText(action.actionVariableName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found < 0 && action.actionSource == ActionSourceVariableChanged) {
            // A missing variable stays named, so OK keeps it.
            cbSourceVariable->addItem(action.actionVariableName);
            found = cbSourceVariable->count() - 1;
        }
        if (found >= 0)
            cbSourceVariable->setCurrentIndex(found);
    }

    const int type = action.actionType;
    const int direct = cbAction->findData(type);
    const int category = categoryOfType(type);
    const bool offered = direct >= 0 || (category != 0 && categoryHasTypeList(category) &&
                                         ActionEditor::categoryOfType(type) == category);
    if (direct >= 0) {
        cbAction->setCurrentIndex(direct);
        cbType->setCurrentIndex(0);
    } else if (offered) {
        cbAction->setCurrentIndex(cbAction->findData(category));
        cbType->setCurrentIndex(cbType->findData(type));
    }

    if (!offered || type > 95) {
        keptType = type;
        cbAction->setCurrentIndex(0);
        {
            const QSignalBlocker blocker(chbExpertMode);
            chbExpertMode->setChecked(true);
        }
        expertMode = true;
        setupUIFields();
        leExpertValue1->setText(action.actionValue);
        leExpertValue2->setText(action.actionValue2);
    } else {
        bool fits = loadValues(action);
        if (fits) {
            const PlainTexts written = plainTexts();
            QString stored1 = action.actionValue;
            if (type >= 28 && type <= 30 && !stored1.contains(QLatin1Char('/')))
                stored1 = stored1 + QLatin1Char('/') + stored1; // one factor stands for X and Y
            if (written.has1 && !sameValue(stored1, written.text1))
                fits = false;
            QString stored2 = action.actionValue2;
            if (type == ActionTypeSetText && stored2.isEmpty())
                stored2 = QStringLiteral("0");
            if (written.has2 && !sameValue(stored2, written.text2))
                fits = false;
        }
        if (!fits) {
            const QString target = cbTarget->currentText();
            switchToExpert(action.actionValue, action.actionValue2, true);
            if (cbTarget->currentText() != target)
                cbTarget->setEditText(target);
        }
    }

    selectByData(cbEasing, int(action.actionTransitionTimingFunction));
    dsbDelay->setValue(action.actionTransitionDelay / 1000.0);
    if (action.actionTransitionTime != -1)
        dsbTransitionDuration->setValue(action.actionTransitionTime / 1000.0);
    m_loading = false;
}

ActionEditor::PlainTexts ActionEditor::plainTexts() const
{
    PlainTexts t;
    const int category = currentCategory();
    const int type = categoryHasTypeList(category) ? currentType() : category;
    auto set1 = [&t](const QString &text) {
        t.has1 = true;
        t.text1 = text;
    };
    auto set2 = [&t](const QString &text) {
        t.has2 = true;
        t.text2 = text;
    };
    auto setView = [&]() {
        return QStringLiteral("%1/%2/%3")
            .arg(general(dsbValue1->value()), general(dsbValue2->value()), general(dsbValue3->value()));
    };
    auto dataInt = [](const QComboBox *box) { return QString::number(box->currentData().toInt()); };

    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
    case 22:
    case 23:
    case 24:
    case 31:
    case 32:
    case 33: set1(fixed(dsbValue1->value(), 4)); break;
    case 7:
        set1(leValue1->text());
        set2(cbValue2->currentText());
        break;
    case 11: set1(setView()); break;
    case 12:
        set1(setView());
        set2(fixed(dsbValue4->value(), 4));
        break;
    case 95: set1(fixed(dsbValue1->value(), 2)); break;
    case 93: set1(dataInt(cbValue1)); break;
    case 16:
    case 17:
    case 18:
    case 77:
    case 83:
    case 84: set1(QStringLiteral("%1/%2").arg(sbValue1->value()).arg(sbValue1b->value())); break;
    case 19:
    case 20:
        if (chbValue4->isChecked()) {
            set1(QStringLiteral("%1/%2/%3/%4")
                     .arg(sbValue1->value())
                     .arg(sbValue1b->value())
                     .arg(sbValue2->value())
                     .arg(sbValue2b->value()));
        } else {
            set1(QStringLiteral("%1/%2").arg(sbValue1->value()).arg(sbValue1b->value()));
        }
        break;
    case 87: set1(QString::number(sbValue1->value())); break;
    case 25:
        if (dsbValue3->value() != -0.01) {
            set1(QStringLiteral("%1/%2/%3")
                     .arg(general(dsbValue1->value()), general(dsbValue2->value()), general(dsbValue3->value())));
        } else if (dsbValue2->value() != -0.01) {
            set1(QStringLiteral("%1/%2").arg(general(dsbValue1->value()), general(dsbValue2->value())));
        } else {
            set1(general(dsbValue1->value()));
        }
        break;
    case 28:
    case 29:
    case 30:
        set1(QStringLiteral("%1/%2").arg(fixed(dsbValue1->value() / 100, 4), fixed(dsbValue1b->value() / 100, 4)));
        break;
    case 45:
        set1(leValue1->text());
        set2(dataInt(cbParameter));
        break;
    case 46:
    case 49:
    case 63: set1(QString::number(sbValue1->value())); break;
    case 50:
    case 52: set1(dataInt(cbValue1)); break;
    case 51:
    case 53: set1(fixed(dsbValue1->value(), 2)); break;
    case 54:
    case 55: set1(fixed(dsbValue1->value() / 100, 4)); break;
    case 56:
    case 57:
    case 58: set1(QString()); break;
    case 59:
        set1(QString::number(sbValue1->value()));
        set2(fixed(dsbValue2->value(), 4));
        break;
    case 60:
    case 61:
        set1(dataInt(cbValue1));
        set2(leValue2->text());
        break;
    case 67:
        set1(leValue1->text());
        set2(QStringLiteral("%1/%2").arg(colValue2->color().name(QColor::HexArgb),
                                         colValue2b->color().name(QColor::HexArgb)));
        break;
    case 85: set1(languageSelector->curLanguage()); break;
    case 94:
        set1(cbValue1->currentData().toString());
        set2(QStringLiteral("%1%2").arg(sbValue2->value()).arg(cbValue2->currentText()));
        break;
    case 62: {
        set1(dataInt(cbValue1));
        const SkinVariable *variable = variableNamed(cbVariableName->currentText());
        if (variable && variable->type == VariableTypeText) {
            set2(leValue2->text());
        } else if (variable && variable->type == VariableTypeNumber) {
            set2(fixed(dsbValue2->value(), 2));
        } else if (variable && variable->type == VariableTypeBoolean) {
            QString text;
            if (cbValue1->currentData().toInt() != VariableOperationNot) {
                const QString data = cbValue2->currentData().toString();
                if (data == QLatin1String("true") || data == QLatin1String("false"))
                    text = data;
            }
            set2(text);
        }
        break;
    }
    default: break;
    }
    return t;
}

void ActionEditor::valuesToExpertMode()
{
    const PlainTexts t = plainTexts();
    if (t.has1)
        leExpertValue1->setText(t.text1);
    if (t.has2)
        leExpertValue2->setText(t.text2);
}

void ActionEditor::valuesFromExpertMode()
{
    const int category = currentCategory();
    const int type = categoryHasTypeList(category) ? currentType() : category;
    const QString text1 = leExpertValue1->text();
    const QString text2 = leExpertValue2->text();
    const QStringList parts = text1.split(QLatin1Char('/'));
    auto number = [](const QString &text) { return text.toDouble(); };
    auto integer = [](const QString &text) { return text.toInt(nullptr, 10); };

    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 22:
    case 23:
    case 24:
    case 31:
    case 32:
    case 33:
    case 10:
    case 95: dsbValue1->setValue(number(text1)); break;
    case 7:
        leValue1->setText(text1);
        cbValue2->setEditText(text2);
        break;
    case 11:
    case 12:
        if (parts.size() > 2) {
            dsbValue1->setValue(number(parts.at(0)));
            dsbValue2->setValue(number(parts.at(1)));
            dsbValue3->setValue(number(parts.at(2)));
        }
        if (type == 12)
            dsbValue4->setValue(number(text2));
        break;
    case 93: selectByData(cbValue1, integer(text1)); break;
    case 16:
    case 17:
    case 18:
    case 77:
    case 83:
    case 84:
        if (parts.size() == 2) {
            sbValue1->setValue(integer(parts.at(0)));
            sbValue1b->setValue(integer(parts.at(1)));
        }
        break;
    case 19:
    case 20:
        if (parts.size() == 4) {
            sbValue1->setValue(integer(parts.at(0)));
            sbValue1b->setValue(integer(parts.at(1)));
            sbValue2->setValue(integer(parts.at(2)));
            sbValue2b->setValue(integer(parts.at(3)));
            chbValue4->setChecked(true);
        } else if (parts.size() == 2) {
            sbValue1->setValue(integer(parts.at(0)));
            sbValue1b->setValue(integer(parts.at(1)));
            chbValue4->setChecked(false);
        }
        break;
    case 87: sbValue1->setValue(integer(text1)); break;
    case 25: {
        double second = -0.01;
        double third = -0.01;
        if (parts.size() == 3)
            third = number(parts.at(2));
        if (parts.size() > 1)
            second = number(parts.at(1));
        dsbValue1->setValue(text1.isEmpty() ? 0 : number(parts.at(0)));
        dsbValue2->setValue(second);
        dsbValue3->setValue(third);
        break;
    }
    case 28:
    case 29:
    case 30:
        if (parts.size() == 2) {
            dsbValue1->setValue(number(parts.at(0)) * 100);
            dsbValue1b->setValue(number(parts.at(1)) * 100);
        }
        break;
    case 45:
        leValue1->setText(text1);
        selectByData(cbParameter, integer(text2));
        break;
    case 46:
    case 49:
    case 63: sbValue1->setValue(integer(text1)); break;
    case 50:
    case 52: selectByData(cbValue1, integer(text1)); break;
    case 51:
    case 53: dsbValue1->setValue(number(text1)); break;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58: dsbValue1->setValue(number(text1) * 100); break;
    case 59:
        sbValue1->setValue(integer(text1));
        dsbValue2->setValue(number(text2));
        break;
    case 60:
    case 61:
        selectByData(cbValue1, integer(text1));
        leValue2->setText(text2);
        break;
    case 67: {
        leValue1->setText(text1);
        const QStringList colours = text2.split(QLatin1Char('/'));
        if (colours.size() == 2) {
            colValue2->setColor(QColor::fromString(colours.at(0)), false);
            colValue2b->setColor(QColor::fromString(colours.at(1)), false);
        }
        break;
    }
    case 85: languageSelector->setCurLanguage(text1); break;
    case 62: {
        selectByData(cbValue1, integer(text1));
        const SkinVariable *variable = variableNamed(cbVariableName->currentText());
        if (variable && variable->type == VariableTypeText)
            leValue2->setText(text2);
        else if (variable && variable->type == VariableTypeNumber)
            dsbValue2->setValue(number(text2));
        else if (variable && variable->type == VariableTypeBoolean)
            selectByData(cbValue2, text2);
        break;
    }
    default: break;
    }
}

void ActionEditor::expertModeToggled()
{
    expertMode = chbExpertMode->isChecked();
    if (expertMode)
        valuesToExpertMode();
    // The set-up may refill the target list; a mode switch keeps the target.
    const QString target = cbTarget->currentText();
    setupUIFields();
    if (!cbTarget->isHidden() && cbTarget->currentText() != target)
        cbTarget->setEditText(target);
    if (!expertMode)
        valuesFromExpertMode();
}

void ActionEditor::accept()
{
    if (cbSource->currentData().toInt() == ActionSourceNone) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("You have to set a source for the action!"),
                        QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    ui2action();
    QDialog::accept();
}

void ActionEditor::ui2action()
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(editTable->element));
    action->actionSource = SkinElementActionSource(cbSource->currentData().toInt());
    const int category = currentCategory();
    const QSharedPointer<SkinElementAction> stored = storedAction();
    if (keptType >= 0 && stored) {
        action->actionType = SkinElementActionType(keptType);
        action->actionValue = leExpertValue1->text();
        action->actionValue2 = leExpertValue2->text();
        action->actionTarget = stored->actionTarget;
        action->actionTransitionTime = stored->actionTransitionTime;
        action->actionTransitionTimingFunction = stored->actionTransitionTimingFunction;
        action->actionTransitionDelay = stored->actionTransitionDelay;
    } else {
        action->actionType = SkinElementActionType(categoryHasTypeList(category) ? currentType() : category);
        if (int(action->actionType) < 0)
            action->actionType = ActionTypeNone;
        if (!expertMode)
            valuesToExpertMode();
        action->actionValue = leExpertValue1->text();
        action->actionValue2 = leExpertValue2->text();
        if (!dsbTransitionDuration->isHidden()) {
            action->actionTransitionTime = qRound(dsbTransitionDuration->value() * 1000);
            action->actionTransitionTimingFunction = SkinElementTimingFunction(cbEasing->currentData().toInt());
            action->actionTransitionDelay = qRound(dsbDelay->value() * 1000);
        }
        action->actionTarget = !cbTarget->isHidden() ? cbTarget->currentText() : leExpertValue2->text();
        if (action->actionType == ActionTypeSetVariableValue)
            action->actionTarget = cbVariableName->currentText();
    }
    action->actionVariableName =
        action->actionSource == ActionSourceVariableChanged ? cbSourceVariable->currentText() : QString();
    // What a newer writer stored in the action stays with it.
    if (stored)
        action->kept = stored->kept;
    for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(localFilter)) {
        QSharedPointer<SkinElementLogicExpression> copy(new SkinElementLogicExpression(*expression));
        copy->ownerList = &action->filterExpressions;
        action->filterExpressions.append(copy);
    }
    emit signalCommitAction(action);
}

void ActionEditor::cbValue1ItemSelected(int index)
{
    const int category = currentCategory();
    if (category == 60 && currentType() == ActionTypeChangePolygonMode) {
        const int mode = cbValue1->currentData().toInt();
        const bool id = cbValue1->currentIndex() >= 0 && mode >= 4 && mode <= 6;
        if (id)
            lblValue2->setText(tr("ID:"));
        lblValue2->setVisible(id);
        leValue2->setVisible(id);
    } else if (category == 62) {
        const int operation = cbValue1->itemData(index).toInt();
        const SkinVariable *variable = variableNamed(cbVariableName->currentText());
        const bool boolean = variable && variable->type == VariableTypeBoolean;
        lblValue2->setVisible(!(operation == VariableOperationNot && boolean));
        cbValue2->setVisible(operation != VariableOperationNot && boolean);
    }
}

void ActionEditor::cbValue2ItemSelected(int) {}

void ActionEditor::chbValue4StateChanged(int state)
{
    const int category = currentCategory();
    if (category == 16) {
        sbValue2->setEnabled(state == Qt::Checked);
        sbValue2b->setEnabled(state == Qt::Checked);
    } else if (category == 28) {
        linkScaleValues = state == Qt::Checked;
        if (linkScaleValues) {
            const QSignalBlocker blocker(dsbValue1b);
            dsbValue1b->setValue(dsbValue1->value());
        }
    }
}

void ActionEditor::dsbValue1ValueChanged(double value)
{
    if (!linkScaleValues)
        return;
    const QSignalBlocker blocker(dsbValue1b);
    dsbValue1b->setValue(value);
}

void ActionEditor::dsbValue1bValueChanged(double value)
{
    if (!linkScaleValues)
        return;
    const QSignalBlocker blocker(dsbValue1);
    dsbValue1->setValue(value);
}

void ActionEditor::slotVariableNameChanged(int index)
{
    if (currentCategory() != 62)
        return;
    const QString name = index >= 0 ? cbVariableName->itemText(index) : QString();
    const SkinVariable *variable = variableNamed(name);
    if (variable && variable->type != VariableTypeHotspot) {
        QList<int> operations;
        QWidget *field = nullptr;
        switch (variable->type) {
        case VariableTypeText:
            dsbValue2->hide();
            cbValue2->hide();
            operations = { 0, 1, 2 };
            leValue2->clear();
            field = leValue2;
            break;
        case VariableTypeNumber:
            cbValue2->hide();
            leValue2->hide();
            operations = { 0, 1, 2, 3, 4, 5, 7, 6 };
            dsbValue2->setDecimals(2);
            dsbValue2->setRange(-99999999.99, 99999999.99);
            dsbValue2->setValue(0);
            field = dsbValue2;
            break;
        default:
            dsbValue2->hide();
            leValue2->hide();
            operations = { 0, 8, 9, 10 };
            cbValue2->clear();
            cbValue2->addItem(tr("true"), QStringLiteral("true"));
            cbValue2->addItem(tr("false"), QStringLiteral("false"));
            field = cbValue2;
            break;
        }
        {
            const QSignalBlocker blocker(cbValue1);
            cbValue1->clear();
            for (int operation : operations)
                cbValue1->addItem(variableOperationName.value(SkinVariableOperation(operation)), operation);
        }
        cbValue1ItemSelected(cbValue1->currentIndex());
        lblValue2->setText(tr("Value:"));
        cbValue1->setVisible(!expertMode);
        lblValue2->setVisible(!expertMode);
        field->setVisible(!expertMode);
    }
    if (cbVariableName->currentIndex() != -1)
        lastVariableIndex = cbVariableName->currentIndex();
}

void ActionEditor::slotTargetChanged()
{
    const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
    if (!model || !model->root)
        return;
    const QSharedPointer<SkinElement> active = model->activeElement;
    auto resolve = [&](QString text) {
        if (isSelfAlias(text) && active)
            text = active->id;
        else if (isParentAlias(text) && active && active->parent.toStrongRef())
            text = active->parent.toStrongRef()->id;
        return text;
    };

    const QString text = cbTarget->currentText();
    const bool pattern = text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char('%'));
    QString resolved = resolve(text);
    model->setTargetHighlightElement(pattern ? QSharedPointer<SkinElement>()
                                             : model->root->findElement(resolved, false));

    const int category = currentCategory();
    if (category == 45) {
        cbParameter->clear();
        const QSharedPointer<SkinElement> found = pattern ? nullptr : model->root->findElement(resolved, false);
        switch (found ? found->elementType() : ElementTypeNone) {
        case ElementTypeText: cbParameter->addItem(tr("Text"), 0); break;
        case ElementTypeExternal:
            cbParameter->addItem(tr("External URL"), 0);
            cbParameter->addItem(tr("Alternative Text"), 1);
            break;
        case ElementTypeTimer: cbParameter->addItem(tr("Timeout (seconds)"), 0); break;
        case ElementTypeVideo: cbParameter->addItem(tr("Video Source"), 0); break;
        case ElementTypeSeekbar: cbParameter->addItem(tr("Media Element"), 0); break;
        case ElementTypePdf:
            cbParameter->addItem(tr("PDF File"), 0);
            cbParameter->addItem(tr("Start Page"), 1);
            break;
        default: cbParameter->addItem(tr("Default"), 0); break;
        }
    }

    if (category != 46 && category != 54) {
        const bool alias = isSelfAlias(text) || isParentAlias(text);
        const QSharedPointer<SkinElement> target = pattern ? nullptr : model->root->findElement(resolved, false);
        if (!alias && !pattern && !target) {
            targetWarning->setWarningText(tr("The skin does not contain an element with the given ID!"), QString());
            targetWarning->show();
            return;
        }
        const QSharedPointer<SkinElement> current = editTable->element;
        if (target && current) {
            const QSharedPointer<SkinElement> cCloner = current->findParentOfType<SkinElementCloner>();
            const QSharedPointer<SkinElement> cTemplate = current->findParentOfType<SkinElementHotspot>();
            const QSharedPointer<SkinElement> eCloner = target->findParentOfType<SkinElementCloner>();
            const QSharedPointer<SkinElement> eTemplate = target->findParentOfType<SkinElementHotspot>();
            const QString fix = tr("Click the warning icon to convert the target ID to a regular expression.");
            const bool unreachable =
                (cCloner &&
                 (eTemplate || (eCloner && current->getTopClonerParent() != target->getTopClonerParent()))) ||
                (cTemplate && (eCloner || (eTemplate && eTemplate != cTemplate)));
            if (unreachable) {
                targetWarning->setWarningText(
                    tr("The target element cannot be reached from within the scope of the current element.\nThe only "
                       "way of targeting elements in other scopes is using regular expressions."),
                    fix);
                targetWarning->show();
                return;
            }
            const bool cloned = target->elementType() == ElementTypeHotspot ||
                                (eTemplate && eTemplate != cTemplate && eTemplate != current) || (eCloner && !cCloner);
            if (cloned) {
                targetWarning->setWarningText(
                    tr("The target element is dynamically cloned in the browser and must be addressed using regular "
                       "expressions."),
                    fix);
                targetWarning->show();
                return;
            }
        }
        targetWarning->hide();
    }

    const int type = currentType();
    if (categoryHasTypeList(category) &&
        (type == 16 || type == 17 || type == 18 || type == 77 || type == 83 || type == 84)) {
        bool percentWidth = false;
        bool percentHeight = false;
        if (type == 83 || type == 84) {
            const QSharedPointer<SkinElement> found = model->root->findElement(text, false);
            const auto *sized = dynamic_cast<const SkinElementResizable *>(found.data());
            if (sized && found->elementType() != ElementTypeHotspot && found->elementType() != ElementTypeMark) {
                percentWidth = sized->wUnit == ElementUnitPercent;
                percentHeight = sized->hUnit == ElementUnitPercent;
            }
        }
        sbValue1->setSuffix(percentWidth ? QStringLiteral("%") : tr("px"));
        sbValue1b->setSuffix(percentHeight ? QStringLiteral("%") : tr("px"));
    }
}

void ActionEditor::slotFixTarget()
{
    // Anchored and escaped: the pattern names exactly this id, and so its clones.
    cbTarget->setEditText(QStringLiteral("#^") + QRegularExpression::escape(cbTarget->currentText()) +
                          QStringLiteral("$"));
}

bool ActionEditor::valueFromValueEditor(QString title, QString &text, bool rich)
{
    const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
    if (!model)
        return false;
    valueEditor = new ZvMultiLineInputDialog(this, tr("Enter Value"), title, text, false, !rich);
    valueEditor->addPlaceholdersMenuButton(model);
    bool accepted = false;
    const QString result = valueEditor->getText(accepted);
    if (accepted)
        text = result;
    return accepted;
}

void ActionEditor::openValue1Editor()
{
    QString text = leValue1->text();
    if (valueFromValueEditor(lblValue1->text(), text, currentCategory() != 7))
        leValue1->setText(text);
}

void ActionEditor::openExpertModeValue1Editor()
{
    QString text = leExpertValue1->text();
    if (valueFromValueEditor(lblExpertValue1->text(), text, true))
        leExpertValue1->setText(text);
}

void ActionEditor::openExpertModeValue2Editor()
{
    QString text = leExpertValue2->text();
    if (valueFromValueEditor(lblExpertValue2->text(), text, true))
        leExpertValue2->setText(text);
}

void ActionEditor::setupLocalActionFilter()
{
    const QSharedPointer<SkinElementAction> stored = storedAction();
    if (!stored)
        return;
    for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(stored->filterExpressions)) {
        QSharedPointer<SkinElementLogicExpression> copy(new SkinElementLogicExpression(*expression));
        copy->ownerList = &localFilter;
        localFilter.append(copy);
    }
}

void ActionEditor::resetLocalActionFilter()
{
    localFilter.clear();
    setupLocalActionFilter();
    // A cancelled run may drop what an earlier run confirmed: the icon follows the copy.
    setFilterIcon();
}

void ActionEditor::openFilterEditor()
{
    const QSharedPointer<SkinModel2> model = editTable ? editTable->skinModel.toStrongRef() : nullptr;
    const QSharedPointer<SkinElement> element = editTable ? editTable->element : nullptr;
    QPointer<ActionFilterEditor> dialog = new ActionFilterEditor(model, &localFilter, element, skinDialog);
    connect(dialog, &QDialog::rejected, this, &ActionEditor::resetLocalActionFilter);
    connect(dialog, &QDialog::accepted, this, &ActionEditor::actionFilterAccepted);
    if (skinDialog)
        connect(dialog, &QDialog::finished, skinDialog, &QWidget::raise);
    ZvModalSeam::exec(dialog);
    delete dialog;
}

void ActionEditor::actionFilterAccepted() { setFilterIcon(); }

void ActionEditor::slotInsertPlaceholder(QString) {}
