/*
 * Finds the files of a numbered series by counting up from its first name, and turns the pictures
 * of a list of files into frames. Workers read the files in parallel; each picture is counted,
 * checked against the frame limit and the memory budget, converted and stored in its file's slot.
 * The workers share an atomic frame count and, under a lock, the number of files done. Frames are
 * appended to the document after the last file has been read, so a cancelled or refused import
 * leaves it untouched.
 */
#include "document/import/ImageSequence.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/ParallelTasks.h"
#include "document/import/PictureReader.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

// A worker's way out when the progress asked to stop while it was reading.
class CImportStopped {};

}  // namespace

std::vector<std::string> NumberedSeries(const std::string& strFirst) {
    const fs::path first(strFirst);
    const std::string strStem = first.stem().string();
    // The name is split around the last run of digits: "a1_09b.png" gives the head "a1_", the
    // digits "09" and the tail "b.png", so the next name tried is "a1_10b.png".
    const std::size_t nEnd = strStem.find_last_of("0123456789");
    if (nEnd == std::string::npos)
        return {strFirst};
    std::size_t nBegin = nEnd;
    while (nBegin > 0 && std::isdigit(static_cast<unsigned char>(strStem[nBegin - 1])))
        --nBegin;
    const std::string strDigits = strStem.substr(nBegin, nEnd + 1 - nBegin);
    // Longer runs than this are not frame numbers; they would overflow the count.
    if (strDigits.size() > 9)
        return {strFirst};
    const std::string strHead = strStem.substr(0, nBegin);
    const std::string strTail = strStem.substr(nEnd + 1) + first.extension().string();
    std::vector<std::string> files{strFirst};
    // The first gap ends the series: with 1, 2 and 4 present, 4 is not taken. The list also stops
    // at kMaxFrameCount names, as a file must give at least one frame to be imported.
    for (long n = std::stol(strDigits) + 1; static_cast<int>(files.size()) < kMaxFrameCount; ++n) {
        std::string strNumber = std::to_string(n);
        // Zeros keep the first name's width, so "009" is followed by "010"; a number that outgrows
        // it stays as it is, so "99" is followed by "100".
        if (strNumber.size() < strDigits.size())
            strNumber.insert(0, strDigits.size() - strNumber.size(), '0');
        const fs::path next = first.parent_path() / (strHead + strNumber + strTail);
        // With an error code, a name that cannot be queried ends the series instead of throwing.
        std::error_code ec;
        if (!fs::is_regular_file(next, ec))
            break;
        files.push_back(next.string());
    }
    return files;
}

CImageImportResult ImportImageSequence(CKalvettoDoc& into, int nExistingFrames,
                                       const std::vector<std::string>& files,
                                       const CImageImportSettings& settings, IPictureReader& reader,
                                       const std::function<bool(int, int)>& progress,
                                       int nThreads) {
    using Outcome = CImageImportResult::Outcome;
    const CSize sizeFrame = into.GetFrameSize();
    const int nTotal = static_cast<int>(files.size());
    // The inner max keeps the upper bound at 1 for an empty list; std::clamp needs bounds that are
    // in order.
    const int nWorkers = std::clamp(nThreads, 1, std::max(nTotal, 1));
    // Each file's frame bits, in its own slot, so that the frames keep the files' order
    // whichever worker read them.
    std::vector<std::vector<std::vector<BYTE>>> converted(files.size());
    // Frames counted against the budget and the limit so far, by all workers.
    std::atomic<std::uint64_t> nCounted{static_cast<std::uint64_t>(nExistingFrames)};
    std::mutex progressMutex;  // progress is told one call at a time
    int nFilesDone = 0;
    const auto stillWanted = [&] {
        const std::lock_guard lock(progressMutex);
        return progress(nFilesDone, nTotal);
    };
    const auto readFile = [&](std::size_t i) {
        const std::string& strPath = files[i];
        const auto take = [&](CGreyPicture&& picture) {
            // Stopping is an exception because returning false would merely end this file early,
            // and the frames read so far would pass as complete.
            if (!stillWanted())
                throw CImportStopped();
            // The count is raised before the conversion, and the increment's result belongs to
            // this picture alone, so two workers cannot both take the last place. With 10 existing
            // frames the first picture is checked as frame 11.
            const std::uint64_t nFrames = ++nCounted;
            if (nFrames > static_cast<std::uint64_t>(kMaxFrameCount))
                throw CPictureReadError("Cannot import " + Quoted(strPath) + ": " +
                                        FrameLimitMessage(nFrames));
            CheckMemoryBudget(nFrames, sizeFrame);
            converted[i].push_back(
                ConvertPicture(std::move(picture), sizeFrame, settings.conversion));
            return true;
        };
        try {
            // Beside the frames counted so far and one more, shared by the pictures the workers
            // may be decoding at once.
            try {
                reader.ReadPictures(
                    strPath, GetDecodePixelLimit(nCounted + 1, sizeFrame, nWorkers), take);
            } catch (const CPictureTooLargeError& e) {
                // A picture that the budget would hold alone is refused for the whole.
                if (e.GetPixels() > GetDecodePixelLimit(0, sizeFrame, nWorkers))
                    throw;
                throw CPictureReadError(
                    "The pictures are too large together to import within the memory budget: "
                    "with the " + std::to_string(nCounted.load()) +
                    " frames of the animation and of the pictures before it, too little is "
                    "left to read " + Quoted(strPath) + ".");
            }
        } catch (const CPictureReadError&) {
            // These messages are complete already; the general handler below would put a second
            // prefix before them.
            throw;
        } catch (const CImportStopped&) {
            throw;
        } catch (const std::exception& e) {
            throw CPictureReadError("Cannot import " + Quoted(strPath) + ": " + e.what());
        }
        if (converted[i].empty())
            throw CPictureReadError(Quoted(strPath) + " holds no picture.");
    };
    try {
        const bool bDone = RunParallelTasks(files.size(), nWorkers, readFile, [&](int nDone, int) {
            const std::lock_guard lock(progressMutex);
            nFilesDone = nDone;
            return progress(nFilesDone, nTotal);
        });
        if (!bDone)
            return {Outcome::Cancelled, {}};
    } catch (const CImportStopped&) {
        return {Outcome::Cancelled, {}};
    } catch (const std::exception& e) {
        return {Outcome::Refused, std::string(e.what()) + " Nothing was imported."};
    }
    for (auto& fileFrames : converted) {
        for (std::vector<BYTE>& bits : fileFrames) {
            auto pFrame = std::make_unique<CFrame>(sizeFrame.cx, sizeFrame.cy, bits.data());
            pFrame->m_nFrameTime = settings.nFrameTime;
            into.AppendFrame(std::move(pFrame));
            bits = {};
        }
    }
    return {Outcome::Imported, {}};
}
