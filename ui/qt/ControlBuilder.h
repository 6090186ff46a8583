#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string_view>

#include "WindowDescription.h"

namespace brontel::qt {

// Builds a window's controls by walking its description: kind, caption, place, group, tab
// order, start state and font. The window itself only picks its members out by name.
class ControlBuilder {
 public:
  // Makes the controls of a kind that the window builds itself (the listing); nullptr for the
  // others.
  using Special = std::function<QWidget*(const ControlDescription&, QWidget* parent)>;

  ControlBuilder(const WindowDescription& design, QWidget& window, const Special& special = {});

  QWidget* operator[](std::string_view name) const { return widgets_.at(name); }
  template <typename Widget>
  Widget* get(std::string_view name) const {
    return static_cast<Widget*>(widgets_.at(name));
  }

 private:
  QWidget* make(const ControlDescription& control, QWidget* parent) const;

  std::map<std::string_view, QWidget*> widgets_;
};

}  // namespace brontel::qt
