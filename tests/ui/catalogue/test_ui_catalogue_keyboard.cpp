// The catalogue forms and lists at the keyboard: which control takes the keyboard when a form
// opens (on the narrow layouts and in the wide layout's pane), and where Tab goes from there.

#include "categories_fixture.h"
#include "clients_fixture.h"

#include "screens/catalogue/articles_screen.h"
#include "screens/catalogue/clients/buyer_id_row.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "widgets/articles/article_image_section.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/articles/edit_inventory.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/select_field.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Opens the catalogue's forms and lists with real clicks and key presses and checks where the
// keyboard focus lands and which controls Tab visits after that. A data row holds a function
// instead of values: the test body builds a KeyboardFixture, passes it to that function and gets
// widgets back, so these widgets live in the fixture of the same run. For the opening test the
// function answers the one widget that must hold the focus. For the Tab test it answers a start, a
// scope and an expected order; tabWalk() then presses the key, notes the control names, and the
// test compares the names.
class KeyboardFixture : public ClientsFixture {
public:
    // Qt reports a focus widget only for the active window, and both tests read
    // QApplication::focusWidget().
    KeyboardFixture() { QApplication::setActiveWindow(&window()); }

    // Answers null both when the pane has no current route and when its page is of another type.
    // The openers pass that null on, so a wrong page ends in the test's QVERIFY.
    template <class T>
    T* panePage()
    {
        const auto current = AdaptiveLayoutRoute::instance().current();
        return current ? qobject_cast<T*>(current->page.data()) : nullptr;
    }

    // The inventory edit as the article settings open it: a sheet, or the pane on the wide layout.
    EditInventory* openInventory(QWidget* context, inventory_rules::Mode mode)
    {
        // The modal runs as a detached task that is not awaited, so the caller gets the form while
        // it is still open.
        auto* form = new EditInventory(mode);
        ModalOptions options;
        options.anchor = QStringLiteral("lager");
        startDetached(myModal(context, form, std::move(options)), QStringLiteral("inventory sheet"));
        return form;
    }
};

// A control as the failure messages name it: its own name, or its named ancestor's and its class.
QString controlName(const QWidget* widget)
{
    // Without a focus widget the comparison still has a text to show, instead of reading a null
    // pointer.
    if (!widget)
        return QStringLiteral("<none>");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // The nearest named ancestor wins: an unnamed QLineEdit inside a widget named "nameField"
    // becomes "nameField/QLineEdit".
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty())
            return up->objectName() + QLatin1Char('/') + QString::fromLatin1(widget->metaObject()->className());
    }
    // Reached when neither the widget nor its ancestors have a name; the class is all that is left
    // to tell.
    return QString::fromLatin1(widget->metaObject()->className());
}

// Names the expected controls by the same rule as tabWalk() names the visited ones, so that the
// two lists can be compared as text.
QStringList controlNames(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out << controlName(w);
    return out;
}

// The controls that Tab reaches from `start`, in order, as long as they lie inside `scope`; the
// last entry tells how the walk ended: "<left>" (Tab left the scope), "<back>" (it came round to
// `start`), "<again>" (round to a control after the start, as in a page whose focus is the form's
// first field) or "<stuck>" (none of these within twice as many steps as the scope has controls).
QStringList tabWalk(QWidget* start, QWidget* scope)
{
    // The walk begins as if Tab had just arrived at the start. The focus may come late, hence the
    // wait; if it does not come, the single entry returned names the control that held it instead.
    start->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([start] { return QApplication::focusWidget() == start; }, 15000))
        return { QStringLiteral("<start not focused: ") + controlName(QApplication::focusWidget()) + QLatin1Char('>') };
    QStringList walk;
    QList<QWidget*> seen;
    // findChildren goes down the whole tree, so the bound grows with the form: 10 widgets below
    // the scope allow 24 presses.
    const int limit = 2 * int(scope->findChildren<QWidget*>().size()) + 4;
    for (int step = 0; step < limit; ++step) {
        // The key goes to the control that holds the focus now, not to the start, so a control
        // that handles Tab itself takes part in the walk. The checks below end the walk on a null
        // focus, so the next press has a receiver.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Compared before the scope is: the start is not in `seen` and may lie outside the scope,
        // as in the row "client, name to number", where coming back to it would otherwise read as
        // "<left>".
        if (now == start)
            return walk << QStringLiteral("<back>");
        if (!now || !scope->isAncestorOf(now))
            return walk << QStringLiteral("<left>");
        if (seen.contains(now))
            return walk << QStringLiteral("<again>");
        // Pointers are kept here, not names, because two different controls can have the same name
        // by controlName().
        seen << now;
        walk << controlName(now);
    }
    return walk << QStringLiteral("<stuck>");
}

