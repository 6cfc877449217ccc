// The sound, the rectangle's background and the split rows: what each field sends and how the
// selection's values fill them; and the rules that enable or show rows of the groups.

#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorlog.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "skineditor/properties/skinfieldtable.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/variables/keycodelineedit.h"
#include "skineditor/variables/resetlabel.h"
#include "skineditor/variables/skinpropstextedit.h"
#include "skineditor/variables/urldroplineedit.h"
#include "widgets/placeholdersmenu.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvenablespinbox.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvvideoidedit.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTemporaryFile>
#include <QToolButton>

#include <type_traits>

using namespace SkinPropertyCodes;

namespace {

// Order counts here, so both sides must be built or sorted the same way; refillLists relies on
// this to leave widgets alone when nothing has changed.
bool sameList(const QStringList &a, const QStringList &b) { return a == b; }

} // namespace

// Empty for a document that is gone or has no file name yet. fillFileFolders takes that empty
// result as the signal to switch the file fields to absolute paths.
QString SkinProperties::skinFolder() const
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || document->fileName.isEmpty())
        return QString();
    return QFileInfo(document->fileName).absolutePath();
}

QString SkinProperties::storedPath(ZvFileLabelEdit *field) const { return field->text(); }

// Looks up the row whose split code matches and sends two edits for it as one undo step. For
// ElementSplitBorderWidth these are false for the split flag, then 1 for ElementBorderWidth. A new
// kind of split row needs its own entry in the table, or its reset changes nothing.
void SkinProperties::splitReset(PropertiesElements splitCode)
{
    const QSharedPointer<SkinModel2> doc = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!doc || !control)
        return;
    // A reset leaves split mode and gives the row its one default value.
    const struct
    {
        PropertiesElements split, single;
        QVariant value;
    } resets[] = { { ElementSplitBorderWidth, ElementBorderWidth, 1 },
                   { ElementSplitBorderColor, ElementBorderColor, QColor(Qt::black) },
                   { ElementSplitBorderRadius, ElementBorderRadius, 0 },
                   { ElementSplitPadding, ElementPadding, 0 } };
    const QSharedPointer<Skin> skin = doc.staticCast<Skin>();
    control->slotBeginUndoMacro(tr("Modify Element"));
    for (const auto &reset : resets) {
        if (reset.split != splitCode)
            continue;
        // carried() gives a pair: a carrier element holding the value, and the code that says
        // which property to take from it. The split flag is switched off before the single value
        // is sent.
        for (const auto &edit : { SkinFieldTable::carried(skin, reset.split, false),
                                  SkinFieldTable::carried(skin, reset.single, reset.value) })
            control->slotModifySelectedElements(edit.first, edit.second);
    }
    control->slotEndUndoMacro();
}

// Rebuilds the choices that depend on which elements exist: the ids a marker can clone, the media
// list and the cloner filter templates. The first two are replaced only when their content
// differs, while the filter combo is refilled on each call.
void SkinProperties::refillLists(const SkinModel2 &document)
{
    QStringList templates = { QString() };
    for (HotspotLinkType link : { HotspotLinkUrl, HotspotLinkInfo, HotspotLinkImage, HotspotLinkVideo, HotspotLinkPdf })
        templates << hotspotLinkTypeTemplateName.value(link);
    QStringList ids;
    QList<QSharedPointer<SkinElement>> queue;
    if (document.root)
        queue = document.root->children;
    // The queue grows while it is walked, parents before their children, so the loop goes by index
    // and asks for the size again each time; an iterator would not survive the appends.
    for (int i = 0; i < queue.size(); ++i) {
        const QSharedPointer<SkinElement> &element = queue.at(i);
        const int type = int(element->elementType());
        // A marker is left out as a clone target, but its children are still queued and can be
        // offered.
        if (type != ElementTypeMark)
            ids << element->id;
        if (type == ElementTypeHotspot)
            templates << element->id;
        // This has to stay the last use of the element reference: appending can move the queue's
        // storage and leave it dangling.
        queue.append(element->children);
    }
    if (document.activeElement)
        placeholdersMenu->enableClonerPlaceholders(model.toStrongRef());
    std::sort(ids.begin(), ids.end());
    // Raised before the combos and the model are touched, because clearing and filling them emits
    // change signals. The flag is still set when the method returns.
    updatingUI = true;
    // clear() loses the current choice of both combos, so they are rebuilt only for an active
    // marker and only if the sorted ids differ from those of the last fill.
    if (document.activeElement && document.activeElement->elementType() == ElementTypeMark &&
        !sameList(ids, lastMarkerIdList)) {
        lastMarkerIdList = ids;
        for (QComboBox *box : { markerNormalCloneCombo, markerActiveCloneCombo }) {
            box->clear();
            box->addItems(ids);
        }
    }
    const QStringList media = mediaList(document);
    if (!sameList(media, mediaElementModel->stringList()))
        mediaElementModel->setStringList(media);
    // Keeps the first of equal entries, so the empty entry and the link type templates stay on
    // top, and hotspots that share an id appear once.
    templates.removeDuplicates();
    clonerFilterCombo->clear();
    clonerFilterCombo->addItems(templates);
}

