/*
 * Builds the tabbed preferences dialog, fills it from the stored settings and writes the fields
 * back on OK. The constructor creates the boxes first, because updateDataToUI then writes into
 * their widgets; OK goes through saveAndClose to updateUIToData, while Cancel drops the field
 * values. The live preview sizes are held in previewSizes, where the index of a record is also its
 * table row, so edits change list and table together and reach the settings only on OK. Resetting
 * the warnings and changing the feed address bypass this path and write at once.
 */
#include "startup/dialogs/dialogobjectsettings.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/shortcutssettingswidget.h"
#include "capture/zvturntablecontrol.h"
#include "commonwidgets/zvmodalseam.h"
#include "export/templates/htmltemplate.h"
#include "skin/skin.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "widgets/zvfilelineedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// U+202D forces left-to-right display of what follows it, so the code in brackets keeps its order
// after a language name written right to left.
const QChar leftToRightOverride(0x202D);
// Shared by the reading and the writing of the size array; both sides must use the same key.
const QString previewSizesKey = QStringLiteral("skineditor/skinpreviewsizes");

// The resampling filters of the image library, by the number stored.
const char *const filterNames[] = {
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Box"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Triangle"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Hermite"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Hanning"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Hamming"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Blackman"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Gaussian Blurry"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Gaussian Sharp"),
    // Misspelt source text: catalogues key on it; the English catalogue shows it right.
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Quadardic"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Cubic"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Catmull-Rom"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Mitchell"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Lanczos2"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Lanczos3"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Blackman/Bessel"),
    QT_TRANSLATE_NOOP("DialogObjectSettings", "Blackman/sinc"),
};

// updateUIToData turns the separators back and compares the text with absolutePath(), so the text
// shown has to be made from absolutePath() too. Otherwise an untouched folder would count as
// changed and be stored.
QString absoluteNative(const QDir &dir) { return QDir::toNativeSeparators(dir.absolutePath()); }

// A grid whose third column takes the spare width, followed by a stretch inside its box.
QGridLayout *boxGrid(QGroupBox *box, int stretch = 1)
{
    // Created without a parent; addLayout below hands it to the box's layout, which then owns it.
    auto *grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    layout->addStretch(stretch);
    return grid;
}

// Stacks the boxes in one column in list order. Adding them to the grid makes the page their
// parent, so they are destroyed with it.
QWidget *pageOf(const QList<QGroupBox *> &boxes)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i, 0);
    return page;
}

void showRestartNotice(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Rundivo"), text, QMessageBox::Ok, parent);
    ZvModalSeam::exec(&box);
}

} // namespace

// The order matters: the boxes create the widgets and the connections between them, and only then
// can updateDataToUI fill them. Filling a check box may emit toggled, which is how the beta box
// and the SSL port get enabled to match their stored switches.
DialogObjectSettings::DialogObjectSettings(QWidget *parent)
    : QDialog(parent)
{
    generalBox = createGeneralSettingsBox();
    directoriesBox = createDirectoriesSettingsBox();
    outputBox = createOutputSettingsBox();
    remappingBox = createRemappingSettingsBox();
    webserverBox = createWebserverSettingsBox();

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &DialogObjectSettings::saveAndClose);
    // Cancel writes nothing from the fields. Added, edited or deleted preview sizes are lost as
    // well, since they exist only in this dialog's list until updateUIToData runs.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *tabs = new QTabWidget;
    tabs->addTab(pageOf({ generalBox }), tr("General"));
    tabs->addTab(pageOf({ directoriesBox, outputBox }), tr("Files"));
    tabs->addTab(pageOf({ webserverBox }), tr("Web Server"));
    tabs->addTab(pageOf({ remappingBox }), tr("Images/Skin Editor"));
    tabs->addTab(new ShortcutsSettingsWidget(this), tr("Keyboard Shortcuts"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttonBox);
    setWindowTitle(tr("Preferences"));

    updateDataToUI();
    // Connected only now, so that filling the field asks for nothing.
    connect(checkUpdatesBeta, &QCheckBox::toggled, this, &DialogObjectSettings::slotCheckUpdatesBeta);
}

