/*
 * Turns the first bytes of an input into an NpyHeader, a refusal with its reason, or the count of
 * bytes that would decide. ParseNpyHeader checks the binary prefix in order (magic, version,
 * length) and hands the text to ParseDict, which walks it with one DictText. That reader keeps a
 * position and the first problem met, so ParseDict can run several steps and ask about failure
 * afterwards. No state outlives a call: after NeedMore, the next call needs the bytes from the
 * start again.
 */
#include "app/npy/npy_header.h"

#include <array>
#include <limits>
#include <optional>
#include <string_view>

namespace npy {

namespace {

constexpr std::array<unsigned char, 6> kMagic{0x93, 'N', 'U', 'M', 'P', 'Y'};

HeaderParse Bad(std::string problem)
{
    HeaderParse parse;
    parse.status = HeaderParse::Status::Bad;
    parse.problem = std::move(problem);
    return parse;
}

// The status stays at its default, NeedMore. `need` is a total counted from the first byte of the
// header, not an addition to the bytes already given.
HeaderParse NeedMore(std::size_t need)
{
    HeaderParse parse;
    parse.need = need;
    return parse;
}

// A reader of the dict literal's tokens; every step fails into problem_.
class DictText {
public:
    explicit DictText(std::string_view text) : text_(text) {}

