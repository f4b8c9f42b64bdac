/*
 * Collects the frames of a document in the form the writers take, and writes one file per name
 * from them in parallel.
 */
#include "document/export/ExportFrames.h"

#include <stdexcept>

#include "document/KalvettoDoc.h"

// The stride is in whole 16-bit words: a width of 17 gives 2 * ((17 + 15) / 16) = 4 bytes.
CExportFrames::CExportFrames(const CKalvettoDoc& doc, BackdropUse backdrop)
    : m_size(doc.GetFrameSize()), m_nStride(2 * ((static_cast<std::size_t>(m_size.cx) + 15) / 16)) {
    if (doc.GetFrames().empty())
        throw std::invalid_argument("The animation has no frames.");
    m_frames.reserve(doc.GetFrames().size());
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        std::vector<BYTE> scratch;
        const BYTE* pBits = GetOutputFrameBits(doc, i, backdrop, scratch);
        // A filled scratch must outlive this loop, so it moves into m_copies. pBits stays valid
        // when m_copies grows, since moving a vector keeps its storage.
        if (!scratch.empty()) {
            m_copies.push_back(std::move(scratch));
            pBits = m_copies.back().data();
        }
        const int nOwnTime = doc.GetFrameTime(i);
        m_frames.push_back({pBits, nOwnTime != 0 ? nOwnTime : doc.GetDefaultFrameTime()});
    }
}

std::unique_ptr<CAtomicFileSeries> PrepareFrameFiles(
    const CExportFrames& frames, std::vector<std::string> names,
    const std::function<void(CArchive&, const ExportFrame&)>& write,
    const ExportProgress& progress, int nThreads) {
    auto pFiles = std::make_unique<CAtomicFileSeries>(std::move(names));
    const bool bDone = RunParallelTasks(
        pFiles->GetCount(), nThreads,
        [&](std::size_t i) {
            // This may run on several threads at once, so write must allow that. There must be no
            // more names than frames, as i indexes both.
            pFiles->Write(i, [&](CArchive& ar) { write(ar, frames.GetFrames()[i]); });
        },
        progress);
    if (!bDone)
        throw CExportCancelled();
    return pFiles;
}
