#pragma once
// The refusal of a GIF whose pictures use more than two colours. what() is the first message;
// GetMessages() lists every message to show, in order, each with the caption "Error".

#include <stdexcept>
#include <string>
#include <vector>

inline constexpr char kGifTooManyColoursMessage[] =
    "Cannot load or import the picture.\nTotal number of colors is greater than 2. Warning !";
inline constexpr char kGifReplaceWarningMessage[] =
    "Warning ! Don't save the Gif file or it will be replaced by an Kalvetto File !";

class CGifImportRefusal : public std::runtime_error {
  public:
    enum class Mode { Replace, Insert };
    explicit CGifImportRefusal(Mode mode) : std::runtime_error(kGifTooManyColoursMessage) {
        m_messages.emplace_back(kGifTooManyColoursMessage);
        if (mode == Mode::Replace) {
            m_messages.emplace_back(kGifReplaceWarningMessage);
        }
    }
    const std::vector<std::string>& GetMessages() const { return m_messages; }

  private:
    std::vector<std::string> m_messages;
};
