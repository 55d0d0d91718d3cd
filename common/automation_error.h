// AutomationError: the numbered error that travels from a member to its caller.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "common/text.h"

namespace taviform {

// Numbers the library raises or meets.
namespace error {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t OutOfStackSpace = 28;
inline constexpr int32_t InvalidPatternString = 93;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t InvalidPropertyArrayIndex = 381;
inline constexpr int32_t NotInDesignMode = 382;  // "set not supported at design time"
inline constexpr int32_t SetNotSupportedReadOnly = 383;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t MemberNotSupported = 438;
inline constexpr int32_t ArgumentNotOptional = 449;
inline constexpr int32_t WrongArgumentCount = 450;  // also "invalid property assignment"
}  // namespace error

// The standard description of an error number, for hosts that show an error; empty if unknown.
Text standard_description(int32_t number);

class AutomationError : public std::exception {
public:
    // The library raises its errors with the number only; the description stays empty.
    explicit AutomationError(int32_t number, Text description = {}, Text source = {})
        : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
          m_what("Automation error " + std::to_string(number))
    {
    }

    int32_t number() const { return m_number; }
    const Text& description() const { return m_description; }
    const Text& source() const { return m_source; }
    // The description, or the standard one when the raiser gave none.
    Text shown_description() const
    {
        return m_description.empty() ? standard_description(m_number) : m_description;
    }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int32_t m_number;
    Text m_description;
    Text m_source;
    std::string m_what;
};

[[noreturn]] inline void raise_error(int32_t number) { throw AutomationError(number); }

// Runs one step of a handler that must go on when a step fails: an Automation error ends the step,
// and the handler's next step runs. Anything else is a programming fault and propagates.
template<typename Step>
void run_step(Step&& step)
{
    try {
        std::forward<Step>(step)();
    } catch (const AutomationError&) {
    }
}

}  // namespace taviform
