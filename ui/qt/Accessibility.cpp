/*
 * Registers a factory that Qt asks for an object's accessible interface: it answers for TForm1 and
 * ListingView and returns null for the rest, so that Qt goes on to its own.
 */
#include "Accessibility.h"

#include <QAccessibleWidget>

#include "ListingAccessible.h"
#include "ListingView.h"
#include "TForm1.h"

namespace brontel::qt {

namespace {

QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (qobject_cast<TForm1*>(widget)) return new QAccessibleWidget(widget, QAccessible::Window);
  if (auto* listing = qobject_cast<ListingView*>(widget)) return new ListingAccessible(listing);
  return nullptr;
}

}  // namespace

void Accessibility::install() { QAccessible::installFactory(interfaceFor); }

}  // namespace brontel::qt
