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

protected:
    void run() override;

private:
    template <typename T, typename Sum> void runTmpl();
    template <typename T, typename Sum> void buildTile(int level, unsigned tx, unsigned ty);

    ZvTiledImage *m_image;
    ZvBuildPyramidTask *m_task;
};
