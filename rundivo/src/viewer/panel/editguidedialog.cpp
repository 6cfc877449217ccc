/*
 * Shows a guide's values in a form and sends the result as a signal. The constructor builds the
 * form and, when given a guide, copies its values into the fields. OK runs accept, which packs the
 * fields into a new record for guideEdited; Delete runs buttonClicked, which sends guideDeleted.
 * The guide passed in must stay valid while the dialog is open, because accept reads its id and
 * orientation.
 */
#include "viewer/panel/editguidedialog.h"

#include "project/model/zvguide.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUuid>
#include <QVBoxLayout>

EditGuideDialog::EditGuideDialog(ZvGuide *guide, QWidget *parent)
    : QDialog(parent)
    , guide(guide)
{
    auto *layout = new QVBoxLayout(this);
    // The dialog follows the size its layout asks for, so it shrinks when the orientation row is
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *group = new QGroupBox(tr("Guide"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto row = [groupLayout]() {
        auto *r = new QHBoxLayout;
        groupLayout->addLayout(r);
        return r;
    };

    // A widget rather than a bare layout, so that the row can be hidden as a whole.
    auto *orientationRow = new QWidget(group);
    auto *orientationLayout = new QHBoxLayout(orientationRow);
    orientationLayout->setContentsMargins(0, 0, 0, 0);
    horizontalButton = new QRadioButton(tr("Horizontal"), orientationRow);
    verticalButton = new QRadioButton(tr("Vertical"), orientationRow);
    auto *orientationGroup = new QButtonGroup(this);
    orientationGroup->addButton(horizontalButton);
    orientationGroup->addButton(verticalButton);
    horizontalButton->setChecked(true);
    orientationLayout->addWidget(horizontalButton);
    orientationLayout->addWidget(verticalButton);
    orientationLayout->addStretch();
    groupLayout->addWidget(orientationRow);

    QHBoxLayout *positionRow = row();
    positionRow->addWidget(new QLabel(tr("Position:"), group));
    positionBox = new QDoubleSpinBox(group);
    positionBox->setRange(-999999, 999999);
    positionBox->setDecimals(0);
    unitBox = new QComboBox(group);
    unitBox->addItem(tr("Pixels"), int(GuideUnitPixels));
    unitBox->addItem(tr("Percent"), int(GuideUnitPercent));
    positionRow->addWidget(positionBox);
    positionRow->addWidget(unitBox);
    positionRow->addStretch();
    // Connected before the guide's values are filled in, because choosing the unit there has to
    // set the decimals and range of the position box.
    connect(unitBox, &QComboBox::currentIndexChanged, this, &EditGuideDialog::unitChanged);

    QHBoxLayout *mirrorRow = row();
    mirroredBox = new QCheckBox(tr("Mirrored"), group);
    mirrorRow->addWidget(mirroredBox);
    mirrorRow->addStretch();

    QHBoxLayout *kindRow = row();
    projectButton = new QRadioButton(tr("Project"), group);
    globalButton = new QRadioButton(tr("Global"), group);
    // A group of its own makes Project and Global exclude each other without touching the
    // orientation pair.
    auto *kindGroup = new QButtonGroup(this);
    kindGroup->addButton(projectButton);
    kindGroup->addButton(globalButton);
    projectButton->setChecked(true);
    kindRow->addWidget(projectButton);
    kindRow->addWidget(globalButton);
    kindRow->addStretch();

    QHBoxLayout *lockRow = row();
    lockedBox = new QCheckBox(tr("Locked"), group);
    lockRow->addWidget(lockedBox);
    lockRow->addStretch();
    layout->addWidget(group);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    deleteButton = buttons->addButton(tr("Delete"), QDialogButtonBox::ResetRole);
    // Neither default nor auto-default, so the Enter key does not delete the guide.
    deleteButton->setDefault(false);
    deleteButton->setAutoDefault(false);
    // A new guide has nothing to delete.
    deleteButton->setVisible(guide != nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditGuideDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditGuideDialog::reject);
    // Sent for OK and Cancel as well; buttonClicked picks out Delete.
    connect(buttons, &QDialogButtonBox::clicked, this, &EditGuideDialog::buttonClicked);
    layout->addWidget(buttons);

    if (guide) {
        // The orientation of an existing guide is fixed: accept copies it from the guide.
        orientationRow->hide();
        (guide->orientation == Qt::Horizontal ? horizontalButton : verticalButton)->setChecked(true);
        // The unit goes before the position. A guide at 33.33 percent would otherwise be rounded
        // to 33, as the box starts with no decimals.
        unitBox->setCurrentIndex(unitBox->findData(int(guide->unit)));
        positionBox->setValue(guide->position);
        mirroredBox->setChecked(guide->mirrored);
        (guide->global ? globalButton : projectButton)->setChecked(true);
        lockedBox->setChecked(guide->locked);
    }
}

void EditGuideDialog::unitChanged()
{
    if (unitBox->currentData().toInt() == GuideUnitPercent) {
        positionBox->setDecimals(2);
        positionBox->setRange(0, 100);
    } else {
        positionBox->setRange(-999999, 999999);
        positionBox->setDecimals(0);
    }
}

// An existing guide keeps its id, by which the receiver finds the record to replace; a new one
// gets a fresh UUID. The record belongs to the receiver once the signal is sent, so it is not used
// here afterwards.
void EditGuideDialog::accept()
{
    auto *edited = new ZvGuide;
    if (guide) {
        edited->id = guide->id;
        edited->orientation = guide->orientation;
    } else {
        edited->id = QUuid::createUuid().toString();
        edited->orientation = horizontalButton->isChecked() ? Qt::Horizontal : Qt::Vertical;
    }
    edited->position = positionBox->value();
    edited->unit = ObjectGuideUnit(unitBox->currentData().toInt());
    edited->mirrored = mirroredBox->isChecked();
    edited->global = globalButton->isChecked();
    edited->locked = lockedBox->isChecked();
    emit guideEdited(edited);
    QDialog::accept();
}

void EditGuideDialog::reject() { QDialog::reject(); }

// A button with the reset role does not close the dialog, so this does. It closes as rejected, and
// since the receiver may free the guide, the pointer is not used after the signal.
void EditGuideDialog::buttonClicked(QAbstractButton *button)
{
    if (button == deleteButton) {
        emit guideDeleted(guide);
        QDialog::reject();
    }
}
