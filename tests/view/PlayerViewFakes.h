#pragma once
// A view wired as the shell wires it, with a zoom field that behaves as the real one (it clamps,
// and a change of its value calls the view's SetZoom again) and scripted dialogs.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ViewFakes.h"
#include "view/ports/ViewDialogsPort.h"

class ZoomFieldFrameWindow : public FakeFrameWindowPort {
  public:
    // Only the low 16 bits reach the field, as a signed number, clamped into 1 … 30. Writing
    // the value it shows changes nothing.
    void SetZoomFactor(int n) override {
        Log("SetZoomFactor " + std::to_string(n));
        const int nValue = std::clamp<int>(static_cast<std::int16_t>(n & 0xFFFF), 1, 30);
        if (nValue == nField)
            return;
        nField = nValue;
        if (pView != nullptr)
            pView->SetZoom(nValue);
    }
    // The user types a value into the field.
    void Type(int n) {
        if (n == nField)
            return;
        nField = n;
        pView->SetZoom(n);
    }

    int nField = 2;
    CKalvettoView* pView = nullptr;
};

struct PlayCall {
    int nScale;
    int nFirst;
    int nLast;
    bool operator==(const PlayCall&) const = default;
};

class FakeViewDialogs : public IViewDialogsPort {
  public:
    bool DoViewOptionDlg(int& nZoomFactor) override {
        zoomPresets.push_back(nZoomFactor);
        return Answer(nZoomFactor);
    }
    bool DoAnimPropertyDlg(int& nDefaultTime) override {
        timePresets.push_back(nDefaultTime);
        return Answer(nDefaultTime);
    }
    void DoPlayDlg(CKalvettoDoc& /*doc*/, int nScale, int nFirst, int nLast) override {
        plays.push_back({nScale, nFirst, nLast});
    }
    bool DoGifOptionsDlg(GifExportOptions& options) override {
        gifOptionsShown.push_back(options);
        if (bGifOptionsCancel)
            return false;
        if (gifOptionsAnswer)
            options = *gifOptionsAnswer;
        return true;
    }
    std::optional<std::string> DoFileDialog(const FileDialogOptions& options) override {
        fileDialogs.push_back(options);
        std::optional<std::string> path = paths.empty() ? std::nullopt : paths.front();
        if (!paths.empty())
            paths.pop_front();
        return path;
    }
    bool DoSheetOptionDlg(int& nColumns, int& nPadding, int nFrames) override {
        sheetPresets.push_back({nColumns, nFrames});
        sheetPaddings.push_back(nPadding);
        if (!answers.empty() && !Answer(nColumns))
            return false;
        if (sheetPaddingAnswer)
            nPadding = *sheetPaddingAnswer;
        return true;  // none left: OK as offered
    }
    bool DoCArrayOptionDlg(CArrayOptions& options) override {
        cArrayPresets.push_back(options);
        if (cArrayAnswers.empty())
            return true;
        const std::optional<CArrayOptions> answer = cArrayAnswers.front();
        cArrayAnswers.pop_front();
        if (answer)
            options = *answer;
        return answer.has_value();
    }
    bool DoExportOptionDlg(ExportOptionChoice& choice) override {
        exportOptionsShown.push_back(choice);
        if (exportOptionAnswers.empty())
            return true;
        const std::optional<ExportOptionChoice> answer = exportOptionAnswers.front();
        exportOptionAnswers.pop_front();
        if (answer) {
            choice.backdrop = answer->backdrop;
            choice.bRemoveOlder = answer->bRemoveOlder;
        }
        return answer.has_value();
    }
    bool DoOnionSkinDlg(COnionOptions& options, double /*dStrength*/) override {
        onionShown.push_back(options);
        if (!onionAnswer)
            return false;
        options = *onionAnswer;
        return true;
    }
    bool RunWithProgress(const std::string& strCaption,
                         const std::function<void(IProgressSink&)>& work) override {
        progressCaptions.push_back(strCaption);
        Sink sink(bCancel, steps);
        work(sink);
        return !bCancel;
    }

    // Scripted answers: a value for OK, nothing for Cancel.
    std::deque<std::optional<int>> answers;
    std::deque<std::optional<std::string>> paths;
    bool bCancel = false;  // the user cancels the progress dialog
    std::vector<std::pair<int, int>> steps;  // what the work told the progress dialog
    std::deque<std::optional<CArrayOptions>> cArrayAnswers;  // none left: OK as offered
    std::vector<std::pair<int, int>> sheetPresets;  // columns offered, frame count
    std::vector<int> sheetPaddings;                 // padding offered
    std::optional<int> sheetPaddingAnswer;          // taken on OK; unset: as offered
    std::vector<CArrayOptions> cArrayPresets;
    // "Export options": the answer's backdrop and bRemoveOlder, or Cancel; none left: OK as
    // offered.
    std::deque<std::optional<ExportOptionChoice>> exportOptionAnswers;
    std::vector<ExportOptionChoice> exportOptionsShown;
    // "Animated GIF options": OK with these choices (with what it showed when unset), or Cancel.
    std::optional<GifExportOptions> gifOptionsAnswer;
    bool bGifOptionsCancel = false;
    // "Onion skin options": OK with this answer, or Cancel when unset.
    std::optional<COnionOptions> onionAnswer;
    std::vector<COnionOptions> onionShown;

    std::vector<int> zoomPresets;
    std::vector<int> timePresets;
    std::vector<PlayCall> plays;
    std::vector<FileDialogOptions> fileDialogs;
    std::vector<GifExportOptions> gifOptionsShown;
    std::vector<std::string> progressCaptions;

  private:
    class Sink : public IProgressSink {
      public:
        Sink(bool bCancel, std::vector<std::pair<int, int>>& steps)
            : m_bCancel(bCancel), m_steps(steps) {}
        bool Step(int nDone, int nTotal) override {
            m_steps.emplace_back(nDone, nTotal);
            return !m_bCancel;
        }

      private:
        bool m_bCancel;
        std::vector<std::pair<int, int>>& m_steps;
    };

    bool Answer(int& n) {
        if (answers.empty())
            return false;
        const std::optional<int> a = answers.front();
        answers.pop_front();
        if (!a)
            return false;
        n = *a;
        return true;
    }
};

struct PlayerFixture {
    explicit PlayerFixture(int nFrames = 1, CSize sizeFrame = CSize(160, 120)) {
        doc.SetFrameSize(sizeFrame);
        for (int i = 0; i < nFrames; ++i)
            doc.AddFrame();
        doc.SetModifiedFlag(false);
        view = std::make_unique<CKalvettoView>(doc, wnd, frameWnd, prompts);
        view->OnInitialUpdate();
        view->SetViewDialogsPort(&dialogs);
        frameWnd.pView = view.get();
        frameWnd.calls.clear();
        wnd.invalidates.clear();
        wnd.scrollTotals.clear();
        wnd.scrollPages.clear();
    }

    CKalvettoDoc doc;
    FakeWindowPort wnd;
    ZoomFieldFrameWindow frameWnd;
    FakePromptsPort prompts;
    FakeViewDialogs dialogs;
    std::unique_ptr<CKalvettoView> view;
};