// The list holds plain pointers and owns the records; the widgets are freed through their Qt
// parents.
DialogObjectSettings::~DialogObjectSettings() { qDeleteAll(previewSizes); }

// Pairs by index with getStandardPreviewSizes, so both lists must keep the same length and order.
// The texts are not translated, and once the user presses OK they are stored like descriptions
// typed by hand.
QStringList DialogObjectSettings::getStandardPreviewDescriptions()
{
    return { QStringLiteral("Phone Portrait (320px)"), QStringLiteral("Phone Landscape (480px)"),
             QStringLiteral("Tablet Portrait (768px)"), QStringLiteral("Tablet Landscape (1024px)") };
}

// Each entry must read width, a lower-case x, height, because updateDataToUI splits it at the x.
// The widths are a little below those named in the descriptions, for example 310 for the 320px
// phone.
QStringList DialogObjectSettings::getStandardPreviewSizes()
{
    return { QStringLiteral("310x352"), QStringLiteral("468x202"), QStringLiteral("750x920"),
             QStringLiteral("1010x660") };
}

QGroupBox *DialogObjectSettings::createGeneralSettingsBox()
{
    auto *box = new QGroupBox(tr("General Settings"));
    QGridLayout *grid = boxGrid(box, 100);
    int row = 0;
    // An empty label leaves the first cell free but still uses up a row, so the field appears
    // below the previous one as part of the same group. The captures by reference are fine because
    // the lambda is used only while this method runs.
    auto addRow = [&](const QString &label, QWidget *field, Qt::Alignment alignment = {}) {
        if (!label.isEmpty())
            grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row, 1, alignment);
        ++row;
    };

    languageCombo = new QComboBox;
    // Needs languageCombo to exist already, and must run before updateDataToUI looks up the stored
    // code among the entries.
    findLanguages();
    addRow(tr("Language:"), languageCombo, Qt::AlignLeft);

    auto *themes = new QWidget;
    auto *themeLayout = new QHBoxLayout(themes);
    themeLayout->setContentsMargins(0, 0, 0, 0);
    darkTheme = new QRadioButton(tr("Dark"));
    lightTheme = new QRadioButton(tr("Light"));
    systemTheme = new QRadioButton(tr("System"));
    // Makes the three choices exclusive: checking one unchecks the others. updateDataToUI relies
    // on this when more than one theme flag is set.
    auto *themeGroup = new QButtonGroup(themes);
    for (QRadioButton *button : { darkTheme, lightTheme, systemTheme }) {
        themeGroup->addButton(button);
        themeLayout->addWidget(button);
    }
    addRow(tr("Theme:"), themes, Qt::AlignLeft);

    welcomeScreen = new QCheckBox(tr("Show on startup"));
    addRow(tr("Welcome Screen:"), welcomeScreen);
    confirmOverwrite = new QCheckBox(tr("Confirm overwrite"));
    addRow(tr("Output:"), confirmOverwrite);
    openAfterCreate = new QCheckBox(tr("Open after creation"));
    addRow(QString(), openAfterCreate);
    compressTiff = new QCheckBox(tr("Save TIFF files compressed"));
    addRow(QString(), compressTiff);
    checkUpdates = new QCheckBox(tr("Check for updates every 7 days"));
    addRow(tr("Updates:"), checkUpdates);
    checkUpdatesBeta = new QCheckBox(tr("Include beta versions"));
    // Starts disabled because toggled fires only on a change: if the stored update check is off,
    // the unchecked box stays as it is, no signal comes, and this state has to be right already.
    checkUpdatesBeta->setEnabled(false);
    connect(checkUpdates, &QCheckBox::toggled, checkUpdatesBeta, &QWidget::setEnabled);
    addRow(QString(), checkUpdatesBeta);
    quitLastWindow = new QCheckBox(tr("Quit with last window closed"));
    addRow(tr("Closing:"), quitLastWindow);
    showDebugLog = new QCheckBox(tr("Show debug messages in log window"));
    addRow(tr("Capture:"), showDebugLog);
    autoFolder = new QCheckBox(tr("Use numbered folders for new projects"));
    addRow(tr("Templates:"), autoFolder);
    resetWarningsButton = new QPushButton(tr("Reset warnings"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press this
    // button instead of OK.
    resetWarningsButton->setAutoDefault(false);
    connect(resetWarningsButton, &QPushButton::clicked, this, &DialogObjectSettings::resetWarnings);
    addRow(tr("Warning Dialogs:"), resetWarningsButton, Qt::AlignLeft);
    return box;
}

// The field brings its own browse button, which is laid out here as a separate cell so that the
// buttons of all folder rows line up in the third column.
ZvFileLineEdit *DialogObjectSettings::addFolderRow(QGridLayout *grid, int row, const QString &label,
                                                   const QString &caption)
{
    auto *field = new ZvFileLineEdit;
    field->folderMode = true;
    field->absolutePaths = true;
    field->dialogCaption = caption;
    field->browseButton->setText(tr("Choose..."));
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(field->browseButton, row, 2);
    return field;
}

QGroupBox *DialogObjectSettings::createDirectoriesSettingsBox()
{
    auto *box = new QGroupBox(tr("Directories"));
    auto *grid = new QGridLayout;
    // Unlike in boxGrid, the second column stretches here, so the path fields take the spare width
    // and the browse buttons keep their size.
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    layout->addStretch();
    skinDirectory = addFolderRow(grid, 0, tr("Skin Directory:"), tr("Select Default Skin Directory"));
    skinComponentsDirectory =
        addFolderRow(grid, 1, tr("Skin Components Directory:"), tr("Select Default Skin Components Directory"));
    htmlTemplateDirectory =
        addFolderRow(grid, 2, tr("HTML Template Directory:"), tr("Select Default Template Directory"));
    outputTemplateDirectory =
        addFolderRow(grid, 3, tr("Output Template Directory:"), tr("Select Default Output Template Directory"));
    turntableDirectory = addFolderRow(grid, 4, tr("Turntable Directory:"), tr("Select Default Turntable Directory"));
    return box;
}

QGroupBox *DialogObjectSettings::createOutputSettingsBox()
{
    auto *box = new QGroupBox(tr("Output"));
    auto *grid = new QGridLayout(box);
    // A plain line edit rather than a folder row: the fall-back is the bare name "output", and the
    // text is stored exactly as typed, with no conversion of separators.
    outputFolder = new QLineEdit;
    grid->addWidget(new QLabel(tr("Default Folder:")), 0, 0);
    grid->addWidget(outputFolder, 0, 1);
    return box;
}

QGroupBox *DialogObjectSettings::createRemappingSettingsBox()
{
    auto *box = new QGroupBox(tr("Images/Skin Editor Settings"));
    QGridLayout *grid = boxGrid(box);

    filterCombo = new QComboBox;
    // The item data is the stored number and starts at 1, one above the array index. That leaves 0
    // to mean no selection, which is what toInt() gives for missing data and what updateUIToData
    // refuses to store. The order of filterNames is therefore part of the settings format:
    // inserting a name in the middle would change the meaning of numbers already saved.
    for (int i = 0; i < int(std::size(filterNames)); ++i)
        filterCombo->addItem(tr(filterNames[i]), i + 1);
    grid->addWidget(new QLabel(tr("Interpolation Filter:")), 0, 0);
    grid->addWidget(filterCombo, 0, 1);

    rememberPropertiesOpen = new QCheckBox(tr("Remember open properties panels"));
    grid->addWidget(new QLabel(tr("Skin Editor:")), 1, 0);
    grid->addWidget(rememberPropertiesOpen, 1, 1);

    previewSizesTable = new QTableWidget(0, 2);
    previewSizesTable->setHorizontalHeaderLabels({ tr("Description"), tr("Size") });
    previewSizesTable->verticalHeader()->hide();
    previewSizesTable->setColumnWidth(0, 150);
    previewSizesTable->horizontalHeader()->setStretchLastSection(true);
    // Sizes are changed only through the dialog opened by a double click, so the text of a cell
    // such as "310x352" is never parsed back into numbers.
    previewSizesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewSizesTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Single cells can be selected, so one row may show up twice in a selection;
    // deletePreviewSizes allows for that.
    previewSizesTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(previewSizesTable, &QTableWidget::cellDoubleClicked, this, &DialogObjectSettings::editPreviewSize);
    connect(previewSizesTable, &QTableWidget::itemSelectionChanged, this,
            &DialogObjectSettings::previewSizesSelectionChanged);

    addPreviewSizeButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/add.png")), QString());
    addPreviewSizeButton->setToolTip(tr("Add Preview Size"));
    deletePreviewSizesButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/remove.png")), QString());
    deletePreviewSizesButton->setToolTip(tr("Delete Preview Size(s)"));
    // Nothing is selected yet; previewSizesSelectionChanged switches the button from here on.
    deletePreviewSizesButton->setEnabled(false);
    for (QPushButton *button : { addPreviewSizeButton, deletePreviewSizesButton })
        button->setAutoDefault(false);
    connect(addPreviewSizeButton, &QPushButton::pressed, this, &DialogObjectSettings::addPreviewSize);
    connect(deletePreviewSizesButton, &QPushButton::pressed, this, &DialogObjectSettings::deletePreviewSizes);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(addPreviewSizeButton);
    buttons->addWidget(deletePreviewSizesButton);
    buttons->addStretch();
    auto *sizes = new QHBoxLayout;
    sizes->addWidget(previewSizesTable);
    sizes->addLayout(buttons);
    grid->addWidget(new QLabel(tr("Live Preview Sizes:")), 2, 0, Qt::AlignTop);
    grid->addLayout(sizes, 2, 1);
    return box;
}

QGroupBox *DialogObjectSettings::createWebserverSettingsBox()
{
    auto *box = new QGroupBox(tr("Integrated Web Server Settings"));
    QGridLayout *grid = boxGrid(box);
    // 0 is the minimum of the range, and a spin box shows its special text at the minimum, so a
    // stored port of 0 appears as "Auto".
    auto portBox = [] {
        auto *spin = new QSpinBox;
        spin->setRange(0, 65535);
        spin->setSingleStep(100);
        spin->setSpecialValueText(tr("Auto"));
        return spin;
    };
    webserverEnabled = new QCheckBox(tr("Use integrated web server"));
    webserverLocalOnly = new QCheckBox(tr("Only local host"));
    webserverLocalOnly->setToolTip(tr("If selected, the web server listens only to the localhost address."));
    webserverStartOnLoad = new QCheckBox(tr("Open server on startup"));
    webserverPort = portBox();
    webserverSsl = new QCheckBox(tr("Enabled"));
    webserverSslPort = portBox();
    // Same reason as for the beta box: a stored "off" causes no toggled signal, so the disabled
    // state has to be set beforehand.
    webserverSslPort->setEnabled(false);
    connect(webserverSsl, &QCheckBox::toggled, webserverSslPort, &QWidget::setEnabled);

    const QList<QPair<QString, QWidget *>> rows = { { tr("Open HTML Output:"), webserverEnabled },
                                                    { tr("Network Access:"), webserverLocalOnly },
                                                    { tr("Application Launch:"), webserverStartOnLoad },
                                                    { tr("Port:"), webserverPort },
                                                    { tr("HTTPS Server:"), webserverSsl },
                                                    { tr("SSL Port:"), webserverSslPort } };
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i].first), i, 0);
        // The cast yields null for the check boxes. Spin boxes are aligned left to keep their
        // natural width, while check boxes fill the cell.
        const bool spin = qobject_cast<QSpinBox *>(rows[i].second);
        grid->addWidget(rows[i].second, i, 1, spin ? Qt::AlignLeft : Qt::Alignment());
    }
    return box;
}

