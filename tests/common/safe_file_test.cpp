// Tests of safe file access: what a hostile folder may hold (links, a FIFO, a device, a huge file)
// is refused at once, and replacing a file never writes through a link planted at its temporary
// name and clears the temporaries of killed runs.
#include "common/safe_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace taviform {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("taviform-safe-file-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "folder");
        folder = root / "folder";
        outside = root / "secret.txt";
        write(outside, "secret content");
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root;
    fs::path folder;
    fs::path outside;
};

TEST_F(SafeFileTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    write(folder / "plain", "plain content");
    fs::create_symlink(outside, folder / "link");
    fs::create_symlink("/dev/zero", folder / "zero");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    write(folder / "big", std::string(101, 'x'));

    EXPECT_EQ(read_regular_file(folder / "plain", Links::Refuse, 100), "plain content");
    EXPECT_EQ(read_regular_file(folder / "link", Links::Follow, 100), "secret content");
    struct Case {
        const char* name;
        Links links;
        const char* why;
    } const cases[] = {
        {"link", Links::Refuse, "a symbolic link"},
        {"zero", Links::Refuse, "a symbolic link"},
        {"zero", Links::Follow, "not a regular file"},  // would grow without end
        {"fifo", Links::Follow, "not a regular file"},  // would wait for a writer
        {"big", Links::Follow, "larger than 100 bytes"},
        {".", Links::Follow, "not a regular file"},
        {"missing", Links::Follow, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read_regular_file(folder / c.name, c.links, 100);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
            EXPECT_EQ(message.find("secret"), std::string::npos) << message;
            EXPECT_EQ(e.is_missing(), std::string(c.name) == "missing");
        }
    }
    EXPECT_TRUE(is_regular_entry(folder / "plain"));
    for (const char* name : {"link", "zero", "fifo", ".", "missing"})
        EXPECT_FALSE(is_regular_entry(folder / name)) << name;
}

TEST_F(SafeFileTest, ReplacingNeverWritesThroughAPlantedLinkAndClearsLeftovers)
{
    const fs::path target = folder / "form1.form";
    write(target, "old");
    // Links at the first names this run picks for its temporary file, and leftovers of runs that
    // were killed: process 999999999 cannot exist, this process does.
    for (int i = 0; i < 5; ++i)
        fs::create_symlink(outside, folder / ("form1.form.tmp." + std::to_string(::getpid()) + "." + std::to_string(i)));
    write(folder / "form1.form.tmp.999999999", "left by a killed save");
    fs::create_symlink(outside, folder / "form1.form.tmp.999999998.3");
    write(folder / "other.form.tmp.999999999", "another file's");

    replace_file(target, "new content", 0644);
    EXPECT_EQ(read(target), "new content");
    EXPECT_EQ(read(outside), "secret content");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "form1.form.tmp.999999999")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "form1.form.tmp.999999998.3")));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(folder / "other.form.tmp.999999999"));
    EXPECT_TRUE(fs::is_symlink(folder / ("form1.form.tmp." + std::to_string(::getpid()) + ".0")));
}

TEST_F(SafeFileTest, AFailedReplaceKeepsWhatWasThereAndLeavesNoTemporary)
{
    // A folder cannot be replaced by a file: the rename fails after the temporary was written.
    const fs::path target = folder / "form1.form";
    fs::create_directory(target);
    write(target / "inside", "kept");
    EXPECT_THROW(replace_file(target, "new", 0644), FileError);
    EXPECT_EQ(read(target / "inside"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace taviform
