/*
 * Composes two user messages: a failure becomes a cause, picked by errno, between a fixed lead and
 * a fixed closing, and a resumed autosave becomes a single sentence naming the folder. An errno
 * without its own wording falls back to the failure's own message.
 */
#include "document/recovery/RecoveryMessages.h"

#include <cerrno>

#include "document/recovery/RecoveryService.h"

namespace {

constexpr char kLead[] = "Unsaved work cannot be kept safe: ";

// Ends the text with a full stop unless it has one, since another line follows; empty text stays
// empty.
std::string Sentence(std::string str) {
    if (!str.empty() && str.back() != '.')
        str += '.';
    return str;
}

}  // namespace

std::string RecoveryFailureText(const RecoveryFailure& failure, const std::string& strFolder) {
    const std::string strTheFolder = "the recovery folder \"" + strFolder + "\"";
    std::string strWhy;
    switch (failure.nErrno) {
        case ENOSPC:
            strWhy = strTheFolder + " is full.";
            break;
        case EDQUOT:
            strWhy = strTheFolder + " is over its disk quota.";
            break;
        case EROFS:
        case EACCES:
        case EPERM:
            strWhy = strTheFolder + " is read-only.";
            break;
        case EFBIG:
            strWhy = strTheFolder + " takes no file as large as the copy (a file size limit).";
            break;
        case ENOMEM:
            strWhy = "there is not enough memory to write the recovery copy.";
            break;
        // Also taken for errno 0, the value for an unknown cause.
        default:
            strWhy = Sentence(failure.strMessage);
            break;
    }
    return kLead + strWhy +
           "\nKalvetto keeps trying and says so when a copy has been written. Save your work "
           "to keep it safe meanwhile.";
}

std::string RecoveryResumedText(const std::string& strFolder) {
    return "Unsaved work is kept safe again: a recovery copy has been written to \"" + strFolder +
           "\".";
}
