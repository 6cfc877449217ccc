/*
 * Setters store positions and ranges unclamped, leaving done() and asIndex() to judge them on each
 * read, so either can be set first.
 */
#include "capture/zvturntableposition.h"

#include "project/model/zvobjectproject.h"

ZvTurntablePosition::ZvTurntablePosition(int columns, int rows, int states)
    : m_columns(columns)
    , m_rows(rows)
    , m_states(states)
{
}

void ZvTurntablePosition::setPos(int column, int row, int state)
{
    m_column = column;
    m_row = row;
    m_state = state;
}

void ZvTurntablePosition::setRange(int columns, int rows, int states)
{
    m_columns = columns;
    m_rows = rows;
    m_states = states;
}

void ZvTurntablePosition::setRange(const ZvObjectProject &project)
{
    setRange(project.columns, project.rows, project.states);
}

void ZvTurntablePosition::step()
{
    ++m_column;
    // Using >= also wraps a column left beyond a range that has since shrunk.
    if (m_column >= m_columns) {
        m_column = 0;
        ++m_row;
        if (m_row >= m_rows) {
            m_row = 0;
            ++m_state;
        }
    }
}

// A zero count in the range makes this true at once; negative positions do not.
bool ZvTurntablePosition::done() const { return m_column >= m_columns || m_row >= m_rows || m_state >= m_states; }

int ZvTurntablePosition::asIndex() const
{
    if (m_column < 0 || m_row < 0 || m_state < 0 || done())
        return -1;
    // With 36 columns and 2 rows, column 5, row 1, state 1 gives 5 + 36 * 3 = 113.
    return m_column + m_columns * (m_row + m_rows * m_state);
}
