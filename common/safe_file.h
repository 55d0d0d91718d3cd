// Files read and replaced safely: regular files only, bounded in size, replaced through an
// exclusive temporary file so that a crash leaves the old file or the new one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace taviform {

// Reading or replacing a file failed; what() says why without quoting the file's content.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& what, bool is_missing) : std::runtime_error(what), m_is_missing(is_missing) {}
    // Nothing is at the path.
    bool is_missing() const { return m_is_missing; }

private:
    bool m_is_missing;
};

// Whether the last step of a path may be a symbolic link. Confined folders refuse links, so that
// nothing outside the folder is read through one.
enum class Links { Follow, Refuse };

// The content of a regular file of at most `max_size` bytes. A FIFO, a device, a folder, a larger
// file and, with Links::Refuse, a symbolic link are refused at once: none of them can hang the
// reader or make it grow without end.
std::string read_regular_file(const std::filesystem::path& path, Links links, size_t max_size);

// Whether the entry at `path` itself, not what a link at it points to, is a regular file.
bool is_regular_entry(const std::filesystem::path& path);

// Replaces `path` with `content`: written to a temporary file created exclusively beside it
// (never through a link planted at its name), flushed to disk and renamed over `path`. Temporary
// files that earlier, killed runs left beside `path` are removed first. `mode` is that of a new
// file, less the umask.
void replace_file(const std::filesystem::path& path, std::string_view content, mode_t mode);

}  // namespace taviform
