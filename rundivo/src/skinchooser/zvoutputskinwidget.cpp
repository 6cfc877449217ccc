/*
 * Runs the skin choice of an output: a field with the path, buttons to open, edit and configure
 * the skin, and a label saying why it cannot be used. User edits leave as outputSkinEdited, while
 * setSkinFile() writes the field silently. A change of the output's skin starts a background scan
 * whose result sets the configure button and the label. Open skin editors are recorded under the
 * project's file name, and that key has to follow a rename. The configuration dialog writes its
 * result through pointers into maps the caller supplied.
 */
#include "skinchooser/zvoutputskinwidget.h"

#include "app/core/zvproject.h"
#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "core/zvrun.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "skinchooser/skincombobox.h"
#include "skinchooser/skinrefusal.h"
#include "skineditor/window/dialogskin2.h"
#include "system/zvsystemtools.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilepathtools.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QQueue>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel *plainLabel(const QString &text)
{
    // Titles, names and descriptions come from the skin: shown as text, never as markup.
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Equal within one part in 10^12 of the smaller magnitude: 1000 and 1000.01 differ, as 0.01 * 1e12
// is far above 1000. When one value is 0, the other must be 0 too.
bool relativelyEqual(double a, double b) { return std::abs(a - b) * 1e12 <= qMin(std::abs(a), std::abs(b)); }

// Neither widget needs a parent beforehand: the layout makes widget a child of the holder, and the
// caller's layout then takes the holder.
QWidget *rightAligned(QWidget *widget)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(widget);
    return holder;
}

} // namespace

// The configuration maps are kept as pointers, not copied, so they have to stay alive as long as
// the chooser may use them. The project is allowed to be null; the methods that need it take a
// strong reference first and return without one. Both rows are created without a parent, for the
// owner to place in its own layout.
ZvOutputSkinWidget::ZvOutputSkinWidget(QSharedPointer<ZvProject> project, QMap<QString, QVariant> *skinConfiguration,
                                       QMap<QString, QVariant> *secondMap,
                                       QMap<QString, QVariant> *skinColorsConfiguration,
                                       const QPointer<RdvConfigObjectOutputItem> &outputItem, bool vrSkin)
    : project(project)
    , outputItem(outputItem)
    , vrSkin(vrSkin)
    , skinConfiguration(skinConfiguration)
    , secondMap(secondMap)
    , skinColorsConfiguration(skinColorsConfiguration)
{
    if (project) {
        // Remembers the name last seen. When the change signal arrives the project already has its
        // new name, and the old one is needed to find the editor's record.
        projectFilename = project->projectFilename();
        // Save As: the project's editor stays the one "edit skin" raises.
        connect(project.data(), &ZvProject::projectFilenameChanged, this, &ZvOutputSkinWidget::projectFilenameChanged);
    }

    skinFieldRow = new QWidget;
    skinFieldLayout = new QHBoxLayout(skinFieldRow);
    skinFieldLayout->setContentsMargins(0, 0, 0, 0);
    skinComboBox = new SkinComboBox(project, vrSkin);
    skinComboBox->setEditable(true);
    skinComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    skinComboBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    auto *reveal = new QAction(ZvFilePath::openInFinderText(), skinComboBox);
    connect(reveal, &QAction::triggered, this, &ZvOutputSkinWidget::showSkinInFinder);
    skinComboBox->addAction(reveal);
    skinComboBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Two ways lead to the same edit signal: choosing an entry or dropping a file reports an index
    // change, while typed text reports the end of editing.
    connect(skinComboBox, &QComboBox::currentIndexChanged, this, &ZvOutputSkinWidget::slotEmitOutputSkinEdited);
    connect(skinComboBox->lineEdit(), &QLineEdit::editingFinished, this, &ZvOutputSkinWidget::slotEmitOutputSkinEdited);
    skinFieldLayout->addWidget(skinComboBox);

    openButton = new QPushButton(QIcon(QStringLiteral(":/images/fileopen.png")), QString());
    openButton->setToolTip(tr("Open Skin"));
    connect(openButton, &QPushButton::clicked, this, &ZvOutputSkinWidget::openSkinFile);
    skinFieldLayout->addWidget(openButton);
    skinFieldLayout->addSpacing(15);

    skinButtonRow = new QWidget;
    skinButtonLayout = new QHBoxLayout(skinButtonRow);
    skinButtonLayout->setContentsMargins(0, 0, 0, 0);
    const QSize iconSize = zvApp && zvApp->useSmallIcons() ? QSize(24, 24) : QSize(32, 32);
    editSkinButton = new QPushButton(QIcon(QStringLiteral(":/images/Toolbar_SkinEditor.png")), QString());
    editSkinButton->setIconSize(iconSize);
    editSkinButton->setToolTip(tr("Edit Skin"));
    connect(editSkinButton, &QPushButton::clicked, this, &ZvOutputSkinWidget::openSkinEditor);
    configureButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/configure.png")), QString());
    configureButton->setIconSize(iconSize);
    configureButton->setToolTip(tr("Edit Skin Configuration"));
    connect(configureButton, &QPushButton::clicked, this, &ZvOutputSkinWidget::configureSkin);
    skinButtonLayout->addWidget(editSkinButton);
    skinButtonLayout->addWidget(configureButton);
    refusalLabel = new QLabel;
    refusalLabel->setObjectName(QStringLiteral("skinRefusal"));
    refusalLabel->setTextFormat(Qt::PlainText);
    refusalLabel->setWordWrap(true);
    refusalLabel->setStyleSheet(QStringLiteral("QLabel { color: #e05050; }"));
    refusalLabel->hide();
    skinButtonLayout->addWidget(refusalLabel, 1);
    skinButtonLayout->addStretch();
}

