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

template <typename T> QSharedPointer<T> carrier(const QSharedPointer<SkinModel2> &document)
{
    return QSharedPointer<T>(new T(document.staticCast<Skin>()));
}

// Whether every other selected element of kind T agrees with the reference on value.
template <typename T, typename F> bool agree(const QList<QSharedPointer<SkinElement>> &elements, const T &ref, F value)
{
    for (int i = 1; i < elements.size(); ++i) {
        const auto *e = dynamic_cast<const T *>(elements.at(i).data());
        if (e && !(value(*e) == value(ref)))
            return false;
    }
    return true;
}

// The indices in which other elements' four values differ from the reference's, every
// occurrence in element order.
template <typename T, typename V, typename F>
QList<int> differingSplits(const QList<QSharedPointer<SkinElement>> &elements, const QList<V> &ref, F values)
{
    QList<int> indices;
    for (int i = 1; i < elements.size(); ++i) {
        const auto *e = dynamic_cast<const T *>(elements.at(i).data());
        if (!e)
            continue;
        const QList<V> other = values(*e);
        for (int k = 0; k < 4; ++k) {
            if (other.value(k) != ref.value(k))
                indices << k;
        }
    }
    return indices;
}

void fillSplit(SplitValuesWidget *widget, bool singleAgrees, const QVariant &single, bool splitMode,
               const QList<int> &values, const QList<int> &differing)
{
    if (singleAgrees)
        widget->setSingleValue(single);
    else
        widget->clearSingleValue();
    widget->setSplitValueMode(splitMode);
    if (differing.isEmpty()) {
        widget->setSplitValueList(values);
    } else {
        for (int index : differing)
            widget->clearSplitValue(index);
    }
}

void fillColourSplit(SplitValuesWidget *widget, bool singleAgrees, const QColor &single, bool splitMode,
                     const QList<QColor> &values, const QList<int> &differing)
{
    if (singleAgrees)
        widget->setSingleValue(single);
    else
        widget->clearSingleValue();
    widget->setSplitValueMode(splitMode);
    if (differing.isEmpty()) {
        widget->setSplitValueList(values);
    } else {
        for (int index : differing)
            widget->clearSplitValue(index);
    }
}

void checkA(QCheckBox *box, bool agrees, bool checked)
{
    if (agrees) {
        box->setTristate(false);
        box->setChecked(checked);
    } else {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
}

void showColour(ZvColorButton *button, bool agrees, const QColor &colour)
{
    if (agrees)
        button->setColor(colour, false);
    else
        button->setColor(QColor(), true);
}

// A partly checked box counts as unchecked for what is sent.
bool fullyChecked(const QCheckBox *box) { return box->checkState() == Qt::Checked; }

QString cssNumber(double value) { return QString::number(value, 'g', 6); }

bool sameList(const QStringList &a, const QStringList &b) { return a == b; }

} // namespace

QString SkinProperties::skinFolder() const
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || document->fileName.isEmpty())
        return QString();
    return QFileInfo(document->fileName).absolutePath();
}

QString SkinProperties::storedPath(ZvFileLabelEdit *field) const { return field->text(); }

void SkinProperties::sendSoundField(QWidget *source, SkinModel2 &document, ZvSkinController &control)
{
    SkinSound *sound = document.activeSound;
    PropertiesElements code;
    if (source == soundIdEdit)
        code = SoundId;
    else if (source == soundLevelSpin)
        code = SoundLevel;
    else if (source == soundLoopSpin)
        code = SoundLoop;
    else
        return;
    auto *value = new SkinSound(model.toStrongRef().staticCast<Skin>());
    value->id = sound->id;
    value->level = sound->level;
    value->frame = sound->frame;
    value->loop = sound->loop;
    value->data = sound->data;
    if (code == SoundId)
        value->id = soundIdEdit->text();
    else if (code == SoundLevel)
        value->level = float(soundLevelSpin->value());
    else
        value->loop = soundLoopSpin->value();
    control.slotModifySound(sound, value, code);
}

