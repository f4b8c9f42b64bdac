#pragma once
// What the message pane says once a save or an export has written its files: the file (or the
// first and last of a series), the frames and the size on disk, e.g.
// "Saved bounce.klv: 22 frames, 3.1 KB".

#include <cstdint>
#include <string>
#include <vector>

// "512 bytes", "3.1 KB", "1.4 MB" (1 KB = 1024 bytes, one decimal, a point as its separator).
std::string FormatFileSize(std::uintmax_t nBytes);

// strVerb ("Saved", "Exported") and the names of paths as they are now on disk:
//   one file   "Exported bounce.gif: 22 frames, 1.4 KB"
//   two        "Exported sheet.png and sheet.json: 22 frames, 9.0 KB"
//   more       "Exported 22 files, bounce0000.bmp to bounce0021.bmp: 22 frames, 31.2 KB"
// The size is the sum of the files; one that cannot be read counts nothing.
std::string DescribeWrittenFiles(const std::string& strVerb, const std::vector<std::string>& paths,
                                 int nFrames);
