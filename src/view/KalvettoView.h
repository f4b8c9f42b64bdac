#pragma once
// The canvas: the one view of the animation. It owns everything that is not the animation
// itself: the current frame index, zoom, the current tool and its settings, the gesture in
// progress, the floating selection, the history and the three colour images every screen update
// passes through. Its members are the shared vocabulary of the view and the tools, so they are
// public; its operations are spread over files by concern (compositing, history, frame commands,
// tools, selection, zoom and preview, file exchange).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/CDC.h"
#include "raster/CGdiObject.h"
#include "raster/Types.h"
#include "view/CmdUI.h"
#include "view/CommandIds.h"
#include "view/CommandMap.h"
#include "view/ports/FrameWindowPort.h"
#include "view/ports/PromptsPort.h"
#include "view/timeline/TimelineSelection.h"
#include "view/OnionSkin.h"
#include "view/ToolModes.h"
#include "view/history/HistoryChange.h"
#include "view/ports/ViewDialogsPort.h"
#include "view/ports/WindowPort.h"

class CKalvettoDoc;
class CFrame;
struct CFrameListChange;
class IClipboardPort;
class IPlaybackTicksPort;
class IPreviewClock;
class CPreviewSequence;
class CReferencePicture;
struct CGreyPicture;
class IPictureFilePort;
class IImageImportPort;
class IVideoImportPort;
struct CImageImportResult;
class INewAnimationPort;
class IFontPort;
class IGlyphSource;
class ISelectionMarksPort;
struct CSelectionMarks;
struct ExportRequest;

enum class Clamp { No, Yes };

// m_nHistoryKind values.
constexpr int HISTORY_PICTURE = 0;
constexpr int HISTORY_FRAME_DELETED = 1;
constexpr int HISTORY_FRAME_INSERTED = 2;
constexpr int HISTORY_FRAME_LIST = 3;  // a timeline edit of several frames (CFrameListChange)

// A history step's frame index that names the backdrop rather than a frame.
constexpr int BACKDROP_PICTURE = -2;

constexpr int HISTORY_SLOTS = 100;
constexpr std::size_t HISTORY_DEFAULT_BYTE_LIMIT = std::size_t{256} << 20;

// What one history step changed, kept beside the picture in the slot where the step starts:
// the step from position p to p + 1 is described by m_historyStep[p].
struct CHistoryStep {
    int nKind = HISTORY_PICTURE;
    int nFrame = 0;              // the frame's index when recorded: where it is looked for first
    std::uint64_t nFrameId = 0;  // the frame the step acted on, whatever moved since
    // What the status bar says was undone or redone; "#" stands for the frame's number.
    std::string strWhat;
    // Null for a picture step, whose pictures are in the slots.
    std::shared_ptr<CHistoryChange> pChange;
};

class CKalvettoView {
  public:
    CKalvettoView(CKalvettoDoc& doc, IWindowPort& wnd, IFrameWindowPort& frameWnd,
                  IPromptsPort& prompts);
    ~CKalvettoView();
    CKalvettoView(const CKalvettoView&) = delete;
    CKalvettoView& operator=(const CKalvettoView&) = delete;

    CKalvettoDoc* GetDocument() const { return m_pDoc; }