// Offers the system default, English, and one entry for each catalogue found in the language
// folder, in order of file name. The item data is the code that gets stored.
void DialogObjectSettings::findLanguages()
{
    languageCombo->clear();
    // The empty code stands for the system default and equals the fall-back used when no language
    // is stored, so a fresh installation selects this entry.
    languageCombo->addItem(tr("System Default"), QString());
    languageCombo->addItem(QStringLiteral("English ") + leftToRightOverride + QStringLiteral("(en)"),
                           QStringLiteral("en"));
    const QDir folder(getLangPath());
    const QStringList files = folder.entryList({ QStringLiteral("rundivo_*.qm") }, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // The prefix has 8 characters, so "rundivo_de.qm" becomes "de.qm" here and "de" after the
        // suffix is removed.
        QString code = file.mid(int(qstrlen("rundivo_")));
        code.remove(QStringLiteral(".qm"));
        // The English entry is already there; a catalogue for it only mends spellings.
        if (code == QLatin1String("en"))
            continue;
        // Loaded only to look up the language's own name and never installed, so the running
        // interface keeps its language. A new translator for each file also means no name can come
        // from the previous catalogue.
        QTranslator translator;
        QString name;
        // Context, source text and disambiguation together form the lookup key, so they must match
        // the catalogues to the letter, including "it's". If loading or the lookup fails the name
        // stays empty and the entry shows only the code in brackets.
        if (translator.load(folder.filePath(file)))
            name = translator.translate("CurrentLanguage", "English", "Name of the language in it's language");
        languageCombo->addItem(
            name + QLatin1Char(' ') + leftToRightOverride + QLatin1Char('(') + code + QLatin1Char(')'), code);
    }
}

