/*
 * Edits one category and hands the result to the callback given at construction. The constructor
 * fills the fields from the record at once; initData() then reads all categories to add the
 * parent's path and, where the record has none, a position. setData() and deleteCategory() share
 * m_busy, so one cannot start while the other is under way. After setData() the form stays locked
 * until the callback's owner calls saveFailed() or closes it. Both coroutines hold a QPointer to
 * the form, because it can be deleted while they wait.
 */
#include "widgets/articles/category_form.h"

#include "keyboard/escape_route.h"
#include "keyboard/first_focus.h"
#include "keyboard/form_return.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/articles/catalogue_swatches.h"
#include "widgets/modal_sheet.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings/settings_field.h"
#include "widgets/viewers/page_closer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcCategoryForm, "esir.ui.categoryform")

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

CategoryForm::CategoryForm(OnSave onSave, std::optional<Category> category, QWidget* parent)
    : QWidget(parent)
    , m_onSave(std::move(onSave))
    , m_category(std::move(category))
    , m_parent(new TextController(QString(), this))
    , m_name(new TextController(QString(), this))
    , m_position(new TextController(QString(), this))
    , m_externalId(new TextController(QString(), this))
{
    // Returning true marks Escape as handled.
    escape_route::onEscape(this, [this] {
        closeForm();
        return true;
    });
    setObjectName(QStringLiteral("categoryForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 16, 16, 16));
    column->setSpacing(Scale::px(12));

    m_parentField = new SettingsField(
        m_parent, translate(QStringLiteral("parentCategory")), QStringLiteral("account_tree"));
    m_parentField->setObjectName(QStringLiteral("categoryParent"));
    m_parentField->setEnabled(false);
    m_nameField = new SettingsField(
        m_name, translate(QStringLiteral("categoryName")), QStringLiteral("account_tree"));
    m_nameField->setObjectName(QStringLiteral("categoryName"));
    m_positionField = new SettingsField(m_position, translate(QStringLiteral("position")),
        QStringLiteral("numbers"), SettingsField::KeyboardType::number);
    m_positionField->setObjectName(QStringLiteral("categoryPosition"));
    // Digits only: nothing else can be typed.
    m_positionField->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), m_positionField->lineEdit()));
    m_externalIdField
        = new SettingsField(m_externalId, translate(QStringLiteral("externalId")), QStringLiteral("label"));
    m_externalIdField->setObjectName(QStringLiteral("categoryExternalId"));
    m_externalIdField->setEnabled(false);
    column->addWidget(m_parentField);
    column->addWidget(m_nameField);
    column->addWidget(m_positionField);
    column->addWidget(m_externalIdField);
    // Enter in the name goes on to the position; Enter in the position saves.
    FormReturn::install(this, [this] { setData(); })->leadOn(m_nameField->lineEdit(), m_positionField->lineEdit());

    // Opening, step 1: the colour.
    m_color = m_category ? std::optional<QColor>(m_category->colorValue()) : Article::defaultColor();
    auto* caption = new QLabel(translate(QStringLiteral("groupSelectColor")));
    caption->setObjectName(QStringLiteral("settingsFieldLabel"));
    column->addWidget(caption);
    const QList<QColor> colors = catalogueSwatchColors();
    // A pick writes straight to m_color, which record() reads later. m_color has to be set before
    // this line, since it also decides the colour the picker starts on.
    m_picker = new MyColorPicker([this](const QColor& color) { m_color = color; }, colors,
        m_color ? m_color : std::optional<QColor>(colors.constFirst()), 42);
    column->addWidget(m_picker);

    // Decided once, at construction: it fixes both the look of the second button and what it does.
    // A record that only holds a parent counts as new here.
    const bool stored = isStored();
    m_buttons = new ActionButtons([this] { setData(); }, std::nullopt,
        [this, stored] {
            if (stored)
                askDelete();
            else
                cleanForm();
        },
        stored ? std::optional<QString>(translate(QStringLiteral("delete"))) : std::nullopt,
        QStringLiteral("check"), stored ? QStringLiteral("delete") : QStringLiteral("clear"));
    column->addWidget(m_buttons);
    column->addStretch(1);

    // Steps 2 and 4 need no answer: the texts of the record. The external identifier comes from
    // the middleware only.
    if (stored) {
        m_name->setText(m_category->categoryName.value_or(QString()));
        m_externalId->setText(m_category->externalId.value_or(QString()));
    }
    m_parentUuid = m_category ? m_category->parentUuid.value_or(QString()) : QString();
    if (m_category && m_category->position)
        m_position->setText(QString::number(*m_category->position));
    // The categories are not read yet, so this call hides the parent field until initData() calls
    // it again. It must come after the texts are set, because the external identifier shows only
    // when it has one.
    refreshParent();
    focusWhenShown(this, m_nameField->lineEdit());
    startDetached(initData(), QStringLiteral("reading the categories"));
}