void SkinProperties::sendSplitValues(SplitValuesWidget *split, ZvSkinController &control,
                                     const QSharedPointer<SkinElement> &active)
{
    const QSharedPointer<SkinModel2> doc = model.toStrongRef();
    // Sends one field that the split changed, on a carrier of the element's own kind.
    const auto sendChanged = [&control, &doc](const auto *e, auto field, const auto &now, PropertiesElements code) {
        using Element = std::remove_const_t<std::remove_pointer_t<decltype(e)>>;
        if (now != e->*field) {
            auto value = carrier<Element>(doc);
            (*value).*field = now;
            control.slotModifySelectedElements(value, code);
        }
    };
    const auto ints = [split]() {
        QList<int> values;
        for (int k = 0; k < 4; ++k)
            values << split->splitValue(k).toInt();
        return values;
    };
    // The single value, the split mode and the four values of a split of whole numbers.
    const auto sendInts = [&](const auto *e, auto single, auto mode, auto values, PropertiesElements singleCode,
                              PropertiesElements modeCode, PropertiesElements valuesCode) {
        sendChanged(e, single, split->singleValue().toInt(), singleCode);
        sendChanged(e, mode, split->splitValueMode(), modeCode);
        sendChanged(e, values, ints(), valuesCode);
    };
    if (split == imageBorderRadiusSplit) {
        const auto *e = dynamic_cast<const SkinElementResizable *>(active.data());
        if (!e)
            return;
        sendInts(e, &SkinElementResizable::imageBorderRadius, &SkinElementResizable::splitImageBorderRadius,
                 &SkinElementResizable::imageBorderRadiusSplitValues, ElementImageBorderRadius,
                 ElementSplitImageBorderRadius, ElementImageBorderRadiusSplitValues);
    } else if (split == borderWidthSplit || split == borderColorSplit) {
        const auto *e = dynamic_cast<const SkinElementAbstractRectangle *>(active.data());
        if (!e)
            return;
        if (split == borderWidthSplit) {
            sendInts(e, &SkinElementAbstractRectangle::m_borderWidth, &SkinElementAbstractRectangle::splitBorderWidth,
                     &SkinElementAbstractRectangle::borderWidthSplitValues, ElementBorderWidth, ElementSplitBorderWidth,
                     ElementBorderWidthSplitValues);
        } else {
            sendChanged(e, &SkinElementAbstractRectangle::borderColor, split->singleValue().value<QColor>(),
                        ElementBorderColor);
            sendChanged(e, &SkinElementAbstractRectangle::splitBorderColor, split->splitValueMode(),
                        ElementSplitBorderColor);
            QList<QColor> colours;
            for (int k = 0; k < 4; ++k)
                colours << split->splitValue(k).value<QColor>();
            sendChanged(e, &SkinElementAbstractRectangle::borderColorSplitValues, colours,
                        ElementBorderColorSplitValues);
        }
    } else if (split == borderRadiusSplit) {
        const auto *e = dynamic_cast<const SkinElementRectangle *>(active.data());
        if (!e)
            return;
        sendInts(e, &SkinElementRectangle::borderRadius, &SkinElementRectangle::splitBorderRadius,
                 &SkinElementRectangle::borderRadiusSplitValues, ElementBorderRadius, ElementSplitBorderRadius,
                 ElementBorderRadiusSplitValues);
    } else if (split == paddingSplit) {
        if (active->elementType() != ElementTypeText)
            return;
        const auto *e = static_cast<const SkinElementText *>(active.data());
        sendInts(e, &SkinElementText::padding, &SkinElementText::splitPadding, &SkinElementText::paddingSplitValues,
                 ElementPadding, ElementSplitPadding, ElementPaddingSplitValues);
    }
}

