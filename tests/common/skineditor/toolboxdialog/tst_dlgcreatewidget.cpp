/*
 * Drives the component creation dialog against a toolbox whose library is scanned from packages in
 * a temporary directory. init builds that tree and waits for the scan, then each test gets its
 * dialog from dialog(), which wires it to the toolbox by direct connections. So a test can look at
 * the library and the disk as soon as the triggering call returns. Prompts and warnings are modal,
 * which is why an Answers object has to exist before the call that opens them. The dialog holds a
 * raw pointer to the toolbox and must be gone before cleanup.
 */
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/toolboxdialog/dlgcreatewidget.h"
#include "support/skincontrollertestutil.h"
#include "support/testsettings.h"
#include "support/widgetstesting.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/library/componentlibrary.h"
#include "toolboxtesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Absent until a dialog is accepted, and the box is then ticked by default.
const QString openKey = QStringLiteral("skineditor/opencomponentstoolboxoncreation");

// Answers input dialogs with a text and message boxes with OK, keeping the boxes' texts.
struct Answers
{
    explicit Answers(const QString &input = QString())
        : answerer([this, input](QDialog *dialog) {
            // Title and label go into one string, so a test checks both with a single comparison
            // such as "Create New Category|Category Title:".
            if (auto *ask = qobject_cast<QInputDialog *>(dialog)) {
                asked << ask->windowTitle() + QLatin1Char('|') + ask->labelText();
                ask->setTextValue(input);
                return int(QDialog::Accepted);
            }
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // A dialog of another kind leaves an empty string, so it shows up as a difference when
            // texts is compared.
            texts << (box ? box->text() : QString());
            return int(QMessageBox::Ok);
        })
    {
    }
    QStringList asked;
    QStringList texts;
    // Declared last because its handler writes to the two lists: they are constructed before it
    // and destroyed after it.
    DialogAnswerer answerer;
};

QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

class TstDlgCreateWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void categoriesInReverseLibraryOrder();
    void addCategory_data();
    void addCategory();
    void titles_data();
    void titles();
    void radioButtonsEnableOneField();
    void cancelAndOpenToolboxSetting();
    void screenshot();

private:
    QString root() const { return m_root->filePath(QStringLiteral("components")); }
    std::unique_ptr<DlgCreateWidget> dialog();

    // Declared before the toolbox, so even without cleanup the directory would outlive the library
    // that was scanned from it.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<DialogSkinWidgets> m_toolbox;
};

// Runs before each test function and each data row, so packages or categories that one row adds
// are not there for the next.
void TstDlgCreateWidget::init()
{
    // A choice stored under openKey by an earlier test would otherwise break the check that the
    // box is ticked by default.
    QSettings().clear();
    m_root = std::make_unique<QTemporaryDir>();
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), root());
    // A built-in package whose category, Material, must not appear in the dialog's category list.
    writeComponentTestPackage(root() + "/Built-in_Rundivo4/Material/m.zvskc", QStringLiteral("Built"));
    writeComponentTestPackage(root() + "/Zeta/z1.zvskc", QStringLiteral("Button"));
    writeComponentTestPackage(root() + "/Zeta/z2.zvskc", QStringLiteral("Slider"));
    writeComponentTestPackage(root() + "/Alpha/a1.zvskc", QStringLiteral("Card"));
    // A directory without packages gives a category without components, which the tests of an
    // empty replace list need.
    QDir().mkpath(root() + "/User Defined");
    m_toolbox = std::make_unique<DialogSkinWidgets>(nullptr, QSharedPointer<ZvProject>(), newModel());
    m_toolbox->updateItemsLists();
    // Runs the event loop until the scan is done. A dialog made earlier could find no categories
    // or titles to list.
    QTRY_VERIFY(m_toolbox->library()->isScanned());
}

void TstDlgCreateWidget::cleanup()
{
    // The toolbox goes first, because resetting the temporary directory deletes the files its
    // library was scanned from.
    m_toolbox.reset();
    m_root.reset();
}

std::unique_ptr<DlgCreateWidget> TstDlgCreateWidget::dialog()
{
    auto created = std::make_unique<DlgCreateWidget>(QByteArrayLiteral("<skin/>"), componentTestPicture(),
                                                     m_toolbox.get(), nullptr);
    // As the editor window wires it: both run before the emitting call returns.
    QObject::connect(created.get(), &DlgCreateWidget::createWidget, m_toolbox.get(), &DialogSkinWidgets::createWidget);
    QObject::connect(created.get(), &DlgCreateWidget::createCategory, m_toolbox.get(),
                     [this](QString title) { m_toolbox->addCategory(title); });
    return created;
}

