// A series of files replaced together: through symbolic links, never over what is not a
// regular file, and leaving no temporary file of a dead writer behind.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "document/export/ExportTestSupport.h"
#include "document/io/ArchiveFile.h"
#include "document/io/AtomicFileSeries.h"
#include "document/io/StaleTemporaries.h"

namespace {

using namespace exporttest;

class AtomicFileSeries : public ScratchFolder {
  protected:
    void WriteAll(CAtomicFileSeries& files, const std::string& text) {
        for (std::size_t i = 0; i < files.GetCount(); ++i)
            files.Write(i, [&](CArchive& ar) { ar.Write(text.data(), text.size()); });
    }
    std::string Text(const std::string& name) {
        const std::vector<BYTE> b = ReadAll(Path(name));
        return {b.begin(), b.end()};
    }
};

TEST_F(AtomicFileSeries, ALinkIsWrittenThroughAndStaysALink) {
    fs::create_directory(Path("real"));
    std::ofstream(Path("real/a.png")) << "old";
    fs::create_symlink("real/a.png", Path("a.png"));
    CAtomicFileSeries files({Path("a.png"), Path("b.png")});
    WriteAll(files, "new");
    files.Commit();
    EXPECT_TRUE(fs::is_symlink(Path("a.png")));
    EXPECT_EQ(Text("real/a.png"), "new");
    EXPECT_EQ(Text("b.png"), "new");
    EXPECT_EQ(ListFolder(m_dir / "real"), std::vector<std::string>{"a.png"});
}

TEST_F(AtomicFileSeries, WhatIsNotARegularFileIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0600), 0);
    fs::create_directory(Path("folder.png"));
    for (const char* name : {"pipe.png", "folder.png"}) {
        try {
            CAtomicFileSeries files({Path("first.png"), Path(name)});
            ADD_FAILURE() << name << " was taken";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.GetPath(), Path(name));
        }
    }
    EXPECT_EQ(ListFolder(m_dir), (std::vector<std::string>{"folder.png", "pipe.png"}));
}

TEST_F(AtomicFileSeries, ACommitSweepsTheTemporariesOfDeadWriters) {
    // A pid above the kernel's largest names no living process.
    std::string strStale = TemporaryNameTemplate("a.png", 99999999);
    strStale.replace(strStale.find("XXXXXX"), 6, "abcdef");
    std::ofstream(Path(strStale)) << "left by a killed export";
    CAtomicFileSeries files({Path("a.png")});
    WriteAll(files, "new");
    files.Commit();
    EXPECT_EQ(ListFolder(m_dir), std::vector<std::string>{"a.png"});
}

}  // namespace
