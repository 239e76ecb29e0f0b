#pragma once

// What the sales-entry suites share: the state service fresh against the in-process simulator
// (with its demo shop and the real middleware calls wired), the theme, translations shown as keys,
// and a shown host widget with its own message area, so that toasts can be read as a cashier sees
// them. Create one per test function.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "models/catalogue/article.h"
#include "services/state_middleware.h"
#include "support/state_sim_fixture.h"
#include "utils/article_lookup.h"
#include "utils/large_route.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "utils/toast_presenter.h"
#include "widgets/toast_bar.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class SalesFixture : public StateSimFixture {
public:
    SalesFixture()
    {
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        AdaptiveLayoutRoute::instance().reset();
        ds().setMiddleware(StateMiddleware::fromMiddleware());
        ds().invoice = DataServiceState::freshInvoice();
        m_host = std::make_unique<QWidget>();
        m_host->setObjectName(QStringLiteral("salesHost"));
        auto* layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_presenter = ToastPresenter::attach(m_host.get());
        // Kept as shown, so that a short toast is read even when it has closed again.
        QObject::connect(m_presenter, &ToastPresenter::toastShown, m_presenter,
                         [this](ToastBar* bar) { m_shown.append(bar->message()); });
    }
    ~SalesFixture()
    {
        m_host.reset();
        AdaptiveLayoutRoute::instance().reset();
    }

    // Shows `panel` alone in the host window, `width` × `height`, and gives the window the focus.
    template <class Panel> Panel* show(Panel* panel, int width = 420, int height = 700)
    {
        m_host->layout()->addWidget(panel);
        m_host->resize(width, height);
        m_host->show();
        m_host->activateWindow();
        if (!QTest::qWaitForWindowExposed(m_host.get()))
            qWarning("the host window was not exposed");
        QApplication::setActiveWindow(m_host.get());
        QTest::qWait(20);
        return panel;
    }

    QWidget* host() { return m_host.get(); }

    // The last toast shown since the last dismissToast(), "" when none was.
    QString toast() const { return m_shown.isEmpty() ? QString() : m_shown.constLast(); }
    // Closes the toast that shows and forgets those shown, so that the next one can be read.
    void dismissToast()
    {
        m_shown.clear();
        m_presenter->closeCurrent();
    }

    // A logged-in cashier; `discount`: whether the cashier may give line discounts.
    static void login(bool discount = true)
    {
        Cashier cashier;
        cashier.id = 9;
        cashier.name = QStringLiteral("Ана");
        cashier.isAdmin = false;
        cashier.accessRights = Cashier::getDefaultAccessRights();
        cashier.accessRights["invoice"]["discount"] = discount;
        ds().cashier = cashier;
        ds().invoice.cashier = cashier.name;
    }

    // A new article in the simulator's shop.
    static Article addArticle(qint64 number, const QString& name, double price, const QString& uom,
        std::optional<QString> gtin = std::nullopt, bool priceLocked = false)
    {
        Article article;
        article.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        article.articleId = number;
        article.name = name;
        article.price = price;
        article.priceLocked = priceLocked;
        article.taxGroups = { QStringLiteral("Ђ") };
        article.gtin = std::move(gtin);
        article.uom = uom;
        article.qty = 100;
        return await(PosMwUtils::addArticle(article));
    }

    // The demo shop's article of that number.
    static Article article(qint64 number)
    {
        const std::optional<Article> found = await(ArticleLookup::getByArticleId(number));
        if (!found)
            qFatal("the demo shop has no article %lld", number);
        return *found;
    }

    static const QList<Item>& lines() { return ds().invoice.items; }

    // Writes a picture of `widget` into the build folder, for people to look at.
    static void screenshot(QWidget* widget, const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/sales");
        QDir().mkpath(dir);
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private:
    std::unique_ptr<QWidget> m_host;
    ToastPresenter* m_presenter = nullptr;
    QStringList m_shown;
};
