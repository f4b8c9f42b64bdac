// The text command with a fake dialog and a fake glyph source whose characters are 6-pixel
// cells with recognisable ink.

#include <gtest/gtest.h>

#include "view/SelectionFakes.h"
#include "tools/TransformGeometry.h"

namespace {

// nPointSize counts tenths of a point, so the default of 120 means 12 points.
CFontChoice Choice(const std::string& text, int nPointSize = 120) {
    CFontChoice c;
    c.nPointSize = nPointSize;
    c.strFaceName = "Sans";
    c.strText = text;
    return c;
}

// The text picture as rows of '#' (black) and '.' (white).
std::vector<std::string> PictureRows(SelectionFixture& f) {
    // The size comes from the source rectangle, the picture's own, so moving or scaling the text
    // wouldn't change the rows. Ink in a colour other than kBlack also reads as '.'.
    std::vector<std::string> rows;
    for (int y = 0; y < f.v().m_rcSelSource.Height(); ++y) {
        std::string row;
        for (int x = 0; x < f.v().m_rcSelSource.Width(); ++x)
            row += f.PicturePixel(x, y) == kBlack ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(TextTool, TwelvePointsGiveTwelvePixelsAtTheTopLeft) {
    SelectionFixture f;
    f.fontPort.answer = Choice("AB");
    f.v().OnCommand(ID_TOOL_TEXT);
    EXPECT_EQ(f.v().m_nTool, TOOL_FLOATING);
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 12, 12));
    EXPECT_EQ(f.v().m_rcSelDest, CRect(0, 0, 12, 12));
    ASSERT_FALSE(f.glyphs.fonts.empty());
    const LOGFONT& lf = f.glyphs.fonts.back();
    // In a LOGFONT a positive height asks for the cell height, a negative one for the character
    // height; a width of 0 leaves the proportions to the font.
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfFaceName, "Sans");
    EXPECT_EQ(f.glyphs.lines, std::vector<std::string>{"AB"});
    EXPECT_FALSE(f.v().GetSelectionMarks().IsEmpty());
    // While it floats, the text doesn't count as a change to the document.
    EXPECT_FALSE(f.doc.IsModified());
    // Placed without moving it, the text lands at the frame's top-left corner.
    f.v().OnCommand(ID_TOOL_PEN);
    EXPECT_EQ(f.FramePixel(0, 1, 2), kBlack);
    EXPECT_EQ(f.FramePixel(0, 7, 9), kBlack);
    EXPECT_EQ(f.FramePixel(0, 0, 2), kWhite);
    // Two glyphs, each with ink 3 columns wide and 8 rows high, in rows 2 to 9.
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 2 * 3 * 8);
}

TEST(TextTool, PointSizesTruncateToWholePixels) {
    SelectionFixture f;
    f.fontPort.answer = Choice("A", 105);
    f.v().OnCommand(ID_TOOL_TEXT);
    // 105 is 10.5 points, cut to 10 rows; the fake's cells stay 6 wide.
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 6, 10));
}

TEST(TextTool, LinesBreakOnlyAtLineBreaks) {
    SelectionFixture f;
    f.fontPort.answer = Choice("AB\r\nABCD\nC");
    f.v().OnCommand(ID_TOOL_TEXT);
    // The longest line has 4 cells, 4 × 6 = 24, and three lines of 12 rows give 36. The carriage
    // return and line feed count as one break; counted as two they would add an empty line and 12
    // more rows.
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 24, 36));
}

TEST(TextTool, AmpersandsAndTabs) {
    struct Case {
        const char* text;
        int nWidth;
        std::vector<std::string> drawn;
        bool bUnderlined;
    };
    // A single & vanishes and underlines the next character, while && draws one &, so A&&B takes
    // three cells, 18 pixels.
    const Case cases[] = {
        {"&A", 6, {"A"}, true},
        {"&&", 6, {"&"}, false},
        {"A&&B", 18, {"A&B"}, false},
        {"A\tB", 18, {"A\tB"}, false},  // the tab is one glyph, not a jump to a tab stop
    };
    for (const Case& c : cases) {
        SelectionFixture f;
        f.fontPort.answer = Choice(c.text);
        f.v().OnCommand(ID_TOOL_TEXT);
        EXPECT_EQ(f.v().m_rcSelSource.Width(), c.nWidth) << c.text;
        EXPECT_EQ(f.glyphs.lines, c.drawn) << c.text;
        // The fake draws no underline of its own: the last row is the prefix's underline.
        const std::vector<std::string> rows = PictureRows(f);
        EXPECT_EQ(rows.back(), std::string(c.nWidth, c.bUnderlined ? '#' : '.')) << c.text;
    }
}

