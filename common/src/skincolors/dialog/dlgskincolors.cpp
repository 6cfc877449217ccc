/*
 * Lets the user recolour a whole skin or its selected elements, and expose colours under a title.
 * The constructor gathers the elements in scope, has ZvSkinColors find their colours and lays out
 * swatches in rows, one row for each original colour. Clicks change selectedSwatches, the shared
 * state that colour picks, sliders and group exposure work on. Slider movements are previews until
 * applySliders commits them, which has to happen before the selection changes or the colours are
 * applied. Exposure is not undoable, so a copy made at the start restores it when the dialog is
 * left without Apply.
 */
#include "skincolors/dialog/dlgskincolors.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/skinelement.h"
#include "skincolors/dialog/zvskincolorrow.h"
#include "skincolors/dialog/zvskincolorwidget.h"
#include "skincolors/zvskincolor.h"
#include "skincolors/zvskincolors.h"
#include "skineditor/controller/zvskincontroller.h"
#include "widgets/zvinfoicon.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QQueue>
#include <QSlider>
#include <QUndoStack>
#include <QVBoxLayout>

// Qt passes a press on here when no child widget has accepted it, which makes this a click on
// empty space. With Ctrl held the selection stays, so a missed Ctrl+click does not lose a
// selection built up swatch by swatch.
void ScrollAreaColors::mousePressEvent(QMouseEvent *event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        emit deselectColors();
}

