#pragma once

#include "skineditor/properties/skinfieldtable.h"

#include <QList>

class QGridLayout;
class QLayout;
class QWidget;

// The groups of the panel whose fields are one table each; each builds its widgets into the
// group's grid and publishes them as the panel's fields.

// "Position": x and y (or their CSS), the anchor, width and height (or their CSS). The rows are
// built by the panel, which shares them with the unit change (several codes in one step), the
// resets, the aspect lock and the safe area; the id keeps its rename path.
class PositionGroup : public SkinFieldGroup
{
public:
    PositionGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// The settings of the media groups beside their pictures: the picture rows (and their buttons)
// are built and sent by the panel's asset handling, which shares the groups' grids.

// "Image": the output format, its quality, the alternative text and lazy loading.
class ImageGroup : public SkinFieldGroup
{
public:
    ImageGroup(SkinProperties *panel, QGridLayout *grid);
    void show(const QList<SkinElementSPtr> &elements) override;
};

// "SVG": exporting the first frame and the alternative text.
class SvgGroup : public SkinFieldGroup
{
public:
    SvgGroup(SkinProperties *panel, QGridLayout *grid);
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
