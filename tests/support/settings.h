#pragma once
// Counts and sizes that a test reads from the environment, so that a long run
// (scripts/reliability.sh) can ask for more than the quick default.

#include <cstdint>
#include <cstdlib>

namespace test_support {

// The environment variable `name` as a whole number; `fallback` when it is unset or empty.
inline std::uint64_t Setting(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

}  // namespace test_support
