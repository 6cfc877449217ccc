#pragma once

#include "capture/zvturntableposition.h"
#include "capture/zvturntablesequence.h"

#include <QWeakPointer>
#include <QWidget>

class ZvObjectProject;

// The run seen from above: one ring of dots per grid row (the first outermost), captured dots
// green, the next image orange, a grey marker where the table stands and the progress in the
// middle. Without a run it shows the project's empty grid.
class ZvTurnTableView2 : public QWidget
{
    Q_OBJECT
public:
    ZvTurnTableView2(QSharedPointer<ZvObjectProject> project, QWidget *parent = nullptr);

    const ZvTurntablePosition &tablePos() const;
    const ZvTurntablePosition &imagePos() const;
    int seqState() const;
    // The progress text as drawn: "%1 %" with one decimal, empty when there is nothing to count.
    QString progressText() const;

public slots:
    void currentImageChanged(int column, int row, int state);
    void currentTableChanged(int column, int row, int state);
    void updateRowsColumns();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ZvTurntableSequence *sequence() const;

    QWeakPointer<ZvObjectProject> m_project;
    ZvTurntablePosition ownPosition;
    bool darkTheme = true;
};
