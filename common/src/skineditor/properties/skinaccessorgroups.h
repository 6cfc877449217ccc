#pragma once

#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <vector>

class SkinModel2;
class SkinProperties;
class SkinSound;
class ZvSkinController;

// The fields of a group over one target other than the selected elements (the skin's settings,
// the active sound), as one table: for each field its widget, its code, how the target's value
// shows in it and how its value is taken for an edit.
template <typename Target, typename Code, typename Take> class SkinAccessorTable
{
public:
    struct Row
    {
        QObject *widget = nullptr;
        Code code{};
        std::function<void(const Target &)> show;
        // The widget's value as the edit carries it.
        Take take;
    };

    explicit SkinAccessorTable(SkinProperties *panel)
        : m_panel(panel)
    {
    }

    // A row whose widget's change signal reaches the panel's field handling.
    template <typename Widget, typename Signal>
    void add(Widget *widget, Signal signal, Code code, std::function<void(const Target &)> show, Take take)
    {
        wire(m_panel, widget, signal);
        m_rows.push_back({ widget, code, std::move(show), std::move(take) });
    }

    // The row of widget; null for none of the table's.
    const Row *row(const QObject *widget) const
    {
        for (const Row &row : m_rows) {
            if (row.widget == widget)
                return &row;
        }
        return nullptr;
    }

    void show(const Target &target) const
    {
        for (const Row &row : m_rows)
            row.show(target);
    }

private:
    template <typename Widget, typename Signal> static void wire(SkinProperties *panel, Widget *widget, Signal signal);

    SkinProperties *m_panel;
    std::vector<Row> m_rows;
};

// The skin settings: "Skin Settings" (canvas, language, stylesheet), "Margins" and the skin notes.
// Each edit is one settings command.
class SkinSettingsGroup
{
public:
    explicit SkinSettingsGroup(SkinProperties *panel);

    void show(const SkinModel2 &document) const { fields.show(document); }
    // Sends the edit of widget's field; false when widget is none of the table's.
    bool send(const QObject *widget, ZvSkinController &controller) const;

private:
    SkinAccessorTable<SkinModel2, SkinPropertyCodes::CanvasProperties, std::function<QVariant()>> fields;
};

// "Sound": the active sound's id, level and loop. An edit sends a copy of the sound with the
// field's value.
class SoundGroup
{
public:
    explicit SoundGroup(SkinProperties *panel);

    void show(const SkinSound &sound) const { fields.show(sound); }
    bool send(const QObject *widget, SkinSound &sound, ZvSkinController &controller) const;

private:
    SkinProperties *panel;
    // A row writes its value into the copy of the sound.
    SkinAccessorTable<SkinSound, SkinPropertyCodes::PropertiesElements, std::function<void(SkinSound &)>> fields;
};