// Writes one record into its table row. The row must already exist in both previewSizes and the
// table, so callers set the row count first. setItem takes ownership of the new item and deletes
// the one it replaces, which makes refilling a row after an edit fine.
void DialogObjectSettings::fillPreviewSizeRow(int row)
{
    const SkinPreviewSize *size = previewSizes.at(row);
    const QStringList texts = { size->description, QStringLiteral("%1x%2").arg(size->width).arg(size->height) };
    for (int column = 0; column < 2; ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        previewSizesTable->setItem(row, column, item);
    }
}

// Fills every field from the settings, with the fall-back given at each read. The fall-backs of
// the language and theme are repeated in updateUIToData and must stay the same there, or an
// untouched dialog would report a change. It appends to previewSizes without clearing it, so it is
// meant to run once for each dialog.
void DialogObjectSettings::updateDataToUI()
{
    QSettings settings;
    // findData gives -1 for a code whose catalogue is no longer there; the clamp to 0 then selects
    // the system default.
    const int language = languageCombo->findData(zvGeneralSetting(QStringLiteral("language"), QString()).toString());
    languageCombo->setCurrentIndex(std::max(language, 0));

    // The theme is kept as two flags: dark, system, or neither for light. With nothing stored they
    // read true and false, which selects Dark. If both are set, System wins because it is checked
    // last and the group unchecks Dark.
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    const bool system = zvGeneralSetting(QStringLiteral("systemtheme"), false).toBool();
    if (dark)
        darkTheme->setChecked(true);
    if (!dark && !system)
        lightTheme->setChecked(true);
    if (system)
        systemTheme->setChecked(true);

    welcomeScreen->setChecked(zvGeneralSetting(QStringLiteral("welcomescreen"), true).toBool());
    autoFolder->setChecked(settings.value(QStringLiteral("capture/autofolder"), false).toBool());
    confirmOverwrite->setChecked(settings.value(QStringLiteral("output/confirmoverwrite"), true).toBool());
    openAfterCreate->setChecked(settings.value(QStringLiteral("output/openaftercreate"), true).toBool());
    compressTiff->setChecked(zvGeneralSetting(QStringLiteral("compresstiff"), false).toBool());
    checkUpdates->setChecked(settings.value(QStringLiteral("versioncheck/enabled"), true).toBool());
    checkUpdatesBeta->setChecked(settings.value(QStringLiteral("versioncheck/enabledbeta"), false).toBool());

    // The fall-back 12 is found at index 11, which is Mitchell. A number outside 1 to 16 is not
    // found and selects the first entry, Box, which is then what OK stores.
    const int filter = filterCombo->findData(settings.value(QStringLiteral("image/filter"), 12).toInt());
    filterCombo->setCurrentIndex(std::max(filter, 0));
    outputFolder->setText(zvGeneralSetting(QStringLiteral("outputfolder"), QStringLiteral("output")).toString());
    quitLastWindow->setChecked(zvGeneralSetting(QStringLiteral("quitlastwindow"), true).toBool());
    showDebugLog->setChecked(settings.value(QStringLiteral("capture/showdebuglog"), false).toBool());

    // These calls give the folders currently in use, whether chosen by the user or a fall-back, so
    // the fields are filled in even when nothing is stored.
    skinDirectory->setText(absoluteNative(Skin::defaultSkinDirectory(false)));
    skinComponentsDirectory->setText(absoluteNative(Skin::defaultSkinComponentsDirectory()));
    htmlTemplateDirectory->setText(absoluteNative(HtmlTemplate::defaultDirectory(QString())));
    outputTemplateDirectory->setText(absoluteNative(zvApp->defaultOutputTemplateDirectory()));
    turntableDirectory->setText(absoluteNative(ZvTurntableControl::defaultScriptDirectory()));

    rememberPropertiesOpen->setChecked(
        settings.value(QStringLiteral("skineditor/rememberpropertiesopen"), false).toBool());

    webserverEnabled->setChecked(settings.value(QStringLiteral("webserver/enabled"), true).toBool());
    webserverStartOnLoad->setChecked(settings.value(QStringLiteral("webserver/startonload"), false).toBool());
    webserverLocalOnly->setChecked(settings.value(QStringLiteral("webserver/localonly"), true).toBool());
    webserverPort->setValue(settings.value(QStringLiteral("webserver/port"), 0).toInt());
    webserverSsl->setChecked(settings.value(QStringLiteral("webserver/enablessl"), false).toBool());
    webserverSslPort->setValue(settings.value(QStringLiteral("webserver/portssl"), 0).toInt());

    // Gives 0 when no array is stored. An absent array and an empty one are thus treated alike,
    // and both bring up the four standard sizes below.
    const int count = settings.beginReadArray(previewSizesKey);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        auto *record = new SkinPreviewSize;
        record->description = settings.value(QStringLiteral("description")).toString();
        record->width = settings.value(QStringLiteral("width")).toInt();
        record->height = settings.value(QStringLiteral("height")).toInt();
        previewSizes.append(record);
    }
    settings.endArray();
    if (previewSizes.isEmpty()) {
        const QStringList descriptions = getStandardPreviewDescriptions();
        const QStringList sizes = getStandardPreviewSizes();
        for (int i = 0; i < sizes.size(); ++i) {
            // For "310x352" the x is at index 3, so left(3) gives the width 310 and mid(4) the
            // height 352.
            const int x = int(sizes[i].indexOf(QLatin1Char('x')));
            previewSizes.append(
                new SkinPreviewSize{ descriptions[i], sizes[i].left(x).toInt(), sizes[i].mid(x + 1).toInt() });
        }
    }
    // The rows have to exist before they are filled, since setItem ignores a row outside the
    // table.
    previewSizesTable->setRowCount(int(previewSizes.size()));
    for (int row = 0; row < previewSizes.size(); ++row)
        fillPreviewSizeRow(row);
}

