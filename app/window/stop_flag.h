#pragma once
// Program-wide request to end the sweep loop: 0 while sweeps may continue,
// 1 once Stop or closing the window has asked them to end. Read by the loop
// after each message pump; written by the handlers, all on one thread.

#include <cstdint>

extern std::uint8_t StopFlag;
