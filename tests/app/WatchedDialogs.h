/*
 * Passes dialog calls on to the real Qt dialogs and records the progress of long work on the way.
 * It keeps only a reference to the CQtViewDialogs it is built over, which must therefore outlive
 * it. RunWithProgress puts a Counting sink between the work and the real sink, and its Step copies
 * the counts into the public fields before forwarding them.
 */
#pragma once
// The shell's own dialogs for tests that run work under the real progress dialog.

#include <atomic>
#include <optional>
#include <string>

#include "app/QtViewDialogs.h"
#include "view/ports/ViewDialogsPort.h"

// The shell's own dialogs, telling the test how far the work got before it ended.
class WatchedDialogs : public IViewDialogsPort {
  public:
    explicit WatchedDialogs(CQtViewDialogs& real) : m_real(real) {}
    bool DoViewOptionDlg(int& n) override { return m_real.DoViewOptionDlg(n); }
    bool DoAnimPropertyDlg(int& n) override { return m_real.DoAnimPropertyDlg(n); }
    void DoPlayDlg(CKalvettoDoc& doc, int nScale, int nFirst, int nLast) override {
        m_real.DoPlayDlg(doc, nScale, nFirst, nLast);
    }
    std::optional<std::string> DoFileDialog(const FileDialogOptions& o) override {
        // A set path is returned without opening any dialog; an empty string counts as set too.
        return strChosenPath ? strChosenPath : m_real.DoFileDialog(o);
    }
    bool DoGifOptionsDlg(GifExportOptions& o) override { return m_real.DoGifOptionsDlg(o); }
    bool DoSheetOptionDlg(int& nColumns, int& nPadding, int nFrames) override {
        return m_real.DoSheetOptionDlg(nColumns, nPadding, nFrames);
    }
    bool DoCArrayOptionDlg(CArrayOptions& o) override { return m_real.DoCArrayOptionDlg(o); }
    bool DoExportOptionDlg(ExportOptionChoice& c) override { return m_real.DoExportOptionDlg(c); }
    bool DoOnionSkinDlg(COnionOptions& o, double dStrength) override {
        return m_real.DoOnionSkinDlg(o, dStrength);
    }
    bool RunWithProgress(const std::string& strCaption,
                         const std::function<void(IProgressSink&)>& work) override {
        return m_real.RunWithProgress(strCaption, [&](IProgressSink& sink) {
            Counting counting(sink, *this);
            work(counting);
        });
    }
    // The answer of every file dialog when set.
    std::optional<std::string> strChosenPath;
    // Both counts are atomic so that a test may read them from a thread other than the one
    // stepping. They keep the last values after the work ends and are not reset between runs.
    std::atomic<int> nDone{0};
    std::atomic<int> nTotal{0};

  private:
    class Counting : public IProgressSink {
      public:
        Counting(IProgressSink& sink, WatchedDialogs& owner) : m_sink(sink), m_owner(owner) {}
        bool Step(int nDone, int nTotal) override {
            // Stored before forwarding, so the counts include the very step at which the real
            // sink's answer ends the work.
            m_owner.nDone = nDone;
            m_owner.nTotal = nTotal;
            return m_sink.Step(nDone, nTotal);
        }

      private:
        IProgressSink& m_sink;
        WatchedDialogs& m_owner;
    };
    CQtViewDialogs& m_real;
};
