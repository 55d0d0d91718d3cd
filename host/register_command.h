// `taviform register MODULE` and `taviform unregister MODULE`: a module registers itself, or
// removes its registration, through its own entry point.
#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace taviform {

enum class RegistrationKind { Register, Unregister };

struct RegistrationOptions {
    RegistrationKind kind = RegistrationKind::Register;
    std::string module;  // the module file, relative to the working folder or absolute
};

// Exit statuses of the two commands.
inline constexpr int registration_done = 0;
inline constexpr int registration_refused = 1;    // the entry point returned a failing HRESULT
inline constexpr int module_not_usable = 2;       // no such file, not a module, or no entry point

// Loads the module, calls DllRegisterServer or DllUnregisterServer and says what happened: on
// `out` when it succeeded, on `err` with the reason when not.
int run_registration(const RegistrationOptions& options, std::ostream& out, std::ostream& err);

// Adds the `register` or the `unregister` subcommand, by the options' kind.
CLI::App* add_registration_subcommand(CLI::App& app, RegistrationOptions& options);

}  // namespace taviform
