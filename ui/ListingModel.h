#pragma once

#include <QAbstractListModel>
#include <QSize>

#include "LineSink.h"
#include "LineStore.h"

class QWidget;

namespace brontel {

// The listing: a compact line store that the engine fills and a list view shows. While the
// view is hidden the model is in a reset, so a million lines cost no per-line signals.
class ListingModel : public QAbstractListModel, public LineSink {
  Q_OBJECT

 public:
  explicit ListingModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  void setView(QWidget* view) { view_ = view; }
  // Every row reports this size, so a view with uniform item sizes asks only once.
  void setRowSize(QSize size) { rowSize_ = size; }
  const LineStore& store() const { return store_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void clear() override;
  void append(std::string_view line) override;
  void hide() override;
  void show() override;
  void reserve(std::size_t lines, std::size_t chars) override { store_.reserve(lines, chars); }

 private:
  LineStore store_;
  QWidget* view_ = nullptr;
  QSize rowSize_{0, 13};
  bool filling_ = false;
};

}  // namespace brontel
