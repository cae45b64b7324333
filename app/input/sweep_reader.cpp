/*
 * Turns fed bytes into one event per Next(), by a scan that can stop at the end of a piece and go
 * on in the following one. NextCsv walks the bytes as a state machine over mode_ and after_, and
 * NextF32 gathers four-byte values into records. What a piece leaves unfinished stays in members,
 * so a value, line or record may span pieces. The caller feeds after NeedInput, calls Finish when
 * the input is over, and goes on calling Next until End.
 */
#include "app/input/sweep_reader.h"

#include "app/input/number_text.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace input {

namespace {

// What a csv byte does outside a value; a value is a run of kValueChar bytes.
enum CharClass : std::uint8_t { kValueChar, kBlank, kSeparatorChar, kLineEnd };

// Bytes not named here keep 0, which is kValueChar; that includes '\r' and '#', whose special
// cases depend on their neighbours or place.
constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    classes[' '] = classes['\t'] = kBlank;
    classes[','] = classes[';'] = kSeparatorChar;
    classes['\n'] = kLineEnd;
    return classes;
}();

CharClass ClassOf(char c)
{
    // Without the cast to unsigned char, a byte from 0x80 up could be a negative index where char
    // is signed.
    return static_cast<CharClass>(kClasses[static_cast<unsigned char>(c)]);
}

const char* FindValueEnd(const char* p, const char* end)
{
    while (p != end && ClassOf(*p) == kValueChar)
        ++p;
    return p;
}

// Whether the value that ends before `p` ends there: at a byte outside values or
// at the "\r" of a "\r\n".
bool EndsValue(const char* p, const char* end)
{
    // Reads *p, so p must not be `end`. A '\r' that is the piece's last byte gives false: only the
    // following byte can tell what it is.
    return ClassOf(*p) != kValueChar || (*p == '\r' && p + 1 != end && p[1] == '\n');
}

// A value as a problem shows it: quoted, the first characters of a long one.
std::string Quoted(std::string_view value)
{
    constexpr std::size_t kShown = 40;
    if (value.size() <= kShown)
        return "'" + std::string(value) + "'";
    // A value of 41 characters shows its first 37 and the dots, 40 between the quotes.
    return "'" + std::string(value.substr(0, kShown - 3)) + "...'";
}

float FloatAt(const unsigned char* bytes)
{
    // Shifts give the little-endian value on any host and need no alignment. Widening first keeps
    // the top byte's shift out of signed int.
    const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return std::bit_cast<float>(bits);
}

}  // namespace

SweepReader::SweepReader(Format format, std::size_t samples) : format_(format), samples_(samples)
{
    assert(format != Format::F32 || (samples >= 1 && samples <= kMaxValues));
}

void SweepReader::Feed(std::span<const char> bytes)
{
    assert(at_ == piece_.size() && !finished_);
    // Must come before the assignment, while piece_ still has the old piece's size.
    readBefore_ += piece_.size();
    piece_.assign(bytes.begin(), bytes.end());
    at_ = 0;
}

void SweepReader::Finish()
{
    finished_ = true;
}

SweepReader::Event SweepReader::Next()
{
    // Clearing waits until this call so that the span from Values() stays valid after a Sweep.
    if (valuesShown_) {
        values_.clear();
        valuesShown_ = false;
    }
    return format_ == Format::Csv ? NextCsv() : NextF32();
}

std::span<const double> SweepReader::Values() const
{
    return values_;
}

std::int64_t SweepReader::Line() const
{
    return eventLine_;
}

const std::string& SweepReader::Problem() const
{
    return problem_;
}

std::uint64_t SweepReader::BytesRead() const
{
    return readBefore_ + at_;
}

void SweepReader::Reset()
{
    *this = SweepReader(format_, samples_);
}

// ---------------------------------------------------------------- csv

