/*
 * Writes the requested side's stored time into the document, to one frame or as the default.
 */
#include "view/history/TimeChange.h"

#include "document/KalvettoDoc.h"

bool CTimeChange::Apply(CKalvettoDoc& doc, Side side) {
    const int nTime = side == Side::Before ? m_nBefore : m_nAfter;
    if (m_nFrameId == 0) {
        doc.SetDefaultFrameTime(nTime);
        return true;
    }
    const int nIndex = doc.FindFrameIndex(m_nFrameId);
    // Fails before any write; ApplyStepChange then clears the whole history.
    if (nIndex < 0)
        return false;
    doc.SetFrameTime(nIndex, nTime);
    return true;
}

int CTimeChange::CurrentFrame(const CKalvettoDoc& doc, Side /*side*/) const {
    // The default time belongs to no frame, so the view stays put.
    return m_nFrameId == 0 ? -1 : doc.FindFrameIndex(m_nFrameId);
}
