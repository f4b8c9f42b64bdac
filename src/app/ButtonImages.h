// The 20 x 18 images of the toolbar buttons, one SVG resource for each command.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "view/CommandIds.h"

inline constexpr int kButtonWidth = 20;
inline constexpr int kButtonHeight = 18;

// The picture of a button at a device pixel ratio; a null pixmap for an id without one.
QPixmap ButtonImage(UINT nID, qreal dDevicePixelRatio = 1.0);
QIcon ButtonIcon(UINT nID);

// The application icon at the given size (window icon, About box).
QPixmap AppIconImage(int nSize);
QIcon AppIcon();
