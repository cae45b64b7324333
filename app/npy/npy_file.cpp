/*
 * Opens an array file and brings it to the start of its body. OpenNpy alternates between parsing
 * the bytes gathered so far and reading as many more as the parser says it needs, until the header
 * is complete or refused. The shape is then checked and the body's size computed. Failures come
 * back as text in the result, not as exceptions.
 */
#include "app/npy/npy_file.h"

#include <limits>
#include <vector>

#include "app/input/sweep_reader.h"

namespace npy {

namespace {

// The shape's problem for Varnello, and the body's size; empty when it is read.
std::string ShapeProblem(const NpyHeader& header, std::uint64_t& bodyBytes)
{
    const std::size_t dimensions = header.shape.size();
    if (dimensions != 1 && dimensions != 2)
        return "a " + std::to_string(dimensions) +
               "-D array is not read (a 2-D array's rows are sweeps; a 1-D array is a stream)";
    if (dimensions == 2 && header.shape[1] == 0)
        return "a 2-D array of 0 columns has no values to draw";
    if (dimensions == 2 && header.shape[1] > input::SweepReader::kMaxValues)
        return "a 2-D array of " + std::to_string(header.shape[1]) + " columns has more than the " +
               std::to_string(input::SweepReader::kMaxValues) + " values a sweep can have";
    constexpr std::uint64_t kMost = std::numeric_limits<std::int64_t>::max();
    std::uint64_t bytes = ElementBytes(header.type);
    for (const std::uint64_t n : header.shape) {
        // Dividing before multiplying keeps the product from overflowing, and n != 0 guards the
        // division. For '<f8' with 2^60 elements, kMost / n is 7 and 8 > 7, so the array is
        // refused.
        if (n != 0 && bytes > kMost / n)
            return "an array of more than 2^63 bytes is not read";
        bytes *= n;
    }
    bodyBytes = bytes;
    return {};
}

}  // namespace

std::string QuotedName(const input::InputFile& file, const std::string& path)
{
    return path == "-" ? file.Name() : "'" + path + "'";
}

OpenedNpy OpenNpy(const std::string& path)
{
    OpenedNpy opened;
    auto file = std::make_unique<input::InputFile>(path);
    // Built before the first check, since every message below names the input.
    const std::string name = QuotedName(*file, path);
    if (!file->Error().empty()) {
        opened.error = "cannot read " + name + ": " + file->Error();
        return opened;
    }
    std::vector<unsigned char> bytes;
    for (;;) {
        const HeaderParse parse = ParseNpyHeader(bytes);
        if (parse.status == HeaderParse::Status::Bad) {
            opened.error = "cannot read " + name + " as a .npy array: " + parse.problem;
            return opened;
        }
        if (parse.status == HeaderParse::Status::Header) {
            opened.header = parse.header;
            break;
        }
        // Only as many bytes as decide the header: the body stays unread.
        const std::size_t have = bytes.size();
        // parse.need counts from the file's start, not from the bytes already held, so only the
        // part beyond `have` is read into.
        bytes.resize(parse.need);
        std::size_t got = 0;
        const auto room = std::span<unsigned char>(bytes).subspan(have);
        switch (file->Read(std::span<char>(reinterpret_cast<char*>(room.data()), room.size()), got, true)) {
        case input::InputFile::Status::Data:
            // A pipe may deliver fewer bytes than asked. The buffer is cut to what arrived, so
            // that the parser never takes the zero filling for header bytes, and the loop parses
            // again.
            bytes.resize(have + got);
            break;
        case input::InputFile::Status::End:
            opened.error =
                "cannot read " + name + " as a .npy array: " +
                (have == 0 ? std::string("it is empty")
                           : "it ends within its header, after " + std::to_string(have) + " bytes");
            return opened;
        case input::InputFile::Status::Quiet:
            // Nothing came, so the growth is undone before the next try.
            bytes.resize(have);
            break;
        case input::InputFile::Status::Failed:
            opened.error = "cannot read " + name + ": " + file->ReadError();
            return opened;
        }
    }
    if (std::string problem = ShapeProblem(opened.header, opened.bodyBytes); !problem.empty()) {
        opened.error = "cannot read " + name + ": " + problem;
        return opened;
    }
    // The file is handed over last: every error return above leaves opened.file null, which is how
    // callers can tell failure.
    opened.file = std::move(file);
    return opened;
}

}  // namespace npy