// The order matters: the exposed colours are copied first, then the scope is settled, because
// ZvSkinColors takes the scope in its constructor. The swatches come next, since the rows are
// built from them, and the layout comes last.
DlgSkinColors::DlgSkinColors(QSharedPointer<ZvSkinController> controller, QSharedPointer<SkinModel2> model,
                             QWidget *parent)
    : ZvDialog(parent)
    , skinController(controller)
    , skinModel(model)
{
    QStringList scopeIds;
    if (model) {
        // Copies rather than pointers, because the model's own objects can be changed or deleted
        // while the dialog is open.
        for (const SkinExternalizedColor *exposed : qAsConst(model->externalizedColors))
            savedExternalizedColors.append(new SkinExternalizedColor(*exposed));
        // Without a selection the scope is the whole skin, walked breadth first from the root. The
        // root itself is left out, but its children are still queued.
        if (model->selection.isEmpty()) {
            QQueue<QSharedPointer<SkinElement>> queue;
            if (model->root)
                queue.enqueue(model->root);
            while (!queue.isEmpty()) {
                const QSharedPointer<SkinElement> element = queue.dequeue();
                if (element != model->root)
                    scopeElements.append(element);
                for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
                    queue.enqueue(child);
            }
            // The single id "*" stands for the whole skin in place of a list of element ids.
            scopeIds.append(QStringLiteral("*"));
        } else {
            // Only the selected elements themselves count here; their children are not added.
            scopeElements = model->selection;
            for (const QSharedPointer<SkinElement> &element : qAsConst(scopeElements))
                scopeIds.append(element->id);
            // Several selected elements can share an id, and the scope lists each id once. The
            // element list keeps them all.
            scopeIds.removeDuplicates();
        }
    }
    skinColors = new ZvSkinColors(controller, model, scopeElements);
    // The dialog becomes the owner, so skinColors is deleted with it and needs no line in the
    // destructor.
    skinColors->setParent(this);
    skinColors->scopeElementIds = scopeIds;
    // The text form of the exposed colours, compared on leaving to tell whether anything was
    // exposed, removed or renamed in between.
    m_exposedAtStart = exposedColorsState();

    // A constructor cannot report failure, so the user is told here and nothingToEdit records the
    // result. Construction still runs to its end, with no rows, so that every widget pointer is
    // set.
    if (skinColors->colors.isEmpty()) {
        const QString text = model && !model->selection.isEmpty()
                                 ? tr("Your current selection of skin elements has no colorizable properties!")
                                 : tr("Your current skin has no elements with colorizable properties!");
        QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, parent);
        ZvModalSeam::exec(&box);
        nothingToEdit = true;
    }

    // Entries that repeat a category and original colour get no swatch of their own, so there can
    // be fewer swatches than entries.
    for (ZvSkinColor *entry : qAsConst(skinColors->colors))
        addSkinColor(entry);

    const QStringList keys = skinColors->colors.uniqueKeys();
    for (const QString &key : keys) {
        // The keys of skinColors->colors must have the same form as those addSkinColor inserts,
        // the #AARRGGBB name. A key without swatches gets no row.
        QList<ZvSkinColorWidget *> swatches = swatchesByColor.values(key);
        // Newest first under a key: put them back in the order they were found.
        std::reverse(swatches.begin(), swatches.end());
        if (swatches.isEmpty())
            continue;
        auto *row = new ZvSkinColorRow(swatches, this);
        connect(row, &ZvSkinColorRow::colorClicked, this, &DlgSkinColors::selectionChanged);
        connect(row, &ZvSkinColorRow::colorChanged, this, &DlgSkinColors::colorSet);
        rows.append(row);
    }

    auto *main = new QVBoxLayout(this);
    auto *colorsGroup = new QGroupBox(tr("Skin Colors"), this);
    auto *colorsLayout = new QVBoxLayout(colorsGroup);
    auto *header = new QGridLayout();
    header->setColumnMinimumWidth(0, 66);
    header->setColumnStretch(0, 0);
    auto *headerRow = new QHBoxLayout();
    headerRow->addWidget(new QLabel(tr("Original Color:"), colorsGroup), 1);
    auto *newBox = new QHBoxLayout();
    newBox->addWidget(new QLabel(tr("New Color:"), colorsGroup));
    newBox->addWidget(new ZvInfoIcon(tr("To edit a color, double-click it."), QString(), QString(), colorsGroup));
    newBox->addStretch();
    headerRow->addLayout(newBox, 1);
    headerRow->addSpacing(30);
    header->addLayout(headerRow, 0, 1);
    colorsLayout->addLayout(header);
    scrollArea = new ScrollAreaColors(colorsGroup);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scrollArea);
    auto *rowsLayout = new QVBoxLayout(content);
    for (ZvSkinColorRow *row : qAsConst(rows)) {
        // The rows were created with the dialog as parent and move into the scrolled widget here,
        // so that they scroll with it.
        row->setParent(content);
        rowsLayout->addWidget(row);
    }
    rowsLayout->addStretch(10);
    scrollArea->setWidget(content);
    connect(scrollArea, &ScrollAreaColors::deselectColors, this, &DlgSkinColors::deselectColors);
    colorsLayout->addWidget(scrollArea);
    main->addWidget(colorsGroup);

    transformGroup = new QGroupBox(tr("Transform Colors"), this);
    auto *transform = new QGridLayout(transformGroup);
    // Sliders run symmetrically around 0, where 0 means no change. The signal is connected after
    // the value is set, so building a slider does not call sliderValueChanged while the other
    // slider members are still unset.
    const auto slider = [this](int range) {
        auto *s = new QSlider(Qt::Horizontal, transformGroup);
        s->setRange(-range, range);
        s->setValue(0);
        connect(s, &QSlider::valueChanged, this, &DlgSkinColors::sliderValueChanged);
        return s;
    };
    hueSlider = slider(180);
    saturationSlider = slider(100);
    lightnessSlider = slider(100);
    transform->addWidget(new QLabel(tr("Hue:"), transformGroup), 0, 0);
    transform->addWidget(hueSlider, 0, 1);
    transform->addWidget(new QLabel(tr("Saturation:"), transformGroup), 1, 0);
    transform->addWidget(saturationSlider, 1, 1);
    transform->addWidget(new QLabel(tr("Lightness:"), transformGroup), 2, 0);
    transform->addWidget(lightnessSlider, 2, 1);
    transform->setColumnStretch(1, 10);
    // The sliders act on the selection, which is empty at first; selectionChanged enables the
    // group.
    transformGroup->setEnabled(false);
    main->addWidget(transformGroup);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    cancelButton = new QPushButton(tr("Cancel"), this);
    applyButton = new QPushButton(tr("Apply"), this);
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    main->addLayout(buttons);
    connect(cancelButton, &QPushButton::clicked, this, &DlgSkinColors::rejectColors);
    connect(applyButton, &QPushButton::clicked, this, &DlgSkinColors::applyColors);

    setMinimumSize(800, 600);
    setWindowTitle(tr("Change Colors"));
}

// The saved copies belong to the dialog alone. Restoring puts fresh copies into the model, so
// deleting these never touches the model's objects.
DlgSkinColors::~DlgSkinColors() { qDeleteAll(savedExternalizedColors); }