bool CategoryForm::isStored() const
{
    // An empty uuid counts as none, so deleteCategory() can rely on a usable uuid after this
    // check.
    return m_category && m_category->uuid && !m_category->uuid->isEmpty();
}

QPushButton* CategoryForm::okButton() const
{
    return m_buttons->okButton();
}

QPushButton* CategoryForm::secondButton() const
{
    return m_buttons->cancelButton();
}

QCoro::Task<void> CategoryForm::initData()
{
    QPointer<CategoryForm> self(this);
    // Stays unset when the read fails, which keeps a failure apart from a successful read with no
    // categories.
    std::optional<QList<Category>> all;
    try {
        all = co_await PosMwUtils::getCategories();
    } catch (...) {
        // The form still works: only the parent's path and the next position stay unknown.
        qCWarning(lcCategoryForm).noquote() << "Error:" << failureText(std::current_exception());
    }
    // The form may have been closed during the read; no member may be touched before this check.
    if (!self)
        co_return;
    if (all) {
        m_paths = Category::getMapWithPath(*all);
        // A position that came with the record is kept. Otherwise one is computed from the
        // categories read and the record's parent, where no parent means the root level.
        if (!m_category || !m_category->position) {
            const std::optional<QString> parentUuid = m_category ? m_category->parentUuid : std::nullopt;
            m_position->setText(QString::number(Category::getNextPosition(*all, parentUuid)));
        }
        refreshParent();
    }
    // Emitted after a failed read too, so whoever waits for it is not left hanging.
    Q_EMIT opened();
}

void CategoryForm::refreshParent()
{
    // An unknown uuid ends like an empty one: the path is empty and the field is hidden instead of
    // standing there blank.
    const Category* parent = m_parentUuid.isEmpty() ? nullptr : m_paths.find(m_parentUuid);
    m_parentPath = parent ? parent->path : QString();
    m_parent->setText(m_parentPath);
    m_parentField->setVisible(!m_paths.isEmpty() && !m_parentPath.isEmpty());
    m_externalIdField->setVisible(!m_externalId->text().isEmpty());
}

Category CategoryForm::record() const
{
    const QString positionText = m_position->text();
    std::optional<qint64> position;
    // An empty field means 0 and "12" means 12. The validator admits digits of any length, so a
    // number beyond qint64, such as 9223372036854775808, fails to parse and leaves the position
    // unset.
    if (positionText.isEmpty()) {
        position = 0;
    } else {
        bool ok = false;
        const qint64 value = positionText.toLongLong(&ok);
        if (ok)
            position = value;
    }
    std::optional<QString> color;
    // The colour is written as hexadecimal with alpha first: opaque red becomes "ffff0000".
    if (m_color)
        color = QString::number(m_color->rgba(), 16);
    // Any record given at opening takes this branch, even one without a uuid, so a new subcategory
    // is built by copyWith() as well.
    if (m_category)
        return m_category->copyWith(m_name->text(), color, position);
    Category created;
    if (!m_parentUuid.isEmpty())
        created.parentUuid = m_parentUuid;
    created.categoryName = m_name->text();
    created.position = position;
    created.color = color;
    return created;
}

