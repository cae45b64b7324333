/*
 * Keeps component classes in one process-wide map from page name to list, appended on registration
 * and copied out on lookup.
 */
#include "platform/classes.h"

#include <map>

namespace {
std::map<AnsiString, std::vector<TComponentClass>>& Pages()
{
    // Built on the first call, so registration also works from the initialisers of other static
    // objects.
    static std::map<AnsiString, std::vector<TComponentClass>> pages;
    return pages;
}
}  // namespace

void RegisterComponents(const AnsiString& page, std::initializer_list<TComponentClass> classes)
{
    auto& list = Pages()[page];
    list.insert(list.end(), classes.begin(), classes.end());
}

std::vector<TComponentClass> RegisteredComponents(const AnsiString& page)
{
    // Uses find, because operator[] would create the page that was asked about.
    const auto it = Pages().find(page);
    return it == Pages().end() ? std::vector<TComponentClass>{} : it->second;
}
