/*
 * Keeps one picture at a time, placed in the frame and faded toward white, for the canvas to show.
 * SetOptions checks the path and lists the files; ForFrame reads a picture when its index or the
 * frame size is first asked for, then answers from what it holds. The faded copy is made from the
 * placed one, so the opacity can change without reading the file again.
 */
#include "view/ReferencePicture.h"

#include <algorithm>
#include <cerrno>
#include <exception>

#include "document/MemoryBudget.h"
#include "document/import/ImageSequence.h"
#include "document/import/PictureReader.h"
#include "document/io/ArchiveFile.h"

std::optional<int> ReferencePictureIndex(int nFrame, int nPictures) {
    if (nFrame < 0 || nFrame >= nPictures)
        return std::nullopt;
    return nFrame;
}

BYTE ReferenceLevel(BYTE nGrey, int nOpacity) {
    const int nAlpha = std::clamp(nOpacity, 0, kMaxReferenceOpacity);
    // Black at 50 percent: 255 * 50 = 12750, plus 50 for rounding, divided by 100 is 128, so the
    // level becomes 127.
    const int nDark = (255 - nGrey) * nAlpha;  // darkness in hundredths of a level
    return static_cast<BYTE>(255 - (nDark + kMaxReferenceOpacity / 2) / kMaxReferenceOpacity);
}

// The table limits the arithmetic to 256 levels, whatever the number of pixels.
void ApplyReferenceOpacity(CGreyPicture& picture, int nOpacity) {
    BYTE level[256];
    for (int g = 0; g < 256; ++g)
        level[g] = ReferenceLevel(static_cast<BYTE>(g), nOpacity);
    for (BYTE& g : picture.pixels)
        g = level[g];
}

// ForFrame's indexes start at 0, so -1 matches none of them and the next request reads again.
void CReferencePicture::DropHeld() {
    m_nHeldIndex = -1;
    m_bHeldRead = false;
    m_placed = {};
    m_held = {};
}

void CReferencePicture::Fail(const std::string& strMessage) {
    if (m_bFailureTold)
        return;
    // Set before the handler runs, so that a handler leading back here does not get the message
    // twice.
    m_bFailureTold = true;
    if (m_onFailure)
        m_onFailure(strMessage);
}

void CReferencePicture::SetOptions(const std::optional<CReferenceOptions>& options) {
    // Another opacity, or shown or hidden, of the same picture: nothing is read again, so that
    // the dialog's slider shows its effect as it moves.
    if (options && m_options && options->strPath == m_options->strPath &&
        options->bSeries == m_options->bSeries && options->placement == m_options->placement) {
        m_options->bShown = options->bShown;
        m_options->nOpacity = std::clamp(options->nOpacity, 0, kMaxReferenceOpacity);
        if (m_bHeldRead) {
            // Fading starts from the placed greys each time: fading m_held again would add up, two
            // passes at 50 percent leaving about 25.
            m_held = m_placed;
            ApplyReferenceOpacity(m_held, m_options->nOpacity);
        }
        return;
    }
    // The old reference goes before the new path is checked, so a failed check leaves m_options
    // empty and IsShown() false. Clearing m_bFailureTold lets the new reference report its own
    // failure.
    DropHeld();
    m_files.clear();
    m_options.reset();
    m_bFailureTold = false;
    if (!options || options->strPath.empty())
        return;
    try {
        // A named pipe would block the first update of the canvas for ever.
        CheckRegularFile(options->strPath);
    } catch (const CFileException& e) {
        if (e.GetErrno() == ENOENT || e.GetErrno() == ENOTDIR) {
            Fail("The reference picture \"" + options->strPath +
                 "\" is missing; the animation is shown without it.");
        } else {
            Fail(std::string(e.what()) + ". The reference picture is not shown.");
        }
        return;
    }
    m_options = options;
    m_options->nOpacity = std::clamp(m_options->nOpacity, 0, kMaxReferenceOpacity);
    m_files = options->bSeries ? NumberedSeries(options->strPath)
                               : std::vector<std::string>{options->strPath};
}

void CReferencePicture::SetShown(bool bShown) {
    if (m_options)
        m_options->bShown = bShown;
}

const CGreyPicture* CReferencePicture::ForFrame(int nFrame, CSize sizeFrame,
                                                std::uint64_t nFramesHeld) {
    if (!IsShown() || sizeFrame.cx <= 0 || sizeFrame.cy <= 0)
        return nullptr;
    // One picture lies under every frame; a series has a picture a frame.
    const std::optional<int> index =
        m_options->bSeries ? ReferencePictureIndex(nFrame, static_cast<int>(m_files.size()))
                           : std::optional<int>(0);
    if (!index)
        return nullptr;
    // A failed read is remembered too: the index matches while m_bHeldRead is still false, and
    // null is returned without opening the file at every update.
    if (*index == m_nHeldIndex && sizeFrame == m_sizeHeld)
        return m_bHeldRead ? &m_held : nullptr;
    DropHeld();
    // Index and size are noted before the read, so that they stand even when it throws.
    m_nHeldIndex = *index;
    m_sizeHeld = sizeFrame;
    const std::string& strPath = m_files[static_cast<std::size_t>(*index)];
    CGreyPicture picture;
    try {
        // The first picture of an animated file; the canvas holds it beside the frames and one
        // frame more.
        m_reader.ReadPictures(strPath, GetDecodePixelLimit(nFramesHeld + 1, sizeFrame, 1),
                              [&picture](CGreyPicture&& read) {
                                  picture = std::move(read);
                                  return false;
                              });
        if (picture.nWidth <= 0 || picture.nHeight <= 0)
            throw CPictureReadError("\"" + strPath + "\" holds no picture.");
        m_placed = PlacePicture(picture, sizeFrame, m_options->placement);
    } catch (const std::exception& e) {
        Fail(std::string(e.what()) + " The reference picture is not shown.");
        return nullptr;
    }
    m_held = m_placed;
    ApplyReferenceOpacity(m_held, m_options->nOpacity);
    m_bHeldRead = true;
    return &m_held;
}