void CategoryForm::setData()
{
    // Enter reaches this method without the buttons, so disabling them is not enough and the flag
    // is checked too. Without a callback the form does not lock, as nobody would unlock it.
    if (m_busy || !m_onSave)
        return;
    // One record per press: the buttons wait for the save's outcome.
    m_busy = true;
    m_buttons->setEnabled(false);
    // The local copy stays valid even if the callback closes the form and m_onSave goes with it.
    const OnSave onSave = m_onSave;
    onSave(this, record());
}

void CategoryForm::saveFailed()
{
    // Undoes the lock set by setData(). The callback's owner must call this after a refusal, or
    // the form takes no further save or delete.
    m_busy = false;
    m_buttons->setEnabled(true);
}

void CategoryForm::cleanForm()
{
    m_name->clear();
    m_color.reset();
    // Cleared before refreshParent(), which then finds no parent and empties and hides the field.
    // The position keeps its text.
    m_parentUuid.clear();
    refreshParent();
}

void CategoryForm::askDelete()
{
    if (m_busy || !isStored())
        return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions options;
    options.text = translate(QStringLiteral("categoryDelete"));
    // The dialog may be confirmed after the form is gone, so the callback checks the pointer
    // before using it.
    QPointer<CategoryForm> self(this);
    options.onConfirm = [self] {
        if (self)
            startDetached(self->deleteCategory(), QStringLiteral("deleting a category"));
    };
    navigator->showOverlay(new YesNoDialog(std::move(options)), { OverlayPlacement::Center, false });
}

QCoro::Task<void> CategoryForm::deleteCategory()
{
    // Checked again although askDelete() did so, because a save may have started while the
    // question was open.
    if (m_busy || !isStored())
        co_return;
    QPointer<CategoryForm> self(this);
    m_busy = true;
    m_buttons->setEnabled(false);
    bool deleted = false;
    // Carries the failure out of the handler: C++ does not allow co_await inside a catch block, so
    // the alert is shown further down.
    QString problem;
    try {
        deleted = co_await PosMwUtils::deleteCategory(*m_category->uuid);
    } catch (...) {
        problem = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    m_busy = false;
    m_buttons->setEnabled(true);
    if (deleted) {
        // Told before closing, so that lists listening to the service can read again without the
        // deleted category.
        DataService::instance().notifyListeners();
        closeForm();
        co_return;
    }
    // The middleware says only that it refused (a category still in use, for one).
    // Built before the await: a temporary of a ?: in the call does not survive the suspension.
    const QString message = problem.isEmpty() ? translate(QStringLiteral("categoryDeleteRefused")) : problem;
    // Nothing follows this await, so the form needs no second check if it is closed while the
    // alert is open.
    co_await showAlertDialog(message, AlertOptions().inContext(this));
}

void CategoryForm::closeForm()
{
    // Walks outwards to the nearest sheet that its navigator agrees to remove. A sheet that is not
    // removed does not end the search.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* sheet = qobject_cast<ModalSheet*>(up)) {
            if (Navigator* navigator = Navigator::of(sheet); navigator && navigator->removeOverlay(sheet))
                return;
        }
    }
    // No enclosing sheet was removed, so the form is treated as a page of its own.
    closeOwnPage(this);
}

void CategoryForm::keyPressEvent(QKeyEvent* event)
{
    if (isEnterKey(event)) {
        // A focused button gets the key itself, so Enter on the delete button asks about deleting
        // instead of saving. click() does nothing on a disabled button, which keeps the lock
        // intact.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
            return;
        }
        setData();
        return;
    }
    QWidget::keyPressEvent(event);
}
