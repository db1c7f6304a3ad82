// The file services on their own: whole-file reads against the cap, files
// whose size says nothing, and writes that must not hang or replace a device.
#include <fcntl.h>
#include <sys/stat.h>

#include "files_test_support.h"

using PlatformFilesTest = FilesTest;

TEST_F(PlatformFilesTest, WholeFileReads) {
    WriteFile("ten", "0123456789");
    WriteFile("eleven", "0123456789A");
    WriteFile("empty", "");
    struct Case {
        std::string name;
        size_t cap;
        platform::ReadOutcome outcome;
        std::string text;
    };
    const Case cases[] = {
        {"ten", 10, platform::ReadOutcome::Done, "0123456789"},
        {"eleven", 10, platform::ReadOutcome::TooLarge, ""},
        {"empty", 10, platform::ReadOutcome::Done, ""},
        {"missing", 10, platform::ReadOutcome::OpenFailed, ""},
        {".", 10, platform::ReadOutcome::OpenFailed, ""},
    };
    for (const Case& c : cases) {
        uint8_t* text = nullptr;
        size_t size = 99;
        EXPECT_EQ(platform::ReadWholeFile(c.name, c.cap, text, size), c.outcome) << c.name;
        if (c.outcome == platform::ReadOutcome::Done) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(text), size), c.text);
            EXPECT_EQ(text[size], 0);
            EXPECT_EQ(text[size + 1], 0);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        platform::FreeBuffer(text);
    }

    // A file whose size says 0 is read to its end all the same.
    uint8_t* text = nullptr;
    size_t size = 0;
    ASSERT_EQ(platform::ReadWholeFile("/proc/self/status", 1 << 20, text, size), platform::ReadOutcome::Done);
    EXPECT_NE(std::string(reinterpret_cast<char*>(text), size).find("Name:"), std::string::npos);
    platform::FreeBuffer(text);
    EXPECT_EQ(platform::ReadWholeFile("/proc/self/status", 8, text, size), platform::ReadOutcome::TooLarge);
}

TEST_F(PlatformFilesTest, OutputThatIsNotARegularFile) {
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    platform::OutputFile file;
    EXPECT_EQ(platform::OpenOutputFile("pipe", file), ENOTSUP);  // nobody reads it: no waiting
    EXPECT_FALSE(file.IsOpen());
    // One whose reader never reads is refused just the same.
    const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(platform::OpenOutputFile("pipe", file), ENOTSUP);
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0);  // nothing came
    close(reader);

    ASSERT_EQ(platform::OpenOutputFile("/dev/null", file), 0);
    EXPECT_EQ(file.Method(), platform::OutputMethod::Direct);
    EXPECT_EQ(platform::WriteOutputFile(file, "abc", 3), 0);
    EXPECT_FALSE(file.IsOpen());

    ASSERT_EQ(platform::OpenOutputFile("/dev/full", file), 0);
    EXPECT_EQ(platform::WriteOutputFile(file, "abc", 3), ENOSPC);
    platform::AbandonOutputFile(file);
    struct stat status;
    ASSERT_EQ(stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));

    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}
