#pragma once

#include <QLoggingCategory>

// Cloud client log. Never fed a token, code, verifier, secret or password.
Q_DECLARE_LOGGING_CATEGORY(zvCloudLog)
