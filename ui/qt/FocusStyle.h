#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

namespace brontel::qt {

// Draws every keyboard focus so that it stands out at least 3:1 against what surrounds it, in a
// light or a dark palette: the focus frame of the radio buttons and of the listing's line, the
// buttons' focus, and the circle of an unchecked radio button.
class FocusStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

  // The contrast ratio of two colours, 1 to 21, as WCAG measures it.
  static double contrast(const QColor& a, const QColor& b);
  // The palette's highlight, or its text, where either stands out 3:1 against `background`;
  // else black or white, whichever stands out more.
  static QColor against(const QPalette& palette, const QColor& background);
};

}  // namespace brontel::qt