    // ---------------------------------------------------------------------------------------
    // Members, in declaration order.
    int m_nTool = TOOL_PEN;
    int m_nSelGrab = SEL_GRAB_NONE;
    int m_nCurFrame = 0;
    std::unique_ptr<CBitmap> m_pbmWork;  // working image: what the window shows, unmagnified
    CDC m_dcWork;
    bool m_bOverlayPrev = true;
    bool m_bOverlayNext = true;
    std::unique_ptr<CBitmap> m_pbmOverlay;  // the tinted neighbouring frames
    CDC m_dcOverlay;
    std::unique_ptr<CBitmap> m_pbmCompose;  // current frame plus tool preview
    CDC m_dcCompose;
    int m_nPreviewWidth = 0;  // 0 or less: no rubber-band preview
    COLORREF m_crPreview = 0x000000;
    BOOL m_bCanUndo = FALSE;
    BOOL m_bCanRedo = FALSE;
    int m_nHistoryKind = HISTORY_PICTURE;
    // Monochrome pictures of the frame size; a slot is allocated when first written and an
    // unwritten slot reads as white.
    std::array<std::unique_ptr<CBitmap>, HISTORY_SLOTS> m_pbmHistory;
    CDC m_dcHistory;
    int m_nHistoryTop = 0;
    int m_nHistoryPos = 0;
    CSize m_sizeFrame;
    int m_nZoom = 2;
    double m_dOverlayStrength = 0.2;
    int m_nPenWidth = 1;
    int m_nEraserSize = 10;
    COLORREF m_crPrimary = 0x000000;
    COLORREF m_crSecondary = 0xFFFFFF;
    bool m_bPolylineActive = false;
    CPoint m_ptStart;
    CPoint m_ptEnd;
    CPen m_penDraw;
    CRect m_rcSelDest;
    CRect m_rcSelSource;
    std::unique_ptr<CBitmap> m_pbmSelection;
    CDC m_dcSelection;
    std::array<CPoint, 4> m_ptCorner{};  // top-left, top-right, bottom-right, bottom-left
    float m_fSelAngle = 0.0f;
    CPoint m_ptSourceCenter;
    CPoint m_ptSelCenter;
    double m_dParallelSlope = 0.0;
    double m_dParallelOffset = 0.0;
    CRect m_rcParallelRef;
    bool m_bParallelSet = false;
    bool m_bParallelHorz = false;
    bool m_bParallelVert = false;
    int m_nMarginY = 20;
    int m_nMarginX = 0;
    int m_nSelMode = SEL_MODE_FREE_SCALE;
    std::unique_ptr<CBitmap> m_pbmTone;
    int m_nTone = 0;
    bool m_bZoomLatch = false;

    // The history's own bookkeeping.
    std::array<CHistoryStep, HISTORY_SLOTS> m_historyStep{};
    int m_nHistoryBottom = 0;                // Undo never steps below this position
    int m_nHistoryCapacity = HISTORY_SLOTS;  // slots usable for this frame size
    // Grows with every step recorded, undone or redone and every move to a frame: a run of
    // typing in the Duration field is one step while it stays the same.
    std::uint64_t m_nHistorySerial = 0;
    std::uint64_t m_nTimeStepSerial = 0;
    std::size_t m_nHistoryByteLimit = HISTORY_DEFAULT_BYTE_LIMIT;

    // The outside world.
    CKalvettoDoc* m_pDoc;
    IWindowPort* m_pWnd;
    IFrameWindowPort* m_pFrameWnd;
    IPromptsPort* m_pPrompts;

    // ---------------------------------------------------------------------------------------
    // State and buffers.
    void OnInitialUpdate();
    // Window client point to frame pixels, through the scroll position; divisions truncate
    // toward zero. Clamped, x lies in 0 … width and y in 0 … height.
    CPoint WindowToFrame(CPoint point, Clamp clamp) const;
    void WindowToFrame(CPoint* pPoint, Clamp clamp) const;
    // Frame pixels to logical canvas coordinates (the scrolled content, margins included).
    CPoint FrameToWindow(CPoint point) const;
    CRect FrameToWindow(const CRect& rect) const;
    int FrameToWindowLength(int nLength) const { return m_nZoom * nLength; }
    int ClampFrameX(int x) const;
    int ClampFrameY(int y) const;
    CRect FrameRect() const { return CRect(0, 0, m_sizeFrame.cx, m_sizeFrame.cy); }
    // Bytes the colour images of the canvas need at most for one frame of that size: the working,
    // overlay and compose images, and the onion skin's lines over black while that is on.
    static std::size_t CanvasBytes(CSize sizeFrame);
    // Whether the frames hold what the user sees: no gesture under way and no floating picture
    // waiting to be put down. A recovery copy is taken only then.
    bool IsPictureSettled() const;

