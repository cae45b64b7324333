#pragma once
// Bytes the program has allocated and not yet freed, counted by operator new
// and delete as replaced in allocation_count.cpp: an executable that links the
// library varnello_allocation_count counts every allocation it makes.

#include <cstdint>

namespace test_support {

// The highest number of bytes allocated while it lived, beyond those allocated
// before it.
class Footprint {
public:
    Footprint();
    std::int64_t Peak() const;

private:
    std::int64_t start_;
};

}  // namespace test_support
