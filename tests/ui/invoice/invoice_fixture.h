#pragma once

// What the invoice suites share: the state service against the in-process simulator (fresh
// preferences, fake translator, recording notifier), the theme, and a window whose page stack
// holds the current invoice panel, so that its dialogs open as they do in the application.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/invoice/current_invoice.h"
#include "support/state_sim_fixture.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/rounding.h"
#include "utils/scale.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <memory>

class InvoiceFixture : public StateSimFixture {
public:
    InvoiceFixture()
    {
        Scale::setFactor(1.0);
        ds().setMiddleware(StateMiddleware::fromMiddleware());
        ds().lpfrStatus = taxStatus();
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        m_window = std::make_unique<MainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the test window was not exposed");
    }
    ~InvoiceFixture()
    {
        m_window.reset();
        QTest::qWait(20);
    }

    // A fiscal status with the current rates Ђ 20 %, Е 10 %, А 0 % and Г 0 %.
    static Status taxStatus()
    {
        TaxCategory vat;
        vat.name = QStringLiteral("ECAL");
        vat.taxRates = { TaxRate { 20, QStringLiteral("Ђ") }, TaxRate { 10, QStringLiteral("Е") } };
        TaxCategory none;
        none.name = QStringLiteral("N-TAX");
        none.taxRates = { TaxRate { 0, QStringLiteral("А") }, TaxRate { 0, QStringLiteral("Г") } };
        TaxRateGroup group;
        group.taxCategories = { vat, none };
        Status status;
        status.currentTaxRates = group;
        return status;
    }

    MainWindow& window() { return *m_window; }
    Navigator* navigator() { return m_window->navigator(); }

    // A cashier with the given rights of section "invoice" (and nothing else).
    static void loginCashier(const QStringList& invoiceRights)
    {
        Cashier cashier;
        cashier.id = 3;
        cashier.name = QStringLiteral("Ana");
        cashier.isAdmin = false;
        Json rights = Json::object();
        rights["view"] = true;
        for (const QString& right : invoiceRights)
            rights[right.toStdString()] = true;
        cashier.accessRights = Json::object();
        cashier.accessRights["invoice"] = rights;
        ds().cashier = cashier;
    }
    static void loginAdmin()
    {
        Cashier cashier;
        cashier.id = 1;
        cashier.name = QStringLiteral("Admin");
        cashier.isAdmin = true;
        ds().cashier = cashier;
    }

    static Item line(const QString& name, double quantity, double price, const QString& label = QStringLiteral("Ђ"))
    {
        Item item;
        item.name = name;
        item.quantity = quantity;
        item.unitPrice = price;
        item.labels = { label };
        item.totalAmount = rounding::money(quantity * price);
        return item;
    }

    // Opens the panel as the only page of the window.
    CurrentInvoice* openPanel(bool embedded = true)
    {
        auto* panel = new CurrentInvoice(embedded);
        navigator()->push(panel);
        QTest::qWait(10);
        return panel;
    }

    // The overlay on top of the window, when it is of type T.
    template <class T>
    T* topOverlay()
    {
        const QList<QWidget*> overlays = navigator()->overlays();
        for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
            if (auto* found = qobject_cast<T*>(*it))
                return found;
            if (auto* found = (*it)->findChild<T*>())
                return found;
        }
        return nullptr;
    }

    void screenshot(QWidget* widget, const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/invoice");
        QDir().mkpath(dir);
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private:
    std::unique_ptr<MainWindow> m_window;
};
