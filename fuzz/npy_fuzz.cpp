// The .npy header parser on any bytes: it never reads past what it is given,
// asks for more only within kMaxHeaderBytes, gives a header that lies within
// the bytes and is read the same from them alone, and the body after it
// converts in the header's element type.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/npy/npy_element.h"
#include "app/npy/npy_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of its own, so that a read past the end is a finding.
    const std::vector<unsigned char> bytes(data, data + size);
    const npy::HeaderParse parse = npy::ParseNpyHeader(bytes);
    switch (parse.status) {
    case npy::HeaderParse::Status::NeedMore:
        if (parse.need <= size || parse.need > npy::kMaxHeaderBytes)
            std::abort();
        break;
    case npy::HeaderParse::Status::Bad:
        if (parse.problem.empty() || parse.problem.find('\n') != std::string::npos)
            std::abort();
        break;
    case npy::HeaderParse::Status::Header: {
        const npy::NpyHeader& header = parse.header;
        if (header.bytes > size || header.bytes > npy::kMaxHeaderBytes ||
            header.shape.size() > npy::kMaxDimensions)
            std::abort();
        const std::vector<unsigned char> alone(bytes.begin(),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(header.bytes));
        const npy::HeaderParse again = npy::ParseNpyHeader(alone);
        if (again.status != npy::HeaderParse::Status::Header || again.header.shape != header.shape ||
            again.header.type != header.type || again.header.fortranOrder != header.fortranOrder)
            std::abort();
        const std::size_t element = npy::ElementBytes(header.type);
        const std::size_t count = (size - header.bytes) / element;
        std::vector<double> values(count);
        npy::ConvertElements(header.type, bytes.data() + header.bytes, element, count, values.data());
        break;
    }
    }
    return 0;
}
