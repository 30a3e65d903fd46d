// Runtime basics the engine builds on: exceptions with class references,
// printf-style formatting and the process-wide pseudo-random generator.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

// Base of every exception the system raises. The message is UTF-8.
class Exception : public std::exception {
public:
    static constexpr const char* NomeClasse = "Exception";
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }
    virtual const char* ClassName() const noexcept { return NomeClasse; }

private:
    std::string FMessage;
};

// Declares an exception class that adds nothing but its type and name.
#define ZUN_EXCEPTION(Name, Parent)                                              \
    class Name : public Parent {                                                 \
    public:                                                                      \
        static constexpr const char* NomeClasse = #Name;                         \
        using Parent::Parent;                                                    \
        const char* ClassName() const noexcept override { return NomeClasse; }   \
    }

// A stream could not supply the bytes asked of it.
ZUN_EXCEPTION(EReadError, Exception);
// A file could not be opened.
ZUN_EXCEPTION(EFOpenError, Exception);
// An index outside a list.
ZUN_EXCEPTION(EListError, Exception);

// A reference to an exception class: its name, and a way to raise it.
struct ExceptionClass {
    const char* Name;
    void (*RaiseFn)(const std::string& message); // always throws

    const char* ClassName() const noexcept { return Name; }
    [[noreturn]] void Raise(const std::string& message) const
    {
        RaiseFn(message);
        std::abort();
    }
};

template <class E>
const ExceptionClass& ExceptionClassOf()
{
    static const ExceptionClass ref{E::NomeClasse, [](const std::string& m) { throw E(m); }};
    return ref;
}

// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Process-wide pseudo-random generator: Random(n) draws 0 .. n-1.
// Unseeded it always starts from the same state; Randomize seeds it from the clock.
std::uint32_t Random(std::uint32_t range);
void Randomize();
void RandSeed(std::uint32_t seed);
