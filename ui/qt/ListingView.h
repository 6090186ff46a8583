#pragma once

#include <QAbstractScrollArea>

#include "Listing.h"

namespace brontel::qt {

// The listing box: draws the visible lines of the logic's listing, made when shown, and keeps
// nothing per line, so a listing of millions of lines shows at once and costs no memory here.
// One line can be selected with the mouse or the arrow keys.
class ListingView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  ListingView(const Listing& listing, QWidget* parent = nullptr);

  // The listing's lines changed: scroll to the top and draw them.
  void reload();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int lineCount() const;
  int visibleLines() const;
  void updateScrollBars();
  void select(int line);

  const Listing& listing_;
  int current_ = -1;
  // The widest line's width, for the horizontal scroll bar: none while the lines fit.
  int contentWidth() const;

  int rowWidth_;       // a full byte row
  int lineWidth_ = 0;  // the widest line of the listing, padding included
};

}  // namespace brontel::qt