TEST(TextTool, StylesShowAndTheColourDoesNot) {
    // Each call has its own fixture, so no style carries over from the render before.
    auto render = [](auto adjust) {
        SelectionFixture f;
        CFontChoice c = Choice("A");
        adjust(c);
        f.fontPort.answer = c;
        f.v().OnCommand(ID_TOOL_TEXT);
        return PictureRows(f);
    };
    const auto plain = render([](CFontChoice&) {});
    const auto bold = render([](CFontChoice& c) { c.nWeight = 700; });
    const auto italic = render([](CFontChoice& c) { c.bItalic = true; });
    const auto underline = render([](CFontChoice& c) { c.bUnderline = true; });
    const auto strike = render([](CFontChoice& c) { c.bStrikeOut = true; });
    const auto red = render([](CFontChoice& c) { c.crColor = RGB(255, 0, 0); });
    EXPECT_EQ(plain[5], ".###..");
    // Bold widens the ink by one column to the right.
    EXPECT_EQ(bold[5], ".####.");
    // The slant moves row 2 one column right and leaves row 8 in place, so both are checked.
    EXPECT_EQ(italic[2], "..###.");
    EXPECT_EQ(italic[8], ".###..");
    EXPECT_EQ(underline[11], "######");
    EXPECT_EQ(strike[6], "######");
    EXPECT_EQ(plain[6], ".###..");
    // Red ink would read as '.' in these rows, so equality shows that the text is still drawn in
    // black.
    EXPECT_EQ(red, plain);
}

TEST(TextTool, AFloatingSelectionIsDroppedNotPlaced) {
    SelectionFixture f;
    f.Block(0, CRect(50, 50, 60, 60), kBlack);
    f.Lift(50, 50, 60, 60);
    f.fontPort.answer = Choice("A");
    f.v().OnCommand(ID_TOOL_TEXT);
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 6, 12));
    // The lift had already whitened its place and the text isn't in the frame yet, so no black is
    // left.
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 0);
    f.v().OnCommand(ID_TOOL_PEN);
    EXPECT_EQ(f.CountBlack(0, CRect(50, 50, 60, 60)), 0);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 6, 12)), 24);
    // Undo as after a paste: the frame from before the command; once more, before the lift.
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 0);
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(50, 50, 60, 60)), 100);
}

TEST(TextTool, UndoRightAfterTheCommandBehavesAsAfterAPaste) {
    SelectionFixture f;
    f.Dot(0, 100, 100);
    f.fontPort.answer = Choice("AB");
    const int nPos = f.v().m_nHistoryPos;
    f.v().OnCommand(ID_TOOL_TEXT);
    // The command adds a single history step, which the undo below takes back.
    EXPECT_EQ(f.v().m_nHistoryPos, nPos + 1);
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 1);
    EXPECT_EQ(f.FramePixel(0, 100, 100), kBlack);
    f.v().OnCommand(ID_EDIT_REDO);
    // Redo brings back the placed text: 2 glyphs × 24 black pixels.
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 12, 12)), 48);
}

TEST(TextTool, RotateModeStartsFromTheTextsOwnRectangle) {
    SelectionFixture f;
    f.v().OnCommand(ID_SEL_ROTATE);
    f.Lift(50, 50, 90, 70);  // leaves a quadrilateral elsewhere
    f.fontPort.answer = Choice("AB");
    f.v().OnCommand(ID_TOOL_TEXT);
    EXPECT_EQ(f.v().m_ptCorner, RectCorners(CRect(0, 0, 12, 12)));
    // The 12 × 12 rectangle has its centre at (6, 6); a value left from the lifted picture would
    // be (70, 60).
    EXPECT_EQ(f.v().m_ptSelCenter, CPoint(6, 6));
    EXPECT_EQ(f.v().m_fSelAngle, 0.0f);
    // Shown at once, and committed in the shape shown.
    EXPECT_EQ(f.WorkPixel(1, 5), kBlack);
    f.v().OnCommand(ID_TOOL_PEN);
    EXPECT_EQ(f.FramePixel(0, 1, 5), kBlack);
}

TEST(TextTool, CancelOrEmptyTextChangesNothing) {
    for (const std::optional<CFontChoice>& answer :
         {std::optional<CFontChoice>(), std::optional<CFontChoice>(Choice("")),
          std::optional<CFontChoice>(Choice("\r\n"))}) {
        SelectionFixture f;
        f.Block(0, CRect(50, 50, 60, 60), kBlack);
        f.Lift(50, 50, 60, 60);
        // Taken after the lift, so the lift's own step doesn't count as a change.
        const int nPos = f.v().m_nHistoryPos;
        f.fontPort.answer = answer;
        f.v().OnCommand(ID_TOOL_TEXT);
        EXPECT_EQ(f.v().m_nHistoryPos, nPos);
        EXPECT_EQ(f.v().m_rcSelSource, CRect(50, 50, 60, 60));
        f.v().OnCommand(ID_TOOL_PEN);
        // The picture still floated at its old place, so putting it down restores the 100 pixels.
        EXPECT_EQ(f.CountBlack(0, CRect(50, 50, 60, 60)), 100);
    }
}
