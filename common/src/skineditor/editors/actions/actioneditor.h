#pragma once

#include "skineditor/controller/skinlistundotypes.h"

#include <QDialog>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <initializer_list>
#include <vector>

class ZvSkinEditorWindowBase;
class EditTable;
class ExpertModeLineEdit;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class SkinElementAction;
class SkinElementLogicExpression;
class SkinModel2;
class SkinVariable;
class ZvCategoriesComboBox;
class ZvColorButton;
class ZvLanguageSelector;
class ZvMultiLineInputDialog;
class ZvWarningIcon;
class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
struct ActionChoice;
struct ActionField;
struct ActionPreset;
struct ActionTypeForm;
enum class ActionCodec;
enum class ActionTargets;
enum class ActionWidget;

// The modal dialog that edits one action of a skin element. It never changes the
// document: OK hands a new action to the table through signalCommitAction.
// Values are texts: typed fields show them where they fit, the two expert texts carry
// them raw, and a stored text the fields cannot write back unchanged opens raw.
// Which fields a type shows, and how they read and write its values, is the type's row
// of actionTypeForms() (actiontypeforms.h); the dialog only applies it.
class ActionEditor : public QDialog
{
    Q_OBJECT
public:
    // actionIndex equal to the element's action count makes a new action.
    ActionEditor(int actionIndex, EditTable *table, ZvSkinEditorWindowBase *window);
    ~ActionEditor() override;

    // The first expression text the plain fields give, and whether they give a second.
    struct PlainTexts
    {
        bool has1 = false;
        bool has2 = false;
        QString text1;
        QString text2;
    };

    EditTable *editTable = nullptr;
    ZvSkinEditorWindowBase *skinDialog = nullptr;
    int actionIndex = 0;
    bool expertMode = false;
    bool linkScaleValues = false;
    QList<QSharedPointer<SkinElementLogicExpression>> localFilter;
    ZvMultiLineInputDialog *valueEditor = nullptr;
    int lastVariableIndex = -1;
    int lastCategory = 0;
    // A stored type that no category offers: kept with its values until the user picks
    // a category or a type. -1 for none.
    int keptType = -1;

    QGroupBox *groupBox = nullptr;
    ZvCategoriesComboBox *cbSource = nullptr;
    QLabel *lblSourceVariable = nullptr;
    QComboBox *cbSourceVariable = nullptr;
    QComboBox *cbAction = nullptr;
    QLabel *lblType = nullptr;
    QComboBox *cbType = nullptr;
    QLabel *lblKeptType = nullptr;
    QLabel *lblVariableName = nullptr;
    QComboBox *cbVariableName = nullptr;

    QLabel *lblValue1 = nullptr;
    QLineEdit *leValue1 = nullptr;
    QToolButton *btnValue1Editor = nullptr;
    QLabel *lblValue1a = nullptr;
    QSpinBox *sbValue1 = nullptr;
    QDoubleSpinBox *dsbValue1 = nullptr;
    QLabel *lblValue1b = nullptr;
    QSpinBox *sbValue1b = nullptr;
    QDoubleSpinBox *dsbValue1b = nullptr;
    QComboBox *cbValue1 = nullptr;
    ZvLanguageSelector *languageSelector = nullptr;

    QLabel *lblValue2 = nullptr;
    QLineEdit *leValue2 = nullptr;
    QLabel *lblValue2a = nullptr;
    QDoubleSpinBox *dsbValue2 = nullptr;
    QSpinBox *sbValue2 = nullptr;
    ZvColorButton *colValue2 = nullptr;
    QLabel *lblValue2b = nullptr;
    QDoubleSpinBox *dsbValue2b = nullptr;
    QSpinBox *sbValue2b = nullptr;
    ZvColorButton *colValue2b = nullptr;
    QComboBox *cbValue2 = nullptr;

    QLabel *lblValue3 = nullptr;
    QLineEdit *leValue3 = nullptr;
    QDoubleSpinBox *dsbValue3 = nullptr;
    QSpinBox *sbValue3 = nullptr;
    QComboBox *cbValue3 = nullptr;

    QLabel *lblValue4 = nullptr;
    QDoubleSpinBox *dsbValue4 = nullptr;
    QSpinBox *sbValue4 = nullptr;
    QComboBox *cbValue4 = nullptr;
    QCheckBox *chbValue4 = nullptr;