void TstDlgCreateWidget::categoriesInReverseLibraryOrder()
{
    auto d = dialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("Create Component"));
    // Descending order, so index 0 is Zeta, 1 is User Defined and 2 is Alpha. The other tests rely
    // on these indexes and on Zeta being selected at the start.
    QCOMPARE(items(d->categoryCombo), (QStringList{ "Zeta", "User Defined", "Alpha" }));
    QCOMPARE(d->categoryCombo->currentText(), QStringLiteral("Zeta"));
    QCOMPARE(items(d->replaceCombo), (QStringList{ "Button", "Slider" }));
    d->categoryCombo->setCurrentIndex(2);
    QCOMPARE(items(d->replaceCombo), QStringList{ "Card" });
    // Coming from Alpha, the replace list must be emptied as well as filled: "Card" may not stay
    // behind.
    d->categoryCombo->setCurrentIndex(1);
    QVERIFY(items(d->replaceCombo).isEmpty());
}

// The expected current category also tells whether a directory is made: "My Cat" means one new
// directory, "Zeta" means that the selection and the disk stay as they were.
void TstDlgCreateWidget::addCategory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("punctuation is taken out") << "My Cat!"
                                              << "My Cat" << QStringList();
    QTest::newRow("punctuation alone adds nothing") << "!?/.."
                                                    << "Zeta" << QStringList();
    QTest::newRow("a name in use") << "Alpha"
                                   << "Zeta" << QStringList{ "This category title is already used!" };
}

void TstDlgCreateWidget::addCategory()
{
    QFETCH(QString, typed);
    QFETCH(QString, current);
    QFETCH(QStringList, warnings);
    auto d = dialog();
    const QStringList before = QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Must be in place before the click, which returns only after the title prompt and a possible
    // warning have been answered.
    Answers answers(typed);
    d->addCategoryButton->click();
    QCOMPARE(answers.asked, QStringList{ "Create New Category|Category Title:" });
    QCOMPARE(answers.texts, warnings);
    QCOMPARE(d->categoryCombo->currentText(), current);
    const QStringList after = QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Counting before and after also catches a directory made under some other name, for instance
    // from the title as typed.
    QCOMPARE(after.size() - before.size(), current == QLatin1String("My Cat") ? 1 : 0);
    if (current == QLatin1String("My Cat"))
        QVERIFY(QFileInfo(root() + "/My Cat").isDir());
}

// An empty warning marks a title that is accepted. The last two rows show that titles are compared
// with regard to letter case and that a single space counts as a name.
void TstDlgCreateWidget::titles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty") << ""
                           << "You have to specify a name for the component!";
    QTest::newRow("in use") << "Button"
                            << "This title is already used by another component.\nComponent titles must be "
                               "unique inside each category!";
    QTest::newRow("another letter case") << "button" << QString();
    QTest::newRow("one space") << " " << QString();
}

void TstDlgCreateWidget::titles()
{
    QFETCH(QString, title);
    QFETCH(QString, warning);
    auto d = dialog();
    // Keeps the toolbox window from being opened by the accepted rows.
    d->openToolboxCheck->setChecked(false);
    QSignalSpy created(d.get(), &DlgCreateWidget::createWidget);
    Answers answers;
    d->titleEdit->setText(title);
    // The dialog has to be visible first, or the later check that a refused title leaves it open
    // would prove nothing.
    d->show();
    // Calls the slot by name through the meta-object, so its C++ access level does not matter.
    // Within one thread the call is direct and has finished when it returns.
    QMetaObject::invokeMethod(d.get(), "accept");
    // A refused title gives exactly one warning and no signal, and the dialog stays open with the
    // typed text untouched, ready for correction.
    if (!warning.isEmpty()) {
        QCOMPARE(answers.texts, QStringList{ warning });
        QCOMPARE(created.count(), 0);
        QVERIFY(d->isVisible());
        QCOMPARE(d->titleEdit->text(), title);
        return;
    }
    QVERIFY(answers.texts.isEmpty());
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().at(0).toString(), title);
    QCOMPARE(created.first().at(1).toString(), QStringLiteral("Zeta"));
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The toolbox wrote the package before the dialog closed.
    QStringList zeta;
    // The new component comes last in its category: with the title "button" the list reads Button,
    // Slider, button.
    for (const SkinWidget *w : m_toolbox->library()->widgets()) {
        if (w->category == QLatin1String("Zeta"))
            zeta << w->title;
    }
    QCOMPARE(zeta, (QStringList{ "Button", "Slider", title }));
    // The two packages from init plus the new one. A title differing only in case must therefore
    // get a file of its own and not overwrite Button's.
    QCOMPARE(QDir(root() + "/Zeta").entryList(QDir::Files).size(), 3);
}

