#pragma once

#include <QObject>

class ZvObjectProject;

// A column, row and state cursor over a capture grid. Steps column first, then row, then
// state; the state is not bounded, so a cursor stepped past its range reports done().
class ZvTurntablePosition : public QObject
{
    Q_OBJECT
public:
    ZvTurntablePosition() = default;
    ZvTurntablePosition(int columns, int rows, int states);

    void setPos(int column, int row, int state);
    void setRange(int columns, int rows, int states);
    // The range of the project's grid (its columns, rows and states).
    void setRange(const ZvObjectProject &project);
    void setColumn(int n) { m_column = n; }
    void setRow(int n) { m_row = n; }
    void setState(int n) { m_state = n; }

    int column() const { return m_column; }
    int row() const { return m_row; }
    int state() const { return m_state; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int states() const { return m_states; }

    void step();
    bool done() const;
    // column + columns * (row + rows * state), or -1 outside the range.
    int asIndex() const;

private:
    int m_column = 0;
    int m_row = 0;
    int m_state = 0;
    int m_columns = 1;
    int m_rows = 1;
    int m_states = 1;
};
