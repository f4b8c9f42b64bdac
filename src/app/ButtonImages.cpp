// The toolbar buttons' images are SVG resources (resources/buttons/), drawn by the icon engine at
// the size and device pixel ratio they are shown at, so that they stay sharp at every scale.
#include "app/ButtonImages.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

struct ButtonFile {
    UINT nID;
    const char* pszName;  // resources/buttons/<name>.svg
};

// ButtonPath searches this table from the top and takes the first entry with the id, so a second
// entry for the same id would have no effect. An id that is not listed gets an empty path, which
// ButtonImage and ButtonIcon turn into a null result.
constexpr ButtonFile kButtonFiles[] = {
    {ID_FILE_NEW, "file-new"},
    {ID_FILE_OPEN, "file-open"},
    {ID_FILE_SAVE, "file-save"},
    {ID_FILE_EXPORT_GIF, "file-export-gif"},
    {ID_EDIT_CUT, "edit-cut"},
    {ID_EDIT_COPY, "edit-copy"},
    {ID_EDIT_PASTE, "edit-paste"},
    {ID_EDIT_UNDO, "edit-undo"},
    {ID_EDIT_REDO, "edit-redo"},
    {ID_FRAME_PREVIOUS, "frame-previous"},
    {ID_FRAME_NEXT, "frame-next"},
    {ID_VIEW_PREVIEW, "view-preview"},
    {ID_VIEW_PREVIEW_SEGMENT, "view-preview-segment"},
    {ID_FRAME_INSERT, "frame-insert"},
    {ID_FRAME_DELETE, "frame-delete"},
    {ID_FRAME_CLEAR, "frame-clear"},
    {ID_OVERLAY_PREV, "overlay-previous"},
    {ID_OVERLAY_NEXT, "overlay-next"},
    {ID_TOOL_SELECTION, "tool-selection"},
    {ID_TOOL_PEN, "tool-pen"},
    {ID_TOOL_FILL, "tool-fill"},
    {ID_TOOL_LINE, "tool-line"},
    {ID_TOOL_POLYLINE, "tool-polyline"},
    {ID_TOOL_PARALLEL, "tool-parallel"},
    {ID_TOOL_RECTANGLE, "tool-rectangle"},
    {ID_TOOL_FILLED_RECTANGLE, "tool-filled-rectangle"},
    {ID_TOOL_ELLIPSE, "tool-ellipse"},
    {ID_TOOL_FILLED_ELLIPSE, "tool-filled-ellipse"},
    {ID_TOOL_TEXT, "tool-text"},
    {ID_SWAP_COLORS, "swap-colors"},
    {ID_EDIT_MASK, "edit-mask"},
    {ID_SEL_FREE_SCALE, "sel-free-scale"},
    {ID_SEL_PROPORTIONAL_SCALE, "sel-proportional-scale"},
    {ID_SEL_ROTATE, "sel-rotate"},
    {ID_SEL_SCALE_TO_FIT, "sel-scale-to-fit"},
    {ID_SEL_MIRROR_HORZ, "sel-mirror-horizontal"},
    {ID_SEL_MIRROR_VERT, "sel-mirror-vertical"},
    {ID_SEL_NEGATIVE, "sel-negative"},
    {ID_NAV_FIRST, "nav-first"},
    {ID_NAV_BACK_TEN, "nav-back-ten"},
    {ID_NAV_BACK_ONE, "nav-back-one"},
    {ID_NAV_FORWARD_ONE, "nav-forward-one"},
    {ID_NAV_FORWARD_TEN, "nav-forward-ten"},
    {ID_NAV_LAST, "nav-last"},
};

QString ButtonPath(UINT nID) {
    for (const ButtonFile& b : kButtonFiles)
        if (b.nID == nID)
            return QStringLiteral(":/buttons/%1.svg").arg(QLatin1String(b.pszName));
    return {};
}

}  // namespace

QPixmap ButtonImage(UINT nID, qreal dDevicePixelRatio) {
    const QString path = ButtonPath(nID);
    if (path.isEmpty())
        return {};
    QSvgRenderer renderer(path);
    // A resource that is absent or does not parse as SVG also ends in a null pixmap.
    if (!renderer.isValid())
        return {};
    // The size is in device pixels, rounded to whole ones: 20 x 18 at ratio 1.25 becomes 25 x 23.
    QPixmap pm(QSize(kButtonWidth, kButtonHeight) * dDevicePixelRatio);
    // A new pixmap has undefined content, and the SVG need not cover all of it.
    pm.fill(Qt::transparent);
    {
        // The painter must be finished with the pixmap before the pixmap is changed and returned,
        // hence the block.
        QPainter p(&pm);
        renderer.render(&p, QRectF(0, 0, pm.width(), pm.height()));
    }
    // Set only after drawing, so that the painter above worked in device pixels. At ratio 2 the 40
    // x 36 pixels now count as 20 x 18.
    pm.setDevicePixelRatio(dDevicePixelRatio);
    return pm;
}

QIcon ButtonIcon(UINT nID) {
    const QString path = ButtonPath(nID);
    // QIcon loads a file on demand, so a missing resource is caught here.
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    // The SVG icon engine renders at each requested size and scale.
    return QIcon(path);
}

QPixmap AppIconImage(int nSize) {
    // Picks the smallest stored size that is not below the request: 24 takes the 32 pixel file and
    // scales it down. Above 256 the largest file is scaled up.
    const int stored = nSize <= 16 ? 16 : nSize <= 32 ? 32 : nSize <= 48 ? 48 : 256;
    QPixmap pm(QStringLiteral(":/kalvetto/kalvetto-%1.png").arg(stored));
    if (pm.isNull() || pm.width() == nSize)
        return pm;
    return pm.scaled(nSize, nSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon AppIcon() {
    QIcon icon;
    // These are the stored sizes themselves, so AppIconImage returns each one unscaled.
    for (int n : {16, 32, 48, 256})
        icon.addPixmap(AppIconImage(n));
    return icon;
}
