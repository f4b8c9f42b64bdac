#pragma once
// What the exports share: the frames as the writers take them and the progress they report.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/Backdrop.h"
#include "document/ParallelTasks.h"
#include "document/WorkerThreads.h"
#include "document/io/AtomicFileSeries.h"
#include "raster/Types.h"

class CKalvettoDoc;

struct ExportFrame {
    const BYTE* pBits = nullptr;  // frame pixel layout of the animation's size
    int nTime = 0;                // hundredths of a second, the default time where the frame has 0
};

// The frames of an animation as the exports write them: over the backdrop unless told to leave
// it out (GetOutputFrameBits). Without a backdrop they are read in place. Borrowed from the
// document: it must not change while this lives. Throws std::invalid_argument for an animation
// without frames.
class CExportFrames {
  public:
    explicit CExportFrames(const CKalvettoDoc& doc, BackdropUse backdrop = BackdropUse::Include);
    CSize GetSize() const { return m_size; }
    std::size_t GetStride() const { return m_nStride; }
    std::span<const ExportFrame> GetFrames() const { return m_frames; }

  private:
    CSize m_size;
    std::size_t m_nStride;
    std::vector<ExportFrame> m_frames;
    std::vector<std::vector<BYTE>> m_copies;
};

// What an export tells as it writes; false stops it.
using ExportProgress = TaskProgress;

// Thrown when the progress asked to stop; nothing has been replaced.
class CExportCancelled : public std::runtime_error {
  public:
    CExportCancelled() : std::runtime_error("The export was cancelled.") {}
};

// Every frame as a file of a series that appears as a whole (file i is names[i]), written by
// write on up to nThreads threads. Throws CExportCancelled when progress asked to stop, and
// what CAtomicFileSeries throws.
std::unique_ptr<CAtomicFileSeries> PrepareFrameFiles(
    const CExportFrames& frames, std::vector<std::string> names,
    const std::function<void(CArchive&, const ExportFrame&)>& write,
    const ExportProgress& progress, int nThreads);
