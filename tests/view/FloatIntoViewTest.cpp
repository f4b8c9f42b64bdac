// A picture that starts floating (Paste, Insert bitmap, the text tool put it at the frame's
// top-left corner) is scrolled into view when the view shows another part of the frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "SelectionFakes.h"
#include "document/export/PixelFunctions.h"
#include "view/exchange/Dib.h"
#include "support/ScratchFolder.h"

namespace {

std::vector<BYTE> BlackDib(int w, int h) {
    std::vector<BYTE> mono(static_cast<std::size_t>(MonoStride(w) * h), 0x00);
    return MonoToDib24(mono.data(), w, h, CRect(0, 0, w, h));
}

struct Route {
    const char* name;
    std::function<void(SelectionFixture&, CSize)> floatPicture;  // a picture of that size
};

const Route kRoutes[] = {
    {"Paste",
     [](SelectionFixture& f, CSize size) {
         f.clipboard.content = {CClipboardPicture::Form::Dib, BlackDib(size.cx, size.cy)};
         f.v().OnCommand(ID_EDIT_PASTE);
     }},
    {"InsertBitmap",
     [](SelectionFixture& f, CSize size) {
         const testsupport::ScratchFolder dir;
         const std::string path = dir / "float_into_view.bmp";
         const std::vector<BYTE> file = Dib24ToBmpFile(BlackDib(size.cx, size.cy));
         std::ofstream(path, std::ios::binary | std::ios::trunc)
             .write(reinterpret_cast<const char*>(file.data()),
                    static_cast<std::streamsize>(file.size()));
         f.pictureFile.answer = path;
         f.v().OnCommand(ID_EDIT_INSERT_BITMAP);
     }},
    {"TextTool",
     [](SelectionFixture& f, CSize size) {
         // The fake glyphs are 6-pixel cells as high as the point size.
         CFontChoice c;
         c.nPointSize = 10 * size.cy;
         c.strFaceName = "Sans";
         c.strText = std::string(static_cast<std::size_t>(size.cx / 6), 'A');
         f.fontPort.answer = c;
         f.v().OnCommand(ID_TOOL_TEXT);
     }},
};

TEST(FloatIntoView, TheNewPictureIsScrolledIntoView) {
    // Zoom 4 on 160 x 120: the content is 640 x 480 plus the margins; the window shows a page
    // of 300 x 200 of it, or all of it. Positions follow from the margins (mx, my).
    using At = std::function<CPoint(int mx, int my)>;
    struct Case {
        const char* name;
        bool bScrolls;  // the content is larger than the window
        CSize size;     // the picture
        At before;      // where the view is scrolled to
        At expect;
    };
    const Case cases[] = {
        {"shows the middle: back to the picture's corner", true, CSize(12, 10),
         [](int, int) { return CPoint(600, 500); }, [](int mx, int my) { return CPoint(mx, my); }},
        {"already shows it: no scroll", true, CSize(12, 10),
         [](int mx, int my) { return CPoint(mx - 10, my - 10); },
         [](int mx, int my) { return CPoint(mx - 10, my - 10); }},
        {"shows what lies before it: the least scroll", true, CSize(12, 10),
         [](int, int) { return CPoint(0, 0); },
         [](int mx, int) { return CPoint(mx + 48 - 300, 0); }},  // the top margin is small
        {"the whole content shows: nothing to scroll", false, CSize(12, 10),
         [](int, int) { return CPoint(0, 0); }, [](int, int) { return CPoint(0, 0); }},
        {"larger than the page: its top-left corner", true, CSize(156, 100),
         [](int, int) { return CPoint(900, 700); }, [](int mx, int my) { return CPoint(mx, my); }},
    };
    for (const Route& r : kRoutes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ": " + c.name);
            SelectionFixture f;
            f.v().SetZoom(4);
            const int mx = f.v().m_nMarginX;
            const int my = f.v().m_nMarginY;
            ASSERT_GT(mx + 48, 300);  // the "least scroll" case needs the corner past the page
            ASSERT_LT(my + 40, 200);
            const CSize total = f.v().GetZoomedScrollTotal();
            f.wnd.nScrollLimitX = c.bScrolls ? total.cx - 300 : 0;
            f.wnd.nScrollLimitY = c.bScrolls ? total.cy - 200 : 0;
            f.wnd.ptScroll = c.before(mx, my);
            r.floatPicture(f, c.size);
            ASSERT_EQ(f.v().m_nTool, TOOL_FLOATING);
            ASSERT_EQ(f.v().m_rcSelDest.Size(), c.size);
            EXPECT_EQ(f.wnd.ptScroll, c.expect(mx, my));
        }
    }
}

}  // namespace
