// The registry file: export text, case-blind keys, atomic replacement and concurrent writers.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/automation_error.h"
#include "platform/com/registry.h"

namespace taviform::com {
namespace {

// Gives each test a folder of its own. SetUp clears the path but does not create it, so the first
// update in a test also has to cope with a folder that is not there.
class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("tf-registry-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Reads the file directly and not through RegistryFile, so a test sees the bytes on disk even
    // when they do not parse. A file that cannot be opened gives an empty string.
    std::string file_text() const
    {
        std::ifstream in(folder / "registry.reg");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
};

TEST(RegistryTree, WritesTheExportFormatAndReadsItBack)
{
    RegistryTree tree;
    // An empty value name means the key's default value, which the export text writes as @.
    tree.set_value(R"(HKEY_CLASSES_ROOT\Taviform.TCalXT\CLSID)", "", RegistryValue::string("{ABC}"));
    tree.set_value(R"(HKEY_CLASSES_ROOT\CLSID\{ABC}\InprocServer32)", "",
                   RegistryValue::string(R"(/opt/a "quoted" \path)"));
    tree.set_value(R"(HKEY_CLASSES_ROOT\CLSID\{ABC}\InprocServer32)", "ThreadingModel",
                   RegistryValue::string("Apartment"));
    tree.set_value(R"(HKEY_CLASSES_ROOT\CLSID\{ABC}\MiscStatus)", "Flags", RegistryValue::dword(0x20181));
    const std::string text = tree.to_text();
    EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\n\n"));
    EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\CLSID\\{ABC}\\InprocServer32]\n"
                        "@=\"/opt/a \\\"quoted\\\" \\\\path\"\n"
                        "\"ThreadingModel\"=\"Apartment\"\n"),
              std::string::npos)
        << text;
    // A dword is written as eight hexadecimal digits with leading zeros, so 0x20181 becomes
    // 00020181.
    EXPECT_NE(text.find("\"Flags\"=dword:00020181\n"), std::string::npos) << text;
    const auto back = RegistryTree::parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, tree);
    EXPECT_EQ(back->text(R"(hkey_classes_root\clsid\{abc}\inprocserver32)"), R"(/opt/a "quoted" \path)")
        << "keys compare without regard to case";
    EXPECT_EQ(back->value(R"(HKEY_CLASSES_ROOT\CLSID\{ABC}\MiscStatus)", "FLAGS"), RegistryValue::dword(0x20181));
}

