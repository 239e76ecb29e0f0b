#pragma once

// What the category suites add to the catalogue fixture: a tree of categories of the test's own
// in the simulator, and the category forms and dialogs that show.

#include "catalogue_fixture.h"
#include "widgets/alert_dialog.h"
#include "widgets/articles/categories_list.h"
#include "widgets/articles/category_form.h"
#include "widgets/modal_sheet.h"

#include <QApplication>
#include <QUuid>

// Marks each category form once it has read the categories. The form says so once, which may be
// before a test gets hold of it; it is caught here when it is first shown, before any answer.
class CategoryFormWatch : public QObject {
public:
    CategoryFormWatch() { qApp->installEventFilter(this); }
    ~CategoryFormWatch() override { qApp->removeEventFilter(this); }
    static bool hasRead(const CategoryForm* form) { return form->property("categoriesRead").toBool(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = event->type() == QEvent::Polish ? qobject_cast<CategoryForm*>(watched) : nullptr;
        if (form && !form->property("categoriesWatched").toBool()) {
            form->setProperty("categoriesWatched", true);
            connect(form, &CategoryForm::opened, form, [form] { form->setProperty("categoriesRead", true); });
        }
        return false;
    }
};

class CategoriesFixture : public CatalogueFixture {
public:
    // Removes the demo shop's categories.
    void clearCategories() { await(PosMwUtils::deleteAllCategories()); }

    // Stores a category with the uuid `uuid`.
    Category store(const QString& uuid, const std::optional<QString>& name,
        const std::optional<QString>& parent = std::nullopt, std::optional<qint64> position = std::nullopt,
        std::optional<QString> color = std::nullopt)
    {
        Category c;
        c.uuid = uuid;
        c.parentUuid = parent;
        c.categoryName = name;
        c.position = position;
        c.color = color;
        return await(PosMwUtils::addCategory(c));
    }

    // A list shown as the page of the window, after its first read.
    CategoriesList* openList(CategoriesListOptions options = {})
    {
        auto* list = new CategoriesList(std::move(options));
        QSignalSpy read(list, &CategoriesList::readFinished);
        navigator()->push(list);
        if (!read.wait(15000))
            qWarning("the categories were not read");
        return list;
    }

    // The category form of the topmost sheet, or nullptr.
    CategoryForm* openForm()
    {
        const QList<QWidget*> overlays = navigator()->overlays();
        for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
            if (auto* form = (*it)->findChild<CategoryForm*>())
                return form;
        }
        return nullptr;
    }
    int sheetCount()
    {
        int count = 0;
        for (QWidget* overlay : navigator()->overlays())
            count += qobject_cast<ModalSheet*>(overlay) ? 1 : 0;
        return count;
    }
    // The form of the topmost sheet once it has read the categories.
    CategoryForm* openedForm()
    {
        CategoryForm* form = openForm();
        if (form && !QTest::qWaitFor([form] { return CategoryFormWatch::hasRead(form); }, 15000))
            qWarning("the category form did not read the categories");
        return form;
    }
    QStringList alertTitles()
    {
        QStringList out;
        for (QWidget* overlay : navigator()->overlays()) {
            if (auto* alert = qobject_cast<AlertDialog*>(overlay))
                out << alert->title();
        }
        return out;
    }

private:
    CategoryFormWatch m_formWatch;
};
