#pragma once

// What the main window's benchmarks share: each runs its samples as child processes of itself.

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <vector>

// The children run on the offscreen platform with dummy audio unless the caller chose otherwise,
// and find the runtime files of the build.
inline void PrepareChildEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("VANTORIX_RUNTIME_DIR", VANTORIX_RUNTIME_DIR);
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