    // Compositing and display.
    // False until an initial update has made the three colour images.
    bool HasImages() const;
    void RenderOverlays();
    void ComposeImage();
    void ComposeImage(const CRect& rect);
    void DrawToolPreview();
    // With no target, the window itself.
    void PresentImage(IPresentTarget* pTarget = nullptr);
    void PresentImage(IPresentTarget* pTarget, const CRect& rect);
    void OnDraw(IPresentTarget& target);
    void RefreshOverlays();
    void OnToggleOverlayPrev();
    void OnToggleOverlayNext();
    void OnUpdateOverlayPrev(CCmdUI& ui);
    void OnUpdateOverlayNext(CCmdUI& ui);

    // The onion skin's options ("Onion skin options...") and the frames marked to show always
    // (by frame id, so that a mark follows its frame through moves, and comes back with it on
    // Undo; marks last for the session and are never saved with the animation).
    COnionOptions m_onion;
    std::unordered_set<std::uint64_t> m_onionFixed;
    // With m_onion.bOnBlack: the neighbours' lines over the current frame's black, made with
    // the overlay (so, like it, as the current frame was then).
    std::unique_ptr<CBitmap> m_pbmOverBlack;
    // What decides the onion skin now; fixed holds the marks by frame index.
    COnionScope OnionScope(std::vector<char>& fixed) const;
    // The frames the onion skin shows now: none while the canvas plays.
    std::vector<COnionLayer> PlanOnion() const;
    bool IsOnionFixed(int nFrame) const;
    void OnViewOnionOptions();
    // The strip's "Always show as onion skin": marks the selected frames, or unmarks them when
    // all are marked.
    void OnFrameOnionFixed();
    void OnUpdateFrameOnionFixed(CCmdUI& ui);

