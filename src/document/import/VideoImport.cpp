/*
 * Turns a stretch of a video into timed frames, and estimates their number beforehand. Decoded
 * pictures are held back by one, because a picture's end is known only when the next one arrives;
 * each is then clipped to the stretch and written either at the moments of a fixed frame rate or
 * as every nStep-th of the video's own pictures. The start times collected on the way become frame
 * times in hundredths of a second. The document is filled after decoding has succeeded, so a
 * cancelled or refused import adds nothing.
 */
#include "document/import/VideoImport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "document/export/ExportFrames.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"

namespace {

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

std::string Seconds(double d) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.2f", d);
    return sz;
}

// Where the stretch ends: the end asked for, within the video's length where it is known.
double StretchEnd(const CVideoInfo& info, const CVideoImportSettings& settings) {
    // An end of 0 or less means the end of the video. The result stays infinite when the video's
    // length is unknown too, so callers test for that before they count with it.
    double dEnd = settings.dEnd > 0 ? settings.dEnd : std::numeric_limits<double>::infinity();
    if (info.dDuration > 0)
        dEnd = std::min(dEnd, info.dDuration);
    return dEnd;
}

// A picture shown for less than this is taken as shown at the next one's time.
constexpr double kTimeSlack = 1e-6;

}  // namespace

CVideoImportEstimate EstimateVideoImport(const CVideoInfo& info,
                                         const CVideoImportSettings& settings) {
    const double dStart = std::max(settings.dStart, 0.0);
    const double dEnd = StretchEnd(info, settings);
    if (!std::isfinite(dEnd) || dEnd <= dStart)
        return {};
    const double dSeconds = dEnd - dStart;
    // A requested rate wins over the step. Without one, a 30 fps video at step 3 counts as 10
    // frames a second.
    const double dRate = settings.dFrameRate > 0 ? settings.dFrameRate
                                                 : info.dFrameRate / std::max(settings.nStep, 1);
    if (dRate <= 0)
        return {0, dSeconds};
    // A started interval counts as a frame: 2.05 s at 10 fps makes 21. The small deduction keeps a
    // rounding error just above 20 from giving 21 for an exact 2 s.
    return {static_cast<std::uint64_t>(std::ceil(dSeconds * dRate - 1e-6)), dSeconds};
}

std::vector<int> VideoFrameTimes(const std::vector<double>& starts, double dEnd) {
    std::vector<int> times(starts.size());
    if (starts.empty())
        return times;
    // Offsets from the first start are rounded, not the single durations, so errors do not add up.
    // Three frames at 30 fps have offsets 0, 3, 7 and 10 and get 3, 4 and 3; rounded singly they
    // would lose a hundredth. The index one past the last start stands for dEnd.
    const auto at = [&](std::size_t k) {
        const double d = k < starts.size() ? starts[k] : dEnd;
        return std::llround((d - starts.front()) * 100);
    };
    for (std::size_t k = 0; k < starts.size(); ++k)
        times[k] = static_cast<int>(std::clamp<long long>(at(k + 1) - at(k), 0, 65535));
    return times;
}

