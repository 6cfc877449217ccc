#pragma once

#include <QThread>

class ZvBuildPyramidTask;
class ZvTiledImage;

// Worker that builds pyramid tiles from their four children by 2 x 2 averaging.
class ZvBuildPyramidThread : public QThread
{
    Q_OBJECT
public:
    ZvBuildPyramidThread(ZvTiledImage *image, ZvBuildPyramidTask *task);
    // Builds one tile of level on the calling thread, for a map over a level's tiles.
    static void buildTile(ZvTiledImage *image, ZvBuildPyramidTask *task, int level, unsigned tx, unsigned ty);

protected:
    void run() override;

private:
    template <typename T, typename Sum> void runTmpl();

    ZvTiledImage *m_image;
    ZvBuildPyramidTask *m_task;
};