bool SkinProperties::sendRectangleField(QWidget *source, ZvSkinController &control,
                                        const QSharedPointer<SkinElement> &active)
{
    const QSharedPointer<SkinModel2> doc = model.toStrongRef();
    const auto send = [&control](const QSharedPointer<SkinElement> &value, PropertiesElements code) {
        control.slotModifySelectedElements(value, code);
        return true;
    };
    const int type = int(active->elementType());

    if (source == imageBorderRadiusSplit) {
        sendSplitValues(imageBorderRadiusSplit, control, active);
        return true;
    }
    if (dynamic_cast<SkinElementAbstractRectangle *>(active.data())) {
        auto value = carrier<SkinElementAbstractRectangle>(doc);
        if (source == backgroundCheck) {
            value->backgroundEnabled = fullyChecked(backgroundCheck);
            return send(value, ElementBackgroundEnabled);
        }
        if (source == backgroundColorButton) {
            value->backgroundColor = backgroundColorButton->color();
            return send(value, ElementBackgroundColor);
        }
        if (source == borderWidthSplit || source == borderColorSplit) {
            sendSplitValues(static_cast<SplitValuesWidget *>(source), control, active);
            return true;
        }
    }
    if (dynamic_cast<SkinElementRectangle *>(active.data()) && source == borderRadiusSplit) {
        sendSplitValues(borderRadiusSplit, control, active);
        return true;
    }
    if (type == ElementTypeText) {
        if (source == paddingSplit) {
            sendSplitValues(paddingSplit, control, active);
            return true;
        }
    }
    return false;
}

void SkinProperties::splitReset(PropertiesElements splitCode)
{
    const QSharedPointer<SkinModel2> doc = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!doc || !control)
        return;
    control->slotBeginUndoMacro(tr("Modify Element"));
    if (splitCode == ElementSplitBorderWidth || splitCode == ElementSplitBorderColor) {
        auto split = carrier<SkinElementAbstractRectangle>(doc);
        auto single = carrier<SkinElementAbstractRectangle>(doc);
        if (splitCode == ElementSplitBorderWidth) {
            split->splitBorderWidth = false;
            single->m_borderWidth = 1;
        } else {
            split->splitBorderColor = false;
            single->borderColor = QColor(Qt::black);
        }
        control->slotModifySelectedElements(split, splitCode);
        control->slotModifySelectedElements(single, splitCode == ElementSplitBorderWidth ? ElementBorderWidth
                                                                                         : ElementBorderColor);
    } else if (splitCode == ElementSplitBorderRadius) {
        auto split = carrier<SkinElementRectangle>(doc);
        split->splitBorderRadius = false;
        auto single = carrier<SkinElementRectangle>(doc);
        single->borderRadius = 0;
        control->slotModifySelectedElements(split, ElementSplitBorderRadius);
        control->slotModifySelectedElements(single, ElementBorderRadius);
    } else if (splitCode == ElementSplitPadding) {
        auto split = carrier<SkinElementText>(doc);
        split->splitPadding = false;
        auto single = carrier<SkinElementText>(doc);
        single->padding = 0;
        control->slotModifySelectedElements(split, ElementSplitPadding);
        control->slotModifySelectedElements(single, ElementPadding);
    }
    control->slotEndUndoMacro();
}

void SkinProperties::innerUnitChanged(QComboBox *combo, ZvSkinController &control,
                                      const QSharedPointer<SkinElement> &active)
{
    const auto *area = dynamic_cast<const SkinElementScrollarea *>(active.data());
    const QSharedPointer<SkinModel2> doc = model.toStrongRef();
    if (!area || combo->currentIndex() < 0)
        return;
    const bool horizontal = combo == innerWidthUnitCombo;
    const int unit = combo->currentData().toInt();
    const int old = int(horizontal ? area->innerWidthUnit : area->innerHeightUnit);
    const float size = horizontal ? area->innerWidth : area->innerHeight;
    QString text;
    if (unit == ElementUnitRawCss && (horizontal ? area->innerWidthCss : area->innerHeightCss).isEmpty()) {
        if (old == ElementUnitPixels)
            text = QString::number(int(size)) + QStringLiteral("px");
        else if (old == ElementUnitPercent)
            text = cssNumber(size) + QStringLiteral("%");
        else if (old == ElementUnitAuto && size == 100)
            text = QStringLiteral("100%");
    }
    control.slotBeginUndoMacro(doc->selection.size() == 1 ? tr("Modify Element \"%1\"").arg(doc->selection.first()->id)
                                                          : tr("Modify Elements"));
    auto value = carrier<SkinElementScrollarea>(doc);
    (horizontal ? value->innerWidthUnit : value->innerHeightUnit) = SkinElementUnit(unit);
    (horizontal ? value->innerWidth : value->innerHeight) = size;
    control.slotModifySelectedElements(value, horizontal ? ElementInnerWidthUnit : ElementInnerHeightUnit);
    if (!text.isEmpty()) {
        auto css = carrier<SkinElementScrollarea>(doc);
        (horizontal ? css->innerWidthCss : css->innerHeightCss) = text;
        control.slotModifySelectedElements(css, horizontal ? ElementInnerWidthCss : ElementInnerHeightCss);
    }
    control.slotEndUndoMacro();
}

