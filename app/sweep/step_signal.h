#pragma once
// The reference signal: the noiseless unit-step response that every sweep draws
// before jitter and noise are applied.

#include <array>
#include <cstddef>

inline constexpr std::size_t kStepTableLength = 199;
inline constexpr std::size_t kStepSignalLength = 800;
inline constexpr std::size_t kStepStart = 400;  // first sample of the transition

// The stored transition, single precision, indices 0 .. 198.
extern const std::array<float, kStepTableLength> StepTable;

// 0 for samples 0 .. 399, StepTable[i - 400] for 400 .. 598, 1.0 from 599 on.
// All zero until BuildStepSignal has run.
extern std::array<float, kStepSignalLength> StepSignal;

// Fills StepSignal from StepTable. Idempotent; cannot fail.
void BuildStepSignal();
