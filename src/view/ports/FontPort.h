#pragma once
// The text command's dialog (CFontDlgKv): a font chooser with a text box below it.

#include <optional>
#include <string>

#include "raster/Types.h"

// The dialog's answer: the chosen font as the dialog reports it, and the typed text.
struct CFontChoice {
    int nPointSize = 0;  // tenths of a point
    int nWeight = 400;   // 100 … 900, 400 normal, 700 bold
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    std::string strFaceName;  // UTF-8
    COLORREF crColor = 0;     // chosen in the dialog, never used for the text
    std::string strText;      // UTF-8, lines separated by "\r\n" (or "\n")
};

class IFontPort {
  public:
    virtual ~IFontPort() = default;
    // Shows the dialog modally, opening with the default choice and an empty text box. Nothing
    // when the user cancels.
    virtual std::optional<CFontChoice> RunFontDialog() = 0;
};
