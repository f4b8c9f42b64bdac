// DrawText over the glyph source of the selected font: line breaking, "&" prefixes,
// measuring, and painting the glyph masks in the text colour.

#include <algorithm>
#include <string>
#include <vector>

#include "raster/CDC.h"
#include "raster/GlyphSource.h"
#include "raster/SpanPainter.h"

namespace {

// The ranges index the text after prefix removal, not the caller's string, so they can be passed
// straight to substr when underlines are placed. "A&&B&C" becomes the text "A&BC" with the range
// {3, 1}.
struct TextLine {
    std::string text;                                   // as drawn, prefixes removed
    std::vector<std::pair<size_t, size_t>> underlined;  // byte ranges of underlined characters
};

// The length comes from the lead byte alone: 0xC3 gives 2, while a stray continuation byte gives
// 1, so the caller moves on even through malformed text. The final min cuts a sequence truncated
// by the end of the string. Needs i < s.size().
size_t CodePointLength(const std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Lines break at "\r\n", "\n" and "\r" only (never by width); each line has its prefixes
// resolved: "&&" draws one ampersand, "&x" draws x underlined, a final lone "&" draws nothing.
std::vector<TextLine> Layout(std::string_view str, UINT nFormat) {
    // Starting with one line means an empty string still has the height of one line, and a
    // trailing break adds an empty last line: "a\n" gives two.
    std::vector<TextLine> lines(1);
    const bool prefixes = (nFormat & DT_NOPREFIX) == 0;
    const bool single = (nFormat & DT_SINGLELINE) != 0;
    for (size_t i = 0; i < str.size();) {
        const char c = str[i];
        // Under DT_SINGLELINE the break characters fall through and are kept in the text as
        // ordinary bytes.
        if (!single && (c == '\r' || c == '\n')) {
            i += (c == '\r' && i + 1 < str.size() && str[i + 1] == '\n') ? 2 : 1;
            lines.emplace_back();
            continue;
        }
        TextLine& line = lines.back();
        if (prefixes && c == '&') {
            if (i + 1 >= str.size())
                break;
            if (str[i + 1] == '&') {
                line.text += '&';
                i += 2;
                continue;
            }
            const char next = str[i + 1];
            // Only the ampersand is skipped here, so the next pass sees the break whole and still
            // takes "\r\n" as one. "a&\r\nb" gives the lines "a" and "b".
            if (!single && (next == '\r' || next == '\n')) {
                ++i;
                continue;
            }
            // Takes the whole character so that a multi-byte one is neither split nor half
            // underlined. The offset must be recorded before the append, while text.size() is
            // still the character's start.
            const size_t n = CodePointLength(str, i + 1);
            line.underlined.emplace_back(line.text.size(), n);
            line.text.append(str.substr(i + 1, n));
            i += 1 + n;
            continue;
        }
        line.text += c;
        ++i;
    }
    return lines;
}

}  // namespace

int CDC::DrawText(const char* lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    if (lpszString == nullptr)
        return 0;
    // A negative count means NUL-terminated; otherwise exactly nCount bytes are used, including
    // any NUL among them.
    const size_t n =
        nCount < 0 ? std::char_traits<char>::length(lpszString) : static_cast<size_t>(nCount);
    return DrawText(std::string_view(lpszString, n), lpRect, nFormat);
}

int CDC::DrawText(std::string_view str, LPRECT lpRect, UINT nFormat) {
    const FontData* font = m_state.font.get();
    if (lpRect == nullptr || font == nullptr || font->glyphs == nullptr)
        return 0;
    IGlyphSource& glyphs = *font->glyphs;
    const LOGFONT& lf = font->logFont;
    const GlyphMetrics metrics = glyphs.GetMetrics(lf);
    const std::vector<TextLine> lines = Layout(str, nFormat);
    const int lineHeight = std::max(metrics.nHeight, 0);
    const int height = lineHeight * static_cast<int>(lines.size());

    // Measuring keeps the top left corner and returns before the bitmap is dereferenced. Three
    // lines of 16 pixels from top 10 set bottom to 58 and return 48.
    if (nFormat & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines) {
            widest = std::max(widest, glyphs.GetTextWidth(lf, line.text));
        }
        lpRect->right = lpRect->left + widest;
        lpRect->bottom = lpRect->top + height;
        return height;
    }

