#pragma once
// Reading sweeps from a stream of bytes, in pieces as they arrive.
//
// csv (text): one sweep per line. Values are separated by a comma, a semicolon,
// or white space (spaces and tabs; a run counts as one); white space around a
// comma or semicolon is part of that separator, and white space at either end
// of a line is ignored. A value is a number in decimal or exponent notation as
// std::from_chars reads it in the C locale, optionally after one '+', or nan,
// inf or -inf (any case); a number too large for a double reads as an infinity
// of its sign, one too small as a zero of its sign. Skipped: blank lines, lines whose first non-blank
// character is '#', and the first line that is neither when it holds no number
// at all (a header). A line may end in "\r\n". Malformed: a line with an empty
// value (two separators in a row, or one at either end) or with a value that is
// not a number, or with a value of more than kMaxValueChars characters, or with
// more than kMaxValues values. Lines may differ in length.
//
// f32: little-endian IEEE-754 single-precision values, records of `samples`
// values back to back, no header. Malformed: the bytes left at the end of the
// input when they are fewer than a whole record.
//
// Memory stays bounded whatever the input: the reader holds the piece it was
// last fed, at most one token and the values of the line that it is reading.
// Cost: linear in the bytes fed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/input/sweep_format.h"

namespace input {

class SweepReader {
public:
    // Most values in one sweep; a longer csv line is malformed.
    static constexpr std::size_t kMaxValues = 1'000'000;
    // Longest value, in characters; a longer one makes its line malformed.
    static constexpr std::size_t kMaxValueChars = 1000;

    // Precondition: for F32, 1 <= samples <= kMaxValues (ignored for csv).
    SweepReader(Format format, std::size_t samples);

    enum class Event {
        NeedInput,  // everything fed so far has been read: Feed() more, or Finish()
        Sweep,      // Values() holds the next sweep
        Malformed,  // a malformed line or partial record was skipped (Line(), Problem())
        End,        // Finish() was called and everything has been read
    };

    // Hands over the next bytes of the input. Precondition: the last Next()
    // returned NeedInput (the reader holds at most one piece). The bytes are copied.
    void Feed(std::span<const char> bytes);
    // The input has ended: a last line without a line end is read as a line,
    // and bytes short of a whole f32 record are malformed.
    void Finish();

    // Reads on from where it stood. After Sweep or Malformed, call again for
    // the next event.
    Event Next();

    // After Sweep: the sweep's values, at least one; valid until the next call.
    std::span<const double> Values() const;
    // After Sweep or Malformed: the number of the line (csv, from 1) or of the
    // record (f32, from 1) that the event is about.
    std::int64_t Line() const;
    // After Malformed: what is wrong, in a few words ("'1.2.3' is not a number",
    // "more than 1000000 values", "an empty value", "12 bytes short of a whole record").
    const std::string& Problem() const;

    // Bytes read from the input so far (fed and consumed).
    std::uint64_t BytesRead() const;

    // Forgets everything, as when the reader was made: for reading an input again
    // from its start.
    void Reset();

private:
    // Up to the implementation: whatever the bounds above allow.
};

}  // namespace input
