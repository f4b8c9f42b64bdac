// Saving replaces the file only by a complete copy: every failure leaves the previous file byte
// for byte, no temporary file, and the animation modified.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/io/ArchiveFile.h"
#include "document/io/AtomicFile.h"
#include "document/io/StaleTemporaries.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ScratchFolder;

std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& str) {
    std::ofstream(path, std::ios::binary) << str;
}

// A modified animation of 64 × 64 with two frames: 2 × 518 + 20 bytes when saved.
void MakeAnimation(CKalvettoDoc& doc) {
    doc.m_sizeFrame = CSize(64, 64);
    doc.AddFrame();
    doc.AddFrame();
    doc.SetModifiedFlag(true);
}

// Runs check in a child process (with its own limits and user); true when it returned true.
bool InChild(const std::function<bool()>& check, uid_t uid = static_cast<uid_t>(-1)) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (uid != static_cast<uid_t>(-1) && (::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

// The failed save as the child sees it: refused, previous bytes kept, no stray file, modified.
bool SaveFailsCleanly(const ScratchFolder& dir, const fs::path& target) {
    CKalvettoDoc doc;
    MakeAnimation(doc);
    const auto before =
        fs::exists(target) && !fs::is_directory(target) ? ReadAll(target) : std::vector<char>();
    const auto namesBefore = dir.Names();
    try {
        SaveDocumentFile(doc, target.string());
        return false;
    } catch (const CFileException& e) {
        if (std::string(e.what()).find(target.filename().string()) == std::string::npos)
            return false;
    }
    const auto after =
        fs::exists(target) && !fs::is_directory(target) ? ReadAll(target) : std::vector<char>();
    return before == after && dir.Names() == namesBefore && doc.IsModified() &&
           doc.GetPathName().empty();
}

constexpr uid_t kNobody = 65534;

}  // namespace

TEST(AtomicSave, WritesTheFileAndLeavesNothingElse) {
    ScratchFolder dir;
    const fs::path target = dir.Path() / "anim.klv";
    WriteAll(target, "previous content");
    CKalvettoDoc doc;
    MakeAnimation(doc);
    SaveDocumentFile(doc, target.string());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"anim.klv"});
    EXPECT_EQ(fs::file_size(target), 20u + 2 * (6 + 512));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), target.string());
    EXPECT_EQ(doc.GetDocumentFormat(), DocumentFormat::Klv001);
}

TEST(AtomicSave, KeepsTheModeOfTheFileItReplaces) {
    ScratchFolder dir;
    const fs::path target = dir.Path() / "anim.klv";
    WriteAll(target, "x");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    CKalvettoDoc doc;
    MakeAnimation(doc);
    SaveDocumentFile(doc, target.string());
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicSave, TargetThatIsAFolder) {
    ScratchFolder dir;
    fs::create_directory(dir.Path() / "anim.klv");
    EXPECT_TRUE(SaveFailsCleanly(dir, dir.Path() / "anim.klv"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "anim.klv"));
}

TEST(AtomicSave, FolderRemovedSinceTheFileWasOpened) {
    ScratchFolder dir;
    EXPECT_TRUE(SaveFailsCleanly(dir, dir.Path() / "gone" / "anim.klv"));
}

TEST(AtomicSave, FullDiskInTheMiddleOfTheWrite) {
    ScratchFolder dir;
    const fs::path target = dir.Path() / "anim.klv";
    WriteAll(target, std::string(3000, 'p'));
    // A file size limit of 700 bytes stops the write of the 1056-byte file part way.
    EXPECT_TRUE(InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{700, 700};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0)
            return false;
        return SaveFailsCleanly(dir, target);
    }));
    EXPECT_EQ(ReadAll(target), std::vector<char>(3000, 'p'));
}

TEST(AtomicSave, ErrorFromTheWriterRemovesTheTemporaryFile) {
    ScratchFolder dir;
    const fs::path target = dir.Path() / "anim.klv";
    WriteAll(target, "keep");
    EXPECT_THROW(WriteFileAtomically(target.string(),
                                     [](CArchive& ar) {
                                         ar.WriteString("half");
                                         throw std::runtime_error("writer failed");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"anim.klv"});
    EXPECT_EQ(ReadAll(target), (std::vector<char>{'k', 'e', 'e', 'p'}));
}

// The temporary file's name stays short: a target of the longest name a folder takes saves.
TEST(AtomicSave, ATargetOfTheLongestLegalNameSaves) {
    ScratchFolder dir;
    const fs::path target = dir.Path() / (std::string(251, 'n') + ".klv");
    CKalvettoDoc doc;
    MakeAnimation(doc);
    SaveDocumentFile(doc, target.string());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{target.filename().string()});
    EXPECT_EQ(fs::file_size(target), 20u + 2 * (6 + 512));
}

