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

// Where the window system's pointer stays while the window sweeps.
enum class Pointer {
    OffWindow,    // nothing under it to read out
    OverPicture,  // on a row that the sweeps pass: the readout is renewed at every paint
};

// Starts the program's window (palette dialog cancelled), puts the pointer where
// asked, chooses the sweep rate (0: unlimited), clicks Run, clicks Stop after
// the given time. Needs a display (run under xvfb-run).
FormRunFigures RunFormForSeconds(double seconds, int sweepRate = 0, Pointer pointer = Pointer::OffWindow);

struct DrawPaceFigures {
    bool ran = false;
    long draws = 0;
    double wallSeconds = 0;  // from the first draw to the end of the last
    long paints = 0;         // paints of the picture over the same span
};

// Starts the program's window as above and draws bitmap 0 on the picture over
// and over for the given time, with the message pump between, as the sweep loop
// does but without the sweeps: how often the paced repaint paints.
DrawPaceFigures DrawPictureForSeconds(double seconds);
