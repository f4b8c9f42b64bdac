// The text command: the text typed in the font dialog, drawn black on white into a picture just
// big enough for it, becomes the floating picture at the frame's top-left corner.

#include "raster/CGdiObject.h"
#include "view/ports/FontPort.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnToolText() {
    if (m_pFontPort == nullptr)
        return;
    const std::optional<CFontChoice> choice = m_pFontPort->RunFontDialog();
    if (!choice)
        return;

    // The cell height in pixels is the point size: the picture is one bit a pixel, at no
    // particular resolution. The colour of the choice is not used.
    LOGFONT lf;
    lf.lfHeight = choice->nPointSize / 10;
    lf.lfWeight = choice->nWeight;
    lf.lfItalic = choice->bItalic ? 1 : 0;
    lf.lfUnderline = choice->bUnderline ? 1 : 0;
    lf.lfStrikeOut = choice->bStrikeOut ? 1 : 0;
    lf.lfFaceName = choice->strFaceName;
    CFont font;
    font.CreateFontIndirect(&lf, m_pGlyphs);

    CRect rcText(0, 0, 0, 0);
    {
        const CSaveDC saved(m_dcSelection);
        m_dcSelection.SetBkMode(TRANSPARENT);
        m_dcSelection.SetTextColor(RGB(0, 0, 0));
        m_dcSelection.SelectObject(&font);
        m_dcSelection.DrawText(choice->strText, &rcText, DT_CALCRECT);
    }
    const int w = rcText.Width();
    const int h = rcText.Height();
    // An empty text places nothing and records nothing.
    if (w <= 0 || h <= 0)
        return;
    auto pbm = std::make_unique<CBitmap>();
    if (!pbm->CreateBitmap(w, h, 1, 1, nullptr))
        return;
    {
        CDC dcText;
        dcText.CreateCompatibleDC(&m_dcSelection);
        dcText.SelectObject(pbm.get());
        dcText.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
        dcText.SetBkMode(TRANSPARENT);
        dcText.SetTextColor(RGB(0, 0, 0));
        dcText.SelectObject(&font);
        CRect rcDraw(0, 0, w, h);
        dcText.DrawText(choice->strText, &rcDraw, 0);
    }
    // A floating picture present now is dropped, not placed; the frame from before its lift
    // stays in the history. The text floats without marking the animation modified: the
    // release that ends the next gesture does.
    FloatPicture(std::move(pbm), FloatingNow::Drop);
    NameLastStep("text on frame #");
}
