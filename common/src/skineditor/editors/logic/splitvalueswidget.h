#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class ZvColorButton;

// One property given either as one value for all four sides (or corners) or as four values:
// integers in spin boxes or colours in swatch buttons. It only reports edits.
class SplitValuesWidget : public QWidget
{
    Q_OBJECT
public:
    enum ValueType { IntegerValue = 0, ColorValue = 1 };
    enum SplitType { SideSplit = 0, CornerSplit = 1 };

    SplitValuesWidget(ValueType valueType, SplitType splitType, QWidget *parent = nullptr);

    // What the single field shows now, not the value last given to setSingleValue.
    QVariant singleValue() const;
    QVariant splitValue(int index) const { return m_splitValues.at(index); }
    // Whether the widget holds something other than value (colours: any valid colour).
    bool valueSet(const QVariant &value) const;
    bool splitValueMode() const { return m_splitMode; }

    // The setters show a value without emitting anything.
    void setSingleValue(const QVariant &value);
    void setSplitValue(const QVariant &value, int index);
    void setSplitValueList(const QList<int> &values);
    void setSplitValueList(const QList<QColor> &values);
    void setSplitValueMode(bool splitMode);
    void setRange(int minimum, int maximum);
    // Shows the field as empty (several elements with different values); nothing is stored.
    void clearSingleValue();
    void clearSplitValue(int index);
    void setEditable(bool editable);
    void setLocked(bool locked);
    // Lays the four values out in two rows of two beside the toggle, for narrow columns.
    void wrapInTwoRows();

    QSpinBox *singleSpinBox = nullptr;
    ZvColorButton *singleColorButton = nullptr;
    QPushButton *toggleButton = nullptr;
    QList<QLabel *> iconLabels;
    QList<QSpinBox *> splitSpinBoxes;
    QList<ZvColorButton *> splitColorButtons;

signals:
    void singleValueChanged(QVariant value);
    void splitValueChanged(QVariant value, int index);
    void valueModeChanged(bool splitMode);

private slots:
    void slotValueModeToggled();
    void slotSingleValueChanged();
    void slotSplitValueChanged();

private:
    void showValue(QWidget *field, const QVariant &value);
    void updateToggleButton();

    ValueType m_valueType;
    bool m_splitMode = false;
    SplitType m_splitType;
    QVariant m_singleValue;
    QList<QVariant> m_splitValues;
    bool m_editable = true;
    bool m_locked = false;
};