// Stores all fields. Language and theme are compared with the stored values first, so that the
// restart notice appears only after a real change; most other values are simply written again.
void DialogObjectSettings::updateUIToData()
{
    QSettings settings;
    const QString language = languageCombo->currentData().toString();
    if (language != zvGeneralSetting(QStringLiteral("language"), QString()).toString()) {
        zvSetGeneralSetting(QStringLiteral("language"), language);
        showRestartNotice(this, tr("You need to restart the application to enable the selected language."));
    }

    const bool dark = darkTheme->isChecked();
    const bool system = systemTheme->isChecked();
    // Both flags must be compared: going from Dark to Light changes only the first, from Light to
    // System only the second. On a fresh installation with Dark left selected, both equal their
    // fall-backs and no notice appears.
    if (dark != zvGeneralSetting(QStringLiteral("darktheme"), true).toBool() ||
        system != zvGeneralSetting(QStringLiteral("systemtheme"), false).toBool()) {
        zvSetGeneralSetting(QStringLiteral("darktheme"), dark);
        zvSetGeneralSetting(QStringLiteral("systemtheme"), system);
        showRestartNotice(this, tr("You need to restart the application to enable the selected theme."));
    }

    zvSetGeneralSetting(QStringLiteral("welcomescreen"), welcomeScreen->isChecked());
    settings.setValue(QStringLiteral("capture/autofolder"), autoFolder->isChecked());
    settings.setValue(QStringLiteral("output/confirmoverwrite"), confirmOverwrite->isChecked());
    settings.setValue(QStringLiteral("output/openaftercreate"), openAfterCreate->isChecked());
    zvSetGeneralSetting(QStringLiteral("compresstiff"), compressTiff->isChecked());
    settings.setValue(QStringLiteral("versioncheck/enabled"), checkUpdates->isChecked());
    settings.setValue(QStringLiteral("versioncheck/enabledbeta"), checkUpdatesBeta->isChecked());

    const int filter = filterCombo->currentData().toInt();
    // With no current entry the data converts to 0, and the number stored before is kept.
    if (filter > 0)
        settings.setValue(QStringLiteral("image/filter"), filter);
    zvSetGeneralSetting(QStringLiteral("outputfolder"), outputFolder->text());

    // Only a changed folder is stored, so one still taken from its fall-back stays unstored.
    const QList<std::tuple<ZvFileLineEdit *, QDir, QString>> folders = {
        { skinDirectory, Skin::defaultSkinDirectory(false), QStringLiteral("skin/dir") },
        { skinComponentsDirectory, Skin::defaultSkinComponentsDirectory(), QStringLiteral("skin/componentsdir") },
        { htmlTemplateDirectory, HtmlTemplate::defaultDirectory(QString()), QStringLiteral("html/dir4") },
        { outputTemplateDirectory, zvApp->defaultOutputTemplateDirectory(), QStringLiteral("outputtemplatedir4") },
        { turntableDirectory, ZvTurntableControl::defaultScriptDirectory(), QStringLiteral("turntable/dir") },
    };
    // All the current folders were read when the list was built, before the first of them is
    // written. The field's text goes back to forward slashes to match absolutePath(): on Windows,
    // C:\skins becomes C:/skins, compares equal and is not stored.
    for (const auto &[field, current, key] : folders) {
        const QString text = QDir::fromNativeSeparators(field->text());
        if (text != current.absolutePath())
            zvSetGeneralSetting(key, text);
    }

    settings.setValue(QStringLiteral("skineditor/rememberpropertiesopen"), rememberPropertiesOpen->isChecked());
    zvSetGeneralSetting(QStringLiteral("quitlastwindow"), quitLastWindow->isChecked());
    settings.setValue(QStringLiteral("capture/showdebuglog"), showDebugLog->isChecked());

    settings.setValue(QStringLiteral("webserver/enabled"), webserverEnabled->isChecked());
    settings.setValue(QStringLiteral("webserver/startonload"), webserverStartOnLoad->isChecked());
    settings.setValue(QStringLiteral("webserver/port"), webserverPort->value());
    settings.setValue(QStringLiteral("webserver/enablessl"), webserverSsl->isChecked());
    settings.setValue(QStringLiteral("webserver/portssl"), webserverSslPort->value());
    settings.setValue(QStringLiteral("webserver/localonly"), webserverLocalOnly->isChecked());

    // Old elements beyond the new count would come back with a later, longer list.
    settings.remove(previewSizesKey);
    // The size is passed explicitly, so it is recorded even for an empty list. The key names below
    // must match those read in updateDataToUI.
    settings.beginWriteArray(previewSizesKey, int(previewSizes.size()));
    for (int i = 0; i < previewSizes.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("description"), previewSizes[i]->description);
        settings.setValue(QStringLiteral("width"), previewSizes[i]->width);
        settings.setValue(QStringLiteral("height"), previewSizes[i]->height);
    }
    settings.endArray();
}

