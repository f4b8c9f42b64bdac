// The backdrop on the command line: every export shows the frames over it unless --no-backdrop,
// info tells whether there is one, and backdrop sets it from a picture or takes it away.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "document/export/PngWriter.h"
#include "document/io/AtomicFile.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The width is no multiple of 8 on purpose: 21 pixels fill two bytes and five bits of a third, so
// each row ends in bits that belong to no pixel.
constexpr CSize kSize(21, 6);

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tests one pixel of a one-bit picture, where a set bit is white and the leftmost pixel is the
// highest bit of its byte. For x = 10 it reads byte 1 of the row and shifts by 7 - 2 = 5. It works
// for pictures of kSize only, since the stride is taken from there.
bool White(const std::vector<BYTE>& bits, int x, int y) {
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(kSize.cx));
    return (bits[static_cast<std::size_t>(y) * nStride + static_cast<std::size_t>(x) / 8] >>
            (7 - x % 8)) &
           1;
}

// The counterpart of White, with the same layout: x = 10 gives the mask 0x80 >> 2 = 0x20 in byte 1
// of the row. The other seven bits of the byte stay as they were.
void SetWhite(std::vector<BYTE>& bits, int x, int y, bool bWhite) {
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(kSize.cx));
    BYTE& b = bits[static_cast<std::size_t>(y) * nStride + static_cast<std::size_t>(x) / 8];
    const BYTE mask = static_cast<BYTE>(0x80 >> (x % 8));
    b = bWhite ? static_cast<BYTE>(b | mask) : static_cast<BYTE>(b & ~mask);
}

// Fills a frame with pixels that are the same on each run for a given seed. Joining two random
// values by OR sets a bit three times in four, so the noise is mostly white and enough white is
// left after it is combined with a second noise picture.
std::vector<BYTE> Noise(unsigned nSeed) {
    std::vector<BYTE> bits(static_cast<std::size_t>(GetFrameByteSize(kSize)));
    std::mt19937 rng(nSeed);
    for (auto& b : bits)
        b = static_cast<BYTE>(rng() | rng());
    return bits;
}

// Gives each test a scratch folder with three related animations, and runs the real command line
// program on them through the shell.
class BackdropCommands : public testing::Test {
  protected:
    void SetUp() override {
        // One folder for each of the four runs that the export test compares.
        for (const char* sub : {"with", "ref", "without", "plain"})
            fs::create_directories(m_dir / sub);
        // Three frames of noise over a backdrop of noise; ref.klv holds each frame as it shows
        // over the backdrop, worked out pixel by pixel here, and no backdrop; plain.klv the
        // frames alone.
        const std::vector<BYTE> backdrop = Noise(7);
        CKalvettoDoc doc, ref, plain;
        for (CKalvettoDoc* p : {&doc, &ref, &plain}) {
            p->m_sizeFrame = kSize;
            p->m_nDefaultFrameTime = 4;
        }
        for (int i = 0; i < 3; ++i) {
            const std::vector<BYTE> frame = Noise(20 + static_cast<unsigned>(i));
            // Starting from a copy keeps the unused bits at the row ends equal to those of the
            // frame; the loop below touches real pixels only.
            std::vector<BYTE> shown = frame;
            for (int y = 0; y < kSize.cy; ++y) {
                // A pixel shows white only where frame and backdrop are both white, so black in
                // either one wins.
                for (int x = 0; x < kSize.cx; ++x)
                    SetWhite(shown, x, y, White(frame, x, y) && White(backdrop, x, y));
            }
            // doc and plain receive the same bits and differ only by the backdrop set later; ref
            // alone receives the combined ones.
            for (auto [p, bits] : {std::pair{&doc, &frame}, {&ref, &shown}, {&plain, &frame}}) {
                const int n = p->AddFrame();
                p->SetFrameTime(n, i);
                p->GetFrameBitmap(n)->SetBitmapBits(static_cast<DWORD>(bits->size()),
                                                    bits->data());
            }
        }
        doc.SetBackdrop(std::make_unique<CFrame>(kSize.cx, kSize.cy, backdrop.data()));
        SaveDocumentFile(doc, P("a.klv"));
        SaveDocumentFile(ref, P("ref.klv"));
        SaveDocumentFile(plain, P("plain.klv"));
    }

    std::string P(const std::string& strName) const { return (m_dir / strName).string(); }

    // Runs the program and returns its exit code, with its standard output in pOut if wanted.
    // Arguments are put in single quotes, so spaces pass unharmed, but an argument that holds a
    // single quote would break the command.
    int Run(const std::vector<std::string>& args, std::string* pOut = nullptr) const {
        std::string strCmd = "'" + std::string(KALVETTO_CLI) + "'";
        for (const auto& a : args)
            strCmd += " '" + a + "'";
        // Both streams go to files at the top of the scratch folder, outside the subfolders that
        // Folder reads, and each run overwrites them.
        strCmd += " >'" + P("stdout") + "' 2>'" + P("stderr") + "'";
        const int nStatus = std::system(strCmd.c_str());
        if (pOut != nullptr)
            *pOut = ReadText(P("stdout"));
        // -1 stands for a program that did not exit by itself, for example one ended by a signal,
        // so it can't be mistaken for an exit code.
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    // Every file of a folder, by name.
    std::vector<std::pair<std::string, std::string>> Folder(const std::string& strSub) const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(m_dir / strSub))
            files.emplace_back(e.path().filename().string(), ReadText(e.path()));
        // A directory is listed in no particular order, so without sorting two equal folders could
        // compare as different.
        std::sort(files.begin(), files.end());
        return files;
    }

    testsupport::ScratchFolder m_dir;
};

}  // namespace

