#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string_view>

#include "WindowDescription.h"

namespace brontel::qt {

// Builds a window's controls by walking its description: kind, caption, place, group, tab
// order, start state and font. The window finds them by the kind the description gives, and
// names them only with the description's names.
class ControlBuilder {
 public:
  // Makes the controls of a kind that the window builds itself (the listing); nullptr for the
  // others.
  using Special = std::function<QWidget*(const ControlDescription&, QWidget* parent)>;

  ControlBuilder(const WindowDescription& design, QWidget& window, const Special& special = {});

  template <typename Widget>
  Widget* get(std::string_view name) const {
    return static_cast<Widget*>(widgets_.at(name));
  }
  // The one control of `kind`, such as the preview or the listing.
  template <typename Widget>
  Widget* only(ControlKind kind) const {
    return static_cast<Widget*>(widgets_.at(design_.only(kind).name));
  }

 private:
  QWidget* make(const ControlDescription& control, QWidget* parent) const;

  const WindowDescription& design_;
  std::map<std::string_view, QWidget*> widgets_;
};

}  // namespace brontel::qt