ZvOutputSkinWidget::~ZvOutputSkinWidget()
{
    // The rows belong to the owner's layout once placed; unplaced ones go with the chooser.
    if (skinFieldRow && !skinFieldRow->parent())
        delete skinFieldRow;
    if (skinButtonRow && !skinButtonRow->parent())
        delete skinButtonRow;
}

QString ZvOutputSkinWidget::skinFile() const { return skinComboBox->currentText(); }

// The blocker keeps this write from coming back as a user edit. A caller that wants the change
// announced emits outputSkinEdited itself, as openSkinFile() and skinEditorAccepted() do.
void ZvOutputSkinWidget::setSkinFile(QString name)
{
    const QSignalBlocker blocker(skinComboBox);
    skinComboBox->setEditText(QDir::toNativeSeparators(name));
}

// The rows sit in the owner's layout as separate widgets, so each has to be switched by itself.
void ZvOutputSkinWidget::setEnabled(bool enabled)
{
    skinFieldRow->setEnabled(enabled);
    skinButtonRow->setEnabled(enabled);
}

// Resolves a copy of the field's text through the project; the field itself keeps its short form.
// The caller passes the strong reference it has already tested, so there is no null check here.
QString ZvOutputSkinWidget::completedText(const QSharedPointer<ZvProject> &strong) const
{
    QString path = QDir::fromNativeSeparators(skinComboBox->currentText());
    strong->completeSkinFilename(path, vrSkin);
    return path;
}

// Shortens a full path for display and storage. With the skin folder "/s/skins", "/s/skins/a.zvsk"
// becomes "a.zvsk"; with the project base "/work/p/", "/work/p/b.zvsk" becomes "$d/b.zvsk". The
// skin folder is tried first, so it wins when it lies inside the project folder. Other paths stay
// whole, and keepBasePath leaves out the "$d/" form.
QString ZvOutputSkinWidget::shortSkinName(QString path, bool keepBasePath) const
{
    path = QDir::fromNativeSeparators(path);
    const QString skinFolder = Skin::defaultSkinDirectory(vrSkin).absolutePath() + QLatin1Char('/');
    // Each folder only where it leads the path, not wherever its text occurs.
    if (path.startsWith(skinFolder))
        return path.mid(skinFolder.size());
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!keepBasePath && strong) {
        const QString base = strong->basePath(true);
        // An empty base or a bare "/" would lead every absolute path, so bases of up to two
        // characters are not used.
        if (base.size() > 2 && path.startsWith(base))
            path = QStringLiteral("$d/") + path.mid(base.size());
    }
    return path;
}

