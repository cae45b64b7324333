#pragma once
// The binding tables of a form: its published fields and methods by name, so
// that a stored description can make the fields and bind the handlers.

#include <functional>
#include <string_view>
#include <variant>

#include "platform/controls.h"

class TForm;
enum TCloseAction : int;

// A published field of a form: its name, its class and how to make it.
struct TFieldBinding {
    std::string_view Name;
    std::string_view ClassName;
    std::function<TControl*(TForm& form)> Create;
};

// A published method of a form, by name.
struct TMethodBinding {
    using Notify = std::function<void(TForm& form, TObject* sender)>;
    using Close = std::function<void(TForm& form, TObject* sender, TCloseAction& action)>;
    std::string_view Name;
    std::variant<Notify, Close> Call;
};

template <class Form, class T>
TFieldBinding Field(std::string_view name, T* Form::*member)
{
    return {name, T::ClassName, [member](TForm& form) -> TControl* {
                auto& self = static_cast<Form&>(form);
                self.*member = self.template CreateOwned<T>();
                return self.*member;
            }};
}

template <class Form>
TMethodBinding Method(std::string_view name, void (Form::*method)(TObject*))
{
    return {name, TMethodBinding::Notify([method](TForm& form, TObject* sender) {
                (static_cast<Form&>(form).*method)(sender);
            })};
}

template <class Form>
TMethodBinding Method(std::string_view name, void (Form::*method)(TObject*, TCloseAction&))
{
    return {name, TMethodBinding::Close([method](TForm& form, TObject* sender, TCloseAction& action) {
                (static_cast<Form&>(form).*method)(sender, action);
            })};
}