// The shown and enabled ones of `controls`: those a person can reach.
QList<QWidget*> reachable(QWidget* scope, const QList<QWidget*>& controls)
{
    // Keeps the given order, so a caller lists the controls once in screen order and what is
    // hidden or disabled in its case drops out.
    QList<QWidget*> out;
    for (QWidget* w : controls) {
        // isVisibleTo(scope) asks whether the control would show if the scope did, so a hidden
        // ancestor above the scope does not count. A null entry, such as a findChild without a
        // result, is skipped.
        if (w && w->isVisibleTo(scope) && w->isEnabled())
            out << w;
    }
    return out;
}

// Changes the local copy alone; the form is then opened with that copy, and the tax category is
// not written back by this function.
Article storedWithEverything(CatalogueFixture& f)
{
    Article a = f.storedArticle(1);
    a.taxCategory = QStringLiteral("E");
    return a;
}

} // namespace

// Opens a form as the cashier does; answers the control that must then hold the keyboard.
using FormOpener = std::function<QWidget*(KeyboardFixture&)>;
// Opens a form or list as the cashier does; answers where Tab starts, the area it must walk
// through, and the controls it must reach after the start, in screen order.
struct TabCase {
    // Not part of `order`, and it need not lie inside `scope`; the test refuses a case in which
    // either pointer is null.
    QWidget* start = nullptr;
    QWidget* scope = nullptr;
    // Compared with the beginning of the walk, so the position in this list is the expectation
    // itself.
    QList<QWidget*> order;
    bool mustLeave = false; // the scope is part of a form: Tab must go on past it
};
using TabOpener = std::function<TabCase(KeyboardFixture&)>;
// QFETCH and addColumn carry values through QMetaType, which has to know these std::function
// types; the declarations must stand outside a function and before the first use.
Q_DECLARE_METATYPE(FormOpener)
Q_DECLARE_METATYPE(TabOpener)

class TestUiCatalogueKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formTakesKeyboardOnOpening_data();
    void formTakesKeyboardOnOpening();
    void tabGoesThroughInScreenOrder_data();
    void tabGoesThroughInScreenOrder();
};

