/*
 * Presents progress reported through the ZvProgress interface as widgets in a layout supplied by
 * the caller.
 */
#pragma once

#include "progress/zvprogress.h"

class QLabel;
class QProgressBar;
class QVBoxLayout;

// One row of a ZvAsyncProgressDialog: a bar and a label, updated only on change.
class ZvAsyncProgressDialogSub : public ZvProgress
{
    Q_OBJECT
public:
    explicit ZvAsyncProgressDialogSub(QVBoxLayout *subLayout);

    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void setLabel(const QString &label) override;
    // Returns a null pointer, as a row has no nested progress.
    QSharedPointer<ZvProgress> getSubProgress() override;

    void setSubVisible(bool visible);
    bool isSubVisible() const { return m_rowVisible; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *labelWidget() const { return m_labelWidget; }

private:
    bool m_rowVisible = false;
    // Neither widget is deleted by this class; the widget that owns the layout becomes their
    // parent.
    QProgressBar *m_bar = nullptr;
    QLabel *m_labelWidget = nullptr;
};