// The settings are written before the dialog is accepted, so whoever acts on the accepted result
// already finds the new values.
void DialogObjectSettings::saveAndClose()
{
    updateUIToData();
    accept();
}

// Removes the key together with everything below it. This happens on the click itself, and Cancel
// does not bring the entries back.
void DialogObjectSettings::resetWarnings() { QSettings().remove(QStringLiteral("ignoremessage")); }

// Edits the record at the given row, or creates one when the row is outside the list, as with the
// -1 from addPreviewSize. The unused second parameter is the column that cellDoubleClicked passes.
void DialogObjectSettings::editPreviewSize(int row, int)
{
    const bool existing = row >= 0 && row < previewSizes.size();
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Size"));
    auto *description = new QLineEdit;
    auto *width = new QSpinBox;
    auto *height = new QSpinBox;
    for (QSpinBox *spin : { width, height }) {
        // The range must be set before any value: a spin box starts with 0 to 99 and would cut a
        // width of 1010 down to 99. A stored size outside 1 to 10000 is clamped when shown and
        // saved that way if confirmed.
        spin->setRange(1, 10000);
        spin->setValue(1);
    }
    if (existing) {
        description->setText(previewSizes[row]->description);
        width->setValue(previewSizes[row]->width);
        height->setValue(previewSizes[row]->height);
    }
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Description:")), 0, 0);
    grid->addWidget(description, 0, 1);
    grid->addWidget(new QLabel(tr("Width:")), 1, 0);
    grid->addWidget(width, 1, 1, Qt::AlignRight);
    // Misspelt source text: catalogues key on it; the English catalogue shows it right.
    grid->addWidget(new QLabel(tr("Heigth:")), 2, 0);
    grid->addWidget(height, 2, 1, Qt::AlignRight);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return;

    // A new record is allocated only after the dialog is confirmed, so cancelling leaves nothing
    // to free. An existing record is changed in place and keeps its row.
    SkinPreviewSize *record = existing ? previewSizes[row] : new SkinPreviewSize;
    record->description = description->text();
    record->width = width->value();
    record->height = height->value();
    if (!existing) {
        previewSizes.append(record);
        // With four sizes present the new record gets index 4 and the table grows to five rows,
        // which fillPreviewSizeRow needs before it can set the items.
        row = int(previewSizes.size()) - 1;
        previewSizesTable->setRowCount(row + 1);
    }
    fillPreviewSizeRow(row);
}

