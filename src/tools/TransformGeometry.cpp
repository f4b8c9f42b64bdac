#include "tools/TransformGeometry.h"

#include <cmath>

namespace {

// Cross product of (pt − a) and (b − a), in 64 bits: only its sign matters and on large frames
// the products pass 32 bits.
long long EdgeSide(CPoint pt, CPoint a, CPoint b) {
    return static_cast<long long>(pt.x - a.x) * (b.y - a.y) -
           static_cast<long long>(pt.y - a.y) * (b.x - a.x);
}

int Sign(long long v) {
    return (v > 0) - (v < 0);
}

// (a·p + b·q) / n on each coordinate, truncating toward zero.
CPoint Blend(long long a, CPoint p, long long b, CPoint q, long long n) {
    return {static_cast<int>((a * p.x + b * q.x) / n), static_cast<int>((a * p.y + b * q.y) / n)};
}

}  // namespace

int HitTestSelQuad(const CQuad& corners, int h, CPoint pt) {
    if (corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3])
        return 0;
    static constexpr int kCornerGrab[4] = {2, 4, 9, 7};
    for (int k = 0; k < 4; ++k) {
        const CPoint c = corners[k];
        if (c.x - h <= pt.x && pt.x <= c.x + h && c.y - h <= pt.y && pt.y <= c.y + h)
            return kCornerGrab[k];
    }
    const int f = Sign(EdgeSide(pt, corners[3], corners[0]));
    for (int k = 0; k < 3; ++k) {
        if (f * Sign(EdgeSide(pt, corners[k], corners[k + 1])) <= 0)
            return 0;
    }
    return 1;
}

float RotateSelAngle(float fAngle, CPoint ptFrom, CPoint ptTo, CPoint center) {
    float ax = static_cast<float>(ptFrom.x - center.x);
    float ay = static_cast<float>(ptFrom.y - center.y);
    float bx = static_cast<float>(ptTo.x - center.x);
    float by = static_cast<float>(ptTo.y - center.y);
    const float la = std::sqrt(ax * ax + ay * ay);
    const float lb = std::sqrt(bx * bx + by * by);
    if (la == 0.0f || lb == 0.0f)
        return fAngle;  // no direction to turn from or to
    ax /= la;
    ay /= la;
    bx /= lb;
    by /= lb;
    float s = bx * -ay + by * ax;
    // Rounding can put the sine of nearly ±90° just outside the domain of acos.
    if (s > 1.0f)
        s = 1.0f;
    if (s < -1.0f)
        s = -1.0f;
    return fAngle + (1.57f - std::acos(s));
}

CQuad RotatedSelCorners(const CRect& rc, CPoint ptSourceCenter, CPoint ptSelCenter, float fAngle) {
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    CQuad out;
    const CQuad src = RectCorners(rc);
    for (int k = 0; k < 4; ++k) {
        const float x = static_cast<float>(src[k].x - ptSourceCenter.x);
        const float y = static_cast<float>(src[k].y - ptSourceCenter.y);
        out[k].x = static_cast<int>(x * c - y * s) + ptSelCenter.x;
        out[k].y = static_cast<int>(x * s + y * c) + ptSelCenter.y;
    }
    return out;
}

CQuad RectCorners(const CRect& rc) {
    return {CPoint(rc.left, rc.top), CPoint(rc.right, rc.top), CPoint(rc.right, rc.bottom),
            CPoint(rc.left, rc.bottom)};
}

namespace {

// ((w − j)·a + j·b) / w for j = 0, 1, 2, …, truncated toward zero as Blend divides, stepped
// without a division: the floor quotient and its remainder move by (b − a) / w each step.
class BlendStepper {
  public:
    BlendStepper(long long a, long long b, long long w) : m_w(w), m_q(a) {
        const long long d = b - a;
        m_dq = d / w;
        m_dm = d % w;
        if (m_dm < 0) {
            m_dm += w;
            --m_dq;
        }
    }
    int Value() const { return static_cast<int>(m_q < 0 && m_m != 0 ? m_q + 1 : m_q); }
    void Step() {
        m_q += m_dq;
        m_m += m_dm;
        if (m_m >= m_w) {
            m_m -= m_w;
            ++m_q;
        }
    }

  private:
    long long m_w;
    long long m_q;      // floor of the numerator over w
    long long m_m = 0;  // its remainder, 0 … w − 1
    long long m_dq = 0;
    long long m_dm = 0;
};

}  // namespace

void QuadGridRow(const CQuad& P, int w, int h, int i, CPoint* pRow) {
    const CPoint l = Blend(h - i, P[0], i, P[3], h);
    const CPoint r = Blend(h - i, P[1], i, P[2], h);
    BlendStepper x(l.x, r.x, w);
    BlendStepper y(l.y, r.y, w);
    for (int j = 0; j <= w; ++j) {
        pRow[j] = CPoint(x.Value(), y.Value());
        x.Step();
        y.Step();
    }
}

CQuad QuadCell(const CQuad& P, int w, int h, int j, int i) {
    const CPoint l0 = Blend(h - i, P[0], i, P[3], h);
    const CPoint r0 = Blend(h - i, P[1], i, P[2], h);
    const CPoint l1 = Blend(h - i - 1, P[0], i + 1, P[3], h);
    const CPoint r1 = Blend(h - i - 1, P[1], i + 1, P[2], h);
    return {Blend(w - j, l0, j, r0, w), Blend(w - j - 1, l0, j + 1, r0, w),
            Blend(w - j - 1, l1, j + 1, r1, w), Blend(w - j, l1, j, r1, w)};
}
