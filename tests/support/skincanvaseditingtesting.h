/*
 * Puts a real canvas, controller and model inside a fake window and drives them with synthetic
 * input. The constructor wires the signals, then tests place elements, select them and send
 * gestures. Pointer calls all end in mouse(), which converts skin points to widget pixels and
 * sends the event directly to the canvas, with held carrying the pressed button from one call to
 * the next. Results are read back as saved XML, undo stack, painted image or through the small
 * helpers at the end.
 */
#pragma once

#include "support/skincontrollertestutil.h"
#include "support/skineditorwindowtesting.h"
#include "support/skinroundtrip.h"

#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementresizable.h"
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QSettings>
#include <QSharedPointer>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <memory>

// The canvas as the editor window builds it, inside a recording editor window: a real
// document, the controller with the window as its host, the canvas in its scroll area, on a
// 640 by 480 skin with the grid and snapping off. Pointer events are sent in skin pixels.
struct CanvasEditing
{
    CanvasEditing()
        : model(newModel())
        , window(new FakeSkinEditorWindow())
    {
        // A background colour left in the settings would otherwise carry over into what the canvas
        // paints.
        QSettings().remove(QStringLiteral("skineditor/canvasbgcolor"));
        model->grid = 0;
        controller = QSharedPointer<ZvSkinController>(new ZvSkinController(model, window.get()));
        area = new EditorScrollArea(model, window.get());
        canvas = new SkinEditor2(controller, model, window.get());
        area->setWidget(canvas);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the area a child of the window, which matters for the order in the
        // destructor.
        layout->addWidget(area);
        window->resize(800, 600);
        QObject::connect(model.data(), &SkinModel2::changed, canvas, &SkinEditor2::slotUpdateEditor);
        QObject::connect(controller.data(), &ZvSkinController::signalUpdateEditor, canvas,
                         &SkinEditor2::slotUpdateEditor);
        // The window's side of the canvas, wired as the editor window wires it.
        FakeSkinEditorWindow *w = window.get();
        QObject::connect(canvas, &SkinEditor2::signalResetTool, w, &FakeSkinEditorWindow::slotResetTool);
        QObject::connect(canvas, &SkinEditor2::signalSelectionChanged, w, &FakeSkinEditorWindow::slotSelectionChanged);
        QObject::connect(canvas, &SkinEditor2::signalAddDragDropMarker, w,
                         &FakeSkinEditorWindow::slotAddDragDropMarker);
        QObject::connect(canvas, &SkinEditor2::signalAddDragDropWidget, w,
                         &FakeSkinEditorWindow::slotAddDragDropWidget);
        QObject::connect(canvas, &SkinEditor2::signalAddDragDropIcon, w, &FakeSkinEditorWindow::slotAddDragDropIcon);
        QObject::connect(canvas, &SkinEditor2::signalAddDragDropLottie, w,
                         &FakeSkinEditorWindow::slotAddDragDropLottie);
        QObject::connect(canvas, &SkinEditor2::signalLoadDroppedFile, w, &FakeSkinEditorWindow::loadDroppedFile);
        QObject::connect(canvas, &SkinEditor2::signalRequestMoveCanvas, area, &EditorScrollArea::requestMoveCanvas);
        QObject::connect(area, &EditorScrollArea::signalCanvasClicked, w, &FakeSkinEditorWindow::deselect);
        // Comes after the connections, so that whatever it emits already reaches the canvas and
        // the window.
        model->update();
    }
    ~CanvasEditing()
    {
        // The controller is the window's child as in the editor: it goes before the window.
        delete area;
        // Deleting the window first would delete the controller as its child, and the shared
        // pointer would then delete it a second time. The area is gone by now, so the controller
        // has outlived it.
        controller.reset();
        window.reset();
    }

