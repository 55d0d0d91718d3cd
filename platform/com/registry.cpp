// The class registry in memory, its export-file text, and the locked, atomic registry file.
#include "platform/com/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "common/automation_error.h"
#include "common/safe_file.h"

namespace taviform::com {

namespace {

// Keeps a tree of registry keys in an ordered map and converts it to and from export-file text.
// Lookups go through folded names, while the original spelling is stored beside them for output.
// Parsing is strict: one line it does not understand rejects the whole text, so a damaged file is
// not silently rewritten with entries missing. Readers take no lock and rely on the file being
// replaced whole; writers hold a lock file across reading, changing and replacing.
constexpr std::string_view header_line = "Windows Registry Editor Version 5.00";
// Far beyond what registrations write; a larger file is no registry of ours.
constexpr size_t max_registry_size = 16 * 1024 * 1024;

// Makes lookup ignore ASCII case; other bytes stay as they are. The separator becomes \x01 so that
// a key's descendants sort directly after it: with a real backslash, "a-b" would fall between "a"
// and "a\b" and split the range that remove_key erases. The length does not change, which subkeys
// relies on.
std::string fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '\\')
            c = '\x01';
    }
    return folded;
}

// The inverse of read_quoted: a"b\c is written as "a\"b\\c".
std::string quote_text(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Reads a quoted string from the start of `text`; the rest is left in `text`.
std::optional<std::string> read_quoted(std::string_view& text)
{
    // On failure text is left untouched, since the prefix is removed only once the closing quote
    // is found.
    if (text.empty() || text.front() != '"')
        return std::nullopt;
    std::string out;
    for (size_t i = 1; i < text.size(); ++i) {
        // A backslash takes the next character literally, so an escaped quote does not end the
        // string. A backslash at the very end has nothing to escape and the string counts as
        // unterminated.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i];
        } else if (text[i] == '"') {
            text.remove_prefix(i + 1);
            return out;
        } else {
            out += text[i];
        }
    }
    return std::nullopt;
}

std::optional<RegistryValue> read_data(std::string_view data)
{
    if (data.starts_with('"')) {
        auto text = read_quoted(data);
        // read_quoted has moved data past the closing quote, so anything left over is trailing
        // text and makes the value invalid.
        if (!text || !data.empty())
            return std::nullopt;
        return RegistryValue::string(std::move(*text));
    }
    // Six characters of prefix and exactly eight digits make 14. "dword:0000001f" gives 1 * 16 +
    // 15 = 31, and eight hex digits cannot overflow 32 bits.
    if (data.starts_with("dword:") && data.size() == 14) {
        uint32_t number = 0;
        for (const char c : data.substr(6)) {
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            number = number * 16 + static_cast<uint32_t>(digit);
        }
        return RegistryValue::dword(number);
    }
    return std::nullopt;
}

// A key path names at least one key and has no empty component ("A\\B", not "\\A", "A\\" or "A\\\\B").
bool is_key_path(std::string_view path)
{
    return !path.empty() && path.front() != '\\' && path.back() != '\\' &&
           path.find("\\\\") == std::string_view::npos;
}

// Also drops the carriage return that getline leaves on files with CRLF line ends.
std::string_view strip(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

// One value line ("@=..." or "\"name\"=..."), applied to the key.
bool apply_value_line(RegistryTree& tree, const std::string& key, std::string_view line)
{
    // Stays empty for '@', so the default value is stored under the empty name.
    std::string name;
    if (line.starts_with('@')) {
        line.remove_prefix(1);
    } else {
        auto quoted_name = read_quoted(line);
        if (!quoted_name)
            return false;
        name = std::move(*quoted_name);
    }
    if (!line.starts_with('='))
        return false;
    line.remove_prefix(1);
    // A bare minus deletes the value. A string consisting of a minus arrives in quotes and is
    // stored by the code below.
    if (line == "-") {
        tree.remove_value(key, name);
        return true;
    }
    auto value = read_data(line);
    if (!value)
        return false;
    tree.set_value(key, name, std::move(*value));
    return true;
}

}  // namespace

