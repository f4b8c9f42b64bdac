// The text command's dialog with Qt: CFontDlgKv shown modally, its choice in the core's terms.
#pragma once

#include <QFont>
#include <QString>

#include "view/ports/FontPort.h"

class QWidget;

class CQtFontPort : public IFontPort {
  public:
    explicit CQtFontPort(QWidget* pParent) : m_pParent(pParent) {}
    std::optional<CFontChoice> RunFontDialog() override;

  private:
    QWidget* m_pParent;
};

// The chosen font and text: the size in tenths of a point, the weight on the 100 … 900 scale,
// the lines separated by "\r\n".
CFontChoice FontChoiceFromQt(const QFont& font, const QString& strText);
