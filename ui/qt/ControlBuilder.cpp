/*
 * Turns a WindowDescription into live Qt widgets in two passes. The first makes each control,
 * applies its state and files it in widgets_ under its name, where the controls of a group box
 * then find their parent. The second sets label buddies, spoken names and tab order, which may
 * refer to controls that come later in the walk. The parent widgets own what is built, so the map
 * holds plain pointers. Its keys and design_ refer into the description, which must outlive the
 * builder.
 */
#include "ControlBuilder.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

#include "RadioButton.h"
#include "Utf8Text.h"
#include "WindowFonts.h"

namespace brontel::qt {

ControlBuilder::ControlBuilder(const WindowDescription& design, QWidget& window,
                               const Special& special)
    : design_(design) {
  window.setObjectName(utf8Text(design.name));
  window.setWindowTitle(utf8Text(design.title));
  // The controls inherit this font, so it is set before the loop asks them for their size hints.
  window.setFont(WindowFonts::form());
  for (const ControlDescription& control : design.controls) {
    QWidget* parent = control.group.empty() ? &window : widgets_.at(control.group);
    // The window has the first say; a null answer, or no callback at all, leaves the control to
    // make().
    QWidget* widget = special ? special(control, parent) : nullptr;
    if (!widget) widget = make(control, parent);
    widget->setObjectName(utf8Text(control.name));
    widget->setGeometry(control.place.left, control.place.top, control.place.width,
                        control.place.height);
    widget->setEnabled(control.enabled);
    if (control.font == ControlFont::Preview) widget->setFont(WindowFonts::preview());
    // Growth goes one way and to the right: a label designed 28 wide whose text needs 35 becomes
    // 35, and one that needs 20 stays at 28.
    if (control.growsToText)
      widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
    // A control outside the tab order takes no focus from a click either. Radio buttons keep their
    // own focus policy even without a position, as the two target buttons have none.
    if (control.tabPosition < 0 && control.kind != ControlKind::RadioButton)
      widget->setFocusPolicy(Qt::NoFocus);
    widgets_[control.name] = widget;
  }
  // What a screen reader says of each: a label is its control's buddy, and every control
  // speaks the name the description gives it, also where it shows none.
  for (const ControlDescription& control : design.controls) {
    QWidget* widget = widgets_.at(control.name);
    // The cast is unchecked, so only a control of kind Label may set labels; make() builds those
    // as QLabel.
    if (!control.labels.empty())
      static_cast<QLabel*>(widget)->setBuddy(widgets_.at(control.labels));
    if (const std::string name = design.spokenName(control); !name.empty())
      widget->setAccessibleName(utf8Text(name));
  }
  const auto order = design.tabOrder();
  // Each pair is chained to the one before: three controls give first to second, then second to
  // third. Every entry is dereferenced, so the tab positions must have no gaps. Fewer than two
  // controls leave nothing to chain.
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(widgets_.at(order[i - 1]->name), widgets_.at(order[i]->name));
}

QWidget* ControlBuilder::make(const ControlDescription& control, QWidget* parent) const {
  switch (control.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(utf8Text(control.caption), parent);
    case ControlKind::RadioButton: {
      auto* radio = new RadioButton(utf8Text(control.caption), parent);
      radio->setChecked(control.checked);
      return radio;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(utf8Text(control.caption), parent);
      // Enter presses the focused button, as on Windows; the default one elsewhere.
      button->setAutoDefault(true);
      button->setDefault(control.isDefault);
      return button;
    }
    case ControlKind::SpeedButton: {
      auto* button = new QToolButton(parent);
      button->setAutoRaise(true);
      button->setIcon(QIcon(":/artwork/help-button.png"));
      button->setIconSize(
          {WindowDescription::kHelpPictureWidth, WindowDescription::kHelpPictureHeight});
      // The picture's black word needs a light face: under a dark theme the button keeps a
      // light one of its own, as designed.
      const QColor face = button->palette().color(QPalette::Button);
      if (WindowDescription::darkFace(face.red(), face.green(), face.blue())) {
        QPalette light = button->palette();
        light.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
        button->setPalette(light);
        button->setBackgroundRole(QPalette::Button);
        button->setAutoFillBackground(true);
      } else if (!qApp->styleSheet().isEmpty()) {
        // A style sheet paints the face itself, whatever the palette says: the button keeps the
        // light face of the design by a rule of its own.
        button->setStyleSheet("QToolButton { background-color: #F0F0F0; }");
      }
      return button;
    }
    case ControlKind::Preview: {
      auto* edit = new QTextEdit(parent);
      edit->setAcceptRichText(false);
      edit->setLineWrapMode(QTextEdit::NoWrap);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // Without this, Tab would type a tab into the preview and the keyboard walk would stop
      // there.
      edit->setTabChangesFocus(true);
      return edit;
    }
    case ControlKind::Edit:
      return new QLineEdit(utf8Text(control.caption), parent);
    case ControlKind::Label:
      return new QLabel(utf8Text(control.caption), parent);
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setMinimum(0);
      bar->setValue(0);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlKind::Bevel: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return frame;
    }
    case ControlKind::List: {
      auto* list = new QListWidget(parent);
      list->setEditTriggers(QAbstractItemView::NoEditTriggers);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setUniformItemSizes(true);
      for (const std::string& line : control.items) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(QString::fromStdString(line), list);
        item->setSizeHint({0, WindowDescription::kItemHeight});
      }
      return list;
    }
    case ControlKind::Listing:
      break;  // the window's own
  }
  // The constructor uses the result without a null check, so a listing that the callback did not
  // supply still gets a plain widget here.
  return new QWidget(parent);
}

}  // namespace brontel::qt