// Rebuilds the list as an empty entry, the skins beside the project with "$d/" in front, and the
// skins of the default folder by bare name. The text in the field survives the rebuild.
void ZvOutputSkinWidget::updateSkinsList()
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    // clear() and setCurrentIndex() would otherwise report index changes, and refreshing the list
    // would look like an edit by the user.
    const QSignalBlocker blocker(skinComboBox);
    const QString remembered = skinComboBox->currentText();
    skinComboBox->clear();
    skinComboBox->addItem(QString());
    const QStringList filter{ QStringLiteral("*.zvsk") };
    const QString base = strong->basePath(true);
    if (!base.isEmpty()) {
        for (const QString &name : QDir(base).entryList(filter, QDir::Files, QDir::Name))
            skinComboBox->addItem(QDir::toNativeSeparators(QStringLiteral("$d/") + name));
    }
    for (const QString &name : Skin::defaultSkinDirectory(vrSkin).entryList(filter, QDir::Files, QDir::Name))
        skinComboBox->addItem(name);
    // A path that is in neither folder is not in the list; it goes back as free text instead of
    // being lost.
    const int index = skinComboBox->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        skinComboBox->setCurrentIndex(index);
    else
        skinComboBox->setEditText(remembered);
}

// Tells whether the skin exposes something to configure: a variable, a cloner fed from a table, or
// an external colour. It is called from a background job, so it loads a Skin of its own and
// touches no widget. A missing or unreadable file counts as having nothing.
bool ZvOutputSkinWidget::skinHasConfiguration(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QSharedPointer<Skin> skin(new Skin);
    skin->selfRef = skin;
    skin->clear();
    if (!skin->load(path))
        return false;
    for (const SkinVariable *variable : std::as_const(skin->variables)) {
        if (variable->expose)
            return true;
    }
    // Walks the element tree level by level with a queue instead of recursion, so deep nesting
    // does not use up the stack. The root's own type is not tested, just its descendants.
    QQueue<QSharedPointer<SkinElement>> queue;
    if (skin->root) {
        for (const QSharedPointer<SkinElement> &child : std::as_const(skin->root->children))
            queue.enqueue(child);
    }
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(element.data())) {
            if (cloner->clonerSource == ElementClonerSourceTable && cloner->clonerExpose)
                return true;
        }
        for (const QSharedPointer<SkinElement> &child : std::as_const(element->children))
            queue.enqueue(child);
    }
    return !skin->externalizedColors.isEmpty();
}

// Brings the configure button and the refusal text in line with the output's current skin. An
// output of another kind than HTML gets a disabled button and no message.
void ZvOutputSkinWidget::outputSkinsChanged()
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(outputItem.data());
    if (!html) {
        ++m_scanRequest; // an answer still on its way no longer counts
        configureButton->setEnabled(false);
        showRefusal(QString());
        return;
    }
    emit signalAutoGenerateOutput();
    QString path = html->skinFile();
    // An output without a skin is plain, not refused.
    const bool named = !path.trimmed().isEmpty();
    strong->completeSkinFilename(path, vrSkin);
    // A large skin takes a while to read: the scan runs off the GUI thread. A skin that cannot
    // be loaded says why at once, not only when the output is generated.
    const int request = ++m_scanRequest;
    // Counts the scans still running, outdated ones included, which is why the decrement stands
    // outside the test of the request number.
    ++pendingScans;
    using Scan = QPair<bool, QString>;
    // Captures copies and not the widget, so the job does not depend on members that the GUI
    // thread may change meanwhile.
    const QFuture<Scan> scanning = zvRun(ZvJobKind::Background, [path, named] {
        const QString refusal = named ? skinRefusal(path) : QString();
        // A refused skin is not loaded a second time: the && stops before skinHasConfiguration().
        return Scan(refusal.isEmpty() && skinHasConfiguration(path), refusal);
    });
    zvOnFinished(scanning, this, [this, request](const Scan &scan) {
        --pendingScans;
        if (request == m_scanRequest) {
            configureButton->setEnabled(scan.first);
            showRefusal(scan.second);
        }
    });
}