TEST(RegistryTree, RemovingAKeyRemovesExactlyItsSubtree)
{
    RegistryTree tree;
    tree.set_value(R"(R\A\One)", "", RegistryValue::string("1"));
    tree.set_value(R"(R\A\One\Deep)", "", RegistryValue::string("2"));
    tree.set_value(R"(R\A\OneMore)", "", RegistryValue::string("3"));
    tree.set_value(R"(R\A\Two)", "", RegistryValue::string("4"));
    // Direct children alone are listed: Deep, which lies below One, does not appear.
    EXPECT_EQ(tree.subkeys(R"(R\A)"), (std::vector<std::string>{"One", "OneMore", "Two"}));
    EXPECT_TRUE(tree.remove_key(R"(r\a\one)"));
    EXPECT_FALSE(tree.has_key(R"(R\A\One\Deep)"));
    EXPECT_TRUE(tree.has_key(R"(R\A\OneMore)")) << "a key that only shares a prefix stays";
    EXPECT_EQ(tree.subkeys(R"(R\A)"), (std::vector<std::string>{"OneMore", "Two"}));
    EXPECT_FALSE(tree.remove_key(R"(R\A\One)"));
    // Each of these paths has an empty part: before a leading backslash, after a trailing one,
    // between two in a row, or the whole path.
    for (const char* bad : {R"(\R)", R"(R\)", R"(R\\A)", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(tree.create_key(bad), AutomationError);
    }
}

TEST(RegistryTree, ParsingAppliesDeletionsAndRefusesOtherText)
{
    // Lines apply in order: "Gone" is set and then deleted by =-, and [-R\Drop] takes away the Sub
    // key made just before it. The text also shows that CRLF line ends and comment lines are
    // accepted.
    const auto tree = RegistryTree::parse("Windows Registry Editor Version 5.00\r\n\r\n"
                                          "; a comment\r\n[R\\Keep]\r\n@=\"x\"\r\n\"Gone\"=\"y\"\r\n\"Gone\"=-\r\n"
                                          "[R\\Drop\\Sub]\r\n[-R\\Drop]\r\n");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->text(R"(R\Keep)"), "x");
    EXPECT_FALSE(tree->value(R"(R\Keep)", "Gone").has_value());
    EXPECT_FALSE(tree->has_key(R"(R\Drop\Sub)"));
    EXPECT_TRUE(RegistryTree::parse("").has_value()) << "an empty file is an empty registry";
    // In turn: no header line, a value with no key to belong to, a name whose closing quote is not
    // followed by =, a dword with two digits, and three keys with an empty part. A refusal is an
    // empty optional, not an exception.
    for (const char* bad : {"not a registry", "Windows Registry Editor Version 5.00\n@=\"value before any key\"",
                            "Windows Registry Editor Version 5.00\n[K]\n\"open=\"x\"",
                            "Windows Registry Editor Version 5.00\n[K]\n\"n\"=dword:12",
                            "Windows Registry Editor Version 5.00\n[\\Lead]", "Windows Registry Editor Version 5.00\n[A\\\\B]",
                            "Windows Registry Editor Version 5.00\n[]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(RegistryTree::parse(bad).has_value());
    }
}

TEST(RegistryTree, WhatParsesWritesBackToTheSameTree)
{
    RegistryTree tree;
    tree.set_value(R"(HKEY_CLASSES_ROOT\A\B)", "", RegistryValue::string("x\\\"y"));
    tree.set_value(R"(HKEY_CLASSES_ROOT\A\B)", "n", RegistryValue::dword(7));
    tree.set_value(R"(HKEY_CLASSES_ROOT\C)", "m", RegistryValue::string(""));
    const std::string good = tree.to_text();
    // The fixed start value makes every run try the same 3000 texts, so a failure can be repeated.
    uint32_t state = 777;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of a generator of this kind repeat after short cycles, so the lowest eight
        // are dropped.
        return state >> 8;
    };
    // Mostly characters that mean something in the format, so that edits hit its syntax. The index
    // is taken modulo sizeof - 1 to leave out the terminating null.
    const char alphabet[] = "[]\"\\=@-;:\n dword0123456789abcdefK";
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        for (int edits = 1 + static_cast<int>(next() % 3); edits > 0; --edits)
            text[next() % text.size()] = alphabet[next() % (sizeof alphabet - 1)];
        const auto parsed = RegistryTree::parse(text);
        // A refused text is a fine outcome. The rule under test is for accepted ones: writing the
        // tree out and parsing it again must give an equal tree. Trees are compared and not texts,
        // since an edited text may spell the same content differently.
        if (!parsed)
            continue;
        SCOPED_TRACE(text);
        const auto again = RegistryTree::parse(parsed->to_text());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, *parsed);
    }
}

TEST_F(RegistryFileTest, UpdatesReplaceTheFileWholeAndNeverRewriteADamagedOne)
{
    const RegistryFile file(folder / "registry.reg");
    EXPECT_EQ(file.read(), RegistryTree()) << "no file yet is an empty registry";
    ASSERT_EQ(file.update([](RegistryTree& t) { t.set_value(R"(HKEY_CLASSES_ROOT\A)", "", RegistryValue::string("1")); }),
              S_OK);
    // The second update must start from what the first one wrote. Otherwise key A would be gone
    // when the file is read below.
    ASSERT_EQ(file.update([](RegistryTree& t) { t.set_value(R"(HKEY_CLASSES_ROOT\B)", "", RegistryValue::string("2")); }),
              S_OK);
    const auto tree = file.read();
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->text(R"(HKEY_CLASSES_ROOT\A)"), "1");
    EXPECT_EQ(tree->text(R"(HKEY_CLASSES_ROOT\B)"), "2");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "registry.reg" || name == "registry.reg.lock") << "left behind: " << name;
    }

    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read again.
    std::ofstream(folder / "registry.reg") << "garbage that is no export file";
    EXPECT_FALSE(file.read().has_value());
    // A missing file counts as an empty registry, but one that does not parse is an error: the
    // update reports it and writes nothing, as the text check after it confirms.
    EXPECT_EQ(file.update([](RegistryTree& t) { t.create_key("X"); }), REGDB_E_READREGDB);
    EXPECT_EQ(file_text(), "garbage that is no export file") << "the damaged file is left for the user";
}

