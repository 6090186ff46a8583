/*
 * Builds a fixed-size dialog from its WindowDescription and connects its buttons. The constructor
 * makes the controls once; each show event then moves the dialog to the right screen, lets QDialog
 * handle the event, and last sets the starting focus, so that a dialog shown again begins at the
 * same control.
 */
#include "TOKBottomDlg.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "ControlBuilder.h"
#include "FormLogic.h"
#include "Utf8Text.h"
#include "WindowDescription.h"

namespace brontel::qt {

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  const WindowDescription& design = WindowDescription::helpDialog();
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Set before any placing: placeOnOwnersScreen() reads width() and height() back from here.
  setFixedSize(design.place.width, design.place.height);
  const ControlBuilder controls(design, *this);
  for (const ControlDescription& control : design.controls) {
    // A control without a role, such as a text, closes nothing and gets no connection.
    if (control.role == ButtonRole::None) continue;
    auto* button = controls.get<QPushButton>(control.name);
    // Esc rejects as well.
    connect(button, &QPushButton::clicked, this,
            control.role == ButtonRole::Accept ? &QDialog::accept : &QDialog::reject);
  }
}

void TOKBottomDlg::placeOnOwnersScreen() {
  // On the owner's screen, as the Win32 dialog opens on its owner's monitor.
  const QWidget* owner = parentWidget();
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  // With no screen to measure, the dialog stays where it is.
  if (!screen) return;
  const WindowDescription& design = WindowDescription::helpDialog();
  const QRect work = screen->availableGeometry();
  const Rect place = FormLogic::placeDialog({x(), y(), width(), height()}, design.centred,
                                            {work.left(), work.top(), work.width(), work.height()});
  move(place.left, place.top);
}

void TOKBottomDlg::showEvent(QShowEvent* event) {
  placeOnOwnersScreen();
  QDialog::showEvent(event);
  // The focus starts on the first control of the tab order, OK.
  const auto order = WindowDescription::helpDialog().tabOrder();
  if (!order.empty()) {
    const std::string_view first = order.front()->name;
    // The lookup goes by object name; a miss leaves the focus as Qt set it.
    if (auto* control = findChild<QWidget*>(utf8Text(first)))
      control->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace brontel::qt
