// insert BASE AT FILE OUT.klv: FILE's frames (a GIF or an animation) before frame AT of BASE.

#include <exception>

#include "cli/CliCommands.h"
#include "document/import/AnimationImport.h"
#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"

int InsertCommand(const CliArgs& args) {
    const std::string& strBase = args[0];
    const std::string& strFile = args[2];
    const int nAt = ParseCliInt(args[1], "AT must be a frame index");
    CKalvettoDoc doc;
    OpenCliInput(doc, strBase);
    CFile file(strFile, CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    if (IsGifSignature(ar.Peek(6))) {
        try {
            doc.ImportGif(ar, FALSE, nAt);
        } catch (const CFileException&) {
            throw;
        } catch (const std::exception& e) {
            throw CCliError(strFile + ": " + e.what());
        }
    } else {
        const AnimationImportResult result = doc.ImportAnimation(strFile, nAt);
        if (result.outcome != AnimationImportResult::Outcome::Imported) {
            throw CCliError(result.strMessage);
        }
    }
    SaveDocumentFile(doc, args[3]);
    return 0;
}