SweepReader::Event SweepReader::NextCsv()
{
    const char* const begin = piece_.data();
    const char* const end = begin + piece_.size();
    const char* p = begin + at_;
    std::optional<Event> event;
    while (!event) {
        if (p == end) {
            at_ = piece_.size();
            if (!finished_)
                return Event::NeedInput;
            if (ended_)
                return Event::End;
            // The end of the input ends the value and the line that it cuts.
            ended_ = true;
            // Passing true for lineEnds drops a lone '\r' at the end of the input. As ended_ is
            // already set, an event from this last line is followed by End.
            if (mode_ == Mode::Token)
                EndValue(token_, tokenChars_, true);
            return EndLine().value_or(Event::End);
        }
        switch (mode_) {
        case Mode::Gap:
            switch (ClassOf(*p)) {
            case kBlank:
                ++p;
                break;
            case kSeparatorChar:
                ++p;
                Separator();
                break;
            case kLineEnd:
                ++p;
                event = EndLine();
                break;
            case kValueChar:
                p = StartValue(p, end);
                break;
            }
            break;
        case Mode::Token:
            p = ContinueValue(p, end);
            break;
        case Mode::Comment:
        case Mode::Skip:
            if (const void* lineEnd = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
                p = static_cast<const char*>(lineEnd) + 1;
                event = EndLine();
            } else {
                p = end;
            }
            break;
        }
    }
    at_ = static_cast<std::size_t>(p - begin);
    return *event;
}

const char* SweepReader::StartValue(const char* p, const char* end)
{
    // Leading blanks leave after_ at LineStart, so an indented '#' still opens a comment; after a
    // value or separator it is a character of a value.
    if (*p == '#' && after_ == After::LineStart) {
        mode_ = Mode::Comment;
        return p + 1;
    }
    // Leaves after_ alone, so a line of just "\r\n" stays blank and "1,\r\n" still ends in a
    // separator.
    if (*p == '\r' && p + 1 != end && p[1] == '\n')
        return p + 1;

    // Directly from the piece when the number ends inside it.
    const char* const number = p + (*p == '+' ? 1 : 0);
    double value = 0;
    const auto [stop, error] = std::from_chars(number, end, value);
    // A number that reaches `end` may go on in the next piece ("12" as "1" and "2"), so it is not
    // taken here. The last test refuses "+-1". Whatever fails, out-of-range numbers included, goes
    // through EndValue.
    if (error == std::errc{} && stop != end && EndsValue(stop, end) &&
        static_cast<std::size_t>(stop - p) <= kMaxValueChars && (number == p || *number != '-')) {
        AddNumber(value);
        return stop;
    }

    const char* const valueEnd = FindValueEnd(p, end);
    if (valueEnd == end) {
        // The value goes on in the next piece.
        const auto chars = static_cast<std::size_t>(end - p);
        // The extra character leaves room for a '\r' after a value of full length: 1001
        // characters, which EndValue trims to 1000.
        token_.assign(p, std::min(chars, kMaxValueChars + 1));
        tokenChars_ = chars;
        mode_ = Mode::Token;
        return end;
    }
    EndValue({p, static_cast<std::size_t>(valueEnd - p)}, static_cast<std::uint64_t>(valueEnd - p),
             *valueEnd == '\n');
    return valueEnd;
}

const char* SweepReader::ContinueValue(const char* p, const char* end)
{
    const char* const valueEnd = FindValueEnd(p, end);
    const auto chars = static_cast<std::size_t>(valueEnd - p);
    // token_ never exceeds kMaxValueChars + 1, so the subtraction cannot wrap; once it is full,
    // only tokenChars_ grows.
    token_.append(p, std::min(chars, kMaxValueChars + 1 - token_.size()));
    tokenChars_ += chars;
    if (valueEnd != end)
        EndValue(token_, tokenChars_, *valueEnd == '\n');
    return valueEnd;
}

// `text`: the value's first kMaxValueChars + 1 characters; `chars`: its length.
void SweepReader::EndValue(std::string_view text, std::uint64_t chars, bool lineEnds)
{
    // Set first, because AddNumber and Fault below may change the mode to Skip.
    mode_ = Mode::Gap;
    // The bound on chars ensures that `text` is the whole value, so its back is the value's real
    // last character.
    if (lineEnds && chars <= kMaxValueChars + 1 && !text.empty() && text.back() == '\r') {
        text.remove_suffix(1);  // the "\r" of a "\r\n"
        --chars;
    }
    // A lone '\r' has left chars at 0 and takes no branch, so after_ stays and the line can still
    // be blank.
    if (chars > kMaxValueChars) {
        Fault({}, "a value of more than 1000 characters");
        after_ = After::Value;
    } else if (const std::optional<double> value = ReadNumber(text)) {
        AddNumber(*value);
    } else if (chars > 0) {
        Fault(text, "is not a number");
        after_ = After::Value;
    }
    token_.clear();
    tokenChars_ = 0;
}

