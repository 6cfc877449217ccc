/*
 * Shows a dialog with one label and a Close button; each load request only adds its path to a list
 * and rebuilds the label from it.
 */
#include "mainwindow/skineditorstandin.h"

#include "mainwindow/standintext.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QVBoxLayout>

SkinEditorStandIn::SkinEditorStandIn(QWidget *parent, ZvObjectProject *project, bool, bool)
    : QDialog(parent)
    , project(project)
{
    setWindowTitle(tr("Skin Editor"));
    auto *layout = new QVBoxLayout(this);
    m_text = standInText(QString(), this);
    layout->addWidget(m_text, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Needs m_text, so it comes after the label is made.
    updateText();
    resize(520, 260);
}

void SkinEditorStandIn::loadFile(const QString &path, const QString &, bool)
{
    loadedFiles << path;
    updateText();
}

void SkinEditorStandIn::updateText()
{
    QString text = tr("The skin editor is coming in a later version. There you will design the player's skin: its "
                      "buttons, texts and hotspot templates and what they do.\n\nUntil then, choose one of the skins "
                      "that come with Rundivo, or a skin file, in the Output panel.");
    // Guards constLast, which needs a non-empty list. Only the latest request is named: after
    // a.zvsk and then b.zvsk, the text shows b.zvsk.
    if (!loadedFiles.isEmpty())
        text += QStringLiteral("\n\n") + tr("Asked to open: %1").arg(QDir::toNativeSeparators(loadedFiles.constLast()));
    m_text->setText(text);
}