void SkinProperties::refillLists(const SkinModel2 &document)
{
    QStringList templates = { QString() };
    for (HotspotLinkType link : { HotspotLinkUrl, HotspotLinkInfo, HotspotLinkImage, HotspotLinkVideo, HotspotLinkPdf })
        templates << hotspotLinkTypeTemplateName.value(link);
    QStringList ids;
    QList<QSharedPointer<SkinElement>> queue;
    if (document.root)
        queue = document.root->children;
    for (int i = 0; i < queue.size(); ++i) {
        const QSharedPointer<SkinElement> &element = queue.at(i);
        const int type = int(element->elementType());
        if (type != ElementTypeMark)
            ids << element->id;
        if (type == ElementTypeHotspot)
            templates << element->id;
        queue.append(element->children);
    }
    if (document.activeElement)
        placeholdersMenu->enableClonerPlaceholders(model.toStrongRef());
    std::sort(ids.begin(), ids.end());
    updatingUI = true;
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
    templates.removeDuplicates();
    clonerFilterCombo->clear();
    clonerFilterCombo->addItems(templates);
}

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

void SkinProperties::fillRectangleRows(const QList<QSharedPointer<SkinElement>> &elements)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const SkinElement &ref = *elements.first();
    const QString folder = skinFolder();
    for (ZvFileLabelEdit *field : { pdfFileEdit, videoFileEdit, posterFileEdit }) {
        field->baseFolder = folder;
        field->absolutePaths = folder.isEmpty();
    }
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
    const QList<SkinElementWarning> warnings =
        document->elementWarnings.value(document->activeElement ? document->activeElement : elements.first());

    // The image border radius: every reference, compared among the kinds with a size.
    if (const auto *sized = dynamic_cast<const SkinElementResizable *>(&ref)) {
        fillSplit(imageBorderRadiusSplit,
                  agree(elements, *sized, [](const SkinElementResizable &e) { return e.imageBorderRadius; }),
                  sized->imageBorderRadius, sized->splitImageBorderRadius, sized->imageBorderRadiusSplitValues,
                  differingSplits<SkinElementResizable>(
                      elements, sized->imageBorderRadiusSplitValues,
                      [](const SkinElementResizable &e) { return e.imageBorderRadiusSplitValues; }));
    } else {
        fillSplit(imageBorderRadiusSplit, true, 0, false, { 0, 0, 0, 0 }, {});
    }

    if (const auto *rect = dynamic_cast<const SkinElementAbstractRectangle *>(&ref)) {
        using R = SkinElementAbstractRectangle;
        checkA(backgroundCheck, agree(elements, *rect, [](const R &e) { return e.backgroundEnabled; }),
               rect->backgroundEnabled);
        slotBackgroundEnabled();
        showColour(backgroundColorButton, agree(elements, *rect, [](const R &e) { return e.backgroundColor; }),
                   rect->backgroundColor);
        fillSplit(borderWidthSplit, agree(elements, *rect, [](const R &e) { return e.borderWidth(); }),
                  rect->borderWidth(), rect->splitBorderWidth, rect->borderWidthSplitValues,
                  differingSplits<R>(elements, rect->borderWidthSplitValues,
                                     [](const R &e) { return e.borderWidthSplitValues; }));
        slotRectangleBorder();
        if (const auto *rounded = dynamic_cast<const SkinElementRectangle *>(rect)) {
            using Q = SkinElementRectangle;
            fillSplit(borderRadiusSplit, agree(elements, *rounded, [](const Q &e) { return e.borderRadius; }),
                      rounded->borderRadius, rounded->splitBorderRadius, rounded->borderRadiusSplitValues,
                      differingSplits<Q>(elements, rounded->borderRadiusSplitValues,
                                         [](const Q &e) { return e.borderRadiusSplitValues; }));
        } else {
            fillSplit(borderRadiusSplit, true, 0, false, { 0, 0, 0, 0 }, {});
        }
        fillColourSplit(borderColorSplit, agree(elements, *rect, [](const R &e) { return e.borderColor; }),
                        rect->borderColor, rect->splitBorderColor, rect->borderColorSplitValues,
                        differingSplits<R>(elements, rect->borderColorSplitValues,
                                           [](const R &e) { return e.borderColorSplitValues; }));
    }

    const int type = int(ref.elementType());
    if (type == ElementTypeText) {
        using T = SkinElementText;
        const auto &text = static_cast<const T &>(ref);
        fillSplit(
            paddingSplit, agree(elements, text, [](const T &e) { return e.padding; }), text.padding, text.splitPadding,
            text.paddingSplitValues,
            differingSplits<T>(elements, text.paddingSplitValues, [](const T &e) { return e.paddingSplitValues; }));
    }
}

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

