// The text command: the text typed in the font dialog, drawn black on white into a picture just
// big enough for it, becomes the floating picture at the frame's top-left corner.

#include "raster/CGdiObject.h"
#include "tools/SelectionGeometry.h"
#include "tools/SelectionMarks.h"
#include "view/FontPort.h"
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

    m_dcSelection.SaveDC();
    m_dcSelection.SetBkMode(TRANSPARENT);
    m_dcSelection.SetTextColor(RGB(0, 0, 0));
    m_dcSelection.SelectObject(&font);
    CRect rcText(0, 0, 0, 0);
    m_dcSelection.DrawText(choice->strText, &rcText, DT_CALCRECT);
    m_dcSelection.RestoreDC(-1);
    const int w = rcText.Width();
    const int h = rcText.Height();
    // An empty text places nothing and records nothing.
    if (w <= 0 || h <= 0)
        return;
    auto pbm = std::make_unique<CBitmap>();
    if (!pbm->CreateBitmap(w, h, 1, 1, nullptr))
        return;

    // A floating picture present now is dropped, not placed; the frame from before its lift
    // stays in the history.
    KeepLiftStep();
    m_rcSelSource.SetRectEmpty();
    m_rcSelDest.SetRectEmpty();

    SetSelectionPicture(std::move(pbm));
    // Established as a pasted picture is, so that the rotate and fit modes start from the
    // text's own rectangle.
    EstablishSelection(CRect(0, 0, w, h));
    m_nTool = TOOL_FLOATING;
    m_nSelGrab = SEL_GRAB_RENDER;
    InvalidateSelectionMarks();

    RecordHistoryStep(HISTORY_PICTURE);
    m_bSelStepRecorded = true;

    m_dcSelection.SaveDC();
    m_dcSelection.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    m_dcSelection.SetBkMode(TRANSPARENT);
    m_dcSelection.SetTextColor(RGB(0, 0, 0));
    m_dcSelection.SelectObject(&font);
    CRect rcDraw(0, 0, w, h);
    m_dcSelection.DrawText(choice->strText, &rcDraw, 0);
    m_dcSelection.RestoreDC(-1);

    ComposeImage();
    PresentImage();
    ScrollFloatingPictureIntoView();
}