    BitmapData& bm = *m_state.bitmap;
    const bool clip = (nFormat & DT_NOCLIP) == 0;
    // Glyph pixels are painted where they fall inside the rectangle (unless DT_NOCLIP); the
    // painter clips to the bitmap.
    auto clipped = [&](const SpanPainter& painter) {
        // The rectangle is half-open: row bottom and column right are not painted. The returned
        // lambda refers to the painter instead of copying it, so the painter must outlive it.
        return [&, clip](long long y, long long x0, long long x1) {
            if (clip) {
                if (y < lpRect->top || y >= lpRect->bottom)
                    return;
                x0 = std::max<long long>(x0, lpRect->left);
                x1 = std::min<long long>(x1, lpRect->right);
            }
            if (x0 < x1)
                painter(y, x0, x1);
        };
    };
    const Paint ink = Paint::OfColour(m_state.crText, bm.IsMono(), R2_COPYPEN);
    const Paint paper = Paint::OfColour(m_state.crBk, bm.IsMono(), R2_COPYPEN);
    const SpanPainter inkPainter(bm, ink), paperPainter(bm, paper);
    auto inkSpan = clipped(inkPainter);
    auto paperSpan = clipped(paperPainter);

    long long top = lpRect->top;
    for (const TextLine& line : lines) {
        const long long left = lpRect->left;
        // The paper goes down before the ink, or it would wipe out the glyphs. It spans the
        // advance width only, so overhanging ink lands on whatever was there.
        if (m_state.nBkMode == OPAQUE) {
            const int width = glyphs.GetTextWidth(lf, line.text);
            for (int r = 0; r < lineHeight; ++r)
                paperSpan(top + r, left, left + width);
        }
        const GlyphMask mask = glyphs.RenderLine(lf, line.text);
        for (int my = 0; my < mask.nHeight; ++my) {
            for (int mx = 0; mx < mask.nWidth;) {
                if (!mask.Ink(mx, my)) {
                    ++mx;
                    continue;
                }
                // Merges neighbouring ink pixels into one painter call: a mask row 0110111 gives
                // the spans [1, 3) and [4, 7).
                int end = mx + 1;
                while (end < mask.nWidth && mask.Ink(end, my))
                    ++end;
                inkSpan(top + my, left + mx, left + end);
                mx = end;
            }
        }
        for (const auto& [start, length] : line.underlined) {
            // Both ends are widths of the line's beginning, not of the character alone, so the
            // underline follows the position the character has within the line. In "Save" with the
            // range {2, 1} it runs from the width of "Sa" to that of "Sav".
            const int x0 = glyphs.GetTextWidth(lf, std::string_view(line.text).substr(0, start));
            const int x1 =
                glyphs.GetTextWidth(lf, std::string_view(line.text).substr(0, start + length));
            for (int r = 0; r < std::max(metrics.nUnderlineThickness, 1); ++r) {
                inkSpan(top + metrics.nUnderlinePos + r, left + x0, left + x1);
            }
        }
        top += lineHeight;
    }
    return height;
}

// Measures the string as it stands: ampersands and line breaks are passed on to the glyph source,
// and the height is that of one line.
CSize CDC::GetTextExtent(std::string_view str) const {
    const FontData* font = m_state.font.get();
    if (font == nullptr || font->glyphs == nullptr)
        return {};
    return {font->glyphs->GetTextWidth(font->logFont, str),
            font->glyphs->GetMetrics(font->logFont).nHeight};
}
