#pragma once
// What CKalvettoDoc::ImportAnimation did: frames taken, or why none were.

#include <string>

struct AnimationImportResult {
    enum class Outcome {
        Imported,        // nFrames frames were inserted (0 for a file that holds none)
        OtherFrameSize,  // the file's frames are not of the animation's size
        Unrecognised,    // not an animation file
        Unreadable,      // cannot be opened, is damaged, or would not fit into memory
        TooManyFrames,   // the animation would pass kMaxFrameCount
        Cancelled,       // the progress asked to stop before every frame was read
    };
    Outcome outcome = Outcome::Imported;
    int nFrames = 0;
    // For anything but Imported: a sentence for the user that names the file.
    std::string strMessage;
};
