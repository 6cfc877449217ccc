#include "project/undo/zvundolog.h"

Q_LOGGING_CATEGORY(zvUndoLog, "rundivo.undo")
