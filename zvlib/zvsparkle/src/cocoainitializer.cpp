/*
 * Defines the CocoaInitializer constructor and destructor, which do no work.
 */
#include "cocoainitializer.h"

CocoaInitializer::CocoaInitializer() = default;
CocoaInitializer::~CocoaInitializer() = default;
