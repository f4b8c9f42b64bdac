#pragma once
// Fakes of the selection's ports (clipboard, picture file dialog, text dialog, glyphs, marks)
// and helpers that drive the selection tool with window points.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ViewFakes.h"
#include "raster/GlyphSource.h"
#include "view/ports/ClipboardPort.h"
#include "view/exchange/Dib.h"
#include "view/ports/FontPort.h"
#include "view/ports/SelectionMarksPort.h"

class FakeClipboardPort : public IClipboardPort {
  public:
    bool OpenClipboard() override {
        if (!bCanOpen)
            return false;
        ++nOpen;
        bOpen = true;
        return true;
    }
    void CloseClipboard() override {
        ++nClose;
        bOpen = false;
    }
    bool SetDib(const std::vector<BYTE>& dib) override {
        EXPECT_TRUE(bOpen);
        offered.push_back(dib);
        content.form = CClipboardPicture::Form::Dib;
        content.data = dib;
        return true;
    }
    CClipboardPicture GetPicture() override {
        EXPECT_TRUE(bOpen);
        return content;
    }

    bool bCanOpen = true;
    bool bOpen = false;
    int nOpen = 0;
    int nClose = 0;
    std::vector<std::vector<BYTE>> offered;
    CClipboardPicture content;
};

class FakePictureFilePort : public IPictureFilePort {
  public:
    std::optional<std::string> AskBitmapToInsert() override {
        ++nAsked;
        return answer;
    }
    std::optional<std::string> answer;
    int nAsked = 0;
};

class FakeFontPort : public IFontPort {
  public:
    std::optional<CFontChoice> RunFontDialog() override { return answer; }
    std::optional<CFontChoice> answer;
};

// Every character, tabs included, is a 6-pixel cell; its ink is a block in columns 1 … 3 (1 … 4
// in bold), rows 2 … height − 3, shifted one column right in its top half when italic. The
// underline is the last row, the strike-out the middle row, both drawn by the source.
class FakeGlyphSource : public IGlyphSource {
  public:
    static constexpr int kCell = 6;
    GlyphMetrics GetMetrics(const LOGFONT& lf) override {
        GlyphMetrics m;
        m.nHeight = lf.lfHeight;
        m.nAscent = lf.lfHeight - 2;
        m.nUnderlinePos = lf.lfHeight - 1;
        m.nUnderlineThickness = 1;
        return m;
    }
    int GetTextWidth(const LOGFONT& lf, std::string_view line) override {
        fonts.push_back(lf);
        return kCell * static_cast<int>(line.size());
    }
    GlyphMask RenderLine(const LOGFONT& lf, std::string_view line) override {
        fonts.push_back(lf);
        lines.emplace_back(line);
        GlyphMask m;
        m.nWidth = kCell * static_cast<int>(line.size());
        m.nHeight = lf.lfHeight;
        m.bits.assign(static_cast<std::size_t>(m.Stride() * m.nHeight), 0);
        auto ink = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= m.nWidth || y >= m.nHeight)
                return;
            m.bits[static_cast<std::size_t>(y * m.Stride() + x / 8)] |=
                static_cast<BYTE>(0x80 >> (x % 8));
        };
        const int nRight = lf.lfWeight >= 700 ? 4 : 3;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const int x0 = kCell * static_cast<int>(k);
            for (int y = 2; y <= m.nHeight - 3; ++y) {
                const int shift = lf.lfItalic && y < m.nHeight / 2 ? 1 : 0;
                for (int x = 1; x <= nRight; ++x)
                    ink(x0 + x + shift, y);
            }
        }
        for (int x = 0; x < m.nWidth; ++x) {
            if (lf.lfUnderline)
                ink(x, m.nHeight - 1);
            if (lf.lfStrikeOut)
                ink(x, m.nHeight / 2);
        }
        return m;
    }
    std::vector<LOGFONT> fonts;
    std::vector<std::string> lines;
};

class FakeMarksPort : public ISelectionMarksPort {
  public:
    void InvalidateSelectionMarks() override { ++nInvalidated; }
    int nInvalidated = 0;
};

// A view with the selection's ports attached, and mouse gestures in frame coordinates.
struct SelectionFixture : ViewFixture {
    explicit SelectionFixture(int nFrames = 1, CSize sizeFrame = CSize(160, 120))
        : ViewFixture(nFrames, sizeFrame) {
        view->SetSelectionPorts(&clipboard, &pictureFile, &fontPort, &glyphs, &marks);
    }
    CKalvettoView& v() { return *view; }
    // The window point of frame pixel (x, y).
    CPoint Win(int x, int y) const {
        return CPoint(view->m_nMarginX + view->m_nZoom * x, view->m_nMarginY + view->m_nZoom * y);
    }
    void Press(int x, int y) { view->OnLButtonDown(MK_LBUTTON, Win(x, y)); }
    void Move(int x, int y) { view->OnMouseMove(MK_LBUTTON, Win(x, y)); }
    void Release(int x, int y) { view->OnLButtonUp(0, Win(x, y)); }
    void Drag(int x0, int y0, int x1, int y1) {
        Press(x0, y0);
        Move(x1, y1);
        Release(x1, y1);
    }
    // Chooses the selection tool and lifts the band (x0, y0)-(x1, y1).
    void Lift(int x0, int y0, int x1, int y1) {
        view->OnCommand(ID_TOOL_SELECTION);
        Drag(x0, y0, x1, y1);
    }
    void FillFrame(int nFrame, COLORREF cr) {
        doc.GetFrameDC(nFrame)->FillSolidRect(0, 0, doc.GetFrameSize().cx, doc.GetFrameSize().cy,
                                              cr);
    }
    void Block(int nFrame, const CRect& rc, COLORREF cr) {
        doc.GetFrameDC(nFrame)->FillSolidRect(rc.left, rc.top, rc.Width(), rc.Height(), cr);
    }
    // Black pixels of frame nFrame inside rc.
    int CountBlack(int nFrame, const CRect& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += FramePixel(nFrame, x, y) == kBlack;
        return n;
    }
    COLORREF PicturePixel(int x, int y) const {
        return view->m_dcSelection.GetPixel(x, y) == kBlack ? kBlack : kWhite;
    }
    bool Enabled(UINT nID) {
        CCmdUI ui(nID);
        view->OnUpdateCommand(nID, ui);
        return ui.m_bEnabled;
    }

    FakeClipboardPort clipboard;
    FakePictureFilePort pictureFile;
    FakeFontPort fontPort;
    FakeGlyphSource glyphs;
    FakeMarksPort marks;
};
