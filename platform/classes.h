#pragma once
// The registry of component classes that a design environment offers on its
// palette pages.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/controls.h"

struct TComponentClass {
    std::string_view Name;
    std::function<std::unique_ptr<TComponent>(TComponent* owner)> Create;
};

template <class T>
TComponentClass ComponentClass()
{
    return {T::ClassName, [](TComponent* owner) { return std::make_unique<T>(owner); }};
}

// Adds the classes to the palette page (made on first use), after those already there.
void RegisterComponents(const AnsiString& page, std::initializer_list<TComponentClass> classes);

// The classes registered on a page, in order of registration.
std::vector<TComponentClass> RegisteredComponents(const AnsiString& page);
