#pragma once
// The real main window sweeping on a display for a few seconds.

struct FormRunFigures {
    bool ran = false;
    double wallSeconds = 0;        // from the Run click to the Stop click
    double cpuSeconds = 0;         // CPU time of the program's thread over the same span
    double processCpuSeconds = 0;  // CPU time of all the program's threads over the same span
    long sweeps = 0;               // SweepCount when Stop was clicked
    long frames = 0;               // paints of the picture over the same span
};

// Starts the program's window (palette dialog cancelled), chooses the sweep
// rate (0: unlimited), clicks Run, clicks Stop after the given time. Needs a
// display (run under xvfb-run).
FormRunFigures RunFormForSeconds(double seconds, int sweepRate = 0);
