/*
 * Builds small black and white documents through named recipes and turns a document into the
 * sequence of pictures a viewer would see. A test runs a recipe's make on an empty document, takes
 * the Timeline of that document as the expected result, and compares it with the timeline of
 * whatever a reader gives back. Because Show merges neighbouring equal pictures, an export may
 * drop, join or split frames and still compare equal, as long as pictures and total times agree.
 */
#pragma once
// The animations every reader of an optimised GIF is checked over, and what a reader must show
// for them: pictures with their times, consecutive equal pictures counted as one.

#include <functional>
#include <string>
#include <vector>

#include "GifTestSupport.h"

namespace giftest {

struct Shown {
    std::vector<std::string> rows;  // '#' black, '.' white
    long nDelay = 0;                // hundredths
    // Picture and time both take part, so two whole timelines can be compared with ==.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails; it prints the size
// instead of up to 1024 rows of pixels.
inline void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.rows.size() << " rows for " << s.nDelay;
}

// Appends a picture shown for nDelay; the same picture again only lengthens the last.
inline void Show(std::vector<Shown>& v, std::vector<std::string> rows, long nDelay) {
    // Only the last entry is looked at: A for 10, A for 20, B for 5, A for 5 becomes A 30, B 5, A
    // 5.
    if (!v.empty() && v.back().rows == rows) {
        v.back().nDelay += nDelay;
    } else {
        v.push_back({std::move(rows), nDelay});
    }
}

inline std::vector<Shown> Timeline(const CKalvettoDoc& doc) {
    std::vector<Shown> v;
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        // A frame time of 0 stands for the document's default time, so it is resolved before the
        // times are summed.
        const int t = doc.GetFrameTime(i);
        Show(v, Rows(doc, i), t ? t : doc.GetDefaultFrameTime());
    }
    return v;
}

inline void Fill(CKalvettoDoc& doc, int nFrame, int v) {
    const CSize s = doc.GetFrameSize();
    for (int y = 0; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) {
            SetPixel(doc, nFrame, x, y, v);
        }
    }
}

// Copies the pixel bits alone, so the target keeps its own frame time. Both bitmaps must have the
// same byte size, which frames of one document do.
inline void CopyFrame(CKalvettoDoc& doc, int nTo, int nFrom) {
    const CBitmap& from = doc.GetFrames().at(static_cast<std::size_t>(nFrom))->m_bitmap;
    CBitmap& to = doc.GetFrames().at(static_cast<std::size_t>(nTo))->m_bitmap;
    std::copy(from.GetBits(), from.GetBits() + from.GetByteSize(), to.GetBits());
}

// A disc of radius r at (cx, cy) in colour v.
inline void Disc(CKalvettoDoc& doc, int nFrame, int cx, int cy, int r, int v) {
    const CSize s = doc.GetFrameSize();
    // The bounds are clamped, so a disc may hang over an edge: radius 3 at (16, 32) in a 17 x 33
    // frame visits x 13 to 16 and y 29 to 32.
    for (int y = std::max(0, cy - r); y <= std::min(s.cy - 1, cy + r); ++y) {
        for (int x = std::max(0, cx - r); x <= std::min(s.cx - 1, cx + r); ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                SetPixel(doc, nFrame, x, y, v);
            }
        }
    }
}

struct OptimizeCase {
    // Also steers the tests: a name containing "65535" marks a case whose delays have to be split.
    const char* name;
    std::function<void(CKalvettoDoc&)> make;
};

inline std::vector<OptimizeCase> OptimizeCases() {
    return {
        {"no change",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 13, 5, 3);
             for (int i = 0; i < 3; ++i)
                 Draw(d, i, 2);
         }},
        {"one pixel changed",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 33, 17, 3);
             for (int i = 0; i < 3; ++i)
                 Draw(d, i, 5);
             // Flipping guarantees a change whatever Draw put there. Frame 2 starts from the plain
             // drawing again, so against frame 1 it differs at both (9, 7) and (0, 0).
             SetPixel(d, 1, 9, 7, 1 - Pixel(d, 1, 9, 7));
             SetPixel(d, 2, 0, 0, 1 - Pixel(d, 2, 0, 0));
         }},
        {"everything changed",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 17, 9, 4);
             for (int i = 0; i < 4; ++i)
                 Fill(d, i, i % 2);
         }},
        {"patterns everywhere",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 31, 11, 4);
             for (int i = 0; i < 4; ++i)
                 Draw(d, i, static_cast<unsigned>(i + 1));
         }},
        {"right edge only",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 40, 10, 3);
             for (int i = 0; i < 3; ++i)
                 Draw(d, i, 3);
             for (int y = 2; y < 5; ++y)
                 SetPixel(d, 1, 39, y, 1 - Pixel(d, 1, 39, y));
             SetPixel(d, 2, 39, 9, 1 - Pixel(d, 2, 39, 9));
         }},
        {"bottom edge only",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 9, 20, 3);
             for (int i = 0; i < 3; ++i)
                 Draw(d, i, 4);
             for (int x = 0; x < 9; ++x)
                 SetPixel(d, 1, x, 19, 1 - Pixel(d, 1, x, 19));
             // Frame 2 has the drawing's own bottom row back, with its last pixel forced to 0.
             SetPixel(d, 2, 8, 19, 0);
         }},
        {"ball over a drawing",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 64, 48, 7);
             for (int i = 0; i < 7; ++i) {
                 Draw(d, i, 6);
                 // Centres run from x = 6 to x = 60, so the last disc is cut by the right edge at
                 // 63. Neighbouring discs overlap, being 9 apart with radius 6.
                 Disc(d, i, 6 + i * 9, 20 + (i % 3) * 5, 6, i % 2);
             }
         }},
        {"1 x 1",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 1, 1, 3);
             SetPixel(d, 1, 0, 0, 0);
         }},
        {"1 x 1024",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 1, 1024, 2);
             for (int i = 0; i < 2; ++i)
                 Draw(d, i, static_cast<unsigned>(i + 3));
         }},
        {"1024 x 1",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 1024, 1, 2);
             Draw(d, 1, 5);
         }},
        {"odd 17 x 33",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 17, 33, 3);
             Draw(d, 1, 7);
             Draw(d, 2, 7);
             Disc(d, 2, 16, 32, 3, 0);
         }},
        {"1024 x 1024",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 1024, 1024, 3);
             Draw(d, 0, 3);
             CopyFrame(d, 1, 0);
             // 1000 + 30 passes 1023, so the disc is cut at the right and at the bottom.
             Disc(d, 1, 1000, 1000, 30, 0);
             Draw(d, 2, 4);
         }},
        {"identical frames past 65535 hundredths",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 12, 4, 5);
             for (int i = 0; i < 4; ++i) {
                 Draw(d, i, 3);
                 d.SetFrameTime(i, 30000);
             }
             d.SetFrameTime(4, 65535);
             // Frames 0 to 3 are equal and last 3 x 30000 + 140000 = 230000 together, which takes
             // three delays of 65535 and one of 33395.
             d.SetFrameTime(3, 140000);  // one frame longer than a delay can say, twice over
         }},
        {"one frame",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 7, 3, 1);
             Draw(d, 0, 1);
         }},
        {"two frames",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 8, 2, 2);
             Draw(d, 1, 2);
         }},
    };
}

}  // namespace giftest