CImageImportResult ImportVideo(CKalvettoDoc& into, int nExistingFrames, CVideoReader& reader,
                               const CVideoImportSettings& settings,
                               const std::function<bool(int, int)>& progress) {
    using Outcome = CImageImportResult::Outcome;
    const CVideoInfo& info = reader.GetInfo();
    const CSize sizeFrame = into.GetFrameSize();
    const std::string strName = Quoted(reader.GetName());
    const CVideoImportEstimate estimate = EstimateVideoImport(info, settings);
    // The cap keeps the cast to int in range. The total is 0 when the number of frames cannot be
    // estimated.
    const int nTotal = static_cast<int>(std::min<std::uint64_t>(estimate.nFrames, 1u << 30));
    std::vector<std::vector<BYTE>> frames;
    std::vector<double> starts;
    double dCovered = 0;  // where the last frame stops showing
    try {
        // The stretch is refused before decoding when it alone would not fit.
        if (estimate.nFrames > 0) {
            const std::uint64_t nWould = nExistingFrames + estimate.nFrames;
            if (nWould > static_cast<std::uint64_t>(kMaxFrameCount))
                throw CPictureReadError("Cannot import " + strName + ": its " +
                                        Seconds(estimate.dSeconds) + " s make " +
                                        std::to_string(estimate.nFrames) + " frames. " +
                                        FrameLimitMessage(nWould));
            CheckMemoryBudget(nWould, sizeFrame);
        }
        const double dStart = std::max(settings.dStart, 0.0);
        const double dEnd = StretchEnd(info, settings);
        if (dEnd <= dStart)
            throw CPictureReadError("Cannot import " + strName + ": the video is " +
                                    Seconds(info.dDuration) + " s long, and the stretch starts at " +
                                    Seconds(dStart) + " s.");
        CSteadyConversion conversion(sizeFrame, settings.conversion, settings.nSteady);
        std::uint64_t nCounted = static_cast<std::uint64_t>(nExistingFrames);
        const auto emit = [&](const CGreyPicture& grey, double dFrom) {
            // Counted again here because the estimate may be 0 or differ from what the decoder
            // delivers.
            if (++nCounted > static_cast<std::uint64_t>(kMaxFrameCount))
                throw CPictureReadError("Cannot import " + strName + ": " +
                                        FrameLimitMessage(nCounted));
            CheckMemoryBudget(nCounted, sizeFrame);
            frames.push_back(conversion.Convert(grey));
            // The first frame shows from the start of the stretch, so that the times add up
            // to the stretch's length.
            starts.push_back(starts.empty() ? dStart : dFrom);
            if (!progress(static_cast<int>(frames.size()), nTotal))
                throw CExportCancelled();
        };
        std::uint64_t nSample = 0;  // the next of the frame rate's moments
        int nOwn = 0;               // the video's own pictures within the stretch so far
        // The picture shown from its time until dUntil, as frames.
        const auto settle = [&](const CVideoPicture& picture, double dUntil) {
            // Pictures that end before the stretch get dTo below dFrom and are dropped by the next
            // test. That test lets a very short picture through while there are no frames yet, so
            // that a tiny stretch can still yield one.
            const double dFrom = std::max(picture.dTime, dStart);
            const double dTo = std::min(dUntil, dEnd);
            if (dTo - dFrom <= kTimeSlack && !(frames.empty() && dTo > dStart))
                return;
            dCovered = std::max(dCovered, dTo);
            if (settings.dFrameRate > 0) {
                for (;;) {
                    // Each moment is computed from the sample number, which runs on across
                    // pictures, so rounding does not pile up. At 10 fps a picture shown from 0 to
                    // 0.25 s gives frames at 0, 0.1 and 0.2, and the next picture starts with 0.3;
                    // a picture between two moments gives none.
                    const double dAt = dStart + static_cast<double>(nSample) / settings.dFrameRate;
                    if (dAt >= dTo - kTimeSlack)
                        break;
                    emit(picture.grey, dAt);
                    ++nSample;
                }
                return;
            }
            if (nOwn++ % std::max(settings.nStep, 1) == 0)
                emit(picture.grey, dFrom);
        };
        std::optional<CVideoPicture> pending;
        reader.Decode(dStart, [&](CVideoPicture&& picture) {
            if (pending)
                settle(*pending, picture.dTime);
            // The held picture has just been settled, so it is cleared here, or the code after
            // Decode would settle it a second time.
            if (picture.dTime >= dEnd - kTimeSlack) {
                pending.reset();
                return false;
            }
            pending = std::move(picture);
            return true;
        });
        // Reached when the video runs out before the stretch does. settle still clips the assumed
        // length to dEnd.
        if (pending) {
            // The last picture shows for its own duration, or a frame of the video's rate, or
            // until the end of the video.
            double dLength = pending->dDuration > 0         ? pending->dDuration
                             : info.dFrameRate > 0          ? 1 / info.dFrameRate
                             : std::isfinite(dEnd)          ? dEnd - pending->dTime
                                                            : 0.04;
            settle(*pending, pending->dTime + dLength);
        }
        if (frames.empty())
            throw CPictureReadError(strName + " shows no picture from " + Seconds(dStart) +
                                    " s on.");
    } catch (const CExportCancelled&) {
        return {Outcome::Cancelled, {}};
    } catch (const std::exception& e) {
        return {Outcome::Refused, std::string(e.what()) + " Nothing was imported."};
    }
    const std::vector<int> times = VideoFrameTimes(starts, dCovered);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A frame time of 0 would mean the animation's default time, not an instant.
        if (times[i] == 0)
            continue;  // shown for no hundredth: its moment goes to the next frame
        auto pFrame = std::make_unique<CFrame>(sizeFrame.cx, sizeFrame.cy, frames[i].data());
        pFrame->m_nFrameTime = times[i];
        into.AppendFrame(std::move(pFrame));
        frames[i] = {};
    }
    return {Outcome::Imported, {}};
}

std::uint64_t GetVideoPixelLimit(int nExistingFrames, CSize sizeFrame) {
    // Room is reserved for the existing frames and one new one; the comparison below keeps the
    // unsigned subtraction from wrapping and gives 0 when nothing is left.
    const std::uint64_t nNeed =
        GetAnimationMemoryNeed(static_cast<std::uint64_t>(std::max(nExistingFrames, 0)) + 1,
                               sizeFrame);
    const std::uint64_t nBudget = GetMemoryBudget();
    return nNeed < nBudget ? (nBudget - nNeed) / kVideoBytesPerPixel : 0;
}

CGreyPicture ReadVideoPreview(CVideoReader& reader, const CVideoImportSettings& settings) {
    const double dStart = std::max(settings.dStart, 0.0);
    std::optional<CGreyPicture> shown;
    reader.Decode(dStart, [&](CVideoPicture&& picture) {
        // Keeps replacing the picture until one starts after dStart. For a start of 1 s and
        // pictures at 0.96, 1.00 and 1.04 s, the one at 1.00 is shown; if the first picture comes
        // later than dStart, that one is kept.
        if (shown && picture.dTime > dStart + kTimeSlack)
            return false;
        shown = std::move(picture.grey);
        return true;
    });
    if (!shown)
        throw CPictureReadError("Cannot read the video \"" + reader.GetName() +
                                "\": it holds no pictures.");
    return std::move(*shown);
}