void RegistryTree::create_key(std::string_view key)
{
    // A key the file could not name again would leave a registry that no longer reads back.
    if (!is_key_path(key))
        throw AutomationError(error::InvalidProcedureCall);
    // Every parent exists when a key exists, as in the registry.
    for (size_t at = key.find('\\'); at != std::string_view::npos; at = key.find('\\', at + 1))
        m_keys.try_emplace(fold(key.substr(0, at)), Key{std::string(key.substr(0, at)), {}});
    // try_emplace leaves an existing key alone, so its values and first spelling survive. Creating
    // "A\B\C" adds "A" and "A\B" in the loop and the full path here.
    m_keys.try_emplace(fold(key), Key{std::string(key), {}});
}

void RegistryTree::set_value(std::string_view key, std::string_view name, RegistryValue value)
{
    create_key(key);
    // The key surely exists after create_key, so at() does not throw. Unlike a key, a value takes
    // the spelling of the latest write.
    m_keys.at(fold(key)).values[fold(name)] = {std::string(name), std::move(value)};
}

// A missing key and a missing value both give nullopt; has_key tells them apart.
std::optional<RegistryValue> RegistryTree::value(std::string_view key, std::string_view name) const
{
    const auto found = m_keys.find(fold(key));
    if (found == m_keys.end())
        return std::nullopt;
    const auto entry = found->second.values.find(fold(name));
    if (entry == found->second.values.end())
        return std::nullopt;
    return entry->second.second;
}

std::optional<std::string> RegistryTree::text(std::string_view key, std::string_view name) const
{
    auto found = value(key, name);
    // A number is not converted to text; it is reported as absent.
    if (!found || found->kind != RegistryValue::Kind::String)
        return std::nullopt;
    return std::move(found->text);
}

bool RegistryTree::has_key(std::string_view key) const
{
    return m_keys.contains(fold(key));
}

// The key remains even when its last value goes; a missing key or value is ignored.
void RegistryTree::remove_value(std::string_view key, std::string_view name)
{
    if (const auto found = m_keys.find(fold(key)); found != m_keys.end())
        found->second.values.erase(fold(name));
}

bool RegistryTree::remove_key(std::string_view key)
{
    const std::string folded = fold(key);
    const auto first = m_keys.find(folded);
    if (first == m_keys.end())
        return false;
    auto last = std::next(first);
    // The separator in the prefix keeps siblings out: removing "a" takes "a\b" but stops before
    // "ab".
    const std::string prefix = folded + '\x01';
    while (last != m_keys.end() && last->first.starts_with(prefix))
        ++last;
    m_keys.erase(first, last);
    return true;
}

std::vector<std::string> RegistryTree::subkeys(std::string_view key) const
{
    const std::string prefix = fold(key) + '\x01';
    std::vector<std::string> names;
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && it->first.starts_with(prefix); ++it) {
        // A further separator means a deeper descendant, which is skipped. For "Soft" the prefix
        // has 5 characters, so "Soft\Ab" yields "Ab" in its stored spelling.
        if (it->first.find('\x01', prefix.size()) == std::string::npos)
            names.push_back(it->second.path.substr(prefix.size()));
    }
    return names;
}

