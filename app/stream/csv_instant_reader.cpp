/*
 * Turns csv text, fed in arbitrary pieces, into blocks of watched and drawn values. Feed() stores
 * a piece, and Next() looks for line ends in it and passes each line through EndLine() and
 * ReadLine(), which add an instant to block_, skip the line or record a fault. Announce() then
 * decides whether Next() returns or reads on. A line cut by the end of a piece is collected by
 * Gather() until its rest arrives. Since one call returns one event, blockShown_ and
 * malformedPending_ carry over what the next call must clear or report first.
 */
#include "app/stream/csv_instant_reader.h"

#include <cstring>
#include <optional>

#include "app/input/number_text.h"
#include "app/stream/quoted_field.h"

namespace stream {

namespace {

constexpr std::string_view kSeparators = ",;\t";

std::string_view TrimSpaces(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// Calls visit(field) for the fields of `line` in turn while it returns true.
// Cost: linear in the bytes of the fields visited.
template <class Visit>
void ForEachField(std::string_view line, Visit&& visit)
{
    // This loop ends only by returning, so the space rule below never sees a line with a
    // separator. "1, 2,,3" gives "1", "2", "" and "3", and a trailing separator gives a last empty
    // field.
    if (line.find_first_of(kSeparators) != std::string_view::npos) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t stop = line.find_first_of(kSeparators, from);
            // At the last field stop is npos, and substr() cuts the huge count down to the rest of
            // the line.
            if (!visit(TrimSpaces(line.substr(from, stop - from))) || stop == std::string_view::npos)
                return;
            from = stop + 1;
        }
    }
    for (std::size_t from = line.find_first_not_of(' '); from != std::string_view::npos;) {
        const std::size_t stop = line.find(' ', from);
        if (!visit(line.substr(from, stop - from)) || stop == std::string_view::npos)
            return;
        from = line.find_first_not_of(' ', stop);
    }
}

std::optional<double> FieldValue(std::string_view field)
{
    if (field.size() > CsvInstantReader::kMaxValueChars)
        return std::nullopt;
    return input::ReadNumber(field);
}

// Why `field` is not a value, or nothing when it is one (then in `value`).
std::optional<std::string> FieldProblem(std::string_view field, double& value)
{
    // The length is tested before QuotedField() and ReadNumber(), so an overlong field is neither
    // parsed nor quoted.
    if (field.empty())
        return "an empty value";
    if (field.size() > CsvInstantReader::kMaxValueChars)
        return "a value of more than " + std::to_string(CsvInstantReader::kMaxValueChars) + " characters";
    const std::optional<double> number = input::ReadNumber(field);
    if (!number)
        return QuotedField(field) + " is not a number";
    value = *number;
    return std::nullopt;
}

}  // namespace

CsvInstantReader::CsvInstantReader(ChannelPick pick) : pick_(pick), block_(pick.drawn == pick.watched) {}

void CsvInstantReader::Feed(std::span<const char> bytes)
{
    // The old piece has been read to its end by now, so BytesRead() does not jump: after a piece
    // of 100 bytes it is 100 both before and after this call.
    readBefore_ += piece_.size();
    piece_.assign(bytes.begin(), bytes.end());
    at_ = 0;
}

void CsvInstantReader::Finish()
{
    finished_ = true;
}

void CsvInstantReader::Reset()
{
    *this = CsvInstantReader(pick_);
}

ReadEvent CsvInstantReader::Next()
{
    // The block is emptied here and not when it is handed over, because Watched() and Drawn() are
    // views into it.
    if (malformedPending_ || blockShown_) {
        block_.Clear();
        blockShown_ = false;
    }
    if (malformedPending_) {
        malformedPending_ = false;
        return ReadEvent::Malformed;
    }
    const char* const begin = piece_.data();
    const char* const end = begin + piece_.size();
    const char* p = begin + at_;
    ReadEvent event = ReadEvent::NeedInput;
    for (;;) {
        if (p == end) {
            at_ = piece_.size();
            // ended_ lets the cut line be closed once only, as Next() comes through here again
            // after each event that follows.
            if (finished_ && !ended_) {
                // The end of the input ends the line that it cuts.
                ended_ = true;
                // With no bytes gathered the input ended in "\n", and there is no further line to
                // read.
                if (lineBytes_ > 0 && Announce(EndLine({}), event))
                    return event;
            }
            // A partly filled block goes out before more input is asked for. The next call clears
            // it and arrives here again, now with NeedInput or End to return.
            if (!block_.Empty()) {
                blockShown_ = true;
                return ReadEvent::Instants;
            }
            return finished_ ? ReadEvent::End : ReadEvent::NeedInput;
        }
        const auto* const lineEnd =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (lineEnd == nullptr) {
            Gather({p, static_cast<std::size_t>(end - p)});
            p = end;
            continue;
        }
        const Outcome outcome = EndLine({p, static_cast<std::size_t>(lineEnd - p)});
        p = lineEnd + 1;
        // Counted after EndLine(), so that Fault() has noted the number of the line itself.
        ++lineNumber_;
        if (Announce(outcome, event)) {
            at_ = static_cast<std::size_t>(p - begin);
            return event;
        }
    }
}