// The openers are merely stored here. Each runs later in the test body, with the fixture made for
// its row.
void TestUiCatalogueKeyboard::formTakesKeyboardOnOpening_data()
{
    QTest::addColumn<FormOpener>("open");
    // On the narrow layout the form sits inside an ArticleEdit page on the navigator, so the cast
    // looks for that page first.
    QTest::newRow("new article, page") << FormOpener([](KeyboardFixture& f) -> QWidget* {
        f.navigator()->pushNamed(QStringLiteral("articles"));
        auto* screen = qobject_cast<Articles*>(f.navigator()->currentPage());
        QTest::mouseClick(screen->list()->addButton(), Qt::LeftButton);
        auto* edit = qobject_cast<ArticleEdit*>(f.navigator()->currentPage());
        return edit ? edit->form()->lineEdit(ArticleForm::Field::name) : nullptr;
    });
    // In the pane the page is the ArticleForm itself, without an ArticleEdit around it. The wide
    // pane has to be set up first, because it is the host that the route is pushed on.
    QTest::newRow("new article, pane") << FormOpener([](KeyboardFixture& f) -> QWidget* {
        QWidget* host = f.useWidePane();
        AdaptiveLayoutRoute::instance().pushNamed(host, QStringLiteral("articles"));
        auto* screen = f.panePage<Articles>();
        QTest::mouseClick(screen->list()->addButton(), Qt::LeftButton);
        auto* form = f.panePage<ArticleForm>();
        return form ? form->lineEdit(ArticleForm::Field::name) : nullptr;
    });
    // No click here: the route is pushed directly, with the article packed into its arguments.
    QTest::newRow("stored article, pane") << FormOpener([](KeyboardFixture& f) -> QWidget* {
        QWidget* host = f.useWidePane();
        AdaptiveLayoutRoute::instance().pushNamed(
            host, QStringLiteral("articleForm"), article_route::formArguments(f.storedArticle(1)));
        auto* form = f.panePage<ArticleForm>();
        return form ? form->lineEdit(ArticleForm::Field::name) : nullptr;
    });
    // The form opens as a sheet above the list, so it is looked up among the sheets and not as the
    // navigator's current page.
    QTest::newRow("new category, sheet") << FormOpener([](KeyboardFixture& f) -> QWidget* {
        auto* list = new CategoriesList;
        f.navigator()->push(list);
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        auto* form = f.sheetContent<CategoryForm>();
        return form ? form->nameField()->lineEdit() : nullptr;
    });
    // The list itself is opened through myModal() with the pane's host as context; after the click
    // the pane's current page must be the form.
    QTest::newRow("new category, pane") << FormOpener([](KeyboardFixture& f) -> QWidget* {
        QWidget* host = f.useWidePane();
        auto* list = new CategoriesList;
        startDetached(myModal(host, list), QStringLiteral("categories"));
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        auto* form = f.panePage<CategoryForm>();
        return form ? form->nameField()->lineEdit() : nullptr;
    });
    // The client form is wrapped in a ClientEdit page, as the article form is in an ArticleEdit.
    QTest::newRow("new client, page") << FormOpener([](KeyboardFixture& f) -> QWidget* {
        Clients* screen = f.openClients();
        QTest::mouseClick(screen->list()->addButton(), Qt::LeftButton);
        auto* edit = qobject_cast<ClientEdit*>(f.navigator()->currentPage());
        return edit ? edit->form()->lineEdit(ClientForm::Field::name) : nullptr;
    });
    // The list is created here and pushed as a widget instead of by a route name, which keeps a
    // pointer to it for the click.
    QTest::newRow("new client, pane") << FormOpener([](KeyboardFixture& f) -> QWidget* {
        QWidget* host = f.useWidePane();
        auto* list = new ClientsList;
        AdaptiveLayoutRoute::instance().push(host, list, false, true);
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        auto* form = f.panePage<ClientForm>();
        return form ? form->lineEdit(ClientForm::Field::name) : nullptr;
    });
    // The text is used for the row names alone, as in "inventory add, sheet"; the mode decides
    // which form is built.
    const struct {
        const char* name;
        inventory_rules::Mode mode;
    } modes[] = { { "add", inventory_rules::Mode::add }, { "sub", inventory_rules::Mode::sub },
        { "set", inventory_rules::Mode::set } };
    for (const auto& m : modes) {
        // The opener runs after this function has returned, so it captures this copy by value; a
        // reference to the table would dangle by then.
        const inventory_rules::Mode mode = m.mode;
        QTest::addRow("inventory %s, sheet", m.name) << FormOpener([mode](KeyboardFixture& f) -> QWidget* {
            return f.openInventory(f.navigator()->currentPage(), mode)->codeInput()->lineEdit();
        });
        // The same form as in the row before; the context widget alone decides between sheet and
        // pane.
        QTest::addRow("inventory %s, pane", m.name) << FormOpener([mode](KeyboardFixture& f) -> QWidget* {
            return f.openInventory(f.useWidePane(), mode)->codeInput()->lineEdit();
        });
    }
}

void TestUiCatalogueKeyboard::formTakesKeyboardOnOpening()
{
    QFETCH(FormOpener, open);
    KeyboardFixture f;
    QWidget* expected = open(f);
    QVERIFY(expected);
    // The focus may move after the opener has returned, hence the retry. Names are compared first,
    // because they read better in a failure than two addresses.
    QTRY_COMPARE(controlName(QApplication::focusWidget()), controlName(expected));
    // Two controls can have the same name, so the widget itself is compared as well.
    QCOMPARE(QApplication::focusWidget(), expected);
    // Typed at once, as a scanner does.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    // The field may hold text already, as the name of a stored article does. Whether the typing
    // replaces that text or is added at its end, "12" comes last.
    QVERIFY(qobject_cast<QLineEdit*>(expected)->text().endsWith(QStringLiteral("12")));
}