// Map order puts a parent before its subkeys and gives the same order of keys for the same tree.
// Keys without values are written too, so they survive a round trip.
std::string RegistryTree::to_text() const
{
    std::string out(header_line);
    out += "\n\n";
    for (const auto& [folded, key] : m_keys) {
        out += '[' + key.path + "]\n";
        for (const auto& [folded_name, entry] : key.values) {
            out += entry.first.empty() ? std::string("@") : quote_text(entry.first);
            out += '=';
            if (entry.second.kind == RegistryValue::Kind::String) {
                out += quote_text(entry.second.text);
            } else {
                // "dword:", eight digits and the terminator need 15 characters.
                char number[16];
                std::snprintf(number, sizeof number, "dword:%08x", entry.second.number);
                out += number;
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

std::optional<RegistryTree> RegistryTree::parse(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    RegistryTree tree;
    std::optional<std::string> key;
    bool has_header = false;
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        const std::string_view line = strip(raw);
        if (line.empty() || line.starts_with(';'))
            continue;
        // The header must be the first line that is neither blank nor a comment; both spellings
        // lead to the same parsing.
        if (!has_header) {
            if (line != header_line && line != "REGEDIT4")
                return std::nullopt;
            has_header = true;
        } else if (line.starts_with("[-") && line.ends_with(']') && is_key_path(line.substr(2, line.size() - 3))) {
            tree.remove_key(line.substr(2, line.size() - 3));
            // No key is current after a deletion, so a value line that follows directly is
            // rejected.
            key.reset();
        } else if (line.starts_with('[') && line.ends_with(']') && is_key_path(line.substr(1, line.size() - 2))) {
            key = std::string(line.substr(1, line.size() - 2));
            tree.create_key(*key);
        } else if (!key || !apply_value_line(tree, *key, line)) {
            return std::nullopt;
        }
    }
    // Empty text is a registry not yet written and gives an empty tree. Text with only blanks or
    // comments has no header and is refused.
    if (!has_header)
        return text.empty() ? std::optional<RegistryTree>(tree) : std::nullopt;
    return tree;
}

std::filesystem::path RegistryFile::default_path()
{
    // A variable that is set but empty counts as unset. Without HOME the path is relative to the
    // current directory.
    if (const char* explicit_path = std::getenv("TAVIFORM_REGISTRY"); explicit_path && *explicit_path)
        return explicit_path;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "taviform" / "registry.reg";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "taviform" / "registry.reg";
}

namespace {

// The registry file's text; empty when there is none yet, nullopt when it cannot be read (also
// when it is no regular file or beyond the size limit).
std::optional<std::string> read_whole_file(const std::filesystem::path& path)
{
    try {
        return read_regular_file(path, Links::Follow, max_registry_size);
    } catch (const FileError& e) {
        // A missing file must differ from an unreadable one: the first lets update start from
        // nothing, while the second must stop it from replacing contents it could not read.
        if (e.is_missing())
            return std::string();
        return std::nullopt;
    }
}

// Holds the exclusive lock of the registry, on a lock file beside it (the registry file itself is
// replaced by rename, so it cannot carry the lock).
class WriterLock {
public:
    // Waits until other holders are done. Failure does not throw, so the caller must check
    // is_held.
    explicit WriterLock(const std::filesystem::path& registry)
    {
        const std::string lock_path = registry.string() + ".lock";
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and with it
        // the lock. The lock file is left in place afterwards, because deleting it could let two
        // writers lock different files of the same name.
        m_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    ~WriterLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }
    bool is_held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Writes the text beside the target and renames it over the target, so that a reader sees the old
// file or the new one, never a part.
bool replace_registry(const std::filesystem::path& target, const std::string& text)
{
    try {
        replace_file(target, text, 0600);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace

std::optional<RegistryTree> RegistryFile::read() const
{
    const auto content = read_whole_file(m_path);
    if (!content)
        return std::nullopt;
    return RegistryTree::parse(*content);
}

// Reads the file on each call but parses it only when path or content differs from last time. The
// returned tree is immutable and stays valid for its holder after a newer one takes its place.
std::shared_ptr<const RegistryTree> RegistryFile::snapshot() const
{
    auto content = read_whole_file(m_path);
    if (!content)
        return nullptr;
    struct Snapshot {
        std::filesystem::path path;
        std::string content;
        std::shared_ptr<const RegistryTree> tree;
    };
    // One cached entry serves all RegistryFile objects of the process, so alternating between two
    // paths parses at each switch.
    static std::mutex mutex;
    static Snapshot last;
    std::lock_guard lock(mutex);
    if (last.tree && last.path == m_path && last.content == *content)
        return last.tree;
    auto tree = RegistryTree::parse(*content);
    // Text that does not parse leaves the cached entry as it was.
    if (!tree)
        return nullptr;
    last = {m_path, std::move(*content), std::make_shared<const RegistryTree>(std::move(*tree))};
    return last.tree;
}

// The change must not call update for the same registry: the inner call would open the lock file
// again and wait for the outer one for ever.
HRESULT RegistryFile::update(const std::function<void(RegistryTree&)>& change) const
{
    // A failure to create the directory is not examined here; it shows when the lock file cannot
    // be opened.
    std::error_code error;
    if (m_path.has_parent_path())
        std::filesystem::create_directories(m_path.parent_path(), error);
    WriterLock lock(m_path);
    if (!lock.is_held())
        return REGDB_E_WRITEREGDB;
    // Read only once the lock is held. Otherwise two writers could start from the same text, and
    // the later one would undo the earlier one's change.
    auto tree = read();
    if (!tree)
        return REGDB_E_READREGDB;
    // If this throws, the file is unchanged and the lock is released on the way out.
    change(*tree);
    return replace_registry(m_path, tree->to_text()) ? S_OK : REGDB_E_WRITEREGDB;
}

}  // namespace taviform::com