void ZvOutputSkinWidget::showRefusal(const QString &reason)
{
    refusalLabel->setText(reason.isEmpty() ? QString() : tr("This skin cannot be used: %1").arg(reason));
    refusalLabel->setVisible(!reason.isEmpty());
}

// Starts the file dialog at the current skin. Given the base "/work/p/", "$d/a.zvsk" starts at
// "/work/p/a.zvsk"; a bare "a.zvsk" is looked for in the skin folder, an empty field starts at
// that folder, and an absolute path is used as it is.
void ZvOutputSkinWidget::openSkinFile()
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    const QString skinFolder = Skin::defaultSkinDirectory(vrSkin).absolutePath();
    const QString base = strong->basePath(true);
    QString start = QDir::fromNativeSeparators(skinComboBox->currentText());
    // The raw text is tested for the backslash form as well, since fromNativeSeparators() converts
    // backslashes on Windows alone. Both prefixes are three characters long, so mid(3) fits
    // either.
    if (skinComboBox->currentText().startsWith(QLatin1String("$d\\")) || start.startsWith(QLatin1String("$d/")))
        start = base + start.mid(3);
    else if (start.isEmpty())
        start = skinFolder;
    else if (QDir::isRelativePath(start))
        start = skinFolder + QLatin1Char('/') + start;
    const QString chosen = ZvFilePath::chooseFile(nullptr, tr("Open Skin"), start, tr("Rundivo Skin (*.zvsk)"), true);
    if (chosen.isEmpty())
        return;
    // The path is stored in its short form. setSkinFile() is silent, so the edit is announced
    // separately afterwards.
    setSkinFile(shortSkinName(chosen, false));
    emit outputSkinEdited();
}

void ZvOutputSkinWidget::showSkinInFinder()
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong || skinComboBox->currentText().isEmpty())
        return;
    showInFinder(nullptr, completedText(strong));
}

// Keeps one editor per project file name: a second click raises the open one. A new editor loads
// the current skin if its file exists, and otherwise opens without loading one.
void ZvOutputSkinWidget::openSkinEditor()
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    const QString key = strong->projectFilename();
    if (skinEditors.contains(key)) {
        // The record is a guarded pointer, which turns null when the editor is deleted; the key
        // may therefore outlive its window.
        if (DialogSkin2 *editor = skinEditors.value(key)) {
            editor->activateWindow();
            editor->raise();
            return;
        }
        // Gone without saying so: forget it and open a new one.
        skinEditors.remove(key);
    }
    auto *editor = new DialogSkin2(nullptr, strong, !vrSkin, vrSkin);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &DialogSkin2::signalNewWindow, this, &ZvOutputSkinWidget::slotEmitSignalNewSkinEditor);
    // Connected before the generate relay, and slots run in the order of connection: the field
    // already names the saved skin when signalGenerateOutput goes out.
    connect(editor, &DialogSkin2::generateOutput, this, &ZvOutputSkinWidget::skinEditorAccepted);
    connect(editor, &DialogSkin2::generateOutput, this, &ZvOutputSkinWidget::slotEmitGenerateOutput);
    connect(editor, &DialogSkin2::signalSkinChanged, this, &ZvOutputSkinWidget::slotEmitAutoGenerateOutput);
    const QString path = completedText(strong);
    if (QFileInfo::exists(path))
        editor->loadFile(path, QString(), false);
    editor->addProjectProperties();
    // The editor carries the key of its own record. skinEditorAccepted() compares it with the
    // project's name and skinEditorClosed() removes the record by it.
    editor->projectFileName = strong->projectFilename();
    connect(editor, &QDialog::accepted, this, &ZvOutputSkinWidget::skinEditorAccepted);
    connect(editor, &QDialog::finished, this, &ZvOutputSkinWidget::skinEditorClosed);
    editor->show();
    skinEditors.insert(key, editor);
}

