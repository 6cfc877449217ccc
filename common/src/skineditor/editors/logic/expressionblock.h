#pragma once

#include "config/zvlogicvocabulary.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSharedPointer>
#include <QSize>
#include <QWeakPointer>
#include <QWidget>

class ZvSkinEditorWindowBase;
class LogicEditTable;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class SkinElement;
class SkinElementLogicExpression;
class SkinModel2;
class SplitValuesWidget;
class ZvColorButton;
class ZvMarkdownHtmlLineEdit;

// A value caption that can say it shows a difference ("Δ" in front).
class DeltaLabel : public QLabel
{
    Q_OBJECT
public:
    DeltaLabel(const QString &text, QWidget *parent = nullptr);
    void setUseDelta(bool useDelta);

    QString plainText;
};

// A number field that may stay empty: one step below the range stands for empty.
class DefaultValueSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DefaultValueSpinBox(QWidget *parent = nullptr);

    void setAllowEmptyMode(bool allowEmpty);
    bool allowEmptyMode() const { return m_allowEmpty; }
    // The range minimum - 1 ... maximum: the extra step is the empty value.
    void setRange(double minimum, double maximum);
    // Whether the field stands for empty.
    bool isEmptyValue() const { return value() < minimum() + 1; }

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;

private:
    bool m_allowEmpty = true;
};

// One expression of a logic block (its value editors, its conditions, move and remove
// buttons) or of an action filter (property 100: conditions only). Edits go straight into
// the expression and are announced by signalEdited.
class ExpressionBlock : public QWidget
{
    Q_OBJECT
public:
    // The property marker of an action filter expression.
    static constexpr int ActionFilterProperty = 100;

    ExpressionBlock(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *skinEditor,
                    QSharedPointer<SkinElementLogicExpression> expression, SkinElementLogicProperty property,
                    QWidget *parent = nullptr);
    ~ExpressionBlock() override;

    QSize getEdit1Dimensions() const;
    QSize getEdit2Dimensions() const;
    bool shownMode() const { return m_shownMode; }

    QSharedPointer<SkinElementLogicExpression> expression;
    QWeakPointer<SkinModel2> skinModel;
    ZvSkinEditorWindowBase *skinEditor = nullptr;
    QGridLayout *gridLayout = nullptr;
    int property = 0;
    QLabel *orLabel = nullptr;
    LogicEditTable *conditionTable = nullptr;
    DeltaLabel *valueLabel1 = nullptr;
    DeltaLabel *valueLabel2 = nullptr;
    QLineEdit *lineEdit1 = nullptr;
    QLineEdit *lineEdit2 = nullptr;
    ZvMarkdownHtmlLineEdit *textEdit = nullptr;
    QComboBox *trueFalseBox = nullptr;
    QDoubleSpinBox *numberSpinBox = nullptr;
    DefaultValueSpinBox *spinBox1 = nullptr;
    DefaultValueSpinBox *spinBox2 = nullptr;
    ZvColorButton *colorButton = nullptr;
    SplitValuesWidget *borderColorEdit = nullptr;
    SplitValuesWidget *cornerRadiusEdit = nullptr;
    QPushButton *moveUpButton = nullptr;
    QPushButton *moveDownButton = nullptr;
    QPushButton *removeButton = nullptr;

signals:
    void signalMoveUp(ExpressionBlock *exprBlock);
    void signalMoveDown(ExpressionBlock *exprBlock);
    void signalDeleted(ExpressionBlock *exprBlock);
    void signalEdited();

public slots:
    void deleteClicked(bool force = false);
    void updateButtons();
    void showOrLabel();
    void setLogicMode(bool additiveMode, bool convertValues);
    void newValueEdited();
    void emitEdited();
    void moveUpClicked();
    void moveDownClicked();

private:
    QSharedPointer<SkinElement> element() const;
    void buildValueEditors(QLayout *row, const QSharedPointer<SkinModel2> &model);
    DeltaLabel *addValueLabel(QLayout *row, const QString &text);
    QLineEdit *addValueLine(QLayout *row, QLineEdit *edit);
    void addTrueFalse(QLayout *row);
    void addNumber(QLayout *row, double minimum, double maximum, int decimals);
    void addColor(QLayout *row);
    void addSplit(QLayout *row, SplitValuesWidget *split);
    void addValuePart(QLayout *row, bool css, double minimum, double maximum, bool decimals, QLineEdit **edit,
                      DefaultValueSpinBox **spinBox);
    void readValue();
    // The value text the editors stand for; false when nothing is to be written.
    bool valueText(QString *text) const;
    QPushButton *makeButton(const QString &icon, const QString &toolTip);

    bool m_constructing = true;
    bool m_shownMode = false;
};