void DialogObjectSettings::addPreviewSize() { editPreviewSize(-1, 0); }

void DialogObjectSettings::deletePreviewSizes()
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("Do you really want to delete the selected preview size(s)?"), QMessageBox::Ok, this);
    if (ZvModalSeam::exec(&box) != QMessageBox::Ok)
        return;
    QList<int> rows;
    // The selection lists cells, so a row with both cells selected comes twice. Without the check
    // the second pass would delete the record that had moved up into its place.
    for (const QModelIndex &index : previewSizesTable->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    // Deleting from the bottom up keeps the remaining indexes valid. For rows 1 and 3, removing 1
    // first would move the record at 3 to 2, and the wrong one would go next.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        if (row < previewSizes.size())
            delete previewSizes.takeAt(row);
    }
    // Rows below a deleted one have moved up, so the whole table is rebuilt from the list to keep
    // row and index equal. clearContents leaves the headers in place.
    previewSizesTable->clearContents();
    previewSizesTable->setRowCount(int(previewSizes.size()));
    for (int row = 0; row < previewSizes.size(); ++row)
        fillPreviewSizeRow(row);
}

void DialogObjectSettings::previewSizesSelectionChanged()
{
    deletePreviewSizesButton->setEnabled(!previewSizesTable->selectedItems().isEmpty());
}

// Acts only when the box is being ticked with Shift held; an ordinary tick or any untick returns
// at once. The tick itself stays whatever happens here and is stored with OK.
void DialogObjectSettings::slotCheckUpdatesBeta(bool checked)
{
    if (!checked || !(zvHeldModifiers() & Qt::ShiftModifier))
        return;
    QInputDialog input(this);
    input.setWindowTitle(QStringLiteral("Change AppCast Feed"));
    input.setLabelText(QStringLiteral("URL:"));
    input.setTextEchoMode(QLineEdit::Normal);
    input.setTextValue(QSettings().value(QStringLiteral("versioncheck/url_v4"), QString()).toString());
    if (ZvModalSeam::exec(&input) != QDialog::Accepted)
        return;
    // The address is written straight away, independently of the OK button of the preferences. An
    // empty text removes the key instead of storing an empty value.
    const QString url = input.textValue();
    if (url.isEmpty())
        QSettings().remove(QStringLiteral("versioncheck/url_v4"));
    else
        QSettings().setValue(QStringLiteral("versioncheck/url_v4"), url);
}
