#pragma once

#include "config/zvconfignode.h"
#include "filelist/zvfilelist.h"

class RdvConfigObjectOutputHtml;
class RdvConfigObjectOutputLevelTile;

// Base of every output item ("htmlcss", "flash", "qtvr"): output file, image quality,
// tile levels and the page settings. Tile levels taken out of the list stay Qt
// children of the item until the caller deletes them.
class RdvConfigObjectOutputItem : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
    Q_PROPERTY(int quality READ quality WRITE setQuality)
    Q_PROPERTY(int levelTileEnabled READ levelTileEnabled WRITE setLevelTileEnabled)
    Q_PROPERTY(int levelTileFormat READ levelTileFormat WRITE setLevelTileFormat)
    Q_PROPERTY(QString levelTileFilename READ levelTileFilename WRITE setLevelTileFilename)
    Q_PROPERTY(bool levelTileOverlap READ levelTileOverlap WRITE setLevelTileOverlap)
    Q_PROPERTY(double levelSwitchBias READ levelSwitchBias WRITE setLevelSwitchBias)
    Q_PROPERTY(int levelMemRaw READ levelMemRaw WRITE setLevelMemRaw)
    Q_PROPERTY(int levelMemBmp READ levelMemBmp WRITE setLevelMemBmp)
    Q_PROPERTY(int levelQueueRaw READ levelQueueRaw WRITE setLevelQueueRaw)
    Q_PROPERTY(int levelQueueBmp READ levelQueueBmp WRITE setLevelQueueBmp)
    Q_PROPERTY(int levelTileSize READ levelTileSize WRITE setLevelTileSize)
    Q_PROPERTY(int levelTileGenerateFiles READ levelTileGenerateFiles WRITE setLevelTileGenerateFiles)
    Q_PROPERTY(int levelNumLoaded READ levelNumLoaded WRITE setLevelNumLoaded)
    Q_PROPERTY(int levelNumEmbeded READ levelNumEmbeded WRITE setLevelNumEmbeded)
    Q_PROPERTY(int levelNumDecoded READ levelNumDecoded WRITE setLevelNumDecoded)
public:
    explicit RdvConfigObjectOutputItem(QDomNode node);
    ~RdvConfigObjectOutputItem() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    QString filename() const;
    void setFilename(const QString &value);
    int quality() const;
    void setQuality(int value);
    int levelTileEnabled() const;
    void setLevelTileEnabled(int value);
    int levelTileFormat() const;
    void setLevelTileFormat(int value);
    QString levelTileFilename() const;
    void setLevelTileFilename(const QString &value);
    bool levelTileOverlap() const;
    void setLevelTileOverlap(bool value);
    double levelSwitchBias() const;
    void setLevelSwitchBias(double value);
    int levelMemRaw() const;
    void setLevelMemRaw(int value);
    int levelMemBmp() const;
    void setLevelMemBmp(int value);
    int levelQueueRaw() const;
    void setLevelQueueRaw(int value);
    int levelQueueBmp() const;
    void setLevelQueueBmp(int value);
    int levelTileSize() const;
    void setLevelTileSize(int value);
    int levelTileGenerateFiles() const;
    void setLevelTileGenerateFiles(int value);
    int levelNumLoaded() const;
    void setLevelNumLoaded(int value);
    int levelNumEmbeded() const;
    void setLevelNumEmbeded(int value);
    int levelNumDecoded() const;
    void setLevelNumDecoded(int value);

    RdvConfigObjectOutputLevelTile *addNewLevelTile();
    void removeTileLevel(RdvConfigObjectOutputLevelTile *tile);
    void clearTileLevels();
    // Largest width first; the element order in the document stays.
    void sortTileLevels();
    void removeEmptyTileLevels();

    // Files written by the last generation; never stored.
    ZvFileList fileList;
    RdvConfigObjectOutputHtml *html = nullptr;
    QList<RdvConfigObjectOutputLevelTile *> levelTiles;

private:
    void createItemChilds();
    void deleteItemChilds();
};
