#pragma once

#include <QRadioButton>

namespace brontel::qt {

// A radio button that takes a click anywhere in its designed rectangle, as Windows does; Qt's
// own takes clicks only on its indicator and text.
class RadioButton : public QRadioButton {
  Q_OBJECT

 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& position) const override;
};

}  // namespace brontel::qt
