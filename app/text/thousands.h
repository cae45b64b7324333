#pragma once
// Whole numbers as people read them: thousands set off by commas.

#include <cstdint>
#include <string>

// 1234567 as "1,234,567"; -1234 as "-1,234".
inline std::string WithThousands(std::int64_t n)
{
    const std::string digits = std::to_string(n);
    const std::size_t first = n < 0 ? 1 : 0;
    std::string grouped = digits.substr(0, first);
    for (std::size_t i = first; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}
