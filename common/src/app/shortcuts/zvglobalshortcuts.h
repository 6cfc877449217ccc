#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One configurable shortcut. A key-sequence shortcut uses the two sequence fields, a single-key
// shortcut (one key, no modifier) the two int fields.
struct ShortcutItem
{
    QKeySequence keySequence;
    QKeySequence defaultKeySequence;
    int key = 0;
    int defaultKey = 0;
    int singleKey = 0; // 1 single key, 0 key sequence
    QString id;
    QString description;
    QString category;   // translated, shown
    QString categoryId; // untranslated, the scope of conflicts
};

// The registry of every shortcut a user may change. Only the user's changes (overrides) are
// stored, under the general setting "shortcuts"; everything else comes from the registrations.
class ZvGlobalShortcuts : public QObject
{
    Q_OBJECT
public:
    ZvGlobalShortcuts();
    // Writes the overrides.
    ~ZvGlobalShortcuts() override;

    void addShortcutKeySequence(QString id, QKeySequence keySequence, QString description, QString category,
                                QString categoryId);
    void addShortcutKey(QString id, int key, QString description, QString category, QString categoryId);

    // Empty, 0 or null for an id nobody registered.
    QKeySequence shortcutKeySequence(QString id);
    int shortcutKey(QString id);
    ShortcutItem *shortcutItem(QString id);
    QList<ShortcutItem *> shortcutsPerCategory(QString category);

    // An empty sequence records a removed shortcut.
    void modifyShortcutKeySequence(QString id, QKeySequence keySequence);
    void modifyShortcutKey(QString id, int key);

    // Whether another shortcut of item's category id has the key; *other gets it, and is left
    // alone on false. Empty sequences and key 0 are never taken.
    bool shortcutKeySequenceTaken(QKeySequence keySequence, ShortcutItem *item, ShortcutItem **other);
    bool shortcutKeyTaken(int key, ShortcutItem *item, ShortcutItem **other);
    bool shortcutTaken(QString text, ShortcutItem *item, ShortcutItem **&other);

    // Back to the default, override dropped; the number of entries removed.
    int resetDefault(QString id);
    // Every registered shortcut; overrides of ids nobody registered stay.
    void resetDefaults();

    void readShortcutsFromRegistry();
    void writeShortcutsToRegistry();
    // Reads again and applies every stored entry; shortcuts without one keep their key.
    void updateShortcutsFromRegistry();

    // The stored form of a map read from a settings store or a file: only int, key-sequence
    // and text values are kept.
    static QVariantMap acceptedValues(const QVariantMap &map);
    // The one-character text of a single key.
    static QString keyText(int key);

    QStringList categories;
    QMap<QString, ShortcutItem *> shortcutMap;
    QList<ShortcutItem *> shortcutList;
    QVariantMap storedShortcuts;

private:
    void add(ShortcutItem *item);
    void applyStored(ShortcutItem *item, const QVariant &value);
};
