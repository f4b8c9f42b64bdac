// The Timeline bar: the frame strip with the totals beside it, in the seventh control bar.
#pragma once

class CKalvettoDoc;
class CKalvettoView;
class CMainFrame;
class CTimelineStrip;

// Fills the main window's Timeline bar and connects the strip to the window's command path and
// idle pass; the strip is owned by the bar.
CTimelineStrip* MakeTimelineBar(CMainFrame& frame, CKalvettoDoc& doc, CKalvettoView& view);