// Saving through symbolic links changes the file at the end of the chain, beside itself, and
// every link stays the link it was.
TEST(AtomicSave, ThroughEveryShapeOfLinkTheRealFileChangesAndLinksStayLinks) {
    struct Link {
        const char* pszPath;
        std::string strTarget;  // as readlink gives it; "@" stands for the scratch folder
    };
    struct Case {
        const char* name;
        std::vector<Link> links;  // the first is the path saved to
        const char* pszRealFile;  // what must change (it exists before, unless dangling)
        bool bExists;
    };
    const Case cases[] = {
        {"relative chain across folders",
         {{"a.klv", "sub/b.klv"}, {"sub/b.klv", "../real/c.klv"}},
         "real/c.klv",
         true},
        {"absolute", {{"a.klv", "@/real/c.klv"}}, "real/c.klv", true},
        {"dangling", {{"a.klv", "real/new.klv"}}, "real/new.klv", false},
        {"to a link in another folder",
         {{"a.klv", "@/other/l.klv"}, {"other/l.klv", "c.klv"}},
         "other/c.klv",
         true},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        const std::string strRoot = dir.Path().string();
        for (const char* pszFolder : {"sub", "real", "other"})
            fs::create_directory(dir.Path() / pszFolder);
        if (c.bExists)
            WriteAll(dir.Path() / c.pszRealFile, "old");
        for (const Link& l : c.links) {
            std::string strTarget = l.strTarget;
            if (strTarget[0] == '@')
                strTarget.replace(0, 1, strRoot);
            fs::create_symlink(strTarget, dir.Path() / l.pszPath);
        }
        CKalvettoDoc doc;
        MakeAnimation(doc);
        SaveDocumentFile(doc, (dir.Path() / c.links.front().pszPath).string());
        EXPECT_EQ(fs::file_size(dir.Path() / c.pszRealFile), 20u + 2 * (6 + 512)) << c.name;
        EXPECT_FALSE(fs::is_symlink(dir.Path() / c.pszRealFile)) << c.name;
        std::size_t nEntries = 0;
        for (const Link& l : c.links) {
            std::string strTarget = l.strTarget;
            if (strTarget[0] == '@')
                strTarget.replace(0, 1, strRoot);
            ASSERT_TRUE(fs::is_symlink(dir.Path() / l.pszPath)) << c.name << ": " << l.pszPath;
            EXPECT_EQ(fs::read_symlink(dir.Path() / l.pszPath).string(), strTarget) << c.name;
        }
        // Nothing else appeared anywhere: no temporary file left beside any of them.
        for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
            nEntries += !e.is_directory();
        EXPECT_EQ(nEntries, c.links.size() + 1) << c.name;
    }
}

// The temporary file must be beside the target, or the rename fails wherever the target is on
// another filesystem than the temporary folder: hence targets outside it (the build folder and
// /dev/shm, a tmpfs), and the temporary file looked for at the moment its writer is killed.
class AtomicSaveKilled : public testing::TestWithParam<const char*> {};

TEST_P(AtomicSaveKilled, BeforeTheRenameLeavesThePreviousFileAndItsTemporaryBesideIt) {
    const fs::path root = GetParam()[0] == '\0' ? fs::temp_directory_path() : fs::path(GetParam());
    if (!fs::is_directory(root))
        GTEST_SKIP() << root << " does not exist on this machine";
    ScratchFolder dir(root);
    const fs::path target = dir.Path() / "anim.klv";
    WriteAll(target, "previous");
    const pid_t pid = ::fork();
    if (pid == 0) {
        CAtomicFile file(target.string());
        const std::string half(5000, 'n');
        file.GetFile().Write(half.data(), half.size());
        ::raise(SIGKILL);
    }
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(ReadAll(target), (std::vector<char>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
    // What the killed process leaves is its hidden temporary file, named with its pid, beside
    // the target, never a damaged target.
    const auto names = dir.Names();
    ASSERT_EQ(names.size(), 2u);
    std::string strTag;
    long nPid = 0;
    ASSERT_TRUE(ParseTemporaryName(names[0], strTag, nPid)) << names[0];
    EXPECT_EQ(strTag, TemporaryTag("anim.klv"));
    EXPECT_EQ(nPid, pid);
    EXPECT_EQ(fs::file_size(dir.Path() / names[0]), 5000u);
    EXPECT_EQ(names[1], "anim.klv");

    // The next save of that file removes it: its writer is gone.
    CKalvettoDoc doc;
    MakeAnimation(doc);
    SaveDocumentFile(doc, target.string());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"anim.klv"});
    EXPECT_EQ(fs::file_size(target), 20u + 2 * (6 + 512));
}

// "" is the temporary folder.
INSTANTIATE_TEST_SUITE_P(Folders, AtomicSaveKilled,
                         testing::Values("", KALVETTO_BINARY_DIR, "/dev/shm"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0   ? "TemporaryFolder"
                                                : info.index == 1 ? "BuildFolder"
                                                                  : "DevShm");
                         });

// Permissions do not bind root: as root these cases run in a child as an unprivileged user.
class AtomicSavePermissions : public testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() == 0) {
            m_uid = kNobody;
            // The unprivileged user must reach the folder.
            fs::permissions(m_dir.Path(), fs::perms::all);
        } else if (::access("/", W_OK) == 0) {
            GTEST_SKIP() << "this user can write everywhere, so permissions cannot fail here";
        }
    }
    bool Check(const std::function<bool()>& check) { return InChild(check, m_uid); }

    ScratchFolder m_dir;
    uid_t m_uid = static_cast<uid_t>(-1);
};

TEST_F(AtomicSavePermissions, ReadOnlyTarget) {
    const fs::path target = m_dir.Path() / "anim.klv";
    WriteAll(target, "read only");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(Check([&] { return SaveFailsCleanly(m_dir, target); }));
    EXPECT_EQ(ReadAll(target).size(), 9u);
}

TEST_F(AtomicSavePermissions, UnwritableFolder) {
    const fs::path folder = m_dir.Path() / "locked";
    fs::create_directory(folder);
    WriteAll(folder / "anim.klv", "old");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // The file itself stays writable, so that only the folder refuses.
    fs::permissions(folder / "anim.klv", fs::perms::all);
    EXPECT_TRUE(Check([&] {
        CKalvettoDoc doc;
        MakeAnimation(doc);
        try {
            SaveDocumentFile(doc, (folder / "anim.klv").string());
            return false;
        } catch (const CFileException&) {
        }
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename());
        return names == std::vector<std::string>{"anim.klv"} &&
               ReadAll(folder / "anim.klv").size() == 3 && doc.IsModified();
    }));
}
