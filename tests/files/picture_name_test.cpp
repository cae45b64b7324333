// The name and folder that the save dialog proposes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/files/picture_name.h"

namespace {

namespace fs = std::filesystem;

// Local time of the test's own choosing, so that the expected digits are known.
class PictureNameTest : public ::testing::Test {
protected:
    // Keeps an unset TZ apart from an empty one, because TearDown must unset the variable in the
    // first case. The text is copied, since a later setenv may invalidate the pointer that getenv
    // returned.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    }
    void TearDown() override
    {
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Changing TZ is not enough by itself; tzset makes the C library take up the new zone.
    static void Zone(const char* tz)
    {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

struct NameCase {
    const char* tz;
    std::time_t when;
    const char* name;
};

TEST_F(PictureNameTest, IsVarnelloDateTimeInLocalTime)
{
    // In a POSIX TZ string the number is what must be added to local time to reach UTC, so "CET-1"
    // is an hour ahead and "EST5" five hours behind. Thus 22:13:20 UTC becomes 23:13:20 in the
    // third case.
    const NameCase cases[] = {
        {"UTC0", 0, "varnello-19700101-000000.png"},
        {"UTC0", 1'700'000'000, "varnello-20231114-221320.png"},
        {"CET-1", 1'700'000'000, "varnello-20231114-231320.png"},  // the same moment an hour east
        {"UTC0", 946'684'799, "varnello-19991231-235959.png"},     // one second before 2000
        {"EST5", 946'684'800, "varnello-19991231-190000.png"},     // 2000 began, but not yet in New York
        {"UTC0", 4'102'444'800, "varnello-21000101-000000.png"},
    };
    for (const NameCase& c : cases) {
        Zone(c.tz);
        EXPECT_EQ(ProposedPictureName(c.when), c.name) << c.tz << " " << c.when;
    }
}

TEST(ProposedPictureFolder, IsThePicturesFolderWhenItExistsAndHomeOtherwise)
{
    char pattern[] = "/tmp/varnello-folders.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path home = pattern;
    const std::string pictures = (home / "Pictures").string();
    EXPECT_EQ(ProposedPictureFolder(pictures, home.string()), home.string()) << "no Pictures folder yet";
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // check.
    std::ofstream(pictures) << "a file, not a folder";
    EXPECT_EQ(ProposedPictureFolder(pictures, home.string()), home.string()) << "Pictures is a file";
    // A folder cannot be created while a file holds its name.
    fs::remove(pictures);
    fs::create_directory(pictures);
    EXPECT_EQ(ProposedPictureFolder(pictures, home.string()), pictures);
    EXPECT_EQ(ProposedPictureFolder("", home.string()), home.string());
    fs::remove_all(home);
}

}  // namespace
