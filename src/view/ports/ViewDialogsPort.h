#pragma once
// The dialogs that the zoom, properties, preview and file-exchange commands open. The shell
// implements them with the Qt dialogs; tests with fakes that return scripted answers.

#include <functional>
#include <optional>
#include <string>

#include "document/export/CArrayWriter.h"
#include "document/gif/GifExportOptions.h"
#include "view/OnionSkin.h"

class CKalvettoDoc;

enum class FileDialogKind { Open, Save };
// Which folder a file dialog starts in: each kind remembers the last one the user chose.
enum class FileFolder { Document, Export, Import, InsertBitmap };

struct FileDialogOptions {
    FileDialogKind kind = FileDialogKind::Open;
    std::string strDefExt;  // without the dot: "gif"
    // Pairs of a description and its patterns, each part ended by '|', the list by "||":
    // "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||".
    std::string strFilter;
    bool bHideReadOnly = true;
    bool bOverwritePrompt = false;  // asks before an existing file is chosen for writing
    std::string strFileName;        // proposed in the name field; empty: none
    FileFolder folder = FileFolder::Export;
};

// What "Export options" asks: each question only where it applies.
struct ExportOptionChoice {
    bool bAskBackdrop = false;  // the animation has a backdrop: whether to leave it out
    BackdropUse backdrop = BackdropUse::Include;
    // A series over a longer one: the files that would remain ("95 older files anim0005.png …
    // anim0099.png remain"), and whether to remove them; empty: nothing to ask.
    std::string strOlderFiles;
    bool bRemoveOlder = false;
};

// What a long export or import tells its progress dialog, and how it learns of a Cancel.
class IProgressSink {
  public:
    virtual ~IProgressSink() = default;
    // nDone of nTotal steps are done. False once the user has cancelled: the work may stop
    // there.
    virtual bool Step(int nDone, int nTotal) = 0;
};

class IViewDialogsPort {
  public:
    virtual ~IViewDialogsPort() = default;

    // "Zoom" (accepts 1 to 10) with nZoomFactor in its field. True on OK, nZoomFactor then
    // holding the new factor; false on Cancel, nZoomFactor unchanged.
    virtual bool DoViewOptionDlg(int& nZoomFactor) = 0;
    // "Animation properties" (accepts 1 to 65535), the same way.
    virtual bool DoAnimPropertyDlg(int& nDefaultTime) = 0;
    // "Preview", modal until the user closes it.
    virtual void DoPlayDlg(CKalvettoDoc& doc, int nScale, int nFirst, int nLast) = 0;
    // A file dialog; the chosen path, or nothing on Cancel.
    virtual std::optional<std::string> DoFileDialog(const FileDialogOptions& options) = 0;
    // "Animated GIF options", showing options (or the choices last made, where the shell keeps
    // them). True on OK, options then holding the choices; false on Cancel.
    virtual bool DoGifOptionsDlg(GifExportOptions& options) = 0;
    // Runs work with a progress dialog (strCaption, with a Cancel button) that appears when the
    // work takes more than a moment; the window takes no input meanwhile. The work may run on
    // another thread: it must change nothing that the window reads, so the caller keeps its
    // results aside and applies them after. False when the user cancelled; the caller then
    // throws the results away.
    virtual bool RunWithProgress(const std::string& strCaption,
                                 const std::function<void(IProgressSink&)>& work) = 0;
    // The options of the sprite sheet (columns, 1 to nFrames; padding, 0 to kMaxSheetPadding
    // pixels) and of the C array, asked before their file dialog. True on OK with the options
    // changed, false on Cancel.
    virtual bool DoSheetOptionDlg(int& nColumns, int& nPadding, int nFrames) = 0;
    virtual bool DoCArrayOptionDlg(CArrayOptions& options) = 0;
    // "Export options", asked by every export of an animation with a backdrop and by a series
    // written over a longer one. True on OK with the choice changed, false on Cancel.
    virtual bool DoExportOptionDlg(ExportOptionChoice& choice) = 0;
    // "Onion skin options" showing options (unset colours as the tints of dStrength). True on OK
    // with options changed, false on Cancel. The shell keeps the choices in its settings; a
    // port without the dialog answers Cancel.
    virtual bool DoOnionSkinDlg(COnionOptions& /*options*/, double /*dStrength*/) {
        return false;
    }
};
