#pragma once
// Running a program whose data cannot be flushed to the disk: the library
// fsync_fails (its path given to the test by the build) preloaded into it.

#include <cstdlib>
#include <string>

#include "support/process.h"

namespace test_support {

// The child's environment, so that its every fsync and fdatasync fails with EIO.
// A sanitizer's runtime then no longer comes first among the libraries, which
// it checks unless told not to.
inline void FailEveryFsync(process::Options& options, const std::string& library)
{
    options.environment["LD_PRELOAD"] = library;
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.environment["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
}

}  // namespace test_support
