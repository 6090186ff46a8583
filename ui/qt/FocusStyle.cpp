/*
 * Redraws or adds to three primitives of the base style, using lines in a colour computed to stand
 * out. drawPrimitive() finds the colour of the surface behind the line, against() tries the
 * palette's colours on it, and contrast() compares two colours by their relative luminance. Other
 * elements go to the base style unchanged.
 */
#include "FocusStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace brontel::qt {

namespace {

constexpr double kEnough = 3.0;  // WCAG's least contrast for what a focus indicator draws

// Each channel is first turned from its sRGB value into linear light. The weights add up to 1, so
// black gives 0 and white gives 1.
double luminance(const QColor& colour) {
  auto channel = [](double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

// Two pixels wide, inside `rect`.
void drawRing(QPainter* painter, const QRect& rect, const QColor& colour) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(colour, 2));
  painter->setBrush(Qt::NoBrush);
  // A pen two pixels wide straddles its path, so the path is moved in by one to keep the ring
  // inside the rectangle.
  painter->drawRect(rect.adjusted(1, 1, -1, -1));
  painter->restore();
}

}  // namespace

double FocusStyle::contrast(const QColor& a, const QColor& b) {
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  // The 0.05 also keeps black from causing a division by zero. White on black gives 1.05 / 0.05 =
  // 21, and equal colours give 1.
  return (lighter + 0.05) / (darker + 0.05);
}

QColor FocusStyle::against(const QPalette& palette, const QColor& background) {
  for (const QColor& candidate :
       {palette.color(QPalette::Highlight), palette.color(QPalette::WindowText)})
    if (contrast(candidate, background) >= kEnough) return candidate;
  // The contrasts of black and of white with one background multiply to 21, so the better of them
  // is at least about 4.6 and always passes kEnough.
  return contrast(Qt::black, background) >= contrast(Qt::white, background) ? QColor(Qt::black)
                                                                            : QColor(Qt::white);
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_FrameFocusRect: {
      // The cast gives null for an option of another type; the window colour then stands in for
      // the background.
      const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
      const QColor background = focus && focus->backgroundColor.isValid()
                                    ? focus->backgroundColor
                                    : option->palette.color(QPalette::Window);
      drawRing(painter, option->rect, against(option->palette, background));
      return;
    }
    case PE_PanelButtonCommand:
      // The base style paints first, or its panel would cover the ring. The ring appears only when
      // the focus came by keyboard.
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        drawRing(painter, option->rect.adjusted(2, 2, -2, -2),
                 against(option->palette, option->palette.color(QPalette::Button)));
      return;
    case PE_IndicatorRadioButton: {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      // The circle itself, also unchecked, stands out from the window around it; a disabled
      // one keeps the look that says so.
      if (!(option->state & State_Enabled)) return;
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, true);
      painter->setPen(QPen(against(option->palette, option->palette.color(QPalette::Window)), 1));
      painter->setBrush(Qt::NoBrush);
      // Half a pixel on each side centres the one-pixel pen within the rectangle's edge, so the
      // smoothed circle is not cut off.
      painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
      painter->restore();
      return;
    }
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

}  // namespace brontel::qt
