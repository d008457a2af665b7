#pragma once
// Commands that open a window of a subsystem the calling window does not
// build on (the accounts with suppliers from the purchase windows, say).
// The subsystem that owns the window registers its opener once at start-up,
// keyed by the request type it takes; a command whose window is not there is
// shown disabled instead of opening nothing.
//
//     // finance, at start-up:
//     RegisterOpener<SupplierAccountsRequest>([](QWidget* parent, const SupplierAccountsRequest& r) { … });
//     // a purchase window:
//     AddOpenerAction<SupplierAccountsRequest>(menu, "供货商往来帐务(&X)", [this] { return accountsRequest(); },
//                                              [this] { reloadSuppliers(); });
#include "platform/msgbox.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <functional>

class QWidget;

template <class Request>
using OpenerFn = std::function<void(QWidget* parent, const Request&)>;

namespace openers_detail {
template <class Request>
OpenerFn<Request>& Slot()
{
    static OpenerFn<Request> fn;
    return fn;
}
} // namespace openers_detail

template <class Request>
void RegisterOpener(OpenerFn<Request> fn)
{
    openers_detail::Slot<Request>() = std::move(fn);
}

template <class Request>
bool OpenerAvailable()
{
    return bool(openers_detail::Slot<Request>());
}

// Opens the window for the request; false when no window takes it.
template <class Request>
bool OpenWindowFor(QWidget* parent, const Request& r)
{
    const auto& fn = openers_detail::Slot<Request>();
    if (!fn) return false;
    fn(parent, r);
    return true;
}

// A menu item that opens the window of the request made when it is chosen,
// then runs `after` (the opener's refresh), errors shown; disabled while no window takes
// the request.
template <class Request>
QAction* AddOpenerAction(QMenu* menu, const QString& text, std::function<Request()> makeRequest,
                         std::function<void()> after = {})
{
    QAction* a = menu->addAction(text);
    a->setEnabled(OpenerAvailable<Request>());
    QObject::connect(menu, &QMenu::aboutToShow, a, [a] { a->setEnabled(OpenerAvailable<Request>()); });
    QObject::connect(a, &QAction::triggered, menu, [menu, makeRequest, after] {
        Guarded([&] {
            if (OpenWindowFor(menu->parentWidget(), makeRequest()) && after) after();
        });
    });
    return a;
}
