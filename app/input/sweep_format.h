#pragma once
// The formats of the user's input: one sweep per line of text, or records of
// 32-bit floats; and, read as continuous streams only, 16-bit integers and
// sound files.

namespace input {

enum class Format { Csv, F32, S16, Audio };

}  // namespace input
