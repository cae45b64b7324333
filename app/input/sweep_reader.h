#pragma once
// Reading sweeps from a stream of bytes, in pieces as they arrive.
//
// csv (text): one sweep per line. Values are separated by a comma, a semicolon,
// or white space (spaces and tabs; a run counts as one); white space around a
// comma or semicolon is part of that separator, and white space at either end
// of a line is ignored. A value is a number in decimal or exponent notation as
// std::from_chars reads it in the C locale, optionally after one '+', or nan,
// inf or -inf (any case, and the other spellings std::from_chars reads:
// infinity, -nan, nan(...)); a number too large for a double reads as an
// infinity of its sign, one too small as a zero of its sign. Skipped: blank
// lines, lines whose first non-blank character is '#', and the first line that
// is neither when it holds no number at all (a header; a value of more than
// kMaxValueChars characters is not read, so it is no number either). A line may
// end in "\r\n", and the input in a "\r" of its own; a '\r' anywhere else is
// a character of a value. Malformed: a line with an empty value (two separators
// in a row, or one at either end) or with a value that is not a number, or with
// a value of more than kMaxValueChars characters, or with more than kMaxValues
// values; the first of these on the line is the one reported. Lines may differ
// in length. Line numbers count every "\n", skipped lines included.
//
// f32: little-endian IEEE-754 single-precision values, records of `samples`
// values back to back, no header. Malformed: the bytes left at the end of the
// input when they are fewer than a whole record.
//
// Memory stays bounded whatever the input: the reader holds the piece it was
// last fed, at most one token and the values of the line that it is reading.
// Cost: linear in the bytes fed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
    // csv: where the scan stands in the line being read.
    enum class Mode : std::uint8_t {
        Gap,      // outside a value
        Token,    // inside a value that the last piece ended in (token_)
        Comment,  // in a comment line, looking for its end
        Skip,     // in a malformed line whose outcome is known, looking for its end
    };
    // csv: what the gap follows.
    enum class After : std::uint8_t { LineStart, Value, Separator };

    Event NextCsv();
    Event NextF32();
    // csv steps; each takes the bytes [p, end) of the piece and returns where it stopped.
    const char* StartValue(const char* p, const char* end);
    const char* ContinueValue(const char* p, const char* end);
    void EndValue(std::string_view text, std::uint64_t chars, bool lineEnds);
    void AddNumber(double value);
    void Separator();
    void Fault(std::string_view value, std::string_view what);
    std::optional<Event> EndLine();  // the event of the line that ends, if any

    Format format_;
    std::size_t samples_;

    std::vector<char> piece_;
    std::size_t at_ = 0;            // bytes of piece_ read
    std::uint64_t readBefore_ = 0;  // bytes of the earlier pieces
    bool finished_ = false;         // Finish() was called
    bool ended_ = false;            // End is all that is left

    std::vector<double> values_;  // of the line or record being read, or of the last Sweep
    bool valuesShown_ = false;    // values_ belong to the last Sweep
    std::int64_t line_ = 1;       // the line or record being read
    std::int64_t eventLine_ = 0;
    std::string problem_;

    // csv: the line being read.
    Mode mode_ = Mode::Gap;
    After after_ = After::LineStart;
    bool bad_ = false;        // problem_ says why
    bool anyNumber_ = false;  // a value read as a number
    bool headerDecided_ = false;
    std::string token_;             // the first kMaxValueChars + 1 characters of a split value
    std::uint64_t tokenChars_ = 0;  // its length

    // f32: the bytes of a value that the last piece ended in.
    std::array<unsigned char, 4> partial_{};
    std::size_t partialBytes_ = 0;
};

}  // namespace input
