// Reading the loop count of a GIF over the block layouts real files have: the count must be
// found wherever the block sits among images, colour tables and other extensions.

#include <gtest/gtest.h>

#include <functional>

#include "GifTestSupport.h"
#include "document/gif/GifLoopInfo.h"

namespace {

using namespace giftest;

// NETSCAPE2.0 (or ANIMEXTS1.0) with a first sub-block of id 1 saying nRepeats.
void LoopBlock(GifBuilder& g, int nRepeats, const char* pszApp = "NETSCAPE2.0") {
    g.Raw({0x21, 0xFF, 0x0B}).Text(pszApp).Raw({3, 1}).Word(nRepeats).Raw({0});
}

// An application extension of another program: an 11-byte identifier, then data in several
// sub-blocks, one of them 255 bytes long.
void OtherApplication(GifBuilder& g) {
    g.Raw({0x21, 0xFF, 0x0B}).Text("XMP DataXMP");
    g.Raw({255});
    for (int i = 0; i < 255; ++i) {
        g.Raw({i == 0 ? 3 : 0x21});  // bytes that look like block starts when misread
    }
    g.Raw({5, 1, 0x2C, 0x21, 0xFF, 0x3B, 0});
}

const std::vector<Rgb> kTwo = {kBlack, kWhite};
const std::vector<Rgb> kEight = {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite};

void TinyImage(GifBuilder& g, bool bInterlaced = false, const std::vector<Rgb>& local = {}) {
    g.Image(0, 0, 3, 9, Picture(3, 9, [](int x, int y) { return (x + y) & 1; }), 2, bInterlaced,
            local);
}

TEST(GifLoopInfo, TheCountIsFoundAmongEveryLayoutOfBlocks) {
    struct Case {
        const char* name;
        std::function<void(GifBuilder&)> body;  // everything after the header
        int nPlays;
    };
    const std::vector<Case> cases = {
        {"first block", [](GifBuilder& g) { LoopBlock(g, 4); TinyImage(g); }, 5},
        {"for ever", [](GifBuilder& g) { LoopBlock(g, 0); TinyImage(g); }, 0},
        {"largest count", [](GifBuilder& g) { LoopBlock(g, 65535); TinyImage(g); }, 65536},
        {"the other name", [](GifBuilder& g) { LoopBlock(g, 2, "ANIMEXTS1.0"); }, 3},
        {"after an image with a local table",
         [](GifBuilder& g) { TinyImage(g, false, kEight); LoopBlock(g, 6); }, 7},
        {"after an interlaced image with a local table",
         [](GifBuilder& g) {
             g.Control(10);
             TinyImage(g, true, kEight);
             LoopBlock(g, 8);
         },
         9},
        {"after a comment",
         [](GifBuilder& g) { g.Comment(300); LoopBlock(g, 2); TinyImage(g); }, 3},
        {"after another program's application block",
         [](GifBuilder& g) { OtherApplication(g); LoopBlock(g, 3); TinyImage(g); }, 4},
        {"after a plain text block",
         [](GifBuilder& g) {
             g.Raw({0x21, 0x01, 12}).Word(0).Word(0).Word(8).Word(8).Raw({8, 8, 1, 0});
             g.Raw({3, 'a', 'b', 'c', 0});
             LoopBlock(g, 1);
         },
         2},
        {"before other blocks",
         [](GifBuilder& g) {
             LoopBlock(g, 5);
             OtherApplication(g);
             g.Comment(10);
             LoopBlock(g, 9);
             TinyImage(g);
         },
         6},
        {"the first of two", [](GifBuilder& g) { LoopBlock(g, 1); LoopBlock(g, 7); }, 2},
        {"a buffer-size block (id 2) is not a count",
         [](GifBuilder& g) {
             g.Raw({0x21, 0xFF, 0x0B}).Text("NETSCAPE2.0").Raw({5, 2, 0, 0, 1, 0, 0});
             LoopBlock(g, 4);
         },
         5},
        {"a sub-block too short for a count",
         [](GifBuilder& g) {
             g.Raw({0x21, 0xFF, 0x0B}).Text("NETSCAPE2.0").Raw({2, 1, 9, 0});
             LoopBlock(g, 3);
         },
         4},
        {"no loop block", [](GifBuilder& g) { g.Comment(4); TinyImage(g); }, 1},
        {"after the trailer",
         [](GifBuilder& g) { TinyImage(g); g.Trailer(); LoopBlock(g, 4); }, 1},
    };
    for (const Case& c : cases) {
        for (const std::vector<Rgb>& global : {std::vector<Rgb>{}, kTwo, kEight}) {
            GifBuilder g;
            g.Header(3, 9, global);
            c.body(g);
            g.Trailer();
            EXPECT_EQ(ReadGifPlays(g.bytes), c.nPlays)
                << c.name << ", global table of " << global.size();
        }
    }
}

}  // namespace