// A row is visible when its bit in the mask is 1. A mask of 0x300 has bits 8 and 9 set, so it
// shows the background row and the border rows and hides the others handled here. The mask must
// stay 64 bits wide, since bits 32 and 34 are read too.
void SkinProperties::applyKindRows(quint64 mask)
{
    const auto has = [mask](int bit) { return bool((mask >> bit) & 1); };
    const auto show = [](const QList<QWidget *> &widgets, bool visible) {
        for (QWidget *w : widgets) {
            if (w)
                w->setVisible(visible);
        }
    };
    show(backgroundRow, has(8));
    show(borderRows, has(9));
    show(borderRadiusRow, has(21));
    show(imageBorderRow, has(32));
    show({ cssStylesInnerLabel, cssStylesInnerEdit, cssStylesInnerButton }, has(29));
    show({ safeAreaLabel, safeAreaCheck }, has(34));
}

// The list must not be empty, as its first element stands for the selection. A document without a
// folder leaves the fields nothing to be relative to, so they turn to absolute paths.
void SkinProperties::fillFileFolders(const QList<QSharedPointer<SkinElement>> &elements)
{
    const SkinElement &ref = *elements.first();
    const QString folder = skinFolder();
    for (ZvFileLabelEdit *field : { pdfFileEdit, videoFileEdit, posterFileEdit }) {
        field->baseFolder = folder;
        field->absolutePaths = folder.isEmpty();
    }
    // Looks only at the hotspot's direct children. One external element with the url "_custom" is
    // enough to hide the add button; for other element types the button keeps its state.
    if (ref.elementType() == ElementTypeHotspot) {
        bool custom = false;
        for (const QSharedPointer<SkinElement> &child : ref.children) {
            const auto *external = dynamic_cast<const SkinElementExternal *>(child.data());
            if (external && external->url == QLatin1String("_custom")) {
                custom = true;
                break;
            }
        }
        addCustomImageButton->setVisible(!custom);
    }
}

// Compares with Qt::Checked instead of asking isChecked(), so a partly checked box, as a mixed
// selection can show, leaves the colour disabled.
void SkinProperties::slotBackgroundEnabled()
{
    backgroundColorLabel->setEnabled(backgroundCheck->checkState() == Qt::Checked);
}

void SkinProperties::slotDefaultFontChanged()
{
    const bool own = !defaultFontCheck->isChecked();
    for (QWidget *w : { static_cast<QWidget *>(fontSizeLabel), static_cast<QWidget *>(fontSizeSpin),
                        static_cast<QWidget *>(fontWeightLabel), static_cast<QWidget *>(fontWeightCombo) })
        w->setEnabled(own);
}