    bool Failed() const { return !problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    // Only the first problem is kept: a step run after a failure may fail as well, and its message
    // would hide the cause.
    void Fail(const std::string& what)
    {
        if (problem_.empty())
            problem_ = "the header's dict " + what;
    }

    void SkipSpace()
    {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // After white space: `c` is next; it is taken.
    bool Take(char c)
    {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Does nothing once a step has failed, so it can follow String() without a check in between.
    void Expect(char c, const char* where)
    {
        if (!Failed() && !Take(c))
            Fail(std::string("lacks '") + c + "' " + where);
    }

    // The result is a view into the text given to the constructor, without its quotes, and is
    // valid only as long as those bytes. nullopt comes only with a problem recorded, which lets
    // ParseDict dereference a key once Failed() is false.
    std::optional<std::string_view> String()
    {
        SkipSpace();
        if (Failed() || at_ >= text_.size() || (text_[at_] != '\'' && text_[at_] != '"')) {
            Fail("has a value that is not a quoted string where one belongs");
            return std::nullopt;
        }
        const char quote = text_[at_++];
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\\' && text_[at_] != '\n')
            ++at_;
        if (at_ >= text_.size() || text_[at_] != quote) {
            Fail("has a string that does not end, or holds a backslash");
            return std::nullopt;
        }
        // at_ stands on the closing quote and steps past it after its old value is used: for '<f4'
        // at position 0, start is 1 and at_ is 4, so the view has 3 characters and at_ becomes 5.
        return text_.substr(start, at_++ - start);
    }

    std::optional<bool> Bool()
    {
        SkipSpace();
        for (const auto& [word, value] :
             {std::pair{std::string_view("True"), true}, std::pair{std::string_view("False"), false}}) {
            // at_ never passes the text's size, so substr cannot throw; at the end it gives an
            // empty view that matches neither word. Letters right after the word, as in Truex, are
            // left for ParseDict, which then finds no comma or brace.
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                return value;
            }
        }
        Fail("has a 'fortran_order' that is neither True nor False");
        return std::nullopt;
    }

    std::optional<std::uint64_t> Whole()
    {
        SkipSpace();
        constexpr std::uint64_t kMost = std::numeric_limits<std::int64_t>::max();
        std::uint64_t value = 0;
        const std::size_t start = at_;
        for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
            const auto digit = static_cast<std::uint64_t>(text_[at_] - '0');
            // Tested before the multiplication, so value never overflows. With value
            // 922337203685477580, a digit 7 gives the limit 922337203685477580 and passes; a digit
            // 8 gives 922337203685477579 and is refused.
            if (value > (kMost - digit) / 10) {
                Fail("has a dimension above 9223372036854775807");
                return std::nullopt;
            }
            value = value * 10 + digit;
        }
        if (at_ == start) {
            Fail("has a 'shape' that is not a tuple of whole numbers");
            return std::nullopt;
        }
        if (at_ < text_.size() && text_[at_] == 'L')
            ++at_;
        return value;
    }

    // (), (n,), (n, m), ... with an optional trailing comma after one or more.
    std::optional<std::vector<std::uint64_t>> Shape()
    {
        std::vector<std::uint64_t> shape;
        if (!Take('(')) {
            Fail("has a 'shape' that is not a tuple");
            return std::nullopt;
        }
        if (Take(')'))
            return shape;
        for (;;) {
            const std::optional<std::uint64_t> n = Whole();
            if (!n)
                return std::nullopt;
            // Tested before the push, so 64 dimensions pass and the 65th is refused, however long
            // the tuple is.
            if (shape.size() == kMaxDimensions) {
                Fail("has a 'shape' of more than " + std::to_string(kMaxDimensions) + " dimensions");
                return std::nullopt;
            }
            shape.push_back(*n);
            // The comma is taken before the parenthesis is looked for, so (3,) gives one
            // dimension. (3 4) has neither after the 3 and fails below; (3,,) fails in Whole(),
            // which finds no digit.
            const bool comma = Take(',');
            if (Take(')')) {
                // Python reads (n) as a number, not a tuple.
                if (shape.size() == 1 && !comma) {
                    Fail("has a 'shape' that is not a tuple");
                    return std::nullopt;
                }
                return shape;
            }
            if (!comma) {
                Fail("has a 'shape' that is not a tuple of whole numbers");
                return std::nullopt;
            }
        }
    }

    // Only white space is left.
    bool AtEnd()
    {
        SkipSpace();
        return at_ == text_.size();
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::string problem_;
};

HeaderParse ParseDict(std::string_view text, std::size_t bytes)
{
    DictText dict(text);
    std::optional<std::string_view> descr;
    std::optional<bool> fortran;
    std::optional<std::vector<std::uint64_t>> shape;
    dict.Expect('{', "at its start");
    // Looking for the brace before each key admits a trailing comma. It also lets {} out of the
    // loop, to be refused below for its lacking keys.
    while (!dict.Failed() && !dict.Take('}')) {
        const std::optional<std::string_view> key = dict.String();
        dict.Expect(':', "after a key");
        if (dict.Failed())
            break;
        // A key that already has its value falls through to the last branch, so a repeated 'descr'
        // is refused rather than replacing the first. The element type is checked here, so
        // ElementOfDescr can be dereferenced when the header is filled in.
        if (*key == "descr" && !descr) {
            const std::optional<std::string_view> value = dict.String();
            if (value && !ElementOfDescr(*value))
                dict.Fail("names the element type '" + std::string(*value) +
                          "', which is not read ('<f4', '<f8', '<i2', '<i4', '|u1' and '|i1' are)");
            descr = value;
        } else if (*key == "fortran_order" && !fortran) {
            fortran = dict.Bool();
        } else if (*key == "shape" && !shape) {
            shape = dict.Shape();
        } else {
            dict.Fail("has the key '" + std::string(*key) +
                      "' where only 'descr', 'fortran_order' and 'shape' belong, once each");
        }
        if (!dict.Failed() && !dict.Take(',')) {
            dict.Expect('}', "at its end");
            break;
        }
    }
    if (!dict.Failed() && !dict.AtEnd())
        dict.Fail("is followed by more than white space");
    if (!dict.Failed() && !(descr && fortran && shape))
        dict.Fail("lacks one of 'descr', 'fortran_order' and 'shape'");
    if (dict.Failed())
        return Bad(dict.Problem());
    HeaderParse parse;
    parse.status = HeaderParse::Status::Header;
    parse.header.type = *ElementOfDescr(*descr);
    parse.header.fortranOrder = *fortran;
    parse.header.shape = std::move(*shape);
    parse.header.bytes = bytes;
    return parse;
}

}  // namespace

HeaderParse ParseNpyHeader(std::span<const unsigned char> bytes)
{
    // Compared byte by byte, so a wrong byte is refused even when fewer than six are given, while
    // an empty input or a true beginning of the magic asks for six.
    for (std::size_t n = 0; n < kMagic.size(); ++n) {
        if (n == bytes.size())
            return NeedMore(kMagic.size());
        if (bytes[n] != kMagic[n])
            return Bad("not a numpy .npy file (it does not begin with \\x93NUMPY)");
    }
    if (bytes.size() < 8)
        return NeedMore(8);
    const unsigned major = bytes[6];
    const unsigned minor = bytes[7];
    if (major < 1 || major > 3 || minor != 0)
        return Bad("version " + std::to_string(major) + "." + std::to_string(minor) +
                   " of the .npy format is not read (1.0, 2.0 and 3.0 are)");
    const std::size_t lengthBytes = major == 1 ? 2 : 4;
    const std::size_t prefix = 8 + lengthBytes;
    if (bytes.size() < prefix)
        return NeedMore(prefix);
    std::uint64_t length = 0;
    // The lowest byte comes first: 0x76 0x00 in version 1.0 is 118, which with the prefix of 10
    // puts the body at byte 128.
    for (std::size_t b = 0; b < lengthBytes; ++b)
        length |= std::uint64_t{bytes[8 + b]} << (8 * b);
    // Checked before the text is asked for, so `need` never exceeds kMaxHeaderBytes. Version 1.0
    // can fail here too: its prefix is 10 bytes, so the longest text accepted is 65526.
    if (length > kMaxHeaderBytes - prefix)
        return Bad("its header of " + std::to_string(prefix + length) + " bytes is longer than the " +
                   std::to_string(kMaxHeaderBytes) + " that are read");
    const std::size_t total = prefix + static_cast<std::size_t>(length);
    if (bytes.size() < total)
        return NeedMore(total);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data() + prefix), total - prefix);
    return ParseDict(text, total);
}

}  // namespace npy
