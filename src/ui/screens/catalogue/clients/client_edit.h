#pragma once

#include "utils/route_registry.h"

#include <QWidget>

class ClientForm;
class ViewerAppBar;

// The screen of the route "clientsForm" on the narrow layouts: an app bar titled with the "title"
// argument over the client form for the "client" and "isNewClient" arguments, in a centred column
// at most 600 wide that scrolls as a whole.
class ClientEdit : public QWidget {
    Q_OBJECT
public:
    explicit ClientEdit(const RouteArguments& arguments, QWidget* parent = nullptr);

    static constexpr double kMaxWidth = 600;

    ViewerAppBar* appBar() const { return m_bar; }
    ClientForm* form() const { return m_form; }

private:
    ViewerAppBar* m_bar;
    ClientForm* m_form;
};