void DlgSkinColors::setExternalizedColors(QList<SkinExternalizedColor *> *list)
{
    skinColors->setExternalizedColors(list);
}

QStringList DlgSkinColors::getAllExternalizedTitles() const { return skinColors->externalizedTitles; }

// Gives the translated label of a category; the master swatch, which stands for its whole row, has
// none. There is no default label, so compilers that check switches can point out a newly added
// category without a text. The last return covers values outside the enumeration.
QString DlgSkinColors::colorCategoryString(SkinColorCategory category)
{
    switch (category) {
    case ColorCategoryMaster: return QString();
    case ColorCategoryRectangleBackground: return tr("Rectangle Element Background");
    case ColorCategoryRectangleBackgroundLb: return tr("Rectangle Element Background Logic Block");
    case ColorCategoryRectangleBorder: return tr("Rectangle Element Border");
    case ColorCategoryRectangleBorderLb: return tr("Rectangle Element Border Logic Block");
    case ColorCategoryTextBackground: return tr("Text Element Background");
    case ColorCategoryTextBackgroundLb: return tr("Text Element Background Logic Block");
    case ColorCategoryTextBorder: return tr("Text Element Border");
    case ColorCategoryTextBorderLb: return tr("Text Element Border Logic Block");
    case ColorCategoryTextText: return tr("Text Element Text");
    case ColorCategoryTextTextLb: return tr("Text Element Text Logic Block");
    case ColorCategoryScrollAreaBackground: return tr("Scroll Area Element Background");
    case ColorCategoryScrollAreaBackgroundLb: return tr("Scroll Area Element Background Logic Block");
    case ColorCategoryScrollAreaBorder: return tr("Scroll Area Element Border");
    case ColorCategoryScrollAreaScrollbarsBackground: return tr("Scroll Area Element Scrollbars Background");
    case ColorCategoryScrollAreaScrollbarsForeground: return tr("Scroll Area Element Scrollbars Foreground");
    case ColorCategoryScrollAreaScrollbarsCorner: return tr("Scroll Area Element Scrollbars Corner");
    case ColorCategoryScrollAreaBorderLb: return tr("Scroll Area Element Border Logic Block");
    case ColorCategoryExternalImageBackground: return tr("External Image Element Background");
    case ColorCategoryExternalImageBackgroundLb: return tr("External Image Element Background Logic Block");
    case ColorCategoryExternalImageBorder: return tr("External Image Element Border");
    case ColorCategoryExternalImageBorderLb: return tr("External Image Element Border Logic Block");
    case ColorCategoryMapBorder: return tr("Map Element Border");
    case ColorCategoryMapBorderLb: return tr("Map Element Border Logic Block");
    case ColorCategoryMapRadar: return tr("Map Element Radar");
    case ColorCategorySeekbarBackground: return tr("Seekbar Element Background");
    case ColorCategorySeekbarBorder: return tr("Seekbar Element Border");
    case ColorCategorySeekbarPlayback: return tr("Seekbar Element Playback");
    case ColorCategorySeekbarDownload: return tr("Seekbar Element Download");
    case ColorCategorySeekbarPlayhead: return tr("Seekbar Element Playhead");
    case ColorCategorySvgFill: return tr("Svg Element Fill");
    case ColorCategorySvgStroke: return tr("Svg Element Stroke");
    case ColorCategorySvgStopColor: return tr("Svg Element StopColor");
    case ColorCategorySvgFloodColor: return tr("Svg Element FloodColor");
    case ColorCategorySvgLightingColor: return tr("Svg Element LightingColor");
    }
    return QString();
}

// Adds one swatch for each pair of category and original colour. If #ff102030 is both a text
// border and a rectangle border, it gets two swatches under one key and so in one row, while a
// second text border of that colour adds nothing.
void DlgSkinColors::addSkinColor(ZvSkinColor *color)
{
    for (const ZvSkinColorWidget *existing : qAsConst(swatchesByColor)) {
        if (existing->entry->category == color->category && existing->entry->originalColor == color->originalColor)
            return;
    }
    auto *swatch = new ZvSkinColorWidget(this, color, true);
    connect(swatch, &ZvSkinColorWidget::externalizeColor, this, &DlgSkinColors::externalizeColor);
    connect(swatch, &ZvSkinColorWidget::renameExternalizedColor, this, &DlgSkinColors::renameExternalizedColor);
    swatchesByColor.insert(color->originalColor.name(QColor::HexArgb), swatch);
}