// The snapshot is shared while the content stays, and follows every change, even one written in
// place within the same clock tick and of the same length.
TEST_F(RegistryFileTest, SnapshotsAreSharedUntilTheContentChanges)
{
    const RegistryFile file(folder / "registry.reg");
    auto set_a = [&](const char* value) {
        return file.update([&](RegistryTree& t) { t.set_value(R"(HKEY_CLASSES_ROOT\A)", "", RegistryValue::string(value)); });
    };
    ASSERT_EQ(set_a("1"), S_OK);
    const auto first = file.snapshot();
    ASSERT_NE(first, nullptr);
    // Compares the pointers, not the trees: with unchanged content the very same snapshot must
    // come back.
    EXPECT_EQ(file.snapshot(), first);
    ASSERT_EQ(set_a("2"), S_OK);
    const auto second = file.snapshot();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(R"(HKEY_CLASSES_ROOT\A)"), "2");
    EXPECT_EQ(first->text(R"(HKEY_CLASSES_ROOT\A)"), "1") << "a snapshot in use is never changed";

    std::string text = file_text();
    // find gives the position of the opening quote, so one further is the digit. Changing 2 to 3
    // keeps the length, and the file is then overwritten without being replaced by another, so
    // neither its size nor its identity gives the change away.
    text[text.find("\"2\"") + 1] = '3';
    std::ofstream(folder / "registry.reg", std::ios::binary | std::ios::trunc) << text;
    ASSERT_NE(file.snapshot(), nullptr);
    EXPECT_EQ(file.snapshot()->text(R"(HKEY_CLASSES_ROOT\A)"), "3");

    std::ofstream(folder / "registry.reg") << "garbage that is no export file";
    EXPECT_EQ(file.snapshot(), nullptr);
    // other.reg does not exist, so its snapshot is an empty tree and not null, and A has no value
    // in it.
    EXPECT_EQ(RegistryFile(folder / "other.reg").snapshot()->text(R"(HKEY_CLASSES_ROOT\A)"), std::nullopt)
        << "another file is another registry";
}

TEST_F(RegistryFileTest, TwoProcessesRegisteringAtOnceLoseNothing)
{
    const std::filesystem::path path = folder / "registry.reg";
    constexpr int per_writer = 25;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        // The child must leave through _exit. Returning from here would run the rest of the test
        // in a second process, and its TearDown would delete the folder the other writer is using.
        if (writers[w] == 0) {
            const RegistryFile file(path);
            bool is_ok = true;
            for (int i = 0; i < per_writer; ++i) {
                // The writers use separate keys, W0\K0 to W0\K24 and W1\K0 to W1\K24, so a missing
                // key can only mean that one update overwrote another.
                const std::string key = "HKEY_CLASSES_ROOT\\W" + std::to_string(w) + "\\K" + std::to_string(i);
                // The &= remembers a failure while the loop goes on, and the exit code then
                // carries it to the parent, where the child's own checks would not be seen.
                is_ok &= file.update([&](RegistryTree& t) { t.set_value(key, "", RegistryValue::dword(static_cast<uint32_t>(i))); }) == S_OK;
            }
            ::_exit(is_ok ? 0 : 1);
        }
    }
    // Both writers must have ended before the file is read. WIFEXITED also catches a child that
    // was killed by a signal and so has no exit code.
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto tree = RegistryFile(path).read();
    ASSERT_TRUE(tree.has_value());
    for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(tree->subkeys("HKEY_CLASSES_ROOT\\W" + std::to_string(w)).size(), static_cast<size_t>(per_writer))
            << "writer " << w;
    }
}

TEST(RegistryFile, DefaultPathFollowsTheEnvironment)
{
    // A null pointer means that the variable is not set, and "" that it is set but empty. The last
    // case expects empty variables to be passed over like unset ones.
    struct Case {
        const char* registry;
        const char* config;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/explicit.reg", "/cfg", "/home/u", "/tmp/explicit.reg"},
        {nullptr, "/cfg", "/home/u", "/cfg/taviform/registry.reg"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/taviform/registry.reg"},
        {"", "", "/home/u", "/home/u/.config/taviform/registry.reg"},
    };
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. The optional keeps unset apart from empty, so that each variable can be put back as
    // it was.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto saved_registry = saved("TAVIFORM_REGISTRY");
    const auto saved_config = saved("XDG_CONFIG_HOME");
    const auto saved_home = saved("HOME");
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        set("TAVIFORM_REGISTRY", c.registry);
        set("XDG_CONFIG_HOME", c.config);
        set("HOME", c.home);
        // EXPECT and not ASSERT: a failed case must not leave the test early, or the saved
        // environment would not be restored below.
        EXPECT_EQ(RegistryFile::default_path(), std::filesystem::path(c.expected));
    }
    set("TAVIFORM_REGISTRY", saved_registry ? saved_registry->c_str() : nullptr);
    set("XDG_CONFIG_HOME", saved_config ? saved_config->c_str() : nullptr);
    set("HOME", saved_home ? saved_home->c_str() : nullptr);
}

}  // namespace
}  // namespace taviform::com
