#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <QString>
#include <functional>

#include "ListingSelection.h"
#include "WindowDescription.h"
#include "ctext/Listing.h"

namespace brontel::qt {

// The listing box: draws the visible lines of the logic's listing, made when shown, and keeps
// nothing per line, so a listing of millions of lines shows at once and costs no memory here.
// Lines are selected as in a list box with extended selection: a click or an arrow selects one,
// Shift with either grows the run, a drag sweeps it. Copy and Select All, by the platform's keys
// or the context menu, go to the window logic as commands.
class ListingView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  ListingView(const Listing& listing, QWidget* parent = nullptr);

  // The listing's lines changed: nothing selected, scroll to the top and draw them.
  void reload();
  void selectAll();
  const ListingSelection& selection() const noexcept { return selection_; }
  // Asked, as the context menu opens, which of its commands it offers.
  void setCommandEnabled(std::function<bool(ListingCommand)> enabled) {
    commandEnabled_ = std::move(enabled);
  }

  // What a screen reader reads: the lines in view, their text and place in the viewport.
  int lineCount() const;
  int firstVisibleLine() const;
  int visibleLineCount() const;
  QString lineText(int line) const;
  QRect lineRect(int line) const;
  // The line that has the focus within the listing: the current one, else the first in view;
  // -1 without lines.
  int focusLine() const;

 signals:
  void command(brontel::ListingCommand command);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int visibleLines() const;
  void updateScrollBars();
  // Moves the current line there, keeps it in view and redraws.
  void select(int line, bool extend);
  int lineAt(QPoint point) const;
  // The lines in view are others now: a screen reader asks again.
  void tellLinesChanged();
  // A screen reader's focus goes to the current line, or to the first in view without one.
  void tellFocusedLine();
  // The widest line's width, for the horizontal scroll bar: none while the lines fit.
  int contentWidth() const;

  const Listing& listing_;
  ListingSelection selection_;
  std::function<bool(ListingCommand)> commandEnabled_;
  int rowWidth_;       // a full byte row
  int lineWidth_ = 0;  // the widest line of the listing, padding included
};

}  // namespace brontel::qt
