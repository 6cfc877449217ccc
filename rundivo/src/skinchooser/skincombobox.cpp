/*
 * Checks a dragged file's suffix and writes a dropped skin into the field as a short path. The
 * first URL of the drag decides, and one that is not a local file yields an empty name, which is
 * refused. The suffix comparison is case-sensitive.
 */
#include "skinchooser/skincombobox.h"

#include "app/core/zvproject.h"
#include "skin/skin.h"
#include "system/zvsystemtools.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace {
QString firstLocalFile(const QMimeData *mime)
{
    if (!mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    return resolveMacFileUrl(mime->urls().constFirst()).toLocalFile();
}
} // namespace

SkinComboBox::SkinComboBox(QSharedPointer<ZvProject> project, bool vrSkin, QWidget *parent)
    : QComboBox(parent)
    , project(project)
    , vrSkin(vrSkin)
{
    setAcceptDrops(true);
}

void SkinComboBox::dragEnterEvent(QDragEnterEvent *event)
{
    const QString file = firstLocalFile(event->mimeData());
    if (!file.isEmpty() && QFileInfo(file).suffix() == QLatin1String("zvsk")) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void SkinComboBox::dropEvent(QDropEvent *event)
{
    const QString file = firstLocalFile(event->mimeData());
    if (!project.toStrongRef() || file.isEmpty() || QFileInfo(file).suffix() != QLatin1String("zvsk"))
        return;
    QString path = QDir::fromNativeSeparators(QFileInfo(file).absoluteFilePath());
    // The closing slash keeps a sibling folder such as "skins2" from matching "skins";
    // "/x/skins/a.zvsk" becomes "a.zvsk".
    const QString skinFolder = Skin::defaultSkinDirectory(vrSkin).absolutePath() + QLatin1Char('/');
    // Only as the leading part of the path.
    if (path.startsWith(skinFolder))
        path = path.mid(skinFolder.size());
    setCurrentText(QDir::toNativeSeparators(path));
    event->acceptProposedAction();
    // Setting the text of an editable box leaves its index alone, so listeners are told by hand.
    emit currentIndexChanged(-1);
}
