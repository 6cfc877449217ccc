#pragma once

// Prepares the platform's windowing layer for an update framework while a check starts.
// Linux has no such framework: nothing to prepare.
class CocoaInitializer
{
public:
    CocoaInitializer();
    ~CocoaInitializer();
    CocoaInitializer(const CocoaInitializer &) = delete;
    CocoaInitializer &operator=(const CocoaInitializer &) = delete;
};
