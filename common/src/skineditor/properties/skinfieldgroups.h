#pragma once

#include "skineditor/properties/skinfieldtable.h"

#include <QList>

#include <vector>

class QGridLayout;
class QLayout;
class QWidget;
class SplitValuesWidget;

// The groups of the panel whose fields are one table each; each builds its widgets into the
// group's grid and publishes them as the panel's fields.

// "Position": the id, x and y (or their CSS), the anchor, width and height (or their CSS), the
// unit boxes (a choice sends up to three codes as one step), the resets and the aspect lock. The
// rows are built by the panel, which shares them with the safe area.
class PositionGroup : public SkinFieldGroup
{
public:
    PositionGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
    // The lock button: the aspect ratio of the active element is kept from now on, or no more.
    void lockAspectRatio();
    // A double click on "Position:": the offsets go to 0/0 as one step.
    void resetPosition();

private:
    void addId();
    void showIdAndUnits(const QList<SkinElementSPtr> &elements);
};

// The media groups: the picture rows (and their buttons) are built by the panel's asset
// handling, which shares the groups' grids and fills a picture edit with the held graphic.

// "Image": the pictures, the output format, its quality, the alternative text and lazy loading.
class ImageGroup : public SkinFieldGroup
{
public:
    ImageGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "SVG": the pictures, exporting the first frame and the alternative text.
class SvgGroup : public SkinFieldGroup
{
public:
    SvgGroup(SkinProperties *panel, QGridLayout *grid);
};

// "Code Element": the plain fields ("From File"); the code, its file and the custom properties
// follow the linked files through the panel's code handling, which shows the group.
class CodeGroup : public SkinFieldGroup
{
public:
    CodeGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Lottie": the hover action (the playback rows follow it), playback, background, scaling and
// alignment.
class LottieGroup : public SkinFieldGroup
{
public:
    LottieGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Notes": the element's notes, taken when editing finishes.
class NotesGroup : public SkinFieldGroup
{
public:
    NotesGroup(SkinProperties *panel, QLayout *layout);
};

// "Accessibility": tab index and the ARIA fields, for every kind.
class AccessibilityGroup : public SkinFieldGroup
{
public:
    AccessibilityGroup(SkinProperties *panel, QGridLayout *grid);
};

// "Timer": type, timeout (shown in seconds, kept in milliseconds) and repeat.
class TimerGroup : public SkinFieldGroup
{
public:
    TimerGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Hotspot Template": the 3D distortion and the custom image button.
class HotspotGroup : public SkinFieldGroup
{
public:
    HotspotGroup(SkinProperties *panel, QGridLayout *grid);
};

// "External Content".
class ExternalGroup : public SkinFieldGroup
{
public:
    ExternalGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "PDF": the file, the toolbar and its options, links, start page, loading.
class PdfGroup : public SkinFieldGroup
{
public:
    PdfGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Node Marker": the node or tag and the two clones, with their warnings.
class MarkerGroup : public SkinFieldGroup
{
public:
    MarkerGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Seekbar": the progress colours, the playhead and the media element.
class SeekbarGroup : public SkinFieldGroup
{
public:
    SeekbarGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Cloner": direction, inversion, centring, the repeat row (its unit's items follow the
// direction), the source and its filter.
class ClonerGroup : public SkinFieldGroup
{
public:
    ClonerGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;

private:
    QList<QWidget *> repeatRow;
};

// "Video": the source type and the rows it shows, the poster frame and the playback switches.
class VideoGroup : public SkinFieldGroup
{
public:
    VideoGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Advanced": z-index (or the default), permeable, hotspot proxy, the CSS fields, the keyboard
// shortcut, translation and, for containers, the safe area.
class AdvancedGroup : public SkinFieldGroup
{
public:
    AdvancedGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Scroll Area": the inner size (its units go through the panel's unit change), alignment and
// the scrollbars.
class ScrollAreaGroup : public SkinFieldGroup
{
public:
    ScrollAreaGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Text": the text and its placeholders, colour, font, alignment and formatting; the padding is
// a split row, sent and shown by the panel's split handling.
class TextGroup : public SkinFieldGroup
{
public:
    TextGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Appearance": scaling, angle, visibility, alpha, cursor and masking.
class AppearanceGroup : public SkinFieldGroup
{
public:
    AppearanceGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "Rectangle": the background and the split rows, the text's padding among them.
class RectangleGroup : public SkinFieldGroup
{
public:
    RectangleGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;

private:
    struct Split
    {
        SplitValuesWidget *widget;
        Code single, mode, values;
        QList<int> (*differing)(const QList<SkinElementSPtr> &, const SkinMemberRow &);
        void (*showValues)(SplitValuesWidget *, const QVariant &);
    };
    template <typename V>
    void addSplit(SplitValuesWidget *split, Code single, Code mode, Code values, bool wired = true);
    void showSplit(const Split &split, const QList<SkinElementSPtr> &elements);

    std::vector<Split> splits;
};
