#pragma once
// Reading a stream of instants from csv text, in pieces as it arrives.
//
// Each line is one instant and its fields are the channels. A line holding a
// comma, a semicolon or a tab is cut at each of them (two in a row make an
// empty field) and spaces around a field are trimmed; any other line is cut at
// runs of spaces, spaces at either end ignored. A field is read as a number by
// input::ReadNumber (app/input/number_text.h); one of more than kMaxValueChars
// characters is no number. Only the watched and the drawn field are read.
//
// Skipped: blank lines (spaces and tabs only), lines whose first non-blank
// character is '#', and the first line that is neither when none of its fields
// is a number (a header). A line may end in "\r\n": the '\r' before the line
// end is not part of it (nor one at the very end of the input). The last line
// needs no line end. Line numbers count every "\n", skipped lines included.
//
// Malformed: a line with fewer fields than the pick needs, or whose watched or
// drawn field is empty or not a number (the first such field is reported), and
// a line of more than kMaxLineBytes bytes before its line end, which is skipped
// without being stored (it counts as the first line when it is: it is no header).
//
// Instants come in blocks of at most InstantBlock::kMaxInstants; a block is
// handed over when it is full, before a Malformed event, and when the bytes fed
// are used up, so that the events do not depend on where the input is cut apart
// from where blocks end.
//
// Memory stays bounded whatever the input: the piece last fed, one line of at
// most kMaxLineBytes bytes and one block. Cost: linear in the bytes fed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/stream/instant_block.h"
#include "app/stream/instant_source.h"
#include "app/stream/read_event.h"

namespace stream {

class CsvInstantReader {
public:
    // Longest line, in bytes before its "\n"; a longer one is malformed.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
    // Longest field that is read as a number, in characters.
    static constexpr std::size_t kMaxValueChars = 1000;

    explicit CsvInstantReader(ChannelPick pick);

    // Hands over the next bytes of the input. Precondition: the last Next()
    // returned NeedInput (the reader holds at most one piece). The bytes are copied.
    void Feed(std::span<const char> bytes);
    // The input has ended: a last line without a line end is read as a line.
    void Finish();

    // Reads on from where it stood.
    ReadEvent Next();

    // After Instants: the block's values; valid until the next call.
    std::span<const double> Watched() const { return block_.Watched(); }
    std::span<const double> Drawn() const { return block_.Drawn(); }
    // After Malformed: the line's number (from 1) and what is wrong with it.
    std::int64_t Line() const { return eventLine_; }
    const std::string& Problem() const { return problem_; }

    // Bytes read so far (fed and consumed).
    std::uint64_t BytesRead() const { return readBefore_ + at_; }

    // Forgets everything, as when the reader was made.
    void Reset();

private:
    // What the first non-blank byte of the line being gathered is.
    enum class Lead : std::uint8_t { Blank, Comment, Content };
    enum class Outcome : std::uint8_t { Skipped, Instant, Malformed };

    void Gather(std::string_view bytes);
    Outcome EndLine(std::string_view rest);
    Outcome ReadLine(std::string_view line);
    Outcome Fault(std::string problem);
    // The event that the outcome of a line leads to, if any.
    bool Announce(Outcome outcome, ReadEvent& event);

    ChannelPick pick_;
    InstantBlock block_;

    std::vector<char> piece_;
    std::size_t at_ = 0;            // bytes of piece_ read
    std::uint64_t readBefore_ = 0;  // bytes of the earlier pieces
    bool finished_ = false;         // Finish() was called
    bool ended_ = false;            // End is all that is left

    std::string line_;             // the start of a line that the last piece ended in
    std::uint64_t lineBytes_ = 0;  // its length, kept on beyond kMaxLineBytes
    Lead lead_ = Lead::Blank;      // of the line being gathered
    std::int64_t lineNumber_ = 1;  // of the line being read
    bool headerDecided_ = false;

    bool blockShown_ = false;        // block_ was handed over
    bool malformedPending_ = false;  // a Malformed event waits behind a block
    std::int64_t eventLine_ = 0;
    std::string problem_;
};

}  // namespace stream
