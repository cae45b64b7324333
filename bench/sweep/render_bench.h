#pragma once
// The picture made without a window, as varnello --render makes it.

struct RenderFigures {
    long sweeps = 0;
    int runs = 0;
    double cpuSeconds = 0;   // of the fastest run, by CPU time
    double wallSeconds = 0;  // of the fastest run, by wall time
};

// Renders `sweeps` sweeps `runs` times (palette all zero, as the sweeps do not
// depend on it) and keeps the fastest run's times; the PNG encoding included.
RenderFigures TimeRender(long sweeps, int runs);
