// The registration commands: the module file checked, loaded, and its entry point called.
#include "host/register_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>

#include "host/hresult_text.h"
#include "platform/com/shared_library.h"

namespace taviform {

using com::HRESULT;

namespace {

using EntryPoint = HRESULT (*)();

// Serves both as the subcommand's name and in the prefix of error messages, so the two agree.
const char* command_name(RegistrationKind kind)
{
    return kind == RegistrationKind::Register ? "register" : "unregister";
}

// The names are looked up in the module as they stand, so they must match its exports exactly.
const char* entry_point_name(RegistrationKind kind)
{
    return kind == RegistrationKind::Register ? "DllRegisterServer" : "DllUnregisterServer";
}

// The absolute path, so that the loader takes the file itself rather than searching for the name.
std::string absolute_path(const std::string& module)
{
    std::error_code error;
    // The file need not exist for this. If the path cannot be made absolute, the text goes on as
    // given and the caller's checks decide. Normalising works on the text alone: /work/lib/../a.so
    // becomes /work/a.so.
    const std::filesystem::path path = std::filesystem::absolute(module, error);
    return error ? module : path.lexically_normal().string();
}

}  // namespace

// Each check returns at its first failure with its own message. registration_refused is returned
// only once the entry point has run; every earlier failure gives module_not_usable.
int run_registration(const RegistrationOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string prefix = std::string("taviform ") + command_name(options.kind) + ": ";
    const char* entry = entry_point_name(options.kind);
    const std::string path = absolute_path(options.module);
    std::error_code error;
    // With an error_code these tests do not throw; a path that cannot be examined counts as not
    // found.
    if (!std::filesystem::exists(path, error)) {
        err << prefix << "cannot find the module \"" << path << "\"\n";
        return module_not_usable;
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        err << prefix << "\"" << path << "\" is not a file\n";
        return module_not_usable;
    }
    // Loaded for the one call, and let go afterwards.
    const com::SharedLibrary module(path);
    if (!module.is_loaded()) {
        err << prefix << "\"" << path << "\" is not a module that can be loaded: " << module.error() << "\n";
        return module_not_usable;
    }
    // The pointer is good only while the module stays loaded, so `module` must live until the call
    // has returned.
    const auto call = module.entry_point<EntryPoint>(entry);
    if (call == nullptr) {
        err << prefix << "\"" << path << "\" was loaded, but it has no entry point " << entry << "\n";
        return module_not_usable;
    }
    // FAILED is true for negative results only, so a positive one such as S_FALSE (1) counts as
    // success.
    if (const HRESULT result = call(); com::FAILED(result)) {
        err << prefix << entry << " in \"" << path << "\" failed: " << describe_hresult(result) << "\n";
        return registration_refused;
    }
    out << entry << " in \"" << path << "\" succeeded.\n";
    return registration_done;
}

// The kind must be set before this call, as it picks the name and help text here. The module's
// path is written into `options` during parsing, so that object must outlive the parse.
CLI::App* add_registration_subcommand(CLI::App& app, RegistrationOptions& options)
{
    const bool is_register = options.kind == RegistrationKind::Register;
    CLI::App* command = app.add_subcommand(
        command_name(options.kind), is_register ? "Register a module: its type library and classes, by its DllRegisterServer"
                                                : "Remove a module's registration, by its DllUnregisterServer");
    command->add_option("MODULE", options.module, "The module file")->required();
    return command;
}

}  // namespace taviform
