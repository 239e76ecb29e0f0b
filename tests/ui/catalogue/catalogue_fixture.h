#pragma once

// What the catalogue suites share: the state service fresh against the in-process simulator (the
// fake translator shows texts as "key(name=value)"), a window with the page stack, the catalogue
// routes installed, the fiscal status of the simulator's tax labels, and doubles for the image
// picker and the barcode scanner.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/catalogue/article_edit.h"
#include "screens/catalogue/catalogue_routes.h"
#include "support/state_sim_fixture.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "widgets/alert_dialog.h"
#include "widgets/placeholder_page.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/article_platform.h"
#include "widgets/articles/article_route_arguments.h"
#include "widgets/select_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <stdexcept>

class CatalogueFixture : public StateSimFixture {
public:
    CatalogueFixture()
        : m_platform(doubles())
    {
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        ds().mwApiUrl = sim().baseUrl();
        AdaptiveLayoutRoute::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        installCatalogueScreens();
        ds().lpfrStatus = fiscalStatus();
        m_window = std::make_unique<MainWindow>();
        m_window->resize(900, 900);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the test window was not exposed");
        // The page the catalogue screens are opened from: a form that closes goes back to it.
        navigator()->push(new PlaceholderPage(QStringLiteral("Settings"), QStringLiteral("settings")));
    }
    ~CatalogueFixture()
    {
        m_window.reset();
        AdaptiveLayoutRoute::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        // Let requests of closed forms land here rather than in the next test.
        QTest::qWait(100);
    }

    // The simulator's tax labels: Ђ 20 %, Е 10 %, Г 0 %, А 0 %.
    static Status fiscalStatus()
    {
        TaxCategory vat;
        vat.name = QStringLiteral("ПДВ");
        vat.taxRates = { TaxRate { 20, QStringLiteral("Ђ") }, TaxRate { 10, QStringLiteral("Е") } };
        TaxCategory none;
        none.name = QStringLiteral("Без ПДВ");
        none.taxRates = { TaxRate { 0, QStringLiteral("Г") }, TaxRate { 0, QStringLiteral("А") } };
        TaxRateGroup group;
        group.groupId = 1;
        group.taxCategories = { vat, none };
        Status status;
        status.currentTaxRates = group;
        return status;
    }

    MainWindow& window() { return *m_window; }
    Navigator* navigator() { return m_window->navigator(); }

    // Opens the route "articleForm" for `article` (none: a new one) and waits for its reads.
    ArticleForm* openForm(const std::optional<Article>& article = std::nullopt)
    {
        if (!navigator()->pushNamed(QStringLiteral("articleForm"), article_route::formArguments(article)))
            return nullptr;
        auto* edit = qobject_cast<ArticleEdit*>(navigator()->currentPage());
        if (!edit)
            return nullptr;
        ArticleForm* form = edit->form();
        QSignalSpy done(form, &ArticleForm::openingReadsFinished);
        if (!done.wait(15000))
            qWarning("the form's reads did not finish");
        return form;
    }

    // The stored article with number `number`.
    Article storedArticle(qint64 number)
    {
        for (const Article& a : await(PosMwUtils::searchArticles(SearchRequest {})))
            if (a.articleId == number)
                return a;
        throw std::runtime_error("no such article");
    }

    // The message of every alert that shows.
    QStringList alertTexts() const
    {
        QStringList out;
        for (QWidget* overlay : m_window->navigator()->overlays()) {
            if (auto* alert = qobject_cast<AlertDialog*>(overlay))
                out << alert->message();
        }
        return out;
    }
    SelectDialog* selectDialog() const
    {
        for (QWidget* overlay : m_window->navigator()->overlays()) {
            if (auto* dialog = qobject_cast<SelectDialog*>(overlay))
                return dialog;
        }
        return nullptr;
    }

    // The POSTs that stored articles (not searches).
    int articlePosts(const QString& path = QStringLiteral("articles")) const
    {
        return int(requests(path, QStringLiteral("POST")).size());
    }

    // A picture of `size` as PNG bytes.
    static QByteArray png(const QSize& size, QColor color = Qt::darkCyan)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // The image picker double: hands out `nextPick` (none: the cashier cancels), or fails.
    QList<ImageSource> pickSources;
    std::optional<QByteArray> nextPick;
    bool pickFails = false;
    // The scanner double: reports `scanCode`.
    QString scanCode = QStringLiteral("8600000000017");
    int scannerOpened = 0;

private:
    ArticlePlatform doubles()
    {
        ArticlePlatform platform;
        platform.pickImage = [this](QPointer<QWidget>, ImageSource source) -> QCoro::Task<std::optional<QByteArray>> {
            pickSources.append(source);
            if (pickFails)
                throw std::runtime_error("the picker failed");
            co_return std::optional<QByteArray>(nextPick);
        };
        platform.openScanner = [this](QWidget*, std::function<void(const QString&)> onScanned) {
            ++scannerOpened;
            onScanned(scanCode);
        };
        return platform;
    }

    ArticlePlatformScope m_platform;
    std::unique_ptr<MainWindow> m_window;
};
