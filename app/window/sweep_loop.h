#pragma once
// The sweep loop behind Run and Stop, and the state it keeps for the program.
//
// Run pressed while a loop runs reaches Button1Click through that loop's message
// pump: a nested activation, with its own SweepCount from 0, that draws until
// StopFlag is 1, after which every activation beneath it ends too. Running a
// second loop on top of the first would let the stack grow with every press
// (key auto-repeat makes dozens a second). Instead the nested activation draws
// its first sweep and returns into the running loop's pump; that loop goes on
// with the nested activation's SweepCount. What is drawn, and when Run returns,
// is the same as with nested loops: the innermost activation draws, one Stop or
// one close ends them all, and the random sequence simply continues.

#include <cstdint>

#include "app/sweep/sweep_grid.h"

class TXImage3;

// SweepCount of the activation that draws: 0 when Run starts, +1 after the
// samples of each sweep, wrapping from 2^31 - 1 to -2^31 after hours of running.
extern std::int32_t SweepCount;

// The grid of bitmap 0 as the sweeps keep it (app/sweep/sweep_grid.h): knows
// nothing at start-up. Whatever writes bitmap 0 outside a sweep tells it: the
// fade-out and Clear draw the whole grid (Drawn), a new palette gives the
// picture new storage (Forget).
extern sweep::GridKeeper PictureGrid;

// True while a sweep loop runs (inside Run).
bool SweepLoopRunning();

// Run's sweeps: one sweep into bitmap 0 of xmg (samples, count, the fade of the
// persistence chosen, grid), bitmap 0 drawn on xmg's canvas, messages
// processed; again until StopFlag is 1 after a pump. The first sweep always runs.
// With an input (WindowInput), the sweeps are the input's as they arrive: while
// none is there the loop sleeps until data or a message comes, and at the end
// of the input it returns without fading the picture.
void RunSweeps(TXImage3& xmg);

// Stop's fade-out: 64 passes of fade by 4, grid, draw, and a paint at once.
// Processes no messages.
void FadeOutPicture(TXImage3& xmg);
