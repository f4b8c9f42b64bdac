/*
 * Keeps byte copies of all frame bitmaps and the backdrop for two sides, and writes one side back
 * over the document. Take fills a Pictures from the document; Apply looks the frames up by
 * identity and overwrites their pixels in place, so the frame objects, their order and their times
 * stay as they are.
 */
#include "view/history/BackdropChange.h"

#include <cstring>
#include <memory>

#include "document/KalvettoDoc.h"

CBackdropChange::Pictures CBackdropChange::Take(const CKalvettoDoc& doc) {
    Pictures p;
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        const CBitmap& bm = doc.GetFrames()[static_cast<std::size_t>(i)]->m_bitmap;
        // frameIds and frames run in parallel: Apply pairs entry k of one with entry k of the
        // other.
        p.frameIds.push_back(doc.GetFrameId(i));
        p.frames.emplace_back(bm.GetBits(), bm.GetBits() + bm.GetByteSize());
    }
    if (const CFrame* pBackdrop = doc.GetBackdrop()) {
        const CBitmap& bm = pBackdrop->m_bitmap;
        p.backdrop.emplace(bm.GetBits(), bm.GetBits() + bm.GetByteSize());
    }
    return p;
}

bool CBackdropChange::Apply(CKalvettoDoc& doc, Side side) {
    const Pictures& to = side == Side::Before ? m_before : m_after;
    // Every frame must still be there, at its size, before anything changes.
    std::vector<CBitmap*> targets;
    for (std::size_t k = 0; k < to.frameIds.size(); ++k) {
        const int nIndex = doc.FindFrameIndex(to.frameIds[k]);
        CBitmap* pBitmap = doc.GetFrameBitmap(nIndex);
        // The copy below writes as many bytes as were saved, so equal sizes keep it inside the
        // bitmap.
        if (pBitmap == nullptr || pBitmap->GetByteSize() != to.frames[k].size())
            return false;
        targets.push_back(pBitmap);
    }
    for (std::size_t k = 0; k < targets.size(); ++k)
        std::memcpy(targets[k]->GetBits(), to.frames[k].data(), to.frames[k].size());
    if (to.backdrop) {
        // The saved bytes carry no dimensions; the document's frame size supplies them.
        const CSize size = doc.GetFrameSize();
        doc.PutBackdrop(std::make_unique<CFrame>(size.cx, size.cy, to.backdrop->data()));
    } else {
        doc.TakeBackdrop();
    }
    return true;
}

std::size_t CBackdropChange::Bytes() const {
    std::size_t n = 0;
    // Both sides count in full: ten frames of 1000 bytes, with a backdrop only before, make 11000
    // + 10000 = 21000.
    for (const Pictures* p : {&m_before, &m_after}) {
        for (const auto& frame : p->frames)
            n += frame.size();
        if (p->backdrop)
            n += p->backdrop->size();
    }
    return n;
}