void TestUiCatalogueKeyboard::tabGoesThroughInScreenOrder_data()
{
    QTest::addColumn<TabOpener>("open");
    // Takes a form that is already open and lists its candidates in screen order; the first one
    // that can be reached becomes the start and is removed from the expected order.
    auto articleForm = [](ArticleForm* form) {
        using Field = ArticleForm::Field;
        ArticleImageSection* image = form->imageSection();
        // A new control on the form belongs in this list at its place on the screen, or the walk
        // will differ from that place on.
        const QList<QWidget*> all { image->tile(), image->cameraButton(), image->fileButton(), image->deleteButton(),
            form->lineEdit(Field::category), form->lineEdit(Field::name), form->lineEdit(Field::uom),
            form->lineEdit(Field::price), form->priceLockBox(), form->lineEdit(Field::quantity),
            form->lineEdit(Field::articleId), form->lineEdit(Field::barcode), form->scanButton(),
            form->lineEdit(Field::externalId), form->lineEdit(Field::taxLabel), form->lineEdit(Field::taxCategory),
            form->reasonField()->findChild<QPushButton*>(), form->colorPicker(), form->okButton(),
            form->secondButton() };
        TabCase c;
        c.scope = form;
        c.order = reachable(form, all);
        c.start = c.order.takeFirst();
        return c;
    };
    // The base class is named because a plain f.openForm() opens the client form, as the client
    // rows below do.
    QTest::newRow("stored article") << TabOpener([articleForm](KeyboardFixture& f) {
        return articleForm(f.CatalogueFixture::openForm(storedWithEverything(f)));
    });
    QTest::newRow("new article") << TabOpener([articleForm](KeyboardFixture& f) { return articleForm(f.CatalogueFixture::openForm()); });

    // The save callback does nothing, since the walk presses Tab and no button.
    auto categoryForm = [](KeyboardFixture& f, std::optional<Category> category) {
        auto* form = new CategoryForm([](QWidget*, const Category&) {}, std::move(category));
        // Spied on from before the modal starts. The controls are filtered after the wait, because
        // reachable() sees just what is shown and enabled at that moment.
        QSignalSpy opened(form, &CategoryForm::opened);
        startDetached(myModal(f.navigator()->currentPage(), form), QStringLiteral("category form"));
        opened.wait(15000);
        TabCase c;
        c.scope = form;
        c.order = reachable(form, { form->parentField()->lineEdit(), form->nameField()->lineEdit(),
            form->positionField()->lineEdit(), form->externalIdField()->lineEdit(), form->colorPicker(),
            form->okButton(), form->secondButton() });
        // The parent field if it is shown, otherwise the name.
        c.start = c.order.takeFirst();
        return c;
    };
    // Takes the first category that the simulator answers, so its data must hold at least one.
    QTest::newRow("stored category") << TabOpener([categoryForm](KeyboardFixture& f) {
        const QList<Category> all = f.await(PosMwUtils::getCategories());
        return categoryForm(f, all.constFirst());
    });
    QTest::newRow("new category") << TabOpener([categoryForm](KeyboardFixture& f) {
        return categoryForm(f, std::nullopt);
    });

    auto clientForm = [](ClientForm* form) {
        BuyerIdRow* row = form->buyerIdRow();
        using Field = ClientForm::Field;
        TabCase c;
        // The start is fixed here, not taken from the list: the fields before the number are left
        // to the row "client, name to number".
        c.scope = form;
        // From the buyer identification's number on.
        c.start = row->numberEdit();
        c.order = reachable(form, { row->searchButton(), form->budgetBox(), form->lineEdit(Field::identificationNumber),
            form->lineEdit(Field::street), form->lineEdit(Field::city), form->lineEdit(Field::email),
            form->lineEdit(Field::phone), form->lineEdit(Field::externalId), form->okButton(), form->secondButton() });
        return c;
    };
    QTest::newRow("stored client") << TabOpener([clientForm](KeyboardFixture& f) {
        return clientForm(f.openForm(f.storedClient(QStringLiteral("Пекара Зрно")), false));
    });
    QTest::newRow("new client") << TabOpener([clientForm](KeyboardFixture& f) {
        return clientForm(f.openForm(std::nullopt, true, QStringLiteral("clientsNew")));
    });
    QTest::newRow("client, name to number") << TabOpener([](KeyboardFixture& f) {
        ClientForm* form = f.openForm(std::nullopt, true, QStringLiteral("clientsNew"));
        TabCase c;
        // The scope is the row alone, while the start is the name field. tabWalk() tests just the
        // controls that Tab arrives at, so a start outside the scope is allowed.
        c.scope = form->buyerIdRow();
        c.start = form->lineEdit(ClientForm::Field::name);
        // Not passed through reachable(): all three must take the focus here, and one that is
        // hidden or disabled fails the row.
        c.order = { form->buyerIdRow()->typeButton(), form->buyerIdRow()->numberEdit(),
            form->buyerIdRow()->searchButton() };
        c.mustLeave = true;
        return c;
    });

    // The start is the code input, the field that must have the keyboard on opening according to
    // the inventory rows of the other test.
    QTest::newRow("inventory") << TabOpener([](KeyboardFixture& f) {
        EditInventory* form = f.openInventory(f.navigator()->currentPage(), inventory_rules::Mode::add);
        TabCase c;
        c.scope = form;
        c.start = form->codeInput()->lineEdit();
        c.order = reachable(form, { form->cameraButton(), form->priceInput()->lineEdit(),
            form->quantityInput()->input()->lineEdit(), form->confirmButton(), form->cancelButton() });
        return c;
    });

    QTest::newRow("article list") << TabOpener([](KeyboardFixture& f) {
        f.navigator()->pushNamed(QStringLiteral("articles"));
        ArticlesListView* list = qobject_cast<Articles*>(f.navigator()->currentPage())->list();
        // The rows arrive after the page opens. QVERIFY returns without a value and cannot stand
        // in a function that answers a TabCase, so a warning is given instead.
        if (!QTest::qWaitFor([list] { return list->model()->rowCount() > 0; }, 15000))
            qWarning("the articles were not read");
        TabCase c;
        c.scope = list;
        c.start = list->searchField();
        // Buttons that are hidden in the current state, such as one for clearing a filter that is
        // not set, would drop out here.
        c.order = reachable(list, { list->sortByIdButton(), list->sortByNameButton(), list->categoryButton(),
            list->clearCategoryButton(), list->addButton(), list->syncButton(), list->listView() });
        return c;
    });
    QTest::newRow("category list") << TabOpener([](KeyboardFixture& f) {
        auto* list = new CategoriesList;
        // Created before the list is opened, so that the end of its first read is not missed.
        QSignalSpy read(list, &CategoriesList::readFinished);
        startDetached(myModal(f.navigator()->currentPage(), list), QStringLiteral("categories"));
        read.wait(15000);
        TabCase c;
        c.scope = list;
        c.start = list->searchField();
        c.order = reachable(list, { list->addButton(), list->syncButton(), list->listView() });
        return c;
    });
    QTest::newRow("client list") << TabOpener([](KeyboardFixture& f) {
        ClientsList* list = f.openClients()->list();
        TabCase c;
        c.scope = list;
        c.start = list->searchField();
        c.order = reachable(list, { list->sortButton(), list->addButton(), list->syncButton(), list->listView() });
        return c;
    });
}

