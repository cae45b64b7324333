#pragma once
// The formats of the user's input: one sweep per line of text, or records of
// 32-bit floats.

namespace input {

enum class Format { Csv, F32 };

}  // namespace input
