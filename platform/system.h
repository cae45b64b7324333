#pragma once
// Strings and the exception family of the component library.

#include <exception>
#include <string>
#include <utility>

// The library's 8-bit string: file names and label texts.
using AnsiString = std::string;

// Base of the library's exceptions. An exception of this family that escapes an
// event handler is shown by Application->ShowException and the program goes on.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// A form description names a field, class or method that the form does not have.
class EReadError : public Exception {
public:
    using Exception::Exception;
};
