/*
 * Lists the numbered picture files that follow a first one, and converts the pictures of a list of
 * files into frames appended to a document. The import is all or nothing: a refusal or a cancel at
 * any point empties the target's frame list. Each file goes to the reader, which hands its
 * pictures one by one to a callback that checks the limits, converts and appends.
 */
#include "document/ImageSequence.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/PictureReader.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

// What decoding one pixel costs at most while it is converted: the decoder's 4 bytes a pixel,
// its grey copy and the adjusted copy.
constexpr std::uint64_t kDecodeBytesPerPixel = 8;

}  // namespace

std::string PictureTooLargeMessage(const std::string& strPath, std::uint64_t nWidth,
                                   std::uint64_t nHeight) {
    return "The picture " + Quoted(strPath) + " (" + std::to_string(nWidth) + " x " +
           std::to_string(nHeight) + " pixels) is too large to import within the memory budget.";
}

// Counts up from the last run of digits in the stem, until a file is missing or kMaxFrameCount is
// reached. "shot07b.png" splits into "shot", "07" and "b.png", so "shot08b.png" is looked for
// next. The first path is returned as given, without a check that it exists.
std::vector<std::string> NumberedSeries(const std::string& strFirst) {
    const fs::path first(strFirst);
    const std::string strStem = first.stem().string();
    const std::size_t nEnd = strStem.find_last_of("0123456789");
    if (nEnd == std::string::npos)
        return {strFirst};
    std::size_t nBegin = nEnd;
    // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte in a name
    // can be.
    while (nBegin > 0 && std::isdigit(static_cast<unsigned char>(strStem[nBegin - 1])))
        --nBegin;
    const std::string strDigits = strStem.substr(nBegin, nEnd + 1 - nBegin);
    // Longer runs than this are not frame numbers; they would overflow the count.
    if (strDigits.size() > 9)
        return {strFirst};
    const std::string strHead = strStem.substr(0, nBegin);
    const std::string strTail = strStem.substr(nEnd + 1) + first.extension().string();
    std::vector<std::string> files{strFirst};
    for (long n = std::stol(strDigits) + 1; static_cast<int>(files.size()) < kMaxFrameCount; ++n) {
        std::string strNumber = std::to_string(n);
        // Zeros only pad up to the first number's width: "09" leads to "10", and "99" to "100".
        if (strNumber.size() < strDigits.size())
            strNumber.insert(0, strDigits.size() - strNumber.size(), '0');
        const fs::path next = first.parent_path() / (strHead + strNumber + strTail);
        // With an error code the test does not throw; a path that cannot be examined ends the
        // series like a missing one.
        std::error_code ec;
        if (!fs::is_regular_file(next, ec))
            break;
        files.push_back(next.string());
    }
    return files;
}

// nExistingFrames counts frames held outside into, as it is added to into's own list for every
// limit. Pass a document whose frames may be lost: failure clears the whole list, including frames
// it held before the call. An empty list of files counts as imported.
CImageImportResult ImportImageSequence(CKalvettoDoc& into, int nExistingFrames,
                                       const std::vector<std::string>& files,
                                       const CImageImportSettings& settings, IPictureReader& reader,
                                       const std::function<bool(int, int)>& progress) {
    using Outcome = CImageImportResult::Outcome;
    const CSize sizeFrame = into.GetFrameSize();
    const int nTotal = static_cast<int>(files.size());
    const auto fail = [&into](Outcome outcome, std::string strMessage) {
        into.m_frameList.clear();
        if (outcome == Outcome::Refused)
            strMessage += " Nothing was imported.";
        return CImageImportResult{outcome, std::move(strMessage)};
    };
    for (int i = 0; i < nTotal; ++i) {
        const std::string& strPath = files[static_cast<std::size_t>(i)];
        std::string strRefusal;
        bool bCancelled = false;
        int nPictures = 0;
        // Runs once per picture, so a file with several pictures yields several frames. Returning
        // false ends the file; bCancelled or strRefusal then tells the code after ReadPictures
        // why.
        const auto take = [&](CGreyPicture&& picture) {
            if (!progress(i, nTotal)) {
                bCancelled = true;
                return false;
            }
            // With 10 existing frames and 4 already in into, this picture would be frame 15.
            const std::uint64_t nFrames =
                static_cast<std::uint64_t>(nExistingFrames) + into.m_frameList.size() + 1;
            if (nFrames > static_cast<std::uint64_t>(kMaxFrameCount)) {
                strRefusal = "Cannot import " + Quoted(strPath) + ": " + FrameLimitMessage(nFrames);
                return false;
            }
            // Checked before the conversion and the frame allocate anything; what it throws is
            // meant for the handlers around ReadPictures.
            CheckMemoryBudget(nFrames, sizeFrame);
            const std::vector<BYTE> bits =
                ConvertPicture(std::move(picture), sizeFrame, settings.conversion);
            auto pFrame = std::make_unique<CFrame>(sizeFrame.cx, sizeFrame.cy, bits.data());
            pFrame->m_nFrameTime = settings.nFrameTime;
            into.AppendFrame(std::move(pFrame));
            ++nPictures;
            return true;
        };
        try {
            // What the budget leaves once this file's first frame is counted, for decoding.
            const std::uint64_t nNeed = GetAnimationMemoryNeed(
                static_cast<std::uint64_t>(nExistingFrames) + into.m_frameList.size() + 1,
                sizeFrame);
            const std::uint64_t nBudget = GetMemoryBudget();
            // With 8,000,000 bytes left, a picture may have 1,000,000 pixels. The comparison keeps
            // the unsigned subtraction from wrapping when the budget is already used up. The
            // figure is worked out anew for each file, since the list has grown.
            const std::uint64_t nMaxPixels =
                nNeed < nBudget ? (nBudget - nNeed) / kDecodeBytesPerPixel : 0;
            reader.ReadPictures(strPath, nMaxPixels, take);
        } catch (const CPictureReadError& e) {
            // This message is shown without the path prefix that the general handler below adds.
            return fail(Outcome::Refused, e.what());
        } catch (const std::exception& e) {
            return fail(Outcome::Refused, "Cannot import " + Quoted(strPath) + ": " + e.what());
        }
        if (bCancelled)
            return fail(Outcome::Cancelled, {});
        if (!strRefusal.empty())
            return fail(Outcome::Refused, strRefusal);
        if (nPictures == 0)
            return fail(Outcome::Refused, Quoted(strPath) + " holds no picture.");
        // Reports the file as finished. A cancel here still discards everything, even after the
        // last file.
        if (!progress(i + 1, nTotal))
            return fail(Outcome::Cancelled, {});
    }
    return {Outcome::Imported, {}};
}
