/*
 * Hands an export request to the writer of its format and returns the written files uncommitted.
 * PrepareExport lets PrepareFiles choose the writer and then, if asked, registers the leftovers of
 * a longer series for removal at the commit. Failures travel as exceptions, which
 * GetExportFailureMessage turns into text for the user.
 */
#include "document/export/ExportPipeline.h"

#include <cstring>

#include "document/export/BmpSeries.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/export/GifExport.h"
#include "document/export/OlderSeriesFiles.h"
#include "document/export/PngSeries.h"
#include "document/export/SpriteSheet.h"
#include "document/export/XbmWriter.h"
#include "document/io/ArchiveFile.h"

namespace {

std::unique_ptr<CAtomicFileSeries> PrepareFiles(const CKalvettoDoc& doc,
                                                const ExportRequest& request,
                                                const ExportProgress& progress) {
    switch (request.format) {
        case ExportFormat::Gif: {
            // The request's own backdrop choice replaces the one inside the format's options, so
            // setting only request.gif.backdrop has no effect.
            GifExportOptions options = request.gif;
            options.backdrop = request.backdrop;
            return PrepareGif(doc, request.strPath, options, progress);
        }
        case ExportFormat::BmpSeries:
            return PrepareBmpSeries(doc, request.strPath, progress, GetWorkerThreads(),
                                    request.backdrop);
        case ExportFormat::PngSeries:
            return PreparePngSeries(doc, request.strPath, progress, GetWorkerThreads(),
                                    request.backdrop);
        case ExportFormat::SpriteSheet:
            return PrepareSpriteSheet(doc, request.strPath, request.nColumns, progress,
                                      request.backdrop, request.nPadding);
        case ExportFormat::Xbm:
            return PrepareXbm(doc, request.strPath, progress, request.backdrop);
        case ExportFormat::CArray: {
            CArrayOptions options = request.cArray;
            options.backdrop = request.backdrop;
            return PrepareCArray(doc, request.strPath, options, progress);
        }
    }
    // Reached only by a value outside the enumerators, as each case returns.
    throw std::invalid_argument("Unknown export format.");
}

}  // namespace

std::vector<std::string> FindOlderExportFiles(const ExportRequest& request, int nFrames) {
    const char* pszExt = request.format == ExportFormat::BmpSeries   ? ".bmp"
                         : request.format == ExportFormat::PngSeries ? ".png"
                                                                     : nullptr;
    if (pszExt == nullptr)
        return {};
    // Both series formats take their base name from the same function, so the extension alone
    // tells their files apart.
    return FindOlderSeriesFiles(GetBmpSeriesBaseName(request.strPath), pszExt, nFrames);
}

std::unique_ptr<CAtomicFileSeries> PrepareExport(const CKalvettoDoc& doc,
                                                 const ExportRequest& request,
                                                 const ExportProgress& progress) {
    std::unique_ptr<CAtomicFileSeries> pFiles = PrepareFiles(doc, request, progress);
    // Runs after the preparation, because the number of prepared files tells where the new series
    // ends. For the formats that are no series the list is empty and the flag adds nothing.
    if (request.bReplaceSeries)
        pFiles->RemoveOnCommit(
            FindOlderExportFiles(request, static_cast<int>(pFiles->GetCount())));
    return pFiles;
}

std::string GetExportFailureMessage(const std::string& strChosen, const std::exception_ptr& error) {
    try {
        // error must hold an exception: rethrowing a null exception_ptr is undefined. The file
        // error is caught first, as the handlers after it would lose its path and error number.
        std::rethrow_exception(error);
    } catch (const CFileException& e) {
        // An error without a path is reported against the chosen file, and one without an error
        // number by the exception's own text.
        const std::string& strFile = e.GetPath().empty() ? strChosen : e.GetPath();
        return "Cannot write \"" + strFile + "\": " +
               (e.GetErrno() != 0 ? std::strerror(e.GetErrno()) : e.what()) +
               ". Nothing was exported.";
    } catch (const std::exception& e) {
        // No full stop is added here, so the exception's text must bring its own, as "The
        // animation has no frames." does.
        return "Cannot export \"" + strChosen + "\": " + e.what() + " Nothing was exported.";
    } catch (...) {
        return "Cannot export \"" + strChosen + "\". Nothing was exported.";
    }
}
