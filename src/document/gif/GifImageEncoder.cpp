#include "document/gif/GifImageEncoder.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "document/gif/GifFrameDiff.h"
#include "document/gif/LzwEncoder.h"
#include "document/gif/LzwIndexEncoder.h"

namespace {

// A code buffer that holds the codes of nearly every image: two-colour pictures rarely code
// to more than their raw size. An image that needs more is encoded again into a larger one.
std::size_t FirstGuess(CSize size) {
    const std::uint64_t nRaw = static_cast<std::uint64_t>((size.cx + 7) / 8) * size.cy;
    return static_cast<std::size_t>(nRaw + nRaw / 4 + 64);
}

// Memory the images being encoded at once may take in code buffers.
constexpr std::size_t kBatchMemory = std::size_t{256} << 20;
// Images are handed to workers in runs of about this many pixels, so that small frames do not
// pay a lock and a wake-up each.
constexpr std::uint64_t kBatchPixels = std::uint64_t{1} << 18;
constexpr std::uint64_t kImageOverhead = 4096;  // pixels' worth of work an image costs anyway

// Images up to this size are also tried with the finer transparent ways.
constexpr std::size_t kFineWaysPixels = 16384;

// Whether a stretch of unchanged pixels (in coding order) holds both values, and whether one of
// 16 or more does: only then can transparency shorten the code.
struct UnchangedDetail {
    bool bAny = false;
    bool bLong = false;
};

UnchangedDetail FindUnchangedDetail(const std::vector<BYTE>& indices) {
    UnchangedDetail d;
    const std::size_t n = indices.size();
    for (std::size_t i = 0; i < n;) {
        if (!(indices[i] & kGifUnchangedPixel)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        unsigned nSeen = 0;
        for (; j < n && (indices[j] & kGifUnchangedPixel); ++j) {
            nSeen |= 1u << (indices[j] & 1u);
        }
        if (nSeen == 3) {
            d.bAny = true;
            d.bLong = d.bLong || j - i >= 16;
        }
        i = j;
    }
    return d;
}

// One set of encoders and buffers per worker, reused for all its images. The encoders' state
// is written for every code: workers on separate cache lines do not slow each other down.
struct alignas(64) Worker {
    CLzwEncoder encoder;
    CLzwIndexEncoder indexEncoder;
    std::vector<BYTE> scratch;
    std::vector<BYTE> rectBits;
    std::vector<BYTE> indices;
    std::vector<BYTE> trial;

    void EncodeBits(const BYTE* pBits, CSize size, std::vector<BYTE>& out) {
        const std::int64_t nPixels = static_cast<std::int64_t>(size.cx) * size.cy;
        if (scratch.size() < FirstGuess(size)) {
            scratch.resize(FirstGuess(size));
        }
        std::size_t n = encoder.Encode(pBits, nPixels, size.cx, 1, scratch.data(), scratch.size());
        if (n > scratch.size()) {
            scratch.resize(n);
            n = encoder.Encode(pBits, nPixels, size.cx, 1, scratch.data(), scratch.size());
        }
        out.assign(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n));
    }

    void Encode(const GifImageJob& job, CSize size, GifEncodedImage& out) {
        const CRect& r = job.rect;
        out.bTransparent = false;
        if (r.left == 0 && r.right == size.cx) {
            // Whole rows: read in place.
            EncodeBits(job.pBits + static_cast<std::size_t>(r.top) * static_cast<std::size_t>(MonoStride(size.cx)),
                       r.Size(), out.codes);
        } else {
            CopyFrameRect(job.pBits, size, r, rectBits);
            EncodeBits(rectBits.data(), r.Size(), out.codes);
        }
        if (job.pPrev == nullptr) {
            return;
        }
        GetRectIndices(job.pBits, job.pPrev, size, r, indices);
        const UnchangedDetail detail = FindUnchangedDetail(indices);
        const auto tryWay = [&](GifUnchanged how) {
            indexEncoder.Encode(indices.data(), indices.size(), how, trial);
            if (trial.size() < out.codes.size()) {
                out.codes.swap(trial);
                out.bTransparent = true;
            }
        };
        // Where every stretch of unchanged pixels is of one value, writing them transparent
        // only breaks the runs they make with their neighbours: the pixels as they are win.
        if (detail.bAny) {
            tryWay(GifUnchanged::Detail);
            if (detail.bLong) {
                tryWay(GifUnchanged::LongDetail);
            }
            // The finer ways pay off on small images, where they cost little.
            if (indices.size() <= kFineWaysPixels) {
                tryWay(GifUnchanged::Runs);
                tryWay(GifUnchanged::Either);
            }
        }
    }
};

// Encodes batches of images on worker threads while the calling thread takes them in order.
// A batch is started only when it lies within a window of batches after the last one taken,
// so memory stays bounded however many images there are.
class ParallelEncoder {
  public:
    ParallelEncoder(std::span<const GifImageJob> jobs, CSize size,
                    std::span<const std::size_t> batchStarts, std::size_t nWorkers,
                    std::size_t nWindow)
        : m_jobs(jobs),
          m_size(size),
          m_starts(batchStarts),
          m_workers(nWorkers),
          m_slots(nWindow),
          m_ready(nWindow, false) {
        m_threads.reserve(nWorkers);
        for (Worker& w : m_workers) {
            m_threads.emplace_back([this, &w] { Run(w); });
        }
    }
    ParallelEncoder(const ParallelEncoder&) = delete;
    ParallelEncoder& operator=(const ParallelEncoder&) = delete;
    ~ParallelEncoder() {
        {
            const std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_cvWork.notify_all();
        m_threads.clear();  // joins
    }

    std::size_t BatchCount() const { return m_starts.size() - 1; }

    // The images of batch b, in order from 0; rethrows a worker's failure.
    std::vector<GifEncodedImage> Take(std::size_t b) {
        std::unique_lock lock(m_mutex);
        const std::size_t nSlot = b % m_slots.size();
        m_nWaitingFor = b;
        m_cvTaken.wait(lock, [&] { return m_ready[nSlot] || m_pError; });
        m_nWaitingFor = kNone;
        if (m_pError) {
            std::rethrow_exception(m_pError);
        }
        std::vector<GifEncodedImage> images = std::move(m_slots[nSlot]);
        m_ready[nSlot] = false;
        m_nTaken = b + 1;
        lock.unlock();
        // One slot of the window came free: one more batch may start.
        m_cvWork.notify_one();
        return images;
    }

  private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    void Run(Worker& w) {
        for (;;) {
            std::size_t b;
            {
                std::unique_lock lock(m_mutex);
                m_cvWork.wait(lock, [&] {
                    return m_bStop || m_nNext >= BatchCount() ||
                           m_nNext < m_nTaken + m_slots.size();
                });
                if (m_bStop || m_nNext >= BatchCount()) {
                    return;
                }
                b = m_nNext++;
            }
            std::vector<GifEncodedImage> images(m_starts[b + 1] - m_starts[b]);
            try {
                for (std::size_t i = 0; i < images.size(); ++i) {
                    w.Encode(m_jobs[m_starts[b] + i], m_size, images[i]);
                }
            } catch (...) {
                {
                    const std::lock_guard lock(m_mutex);
                    m_pError = std::current_exception();
                    m_bStop = true;
                }
                m_cvTaken.notify_one();
                m_cvWork.notify_all();
                return;
            }
            bool bWake;
            {
                const std::lock_guard lock(m_mutex);
                m_slots[b % m_slots.size()] = std::move(images);
                m_ready[b % m_slots.size()] = true;
                bWake = m_nWaitingFor == b;
            }
            if (bWake) {
                m_cvTaken.notify_one();
            }
        }
    }

    std::span<const GifImageJob> m_jobs;
    CSize m_size;
    std::span<const std::size_t> m_starts;  // first job of each batch, then the job count
    std::vector<Worker> m_workers;
    std::vector<std::vector<GifEncodedImage>> m_slots;
    std::vector<bool> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_cvWork;   // workers wait for a batch within the window
    std::condition_variable m_cvTaken;  // the taker waits for its batch
    std::size_t m_nNext = 0;            // next batch to encode
    std::size_t m_nTaken = 0;           // batches handed to the taker
    std::size_t m_nWaitingFor = kNone;  // the batch the taker waits for
    bool m_bStop = false;
    std::exception_ptr m_pError;
    std::vector<std::jthread> m_threads;  // last: joined before the rest goes
};

// Runs of consecutive jobs of about kBatchPixels each; the job count closes the list.
std::vector<std::size_t> MakeBatches(std::span<const GifImageJob> jobs) {
    std::vector<std::size_t> starts{0};
    std::uint64_t nCost = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        nCost += static_cast<std::uint64_t>(jobs[i].rect.Width()) *
                     static_cast<std::uint64_t>(jobs[i].rect.Height()) +
                 kImageOverhead;
        if (nCost >= kBatchPixels) {
            starts.push_back(i + 1);
            nCost = 0;
        }
    }
    if (starts.back() != jobs.size()) {
        starts.push_back(jobs.size());
    }
    return starts;
}

}  // namespace

void EncodeGifImages(std::span<const GifImageJob> jobs, CSize size, int nThreads,
                     const std::function<void(const GifImageJob&, const GifEncodedImage&)>& write) {
    const std::vector<std::size_t> starts = MakeBatches(jobs);
    const std::size_t nBatches = starts.size() - 1;
    // Large frames are encoded fewer at a time, so that the code buffers stay within bounds.
    const std::size_t nFit = std::max<std::size_t>(1, kBatchMemory / (3 * FirstGuess(size)));
    const std::size_t nWorkers =
        std::min({static_cast<std::size_t>(std::max(nThreads, 1)), nFit, nBatches});
    if (nWorkers <= 1) {
        Worker w;
        GifEncodedImage image;
        for (const GifImageJob& job : jobs) {
            w.Encode(job, size, image);
            write(job, image);
        }
        return;
    }
    ParallelEncoder encoder(jobs, size, starts, nWorkers, 2 * nWorkers);
    for (std::size_t b = 0; b < nBatches; ++b) {
        const std::vector<GifEncodedImage> images = encoder.Take(b);
        for (std::size_t i = 0; i < images.size(); ++i) {
            write(jobs[starts[b] + i], images[i]);
        }
    }
}