// Takes over the file the editor worked on. It finds the editor through sender(), so it has to be
// reached by a signal and not by a plain call. An editor whose project name is not the current one
// is ignored.
void ZvOutputSkinWidget::skinEditorAccepted()
{
    auto *editor = qobject_cast<DialogSkin2 *>(sender());
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!editor || !strong || editor->projectFileName != strong->projectFilename())
        return;
    QString name = shortSkinName(editor->currentSkinFile, false);
    // If the part after the base still begins with a slash, the short name would be "$d//a.zvsk";
    // the doubled slash is reduced to one.
    name.replace(QLatin1String("//"), QLatin1String("/"));
    setSkinFile(name);
    emit outputSkinEdited();
    // Sent even when the name is the same as before, because the content behind it may have
    // changed.
    emit strong->outputSkinsChanged();
}

// Drops the record by the name the editor holds now, which projectFilenameChanged() updates after
// a rename.
void ZvOutputSkinWidget::skinEditorClosed()
{
    if (auto *editor = qobject_cast<DialogSkin2 *>(sender()))
        skinEditors.remove(editor->projectFileName);
}

// Moves the editor's record from the old key to the new one. After saving "a" as "b", the record
// at "a" is taken out, the editor is told "b", and the record goes back in under "b"; without
// this, openSkinEditor() would find nothing at "b" and open a second editor.
void ZvOutputSkinWidget::projectFilenameChanged()
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    const QString newName = strong->projectFilename();
    if (newName == projectFilename)
        return;
    if (skinEditors.contains(projectFilename)) {
        const QPointer<DialogSkin2> editor = skinEditors.take(projectFilename);
        // The editor names its project too: its accept and its close look the record up by it.
        if (editor)
            editor->projectFileName = newName;
        skinEditors.insert(newName, editor);
    }
    // Changed last, since the lookup above needs the old name.
    projectFilename = newName;
}