void SkinProperties::slotInsertPlaceholder(QString text)
{
    if (!textEdit->multiLine || !textEdit->plainTextEdit)
        return;
    textEdit->plainTextEdit->insertPlainText(text);
    textEdit->plainTextEdit->setFocus();
}

void SkinProperties::slotPdfToolbarChanged()
{
    const bool toolbar = pdfToolbarCheck->isChecked();
    for (int i = 0; i < pdfToolbarOptions.size(); ++i) {
        pdfToolbarOptions.at(i)->setEnabled(toolbar);
        pdfToolbarOptionLabels.at(i)->setEnabled(toolbar);
    }
}

void SkinProperties::slotClonerInvertControls() { clonerInvertOrderCheck->setEnabled(clonerInvertCheck->isChecked()); }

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
    videoControlsCheck->setVisible(type >= ElementVideoTypeFile && type <= ElementVideoTypeYoutube);
    videoMuteCheck->setVisible(type == ElementVideoTypeFile || type == ElementVideoTypeUrl);
    videoUnloadCheck->setVisible(true);
    if (type == ElementVideoTypeYoutube || type == ElementVideoTypeVimeo) {
        videoIdLabel->setText(type == ElementVideoTypeYoutube ? tr("YouTube ID:") : tr("Vimeo ID:"));
        videoIdEdit->setVideoType(SkinElementVideoType(type));
    }
}

void SkinProperties::slotEnableZIndex() { zIndexDefaultCheck->setChecked(false); }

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
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!accepted || !control)
        return;
    auto value = carrier<SkinElementText>(document);
    value->text = text;
    control->slotModifySelectedElements(value, ElementText);
}

QString SkinProperties::soundPreviewFile() const { return m_soundFile ? m_soundFile->fileName() : QString(); }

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
    m_soundFile = new QTemporaryFile(folder + QStringLiteral("/skinsound-XXXXXX.mp3"));
    const QByteArray &data = document->activeSound->data;
    if (!m_soundFile->open() || m_soundFile->write(data) != data.size() || !m_soundFile->flush()) {
        qCWarning(zvSkinEditorLog) << "Sound preview: cannot write" << m_soundFile->fileName()
                                   << m_soundFile->errorString();
        delete m_soundFile;
        m_soundFile = nullptr;
        return;
    }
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
    if (m_soundPlayer)
        m_soundPlayer->stop();
    delete m_soundFile;
    m_soundFile = nullptr;
}

void SkinProperties::addHotspotCustImgElement()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control || !document->activeElement ||
        document->activeElement->elementType() != ElementTypeHotspot)
        return;
    control->slotAddHotspotCustomImageElement(document->activeElement);
}