// Keeps the swatch's flag and the selectedSwatches list in step, and never lists a swatch twice. A
// duplicate would have each slider change and commit run twice on the same swatch.
void DlgSkinColors::setSwatchSelected(ZvSkinColorWidget *swatch, bool selected)
{
    swatch->selected = selected;
    if (selected && !selectedSwatches.contains(swatch))
        selectedSwatches.append(swatch);
    else if (!selected)
        selectedSwatches.removeAll(swatch);
    swatch->update();
}

// A plain click on an unselected swatch replaces the selection, and Ctrl+click toggles one swatch.
// A plain click on a swatch that is already selected keeps the whole selection, so a double-click
// can edit several colours at once.
void DlgSkinColors::selectionChanged(ZvSkinColorWidget *skinColor, bool ctrl)
{
    // A pending slider preview belongs to the old selection and has to be committed before that
    // selection changes.
    applySliders();
    const QString key = skinColor->entry->originalColor.name(QColor::HexArgb);
    const bool master = skinColor->entry->category == ColorCategoryMaster;
    if (ctrl) {
        setSwatchSelected(skinColor, !skinColor->selected);
        // The master stands for its whole row, so it does not stay selected once a single member
        // is toggled by itself.
        if (!master) {
            for (ZvSkinColorWidget *other : swatchesByColor.values(key)) {
                if (other->entry->category == ColorCategoryMaster)
                    setSwatchSelected(other, false);
            }
        }
    } else {
        if (!skinColor->selected) {
            for (ZvSkinColorWidget *other : qAsConst(swatchesByColor)) {
                if (other != skinColor && other->selected) {
                    // The flags are cleared directly and the list in one go below, instead of
                    // searching the list again for each swatch.
                    other->selected = false;
                    other->update();
                }
            }
            selectedSwatches.clear();
        }
        setSwatchSelected(skinColor, true);
    }
    // The master hands its new state to the other swatches of its colour. With a master and three
    // categories, selecting the master selects four swatches, and Ctrl+click on it again releases
    // all four.
    if (master) {
        for (ZvSkinColorWidget *other : swatchesByColor.values(key)) {
            if (other != skinColor)
                setSwatchSelected(other, skinColor->selected);
        }
    }
    setSwatchSelected(skinColor, skinColor->selected);
    transformGroup->setEnabled(!selectedSwatches.isEmpty());
}

void DlgSkinColors::deselectColors()
{
    for (ZvSkinColorWidget *swatch : qAsConst(selectedSwatches)) {
        swatch->selected = false;
        swatch->update();
    }
    // Commits the pending preview while the list is still filled: applySliders works through
    // selectedSwatches, so clearing first would leave it nothing to commit.
    applySliders();
    selectedSwatches.clear();
    transformGroup->setEnabled(false);
}

// A picked colour replaces the pending slider shift in all selected swatches, so the shift is
// dropped before the colour is set.
void DlgSkinColors::colorSet(QColor color)
{
    for (ZvSkinColorWidget *swatch : qAsConst(selectedSwatches)) {
        swatch->resetHSL();
        swatch->setModifiedColor(color);
    }
}

// All three sliders share this slot, and sender() tells which one moved. The value passed on is
// the slider's position, not the step since the last signal. Resetting a slider in applySliders
// arrives here as well.
void DlgSkinColors::sliderValueChanged()
{
    auto *slider = qobject_cast<QSlider *>(sender());
    if (!slider)
        return;
    for (ZvSkinColorWidget *swatch : qAsConst(selectedSwatches)) {
        if (slider == hueSlider)
            swatch->changeHue(slider->value());
        else if (slider == saturationSlider)
            swatch->changeSaturation(slider->value());
        else if (slider == lightnessSlider)
            swatch->changeLightness(slider->value());
    }
}

