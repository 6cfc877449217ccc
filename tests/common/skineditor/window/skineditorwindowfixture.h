/*
 * Builds skin editor windows for tests and fills them with known elements. A test calls prepare()
 * once on the application, makes a window with editorWindow(), puts elements into its model with
 * placed(), and hands them to selectElements(), so that the window's actions follow the new
 * selection.
 */
#pragma once

#include "support/apptesting.h"
#include "support/skincontrollertestutil.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/window/dialogskin2.h"

#include <QSettings>
#include <QStringList>

#include <memory>

// The application of the skin editor window tests: a shortcut registry, and help pages recorded.
class EditorTestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    ZvGlobalShortcuts *globalShortcuts() override { return registry.get(); }
    void openHelp(QString page, QString anchor) override { helpPages << page + QLatin1Char('|') + anchor; }
    std::unique_ptr<ZvGlobalShortcuts> registry;
    QStringList helpPages;

    // The registry has to exist before registerCommonShortcuts() fills it; until then
    // globalShortcuts() gives null.
    void prepare()
    {
        initConfigMaps();
        registry = std::make_unique<ZvGlobalShortcuts>();
        registerCommonShortcuts(registry.get());
    }
};

// The window has no parent and does not delete itself on close, so the caller owns it and deletes
// it.
inline DialogSkin2 *editorWindow(QSharedPointer<ZvProject> project = QSharedPointer<ZvProject>())
{
    auto *w = new DialogSkin2(nullptr, project, true, false);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

// Width and height reach just resizable elements; for others they are dropped without notice.
template <typename T>
QSharedPointer<SkinElement> placed(DialogSkin2 *w, const QSharedPointer<SkinElement> &parent, const QString &id,
                                   float x, float y, float width = 50, float height = 50)
{
    QSharedPointer<SkinElement> e = add<T>(w->model, parent, id);
    e->setX(x);
    e->setY(y);
    if (auto *r = dynamic_cast<SkinElementResizable *>(e.data())) {
        r->width = width;
        r->height = height;
    }
    return e;
}

inline void selectElements(DialogSkin2 *w, const QList<QSharedPointer<SkinElement>> &elements)
{
    w->model->deselect();
    for (const QSharedPointer<SkinElement> &e : elements)
        w->model->selectElement(e);
    if (!elements.isEmpty())
        w->model->setActiveElement(elements.first());
    w->slotSelectionChanged();
}
