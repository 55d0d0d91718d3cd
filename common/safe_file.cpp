// Reading regular files without following what a hostile folder holds, and replacing files
// through exclusive temporaries.
#include "common/safe_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviform {
namespace {

constexpr std::string_view temporary_marker = ".tmp.";

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& why, bool is_missing = false)
{
    throw FileError(path.string() + ": " + why, is_missing);
}

std::string system_reason(int number) { return std::strerror(number); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now, for a caller that must know whether the close succeeded.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

void write_all(int fd, std::string_view data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::system_error(n < 0 ? errno : EIO, std::generic_category(), "write");
        done += static_cast<size_t>(n);
    }
}

// The process number in the name of a temporary file of `target` ("form.tmp.1234.0"), or 0.
pid_t temporary_owner(const std::string& name, const std::string& target)
{
    const std::string prefix = target + std::string(temporary_marker);
    if (!name.starts_with(prefix))
        return 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    const auto [end, problem] = std::from_chars(first, last, pid);
    if (problem != std::errc() || pid <= 0)
        return 0;
    return end == last || *end == '.' ? pid : 0;
}

// A temporary file of a run that ended before it renamed it. unlink removes the entry itself,
// also when it is a link, so nothing outside the folder is touched.
void remove_leftover_temporaries(const std::filesystem::path& path)
{
    std::error_code error;
    const std::string target = path.filename().string();
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const pid_t owner = temporary_owner(entry.path().filename().string(), target);
        if (owner != 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlink(entry.path().c_str());
    }
}

// A new file beside `path` that nobody else has: O_EXCL fails on any entry at the name, a planted
// link included.
std::pair<std::filesystem::path, int> create_temporary(const std::filesystem::path& path, mode_t mode)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path temporary = path;
        temporary += std::string(temporary_marker) + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return {temporary, fd};
        if (errno != EEXIST)
            fail(path, "cannot write (" + system_reason(errno) + ")");
    }
    fail(path, "cannot write (no free name for a temporary file)");
}

}  // namespace

std::string read_regular_file(const std::filesystem::path& path, Links links, size_t max_size)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    FileDescriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        const int number = errno;
        if (number == ELOOP)
            fail(path, "cannot read the file (a symbolic link)");
        fail(path, "cannot read the file (" + system_reason(number) + ")", number == ENOENT);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        fail(path, "cannot read the file (" + system_reason(errno) + ")");
    if (!S_ISREG(status.st_mode))
        fail(path, "cannot read the file (not a regular file)");
    if (static_cast<uint64_t>(status.st_size) > max_size)
        fail(path, "cannot read the file (larger than " + std::to_string(max_size) + " bytes)");
    // The size is read again as the file is read: it may grow meanwhile.
    std::string content;
    content.resize(static_cast<size_t>(status.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == content.size()) {
            if (content.size() > max_size)
                fail(path, "cannot read the file (larger than " + std::to_string(max_size) + " bytes)");
            content.resize(std::min(content.size() * 2, max_size + 1));
        }
        const ssize_t n = ::read(fd.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(path, "cannot read the file (" + system_reason(errno) + ")");
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    content.resize(done);
    return content;
}

bool is_regular_entry(const std::filesystem::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void replace_file(const std::filesystem::path& path, std::string_view content, mode_t mode)
{
    remove_leftover_temporaries(path);
    auto [temporary, raw_fd] = create_temporary(path, mode);
    FileDescriptor fd(raw_fd);
    try {
        write_all(fd.get(), content);
        if (::fsync(fd.get()) != 0)
            throw std::system_error(errno, std::generic_category(), "fsync");
        if (!fd.close())
            throw std::system_error(errno, std::generic_category(), "close");
    } catch (const std::system_error& e) {
        ::unlink(temporary.c_str());
        fail(path, std::string("cannot write (") + e.what() + ")");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        fail(path, "cannot replace the file (" + system_reason(number) + ")");
    }
}

}  // namespace taviform
