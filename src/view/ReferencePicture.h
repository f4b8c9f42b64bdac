#pragma once
// A picture to trace over, shown in grey under the canvas: one picture for every frame, or a
// numbered series with one picture a frame (rotoscoping). It is never drawn into a frame, never
// exported and not part of the history; the shell keeps its options with the animation's file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "raster/GreyPicture.h"

class IPictureReader;

constexpr int kDefaultReferenceOpacity = 50;  // percent
constexpr int kMaxReferenceOpacity = 100;

struct CReferenceOptions {
    std::string strPath;   // the picture, or the first picture of the series
    bool bSeries = false;  // frame i shows picture i of the numbered series that strPath begins
    Placement placement = Placement::Fit;
    int nOpacity = kDefaultReferenceOpacity;  // 0 (not seen) … 100 (the picture's own greys)
    bool bShown = true;

    bool operator==(const CReferenceOptions&) const = default;
};

// The picture of a series of nPictures that frame nFrame shows: picture i under frame i, none
// past the series' end.
std::optional<int> ReferencePictureIndex(int nFrame, int nPictures);

// A grey level of the picture as it shows at nOpacity percent: toward white, rounded.
BYTE ReferenceLevel(BYTE nGrey, int nOpacity);
void ApplyReferenceOpacity(CGreyPicture& picture, int nOpacity);

class CReferencePicture {
  public:
    explicit CReferencePicture(IPictureReader& reader) : m_reader(reader) {}

    // A new reference (its series spelled out now), or none. A missing picture is told to the
    // failure handler and leaves no reference. Options that change only the opacity or whether
    // it is shown keep the picture read.
    void SetOptions(const std::optional<CReferenceOptions>& options);
    const std::optional<CReferenceOptions>& GetOptions() const { return m_options; }
    // Shown or hidden, keeping the picture.
    void SetShown(bool bShown);
    bool IsShown() const { return m_options && m_options->bShown; }
    // The pictures of the reference: a series' files in frame order, one file, or none.
    const std::vector<std::string>& GetFiles() const { return m_files; }

    // Told the first failure of each reference set, a sentence naming the file: the canvas asks
    // for the picture at every update, and must not bring the message back each time.
    void SetFailureHandler(std::function<void(const std::string&)> handler) {
        m_onFailure = std::move(handler);
    }

    // What the canvas shows under frame nFrame: the picture placed in sizeFrame, at the
    // opacity; null when there is none, it is hidden or it cannot be read. It is decoded within
    // what the memory budget leaves beside nFramesHeld frames of sizeFrame, and held until
    // another frame, size or option asks for another picture.
    const CGreyPicture* ForFrame(int nFrame, CSize sizeFrame, std::uint64_t nFramesHeld);

  private:
    void Fail(const std::string& strMessage);
    void DropHeld();

    IPictureReader& m_reader;
    std::optional<CReferenceOptions> m_options;
    std::vector<std::string> m_files;
    std::function<void(const std::string&)> m_onFailure;
    bool m_bFailureTold = false;
    // The one picture held: its index, the frame size it was placed in, whether it was read,
    // and its greys as placed and at the opacity.
    int m_nHeldIndex = -1;
    CSize m_sizeHeld;
    bool m_bHeldRead = false;
    CGreyPicture m_placed;
    CGreyPicture m_held;
};
