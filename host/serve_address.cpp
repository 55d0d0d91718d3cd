// The address of `taviform serve` and its private file.
#include "host/serve_address.h"

#include <cstdlib>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "common/safe_file.h"

namespace taviform {
namespace {

// Makes the folder (and its parents) when missing; the folder itself must then be the user's,
// a folder, and closed to everyone else, so that no one else can read or swap the file in it.
std::string private_folder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot make " + folder.string() + ": " + error.message();
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return folder.string() + " is not a folder";
    if (status.st_uid != ::geteuid())
        return folder.string() + " belongs to another user";
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return "cannot close " + folder.string() + " to other users";
    return {};
}

}  // namespace

std::string page_address(int port, const std::string& token)
{
    return "http://127.0.0.1:" + std::to_string(port) + "/?token=" + token;
}

std::optional<std::filesystem::path> address_file_path(int port)
{
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
        folder = std::filesystem::path(runtime) / "taviform";
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        folder = std::filesystem::path(home) / ".local" / "state" / "taviform";
    else
        return std::nullopt;
    return folder / ("serve-" + std::to_string(port) + ".url");
}

AddressFile::AddressFile(const std::filesystem::path& path, const std::string& address) : m_path(path)
{
    m_error = private_folder(path.parent_path());
    if (!m_error.empty())
        return;
    try {
        replace_file(path, address + "\n", 0600);
    } catch (const FileError& e) {
        m_error = e.what();
    }
}

AddressFile::~AddressFile()
{
    if (is_written()) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
}

}  // namespace taviform
