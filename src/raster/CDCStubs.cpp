/*
 * Definitions of the CDC drawing and text calls that paint and measure nothing, returning FALSE,
 * CLR_INVALID, 0 or an empty value; they repeat signatures defined in CDCDraw.cpp, so one program
 * cannot link both.
 */
#include "raster/CDC.h"

BOOL CDC::LineTo(int x, int y) {
    // The one state change kept here: the current position still follows LineTo, and TRUE is
    // returned.
    m_state.ptCurrent = CPoint(x, y);
    return TRUE;
}
BOOL CDC::Polyline(const CPoint*, int) {
    return FALSE;
}
BOOL CDC::Rectangle(int, int, int, int) {
    return FALSE;
}
BOOL CDC::Ellipse(int, int, int, int) {
    return FALSE;
}
BOOL CDC::Polygon(const CPoint*, int) {
    return FALSE;
}
void CDC::FillRect(LPCRECT, CBrush*) {}
void CDC::FillSolidRect(LPCRECT, COLORREF) {}
void CDC::FillSolidRect(int, int, int, int, COLORREF) {}
COLORREF CDC::GetPixel(int, int) const {
    return CLR_INVALID;
}
COLORREF CDC::SetPixel(int, int, COLORREF) {
    return CLR_INVALID;
}
BOOL CDC::FloodFill(int, int, COLORREF) {
    return FALSE;
}
BOOL CDC::BitBlt(int, int, int, int, CDC*, int, int, DWORD) {
    return FALSE;
}
BOOL CDC::StretchBlt(int, int, int, int, CDC*, int, int, int, int, DWORD) {
    return FALSE;
}
int CDC::DrawText(std::string_view, LPRECT, UINT) {
    return 0;
}
int CDC::DrawText(const char*, int, LPRECT, UINT) {
    return 0;
}
CSize CDC::GetTextExtent(std::string_view) const {
    return {};
}