void TestUiCatalogueKeyboard::tabGoesThroughInScreenOrder()
{
    QFETCH(TabOpener, open);
    KeyboardFixture f;
    const TabCase c = open(f);
    // Checked first, because tabWalk() uses both pointers at once.
    QVERIFY(c.start && c.scope);
    QStringList walk = tabWalk(c.start, c.scope);
    // Every control once, in screen order, and then out of the form or list (or round to the start
    // in a sheet that holds nothing else).
    // (A page whose focus is the form goes round to its first field; that round is not compared.)
    QVERIFY2(!walk.contains(QStringLiteral("<stuck>")), qPrintable(walk.join(QStringLiteral(", "))));
    // A walk that ends early has its end marker in this range: with three controls expected, "a,
    // b, <left>" differs at the third entry. What follows the expected controls is not compared
    // here.
    QCOMPARE(walk.mid(0, c.order.size()), controlNames(c.order));
    // The entry right after the expected controls: for three of them, index 3. value() gives an
    // empty text if the walk is shorter, so the comparison fails instead of reading past the end.
    if (c.mustLeave)
        QCOMPARE(walk.value(c.order.size()), QStringLiteral("<left>"));
}

// The class with Q_OBJECT stands in a source file, so its moc output has to be included below.
QTEST_MAIN(TestUiCatalogueKeyboard)
#include "test_ui_catalogue_keyboard.moc"
