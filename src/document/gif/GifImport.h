#pragma once
// The refusal of a GIF whose pictures use more than two colours. what() is the message;
// GetMessages() lists every message to show, in order, each with the caption "Error". A refused
// GIF changes nothing, opened or imported, so the old warning against saving over it (that the
// animation had been replaced by a blank one) is never shown.

#include <stdexcept>
#include <string>
#include <vector>

inline constexpr char kGifTooManyColoursMessage[] =
    "Cannot load or import the picture.\nTotal number of colors is greater than 2. Warning !";

class CGifImportRefusal : public std::runtime_error {
  public:
    CGifImportRefusal() : std::runtime_error(kGifTooManyColoursMessage) {
        m_messages.emplace_back(kGifTooManyColoursMessage);
    }
    const std::vector<std::string>& GetMessages() const { return m_messages; }

  private:
    std::vector<std::string> m_messages;
};