    QLabel *lblValue5 = nullptr;
    QDoubleSpinBox *dsbValue5 = nullptr;
    QSpinBox *sbValue5 = nullptr;
    QComboBox *cbValue5 = nullptr;

    QLabel *lblValue6 = nullptr;
    QComboBox *cbValue6 = nullptr;

    QLabel *lblExpertValue1 = nullptr;
    ExpertModeLineEdit *leExpertValue1 = nullptr;
    QToolButton *btnExpertValue1Editor = nullptr;
    QLabel *lblExpertValue2 = nullptr;
    ExpertModeLineEdit *leExpertValue2 = nullptr;
    QToolButton *btnExpertValue2Editor = nullptr;

    QLabel *lblTransitionDuration = nullptr;
    QDoubleSpinBox *dsbTransitionDuration = nullptr;
    QLabel *lblEasing = nullptr;
    QComboBox *cbEasing = nullptr;
    QLabel *lblDelay = nullptr;
    QDoubleSpinBox *dsbDelay = nullptr;

    QLabel *lblTarget = nullptr;
    QComboBox *cbTarget = nullptr;
    ZvWarningIcon *targetWarning = nullptr;
    QLabel *lblParameter = nullptr;
    QComboBox *cbParameter = nullptr;
    QCheckBox *chbExpertMode = nullptr;

    QPushButton *btnFilter = nullptr;

    // The texts the plain fields of the current category and type give.
    PlainTexts plainTexts() const;

signals:
    void signalCommitAction(SkinElementActionSPtr action);

public slots:
    void cbActionChanged();
    void cbSourceChanged();
    void accept() override;
    void slotTypeChanged(int index);
    void cbValue1ItemSelected(int index);
    void cbValue2ItemSelected(int index);
    void chbValue4StateChanged(int state);
    void dsbValue1ValueChanged(double value);
    void dsbValue1bValueChanged(double value);
    void slotVariableNameChanged(int index);
    void slotTargetChanged();
    void slotFixTarget();
    void expertModeToggled();
    bool valueFromValueEditor(QString title, QString &text, bool rich);
    void openValue1Editor();
    void openExpertModeValue1Editor();
    void openExpertModeValue2Editor();
    void openFilterEditor();
    void actionFilterAccepted();
    void resetLocalActionFilter();
    void slotInsertPlaceholder(QString text);

public:
    void setupUIFields();
    void action2ui(int index);
    void ui2action();
    void valuesToExpertMode();
    void valuesFromExpertMode();
    void setupLocalActionFilter();
    void showTransitionFields(bool show);

    // The category that holds a type, 0 for one no category offers.
    static int categoryOfType(int type);
    static bool categoryHasTypeList(int category);

private:
    int currentCategory() const;
    int currentType() const;
    // The type the form shows: the one picked from a type list, else the Action entry.
    int shownType() const;
    const ActionTypeForm *shownForm() const;
    QSharedPointer<SkinElementAction> storedAction() const;
    SkinVariable *variableNamed(const QString &name) const;
    void buildForm();
    void buildActionRows(QGridLayout *grid);
    void buildValueRows(QGridLayout *grid);
    void buildOtherRows(QGridLayout *grid);
    void connectForm(QDialogButtonBox *buttons);
    QHBoxLayout *gridLine(QGridLayout *grid, int row);
    QToolButton *newEditButton();
    QComboBox *newChoice();
    QHBoxLayout *valueRow(QGridLayout *grid, int row, QLabel *label, std::initializer_list<QWidget *> widgets);
    QWidget *fieldWidget(ActionWidget widget) const;
    void fillTypeList(int category);
    void applyForm(bool isNew);
    void hideFields();
    void showField(const ActionField &field);
    void fillChoices(QComboBox *box, const std::vector<ActionChoice> &choices);
    void applyPresets(const std::vector<ActionPreset> &presets);
    void showExpertRows(const ActionTypeForm &form);
    void showTargets(const ActionTypeForm &form, bool isNew);
    void fillMediaTargets(ActionTargets targets);
    void showSizeUnits();
    void showProjectLanguages();
    void showVariableRows(bool isNew);
    void showKeptType();
    void fillTargets(const QStringList &list);
    void switchToExpert(const QString &value, const QString &value2, bool withValue2);
    bool loadValues(const SkinElementAction &action);
    bool loadParts(ActionCodec codec, const QString &value, const QString &value2);
    bool loadVariable(const SkinElementAction &action);
    void setFilterIcon();

    bool m_loading = false;
};
