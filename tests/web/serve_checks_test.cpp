// The checks of the web server: form file names, the Host and Origin of a request, and the
// commands whose files must stay in the form folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "host/serve_address.h"
#include "host/serve_http.h"

namespace taviform {
namespace {

TEST(ServeChecks, FormFileNames)
{
    struct Case {
        std::string name;
        bool is_allowed;
    };
    const Case cases[] = {
        {"orders.form", true},       {"Orders 2 - copy.form", true}, {"a", true},
        {"", false},                 {".hidden.form", false},        {"../orders.form", false},
        {"sub/orders.form", false},  {"/etc/passwd", false},         {"orders..form", false},
        {"a\\b.form", false},        {"orders.form\n", false},       {std::string(101, 'a'), false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(is_form_file_name(item.name), item.is_allowed);
    }
}

TEST(ServeChecks, HostAndOrigin)
{
    EXPECT_TRUE(is_own_host("127.0.0.1:8080", 8080));
    EXPECT_TRUE(is_own_host("localhost:8080", 8080));
    EXPECT_FALSE(is_own_host("127.0.0.1:8081", 8080));
    EXPECT_FALSE(is_own_host("127.0.0.1", 8080));
    EXPECT_FALSE(is_own_host("evil.example:8080", 8080));
    EXPECT_FALSE(is_own_host("127.0.0.1:8080.evil.example", 8080));
    EXPECT_TRUE(is_own_origin("http://127.0.0.1:8080", 8080));
    EXPECT_FALSE(is_own_origin("https://127.0.0.1:8080", 8080));
    EXPECT_FALSE(is_own_origin("http://evil.example", 8080));
    EXPECT_FALSE(is_own_origin("null", 8080));
}

TEST(ServeChecks, FilesOfOpenAndSaveStayInTheFolder)
{
    WebSettings settings;
    settings.form_folder = "/srv/forms";
    const nlohmann::json save = checked_command({{"cmd", "save"}, {"path", "orders.form"}}, settings);
    EXPECT_EQ(save.at("path"), "/srv/forms/orders.form");
    for (const char* path : {"../x.form", "/etc/passwd", "sub/x.form", ""}) {
        SCOPED_TRACE(path);
        const nlohmann::json open = checked_command({{"cmd", "open"}, {"path", path}}, settings);
        EXPECT_EQ(open.at("error").at("number"), 75);
    }
    // Saving makes or replaces form files only, never the folder's other files.
    for (const char* path : {"notes.txt", "orders", "orders.form.bak"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(checked_command({{"cmd", "save"}, {"path", path}}, settings).at("error").at("number"), 75);
    }
    EXPECT_EQ(checked_command({{"cmd", "open"}}, settings).at("error").at("number"), 75);
    EXPECT_EQ(checked_command({{"cmd", "open"}, {"path", 7}}, settings).at("error").at("number"), 75);
    // The host answers the others itself, also a command whose "cmd" is no text.
    for (const nlohmann::json& other : {nlohmann::json{{"cmd", "type"}, {"text", "../x"}}, nlohmann::json{{"cmd", 7}}}) {
        SCOPED_TRACE(other.dump());
        EXPECT_EQ(checked_command(other, settings), other);
    }
}

// Only regular form files are listed: a link (to a file outside or to a device) and a FIFO are not.
TEST(ServeChecks, TheFolderListsOnlyRegularFormFiles)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("taviform-serve-list-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub.form");
    std::ofstream(folder / "orders.form") << "{}";
    std::ofstream(folder / "notes.txt") << "";
    fs::create_symlink("/etc/hostname", folder / "outside.form");
    fs::create_symlink("/dev/zero", folder / "zero.form");
    ASSERT_EQ(::mkfifo((folder / "fifo.form").c_str(), 0600), 0);
    EXPECT_EQ(form_files(folder), std::vector<std::string>{"orders.form"});
    fs::remove_all(folder);
}

TEST(ServeChecks, TokensAreRandomAndLongEnough)
{
    const std::string first = make_token();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, make_token());
}

// A cookie is found by its whole name, never by a name that merely ends or begins with it.
TEST(ServeChecks, CookiesAreFoundByTheirWholeName)
{
    struct Case {
        const char* header;
        std::optional<std::string> value;
    } const cases[] = {
        {"taviform-8080=abc", "abc"},
        {"a=1; taviform-8080=abc; b=2", "abc"},
        {"a=1;taviform-8080=abc", "abc"},
        {"xtaviform-8080=abc", std::nullopt},
        {"taviform-80801=abc", std::nullopt},
        {"taviform-8080", std::nullopt},
        {"taviform-8080=", ""},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cookie_value(c.header, "taviform-8080"), c.value) << c.header;
}

// The address file is the user's alone and goes when the server ends.
TEST(ServeChecks, TheAddressFileIsPrivateAndRemovedAtTheEnd)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("taviform-address-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const fs::path file = folder / "taviform" / "serve-8080.url";
    {
        const AddressFile address(file, page_address(8080, "0123"));
        ASSERT_TRUE(address.is_written()) << address.error();
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "http://127.0.0.1:8080/?token=0123");
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(file.parent_path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(fs::exists(file));
    // A folder that others may enter is closed first; one that is no folder is not used.
    fs::permissions(file.parent_path(), fs::perms::all);
    EXPECT_TRUE(AddressFile(file, "x").is_written());
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove_all(file.parent_path());
    std::ofstream(file.parent_path()) << "not a folder";
    EXPECT_FALSE(AddressFile(file, "x").is_written());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace taviform