// Compares whole output folders, names and bytes. The animation with a backdrop must export like
// the one with the backdrop already drawn into its frames, and with --no-backdrop like the one
// that never had any.
TEST_F(BackdropCommands, EveryExportShowsTheBackdropUnlessLeftOut) {
    struct Case {
        std::vector<std::string> options;
        const char* pszCommand;
        const char* pszOut;
    };
    const std::vector<Case> cases = {
        {{}, "export-gif", "o.gif"},
        {{"--optimize"}, "export-gif", "o.gif"},
        {{}, "export-bmp", "o.bmp"},
        {{}, "export-png", "o.png"},
        {{"--columns", "2"}, "export-sheet", "o.png"},
        {{}, "export-xbm", "o.xbm"},
        {{"--layout", "pages"}, "export-c", "o.h"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or files of an earlier command would join the comparison. The
        // comma makes both calls the body of the loop.
        for (const char* sub : {"with", "ref", "without", "plain"})
            fs::remove_all(m_dir / sub), fs::create_directories(m_dir / sub);
        // Output names are the same in all four folders because some formats write the file's name
        // into their text; different names would make the contents differ.
        const auto run = [&](const std::string& strIn, const char* pszSub, bool bLeaveOut) {
            std::vector<std::string> args{c.pszCommand};
            args.insert(args.end(), c.options.begin(), c.options.end());
            if (bLeaveOut)
                args.push_back("--no-backdrop");
            args.push_back(P(strIn));
            args.push_back((m_dir / pszSub / c.pszOut).string());
            EXPECT_EQ(Run(args), 0) << c.pszCommand << ": " << ReadText(P("stderr"));
        };
        run("a.klv", "with", false);
        run("ref.klv", "ref", false);
        run("a.klv", "without", true);
        run("plain.klv", "plain", false);
        // Two empty folders would be equal, so the comparisons below need this to mean something.
        EXPECT_FALSE(Folder("with").empty());
        EXPECT_EQ(Folder("with"), Folder("ref")) << c.pszCommand;
        EXPECT_EQ(Folder("without"), Folder("plain")) << c.pszCommand;
        // Shows that the backdrop changes the output at all; otherwise the two equalities could
        // hold with it ignored.
        EXPECT_NE(Folder("with"), Folder("without")) << c.pszCommand;
    }
}

TEST_F(BackdropCommands, InfoSaysWhetherThereIsOne) {
    std::string out;
    ASSERT_EQ(Run({"info", P("a.klv")}, &out), 0);
    EXPECT_EQ(out.substr(0, 16), "format: klv 003\n");
    // The last line is "backdrop: yes" with its line end, 14 characters; "backdrop: no" below
    // takes 13. An output shorter than that makes substr throw, which fails the test.
    EXPECT_EQ(out.substr(out.size() - 14), "backdrop: yes\n");
    ASSERT_EQ(Run({"info", P("plain.klv")}, &out), 0);
    EXPECT_EQ(out.substr(out.size() - 13), "backdrop: no\n");
}

TEST_F(BackdropCommands, SetFromAPictureAndRemoved) {
    // A picture twice the frame's size, its left 10 columns black: 5 columns of the frame.
    const CSize sizePicture(2 * kSize.cx, 2 * kSize.cy);
    // All white to begin with, then the loop blackens the first ten columns of each row.
    std::vector<BYTE> picture(static_cast<std::size_t>(GetFrameByteSize(sizePicture)), 0xFF);
    for (int y = 0; y < sizePicture.cy; ++y) {
        const std::size_t nRow = static_cast<std::size_t>(y * MonoStride(sizePicture.cx));
        picture[nRow] = 0x00;
        picture[nRow + 1] = 0x3F;  // columns 8, 9 black; 10 … 15 white
    }
    WriteFileAtomically(P("p.png"), [&](CArchive& ar) {
        WriteMonoPng(ar, picture.data(), sizePicture,
                     static_cast<std::size_t>(MonoStride(sizePicture.cx)));
    });
    ASSERT_EQ(Run({"backdrop", P("plain.klv"), P("p.png"), P("b.klv")}), 0)
        << ReadText(P("stderr"));
    CKalvettoDoc doc;
    OpenDocumentFile(doc, P("b.klv"));
    ASSERT_TRUE(doc.HasBackdrop());
    const BYTE* pBits = doc.GetBackdrop()->m_bitmap.GetBits();
    const std::vector<BYTE> backdrop(pBits, pBits + GetFrameByteSize(kSize));
    for (int y = 0; y < kSize.cy; ++y) {
        // Frame column x covers picture columns 2x and 2x + 1: column 4 covers 8 and 9, both
        // black, and column 5 covers 10 and 11, both white. The edge falls between two frame
        // columns, so no pixel has to be a mixture.
        for (int x = 0; x < kSize.cx; ++x)
            ASSERT_EQ(White(backdrop, x, y), x >= 5) << x << "," << y;
    }

    // Taken away, the file is the plain one again, byte for byte.
    ASSERT_EQ(Run({"backdrop", "--remove", P("b.klv"), P("c.klv")}), 0);
    EXPECT_EQ(ReadText(P("c.klv")), ReadText(P("plain.klv")));

    // An input that can't be read is a failed command, exit code 1, named in the message and
    // leaving no output. Two file names where three are needed is a wrong command line, exit code
    // 2.
    EXPECT_EQ(Run({"backdrop", P("plain.klv"), P("missing.png"), P("d.klv")}), 1);
    EXPECT_NE(ReadText(P("stderr")).find("missing.png"), std::string::npos);
    EXPECT_FALSE(fs::exists(P("d.klv")));
    EXPECT_EQ(Run({"backdrop", P("plain.klv"), P("d.klv")}), 2);
}