// Inserts at the text cursor, replacing selected text, and gives the focus back so that typing
// goes on behind the placeholder.
void SkinProperties::slotInsertPlaceholder(QString text)
{
    // A text still loading would drop it.
    if (!textEdit->multiLine || !textEdit->plainTextEdit || textEdit->isLoading())
        return;
    textEdit->plainTextEdit->insertPlainText(text);
    textEdit->plainTextEdit->setFocus();
}

// The options and their labels are two parallel lists: entry i of one belongs to entry i of the
// other, so both must be filled in the same order and number.
void SkinProperties::slotPdfToolbarChanged()
{
    const bool toolbar = pdfToolbarCheck->isChecked();
    for (int i = 0; i < pdfToolbarOptions.size(); ++i) {
        pdfToolbarOptions.at(i)->setEnabled(toolbar);
        pdfToolbarOptionLabels.at(i)->setEnabled(toolbar);
    }
}

void SkinProperties::slotClonerInvertControls() { clonerInvertOrderCheck->setEnabled(clonerInvertCheck->isChecked()); }

// Nodes show the label "Tags:" without the filter combo, hotspots show "Skin ID:" with it, and a
// table shows "Tags:" with the skip-empty box. Translations and floor plans hide the filter row
// altogether.
void SkinProperties::slotClonerSourceChanged()
{
    const int source = clonerSourceCombo->currentData().toInt();
    const bool filterRow = source != ElementClonerSourceTranslations && source != ElementClonerSourceFloorplans;
    clonerFilterLabel->setVisible(filterRow);
    clonerTagsLabel->setVisible(filterRow);
    clonerTagsLabel->setText(source == ElementClonerSourceNodes || source == ElementClonerSourceTable ? tr("Tags:")
                                                                                                      : tr("Skin ID:"));
    clonerFilterCombo->setVisible(source == ElementClonerSourceHotspots);
    clonerSkipEmptyCheck->setVisible(source == ElementClonerSourceTable);
}

void SkinProperties::slotTimerTypeChanged()
{
    timerTimeoutSpin->setEnabled(timerTypeCombo->currentData().toInt() != ElementTimerTypeManual);
}

void SkinProperties::slotVideoTypeChanged()
{
    // With no current entry the type becomes -1. An invalid QVariant would turn into 0, which
    // could be taken for a type with that number.
    const int type = videoTypeCombo->currentIndex() < 0 ? -1 : videoTypeCombo->currentData().toInt();
    const auto show = [](const QList<QWidget *> &widgets, bool visible) {
        for (QWidget *w : widgets)
            w->setVisible(visible);
    };
    show(videoFileRow, type == ElementVideoTypeFile);
    show(videoUrlRow, type == ElementVideoTypeUrl);
    show(videoIdRow, type == ElementVideoTypeYoutube || type == ElementVideoTypeVimeo);
    show(posterFileRow, type == ElementVideoTypeFile);
    show(posterUrlRow, type == ElementVideoTypeUrl);
    // Depends on the numeric order of the enum: each value from File up to Youtube shows the
    // controls box, so a type inserted between them would show it as well.
    videoControlsCheck->setVisible(type >= ElementVideoTypeFile && type <= ElementVideoTypeYoutube);
    videoMuteCheck->setVisible(type == ElementVideoTypeFile || type == ElementVideoTypeUrl);
    videoUnloadCheck->setVisible(true);
    if (type == ElementVideoTypeYoutube || type == ElementVideoTypeVimeo) {
        videoIdLabel->setText(type == ElementVideoTypeYoutube ? tr("YouTube ID:") : tr("Vimeo ID:"));
        videoIdEdit->setVideoType(SkinElementVideoType(type));
    }
}

void SkinProperties::slotEnableZIndex() { zIndexDefaultCheck->setChecked(false); }

// Checking the box disables the field and puts -10000 in it; unchecking enables it and starts
// again from 0, not from the number it held before.
void SkinProperties::slotDisableZIndex()
{
    const bool byDefault = zIndexDefaultCheck->isChecked();
    zIndexSpin->setEnabled(!byDefault);
    zIndexSpin->setValue(byDefault ? -10000 : 0);
}

