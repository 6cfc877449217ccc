/*
 * Hosts the skin tree in a scroll area and covers what happens outside its rows: deselecting,
 * adding sounds, pasting elements and dropping mp3 files. Changes to the skin go through the
 * controller, which is held weakly and locked just before use. Scroll positions are relayed
 * outwards as a signal, and the size is pushed into the tree on every resize. skinTree starts out
 * null and is set from outside, so its uses here check it first.
 */
#include "skineditor/tree/treescrollarea.h"

#include "commonwidgets/zvmodalseam.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/tree/skintree.h"
#include "system/zvsystemtools.h"

#include <QAction>
#include <QClipboard>
#include <QDomDocument>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QUrl>

namespace {

// A local file with the suffix "mp3", in any case; empty otherwise.
QString localSound(const QUrl &url)
{
    // Only the name is examined, not the content or whether the file exists. "Kick.MP3" passes and
    // is returned in its original spelling.
    const QUrl resolved = resolveMacFileUrl(url);
    if (!resolved.isLocalFile())
        return QString();
    const QString path = resolved.toLocalFile();
    return QFileInfo(path).suffix().toLower() == QLatin1String("mp3") ? path : QString();
}

} // namespace

TreeScrollArea::TreeScrollArea(QSharedPointer<ZvSkinController> controller, QWidget *parent)
    : QScrollArea(parent)
    , skinController(controller)
{
    setAcceptDrops(true);
    setBackgroundRole(QPalette::Window);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TreeScrollArea::showContextMenu);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TreeScrollArea::vertScrollPosChanged);
}

// With zero margins, ensureVisible scrolls just far enough to bring y into view and does nothing
// if it is already visible.
void TreeScrollArea::slotScrollToYPos(int y) { ensureVisible(1, y, 0, 0); }

void TreeScrollArea::vertScrollPosChanged(int pos) { emit signalScrollPosChanged(pos); }

void TreeScrollArea::showContextMenu(const QPoint &point)
{
    const QPoint global = mapToGlobal(point);
    // Points at the height of the tree are left to the tree's own menu.
    if (skinTree && point.y() < skinTree->currentTreeHeight())
        return;
    QMenu menu;
    QAction *addSound = menu.addAction(QIcon(QStringLiteral(":/images/skin_sound.png")), tr("Add sound"));
    addSound->setMenuRole(QAction::NoRole);
    QAction *paste = nullptr;
    const QString text = QGuiApplication::clipboard()->text();
    QDomDocument document;
    // Only whole elements can be pasted here; clipboards with actions or modifiers get no entry.
    if (!text.isEmpty() && document.setContent(text) && document.documentElement().tagName() == QLatin1String("skin")) {
        const bool one = document.documentElement().childNodes().count() == 1;
        menu.addSeparator();
        paste = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")),
                               one ? tr("Paste Element") : tr("Paste Elements"));
        paste->setMenuRole(QAction::NoRole);
    }
    // The area may be destroyed while the menu is open, so members are read only after this check.
    // A dismissed menu returns null, which also keeps a null paste from matching.
    QPointer<TreeScrollArea> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, global);
    if (!self || !chosen)
        return;
    QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    if (!controller)
        return;
    if (chosen == addSound)
        controller->slotAddSound();
    else if (chosen == paste)
        controller->slotPaste(true);
}

void TreeScrollArea::mousePressEvent(QMouseEvent *event)
{
    emit signalDeselect();
    event->accept();
}

void TreeScrollArea::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Only the first URL decides whether the drag is let in, while dropEvent filters each one.
    // [a.mp3, b.wav] is accepted and yields one sound; [b.wav, a.mp3] is turned away.
    if (mime && mime->hasUrls() && !localSound(mime->urls().constFirst()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void TreeScrollArea::dropEvent(QDropEvent *event)
{
    // Only local mp3 files become sounds, as on the rows: other files are no sound data.
    QStringList sounds;
    const QMimeData *mime = event->mimeData();
    if (mime) {
        for (const QUrl &url : mime->urls()) {
            const QString path = localSound(url);
            if (!path.isEmpty())
                sounds << path;
        }
    }
    QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    if (controller && !sounds.isEmpty())
        controller->slotAddMultipleSounds(sounds);
    // Reporting a copy tells the drag source that its files stay where they are.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TreeScrollArea::resizeEvent(QResizeEvent *event)
{
    if (skinTree) {
        // A scroll area receives the resize of its viewport, so this size leaves out the scroll
        // bars.
        skinTree->setWidgetWidth(event->size().width());
        skinTree->setWidgetHeight(event->size().height());
    }
    QScrollArea::resizeEvent(event);
}
