#pragma once
// The compressed frames of a C array as C99 source: their codes, where each frame's begins, and
// a decoder named after the array that fills the caller's frame buffer. The decoder allocates
// nothing and calls nothing, so that it runs on any microcontroller.

#include <cstddef>
#include <string>

#include "document/export/CArrayCompression.h"

class CArchive;

// The sentences of the header's opening comment that say how the frames are stored and how to
// get them back (ending without the comment's close).
void WriteCodedComment(CArchive& ar, const std::string& strName, CArrayCompression compression,
                       const CCodedFrames& coded, std::size_t nRawBytes);

// name_offsets, name_data and name_decode.
void WriteCodedFrames(CArchive& ar, const std::string& strName, CArrayCompression compression,
                      const CCodedFrames& coded);
