/*
 * Builds a combo box row and a button row as parentless widgets for the owner to place in its own
 * layout, and fills the combo box with the *.zvsk files of the default skin folder and the project
 * folder. The user's edits leave through outputSkinEdited(), while refilling the list keeps the
 * current text.
 */
#include "outputdock/outputskinwidgetstandin.h"

#include "app/core/zvproject.h"
#include "skin/skin.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>

OutputSkinWidgetStandIn::OutputSkinWidgetStandIn(QSharedPointer<ZvProject> project,
                                                 QMap<QString, QVariant> *skinConfiguration,
                                                 QMap<QString, QVariant> *secondMap,
                                                 QMap<QString, QVariant> *skinColorsConfiguration,
                                                 const QPointer<RdvConfigObjectOutputItem> &outputItem, bool)
    : project(project)
    , outputItem(outputItem)
    , skinConfiguration(skinConfiguration)
    , secondMap(secondMap)
    , skinColorsConfiguration(skinColorsConfiguration)
{
    skinFieldRow = new QWidget;
    auto *field = new QHBoxLayout(skinFieldRow);
    field->setContentsMargins(0, 0, 0, 0);
    skinComboBox = new QComboBox(skinFieldRow);
    skinComboBox->setEditable(true);
    field->addWidget(skinComboBox);
    skinButtonRow = new QWidget;
    auto *buttons = new QHBoxLayout(skinButtonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    editSkinButton = new QPushButton(tr("Edit Skin"), skinButtonRow);
    openButton = new QPushButton(tr("Open Skin"), skinButtonRow);
    configureButton = new QPushButton(tr("Edit Skin Configuration"), skinButtonRow);
    buttons->addWidget(editSkinButton);
    buttons->addWidget(openButton);
    buttons->addWidget(configureButton);
    // The line edit exists only after setEditable(true) above. editingFinished comes on Return or
    // loss of focus, so a half-typed name is not reported.
    connect(skinComboBox->lineEdit(), &QLineEdit::editingFinished, this, &OutputSkinWidgetStandIn::outputSkinEdited);
    updateSkinsList();
}

OutputSkinWidgetStandIn::~OutputSkinWidgetStandIn()
{
    // The rows live in the owner's layout when it placed them; free them only when it did not.
    if (skinFieldRow && !skinFieldRow->parent())
        delete skinFieldRow;
    if (skinButtonRow && !skinButtonRow->parent())
        delete skinButtonRow;
}

QString OutputSkinWidgetStandIn::skinFile() const { return skinComboBox->currentText(); }

// The name need not be in the list, and setting it does not emit outputSkinEdited().
void OutputSkinWidgetStandIn::setSkinFile(QString name) { skinComboBox->setEditText(name); }

void OutputSkinWidgetStandIn::setEnabled(bool enabled)
{
    skinFieldRow->setEnabled(enabled);
    skinButtonRow->setEnabled(enabled);
}

void OutputSkinWidgetStandIn::updateSkinsList()
{
    ++skinsListUpdates;
    // clear() also empties the edit field, so the text is saved first and put back at the end,
    // even when no listed file matches it.
    const QString current = skinFile();
    const QSignalBlocker block(skinComboBox);
    skinComboBox->clear();
    QStringList folders{Skin::defaultSkinDirectory(false).absolutePath()};
    // An empty base path must be skipped, because a QDir made from an empty string lists the
    // working directory.
    if (const QSharedPointer<ZvProject> p = project.toStrongRef(); p && !p->basePath(true).isEmpty())
        folders << p->basePath(true);
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // Names are sorted within each folder only, and a file name found in both folders is
        // listed twice.
        for (const QString &name : dir.entryList({QStringLiteral("*.zvsk")}, QDir::Files, QDir::Name))
            skinComboBox->addItem(name);
    }
    skinComboBox->setEditText(current);
}

void OutputSkinWidgetStandIn::outputSkinsChanged() {}
