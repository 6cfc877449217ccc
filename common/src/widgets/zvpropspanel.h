#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;
class ZvCollapseHeader;

// Base of the property panels: a column of collapsible groups that remembers which were
// open (written when the panel goes) and offers a solo mode in which one group is open.
class ZvPropsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ZvPropsPanel(QWidget *parent = nullptr);
    ~ZvPropsPanel() override;

    void addPropertiesHeader(ZvCollapseHeader *header, bool defaultOpen);
    virtual void setSoloMode(bool solo);
    bool soloMode() const { return m_soloMode; }
    QVBoxLayout *panelLayout() const { return m_layout; }
    const QList<ZvCollapseHeader *> &headers() const { return m_headers; }

    // The settings key of a group's open state.
    static QString openStateKey(const QString &title);

signals:
    void signalToggleSoloMode(bool solo);

public slots:
    void slotPropertiesHeaderToggled(bool value);
    void slotPropertiesHeaderSoloMode(bool solo);
    void openPropertiesHeader(ZvCollapseHeader *h);

protected:
    QVBoxLayout *m_layout = nullptr;
    QList<ZvCollapseHeader *> m_headers;
    bool m_soloMode = false;
};
