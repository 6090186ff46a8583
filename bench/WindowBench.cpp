// Presses "Open and Convert" in the real window on a 10 MB and a 100 MB source and reports the
// time to the listing shown, the memory above the idle window and the progress repaint cost;
// then Ctrl+A and Ctrl+C on the largest listing that copies, and on one that is refused.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "FormLogic.h"
#include "ListingView.h"
#include "ProgressBar.h"
#include "TForm1.h"

namespace {

// A control of the window, found by the design's name.
template <typename Widget>
Widget* control(const QWidget& window, const char* name) {
  return window.findChild<Widget*>(QString::fromLatin1(name));
}

class BenchForm : public brontel::qt::TForm1 {
 public:
  QString path;

 protected:
  QString runFileDialog(QFileDialog&) override { return path; }
};

// Resident and peak resident memory in bytes, from /proc/self/status.
long long statusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::strlen(key))) * 1024;
  }
  return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void writeRandom(const QString& path, qint64 size) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  std::mt19937_64 generator(7);
  QByteArray block(1 << 20, '\0');
  for (qint64 left = size; left > 0; left -= block.size()) {
    for (int i = 0; i < block.size(); i += 8) {
      const auto v = generator();
      std::memcpy(block.data() + i, &v, 8);
    }
    file.write(block.constData(), std::min<qint64>(left, block.size()));
  }
}

double pressOpen(BenchForm& form) {
  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(control<QPushButton>(form, "Btn_Open"), Qt::LeftButton);
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (!control<brontel::qt::ListingView>(form, "LZiel")->isVisible())
    std::fprintf(stderr, "listing not shown\n");
  return seconds;
}

// Ctrl+A and Ctrl+C in the listing; the seconds they took. A refusal's error box is closed.
double copyAll(BenchForm& form) {
  auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  QElapsedTimer timer;
  timer.start();
  QTest::keySequence(listing, QKeySequence::SelectAll);
  QTest::keySequence(listing, QKeySequence::Copy);
  return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  BenchForm form;
  form.show();
  QApplication::processEvents();

  for (qint64 megabytes : {10, 100}) {
    const qint64 size = megabytes * 1000 * 1000;
    form.path = dir.filePath(QString("in%1.bin").arg(megabytes));
    writeRandom(form.path, size);

    // An empty pass first, so the listing of the last size is released before measuring.
    QFile(dir.filePath("empty.bin")).open(QIODevice::WriteOnly);
    const QString source = form.path;
    form.path = dir.filePath("empty.bin");
    pressOpen(form);
    form.path = source;

    const long long idle = statusBytes("VmRSS:");
    resetPeak();
    const int repaintsBefore = form.progressBar().repaints();
    double withBar = pressOpen(form);
    QElapsedTimer settle;  // whatever the view does with the listing afterwards counts too
    settle.start();
    while (settle.elapsed() < 300) QApplication::processEvents();
    const long long peak = statusBytes("VmHWM:");
    const int repaints = form.progressBar().repaints() - repaintsBefore;

    // Best of three, with and without the bar on screen, for the repaint cost.
    double withoutBar = 1e9;
    for (int run = 0; run < 3; ++run) {
      withBar = std::min(withBar, pressOpen(form));
      control<QProgressBar>(form, "PB1")->hide();
      withoutBar = std::min(withoutBar, pressOpen(form));
      control<QProgressBar>(form, "PB1")->show();
    }

    // Saving the listing as C, best of three, beside writing as many bytes with head -c.
    form.path = dir.filePath("out.c");
    double save = 1e9;
    for (int run = 0; run < 3; ++run) {
      QElapsedTimer timer;
      timer.start();
      QTest::mouseClick(control<QPushButton>(form, "Btn_Save"), Qt::LeftButton);
      save = std::min(save, timer.nsecsElapsed() / 1e9);
    }
    const qint64 saved = QFileInfo(form.path).size();
    double plain = 1e9;
    for (int run = 0; run < 3; ++run) {
      QElapsedTimer timer;
      timer.start();
      const QString command =
          QString("head -c %1 /dev/zero > '%2'").arg(saved).arg(dir.filePath("zero"));
      if (std::system(command.toLocal8Bit().constData()) != 0)
        std::fprintf(stderr, "head failed\n");
      plain = std::min(plain, timer.nsecsElapsed() / 1e9);
    }
    form.path = source;

    // A cost below what the runs vary by is no cost: it is said so, never as a negative.
    char repaintCost[96];
    if (repaints == 0) {
      std::snprintf(repaintCost, sizeof repaintCost, "no progress repaint");
    } else if (withBar <= withoutBar) {
      std::snprintf(repaintCost, sizeof repaintCost,
                    "%d progress repaints, costing less than the runs vary", repaints);
    } else {
      std::snprintf(repaintCost, sizeof repaintCost, "%d progress repaints costing %.1f %%",
                    repaints, 100.0 * (withBar - withoutBar) / withoutBar);
    }
    std::printf(
        "%4lld MB: press to listing shown %.3f s, memory above idle %.2f bytes/source byte,"
        " %s; save as C %.3f s, %.2f x head -c\n",
        megabytes, withBar, double(peak - idle) / double(size), repaintCost, save, save / plain);
    if (megabytes == 100) {
      QGuiApplication::clipboard()->clear();
      const double refused = copyAll(form);
      std::printf("     copy of %zu lines: refused in %.3f s, clipboard %s\n",
                  form.listing().size(), refused,
                  QGuiApplication::clipboard()->text().isEmpty() ? "untouched" : "FILLED");
    }
  }

  // The largest listing that copies: as many lines as Copy takes, head and tail included.
  const std::size_t limit = brontel::FormLogic::kCopyLimit;
  form.path = dir.filePath("limit.bin");
  writeRandom(form.path, 16 * static_cast<qint64>(limit - 40));
  pressOpen(form);
  const long long before = statusBytes("VmRSS:");
  resetPeak();
  const double copy = copyAll(form);
  const long long peak = statusBytes("VmHWM:");
  const qsizetype copied = QGuiApplication::clipboard()->text().size();
  std::printf(
      "copy of %zu lines (at most %zu): %.3f s, %lld characters, %.1f MB above the window\n",
      form.listing().size(), limit, copy, static_cast<long long>(copied),
      double(peak - before) / 1e6);
  return 0;
}
