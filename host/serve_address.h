// The address `taviform serve` prints at start, with the run's secret, and the file beside it
// that only the user who started the server may read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace taviform {

// http://127.0.0.1:PORT/?token=SECRET: the page's address, which lets a browser in once.
std::string page_address(int port, const std::string& token);

// The file that holds the address of the server on `port`: in the user's runtime folder
// ($XDG_RUNTIME_DIR/taviform), else in $HOME/.local/state/taviform; nullopt when neither is set.
std::optional<std::filesystem::path> address_file_path(int port);

// Writes the address into its file, readable and writable by the user alone, in a folder of the
// user's alone, and removes the file when the server ends. A folder of another owner, or one that
// others may enter, is not used.
class AddressFile {
public:
    AddressFile(const std::filesystem::path& path, const std::string& address);
    ~AddressFile();
    AddressFile(const AddressFile&) = delete;
    AddressFile& operator=(const AddressFile&) = delete;

    // Whether the file was written; why not otherwise.
    bool is_written() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    std::filesystem::path m_path;
    std::string m_error;
};

}  // namespace taviform
