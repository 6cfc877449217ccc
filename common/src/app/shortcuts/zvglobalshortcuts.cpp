#include "app/shortcuts/zvglobalshortcuts.h"

#include "system/zvgeneralsettings.h"

namespace {

const QString settingsKey = QStringLiteral("shortcuts");

} // namespace

ZvGlobalShortcuts::ZvGlobalShortcuts() = default;

ZvGlobalShortcuts::~ZvGlobalShortcuts()
{
    qDeleteAll(shortcutMap);
    shortcutMap.clear();
    shortcutList.clear();
    writeShortcutsToRegistry();
}

void ZvGlobalShortcuts::addShortcutKeySequence(QString id, QKeySequence keySequence, QString description,
                                               QString category, QString categoryId)
{
    auto *item = new ShortcutItem;
    item->singleKey = 0;
    item->id = id;
    item->defaultKeySequence = keySequence;
    item->keySequence = keySequence;
    item->description = description;
    item->category = category;
    item->categoryId = categoryId;
    add(item);
}

void ZvGlobalShortcuts::addShortcutKey(QString id, int key, QString description, QString category, QString categoryId)
{
    auto *item = new ShortcutItem;
    item->singleKey = 1;
    item->id = id;
    item->defaultKey = key;
    item->key = key;
    item->description = description;
    item->category = category;
    item->categoryId = categoryId;
    add(item);
}

void ZvGlobalShortcuts::add(ShortcutItem *item)
{
    // A stored entry wins over the default, an empty sequence included.
    const auto stored = storedShortcuts.constFind(item->id);
    if (stored != storedShortcuts.constEnd())
        applyStored(item, stored.value());
    // Ids are registered once; a second registration replaces the first.
    if (ShortcutItem *old = shortcutMap.value(item->id)) {
        shortcutList.removeAll(old);
        delete old;
    }
    shortcutMap.insert(item->id, item);
    shortcutList.append(item);
    if (!categories.contains(item->category))
        categories.append(item->category);
}

void ZvGlobalShortcuts::applyStored(ShortcutItem *item, const QVariant &value)
{
    if (item->singleKey)
        item->key = value.toInt();
    else
        item->keySequence = value.value<QKeySequence>();
}

QKeySequence ZvGlobalShortcuts::shortcutKeySequence(QString id)
{
    const ShortcutItem *item = shortcutMap.value(id);
    return item ? item->keySequence : QKeySequence();
}

int ZvGlobalShortcuts::shortcutKey(QString id)
{
    const ShortcutItem *item = shortcutMap.value(id);
    return item ? item->key : 0;
}

ShortcutItem *ZvGlobalShortcuts::shortcutItem(QString id) { return shortcutMap.value(id); }

QList<ShortcutItem *> ZvGlobalShortcuts::shortcutsPerCategory(QString category)
{
    QList<ShortcutItem *> items;
    for (ShortcutItem *item : qAsConst(shortcutList)) {
        if (item->category == category)
            items.append(item);
    }
    return items;
}

void ZvGlobalShortcuts::modifyShortcutKeySequence(QString id, QKeySequence keySequence)
{
    if (ShortcutItem *item = shortcutMap.value(id))
        item->keySequence = keySequence;
    storedShortcuts.insert(id, QVariant::fromValue(keySequence));
}

void ZvGlobalShortcuts::modifyShortcutKey(QString id, int key)
{
    if (ShortcutItem *item = shortcutMap.value(id))
        item->key = key;
    storedShortcuts.insert(id, key);
}

QString ZvGlobalShortcuts::keyText(int key) { return QString(QChar(char16_t(key & 0xffff))); }

bool ZvGlobalShortcuts::shortcutKeySequenceTaken(QKeySequence keySequence, ShortcutItem *item, ShortcutItem **other)
{
    if (keySequence.isEmpty())
        return false;
    return shortcutTaken(keySequence.toString(QKeySequence::PortableText), item, other);
}

bool ZvGlobalShortcuts::shortcutKeyTaken(int key, ShortcutItem *item, ShortcutItem **other)
{
    // Key 0 is "no key": two keyless shortcuts do not meet.
    if (key == 0)
        return false;
    return shortcutTaken(keyText(key), item, other);
}

bool ZvGlobalShortcuts::shortcutTaken(QString text, ShortcutItem *item, ShortcutItem **&other)
{
    if (text.isEmpty() || !item)
        return false;
    for (ShortcutItem *candidate : qAsConst(shortcutMap)) {
        if (candidate == item || candidate->categoryId != item->categoryId)
            continue;
        QString candidateText;
        if (candidate->singleKey) {
            if (candidate->key == 0)
                continue;
            candidateText = keyText(candidate->key);
        } else {
            candidateText = candidate->keySequence.toString(QKeySequence::PortableText);
        }
        if (candidateText == text) {
            if (other)
                *other = candidate;
            return true;
        }
    }
    return false;
}

int ZvGlobalShortcuts::resetDefault(QString id)
{
    if (ShortcutItem *item = shortcutMap.value(id)) {
        if (item->singleKey)
            item->key = item->defaultKey;
        else
            item->keySequence = item->defaultKeySequence;
    }
    return int(storedShortcuts.remove(id));
}

void ZvGlobalShortcuts::resetDefaults()
{
    for (const ShortcutItem *item : qAsConst(shortcutList))
        resetDefault(item->id);
}

QVariantMap ZvGlobalShortcuts::acceptedValues(const QVariantMap &map)
{
    QVariantMap accepted;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        switch (it.value().metaType().id()) {
        case QMetaType::Int:
        case QMetaType::QKeySequence:
        case QMetaType::QString: accepted.insert(it.key(), it.value()); break;
        default: break;
        }
    }
    return accepted;
}

void ZvGlobalShortcuts::readShortcutsFromRegistry()
{
    storedShortcuts = acceptedValues(zvGeneralSetting(settingsKey).toMap());
}

void ZvGlobalShortcuts::writeShortcutsToRegistry() { zvSetGeneralSetting(settingsKey, storedShortcuts); }

void ZvGlobalShortcuts::updateShortcutsFromRegistry()
{
    readShortcutsFromRegistry();
    for (auto it = storedShortcuts.constBegin(); it != storedShortcuts.constEnd(); ++it) {
        if (ShortcutItem *item = shortcutMap.value(it.key()))
            applyStored(item, it.value());
    }
}