void SkinProperties::slotClearKeyCode() { keyCodeEdit->setKey(-1, QString(), true); }

void SkinProperties::slotRectangleBorder()
{
    const bool border = borderWidthSplit->valueSet(0);
    borderColorLabel->setEnabled(border);
    borderColorSplit->setEnabled(border);
}

// clear() empties only the shown text and leaves the box's number in place. The step before it
// moves that number and can emit the box's change signals.
void SkinProperties::clearSpinBox(QAbstractSpinBox *box)
{
    box->stepUp();
    box->clear();
}

void SkinProperties::openTextEdit()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    ZvMultiLineInputDialog dialog(this, tr("Enter Text"), tr("Text"), textEdit->text(), false, false);
    dialog.addPlaceholdersMenuButton(document);
    bool accepted = false;
    const QString text = dialog.getText(accepted);
    // Looked up only after the dialog has closed, since the controller may have gone while it was
    // open. The document is held by a strong pointer throughout.
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!accepted || !control)
        return;
    const auto edit = SkinFieldTable::carried(document.staticCast<Skin>(), ElementText, text);
    control->slotModifySelectedElements(edit.first, edit.second);
}

// Empty before the first preview, after a failed write and once slotSoundStateChanged has removed
// the file.
QString SkinProperties::soundPreviewFile() const { return m_soundFile ? m_soundFile->fileName() : QString(); }

// One button does both: a running preview is stopped and the method ends there, otherwise the
// active sound is written to a temporary file and played. The player is created on first use.
void SkinProperties::slotPlayStopSkinSound()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (!m_soundPlayer)
        setSoundPlayer(newMediaSoundPlayer(this));
    if (m_soundPlayer->isPlaying()) {
        m_soundPlayer->stop();
        return;
    }
    if (!document->activeSound)
        return;
    // A private file of our own, removed when playback stops: no fixed name in the shared folder.
    delete m_soundFile;
    const QString folder = soundPreviewFolder.isEmpty() ? QDir::tempPath() : soundPreviewFolder;
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique, and the .mp3
    // ending stays behind them.
    m_soundFile = new QTemporaryFile(folder + QStringLiteral("/skinsound-XXXXXX.mp3"));
    const QByteArray &data = document->activeSound->data;
    // A short write, for example on a full disk, counts as a failure like a failed open. The flush
    // matters because write() may only have filled the buffer, and the player reads the file by
    // name.
    if (!m_soundFile->open() || m_soundFile->write(data) != data.size() || !m_soundFile->flush()) {
        qCWarning(zvSkinEditorLog) << "Sound preview: cannot write" << m_soundFile->fileName()
                                   << m_soundFile->errorString();
        delete m_soundFile;
        m_soundFile = nullptr;
        return;
    }
    // Closing keeps the file on disk; it goes only when the object is deleted, so m_soundFile must
    // outlive the playback.
    m_soundFile->close();
    m_soundPlayer->play(m_soundFile->fileName());
}

void SkinProperties::slotSoundStateChanged()
{
    const bool playing = m_soundPlayer && m_soundPlayer->isPlaying();
    soundPlayButton->setIcon(
        QIcon(playing ? QStringLiteral(":/images/media_stop.png") : QStringLiteral(":/images/media_play.png")));
    if (playing)
        return;
    // The player is stopped before the file is deleted, so that it no longer has the source in
    // use. The null pointer afterwards makes the next delete harmless and soundPreviewFile empty.
    if (m_soundPlayer)
        m_soundPlayer->stop();
    delete m_soundFile;
    m_soundFile = nullptr;
}

// Acts only on an active hotspot. It does not check for an existing custom image; fillFileFolders
// hides the button in that case.
void SkinProperties::addHotspotCustImgElement()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control || !document->activeElement ||
        document->activeElement->elementType() != ElementTypeHotspot)
        return;
    control->slotAddHotspotCustomImageElement(document->activeElement);
}
