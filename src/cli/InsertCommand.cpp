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
    CKalvettoDoc doc;
    OpenCliInput(doc, strBase);
    // Checked against BASE before FILE is opened, so a bad AT is reported first.
    const int nAt = ParseFrameIndex(args[1], doc.GetFrameCount());
    CFile file(strFile, CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    // The first six bytes choose the importer, whatever the file's name ends in.
    if (IsGifSignature(ar.Peek(6))) {
        try {
            doc.ImportGif(ar, FALSE, nAt);
        } catch (const CFileException&) {
            // Passed on as it is; other errors get the path in front below.
            throw;
        } catch (const std::exception& e) {
            throw CCliError(strFile + ": " + e.what());
        }
    } else {
        const AnimationImportResult result = doc.ImportAnimation(strFile, nAt);
        // This import reports failure in its result. Without the test, BASE would be saved and the
        // command would return 0 as if the frames had gone in.
        if (result.outcome != AnimationImportResult::Outcome::Imported) {
            throw CCliError(result.strMessage);
        }
    }
    SaveDocumentFile(doc, args[3]);
    return 0;
}
