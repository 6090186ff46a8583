#include "TOKBottomDlg.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "ControlBuilder.h"
#include "Utf8Text.h"
#include "WindowDescription.h"

namespace brontel::qt {

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  const WindowDescription& design = WindowDescription::helpDialog();
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(design.place.width, design.place.height);
  const ControlBuilder controls(design, *this);
  for (const ControlDescription& control : design.controls) {
    if (control.role == ButtonRole::None) continue;
    auto* button = controls.get<QPushButton>(control.name);
    // Esc rejects as well.
    connect(button, &QPushButton::clicked, this,
            control.role == ButtonRole::Accept ? &QDialog::accept : &QDialog::reject);
  }
  if (design.centred) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
}

void TOKBottomDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The focus starts on the first control of the tab order, OK.
  const auto order = WindowDescription::helpDialog().tabOrder();
  if (!order.empty()) {
    const std::string_view first = order.front()->name;
    if (auto* control = findChild<QWidget*>(utf8Text(first)))
      control->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace brontel::qt
