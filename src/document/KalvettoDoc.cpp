/*
 * Holds the animation's frames and backdrop and records changes to them. An operation that takes
 * an index looks the frame up through FindFrame or relies on a check made with it, and turns a
 * missing frame into its own fallback: 0, null, no effect, the front of the list or an exception.
 * The edits build on raw steps such as AppendFrame and PutBackdrop and then call SetModifiedFlag,
 * so readers and the history can use the raw steps without marking a change. Frames are owned by
 * the list and change hands as unique pointers.
 */
#include "document/KalvettoDoc.h"

#include <stdexcept>
#include <utility>

#include "document/KalvettoDocPort.h"

std::string FrameLimitMessage(std::uint64_t nWouldHave) {
    return "An animation holds at most " + std::to_string(kMaxFrameCount) +
           " frames; this would make " + std::to_string(nWouldHave) + ".";
}

CKalvettoDoc::CKalvettoDoc() = default;

CKalvettoDoc::~CKalvettoDoc() = default;

CFrame* CKalvettoDoc::FindFrame(int nIndex) const {
    // The test is made on the signed value, because a negative index cast to size_t would become a
    // huge one. The -1 from FindFrameIndex therefore names no frame here.
    if (nIndex < 0 || nIndex >= GetFrameCount())
        return nullptr;
    return m_frameList[static_cast<std::size_t>(nIndex)].get();
}

void CKalvettoDoc::SetDefaultFrameTime(int nTime) {
    m_nDefaultFrameTime = nTime;
    SetModifiedFlag();
}

int CKalvettoDoc::GetFrameTime(int nIndex) const {
    const CFrame* pFrame = FindFrame(nIndex);
    return pFrame ? pFrame->m_nFrameTime : 0;
}

void CKalvettoDoc::SetFrameTime(int nIndex, int nTime) {
    CFrame* pFrame = FindFrame(nIndex);
    if (pFrame == nullptr)
        return;
    // Compared before the store, so writing the same time again neither sets the flag nor raises
    // the change count.
    if (pFrame->m_nFrameTime != nTime)
        SetModifiedFlag();
    pFrame->m_nFrameTime = nTime;
}

// The two ways to reach a frame's pixels for writing: a recovery copy being written may still
// share them.
CDC* CKalvettoDoc::GetFrameDC(int nIndex) {
    CFrame* pFrame = FindFrame(nIndex);
    if (pFrame == nullptr)
        return nullptr;
    pFrame->PrepareToWrite();
    return &pFrame->m_dc;
}

CBitmap* CKalvettoDoc::GetFrameBitmap(int nIndex) {
    CFrame* pFrame = FindFrame(nIndex);
    if (pFrame == nullptr)
        return nullptr;
    pFrame->PrepareToWrite();
    return &pFrame->m_bitmap;
}

int CKalvettoDoc::AddFrame() {
    AppendFrame(std::make_unique<CFrame>(m_sizeFrame.cx, m_sizeFrame.cy));
    SetModifiedFlag();
    return GetFrameCount() - 1;
}

void CKalvettoDoc::InsertFrame(int nIndex) {
    InsertFrame(nIndex, std::make_unique<CFrame>(m_sizeFrame.cx, m_sizeFrame.cy));
    SetModifiedFlag();
}

void CKalvettoDoc::DeleteFrame(int nIndex) {
    if (FindFrame(nIndex) == nullptr)
        throw std::out_of_range("no frame has that index");
    m_frameList.erase(m_frameList.begin() + nIndex);
    SetModifiedFlag();
}

std::uint64_t CKalvettoDoc::GetFrameId(int nIndex) const {
    const CFrame* pFrame = FindFrame(nIndex);
    return pFrame ? pFrame->m_nId : 0;
}

