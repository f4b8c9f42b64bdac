#pragma once
// What the dialogs that take pictures of other programs offer alike: the file types of the
// file dialog and the placements, in the order of the Placement enum (raster/GreyPicture.h).

inline constexpr char kPictureNameFilters[] =
    "Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;PNG (*.png);;JPEG (*.jpg *.jpeg);;"
    "BMP (*.bmp);;GIF (*.gif);;All Files (*)";

inline constexpr const char* kPlacementNames[] = {"Fit (white borders)", "Fill (crop)",
                                                  "Stretch"};