void SweepReader::AddNumber(double value)
{
    // Set even on a bad line: with "x,1" as the first line, "x" could be a header's name until the
    // 1 shows that the line is malformed.
    anyNumber_ = true;
    after_ = After::Value;
    if (bad_)
        mode_ = Mode::Skip;
    else if (values_.size() == kMaxValues)
        Fault({}, "more than 1000000 values");
    else
        values_.push_back(value);
}

void SweepReader::Separator()
{
    // Blanks do not change after_, so "1 , 2" has one separator, while ",1" and "1,,2" fault here.
    if (after_ != After::Value)
        Fault({}, "an empty value");
    after_ = After::Separator;
}

// Records the line's first problem. Once the line is known to be malformed and
// not a header, the rest of it is skipped.
void SweepReader::Fault(std::string_view value, std::string_view what)
{
    if (!bad_) {
        bad_ = true;
        problem_ = value.empty() ? std::string(what) : Quoted(value) + " " + std::string(what);
    }
    // Until the header is decided, a bad line without numbers is scanned on, since a later number
    // would make it malformed.
    if (headerDecided_ || anyNumber_)
        mode_ = Mode::Skip;
}

std::optional<SweepReader::Event> SweepReader::EndLine()
{
    std::optional<Event> event;
    // Blank and comment lines give no event and leave the header undecided.
    if (mode_ != Mode::Comment && after_ != After::LineStart) {
        if (after_ == After::Separator)
            Fault({}, "an empty value");
        const bool header = !headerDecided_ && !anyNumber_;
        headerDecided_ = true;
        if (!header) {
            // A Sweep holds at least one value: a line that is neither blank nor bad has passed
            // through AddNumber.
            event = bad_ ? Event::Malformed : Event::Sweep;
            eventLine_ = line_;
        }
    }
    if (event == Event::Sweep)
        valuesShown_ = true;
    else
        values_.clear();
    ++line_;
    mode_ = Mode::Gap;
    after_ = After::LineStart;
    bad_ = false;
    anyNumber_ = false;
    return event;
}

// ---------------------------------------------------------------- f32

SweepReader::Event SweepReader::NextF32()
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(piece_.data());
    const auto* const end = begin + piece_.size();
    const auto* p = begin + at_;
    while (p != end) {
        if (partialBytes_ == 0) {
            // Stops at the record's end, even when the piece holds more.
            const std::size_t whole =
                std::min(static_cast<std::size_t>(end - p) / 4, samples_ - values_.size());
            for (std::size_t i = 0; i < whole; ++i, p += 4)
                values_.push_back(FloatAt(p));
        }
        // Takes one byte at a time across a cut. With samples_ = 2 and pieces of 3 and 5 bytes,
        // three bytes wait in partial_, the fourth completes a value, and the last four are read
        // whole.
        if (values_.size() < samples_ && p != end) {
            partial_[partialBytes_++] = *p++;
            if (partialBytes_ == partial_.size()) {
                values_.push_back(FloatAt(partial_.data()));
                partialBytes_ = 0;
            }
        }
        if (values_.size() == samples_) {
            // Later records in this piece wait for the next call, which resumes at at_.
            at_ = static_cast<std::size_t>(p - begin);
            eventLine_ = line_++;
            valuesShown_ = true;
            return Event::Sweep;
        }
    }
    at_ = piece_.size();
    if (!finished_)
        return Event::NeedInput;
    if (ended_)
        return Event::End;
    ended_ = true;
    // Next() has cleared any record already shown, so this counts the unfinished one alone: with
    // samples_ = 4, one value and two bytes are 6 held and 10 missing.
    const std::size_t held = values_.size() * 4 + partialBytes_;
    if (held == 0)
        return Event::End;
    const std::size_t missing = samples_ * 4 - held;
    problem_ = std::to_string(missing) + (missing == 1 ? " byte" : " bytes") + " short of a whole record";
    eventLine_ = line_;
    values_.clear();
    partialBytes_ = 0;
    return Event::Malformed;
}

}  // namespace input