// Loads the skin, builds a dialog from its external colours and exposed variables, and on OK
// rebuilds both configuration maps from the widgets. Cancelling leaves the maps as they were. The
// skin object stays alive through the dialog, because the collecting step compares against its
// initial values.
void ZvOutputSkinWidget::configureSkin()
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    const QString path = completedText(strong);
    if (!QFileInfo::exists(path))
        return;
    QSharedPointer<SkinModel2> skin(new SkinModel2(strong));
    skin->setSkinWPtr(skin);
    // An unreadable skin would show an empty dialog whose OK clears both maps.
    if (!skin->load(path))
        return;

    QDialog dialog;
    dialog.setModal(true);
    dialog.setWindowTitle(tr("Edit Skin Configuration"));
    dialog.setMinimumWidth(300);
    auto *dialogLayout = new QVBoxLayout(&dialog);
    auto *scrollArea = new QScrollArea;
    scrollArea->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *innerLayout = new QVBoxLayout(inner);
    // Both maps are keyed by colour title and connect the pair of buttons in a row for
    // skinColorReset(). They point at widgets of the local dialog, so they are emptied again on
    // the normal ways out after it has run.
    defaultColorButtons.clear();
    modifiedColorButtons.clear();

    bool hasColors = false;
    if (!skin->externalizedColors.isEmpty()) {
        hasColors = true;
        auto *group = new QGroupBox(tr("Skin Colors"));
        auto *grid = new QGridLayout(group);
        grid->addWidget(new QLabel(tr("Default")), 0, 1, Qt::AlignRight);
        grid->addWidget(new QLabel(tr("Modified")), 0, 2, Qt::AlignRight);
        int row = 1;
        for (const SkinExternalizedColor *colour : std::as_const(skin->externalizedColors)) {
            // constFirst() needs an element. The same test stands in the collecting loop, so both
            // loops pass over the same colours.
            if (colour->subColors.isEmpty())
                continue;
            // The first sub-colour stands for the whole entry as its default.
            const QColor initial = colour->subColors.constFirst()->first;
            grid->addWidget(plainLabel(QStringLiteral("%1:").arg(colour->title)), row, 0);
            auto *defaultButton = new ZvColorButton;
            defaultButton->setObjectName(QStringLiteral("default:") + colour->title);
            defaultButton->setColor(initial, false);
            defaultButton->setEditable(false);
            defaultButton->setToolTip(tr("Click to reset Modified Color to Default Color."));
            defaultColorButtons.insert(colour->title, defaultButton);
            connect(defaultButton, &ZvColorButton::signalClicked, this, &ZvOutputSkinWidget::skinColorReset);
            grid->addWidget(rightAligned(defaultButton), row, 1);
            auto *modifiedButton = new ZvColorButton;
            modifiedButton->setObjectName(QStringLiteral("modified:") + colour->title);
            // A stored colour wins over the default. It is kept as an unsigned RGBA number, and
            // fromRgba() restores its alpha too.
            modifiedButton->setColor(skinColorsConfiguration->contains(colour->title)
                                         ? QColor::fromRgba(skinColorsConfiguration->value(colour->title).toUInt())
                                         : initial,
                                     false);
            modifiedButton->setUseAlpha(colour->withAlpha);
            modifiedColorButtons.insert(colour->title, modifiedButton);
            grid->addWidget(rightAligned(modifiedButton), row, 2);
            ++row;
        }
        innerLayout->addWidget(group);
    }

    QMap<QString, QWidget *> editors;
    bool hasVariables = false;
    for (const SkinVariable *variable : std::as_const(skin->variables))
        hasVariables = hasVariables || variable->expose;
    if (hasVariables) {
        auto *group = new QGroupBox(tr("Skin Parameters"));
        auto *grid = new QGridLayout(group);
        int row = 0;
        for (const SkinVariable *variable : std::as_const(skin->variables)) {
            // A hotspot variable gets no row even when exposed, so it has no entry in editors
            // either.
            if (!variable->expose || variable->type == VariableTypeHotspot)
                continue;
            // Without a description the name appears in angle brackets, for example "<speed>:"; a
            // plain-text label is needed for that, since rich text could swallow it as a tag.
            grid->addWidget(plainLabel(variable->description.isEmpty()
                                           ? QStringLiteral("<%1>:").arg(variable->name)
                                           : QStringLiteral("%1:").arg(variable->description)),
                            row, 0);
            // The value configured earlier is shown if there is one, else the skin's own initial
            // value.
            const QVariant current = skinConfiguration->contains(variable->name)
                                         ? skinConfiguration->value(variable->name)
                                         : QVariant(variable->initValue);
            QWidget *editor = nullptr;
            if (variable->type == VariableTypeText) {
                auto *edit = new QLineEdit(current.toString());
                grid->addWidget(edit, row, 1);
                editor = edit;
            } else if (variable->type == VariableTypeNumber) {
                auto *spin = new QDoubleSpinBox;
                // Range and decimals come before the value: the spin box clamps and rounds what it
                // is given, and its default maximum of 99.99 would cut larger numbers.
                spin->setRange(-99999999.99, 99999999.99);
                spin->setDecimals(2);
                spin->setValue(current.toDouble());
                grid->addWidget(spin, row, 1, Qt::AlignRight);
                editor = spin;
            } else {
                auto *box = new QCheckBox;
                // Types other than text and number get a check box, ticked for the exact text
                // "true".
                box->setChecked(current.toString() == QLatin1String("true"));
                grid->addWidget(box, row, 1, Qt::AlignRight);
                editor = box;
            }
            editor->setObjectName(variable->name);
            // The name is how the values are collected after the dialog closes.
            editors.insert(variable->name, editor);
            ++row;
        }
        // An empty row below the last one takes the spare height, so the rows above stay together.
        grid->setRowStretch(row, 10);
        innerLayout->addWidget(group);
    }

    innerLayout->addStretch();
    scrollArea->setWidget(inner);
    dialogLayout->addWidget(scrollArea);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialogLayout->addWidget(buttons);

    const QSize hint = inner->sizeHint();
    // At least 400 wide. The height is capped at 770 before 30 is added, so a content height of
    // 900 gives 800, and the scroll area covers the rest.
    const int width = qMax(400, hint.width() + 2 * innerLayout->contentsMargins().left() +
                                    2 * dialogLayout->contentsMargins().left());
    const int height = qMin(770, hint.height() + 2 * innerLayout->contentsMargins().top() +
                                     2 * dialogLayout->contentsMargins().top()) +
                       30;
    dialog.resize(width, height);

    // The dialog runs its own event loop, in which this chooser may be deleted. The guarded
    // pointer shows that, and no member may be touched after it has turned null.
    QPointer<ZvOutputSkinWidget> self(this);
    const int result = ZvModalSeam::exec(&dialog);
    if (!self)
        return;
    if (result != QDialog::Accepted) {
        defaultColorButtons.clear();
        modifiedColorButtons.clear();
        return;
    }

    // Starts from an empty map and stores just the values that differ from the skin's initial
    // ones. With an initial 5, a spin box at 5 leaves no entry, and one at 7.5 stores "7.5".
    // Putting a value back to its initial one thus removes the override, and entries for variables
    // the skin no longer has disappear.
    skinConfiguration->clear();
    if (hasVariables) {
        for (const SkinVariable *variable : std::as_const(skin->variables)) {
            QWidget *editor = editors.value(variable->name);
            // Hotspot and unexposed variables have no editor and are passed over.
            if (!editor)
                continue;
            if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
                const double value = spin->value();
                // The shortest text that reads back as the value ("g", 6 lost digits of large values).
                if (!relativelyEqual(value, variable->initValue.toDouble()))
                    skinConfiguration->insert(variable->name,
                                              QString::number(value, 'g', QLocale::FloatingPointShortest));
            } else if (auto *box = qobject_cast<QCheckBox *>(editor)) {
                // Stored when the box has moved away from the initial value: initial "true" and
                // unticked stores "false", while initial "true" and ticked stores nothing.
                if (box->isChecked() && variable->initValue == QLatin1String("false"))
                    skinConfiguration->insert(variable->name, QStringLiteral("true"));
                else if (!box->isChecked() && variable->initValue == QLatin1String("true"))
                    skinConfiguration->insert(variable->name, QStringLiteral("false"));
            } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
                if (edit->text() != variable->initValue)
                    skinConfiguration->insert(variable->name, edit->text());
            }
        }
    }
    // Unlike the variables, a colour is stored even when it equals its default.
    skinColorsConfiguration->clear();
    if (hasColors) {
        for (const SkinExternalizedColor *colour : std::as_const(skin->externalizedColors)) {
            if (colour->subColors.isEmpty())
                continue;
            if (ZvColorButton *button = modifiedColorButtons.value(colour->title))
                skinColorsConfiguration->insert(colour->title, QVariant(uint(button->color().rgba())));
        }
    }
    // The buttons die with the dialog at the end of this method, so the pointers to them are
    // dropped first.
    defaultColorButtons.clear();
    modifiedColorButtons.clear();
    // The edit is announced before the output is asked to regenerate, so listeners learn of the
    // new values first.
    emit outputSkinEdited();
    emit signalAutoGenerateOutput();
}

