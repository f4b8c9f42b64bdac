#include "document/export/ExportFrames.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "document/KalvettoDoc.h"

CExportFrames::CExportFrames(const CKalvettoDoc& doc)
    : m_size(doc.GetFrameSize()), m_nStride(2 * ((static_cast<std::size_t>(m_size.cx) + 15) / 16)) {
    if (doc.GetFrames().empty())
        throw std::invalid_argument("The animation has no frames.");
    const std::size_t nFrameBytes = static_cast<std::size_t>(doc.GetFrameByteSize());
    m_frames.reserve(doc.GetFrames().size());
    for (const auto& pFrame : doc.GetFrames()) {
        const CBitmap& bm = pFrame->m_bitmap;
        const BYTE* pBits = bm.GetBits();
        if (bm.GetByteSize() != nFrameBytes || bm.GetWidth() != m_size.cx) {
            m_copies.emplace_back(nFrameBytes, BYTE{0xFF});
            bm.GetBitmapBits(static_cast<DWORD>(nFrameBytes), m_copies.back().data());
            pBits = m_copies.back().data();
        }
        const int nTime =
            pFrame->m_nFrameTime != 0 ? pFrame->m_nFrameTime : doc.GetDefaultFrameTime();
        m_frames.push_back({pBits, nTime});
    }
}

void RunExportTasks(std::size_t nCount, int nThreads, const std::function<void(std::size_t)>& task,
                    const ExportProgress& progress) {
    std::atomic<std::size_t> nNext{0};
    std::atomic<bool> bStop{false};
    std::mutex mutex;  // guards what follows
    std::size_t nDone = 0;
    bool bCancelled = false;
    std::exception_ptr error;
    std::size_t nErrorAt = nCount;  // the failure of the first file is the one reported

    const auto run = [&] {
        while (!bStop) {
            const std::size_t i = nNext++;
            if (i >= nCount)
                return;
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (i < nErrorAt) {
                    error = std::current_exception();
                    nErrorAt = i;
                }
                bStop = true;
                return;
            }
            const std::lock_guard lock(mutex);
            ++nDone;
            if (progress && !bStop &&
                !progress(static_cast<int>(nDone), static_cast<int>(nCount))) {
                bCancelled = true;
                bStop = true;
            }
        }
    };
    const std::size_t nWorkers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(nThreads, 1)), nCount);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t n = 1; n < nWorkers; ++n)
            helpers.emplace_back(run);
        run();
    }  // joins
    if (error)
        std::rethrow_exception(error);
    if (bCancelled)
        throw CExportCancelled();
}
