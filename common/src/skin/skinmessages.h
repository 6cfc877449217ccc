#pragma once

#include <QString>

#include <functional>

// Messages while a skin loads ("Loading Skin"). The application connects its
// message boxes; without a hook they go to the log as warnings.
namespace SkinMessages {

enum class Level { Warning, Critical };
using Hook = std::function<void(Level level, const QString &title, const QString &text)>;

void setHook(Hook hook);
void show(Level level, const QString &title, const QString &text);

} // namespace SkinMessages
