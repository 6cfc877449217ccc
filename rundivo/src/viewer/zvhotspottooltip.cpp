/*
 * Builds the small grid that describes a hotspot: labels on the left, values on the right, and a
 * link picture on top if one can be read. The element is checked first, then the picture is tried,
 * then the fixed list of fields is added below it. Fields without a value still get their row, and
 * without a project the picture is left out but the rows remain.
 */
#include "viewer/zvhotspottooltip.h"

#include "config/zvkeywordlookup.h"
#include "config/zvprojectvocabulary.h"
#include "project/elements/zvobjectelementhotspot.h"
#include "project/model/zvobjectproject.h"
#include "widgets/zvdialogtools.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

QWidget *getTooltipWidget(const ZvObjectElement *element, QSharedPointer<ZvObjectProject> project)
{
    const auto *hotspot = dynamic_cast<const ZvObjectElementHotspot *>(element);
    if (!hotspot)
        return nullptr; // mask polygons have no tool tip
    // The labels below are made as children of this frame, so deleting the frame deletes them too.
    auto *frame = new QFrame(nullptr, Qt::ToolTip);
    styleTooltipWidget(frame);
    auto *layout = new QGridLayout(frame);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    // The next free grid row: it stays 0 when no picture was added, so the texts then start at the
    // top.
    int row = 0;
    if (hotspot->linkType == HotspotLinkImage && project) {
        QImageReader reader(project->basePath(true) + hotspot->url);
        // Decode at the shown size where the format allows: a large photo is not read in full.
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(140, 140, Qt::KeepAspectRatio));
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            auto *label = new QLabel(frame);
            label->setPixmap(
                QPixmap::fromImage(picture.scaled(140, 140, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            layout->addWidget(label, 0, 1);
            row = 1;
        }
    }

    // Cut at 30 characters plus three dots: a text of 31 becomes 33 long, one of exactly 30 stays
    // whole.
    const QString shortDescription =
        hotspot->description.size() > 30 ? hotspot->description.left(30) + QStringLiteral("...") : hotspot->description;
    // The labels keep the hotspot's translation context.
    const QList<QPair<QString, QString>> rows = {
        { QCoreApplication::translate("ZvObjectElementHotspot", "Title:"), hotspot->title },
        { QCoreApplication::translate("ZvObjectElementHotspot", "Description:"), shortDescription },
        { QCoreApplication::translate("ZvObjectElementHotspot", "ID:"), hotspot->id },
        { QCoreApplication::translate("ZvObjectElementHotspot", "Skin-ID:"), hotspot->skinId },
        { QCoreApplication::translate("ZvObjectElementHotspot", "Link Target Type:"),
          zvMapText(hotspotLinkTypeName, hotspot->linkType) },
        { QCoreApplication::translate("ZvObjectElementHotspot", "URL:"), hotspot->url },
    };
    for (const auto &entry : rows) {
        layout->addWidget(new QLabel(entry.first, frame), row, 0);
        // Texts of the project: shown as typed, never as markup.
        auto *value = new QLabel(entry.second, frame);
        value->setTextFormat(Qt::PlainText);
        layout->addWidget(value, row, 1);
        ++row;
    }
    return frame;
}
