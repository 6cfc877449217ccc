/*
 * Collects a category and a title, checks them and passes the component's XML and picture on
 * through createWidget; the only thing stored here is one setting. The toolbox supplies the
 * category names and the component titles of a category. Choosing a category refills both the
 * replace list and the titles that accept() compares a new title with, so the two belong to the
 * category shown. A new category is requested by signal and enters the list only once its
 * directory exists.
 */
#include "skineditor/toolboxdialog/dlgcreatewidget.h"

#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/folders/skinfolders.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "toolbox/library/componentlibrary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QVBoxLayout>

namespace {
const QString openToolboxKey = QStringLiteral("skineditor/opencomponentstoolboxoncreation");
}

DlgCreateWidget::DlgCreateWidget(QByteArray xml, QImage picture, DialogSkinWidgets *owner, QWidget *parent)
    : QDialog(parent)
    , toolbox(owner)
    , skinXML(xml)
    , preview(picture)
{
    setWindowTitle(tr("Create Component"));
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto *box = new QGroupBox(tr("Component"), this);
    auto *boxLayout = new QVBoxLayout(box);
    auto *grid = new QGridLayout;
    boxLayout->addLayout(grid);
    mainLayout->addWidget(box);

    grid->addWidget(new QLabel(tr("Category:"), box), 0, 0);
    auto *categoryRow = new QHBoxLayout;
    categoryCombo = new QComboBox(box);
    addCategoryButton = new QPushButton(box);
    addCategoryButton->setFlat(true);
    addCategoryButton->setIcon(
        QIcon(zvHiDPIPixmap(addCategoryButton, QStringLiteral(":/images/actions/add.png"), QSize(20, 20), false)));
    addCategoryButton->setIconSize(QSize(20, 20));
    addCategoryButton->setToolTip(tr("Add Category"));
    // Push buttons in a dialog are auto-default, so Enter in the title field could press this one
    // instead of OK.
    addCategoryButton->setDefault(false);
    addCategoryButton->setAutoDefault(false);
    categoryRow->addWidget(categoryCombo, 10);
    categoryRow->addWidget(addCategoryButton);
    grid->addLayout(categoryRow, 0, 1);

    newRadio = new QRadioButton(tr("New Component Title:"), box);
    newRadio->setChecked(true);
    titleEdit = new QLineEdit(box);
    grid->addWidget(newRadio, 1, 0);
    grid->addWidget(titleEdit, 1, 1);
    replaceRadio = new QRadioButton(tr("Replace Component:"), box);
    replaceCombo = new QComboBox(box);
    grid->addWidget(replaceRadio, 2, 0);
    grid->addWidget(replaceCombo, 2, 1);
    openToolboxCheck = new QCheckBox(tr("Open Components Toolbox After Creation"), box);
    openToolboxCheck->setChecked(QSettings().value(openToolboxKey, true).toBool());
    grid->addWidget(openToolboxCheck, 3, 1);
    grid->setColumnMinimumWidth(1, 150);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mainLayout->addWidget(buttons);

    const QString userDefined = ComponentLibrary::userDefinedCategory();
    // Each name goes in at the top, so the order is reversed: A, B, C is listed as C, B, A.
    for (const QString &name : toolbox->getUserCategories())
        categoryCombo->insertItem(0, name == userDefined ? tr("User Defined") : name);
    // The first name inserted became current and moved down with each insertion, so the top one
    // has to be selected explicitly.
    categoryCombo->setCurrentIndex(0);
    // Connected after the filling, which would otherwise run the slot for its own index changes;
    // the direct call below does the first fill.
    connect(categoryCombo, &QComboBox::currentIndexChanged, this, &DlgCreateWidget::slotCategorySelected);
    connect(addCategoryButton, &QPushButton::clicked, this, &DlgCreateWidget::slotAddCategory);
    slotCategorySelected();

    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(newRadio);
    group->addButton(replaceRadio);
    slotNewReplaceToggled();
    // A switch toggles both buttons and so runs the slot twice; it only copies the state of
    // newRadio and may run any number of times.
    connect(group, &QButtonGroup::buttonToggled, this, &DlgCreateWidget::slotNewReplaceToggled);
    titleEdit->setFocus();

    connect(buttons, &QDialogButtonBox::accepted, this, &DlgCreateWidget::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgCreateWidget::reject);
}

// The combo box holds only the shown text, so the translated "User Defined" entry is turned back
// here into the library's name for it. Use this, not currentText(), for what goes to the toolbox.
QString DlgCreateWidget::chosenCategory() const
{
    const QString text = categoryCombo->currentText();
    return text == tr("User Defined") ? ComponentLibrary::userDefinedCategory() : text;
}

void DlgCreateWidget::slotNewReplaceToggled()
{
    titleEdit->setEnabled(newRadio->isChecked());
    replaceCombo->setEnabled(!newRadio->isChecked());
}

void DlgCreateWidget::slotCategorySelected()
{
    replaceCombo->clear();
    categoryComponents = toolbox->getComponentsForCategory(chosenCategory());
    replaceCombo->addItems(categoryComponents);
}

void DlgCreateWidget::slotAddCategory()
{
    QInputDialog input(this);
    input.setWindowTitle(tr("Create New Category"));
    input.setLabelText(tr("Category Title:"));
    input.setTextEchoMode(QLineEdit::Normal);
    input.setTextValue(QString());
    const QString answer = ZvModalSeam::exec(&input) == QDialog::Accepted ? input.textValue() : QString();
    // Keeps ASCII letters, digits and white space: "My-Clocks_2!" becomes "MyClocks2". A cancelled
    // input, or one with nothing left, ends as an empty name.
    static const QRegularExpression removed(QStringLiteral("[^a-zA-Z0-9\\d\\s]"));
    const QString name = QString(answer).remove(removed);
    if (name.isEmpty())
        return;
    // The directory test below needs the category to be there when the emit returns, so the
    // receiver must be connected directly, not queued.
    emit createCategory(name);
    if (SkinFolders::defaultSkinComponentsDirectory().exists(name) &&
        categoryCombo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        categoryCombo->addItem(name);
        // The index change runs slotCategorySelected(), which loads the titles of the new
        // category.
        categoryCombo->setCurrentIndex(categoryCombo->count() - 1);
    }
}

void DlgCreateWidget::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    // Titles and messages are shown literally, not as rich text.
    box.setTextFormat(Qt::PlainText);
    ZvModalSeam::exec(&box);
}

// A failed check returns before QDialog::accept(), so the dialog stays open with the input as it
// was.
void DlgCreateWidget::accept()
{
    const QString category = chosenCategory();
    QString title;
    if (newRadio->isChecked()) {
        title = titleEdit->text();
        if (title.isEmpty()) {
            warn(tr("You have to specify a name for the component!"));
            return;
        }
        // An exact, case-sensitive comparison within the chosen category only.
        if (categoryComponents.contains(title)) {
            warn(tr("This title is already used by another component.\nComponent titles must be unique inside each "
                    "category!"));
            return;
        }
    } else {
        title = replaceCombo->currentText();
        // A category without components leaves the replace list empty, and with it the title.
        if (title.isEmpty()) {
            warn(tr("You have to specify a name for the component!"));
            return;
        }
    }
    emit createWidget(title, category, skinXML, preview, openToolboxCheck->isChecked());
    QDialog::accept();
    // Stored only when the dialog is accepted; the constructor reads it back and takes true if
    // there is no stored value.
    QSettings().setValue(openToolboxKey, openToolboxCheck->isChecked());
}
