#pragma once
// One frame as an uncompressed 24-bit BMP (DibWriter.h), and the names of a numbered series of
// them.

#include <string>
#include <vector>

#include "raster/Types.h"

class CArchive;

// The chosen path without the extension of its last component: "/u/anim.d/walk.bmp" and
// "/u/anim.d/walk" both give "/u/anim.d/walk".
std::string GetBmpSeriesBaseName(const std::string& strPath);
// Base name + the frame number as "%04d" + ".bmp" (more digits when needed).
std::string GetBmpSeriesFileName(const std::string& strBaseName, int nFrame);
// The names of a series of nFrames files for strPath, each made by fileName from the base name.
std::vector<std::string> GetSeriesFileNames(const std::string& strPath, std::size_t nFrames,
                                            std::string (*fileName)(const std::string&, int));

// Writes one frame given in the frame pixel layout; buffer is scratch for the file, reused
// across frames.
void WriteBmpFrame(CArchive& ar, const BYTE* pMonoBits, CSize size, std::vector<BYTE>& buffer);