// Keeps the start of a line that goes on in the next piece, as long as it is
// within kMaxLineBytes; of a longer one, only what its first non-blank byte is.
void CsvInstantReader::Gather(std::string_view bytes)
{
    // lead_ stays Blank across pieces until a non-blank byte is found, and is then fixed for the
    // line.
    if (lead_ == Lead::Blank) {
        const std::size_t first = bytes.find_first_not_of(" \t\r");
        if (first != std::string_view::npos)
            lead_ = bytes[first] == '#' ? Lead::Comment : Lead::Content;
    }
    // The count goes on past the limit, so later pieces of the same line cannot start filling
    // line_ again.
    lineBytes_ += bytes.size();
    if (lineBytes_ <= kMaxLineBytes)
        line_.append(bytes);
    else
        line_.clear();
}

// `rest`: the bytes of the line that ends, after those gathered.
CsvInstantReader::Outcome CsvInstantReader::EndLine(std::string_view rest)
{
    // A line that lies whole in the piece is read in place; one begun in an earlier piece is
    // joined in line_ first.
    std::string_view line = rest;
    if (lineBytes_ > 0) {
        Gather(rest);
        line = line_;
    } else if (rest.size() > kMaxLineBytes) {
        // Called for the length and the lead alone, as nothing of a line this long is kept.
        Gather(rest);
    }
    Outcome outcome = Outcome::Skipped;
    if (lineBytes_ <= kMaxLineBytes) {
        // For a line read in place lineBytes_ is still 0, so it passes the test above.
        outcome = ReadLine(line);
    } else if (lead_ == Lead::Content) {
        // Without this, a line of text after the overlong one would be taken for the header.
        headerDecided_ = true;
        outcome = Fault("a line of more than " + std::to_string(kMaxLineBytes) + " bytes");
    }
    // Cleared only after ReadLine(), whose argument may be a view of line_.
    line_.clear();
    lineBytes_ = 0;
    lead_ = Lead::Blank;
    return outcome;
}

CsvInstantReader::Outcome CsvInstantReader::ReadLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#')
        return Outcome::Skipped;
    if (!headerDecided_) {
        headerDecided_ = true;
        bool number = false;
        // The visit stops at the first number, so one numeric field is enough to make the line
        // data, even if a picked field is text and is then reported.
        ForEachField(line, [&](std::string_view field) {
            number = FieldValue(field).has_value();
            return !number;
        });
        if (!number)
            return Outcome::Skipped;
    }

    const std::size_t needed = pick_.FieldsNeeded();
    std::size_t count = 0;
    std::string_view watched;
    std::string_view drawn;
    // Stops at the last field needed: with channels 0 and 2 picked, needed is 3 and a fourth field
    // is not looked at. A count below needed is therefore the line's true number of fields.
    ForEachField(line, [&](std::string_view field) {
        if (count == pick_.watched)
            watched = field;
        if (count == pick_.drawn)
            drawn = field;
        return ++count < needed;
    });
    if (count < needed)
        return Fault(std::to_string(count) + (count == 1 ? " value" : " values") + ", but channel " +
                     std::to_string(needed) + " is used");

    double watchedValue = 0;
    double drawnValue = 0;
    // The picked field further left is checked first, so its problem is the one reported. With one
    // channel picked twice this is true, and the value lands in watchedValue.
    const bool watchedFirst = pick_.watched <= pick_.drawn;
    std::optional<std::string> problem =
        FieldProblem(watchedFirst ? watched : drawn, watchedFirst ? watchedValue : drawnValue);
    if (!problem && pick_.watched != pick_.drawn)
        problem = FieldProblem(watchedFirst ? drawn : watched, watchedFirst ? drawnValue : watchedValue);
    if (problem)
        return Fault(std::move(*problem));
    // There is room, because Announce() has a block handed over as soon as it is full and Next()
    // clears it before reading on.
    block_.Add(watchedValue, pick_.watched == pick_.drawn ? watchedValue : drawnValue);
    return Outcome::Instant;
}

CsvInstantReader::Outcome CsvInstantReader::Fault(std::string problem)
{
    problem_ = std::move(problem);
    eventLine_ = lineNumber_;
    return Outcome::Malformed;
}

// A malformed line is announced after the instants before it.
bool CsvInstantReader::Announce(Outcome outcome, ReadEvent& event)
{
    if (outcome == Outcome::Malformed) {
        if (block_.Empty()) {
            event = ReadEvent::Malformed;
            return true;
        }
        malformedPending_ = true;
    } else if (outcome != Outcome::Instant || !block_.Full()) {
        return false;
    }
    blockShown_ = true;
    event = ReadEvent::Instants;
    return true;
}

}  // namespace stream
