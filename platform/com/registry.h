// The class registry: keys and values kept in a text file in the registry export format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/types.h"

namespace taviform::com {

// The root under which classes, ProgIDs, interfaces and type libraries are registered.
inline constexpr std::string_view classes_root = "HKEY_CLASSES_ROOT";

struct RegistryValue {
    enum class Kind : uint8_t { String, Dword };
    Kind kind = Kind::String;
    std::string text;  // UTF-8, for String
    uint32_t number = 0;

    static RegistryValue string(std::string text) { return {Kind::String, std::move(text), 0}; }
    static RegistryValue dword(uint32_t number) { return {Kind::Dword, {}, number}; }
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// Keys are backslash-separated paths ("HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32"), compared
// and value names looked up without regard to ASCII case, as the registry does. The value named ""
// is the key's default value, written "@" in the file. Creating a key with an empty path part
// ("\\A", "A\\", "A\\\\B") fails with error 5.
class RegistryTree {
public:
    void create_key(std::string_view key);
    void set_value(std::string_view key, std::string_view name, RegistryValue value);
    std::optional<RegistryValue> value(std::string_view key, std::string_view name = {}) const;
    // The value as text, when it is a string value.
    std::optional<std::string> text(std::string_view key, std::string_view name = {}) const;
    bool has_key(std::string_view key) const;
    void remove_value(std::string_view key, std::string_view name);
    // Removes the key with all its subkeys; false when there was no such key.
    bool remove_key(std::string_view key);
    // The names (last path components) of the direct subkeys.
    std::vector<std::string> subkeys(std::string_view key) const;
    bool empty() const { return m_keys.empty(); }

    // The export-file text: the header line, then each key in brackets followed by its values.
    std::string to_text() const;
    // Reads what to_text writes (also "[-key]" and "name"=- deletions, and ';' comments);
    // nullopt for text that is not a registry export, so that a damaged file is never rewritten.
    static std::optional<RegistryTree> parse(std::string_view text);

    friend bool operator==(const RegistryTree&, const RegistryTree&) = default;

private:
    struct Key {
        std::string path;  // as first written
        std::map<std::string, std::pair<std::string, RegistryValue>> values;  // folded name -> (name, value)
        friend bool operator==(const Key&, const Key&) = default;
    };
    // Folded paths sort with '\' lowest, so a key's subkeys follow it directly.
    std::map<std::string, Key> m_keys;
};

// The registry file shared by every process of the user: reads see a whole file, and updates run
// under an exclusive lock from reading to the atomic replacement, so concurrent writers lose nothing.
class RegistryFile {
public:
    // TAVIFORM_REGISTRY, or $XDG_CONFIG_HOME/taviform/registry.reg, or ~/.config/taviform/registry.reg.
    static std::filesystem::path default_path();

    RegistryFile() : RegistryFile(default_path()) {}
    explicit RegistryFile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }
    // The registry as stored: empty when there is no file yet, nullopt when it cannot be read or
    // is damaged.
    std::optional<RegistryTree> read() const;
    // The same for lookups: the file is read each time, but parsed again only when its content
    // differs from the last snapshot's, so that creating many objects does not parse it for each.
    std::shared_ptr<const RegistryTree> snapshot() const;
    // Reads, changes and writes back the registry under the lock: S_OK, or REGDB_E_READREGDB when
    // the file is damaged or unreadable, REGDB_E_WRITEREGDB when it cannot be written.
    HRESULT update(const std::function<void(RegistryTree&)>& change) const;

private:
    std::filesystem::path m_path;
};

}  // namespace taviform::com
