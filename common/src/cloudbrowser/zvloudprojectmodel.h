#pragma once

#include "cloud/zvloudproject.h"

#include <QAbstractItemModel>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class ZvProject;
using ZvProjectSPtr = QSharedPointer<ZvProject>;

// The projects of the current cloud account as a table: preview, name, upload time, views and
// size. A snapshot of the client's project map, read again at every sort. Previews are fetched
// the first time their cell is asked for, decoded at the cell size on a worker, and kept in the
// application's pixmap cache, so that painting never decodes.
class ZvloudProjectModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ZvloudProjectModel(ZvProjectSPtr project);
    ~ZvloudProjectModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setFilter(const QString &text);
    void applyFilter();
    bool inFilter(QSharedPointer<ZvloudProject> project) const;

    // The visible project of a row, or null.
    ZvloudProjectSPtr projectAt(int row) const;

    static constexpr int PreviewWidth = 120;
    static constexpr int PreviewHeight = 90;
    static QString previewKey(const ZvloudProject &project);

private:
    QVariant preview(const ZvloudProjectSPtr &project, const QModelIndex &index) const;
    void decodePreview(const ZvloudProjectSPtr &project, const QString &key) const;
    void previewReady(const ZvloudProjectSPtr &project) const;
    void fillVisible();

    QWeakPointer<ZvProject> m_project;

public:
    QString filterText;
    QList<ZvloudProjectSPtr> visibleProjects;
    QList<ZvloudProjectSPtr> sortedProjects;

private:
    // Keys of previews being decoded, and of bytes that did not decode: neither is tried again.
    mutable QSet<QString> m_decoding;
    mutable QSet<QString> m_undecodable;
};
