// The save and delete of ArticleForm, and how it closes.
#include "widgets/articles/article_form.h"

#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/refused_save.h"
#include "widgets/articles/article_image_section.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/select_field.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUuid>

#include <chrono>

// Runs the save in a fixed order: pause, read the inputs, check them, send the article, send the
// picture, tell the lists, close. The form can be destroyed at each co_await, so members are
// touched afterwards only once `self` has been checked. A failure up to and including the sending
// of the article goes through finishFailed(), which makes the form usable again.
QCoro::Task<void> ArticleForm::save()
{
    // The coroutine returns to the event loop while it waits, so a second call can arrive before
    // the first has ended. The two flags keep a save and a delete from overlapping.
    if (m_saving || m_deleting)
        co_return;
    QPointer<ArticleForm> self(this);
    m_saving = true;
    m_buttons->setEnabled(false);
    // The alert opens from the input to correct, where there is one: closing it leaves the
    // keyboard there.
    auto finishFailed = [self](const QString& message, std::optional<article_form::Input> input = std::nullopt) {
        // The lambda checks `self` itself, so it may be called straight after a suspension, as the
        // failure branch behind addArticle() does.
        if (!self)
            return;
        self->m_saving = false;
        self->m_buttons->setEnabled(true);
        if (input)
            refused_save::pointAt(self->inputWidget(*input));
        if (!message.isEmpty())
            self->showError(message);
    };

    co_await QCoro::sleepFor(std::chrono::milliseconds(kSaveDelayMs));
    if (!self)
        co_return;
    // Read once, after the pause, so an edit made during the pause still counts. The checks and
    // the record below use this one snapshot, whatever is typed while the requests run.
    const ArticleFormInput in = input();
    if (const std::optional<article_form::Input> missing = article_form::missingRequired(in)) {
        finishFailed(translate(QStringLiteral("articleRequiredFields")), missing);
        co_return;
    }
    // readQuantity() is absent both for an empty field and for an unreadable text. Without this
    // check "abc" would be sent as if no quantity had been entered.
    if (!in.quantity.trimmed().isEmpty() && !article_form::readQuantity(in.quantity)) {
        finishFailed(translate(QStringLiteral("errorAmount")), article_form::Input::quantity);
        co_return;
    }
    // An article without a uuid is treated like a new one: it gets a fresh uuid and is sent with
    // `update` false.
    const bool update = m_article && !m_article->uuid.isEmpty();
    const QString uuid = update ? m_article->uuid : QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Article record = article_form::buildRecord(in, uuid);

    std::optional<article_form::Problem> problem;
    // C++ allows no co_await inside a catch block, so the exception is kept and dealt with after
    // it, once `self` has been checked.
    std::exception_ptr failure;
    try {
        problem = co_await article_form::validateArticle(record, m_article, !m_exemptionReasons.isEmpty());
    } catch (...) {
        failure = std::current_exception();
    }
    // Nothing has been sent yet, so a form that closed during the checks simply ends the save.
    if (!self)
        co_return;
    if (failure) {
        finishFailed(failureText(failure));
        co_return;
    }
    if (problem) {
        finishFailed(problem->message, problem->input);
        co_return;
    }

    // What the picture step sends is settled with the article: a picture picked while the save
    // runs waits for the next save.
    const ArticleImageSection::Change picture = m_image->pendingChange();
    std::optional<Article> saved;
    try {
        saved = co_await PosMwUtils::addArticle(record, update);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        finishFailed(failureText(failure));
        co_return;
    }
    PosMwUtils::postLogMessage(article_form::inventoryLogLine(record));
    // Uses the uuid the middleware returned rather than the one sent. sendChange() handles its own
    // failures, so a lost picture does not keep the code below from running.
    co_await ArticleImageSection::sendChange(saved->uuid, picture);
    // The lists re-read the catalogue even when the form has gone meanwhile: the article changed.
    DataService::instance().notifyListeners();
    if (!self)
        co_return;
    // The callback may destroy the form and m_onSaved with it, so a copy is called and `self` is
    // checked again afterwards. m_saving stays set on this path, so the closing form takes no
    // second save.
    const OnSaved onSaved = m_onSaved;
    if (onSaved)
        onSaved(*saved);
    if (self)
        closeForm();
}

void ArticleForm::askDelete()
{
    if (m_saving || m_deleting || !m_article)
        return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions options;
    options.text = translate(QStringLiteral("articleDelete"));
    // The dialog can outlast the form, so its callback holds a guarded pointer. deleteArticle()
    // tests the flags again, since they may have changed while the question was open.
    QPointer<ArticleForm> self(this);
    options.onConfirm = [self] {
        if (self)
            startDetached(self->deleteArticle(), QStringLiteral("deleting an article"));
    };
    navigator->showOverlay(new YesNoDialog(std::move(options)), { OverlayPlacement::Center, true });
}

QCoro::Task<void> ArticleForm::deleteArticle()
{
    if (m_deleting || m_saving || !m_article)
        co_return;
    QPointer<ArticleForm> self(this);
    m_deleting = true;
    m_buttons->setEnabled(false);
    std::exception_ptr failure;
    try {
        co_await PosMwUtils::deleteArticle(*m_article);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the check of `self`: the article is gone from the catalogue, so the lists must
    // re-read it even if the form has closed.
    if (!failure)
        DataService::instance().notifyListeners();
    if (!self)
        co_return;
    m_deleting = false;
    m_buttons->setEnabled(true);
    if (failure) {
        showError(failureText(failure));
        co_return;
    }
    closeForm();
}

QWidget* ArticleForm::inputWidget(article_form::Input input) const
{
    // Without a default case, a compiler that warns about unhandled enumerators points here when
    // Input gains a value. The nullptr below covers only a value outside the enum.
    switch (input) {
    case article_form::Input::name: return lineEdit(Field::name);
    case article_form::Input::price: return lineEdit(Field::price);
    case article_form::Input::quantity: return lineEdit(Field::quantity);
    case article_form::Input::articleId: return lineEdit(Field::articleId);
    case article_form::Input::barcode: return lineEdit(Field::barcode);
    case article_form::Input::taxLabel: return lineEdit(Field::taxLabel);
    case article_form::Input::taxReason: return m_reasonField;
    }
    return nullptr;
}

void ArticleForm::showError(const QString& message)
{
    startDetached(showAlertDialog(message, AlertOptions().inContext(this)), QStringLiteral("an article form alert"));
}

void ArticleForm::closeForm()
{
    // With a save callback the form looks for the ModalSheet it sits in, climbing from parent to
    // parent, and removes that whole sheet. Without a callback, or with no sheet above it, the
    // form is popped as a route.
    if (m_onSaved) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* sheet = qobject_cast<ModalSheet*>(w)) {
                if (Navigator* navigator = Navigator::of(sheet))
                    navigator->removeOverlay(sheet);
                return;
            }
        }
    }
    AdaptiveLayoutRoute::instance().pop(this);
}
