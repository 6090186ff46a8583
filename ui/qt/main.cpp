#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Accessibility.h"
#include "AppIcon.h"
#include "FocusStyle.h"
#include "TForm1.h"
#include "TOKBottomDlg.h"

namespace {

// On Linux and the BSDs the window draws on X11 or Wayland: without either (over ssh, in a
// container) it says so in one line and how to go on, instead of Qt's list of plugins. A
// platform chosen by QT_QPA_PLATFORM, such as offscreen, is left to Qt.
bool lacksDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return !set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (lacksDisplay()) {
    std::fputs(
        "brontel: the window needs a desktop session, and there is no X11 or Wayland display "
        "here; use brontel-cli, or xvfb-run brontel for a look without one\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setStyle(new brontel::qt::FocusStyle);
  brontel::qt::Accessibility::install();
  QApplication::setApplicationName("Brontel");
  QApplication::setWindowIcon(brontel::qt::AppIcon::icon());

  brontel::qt::TForm1 window;
  brontel::qt::TOKBottomDlg help(&window);
  window.setHelpDialog(&help);
  window.show();
  // "brontel FILE", as a file manager's "Open with" calls it, once the window is up, so that an
  // error box opens over it. The name's bytes are taken as they are: any file opens.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  QTimer::singleShot(0, &window, [&window, arguments] { window.convertAtStart(arguments); });
  return QApplication::exec();
}
