#pragma once

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class ZvGuide;

// Edits one guide or defines a new one. It never changes the guide it edits:
// the result is a new record carried by guideEdited, owned by the receiver.
class EditGuideDialog : public QDialog
{
    Q_OBJECT
public:
    // guide null: a new guide.
    EditGuideDialog(ZvGuide *guide, QWidget *parent = nullptr);

    QRadioButton *horizontalButton = nullptr;
    QRadioButton *verticalButton = nullptr;
    QDoubleSpinBox *positionBox = nullptr;
    QComboBox *unitBox = nullptr;
    QCheckBox *mirroredBox = nullptr;
    QRadioButton *projectButton = nullptr;
    QRadioButton *globalButton = nullptr;
    QCheckBox *lockedBox = nullptr;
    QDialogButtonBox *buttons = nullptr;
    QPushButton *deleteButton = nullptr;

signals:
    void guideEdited(ZvGuide *guide);
    void guideDeleted(ZvGuide *guide);

public slots:
    void unitChanged();
    void accept() override;
    void reject() override;
    void buttonClicked(QAbstractButton *button);

private:
    ZvGuide *guide = nullptr;
};
