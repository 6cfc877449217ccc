#pragma once

#include "config/zvlogicvocabulary.h"
#include "skin/skin.h"

#include <QChar>
#include <QDir>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSharedPointer>

class SkinElementAction;
class SkinSound;
class SkinVariable;

// The document every holder of a skin works on (the editor, the output, the skin
// chooser): a Skin with the editor's selection, extent and warnings. It has no lock:
// a worker (the live preview) generates from a clone taken on the GUI thread.
// Create it, wrap it in a QSharedPointer, setSkinWPtr, then load.
class SkinModel2 : public QObject, public Skin
{
    Q_OBJECT

public:
    explicit SkinModel2(QSharedPointer<ZvProject> project = QSharedPointer<ZvProject>());
    ~SkinModel2() override;

    void setSkinWPtr(QSharedPointer<Skin> self);
    // Deselects, loads and regenerates the warnings (also after a failure).
    ZvResult<SkinOpened> load(const QString &fileName, SkinFileProgress *progress = nullptr) override;
    // Takes over a skin read elsewhere (on a worker), as load would have left it.
    void adoptLoaded(Skin &loaded);
    void clear();
    // Recomputes the extent and emits changed; every undo step ends with it.
    void update();
    // Steps pushed together (a paste of many elements) recompute the extent and the warnings
    // once, when the outermost batch ends, instead of once per step.
    void beginBatch();
    void endBatch();
    // "<folder>/<base name>_translations" of the skin file.
    QDir translationsFolder() const;

    void deselect();
    // The root counts as none. Keeps the element's aspect ratio for locked resizing.
    void setActiveElement(QSharedPointer<SkinElement> element);
    void changeActiveElement(QSharedPointer<SkinElement> element);
    void selectElement(QSharedPointer<SkinElement> element);
    void deselectElement(QSharedPointer<SkinElement> element);
    void setTargetHighlightElement(QSharedPointer<SkinElement> element);
    void setExpandElement(QSharedPointer<SkinElement> element);
    void setActiveSound(SkinSound *sound);
    void updateExtent();

    bool parentSelected(QSharedPointer<SkinElement> element) const;
    bool parentGuiVisible(QSharedPointer<SkinElement> element) const;
    bool parentGuiLocked(QSharedPointer<SkinElement> element) const;
    bool isChildOfElement(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> ancestor) const;

    // An id, or with a leading "#" or "%" a pattern found inside some id.
    bool isElementIdUsed(const QString &id) const;
    // Namesakes clash within one hotspot template, one outermost cloner, or the global part.
    bool isElementIdUniqueInScope(QSharedPointer<SkinElement> element) const;
    // base, separator and the first free number: "Container 1", "Container 2", ...
    QString getUniqueId(const QString &base, QChar separator) const;
    // The ids of the tree once, for many of the two questions above while it does not change
    // (a paste of many elements).
    struct IdIndex
    {
        QSet<QString> ids;
        QMultiHash<QString, QSharedPointer<SkinElement>> byId;
    };
    IdIndex idIndex() const;
    bool isElementIdUniqueInScope(QSharedPointer<SkinElement> element, const IdIndex &index) const;
    QString getUniqueId(const QString &base, QChar separator, const IdIndex &index) const;
    bool isActionTargetValid(QSharedPointer<SkinElementAction> action) const;
    // The target of actions that take one, else empty.
    QString getActionTargetString(QSharedPointer<SkinElementAction> action) const;
    QPixmap elementPixmap(QSharedPointer<SkinElement> element, int size) const;

    // Warnings of elements and variables; nothing is stored in the skin file.
    void generateElementWarnings();
    void generateVariableWarnings();
    void clearElementWarnings();
    // property 100 records no logic property.
    void appendElementWarning(QSharedPointer<SkinElement> element, SkinElementWarning warning,
                              SkinElementLogicProperty property);
    void clearVariableWarnings();
    void appendVariableWarning(SkinVariable *variable, SkinElementWarning warning);

    QList<QSharedPointer<SkinElement>> selection;
    struct Extent
    {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    } extent;
    bool aspectRatioLocked = false;
    QMap<QSharedPointer<SkinElement>, QList<SkinElementWarning>> elementWarnings;
    QMap<QSharedPointer<SkinElement>, QList<SkinElementLogicProperty>> elementWarningProperties;
    QMap<SkinVariable *, QList<SkinElementWarning>> variableWarnings;
    QSharedPointer<SkinElement> activeElement;
    QSharedPointer<SkinElement> targetHighlightElement;
    SkinSound *activeSound = nullptr;
    bool expanded = false;
    bool showOffCanvasElements = false;
    QSharedPointer<SkinElement> expandElement;

signals:
    void changed();
    void variableSelected(SkinVariable *variable);
    void activeElementStateChanged();

public slots:
    void selectVariable(SkinVariable *variable);

private:
    int m_batchDepth = 0;
    bool m_batchUpdate = false;
    bool m_batchWarnings = false;

    // Ids of every element, for the warning and unique-id walks of one run.
    QSet<QString> allIds() const;
    bool isElementIdUsed(const QString &id, const QSet<QString> &ids) const;
    bool isActionTargetValid(const SkinElementAction &action, const QSet<QString> &ids) const;
};