void TstDlgCreateWidget::radioButtonsEnableOneField()
{
    auto d = dialog();
    QVERIFY(d->newRadio->isChecked());
    QVERIFY(d->titleEdit->isEnabled() && !d->replaceCombo->isEnabled());
    // Only one button is set here. The other must go off by itself, and the enabled field must
    // change with it.
    d->replaceRadio->setChecked(true);
    QVERIFY(!d->titleEdit->isEnabled() && d->replaceCombo->isEnabled());
    QVERIFY(!d->newRadio->isChecked());

    // Replace in a category without components warns like an empty title.
    d->categoryCombo->setCurrentIndex(1);
    Answers answers;
    QSignalSpy created(d.get(), &DlgCreateWidget::createWidget);
    QMetaObject::invokeMethod(d.get(), "accept");
    QCOMPARE(answers.texts, QStringList{ "You have to specify a name for the component!" });
    QCOMPARE(created.count(), 0);
}

void TstDlgCreateWidget::cancelAndOpenToolboxSetting()
{
    {
        // The inner scope destroys the cancelled dialog before the second one is made, so the
        // second starts from the stored settings alone.
        auto d = dialog();
        QVERIFY(d->openToolboxCheck->isChecked()); // default true
        QSignalSpy created(d.get(), &DlgCreateWidget::createWidget);
        d->titleEdit->setText("New");
        d->openToolboxCheck->setChecked(false);
        d->reject();
        QCOMPARE(created.count(), 0);
        // Cancelling must not write the key at all, not even with its default value.
        QVERIFY(!QSettings().contains(openKey));
    }
    auto d = dialog();
    QSignalSpy created(d.get(), &DlgCreateWidget::createWidget);
    d->titleEdit->setText("New");
    d->openToolboxCheck->setChecked(false);
    QMetaObject::invokeMethod(d.get(), "accept");
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().at(4).toBool(), false);
    // An absent key would read as false too. The new dialog made at the end settles it: it is
    // unticked although the default is ticked, so the value was stored.
    QCOMPARE(QSettings().value(openKey).toBool(), false);
    QVERIFY(!m_toolbox->isVisible());
    QCOMPARE(dialog()->openToolboxCheck->isChecked(), false);
}

void TstDlgCreateWidget::screenshot()
{
    auto d = dialog();
    d->titleEdit->setText(QStringLiteral("Play Button"));
    d->show();
    // Size and contents are checked on a window that is really on screen, after its layout has
    // been applied.
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    const QImage shot = d->grab().toImage();
    // Saving the picture is optional and depends on the environment. The checks below run either
    // way.
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(qEnvironmentVariable("ZV_SCREENSHOT_DIR") + QStringLiteral("/create-component.png"));
    // A fixed size: the dialog keeps its size hint.
    QCOMPARE(d->size(), d->sizeHint());
    QCOMPARE(d->minimumSize(), d->maximumSize());
    // The grabbed picture is measured in device pixels: a dialog of 400 by 300 at ratio 2 gives
    // 800 by 600.
    QCOMPARE(shot.size(), d->size() * d->devicePixelRatio());
    QCOMPARE(d->newRadio->text(), QStringLiteral("New Component Title:"));
    QCOMPARE(d->replaceRadio->text(), QStringLiteral("Replace Component:"));
    QCOMPARE(d->openToolboxCheck->text(), QStringLiteral("Open Components Toolbox After Creation"));
    QVERIFY(d->titleEdit->width() >= 150);
    QVERIFY(d->titleEdit->isEnabled() && !d->replaceCombo->isEnabled());
    QCOMPARE(d->categoryCombo->currentText(), QStringLiteral("Zeta"));
    QCOMPARE(d->replaceCombo->currentText(), QStringLiteral("Button"));
}

QTEST_MAIN(TstDlgCreateWidget)
#include "tst_dlgcreatewidget.moc"
