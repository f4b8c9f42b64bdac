// A bar field: a right-aligned edit box with spin buttons at its right edge. Its value is the
// spin position; the text is that value in decimal (with the user's thousands separator).
#pragma once

#include <QWidget>

#include "view/CommandIds.h"

class QLabel;
class QLineEdit;
class QToolButton;

class CSpinButtons : public QWidget {
    Q_OBJECT
  public:
    explicit CSpinButtons(QWidget* parent);
    QToolButton* Up() const { return m_pUp; }
    QToolButton* Down() const { return m_pDown; }

  private:
    QToolButton* m_pUp;
    QToolButton* m_pDown;
};

class CNumericField : public QWidget {
    Q_OBJECT
  public:
    CNumericField(UINT nFieldID, UINT nSpinID, int nMin, int nMax, QWidget* parent = nullptr);

    // The setters' path: the low 16 bits of nValue, read as signed, clamped into the range. Like
    // typing, a change of the text raises valueChanged; the same text raises nothing.
    void SetValue(int nValue);
    // Shows a number outside the range as it is, without taking it as the value and without
    // raising valueChanged (a stored frame time the field cannot hold must not be changed).
    void ShowOutOfRange(int nValue);
    // The range; the value and the text stay as they are.
    void SetRange(int nMin, int nMax);
    void SetText(const QString& text);

    // The number in the text if it is a whole number within the range, otherwise the last one.
    int Value() const { return m_nValue; }
    int Minimum() const { return m_nMin; }
    int Maximum() const { return m_nMax; }
    QString Text() const;
    QLineEdit* Edit() const { return m_pEdit; }
    CSpinButtons* Spin() const { return m_pSpin; }
    UINT FieldID() const { return m_nFieldID; }

    // One step of the spin buttons: +1 or -1, stopping at the bounds.
    void Step(int nDelta);

    // The widest number the field must show whole (ShowOutOfRange may show more than the
    // maximum). The field takes the width of that number, with its thousands separators, in
    // the edit box's font, and follows later changes of that font or of the style.
    void SetWidestValue(int nValue);

    // A unit shown after the spin buttons ("× 10 ms") in the edit box's font, part of the
    // field's width. Null until one is set.
    void SetUnit(const QString& strUnit);
    QLabel* UnitLabel() const { return m_pUnit; }

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  signals:
    // Every change of the text, with the field's value.
    void valueChanged(int nValue);

  private:
    void OnTextChanged(const QString& text);
    QString Format(int nValue) const;
    void UpdateSize();

    UINT m_nFieldID;
    int m_nMin;
    int m_nMax;
    int m_nValue;
    int m_nWidest;
    bool m_bQuiet = false;
    QLineEdit* m_pEdit;
    CSpinButtons* m_pSpin;
    QLabel* m_pUnit = nullptr;
};
