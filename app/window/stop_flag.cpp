/*
 * Gives the loop's stop request its one definition, initially clear.
 */
#include "app/window/stop_flag.h"

std::uint8_t StopFlag = 0;
