// Pictures through the clipboard and from BMP files: Copy, Cut, Paste and Insert bitmap. The
// clipboard holds 24-bit pictures; frames and floating pictures are monochrome, and pictures
// coming in take the import's threshold (dark below mid-grey).

#include <string>

#include "document/KalvettoDoc.h"
#include "view/ports/ClipboardPort.h"
#include "view/exchange/Dib.h"
#include "view/KalvettoView.h"

namespace {

// The clipboard's messages use the application's name as their caption.
constexpr const char* kMessageCaption = "Kalvetto";

// A monochrome bitmap of the picture, or null when the raster layer cannot hold its size.
std::unique_ptr<CBitmap> MakePictureBitmap(const CMonoPicture& picture) {
    auto pbm = std::make_unique<CBitmap>();
    if (!pbm->CreateBitmap(picture.nWidth, picture.nHeight, 1, 1, picture.bits.data()))
        return nullptr;
    return pbm;
}

}  // namespace

void CKalvettoView::CopyFrameToClipboard(const CRect& rc) {
    if (rc.IsRectEmpty())
        return;
    CBitmap* pFrame = DrawingBitmap();
    if (pFrame == nullptr || m_pClipboard == nullptr)
        return;
    CRect rcIn;
    if (!rcIn.IntersectRect(rc, FrameRect()))
        return;
    const std::vector<BYTE> dib =
        MonoToDib24(pFrame->GetBits(), m_sizeFrame.cx, m_sizeFrame.cy, rcIn);
    // A clipboard that cannot be had, or that refuses the data, abandons the copy silently.
    if (!m_pClipboard->OpenClipboard())
        return;
    m_pClipboard->SetDib(dib);
    m_pClipboard->CloseClipboard();
}

void CKalvettoView::CopySelectionToClipboard() {
    if (m_rcSelSource.IsRectEmpty() || !m_pbmSelection || m_pClipboard == nullptr)
        return;
    const int w = m_rcSelSource.Width();
    const int h = m_rcSelSource.Height();
    if (m_pbmSelection->GetWidth() < w || m_pbmSelection->GetHeight() < h)
        return;
    const std::vector<BYTE> dib = MonoToDib24(m_pbmSelection->GetBits(), m_pbmSelection->GetWidth(),
                                              m_pbmSelection->GetHeight(), CRect(0, 0, w, h));
    if (!m_pClipboard->OpenClipboard())
        return;
    m_pClipboard->SetDib(dib);
    m_pClipboard->CloseClipboard();
}

std::unique_ptr<CBitmap> CKalvettoView::ReadClipboardPicture() {
    if (m_pClipboard == nullptr || !m_pClipboard->OpenClipboard()) {
        m_pPrompts->MessageBox("Failed to open", kMessageCaption);
        return nullptr;
    }
    const CClipboardPicture clip = m_pClipboard->GetPicture();
    m_pClipboard->CloseClipboard();
    if (clip.form == CClipboardPicture::Form::None) {
        m_pPrompts->MessageBox("Failed to acquire data", kMessageCaption);
        return nullptr;
    }
    const CDibRead read = clip.form == CClipboardPicture::Form::BmpFile
                              ? ReadBmpFile24(std::span<const BYTE>(clip.data))
                              : ReadDib24(std::span<const BYTE>(clip.data));
    std::unique_ptr<CBitmap> pbm;
    if (read.status == DibStatus::Ok)
        pbm = MakePictureBitmap(read.picture);
    if (!pbm)
        m_pPrompts->MessageBox("This is not a 24 bits DIB", kMessageCaption);
    return pbm;
}

void CKalvettoView::OnEditCopy() {
    if (m_nTool == TOOL_FLOATING) {
        CopySelectionToClipboard();
    } else {
        CopyFrameToClipboard(FrameRect());
    }
}

void CKalvettoView::OnEditCut() {
    KeepLiftStep();
    RecordHistoryStep(HISTORY_PICTURE);
    NameLastStep("cut on frame #");
    if (m_nTool == TOOL_FLOATING) {
        // The lift has already cleared the frame under the picture: it leaves with the cut.
        CopySelectionToClipboard();
        m_rcSelSource.SetRectEmpty();
        m_rcSelDest.SetRectEmpty();
        m_bSelStepRecorded = false;
        InvalidateSelectionMarks();
    } else {
        CopyFrameToClipboard(FrameRect());
    }
    ComposeImage();
    PresentImage();
    GetDocument()->SetModifiedFlag(TRUE);
}

void CKalvettoView::OnEditPaste() {
    // A picture that cannot be read still records the step and places the picture floating
    // now; nothing floats after it.
    FloatPicture(ReadClipboardPicture(), FloatingNow::Place);
    NameLastStep("paste on frame #");
    GetDocument()->SetModifiedFlag(TRUE);
}

void CKalvettoView::OnEditInsertBitmap() {
    if (m_pPictureFile == nullptr)
        return;
    const std::optional<std::string> path = m_pPictureFile->AskBitmapToInsert();
    if (!path)
        return;
    // A file that cannot be opened, is no BMP, is not 24-bit or is shorter than its rows ends
    // the command silently.
    const CDibRead read = ReadBmpFile24(path->c_str());
    std::unique_ptr<CBitmap> pbm;
    if (read.status == DibStatus::Ok)
        pbm = MakePictureBitmap(read.picture);
    if (pbm) {
        FloatPicture(std::move(pbm), FloatingNow::Place);
        NameLastStep("insert picture on frame #");
        GetDocument()->SetModifiedFlag(TRUE);
    }
    m_pWnd->Invalidate(EraseBackground::No);
}