// Finds the title of the clicked default button by searching the map for its pointer, then copies
// its colour to the modified button with the same title. It needs the maps that configureSkin()
// fills while its dialog is open.
void ZvOutputSkinWidget::skinColorReset()
{
    auto *button = qobject_cast<ZvColorButton *>(sender());
    if (!button)
        return;
    for (auto it = defaultColorButtons.cbegin(); it != defaultColorButtons.cend(); ++it) {
        if (it.value() != button)
            continue;
        if (ZvColorButton *modified = modifiedColorButtons.value(it.key()))
            modified->setColor(button->color(), false);
        return;
    }
}

// Drops the index that the combo box signal carries, so that both sources of an edit look alike to
// the owner.
void ZvOutputSkinWidget::slotEmitOutputSkinEdited() { emit outputSkinEdited(); }

void ZvOutputSkinWidget::slotEmitGenerateOutput() { emit signalGenerateOutput(); }

void ZvOutputSkinWidget::slotEmitAutoGenerateOutput() { emit signalAutoGenerateOutput(); }

// Handed on through the project's own signal; once the project is gone, the request is dropped.
void ZvOutputSkinWidget::slotEmitSignalNewSkinEditor(bool newWindow)
{
    if (const QSharedPointer<ZvProject> strong = project.toStrongRef())
        emit strong->newSkinEditorWindow(newWindow);
}