// Makes the previewed shift permanent and returns the sliders to 0. The commit must come first,
// because each setValue(0) that changes a slider calls sliderValueChanged at once: with hue at 40,
// resetting it earlier would replace the 40 with 0 before it was committed.
void DlgSkinColors::applySliders()
{
    for (ZvSkinColorWidget *swatch : qAsConst(selectedSwatches))
        swatch->applyHSL();
    hueSlider->setValue(0);
    saturationSlider->setValue(0);
    lightnessSlider->setValue(0);
    // Moving back to 0 previews the committed colour unchanged: no preview is pending.
    for (ZvSkinColorWidget *swatch : qAsConst(selectedSwatches))
        swatch->resetHSL();
}

// A shift still pending on the sliders is committed first, so that what the user sees is what gets
// applied. Accepting comes last and leads to done().
void DlgSkinColors::applyColors()
{
    applySliders();
    skinColors->applyColors();
    accept();
}

void DlgSkinColors::rejectColors() { reject(); }

void DlgSkinColors::reject()
{
    // Escape and the close button come here too: exposed colours live outside the undo
    // stack, so leaving any way but Apply must put them back.
    restoreExternalizedColors();
    ZvDialog::reject();
}

// After Cancel the exposed colours are already back as they were, so only an accepted dialog is
// compared. The controller is held weakly and may be gone by now.
void DlgSkinColors::done(int result)
{
    if (result == QDialog::Accepted && exposedColorsState() != m_exposedAtStart) {
        // The exposure is no undo step: still, the skin must count as changed.
        if (const QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
            controller && controller->undoStack)
            controller->undoStack->resetClean();
    }
    ZvDialog::done(result);
}

// Does nothing when the state is unchanged, which leaves the model's objects and pointers to them
// intact. Otherwise the model's objects are deleted, and pointers to them must not be used
// afterwards.
void DlgSkinColors::restoreExternalizedColors()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model || exposedColorsState() == m_exposedAtStart)
        return;
    qDeleteAll(model->externalizedColors);
    model->externalizedColors.clear();
    for (const SkinExternalizedColor *saved : qAsConst(savedExternalizedColors))
        model->externalizedColors.append(new SkinExternalizedColor(*saved));
}

// Writes the exposed colours as text, so that two states compare by content and not by pointer. A
// colour titled "Accent" with alpha gives the line "Accent", tab, "1", followed by an indented
// line for each sub-colour with its colour, category number and strings. Order counts too: the
// same entries in another order are a different state.
QString DlgSkinColors::exposedColorsState() const
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return QString();
    QStringList lines;
    for (const SkinExternalizedColor *exposed : qAsConst(model->externalizedColors)) {
        lines.append(QStringLiteral("%1\t%2").arg(exposed->title).arg(exposed->withAlpha));
        for (const SkinSubColor *sub : qAsConst(exposed->subColors))
            lines.append(QStringLiteral("\t%1\t%2\t%3")
                             .arg(sub->first.name(QColor::HexArgb))
                             .arg(int(sub->second.first))
                             .arg(sub->second.second.join(QLatin1Char('\n'))));
    }
    return lines.join(QLatin1Char('\n'));
}

void DlgSkinColors::externalizeColor(ZvSkinColor *extCol, QString title, bool withAlpha)
{
    // Read before the loop, because the clicked colour can be among the selected ones and change
    // on the way. If it was exposed, the loop exposes nothing; if not, every selected colour is
    // exposed under the given title.
    const bool exposed = extCol->externalized && extCol->externalizedInScope;
    if (selectedSwatches.size() == 1) {
        skinColors->externalizeColor(extCol, title, withAlpha);
    } else {
        for (ZvSkinColorWidget *swatch : qAsConst(selectedSwatches)) {
            if (swatch->entry->externalized && extCol->externalizedInScope)
                skinColors->removeColorFromExternalized(swatch->entry, swatch->entry->externalizedTitle);
            if (!exposed)
                skinColors->externalizeColor(swatch->entry, title, withAlpha);
        }
    }
    for (ZvSkinColorRow *row : qAsConst(rows))
        row->update();
    // Exposing or removing can affect several entries, so all swatches are repainted, not just the
    // selected ones.
    for (ZvSkinColorWidget *swatch : qAsConst(swatchesByColor))
        swatch->update();
}

// Several swatches can show the same title, so a rename repaints them all.
void DlgSkinColors::renameExternalizedColor(QString oldTitle, QString newTitle)
{
    skinColors->renameExternalizedColor(oldTitle, newTitle);
    for (ZvSkinColorWidget *swatch : qAsConst(swatchesByColor))
        swatch->update();
}
