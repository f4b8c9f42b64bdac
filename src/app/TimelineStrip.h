// The frame strip of the Timeline bar: draws the timeline model's visible cells (only those),
// turns clicks, drags and the context menu into the view's timeline operations, and is the
// model's port.
#pragma once

#include <QAbstractScrollArea>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "view/CmdUI.h"
#include "view/ports/TimelinePort.h"

class CKalvettoDoc;
class CKalvettoView;
class CTimelineModel;
struct CThumbnail;
class QLabel;
class QMenu;

class CTimelineStrip : public QAbstractScrollArea, public ITimelinePort {
    Q_OBJECT
  public:
    CTimelineStrip(CKalvettoDoc& doc, CKalvettoView& view, QWidget* parent = nullptr);
    ~CTimelineStrip() override;

    // Where the context menu's commands go (the main window's command path), and what runs
    // after the strip changed the view itself (the main window's idle pass).
    void SetCommandSink(std::function<void(UINT)> send, std::function<void()> afterEdit) {
        m_send = std::move(send);
        m_afterEdit = std::move(afterEdit);
    }
    void SetTotalsLabel(QLabel* pLabel) { m_pTotals = pLabel; }

    // Catches up with the animation and the view; cheap when nothing changed.
    void Sync();
    // The canvas showed a new picture: the current cell's thumbnail follows within a frame of
    // about 30 a second, never inside the stroke's own event.
    void OnPicturePresented();

    CTimelineModel& Model() const { return *m_pModel; }
    // The strip x (scrolled content) of a viewport point, and back.
    int ScrollX() const;
    QRect CellViewRect(int nIndex) const;
    // The gap a drag would drop at now, or -1 while no drag is under way.
    int DropGap() const { return m_bDragging ? m_nDropGap : -1; }
    // The context menu of the selected cells, made but not shown.
    std::unique_ptr<QMenu> MakeContextMenu();
    // "Set time..." of the context menu, asking with the dialog.
    void OnSetTime();
    // The dialog of "Set time..."; tests replace it. Returns the typed text, or nothing.
    std::function<std::optional<QString>(const QString& initial)> m_askTime;

    // ITimelinePort.
    void SetStripExtent(int nWidth, int nHeight) override;
    void RepaintCells(int nFirst, int nLast) override;
    void ScrollCellIntoView(int nIndex) override;
    void SetTotalsText(const std::string& strText) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void PaintCell(QPainter& painter, int nIndex);
    // The backdrop's cell before frame 1, while the backdrop is edited.
    void PaintBackdropCell(QPainter& painter);
    void PaintThumbnail(QPainter& painter, int nIndex, const CThumbnail& thumb);
    void UpdateScrollRange();
    void AfterEdit();
    // Every edit of the strip reaches the view as a command, the way of the context menu's.
    void Send(UINT nID);
    void AutoScroll();
    void ClickCell(int nIndex, Qt::KeyboardModifiers modifiers);

    CKalvettoDoc& m_doc;
    CKalvettoView& m_view;
    std::unique_ptr<CTimelineModel> m_pModel;
    std::function<void(UINT)> m_send;
    std::function<void()> m_afterEdit;
    QLabel* m_pTotals = nullptr;
    QTimer m_thumbTimer;
    QTimer m_scrollTimer;
    int m_nStripWidth = 0;
    int m_nStripHeight = 0;
    // The press on a cell, and the drag it may become.
    int m_nPressCell = -1;
    QPoint m_ptPress;
    bool m_bPendingPlain = false;  // a plain press on a selected cell: decided at the release
    bool m_bDragging = false;
    int m_nDropGap = -1;
    int m_nDragX = 0;
};
