/*
 * Measures lines of text and renders them into masks of one bit a pixel, using Qt fonts. Each port
 * method builds its font anew with MakeFont, and both measuring and rendering pass the text
 * through LineText, so they agree on font and characters. RenderLine paints black on white into a
 * QImage and then turns the dark pixels into mask bits.
 */
#include "app/QtGlyphSource.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kDefaultHeight = 16;
constexpr int kMaxLinePixels = 1 << 24;  // refuse to render absurdly long lines at once

// Tabs are not expanded: a tab stands for one space, wherever it is.
QString LineText(std::string_view line) {
    QString s = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

// A positive lfHeight is the cell height as it stands, even when the fitted font comes out
// smaller; otherwise the font decides.
int CellHeight(const LOGFONT& lf, const QFontMetrics& fm) {
    return lf.lfHeight > 0 ? lf.lfHeight : fm.height();
}

}  // namespace

QFont CQtGlyphSource::MakeFont(const LOGFONT& lf) {
    QFont font = QGuiApplication::font();
    if (!lf.lfFaceName.empty())
        font.setFamily(QString::fromStdString(lf.lfFaceName));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    // A weight of 0 keeps the application font's own. The clamp holds the rest to the range QFont
    // accepts.
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp<int>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    const int nCell = lf.lfHeight > 0   ? lf.lfHeight
                      : lf.lfHeight < 0 ? -lf.lfHeight
                                        : kDefaultHeight;
    font.setPixelSize(std::max(1, nCell));
    if (lf.lfHeight > 0) {
        // A cell height: shrink the character size until ascent plus descent fit the cell.
        for (int k = 0; k < 8; ++k) {
            // Scales the size by cell over height, but takes off at least one pixel so that each
            // round makes progress. With a cell of 20 and a height of 24 at size 20, the next size
            // is min(19, 20 * 20 / 24) = 16.
            const int nHeight = QFontMetrics(font).height();
            if (nHeight <= nCell || font.pixelSize() <= 1)
                break;
            const int nSize = font.pixelSize();
            font.setPixelSize(std::max(1, std::min(nSize - 1, nSize * nCell / nHeight)));
        }
    }
    return font;
}

GlyphMetrics CQtGlyphSource::GetMetrics(const LOGFONT& lf) {
    const QFontMetrics fm(MakeFont(lf));
    GlyphMetrics m;
    m.nHeight = CellHeight(lf, fm);
    m.nAscent = fm.ascent();
    m.nUnderlineThickness = std::max(1, fm.lineWidth());
    // Keeps the underline inside the cell: with height 16, thickness 1, ascent 13 and an offset of
    // 4, it moves from row 17 up to row 15.
    m.nUnderlinePos = std::min(m.nHeight - m.nUnderlineThickness, fm.ascent() + fm.underlinePos());
    return m;
}

int CQtGlyphSource::GetTextWidth(const LOGFONT& lf, std::string_view line) {
    return QFontMetrics(MakeFont(lf)).horizontalAdvance(LineText(line));
}

GlyphMask CQtGlyphSource::RenderLine(const LOGFONT& lf, std::string_view line) {
    const QFont font = MakeFont(lf);
    const QFontMetrics fm(font);
    const QString text = LineText(line);
    GlyphMask mask;
    mask.nHeight = CellHeight(lf, fm);
    // right() is the last column covered, hence the + 1 below to make it a width.
    const int nAdvance = fm.horizontalAdvance(text);
    // Italic and some faces draw past the advance: keep what overhangs on the right.
    mask.nWidth = std::max(nAdvance, fm.boundingRect(text).right() + 1);
    // The product is formed in long long because two ints could overflow. At a height of 16 the
    // limit allows a width of 1048576.
    if (mask.nWidth <= 0 || mask.nHeight <= 0 ||
        static_cast<long long>(mask.nWidth) * mask.nHeight > kMaxLinePixels) {
        // Such a line gets a mask without ink, as wide as its advance.
        mask.nWidth = std::max(0, nAdvance);
        mask.bits.assign(static_cast<std::size_t>(mask.Stride()) * std::max(0, mask.nHeight), 0);
        return mask;
    }
    QImage image(mask.nWidth, mask.nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // drawText takes the baseline, so the ascent puts the top of the cell on row 0.
        painter.drawText(0, fm.ascent(), text);
    }
    mask.bits.assign(static_cast<std::size_t>(mask.Stride()) * mask.nHeight, 0);
    for (int y = 0; y < mask.nHeight; ++y) {
        const QRgb* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        BYTE* pOut = mask.bits.data() + static_cast<std::size_t>(y) * mask.Stride();
        for (int x = 0; x < mask.nWidth; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (qGray(pRow[x]) < 128)
                pOut[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    return mask;
}
