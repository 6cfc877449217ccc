#pragma once

#include <QList>
#include <QRect>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class ZvGuide;
class ZvObjectProject;

// A scale in image pixels beside the image with the guides of one kind: the
// horizontal ruler holds the vertical guides, the vertical ruler the horizontal
// ones. Every change leaves as a request; each request reloads both rulers before
// it returns, so no record of the list is used after a request is sent, and a
// drag is held by the guide's id and start position, never by its record.
class RulerWidget : public QWidget
{
    Q_OBJECT
public:
    RulerWidget(QSharedPointer<ZvObjectProject> project, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~RulerWidget() override;

    void loadGuides();
    void getGuideLimits(int &lower, int &upper) const;
    int getRulerPos(int x, int y) const;
    // Takes a record made in the guide dialog.
    void saveGuide(ZvGuide *guide);
    void saveGlobalGuides(const QString &undoText);

    Qt::Orientation orientation() const { return m_orientation; }
    // The orientation of the guides this ruler holds.
    Qt::Orientation guideOrientation() const;
    const QList<ZvGuide *> &guideList() const { return guides; }
    // Widget position of an image coordinate along the ruler.
    int mapToRuler(int value) const;

signals:
    void signalNewGuide(ZvGuide *guide);
    void signalDragGuide(QString id, double position);
    void signalAddGuide(QString text, ZvGuide *guide);
    void signalModifyGuide(QString text, ZvGuide *guide);
    void signalDeleteGuide(QString text, ZvGuide *guide);
    void signalModifyGlobalGuides(QString text, Qt::Orientation orientation, QString guidesString);
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();

public slots:
    void slotSetLimits(int start, int end, int offset = 0);
    void slotSetCrop(QRect rect);
    void slotSetCropMode(bool on);
    void slotSetZoom(float zoom);
    void slotGuideEdited(ZvGuide *guide);
    void slotGuideDeleted(ZvGuide *guide);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setCropLimits();
    void clearGuides();
    int mapFromRuler(const QPointF &pos) const;
    bool inReach(const ZvGuide *guide, int value) const;
    bool mirrorInReach(const ZvGuide *guide, int value) const;
    ZvGuide *guideById(const QString &id) const;
    void deleteGuide(const QString &id);
    QCursor splitCursor() const;

    QWeakPointer<ZvObjectProject> project;
    Qt::Orientation m_orientation;
    int start = 0;
    int end = 0;
    int offset = 0;
    float zoom = 1.0f;
    int extent = 0;
    int lowerLimit = 0;
    int upperLimit = 0;
    QRect cropRect;
    bool cropMode = false;
    QList<ZvGuide *> guides;
    int pressPos = 0;
    QString dragId; // empty: no drag
    int dragStartPixel = 0;
    bool dragMirror = false;
    bool dragMoved = false;
};
