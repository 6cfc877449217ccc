/*
 * Defines an empty setup and teardown for the windowing layer.
 */
#include "zvsparkle/cocoainitializer.h"

CocoaInitializer::CocoaInitializer() = default;
CocoaInitializer::~CocoaInitializer() = default;