int CKalvettoDoc::FindFrameIndex(std::uint64_t nId, int nHint) const {
    // 0 is what GetFrameId gives for a missing frame, so such an id passed on finds nothing.
    if (nId == 0)
        return -1;
    // The hint is checked against the id, so an outdated one costs a search but cannot give the
    // wrong frame.
    if (const CFrame* pFrame = FindFrame(nHint); pFrame && pFrame->m_nId == nId)
        return nHint;
    for (std::size_t i = 0; i < m_frameList.size(); ++i)
        if (m_frameList[i]->m_nId == nId)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::unique_ptr<CFrame>> CKalvettoDoc::TakeFrames() {
    return std::exchange(m_frameList, {});
}

void CKalvettoDoc::PutFrames(std::vector<std::unique_ptr<CFrame>> frames) {
    m_frameList = std::move(frames);
    SetModifiedFlag();
}

void CKalvettoDoc::AppendFrame(std::unique_ptr<CFrame> pFrame) {
    m_frameList.push_back(std::move(pFrame));
}

void CKalvettoDoc::InsertFrame(int nIndex, std::unique_ptr<CFrame> pFrame) {
    // The index just past the end names no frame either: with 3 frames, index 3 inserts at the
    // front.
    const auto it = FindFrame(nIndex) ? m_frameList.begin() + nIndex : m_frameList.begin();
    m_frameList.insert(it, std::move(pFrame));
}

void CKalvettoDoc::InsertImportedFrame(int nIndex, std::unique_ptr<CFrame> pFrame) {
    // Imported frames keep their order: the position just past the last frame (the only one an
    // import reaches that names no frame, when it fills an empty animation) appends.
    if (nIndex == GetFrameCount())
        AppendFrame(std::move(pFrame));
    else
        InsertFrame(nIndex, std::move(pFrame));
}

void CKalvettoDoc::SetBackdrop(std::unique_ptr<CFrame> pBackdrop) {
    // PutBackdrop throws on a wrong size, so the flag is set only after the backdrop has been
    // accepted.
    PutBackdrop(std::move(pBackdrop));
    SetModifiedFlag();
}

void CKalvettoDoc::PutBackdrop(std::unique_ptr<CFrame> pBackdrop) {
    if (pBackdrop && (pBackdrop->GetSize() != m_sizeFrame ||
                      pBackdrop->m_bitmap.GetByteSize() != GetFrameByteSize()))
        throw std::invalid_argument("the backdrop must have the animation's frame size");
    m_pBackdrop = std::move(pBackdrop);
}

void CKalvettoDoc::DeleteContents() {
    m_frameList.clear();
    m_pBackdrop.reset();
}

void CKalvettoDoc::TakeContents(CKalvettoDoc& other) {
    DeleteContents();
    m_frameList = std::move(other.m_frameList);
    other.m_frameList.clear();
    m_pBackdrop = std::move(other.m_pBackdrop);
    m_sizeFrame = other.m_sizeFrame;
    m_nDefaultFrameTime = other.m_nDefaultFrameTime;
}

BOOL CKalvettoDoc::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_format = DocumentFormat::None;
    SetModifiedFlag(false);

    const bool bFirst = m_pNewDocumentPort == nullptr || m_pNewDocumentPort->IsFirstNewDocument();
    // The size must be settled before AddFrame below, which makes its frame from m_sizeFrame. A
    // first animation, or a document without a port, keeps the size it already has.
    if (!bFirst)
        m_sizeFrame = m_pNewDocumentPort->RunNewOptionDlg(CSize(160, 120));
    if (m_pNewDocumentPort)
        m_pNewDocumentPort->SetFirstNewDocument(false);

    AddFrame();
    // AddFrame marked the animation modified; this clears the flag again, while the change count
    // stays raised.
    SetModifiedFlag(false);
    m_nDefaultFrameTime = 10;
    return TRUE;
}

std::string CKalvettoDoc::GetProposedSaveName() const {
    const auto nSlash = m_strPathName.find_last_of('/');
    const auto nNameStart = nSlash == std::string::npos ? 0 : nSlash + 1;
    const auto nDot = m_strPathName.find_last_of('.');
    // A dot counts only after the first character of the last component: "/a/clip.gif" gives
    // "/a/clip.klv", but "/a.b/clip" and "/a/.x" have ".klv" added.
    if (nDot != std::string::npos && nDot > nNameStart)
        return m_strPathName.substr(0, nDot) + ".klv";
    return m_strPathName + ".klv";
}