    // History. Only these verbs move the position, the top and the Undo state.
    // A press keeps the picture before its gesture in the slot at the position.
    void TakeSnapshot(int nKind);
    // A drawing action's release moves to the next position through this, so that the history
    // stays within its slots (the oldest step is dropped when they are full).
    void AdvanceHistoryPos();
    // For a release that records no step of its own (a later drag of a floating picture).
    void TakeBackHistoryAdvance();
    // Ends a gesture's step: the steps undone before it can no longer be redone.
    void EndHistoryGesture();
    // A command that changes the picture at once records it in two halves: before the change
    // the picture in the slot at the position, and after it the new picture one position on.
    void RecordStepBefore();
    void RecordStepAfter();
    // A one-step recording of a frame or picture command, before it changes anything.
    void RecordHistoryStep(int nKind);
    // Records a change whose after side is in the animation now as one step, within the
    // history's byte limit (older steps give way; a change larger than the limit cannot be
    // undone, and nothing before it either). nKind goes to m_nHistoryKind; strWhat names the
    // step in the status bar ("#": the frame's number).
    void RecordChange(std::shared_ptr<CHistoryChange> pChange, int nKind, std::string strWhat);
    // The name of the step just recorded, when it is not its tool's.
    void NameLastStep(std::string strWhat);
    // Takes the nOut frames at nAt out and puts framesIn in their place as one step, with
    // nCurAfter current; the frames stay with the step, so Undo gives back the very frames.
    void SpliceFrames(int nAt, int nOut, std::vector<std::unique_ptr<CFrame>> framesIn,
                      int nCurAfter, int nKind, std::string strWhat);
    // The steps stay, but neither Undo nor Redo is offered until the next one.
    void DisableUndoRedo();
    void ClearHistory();
    void SetHistoryByteLimit(std::size_t nBytes);
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI& ui);
    void OnUpdateEditRedo(CCmdUI& ui);
    void OnMButtonDown(UINT nFlags, CPoint point);

    // Frame commands and navigation.
    void OnFramePrevious();
    void OnFrameNext();
    void OnFrameInsert();
    void OnFrameDelete();
    void OnFrameClear();
    void OnNavFirst();
    void OnNavLast();
    void OnNavForwardOne();
    void OnNavForwardTen();
    void OnNavBackOne();
    void OnNavBackTen();
    // After a change of the current frame: duration field, overlays, whole canvas.
    void RefreshCurrentFrame();
    // The Duration field's change of the current frame's own time: one step for one frame's
    // run of typing, until anything else is recorded, undone or redone.
    void SetCurrentFrameTime(int nTime);
    // True when nMore frames may still be added; otherwise shows FrameLimitMessage ("Error")
    // and returns false, so that the command stops before anything changes.
    bool CheckFrameRoom(int nMore);

    // Commands. OnCommand runs a command and OnUpdateCommand tells its state; both return false
    // for an id no concern knows. Each concern's message map lives in that concern's file.
    using CommandEntry = TCommandEntry<CKalvettoView>;
    using CommandMap = TCommandMap<CKalvettoView>;
    bool OnCommand(UINT nID);
    bool OnUpdateCommand(UINT nID, CCmdUI& ui);
    static const CommandEntry* FindViewCommand(UINT nID);
    static CommandMap FrameCommandMap();
    static CommandMap TimelineCommandMap();
    static CommandMap HistoryCommandMap();
    static CommandMap OverlayCommandMap();
    static CommandMap ToolCommandMap();
    static CommandMap SelectionCommandMap();
    static CommandMap ZoomPreviewCommandMap();
    static CommandMap FileExchangeCommandMap();
    static CommandMap PictureExportCommandMap();
    // The update handler of the commands that are never disabled but say so.
    void OnUpdateAlwaysEnabled(CCmdUI& ui);
    void OnUpdateFramePrevious(CCmdUI& ui);
    static CommandMap StepCommandMap();
    static CommandMap PlayCommandMap();
    static CommandMap NudgeCommandMap();
    static CommandMap BackdropCommandMap();
    static CommandMap OnionCommandMap();

    // Tools: previews, the tone tile and the mouse.
    // The rubber-band preview of the line and area shapes, drawn into the compose image.
    void DrawShapePreview(CDC& dcCompose);
    // Rebuilds m_pbmTone for m_nTone.
    void BuildToneTile();
    // Mouse input, in window (client) pixels.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);

    // Tool, tone and colour commands.
    void OnToolSelection();
    void OnUpdateToolSelection(CCmdUI& ui);
    void OnToolRange(UINT nID);
    void OnUpdateToolRange(CCmdUI& ui);
    void OnTone(UINT nID);
    void OnUpdateTone(CCmdUI& ui);
    void OnSwapColors();
    // Ends a gesture in progress as its own tool would end it (a polyline at its last vertex);
    // run before a tool change or any other command, so that no gesture outlives them.
    void EndToolGesture();

    // The tool routines. nButton is 0 for the left button, non-zero for the right.
    void ToolButtonDown(CPoint point, UINT nButton);
    void ToolMouseMove(CPoint point, UINT nButton);
    void ToolButtonUp(UINT nButton);
    void CancelToolAction();

    // The pen rule of the stroking tools: the freehand pen and the line-type tools differ only
    // in the style of their solid pen.
    enum class StrokeKind { Freehand, Line };
    void StrokePen(CPen& pen, COLORREF c, int w, StrokeKind kind) const;
    // The brush of filled areas: the tone's grey, dithered on the frame.
    void ToneBrush(CBrush& brush) const;

    // Pen and eraser.
    void PenButtonDown(CPoint q, COLORREF c, int w);
    void PenMouseMove(CPoint q, UINT nButton);
    void PenButtonUp();
    void PenCancel();
    CDC* PenSurface() const;

    // Shapes.
    static CRect NormalRect(CPoint a, CPoint b);
    static CRect EllipseBox(CPoint s, CPoint e);
    CRect ShapeBox() const;
    void ConstrainSquare(int left, int top, int right, int bottom, CPoint* pStart, CPoint* pEnd);
    void ShapeButtonDown(CPoint pt, COLORREF c, int w);
    void ShapeMouseMove(CPoint pt);
    void ConstrainParallel();
    void LineButtonUp(COLORREF c, int w);
    void FilledOrOutlinedButtonUp(COLORREF c, int w);
    void PolylineAddVertex();

    // Flood fill.
    void FillButtonDown(CPoint q, COLORREF c);

    // The gesture parts of the selection tool, with or without a floating picture.
    void SelectionButtonDown(CPoint point, UINT nButton);
    void SelectionMouseMove(CPoint point, UINT nButton);
    void SelectionButtonUp(UINT nButton);

    // The mouse handlers' shared steps.
    void OnButtonDown(CPoint point, UINT nButton);
    void OnButtonUp(UINT nButton);
    void OnButtonDblClk(UINT nButton);
    UINT m_nGestureButton = 0;  // the button whose press started the gesture in progress

    // The floating picture.
    // Draws a floating selection into the current frame and empties it.
    void CommitSelection();
    // Save, Save As, the exports and the previews read the frames as the user sees them: a
    // floating picture is drawn into its frame first, as the frame commands do.
    void CommitForOutput();
    // Scrolls so that a picture that has just started floating is in view.
    void ScrollFloatingPictureIntoView();
    // Renders the floating picture into dcTarget: the frame when committing, the compose image
    // as the preview.
    void DrawFloatingSelection(CDC& dcTarget);

    // The ports of the clipboard, picture insertion, the text dialog and glyphs, and the canvas's
    // repaint of the selection marks. Attached by the shell (tests attach fakes); any may be null.
    void SetSelectionPorts(IClipboardPort* pClipboard, IPictureFilePort* pPictureFile,
                           IFontPort* pFontPort, IGlyphSource* pGlyphs,
                           ISelectionMarksPort* pMarks);
    IClipboardPort* m_pClipboard = nullptr;
    IPictureFilePort* m_pPictureFile = nullptr;
    IFontPort* m_pFontPort = nullptr;
    IGlyphSource* m_pGlyphs = nullptr;
    ISelectionMarksPort* m_pSelMarks = nullptr;

    // A rubber band or a drag of the floating picture is under way (with the capture).
    bool m_bSelBand = false;
    bool m_bSelDrag = false;
    // The history step of the floating picture is recorded: its drags add no further step.
    bool m_bSelStepRecorded = false;

    // The floating picture's bitmap and rectangles.
    void LiftSelection(const CRect& rc);
    void SetSelectionPicture(std::unique_ptr<CBitmap> pbmPicture);
    // Float this picture (none when null) at the frame's top-left corner, recorded as one step
    // from the frame as it is: Paste, Insert bitmap and the text. A picture floating now is
    // placed into the frame first or dropped.
    enum class FloatingNow { Place, Drop };
    void FloatPicture(std::unique_ptr<CBitmap> pbmPicture, FloatingNow now);
    // R := rcSource (the lifted rectangle, or (0, 0, w, h)), S := R, the quadrilateral R's
    // corners, both centres R's centre, angle 0.
    void EstablishSelection(const CRect& rcSource);
    // Before a one-step recording: a lift whose step is still open keeps the picture from before
    // the lift in its slot, so that the recording cannot overwrite it.
    void KeepLiftStep();
    // Renders the floating picture into dcTarget as a commit (bCommit) or as the preview.
    void RenderFloatingSelection(CDC& dcTarget, bool bCommit);
    int HitTestSelRect(const CRect& rc, int h, CPoint pt) const;
    int HitTestSelQuad(const std::array<CPoint, 4>& corners, int h, CPoint pt) const;

    // The selection tool's moves and release in the rotate and fit modes.
    void TransformMouseMove(CPoint point);
    void TransformButtonUp();
    // What the canvas paints over the picture: the band, the selection frame and its handles,
    // or the quadrilateral, in logical canvas pixels.
    CSelectionMarks GetSelectionMarks() const;
    void InvalidateSelectionMarks();

    // Commands.
    void OnSelModeFreeScale();
    void OnSelModeProportional();
    void OnSelModeRotate();
    void OnSelModeFit();
    void OnUpdateSelMode(CCmdUI& ui);
    enum class MirrorDirection { LeftRight, TopBottom };
    void Mirror(MirrorDirection direction);
    void OnMirrorHorizontal();
    void OnMirrorVertical();
    void OnNegative();
    void CopyFrameToClipboard(const CRect& rc);
    void CopySelectionToClipboard();
    // The clipboard's picture, or null after the message that says why there is none.
    std::unique_ptr<CBitmap> ReadClipboardPicture();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditInsertBitmap();
    void OnEditMask();
    void OnToolText();

    // The zoom, properties and preview dialogs and the file dialogs; without one those
    // commands do nothing.
    IViewDialogsPort* m_pViewDialogs = nullptr;
    void SetViewDialogsPort(IViewDialogsPort* pPort) { m_pViewDialogs = pPort; }

    // Zoom, properties and preview.
    // A factor from 1 to 30 zooms unless the latch holds; every request goes to the zoom field.
    void SetZoom(int nZoom);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnViewZoom();
    void OnViewProperties();
    void OnViewPreview();
    void OnViewPreviewSegment();
    // The canvas scroll total for the zoom factor: the magnified frame and the margins.
    CSize GetZoomedScrollTotal() const;
    // The largest factor at which the whole frame fits the canvas window, at least 1.
    int FitToWindowZoom() const;
    void OnViewFitToWindow();
    // Scrolls so that the middle of the picture is in the middle of the canvas window.
    void CenterCanvas();
    // Every move to a frame that is not a navigator button's (the Timeline, the step keys, the
    // player's stop): a gesture ends, a floating picture is placed (its own step) and the
    // history stays as it is.
    void GoToFrameKeepingHistory(int nFrame);
    void OnFrameStepBack();
    void OnFrameStepForward();
    void OnUpdateFrameStepForward(CCmdUI& ui);
    void OnFrameGoFirst();
    void OnFrameGoLast();
    void OnViewZoomStep(UINT nID);
    void OnUpdateViewZoomStep(CCmdUI& ui);

    // Play in the canvas: the frames of the run in turn, each for its own time, kept by the
    // player's scheduler, from the current frame; the frame on show is the current frame and the
    // onion skin is hidden. Without the ports it does nothing.
    void SetPlaybackPorts(IPlaybackTicksPort* pTicks, IPreviewClock* pClock);
    bool IsPlayingInCanvas() const { return m_pPlaying != nullptr; }
    void OnViewPlayInCanvas();
    void OnUpdateViewPlayInCanvas(CCmdUI& ui);
    void OnUpdateViewStopPlaying(CCmdUI& ui);
    void OnViewPlaySegment();
    void OnUpdateViewPlaySegment(CCmdUI& ui);
    void StartPlayingInCanvas();
    // Stops on the frame on show, which stays the current frame.
    void StopPlayingInCanvas();
    // One tick of the ticks port: true when the next frame has been put into the window; the
    // caller gets it onto the screen, then calls OnPlayFrameShown.
    bool OnPlayTick(std::int64_t nTickPeriod);
    void OnPlayFrameShown();
    // The index the next frame change will show, or -1 when the canvas does not play.
    int PeekNextPlayFrame() const;
    IPlaybackTicksPort* m_pPlayTicks = nullptr;
    IPreviewClock* m_pPlayClock = nullptr;
    std::unique_ptr<CPreviewSequence> m_pPlaying;
    bool m_bPlaySegment = false;  // the canvas plays the segment fields' frames only
    // The working image of the next frame, made while the one on show is up, so that its time
    // coming is only a swap and a copy to the screen; m_nPlayPrepared is its index, or -1.
    BitmapData m_playNext;
    int m_nPlayPrepared = -1;
    // Where frame m_nPlayPrepared differs from the frame on show, in frame pixels.
    CRect m_rcPlayChanged;

    // Moves the floating picture by (dx, dy) frame pixels, within the step of its drags.
    void NudgeFloatingPicture(int dx, int dy);
    void OnSelNudge(UINT nID);
    void OnUpdateSelNudge(CCmdUI& ui);

    // File exchange: exports and imports.
    void OnFileExportGif();
    void OnFileExportBmp();
    bool ConfirmGifFrameSize(std::span<const BYTE> header);
    void OnFileImportGif();
    void OnFileImportAnimation();
    // PNG series, sprite sheet, XBM and C array: a save dialog, then the export under a
    // progress dialog.
    void OnFileExportPicture(UINT nID);
    // "Export options" for request (its format, and for a series its path, set): an animation
    // with a backdrop is asked whether to leave it out (the last answer offered again), a
    // series over a longer one whether to remove the older files (no, unless the user says
    // so); with nothing to ask, nothing is shown. False on Cancel.
    bool AskExportOptions(ExportRequest& request);
    // Any export, under the progress dialog strCaption; a failure is shown.
    void RunExport(const std::string& strCaption, const ExportRequest& request);
    // The C array's options and the sheet's padding of the last export, offered again by the
    // next.
    CArrayOptions m_cArrayOptions;
    int m_nSheetPadding = 0;
    // Moves the frames an import read aside into the animation before the current frame, as
    // one step of the history: every import comes in through here. False, with a message, when
    // the animation would outgrow the memory budget.
    bool InsertImportedFrames(CKalvettoDoc& imported, const std::string& strPath);
    // Pictures of other programs as new frames; without the port the command does nothing.
    IImageImportPort* m_pImageImport = nullptr;
    void SetImageImportPort(IImageImportPort* pPort) { m_pImageImport = pPort; }
    void OnFileImportImages();
    // A stretch of a video as new frames, the same way.
    IVideoImportPort* m_pVideoImport = nullptr;
    void SetVideoImportPort(IVideoImportPort* pPort) { m_pVideoImport = pPort; }
    void OnFileImportVideo();
    // An import "as new animation" replaces the animation through this port; without it such
    // an import does nothing.
    INewAnimationPort* m_pNewAnimation = nullptr;
    void SetNewAnimationPort(INewAnimationPort* pPort) { m_pNewAnimation = pPort; }
    // The end of a picture or video import that ran (bDone: not cancelled): its refusal shown,
    // or the frames it read into imported inserted as InsertImportedFrames does, or made the
    // new animation (the save prompt was answered before the import began).
    void FinishImport(bool bDone, const CImageImportResult& result, CKalvettoDoc& imported,
                      const std::string& strPath, bool bNewAnimation);

    // Timeline: the frame strip's selection and its edits of several frames.
    // Selected frames in the strip; SelectedFrames() falls back to the current frame alone when
    // the selection no longer fits the animation (another frame count, the current frame left
    // out of it by a command elsewhere).
    CTimelineSelection m_selFrames;
    std::vector<int> SelectedFrames() const;
    void KeepFrameSelection();
    // A click on a cell: to that frame, keeping the history (nID: ID_TIMELINE_GOTO_FIRST + it).
    void OnTimelineGoTo(UINT nID);
    // A drop of the dragged selection (nID: ID_TIMELINE_MOVE_FIRST + the gap).
    void OnTimelineMoveTo(UINT nID);
    // The strip's "Set time..." (nID: ID_FRAME_SET_TIME_FIRST + the time).
    void OnFrameSetTime(UINT nID);
    // Copies of the selected frames after the last of them; the first copy becomes current.
    void OnFrameDuplicate();
    // The selected frames moved to gap nGap (0 … count); false when that changes nothing.
    bool MoveSelectedFrames(int nGap);
    // Asks once, naming the count, when more than one frame is selected.
    void DeleteSelectedFrames();
    void ReverseSelectedFrames();
    // nTime in hundredths; 0 gives the frames the default time again.
    void SetSelectedFramesTime(int nTime);
    // What the history holds: its slots and its changes.
    std::size_t HistoryBytes() const;

    // The backdrop under every frame (document/Backdrop.h). While m_bEditBackdrop the tools
    // draw into it, and the canvas shows it with the current frame faint above it.
    bool m_bEditBackdrop = false;
    // The picture the tools draw into: the backdrop while it is edited, else the current frame.
    CDC* DrawingDC() const;
    CBitmap* DrawingBitmap() const;
    // The frame nPicture, or the backdrop for BACKDROP_PICTURE (made white when there is none
    // and bMake); null when there is no such picture.
    enum class MakeBackdrop { No, Yes };
    CBitmap* PictureBitmap(int nPicture, MakeBackdrop make = MakeBackdrop::No) const;
    void OnFrameEditBackdrop();
    // Out of editing, a backdrop left white is as if there were none: it goes, so that the file
    // keeps its older version.
    void DropWhiteBackdrop();
    // Commands on the frame itself (Clear frame, the mask) end the backdrop's editing first.
    void EndBackdropEditing();
    void OnUpdateFrameEditBackdrop(CCmdUI& ui);
    // Every frame takes the backdrop's black, and the backdrop goes.
    void OnFrameMergeBackdrop();
    void OnUpdateFrameMergeBackdrop(CCmdUI& ui);
    // What is black in every frame joins the backdrop and leaves the frames.
    void OnFrameLiftBackdrop();
    // The backdrop's answer of the last export, offered again by the next.
    BackdropUse m_exportBackdrop = BackdropUse::Include;

    // The picture to trace under the canvas (view/ReferencePicture.h), the shell's; null for none.
    CReferencePicture* m_pReference = nullptr;
    void SetReferencePicture(CReferencePicture* pReference) { m_pReference = pReference; }
    // What the canvas shows under the current frame now: null when nothing, and while playing.
    const CGreyPicture* ShownReference();
    // The reference was set, changed, shown or hidden: the canvas shows it at once.
    void OnReferenceChanged();

  private:
    void AllocateImages();
    void ResetHistorySlots();
    void KeepHistoryInSlots();
    void DropOldestHistoryStep();
    CBitmap& HistorySlot(int nSlot);
    void CopyFrameToSlot(int nFrame, int nSlot);
    void CopySlotToFrame(int nSlot, int nFrame);
    int FindStepFrame(const CHistoryStep& step) const;
    // Makes the picture of a step's target current (a frame, or the backdrop as it is edited)
    // and returns the picture's index for the slots.
    int ShowStepPicture(int nTarget);
    struct HistoryStepStart {
        int nPicture;      // ShowStepPicture's
        int nFrameBefore;  // the current frame and the frame count before the step
        int nCountBefore;
    };
    // What Undo and Redo do first: the step's picture shown. False when the frame the step
    // acted on is gone, which clears the history.
    bool StartHistoryStep(const CHistoryStep& step, HistoryStepStart& start);
    void BeginStep(int nKind);
    bool ApplyStepChange(const CHistoryStep& step, CHistoryChange::Side side);
    void ShowHistoryStepResult(const CHistoryStep& step, int nCountBefore, int nFrameBefore,
                               const char* pszDone);
    std::string DescribeStep(const CHistoryStep& step) const;
    void NavigateTo(int nFrame);
    void RedrawWholeFrame();
    std::unique_ptr<CFrame> MakeBlankFrame() const;
};

// Mouse flags of the button messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;
