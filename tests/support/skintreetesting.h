#pragma once

#include "support/skincontrollertestutil.h"
#include "support/skineditorwindowtesting.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/zvskinimage.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/tree/breadcrumbswidget.h"
#include "skineditor/tree/skintree.h"
#include "skineditor/tree/treescrollarea.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSharedPointer>
#include <QStandardPaths>
#include <QTest>
#include <QUndoStack>

// The element tree as the editor window builds it: a real document and controller, the tree in
// its scroll area (400 x 600 unless a test resizes it), wired as the window wires it.
struct TreeFixture
{
    TreeFixture()
        : model(newModel())
        // The window owns the controller, as the editor window does, so the controller asks it
        // for files.
        , controller(new ZvSkinController(model, &window), [](ZvSkinController *) {})
    {
        area = new TreeScrollArea(controller, &window);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        tree = new SkinTree(controller, model, &window);
        area->skinTree = tree;
        area->setWidget(tree);
        QObject::connect(model.data(), &SkinModel2::changed, tree, &SkinTree::slotUpdateTree);
        QObject::connect(tree, &SkinTree::signalScrollToYPos, area, &TreeScrollArea::slotScrollToYPos);
        QObject::connect(area, &TreeScrollArea::signalScrollPosChanged, tree, &SkinTree::setScrollPosition);
        QObject::connect(area, &TreeScrollArea::signalDeselect, tree, &SkinTree::slotDeselectSounds);
        QObject::connect(area, &TreeScrollArea::signalDeselect, &window, &ZvSkinEditorWindowBase::deselect);
        QObject::connect(tree, &SkinTree::signalDeselect, &window, &ZvSkinEditorWindowBase::deselect);
        // What the window's deselect does to the document.
        QObject::connect(tree, &SkinTree::signalDeselect, model.data(), &SkinModel2::deselect);
        QObject::connect(area, &TreeScrollArea::signalDeselect, model.data(), &SkinModel2::deselect);
        QObject::connect(tree, &SkinTree::signalSelectionChanged, &window,
                         &ZvSkinEditorWindowBase::slotSelectionChanged);
        QObject::connect(tree, &SkinTree::signalAddDragDropWidget, &window,
                         &ZvSkinEditorWindowBase::slotAddDragDropWidget);
        QObject::connect(tree, &SkinTree::signalAddDragDropIcon, &window, &ZvSkinEditorWindowBase::slotAddDragDropIcon);
        QObject::connect(tree, &SkinTree::signalAddDragDropLottie, &window,
                         &ZvSkinEditorWindowBase::slotAddDragDropLottie);
        window.resize(420, 620);
        area->resize(400, 600);
        window.show();
        model->update();
    }

    QUndoStack *stack() const { return controller->undoStack; }

    // A mouse event with modifiers, at a tree point.
    void mouse(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pos), QPointF(tree->mapToGlobal(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QApplication::sendEvent(tree, &event);
    }
    void click(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, pos, modifiers);
        mouse(QEvent::MouseButtonRelease, pos, modifiers);
    }
    // The centre of the n-th row (0 is the top row), at x in the name area.
    QPoint row(int n, int x = 200) const { return QPoint(x, n * tree->treeRowHeight() + tree->treeRowHeight() / 2); }

    QImage shot() { return tree->grab().toImage(); }

    FakeSkinEditorWindow window;
    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    TreeScrollArea *area = nullptr;
    SkinTree *tree = nullptr;
};