    void show()
    {
        window->show();
        // On failure QVERIFY returns from show() only; the calling test carries on, though marked
        // as failed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T>
    QSharedPointer<SkinElement> place(const QString &id, float x, float y, float w, float h,
                                      QSharedPointer<SkinElement> parent = QSharedPointer<SkinElement>())
    {
        // Without a parent the element goes under the root. The size is applied only to resizable
        // elements; for others w and h are ignored.
        QSharedPointer<SkinElement> e = add<T>(model, parent ? parent : model->root, id);
        if (auto *resizable = dynamic_cast<SkinElementResizable *>(e.data())) {
            resizable->width = w;
            resizable->height = h;
        }
        e->setX(x);
        e->setY(y);
        return e;
    }
    QSharedPointer<SkinElement> rect(const QString &id, float x, float y, float w, float h,
                                     QSharedPointer<SkinElement> parent = QSharedPointer<SkinElement>())
    {
        return place<SkinElementRectangle>(id, x, y, w, h, parent);
    }

    // Writes the selection straight into the model, without a canvas gesture. The active element
    // defaults to the first one given, and an empty list leaves it null. An explicit active
    // element is not checked against the list.
    void select(const QList<QSharedPointer<SkinElement>> &elements, QSharedPointer<SkinElement> active = {})
    {
        model->selection.clear();
        for (const QSharedPointer<SkinElement> &e : elements)
            model->selection.append(e);
        model->setActiveElement(active ? active : elements.value(0));
    }

    // A skin point in widget pixels at the canvas's zoom and offset.
    QPointF widgetPoint(QPoint skin) const
    {
        const QPoint offset = canvas->getCurrentOffset();
        // The offset counts in skin pixels, so it is added before scaling: at zoom 2 with offset
        // (10, 5), skin point (100, 50) becomes (220, 110).
        return QPointF((skin.x() + offset.x()) * canvas->zoom, (skin.y() + offset.y()) * canvas->zoom);
    }

    void mouse(QEvent::Type type, QPoint skin, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF local = widgetPoint(skin);
        // Follows Qt's rule that buttons() is the state after the event: a press includes its
        // button and a release no longer does. A move reports held, so without an earlier press it
        // is a plain hover.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                         : type == QEvent::MouseMove        ? held
                                                                            : Qt::MouseButtons(button);
        QMouseEvent event(type, local, canvas->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                          buttons, modifiers);
        // sendEvent() delivers before it returns, so a test can check the outcome on its next
        // line. It also bypasses hit testing: the canvas gets the event even for a point outside
        // it.
        QApplication::sendEvent(canvas, &event);
        if (type == QEvent::MouseButtonPress)
            held = button;
        else if (type == QEvent::MouseButtonRelease)
            held = Qt::NoButton;
    }
    // Needs a matching release(), or later moves still report the button as down.
    void press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, p, m, b);
    }
    void move(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { mouse(QEvent::MouseMove, p, m); }
    void release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, p, m, b);
    }
    // Two clicks in a row stay two press and release pairs; no double-click event is made from
    // them.
    void click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(p, m);
        release(p, m);
    }
    // Press, moves in steps, release: one gesture.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier, int steps = 4)
    {
        press(from, m);
        // Multiplying before dividing rounds once per point and makes the last move land exactly
        // on the target. From (10, 10) to (50, 30) in 4 steps gives (20, 15), (30, 20), (40, 25),
        // (50, 30). With 0 steps there is no move at all.
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps, m);
        release(to, m);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, bool autoRepeat = false,
             QEvent::Type type = QEvent::KeyPress)
    {
        // Only one event is sent, so a release needs a second call with KeyRelease. The event's
        // text is empty, so code that reads text() sees no character.
        QKeyEvent event(type, k, m, QString(), autoRepeat);
        QApplication::sendEvent(canvas, &event);
    }

    // A paint with only rect (widget pixels) exposed; pixel (0, 0) is the rectangle's corner.
    QImage partial(const QRect &rect)
    {
        const qreal ratio = canvas->devicePixelRatioF();
        // Sized in device pixels: a 100 by 50 rectangle at ratio 2 needs a 200 by 100 image.
        // Setting the ratio on it lets render() go on working in widget pixels.
        QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so whatever the canvas does not
        // paint stays transparent.
        canvas->render(&image, QPoint(), QRegion(rect), QWidget::DrawChildren);
        return image;
    }

    // Saves the model anew on each call, so texts taken before and after an edit can be compared.
    QByteArray skinXml() const { return savedSkinMembers(model).value(QStringLiteral("skin.xml")); }
    QUndoStack *stack() const { return controller->undoStack; }

    QSharedPointer<SkinModel2> model;
    std::unique_ptr<FakeSkinEditorWindow> window;
    QSharedPointer<ZvSkinController> controller;
    EditorScrollArea *area = nullptr;
    SkinEditor2 *canvas = nullptr;
    Qt::MouseButtons held = Qt::NoButton;
};

// The cast is unchecked: the element must be non-null and really a T.
template <typename T> T &as(const QSharedPointer<SkinElement> &element) { return static_cast<T &>(*element); }

inline QString ids(const QList<QSharedPointer<SkinElement>> &elements)
{
    QStringList names;
    // A null entry becomes "-" and so keeps its place: a, null, b gives "a - b".
    for (const QSharedPointer<SkinElement> &e : elements)
        names << (e ? e->id : QStringLiteral("-"));
    return names.join(QLatin1Char(' '));
}

inline QString idOf(const QSharedPointer<SkinElement> &element) { return element ? element->id : QStringLiteral("-"); }

// x, y, w, h of an element, truncated.
inline QRect box(const QSharedPointer<SkinElement> &e)
{
    // int() cuts toward zero, so 10.9 gives 10 and -0.5 gives 0.
    return QRect(int(e->x()), int(e->y()), int(e->w()), int(e->h()));
}
