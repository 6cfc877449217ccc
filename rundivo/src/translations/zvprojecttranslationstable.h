#pragma once

#include "export/gui/translationstable.h"

#include <QSharedPointer>
#include <QWeakPointer>

class ZvObjectProjectController;

// The translations table of an object project: reads and writes the project settings
// through the controller, titles and use-in-output flags as undo steps.
class ZvProjectTranslationsTable : public TranslationsTable
{
    Q_OBJECT
public:
    ZvProjectTranslationsTable(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent = nullptr);

protected:
    ZvProject *translationsProject() const override;
    ZvConfigNode *projectSettingsNode() const override;
    void modifyTranslationNames(const QVariantMap &names) override;
    void modifyTranslationsEnabled(const QVariantMap &enabled) override;

private:
    QWeakPointer<ZvObjectProjectController> m_controller;
};
